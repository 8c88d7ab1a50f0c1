// Previews, saving, revealing and the repair report of RepairWorkflowController, with the file
// helpers they share.

#include "app/result_saving.h"

#include "app/encrypted_file_store.h"
#include "app/repair_workflow_controller.h"
#include "platform/file_manager.h"

#include "data_repair/file_access.h"
#include "data_repair/records.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThreadPool>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#define KORVEX_TR_CONTEXT "olm::repair::RepairWorkflowController"
#include "common/ui_tr.h"

namespace olm::repair {

namespace {

// A name is free only when the system says it does not exist; any other failure to look (a name
// too long, a folder that cannot be searched) ends the search instead of counting as taken.
enum class NameState { Free, Taken, Unknown };

NameState nameState(const QString& path, int* failure)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        return NameState::Taken;
    if (errno == ENOENT)
        return NameState::Free;
    *failure = errno;
    return NameState::Unknown;
}

// The name itself and then "(2)" up to "(10000)": as many numbered names as the engine tries.
constexpr int kMaxNameCandidates = 10000;

void setErrorText(QString* error, int code)
{
    if (error)
        *error = qt_error_string(code);
}

// The longest file name the system takes, in bytes of its encoding.
constexpr qsizetype kMaxNameBytes = NAME_MAX;

// `text` with whole characters taken from its end until it takes at most `bytes` bytes.
QString shortenedTo(QString text, qsizetype bytes)
{
    while (!text.isEmpty() && QFile::encodeName(text).size() > bytes) {
        text.chop(1);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

// Room for the longest number a free name may get: " (10000)".
constexpr qsizetype kNumberBytes = 8;

// `stem` + `tail`; a name too long for the system (made from a long input name, it could never be
// saved) gets its stem shortened until the name and its numbered forms fit.
QString withFittingStem(const QString& stem, const QString& tail)
{
    const qsizetype tailBytes = QFile::encodeName(tail).size();
    if (QFile::encodeName(stem).size() + tailBytes <= kMaxNameBytes)
        return stem + tail;
    return shortenedTo(stem, kMaxNameBytes - tailBytes - kNumberBytes) + tail;
}

// The n-th candidate name: n = 1 is the name itself, then "base (n).suffix", the base shortened
// where the number would make the name too long.
QString candidateName(const QString& fileName, int n)
{
    if (n <= 1)
        return fileName;
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString number = QStringLiteral(" (%1)").arg(n);
    const QString suffix = dot < 0 ? QString() : fileName.mid(dot);
    const QString base = shortenedTo(dot < 0 ? fileName : fileName.left(dot),
                                     kMaxNameBytes - QFile::encodeName(number + suffix).size());
    return base + number + suffix;
}

QString candidatePath(const QString& folder, const QString& fileName, int n)
{
    return QDir(folder).filePath(candidateName(fileName, n));
}

// The save folder must be the user's: anything inside the cache is deleted with the task or by
// a later sweep, although the status would say the result was saved.
bool isInsideCache(const QString& folder)
{
    const QString cache = repairOutputPath();
    if (cache.isEmpty())
        return false;
    const QString canonicalCache = QFileInfo(cache).canonicalFilePath();
    for (const QString& path : {QDir::cleanPath(QFileInfo(folder).absoluteFilePath()), QFileInfo(folder).canonicalFilePath()}) {
        if (path.isEmpty())
            continue;
        if (path == QDir::cleanPath(cache) || isInsideRepairOutput(path))
            return true;
        if (!canonicalCache.isEmpty() && (path == canonicalCache || path.startsWith(canonicalCache + QLatin1Char('/'))))
            return true;
    }
    return false;
}

// Why a save failed, in words the user can act on: the common system reasons by name, else the
// store's own text (a damaged or tampered result, one that is not this repair's).
UiText saveFailureReason(int systemError, const UiText& storeError)
{
    switch (systemError) {
    case 0: break;
    case ENOSPC:
    case EDQUOT: return uiTr("目标磁盘空间不足");
    case EFBIG: return uiTr("文件大小超过了系统对单个文件的上限");
    case ENAMETOOLONG: return uiTr("文件名或路径过长");
    case EACCES:
    case EPERM:
    case EROFS: return uiTr("目标文件夹不可写");
    default: return UiText(qt_error_string(systemError));
    }
    return storeError;
}

// The mode of a file the user creates: read and write for everyone less the process's umask.
// The kernel reports the mask; only where it does not is it read by setting it and back.
mode_t userFileMode()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok && mask <= 0777)
                return static_cast<mode_t>(0666 & ~mask);
        }
    }
    const mode_t mask = ::umask(0077);
    ::umask(mask);
    return 0666 & ~mask;
}

// Why writing into the chosen folder failed: a link or a swap by someone else by name, the
// system's reasons as a save names them, else the store's own text.
UiText folderFailureReason(const FolderFile& file, const UiText& storeError)
{
    if (file.failure() == FolderWriteFailure::ForeignLink || file.failure() == FolderWriteFailure::Replaced)
        return file.reason();
    return saveFailureReason(file.failure() == FolderWriteFailure::System ? file.systemError() : 0, storeError);
}

} // namespace

mode_t savedFileMode(const FileIdentity& input)
{
    const mode_t others = input.valid ? (input.permissions & 0066) : 0;
    return userFileMode() & (S_IRUSR | S_IWUSR | others);
}

QString uniqueOutputPath(const QString& folder, const QString& fileName, QString* error)
{
    for (int n = 1; n <= kMaxNameCandidates; ++n) {
        const QString candidate = candidatePath(folder, fileName, n);
        int failure = 0;
        switch (nameState(candidate, &failure)) {
        case NameState::Free: return candidate;
        case NameState::Taken: continue;
        case NameState::Unknown: setErrorText(error, failure); return QString();
        }
    }
    setErrorText(error, EEXIST);
    return QString();
}

namespace {

std::function<void(FolderFileStep, const FolderFileView&)>& folderFileHook()
{
    static std::function<void(FolderFileStep, const FolderFileView&)> hook;
    return hook;
}

std::atomic<bool> unnamedFilesAllowed{true};

bool sameInode(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Opens the folder a link at `path` leads to, only when the link is the user's own or the
// system's: another user's link put where the chosen folder was is never followed. The link is
// looked at and read through one descriptor of its own, so it cannot change in between.
int openOwnedLinkFolder(const QString& path, bool* foreign)
{
    const QFileInfo info(path);
    const int parent = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0)
        return -1;
    int fd = -1;
    const int link = ::openat(parent, QFile::encodeName(info.fileName()).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    struct stat st {};
    if (link >= 0 && ::fstat(link, &st) == 0) {
        if (!S_ISLNK(st.st_mode)) {
            errno = ENOTDIR;
        } else if (st.st_uid != ::geteuid() && st.st_uid != 0) {
            *foreign = true;
        } else {
            char target[PATH_MAX];
            const ssize_t length = ::readlinkat(link, "", target, sizeof target - 1);
            if (length > 0) {
                target[length] = '\0';
                fd = ::openat(parent, target, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            }
        }
    }
    const int failure = errno;
    if (link >= 0)
        ::close(link);
    ::close(parent);
    errno = failure;
    return fd;
}

} // namespace

void setFolderFileHook(std::function<void(FolderFileStep, const FolderFileView&)> hook)
{
    folderFileHook() = std::move(hook);
}

void setUnnamedFilesAllowed(bool allowed) { unnamedFilesAllowed = allowed; }

FolderFile::~FolderFile()
{
    discard();
    if (folderFd_ >= 0)
        ::close(folderFd_);
}

bool FolderFile::fail(FolderWriteFailure failure, int systemError)
{
    failure_ = failure;
    systemError_ = systemError;
    discard();
    return false;
}

void FolderFile::hook(FolderFileStep step, const QString& finalName) const
{
    if (folderFileHook())
        folderFileHook()(step, FolderFileView{folder_, hiddenName_, finalName});
}

bool FolderFile::openFolder(const QString& folder)
{
    folder_ = folder;
    // Opened once; the folder is whatever this descriptor holds from now on, whatever happens to
    // its name.
    folderFd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folderFd_ < 0 && (errno == ELOOP || errno == ENOTDIR)) {
        // A link as the last name (refused as ELOOP, or as ENOTDIR with O_DIRECTORY).
        bool foreign = false;
        folderFd_ = openOwnedLinkFolder(folder, &foreign);
        if (foreign)
            return fail(FolderWriteFailure::ForeignLink);
    }
    if (folderFd_ < 0)
        return fail(FolderWriteFailure::System, errno);
    // Whether this user may make files in it: its owner, mode (and access lists) as the
    // descriptor holds them, and a file system mounted read-only.
    if (::faccessat(folderFd_, ".", W_OK | X_OK, AT_EACCESS) != 0)
        return fail(FolderWriteFailure::System, errno);
    return true;
}

QString FolderFile::openedFolderPath() const
{
    return folderFd_ < 0 ? QString() : QFileInfo(QStringLiteral("/proc/self/fd/%1").arg(folderFd_)).symLinkTarget();
}

bool FolderFile::create(qint64 bytes)
{
    if (folderFd_ < 0)
        return fail(FolderWriteFailure::System, EBADF);
    // Unnamed, the file cannot be reached by anyone before it is complete and linked.
    if (unnamedFilesAllowed)
        fd_ = ::openat(folderFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (!unnamedFilesAllowed || (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))) {
        // Short and independent of the final name, so a final name near the system's limit fits.
        for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
            hiddenName_ = QStringLiteral(".korvex-%1.part").arg(QUuid::createUuid().toString(QUuid::Id128));
            fd_ = ::openat(folderFd_, QFile::encodeName(hiddenName_).constData(),
                           O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd_ < 0 && errno != EEXIST)
                break;
        }
        if (fd_ < 0)
            hiddenName_.clear();
    }
    if (fd_ < 0)
        return fail(FolderWriteFailure::System, errno);
    struct statvfs room {};
    if (bytes > 0 && ::fstatvfs(fd_, &room) == 0 && qint64(room.f_bavail) * qint64(room.f_frsize) < bytes)
        return fail(FolderWriteFailure::System, ENOSPC);
    hook(FolderFileStep::Created, QString());
    return true;
}

bool FolderFile::write(const QByteArray& bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd_, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(FolderWriteFailure::System, n < 0 ? errno : EIO);
        done += n;
    }
    return true;
}

bool FolderFile::isOnlyNameOfFile(const QString& name, const QString& shownPath) const
{
    struct stat own {};
    struct stat atName {};
    struct stat atPath {};
    return ::fstat(fd_, &own) == 0 && own.st_nlink == 1
           && ::fstatat(folderFd_, QFile::encodeName(name).constData(), &atName, AT_SYMLINK_NOFOLLOW) == 0
           && sameInode(own, atName) && ::lstat(QFile::encodeName(shownPath).constData(), &atPath) == 0
           && sameInode(own, atPath);
}

QString FolderFile::place(const QString& fileName, mode_t mode, bool numbered)
{
    hook(FolderFileStep::Written, QString());
    if (::fchmod(fd_, mode) != 0) {
        fail(FolderWriteFailure::System, errno);
        return QString();
    }
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) {
        fail(FolderWriteFailure::System, errno);
        return QString();
    }
    // The file itself, by its descriptor, gets the name: whatever now stands under its hidden
    // name is never linked. The kernel refuses a taken name, so nothing is ever replaced.
    const QByteArray self = QFile::encodeName(QStringLiteral("/proc/self/fd/%1").arg(fd_));
    QString name;
    for (int n = 1; n <= (numbered ? kMaxNameCandidates : 1) && name.isEmpty(); ++n) {
        const QString candidate = candidateName(fileName, n);
        if (::linkat(AT_FDCWD, self.constData(), folderFd_, QFile::encodeName(candidate).constData(), AT_SYMLINK_FOLLOW) == 0)
            name = candidate;
        else if (errno == ENOENT) {
            // The file lost its hidden name, or the folder was removed: someone else's doing.
            fail(FolderWriteFailure::Replaced);
            return QString();
        } else if (errno != EEXIST) {
            fail(FolderWriteFailure::System, errno);
            return QString();
        }
    }
    if (name.isEmpty()) {
        fail(FolderWriteFailure::System, EEXIST);
        return QString();
    }
    hook(FolderFileStep::Linked, name);
    if (!hiddenName_.isEmpty()) {
        struct stat own {};
        struct stat hidden {};
        const QByteArray native = QFile::encodeName(hiddenName_);
        if (::fstat(fd_, &own) == 0 && ::fstatat(folderFd_, native.constData(), &hidden, AT_SYMLINK_NOFOLLOW) == 0
            && sameInode(own, hidden))
            ::unlinkat(folderFd_, native.constData(), 0);
        hiddenName_.clear();
    }
    ::fsync(folderFd_);
    const QString shown = QDir(folder_).filePath(name);
    if (!isOnlyNameOfFile(name, shown)) {
        // Moved away, swapped or given another name by someone else: its contents go wherever it
        // now is, and the name given is taken back while it still holds this file.
        struct stat own {};
        struct stat atName {};
        const QByteArray native = QFile::encodeName(name);
        if (::ftruncate(fd_, 0) == 0 && ::fstat(fd_, &own) == 0
            && ::fstatat(folderFd_, native.constData(), &atName, AT_SYMLINK_NOFOLLOW) == 0 && sameInode(own, atName))
            ::unlinkat(folderFd_, native.constData(), 0);
        fail(FolderWriteFailure::Replaced);
        return QString();
    }
    placed_ = true;
    return shown;
}

void FolderFile::discard()
{
    if (fd_ < 0)
        return;
    if (!placed_) {
        // Nothing of an unfinished or refused file stays readable under any name it may have got.
        ::ftruncate(fd_, 0);
        struct stat own {};
        struct stat hidden {};
        const QByteArray native = QFile::encodeName(hiddenName_);
        if (!hiddenName_.isEmpty() && ::fstat(fd_, &own) == 0
            && ::fstatat(folderFd_, native.constData(), &hidden, AT_SYMLINK_NOFOLLOW) == 0 && sameInode(own, hidden))
            ::unlinkat(folderFd_, native.constData(), 0);
        hiddenName_.clear();
    }
    ::close(fd_);
    fd_ = -1;
}

UiText FolderFile::reason() const
{
    switch (failure_) {
    case FolderWriteFailure::None: return UiText();
    case FolderWriteFailure::ForeignLink: return uiTr("所选文件夹是他人放置的链接");
    case FolderWriteFailure::Replaced: return uiTr("写入期间所选文件夹或其中的文件被他人替换");
    case FolderWriteFailure::System: break;
    }
    return UiText(qt_error_string(systemError_));
}

bool writeJsonFile(const QString& path, const QVariantMap& map, QString* error)
{
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Indented);
    const QFileInfo target(path);
    FolderFile file;
    if (file.openFolder(target.absolutePath()) && file.create(bytes.size()) && file.write(bytes)
        && !file.place(target.fileName(), userFileMode() & 0644, false).isEmpty())
        return true;
    if (error)
        *error = file.reason().toString();
    return false;
}

bool RepairWorkflowController::preparePreviewFile(UiText* error)
{
    if (state_ == WorkflowState::Saved) {
        decryptedPreviewPath_ = outputPath_;
        return QFileInfo::exists(decryptedPreviewPath_);
    }
    if (!decryptedPreviewPath_.isEmpty() && QFileInfo::exists(decryptedPreviewPath_))
        return true;
    if (taskDirectory_.isEmpty() || previewPath_.isEmpty() || previewFileName_.isEmpty()) {
        if (error)
            *error = uiTr("缺少加密预览元数据");
        return false;
    }
    removeDecryptedPreview();
    const QString previewFolder = QDir(taskDirectory_).filePath(QStringLiteral("preview"));
    const QString target = QDir(previewFolder).filePath(QFileInfo(previewFileName_).fileName());
    makePrivateCacheFolder(previewFolder);
    if (EncryptedFileStore::decryptFile(previewPath_, target, error, &previewSeal_)) {
        decryptedPreviewPath_ = target;
        return true;
    }
    removeCacheEntry(previewFolder);
    return false;
}

bool RepairWorkflowController::preparePreview()
{
    if (state_ != WorkflowState::PreviewReady)
        return saved() && QFileInfo::exists(decryptedPreviewPath_);
    if (!decryptedPreviewPath_.isEmpty() && QFileInfo::exists(decryptedPreviewPath_))
        return true;
    if (previewStop_)
        return false; // already being decrypted
    if (taskDirectory_.isEmpty() || previewPath_.isEmpty() || previewFileName_.isEmpty()) {
        setStatus(uiTr("无法解密受控预览：%1").arg(uiTr("缺少加密预览元数据")));
        emit resultChanged();
        return false;
    }
    removeDecryptedPreview();
    // A large preview takes seconds to decrypt: on the pool, into a staging folder of its own in the
    // task, stopped by a new job, a discard, a release or quitting (removeDecryptedPreview). Only
    // while this result still stands is it moved to its place in "preview" (a rename, here).
    const QString staging = QDir(taskDirectory_).filePath(
        QStringLiteral(".preview-%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
    const QString container = previewPath_;
    const EncryptedFileStore::SealedContainer seal = previewSeal_;
    const auto stop = std::make_shared<std::atomic<bool>>(false);
    previewStop_ = stop;
    PreviewOutcome pending;
    pending.target = QDir(staging).filePath(QFileInfo(previewFileName_).fileName());
    pending.taskDirectory = taskDirectory_;
    pending.stop = stop;
    previewWatcher_.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [pending, container, seal, staging] {
        PreviewOutcome outcome = pending;
        const auto progress = [&outcome](qint64, qint64) { return !outcome.stop->load(); };
        outcome.ok = !outcome.stop->load() && makePrivateCacheFolder(staging)
                     && EncryptedFileStore::decryptFile(container, outcome.target, &outcome.error, &seal, progress);
        if (!outcome.ok)
            removeCacheEntry(staging);
        return outcome;
    }));
    return false;
}

void RepairWorkflowController::onPreviewPrepared()
{
    const PreviewOutcome outcome = previewWatcher_.future().resultCount() > 0 ? previewWatcher_.result() : PreviewOutcome();
    const QString staging = QFileInfo(outcome.target).absolutePath();
    const bool current = outcome.stop && outcome.stop == previewStop_ && state_ == WorkflowState::PreviewReady
                         && outcome.taskDirectory == taskDirectory_;
    if (!current) {
        // Stopped or overtaken meanwhile: what it wrote goes.
        if (!outcome.target.isEmpty())
            discardCacheEntry(staging);
        return;
    }
    previewStop_.reset();
    const QString previewFolder = QDir(taskDirectory_).filePath(QStringLiteral("preview"));
    const QString target = QDir(previewFolder).filePath(QFileInfo(outcome.target).fileName());
    UiText error = outcome.error;
    if (outcome.ok) {
        if (makePrivateCacheFolder(previewFolder)
            && ::rename(QFile::encodeName(outcome.target).constData(), QFile::encodeName(target).constData()) == 0)
            decryptedPreviewPath_ = target;
        else
            error = UiText(qt_error_string(errno));
    }
    discardCacheEntry(staging);
    if (decryptedPreviewPath_.isEmpty())
        setStatus(uiTr("无法解密受控预览：%1").arg(error));
    emit resultChanged();
}

void RepairWorkflowController::releasePreview()
{
    if (state_ != WorkflowState::PreviewReady)
        return;
    removeDecryptedPreview();
    emit resultChanged();
}

QString RepairWorkflowController::savedResultName() const
{
    const QString outputFile = outputName_.isEmpty() ? QFileInfo(outputPath_).fileName() : outputName_;
    QString suffix = QFileInfo(outputFile).suffix();
    if (suffix.isEmpty())
        suffix = QFileInfo(inputPath_).suffix();
    const QString tail = QStringLiteral("_repaired") + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return withFittingStem(QFileInfo(inputPath_).completeBaseName(), tail);
}

bool RepairWorkflowController::saveResult(const QUrl& directoryUrl)
{
    if (busy_ || state_ != WorkflowState::PreviewReady || outputPath_.isEmpty())
        return false;
    const QString folder = pathFromUrl(directoryUrl);
    if (folder.isEmpty()) {
        setStatus(uiTr("目标目录不存在或不可写"));
        return false;
    }
    // The folder is opened here, once: the result goes into the folder the user chose, whatever
    // becomes of its name meanwhile.
    auto file = std::make_shared<FolderFile>();
    if (!file->openFolder(folder)) {
        const int error = file->systemError();
        if (file->failure() == FolderWriteFailure::System && (error == ENOENT || error == ENOTDIR)) {
            // A folder chosen and then removed (or renamed) is never replaced by another one.
            setStatus(uiTr("所选文件夹已不存在：%1；结果未保存").arg(QDir::toNativeSeparators(folder)));
        } else if (file->failure() == FolderWriteFailure::System
                   && (error == EACCES || error == EPERM || error == EROFS)) {
            setStatus(uiTr("目标目录不存在或不可写"));
        } else {
            setStatus(uiTr("保存失败，缓存结果仍保留：%1").arg(folderFailureReason(*file, UiText())));
        }
        return false;
    }
    const QString opened = file->openedFolderPath();
    if (isInsideCache(folder) || (!opened.isEmpty() && isInsideCache(opened))) {
        setStatus(uiTr("目标目录不存在或不可写"));
        return false;
    }
    if (!file->create(outputSize_)) {
        setStatus(uiTr("保存失败，缓存结果仍保留：%1").arg(folderFailureReason(*file, UiText())));
        return false;
    }
    // Decrypting a large result takes seconds: it runs on the pool with the job's link (its stop
    // flag and progress), and the window stays responsive. The result is decrypted into the new
    // file and named only when complete, to a name still free at that moment; only the container
    // this repair sealed is opened.
    link_->setCancelRequested(false);
    busy_ = true;
    emit busyChanged();
    emit stateChanged();
    setProgress(0);
    setStatus(uiTr("正在保存修复结果…（%1%）").arg(0));
    const QString container = outputPath_;
    const EncryptedFileStore::SealedContainer seal = resultSeal_;
    const QString name = savedResultName();
    const mode_t mode = savedFileMode(jobInput_);
    const std::shared_ptr<JobLink> link = link_;
    link->jobStarted();
    saveWatcher_.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [link, container, seal, file, name, mode]() mutable {
        SaveOutcome outcome;
        const auto progress = [&link](qint64 done, qint64 total) {
            link->postProgress(static_cast<int>(total > 0 ? done * 100 / total : 100), RepairStep::Rebuild);
            return !link->isCancelRequested();
        };
        // Owner-only while it is written; whole, it is as open as the input was, never more.
        UiText storeError;
        if (EncryptedFileStore::decryptToDescriptor(container, file->fd(), &storeError, &seal, progress)) {
            outcome.target = file->place(name, mode, true);
            struct stat st {};
            if (!outcome.target.isEmpty() && ::fstat(file->fd(), &st) == 0)
                outcome.size = st.st_size;
        }
        if (outcome.target.isEmpty())
            outcome.reason = folderFailureReason(*file, storeError);
        file.reset(); // not placed: wiped and closed here, off the window's thread
        link->jobReturned();
        return outcome;
    }));
    return true;
}

void RepairWorkflowController::onSaveFinished()
{
    const SaveOutcome outcome = saveWatcher_.future().resultCount() > 0 ? saveWatcher_.result() : SaveOutcome();
    busy_ = false;
    emit busyChanged();
    emit stateChanged();
    if (outcome.target.isEmpty()) {
        setStatus(uiTr("保存失败，缓存结果仍保留：%1").arg(outcome.reason));
        emit saveFinished(false);
        return;
    }
    const QString target = outcome.target;
    removeTaskDirectory();
    outputPath_ = target;
    decryptedPreviewPath_ = target;
    previewPath_.clear();
    outputName_ = QFileInfo(target).fileName();
    previewFileName_ = outputName_;
    outputSize_ = outcome.size;
    setProgress(100);
    setState(WorkflowState::Saved);
    setStatus(uiTr("已保存到文件夹 %1：%2")
                  .arg(QDir::toNativeSeparators(QFileInfo(target).absolutePath()), QFileInfo(target).fileName()));
    emit resultChanged();
    emit saveFinished(true);
}

bool RepairWorkflowController::revealResult()
{
    if (state_ != WorkflowState::Saved || outputPath_.isEmpty())
        return false;
    if (revealInFileManager(outputPath_))
        return true;
    setStatus(uiTr("结果已保存到 %1，但无法打开文件管理器").arg(QDir::toNativeSeparators(outputPath_)));
    return false;
}

QVariantMap RepairWorkflowController::buildReport() const
{
    QVariantMap report;
    report.insert(QStringLiteral("schemaVersion"), 1);
    report.insert(QStringLiteral("createdAtUtc"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    report.insert(QStringLiteral("applicationVersion"), QCoreApplication::applicationVersion());
    report.insert(QStringLiteral("inputName"), QFileInfo(inputPath_).fileName());
    report.insert(QStringLiteral("inputSize"), QFileInfo(inputPath_).size());
    report.insert(QStringLiteral("category"), category_.toString());
    report.insert(QStringLiteral("workflowState"), state_);
    report.insert(QStringLiteral("repairability"), repairability_.toString());
    report.insert(QStringLiteral("validation"), validationMessage_.toString());
    report.insert(QStringLiteral("formatValid"), formatValid_);
    // What the user's file and the result hold, measured the same way, and what the result lacks.
    QVariantMap content;
    content.insert(QStringLiteral("input"), measureFigures(inputContent_).toVariantMap());
    content.insert(QStringLiteral("output"), measureFigures(outputContent_).toVariantMap());
    content.insert(QStringLiteral("loss"), contentLoss_.toString());
    report.insert(QStringLiteral("content"), content);
    report.insert(QStringLiteral("previewKind"), previewKind());
    report.insert(QStringLiteral("findings"), findings());
    report.insert(QStringLiteral("actions"), actions());
    report.insert(QStringLiteral("warnings"), warnings());
    return report;
}

bool RepairWorkflowController::exportReport(const QUrl& directoryUrl)
{
    if (busy_ || inputPath_.isEmpty() || state_ == WorkflowState::Idle || state_ == WorkflowState::FileSelected)
        return false;
    const QString folder = pathFromUrl(directoryUrl);
    FolderFile file;
    if (folder.isEmpty()
        || (!file.openFolder(folder) && file.failure() == FolderWriteFailure::System
            && (file.systemError() == ENOENT || file.systemError() == ENOTDIR))) {
        setStatus(uiTr("报告目录不存在"));
        return false;
    }
    // Written completely into a new file of the chosen folder first, then linked to the first
    // free report name without ever replacing what stands there.
    const QByteArray bytes = QJsonDocument(QJsonObject::fromVariantMap(buildReport())).toJson(QJsonDocument::Indented);
    QString path;
    if (file.failure() == FolderWriteFailure::None && file.create(bytes.size()) && file.write(bytes))
        path = file.place(withFittingStem(QFileInfo(inputPath_).completeBaseName(), QStringLiteral("_repair_report.json")),
                          savedFileMode(jobInput_), true);
    if (path.isEmpty()) {
        setStatus(uiTr("报告导出失败：%1").arg(file.reason()));
        return false;
    }
    setStatus(uiTr("已导出不含完整文件路径的修复报告：%1").arg(path));
    return true;
}

namespace {

QVariant folderAnswer(const QString& path, const QString& error)
{
    return QVariantMap{{QStringLiteral("url"), path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path)},
                       {QStringLiteral("error"), error}};
}

} // namespace

QUrl SaveFolders::firstExisting(const QVariantList& candidates, const QUrl& fallback)
{
    for (const QVariant& candidate : candidates) {
        const QUrl url = candidate.toUrl();
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        if (!path.isEmpty() && QFileInfo(path).isDir())
            return QUrl::fromLocalFile(QDir::cleanPath(path));
    }
    return fallback;
}

QVariant SaveFolders::resolve(const QString& typed, const QUrl& current)
{
    QString text = typed.trimmed();
    if (text.isEmpty())
        return folderAnswer(QString(), QStringLiteral("missing"));
    if (text.startsWith(QLatin1String("file:")))
        text = QUrl(text).toLocalFile();
    else if (text == QLatin1String("~") || text.startsWith(QLatin1String("~/")))
        text = QDir::homePath() + text.mid(1);
    if (QDir::isRelativePath(text))
        text = QDir(current.toLocalFile()).filePath(text);
    const QString path = QDir::cleanPath(text);
    const QFileInfo info(path);
    if (!info.exists())
        return folderAnswer(path, QStringLiteral("missing"));
    if (!info.isDir())
        return folderAnswer(path, QStringLiteral("notFolder"));
    return folderAnswer(path, QString());
}

QVariant SaveFolders::create(const QUrl& parent, const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed == QLatin1String(".") || trimmed == QLatin1String("..")
        || trimmed.contains(QLatin1Char('/')) || trimmed.contains(QChar(0)) || trimmed.toUtf8().size() > NAME_MAX)
        return folderAnswer(QString(), QStringLiteral("invalid"));
    if (!parent.isLocalFile() || parent.toLocalFile().isEmpty())
        return folderAnswer(QString(), QStringLiteral("failed"));
    const QString path = QDir(parent.toLocalFile()).filePath(trimmed);
    // mkdir never replaces anything: a name taken by a file, folder or link is refused.
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0)
        return folderAnswer(path, QString());
    return folderAnswer(QString(), errno == EEXIST ? QStringLiteral("exists") : QStringLiteral("failed"));
}

} // namespace olm::repair
