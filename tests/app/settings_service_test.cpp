/*
 * Drives SettingsService against a real QSettings store that the fixture sets up once, clearing
 * the store and the installer language file before each test so every service starts from known
 * contents. Each test seeds the store or the installer file, constructs a service, then checks
 * both the service's properties and what the store holds afterwards, because loading is expected
 * to normalise values and write them back. Data-driven rows pair a raw stored value with the value
 * expected after load. Later tests cover setter signals and status texts, the installer revision
 * handshake, two copies writing at once, linked or widely permitted store files, reset, and
 * retranslation when a translator comes or goes.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "services/settings_service.h"
#include "settings_store_fixture.h"

using olm::repair::SettingsService;

namespace {

// Every key the first test expects an empty store to gain on load; ui/installerRevision is left
// out because with no installer file no revision should be recorded.
const QStringList kPersistedKeys = {
    QStringLiteral("ui/language"), QStringLiteral("ui/theme"), QStringLiteral("files/defaultSaveBehavior"),
    QStringLiteral("cache/limitMb"), QStringLiteral("files/openAfterSave"), QStringLiteral("privacy/diagnosticsEnabled"),
    QStringLiteral("files/lastSaveDirectory"), QStringLiteral("files/lastSaveDirectoryBookmark"),
};

// Writes an INI-style file with an [Install] group holding Revision and Language at the path the
// service reads; Truncate makes each call replace the last, so successive calls act as successive
// installer runs. A failing QVERIFY here returns only from this helper, and the caller's test is
// still marked failed.
void writeInstallerFile(const QString& revision, const QString& language)
{
    QFile file(SettingsService::installerLanguageFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QStringLiteral("[Install]\nRevision=%1\nLanguage=%2\n").arg(revision, language).toUtf8());
}

} // namespace

class SettingsServiceTest : public QObject {
    Q_OBJECT

private:
    // One store location shared by all tests, which is why init must clear it before each one.
    SettingsStoreFixture store_;

private slots:
    void initTestCase()
    {
        // Every default-constructed QSettings below depends on this; a failure in initTestCase
        // stops the whole run.
        QVERIFY(store_.setUp(QStringLiteral("Settings Service Test")));
    }

    void init()
    {
        // Runs before each test: an empty store and no installer file, so no test sees another's
        // writes or takes over a stale installer language.
        QSettings().clear();
        QFile::remove(SettingsService::installerLanguageFilePath());
    }

    // Leaves no installer file behind after the run; the store itself stays with the fixture.
    void cleanupTestCase() { QFile::remove(SettingsService::installerLanguageFilePath()); }

    // On an empty store the service must report every default and also persist it, so a fresh
    // QSettings afterwards lists every key in kPersistedKeys.
    void defaultsOnAnEmptyStoreAreWrittenBack()
    {
        SettingsService service;
        QCOMPARE(service.language(), QStringLiteral("zh-CN"));
        QCOMPARE(service.theme(), QStringLiteral("light"));
        QCOMPARE(service.defaultSaveBehavior(), QStringLiteral("ask"));
        QCOMPARE(service.cacheLimitMb(), 512);
        QVERIFY(!service.openAfterSave());
        QVERIFY(!service.diagnosticsEnabled());
        QCOMPARE(service.lastSaveDirectory(), QString());
        QCOMPARE(service.lastSaveDirectoryUrl(), QUrl());
        QVERIFY(!service.lastSaveDirectoryAvailable());
        // The version is not a stored key; nothing in the store can change it.
        QCOMPARE(service.applicationVersion(), QStringLiteral("1.0.4.0"));
        QCOMPARE(service.status(), QStringLiteral("设置仅保存在当前用户配置目录"));

        // A separate QSettings reads what the constructor alone wrote; no setter has been called.
        QSettings store;
        const QStringList keys = store.allKeys();
        for (const QString& key : kPersistedKeys)
            QVERIFY2(keys.contains(key), qPrintable(key));
        QVERIFY(!keys.contains(QStringLiteral("ui/installerRevision")));
        QCOMPARE(store.value(QStringLiteral("cache/limitMb")).toInt(), 512);
    }

    // Each row stores one raw value under one key and gives the value expected from the service
    // and in the store after load. Language codes must match a supported code exactly, so en-us
    // and ja_JP fall back to zh-CN; only light is kept as theme; save behaviour takes exact
    // lower-case words; the limit is clamped to 128..4096 with non-numbers and negatives landing
    // at 128, so 50 gives 128, 10000 gives 4096 and 1000 stays.
    void badStoredValuesAreNormalisedAndWrittenBack_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("loaded");
        QTest::newRow("language lower case") << "ui/language" << QVariant("en-us") << QVariant("zh-CN");
        QTest::newRow("language unknown") << "ui/language" << QVariant("xx") << QVariant("zh-CN");
        QTest::newRow("language underscore") << "ui/language" << QVariant("ja_JP") << QVariant("zh-CN");
        QTest::newRow("language kept") << "ui/language" << QVariant("es-ES") << QVariant("es-ES");
        QTest::newRow("theme dark") << "ui/theme" << QVariant("dark") << QVariant("light");
        QTest::newRow("save behaviour case") << "files/defaultSaveBehavior" << QVariant("Last") << QVariant("ask");
        QTest::newRow("save behaviour last") << "files/defaultSaveBehavior" << QVariant("last") << QVariant("last");
        QTest::newRow("limit below") << "cache/limitMb" << QVariant(50) << QVariant(128);
        QTest::newRow("limit above") << "cache/limitMb" << QVariant(10000) << QVariant(4096);
        QTest::newRow("limit no number") << "cache/limitMb" << QVariant("abc") << QVariant(128);
        QTest::newRow("limit negative") << "cache/limitMb" << QVariant(-7) << QVariant(128);
        QTest::newRow("limit in range") << "cache/limitMb" << QVariant(1000) << QVariant(1000);
        // The path is expected cleaned without needing to exist: the double slash collapses, "."
        // drops, "b/.." cancels and the trailing slash goes, so /tmp//a/./b/../c/ becomes
        // /tmp/a/c.
        QTest::newRow("folder cleaned") << "files/lastSaveDirectory" << QVariant("/tmp//a/./b/../c/")
                                        << QVariant("/tmp/a/c");
        // A switch is on only when the store says so in a switch's terms; anything else is off.
        QTest::newRow("switch text true") << "files/openAfterSave" << QVariant("true") << QVariant(true);
        QTest::newRow("switch bool true") << "privacy/diagnosticsEnabled" << QVariant(true) << QVariant(true);
        QTest::newRow("switch number 1") << "files/openAfterSave" << QVariant(1) << QVariant(true);
        QTest::newRow("switch text 1") << "privacy/diagnosticsEnabled" << QVariant("1") << QVariant(true);
        QTest::newRow("switch text false") << "files/openAfterSave" << QVariant("false") << QVariant(false);
        QTest::newRow("switch maybe") << "files/openAfterSave" << QVariant("maybe") << QVariant(false);
        QTest::newRow("switch maybe diagnostics") << "privacy/diagnosticsEnabled" << QVariant("maybe") << QVariant(false);
        QTest::newRow("switch byte array") << "files/openAfterSave" << QVariant(QByteArray("x")) << QVariant(false);
        QTest::newRow("switch byte array diagnostics") << "privacy/diagnosticsEnabled" << QVariant(QByteArray("x"))
                                                       << QVariant(false);
        // Among these rows only a real bool true, the number 1, and the texts true and 1 turn a
        // switch on; 2 and a one-element list holding true stay off.
        QTest::newRow("switch number 2") << "files/openAfterSave" << QVariant(2) << QVariant(false);
        QTest::newRow("switch list") << "privacy/diagnosticsEnabled" << QVariant(QStringList{"true"}) << QVariant(false);
    }

    // Only the row's key is seeded, so all other keys load as defaults; the key is mapped to the
    // matching property name so one body checks all seven properties through QObject::property.
    void badStoredValuesAreNormalisedAndWrittenBack()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, loaded);
        QSettings().setValue(key, stored);
        SettingsService service;
        const char* property = key == QLatin1String("ui/language") ? "language"
            : key == QLatin1String("ui/theme") ? "theme"
            : key == QLatin1String("files/defaultSaveBehavior") ? "defaultSaveBehavior"
            : key == QLatin1String("cache/limitMb") ? "cacheLimitMb"
            : key == QLatin1String("files/openAfterSave") ? "openAfterSave"
            : key == QLatin1String("privacy/diagnosticsEnabled") ? "diagnosticsEnabled"
            : "lastSaveDirectory";
        // Both sides go through toString so bool, int and text rows share one comparison: true
        // becomes "true", 128 becomes "128".
        QCOMPARE(service.property(property).toString(), loaded.toString());
        // The normalised value must have replaced the raw one in the store, not only in memory.
        QCOMPARE(QSettings().value(key).toString(), loaded.toString());
    }

    // The bookmark is kept in the store as base64 text of raw bytes; the service must hand back
    // the decoded bytes, rewrite them unchanged on any save, and empty them on reset.
    void bookmarkSurvivesLoadAndSaveAndIsClearedByReset()
    {
        // The explicit length 11 keeps the leading NUL, and the NUL and 0xff bytes make the round
        // trip fail if anything treats the value as a C string or as UTF-8 text.
        const QByteArray opaque("\x00\x01bookmark\xff", 11);
        QSettings().setValue(QStringLiteral("files/lastSaveDirectoryBookmark"), QString::fromLatin1(opaque.toBase64()));
        SettingsService service;
        QCOMPARE(service.lastSaveDirectoryBookmark(), opaque);
        service.setCacheLimitMb(1024); // any save writes the bookmark back unchanged
        QCOMPARE(QSettings().value(QStringLiteral("files/lastSaveDirectoryBookmark")).toString(),
                 QString::fromLatin1(opaque.toBase64()));
        service.resetDefaults();
        QVERIFY(service.lastSaveDirectoryBookmark().isEmpty());
        QCOMPARE(QSettings().value(QStringLiteral("files/lastSaveDirectoryBookmark")).toString(), QString());
    }

    // The installer file's language is taken over only when its revision differs from the stored
    // ui/installerRevision, and that revision is then stored; here 6 against 7 takes ja_JP over as
    // ja-JP, a restart with the same file keeps the user's en-US, and revision 8 overrides it with
    // de-DE.
    void installerLanguageIsTakenOverOncePerRevision()
    {
        QSettings().setValue(QStringLiteral("ui/installerRevision"), QStringLiteral("6"));
        writeInstallerFile(QStringLiteral("7"), QStringLiteral("ja_JP"));
        {
            SettingsService service;
            QCOMPARE(service.language(), QStringLiteral("ja-JP"));
            QCOMPARE(QSettings().value(QStringLiteral("ui/installerRevision")).toString(), QStringLiteral("7"));
            QCOMPARE(QSettings().value(QStringLiteral("ui/language")).toString(), QStringLiteral("ja-JP"));
            service.setLanguage(QStringLiteral("en-US")); // the user's own choice afterwards
        }
        SettingsService restarted; // same installer file: the user's choice stays
        QCOMPARE(restarted.language(), QStringLiteral("en-US"));
        writeInstallerFile(QStringLiteral("8"), QStringLiteral("de-DE")); // a new installer revision wins again
        SettingsService updated;
        QCOMPARE(updated.language(), QStringLiteral("de-DE"));
        QCOMPARE(QSettings().value(QStringLiteral("ui/installerRevision")).toString(), QStringLiteral("8"));
    }

    // Rows where the installer file must change nothing: a code outside the supported set, a code
    // whose case differs, an empty revision, and a revision equal to the stored 6.
    void installerLanguageIgnoredWhenUnusable_data()
    {
        QTest::addColumn<QString>("revision");
        QTest::addColumn<QString>("language");
        QTest::newRow("unsupported language") << "7" << "pt-BR";
        QTest::newRow("case differs") << "7" << "ja-jp";
        QTest::newRow("empty revision") << "" << "ja-JP";
        QTest::newRow("same revision") << "6" << "ja-JP";
    }

    // Both the stored fr-FR and revision 6 must survive, so an unusable file neither changes the
    // language nor consumes its revision.
    void installerLanguageIgnoredWhenUnusable()
    {
        QFETCH(QString, revision);
        QFETCH(QString, language);
        QSettings().setValue(QStringLiteral("ui/installerRevision"), QStringLiteral("6"));
        QSettings().setValue(QStringLiteral("ui/language"), QStringLiteral("fr-FR"));
        writeInstallerFile(revision, language);
        SettingsService service;
        QCOMPARE(service.language(), QStringLiteral("fr-FR"));
        QCOMPARE(QSettings().value(QStringLiteral("ui/installerRevision")).toString(), QStringLiteral("6"));
    }

    // A change, a repeat and a rejection in that order, each checked against the counts of three
    // signals.
    void languageSetter()
    {
        SettingsService service;
        QSignalSpy language(&service, &SettingsService::languageChanged);
        QSignalSpy settings(&service, &SettingsService::settingsChanged);
        QSignalSpy status(&service, &SettingsService::statusChanged);

        // Surrounding spaces are expected trimmed before the code is checked against the supported
        // list.
        service.setLanguage(QStringLiteral(" en-US "));
        QCOMPARE(service.language(), QStringLiteral("en-US"));
        QCOMPARE(language.count(), 1);
        QCOMPARE(language.at(0).at(0).toString(), QStringLiteral("en-US"));
        QCOMPARE(settings.count(), 1);
        // The status names the language by its display name, not its code.
        QCOMPARE(service.status(), QStringLiteral("界面语言已切换为 English"));
        QCOMPARE(QSettings().value(QStringLiteral("ui/language")).toString(), QStringLiteral("en-US"));

        service.setLanguage(QStringLiteral("en-US")); // unchanged: nothing at all
        QCOMPARE(language.count(), 1);
        QCOMPARE(settings.count(), 1);
        QCOMPARE(status.count(), 1);

        service.setLanguage(QStringLiteral("en-us")); // rejected, explained
        QCOMPARE(service.language(), QStringLiteral("en-US"));
        QCOMPARE(language.count(), 1);
        // A rejected code leaves the language and the store alone, and the status quotes the code
        // as given.
        QCOMPARE(service.status(), QStringLiteral("不支持的界面语言：en-us"));
    }

    // settingsChanged is counted across all setters: the theme rejection and the silent
    // save-behaviour rejection add nothing, last and ask add two, 64 clamped to 128 a third,
    // openAfterSave true a fourth, 1 clamped to the current 128 nothing, 100000 to 4096 a fifth,
    // openAfterSave false a sixth, diagnostics a seventh.
    void otherSetters()
    {
        SettingsService service;
        QSignalSpy settings(&service, &SettingsService::settingsChanged);

        service.setTheme(QStringLiteral("dark"));
        // Only light is accepted; the value stays and the status explains the refusal.
        QCOMPARE(service.theme(), QStringLiteral("light"));
        QCOMPARE(service.status(), QStringLiteral("当前发行包仅提供经过验收的浅色主题"));
        service.setTheme(QStringLiteral("light")); // unchanged: the rejection status stays
        QCOMPARE(service.status(), QStringLiteral("当前发行包仅提供经过验收的浅色主题"));
        QCOMPARE(settings.count(), 0);

        service.setDefaultSaveBehavior(QStringLiteral("Last")); // ignored silently
        QCOMPARE(service.defaultSaveBehavior(), QStringLiteral("ask"));
        // Silent means the previous status text stays as well.
        QCOMPARE(service.status(), QStringLiteral("当前发行包仅提供经过验收的浅色主题"));
        service.setDefaultSaveBehavior(QStringLiteral("last"));
        QCOMPARE(service.status(), QStringLiteral("保存时将优先使用上次选择的有效目录"));
        service.setDefaultSaveBehavior(QStringLiteral("ask"));
        QCOMPARE(service.status(), QStringLiteral("保存时将始终询问目标目录"));
        QCOMPARE(settings.count(), 2);

        // Out-of-range limits are clamped rather than rejected, and 128 differs from the default
        // 512, so this counts as a change.
        service.setCacheLimitMb(64);
        QCOMPARE(service.cacheLimitMb(), 128);
        QCOMPARE(service.status(), QStringLiteral("临时修复缓存上限已设置为 128 MB"));
        QCOMPARE(settings.count(), 3);
        service.setOpenAfterSave(true);
        service.setCacheLimitMb(1); // clamps to the current 128: nothing happens
        QCOMPARE(settings.count(), 4);
        // The status still holds openAfterSave's text, showing the clamped call with no change did
        // not touch it.
        QCOMPARE(service.status(), QStringLiteral("保存成功后将在系统文件管理器中定位结果"));
        service.setCacheLimitMb(100000);
        QCOMPARE(service.cacheLimitMb(), 4096);
        service.setOpenAfterSave(false);
        QCOMPARE(service.status(), QStringLiteral("保存成功后不再自动定位结果"));
        service.setDiagnosticsEnabled(true);
        QVERIFY(service.diagnosticsEnabled());
        QCOMPARE(settings.count(), 7);

        // Reading back through a new QSettings and a new service shows the values were persisted,
        // not just held in memory.
        QSettings store;
        QCOMPARE(store.value(QStringLiteral("cache/limitMb")).toInt(), 4096);
        QCOMPARE(store.value(QStringLiteral("files/defaultSaveBehavior")).toString(), QStringLiteral("ask"));
        QCOMPARE(store.value(QStringLiteral("privacy/diagnosticsEnabled")).toBool(), true);
        SettingsService reloaded;
        QCOMPARE(reloaded.cacheLimitMb(), 4096);
        QVERIFY(reloaded.diagnosticsEnabled());
    }

    // Remembering accepts only an existing writable folder, stores it cleaned, reports success,
    // and counts as a save even when the folder is already remembered.
    void rememberSaveDirectory()
    {
        QTemporaryDir folder;
        SettingsService service;
        QSignalSpy settings(&service, &SettingsService::settingsChanged);
        // The trailing //./ must be cleaned away, so the stored path equals folder.path().
        const QString messy = folder.path() + QStringLiteral("//./");
        QVERIFY(service.rememberSaveDirectory(QUrl::fromLocalFile(messy)));
        QCOMPARE(service.lastSaveDirectory(), folder.path());
        QCOMPARE(service.lastSaveDirectoryUrl(), QUrl::fromLocalFile(folder.path()));
        QVERIFY(service.lastSaveDirectoryAvailable());
        QCOMPARE(service.status(), QStringLiteral("已记住保存目录：%1").arg(QDir::toNativeSeparators(folder.path())));
        QVERIFY(service.rememberSaveDirectory(QUrl::fromLocalFile(folder.path()))); // same folder: saved again
        // Two successful calls give two settingsChanged, though the second changed nothing.
        QCOMPARE(settings.count(), 2);
        QCOMPARE(QSettings().value(QStringLiteral("files/lastSaveDirectory")).toString(), folder.path());

        const QString file = folder.filePath(QStringLiteral("plain.txt"));
        QFile(file).open(QIODevice::WriteOnly);
        const QString missing = folder.filePath(QStringLiteral("missing"));
        // A regular file, a path that does not exist and an empty URL each fail with the same
        // status and leave the remembered folder in place, without emitting settingsChanged.
        for (const QUrl& url : {QUrl::fromLocalFile(file), QUrl::fromLocalFile(missing), QUrl()}) {
            QVERIFY(!service.rememberSaveDirectory(url));
            QCOMPARE(service.status(), QStringLiteral("未记住保存目录：目录不存在或不可写"));
            QCOMPARE(service.lastSaveDirectory(), folder.path());
        }
        QCOMPARE(settings.count(), 2);

        // The remembered folder vanishing is seen at the next read.
        QVERIFY(folder.remove());
        QVERIFY(!service.lastSaveDirectoryAvailable());
    }

    // A folder without the owner write bit must be refused.
    void rememberReadOnlyFolderFails()
    {
        // The superuser can write regardless of the mode, so the refusal could not be observed.
        if (::geteuid() == 0)
            QSKIP("permission bits do not bind the superuser");
        QTemporaryDir folder;
        QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        SettingsService service;
        QVERIFY(!service.rememberSaveDirectory(QUrl::fromLocalFile(folder.path())));
        // Restores the write bit so QTemporaryDir can remove the folder.
        QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    // Two running copies of the program: each change writes only its own key, so one copy's
    // change does not undo what the other stored meanwhile.
    void twoCopiesKeepEachOthersChanges()
    {
        // Both services load before either changes anything, so each holds the other's keys at
        // their defaults; rewriting every key on each change would erase the other copy's value.
        SettingsService first;
        SettingsService second;
        first.setLanguage(QStringLiteral("ja-JP"));
        second.setCacheLimitMb(2048);
        first.setOpenAfterSave(true);
        second.setDiagnosticsEnabled(true);
        QSettings store;
        QCOMPARE(store.value(QStringLiteral("ui/language")).toString(), QStringLiteral("ja-JP"));
        QCOMPARE(store.value(QStringLiteral("cache/limitMb")).toInt(), 2048);
        QCOMPARE(store.value(QStringLiteral("files/openAfterSave")).toBool(), true);
        QCOMPARE(store.value(QStringLiteral("privacy/diagnosticsEnabled")).toBool(), true);

        // A copy started afterwards reads all four, and writes nothing back that differs.
        SettingsService third;
        QCOMPARE(third.language(), QStringLiteral("ja-JP"));
        QCOMPARE(third.cacheLimitMb(), 2048);
        QVERIFY(third.openAfterSave());
        QVERIFY(third.diagnosticsEnabled());
    }

    // A link put in place of the store's file, or of its folder: a change holds for this run, what
    // the link points at keeps its content and mode, and the status says why nothing was saved.
    void aLinkInPlaceOfTheStoreIsNeverWrittenThrough()
    {
        // Taken from QSettings so the link replaces exactly the file the service would write.
        const QString path = QSettings().fileName();
        const QString folder = QFileInfo(path).absolutePath();
        QTemporaryDir home;
        const QString notes = home.filePath(QStringLiteral("notes.txt"));
        const QByteArray notesText = "the user's own notes\n";
        {
            QFile file(notes);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(notesText) == notesText.size());
        }
        // A distinct 0644 mode, kept so the test can show later that nothing changed the link
        // target's permissions.
        QVERIFY(QFile::setPermissions(notes, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                 | QFileDevice::ReadOther));
        const auto permissions = QFileInfo(notes).permissions();
        // The store file goes first because QFile::link does not overwrite an existing file.
        QFile::remove(path);
        QVERIFY(QFile::link(notes, path));
        {
            SettingsService service;
            service.setLanguage(QStringLiteral("en-US"));
            QCOMPARE(service.language(), QStringLiteral("en-US"));
            QCOMPARE(service.status(), QStringLiteral("设置未保存：%1")
                                           .arg(QStringLiteral("“%1”是符号链接或不是当前用户自己的普通文件，程序不会写入").arg(path)));
        }
        // Flushes any pending write from this process's own QSettings so a write through the link
        // would show before the checks.
        QSettings().sync();
        // The link itself must still be there, not replaced by a regular file.
        QVERIFY(QFileInfo(path).isSymLink());
        QVERIFY(QFile::remove(path));
        QFile file(notes);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), notesText);
        QCOMPARE(QFileInfo(notes).permissions(), permissions);

        // Second half: the store's folder is replaced by a link to a 0750 folder, and nothing may
        // appear inside it nor its mode change.
        const QString documents = home.filePath(QStringLiteral("Documents"));
        QVERIFY(QDir().mkpath(documents));
        QVERIFY(QFile::setPermissions(documents, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                     | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
        const auto folderPermissions = QFileInfo(documents).permissions();
        QVERIFY(QDir(folder).removeRecursively());
        QVERIFY(QFile::link(documents, folder));
        {
            SettingsService service;
            service.setOpenAfterSave(true);
            QVERIFY(service.status().startsWith(QStringLiteral("设置未保存：")));
        }
        QSettings().sync();
        // Removes only the link, then recreates a real folder so later tests have a store
        // location.
        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
        // Hidden is included so a dot-file left by a write would also be caught.
        QCOMPARE(QDir(documents).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        QCOMPARE(QFileInfo(documents).permissions(), folderPermissions);
    }

    // The store (it names the last save folder) is the user's alone, also when it was left open to
    // others by an earlier version or made under a wide mask.
    void theStoreIsTheUsersAlone()
    {
        const QString path = QSettings().fileName();
        const QString folder = QFileInfo(path).absolutePath();
        // Returns only the permission and special bits, or -1 when stat fails.
        auto mode = [](const QString& file) {
            struct stat st;
            return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
        };
        // With a zero umask new files and folders would be created open to everyone unless the
        // service sets their modes itself.
        const mode_t oldMask = ::umask(0);
        {
            SettingsService service;
            service.setLanguage(QStringLiteral("en-US"));
        }
        QSettings().sync();
        // 0600 for the file and 0700 for its folder despite the zero umask.
        QCOMPARE(mode(path), 0600);
        QCOMPARE(mode(folder), 0700);

        // Widens both to 0644 and 0755 to check that the next save narrows existing modes, not
        // only those of new files.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
        {
            SettingsService service;
            service.rememberSaveDirectory(QUrl::fromLocalFile(QDir::tempPath()));
        }
        QSettings().sync();
        ::umask(oldMask);
        QCOMPARE(mode(path), 0600);
        QCOMPARE(mode(folder), 0700);
        // Confirms this save really wrote, so the mode checks are not passing on an untouched
        // file.
        QCOMPARE(QSettings().value(QStringLiteral("files/lastSaveDirectory")).toString().isEmpty(), false);
    }

    // Reset is expected to restore every user setting and clear the remembered folder, keep
    // ui/installerRevision, emit settingsChanged once, and emit languageChanged only when the
    // language actually changes.
    void resetDefaults()
    {
        QTemporaryDir folder;
        QSettings().setValue(QStringLiteral("ui/installerRevision"), QStringLiteral("3"));
        SettingsService service;
        service.setCacheLimitMb(2048);
        service.setOpenAfterSave(true);
        service.setDiagnosticsEnabled(true);
        service.rememberSaveDirectory(QUrl::fromLocalFile(folder.path()));
        {
            QSignalSpy language(&service, &SettingsService::languageChanged);
            QSignalSpy settings(&service, &SettingsService::settingsChanged);
            service.resetDefaults(); // language already zh-CN: no languageChanged
            QCOMPARE(language.count(), 0);
            QCOMPARE(settings.count(), 1);
        }
        QCOMPARE(service.cacheLimitMb(), 512);
        QVERIFY(!service.openAfterSave());
        QVERIFY(!service.diagnosticsEnabled());
        QCOMPARE(service.lastSaveDirectory(), QString());
        QCOMPARE(service.status(), QStringLiteral("已恢复默认设置；现有缓存和诊断文件未被删除"));
        QCOMPARE(QSettings().value(QStringLiteral("ui/installerRevision")).toString(), QStringLiteral("3"));

        // From it-IT the reset does change the language, so languageChanged fires once with zh-CN
        // and the store holds zh-CN.
        service.setLanguage(QStringLiteral("it-IT"));
        QSignalSpy language(&service, &SettingsService::languageChanged);
        service.resetDefaults();
        QCOMPARE(language.count(), 1);
        QCOMPARE(language.at(0).at(0).toString(), QStringLiteral("zh-CN"));
        QCOMPARE(QSettings().value(QStringLiteral("ui/language")).toString(), QStringLiteral("zh-CN"));
    }

    // The service is expected to retranslate its current status, with 256 still filled in,
    // whenever a translator is installed or removed, and to signal legalDocumentChanged on the
    // same event.
    void statusFollowsTheInstalledCatalogue()
    {
        SettingsService service;
        service.setCacheLimitMb(256);
        QSignalSpy status(&service, &SettingsService::statusChanged);
        QSignalSpy legal(&service, &SettingsService::legalDocumentChanged);

        QTranslator english;
        // The catalogue must be linked into the test's resources; a failed load stops the test
        // here.
        QVERIFY(english.load(QStringLiteral(":/i18n/korvex_file_repair_en_US.qm")));
        QCoreApplication::installTranslator(&english);
        QCOMPARE(status.count(), 1);
        QCOMPARE(legal.count(), 1);
        QCOMPARE(service.status(), QStringLiteral("Temporary repair cache limit set to 256 MB"));

        QCoreApplication::removeTranslator(&english);
        // Removing the translator brings back the source-language text and emits statusChanged
        // again.
        QCOMPARE(status.count(), 2);
        QCOMPARE(service.status(), QStringLiteral("临时修复缓存上限已设置为 256 MB"));
    }

    // The supported list is ordered; display names are each language's own name, and an unknown
    // code is returned unchanged.
    void languageTable()
    {
        const QStringList expected = {"zh-CN", "zh-TW", "en-US", "de-DE", "fr-FR", "it-IT", "ja-JP", "es-ES"};
        QCOMPARE(SettingsService::supportedLanguageCodes(), expected);
        QCOMPARE(SettingsService::languageDisplayName(QStringLiteral("zh-TW")), QStringLiteral("繁體中文"));
        QCOMPARE(SettingsService::languageDisplayName(QStringLiteral("fr-FR")), QStringLiteral("Français"));
        QCOMPARE(SettingsService::languageDisplayName(QStringLiteral("pt-BR")), QStringLiteral("pt-BR"));
    }
};

// Runs under a QCoreApplication, so nothing in these tests may need a GUI.
QTEST_GUILESS_MAIN(SettingsServiceTest)
#include "settings_service_test.moc"
