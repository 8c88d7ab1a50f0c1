#include "platform/loopback_peer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <arpa/inet.h>
#include <unistd.h>

namespace olm::repair {

namespace {

// The kernel prints an IPv4 address as the hexadecimal of its 32-bit value in memory.
QByteArray loopbackEndpoint(quint16 port)
{
    return QByteArray::number(static_cast<quint32>(htonl(INADDR_LOOPBACK)), 16).toUpper().rightJustified(8, '0') + ':'
        + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
}

// The socket inode of the connection whose local end is `local` and remote end `remote`, or
// an empty text.
QByteArray socketInode(const QByteArray& local, const QByteArray& remote)
{
    QFile table(QStringLiteral("/proc/net/tcp"));
    if (!table.open(QIODevice::ReadOnly))
        return {};
    // The table holds one line per socket of the network namespace: read it whole, bounded.
    const QByteArray text = table.read(64 * 1024 * 1024);
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ...
        if (fields.size() > 9 && fields.at(1) == local && fields.at(2) == remote)
            return fields.at(9);
    }
    return {};
}

} // namespace

bool loopbackPeerIsThisProcess(quint16 peerPort, quint16 localPort)
{
    const QByteArray inode = socketInode(loopbackEndpoint(peerPort), loopbackEndpoint(localPort));
    if (inode.isEmpty() || inode == "0")
        return false;
    const QByteArray wanted = "socket:[" + inode + "]";
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString& name : descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64];
        const QByteArray path = QFile::encodeName(descriptors.filePath(name));
        const ssize_t length = ::readlink(path.constData(), target, sizeof target);
        if (length > 0 && QByteArray(target, static_cast<qsizetype>(length)) == wanted)
            return true;
    }
    return false;
}

} // namespace olm::repair
