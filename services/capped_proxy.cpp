#include "services/capped_proxy.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include "platform/loopback_peer.h"

namespace olm::repair {

namespace {

// Read in steps of this size, and no more from the proxy while Qt has this much still to take:
// the relay never holds more than a few steps.
constexpr qint64 kStepBytes = 65536;
// A request line longer than this is no tunnel request of Qt's.
constexpr qsizetype kMaxRequestLineBytes = 8192;
// A relay no connection came to stops listening after this long; one whose connections ended,
// after a short grace for Qt's reconnect.
constexpr int kUnusedRelayMs = 120000;
constexpr int kReconnectGraceMs = 2000;

// One connection of Qt's to the proxy, passed on to the proxy itself.
class RelayedConnection : public QObject {
public:
    RelayedConnection(QTcpSocket* client, const QNetworkProxy& upstream, qint64 limit, const QByteArray& connectLine,
                      QObject* parent)
        : QObject(parent), client_(client), upstream_(new QTcpSocket(this)), limit_(limit), connectLine_(connectLine)
    {
        client_->setParent(this);
        upstream_->setReadBufferSize(kStepBytes);
        connect(client_, &QTcpSocket::readyRead, this, [this] { toUpstream(); });
        connect(upstream_, &QTcpSocket::connected, this, [this] { toUpstream(); });
        // What Qt sent before the relay took it over.
        QMetaObject::invokeMethod(this, [this] { toUpstream(); }, Qt::QueuedConnection);
        connect(upstream_, &QTcpSocket::readyRead, this, [this] { toClient(); });
        connect(client_, &QTcpSocket::bytesWritten, this, [this] { toClient(); });
        connect(client_, &QTcpSocket::disconnected, this, [this] { finish(); });
        connect(upstream_, &QTcpSocket::disconnected, this, [this] { toClient(); });
        connect(upstream_, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
            if (error != QAbstractSocket::RemoteHostClosedError)
                abortBoth();
        });
        upstream_->connectToHost(upstream.hostName(), upstream.port());
    }

private:
    void toUpstream()
    {
        // Only what Qt sends: the request and its TLS records, passed on as they come. The first
        // line must be the tunnel to the host the relay was made for; anything else ends here.
        if (!lineChecked_) {
            pending_ += client_->read(kStepBytes);
            const qsizetype end = pending_.indexOf("\r\n");
            if (end < 0) {
                if (pending_.size() > kMaxRequestLineBytes)
                    abortBoth();
                return;
            }
            if (pending_.left(end) != connectLine_) {
                abortBoth();
                return;
            }
            lineChecked_ = true;
        }
        if (upstream_->state() != QAbstractSocket::ConnectedState)
            return;
        if (!pending_.isEmpty()) {
            upstream_->write(pending_);
            pending_.clear();
        }
        while (client_->bytesAvailable() > 0)
            upstream_->write(client_->read(kStepBytes));
    }

    void toClient()
    {
        while (upstream_->bytesAvailable() > 0 && client_->bytesToWrite() < kStepBytes) {
            const QByteArray step = upstream_->read(kStepBytes);
            received_ += step.size();
            if (!headerSeen_) {
                // The end of the proxy's header may straddle two steps.
                const QByteArray seen = headerTail_ + step;
                const qsizetype end = seen.indexOf("\r\n\r\n");
                headerSeen_ = end >= 0;
                if (!headerSeen_ && received_ > kMaxProxyHeaderBytes) {
                    abortBoth();
                    return;
                }
                headerTail_ = seen.right(3);
            }
            if (received_ > limit_) {
                abortBoth();
                return;
            }
            client_->write(step);
        }
        if (upstream_->state() == QAbstractSocket::UnconnectedState)
            finish();
    }

    void finish()
    {
        if (client_->state() == QAbstractSocket::ConnectedState && upstream_->bytesAvailable() == 0)
            client_->disconnectFromHost();
        if (upstream_->state() == QAbstractSocket::ConnectedState && client_->state() != QAbstractSocket::ConnectedState)
            upstream_->disconnectFromHost();
        if (client_->state() == QAbstractSocket::UnconnectedState && upstream_->state() == QAbstractSocket::UnconnectedState)
            deleteLater();
    }

    // Qt sees the connection to the proxy drop: the request fails with a network error.
    void abortBoth()
    {
        client_->abort();
        upstream_->abort();
        deleteLater();
    }

    QTcpSocket* client_;
    QTcpSocket* upstream_;
    const qint64 limit_;
    const QByteArray connectLine_;
    QByteArray pending_;
    bool lineChecked_ = false;
    qint64 received_ = 0;
    bool headerSeen_ = false;
    QByteArray headerTail_;
};

// Listens on 127.0.0.1 for the connections of one request of Qt's to one proxy. Any local user can
// connect to a loopback port: only connections this process opened are served, only a tunnel to
// the request's own host is passed on, and the relay stops listening once the request's
// connections have ended (or none came).
class ProxyRelay : public QTcpServer {
public:
    ProxyRelay(const QNetworkProxy& upstream, qint64 limit, const QByteArray& connectLine, QObject* parent)
        : QTcpServer(parent), upstream_(upstream), limit_(limit), connectLine_(connectLine)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = nextPendingConnection()) {
                if (!loopbackPeerIsThisProcess(client->peerPort(), serverPort())) {
                    client->abort();
                    client->deleteLater();
                    continue;
                }
                auto* connection = new RelayedConnection(client, upstream_, limit_, connectLine_, this);
                ++served_;
                ++open_;
                connect(connection, &QObject::destroyed, this, [this] {
                    // Qt may reconnect at once (after a proxy's challenge): a short grace first.
                    if (--open_ == 0)
                        QTimer::singleShot(kReconnectGraceMs, this, [this] { endWhenIdle(); });
                });
            }
        });
        listen(QHostAddress::LocalHost, 0);
        QTimer::singleShot(kUnusedRelayMs, this, [this] {
            if (served_ == 0)
                endWhenIdle();
        });
    }

    // The proxy as Qt is to see it: at the relay, tunnelling only (a plain http request is tunnelled
    // too), with the proxy's own credentials for its challenges. A relay that could not listen
    // leaves port 0, which fails the request instead of letting it pass uncapped.
    QNetworkProxy proxy() const
    {
        QNetworkProxy proxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), serverPort(), upstream_.user(),
                            upstream_.password());
        proxy.setCapabilities(QNetworkProxy::TunnelingCapability | QNetworkProxy::HostNameLookupCapability);
        return proxy;
    }

private:
    void endWhenIdle()
    {
        if (open_ > 0)
            return;
        close();
        deleteLater();
    }

    const QNetworkProxy upstream_;
    const qint64 limit_;
    const QByteArray connectLine_;
    int served_ = 0;
    int open_ = 0;
};

// "CONNECT host:port HTTP/1.1", the line Qt opens a tunnel with for the query's host.
QByteArray connectLineFor(const QNetworkProxyQuery& query)
{
    int port = query.peerPort();
    if (port <= 0)
        port = query.protocolTag().compare(QStringLiteral("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
    QByteArray host = QUrl::toAce(query.peerHostName());
    if (host.contains(':'))
        host = '[' + host + ']';
    return "CONNECT " + host + ':' + QByteArray::number(port) + " HTTP/1.1";
}

class CappedProxyFactory : public QNetworkProxyFactory {
public:
    CappedProxyFactory(QObject* relays, qint64 limit) : relays_(relays), limit_(limit) {}

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        // What Qt would have chosen for this manager: the application's proxy or the system's.
        QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(query);
        for (QNetworkProxy& proxy : proxies) {
            if (proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::HttpCachingProxy)
                proxy = relayFor(proxy, query);
        }
        return proxies;
    }

private:
    QNetworkProxy relayFor(const QNetworkProxy& upstream, const QNetworkProxyQuery& query)
    {
        if (relays_.isNull())
            return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 0);
        return (new ProxyRelay(upstream, limit_, connectLineFor(query), relays_))->proxy();
    }

    QPointer<QObject> relays_;
    const qint64 limit_;
};

} // namespace

void capProxySteps(QNetworkAccessManager& manager, qint64 replyLimit)
{
    auto* relays = new QObject(&manager);
    // The manager owns its factory and the relays live as long as it does.
    manager.setProxyFactory(new CappedProxyFactory(relays, replyLimit + kConnectionOverheadBytes));
}

} // namespace olm::repair
