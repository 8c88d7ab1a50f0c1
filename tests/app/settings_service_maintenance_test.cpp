// SettingsService's cache trimming, cache expiry and diagnostics log: statuses, size texts, signals
// and the events it records, over a real cache folder and log file.

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSettings>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "services/session_cache.h"
#include "cache_fixtures.h"
#include "services/diagnostics_log.h"
#include "services/settings_service.h"
#include "settings_store_fixture.h"

#include <sys/stat.h>

using namespace olm::repair;
using namespace cache_fixtures;

namespace {

// Builds a session name whose last group is `n` padded with zeros to 12 digits, for example n = 1
// gives session-00000000-0000-4000-8000-000000000001.
QString sessionName(int n) { return QStringLiteral("session-00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0')); }

// Reads the diagnostics log as JSON lines and returns each non-empty line's "event" field in file
// order. A missing log gives an empty list, and a line that is not JSON gives an empty string.
QStringList loggedEvents()
{
    QFile file(diagnosticsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList events;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (!line.isEmpty())
            events << QJsonDocument::fromJson(line).object().value(QStringLiteral("event")).toString();
    }
    return events;
}

} // namespace

class SettingsServiceMaintenanceTest : public QObject {
    Q_OBJECT

private:
    SettingsStoreFixture store_;

private slots:
    void initTestCase()
    {
        // Sets up the settings store under the test's own name, then switches standard paths to
        // test mode.
        QVERIFY(store_.setUp(QStringLiteral("Settings Maintenance Test")));
        QStandardPaths::setTestModeEnabled(true);
    }

    void init()
    {
        // Clears settings, the cache and the log. The log path is also removed as a folder,
        // because clearDiagnosticDataReportsItsOutcome leaves a folder there.
        QSettings().clear();
        QDir(repairOutputPath()).removeRecursively();
        QFile::remove(diagnosticsFilePath());
        QDir(diagnosticsFilePath()).removeRecursively();
    }

    void cleanupTestCase()
    {
        QDir(repairOutputPath()).removeRecursively();
        QFile::remove(diagnosticsFilePath());
    }

    // The cache of 600 MiB under a 512 MiB limit: the oldest session goes, unless it holds the
    // unsaved result; then the next oldest goes and the walk stops.
    void enforceCacheLimit_data()
    {
        // The 1-based number of the session whose result is passed as unsaved.
        QTest::addColumn<int>("protectedSession"); // 0 = none
        QTest::addColumn<QList<int>>("survivors");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sizeText");
        // Sessions 1, 2 and 3 hold 300, 200 and 100 MiB and are 4, 3 and 2 days old. That is 600
        // MiB over the 512 MiB limit, and dropping session 1 leaves 300 MB.
        QTest::newRow("oldest goes") << 0 << QList<int>{2, 3} << QStringLiteral("已清理 1 个旧任务，缓存已回到 512 MB 上限内")
                                     << QStringLiteral("300.0 MB");
        // With session 1 protected, session 2 goes instead: 600 - 200 = 400 MB, already within
        // 512, so session 3 stays.
        QTest::newRow("unsaved result spared") << 1 << QList<int>{1, 3}
                                               << QStringLiteral("已清理 1 个旧任务，缓存已回到 512 MB 上限内")
                                               << QStringLiteral("400.0 MB");
    }

    void enforceCacheLimit()
    {
        QFETCH(int, protectedSession);
        QFETCH(QList<int>, survivors);
        QFETCH(QString, status);
        QFETCH(QString, sizeText);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const qint64 sizes[] = {300 * MiB, 200 * MiB, 100 * MiB};
        QStringList paths;
        // Session n is dated n - 5 days from now, so session 1 is the oldest.
        for (int n = 1; n <= 3; ++n)
            paths << makeSession(sessionName(n), sizes[n - 1], now.addDays(n - 5));

        SettingsService service;
        // The service measures the cache in the background after it is made; waiting lets the size
        // text reach 600.0 MB.
        QVERIFY(service.waitForCacheWork(60000));
        QCOMPARE(service.cacheSizeText(), QStringLiteral("600.0 MB"));
        QSignalSpy cache(&service, &SettingsService::cacheChanged);
        const QString unsaved =
            protectedSession == 0 ? QString() : paths[protectedSession - 1] + QStringLiteral("/task/result.drcache");
        service.enforceCacheLimit(unsaved);
        // The trim runs off the GUI thread: nothing is reported before the event loop runs.
        QCOMPARE(cache.count(), 0);
        QVERIFY(service.waitForCacheWork(60000));
        for (int n = 1; n <= 3; ++n)
            QCOMPARE(QFileInfo::exists(paths[n - 1]), survivors.contains(n));
        QCOMPARE(service.status(), status);
        QCOMPARE(service.cacheSizeText(), sizeText);
        // A single cacheChanged signal reports the finished trim.
        QCOMPARE(cache.count(), 1);
    }

    void enforceCacheLimitStatuses()
    {
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-2);
        // One 200 MiB session two days old, under a limit of 256 MB.
        const QString only = makeSession(sessionName(1), 200 * MiB, old);
        SettingsService service;
        service.setCacheLimitMb(256);

        // Within the limit: nothing goes.
        service.enforceCacheLimit();
        QVERIFY(service.waitForCacheWork(60000));
        QCOMPARE(service.status(), QStringLiteral("缓存占用未超过 256 MB 上限"));
        QVERIFY(QFileInfo::exists(only));

        // Over the limit with every session protected: nothing goes, and the status says so.
        service.setCacheLimitMb(128);
        // Here the task folder, not a result file, is passed, and it still protects the session
        // that contains it.
        service.enforceCacheLimit(only + QStringLiteral("/task"));
        QVERIFY(service.waitForCacheWork(60000));
        QCOMPARE(service.status(), QStringLiteral("已清理 0 个旧任务；当前未保存结果受保护，缓存暂时超过上限"));
        QVERIFY(QFileInfo::exists(only));

        // A session another instance holds is not removed either.
        QLockFile held(only + QStringLiteral("/.session.lock"));
        QVERIFY(held.tryLock(0));
        service.enforceCacheLimit();
        QVERIFY(service.waitForCacheWork(60000));
        // A session held by its lock is reported with the same status as a protected one.
        QCOMPARE(service.status(), QStringLiteral("已清理 0 个旧任务；当前未保存结果受保护，缓存暂时超过上限"));
        QVERIFY(QFileInfo::exists(only));
        held.unlock();
    }

    // An unsaved result larger than the limit, as a repair leaves it: the sealed container and its
    // decrypted preview in a task of this instance's session (or of a bare task folder). Older
    // sessions go; the result stays, the cache stays over the limit, and the status says so.
    void unsavedResultLargerThanTheLimit_data()
    {
        QTest::addColumn<bool>("heldSession");
        QTest::newRow("in the running session") << true;
        QTest::newRow("in a bare task folder") << false;
    }

    void unsavedResultLargerThanTheLimit()
    {
        QFETCH(bool, heldSession);
        const QDateTime old = QDateTime::currentDateTimeUtc().addDays(-3);
        // A 100 MiB session three days old, the only thing the trim may remove.
        const QString older = makeSession(sessionName(1), 100 * MiB, old);
        SessionHandle live;
        QString task;
        if (heldSession) {
            live = SessionHandle::create();
            QVERIFY(live.isValid());
            task = live.directory() + QStringLiteral("/00000000-0000-4000-8000-0000000000aa");
        } else {
            // Without a held session, the task sits directly in the repair output folder.
            task = QDir(repairOutputPath()).filePath(QStringLiteral("00000000-0000-4000-8000-0000000000bb"));
        }
        // Releases the live session on every exit from the test, including a failed check; in the
        // bare-folder row the handle was never created.
        const auto cleanup = qScopeGuard([&live] { live.release(); });
        QVERIFY(makePrivateCacheFolder(task + QStringLiteral("/preview")));
        QFile stamp(task + QStringLiteral("/.created"));
        QVERIFY(stamp.open(QIODevice::WriteOnly) && stamp.write("2026-01-01T00:00:00Z") > 0);
        stamp.close();
        QFile sealed(task + QStringLiteral("/result.drcache"));
        // resize gives the sealed container 909 MiB and the preview below 900 MiB.
        QVERIFY(sealed.open(QIODevice::WriteOnly) && sealed.resize(909 * MiB));
        sealed.close();
        QFile preview(task + QStringLiteral("/preview/clip.mp4"));
        QVERIFY(preview.open(QIODevice::WriteOnly) && preview.resize(900 * MiB));
        preview.close();
        // The task folder a repair just made is as new as the result; the older session is not.
        setTime(task, QDateTime::currentDateTimeUtc());

        SettingsService service;
        // The default limit is 512 MB.
        QCOMPARE(service.cacheLimitMb(), 512);
        QVERIFY(service.waitForCacheWork(60000));
        service.enforceCacheLimit(task + QStringLiteral("/result.drcache"));
        QVERIFY(service.waitForCacheWork(60000));
        // The older session counts as one task cleared, and the protected result keeps the cache
        // over the limit.
        QCOMPARE(service.status(), QStringLiteral("已清理 1 个旧任务；当前未保存结果受保护，缓存暂时超过上限"));
        QVERIFY(!QFileInfo::exists(older));
        QVERIFY(QFileInfo::exists(task + QStringLiteral("/result.drcache")));
        // 909 + 900 = 1809 MiB remain after the older 100 MiB goes; 1809 / 1024 ≈ 1.766, shown as
        // 1.77 GB.
        QCOMPARE(service.cacheSizeText(), QStringLiteral("1.77 GB"));

        // Asked again with nothing left to remove: still over the limit, never "within".
        service.enforceCacheLimit(task + QStringLiteral("/result.drcache"));
        QVERIFY(service.waitForCacheWork(60000));
        QCOMPARE(service.status(), QStringLiteral("已清理 0 个旧任务；当前未保存结果受保护，缓存暂时超过上限"));
    }

    void clearExpiredCacheRemovesOnlyOldUnprotectedSessions()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // One session is a second past seven days old and one is a minute short of it, which puts
        // the expiry cutoff at seven days.
        const QString expired = makeSession(sessionName(1), 10 * MiB, now.addDays(-7).addSecs(-1));
        const QString recent = makeSession(sessionName(2), 10 * MiB, now.addDays(-7).addSecs(60));
        const QString unsaved = makeSession(sessionName(3), 10 * MiB, now.addDays(-30));
        const QString oldButHeld = makeSession(sessionName(4), 10 * MiB, now.addDays(-30));
        // "temp" is not a session name, so it stays however old it is.
        const QString foreign = makeSession(QStringLiteral("temp"), 10 * MiB, now.addDays(-30));
        QLockFile held(oldButHeld + QStringLiteral("/.session.lock"));
        QVERIFY(held.tryLock(0));

        SettingsService service;
        // Diagnostics are switched on so that the clear records an event.
        service.setDiagnosticsEnabled(true);
        QVERIFY(service.waitForCacheWork(60000));
        QCOMPARE(service.cacheSizeText(), QStringLiteral("50.0 MB"));
        service.clearExpiredCache(unsaved + QStringLiteral("/task/result.drcache"));
        QVERIFY(service.waitForCacheWork(60000));

        QVERIFY(!QFileInfo::exists(expired));
        QVERIFY(QFileInfo::exists(recent));
        QVERIFY(QFileInfo::exists(unsaved));
        QVERIFY(QFileInfo::exists(oldButHeld));
        QVERIFY(QFileInfo::exists(foreign));
        // One session is cleared, and two are protected: the one holding the unsaved result and
        // the one held by its lock. 50 MB drops to 40 MB.
        QCOMPARE(service.status(), QStringLiteral("已清理 1 个过期任务缓存；2 个当前任务受到保护"));
        QCOMPARE(service.cacheSizeText(), QStringLiteral("40.0 MB"));
        QCOMPARE(loggedEvents().last(), QStringLiteral("cache.expired_cleared"));
        held.unlock();
    }

    void clearExpiredCacheRecordsNothingWhileDiagnosticsAreOff()
    {
        SettingsService service;
        service.clearExpiredCache();
        QVERIFY(service.waitForCacheWork(60000));
        // With no cache at all, both counts are zero, and no log is created while diagnostics are
        // off.
        QCOMPARE(service.status(), QStringLiteral("已清理 0 个过期任务缓存；0 个当前任务受到保护"));
        QVERIFY(!QFileInfo::exists(diagnosticsFilePath()));
        QCOMPARE(service.cacheSizeText(), QStringLiteral("0 B"));
    }

    void diagnosticsSwitchFramesTheLog()
    {
        // umask 0 holds for the whole test and is restored at scope exit; the log's modes are
        // checked below against it.
        const mode_t oldMask = ::umask(0);
        const auto restoreMask = qScopeGuard([oldMask] { ::umask(oldMask); });
        SettingsService service;
        // The log lives at diagnostics/events.jsonl under the service's data location.
        QCOMPARE(service.diagnosticsPath(), diagnosticsFilePath());
        QVERIFY(service.diagnosticsPath().endsWith(QStringLiteral("/diagnostics/events.jsonl")));
        QCOMPARE(service.diagnosticsSizeText(), QStringLiteral("0 B"));
        QSignalSpy size(&service, &SettingsService::diagnosticsChanged);
        QSignalSpy settings(&service, &SettingsService::settingsChanged);

        // Off: nothing is written, the size text stays.
        service.recordDiagnosticEvent(QStringLiteral("workflow.Analyzing"));
        QVERIFY(!QFileInfo::exists(diagnosticsFilePath()));
        QCOMPARE(size.count(), 0);

        service.setDiagnosticsEnabled(true);
        // Turning diagnostics on emits settingsChanged once.
        QCOMPARE(settings.count(), 1);
        QCOMPARE(service.status(), QStringLiteral("已启用本地匿名诊断日志；日志不会自动上传"));
        service.recordDiagnosticEvent(QStringLiteral("workflow.PreviewReady"));
        // A name containing a path is not recorded, and neither is a 65-character name.
        service.recordDiagnosticEvent(QStringLiteral("workflow/../x")); // dropped silently
        service.recordDiagnosticEvent(QString(65, QLatin1Char('a')));
        service.setDiagnosticsEnabled(false);
        QCOMPARE(service.status(), QStringLiteral("已关闭本地匿名诊断日志"));
        QCOMPARE(QSettings().value(QStringLiteral("privacy/diagnosticsEnabled")).toBool(), false);

        // Switching on and off each records its own event, on either side of the one event that
        // was accepted.
        QCOMPARE(loggedEvents(), (QStringList{QStringLiteral("diagnostics.enabled"), QStringLiteral("workflow.PreviewReady"),
                                             QStringLiteral("diagnostics.disabled")}));
        // The log is the user's alone, whatever the mask it was written under.
        struct stat st;
        QVERIFY(::stat(QFile::encodeName(diagnosticsFilePath()).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), 0600);
        QVERIFY(::stat(QFile::encodeName(QFileInfo(diagnosticsFilePath()).absolutePath()).constData(), &st) == 0);
        QCOMPARE(int(st.st_mode & 07777), 0700);
        const qint64 bytes = QFileInfo(diagnosticsFilePath()).size();
        QCOMPARE(service.diagnosticsSizeText(), formatByteSize(bytes));
        // Three diagnosticsChanged signals, one for each line written.
        QCOMPARE(size.count(), 3);

        // Switching to the value it has does nothing at all.
        service.setDiagnosticsEnabled(false);
        // The settingsChanged count stays at 2 from the real on and off switches; a repeat switch
        // to the same value emits nothing and logs nothing.
        QCOMPARE(settings.count(), 2);
        QCOMPARE(loggedEvents().size(), 3);
    }

    void resetSwitchesDiagnosticsOffWithoutAnEventAndKeepsTheLog()
    {
        SettingsService service;
        service.setDiagnosticsEnabled(true);
        const qint64 before = QFileInfo(diagnosticsFilePath()).size();
        // Reset turns diagnostics off without writing diagnostics.disabled; the log keeps its size
        // and its single event.
        service.resetDefaults();
        QVERIFY(!service.diagnosticsEnabled());
        QCOMPARE(QFileInfo(diagnosticsFilePath()).size(), before);
        QCOMPARE(loggedEvents(), QStringList{QStringLiteral("diagnostics.enabled")});
    }

    void clearDiagnosticDataReportsItsOutcome()
    {
        SettingsService service;
        // Nothing to clear still reads as cleared.
        service.clearDiagnosticData();
        QCOMPARE(service.status(), QStringLiteral("本地匿名诊断日志已清除"));

        service.setDiagnosticsEnabled(true);
        QVERIFY(service.diagnosticsSizeText() != QStringLiteral("0 B"));
        QSignalSpy size(&service, &SettingsService::diagnosticsChanged);
        // Clearing deletes the log file, sets the size text back to 0 B and emits one
        // diagnosticsChanged.
        service.clearDiagnosticData();
        QVERIFY(!QFileInfo::exists(diagnosticsFilePath()));
        QCOMPARE(service.diagnosticsSizeText(), QStringLiteral("0 B"));
        QCOMPARE(size.count(), 1);
        QCOMPARE(service.status(), QStringLiteral("本地匿名诊断日志已清除"));
        // Clearing the data does not turn diagnostics off.
        QVERIFY(service.diagnosticsEnabled()); // the switch is left alone

        // A folder where the log should be cannot be deleted as a file (works as root too).
        QVERIFY(QDir().mkpath(diagnosticsFilePath() + QStringLiteral("/inside")));
        service.clearDiagnosticData();
        QCOMPARE(service.status(), QStringLiteral("无法清除本地诊断日志，请稍后重试"));
        // ... and recording into it fails silently.
        const QString statusBefore = service.status();
        service.recordDiagnosticEvent(QStringLiteral("workflow.Saved"));
        QCOMPARE(service.status(), statusBefore);
    }
};

QTEST_GUILESS_MAIN(SettingsServiceMaintenanceTest)
#include "settings_service_maintenance_test.moc"
