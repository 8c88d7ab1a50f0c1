/*
 * Reads the user's preferences from the default QSettings store and writes them back. load first
 * records the stored text of each known key in storedValues_, applies the installer's language
 * once per installer revision, then reads each value and forces it into its allowed set or range.
 * save refuses a store whose file or folder fails checkSettingsTarget, and otherwise writes only
 * the keys whose text differs from storedValues_, updating that record as it goes.
 */
#include "services/preference_store.h"

#define KORVEX_TR_CONTEXT "olm::repair::SettingsService"
#include "common/ui_tr.h"

#include "common/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QVariant>

#include <algorithm>

namespace olm::repair {

namespace {

const QString kLanguageKey = QStringLiteral("ui/language");
const QString kThemeKey = QStringLiteral("ui/theme");
const QString kSaveBehaviorKey = QStringLiteral("files/defaultSaveBehavior");
const QString kCacheLimitKey = QStringLiteral("cache/limitMb");
const QString kOpenAfterSaveKey = QStringLiteral("files/openAfterSave");
const QString kDiagnosticsKey = QStringLiteral("privacy/diagnosticsEnabled");
const QString kLastSaveDirectoryKey = QStringLiteral("files/lastSaveDirectory");
const QString kBookmarkKey = QStringLiteral("files/lastSaveDirectoryBookmark");
const QString kInstallerRevisionKey = QStringLiteral("ui/installerRevision");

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
        // A stored 2 or -1 keeps the fallback rather than reading as true.
        return number == 0 || number == 1 ? number == 1 : fallback;
    }
    case QMetaType::QString: {
        // Case and surrounding spaces are ignored, so " TRUE " reads as true.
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

} // namespace

const QStringList& PreferenceStore::supportedLanguageCodes()
{
    static const QStringList codes = {
        QStringLiteral("zh-CN"), QStringLiteral("zh-TW"), QStringLiteral("en-US"), QStringLiteral("de-DE"),
        QStringLiteral("fr-FR"), QStringLiteral("it-IT"), QStringLiteral("ja-JP"), QStringLiteral("es-ES"),
    };
    return codes;
}

QString PreferenceStore::installerLanguageFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/installer-language.ini");
}

int PreferenceStore::clampCacheLimit(int limitMb)
{
    // For example 64 becomes 128 and 10000 becomes 4096.
    return std::clamp(limitMb, Preferences::kMinimumCacheLimitMb, Preferences::kMaximumCacheLimitMb);
}

int PreferenceStore::storedCacheLimitMb()
{
    const QSettings settings;
    // A stored value that is not a number reads as 0 and so comes back as 128.
    return clampCacheLimit(settings.value(kCacheLimitKey, Preferences::kDefaultCacheLimitMb).toInt());
}

void PreferenceStore::load(Preferences& preferences)
{
    QSettings settings;
    for (const QString& key : {kLanguageKey, kThemeKey, kSaveBehaviorKey, kCacheLimitKey, kOpenAfterSaveKey,
                               kDiagnosticsKey, kLastSaveDirectoryKey, kBookmarkKey}) {
        // Only keys present in the store are recorded, so save writes a missing key even when its
        // value equals the default.
        if (settings.contains(key))
            storedValues_.insert(key, settings.value(key).toString());
    }
    preferences.language = settings.value(kLanguageKey, preferences.language).toString();

    // The installer's choice wins once per installer revision; an unsupported language leaves the
    // revision unrecorded, so the rule is tried again at the next start.
    const QSettings installer(installerLanguageFilePath(), QSettings::IniFormat);
    const QString revision = installer.value(QStringLiteral("Install/Revision")).toString();
    const QString installerLanguage =
        installer.value(QStringLiteral("Install/Language")).toString().replace(QLatin1Char('_'), QLatin1Char('-'));
    // The revision is recorded only together with the language it brought, and only when the store
    // passes checkSettingsTarget, so a refused store also leaves the rule to be tried again.
    if (!revision.isEmpty() && revision != settings.value(kInstallerRevisionKey).toString()
        && supportedLanguageCodes().contains(installerLanguage) && checkSettingsTarget(settings)) {
        preferences.language = installerLanguage;
        settings.setValue(kLanguageKey, preferences.language);
        // Recording the written language keeps the next save from writing it once more.
        storedValues_.insert(kLanguageKey, preferences.language);
        settings.setValue(kInstallerRevisionKey, revision);
    }

    preferences.theme = settings.value(kThemeKey, preferences.theme).toString();
    preferences.defaultSaveBehavior = settings.value(kSaveBehaviorKey, preferences.defaultSaveBehavior).toString();
    preferences.cacheLimitMb = settings.value(kCacheLimitKey, preferences.cacheLimitMb).toInt(); // no number reads as 0
    preferences.openAfterSave = storedBool(settings.value(kOpenAfterSaveKey), preferences.openAfterSave);
    preferences.diagnosticsEnabled = storedBool(settings.value(kDiagnosticsKey), preferences.diagnosticsEnabled);
    preferences.lastSaveDirectory = settings.value(kLastSaveDirectoryKey, preferences.lastSaveDirectory).toString();
    // The bookmark is stored as base64 text; a missing key decodes to an empty byte array.
    preferences.lastSaveDirectoryBookmark = QByteArray::fromBase64(settings.value(kBookmarkKey).toByteArray());

    if (!supportedLanguageCodes().contains(preferences.language))
        preferences.language = Preferences::kDefaultLanguage;
    // Light is the only theme kept; any other stored theme is replaced by it.
    if (preferences.theme != Preferences::kLightTheme)
        preferences.theme = Preferences::kLightTheme;
    if (preferences.defaultSaveBehavior != Preferences::kAskBehavior
        && preferences.defaultSaveBehavior != Preferences::kLastBehavior)
        preferences.defaultSaveBehavior = Preferences::kAskBehavior;
    preferences.cacheLimitMb = clampCacheLimit(preferences.cacheLimitMb);
    // For example "/home/u/docs/../out/" becomes "/home/u/out".
    if (!preferences.lastSaveDirectory.isEmpty())
        preferences.lastSaveDirectory = QDir::cleanPath(preferences.lastSaveDirectory);
}

bool PreferenceStore::save(const Preferences& preferences)
{
    QSettings settings;
    // The store's file and folder are the user's own, never a link: through one, saving would
    // overwrite whatever file it points at. The values then hold for this run only.
    UiText targetError;
    if (!checkSettingsTarget(settings, &targetError)) {
        storeError_ = uiTr("设置未保存：%1").arg(targetError);
        return false;
    }
    // A check that passes clears any earlier error, so error() speaks only of the latest save.
    storeError_ = UiText();
    const auto store = [&](const QString& key, const QVariant& value) {
        const auto stored = storedValues_.constFind(key);
        // Values are compared as text: preferences.openAfterSave true matches a recorded "true",
        // and cacheLimitMb 512 matches a recorded "512".
        if (stored != storedValues_.constEnd() && *stored == value.toString())
            return;
        settings.setValue(key, value);
        storedValues_.insert(key, value.toString());
    };
    store(kLanguageKey, preferences.language);
    store(kThemeKey, preferences.theme);
    store(kSaveBehaviorKey, preferences.defaultSaveBehavior);
    store(kCacheLimitKey, preferences.cacheLimitMb);
    store(kOpenAfterSaveKey, preferences.openAfterSave);
    store(kDiagnosticsKey, preferences.diagnosticsEnabled);
    store(kLastSaveDirectoryKey, preferences.lastSaveDirectory);
    store(kBookmarkKey, QString::fromLatin1(preferences.lastSaveDirectoryBookmark.toBase64()));
    // sync writes the changes out now rather than when settings goes out of scope.
    settings.sync();
    return true;
}

} // namespace olm::repair
