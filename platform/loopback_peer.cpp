#include "platform/loopback_peer.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>

#include <arpa/inet.h>
#include <unistd.h>

namespace olm::repair {

namespace {

// The kernel prints an IPv4 address as the hexadecimal of its 32-bit value in memory, and an IPv6
// address as four such words; 127.0.0.1 seen from an IPv6 socket is ::ffff:127.0.0.1.
QByteArray loopbackEndpoint(quint16 port, bool ipv6)
{
    const auto word = [](quint32 value) { return QByteArray::number(value, 16).toUpper().rightJustified(8, '0'); };
    const QByteArray loopback = word(static_cast<quint32>(htonl(INADDR_LOOPBACK)));
    const QByteArray address = ipv6 ? word(0) + word(0) + word(static_cast<quint32>(htonl(0x0000FFFF))) + loopback : loopback;
    return address + ':' + QByteArray::number(port, 16).toUpper().rightJustified(4, '0');
}

// The fields of the table's line for the connection from 127.0.0.1:`peerPort` to
// 127.0.0.1:`localPort` (the peer's own socket), or none.
QList<QByteArray> peerSocketFields(const QByteArray& text, quint16 peerPort, quint16 localPort, bool ipv6)
{
    const QByteArray local = loopbackEndpoint(peerPort, ipv6);
    const QByteArray remote = loopbackEndpoint(localPort, ipv6);
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).simplified().split(' ');
        // sl local_address rem_address st tx:rx tr:when retrnsmt uid timeout inode ...
        if (fields.size() > 9 && fields.at(1) == local && fields.at(2) == remote)
            return fields;
    }
    return {};
}

QByteArray readTable(const QString& path)
{
    QFile table(path);
    if (!table.open(QIODevice::ReadOnly))
        return {};
    // The table holds one line per socket of the network namespace: read it whole, bounded.
    return table.read(64 * 1024 * 1024);
}

// The socket inode of the peer's end of the connection, or an empty text.
QByteArray socketInode(quint16 peerPort, quint16 localPort)
{
    const QList<QByteArray> fields = peerSocketFields(readTable(QStringLiteral("/proc/net/tcp")), peerPort, localPort, false);
    return fields.isEmpty() ? QByteArray() : fields.at(9);
}

} // namespace

std::optional<uid_t> loopbackPeerUid(const QByteArray& table, quint16 peerPort, quint16 localPort, bool ipv6Table)
{
    const QList<QByteArray> fields = peerSocketFields(table, peerPort, localPort, ipv6Table);
    if (fields.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qulonglong uid = fields.at(7).toULongLong(&ok, 10);
    if (!ok || uid > static_cast<qulonglong>(static_cast<uid_t>(-1)))
        return std::nullopt;
    return static_cast<uid_t>(uid);
}

bool loopbackPeerIsThisUser(quint16 peerPort, quint16 localPort)
{
    std::optional<uid_t> owner = loopbackPeerUid(readTable(QStringLiteral("/proc/net/tcp")), peerPort, localPort, false);
    if (!owner)
        owner = loopbackPeerUid(readTable(QStringLiteral("/proc/net/tcp6")), peerPort, localPort, true);
    return owner && *owner == ::geteuid();
}

bool loopbackPeerIsThisProcess(quint16 peerPort, quint16 localPort)
{
    const QByteArray inode = socketInode(peerPort, localPort);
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
