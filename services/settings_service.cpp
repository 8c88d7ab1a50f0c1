#include "services/settings_service.h"

#define KORVEX_TR_CONTEXT "olm::repair::SettingsService"
#include "common/ui_tr.h"

#include "common/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSettings>

#include <algorithm>

namespace olm::repair {

namespace {

const QString kDefaultLanguage = QStringLiteral("zh-CN");
const QString kLightTheme = QStringLiteral("light");
const QString kAskBehavior = QStringLiteral("ask");
const QString kLastBehavior = QStringLiteral("last");

const QString kLanguageKey = QStringLiteral("ui/language");
const QString kThemeKey = QStringLiteral("ui/theme");
const QString kSaveBehaviorKey = QStringLiteral("files/defaultSaveBehavior");
const QString kCacheLimitKey = QStringLiteral("cache/limitMb");
const QString kOpenAfterSaveKey = QStringLiteral("files/openAfterSave");
const QString kDiagnosticsKey = QStringLiteral("privacy/diagnosticsEnabled");
const QString kLastSaveDirectoryKey = QStringLiteral("files/lastSaveDirectory");
const QString kBookmarkKey = QStringLiteral("files/lastSaveDirectoryBookmark");
const QString kInstallerRevisionKey = QStringLiteral("ui/installerRevision");

int clampCacheLimit(int limitMb)
{
    return std::clamp(limitMb, SettingsService::kMinimumCacheLimitMb, SettingsService::kMaximumCacheLimitMb);
}

// A stored switch is taken only when it is one: a bool, the text "true"/"false" (as an INI store
// holds it) or the number 0/1. Anything else ("maybe", a byte array) keeps the default, where a
// plain toBool() would read every non-empty text as true.
bool storedBool(const QVariant& value, bool fallback)
{
    switch (value.typeId()) {
    case QMetaType::Bool: return value.toBool();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        const qlonglong number = value.toLongLong();
        return number == 0 || number == 1 ? number == 1 : fallback;
    }
    case QMetaType::QString: {
        const QString text = value.toString().trimmed().toLower();
        if (text == QLatin1String("true") || text == QLatin1String("1"))
            return true;
        if (text == QLatin1String("false") || text == QLatin1String("0"))
            return false;
        return fallback;
    }
    default: return fallback;
    }
}

bool isWritableDirectory(const QString& path)
{
    const QFileInfo info(path);
    return info.exists() && info.isDir() && info.isWritable();
}

} // namespace

SettingsService::SettingsService(QObject* parent)
    : QObject(parent), language_(kDefaultLanguage), theme_(kLightTheme), defaultSaveBehavior_(kAskBehavior)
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

const QStringList& SettingsService::supportedLanguageCodes()
{
    static const QStringList codes = {
        QStringLiteral("zh-CN"), QStringLiteral("zh-TW"), QStringLiteral("en-US"), QStringLiteral("de-DE"),
        QStringLiteral("fr-FR"), QStringLiteral("it-IT"), QStringLiteral("ja-JP"), QStringLiteral("es-ES"),
    };
    return codes;
}

QString SettingsService::languageDisplayName(const QString& code)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("zh-CN"), QStringLiteral("简体中文")}, {QStringLiteral("zh-TW"), QStringLiteral("繁體中文")},
        {QStringLiteral("en-US"), QStringLiteral("English")}, {QStringLiteral("de-DE"), QStringLiteral("Deutsch")},
        {QStringLiteral("fr-FR"), QStringLiteral("Français")}, {QStringLiteral("it-IT"), QStringLiteral("Italiano")},
        {QStringLiteral("ja-JP"), QStringLiteral("日本語")}, {QStringLiteral("es-ES"), QStringLiteral("Español")},
    };
    return names.value(code, code);
}

QString SettingsService::installerLanguageFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/installer-language.ini");
}

void SettingsService::onUiLanguageChanged()
{
    // The notices exist per language; the other documents' translated parts are evaluated at each
    // read, so announcing them is enough.
    legal_.reloadForLanguage(language_);
    emit legalDocumentChanged();
    emit statusChanged();
}

int SettingsService::storedCacheLimitMb()
{
    const QSettings settings;
    return clampCacheLimit(settings.value(kCacheLimitKey, kDefaultCacheLimitMb).toInt());
}

void SettingsService::loadSettings()
{
    QSettings settings;
    for (const QString& key : {kLanguageKey, kThemeKey, kSaveBehaviorKey, kCacheLimitKey, kOpenAfterSaveKey,
                               kDiagnosticsKey, kLastSaveDirectoryKey, kBookmarkKey}) {
        if (settings.contains(key))
            storedValues_.insert(key, settings.value(key).toString());
    }
    language_ = settings.value(kLanguageKey, language_).toString();

    // The installer's choice wins once per installer revision; an unsupported language leaves the
    // revision unrecorded, so the rule is tried again at the next start.
    const QSettings installer(installerLanguageFilePath(), QSettings::IniFormat);
    const QString revision = installer.value(QStringLiteral("Install/Revision")).toString();
    const QString installerLanguage =
        installer.value(QStringLiteral("Install/Language")).toString().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (!revision.isEmpty() && revision != settings.value(kInstallerRevisionKey).toString()
        && supportedLanguageCodes().contains(installerLanguage) && checkSettingsTarget(settings)) {
        language_ = installerLanguage;
        settings.setValue(kLanguageKey, language_);
        storedValues_.insert(kLanguageKey, language_);
        settings.setValue(kInstallerRevisionKey, revision);
    }

    theme_ = settings.value(kThemeKey, theme_).toString();
    defaultSaveBehavior_ = settings.value(kSaveBehaviorKey, defaultSaveBehavior_).toString();
    cacheLimitMb_ = settings.value(kCacheLimitKey, cacheLimitMb_).toInt(); // no number reads as 0
    openAfterSave_ = storedBool(settings.value(kOpenAfterSaveKey), openAfterSave_);
    diagnosticsEnabled_ = storedBool(settings.value(kDiagnosticsKey), diagnosticsEnabled_);
    lastSaveDirectory_ = settings.value(kLastSaveDirectoryKey, lastSaveDirectory_).toString();
    lastSaveDirectoryBookmark_ = QByteArray::fromBase64(settings.value(kBookmarkKey).toByteArray());

    if (!supportedLanguageCodes().contains(language_))
        language_ = kDefaultLanguage;
    if (theme_ != kLightTheme)
        theme_ = kLightTheme;
    if (defaultSaveBehavior_ != kAskBehavior && defaultSaveBehavior_ != kLastBehavior)
        defaultSaveBehavior_ = kAskBehavior;
    cacheLimitMb_ = clampCacheLimit(cacheLimitMb_);
    if (!lastSaveDirectory_.isEmpty())
        lastSaveDirectory_ = QDir::cleanPath(lastSaveDirectory_);

    if (!saveSettings())
        setStatus(storeError_);
}

bool SettingsService::saveSettings()
{
    QSettings settings;
    // The store's file and folder are the user's own, never a link: through one, saving would
    // overwrite whatever file it points at. The values then hold for this run only.
    UiText targetError;
    if (!checkSettingsTarget(settings, &targetError)) {
        storeError_ = uiTr("设置未保存：%1").arg(targetError);
        return false;
    }
    storeError_ = UiText();
    const auto store = [&](const QString& key, const QVariant& value) {
        const auto stored = storedValues_.constFind(key);
        if (stored != storedValues_.constEnd() && *stored == value.toString())
            return;
        settings.setValue(key, value);
        storedValues_.insert(key, value.toString());
    };
    store(kLanguageKey, language_);
    store(kThemeKey, theme_);
    store(kSaveBehaviorKey, defaultSaveBehavior_);
    store(kCacheLimitKey, cacheLimitMb_);
    store(kOpenAfterSaveKey, openAfterSave_);
    store(kDiagnosticsKey, diagnosticsEnabled_);
    store(kLastSaveDirectoryKey, lastSaveDirectory_);
    store(kBookmarkKey, QString::fromLatin1(lastSaveDirectoryBookmark_.toBase64()));
    settings.sync();
    return true;
}

void SettingsService::setSavedStatus(const UiText& status) { setStatus(storeError_.isEmpty() ? status : storeError_); }

void SettingsService::setStatus(const UiText& status)
{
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
    return uiTr("设置仅保存在当前用户配置目录").toString();
}

void SettingsService::setLanguage(const QString& language)
{
    const QString code = language.trimmed();
    if (!supportedLanguageCodes().contains(code)) {
        setStatus(uiTr("不支持的界面语言：%1").arg(language));
        return;
    }
    if (code == language_)
        return;
    language_ = code;
    saveSettings();
    emit languageChanged(language_);
    emit settingsChanged();
    setSavedStatus(uiTr("界面语言已切换为 %1").arg(languageDisplayName(language_)));
}

void SettingsService::setTheme(const QString& theme)
{
    if (theme != kLightTheme) {
        setStatus(uiTr("当前发行包仅提供经过验收的浅色主题"));
        return;
    }
    if (theme == theme_)
        return;
    theme_ = theme;
    saveSettings();
    emit settingsChanged();
    setSavedStatus(uiTr("浅色主题已应用"));
}

void SettingsService::setDefaultSaveBehavior(const QString& behavior)
{
    if ((behavior != kAskBehavior && behavior != kLastBehavior) || behavior == defaultSaveBehavior_)
        return;
    defaultSaveBehavior_ = behavior;
    saveSettings();
    emit settingsChanged();
    setSavedStatus(behavior == kLastBehavior ? uiTr("保存时将优先使用上次选择的有效目录")
                                        : uiTr("保存时将始终询问目标目录"));
}

void SettingsService::setCacheLimitMb(int limitMb)
{
    const int clamped = clampCacheLimit(limitMb);
    if (clamped == cacheLimitMb_)
        return;
    cacheLimitMb_ = clamped;
    saveSettings();
    emit settingsChanged();
    setSavedStatus(uiTr("临时修复缓存上限已设置为 %1 MB").arg(cacheLimitMb_));
}

void SettingsService::setOpenAfterSave(bool enabled)
{
    if (enabled == openAfterSave_)
        return;
    openAfterSave_ = enabled;
    saveSettings();
    emit settingsChanged();
    setSavedStatus(enabled ? uiTr("保存成功后将在系统文件管理器中定位结果") : uiTr("保存成功后不再自动定位结果"));
}

void SettingsService::setDiagnosticsEnabled(bool enabled)
{
    if (enabled == diagnosticsEnabled_)
        return;
    if (enabled) {
        diagnosticsEnabled_ = true;
        saveSettings();
        emit settingsChanged();
        // The log starts with the switch itself.
        recordDiagnosticEvent(QStringLiteral("diagnostics.enabled"));
        setSavedStatus(uiTr("已启用本地匿名诊断日志；日志不会自动上传"));
        return;
    }
    // Recorded while still enabled, so the switch is the log's last line.
    recordDiagnosticEvent(QStringLiteral("diagnostics.disabled"));
    diagnosticsEnabled_ = false;
    saveSettings();
    emit settingsChanged();
    setSavedStatus(uiTr("已关闭本地匿名诊断日志"));
}

QUrl SettingsService::lastSaveDirectoryUrl() const
{
    if (lastSaveDirectory_.isEmpty())
        return {};
    return QUrl::fromLocalFile(lastSaveDirectory_);
}

bool SettingsService::lastSaveDirectoryAvailable() const
{
    return !lastSaveDirectory_.isEmpty() && isWritableDirectory(lastSaveDirectory_);
}

QString SettingsService::applicationVersion() const { return QCoreApplication::applicationVersion(); }

bool SettingsService::rememberSaveDirectory(const QUrl& directoryUrl)
{
    const QString path = directoryUrl.isLocalFile() ? directoryUrl.toLocalFile() : directoryUrl.toString();
    if (path.isEmpty() || !isWritableDirectory(path)) {
        setStatus(uiTr("未记住保存目录：目录不存在或不可写"));
        return false;
    }
    lastSaveDirectory_ = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    saveSettings();
    emit settingsChanged();
    setSavedStatus(uiTr("已记住保存目录：%1").arg(QDir::toNativeSeparators(lastSaveDirectory_)));
    return true;
}

void SettingsService::resetDefaults()
{
    const bool languageWasDefault = language_ == kDefaultLanguage;
    language_ = kDefaultLanguage;
    theme_ = kLightTheme;
    defaultSaveBehavior_ = kAskBehavior;
    cacheLimitMb_ = kDefaultCacheLimitMb;
    openAfterSave_ = false;
    diagnosticsEnabled_ = false;
    lastSaveDirectory_.clear();
    lastSaveDirectoryBookmark_.clear();
    storedValues_.clear(); // a reset writes every key, whatever another copy stored meanwhile
    saveSettings();
    if (!languageWasDefault)
        emit languageChanged(language_);
    emit settingsChanged();
    setSavedStatus(uiTr("已恢复默认设置；现有缓存和诊断文件未被删除"));
}

// --- Cache trimming and expiry -------------------------------------------------------------

bool SettingsService::waitForCacheWork(int timeoutMs) { return cache_.waitForCacheWork(timeoutMs); }

void SettingsService::refreshCacheSize() { cache_.refreshCacheSize(); }

void SettingsService::enforceCacheLimit(const QString& protectedFilePath)
{
    cache_.enforceCacheLimit(cacheLimitMb_, protectedFilePath);
}

void SettingsService::clearExpiredCache(const QString& protectedFilePath)
{
    cache_.clearExpiredCache(protectedFilePath);
}

// --- Diagnostics log -----------------------------------------------------------------------

QString SettingsService::diagnosticsPath() const { return diagnostics_.path(); }

void SettingsService::recordDiagnosticEvent(const QString& eventName)
{
    if (!diagnosticsEnabled_)
        return;
    diagnostics_.record(eventName);
}

void SettingsService::clearDiagnosticData()
{
    const bool cleared = diagnostics_.clear();
    setStatus(cleared ? uiTr("本地匿名诊断日志已清除") : uiTr("无法清除本地诊断日志，请稍后重试"));
}

// --- Legal texts ---------------------------------------------------------------------------

QString SettingsService::licenseFilePath(const QString& name) { return LegalDocuments::licenseFilePath(name); }

QString SettingsService::readLegalFile(const QString& path) { return LegalDocuments::readLegalFile(path); }

void SettingsService::showThirdPartyNotices()
{
    legal_.showThirdPartyNotices(language_);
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

QString SettingsService::feedbackSystemInfo() const { return FeedbackSender::systemInfo(language_); }

bool SettingsService::copyFeedback(const QString& text) { return feedback_.copy(text); }

bool SettingsService::saveFeedback(const QUrl& destination, const QString& text)
{
    return feedback_.save(destination, text);
}

QUrl SettingsService::feedbackEndpoint(const QUrl& apiBase) { return FeedbackSender::feedbackEndpoint(apiBase); }

void SettingsService::submitFeedback(const QUrl& apiBase, const QString& message, bool includeSystem)
{
    feedback_.submit(apiBase, message, includeSystem, language_);
}

} // namespace olm::repair
