/*
 * Implements the QML-facing settings object by putting the members' work behind one interface. The
 * constructor routes the signals of the cache upkeep, diagnostics, feedback and legal members into
 * this object's own signals, then loads the settings and starts the first size measurements. Each
 * preference setter follows the same path: validate the input, return early when nothing changes,
 * update preferences_, write it through store_, emit the change signals, and report through
 * setSavedStatus. That last step shows the store's error instead of the success text whenever the
 * write failed. Cache, diagnostics, legal and feedback calls pass straight through, adding the
 * current limit or language where one is needed.
 */
#include "services/settings_service.h"

#define KORVEX_TR_CONTEXT "olm::repair::SettingsService"
#include "common/ui_tr.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace olm::repair {

namespace {

// False for a missing path, a file or a read-only folder; an empty path does not exist, so it is
// false too.
bool isWritableDirectory(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isDir() && info.isWritable();
}

} // namespace

// The connections come first so that statuses and size changes reported by the refreshes below
// already reach QML. Loading comes before the refreshes so that diagnostic events from cache_ are
// filtered by the stored diagnostics switch, not the default.
SettingsService::SettingsService(QObject* parent) : QObject(parent)
{
    connect(&cache_, &CacheUpkeep::cacheChanged, this, &SettingsService::cacheChanged);
    connect(&cache_, &CacheUpkeep::statusReported, this, &SettingsService::setStatus);
    connect(&cache_, &CacheUpkeep::diagnosticEvent, this, &SettingsService::recordDiagnosticEvent);
    connect(&diagnostics_, &DiagnosticsRecorder::sizeTextChanged, this, &SettingsService::diagnosticsChanged);
    connect(&feedback_, &FeedbackSender::busyChanged, this, &SettingsService::feedbackBusyChanged);
    connect(&feedback_, &FeedbackSender::finished, this, &SettingsService::feedbackFinished);
    connect(&legal_, &LegalDocuments::documentChanged, this, &SettingsService::legalDocumentChanged);
    UiLanguageObserver::attachTo(this, [this] { onUiLanguageChanged(); });
    loadSettings();
    refreshCacheSize();
    diagnostics_.refreshSize();
}

SettingsService::~SettingsService() = default;

const QStringList& SettingsService::supportedLanguageCodes() { return PreferenceStore::supportedLanguageCodes(); }

QString SettingsService::languageDisplayName(const QString& code)
{
    // Built on the first call and kept; each name is written in its own language, not the current
    // one.
    static const QHash<QString, QString> names = {
        {QStringLiteral("zh-CN"), QStringLiteral("简体中文")}, {QStringLiteral("zh-TW"), QStringLiteral("繁體中文")},
        {QStringLiteral("en-US"), QStringLiteral("English")}, {QStringLiteral("de-DE"), QStringLiteral("Deutsch")},
        {QStringLiteral("fr-FR"), QStringLiteral("Français")}, {QStringLiteral("it-IT"), QStringLiteral("Italiano")},
        {QStringLiteral("ja-JP"), QStringLiteral("日本語")}, {QStringLiteral("es-ES"), QStringLiteral("Español")},
    };
    return names.value(code, code);
}

QString SettingsService::installerLanguageFilePath() { return PreferenceStore::installerLanguageFilePath(); }

void SettingsService::onUiLanguageChanged()
{
    // The notices exist per language; the other documents' translated parts are evaluated at each
    // read, so announcing them is enough.
    legal_.reloadForLanguage(preferences_.language);
    // status_ is unchanged, but status() renders it in the new language, so readers must re-read
    // it.
    emit legalDocumentChanged();
    emit statusChanged();
}

int SettingsService::storedCacheLimitMb() { return PreferenceStore::storedCacheLimitMb(); }

void SettingsService::loadSettings()
{
    // The loaded values are written back at once, so a store that cannot be written shows its
    // error as the status before the user changes anything.
    store_.load(preferences_);
    if (!saveSettings())
        setStatus(store_.error());
}

bool SettingsService::saveSettings() { return store_.save(preferences_); }

void SettingsService::setSavedStatus(const UiText& status)
{
    // For example, a successful change whose write failed shows store_.error() instead of its
    // confirmation text.
    setStatus(store_.error().isEmpty() ? status : store_.error());
}

void SettingsService::setStatus(const UiText& status)
{
    // Compares the rendered text, so setting the same message again emits nothing.
    const QString before = status_.toString();
    status_ = status;
    if (status_.toString() != before)
        emit statusChanged();
}

QString SettingsService::status() const
{
    const QString text = status_.toString();
    if (!text.isEmpty())
        return text;
    // Shown whenever no action has set a status yet, or the status was set to an empty text.
    return uiTr("设置仅保存在当前用户配置目录").toString();
}

void SettingsService::setLanguage(const QString& language)
{
    // Surrounding spaces are ignored, so " ja-JP" is accepted as "ja-JP"; the error message quotes
    // the input as given.
    const QString code = language.trimmed();
    if (!supportedLanguageCodes().contains(code)) {
        setStatus(uiTr("不支持的界面语言：%1").arg(language));
        return;
    }
    // Choosing the current language saves nothing, emits nothing and leaves the status as it was.
    if (code == preferences_.language)
        return;
    preferences_.language = code;
    // The write's result is not checked here; setSavedStatus reads store_.error() afterwards
    // instead.
    saveSettings();
    emit languageChanged(preferences_.language);
    emit settingsChanged();
    setSavedStatus(uiTr("界面语言已切换为 %1").arg(languageDisplayName(preferences_.language)));
}

void SettingsService::setTheme(const QString& theme)
{
    // Any value other than the light theme is refused with a status, and the stored theme stays.
    if (theme != Preferences::kLightTheme) {
        setStatus(uiTr("当前发行包仅提供经过验收的浅色主题"));
        return;
    }
    if (theme == preferences_.theme)
        return;
    preferences_.theme = theme;
    saveSettings();
    emit settingsChanged();
    setSavedStatus(uiTr("浅色主题已应用"));
}

void SettingsService::setDefaultSaveBehavior(const QString& behavior)
{
    // Unknown behaviours and the current one are ignored without any status.
    if ((behavior != Preferences::kAskBehavior && behavior != Preferences::kLastBehavior)
        || behavior == preferences_.defaultSaveBehavior)
        return;
    preferences_.defaultSaveBehavior = behavior;
    saveSettings();
    emit settingsChanged();
    setSavedStatus(behavior == Preferences::kLastBehavior ? uiTr("保存时将优先使用上次选择的有效目录")
                                        : uiTr("保存时将始终询问目标目录"));
}

void SettingsService::setCacheLimitMb(int limitMb)
{
    // An out-of-range request is clamped first, so a request that clamps to the current limit
    // changes nothing.
    const int clamped = PreferenceStore::clampCacheLimit(limitMb);
    if (clamped == preferences_.cacheLimitMb)
        return;
    preferences_.cacheLimitMb = clamped;
    saveSettings();
    emit settingsChanged();
    setSavedStatus(uiTr("临时修复缓存上限已设置为 %1 MB").arg(preferences_.cacheLimitMb));
}

void SettingsService::setOpenAfterSave(bool enabled)
{
    if (enabled == preferences_.openAfterSave)
        return;
    preferences_.openAfterSave = enabled;
    saveSettings();
    emit settingsChanged();
    setSavedStatus(enabled ? uiTr("保存成功后将在系统文件管理器中定位结果") : uiTr("保存成功后不再自动定位结果"));
}

void SettingsService::setDiagnosticsEnabled(bool enabled)
{
    if (enabled == preferences_.diagnosticsEnabled)
        return;
    // The flag must be true before the event is recorded, because recordDiagnosticEvent drops
    // events while diagnostics are off.
    if (enabled) {
        preferences_.diagnosticsEnabled = true;
        saveSettings();
        emit settingsChanged();
        // The log starts with the switch itself.
        recordDiagnosticEvent(QStringLiteral("diagnostics.enabled"));
        setSavedStatus(uiTr("已启用本地匿名诊断日志；日志不会自动上传"));
        return;
    }
    // Recorded while still enabled, so the switch is the log's last line.
    recordDiagnosticEvent(QStringLiteral("diagnostics.disabled"));
    preferences_.diagnosticsEnabled = false;
    saveSettings();
    emit settingsChanged();
    setSavedStatus(uiTr("已关闭本地匿名诊断日志"));
}

QUrl SettingsService::lastSaveDirectoryUrl() const
{
    // An empty path gives an empty URL rather than a file URL for "".
    if (preferences_.lastSaveDirectory.isEmpty())
        return {};
    return QUrl::fromLocalFile(preferences_.lastSaveDirectory);
}

bool SettingsService::lastSaveDirectoryAvailable() const
{
    return !preferences_.lastSaveDirectory.isEmpty() && isWritableDirectory(preferences_.lastSaveDirectory);
}

QString SettingsService::applicationVersion() const { return QCoreApplication::applicationVersion(); }

bool SettingsService::rememberSaveDirectory(const QUrl& directoryUrl)
{
    // A non-file URL is used as its plain text, so a bare path string still works;
    // isWritableDirectory then decides.
    const QString path = directoryUrl.isLocalFile() ? directoryUrl.toLocalFile() : directoryUrl.toString();
    if (path.isEmpty() || !isWritableDirectory(path)) {
        setStatus(uiTr("未记住保存目录：目录不存在或不可写"));
        return false;
    }
    // Stored absolute and cleaned, for example "/data/a/../b/" becomes "/data/b".
    preferences_.lastSaveDirectory = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    saveSettings();
    emit settingsChanged();
    setSavedStatus(uiTr("已记住保存目录：%1").arg(QDir::toNativeSeparators(preferences_.lastSaveDirectory)));
    return true;
}

void SettingsService::resetDefaults()
{
    // Read before the reset, so languageChanged fires only when the reset actually changes the
    // language.
    const bool languageWasDefault = preferences_.language == Preferences::kDefaultLanguage;
    preferences_ = Preferences();
    store_.forgetStoredValues(); // a reset writes every key, whatever another copy stored meanwhile
    saveSettings();
    if (!languageWasDefault)
        emit languageChanged(preferences_.language);
    emit settingsChanged();
    setSavedStatus(uiTr("已恢复默认设置；现有缓存和诊断文件未被删除"));
}

// --- Cache trimming and expiry -------------------------------------------------------------

bool SettingsService::waitForCacheWork(int timeoutMs) { return cache_.waitForCacheWork(timeoutMs); }

void SettingsService::refreshCacheSize() { cache_.refreshCacheSize(); }

void SettingsService::enforceCacheLimit(const QString& protectedFilePath)
{
    // Passes the limit in force now; a later limit change does not trim by itself.
    cache_.enforceCacheLimit(preferences_.cacheLimitMb, protectedFilePath);
}

void SettingsService::clearExpiredCache(const QString& protectedFilePath)
{
    cache_.clearExpiredCache(protectedFilePath);
}

// --- Diagnostics log -----------------------------------------------------------------------

QString SettingsService::diagnosticsPath() const { return diagnostics_.path(); }

void SettingsService::recordDiagnosticEvent(const QString& eventName)
{
    // While diagnostics are off, events from cache_ and from QML are dropped rather than queued.
    if (!preferences_.diagnosticsEnabled)
        return;
    diagnostics_.record(eventName);
}

void SettingsService::clearDiagnosticData()
{
    // Clears the log whether diagnostics are on or off, and reports either outcome.
    const bool cleared = diagnostics_.clear();
    setStatus(cleared ? uiTr("本地匿名诊断日志已清除") : uiTr("无法清除本地诊断日志，请稍后重试"));
}

// --- Legal texts ---------------------------------------------------------------------------

QString SettingsService::licenseFilePath(const QString& name) { return LegalDocuments::licenseFilePath(name); }

QString SettingsService::readLegalFile(const QString& path) { return LegalDocuments::readLegalFile(path); }

void SettingsService::showThirdPartyNotices()
{
    // Only the notices take the language; the other two documents are loaded the same way for
    // every language.
    legal_.showThirdPartyNotices(preferences_.language);
    emit legalDocumentRequested();
}

void SettingsService::showLgplLicense()
{
    legal_.showLgplLicense();
    emit legalDocumentRequested();
}

void SettingsService::showQtSourceInstructions()
{
    legal_.showQtSourceInstructions();
    emit legalDocumentRequested();
}

// --- Feedback ------------------------------------------------------------------------------

QString SettingsService::feedbackSystemInfo() const { return FeedbackSender::systemInfo(preferences_.language); }

bool SettingsService::copyFeedback(const QString& text) { return feedback_.copy(text); }

bool SettingsService::saveFeedback(const QUrl& destination, const QString& text)
{
    return feedback_.save(destination, text);
}

QUrl SettingsService::feedbackEndpoint(const QUrl& apiBase) { return FeedbackSender::feedbackEndpoint(apiBase); }

void SettingsService::submitFeedback(const QUrl& apiBase, const QString& message, bool includeSystem)
{
    // The current language goes with the report; busy state and outcome arrive through the
    // forwarded signals.
    feedback_.submit(apiBase, message, includeSystem, preferences_.language);
}

} // namespace olm::repair
