/*
 * Measures and prunes the repair cache. Each cache-named folder under the output root becomes a
 * CacheSession with a time, a size and a protected flag. The trim and expiry passes then delete
 * unprotected sessions through removeCacheEntry. A session is protected while an instance uses it
 * or while it holds the given protected file. Folders whose names fail isCacheFolderName are never
 * listed, so they are never removed.
 */
#include "services/cache_maintenance.h"

#include "common/regular_file.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <sys/stat.h>

#include "services/session_cache.h"

namespace olm::repair {

namespace {

// Cleaning the path and using forward slashes lets two spellings of the same path compare as equal
// text.
QString slashPath(const QString& path) { return QDir::fromNativeSeparators(QDir::cleanPath(path)); }

// True when the file is the folder itself or lies anywhere below it. The appended '/' keeps
// "/c/s1" from claiming "/c/s10/x". An empty path protects nothing.
bool holdsProtectedFile(const QString& folder, const QString& protectedFilePath)
{
    if (protectedFilePath.isEmpty())
        return false;
    const QString p = slashPath(protectedFilePath);
    const QString d = slashPath(folder);
    return p == d || p.startsWith(d + QLatin1Char('/'));
}

} // namespace

// Sums regular file sizes through the whole tree without following symlinks. Zero or unknown sizes
// add nothing.
qint64 directorySize(const QString& path)
{
    qint64 total = 0;
    QDirIterator it(path, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const qint64 size = it.fileInfo().size();
        if (size > 0)
            total += size;
    }
    return total;
}

QList<CacheSession> scanCacheSessions(const QString& protectedFilePath)
{
    QList<CacheSession> sessions;
    const QString root = repairOutputPath();
    // A link at any of the program's cache folders leads elsewhere: nothing there is ours to trim.
    if (root.isEmpty() || !checkOwnFolderPath(root))
        return sessions;
    const QDir dir(root);
    const QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : names) {
        if (!isCacheFolderName(name))
            continue;
        CacheSession session;
        session.path = dir.filePath(name);
        struct stat st;
        if (::lstat(QFile::encodeName(session.path).constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
            // A link under a cache name holds nothing of ours: never measured, probed or
            // followed, and dated by the link itself.
            session.time = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec, Qt::UTC);
            sessions.append(session);
            continue;
        }
        const QFileInfo created(QDir(session.path).filePath(QStringLiteral(".created")));
        const QFileInfo folder(session.path);
        // The ".created" marker's time wins over the folder's own time, which moves whenever an
        // entry inside is added or removed.
        session.time = (created.exists() ? created.lastModified() : folder.lastModified()).toUTC();
        session.size = directorySize(session.path);
        session.isProtected = isSessionInUse(session.path) || holdsProtectedFile(session.path, protectedFilePath);
        sessions.append(session);
    }
    return sessions;
}

// Protected sessions still count toward the total. Example with limit 100, oldest first: A 30, P
// 80 protected, B 20, total 130. A is removed, bringing the total to 100, and the loop stops with
// B kept and overLimit false.
TrimOutcome trimCacheToLimit(qint64 limitBytes, const QString& protectedFilePath)
{
    QList<CacheSession> sessions = scanCacheSessions(protectedFilePath);
    TrimOutcome outcome;
    for (const CacheSession& s : sessions)
        outcome.total += s.size;
    if (outcome.total <= limitBytes)
        return outcome;
    // Oldest first; an unknown time sorts before every known one.
    std::stable_sort(sessions.begin(), sessions.end(), [](const CacheSession& a, const CacheSession& b) {
        // Times {invalid, 10:00, 09:00} sort as invalid, 09:00, 10:00. Two invalid times compare
        // equal, so stable_sort keeps their name order from the scan.
        if (!a.time.isValid() || !b.time.isValid())
            return !a.time.isValid() && b.time.isValid();
        return a.time < b.time;
    });
    for (const CacheSession& s : sessions) {
        if (outcome.total <= limitBytes)
            break;
        if (s.isProtected)
            continue;
        // A failed removal leaves the total unchanged, and the pass moves on to the next session.
        if (removeCacheEntry(s.path)) {
            ++outcome.removed;
            outcome.total = std::max<qint64>(0, outcome.total - s.size);
        }
    }
    // True only when the pass ran out of removable sessions before getting under the limit.
    outcome.overLimit = outcome.total > limitBytes;
    return outcome;
}

// Unlike the trim, every protected session is counted whatever its age. A session with an unknown
// time is never expired.
ExpiryOutcome removeExpiredSessions(const QDateTime& cutoffUtc, const QString& protectedFilePath)
{
    ExpiryOutcome outcome;
    for (const CacheSession& s : scanCacheSessions(protectedFilePath)) {
        if (s.isProtected) {
            ++outcome.protectedCount;
            continue;
        }
        if (s.time.isValid() && s.time < cutoffUtc && removeCacheEntry(s.path))
            ++outcome.removed;
    }
    return outcome;
}

} // namespace olm::repair
