/*
 * Tests the session cache: a session holds its folder through a lock until it is released, sweeps
 * remove old folders that nothing holds, removals never walk through symbolic links, and cache
 * folders end up private to the user. The helpers build session and task folders, optionally with
 * an unheld lock, and move their times back so that sweeps treat them as stale. A Documents folder
 * outside the cache stands for the user's own files, and each link test checks it afterwards. Each
 * test runs against an emptied cache, and standard paths are in test mode so nothing touches the
 * real user's cache.
 */
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QtTest>

#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include "services/session_cache.h"

using namespace olm::repair;

namespace {

// Moves a path's modification time into the past, as if it were left by an earlier run.
void age(const QString& path, int seconds = 3600)
{
    // Index 0 is the access time and index 1 the modification time; both are set to the same
    // instant, the current time minus `seconds` (one hour by default). utimes follows a link, so
    // this dates the link's target.
    struct timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ::utimes(QFile::encodeName(path).constData(), times);
}

// Creates `name` under the repair output folder. With `withLock` it writes a .session.lock that is
// closed at once, so no live process holds it. With `old` it dates both the lock and the folder an
// hour back.
QString makeFolder(const QString& name, bool withLock, bool old)
{
    const QString path = QDir(repairOutputPath()).filePath(name);
    QDir().mkpath(path);
    if (withLock) {
        QFile lock(QDir(path).filePath(QStringLiteral(".session.lock")));
        lock.open(QIODevice::WriteOnly);
        lock.write("99999999\nnot-running\nother-host\n");
        lock.close();
        if (old)
            age(lock.fileName());
    }
    // The folder is aged last because writing the lock inside it refreshes the folder's
    // modification time.
    if (old)
        age(path);
    return path;
}

// A link at `linkPath` to `target`, itself dated an hour back (the link, not what it points at).
bool makeOldLink(const QString& target, const QString& linkPath)
{
    // QFile::link makes a symbolic link and fails if `linkPath` already exists.
    if (!QFile::link(target, linkPath))
        return false;
    struct timespec times[2];
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= 3600;
    times[1] = times[0];
    // AT_SYMLINK_NOFOLLOW dates the link itself. age() would go through the link and date the
    // documents instead, leaving the link looking fresh.
    return ::utimensat(AT_FDCWD, QFile::encodeName(linkPath).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

// Someone's documents outside the cache: a folder with a file and a sub-folder.
QString makeDocuments(const QTemporaryDir& home)
{
    const QString documents = home.filePath(QStringLiteral("Documents"));
    QDir().mkpath(documents + QStringLiteral("/letters"));
    QFile file(documents + QStringLiteral("/letters/contract.txt"));
    file.open(QIODevice::WriteOnly);
    file.write("signed");
    return documents;
}

// True only while the contract file can still be read with the exact contents makeDocuments wrote.
bool documentsIntact(const QString& documents)
{
    QFile file(documents + QStringLiteral("/letters/contract.txt"));
    return file.open(QIODevice::ReadOnly) && file.readAll() == "signed";
}

int mode(const QString& path)
{
    struct stat st;
    // lstat reports a link's own mode rather than its target's. Only the permission bits (07777)
    // are kept, and the result is -1 when the path does not exist.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

} // namespace

class SessionCacheTest : public QObject {
    Q_OBJECT

    // A link left in place of the cache folder by a failed run is removed as a link.
    static void clearCache()
    {
        if (QFileInfo(repairOutputPath()).isSymLink())
            QFile::remove(repairOutputPath());
        QDir(repairOutputPath()).removeRecursively();
    }

private slots:
    // Test mode redirects QStandardPaths to test locations, so the cache path used here is not the
    // user's real one.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Every test starts with no cache folder, and with no link in its place.
    void init() { clearCache(); }
    void cleanupTestCase() { clearCache(); }

    void sessionHoldsItsLockUntilReleased()
    {
        SessionHandle first = SessionHandle::create();
        QVERIFY(first.isValid());
        QVERIFY(QFileInfo(first.directory()).fileName().startsWith(QStringLiteral("session-")));
        QVERIFY(isCacheFolderName(QFileInfo(first.directory()).fileName()));
        // Both the folder and its lock are aged, so only the held lock can keep the sweep away,
        // not the folder's freshness.
        age(first.directory());
        age(QDir(first.directory()).filePath(QStringLiteral(".session.lock")));

        // A second instance's sweep leaves the held session alone.
        sweepStaleSessions();
        QVERIFY(QFileInfo::exists(first.directory()));
        QVERIFY(isSessionInUse(first.directory()));
        SessionHandle second = SessionHandle::create();
        QVERIFY(second.isValid());
        // A second create in the same process gets a folder of its own.
        QVERIFY(second.directory() != first.directory());

        const QString dir = first.directory();
        // Releasing removes the session's folder. Calling release again finds nothing and has no
        // effect.
        first.release();
        QVERIFY(!QFileInfo::exists(dir));
        first.release(); // nothing left to do
        second.release();
    }

    void sweepRemovesWhatNoInstanceHolds()
    {
        // All four folders are an hour old: one has a lock nobody holds, one has no lock, one has
        // a bare task name without the session- prefix, and one has a name of neither form.
        const QString crashed = makeFolder(QStringLiteral("session-0e2f5a40-1b2c-4d3e-8f90-aabbccddeeff"), true, true);
        const QString unlocked = makeFolder(QStringLiteral("session-1e2f5a40-1b2c-4d3e-8f90-aabbccddeeff"), false, true);
        const QString bareTask = makeFolder(QStringLiteral("2e2f5a40-1b2c-4d3e-8f90-aabbccddeeff"), false, true);
        const QString keep = makeFolder(QStringLiteral("keep-me"), false, true);
        sweepStaleSessions();
        QVERIFY(!QFileInfo::exists(crashed));
        QVERIFY(!QFileInfo::exists(unlocked));
        QVERIFY(!QFileInfo::exists(bareTask));
        // Only folders whose names are cache names are swept; the oddly named folder survives its
        // age.
        QVERIFY(QFileInfo::exists(keep));
    }

    void sweepNeverTakesASessionBeingSetUp()
    {
        // Another instance has just made its folder and not yet its lock.
        const QString fresh = makeFolder(QStringLiteral("session-3e2f5a40-1b2c-4d3e-8f90-aabbccddeeff"), false, false);
        // The folder is brand new and has no lock yet. Its freshness alone keeps the sweep from
        // taking it.
        sweepStaleSessions();
        QVERIFY(QFileInfo::exists(fresh));
    }

    void onlyTaskFoldersInsideTheCacheCountAsOurs()
    {
        // A path below the cache folder counts. The cache folder itself does not, and neither does
        // an empty path.
        QVERIFY(isInsideRepairOutput(QDir(repairOutputPath()).filePath(QStringLiteral("session-x/task"))));
        QVERIFY(!isInsideRepairOutput(repairOutputPath()));
        QVERIFY(!isInsideRepairOutput(QStringLiteral("/tmp/elsewhere/task")));
        // A sibling whose path only starts with the same text ("repair-output-other") is outside,
        // so the check compares whole path components, not string prefixes.
        QVERIFY(!isInsideRepairOutput(repairOutputPath() + QStringLiteral("-other/task")));
        QVERIFY(!isInsideRepairOutput(QString()));
    }

    void removalsNeverFollowLinksOutOfTheCache()
    {
        QTemporaryDir home;
        const QString documents = makeDocuments(home);
        QDir().mkpath(repairOutputPath());
        // Links under session and task names, old enough to be swept.
        const QString sessionLink = QDir(repairOutputPath()).filePath(QStringLiteral("session-4e2f5a40-1b2c-4d3e-8f90-aabbccddeeff"));
        const QString taskLink = QDir(repairOutputPath()).filePath(QStringLiteral("5e2f5a40-1b2c-4d3e-8f90-aabbccddeeff"));
        QVERIFY(makeOldLink(documents, sessionLink));
        QVERIFY(makeOldLink(documents + QStringLiteral("/letters"), taskLink));
        // A stale session whose task folder holds links to the documents.
        const QString crashed = makeFolder(QStringLiteral("session-7e2f5a40-1b2c-4d3e-8f90-aabbccddeeff/task"), false, false);
        // Inside the stale session: a link to the whole documents folder and a link to a single
        // file in it.
        QVERIFY(QFile::link(documents, crashed + QStringLiteral("/work")));
        QVERIFY(QFile::link(documents + QStringLiteral("/letters/contract.txt"), crashed + QStringLiteral("/input.txt")));
        age(crashed);
        age(QFileInfo(crashed).absolutePath());

        sweepStaleSessions();
        for (const QString& link : {sessionLink, taskLink})
            QVERIFY2(!QFileInfo(link).isSymLink() && !QFileInfo::exists(link), qPrintable(link));
        // The session folder goes with the links inside it, while the documents they pointed at
        // stay.
        QVERIFY(!QFileInfo::exists(QFileInfo(crashed).absolutePath()));
        QVERIFY(documentsIntact(documents));
        // The probe of a session's lock never wrote into the linked folder either.
        QVERIFY(!QFileInfo::exists(documents + QStringLiteral("/.session.lock")));

        // A link on the way down is never walked through, and nothing outside the cache is removed.
        const QString linkedSession = QDir(repairOutputPath()).filePath(QStringLiteral("session-8e2f5a40-1b2c-4d3e-8f90-aabbccddeeff"));
        QVERIFY(QFile::link(documents, linkedSession));
        // A path that reaches the documents through a link under the cache is refused by both
        // removal calls.
        QVERIFY(!removeCacheEntry(linkedSession + QStringLiteral("/letters")));
        QVERIFY(!removeDirectoryWithRetries(linkedSession + QStringLiteral("/letters")));
        // A real folder outside the cache is refused too.
        QVERIFY(!removeCacheEntry(documents));
        QVERIFY(!removeDirectoryWithRetries(documents));
        // Removing the link entry itself succeeds and deletes only the link.
        QVERIFY(removeCacheEntry(linkedSession));
        QVERIFY(documentsIntact(documents));
    }

    void aLinkInPlaceOfTheCacheFolderIsNeverEntered()
    {
        QTemporaryDir home;
        const QString documents = makeDocuments(home);
        // A folder with a task-shaped name, old enough to be swept, sitting in the documents where
        // a link in place of the cache folder would expose it.
        const QString victim = documents + QStringLiteral("/9e2f5a40-1b2c-4d3e-8f90-aabbccddeeff");
        QVERIFY(QDir().mkpath(victim));
        age(victim);
        // The real cache folder is replaced by a link to the documents, with its parent kept in
        // place.
        QDir(repairOutputPath()).removeRecursively();
        QVERIFY(QDir().mkpath(cacheRootPath()));
        QVERIFY(QFile::link(documents, repairOutputPath()));

        sweepStaleSessions();
        // The path through the link is refused, and the sweep above left the victim folder alone.
        QVERIFY(!removeCacheEntry(repairOutputPath() + QStringLiteral("/9e2f5a40-1b2c-4d3e-8f90-aabbccddeeff")));
        QVERIFY(QFileInfo(victim).isDir());
        QVERIFY(documentsIntact(documents));
        // No session can be made through the link either.
        QVERIFY(!SessionHandle::create().isValid());
        QVERIFY(QFile::remove(repairOutputPath()));
    }

    // The program's own cache folder a link to a folder of the user's: no session is made, and
    // the folder it points at gets nothing and keeps its mode.
    void aLinkInPlaceOfTheProgramsCacheFolderIsRefused()
    {
        QTemporaryDir home;
        const QString documents = makeDocuments(home);
        // A known mode, so the test can check at the end that nothing tightened or widened it.
        QVERIFY(::chmod(QFile::encodeName(documents).constData(), 0755) == 0);
        const QString root = cacheRootPath();
        // The program's cache root itself becomes a link to the documents.
        QVERIFY(QDir(root).removeRecursively());
        QVERIFY(QDir().mkpath(QFileInfo(root).absolutePath()));
        QVERIFY(QFile::link(documents, root));

        SessionHandle session = SessionHandle::create();
        const bool made = session.isValid();
        session.release();
        // The refusal is read while the link is still in place. Once the link is removed, the
        // refusal reads empty.
        const QString refusal = cacheFolderRefusal().toString();
        QVERIFY(QFile::remove(root));
        QVERIFY(!made);
        QCOMPARE(refusal, QStringLiteral("文件夹“%1”是符号链接或不是当前用户自己的文件夹，程序不会在其中写入").arg(root));
        QCOMPARE(cacheFolderRefusal().toString(), QString());
        // The documents hold only their own "letters" folder: no lock, session folder or cache
        // folder was created there.
        QCOMPARE(QDir(documents).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("letters")});
        QCOMPARE(mode(documents), 0755);
        QVERIFY(documentsIntact(documents));
    }

    // A link at the organisation's folder above the program's cache folder leads just as far away.
    void aLinkInPlaceOfTheOrganisationsCacheFolderIsRefused()
    {
        // A test organisation name changes the cache root's parent folder; the scope guard
        // restores the previous name when the test leaves, even after a failed check.
        const QString organisationName = QCoreApplication::organizationName();
        QCoreApplication::setOrganizationName(QStringLiteral("KorvexTests"));
        const auto restoreName = qScopeGuard([&] { QCoreApplication::setOrganizationName(organisationName); });
        QTemporaryDir home;
        const QString documents = makeDocuments(home);
        QVERIFY(::chmod(QFile::encodeName(documents).constData(), 0755) == 0);
        // The organisation folder is the parent of the cache root, one level above the previous
        // test's link.
        const QString organisation = QFileInfo(cacheRootPath()).absolutePath();
        QVERIFY(QDir(organisation).removeRecursively());
        QVERIFY(QDir().mkpath(QFileInfo(organisation).absolutePath()));
        QVERIFY(QFile::link(documents, organisation));

        SessionHandle session = SessionHandle::create();
        const bool made = session.isValid();
        session.release();
        // Making a task folder under the linked organisation is refused as well, and the sweep
        // below must not write there either.
        const bool taskMade = makePrivateCacheFolder(QDir(repairOutputPath()).filePath(
            QStringLiteral("ce2f5a40-1b2c-4d3e-8f90-aabbccddeeff/work")));
        sweepStaleSessions();
        const QString refusal = cacheFolderRefusal().toString();
        QVERIFY(QFile::remove(organisation));
        QVERIFY(!made);
        QVERIFY(!taskMade);
        QCOMPARE(refusal, QStringLiteral("文件夹“%1”是符号链接或不是当前用户自己的文件夹，程序不会在其中写入").arg(organisation));
        QCOMPARE(QDir(documents).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("letters")});
        QCOMPARE(mode(documents), 0755);
        QVERIFY(documentsIntact(documents));
        // Once the link is removed, no refusal remains.
        QCOMPARE(cacheFolderRefusal().toString(), QString());
    }

    void cacheFoldersAreTheUsersOnly()
    {
        // Made under a wide mask, and over an existing "repair-output" left open to others.
        QVERIFY(QDir().mkpath(repairOutputPath()));
        // An existing repair-output folder opened to others (0755) is expected to be tightened to
        // 0700 when a session is made.
        QVERIFY(::chmod(QFile::encodeName(repairOutputPath()).constData(), 0755) == 0);
        // With umask 0, nothing in the process mask narrows new folders, so a 0700 result must
        // come from the cache code itself.
        const mode_t oldMask = ::umask(0);
        SessionHandle session = SessionHandle::create();
        ::umask(oldMask);
        QVERIFY(session.isValid());
        QCOMPARE(mode(repairOutputPath()), 0700);
        QCOMPARE(mode(session.directory()), 0700);
        const QString task = QDir(session.directory()).filePath(QStringLiteral("ae2f5a40-1b2c-4d3e-8f90-aabbccddeeff/work"));
        QVERIFY(makePrivateCacheFolder(task));
        QCOMPARE(mode(task), 0700);
        // The intermediate task folder that makePrivateCacheFolder created on the way is 0700 too,
        // not just the last one.
        QCOMPARE(mode(QFileInfo(task).absolutePath()), 0700);
        // A folder outside the cache is refused.
        QVERIFY(!makePrivateCacheFolder(QStringLiteral("/tmp/elsewhere/task")));
        session.release();
    }

    // A discarded task is gone from its place at once and its files are removed afterwards,
    // under the same rules: never through a link, never outside the cache.
    void discardedEntriesLeaveAtOnceAndAreRemovedLater()
    {
        SessionHandle session = SessionHandle::create();
        QVERIFY(session.isValid());
        const QString task = QDir(session.directory()).filePath(QStringLiteral("be2f5a40-1b2c-4d3e-8f90-aabbccddeeff"));
        QVERIFY(makePrivateCacheFolder(task + QStringLiteral("/preview")));
        QFile result(task + QStringLiteral("/result.drcache"));
        // A 1 MiB result file gives the later removal something to delete.
        QVERIFY(result.open(QIODevice::WriteOnly) && result.write(QByteArray(1 << 20, 'r')) == (1 << 20));
        result.close();
        QTemporaryDir home;
        const QString documents = makeDocuments(home);
        // A link in the preview folder that points to the documents must not be followed when the
        // task is removed.
        QVERIFY(QFile::link(documents, task + QStringLiteral("/preview/documents")));

        // Discard returns true once the task has left its place, before its files are deleted.
        QVERIFY(discardCacheEntry(task));
        QVERIFY(!QFileInfo::exists(task));
        // Waits for the deferred removal. Afterwards the session folder holds only its lock, so
        // nothing the discard set aside is left in it.
        waitForDiscardedCacheEntries();
        QCOMPARE(QDir(session.directory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral(".session.lock")});
        QVERIFY(documentsIntact(documents));

        // Discarding a path that is already gone still succeeds.
        QVERIFY(discardCacheEntry(task)); // already gone
        // A folder outside the cache is refused.
        QVERIFY(!discardCacheEntry(documents));
        QVERIFY(documentsIntact(documents));
        session.release();
    }

    void removeWithRetries()
    {
        // An empty path counts as nothing to remove and succeeds.
        QVERIFY(removeDirectoryWithRetries(QString()));
        const QString path = makeFolder(QStringLiteral("keep-me/inner"), false, false);
        QVERIFY(removeDirectoryWithRetries(path));
        QVERIFY(!QFileInfo::exists(path));
        // A path that is already gone also succeeds.
        QVERIFY(removeDirectoryWithRetries(path));
    }
};

QTEST_GUILESS_MAIN(SessionCacheTest)
#include "session_cache_test.moc"
