#pragma once

// Who is at the other end of a connection to a listener of ours on 127.0.0.1. Any local user can
// connect to a loopback port: a relay that serves only its own requests asks whether the peer's
// socket is one of this process's open descriptors, and a listener that serves the user's own
// programs (the browser coming back from a sign-in) asks whose socket it is.

#include <QByteArray>
#include <QtGlobal>

#include <optional>

#include <sys/types.h>

namespace olm::repair {

// True when the TCP connection from 127.0.0.1:`peerPort` to 127.0.0.1:`localPort` was opened by
// this process. False when it was not, or when the kernel's tables cannot tell.
bool loopbackPeerIsThisProcess(quint16 peerPort, quint16 localPort);

// True when that connection was opened by a process of this user's (the peer socket's owner is
// this process's effective user). False when it was another user's, or when the kernel's tables
// cannot tell.
bool loopbackPeerIsThisUser(quint16 peerPort, quint16 localPort);

// The owner of the peer's socket of that connection as a table in the form of /proc/net/tcp
// (IPv4) or /proc/net/tcp6 (an IPv6 socket on the IPv4-mapped address) gives it; nothing when the
// table holds no such connection.
std::optional<uid_t> loopbackPeerUid(const QByteArray& table, quint16 peerPort, quint16 localPort, bool ipv6Table);

} // namespace olm::repair
