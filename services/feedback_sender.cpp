/*
 * Offers a problem report three ways: the clipboard, a file replaced atomically, or a JSON POST to
 * <apiBase>/v1/feedback. Each submit builds its own network manager with capped proxy steps, an
 * overall deadline and a reply size cap, and keeps the sender busy until finish reports
 * "submitted", "limited" or "error". The last payload without its id is kept together with that
 * id, so an unchanged resend carries the same request_id.
 */
#include "services/feedback_sender.h"

#include "common/save_file_commit.h"
#include "services/capped_proxy.h"
#include "services/network_deadline.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSysInfo>
#include <QUuid>

namespace olm::repair {

QString FeedbackSender::systemInfo(const QString& language)
{
    return QStringLiteral("Korvex File Repair %1\nQt: %2\nOS: %3 %4\nArchitecture: %5\nLanguage: %6")
        .arg(QCoreApplication::applicationVersion(), QString::fromLatin1(qVersion()), QSysInfo::productType(),
             QSysInfo::productVersion(), QSysInfo::currentCpuArchitecture(), language);
}

bool FeedbackSender::copy(const QString& text)
{
    // Blank text, or text over kFeedbackTextLimit characters, is refused before the clipboard is
    // touched.
    if (text.trimmed().isEmpty() || text.size() > kFeedbackTextLimit)
        return false;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    clipboard->setText(text);
    return true;
}

bool FeedbackSender::save(const QUrl& destination, const QString& text)
{
    if (!destination.isLocalFile() || !destination.host().isEmpty() || text.trimmed().isEmpty()
        || text.size() > kFeedbackTextLimit)
        return false;
    QSaveFile file(destination.toLocalFile());
    // With the fallback off, a folder where no temporary file can be made fails the open, instead
    // of the target being written in place and left half-written.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return commitSaveFile(file);
}

QUrl FeedbackSender::feedbackEndpoint(const QUrl& apiBase)
{
    static const QRegularExpression trailingSlashes(QStringLiteral("/+$"));
    QUrl url = apiBase;
    // Trailing slashes go first, so a base path of "/api//" gives "/api/v1/feedback" and an empty
    // path gives "/v1/feedback".
    url.setPath(apiBase.path().remove(trailingSlashes) + QStringLiteral("/v1/feedback"));
    return url;
}

namespace {

bool acceptableFeedbackBase(const QUrl& apiBase)
{
    // A base carrying credentials, a query or a fragment is refused: feedbackEndpoint replaces
    // only the path, so these would go along in the posted URL.
    if (!apiBase.isValid() || !apiBase.userInfo().isEmpty() || apiBase.hasQuery() || apiBase.hasFragment())
        return false;
    if (apiBase.scheme() == QLatin1String("https"))
        return true;
    // Plain http only to this machine.
    return apiBase.scheme() == QLatin1String("http")
        && (apiBase.host() == QLatin1String("127.0.0.1") || apiBase.host() == QLatin1String("localhost"));
}

} // namespace

void FeedbackSender::submit(const QUrl& apiBase, const QString& message, bool includeSystem,
                            const QString& language)
{
    if (busy_)
        return;
    const QString trimmed = message.trimmed();
    // The size limit is checked on the untrimmed message, though only the trimmed text is sent.
    if (trimmed.isEmpty() || message.size() > kFeedbackMessageLimit || !acceptableFeedbackBase(apiBase)) {
        emit finished(QStringLiteral("error"), QString());
        return;
    }

    QJsonObject payload{
        {QStringLiteral("channel"), QStringLiteral("desktop")},
        {QStringLiteral("contact"), QString()},
        {QStringLiteral("locale"), language},
        {QStringLiteral("message"), trimmed},
        {QStringLiteral("product_id"), QStringLiteral("korvex.file_repair")},
        {QStringLiteral("technical_info"), includeSystem ? systemInfo(language) : QString()},
    };
    // Resending the same report (after a failure, say) carries the same id, so the back end can
    // tell a retry from a new report.
    const QByteArray withoutId = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    // A new id is made on the first submit or when the report differs from the last one built;
    // sending the same message twice after an error posts both with one request_id.
    if (withoutId != lastPayload_ || lastRequestId_.isEmpty()) {
        lastPayload_ = withoutId;
        lastRequestId_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    payload.insert(QStringLiteral("request_id"), lastRequestId_);
    const QByteArray body = QJsonDocument(payload).toJson(QJsonDocument::Compact);

    QNetworkRequest request(feedbackEndpoint(apiBase));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    // Redirects are not followed, so a 3xx reply has a status other than 201 and ends as error.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(kFeedbackTimeoutMs);

    auto* manager = new QNetworkAccessManager(this);
    capProxySteps(*manager, kFeedbackReplyLimit);
    QNetworkReply* reply = manager->post(request, body);
    // The buffer holds one byte past the limit, so readyRead can see bytesAvailable exceed
    // kFeedbackReplyLimit and abort the reply.
    reply->setReadBufferSize(kFeedbackReplyLimit + 1);
    setOverallDeadline(reply, kFeedbackTimeoutMs);
    connect(reply, &QNetworkReply::readyRead, reply, [reply] {
        if (reply->bytesAvailable() > kFeedbackReplyLimit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, manager] {
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray data = reply->read(kFeedbackReplyLimit);
        const QString id = QJsonDocument::fromJson(data).object().value(QStringLiteral("id")).toString();
        static const QRegularExpression ticketPattern(QStringLiteral("^FR-[a-f0-9]{32}$"));
        QString result = QStringLiteral("error");
        QString ticket;
        // 429 counts as limited whatever the reply's error; anything short of NoError, status 201
        // and an id matching the FR- pattern is error.
        if (status == 429) {
            result = QStringLiteral("limited");
        } else if (reply->error() == QNetworkReply::NoError && status == 201 && ticketPattern.match(id).hasMatch()) {
            result = QStringLiteral("submitted");
            ticket = id;
        }
        finish(result, ticket);
        // The manager, and with it the reply it parents, is deleted later rather than here, since
        // this lambda runs inside the reply's own finished signal.
        manager->deleteLater();
    });
    busy_ = true;
    emit busyChanged();
}

void FeedbackSender::finish(const QString& result, const QString& ticket)
{
    // busy_ is cleared before finished is emitted, so a handler of finished may submit again at
    // once.
    busy_ = false;
    emit busyChanged();
    emit finished(result, ticket);
}

} // namespace olm::repair
