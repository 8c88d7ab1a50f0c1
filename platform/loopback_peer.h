#pragma once

// Who is at the other end of a connection to a listener of ours on 127.0.0.1. Any local user can
// connect to a loopback port; a relay that serves only its own requests asks whether the peer's
// socket is one of this process's open descriptors.

#include <QtGlobal>

namespace olm::repair {

// True when the TCP connection from 127.0.0.1:`peerPort` to 127.0.0.1:`localPort` was opened by
// this process. False when it was not, or when the kernel's tables cannot tell.
bool loopbackPeerIsThisProcess(quint16 peerPort, quint16 localPort);

} // namespace olm::repair
