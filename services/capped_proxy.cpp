#include "services/capped_proxy.h"

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

namespace olm::repair {

namespace {

// Read in steps of this size, and no more from the proxy while Qt has this much still to take:
// the relay never holds more than a few steps.
constexpr qint64 kStepBytes = 65536;

// One connection of Qt's to the proxy, passed on to the proxy itself.
class RelayedConnection : public QObject {
public:
    RelayedConnection(QTcpSocket* client, const QNetworkProxy& upstream, qint64 limit, QObject* parent)
        : QObject(parent), client_(client), upstream_(new QTcpSocket(this)), limit_(limit)
    {
        client_->setParent(this);
        upstream_->setReadBufferSize(kStepBytes);
        connect(client_, &QTcpSocket::readyRead, this, [this] { toUpstream(); });
        connect(upstream_, &QTcpSocket::connected, this, [this] { toUpstream(); });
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
        // Only what Qt sends: the request and its TLS records, passed on as they come.
        if (upstream_->state() != QAbstractSocket::ConnectedState)
            return;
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
    qint64 received_ = 0;
    bool headerSeen_ = false;
    QByteArray headerTail_;
};

// Listens on 127.0.0.1 for Qt's connections to one proxy.
class ProxyRelay : public QTcpServer {
public:
    ProxyRelay(const QNetworkProxy& upstream, qint64 limit, QObject* parent)
        : QTcpServer(parent), upstream_(upstream), limit_(limit)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = nextPendingConnection())
                new RelayedConnection(client, upstream_, limit_, this);
        });
        listen(QHostAddress::LocalHost, 0);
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
    const QNetworkProxy upstream_;
    const qint64 limit_;
};

class CappedProxyFactory : public QNetworkProxyFactory {
public:
    CappedProxyFactory(QObject* relays, qint64 limit) : relays_(relays), limit_(limit) {}

    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        // What Qt would have chosen for this manager: the application's proxy or the system's.
        QList<QNetworkProxy> proxies = QNetworkProxyFactory::proxyForQuery(query);
        for (QNetworkProxy& proxy : proxies) {
            if (proxy.type() == QNetworkProxy::HttpProxy || proxy.type() == QNetworkProxy::HttpCachingProxy)
                proxy = relayFor(proxy);
        }
        return proxies;
    }

private:
    QNetworkProxy relayFor(const QNetworkProxy& upstream)
    {
        const QString key = QStringLiteral("%1:%2:%3").arg(upstream.hostName()).arg(upstream.port()).arg(upstream.user());
        QPointer<ProxyRelay>& relay = relaysByKey_[key];
        if (relay.isNull() && !relays_.isNull())
            relay = new ProxyRelay(upstream, limit_, relays_);
        if (relay.isNull())
            return QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 0);
        return relay->proxy();
    }

    QPointer<QObject> relays_;
    const qint64 limit_;
    QHash<QString, QPointer<ProxyRelay>> relaysByKey_;
};

} // namespace

void capProxySteps(QNetworkAccessManager& manager, qint64 replyLimit)
{
    auto* relays = new QObject(&manager);
    // The manager owns its factory and the relays live as long as it does.
    manager.setProxyFactory(new CappedProxyFactory(relays, replyLimit + kConnectionOverheadBytes));
}

} // namespace olm::repair
