// The account service against a fake account service on 127.0.0.1: every REST operation with its
// request, its reply handling and its status text; session refresh on time, while busy and on
// failure; sign-out, deletion and the stored session across a restart.

#include <QCoreApplication>
#include <QLocale>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <limits>
#include <memory>

#include "fake_account_server.h"
#include "services/account_service.h"

using olm::repair::AccountService;

// Needed so FakeResponse can be a QTest data column in the refresh-failure rows.
Q_DECLARE_METATYPE(FakeResponse)

namespace {

// The settings keys the service writes; tests read QSettings directly to check what is stored and
// what is removed.
const QString kEmailKey = QStringLiteral("account/email");
const QString kDisplayNameKey = QStringLiteral("account/displayName");
// This key holds the protected form of the refresh token, not the token itself.
const QString kTokenKey = QStringLiteral("account/protectedRefreshToken");

// Finds a service timer by its objectName; returns null if no child has that name.
QTimer* timer(AccountService& service, const char* name) { return service.findChild<QTimer*>(QLatin1String(name)); }

// Runs the event loop until the service is idle again.
bool waitIdle(AccountService& service, int timeoutMs = 10000)
{
    // Keeps the event loop running until the service is idle; false after timeoutMs.
    return QTest::qWaitFor([&service] { return !service.isBusy(); }, timeoutMs);
}

} // namespace

// Each test runs a fresh AccountService against a FakeAccountServer that init restarts; the tests
// check the requests the server received, the service's status text and signals, and what is left
// in QSettings.
class AccountServiceTest : public QObject {
    Q_OBJECT

private:
    // QSettings is pointed here in initTestCase.
    QTemporaryDir storeDir_;
    QTemporaryDir dataDir_;
    // Replaced in init, so routes changed by a test with on() never leak into the next one.
    std::unique_ptr<FakeAccountServer> server_;

    // The service uses the fake server's base URL.
    std::unique_ptr<AccountService> makeService() { return std::make_unique<AccountService>(server_->baseUrl()); }

    // Signs in with e-mail and password and waits for the device registration to finish.
    void signInWithPassword(AccountService& service)
    {
        // Waits through both the login reply and the device registration, since the service is
        // signed in only after both.
        QVERIFY(service.signInWithPassword(QStringLiteral("user@example.com"), QStringLiteral("secret-pass")));
        QVERIFY(waitIdle(service));
        QVERIFY(service.isSignedIn());
    }

private slots:
    void initTestCase()
    {
        // Both directories must be valid before they become the settings path and XDG_DATA_HOME.
        QVERIFY(storeDir_.isValid() && dataDir_.isValid());
        QCoreApplication::setOrganizationName(QStringLiteral("KorvexTests"));
        QCoreApplication::setApplicationName(QStringLiteral("Account Service Test"));
        // Compared later as app_version in the device registration.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.4.0"));
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, storeDir_.path());
        // The protection key store of this run.
        qputenv("XDG_DATA_HOME", dataDir_.path().toUtf8());
        // The default locale decides the locale field the service sends.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    }

    void init()
    {
        // Removes any session stored by an earlier test, so no restore starts on construction.
        QSettings().clear();
        // Reset for every test because identifierRules switches the locale to zh_CN.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        server_ = std::make_unique<FakeAccountServer>();
        QVERIFY(server_->start());
    }

    // Destroying the fake server stops it, so every test gets its own port and request log.
    void cleanup() { server_.reset(); }

    void baseUrlIsTrimmedAndCompiledDefaultIsHttps()
    {
        // The trailing "//" is trimmed away entirely, leaving ".../api".
        AccountService trimmed(QUrl(QStringLiteral("http://127.0.0.1:9/api//")));
        QCOMPARE(trimmed.apiBaseUrl(), QUrl(QStringLiteral("http://127.0.0.1:9/api")));
        QVERIFY(trimmed.backendConfigured());
        QVERIFY(!trimmed.isSignedIn());
        QVERIFY(!trimmed.status().isEmpty());

        // With no URL the service falls back to the compiled-in base, which must use https.
        AccountService compiled;
        QCOMPARE(compiled.apiBaseUrl().scheme(), QStringLiteral("https"));
        QVERIFY(compiled.backendConfigured());
        QCOMPARE(compiled.apiBaseUrl().toString(), AccountService::compiledApiBase());
    }

    void unconfiguredBackendRefusesEveryOperation()
    {
        // An ftp URL counts as no backend at all.
        AccountService service(QUrl(QStringLiteral("ftp://127.0.0.1/api")));
        QVERIFY(!service.backendConfigured());
        const QString email = QStringLiteral("user@example.com");
        // Each case is one operation plus the status it must leave; none of them may start a
        // request.
        struct Case { std::function<bool()> call; QString status; };
        // Deletion checks the sign-in first, so it shows the sign-in text and not the address
        // text.
        const QList<Case> cases = {
            {[&] { return service.requestVerificationCode(email); }, QStringLiteral("线上账号服务地址未配置，未发送验证码")},
            {[&] { return service.signIn(email, QStringLiteral("123456")); }, QStringLiteral("线上账号服务地址未配置，未执行登录")},
            {[&] { return service.signInWithPassword(email, QStringLiteral("x")); }, QStringLiteral("线上账号服务地址未配置，未执行登录")},
            {[&] { return service.registerWithPassword(email, QStringLiteral("12345678"), {}); }, QStringLiteral("线上账号服务地址未配置，未执行注册")},
            {[&] { return service.resetPassword(email, QStringLiteral("1"), QStringLiteral("12345678")); }, QStringLiteral("线上账号服务地址未配置，未重置密码")},
            {[&] { return service.startGoogleSignIn(); }, QStringLiteral("线上账号服务地址未配置，未发起 Google 登录")},
            {[&] { return service.deleteAccount(); }, QStringLiteral("请先登录后再删除账号")},
        };
        for (const Case& c : cases) {
            QVERIFY(!c.call());
            QCOMPARE(service.status(), c.status);
        }
        // refreshSession also refuses; its status is not checked.
        QVERIFY(!service.refreshSession());
        QVERIFY(!service.isBusy());
    }

    void identifierRules()
    {
        // An e-mail is trimmed and lowercased.
        QCOMPARE(AccountService::normalizedIdentifier(QStringLiteral("  User@Example.COM ")), QStringLiteral("user@example.com"));
        // A phone number keeps '+' and digits and loses spaces, brackets and hyphens.
        QCOMPARE(AccountService::normalizedIdentifier(QStringLiteral(" +86 (138) 0013-8000 ")), QStringLiteral("+8613800138000"));
        AccountService service(server_->baseUrl());
        const QString phone = QStringLiteral("+86 (138) 0013-8000");
        // Phone numbers are accepted only under the zh_CN locale set below.
        QVERIFY(!service.phoneCodeLoginAvailable());
        QVERIFY(!service.isValidIdentifier(phone));
        QVERIFY(service.isValidIdentifier(QStringLiteral(" A.B+c@sub.example.org ")));
        QVERIFY(!service.isValidIdentifier(QStringLiteral("a@b.c")));
        // QLocale::setDefault applies at once to the same service object.
        QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
        QVERIFY(service.phoneCodeLoginAvailable());
        QVERIFY(service.isValidIdentifier(phone));
        // Digit-only identifiers of 6 to 20 characters pass here: "12345" and 21 digits fail, 20
        // digits pass.
        QVERIFY(service.isValidIdentifier(QStringLiteral("123456")));
        QVERIFY(!service.isValidIdentifier(QStringLiteral("12345")));
        QVERIFY(!service.isValidIdentifier(QString(21, QLatin1Char('1'))));
        QVERIFY(service.isValidIdentifier(QString(20, QLatin1Char('1'))));
    }

    void codeSignInRegistersTheDeviceAndRemembersTheAccount()
    {
        // A code lifetime of 2 seconds keeps the countdown short.
        server_->on("POST", QStringLiteral("/v1/auth/code/send"), FakeResponse::json(200, {{QStringLiteral("expires_in"), 2}}));
        auto service = makeService();
        QSignalSpy countdown(service.get(), &AccountService::verificationCodeChanged);
        QVERIFY(service->requestVerificationCode(QStringLiteral("  User@Example.COM ")));
        // The service is busy from the call until the reply arrives.
        QVERIFY(service->isBusy());
        QCOMPARE(service->status(), QStringLiteral("正在通过线上服务发送验证码…"));
        // A second request while busy is refused without being sent.
        QVERIFY(!service->requestVerificationCode(QStringLiteral("user@example.com"))); // busy
        QVERIFY(waitIdle(*service));
        QCOMPARE(service->status(), QStringLiteral("验证码已发送，请检查邮箱"));
        const QJsonObject send = server_->last(QStringLiteral("/v1/auth/code/send")).json();
        QCOMPARE(send.value(QStringLiteral("identifier")).toString(), QStringLiteral("user@example.com"));
        QCOMPARE(send.value(QStringLiteral("purpose")).toString(), QStringLiteral("login"));
        // "en-US" comes from the en_US default locale set in init.
        QCOMPARE(send.value(QStringLiteral("locale")).toString(), QStringLiteral("en-US"));
        QCOMPARE(service->verificationExpiresIn(), 2);
        // The countdown runs on a timer of its own.
        QVERIFY(timer(*service, "verificationTimer")->isActive());
        // From 2 to 0 in two ticks, one signal each, then the countdown stops.
        QTRY_COMPARE_WITH_TIMEOUT(service->verificationExpiresIn(), 0, 30000);
        // Three signals: one when the reply sets the countdown to 2, then one for each of the two
        // ticks.
        QCOMPARE(countdown.count(), 3);
        QVERIFY(!timer(*service, "verificationTimer")->isActive());

        // The fake server's device reply will carry a 3600-second expiry.
        server_->deviceExpiresIn = 3600;
        QSignalSpy account(service.get(), &AccountService::accountChanged);
        QSignalSpy session(service.get(), &AccountService::sessionChanged);
        // The identifier is normalised and the code trimmed before sending.
        QVERIFY(service->signIn(QStringLiteral("User@Example.com"), QStringLiteral(" 123456 ")));
        QVERIFY(waitIdle(*service));
        QVERIFY(service->isSignedIn());
        QCOMPARE(account.count(), 1);
        // accountChanged and sessionChanged each fire once for the whole sign-in.
        QCOMPARE(session.count(), 1);
        QCOMPARE(service->status(), QStringLiteral("已登录线上账号"));
        QVERIFY(!service->statusIsError());
        const QJsonObject login = server_->last(QStringLiteral("/v1/auth/code/login")).json();
        // The whole body is compared, so an extra field would fail the test.
        QCOMPARE(login, (QJsonObject{{QStringLiteral("identifier"), QStringLiteral("user@example.com")},
                             {QStringLiteral("code"), QStringLiteral("123456")}, {QStringLiteral("purpose"), QStringLiteral("login")},
                             {QStringLiteral("locale"), QStringLiteral("en-US")}, {QStringLiteral("remember"), true}}));
        // The sign-in request carries no bearer token.
        QVERIFY(server_->last(QStringLiteral("/v1/auth/code/login")).header("Authorization").isEmpty());

        // The device registration carries the bearer token of the sign-in reply.
        const FakeRequest device = server_->last(QStringLiteral("/v1/devices/register"));
        // "access-1" is the access token from the sign-in reply, used for the registration
        // request.
        QCOMPARE(device.header("Authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(device.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(device.header("Accept"), QByteArray("application/json"));
        const QJsonObject deviceBody = device.json();
        // The fingerprint must equal the one the library's deviceFingerprint returns.
        QCOMPARE(deviceBody.value(QStringLiteral("device_fingerprint")).toString(), olm::repair::deviceFingerprint());
        QCOMPARE(deviceBody.value(QStringLiteral("app_version")).toString(), QStringLiteral("1.0.4.0"));
        QCOMPARE(deviceBody.value(QStringLiteral("platform")).toString(), QSysInfo::productType());
        // Platform and device name come from QSysInfo.
        QCOMPARE(deviceBody.value(QStringLiteral("device_name")).toString(), QSysInfo::machineHostName());

        QCOMPARE(service->email(), QStringLiteral("user@example.com"));
        QCOMPARE(service->displayName(), QStringLiteral("Code User"));
        QSettings settings;
        // The account is stored in settings for the next start.
        QCOMPARE(settings.value(kEmailKey).toString(), QStringLiteral("user@example.com"));
        QCOMPARE(settings.value(kDisplayNameKey).toString(), QStringLiteral("Code User"));
        // Only checks that something was stored; storedSessionSurvivesARestart checks its form.
        QVERIFY(!settings.value(kTokenKey).toByteArray().isEmpty());
        // (3600 - 60) s = 3540000 ms: the refresh is planned one minute before expiry.
        QCOMPARE(timer(*service, "refreshTimer")->interval(), 3540 * 1000);
    }

    // Each row is an input that is refused locally, with the status it must leave.
    void inputChecksRefuseWithoutARequest_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("secret");
        QTest::addColumn<QString>("status");
        QTest::newRow("code request, no address") << "code" << "not-an-address" << "" << "请输入有效的邮箱地址";
        QTest::newRow("code sign-in, blank code") << "signIn" << "user@example.com" << "   " << "请输入有效的邮箱和验证码";
        QTest::newRow("password sign-in, empty password") << "password" << "user@example.com" << "" << "请输入有效邮箱和密码";
        QTest::newRow("password sign-in, bad address") << "password" << "user@" << "secret" << "请输入有效邮箱和密码";
        QTest::newRow("register, 7 characters") << "register" << "user@example.com" << "1234567" << "注册需要有效邮箱和至少 8 位密码";
        QTest::newRow("reset, 7 characters") << "reset" << "user@example.com" << "1234567" << "请输入有效邮箱、验证码和至少 8 位新密码";
        // Reset codes go only to e-mail addresses.
        QTest::newRow("reset code, phone number") << "resetCode" << "+8613800138000" << "" << "密码重置仅支持有效邮箱地址";
    }

    void inputChecksRefuseWithoutARequest()
    {
        QFETCH(QString, operation);
        QFETCH(QString, email);
        QFETCH(QString, secret);
        QFETCH(QString, status);
        auto service = makeService();
        // Starts as true, so the check below passes only if the operation itself returned false.
        bool sent = true;
        if (operation == QLatin1String("code"))
            sent = service->requestVerificationCode(email);
        else if (operation == QLatin1String("signIn"))
            sent = service->signIn(email, secret);
        else if (operation == QLatin1String("password"))
            sent = service->signInWithPassword(email, secret);
        else if (operation == QLatin1String("register"))
            sent = service->registerWithPassword(email, secret, {});
        else if (operation == QLatin1String("reset"))
            sent = service->resetPassword(email, QStringLiteral("123456"), secret);
        else
            sent = service->requestPasswordResetCode(email);
        QVERIFY(!sent);
        QCOMPARE(service->status(), status);
        QVERIFY(!service->isBusy());
        QTest::qWait(50);
        // The short wait gives any stray request time to reach the fake server before checking
        // that none came in.
        QCOMPARE(server_->requests().size(), 0);
    }

    void passwordSignInAndRegistrationSendTheTypedValues()
    {
        auto service = makeService();
        // The e-mail is normalised, but the password keeps its spaces.
        QVERIFY(service->signInWithPassword(QStringLiteral("  Mixed@Example.COM "), QStringLiteral(" pass word ")));
        QCOMPARE(service->status(), QStringLiteral("正在通过线上服务验证密码…"));
        QVERIFY(waitIdle(*service));
        QVERIFY(service->isSignedIn());
        const QJsonObject login = server_->last(QStringLiteral("/v1/auth/login")).json();
        QCOMPARE(login.value(QStringLiteral("email")).toString(), QStringLiteral("mixed@example.com"));
        // The password is sent exactly as typed.
        QCOMPARE(login.value(QStringLiteral("password")).toString(), QStringLiteral(" pass word "));
        QCOMPARE(login.value(QStringLiteral("remember")).toBool(), true);
        // Signs out before registering, so the registration below starts without a session.
        service->signOut();

        // Registration signs in; an empty display name falls back to the e-mail.
        QVERIFY(service->registerWithPassword(QStringLiteral("New@Example.com "), QStringLiteral("12345678"), QStringLiteral("   ")));
        // The busy status of registration.
        QCOMPARE(service->status(), QStringLiteral("正在创建线上账号…"));
        QVERIFY(waitIdle(*service));
        QVERIFY(service->isSignedIn());
        const QJsonObject reg = server_->last(QStringLiteral("/v1/auth/register")).json();
        // The blank display name is sent as an empty string.
        QCOMPARE(reg, (QJsonObject{{QStringLiteral("email"), QStringLiteral("new@example.com")},
                           {QStringLiteral("password"), QStringLiteral("12345678")}, {QStringLiteral("display_name"), QString()}}));
        // The shown name falls back to the e-mail when the server returns none.
        QCOMPARE(service->displayName(), QStringLiteral("new@example.com"));
    }

    void passwordResetEndsTheSession()
    {
        auto service = makeService();
        signInWithPassword(*service);
        // A reset code needs an e-mail, and that check comes before the busy check.
        QVERIFY(service->requestPasswordResetCode(QStringLiteral("user@example.com")));
        // The reset-code request is now running.
        QCOMPARE(service->status(), QStringLiteral("正在发送密码重置验证码…"));
        // The phone number is refused by the address check even while busy, and that check
        // overwrites the status.
        QVERIFY(!service->requestPasswordResetCode(QStringLiteral("+8613800138000")));
        QCOMPARE(service->status(), QStringLiteral("密码重置仅支持有效邮箱地址"));
        QVERIFY(waitIdle(*service));
        // The reset code uses the same send endpoint with a different purpose.
        QCOMPARE(server_->last(QStringLiteral("/v1/auth/code/send")).json().value(QStringLiteral("purpose")).toString(),
            QStringLiteral("password_reset"));

        QSignalSpy session(service.get(), &AccountService::sessionChanged);
        // The e-mail is normalised and the code trimmed, while the new password is sent as typed.
        QVERIFY(service->resetPassword(QStringLiteral(" User@Example.com"), QStringLiteral(" 654321 "), QStringLiteral("new password")));
        QCOMPARE(service->status(), QStringLiteral("正在重置密码并撤销旧设备会话…"));
        QVERIFY(waitIdle(*service));
        QCOMPARE(server_->last(QStringLiteral("/v1/auth/password/reset")).json(),
            (QJsonObject{{QStringLiteral("email"), QStringLiteral("user@example.com")}, {QStringLiteral("code"), QStringLiteral("654321")},
                {QStringLiteral("new_password"), QStringLiteral("new password")}}));
        QVERIFY(!service->isSignedIn());
        // The reset ends the current session: one sessionChanged, and the stored token is removed.
        QCOMPARE(session.count(), 1);
        QCOMPARE(service->status(), QStringLiteral("密码已重置，所有旧设备会话已撤销，请使用新密码登录"));
        QVERIFY(!QSettings().contains(kTokenKey));
    }

    // Each row is a login reply with its status code and body, and the text the user must see.
    void failureRepliesShowTheirText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("401") << 401 << QByteArray("{}") << "登录信息无效或已过期";
        // A body that is not JSON still maps by the status code.
        QTest::newRow("404") << 404 << QByteArray("not json") << "线上账号服务暂未部署此功能";
        QTest::newRow("429") << 429 << QByteArray("{}") << "请求过于频繁，请稍后再试";
        QTest::newRow("503") << 503 << QByteArray("{}") << "线上账号服务暂时不可用";
        // A server message is shown as given, markup included.
        QTest::newRow("server message as given") << 400 << QByteArray(R"({"message":"<b>账号已锁定</b>"})") << "<b>账号已锁定</b>";
        // A 2xx reply without a refresh token is still a failure.
        QTest::newRow("2xx without tokens") << 200 << QByteArray(R"({"tokens":{"access_token":"a"}})") << "登录响应缺少有效令牌";
    }

    void failureRepliesShowTheirText()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        // Only the login route is replaced; the device route is never reached.
        server_->on("POST", QStringLiteral("/v1/auth/login"), FakeResponse{status, body});
        auto service = makeService();
        QSignalSpy busy(service.get(), &AccountService::busyChanged);
        QVERIFY(service->signInWithPassword(QStringLiteral("user@example.com"), QStringLiteral("pw")));
        QVERIFY(waitIdle(*service));
        QCOMPARE(service->status(), text);
        QVERIFY(service->statusIsError());
        QVERIFY(!service->isSignedIn());
        // busyChanged fires exactly twice: on when the request starts and off when it ends.
        QCOMPARE(busy.count(), 2);
        QCOMPARE(server_->count(QStringLiteral("/v1/devices/register")), 0);
    }

    void networkFailureAndOversizedReplyAreFailures()
    {
        // The network-failure case of the fake server.
        server_->on("POST", QStringLiteral("/v1/auth/login"), FakeResponse{200, {}, 0, true});
        auto service = makeService();
        QVERIFY(service->signInWithPassword(QStringLiteral("user@example.com"), QStringLiteral("pw")));
        QVERIFY(waitIdle(*service));
        // A service that cannot be reached is named in the user's words, not the network layer's.
        QCOMPARE(service->status(), QStringLiteral("无法连接到 Korvex 账户服务，请检查网络连接后再试"));
        // Counts as an error status.
        QVERIFY(service->statusIsError());
        QVERIFY(!service->isSignedIn());

        // A body past 1 MiB is abandoned even though it would hold valid tokens.
        QJsonObject huge = server_->loginReply(QStringLiteral("user@example.com"));
        // kMaxReplyBytes ASCII characters alone fill the cap, so the whole JSON body goes past it.
        huge.insert(QStringLiteral("padding"), QString(AccountService::kMaxReplyBytes, QLatin1Char('x')));
        server_->on("POST", QStringLiteral("/v1/auth/login"), FakeResponse::json(200, huge));
        QVERIFY(service->signInWithPassword(QStringLiteral("user@example.com"), QStringLiteral("pw")));
        QVERIFY(waitIdle(*service));
        // An abandoned oversized body gives the generic network failure text.
        QCOMPARE(service->status(), QStringLiteral("网络请求失败"));
        QVERIFY(service->statusIsError());
        QVERIFY(!service->isSignedIn());
        // No registration follows the dropped reply.
        QCOMPARE(server_->count(QStringLiteral("/v1/devices/register")), 0);

        // Just below the cap is read.
        QJsonObject fits = server_->loginReply(QStringLiteral("user@example.com"));
        // 4096 bytes below the cap leaves room for the rest of the JSON, so the body stays under
        // the limit.
        fits.insert(QStringLiteral("padding"), QString(AccountService::kMaxReplyBytes - 4096, QLatin1Char('x')));
        server_->on("POST", QStringLiteral("/v1/auth/login"), FakeResponse::json(200, fits));
        QVERIFY(service->signInWithPassword(QStringLiteral("user@example.com"), QStringLiteral("pw")));
        QVERIFY(waitIdle(*service));
        QVERIFY(service->isSignedIn());
    }

    // An HTTPS proxy in the environment that answers CONNECT with a header that never ends: the
    // request fails once the proxy's step passes its cap, with a network error of its own (not the
    // request's deadline) and with little taken in from the proxy.
    void aProxyWithAnEndlessHeaderFailsTheRequest()
    {
        // A local proxy whose CONNECT reply header never ends.
        EndlessHeaderProxy proxy;
        QVERIFY(proxy.start());
        // Clearing no_proxy makes sure the invented host below is not exempted from the proxy.
        qputenv("https_proxy", proxy.url());
        qunsetenv("no_proxy");
        // A .invalid host over https, so the only traffic goes to the proxy.
        AccountService service(QUrl(QStringLiteral("https://account.example.invalid/api")));
        const bool started = service.signInWithPassword(QStringLiteral("user@example.com"), QStringLiteral("secret-pass"));
        // Up to two minutes, since the request must end on its own failure.
        const bool ended = waitIdle(service, 120000);
        // The variable is removed before any check, because a failed QVERIFY returns at once and
        // would leave the proxy set for the tests that follow.
        qunsetenv("https_proxy");
        QVERIFY(started);
        QVERIFY(ended);
        QVERIFY(!service.isSignedIn());
        QVERIFY(service.statusIsError());
        // The first line the proxy received must be the CONNECT for the account host on port 443.
        QCOMPARE(proxy.requestLines().value(0), QByteArray("CONNECT account.example.invalid:443 HTTP/1.1"));
        // Less than 16 MiB was taken from the proxy before giving up.
        QVERIFY2(proxy.sent() < 16 * 1024 * 1024, qPrintable(QString::number(proxy.sent())));
        // The deadline's abort would read "Operation canceled".
        QVERIFY2(!service.status().contains(QStringLiteral("canceled")), qPrintable(service.status()));
    }

    void deviceRegistrationFailures()
    {
        auto service = makeService();
        // A 200 reply without tokens is not a valid registration.
        server_->on("POST", QStringLiteral("/v1/devices/register"), FakeResponse::json(200, {{QStringLiteral("ok"), true}}));
        QVERIFY(service->signInWithPassword(QStringLiteral("user@example.com"), QStringLiteral("pw")));
        QVERIFY(waitIdle(*service));
        QVERIFY(!service->isSignedIn());
        QCOMPARE(service->status(), QStringLiteral("设备注册响应无效，请重新登录"));
        QSettings settings;
        // A failed registration leaves nothing stored.
        QVERIFY(!settings.contains(kEmailKey));
        QVERIFY(!settings.contains(kTokenKey));

        server_->on("POST", QStringLiteral("/v1/devices/register"), FakeResponse::json(503, {}));
        QVERIFY(service->signInWithPassword(QStringLiteral("user@example.com"), QStringLiteral("pw")));
        QVERIFY(waitIdle(*service));
        QVERIFY(!service->isSignedIn());
        // Failure text from the registration step gets a "设备注册失败：" prefix.
        QCOMPARE(service->status(), QStringLiteral("设备注册失败：线上账号服务暂时不可用"));
        QVERIFY(service->statusIsError());
    }

    // A token goes into the next request's headers: one with a line break or another control
    // character is no valid token, and no request carries it.
    void tokensWithControlCharactersAreRefused_data()
    {
        // Each row places a control character in one of the two tokens of the login reply.
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::newRow("CR LF in the access token") << "access-1\r\nX-Injected: 1" << "refresh-1";
        QTest::newRow("LF in the refresh token") << "access-1" << "refresh-1\nX-Injected: 1";
        // QChar(0) is added explicitly, since a C string literal would end at the NUL.
        QTest::newRow("NUL") << QStringLiteral("access-1") + QChar(0) << "refresh-1";
        // 0x7F (DEL) also counts as a control character.
        QTest::newRow("DEL") << QStringLiteral("access-1") + QChar(0x7F) << "refresh-1";
    }

    void tokensWithControlCharactersAreRefused()
    {
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        // The tokens are at the top level of the reply, next to expires_in and the user.
        const QJsonObject reply{{QStringLiteral("access_token"), access}, {QStringLiteral("refresh_token"), refresh},
                                {QStringLiteral("expires_in"), 900},
                                {QStringLiteral("user"), QJsonObject{{QStringLiteral("email"), QStringLiteral("user@example.com")}}}};
        server_->on("POST", QStringLiteral("/v1/auth/login"), FakeResponse::json(200, reply));
        auto service = makeService();
        QVERIFY(service->signInWithPassword(QStringLiteral("user@example.com"), QStringLiteral("secret-pass")));
        QVERIFY(waitIdle(*service));
        QVERIFY(!service->isSignedIn());
        QCOMPARE(service->status(), QStringLiteral("登录响应缺少有效令牌"));
        // No request may carry the injected header, and the device registration that would use the
        // token is never sent.
        for (const FakeRequest& request : server_->requests())
            QVERIFY2(!request.headers.contains("x-injected") && request.path != QLatin1String("/v1/devices/register"),
                     qPrintable(request.path));
        // The refused token is never stored.
        QVERIFY(!QSettings().contains(kTokenKey));
    }

    // Each row is the expires_in of the device reply and the refresh delay the service must plan.
    void refreshDelayFollowsExpiry_data()
    {
        QTest::addColumn<QJsonValue>("expiresIn");
        QTest::addColumn<int>("delayMs");
        // 0 and 60 would give no time or less, so the delay never drops below 30000 ms.
        QTest::newRow("0") << QJsonValue(0) << 30000;
        QTest::newRow("60") << QJsonValue(60) << 30000;
        // 90 - 60 = 30 s, the same as the floor.
        QTest::newRow("90") << QJsonValue(90) << 30000;
        // A missing or non-numeric value gives 840000 ms, the delay a 900-second expiry gives.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 840000;
        QTest::newRow("text") << QJsonValue(QStringLiteral("3600")) << 840000;
        // (3600 - 60) * 1000 = 3540000.
        QTest::newRow("3600") << QJsonValue(3600) << 3540000;
        // A delay above the int range of QTimer is clamped to INT_MAX.
        QTest::newRow("past 32-bit milliseconds") << QJsonValue(10000000000.0) << std::numeric_limits<int>::max();
        // (2147544 - 60) * 1000 = 2147484000, just above 2147483647, so this is clamped too.
        QTest::newRow("just past 32-bit milliseconds") << QJsonValue(2147544) << std::numeric_limits<int>::max();
    }

    void refreshDelayFollowsExpiry()
    {
        QFETCH(QJsonValue, expiresIn);
        QFETCH(int, delayMs);
        QJsonObject tokens{{QStringLiteral("access_token"), QStringLiteral("access-x")},
            {QStringLiteral("refresh_token"), QStringLiteral("refresh-x")}};
        if (!expiresIn.isUndefined())
            tokens.insert(QStringLiteral("expires_in"), expiresIn);
        // Top-level tokens are used when "tokens" is an empty object.
        tokens.insert(QStringLiteral("tokens"), QJsonObject());
        // The tokens come from the device registration reply, which is what sets the refresh
        // timer.
        server_->on("POST", QStringLiteral("/v1/devices/register"), FakeResponse::json(200, tokens));
        auto service = makeService();
        signInWithPassword(*service);
        // The interval is read from the timer the service actually starts.
        QTimer* refresh = timer(*service, "refreshTimer");
        QVERIFY(refresh->isActive());
        QCOMPARE(refresh->interval(), delayMs);
    }

    void storedSessionSurvivesARestart()
    {
        {
            // The inner block destroys the first service before the restart.
            auto service = makeService();
            signInWithPassword(*service);
        }
        QSettings settings;
        // The blob was written while the first service was alive.
        QVERIFY(!settings.value(kTokenKey).toByteArray().isEmpty());
        // The stored value is the protected blob, never the token itself.
        QVERIFY(!QByteArray::fromBase64(settings.value(kTokenKey).toByteArray()).contains("refresh-2"));

        // The new service finds the stored account in settings.
        auto restarted = makeService();
        // Name and e-mail come back from settings right away.
        QCOMPARE(restarted->email(), QStringLiteral("user@example.com"));
        QCOMPARE(restarted->displayName(), QStringLiteral("Password User"));
        // It is not signed in before the refresh has succeeded.
        QVERIFY(!restarted->isSignedIn());
        // Not busy yet right after construction; the restore begins later from the event loop.
        QVERIFY(!restarted->isBusy());
        // The restore has started.
        QTRY_VERIFY(restarted->isBusy());
        QCOMPARE(restarted->status(), QStringLiteral("正在恢复安全会话…"));
        // Created only now, so it counts the signal of the restore alone.
        QSignalSpy account(restarted.get(), &AccountService::accountChanged);
        QVERIFY(waitIdle(*restarted));
        QVERIFY(restarted->isSignedIn());
        QCOMPARE(account.count(), 1);
        QCOMPARE(restarted->status(), QStringLiteral("安全会话已恢复"));
        // The refresh sends the last token stored by the first service.
        QCOMPARE(server_->last(QStringLiteral("/v1/auth/refresh")).json().value(QStringLiteral("refresh_token")).toString(),
            QStringLiteral("refresh-2"));
        // The refreshed token replaces the stored one.
        QCOMPARE(olm::repair::RefreshTokenStore().loadProtectedRefreshToken(), QStringLiteral("refresh-3"));
    }

    // Shortening the timer makes the planned refresh run at once.
    void refreshRunsOnTime()
    {
        auto service = makeService();
        signInWithPassword(*service);
        QSignalSpy session(service.get(), &AccountService::sessionChanged);
        QSignalSpy account(service.get(), &AccountService::accountChanged);
        // A 10 ms start makes the refresh fire almost immediately.
        timer(*service, "refreshTimer")->start(10);
        QTRY_COMPARE(server_->count(QStringLiteral("/v1/auth/refresh")), 1);
        QVERIFY(waitIdle(*service));
        QVERIFY(service->isSignedIn());
        QCOMPARE(session.count(), 1);
        // No accountChanged, because the account did not change.
        QCOMPARE(account.count(), 0); // was signed in already
        // The refresh reply sets the next interval again, here 840000 ms.
        QCOMPARE(timer(*service, "refreshTimer")->interval(), 840000);
    }

    void refreshWhileBusyIsRescheduled()
    {
        // The third field delays the reply by 400 ms, which keeps the service busy.
        server_->on("POST", QStringLiteral("/v1/auth/code/send"), FakeResponse{200, "{}", 400});
        auto service = makeService();
        signInWithPassword(*service);
        QVERIFY(service->requestVerificationCode(QStringLiteral("user@example.com")));
        QTimer* refresh = timer(*service, "refreshTimer");
        // The refresh fires while the code request is still running.
        refresh->start(0);
        // A refresh that comes up while busy is not sent; the timer restarts at
        // kBusyRefreshRetryMs.
        QTRY_COMPARE(refresh->interval(), AccountService::kBusyRefreshRetryMs);
        QVERIFY(refresh->isActive());
        // A manual refresh is refused the same way.
        QVERIFY(!service->refreshSession()); // refused while busy, without a status
        QVERIFY(waitIdle(*service));
        // No refresh reached the server while busy.
        QCOMPARE(server_->count(QStringLiteral("/v1/auth/refresh")), 0);
        // Once idle, the refresh goes through.
        refresh->start(0);
        QTRY_COMPARE(server_->count(QStringLiteral("/v1/auth/refresh")), 1);
        QVERIFY(waitIdle(*service));
        QVERIFY(service->isSignedIn());
    }

    // Each row is a refresh reply, whether the stored token is kept, and the expected text (empty
    // means not checked).
    void refreshFailureKeepsTheStoredTokenUnlessRejected_data()
    {
        QTest::addColumn<FakeResponse>("response");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("text");
        // Transport failures and 5xx replies keep the stored token, so a later start can try
        // again.
        QTest::newRow("network failure") << FakeResponse{200, {}, 0, true} << true << QString();
        QTest::newRow("503") << FakeResponse::json(503, {}) << true << "线上账号服务暂时不可用";
        QTest::newRow("500 with message") << FakeResponse::json(500, {{QStringLiteral("message"), QStringLiteral("down")}}) << true << "down";
        // 400, 401 and 403 replies, and a 200 without tokens, remove the stored token.
        QTest::newRow("400") << FakeResponse::json(400, {}) << false << "线上账号服务暂时不可用";
        QTest::newRow("401") << FakeResponse::json(401, {}) << false << "登录信息无效或已过期";
        QTest::newRow("403") << FakeResponse::json(403, {}) << false << "线上账号服务暂时不可用";
        QTest::newRow("200 without tokens") << FakeResponse::json(200, {}) << false << "会话刷新响应无效，请重新登录";
    }

    void refreshFailureKeepsTheStoredTokenUnlessRejected()
    {
        QFETCH(FakeResponse, response);
        QFETCH(bool, kept);
        QFETCH(QString, text);
        auto service = makeService();
        signInWithPassword(*service);
        // The token the successful sign-in stored.
        const QString stored = olm::repair::RefreshTokenStore().loadProtectedRefreshToken();
        QVERIFY(!stored.isEmpty());
        server_->on("POST", QStringLiteral("/v1/auth/refresh"), response);
        QSignalSpy session(service.get(), &AccountService::sessionChanged);
        QVERIFY(service->refreshSession());
        QVERIFY(waitIdle(*service));
        // Every row ends the session and stops the refresh timer.
        QVERIFY(!service->isSignedIn());
        QCOMPARE(session.count(), 1);
        QVERIFY(!timer(*service, "refreshTimer")->isActive());
        if (!text.isEmpty())
            QCOMPARE(service->status(), text);
        // The stored token is either the one from before or gone.
        QCOMPARE(olm::repair::RefreshTokenStore().loadProtectedRefreshToken(), kept ? stored : QString());
        // The e-mail stays shown; only sign-out forgets it.
        QCOMPARE(service->email(), QStringLiteral("user@example.com"));
    }

    void replyAfterSignOutChangesNothing()
    {
        auto service = makeService();
        signInWithPassword(*service);
        // The refresh reply comes 300 ms late, after the sign-out.
        server_->on("POST", QStringLiteral("/v1/auth/refresh"), [this](const FakeRequest&) {
            FakeResponse response = FakeResponse::json(200, {{QStringLiteral("tokens"), server_->tokens()}});
            response.delayMs = 300;
            return response;
        });
        QVERIFY(service->refreshSession());
        // The refresh request has been sent before the sign-out.
        QTRY_COMPARE(server_->count(QStringLiteral("/v1/auth/refresh")), 1);
        // Signing out while the refresh is in flight.
        service->signOut();
        QVERIFY(waitIdle(*service));
        // A short wait lets queued events run before the checks.
        QTest::qWait(50);
        QVERIFY(!service->isSignedIn());
        // The late reply does not store a token again.
        QVERIFY(!QSettings().contains(kTokenKey));
        QVERIFY(!timer(*service, "refreshTimer")->isActive());
        QCOMPARE(service->status(), QStringLiteral("已退出登录；本地修复和预览功能不受影响"));

        // The same for a sign-in whose device registration answers late.
        server_->on("POST", QStringLiteral("/v1/devices/register"), [this](const FakeRequest&) {
            // The device reply comes 300 ms late in the same way.
            FakeResponse response = FakeResponse::json(200, server_->tokens());
            response.delayMs = 300;
            return response;
        });
        QVERIFY(service->signInWithPassword(QStringLiteral("user@example.com"), QStringLiteral("pw")));
        // The registration is already with the server when the sign-out happens.
        QTRY_COMPARE(server_->count(QStringLiteral("/v1/devices/register")), 1);
        service->signOut();
        QVERIFY(waitIdle(*service));
        QVERIFY(!service->isSignedIn());
        QVERIFY(!QSettings().contains(kTokenKey));
        // The late reply does not store the account again.
        QVERIFY(!QSettings().contains(kEmailKey));
    }

    void signOutForgetsTheAccount()
    {
        auto service = makeService();
        signInWithPassword(*service);
        QSignalSpy account(service.get(), &AccountService::accountChanged);
        QSignalSpy session(service.get(), &AccountService::sessionChanged);
        service->signOut();
        QVERIFY(!service->isSignedIn());
        // accountChanged fires twice during the sign-out.
        QCOMPARE(account.count(), 2);
        QCOMPARE(session.count(), 1);
        QCOMPARE(service->email(), QString());
        QCOMPARE(service->displayName(), QString());
        QSettings settings;
        // Every stored key is removed.
        QVERIFY(!settings.contains(kEmailKey) && !settings.contains(kDisplayNameKey) && !settings.contains(kTokenKey));
        // The logout request is sent after the local clean-up, so the test polls for it.
        QTRY_COMPARE(server_->count(QStringLiteral("/v1/auth/logout")), 1);
        const FakeRequest logout = server_->last(QStringLiteral("/v1/auth/logout"));
        // It carries the access token of the session that just ended.
        QVERIFY(logout.header("Authorization").startsWith("Bearer access-"));
        QCOMPARE(logout.body, QByteArray("{}"));

        // Signed out already: no request, but the same clean-up and texts.
        settings.setValue(kEmailKey, QStringLiteral("left@example.com"));
        // A stored e-mail without a token: shown, but not signed in.
        auto fresh = makeService();
        QCOMPARE(fresh->email(), QStringLiteral("left@example.com"));
        QSignalSpy freshAccount(fresh.get(), &AccountService::accountChanged);
        fresh->signOut();
        // One accountChanged when the e-mail is cleared.
        QCOMPARE(freshAccount.count(), 1);
        QCOMPARE(fresh->email(), QString());
        QVERIFY(!QSettings().contains(kEmailKey));
        QCOMPARE(fresh->status(), QStringLiteral("已退出登录；本地修复和预览功能不受影响"));
        QTest::qWait(100);
        // No token, so no logout request: the count is still the one from before.
        QCOMPARE(server_->count(QStringLiteral("/v1/auth/logout")), 1);
    }

    void deletion()
    {
        auto service = makeService();
        // Deletion needs a session.
        QVERIFY(!service->deleteAccount());
        QCOMPARE(service->status(), QStringLiteral("请先登录后再删除账号"));
        signInWithPassword(*service);

        // A 500 with a message: the message appears after a prefix.
        server_->on("DELETE", QStringLiteral("/v1/me"), FakeResponse::json(500, {{QStringLiteral("message"), QStringLiteral("try later")}}));
        QVERIFY(service->deleteAccount());
        QCOMPARE(service->status(), QStringLiteral("正在永久删除账号…"));
        // A second deletion while busy is refused and shows the same sign-in text.
        QVERIFY(!service->deleteAccount()); // busy
        QCOMPARE(service->status(), QStringLiteral("请先登录后再删除账号"));
        QVERIFY(waitIdle(*service));
        QCOMPARE(service->status(), QStringLiteral("账号删除失败：try later"));
        // A failed deletion keeps the session.
        QVERIFY(service->isSignedIn());

        // 204 with no body counts as success.
        server_->on("DELETE", QStringLiteral("/v1/me"), FakeResponse{204, {}});
        QSignalSpy account(service.get(), &AccountService::accountChanged);
        QSignalSpy session(service.get(), &AccountService::sessionChanged);
        QVERIFY(service->deleteAccount());
        QVERIFY(waitIdle(*service));
        const FakeRequest request = server_->last(QStringLiteral("/v1/me"));
        QCOMPARE(request.method, QByteArray("DELETE"));
        // The body carries an explicit confirmation field.
        QCOMPARE(request.body, QByteArray(R"({"confirmation":"DELETE"})"));
        QVERIFY(request.header("Authorization").startsWith("Bearer access-"));
        QCOMPARE(service->status(), QStringLiteral("账号及身份信息已永久删除"));
        QVERIFY(!service->isSignedIn());
        // One accountChanged and one sessionChanged for the deletion.
        QCOMPARE(account.count(), 1);
        QCOMPARE(session.count(), 1);
        QCOMPARE(service->email(), QString());
        QSettings settings;
        // The account and token are removed from settings.
        QVERIFY(!settings.contains(kEmailKey) && !settings.contains(kTokenKey));
    }

    void statusSignalsOnlyOnChangeAndFollowsTheLanguage()
    {
        auto service = makeService();
        QSignalSpy status(service.get(), &AccountService::statusChanged);
        QSignalSpy methods(service.get(), &AccountService::loginMethodsChanged);
        service->skipLogin();
        service->skipLogin();
        // Setting the same status again emits nothing.
        QCOMPARE(status.count(), 1);
        QCOMPARE(service->status(), QStringLiteral("已选择免登录使用；文件仍完全在本机处理"));
        QEvent change(QEvent::LanguageChange);
        // A LanguageChange sent to the application object makes the service emit statusChanged
        // again and loginMethodsChanged once.
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
        QCOMPARE(status.count(), 2);
        QCOMPARE(methods.count(), 1);
    }
};

// QTEST_MAIN supplies main and the application object; the moc include follows because the
// Q_OBJECT class is declared in this source file.
QTEST_MAIN(AccountServiceTest)
#include "account_service_test.moc"
