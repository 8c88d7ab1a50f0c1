#include "app/repair_job.h"

#include "app/encrypted_file_store.h"
#include "app/engine_texts.h"
#include "app/job_link.h"
#include "app/output_validation_service.h"
#include "app/progress_bridge.h"
#include "common/regular_file.h"
#include "common/save_file_commit.h"
#include "services/cache_maintenance.h"
#include "services/session_cache.h"

#include "data_repair/consensus.h"
#include "data_repair/engine.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSaveFile>
#include <QStorageInfo>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <future>
#include <optional>
#include <system_error>

#include <sys/stat.h>

#define KORVEX_TR_CONTEXT "olm::repair::RepairWorkflowController"
#include "common/ui_tr.h"

namespace olm::repair {

namespace {

using OperationResult = RepairOperationResult;

constexpr uint64_t kHeadBytes = 1048576;
constexpr qint64 kCopyChunkBytes = 1048576;
// Room for what a job writes beyond the sizes it knows (the engine's working files, an output a
// little larger than its input): an eighth of those sizes, and at least this.
constexpr qint64 kMinimumMarginBytes = 4194304;
constexpr int kLongPathUnits = 240;

QMutex providerMutex;
RepairFactoryProvider& providerSlot()
{
    static RepairFactoryProvider provider;
    return provider;
}

std::unique_ptr<data_repair::IFileRepairFactory> makeFactory()
{
    QMutexLocker locker(&providerMutex);
    const RepairFactoryProvider& provider = providerSlot();
    return provider ? provider() : data_repair::createFileRepairFactory();
}

std::filesystem::path fsPath(const QString& path) { return data_repair::pathFromUtf8(path.toStdString()); }

QString fromUtf8(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

UiText categoryText(int kind)
{
    switch (kind) {
    case data_repair::Video: return uiTr("视频");
    case data_repair::Audio: return uiTr("音频");
    case data_repair::Photo: return uiTr("图片");
    case data_repair::Document: return uiTr("文档");
    case data_repair::Archive: return uiTr("压缩容器");
    default: return uiTr("未知");
    }
}

UiText severityText(int severity)
{
    switch (severity) {
    case data_repair::Warning: return uiTr("警告");
    case data_repair::Error: return uiTr("错误");
    default: return uiTr("信息");
    }
}

data_repair::RepairResult dispatchRepairEngine(data_repair::IFileRepairFactory& factory, int kind,
                                               const data_repair::RepairRequest& request, bool analyze,
                                               data_repair::IProgress* sink)
{
    auto run = [&](auto repairer) {
        if (!repairer) {
            data_repair::RepairResult missing;
            missing.status = data_repair::RepairStatus::failure(1, "repair engine is not available in this build");
            return missing;
        }
        return analyze ? repairer->analyze(request, sink) : repairer->repair(request, sink);
    };
    switch (kind) {
    case data_repair::Video: return run(factory.createVideoRepair());
    case data_repair::Audio: return run(factory.createAudioRepair());
    case data_repair::Photo: return run(factory.createPhotoRepair());
    default: return run(factory.createDocumentRepair());
    }
}

bool writeCreationStamp(const QString& taskDirectory)
{
    QFile stamp(QDir(taskDirectory).filePath(QStringLiteral(".created")));
    if (!stamp.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    const QByteArray text = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8();
    const bool written = stamp.write(text) >= 1;
    stamp.close();
    return written;
}

QMutex freeSpaceMutex;

FreeSpaceProvider& freeSpaceSlot()
{
    static FreeSpaceProvider provider;
    return provider;
}

bool enoughCacheSpace(const QString& taskDirectory, qint64 required)
{
    {
        QMutexLocker locker(&freeSpaceMutex);
        if (const FreeSpaceProvider& provider = freeSpaceSlot())
            return provider(taskDirectory) >= required;
    }
    const QStorageInfo storage(taskDirectory);
    return storage.isValid() && storage.isReady() && storage.bytesAvailable() >= required;
}

qint64 jobMargin(qint64 bytes) { return std::max(kMinimumMarginBytes, bytes / 8); }

// The kinds whose engines can rebuild a file from a healthy sample (the advanced repair).
bool hasAdvancedRepair(int kind)
{
    return kind == data_repair::Photo || kind == data_repair::Video || kind == data_repair::Audio;
}

// Everything in the work folder but the files still to be sealed: the private copies and the
// engine's other outputs would otherwise sit beside the sealed containers and double the peak.
void removeWorkEntriesExcept(const QString& workDirectory, const QStringList& keep)
{
    QStringList kept;
    for (const QString& path : keep)
        kept.append(QFileInfo(path).absoluteFilePath());
    const QDir work(workDirectory);
    for (const QString& name : work.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QString path = work.filePath(name);
        if (!kept.contains(QFileInfo(path).absoluteFilePath()))
            removeCacheEntry(path);
    }
}

// After sealing, the plain preview is what the controller would decrypt from its container at
// once: it is moved into the task's "preview" folder here, off the GUI thread. Empty when it could
// not be moved; the controller then decrypts the container.
QString placePreview(const QString& taskDirectory, const QString& plainPreview, const QString& fileName)
{
    const QString folder = QDir(taskDirectory).filePath(QStringLiteral("preview"));
    if (!makePrivateCacheFolder(folder))
        return QString();
    const QString target = QDir(folder).filePath(QFileInfo(fileName).fileName());
    if (::rename(QFile::encodeName(plainPreview).constData(), QFile::encodeName(target).constData()) != 0) {
        removeCacheEntry(folder);
        return QString();
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return target;
}

OperationResult& fail(OperationResult& result, const UiText& error)
{
    result.ok = false;
    result.error = error;
    return result;
}

// A warning is listed once, however often the engine gives it; an empty one is none.
void addWarning(OperationResult& result, const UiText& warning)
{
    if (!warning.isEmpty() && !result.warnings.contains(warning))
        result.warnings.append(warning);
}

// A working copy that failed because its source is no regular file (a pipe or device put in its
// place) says so; other failures keep the copy's own text.
UiText copyFailure(const UiText& copyText, const UiText& openError)
{
    return openError.isEmpty() ? copyText : openError;
}

// Findings listed one by one. A hostile file can carry millions of small faults (one per gap between
// Ogg pages, say); every read of the list builds and translates it anew, so the rest is summed up in
// one entry instead.
constexpr qsizetype kListedFindings = static_cast<qsizetype>(data_repair::kMaxFindings);

void takeEngineReport(OperationResult& result, const data_repair::RepairResult& engine)
{
    qsizetype omitted = 0;
    int omittedSeverity = 0;
    for (const data_repair::Finding& finding : engine.findings) {
        if (finding.repairable)
            result.repairable = true;
        if (result.findings.size() >= kListedFindings) {
            // The engine's own summary of what it left out stands for all of those findings.
            const bool engineSummary = engine.omittedFindings > 0 && &finding == &engine.findings.back();
            omitted += engineSummary ? static_cast<qsizetype>(engine.omittedFindings) : 1;
            omittedSeverity = std::max(omittedSeverity, static_cast<int>(finding.severity));
            continue;
        }
        QVariantMap entry;
        entry.insert(QStringLiteral("severity"), QVariant::fromValue(severityText(finding.severity)));
        entry.insert(QStringLiteral("severityCode"), static_cast<int>(finding.severity));
        entry.insert(QStringLiteral("message"), QVariant::fromValue(findingUserMessage(finding)));
        entry.insert(QStringLiteral("subject"), QVariant::fromValue(findingSubject(finding)));
        entry.insert(QStringLiteral("technicalMessage"), fromUtf8(finding.message));
        entry.insert(QStringLiteral("repairable"), finding.repairable);
        result.findings.append(entry);
    }
    if (omitted > 0) {
        QVariantMap entry;
        entry.insert(QStringLiteral("severity"), QVariant::fromValue(severityText(omittedSeverity)));
        entry.insert(QStringLiteral("severityCode"), omittedSeverity);
        entry.insert(QStringLiteral("message"),
                     QVariant::fromValue(uiTr("另有 %1 项同类发现未逐条列出").arg(static_cast<long long>(omitted))));
        entry.insert(QStringLiteral("subject"), QString());
        entry.insert(QStringLiteral("technicalMessage"), QStringLiteral("%1 more findings not listed").arg(omitted));
        entry.insert(QStringLiteral("repairable"), false);
        result.findings.append(entry);
    }
    for (const data_repair::RepairAction& action : engine.actions) {
        QVariantMap entry;
        entry.insert(QStringLiteral("name"), fromUtf8(action.id));
        entry.insert(QStringLiteral("message"), fromUtf8(action.description));
        result.actions.append(entry);
    }
    for (const std::string& note : engine.notes)
        addWarning(result, engineNoteUserMessage(note));
    result.sampleRequired = engine.sampleRequired;
}

// Copies of the file that were kept out of the vote are named among the findings, as a note.
// The engine names only the first few; the rest are counted.
void addLeftOutCopies(OperationResult& result, const std::vector<std::string>& names, uint64_t count)
{
    QStringList list;
    for (const std::string& name : names)
        list.append(fromUtf8(name));
    const qint64 more = count > names.size() ? static_cast<qint64>(count - names.size()) : 0;
    QVariantMap entry;
    entry.insert(QStringLiteral("severity"), QVariant::fromValue(severityText(data_repair::Info)));
    entry.insert(QStringLiteral("severityCode"), static_cast<int>(data_repair::Info));
    entry.insert(QStringLiteral("message"),
                 QVariant::fromValue(leftOutCopiesUserMessage(list.join(QStringLiteral(", ")), more)));
    entry.insert(QStringLiteral("subject"), QString());
    entry.insert(QStringLiteral("technicalMessage"),
                 QStringLiteral("copies that another user owns or may change did not vote: %1").arg(list.join(QStringLiteral(", ")))
                     + (more > 0 ? QStringLiteral(" and %1 more").arg(more) : QString()));
    entry.insert(QStringLiteral("repairable"), false);
    result.findings.append(entry);
}

// Damage a repair found and could not mend stays in its output: the user is warned of it.
void takeOutputWarnings(OperationResult& result, const data_repair::RepairResult& engine)
{
    for (const data_repair::Finding& finding : engine.findings)
        if (finding.severity >= data_repair::Warning && !finding.repairable)
            addWarning(result, findingUserMessage(finding));
}

// A cut picture that still decodes to its full size, the missing part filled in, is the best that
// exists of it. It is accepted when the engine found the input cut short (its end missing, or data
// lost that no repair brings back; bytes left over after the end are no cut): the cut and what it
// cost are the warnings the user decides on.
bool acceptCutPicture(OperationResult& result, const data_repair::RepairResult& engine, const OutputValidationResult& verdict)
{
    if (verdict.valid || verdict.loss.isEmpty())
        return false;
    QList<UiText> cuts;
    for (const data_repair::Finding& finding : engine.findings)
        if (finding.category == data_repair::TrailerMissing || (finding.category == data_repair::Truncated && !finding.repairable))
            cuts.append(findingUserMessage(finding));
    if (cuts.isEmpty())
        return false;
    for (const UiText& cut : cuts)
        addWarning(result, cut);
    addWarning(result, verdict.loss);
    result.validationMessage = UiText::translated("olm::repair::OutputValidationService", "图片可由独立解码器读取");
    result.formatValid = true;
    return true;
}

// Whether two files hold the same bytes, sizes first; false when either cannot be read whole.
bool sameFileBytes(const QString& first, const QString& second, const std::function<bool()>& cancelled)
{
    QFile a(first);
    QFile b(second);
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.size() != b.size())
        return false;
    while (!a.atEnd()) {
        if (cancelled())
            return false;
        const QByteArray left = a.read(kCopyChunkBytes);
        if (left.isEmpty() || left != b.read(left.size()))
            return false;
    }
    return b.atEnd();
}

// A result is "no repair needed" only where the engine found no damage and gave the input back
// as it was: a damaged file whose result a decoder reads the same (pages drawn blank in both, say)
// was repaired, and its findings say what it still lacks.
bool unchangedSoundInput(const data_repair::RepairResult& engine, const QString& inputPath, const QString& outputPath,
                         const std::function<bool()>& cancelled)
{
    for (const data_repair::Finding& finding : engine.findings)
        if (finding.severity >= data_repair::Warning)
            return false;
    return sameFileBytes(inputPath, outputPath, cancelled);
}

bool leftOutFileAfter(const data_repair::RepairResult& engine)
{
    return std::any_of(engine.actions.begin(), engine.actions.end(),
                       [](const data_repair::RepairAction& action) { return action.id == "leave-out-file-after"; });
}

// The result against the user's own file, both measured by the same check: a result that holds
// less by any figure is never called verified, and says what it lacks; one that holds just what
// a sound file held, and is that file, was no repair at all.
void compareWithInput(OperationResult& result, const OutputValidationResult& input,
                      const std::function<bool()>& unchangedSound)
{
    result.inputContent = input.measure;
    const ContentShortfall shortfall = findShortfall(input.measure, result.outputContent);
    if (shortfall.found) {
        result.formatValid = false;
        result.contentLoss =
            uiTr("修复后的文件比您现有的文件内容少：%1。您的原文件仍是更值得保留的文件。").arg(shortfallText(shortfall));
        result.validationMessage = result.contentLoss;
        return;
    }
    if (input.valid && result.formatValid && holdsSame(input.measure, result.outputContent) && unchangedSound()) {
        result.noRepairNeeded = true;
        result.validationMessage = uiTr("您的文件本身完好，无需修复：结果与原文件内容相同");
    }
}

// For an image output the engine may have listed an image it extracted; that one is previewed.
QString choosePreview(const data_repair::RepairResult& engine, const QString& outputPath)
{
    if (!isImageSuffix(outputPath))
        return outputPath;
    for (const data_repair::OutputArtifact& artifact : engine.artifacts) {
        const QString path = fromUtf8(artifact.path);
        if (!path.isEmpty() && QFileInfo::exists(path) && isImageSuffix(path))
            return path;
    }
    return outputPath;
}

// Before the output is validated and sealed: what the engine left beside it goes, and the sealed
// containers (the size of the plain files) must fit the cache's disk, and older sessions make room
// for them under the user's cache limit. Fails the result when the disk has no room, or when the
// result would take more than the limit and more than its input led the job to expect.
void checkRoomToSeal(OperationResult& result, const QString& workDirectory, const QString& taskDirectory,
                     qint64 cacheLimitBytes, qint64 expectedCacheBytes)
{
    removeWorkEntriesExcept(workDirectory, {result.outputPath, result.previewPath});
    const QFileInfo output(result.outputPath);
    const QFileInfo preview(result.previewPath);
    const qint64 plain = output.size() + (output.absoluteFilePath() == preview.absoluteFilePath() ? 0 : preview.size());
    const qint64 sealed = plain + (plain / EncryptedFileStore::kChunkSize + 2) * EncryptedFileStore::kRecordHeaderSize
                          + 2 * EncryptedFileStore::kHeaderSize;
    // A job the user started on a file larger than the limit runs, as its need was known from the
    // input; a result that grew past both the limit and that need (a few bytes of a file made into
    // a huge picture) is not kept.
    const qint64 allowed = std::max(cacheLimitBytes, expectedCacheBytes + jobMargin(expectedCacheBytes));
    if (cacheLimitBytes > 0 && plain + sealed > allowed) {
        fail(result, uiTr("修复结果（%1）超出了临时修复缓存上限（%2），未予保留；如需保留，请在设置中提高缓存上限")
                         .arg(formatByteSize(plain))
                         .arg(formatByteSize(cacheLimitBytes)));
        return;
    }
    if (cacheLimitBytes > 0)
        trimCacheToLimit(std::max<qint64>(0, cacheLimitBytes - plain - sealed), QString());
    if (!enoughCacheSpace(taskDirectory, sealed))
        fail(result, uiTr("应用缓存磁盘空间不足，无法封存修复结果（需要 %1）").arg(formatByteSize(sealed)));
}

void sealResult(OperationResult& result, const QString& taskDirectory, ProgressBridge& bridge)
{
    if (result.outputPath.isEmpty() || result.previewPath.isEmpty()) {
        fail(result, uiTr("修复核心未返回可加密的结果文件"));
        return;
    }
    const QFileInfo output(result.outputPath);
    const QFileInfo preview(result.previewPath);
    result.outputName = output.fileName();
    result.previewFileName = preview.fileName();
    result.outputSize = output.size();
    const QString resultContainer = QDir(taskDirectory).filePath(QStringLiteral("result.drcache"));
    const bool samePreview = output.absoluteFilePath() == preview.absoluteFilePath();
    const QString previewContainer =
        samePreview ? resultContainer : QDir(taskDirectory).filePath(QStringLiteral("preview.drcache"));
    UiText storeError;
    const qint64 total = result.outputSize + (samePreview ? 0 : preview.size());
    const auto progress = [&bridge, total](qint64 offset) {
        return [&bridge, total, offset](qint64 done, qint64) {
            return bridge.report(static_cast<uint64_t>(offset + done), static_cast<uint64_t>(std::max<qint64>(total, 1)));
        };
    };
    bool sealed = EncryptedFileStore::encryptFile(result.outputPath, resultContainer, &storeError, &result.resultSeal,
                                                  progress(0));
    result.previewSeal = result.resultSeal;
    if (sealed && !samePreview)
        sealed = EncryptedFileStore::encryptFile(result.previewPath, previewContainer, &storeError, &result.previewSeal,
                                                 progress(result.outputSize));
    const QString setAsideKey = EncryptedFileStore::takeSetAsideKeyNotice();
    const bool keyReplaced = EncryptedFileStore::takeMasterKeyReplacedNotice();
    if (!setAsideKey.isEmpty())
        result.warnings.append(
            uiTr("用户数据保护密钥文件已损坏，已改名保留为 %1 并换用新密钥；此前封存的临时结果无法再打开").arg(setAsideKey));
    else if (keyReplaced)
        result.warnings.append(uiTr("保护临时结果的主密钥已无法解锁，已自动换用新的主密钥"));
    if (sealed) {
        result.outputPath = resultContainer;
        result.previewPath = previewContainer;
    } else {
        fail(result, uiTr("无法安全加密临时修复结果：%1").arg(storeError));
    }
}

} // namespace

void setCacheFreeSpaceProvider(FreeSpaceProvider provider)
{
    QMutexLocker locker(&freeSpaceMutex);
    freeSpaceSlot() = std::move(provider);
}

void setRepairFactoryProvider(RepairFactoryProvider provider)
{
    QMutexLocker locker(&providerMutex);
    providerSlot() = std::move(provider);
}

bool needsPrivateWorkingCopy(const QString& path)
{
    if (path.isEmpty())
        return false;
    const QString native = QDir::toNativeSeparators(path);
    if (native.size() >= kLongPathUnits)
        return true;
    for (const QChar unit : native)
        if (unit.unicode() > 0x7F)
            return true;
    return false;
}

QString privateCopyPath(const QString& workDirectory, const QString& baseName, const QString& copiedFile)
{
    const QString name = QFileInfo(copiedFile).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString entry = dot < 0 ? baseName : baseName + name.mid(dot);
    return QDir(workDirectory).filePath(entry);
}

bool copyDeviceToPrivateWorkingCopy(QIODevice& source, qint64 expectedSize, const QString& destination,
                                    const std::function<bool()>& cancelled)
{
    QSaveFile target(destination);
    target.setDirectWriteFallback(false);
    if (!target.open(QIODevice::WriteOnly))
        return false;
    // Working copies of the user's files are readable by the user only.
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray chunk;
    qint64 copied = 0;
    // The copy ends at the size measured when the source was opened: a source that gives nothing
    // before that (it shrank, or reports no error while reading nothing) fails instead of looping
    // or leaving a short copy for the engine.
    while (copied < expectedSize) {
        if (cancelled && cancelled()) {
            target.cancelWriting();
            return false;
        }
        chunk = source.read(qMin(kCopyChunkBytes, expectedSize - copied));
        if (chunk.isEmpty() || target.write(chunk) != chunk.size()) {
            target.cancelWriting();
            return false;
        }
        copied += chunk.size();
    }
    return commitSaveFile(target);
}

bool copyToPrivateWorkingCopy(const QString& source, const QString& destination,
                               const std::function<bool()>& cancelled, UiText* error)
{
    QFile input;
    UiText openError;
    bool notRegular = false;
    if (!openRegularFile(input, source, &openError, QIODevice::NotOpen, &notRegular)) {
        if (notRegular && error != nullptr)
            *error = openError;
        return false;
    }
    return copyDeviceToPrivateWorkingCopy(input, input.size(), destination, cancelled);
}

namespace {

data_repair::CopyIdentity copyIdentityOf(const struct stat& st)
{
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino), static_cast<uint64_t>(st.st_size),
            static_cast<uint64_t>(st.st_uid), static_cast<uint32_t>(st.st_mode)};
}

// The copy the identical copies agreed on, copied privately only when the file opened is the one
// the vote chose (as its descriptor tells); the consensus then names the private copy. A file put
// in its place since leaves the consensus as it was, and the restore refuses it.
bool copyAgreedCopyPrivately(data_repair::ConsensusResult& consensus, const QString& destination,
                             const std::function<bool()>& cancelled, UiText* error)
{
    QFile source;
    UiText openError;
    bool notRegular = false;
    if (!openRegularFile(source, fromUtf8(consensus.best.path), &openError, QIODevice::NotOpen, &notRegular)) {
        if (notRegular && error != nullptr)
            *error = openError;
        return false;
    }
    struct stat opened {};
    if (consensus.bestIdentityKnown
        && (::fstat(source.handle(), &opened) != 0 || !(copyIdentityOf(opened) == consensus.bestIdentity)))
        return true;
    if (!copyDeviceToPrivateWorkingCopy(source, source.size(), destination, cancelled))
        return false;
    struct stat copied {};
    if (::lstat(QFile::encodeName(destination).constData(), &copied) != 0)
        return false;
    consensus.best = data_repair::makeSourceInfo(destination.toStdString());
    consensus.bestIdentity = copyIdentityOf(copied);
    consensus.bestIdentityKnown = true;
    return true;
}

// The first bytes of the input, read through Qt so that a failure carries the file's own error
// text (not the engine's fixed English one); empty with *error set when it cannot be read. The
// identity of the file read is kept, so a repair can tell whether it is still the file analysed.
data_repair::ByteBuffer readFileHead(const QString& path, qint64 limit, UiText* error, FileIdentity* identity)
{
    QFile file;
    if (!openRegularFile(file, path, error))
        return {};
    *identity = fileIdentity(file);
    const QByteArray bytes = file.read(limit);
    if (bytes.isEmpty() && file.size() > 0 && file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return {};
    }
    return data_repair::ByteBuffer(bytes.begin(), bytes.end());
}

// A repair's bar is shared: the engine fills most of it, validation and sealing the rest.
constexpr int kRebuildEnd = 80;
constexpr int kValidateEnd = 95;

// One job as it goes from step to step: what it was asked, what the steps found, and its result.
struct JobRun {
    QString inputPath;
    QString samplePath;
    QString sessionDirectory;
    bool analyze = false;
    QString mode;
    FileIdentity analyzedInput;
    qint64 cacheLimitBytes = 0;
    std::function<bool()> cancelled;

    data_repair::ByteBuffer head;
    data_repair::ConsensusResult consensus;
    int kind = data_repair::Unknown;
    data_repair::RepairRequest request;
    QString taskDirectory;
    QString workDirectory;
    // Where the engine reads the files: the user's own, or private copies of them.
    QString workingInput;
    QString workingSample;
    qint64 expectedCacheBytes = 0;
    data_repair::RepairResult engine;
    OperationResult result;
};

// A repair's steps after the engine go on only while the result stands and no stop was asked for.
bool repairGoesOn(const JobRun& job) { return !job.analyze && job.result.ok && !job.cancelled(); }

bool failJob(JobRun& job, const UiText& error)
{
    fail(job.result, error);
    return false;
}

UiText inputReplacedText() { return uiTr("输入文件在分析后已被更改或替换，请重新分析后再修复"); }

// The input's head, and the identity of the file read. A repair works from its analysis: a file
// put in the input's place since then (or changed) is not repaired under findings that were made
// for another one.
bool readInput(JobRun& job)
{
    UiText readError;
    job.head = readFileHead(job.inputPath, kHeadBytes, &readError, &job.result.inputIdentity);
    if (!readError.isEmpty())
        return failJob(job, uiTr("无法读取输入文件：%1").arg(readError));
    if (!job.analyze && job.analyzedInput.valid && !job.result.inputIdentity.matches(job.analyzedInput)) {
        job.result.inputChanged = true;
        return failJob(job, inputReplacedText());
    }
    return true;
}

// The kind of the file the job works from: the agreed copy when copies beside the input agreed
// (only its head is read, not the copy whole), else the input. Without agreed copies, a kind no
// engine repairs is refused.
bool detectKind(JobRun& job)
{
    if (job.consensus.found) {
        const std::filesystem::path chosen = data_repair::pathFromUtf8(job.consensus.best.path);
        std::string chosenError;
        job.kind = data_repair::detectFileKind(chosen, data_repair::readFileHead(chosen, kHeadBytes, &chosenError));
    } else {
        job.kind = data_repair::detectFileKind(fsPath(job.inputPath), job.head);
    }
    job.result.category = categoryText(job.kind);
    if (!job.consensus.found && (job.kind == data_repair::Archive || job.kind == data_repair::Unknown))
        return failJob(job, uiTr("该文件格式尚未列入首发修复白名单"));
    return true;
}

void describeRequest(JobRun& job)
{
    job.request.mode = data_repair::parseRepairMode(job.mode.toStdString());
    // Only an image the engine extracts (a photo's embedded preview) is previewed in place of the
    // result; any other preview copy would hold the result's bytes, so the window is shown the
    // result itself and no second copy is written or sealed.
    job.request.writePreview = !job.analyze && job.kind == data_repair::Photo;
    job.request.overwrite = false;
}

// The job's own folder in the session, with its work folder and creation stamp.
bool openTaskFolder(JobRun& job)
{
    if (job.sessionDirectory.isEmpty()) {
        const UiText refusal = cacheFolderRefusal();
        return failJob(job, refusal.isEmpty() ? uiTr("系统未提供可写的应用缓存目录") : refusal);
    }
    const QString taskDirectory =
        QDir(job.sessionDirectory).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces));
    job.workDirectory = QDir(taskDirectory).filePath(QStringLiteral("work"));
    if (!makePrivateCacheFolder(job.workDirectory))
        return failJob(job, uiTr("无法创建私有修复缓存目录"));
    job.taskDirectory = taskDirectory;
    job.result.taskDirectory = taskDirectory;
    if (!writeCreationStamp(taskDirectory))
        return failJob(job, uiTr("无法登记私有修复缓存任务"));
    return true;
}

// Which files the engine is given private copies of (paths it cannot open as they stand).
struct WorkingCopyPlan {
    bool input = false;
    bool sample = false;
    QString consensusPath;
    bool consensus = false;
};

WorkingCopyPlan planWorkingCopies(const JobRun& job)
{
    WorkingCopyPlan plan;
    plan.input = needsPrivateWorkingCopy(job.inputPath);
    plan.sample = !job.samplePath.isEmpty() && needsPrivateWorkingCopy(job.samplePath);
    plan.consensusPath = job.consensus.found ? fromUtf8(job.consensus.best.path) : QString();
    plan.consensus = !plan.consensusPath.isEmpty() && needsPrivateWorkingCopy(plan.consensusPath);
    return plan;
}

// The cache's disk must hold what the job writes before it writes anything.
bool checkCacheRoom(JobRun& job, const WorkingCopyPlan& copy)
{
    // An analysis that makes no private copy writes nothing of a size worth checking.
    if (job.analyze && !copy.input && !copy.sample && !copy.consensus)
        return true;
    const qint64 inputSize = QFileInfo(job.inputPath).size();
    const qint64 sampleSize = job.samplePath.isEmpty() ? 0 : QFileInfo(job.samplePath).size();
    const qint64 consensusSize = copy.consensusPath.isEmpty() ? 0 : QFileInfo(copy.consensusPath).size();
    // A repair holds its output (about the input's size) and, for a photo, a preview of about
    // the same size beside the sealed copies of both, and the private copies until sealing
    // starts; all with a margin that follows those sizes.
    const qint64 copies =
        (copy.input ? inputSize : 0) + (copy.sample ? sampleSize : 0) + (copy.consensus ? consensusSize : 0);
    const qint64 output = job.analyze ? 0 : std::max(inputSize, consensusSize);
    const qint64 written = output + (isImageSuffix(job.inputPath) ? output : 0);
    const qint64 required = job.analyze ? copies + inputSize + jobMargin(copies + inputSize)
                                        : copies + 2 * written + jobMargin(copies + written);
    const qint64 cacheNeed = std::max(copies + output, 2 * output);
    job.expectedCacheBytes = cacheNeed;
    // Older sessions no running instance holds make room for this one. A job larger than the
    // limit still runs: like an unsaved result, the running job is never what gets trimmed.
    if (!job.analyze && job.cacheLimitBytes > 0)
        trimCacheToLimit(std::max<qint64>(0, job.cacheLimitBytes - cacheNeed), QString());
    if (!enoughCacheSpace(job.taskDirectory, required))
        return failJob(job, uiTr("应用缓存磁盘空间不足；长路径工作副本和修复输出均已计入预检"));
    return true;
}

using WorkingCopier = std::function<bool(const QString& copy, UiText* error)>;

// One private copy in the work folder, named after `baseName`; a copy that cannot be made fails
// the job with `failure`.
bool makeWorkingCopy(JobRun& job, const QString& baseName, const QString& source, const UiText& failure,
                     const WorkingCopier& copier, QString* workingPath = nullptr)
{
    const QString copy = privateCopyPath(job.workDirectory, baseName, source);
    if (workingPath != nullptr)
        *workingPath = copy;
    UiText copyError;
    if (!copier(copy, &copyError))
        return failJob(job, copyFailure(failure, copyError));
    return true;
}

bool makeWorkingCopies(JobRun& job, const WorkingCopyPlan& copy)
{
    const auto copyOf = [&job](const QString& source) -> WorkingCopier {
        return [&job, source](const QString& destination, UiText* error) {
            return copyToPrivateWorkingCopy(source, destination, job.cancelled, error);
        };
    };
    job.workingInput = job.inputPath;
    if (copy.input
        && !makeWorkingCopy(job, QStringLiteral("input"), job.inputPath, uiTr("无法为 Windows 长路径创建私有工作副本"),
                            copyOf(job.inputPath), &job.workingInput))
        return false;
    job.workingSample = job.samplePath;
    if (copy.sample
        && !makeWorkingCopy(job, QStringLiteral("sample"), job.samplePath, uiTr("无法为长路径样本创建私有工作副本"),
                            copyOf(job.samplePath), &job.workingSample))
        return false;
    if (copy.consensus
        && !makeWorkingCopy(job, QStringLiteral("consensus"), copy.consensusPath,
                            uiTr("无法为同源一致副本创建短路径工作副本"),
                            [&job](const QString& destination, UiText* error) {
                                return copyAgreedCopyPrivately(job.consensus, destination, job.cancelled, error);
                            }))
        return false;
    return true;
}

// The user's own file is measured by the output check while the engine works, the same way
// the result will be, so the result can be compared with it. A file the decoders cannot read
// simply has no figures. The measurement is abandoned whenever the job ends before it is used.
class InputMeasurement {
public:
    InputMeasurement(const QString& workingInput, const std::function<bool()>& cancelled, bool start)
        : workingInput_(workingInput)
    {
        control_.cancelled = [this, cancelled] { return leaving_.load() || cancelled(); };
        if (!start)
            return;
        try {
            measuring_ = std::async(std::launch::async, [workingInput, this] {
                return OutputValidationService::measureInput(workingInput, control_);
            });
        } catch (const std::system_error&) {
            // No thread to spare: the input is measured when its figures are needed.
        }
    }
    InputMeasurement(const InputMeasurement&) = delete;
    InputMeasurement& operator=(const InputMeasurement&) = delete;
    // The measurement still running is told to stop before its end is awaited.
    ~InputMeasurement() { leaving_ = true; }

    const OutputValidationResult& figures()
    {
        if (!measured_) {
            result_ = measuring_.valid() ? measuring_.get()
                                         : OutputValidationService::measureInput(workingInput_, control_);
            measured_ = true;
        }
        return result_;
    }

private:
    QString workingInput_;
    std::atomic<bool> leaving_{false};
    ValidationControl control_;
    std::future<OutputValidationResult> measuring_;
    OutputValidationResult result_;
    bool measured_ = false;
};

// Copies beside the input that agree among themselves are no better than the user's own file
// when they hold less than it (identical copies of one cut download outvote the whole file):
// the repair then goes on with the user's file as if no copies had agreed.
bool setAsideThinnerCopies(JobRun& job, InputMeasurement& input)
{
    if (job.analyze || !job.consensus.found || job.cancelled())
        return true;
    ValidationControl copyControl;
    copyControl.cancelled = job.cancelled;
    const OutputValidationResult copy =
        OutputValidationService::measureInput(fromUtf8(job.consensus.best.path), copyControl);
    const ContentShortfall shortfall = findShortfall(input.figures().measure, copy.measure);
    if (job.cancelled())
        return false;
    if (shortfall.found) {
        job.consensus = {};
        if (!detectKind(job))
            return false;
        addWarning(job.result, uiTr("您文件旁有多个内容相同的副本，但它们比您选择的文件内容少（%1），因此未采用；已直接修复您选择的文件")
                                   .arg(shortfallText(shortfall)));
    }
    return true;
}

void runEngine(JobRun& job, ProgressBridge& bridge)
{
    job.request.input = data_repair::makeSourceInfo(job.workingInput.toStdString());
    if (!job.workingSample.isEmpty())
        job.request.sample = data_repair::makeSourceInfo(job.workingSample.toStdString());
    job.request.outputDirectory = job.workDirectory.toStdString();

    if (job.consensus.found) {
        const data_repair::RepairRequest consensusRequest = job.request;
        job.engine = job.analyze ? data_repair::analyzeConsensus(consensusRequest, job.consensus)
                                 : data_repair::restoreFromConsensus(consensusRequest, job.consensus, &bridge);
    } else {
        std::unique_ptr<data_repair::IFileRepairFactory> factory = makeFactory();
        job.engine = dispatchRepairEngine(*factory, job.kind, job.request, job.analyze, &bridge);
    }

    OperationResult& result = job.result;
    result.ok = job.engine.status.ok;
    result.error = engineErrorUserMessage(job.engine.status.message);
    takeEngineReport(result, job.engine);
    if (!job.consensus.found && (job.consensus.leftOutCount > 0 || !job.consensus.leftOut.empty()))
        addLeftOutCopies(result, job.consensus.leftOut, job.consensus.leftOutCount);
    // A quick repair that failed leaves the repair with a healthy sample to try, where there is one.
    if (!job.analyze && !result.ok && !job.consensus.found && job.request.mode != data_repair::Advanced
        && hasAdvancedRepair(job.kind))
        result.advancedRepairOffered = true;
}

// The analysis and the repair up to the engine's result: false when the job ended before the engine ran.
bool runToEngine(JobRun& job, ProgressBridge& bridge, std::optional<InputMeasurement>& inputMeasure)
{
    if (!readInput(job))
        return false;
    job.consensus = data_repair::findSiblingConsensus(job.inputPath.toStdString(), &bridge);
    if (job.cancelled())
        return false; // a stopped search found nothing; the kind is not worth detecting now
    if (!detectKind(job))
        return false;
    describeRequest(job);
    if (!openTaskFolder(job))
        return false;
    const WorkingCopyPlan copies = planWorkingCopies(job);
    if (job.cancelled() || !checkCacheRoom(job, copies) || !makeWorkingCopies(job, copies))
        return false;
    inputMeasure.emplace(job.workingInput, job.cancelled, !job.analyze);
    if (!setAsideThinnerCopies(job, *inputMeasure))
        return false;
    runEngine(job, bridge);
    return true;
}

// The engine's output taken as the result: its preview chosen, its warnings listed, and room
// made to seal it.
void takeOutput(JobRun& job)
{
    OperationResult& result = job.result;
    result.outputPath = fromUtf8(job.engine.output.path);
    result.previewPath = choosePreview(job.engine, result.outputPath);
    takeOutputWarnings(result, job.engine);
    checkRoomToSeal(result, job.workDirectory, job.taskDirectory, job.cacheLimitBytes, job.expectedCacheBytes);
}

// The output checked on its own by the check process.
void validateOutput(JobRun& job, ProgressBridge& bridge)
{
    OperationResult& result = job.result;
    bridge.beginStep(RepairStep::Validate, kRebuildEnd, kValidateEnd);
    ValidationControl control;
    control.cancelled = job.cancelled;
    control.progress = [&bridge](qint64 done, qint64 total) {
        bridge.report(static_cast<uint64_t>(std::max<qint64>(done, 0)),
                      static_cast<uint64_t>(std::max<qint64>(total, 1)));
    };
    const OutputValidationResult verdict = OutputValidationService::validateOutput(result.outputPath, control);
    result.validationMessage = verdict.message;
    result.formatValid = verdict.valid;
    result.outputContent = verdict.measure;
    // An image the engine extracted for the preview is decoded by the window: it is shown only
    // when the check process decoded it too, otherwise the output itself is the preview.
    if (result.previewPath != result.outputPath && !job.cancelled() &&
        !OutputValidationService::validateOutput(result.previewPath, control).valid)
        result.previewPath = result.outputPath;
    if (verdict.checkNotStarted) {
        fail(result, verdict.message);
    } else if (verdict.unverified && !job.consensus.found) {
        // Running out of the check's budget says nothing against the result: it is offered, said
        // to be unverified. A recording the check did not decode within its limits is not played
        // in the window (its decoders run there), only shown as data.
        result.unverified = true;
        if (job.kind == data_repair::Video || job.kind == data_repair::Audio)
            result.previewKindOverride = QStringLiteral("binary");
    } else if (!verdict.valid && !acceptCutPicture(result, job.engine, verdict)) {
        if (!job.consensus.found) {
            fail(result, uiTr("核心生成了输出，但独立格式验证未通过"));
        } else {
            // The agreed copy's bytes are the result even when they do not look like their suffix.
            result.previewKindOverride = QStringLiteral("binary");
            result.validationMessage =
                uiTr("同源副本已精确恢复；源基线与扩展名声明不匹配（%1），已切换为安全数据预览").arg(verdict.message);
            result.warnings.append(
                uiTr("格式完整性未通过，保存前请确认：结果保留恢复出的原始字节，不代表扩展名所声明的文件结构可用。"));
        }
    }
}

void sealOutput(JobRun& job, ProgressBridge& bridge)
{
    OperationResult& result = job.result;
    bridge.beginStep(RepairStep::Seal, kValidateEnd, 100);
    const QString plainPreview = result.previewPath;
    sealResult(result, job.taskDirectory, bridge);
    if (result.ok && !job.cancelled())
        result.decryptedPreviewPath = placePreview(job.taskDirectory, plainPreview, result.previewFileName);
    // The plain output and the private copies never outlive the sealing step.
    removeCacheEntry(job.workDirectory);
}

// A repair's steps after the engine: take, validate and compare its output, then seal it.
void finishRepair(JobRun& job, ProgressBridge& bridge, InputMeasurement& inputMeasure)
{
    if (repairGoesOn(job) && job.engine.outputWritten && !job.engine.output.path.empty())
        takeOutput(job);
    if (repairGoesOn(job) && !job.result.outputPath.isEmpty())
        validateOutput(job, bridge);
    // A result the check could not judge has no figures to hold against the input's: it says so.
    // Where another file followed the user's, the input's figures count that file too; the result
    // leaves it out on purpose and its warning names what was left out.
    if (repairGoesOn(job) && !job.result.outputPath.isEmpty() && !job.result.unverified && !leftOutFileAfter(job.engine))
        compareWithInput(job.result, inputMeasure.figures(), [&job] {
            return unchangedSoundInput(job.engine, job.workingInput, job.result.outputPath, job.cancelled);
        });
    if (!job.analyze && job.result.ok && !fileIdentity(job.inputPath).matches(job.result.inputIdentity)) {
        // Changed while the engine read it: the output mixes two files.
        job.result.inputChanged = true;
        fail(job.result, inputReplacedText());
    }
    if (repairGoesOn(job))
        sealOutput(job, bridge);
}

// The job's road up to its result; every step that reads or writes whole files asks the link
// whether to stop (runRepairOperation turns a stop into a cancelled result).
OperationResult runJobSteps(const std::shared_ptr<JobLink>& link, const QString& inputPath, const QString& samplePath,
                            const QString& sessionDirectory, bool analyze, const QString& mode,
                            const FileIdentity& analyzedInput, qint64 cacheLimitBytes)
{
    JobRun job;
    job.inputPath = inputPath;
    job.samplePath = samplePath;
    job.sessionDirectory = sessionDirectory;
    job.analyze = analyze;
    job.mode = mode;
    job.analyzedInput = analyzedInput;
    job.cacheLimitBytes = cacheLimitBytes;
    job.cancelled = [&link] { return link->isCancelRequested(); };
    job.result.analysisOnly = analyze;
    if (link->isCancelRequested())
        return job.result;
    ProgressBridge bridge(link);
    if (!analyze)
        bridge.beginStep(RepairStep::Rebuild, 0, kRebuildEnd);

    std::optional<InputMeasurement> inputMeasure;
    if (runToEngine(job, bridge, inputMeasure) && !analyze)
        finishRepair(job, bridge, *inputMeasure);
    return std::move(job.result);
}

} // namespace

OperationResult runRepairOperation(const std::shared_ptr<JobLink>& link, const QString& inputPath,
                                   const QString& samplePath, const QString& sessionDirectory, bool analyze,
                                   const QString& mode, const FileIdentity& analyzedInput, qint64 cacheLimitBytes)
{
    OperationResult result =
        runJobSteps(link, inputPath, samplePath, sessionDirectory, analyze, mode, analyzedInput, cacheLimitBytes);
    // However the road ended, a cancellation asked for meanwhile is what the user is told.
    if (link->isCancelRequested()) {
        result.cancelled = true;
        result.ok = false;
    }
    return result;
}

} // namespace olm::repair
