/*
 * Runs the GUI side of one repair workflow: the user picks an input and, if wanted, a sample, runs
 * an analysis, then a repair, previews the sealed result and saves or discards it. Each analysis
 * or repair calls runRepairOperation on the global thread pool through watcher_, and the
 * controller and the job share the JobLink for cancel requests and job bookkeeping.
 * onOperationFinished copies the job's plain-value result into the controller's fields and picks
 * the next state. Together, state_ and busy_ decide which actions are allowed: nothing starts
 * while busy_, and a repair needs an analysis that still stands. Task folders live in a session
 * created at construction, and they are dropped when a result is replaced, when the workflow is
 * reset, or at quit.
 */
#include "app/repair_workflow_controller.h"

#include "app/repair_job.h"
#include "services/settings_service.h"

#include "data_repair/engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

#define KORVEX_TR_CONTEXT "olm::repair::RepairWorkflowController"
#include "common/ui_tr.h"

namespace olm::repair {

namespace {

// Room the engine needs beside the output in the cache (the job's own estimate).
constexpr qint64 kCacheHeadroomBytes = 67108864;

// The highest severity among the findings (-1 when there are none).
int highestSeverity(const QVariantList& findings)
{
    // Starting at -1 makes an empty list come out below every severity, and a finding without
    // "severityCode" counts as 0 through toInt(). For example, codes 1, 3 and 2 give 3.
    int highest = -1;
    for (const QVariant& finding : findings)
        highest = std::max(highest, finding.toMap().value(QStringLiteral("severityCode")).toInt());
    return highest;
}

// QFileInfo::isFile() follows symbolic links, so a link to a regular file passes. Folders, devices
// and missing paths fail.
bool isExistingRegularFile(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isFile();
}

// A name whose bytes are not UTF-8 reaches us with the bytes replaced (by the dialog's listing or
// by the URL's decoding), so the file cannot be found under that name: say why, not "missing".
bool hasUnreadableName(const QUrl& url, const QString& path)
{
    // U+FFFD in the path means a decoder already replaced bytes it could not read.
    if (path.contains(QChar::ReplacementCharacter))
        return true;
    // Only a local-file URL carries a path whose raw bytes can be checked below.
    if (!url.isLocalFile())
        return false;
    // Turns the percent-encoded path back into raw bytes and sends them through UTF-8 and back.
    // Bytes that are not valid UTF-8 come back as U+FFFD, which encodes differently. For example,
    // a lone 0xE9 returns as EF BF BD, so the two sides differ.
    const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return QString::fromUtf8(bytes).toUtf8() != bytes;
}

} // namespace

// A local-file URL gives a native path. Any other URL stays as its text, and the callers'
// regular-file check then rejects it.
QString pathFromUrl(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

// Walks maps and lists recursively and turns every UiText into a string in the current language,
// so QML receives plain strings. Other values come back unchanged. Callers resolve at each read,
// so a language change shows up at the next read.
QVariant resolveUiTextVariant(const QVariant& value)
{
    if (value.metaType() == QMetaType::fromType<UiText>())
        return value.value<UiText>().toString();
    if (value.metaType() == QMetaType::fromType<QVariantMap>()) {
        QVariantMap map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it)
            it.value() = resolveUiTextVariant(it.value());
        return map;
    }
    if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        QVariantList list = value.toList();
        for (QVariant& element : list)
            element = resolveUiTextVariant(element);
        return list;
    }
    return value;
}

RepairWorkflowController::RepairWorkflowController(QObject* parent)
    : QObject(parent), status_(uiTr("请选择需要分析的文件"))
{
    // Texts are resolved when they are read, so on a language change it is enough to re-emit these
    // signals and the bindings fetch fresh strings.
    UiLanguageObserver::attachTo(this, [this] {
        emit resultChanged();
        emit statusChanged();
        emit inputChanged();
    });
    // Older sessions are swept before this controller's own session is created.
    sweepStaleSessions();
    session_ = SessionHandle::create();
    connect(&watcher_, &QFutureWatcher<OperationResult>::finished, this,
            &RepairWorkflowController::onOperationFinished);
    connect(&saveWatcher_, &QFutureWatcher<SaveOutcome>::finished, this, &RepairWorkflowController::onSaveFinished);
    connect(&previewWatcher_, &QFutureWatcher<PreviewOutcome>::finished, this,
            &RepairWorkflowController::onPreviewPrepared);
    // With a direct connection, shutdownSession runs while aboutToQuit is being emitted, not later
    // through the event loop. Without an application instance there is nothing to hook.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &RepairWorkflowController::shutdownSession,
                Qt::DirectConnection);
}

RepairWorkflowController::~RepairWorkflowController()
{
    // The watchers are then detached and given empty futures, so a job that ends after this point
    // cannot call slots on a destroyed controller.
    shutdownSession();
    watcher_.disconnect(this);
    watcher_.setFuture(QFuture<OperationResult>());
    saveWatcher_.disconnect(this);
    saveWatcher_.setFuture(QFuture<SaveOutcome>());
    previewWatcher_.disconnect(this);
    previewWatcher_.setFuture(QFuture<PreviewOutcome>());
}

QString RepairWorkflowController::inputName() const { return QFileInfo(inputPath_).fileName(); }

QString RepairWorkflowController::inputSizeText() const
{
    return formatByteSize(inputPath_.isEmpty() ? 0 : QFileInfo(inputPath_).size());
}

QString RepairWorkflowController::outputName() const
{
    // A result waiting in the cache is shown under the name it will be saved as, not under the
    // name of the engine's working file.
    if (hasUnsavedResult())
        return savedResultName();
    // If the job gave no plain output name, the name falls back to the file name of outputPath_.
    return outputName_.isEmpty() ? QFileInfo(outputPath_).fileName() : outputName_;
}

QString RepairWorkflowController::cacheFreeText() const
{
    // -1 marks free space that could not be measured (a storage that is invalid or not ready), and
    // it is shown as an empty text.
    return cacheFreeBytes_ < 0 ? QString() : formatByteSize(cacheFreeBytes_);
}

QString RepairWorkflowController::outputSizeText() const
{
    // Without a plain output name, the size is read from the file at outputPath_. Otherwise it is
    // the size the job reported for the engine's output, not the container's size.
    if (outputName_.isEmpty())
        return formatByteSize(outputPath_.isEmpty() ? 0 : QFileInfo(outputPath_).size());
    return formatByteSize(outputSize_);
}

QString RepairWorkflowController::previewKind() const
{
    // The checks run in order: no plain preview gives "none", then a kind chosen by the job, then
    // image suffixes, then the table by lowercase suffix. For example, "clip.MOV" gives "mov",
    // which maps to "video". Any other suffix gives "unsupported".
    if (decryptedPreviewPath_.isEmpty())
        return QStringLiteral("none");
    if (!previewKindOverride_.isEmpty())
        return previewKindOverride_;
    if (isImageSuffix(decryptedPreviewPath_))
        return QStringLiteral("image");
    static const QList<QPair<QStringList, QString>> kinds = {
        {{"mp4", "m4v", "mov", "wmv"}, QStringLiteral("video")},
        {{"mp3", "m4a", "ogg", "wav", "wma", "aac"}, QStringLiteral("audio")},
        {{"pdf"}, QStringLiteral("pdf")},
        {{"docx", "xlsx", "pptx"}, QStringLiteral("office")},
        {{"txt", "csv", "xml", "json", "rtf"}, QStringLiteral("text")},
        {{"raw"}, QStringLiteral("binary")},
    };
    const QString suffix = QFileInfo(decryptedPreviewPath_).suffix().toLower();
    for (const auto& [suffixes, kind] : kinds)
        if (suffixes.contains(suffix))
            return kind;
    return QStringLiteral("unsupported");
}

QUrl RepairWorkflowController::previewUrl() const { return QUrl::fromLocalFile(decryptedPreviewPath_); }

bool RepairWorkflowController::previewAvailable() const
{
    // The path must be set and the file must still exist on disk.
    return !decryptedPreviewPath_.isEmpty() && QFileInfo::exists(decryptedPreviewPath_);
}

// PreviewReady means a sealed result is waiting in the cache and has not been saved.
bool RepairWorkflowController::hasUnsavedResult() const { return state_ == WorkflowState::PreviewReady; }
bool RepairWorkflowController::saved() const { return state_ == WorkflowState::Saved; }
bool RepairWorkflowController::canAnalyze() const { return !busy_ && !inputPath_.isEmpty(); }
bool RepairWorkflowController::canRepair() const { return !busy_ && analysisStands(); }

// A repair the user stopped leaves the analysis it started from standing: the same repair (with
// the same sample) can start again without a new analysis. A stopped analysis leaves none.
bool RepairWorkflowController::analysisStands() const
{
    return state_ == WorkflowState::AnalysisCompleted || (state_ == WorkflowState::Cancelled && analyzedInput_.valid);
}

bool RepairWorkflowController::canSave() const
{
    // A result path is also needed, because saving has nothing to copy without it.
    return !busy_ && state_ == WorkflowState::PreviewReady && !outputPath_.isEmpty();
}

QVariantList RepairWorkflowController::findings() const { return resolveUiTextVariant(findings_).toList(); }
QVariantList RepairWorkflowController::actions() const { return resolveUiTextVariant(actions_).toList(); }

QStringList RepairWorkflowController::warnings() const
{
    QStringList texts;
    texts.reserve(warnings_.size());
    for (const UiText& warning : warnings_)
        texts.append(warning.toString());
    return texts;
}

void RepairWorkflowController::selectInput(const QUrl& url)
{
    // Selections are ignored while a job runs, because the job holds copies of the current paths.
    if (busy_)
        return;
    const QString path = pathFromUrl(url);
    // A valid pick replaces the input and drops the sample, the old task folder and every result
    // field, including the analysis.
    if (isExistingRegularFile(path)) {
        inputPath_ = QFileInfo(path).absoluteFilePath();
        samplePath_.clear();
        removeTaskDirectory();
        clearResult();
        setState(WorkflowState::FileSelected);
        setStatus(uiTr("已选择 %1；原文件将保持只读").arg(QFileInfo(path).fileName()));
        emit inputChanged();
        return;
    }
    // An unsaved result stays saveable (and guarded at quit) when a wrong file is dropped on it.
    if (state_ != WorkflowState::PreviewReady)
        setState(WorkflowState::Failed);
    setStatus(hasUnreadableName(url, path) ? uiTr("所选文件的名称包含无法识别的字符；请重命名文件后再试")
                                           : uiTr("所选文件不存在或不是普通文件"));
}

void RepairWorkflowController::selectSample(const QUrl& url)
{
    if (busy_)
        return;
    const QString path = pathFromUrl(url);
    if (!isExistingRegularFile(path)) {
        setStatus(hasUnreadableName(url, path) ? uiTr("所选样本文件的名称包含无法识别的字符；请重命名文件后再试")
                                               : uiTr("所选样本文件不存在或不是普通文件"));
        return;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // The sample is compared with the input by absolute path.
    if (absolute == inputPath_) {
        setStatus(uiTr("样本文件不能与待修复文件相同"));
        return;
    }
    // Re-analysis happens only when an input exists and the flow is past an analysis. PreviewReady
    // is left out, so an unsaved result is not thrown away by picking a sample.
    const bool reanalyze = !inputPath_.isEmpty() && (state_ == WorkflowState::Failed || state_ == WorkflowState::Cancelled
                                                     || state_ == WorkflowState::AnalysisCompleted);
    samplePath_ = absolute;
    setStatus(uiTr("已选择样本文件：%1").arg(QFileInfo(path).fileName()));
    emit inputChanged();
    if (reanalyze) {
        setState(WorkflowState::FileSelected);
        analyze();
    }
}

void RepairWorkflowController::clearSample()
{
    if (busy_ || samplePath_.isEmpty())
        return;
    // A new analysis follows only when the old one still stands. A sample removed before any
    // analysis just changes the selection.
    const bool reanalyze = !inputPath_.isEmpty() && analysisStands();
    samplePath_.clear();
    setStatus(uiTr("已移除样本文件"));
    emit inputChanged();
    if (reanalyze) {
        setState(WorkflowState::FileSelected);
        analyze();
    }
}

void RepairWorkflowController::analyze() { start(true, QStringLiteral("analyze")); }

void RepairWorkflowController::repair(const QString& mode) { start(false, mode); }

void RepairWorkflowController::start(bool analyze, const QString& mode)
{
    // An analysis needs an input and no running job. A repair needs canRepair(), which also needs
    // a standing analysis.
    if (analyze && (busy_ || inputPath_.isEmpty()))
        return;
    if (!analyze && !canRepair()) {
        setStatus(uiTr("请先完成分析，再启动修复"));
        return;
    }
    // The cancel flag left over from the previous job is cleared before the new job can read it.
    link_->setCancelRequested(false);
    repairFailed_ = false;
    busy_ = true;
    emit busyChanged();
    emit stateChanged();
    setProgress(0);
    // Every job starts its step display at Rebuild. applyProgress moves it forward only while
    // repairing.
    if (repairStep_ != RepairStep::Rebuild) {
        repairStep_ = RepairStep::Rebuild;
        emit progressChanged();
    }
    if (!analyze) {
        // What the progress page shows about the cache's disk: its free space now, against about
        // twice the output (the plain file beside its sealed copy), as the job itself checks.
        const QStorageInfo storage(session_.directory());
        // When the cache's storage cannot be queried, -1 is stored, and the page shows no
        // free-space figure.
        cacheFreeBytes_ = storage.isValid() && storage.isReady() ? storage.bytesAvailable() : -1;
        // For example, a 100 MiB input gives 2 × (100 + 64) = 328 MiB, because kCacheHeadroomBytes
        // is 64 MiB.
        cacheNeedBytes_ = 2 * (QFileInfo(inputPath_).size() + kCacheHeadroomBytes);
        emit progressChanged();
    }
    setState(analyze ? WorkflowState::Analyzing : WorkflowState::Repairing);
    setStatus(analyze ? uiTr("正在只读分析文件结构…") : uiTr("正在私有缓存中生成修复结果…"));

    // The job captures copies of these values, so it never reads controller fields from the pool
    // thread.
    const QString input = inputPath_;
    const QString sample = samplePath_;
    const QString session = session_.directory();
    const FileIdentity analyzedInput = analyzedInput_;
    const std::shared_ptr<JobLink> link = link_;
    // The stored setting is in MiB. A stored 0 gives 0 bytes, which runRepairOperation treats as
    // no limit.
    const qint64 cacheLimitBytes = qint64(SettingsService::storedCacheLimitMb()) * 1048576;
    // jobStarted runs on the GUI thread before the task is queued, and jobReturned runs on the
    // pool thread right after the job. The link therefore knows when the job is out, even if the
    // controller has gone by then.
    link->jobStarted();
    watcher_.setFuture(QtConcurrent::run(QThreadPool::globalInstance(), [link, input, sample, session, analyze, mode,
                                                                         analyzedInput, cacheLimitBytes] {
        OperationResult result =
            runRepairOperation(link, input, sample, session, analyze, mode, analyzedInput, cacheLimitBytes);
        link->jobReturned();
        return result;
    }));
}

void RepairWorkflowController::cancel()
{
    if (!busy_)
        return;
    // This only raises the flag. The job stops at its next check, and onOperationFinished then
    // sets the Cancelled state.
    link_->setCancelRequested(true);
    setStatus(uiTr("正在安全取消…"));
}

void RepairWorkflowController::applyProgress(int percent, int step)
{
    // A step change is taken only while repairing. An analysis or a save keeps the step it has.
    if (repairStep_ != step && state_ == WorkflowState::Repairing) {
        repairStep_ = step;
        emit progressChanged();
    }
    // The percent is clamped, so for example 130 is shown as 100 and -5 as 0.
    setProgress(qBound(0, percent, 100));
    // Progress that was posted before the engine saw the flag must not hide the cancel feedback.
    if (link_->isCancelRequested())
        return;
    // Progress that arrives while PreviewReady and busy can only come from a save.
    if (state_ == WorkflowState::PreviewReady && busy_)
        setStatus(uiTr("正在保存修复结果…（%1%）").arg(progress_));
    else if (state_ == WorkflowState::Analyzing)
        setStatus(uiTr("正在只读分析文件结构…"));
    else if (state_ == WorkflowState::Repairing && repairStep_ == RepairStep::Validate)
        setStatus(uiTr("正在独立验证修复结果…"));
    else if (state_ == WorkflowState::Repairing && repairStep_ == RepairStep::Seal)
        setStatus(uiTr("正在加密封存修复结果…"));
    else if (state_ == WorkflowState::Repairing)
        setStatus(uiTr("正在私有缓存中生成修复结果…"));
}

void RepairWorkflowController::onOperationFinished()
{
    // A future that yields no result gives a default OperationResult. It counts as a failed repair
    // and shows the generic failure text.
    const OperationResult result = watcher_.future().resultCount() > 0 ? watcher_.result() : OperationResult();
    busy_ = false;
    emit busyChanged();

    // A repair that failed or was stopped leaves the analysis it started from on the page: its
    // category and findings are what the user decides the next step on.
    const bool repairWithoutResult = !result.analysisOnly && (!result.ok || result.cancelled);
    if (!repairWithoutResult) {
        category_ = result.category;
        findings_ = result.findings;
        warnings_ = result.warnings;
    }
    actions_ = result.actions;
    validationMessage_ = result.validationMessage;
    previewKindOverride_ = result.previewKindOverride;
    formatValid_ = result.formatValid;
    unverified_ = result.unverified;
    contentLoss_ = result.contentLoss;
    inputContent_ = result.inputContent;
    outputContent_ = result.outputContent;
    if (result.advancedRepairOffered && !result.cancelled)
        setSampleRequired(true);
    // Only an analysis sets sampleRequired_ directly. A repair can only turn it on, through
    // advancedRepairOffered.
    if (result.analysisOnly) {
        setSampleRequired(result.sampleRequired && !result.cancelled);
        // Notes (information findings) are no damage: a file with notes only is called sound.
        repairability_ = !result.ok || result.cancelled ? uiTr("分析未完成")
                         : sampleRequired_             ? uiTr("需要同设备、同格式的正常样本才能修复")
                         : highestSeverity(findings_) >= data_repair::Warning ? uiTr("检测到可尝试修复的问题")
                                                                               : uiTr("未发现需要修复的损坏");
    }

    // Must run before taskDirectory_ is overwritten, because it discards the "preview" folder of
    // the old task.
    removeDecryptedPreview();
    outputPath_ = result.outputPath;
    previewPath_ = result.previewPath;
    outputName_ = result.outputName;
    previewFileName_ = result.previewFileName;
    outputSize_ = result.outputSize;
    taskDirectory_ = result.taskDirectory;
    resultSeal_ = result.resultSeal;
    previewSeal_ = result.previewSeal;
    // The job set the preview up off the GUI thread; a copy it could not place is decrypted here.
    decryptedPreviewPath_ = result.ok && !result.cancelled && !result.analysisOnly ? result.decryptedPreviewPath : QString();
    // Only an analysis replaces analyzedInput_. A repair keeps it, so a stopped or failed repair
    // still leaves the analysis to start from.
    if (result.analysisOnly)
        analyzedInput_ = result.ok && !result.cancelled ? result.inputIdentity : FileIdentity();
    jobInput_ = result.inputIdentity;

    if (result.cancelled) {
        setState(WorkflowState::Cancelled);
        setStatus(uiTr("任务已取消，原文件未被修改"));
    } else if (result.inputChanged) {
        // The analysis was of another file: it no longer stands, and the file is analysed anew.
        analyzedInput_ = FileIdentity();
        removeTaskDirectory();
        clearResult();
        setState(WorkflowState::FileSelected);
        setStatus(result.error);
    } else if (!result.ok) {
        // Only a repair sets repairFailed_. A failed analysis leaves it false.
        repairFailed_ = !result.analysisOnly;
        setState(WorkflowState::Failed);
        const UiText reason = result.error.toString().isEmpty() ? uiTr("操作失败") : result.error;
        // A failed repair says what failed and what can be tried next.
        if (result.analysisOnly)
            setStatus(reason);
        else if (!samplePath_.isEmpty())
            setStatus(uiTr("修复未成功：%1。原文件未被修改；可以换用另一个同设备、同格式的正常样本后再试。").arg(reason));
        else if (sampleRequired_)
            setStatus(uiTr("修复未成功：%1。原文件未被修改；可以进入高级修复，选择同设备、同格式的正常样本后再试。").arg(reason));
        else
            setStatus(uiTr("修复未成功：%1。原文件未被修改；可以重新分析后再试，或从备份中取回此文件。").arg(reason));
    } else if (result.analysisOnly) {
        setState(WorkflowState::AnalysisCompleted);
        setStatus(sampleRequired_ ? uiTr("文件关键头部已缺失，请进入高级修复并选择兼容的正常样本")
                                  : uiTr("分析完成，可以在私有缓存中尝试修复"));
    } else {
        UiText error;
        // On success the method returns early and skips removeTaskDirectory, so the sealed result
        // stays in its task folder for saving.
        if (preparePreviewFile(&error)) {
            setProgress(100);
            setState(WorkflowState::PreviewReady);
            setStatus(!contentLoss_.isEmpty() ? uiTr("修复结果比您的原文件内容少，请保留原文件；结果仅供预览")
                      : formatValid_          ? uiTr("修复完成并通过独立验证；结果可预览但尚未保存")
                      : result.unverified     ? uiTr("修复完成，但结果无法在限制范围内完整验证；结果可预览但尚未保存")
                                              : uiTr("同源数据已恢复；格式声明异常，结果可安全预览但尚未保存"));
            emit resultChanged();
            emit stateChanged();
            return;
        }
        repairFailed_ = true;
        setState(WorkflowState::Failed);
        setStatus(uiTr("修复结果已加密，但无法生成受控预览：%1").arg(error));
    }
    // Every other outcome drops the task folder, since nothing in it will be saved.
    removeTaskDirectory();
    emit resultChanged();
    emit stateChanged();
}

void RepairWorkflowController::discardUnsavedResult()
{
    if (busy_ || state_ != WorkflowState::PreviewReady)
        return;
    // clearRepairOutput keeps analyzedInput_ and the findings, so AnalysisCompleted is true again
    // and a new repair can start at once.
    removeTaskDirectory();
    clearRepairOutput();
    setState(WorkflowState::AnalysisCompleted);
    setStatus(uiTr("已丢弃未保存结果，可以重新选择修复方式"));
    emit resultChanged();
}

void RepairWorkflowController::reset()
{
    if (busy_)
        return;
    removeTaskDirectory();
    inputPath_.clear();
    samplePath_.clear();
    clearResult();
    setState(WorkflowState::Idle);
    setStatus(uiTr("请选择需要分析的文件"));
    emit inputChanged();
}

void RepairWorkflowController::repairAgain()
{
    if (busy_)
        return;
    // If the input has vanished or is no longer a regular file, the workflow goes back to the
    // start instead of analysing.
    if (!isExistingRegularFile(inputPath_)) {
        reset();
        return;
    }
    removeTaskDirectory();
    clearResult();
    setState(WorkflowState::FileSelected);
    emit inputChanged();
    analyze();
}

void RepairWorkflowController::setState(const QString& state)
{
    if (state_ == state)
        return;
    state_ = state;
    emit stateChanged();
}

void RepairWorkflowController::setStatus(const UiText& status)
{
    // The new UiText is always stored, but the signal fires only when the displayed text in the
    // current language changes.
    const bool changed = status_.toString() != status.toString();
    status_ = status;
    if (changed)
        emit statusChanged();
}

void RepairWorkflowController::setProgress(int value)
{
    if (progress_ == value)
        return;
    progress_ = value;
    emit progressChanged();
}

void RepairWorkflowController::clearRepairOutput()
{
    // Clears only what a repair produced. The analysis fields (category, findings, warnings,
    // analyzedInput_) are left to clearResult.
    resultSeal_ = {};
    previewSeal_ = {};
    outputPath_.clear();
    decryptedPreviewPath_.clear();
    previewPath_.clear();
    outputName_.clear();
    previewFileName_.clear();
    outputSize_ = 0;
    previewKindOverride_.clear();
    formatValid_ = false;
    unverified_ = false;
    validationMessage_.clear();
    contentLoss_ = UiText();
    inputContent_ = ContentMeasure();
    outputContent_ = ContentMeasure();
    actions_.clear();
}

void RepairWorkflowController::setSampleRequired(bool required)
{
    if (sampleRequired_ == required)
        return;
    sampleRequired_ = required;
    emit sampleRequiredChanged();
}

void RepairWorkflowController::clearResult()
{
    // Clears everything clearRepairOutput clears, plus the analysis. No repair can start
    // afterwards until a new analysis runs.
    clearRepairOutput();
    analyzedInput_ = FileIdentity();
    jobInput_ = FileIdentity();
    setSampleRequired(false);
    category_.clear();
    repairability_.clear();
    findings_.clear();
    warnings_.clear();
    setProgress(0);
    emit resultChanged();
}

void RepairWorkflowController::removeDecryptedPreview()
{
    // A preview still being decrypted is stopped; its outcome is then thrown away.
    if (previewStop_) {
        // The flag is shared with the decrypting task, which sees true and stops. Dropping the
        // pointer here means a later preview gets a fresh flag.
        previewStop_->store(true);
        previewStop_.reset();
    }
    // The path is cleared, and the change signalled, only when a repair result is present
    // (PreviewReady or a preview container).
    if ((state_ == WorkflowState::PreviewReady || !previewPath_.isEmpty()) && !decryptedPreviewPath_.isEmpty()) {
        decryptedPreviewPath_.clear();
        emit resultChanged();
    }
    // Off the GUI thread: a decrypted preview or a sealed result can be gigabytes.
    if (!taskDirectory_.isEmpty())
        discardCacheEntry(QDir(taskDirectory_).filePath(QStringLiteral("preview")));
}

void RepairWorkflowController::removeTaskDirectory()
{
    removeDecryptedPreview();
    // Only folders inside the repair output area are discarded, so a stray path cannot send the
    // deletion elsewhere.
    if (!taskDirectory_.isEmpty() && isInsideRepairOutput(taskDirectory_))
        discardCacheEntry(taskDirectory_);
    taskDirectory_.clear();
}

void RepairWorkflowController::shutdownSession()
{
    // A running job is not waited for (quitting never freezes the window): it stops at its next
    // check and removes the session, which it keeps locked until then, once it has returned.
    link_->setCancelRequested(true);
    removeTaskDirectory();
    // When abandon() does not take the session (it returns false), the controller releases the
    // session itself. Emptying session_ afterwards makes a second call, from the destructor after
    // aboutToQuit, find nothing to release.
    if (!link_->abandon(session_))
        session_.release();
    session_ = SessionHandle();
}

RepairOperationResult runRepairOperation(RepairWorkflowController* controller, const QString& inputPath,
                                         const QString& samplePath, const QString& sessionDirectory, bool analyze,
                                         const QString& mode, const FileIdentity& analyzedInput)
{
    // The cache limit a started job gets: the user's stored setting.
    return runRepairOperation(controller->jobLink(), inputPath, samplePath, sessionDirectory, analyze, mode,
                              analyzedInput, qint64(SettingsService::storedCacheLimitMb()) * 1048576);
}

} // namespace olm::repair
