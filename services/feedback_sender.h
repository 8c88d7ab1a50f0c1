#pragma once

// A problem report from the settings page: copied to the clipboard, saved to a file, or posted to
// the back end's feedback endpoint, with what the system may tell about itself. GUI thread only.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

namespace olm::repair {

class FeedbackSender : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    static constexpr int kFeedbackMessageLimit = 6000;
    static constexpr int kFeedbackTextLimit = 32000;
    static constexpr qint64 kFeedbackReplyLimit = 65536;
    static constexpr int kFeedbackTimeoutMs = 15000;

    // The feedback endpoint for an API base: its path without trailing '/' + "/v1/feedback".
    static QUrl feedbackEndpoint(const QUrl& apiBase);

    // Application, Qt, OS, architecture and the interface language: what a problem report may carry.
    static QString systemInfo(const QString& language);
    bool copy(const QString& text);
    bool save(const QUrl& destination, const QString& text);
    // Posts one problem report to <apiBase>/v1/feedback; the outcome arrives as finished.
    void submit(const QUrl& apiBase, const QString& message, bool includeSystem, const QString& language);

    bool busy() const { return busy_; }
    QByteArray lastPayload() const { return lastPayload_; }
    QString lastRequestId() const { return lastRequestId_; }

signals:
    void busyChanged();
    void finished(const QString& result, const QString& ticket);

private:
    void finish(const QString& result, const QString& ticket);

    bool busy_ = false;
    QByteArray lastPayload_;
    QString lastRequestId_;
};

} // namespace olm::repair
