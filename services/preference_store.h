#pragma once

// The user's preferences and their place in the per-user settings store. Reading takes over the
// installer's language choice once per installer revision and puts every value read back within
// what it may be; writing writes only the keys whose value differs from what this copy of the
// program last read or wrote, so another running copy's changes to other keys are kept.

#include "common/ui_text.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace olm::repair {

struct Preferences {
    static inline const QString kDefaultLanguage = QStringLiteral("zh-CN");
    static inline const QString kLightTheme = QStringLiteral("light");
    static inline const QString kAskBehavior = QStringLiteral("ask");
    static inline const QString kLastBehavior = QStringLiteral("last");

    static constexpr int kMinimumCacheLimitMb = 128;
    static constexpr int kMaximumCacheLimitMb = 4096;
    static constexpr int kDefaultCacheLimitMb = 512;

    QString language = kDefaultLanguage;
    QString theme = kLightTheme;
    QString defaultSaveBehavior = kAskBehavior;
    int cacheLimitMb = kDefaultCacheLimitMb;
    bool openAfterSave = false;
    bool diagnosticsEnabled = false;
    QString lastSaveDirectory;
    QByteArray lastSaveDirectoryBookmark;
};

class PreferenceStore {
public:
    // The eight interface languages, in the order the settings page lists them.
    static const QStringList& supportedLanguageCodes();
    // Where the installer leaves its language choice: beside the executable.
    static QString installerLanguageFilePath();
    static int clampCacheLimit(int limitMb);
    // The cache limit in MiB as the store holds it now, clamped.
    static int storedCacheLimitMb();

    // Reads the store over `preferences` (whose values stand where the store holds none).
    void load(Preferences& preferences);
    // False (with error() saying why) when the store may not be written.
    bool save(const Preferences& preferences);
    const UiText& error() const { return storeError_; }
    // The next save writes every key, whatever another copy stored meanwhile.
    void forgetStoredValues() { storedValues_.clear(); }

private:
    UiText storeError_;
    // What this copy of the program last read from or wrote to the store, per key.
    QHash<QString, QString> storedValues_;
};

} // namespace olm::repair
