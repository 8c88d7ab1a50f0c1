/*
 * Keeps the log's size as display text, refreshed after each append that succeeds and after each
 * clear; sizeTextChanged fires only when the formatted text differs.
 */
#include "services/diagnostics_recorder.h"

#include "services/diagnostics_log.h"
#include "common/ui_text.h"

#include <QFile>
#include <QFileInfo>

namespace olm::repair {

QString DiagnosticsRecorder::path() const { return diagnosticsFilePath(); }

void DiagnosticsRecorder::refreshSize()
{
    const QString text = formatByteSize(diagnosticsFileSize());
    if (text == sizeText_)
        return;
    sizeText_ = text;
    emit sizeTextChanged();
}

void DiagnosticsRecorder::record(const QString& eventName)
{
    if (!appendDiagnosticEvent(eventName))
        return;
    refreshSize();
}

bool DiagnosticsRecorder::clear()
{
    const QString path = diagnosticsFilePath();
    // A log that is already gone counts as cleared, and the size is refreshed whether or not the
    // removal worked.
    const bool cleared = !QFileInfo::exists(path) || QFile::remove(path);
    refreshSize();
    return cleared;
}

} // namespace olm::repair
