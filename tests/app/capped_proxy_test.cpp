// The relay that caps what an HTTP proxy sends serves the program's own requests only: another
// local user who finds its port on 127.0.0.1 gets no tunnel through the user's proxy, and the
// port is closed once the request is over.

#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "services/capped_proxy.h"

using namespace olm::repair;

namespace {

// An HTTP proxy that opens every tunnel it is asked for and records the request lines.
class RecordingProxy : public QTcpServer {
public:
    bool start() { return listen(QHostAddress::LocalHost, 0); }
    QByteArray url() const { return "http://127.0.0.1:" + QByteArray::number(serverPort()); }
    QList<QByteArray> requestLines() const { return lines_; }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            buffer_[socket] += socket->readAll();
            const qsizetype end = buffer_[socket].indexOf("\r\n\r\n");
            if (end < 0 || answered_.contains(socket))
                return;
            answered_.insert(socket);
            lines_.append(buffer_[socket].left(buffer_[socket].indexOf("\r\n")));
            socket->write("HTTP/1.1 200 Connection established\r\n\r\n");
            socket->flush();
            socket->disconnectFromHost();
        });
    }

private:
    QHash<QTcpSocket*, QByteArray> buffer_;
    QSet<QTcpSocket*> answered_;
    QList<QByteArray> lines_;
};

const QUrl kAccountUrl(QStringLiteral("https://account.example.invalid/api"));

// The relay a request of `manager`, capped with `proxy` in the environment, would go through to
// the account service.
quint16 relayPortFor(QNetworkAccessManager& manager, const RecordingProxy& proxy)
{
    qputenv("https_proxy", proxy.url());
    const QList<QNetworkProxy> proxies = manager.proxyFactory()->queryProxy(QNetworkProxyQuery(kAccountUrl));
    qunsetenv("https_proxy");
    return proxies.isEmpty() ? 0 : proxies.first().port();
}

// What a client of ours gets back from the relay for `request` (nothing when it is dropped).
QByteArray askInProcess(quint16 port, const QByteArray& request)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(30000))
        return "not connected";
    socket.write(request);
    QByteArray answer;
    QElapsedTimer wait;
    wait.start();
    while (socket.state() == QAbstractSocket::ConnectedState && wait.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        socket.waitForReadyRead(50);
        answer += socket.readAll();
    }
    return answer + socket.readAll();
}

} // namespace

class CappedProxyTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qunsetenv("no_proxy"); }

    // Another process on this machine (as another user would) connects to the relay and asks for
    // the very tunnel the request is for: it is dropped without a byte, and the proxy never hears
    // of it.
    void anotherProcessGetsNoTunnel()
    {
        RecordingProxy proxy;
        QVERIFY(proxy.start());
        QNetworkAccessManager manager;
        capProxySteps(manager, 1024 * 1024);
        const quint16 port = relayPortFor(manager, proxy);
        QVERIFY(port != 0);

        QProcess other;
        other.start(QStringLiteral("python3"),
                    {QStringLiteral("-c"),
                     QStringLiteral("import socket,sys\n"
                                    "s=socket.create_connection(('127.0.0.1',%1))\n"
                                    "s.sendall(b'CONNECT account.example.invalid:443 HTTP/1.1\\r\\nHost: x\\r\\n\\r\\n')\n"
                                    "s.settimeout(20)\n"
                                    "got=b''\n"
                                    "try:\n"
                                    "  while True:\n"
                                    "    d=s.recv(4096)\n"
                                    "    if not d: break\n"
                                    "    got+=d\n"
                                    "except OSError:\n"
                                    "  pass\n"
                                    "sys.stdout.write(repr(got))\n")
                         .arg(port)});
        QVERIFY(other.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(other.state() == QProcess::NotRunning, 120000);
        QCOMPARE(other.readAllStandardOutput(), QByteArray("b''"));
        QVERIFY(proxy.requestLines().isEmpty());
    }

    // The program's own connection gets through only to the host its request is for.
    void onlyTheRequestsOwnHostIsTunnelled()
    {
        RecordingProxy proxy;
        QVERIFY(proxy.start());
        QNetworkAccessManager manager;
        capProxySteps(manager, 1024 * 1024);
        const quint16 elsewhere = relayPortFor(manager, proxy);
        const quint16 own = relayPortFor(manager, proxy);

        QCOMPARE(askInProcess(elsewhere, "CONNECT internal.example:22 HTTP/1.1\r\nHost: internal.example:22\r\n\r\n"),
                 QByteArray());
        QCOMPARE(askInProcess(own, "CONNECT account.example.invalid:443 HTTP/1.1\r\nHost: x\r\n\r\n"),
                 QByteArray("HTTP/1.1 200 Connection established\r\n\r\n"));
        QCOMPARE(proxy.requestLines(), QList<QByteArray>{QByteArray("CONNECT account.example.invalid:443 HTTP/1.1")});
    }

    // Once a request is over its relay stops listening: the port takes no connection any more.
    void theRelayStopsListeningWhenItsRequestEnds()
    {
        RecordingProxy proxy;
        QVERIFY(proxy.start());
        qputenv("https_proxy", proxy.url());
        QNetworkAccessManager manager;
        capProxySteps(manager, 1024 * 1024);
        QNetworkReply* reply = manager.get(QNetworkRequest(kAccountUrl));
        QSignalSpy finished(reply, &QNetworkReply::finished);
        QVERIFY(finished.wait(60000));
        qunsetenv("https_proxy");
        QCOMPARE(proxy.requestLines().value(0), QByteArray("CONNECT account.example.invalid:443 HTTP/1.1"));
        reply->deleteLater();

        QTRY_VERIFY_WITH_TIMEOUT(manager.findChildren<QTcpServer*>().isEmpty(), 60000);
    }
};

QTEST_GUILESS_MAIN(CappedProxyTest)
#include "capped_proxy_test.moc"
