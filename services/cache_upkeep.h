#pragma once

// The session cache's upkeep as the settings page asks for it: its size as text, the oldest
// sessions removed while the cache exceeds the limit, and sessions older than seven days removed.
// The folders are walked and deleted off the GUI thread, one call after another in the order
// asked; each reports back (a status line, the size measured after it) on this object's thread.

#include "common/ui_text.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

namespace olm::repair {

class CacheUpkeep : public QObject {
    Q_OBJECT

public:
    explicit CacheUpkeep(QObject* parent = nullptr);
    // Waits for a cache measurement or trim still running.
    ~CacheUpkeep() override;

    QString sizeText() const { return cacheSizeText_; }

    // Measures the session cache for sizeText.
    void refreshCacheSize();
    // Removes the oldest cache sessions while the cache exceeds `cacheLimitMb`. Sessions held by a
    // running instance, and the one holding protectedFilePath (the unsaved result), stay.
    void enforceCacheLimit(int cacheLimitMb, const QString& protectedFilePath);
    // Removes cache sessions older than seven days, with the same protection.
    void clearExpiredCache(const QString& protectedFilePath);
    // Blocks until every cache call made so far has finished and reported (for tests and tools).
    bool waitForCacheWork(int timeoutMs);

signals:
    void cacheChanged();
    // What a finished trim or expiry did, for the settings' status line.
    void statusReported(const olm::repair::UiText& status);
    // An event for the diagnostics log.
    void diagnosticEvent(const QString& eventName);

private:
    // Runs `work` on the cache thread; `report`, given what `work` returned, runs back on this
    // object's thread and shows the cache size measured after it.
    template <typename Outcome, typename Work, typename Report>
    void runCacheWork(Work work, Report report);
    void showCacheSize(qint64 bytes);
    void setStatus(const UiText& status) { emit statusReported(status); }
    void recordDiagnosticEvent(const QString& eventName) { emit diagnosticEvent(eventName); }

    QString cacheSizeText_;
    // Cache calls not yet reported back.
    int cacheWorkPending_ = 0;
    // One thread, so trims and measurements run in the order they were asked for.
    QThreadPool cachePool_;
};

} // namespace olm::repair
