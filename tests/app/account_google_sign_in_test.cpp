// Google sign-in of the account service: the authorization URL check, the browser played by the
// test (the URL handler captures what would open), and the loopback listener fed good, forged,
// split, oversized and idle requests.

#include <QCoreApplication>
#include <QDesktopServices>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "fake_account_server.h"
#include "platform/loopback_peer.h"
#include "services/account_service.h"

using olm::repair::AccountService;

namespace {

// Status text both the URL check and the callback check leave when they refuse; the bad-callback
// rows expect it for every case that carries the right state but is otherwise malformed.
const QString kRefused = QStringLiteral("Google 登录状态校验失败，请重新发起");

// Connections the listener accepted and has not freed yet.
qsizetype listenerSockets(AccountService& service) { return service.findChild<QTcpServer*>()->findChildren<QTcpSocket*>().size(); }

// Spins the event loop through QTest::qWaitFor, so the service's network replies and timers keep
// running while the test waits; returns false if the service is still busy after timeoutMs.
bool waitIdle(AccountService& service, int timeoutMs = 10000)
{
    return QTest::qWaitFor([&service] { return !service.isBusy(); }, timeoutMs);
}

// One connection to the loopback listener: sends bytes and gathers the answer until the listener
// closes the connection.
struct BrowserConnection {
    // Lives inside the struct and the readyRead lambda captures this, so a BrowserConnection must
    // stay at one address once opened; the tests hold many of them through unique_ptr for that
    // reason.
    QTcpSocket socket;
    // Grows only while the event loop runs, because bytes arrive through readyRead.
    QByteArray answer;

    // Connects the collector before connecting the socket, so no early bytes from the listener are
    // lost.
    bool open(quint16 port)
    {
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { answer += socket.readAll(); });
        socket.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), port);
        // Blocks up to five seconds; a false return means the listener did not accept the
        // connection.
        return socket.waitForConnected(5000);
    }
    void send(const QByteArray& bytes)
    {
        socket.write(bytes);
        // Pushes the bytes out now, so a test that sends a request in pieces controls what the
        // listener has received when it checks.
        socket.flush();
    }
    bool waitClosed(int timeoutMs = 5000)
    {
        // UnconnectedState is reached whichever side closes, so the test can see a close that came
        // without any answer.
        return QTest::qWaitFor([this] { return socket.state() == QAbstractSocket::UnconnectedState; }, timeoutMs);
    }
};

// Places the query into the request line as given, so the caller supplies any percent-encoding;
// method, version and path can be changed to build malformed requests.
QByteArray callbackRequest(const QString& query, const QByteArray& method = "GET", const QByteArray& version = "HTTP/1.1",
    const QByteArray& path = "/oauth/google/callback")
{
    // Ends with the blank line that completes the header; a request without it stays incomplete
    // for the listener.
    return method + ' ' + path + '?' + query.toUtf8() + ' ' + version + "\r\nHost: 127.0.0.1\r\n\r\n";
}

// What another local user's program gets when it sends `request` to the loopback port: a child
// process drops to the user "nobody" and connects. 0 when the connection was closed without a
// byte, 1 when something was answered, 2 when the child could not try.
int requestAsAnotherUser(quint16 port, const QByteArray& request, bool* finished)
{
    // The child inherits the parent's memory, so it can use request and port after the fork
    // without any transfer.
    const pid_t child = ::fork();
    // After fork in a multi-threaded process only async-signal-safe calls are sound in the child,
    // which is why it uses raw sockets and _exit instead of Qt and exit, and runs none of the
    // parent's handlers or destructors.
    if (child == 0) {
        // Only plain system calls in the child.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        // The groups and the gid are dropped before the uid, because once the uid is 65534 the
        // process no longer has the privilege to change them.
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        // Zero-initialised, so the unused padding of sockaddr_in is cleared.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // A failed socket or connect exits with 2, which the caller reads as "could not try" and
        // not as a refusal.
        if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
            ::_exit(2);
        (void)!::write(fd, request.constData(), static_cast<size_t>(request.size()));
        // Reads just one byte: any answer at all is enough to tell an answered request from one
        // that was closed silently.
        char byte = 0;
        // read returns 0 at end of stream and -1 on error; both give exit code 0, so a reset
        // connection also counts as closed without a byte.
        const ssize_t got = ::read(fd, &byte, 1);
        ::_exit(got > 0 ? 1 : 0);
    }
    // A failed fork returns 2 without writing *finished.
    if (child < 0)
        return 2;
    // The parent polls waitpid with WNOHANG inside qWaitFor instead of blocking, because the
    // service under test runs on this same event loop and must accept and handle the child's
    // connection while the parent waits.
    int status = 0;
    *finished = QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 15000);
    // After 15 seconds the child is killed and reaped, so no zombie is left and the result is 2.
    if (!*finished) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
        // finished stays false here so the caller can tell a timeout from a real exit.
        return 2;
    }
    // A child ended by a signal also maps to 2.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

} // namespace

// Each test builds its own AccountService against a FakeAccountServer that init starts again for
// every test, and plays the browser with openBrowser, which records the URL the service asks to
// open.
class AccountGoogleSignInTest : public QObject {
    Q_OBJECT

public slots:
    // The system browser, played by the test.
    void openBrowser(const QUrl& url) { openedUrls_.append(url); }

private:
    // Serves as the QSettings location for this run (set in initTestCase), so stored sessions
    // never reach the real user settings.
    QTemporaryDir storeDir_;
    // Becomes XDG_DATA_HOME for the run.
    QTemporaryDir dataDir_;
    // Recreated in init and destroyed in cleanup, so every test starts with the fake server's
    // default code, state and routes.
    std::unique_ptr<FakeAccountServer> server_;
    // Filled by openBrowser; each entry is one URL the service asked the desktop to open.
    QList<QUrl> openedUrls_;

    // Points the service at the fake server's base URL; the caller owns the service.
    std::unique_ptr<AccountService> makeService() { return std::make_unique<AccountService>(server_->baseUrl()); }

    // Starts a Google sign-in and waits until the browser was asked to open the authorization URL.
    void startAndOpenBrowser(AccountService& service)
    {
        // Cleared first so the size check below counts only this sign-in's URL.
        openedUrls_.clear();
        // startGoogleSignIn returns once the start request is sent; the URL is opened later, after
        // the fake server has replied.
        QVERIFY(service.startGoogleSignIn());
        QVERIFY(service.isBusy());
        QVERIFY(service.isOauthPending());
        // A non-zero port shows the loopback listener is already up before the browser opens.
        QVERIFY(service.loopbackPort() != 0);
        QCOMPARE(service.status(), QStringLiteral("正在连接 Google 线上登录…"));
        // QTRY_COMPARE keeps the event loop running until the start reply arrives and the handler
        // has been called once.
        QTRY_COMPARE(openedUrls_.size(), 1);
        QCOMPARE(service.status(), QStringLiteral("请在系统浏览器完成 Google 登录；本窗口会自动接收结果"));
    }

    // Carries the fake server's own code and state plus an extra scope item, so a successful
    // callback also shows that extra query items are tolerated.
    QString goodQuery() const { return QStringLiteral("code=%1&state=%2&scope=email").arg(server_->googleCode, server_->googleState); }

private slots:
    void initTestCase()
    {
        // Both temporary directories must exist before they are handed to QSettings and the
        // environment below.
        QVERIFY(storeDir_.isValid() && dataDir_.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("KorvexTests"));
        QCoreApplication::setApplicationName(QStringLiteral("Account Google Test"));
        // The service reports this value as app_version when it registers the device.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.4.0"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storeDir_.path());
        qputenv("XDG_DATA_HOME", dataDir_.path().toUtf8());
        // An English default locale makes the service send "en-US" as its locale, which the tests
        // compare exactly.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }

    void init()
    {
        // Empties the settings store in the temporary directory, so no earlier test's session is
        // restored.
        QSettings().clear();
        openedUrls_.clear();
        // Qt calls the slot by its name with the QUrl, so openBrowser has to be a slot; from here
        // on no real browser is started for https URLs.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openBrowser");
        server_ = std::make_unique<FakeAccountServer>();
        // The test cannot go on without the fake server.
        QVERIFY(server_->start());
    }

    void cleanup()
    {
        // Removes the handler so the next test installs a fresh one, and no handler refers to this
        // object once it is gone.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        server_.reset();
    }

    // Each row names one part of the issued URL to replace as "key=value"; an empty change leaves
    // the URL as the fake server issued it.
    void authorizationUrlCheck_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("valid");
        QTest::newRow("as issued") << "" << true;
        // Host names compare without regard to case, so capitals still pass.
        QTest::newRow("host in capitals") << "host=ACCOUNTS.GOOGLE.COM" << true;
        QTest::newRow("http") << "scheme=http" << false;
        // A host that only starts with the expected name still has to fail.
        QTest::newRow("other host") << "host=accounts.google.com.evil.example" << false;
        QTest::newRow("other path") << "path=/o/oauth2/auth" << false;
        // The state keeps the issued form except for its prefix; the test below also expects that
        // same state, so this row fails only because of the prefix.
        QTest::newRow("state without v2.") << "state=v1.abc" << false;
        QTest::newRow("plain challenge method") << "code_challenge_method=plain" << false;
        // 42 and 44 fail, and 42 letters plus '+' make 43 characters that still fail, so the check
        // looks at both the length and the alphabet of the challenge.
        QTest::newRow("42-character challenge") << "code_challenge=" + QString(42, QLatin1Char('a')) << false;
        QTest::newRow("44-character challenge") << "code_challenge=" + QString(44, QLatin1Char('a')) << false;
        QTest::newRow("challenge with '+'") << "code_challenge=" + QString(42, QLatin1Char('a')) + "+" << false;
        QTest::newRow("token response type") << "response_type=token" << false;
        // Differs from the expected redirect URI only in its port.
        QTest::newRow("other redirect") << "redirect_uri=http://127.0.0.1:1/oauth/google/callback" << false;
    }

    void authorizationUrlCheck()
    {
        QFETCH(QString, change);
        QFETCH(bool, valid);
        // A fixed redirect URI: the service is not involved here, only its static check.
        const QString redirect = QStringLiteral("http://127.0.0.1:5555/oauth/google/callback");
        QUrl url = server_->googleAuthUrl(redirect);
        QString state = server_->googleState;
        // section from field 1 to the end keeps any '=' that sits inside the value.
        const QString key = change.section(QLatin1Char('='), 0, 0);
        const QString value = change.section(QLatin1Char('='), 1);
        if (key == QLatin1String("scheme"))
            url.setScheme(value);
        else if (key == QLatin1String("host"))
            url.setHost(value);
        else if (key == QLatin1String("path"))
            url.setPath(value);
        else if (!key.isEmpty()) {
            // Every other key is a query item: the old item is removed and the new value added, so
            // the query never holds two values for the same key.
            QUrlQuery query(url);
            query.removeQueryItem(key);
            // The value goes in percent-encoded.
            query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(value)));
            url.setQuery(query);
            // The state the check expects follows the replaced one, so a state row tests the
            // state's form and not a mismatch.
            if (key == QLatin1String("state"))
                state = value;
        }
        // validateGoogleAuthUrl is static, which lets these rows run without a service or a
        // listener.
        QCOMPARE(AccountService::validateGoogleAuthUrl(url, state, redirect), valid);
    }

    void signInThroughTheBrowser()
    {
        auto service = makeService();
        startAndOpenBrowser(*service);
        const quint16 port = service->loopbackPort();
        const QString redirect = QStringLiteral("http://127.0.0.1:%1/oauth/google/callback").arg(port);
        // The start request must carry the locale, the exact loopback redirect URI with its port,
        // and the page to go to afterwards.
        const QJsonObject start = server_->last(QStringLiteral("/v1/auth/oauth/google/start")).json();
        QCOMPARE(start, (QJsonObject{{QStringLiteral("locale"), QStringLiteral("en-US")},
                             {QStringLiteral("redirect_uri"), redirect}, {QStringLiteral("next"), QStringLiteral("/desktop")}}));
        QCOMPARE(openedUrls_.first().host(), QStringLiteral("accounts.google.com"));
        // The sign-in timeout runs while the browser is out.
        QVERIFY(service->findChild<QTimer*>(QStringLiteral("oauthTimeoutTimer"))->isActive());

        // The browser comes back with the code, split over two writes.
        BrowserConnection browser;
        QVERIFY(browser.open(port));
        // The callback split after 20 bytes, so the listener only sees the start of the request
        // line at first.
        const QByteArray request = callbackRequest(goodQuery());
        browser.send(request.left(20));
        // Gives the listener time to react to the partial request; it should wait and not answer
        // or close.
        QTest::qWait(50);
        QVERIFY(browser.answer.isEmpty());
        browser.send(request.mid(20));
        QVERIFY(browser.waitClosed());
        // The success page must be exactly what the service's own builder returns.
        QCOMPARE(browser.answer, AccountService::loopbackHtmlResponse(true));
        // Pins the response header independently of loopbackHtmlResponse: status line, content
        // type, no caching and a closing connection.
        QVERIFY(browser.answer.startsWith("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nCache-Control: no-store\r\n"
                                          "Connection: close\r\nContent-Length: "));
        QVERIFY(browser.answer.contains("<h1>Korvex 授权已返回</h1><p>授权已返回 Korvex，可以关闭此窗口。</p>"));
        // The OAuth wait is over as soon as the callback is accepted, even though the code
        // exchange with the server is still running.
        QVERIFY(!service->isOauthPending());

        // A second request while the listener lingers is closed without an answer.
        BrowserConnection late;
        // The listener stays open for a moment after the accepted request, so this connection
        // succeeds but gets nothing.
        QVERIFY(late.open(port));
        late.send(callbackRequest(goodQuery()));
        QVERIFY(late.waitClosed());
        QVERIFY(late.answer.isEmpty());

        // Waits for the code exchange and the device registration that follow the callback.
        QVERIFY(waitIdle(*service));
        QVERIFY(service->isSignedIn());
        QCOMPARE(service->email(), QStringLiteral("google.user@example.com"));
        QCOMPARE(service->displayName(), QStringLiteral("Google User"));
        // The exchange sends the code and state from the callback along with the same redirect URI
        // the start request used.
        QCOMPARE(server_->last(QStringLiteral("/v1/auth/oauth/google/callback")).json(),
            (QJsonObject{{QStringLiteral("code"), server_->googleCode}, {QStringLiteral("state"), server_->googleState},
                {QStringLiteral("redirect_uri"), redirect}}));
        // Exactly one device registration follows the sign-in.
        QCOMPARE(server_->count(QStringLiteral("/v1/devices/register")), 1);
        // The listener closes a second after the accepted request.
        QTRY_COMPARE(service->loopbackPort(), quint16(0));
        // Either the connection is refused, or any connection that is made closes at once.
        QTcpSocket probe;
        probe.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), port);
        QVERIFY(!probe.waitForConnected(1000) || probe.waitForDisconnected(1000));
    }

    // Each row is one request that must be closed without an answer and leave the sign-in waiting.
    void strayRequestsAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("request");
        // Built from a literal because data functions run before init creates the fake server; for
        // the "with the state" rows to carry the real state, it has to match the server's
        // googleState.
        const QString state = QStringLiteral("v2.fake-state-0123456789");
        const QString good = QStringLiteral("code=good-code&state=") + state;
        QTest::newRow("wrong state") << callbackRequest(QStringLiteral("code=good-code&state=v2.other"));
        QTest::newRow("missing state") << callbackRequest(QStringLiteral("code=good-code"));
        // An error with no state at all, whose text must never reach the user.
        QTest::newRow("error without state")
            << callbackRequest(QStringLiteral("error=Your%20Korvex%20licence%20has%20expired.%20Call%20%2B1-555-0100"));
        // Markup in the error, with a state that does not match.
        QTest::newRow("error with markup") << callbackRequest(QStringLiteral("error=%3Cimg%20src%3Dx%3E&state=v2.other"));
        // The real state on a path with a trailing slash: the path must match exactly.
        QTest::newRow("other path with the state") << callbackRequest(good, "GET", "HTTP/1.1", "/oauth/google/callback/");
        QTest::newRow("favicon") << QByteArray("GET /favicon.ico HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        // Two spaces after the method make a malformed request line.
        QTest::newRow("two spaces") << QByteArray("GET  /oauth/google/callback?" + good.toUtf8() + " HTTP/1.1\r\n\r\n");
        // "GET /oauth/google/callback?x=" is 29 bytes, so 16385 - 29 padding bytes make 16385
        // bytes with no blank line, one past the largest incomplete request the listener keeps.
        QTest::newRow("16385 bytes without a blank line") << QByteArray("GET /oauth/google/callback?x=" + QByteArray(16385 - 29, 'x'));
    }

    // Requests any local program or web page can send: closed without a word, the sign-in goes on
    // untouched and the browser's real callback still completes it.
    void strayRequestsAreIgnored()
    {
        // Every row runs against a fresh service and a new sign-in.
        QFETCH(QByteArray, request);
        auto service = makeService();
        startAndOpenBrowser(*service);
        // Recorded so the test can show the stray request did not change the text.
        const QString waiting = service->status();
        const quint16 port = service->loopbackPort();
        BrowserConnection stray;
        QVERIFY(stray.open(port));
        stray.send(request);
        QVERIFY(stray.waitClosed());
        // On failure, prints the first 80 bytes of whatever was answered.
        QVERIFY2(stray.answer.isEmpty(), stray.answer.left(80).constData());
        QCOMPARE(service->status(), waiting);
        QVERIFY(service->isOauthPending());
        // The same port shows the listener was neither closed nor reopened.
        QCOMPARE(service->loopbackPort(), port);

        // A second connection on the same port still completes the sign-in.
        BrowserConnection browser;
        QVERIFY(browser.open(port));
        browser.send(callbackRequest(goodQuery()));
        QVERIFY(browser.waitClosed());
        QCOMPARE(browser.answer, AccountService::loopbackHtmlResponse(true));
        QVERIFY(waitIdle(*service));
        QVERIFY(service->isSignedIn());
    }

    // Another user on the machine who learnt the sign-in's state (it stands on the browser's command
    // line) can neither end the sign-in nor hand it a code of theirs: their connection is closed
    // unanswered, and the user's browser still completes the sign-in.
    void anotherUsersCallbackIsRefused()
    {
        // setuid to another user needs root, so without it the test is skipped.
        if (::geteuid() != 0)
            QSKIP("connecting as another user needs root; the peer check is tested over a stand-in table");
        auto service = makeService();
        startAndOpenBrowser(*service);
        const QString waiting = service->status();
        const quint16 port = service->loopbackPort();
        // Both queries carry the real state, one with a code and one with an error, and both come
        // from uid 65534.
        for (const QString& query : {QStringLiteral("code=their-code&state=") + server_->googleState,
                                     QStringLiteral("error=access_denied&state=") + server_->googleState}) {
            bool finished = false;
            // 0 means the child's connection was closed without a byte.
            QCOMPARE(requestAsAnotherUser(port, callbackRequest(query), &finished), 0);
            QVERIFY(finished);
            QCOMPARE(service->status(), waiting);
            QVERIFY(service->isOauthPending());
            QCOMPARE(service->loopbackPort(), port);
        }
        // Neither request reached the code exchange.
        QCOMPARE(server_->count(QStringLiteral("/v1/auth/oauth/google/callback")), 0);

        BrowserConnection browser;
        QVERIFY(browser.open(port));
        browser.send(callbackRequest(goodQuery()));
        QVERIFY(browser.waitClosed());
        QCOMPARE(browser.answer, AccountService::loopbackHtmlResponse(true));
        QVERIFY(waitIdle(*service));
        QVERIFY(service->isSignedIn());
        // The exchange used the fake server's code, not the one sent as the other user.
        QCOMPARE(server_->last(QStringLiteral("/v1/auth/oauth/google/callback")).json().value(QStringLiteral("code")).toString(),
                 server_->googleCode);
    }

    // Whose socket a loopback connection is, read from the kernel's table of TCP sockets (here a
    // stand-in): the peer's own line, by its two ends, names its owner.
    void peerOwnerFromTheSocketTable()
    {
        // In each row the two hex fields are the local and remote address:port and the uid column
        // names the owner; rows 1 and 2 are the two ends of one connection.
        const QByteArray tcp =
            "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
            "   0: 0100007F:C350 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 111 1 0 100 0 0 10 0\n"
            "   1: 0100007F:C350 0100007F:D431 01 00000000:00000000 00:00000000 00000000  1000        0 222 1 0 20 4 30 10 -1\n"
            "   2: 0100007F:D431 0100007F:C350 01 00000000:00000000 00:00000000 00000000 65534        0 333 1 0 20 4 30 10 -1\n"
            "   3: 0100007F:D432 0100007F:C350 01 00000000:00000000 00:00000000 00000000  1000        0 444 1 0 20 4 30 10 -1\n";
        // Listener on 50000 (C350); peers from 54321 (D431, another user's) and 54322 (D432).
        QCOMPARE(olm::repair::loopbackPeerUid(tcp, 54321, 50000, false), std::optional<uid_t>(65534));
        // The row whose local port is 54322 and remote port 50000 belongs to uid 1000.
        QCOMPARE(olm::repair::loopbackPeerUid(tcp, 54322, 50000, false), std::optional<uid_t>(1000));
        // A peer port with no row gives no owner.
        QVERIFY(!olm::repair::loopbackPeerUid(tcp, 54323, 50000, false)); // no such connection
        // With the ports reversed, the lookup matches row 1, the listener's own end, so the first
        // port is always read as the local end.
        QCOMPARE(olm::repair::loopbackPeerUid(tcp, 50000, 54321, false), std::optional<uid_t>(1000)); // the listener's own end
        // The same lookup over a table in the IPv6 layout, with an IPv4 address written inside an
        // IPv6 one.
        const QByteArray tcp6 =
            "  sl  local_address                         remote_address                        st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
            "   0: 0000000000000000FFFF00000100007F:D433 0000000000000000FFFF00000100007F:C350 01 00000000:00000000 00:00000000 00000000 65534 0 555 1 0 20 4 30 10 -1\n";
        // The last argument chooses the IPv6 layout; with it the row is found.
        QCOMPARE(olm::repair::loopbackPeerUid(tcp6, 54323, 50000, true), std::optional<uid_t>(65534));
        // Read with the IPv4 layout, the same text gives nothing.
        QVERIFY(!olm::repair::loopbackPeerUid(tcp6, 54323, 50000, false));
        // Text that holds no rows gives no owner, not a default uid.
        QVERIFY(!olm::repair::loopbackPeerUid("garbage", 54321, 50000, false));

        // A connection of this process's own is this user's.
        QTcpServer server;
        // Port 0 lets the system choose a free port.
        QVERIFY(server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0));
        QTcpSocket client;
        client.connectToHost(QHostAddress(QStringLiteral("127.0.0.1")), server.serverPort());
        QVERIFY(client.waitForConnected(5000));
        // Runs the real lookup for a connection this process made itself.
        QVERIFY(olm::repair::loopbackPeerIsThisUser(client.localPort(), server.serverPort()));
        // Flipping the lowest bit gives a neighbouring client port with no connection to this
        // server.
        QVERIFY(!olm::repair::loopbackPeerIsThisUser(client.localPort() ^ 1, server.serverPort()));
    }

    // Unlike the stray rows, these carry the right state, so the service treats them as the real
    // callback and ends the sign-in.
    void badCallbacksWithTheStateEndTheSignIn_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("status");
        const QString state = QStringLiteral("v2.fake-state-0123456789");
        const QString good = QStringLiteral("code=good-code&state=") + state;
        // The state is right but the method is not GET.
        QTest::newRow("POST") << callbackRequest(good, "POST") << kRefused;
        // The version must be HTTP/1.1.
        QTest::newRow("HTTP/2") << callbackRequest(good, "GET", "HTTP/2") << kRefused;
        // %20 decodes to a blank inside the code.
        QTest::newRow("code with a blank") << callbackRequest(QStringLiteral("code=good%20code&state=") + state) << kRefused;
        // A code of 4097 characters is one over what the expected limit allows.
        QTest::newRow("code of 4097 characters")
            << callbackRequest(QStringLiteral("code=%1&state=%2").arg(QString(4097, QLatin1Char('c')), state)) << kRefused;
        // The provider's error text comes from the request and is never shown.
        QTest::newRow("provider error")
            << callbackRequest(QStringLiteral("error=Call%20%2B1-555-0100&state=") + state)
            << QStringLiteral("Google 未完成授权，请重新发起登录");
    }

    // After a refused callback the listener is gone (port 0), the service is idle and no exchange
    // request was sent.
    void badCallbacksWithTheStateEndTheSignIn()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, status);
        auto service = makeService();
        startAndOpenBrowser(*service);
        BrowserConnection browser;
        QVERIFY(browser.open(service->loopbackPort()));
        browser.send(request);
        QVERIFY(browser.waitClosed());
        // The failure page goes to the browser even though the status stays generic.
        QCOMPARE(browser.answer, AccountService::loopbackHtmlResponse(false));
        QCOMPARE(service->status(), status);
        QVERIFY(!service->isBusy());
        QVERIFY(!service->isOauthPending());
        QCOMPARE(service->loopbackPort(), quint16(0));
        QCOMPARE(server_->count(QStringLiteral("/v1/auth/oauth/google/callback")), 0);
    }

    void exactlyTheLimitStillWaits()
    {
        auto service = makeService();
        startAndOpenBrowser(*service);
        const QString waiting = service->status();
        BrowserConnection browser;
        QVERIFY(browser.open(service->loopbackPort()));
        // 29 + (16384 - 29) = 16384 bytes, still without a blank line: exactly at the limit.
        browser.send("GET /oauth/google/callback?x=" + QByteArray(16384 - 29, 'x'));
        // Gives the listener time to act; it should keep waiting.
        QTest::qWait(200);
        QVERIFY(service->isOauthPending());
        QCOMPARE(browser.socket.state(), QAbstractSocket::ConnectedState);
        // One more byte makes 16385, and the listener closes the connection without an answer.
        browser.send("y");
        QVERIFY(browser.waitClosed());
        QVERIFY(browser.answer.isEmpty());
        // Going over the limit ends only that connection, not the sign-in.
        QCOMPARE(service->status(), waiting);
        QVERIFY(service->isOauthPending());
    }

    void loopbackConnectionsAreCappedAndFreed()
    {
        auto service = makeService();
        startAndOpenBrowser(*service);
        // Four connections above the cap.
        const int extra = 4;
        // unique_ptr keeps each connection at a fixed address for its readyRead lambda.
        std::vector<std::unique_ptr<BrowserConnection>> idle;
        // The listener evicts while the connections are being opened, so a connect can still
        // succeed and be closed right after.
        for (int i = 0; i < AccountService::kMaxLoopbackConnections + extra; ++i) {
            idle.push_back(std::make_unique<BrowserConnection>());
            QVERIFY(idle.back()->open(service->loopbackPort()));
        }
        // Past the cap the oldest idle connections are closed at once; the newer ones wait.
        QTRY_COMPARE(std::count_if(idle.begin(), idle.end(),
                         [](const auto& c) { return c->socket.state() == QAbstractSocket::UnconnectedState; }),
            extra);
        // The closed ones are exactly the first four opened, the oldest.
        for (int i = 0; i < extra; ++i)
            QCOMPARE(idle[i]->socket.state(), QAbstractSocket::UnconnectedState);
        // The count stays at the cap, so each evicted socket has also been freed.
        QCOMPARE(listenerSockets(*service), qsizetype(AccountService::kMaxLoopbackConnections));

        // Cancelling closes every waiting connection and frees its socket.
        service->cancelOAuth();
        // Cancelling sets its status and ends busy at once.
        QCOMPARE(service->status(), QStringLiteral("已取消 Google 登录"));
        QVERIFY(!service->isBusy());
        for (const auto& connection : idle)
            QVERIFY(connection->waitClosed());
        // The sockets are freed later, so the count is polled.
        QTRY_COMPARE(listenerSockets(*service), qsizetype(0));

        // An answered connection is freed too.
        startAndOpenBrowser(*service);
        // The same service can start a new sign-in after the cancel.
        BrowserConnection browser;
        QVERIFY(browser.open(service->loopbackPort()));
        browser.send(callbackRequest(goodQuery()));
        QVERIFY(browser.waitClosed());
        // Answered connections are freed like evicted ones.
        QTRY_COMPARE(listenerSockets(*service), qsizetype(0));
        QVERIFY(waitIdle(*service));
    }

    void idleConnectionsCannotKeepTheBrowserOut()
    {
        auto service = makeService();
        startAndOpenBrowser(*service);
        // Every slot held by a silent connection.
        std::vector<std::unique_ptr<BrowserConnection>> idle;
        // Exactly as many silent connections as the cap allows.
        for (int i = 0; i < AccountService::kMaxLoopbackConnections; ++i) {
            idle.push_back(std::make_unique<BrowserConnection>());
            QVERIFY(idle.back()->open(service->loopbackPort()));
        }
        // All of them accepted and still held.
        QTRY_COMPARE(listenerSockets(*service), qsizetype(AccountService::kMaxLoopbackConnections));

        // The browser's callback still gets through; the oldest silent connection made room.
        BrowserConnection browser;
        // This connection is over the cap, so the listener has to make room for it.
        QVERIFY(browser.open(service->loopbackPort()));
        browser.send(callbackRequest(goodQuery()));
        QVERIFY(browser.waitClosed());
        QCOMPARE(browser.answer, AccountService::loopbackHtmlResponse(true));
        // The room came from the first silent connection opened.
        QTRY_COMPARE(idle.front()->socket.state(), QAbstractSocket::UnconnectedState);
        QVERIFY(waitIdle(*service));
        QVERIFY(service->isSignedIn());
    }

    void badStartRepliesNeverOpenTheBrowser()
    {
        auto service = makeService();
        // A state without the "v2." prefix makes the start reply unacceptable.
        server_->googleState = QStringLiteral("v1.old-service");
        QVERIFY(service->startGoogleSignIn());
        QVERIFY(waitIdle(*service));
        QCOMPARE(service->status(),
            QStringLiteral("线上 Google 登录服务尚未升级到安全版本（PKCE），已停止授权；请部署最新认证服务后重试"));
        // The browser is never opened and the listener is shut down.
        QVERIFY(openedUrls_.isEmpty());
        QCOMPARE(service->loopbackPort(), quint16(0));

        // A 404 from the start endpoint maps to the "not deployed" text, and nothing stays
        // pending.
        server_->on("POST", QStringLiteral("/v1/auth/oauth/google/start"), FakeResponse::json(404, {}));
        QVERIFY(service->startGoogleSignIn());
        QVERIFY(waitIdle(*service));
        QCOMPARE(service->status(), QStringLiteral("线上账号服务暂未部署此功能"));
        QVERIFY(!service->isOauthPending());
    }

    void browserThatDoesNotOpen()
    {
        // A handler the toolkit cannot call: opening fails as without a browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "noSuchMethod");
        // ignoreMessage also makes the test fail if this warning does not appear, so it proves
        // that opening the URL went through the handler.
        QTest::ignoreMessage(QtWarningMsg, "QMetaObject::invokeMethod: No such method AccountGoogleSignInTest::noSuchMethod(QUrl)");
        auto service = makeService();
        QVERIFY(service->startGoogleSignIn());
        QVERIFY(waitIdle(*service));
        QCOMPARE(service->status(), QStringLiteral("无法打开系统浏览器完成 Google 登录"));
        QVERIFY(!service->isOauthPending());
        // Failing to open the browser also stops the sign-in timer.
        QVERIFY(!service->findChild<QTimer*>(QStringLiteral("oauthTimeoutTimer"))->isActive());
    }

    void cancelledWhileStartingOpensNothing()
    {
        // Replaces the start route with a reply that is correct but arrives 300 ms late.
        server_->on("POST", QStringLiteral("/v1/auth/oauth/google/start"), [this](const FakeRequest& r) {
            const QString redirectUri = r.json().value(QStringLiteral("redirect_uri")).toString();
            FakeResponse response = FakeResponse::json(200, {{QStringLiteral("auth_url"), server_->googleAuthUrl(redirectUri).toString()},
                                                                {QStringLiteral("state"), server_->googleState}});
            response.delayMs = 300;
            return response;
        });
        auto service = makeService();
        QVERIFY(service->startGoogleSignIn());
        // The start request has reached the server, but its reply is still held back.
        QTRY_COMPARE(server_->count(QStringLiteral("/v1/auth/oauth/google/start")), 1);
        // Signing out during the sign-in cancels it first, then signs out.
        QStringList texts;
        // Records every status, in order, during the sign-out.
        connect(service.get(), &AccountService::statusChanged, this, [&] { texts << service->status(); });
        service->signOut();
        // Exactly two changes: the sign-in cancelled first, then the sign-out text.
        QCOMPARE(texts, (QStringList{QStringLiteral("已取消 Google 登录"), QStringLiteral("已退出登录；本地修复和预览功能不受影响")}));
        QVERIFY(!service->isBusy());
        // Waits past the 300 ms delay, so the late start reply has arrived and been discarded.
        QTest::qWait(600);
        QVERIFY(openedUrls_.isEmpty());
        QVERIFY(!service->isOauthPending());
        QCOMPARE(service->status(), QStringLiteral("已退出登录；本地修复和预览功能不受影响"));
    }

    void exchangeFailure()
    {
        auto service = makeService();
        // The server will take only "another-code", so the callback's "expired-code" fails at the
        // exchange.
        server_->googleCode = QStringLiteral("another-code");
        startAndOpenBrowser(*service);
        BrowserConnection browser;
        QVERIFY(browser.open(service->loopbackPort()));
        browser.send(callbackRequest(QStringLiteral("code=expired-code&state=") + server_->googleState));
        QVERIFY(browser.waitClosed());
        // The listener checks only the state, so the browser still gets the success page before
        // the exchange fails.
        QCOMPARE(browser.answer, AccountService::loopbackHtmlResponse(true));
        QVERIFY(waitIdle(*service));
        QVERIFY(service->status().startsWith(QStringLiteral("Google 已完成授权，但线上服务未能建立会话。")));
        QVERIFY(!service->isSignedIn());

        // Any other failure reads as a failed sign-in.
        server_->on("POST", QStringLiteral("/v1/auth/oauth/google/callback"), FakeResponse::json(429, {}));
        // A 429 from the exchange gives the rate-limit text instead of the session message.
        startAndOpenBrowser(*service);
        BrowserConnection again;
        QVERIFY(again.open(service->loopbackPort()));
        again.send(callbackRequest(goodQuery()));
        QVERIFY(again.waitClosed());
        QVERIFY(waitIdle(*service));
        QCOMPARE(service->status(), QStringLiteral("请求过于频繁，请稍后再试"));
    }

    void timeoutAndWatchdog()
    {
        auto service = makeService();
        startAndOpenBrowser(*service);
        // The listener is lost: the watchdog opens it again on the port the redirect URI names.
        const quint16 port = service->loopbackPort();
        // The service's only QTcpServer child is its listener.
        QTcpServer* listener = service->findChild<QTcpServer*>();
        QVERIFY(listener);
        listener->close();
        // The watchdog may take a while, so the wait allows up to 30 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(listener->isListening(), 30000);
        // The reopened listener must use the old port, since the redirect URI the browser will use
        // names that port.
        QCOMPARE(listener->serverPort(), port);
        QVERIFY(service->isOauthPending());

        // The port is taken by someone else meanwhile: the sign-in ends.
        listener->close();
        // Takes the freed port before the watchdog can bind it again.
        QTcpServer squatter;
        QVERIFY(squatter.listen(QHostAddress(QStringLiteral("127.0.0.1")), port));
        // When the watchdog cannot get the port back, it ends the sign-in.
        QTRY_VERIFY_WITH_TIMEOUT(!service->isOauthPending(), 30000);
        QCOMPARE(service->status(), QStringLiteral("本机 Google 登录回调已中断且无法恢复，请重新发起登录"));
        QVERIFY(!service->isBusy());
        squatter.close();

        // No browser answer in time.
        startAndOpenBrowser(*service);
        // Restarting the timer at 20 ms sets off the timeout without waiting for the real
        // interval.
        service->findChild<QTimer*>(QStringLiteral("oauthTimeoutTimer"))->start(20);
        QTRY_VERIFY(!service->isOauthPending());
        QCOMPARE(service->status(), QStringLiteral("Google 登录等待超时，请重新发起登录"));
        QCOMPARE(service->loopbackPort(), quint16(0));
        QVERIFY(!service->isBusy());
    }
};

// QTEST_MAIN supplies main and the application object; the moc file is included here because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(AccountGoogleSignInTest)
#include "account_google_sign_in_test.moc"
