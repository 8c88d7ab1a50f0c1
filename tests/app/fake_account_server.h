#pragma once

// A small HTTP/1.1 server on 127.0.0.1 that speaks the account service's REST API for the tests:
// every endpoint answers as a working service would, and a test can replace any answer with an
// error status, a slow reply, a dropped connection or an oversized body. It records every request.
// One request per connection (answers carry "Connection: close"). Header-only, so each test program
// that needs it simply includes it.

#include <QByteArray>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>

// One parsed request as readRequest builds it; tests read these back through requests(), count()
// and last().
struct FakeRequest {
    QByteArray method;
    // The prefix is stripped only when the path starts with "/api/", so "/api/v1/me" is stored as
    // "/v1/me" and a path outside /api is kept whole.
    QString path; // without the base's "/api" prefix
    // Keys are lowered when parsed, which is why header() lowers the name it is asked for:
    // header("Content-Length") finds "content-length".
    QHash<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;

    // A body that is empty, not JSON or a JSON array yields an empty object, so handlers read
    // missing fields as empty strings.
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
};

// The default answer is 200 with "{}" at once; handlers and tests change only the fields they
// need.
struct FakeResponse {
    int status = 200;
    QByteArray body = "{}";
    // Passed as a QTimer single-shot delay, so even 0 sends the answer from the event loop rather
    // than inside readRequest.
    int delayMs = 0;
    bool dropConnection = false; // close without answering: a network failure for the client

    // Aggregate initialisation leaves delayMs at 0 and dropConnection false, and the body is
    // compact JSON.
    static FakeResponse json(int status, const QJsonObject& object)
    {
        return {status, QJsonDocument(object).toJson(QJsonDocument::Compact)};
    }
};

// Requests whose "METHOD path" has no handler get 404 with "{}". requests_ keeps every recorded
// request in arrival order until clearRequests().
class FakeAccountServer : public QObject {
public:
    using Handler = std::function<FakeResponse(const FakeRequest&)>;

    // Requests beyond this many are dropped unanswered: a client caught in a loop cannot spin forever.
    static constexpr int kMaxRequests = 200;
    // Once a connection's buffered bytes pass 1 MiB the socket is aborted before any parsing,
    // whether or not the header has ended.
    static constexpr qsizetype kMaxRequestBytes = 1024 * 1024;

    // server_ is a member with this as parent; the defaults are installed before any test can call
    // on(), so later registrations win.
    explicit FakeAccountServer(QObject* parent = nullptr) : QObject(parent), server_(this)
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] { accept(); });
        installDefaults();
    }

    // Port 0 takes any free port; a program whose base is compiled in needs the one it was built with.
    bool start(quint16 port = 0) { return server_.listen(QHostAddress(QStringLiteral("127.0.0.1")), port); }
    // serverPort() is 0 before a successful start(), so call start() first.
    QUrl baseUrl() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/api").arg(server_.serverPort())); }

    // The key is the method, one space and the path without "/api", e.g. "POST /v1/auth/login";
    // registering the same key again replaces the earlier handler.
    void on(const QByteArray& method, const QString& path, Handler handler) { handlers_[method + ' ' + path.toUtf8()] = std::move(handler); }
    // The response is captured by value, so the same copy answers every matching request.
    void on(const QByteArray& method, const QString& path, const FakeResponse& response)
    {
        on(method, path, [response](const FakeRequest&) { return response; });
    }

    const QList<FakeRequest>& requests() const { return requests_; }
    // Compares whole paths as stored, without the "/api" prefix and without the query string.
    int count(const QString& path) const
    {
        int n = 0;
        for (const FakeRequest& request : requests_)
            n += request.path == path ? 1 : 0;
        return n;
    }
    // Searches from the newest request backwards; with no match it returns a default FakeRequest
    // whose method and path are empty.
    FakeRequest last(const QString& path) const
    {
        for (auto it = requests_.crbegin(); it != requests_.crend(); ++it)
            if (it->path == path)
                return *it;
        return {};
    }
    // The request cap counts requests_.size(), so clearing also lets another kMaxRequests requests
    // through.
    void clearRequests() { requests_.clear(); }

    // A fresh token pair, as the service hands out.
    QJsonObject tokens(int expiresIn = 900)
    {
        ++issued_;
        return {{QStringLiteral("access_token"), QStringLiteral("access-%1").arg(issued_)},
            {QStringLiteral("refresh_token"), QStringLiteral("refresh-%1").arg(issued_)},
            {QStringLiteral("expires_in"), expiresIn}};
    }
    // Every call issues a new token pair through tokens().
    QJsonObject loginReply(const QString& email, const QString& displayName = {})
    {
        return {{QStringLiteral("tokens"), tokens()},
            {QStringLiteral("user"), QJsonObject{{QStringLiteral("email"), email}, {QStringLiteral("display_name"), displayName}}}};
    }

    // Device registration answers with this expiry (the refresh delay then follows it).
    int deviceExpiresIn = 900;
    // The state the Google start reply hands out.
    QString googleState = QStringLiteral("v2.fake-state-0123456789");
    // The one authorization code the Google exchange accepts.
    QString googleCode = QStringLiteral("good-code");

    // A fixed value, the same one googleAuthUrl puts in its query, so a test can compare against
    // it.
    static QString codeChallenge() { return QStringLiteral("E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM"); }

    // An authorization URL as a current service builds it for `redirectUri`.
    QUrl googleAuthUrl(const QString& redirectUri) const
    {
        QUrl url(QStringLiteral("https://accounts.google.com/o/oauth2/v2/auth"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
        query.addQueryItem(QStringLiteral("client_id"), QStringLiteral("fake.apps.example"));
        query.addQueryItem(QStringLiteral("redirect_uri"), QString::fromLatin1(QUrl::toPercentEncoding(redirectUri)));
        query.addQueryItem(QStringLiteral("state"), googleState);
        query.addQueryItem(QStringLiteral("code_challenge"), codeChallenge());
        query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
        url.setQuery(query);
        return url;
    }

private:
    // Accepts any bearer token with the prefix tokens() gives, not only the newest one.
    bool hasBearer(const FakeRequest& request) const { return request.header("Authorization").startsWith("Bearer access-"); }

    // Handlers that capture this read the server's current fields on each request.
    void installDefaults()
    {
        // The code-send endpoint answers 200 with a 60-second expiry whatever the body holds.
        on("POST", QStringLiteral("/v1/auth/code/send"), FakeResponse::json(200, {{QStringLiteral("expires_in"), 60}}));
        on("POST", QStringLiteral("/v1/auth/code/login"), [this](const FakeRequest& r) {
            return FakeResponse::json(200, loginReply(r.json().value(QStringLiteral("identifier")).toString(), QStringLiteral("Code User")));
        });
        on("POST", QStringLiteral("/v1/auth/login"), [this](const FakeRequest& r) {
            return FakeResponse::json(200, loginReply(r.json().value(QStringLiteral("email")).toString(), QStringLiteral("Password User")));
        });
        on("POST", QStringLiteral("/v1/auth/register"), [this](const FakeRequest& r) {
            const QJsonObject body = r.json();
            return FakeResponse::json(201, loginReply(body.value(QStringLiteral("email")).toString(),
                                               body.value(QStringLiteral("display_name")).toString()));
        });
        on("POST", QStringLiteral("/v1/auth/password/reset"), FakeResponse::json(200, {{QStringLiteral("ok"), true}}));
        // Any refresh token with the "refresh-" prefix gets a new pair; anything else, including a
        // missing field, gets 401 with a message.
        on("POST", QStringLiteral("/v1/auth/refresh"), [this](const FakeRequest& r) {
            if (!r.json().value(QStringLiteral("refresh_token")).toString().startsWith(QLatin1String("refresh-")))
                return FakeResponse::json(401, {{QStringLiteral("message"), QStringLiteral("refresh token revoked")}});
            return FakeResponse::json(200, {{QStringLiteral("tokens"), tokens()}});
        });
        // Registration without a bearer from this server answers 401; otherwise the expiry comes
        // from deviceExpiresIn as it stands at that moment.
        on("POST", QStringLiteral("/v1/devices/register"), [this](const FakeRequest& r) {
            if (!hasBearer(r))
                return FakeResponse::json(401, {});
            return FakeResponse::json(200, tokens(deviceExpiresIn));
        });
        on("POST", QStringLiteral("/v1/auth/logout"), FakeResponse{204, {}});
        // Both the bearer and the exact confirmation word are required; either one missing gives
        // 400, success gives 204 with an empty body.
        on("DELETE", QStringLiteral("/v1/me"), [this](const FakeRequest& r) {
            if (!hasBearer(r) || r.json().value(QStringLiteral("confirmation")).toString() != QLatin1String("DELETE"))
                return FakeResponse::json(400, {{QStringLiteral("message"), QStringLiteral("confirmation required")}});
            return FakeResponse{204, {}};
        });
        on("POST", QStringLiteral("/v1/auth/oauth/google/start"), [this](const FakeRequest& r) {
            const QString redirectUri = r.json().value(QStringLiteral("redirect_uri")).toString();
            return FakeResponse::json(200, {{QStringLiteral("auth_url"), googleAuthUrl(redirectUri).toString(QUrl::FullyEncoded)},
                                               {QStringLiteral("state"), googleState}});
        });
        // The exchange succeeds only when both code and state equal the current fields, so a test
        // can make a callback fail by changing either one first.
        on("POST", QStringLiteral("/v1/auth/oauth/google/callback"), [this](const FakeRequest& r) {
            const QJsonObject body = r.json();
            if (body.value(QStringLiteral("code")).toString() != googleCode || body.value(QStringLiteral("state")).toString() != googleState)
                return FakeResponse::json(400, {{QStringLiteral("code"), QStringLiteral("oauth_exchange_failed")}});
            return FakeResponse::json(200, loginReply(QStringLiteral("google.user@example.com"), QStringLiteral("Google User")));
        });
    }

    // Drains every pending connection in one signal. The buffer is shared so the copied lambda and
    // the connection keep the same accumulating bytes across readyRead calls; the socket deletes
    // itself after it disconnects.
    void accept()
    {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            auto buffer = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] { readRequest(socket, *buffer); });
        }
    }

    // Called on each readyRead; it returns early until the whole request is in. For "POST
    // /api/v1/auth/login HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}" it records method POST, path
    // /v1/auth/login and body "{}".
    void readRequest(QTcpSocket* socket, QByteArray& buffer)
    {
        buffer.append(socket->readAll());
        if (buffer.size() > kMaxRequestBytes) {
            socket->abort();
            return;
        }
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        FakeRequest request;
        // Splitting on '\n' leaves each line's trailing '\r', which the trims below remove.
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
        request.method = requestLine.value(0);
        QString path = QUrl::fromEncoded(requestLine.value(1)).path();
        // mid(4) drops "/api" and keeps the leading slash.
        if (path.startsWith(QLatin1String("/api/")))
            path = path.mid(4);
        request.path = path;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            // Lines without a colon, or starting with one, are skipped.
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        // A missing or non-numeric Content-Length reads as 0, so such a request is answered with
        // an empty body.
        const qsizetype length = request.header("Content-Length").toLongLong();
        // The body has not fully arrived yet; the buffer keeps what came so far.
        if (buffer.size() - headerEnd - 4 < length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        // Drops the readyRead connection so later bytes on this socket are never parsed: one
        // request per connection.
        socket->disconnect(this);
        // Requests beyond the cap are aborted without being recorded or answered.
        if (requests_.size() >= kMaxRequests) {
            socket->abort();
            return;
        }
        requests_.append(request);
        const Handler handler = handlers_.value(request.method + ' ' + request.path.toUtf8());
        const FakeResponse response = handler ? handler(request) : FakeResponse::json(404, {});
        // The timer is parented to the socket, so an answer whose socket was deleted in the
        // meantime is never sent.
        QTimer::singleShot(response.delayMs, socket, [socket, response] { answer(socket, response); });
    }

    static void answer(QTcpSocket* socket, const FakeResponse& response)
    {
        if (response.dropConnection) {
            socket->abort();
            return;
        }
        // The reason phrase is always "Fake"; Content-Length is the body size, so a 204 with an
        // empty body sends 0.
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " Fake\r\nContent-Type: application/json\r\n"
            "Connection: close\r\nContent-Length: " + QByteArray::number(response.body.size()) + "\r\n\r\n";
        socket->write(head + response.body);
        // disconnectFromHost waits for the queued answer to be written before closing, which ends
        // the connection for the client.
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    // Keyed by "METHOD path" as on() builds it.
    QHash<QByteArray, Handler> handlers_;
    QList<FakeRequest> requests_;
    // Counts issued token pairs; never reset.
    int issued_ = 0;
};

// An HTTP proxy on 127.0.0.1 that answers every connection's request (a CONNECT) with a status
// line and then header lines for as long as the client takes them, never ending its header. It
// writes only while little of what it wrote is still waiting, so what it counts as sent is what
// the other side took in.
class EndlessHeaderProxy : public QObject {
public:
    // Each accepted socket gets three connections: deletion on disconnect, request reading, and a
    // refill whenever written bytes leave the queue.
    explicit EndlessHeaderProxy(QObject* parent = nullptr) : QObject(parent), server_(this)
    {
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
                connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { pump(socket); });
            }
        });
    }

    bool start() { return server_.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0); }
    // Carries the port chosen by start(), so it is 0 before listening.
    QByteArray url() const { return "http://127.0.0.1:" + QByteArray::number(server_.serverPort()); }
    // Counts only the padding lines, not the status line.
    qint64 sent() const { return sent_; }
    // The first line of every request, as received.
    const QList<QByteArray>& requestLines() const { return requestLines_; }

private:
    // The queue limit that makes sent() track what the client has taken in rather than what merely
    // waits in the socket.
    static constexpr qint64 kWaitingBytes = 65536;

    // Bytes are gathered per socket until a blank line ends the request; the "answering" property
    // makes later reads on the same socket return at once, so the status line is written and the
    // request line recorded only once.
    void answer(QTcpSocket* socket)
    {
        QByteArray& request = requests_[socket];
        request += socket->readAll();
        if (socket->property("answering").toBool() || !request.contains("\r\n\r\n"))
            return;
        socket->setProperty("answering", true);
        // Everything before the first CRLF, e.g. "CONNECT host:443 HTTP/1.1".
        requestLines_.append(request.left(request.indexOf("\r\n")));
        socket->write("HTTP/1.1 200 Connection established\r\n");
        pump(socket);
    }

    // Runs after the first answer and after each bytesWritten; before the request is complete it
    // does nothing.
    void pump(QTcpSocket* socket)
    {
        if (!socket->property("answering").toBool())
            return;
        // Each line is 11 + 1000 + 2 = 1013 bytes, so from an empty queue the loop stops after 65
        // lines, when 65845 bytes wait.
        static const QByteArray line = "X-Padding: " + QByteArray(1000, 'a') + "\r\n";
        while (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < kWaitingBytes) {
            socket->write(line);
            sent_ += line.size();
        }
    }

    QTcpServer server_;
    // Partial request bytes per socket, keyed by the socket's pointer.
    QHash<QTcpSocket*, QByteArray> requests_;
    QList<QByteArray> requestLines_;
    qint64 sent_ = 0;
};
