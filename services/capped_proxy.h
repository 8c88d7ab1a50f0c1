#pragma once

// Requests through an HTTP proxy with a cap on every step. Qt reads a proxy's answer to CONNECT
// into memory for as long as the proxy sends header lines, before any reply of ours sees a byte:
// a proxy in the environment that never ends its header fills the memory. A manager capped here
// reaches an HTTP proxy only through a relay of ours on 127.0.0.1 that passes the bytes both ways
// unchanged (Qt still speaks to the proxy itself, its authentication included) and ends the
// connection once the proxy's header passes kMaxProxyHeaderBytes or all that came in over the
// connection passes the request's cap. The proxies chosen are the ones Qt would choose itself.
// Each request gets a relay of its own, which serves only connections this process opened, passes
// on only the tunnel to that request's host, and stops listening once the request is over.

#include <QtGlobal>

class QNetworkAccessManager;

namespace olm::repair {

inline constexpr qint64 kMaxProxyHeaderBytes = 65536;
// Room beyond a reply's body for what else comes over its connection: the TLS handshake with the
// server's certificates and the reply's header.
inline constexpr qint64 kConnectionOverheadBytes = 1048576;

// From now on every request of `manager` that would go through an HTTP proxy passes the relay,
// which takes in at most `replyLimit` + kConnectionOverheadBytes over one connection. Call on the
// manager's thread, before its first request.
void capProxySteps(QNetworkAccessManager& manager, qint64 replyLimit);

} // namespace olm::repair
