#pragma once

// The local diagnostics log (services/diagnostics_log.h) as the settings page shows it: the log's
// size as text, events appended to it, and the log cleared. Whether events are recorded at all is
// the user's setting, asked by the caller. GUI thread only.

#include <QObject>
#include <QString>

namespace olm::repair {

class DiagnosticsRecorder : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    QString sizeText() const { return sizeText_; }
    // <application-local data folder>/diagnostics/events.jsonl
    QString path() const;
    // Measures the log for sizeText.
    void refreshSize();
    // Appends one event to the log.
    void record(const QString& eventName);
    // Deletes the log; false when it is still there.
    bool clear();

signals:
    void sizeTextChanged();

private:
    QString sizeText_;
};

} // namespace olm::repair
