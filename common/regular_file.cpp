/*
 * Checks what stands at a path before the program reads or writes there. It uses lstat, O_NOFOLLOW
 * and fstat on the opened descriptor, so a link, pipe, device or another user's file is refused
 * rather than used. The folder helpers make or check every folder from the first one below the
 * platform's cache, config or data location down to the target. The write helpers create files
 * with a given mode and can strip group and other rights afterwards. FileIdentity records device,
 * inode, size and modification time, so a later look can tell whether the same file is still in
 * place.
 */
#include "common/regular_file.h"

#define KORVEX_TR_CONTEXT "olm::repair"
#include "common/ui_tr.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace olm::repair {

namespace {

// Error output is optional; a null pointer drops the message.
void setError(UiText* error, const UiText& text)
{
    if (error != nullptr)
        *error = text;
}

FileIdentity identityOf(const struct stat& st)
{
    FileIdentity identity;
    identity.valid = true;
    identity.device = st.st_dev;
    identity.inode = st.st_ino;
    identity.size = static_cast<qint64>(st.st_size);
    identity.modifiedSeconds = static_cast<qint64>(st.st_mtim.tv_sec);
    identity.modifiedNanoseconds = static_cast<qint64>(st.st_mtim.tv_nsec);
    // Keeps the set-id and sticky bits as well as the nine rights bits.
    identity.permissions = st.st_mode & 07777;
    return identity;
}

UiText linkedFolderText(const QString& path)
{
    return uiTr("文件夹“%1”是符号链接或不是当前用户自己的文件夹，程序不会在其中写入").arg(QDir::toNativeSeparators(path));
}

UiText linkedFileText(const QString& path)
{
    return uiTr("“%1”是符号链接或不是当前用户自己的普通文件，程序不会写入").arg(QDir::toNativeSeparators(path));
}

// The owner is compared with the effective user, whose rights the program's system calls run with.
bool isOwnFolder(const struct stat& st) { return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid(); }

bool isOwnRegularFile(const struct stat& st) { return S_ISREG(st.st_mode) && st.st_uid == ::geteuid(); }

} // namespace

bool makeOwnFolder(const QString& path, UiText* error, mode_t mode, bool narrow)
{
    if (path.isEmpty()) {
        setError(error, linkedFolderText(path));
        return false;
    }
    // cleanPath drops a trailing slash, so lstat looks at the entry itself rather than through a
    // link to a folder.
    const QString clean = QDir::cleanPath(path);
    const QString parent = QFileInfo(clean).absolutePath();
    const QByteArray native = QFile::encodeName(clean);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0) {
        // Any error other than absence fails at once. When the folder is absent, the folders above
        // it are made first, unless the path is its own parent, as the root is.
        if (errno != ENOENT || (parent != clean && !QDir().mkpath(parent))) {
            setError(error, UiText(qt_error_string(errno)));
            return false;
        }
        // A folder just made by mkdir is the user's own real folder, so it needs no further check;
        // its mode is `mode` less the process umask.
        if (::mkdir(native.constData(), mode) == 0)
            return true;
        // EEXIST means something appeared at the path between lstat and mkdir; it is looked at
        // again and must pass the same check as a folder found at the start.
        if (errno != EEXIST) {
            setError(error, UiText(qt_error_string(errno)));
            return false;
        }
        if (::lstat(native.constData(), &st) != 0) {
            setError(error, UiText(qt_error_string(errno)));
            return false;
        }
    }
    // lstat: a link is never taken for the folder it points at.
    if (!isOwnFolder(st)) {
        setError(error, linkedFolderText(clean));
        return false;
    }
    // chmod runs only when the bits differ; with the defaults, an existing 0755 folder becomes
    // 0700.
    if (narrow && (st.st_mode & 07777) != mode && ::chmod(native.constData(), mode) != 0) {
        setError(error, UiText(qt_error_string(errno)));
        return false;
    }
    return true;
}

bool checkOwnFolder(const QString& path, UiText* error)
{
    struct stat st;
    if (!path.isEmpty()) {
        // Absence counts as acceptable; any other lstat failure, and anything present that is not
        // the user's folder, falls through to the refusal.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0 ? errno == ENOENT : isOwnFolder(st))
            return true;
    }
    setError(error, linkedFolderText(path));
    return false;
}

namespace {

// The folders from the first one below the shared location holding `path` down to `path` itself.
QStringList programFolders(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir::fromNativeSeparators(path));
    for (const QStandardPaths::StandardLocation location :
         {QStandardPaths::GenericCacheLocation, QStandardPaths::GenericConfigLocation, QStandardPaths::GenericDataLocation}) {
        const QString base = QDir::cleanPath(QDir::fromNativeSeparators(QStandardPaths::writableLocation(location)));
        if (base.isEmpty() || !clean.startsWith(base + QLatin1Char('/')))
            continue;
        QStringList folders;
        QString current = base;
        // With base B and path B/Org/App/cache, the list is B/Org, B/Org/App, B/Org/App/cache,
        // parents before children.
        for (const QString& part : clean.mid(base.size() + 1).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
            // A ".." part could climb above the base, so the whole path is refused with an empty
            // list.
            if (part == QStringLiteral(".."))
                return {};
            current += QLatin1Char('/') + part;
            folders.append(current);
        }
        return folders;
    }
    // A path equal to a base, or under none of them, yields only itself.
    return {clean};
}

} // namespace

bool makeOwnFolderPath(const QString& path, UiText* error, mode_t mode)
{
    const QStringList folders = path.isEmpty() ? QStringList() : programFolders(path);
    if (folders.isEmpty()) {
        setError(error, linkedFolderText(path));
        return false;
    }
    for (const QString& folder : folders) {
        // Runs top-down with narrowing on, so each folder exists and has been checked before the
        // next is made inside it.
        if (!makeOwnFolder(folder, error, mode, true))
            return false;
    }
    return true;
}

bool checkOwnFolderPath(const QString& path, UiText* error)
{
    const QStringList folders = path.isEmpty() ? QStringList() : programFolders(path);
    if (folders.isEmpty()) {
        setError(error, linkedFolderText(path));
        return false;
    }
    for (const QString& folder : folders) {
        if (!checkOwnFolder(folder, error))
            return false;
    }
    return true;
}

bool checkWriteTarget(const QString& path, UiText* error)
{
    struct stat st;
    if (path.isEmpty()) {
        setError(error, linkedFileText(path));
        return false;
    }
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ENOENT)
            return true;
        setError(error, UiText(qt_error_string(errno)));
        return false;
    }
    if (!isOwnRegularFile(st)) {
        setError(error, linkedFileText(path));
        return false;
    }
    return true;
}

bool checkOwnWriteTarget(const QString& path, UiText* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    struct stat st;
    // Unlike checkOwnFolder, an absent folder fails here with the system's error.
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0) {
        setError(error, UiText(qt_error_string(errno)));
        return false;
    }
    if (!isOwnFolder(st)) {
        setError(error, linkedFolderText(folder));
        return false;
    }
    return checkWriteTarget(path, error);
}

bool checkSettingsTarget(const QSettings& settings, UiText* error)
{
    const QString path = settings.fileName();
    if (path.isEmpty() || !makeOwnFolderPath(QFileInfo(path).absolutePath(), error))
        return false;
    QFile file;
    // No O_TRUNC, so an existing settings file keeps its contents; only a newly created one gets
    // 0600 less the umask.
    if (!openOwnFileForWriting(file, path, 0, 0600, QIODevice::WriteOnly, error))
        return false;
    // Narrows an existing file that is wider than owner-only; `file` closes its descriptor when it
    // goes out of scope.
    return keepOwnerOnly(file, error);
}

bool keepOwnerOnly(const QFile& file, UiText* error)
{
    struct stat st;
    if (file.handle() < 0 || ::fstat(file.handle(), &st) != 0) {
        setError(error, UiText(qt_error_string(errno)));
        return false;
    }
    // Acts only when group or others hold any right; the new mode keeps the owner's three bits and
    // drops set-id and sticky bits too.
    if ((st.st_mode & 077) != 0 && ::fchmod(file.handle(), st.st_mode & 0700) != 0) {
        setError(error, UiText(qt_error_string(errno)));
        return false;
    }
    return true;
}

bool openOwnFileForWriting(QFile& file, const QString& path, int flags, mode_t mode, QIODevice::OpenMode openMode,
                           UiText* error)
{
    // O_NONBLOCK: a pipe put in the file's place does not hold the open; it is refused below.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | flags, mode);
    if (fd < 0) {
        // O_NOFOLLOW makes open fail with ELOOP when the last path part is a symbolic link, so
        // that case is reported as a refused link.
        setError(error, errno == ELOOP ? linkedFileText(path) : UiText(qt_error_string(errno)));
        return false;
    }
    struct stat st;
    // Judged on the opened descriptor, so the check applies to what was actually opened, not to
    // whatever stands at the path later.
    if (::fstat(fd, &st) != 0 || !isOwnRegularFile(st)) {
        ::close(fd);
        setError(error, linkedFileText(path));
        return false;
    }
    // If F_GETFL fails, the descriptor is left non-blocking rather than failing the open.
    const int current = ::fcntl(fd, F_GETFL);
    if (current >= 0)
        ::fcntl(fd, F_SETFL, current & ~O_NONBLOCK);
    if (!file.open(fd, openMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setError(error, UiText(file.errorString()));
        return false;
    }
    return true;
}

bool openRegularFile(QFile& file, const QString& path, UiText* error, QIODevice::OpenMode extraMode, bool* notRegular)
{
    if (notRegular != nullptr)
        *notRegular = false;
    // Only the file name goes into the message, not the full path.
    const QString name = QFileInfo(path).fileName();
    // O_NONBLOCK: opening a pipe without a writer (or a device) returns at once instead of waiting.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, UiText(qt_error_string(errno)));
        return false;
    }
    struct stat st;
    // Reading does not require the file to be the user's own; a failing fstat is also reported as
    // not regular.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (notRegular != nullptr)
            *notRegular = true;
        setError(error, uiTr("“%1”不是普通文件（可能是管道、设备或文件夹），未读取").arg(name));
        return false;
    }
    // A regular file never blocks; the flag is taken off so reads behave as usual.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    if (!file.open(fd, QIODevice::ReadOnly | extraMode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        setError(error, UiText(file.errorString()));
        return false;
    }
    return true;
}

bool FileIdentity::matches(const FileIdentity& other) const
{
    // Permissions are not compared, so a chmod alone does not break a match.
    return valid && other.valid && device == other.device && inode == other.inode && size == other.size
        && modifiedSeconds == other.modifiedSeconds && modifiedNanoseconds == other.modifiedNanoseconds;
}

FileIdentity fileIdentity(const QFile& openFile)
{
    struct stat st;
    if (openFile.handle() < 0 || ::fstat(openFile.handle(), &st) != 0)
        return {};
    return identityOf(st);
}

FileIdentity fileIdentity(const QString& path)
{
    struct stat st;
    // stat follows links, so this describes a link's target; the open-file overload describes
    // whatever the descriptor holds.
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return identityOf(st);
}

} // namespace olm::repair
