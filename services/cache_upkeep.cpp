/*
 * Runs the settings page's cache jobs on a one-thread pool and brings each result back to this
 * object's thread as a status text and a fresh size measurement. cacheWorkPending_ counts jobs
 * handed out but not yet reported. It rises on the calling thread before a job starts and falls in
 * the queued report, so when several jobs overlap only the last report updates the size text.
 */
#include "services/cache_upkeep.h"

#define KORVEX_TR_CONTEXT "olm::repair::SettingsService"
#include "common/ui_tr.h"

#include "services/cache_maintenance.h"
#include "services/session_cache.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace olm::repair {

// The single thread keeps jobs in call order. An expiry timeout of -1 keeps that thread alive
// between jobs.
CacheUpkeep::CacheUpkeep(QObject* parent) : QObject(parent)
{
    cachePool_.setMaxThreadCount(1);
    cachePool_.setExpiryTimeout(-1);
}

CacheUpkeep::~CacheUpkeep()
{
    // A task still running posts its report to this object; the reports still queued go with it.
    cachePool_.waitForDone();
}

template <typename Outcome, typename Work, typename Report>
void CacheUpkeep::runCacheWork(Work work, Report report)
{
    // Counted before the job is queued, so an earlier job's report already sees this one as
    // pending and skips its size update.
    ++cacheWorkPending_;
    const QString root = repairOutputPath();
    cachePool_.start([this, root, work = std::move(work), report = std::move(report)]() mutable {
        Outcome outcome = work();
        // Measures the whole output root after the job, so the size reflects what the job deleted.
        // An empty root reports 0 bytes.
        const qint64 bytes = root.isEmpty() ? 0 : directorySize(root);
        QMetaObject::invokeMethod(
            this,
            [this, bytes, outcome = std::move(outcome), report = std::move(report)]() mutable {
                // Dropped before report and showCacheSize run, so the last report sees zero and
                // shows its measurement.
                --cacheWorkPending_;
                report(outcome);
                showCacheSize(bytes);
            },
            Qt::QueuedConnection);
    });
}

void CacheUpkeep::showCacheSize(qint64 bytes)
{
    // A later call measures again: only the last report is shown.
    if (cacheWorkPending_ > 0)
        return;
    const QString text = formatByteSize(bytes);
    if (text == cacheSizeText_)
        return;
    cacheSizeText_ = text;
    emit cacheChanged();
}

bool CacheUpkeep::waitForCacheWork(int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (cacheWorkPending_ > 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return cacheWorkPending_ == 0;
}

void CacheUpkeep::refreshCacheSize()
{
    // A job that does nothing: only the measurement taken after it matters.
    runCacheWork<bool>([] { return true; }, [](bool) {});
}

void CacheUpkeep::enforceCacheLimit(int cacheLimitMb, const QString& protectedFilePath)
{
    // Widened before multiplying, so large limits do not overflow int. For example, 500 MB becomes
    // 524,288,000 bytes.
    const qint64 limitBytes = qint64(cacheLimitMb) * 1048576;
    const int limitMb = cacheLimitMb;
    runCacheWork<TrimOutcome>([limitBytes, protectedFilePath] { return trimCacheToLimit(limitBytes, protectedFilePath); },
                              [this, limitMb](const TrimOutcome& outcome) {
                                  if (outcome.overLimit) {
                                      setStatus(uiTr("已清理 %1 个旧任务；当前未保存结果受保护，缓存暂时超过上限").arg(outcome.removed));
                                  } else if (outcome.removed == 0) {
                                      // Nothing had to go: the cache was within the limit from the start.
                                      setStatus(uiTr("缓存占用未超过 %1 MB 上限").arg(limitMb));
                                  } else {
                                      setStatus(uiTr("已清理 %1 个旧任务，缓存已回到 %2 MB 上限内").arg(outcome.removed).arg(limitMb));
                                  }
                              });
}

void CacheUpkeep::clearExpiredCache(const QString& protectedFilePath)
{
    // The cutoff is fixed when the call is made, not when the queued job runs.
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addDays(-7);
    runCacheWork<ExpiryOutcome>([cutoff, protectedFilePath] { return removeExpiredSessions(cutoff, protectedFilePath); },
                                [this](const ExpiryOutcome& outcome) {
                                    setStatus(uiTr("已清理 %1 个过期任务缓存；%2 个当前任务受到保护")
                                                  .arg(outcome.removed)
                                                  .arg(outcome.protectedCount));
                                    recordDiagnosticEvent(QStringLiteral("cache.expired_cleared"));
                                });
}

} // namespace olm::repair
