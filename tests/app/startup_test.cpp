/*
 * Tests start-up in two ways: in-process calls to the font, startup-file, icon, catalogue and
 * language-switching helpers, and child processes of the probe program or the real executable run
 * headless with private XDG folders. runProgram builds an isolated environment, runs the program
 * and returns its exit code and output, and the probe's JSON on stdout is parsed to check what
 * start-up set up. Language tests drive applyUiLanguage through a UiLanguageContext holding the
 * translators, the flag telling whether our catalogue loaded, and optionally an engine to
 * retranslate. Several tests end by switching back to zh-CN so later tests start from the source
 * language.
 */
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlEngine>
#include <QSettings>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

#include "app/startup.h"
#include "platform/ui_fonts.h"

using namespace olm::repair;

namespace {

// exitCode stays -1 on timeout and becomes -2 after a crash, so neither can match an exit code the
// tests expect.
struct ProcessResult {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs a program headless with its own settings store, cache and runtime folders.
ProcessResult runProgram(const QString& program, const QStringList& arguments, const QTemporaryDir& home,
                         const QList<QPair<QString, QString>>& environment = {})
{
    // Starts from the caller's environment and overrides only what isolates the run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // offscreen lets the GUI start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Config, cache and data go under the temporary home, so each run has its own settings store
    // under config/.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QDir(home.path()).mkpath(QStringLiteral("runtime"));
    // The runtime folder is set to 0700, since Qt warns about an XDG_RUNTIME_DIR with wider
    // permissions.
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    // Smoke variables inherited from outside are dropped, so only tests that pass them explicitly
    // get smoke behaviour.
    env.remove(QStringLiteral("KORVEX_REPAIR_SMOKE_TEST"));
    env.remove(QStringLiteral("KORVEX_REPAIR_SMOKE_LANGUAGE"));
    // The caller's pairs are applied last, so they win over everything above.
    for (const auto& [name, value] : environment)
        env.insert(name, value);
    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.start(program, arguments);
    ProcessResult result;
    // Gives up after 60 seconds: the child is killed and the result returned with exit code -1 and
    // no output.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

// The program path comes from an environment variable; a missing or non-executable path aborts the
// whole run, not just one test.
QString requiredProgram(const char* variable)
{
    const QString path = qEnvironmentVariable(variable);
    if (path.isEmpty() || !QFileInfo(path).isExecutable())
        qFatal("%s must name the built program", variable);
    return path;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    // The code is compared exactly: only zh-CN, zh-TW and ja-JP get their own families, and
    // everything else, zh_CN and ja-jp included, gets the Latin family; every row expects 10
    // points.
    void fontPerLanguage_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("family");
        QTest::newRow("zh-CN") << "zh-CN" << "Microsoft YaHei UI";
        QTest::newRow("zh-TW") << "zh-TW" << "Microsoft JhengHei UI";
        QTest::newRow("ja-JP") << "ja-JP" << "Yu Gothic UI";
        QTest::newRow("en-US") << "en-US" << "Segoe UI";
        QTest::newRow("de-DE") << "de-DE" << "Segoe UI";
        QTest::newRow("zh_CN compared exactly") << "zh_CN" << "Segoe UI";
        QTest::newRow("ja-jp compared exactly") << "ja-jp" << "Segoe UI";
    }

    void fontPerLanguage()
    {
        QFETCH(QString, code);
        QFETCH(QString, family);
        const QFont font = uiFontForLanguage(code);
        QCOMPARE(font.family(), family);
        QCOMPARE(font.pointSize(), 10);
    }

    void windowsFontsRenderInInstalledFaces_data()
    {
        QTest::addColumn<QString>("windowsFamily");
        QTest::addColumn<QString>("linuxFamily");
        QTest::newRow("simplified") << "Microsoft YaHei UI" << "Noto Sans CJK SC";
        QTest::newRow("traditional") << "Microsoft JhengHei UI" << "Noto Sans CJK TC";
        QTest::newRow("japanese") << "Yu Gothic UI" << "Noto Sans CJK JP";
        QTest::newRow("latin") << "Segoe UI" << "Noto Sans";
    }

    // After installUiFontStandIns, asking for the first column's family must resolve through
    // QFontInfo to the second column's family, which must be installed where the test runs.
    void windowsFontsRenderInInstalledFaces()
    {
        QFETCH(QString, windowsFamily);
        QFETCH(QString, linuxFamily);
        installUiFontStandIns();
        QCOMPARE(QFontInfo(QFont(windowsFamily, 10)).family(), linuxFamily);
    }

    // startupFileUrl takes raw argv bytes, skips argv[0], and returns the first argument naming an
    // existing regular file, passing over missing paths and folders; for folder, missing.mp4,
    // second.jpg, first.pdf it returns second.jpg.
    void startupFileIsTheFirstExistingFile()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
        for (const char* name : {"first.pdf", "second.jpg"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Encodes names into the platform's file-name bytes, as argv would hold them.
        const auto raw = [](const QStringList& names) {
            QList<QByteArray> out;
            for (const QString& name : names)
                out.append(QFile::encodeName(name));
            return out;
        };
        const QString program = QStringLiteral("korvex-file-repair");
        QCOMPARE(startupFileUrl(raw({program})), QUrl());
        QCOMPARE(startupFileUrl(raw({program, dir.filePath("missing.mp4"), dir.filePath("folder")})), QUrl());
        QCOMPARE(startupFileUrl(raw({program, dir.filePath("folder"), dir.filePath("missing.mp4"), dir.filePath("second.jpg"),
                                     dir.filePath("first.pdf")})),
                 QUrl::fromLocalFile(dir.filePath("second.jpg")));
        // The program's own path never counts, even when it names a file.
        QCOMPARE(startupFileUrl(raw({dir.filePath("first.pdf")})), QUrl());

        // A relative argument resolves against the current folder at call time, so the folder is
        // switched only for the call and restored before comparing.
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        const QUrl relative = startupFileUrl(raw({program, QStringLiteral("first.pdf")}));
        QDir::setCurrent(previous);
        QCOMPARE(relative, QUrl::fromLocalFile(dir.filePath("first.pdf")));
    }

    // A file whose name is not UTF-8 is not skipped as missing: it is handed on under the name the
    // window can read, so that the window says why it cannot be opened. A missing one still is.
    void startupFileWhoseNameIsNotUtf8IsHandedOn()
    {
        QTemporaryDir dir;
        // The bytes 0xff 0xfe are not valid UTF-8, so the name can only be made as raw bytes.
        const QByteArray raw = QFile::encodeName(dir.path()) + "/bad\xff\xfename.pdf";
        // POSIX open takes the bytes as they are, with no text conversion in between.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);
        const QByteArray program = "korvex-file-repair";
        const QByteArray missing = QFile::encodeName(dir.path()) + "/gone\xff.pdf";
        // The missing name comes first to show it is still skipped before the existing one is
        // found.
        const QUrl url = startupFileUrl({program, missing, raw});
        ::unlink(raw.constData()); // the temporary folder's clean-up lists names as text and would miss it
        QVERIFY(url.isLocalFile());
        // The URL carries the decoded name, in which the invalid bytes have become replacement
        // characters.
        QCOMPARE(url.toLocalFile(), QFile::decodeName(raw));
        QVERIFY(url.toLocalFile().contains(QChar::ReplacementCharacter));
        QCOMPARE(startupFileUrl({program, missing}), QUrl());
    }

    // The bundled icon must give a 256 by 256 pixmap, and the larger sizes must exist as separate
    // resources.
    void iconFromResourcesAndMissingIconIsNull()
    {
        const QIcon icon = loadApplicationIcon(QString::fromLatin1(kAppIconResource));
        QVERIFY(!icon.isNull());
        QCOMPARE(icon.pixmap(256, 256).size(), QSize(256, 256));
        for (const char* size : {"512", "1024"}) {
            QVERIFY(QFile::exists(
                QStringLiteral(":/qt/qml/Korvex/FileRepair/qml/assets/korvex_file_repair-app-icon-%1.png").arg(size)));
        }
        // A missing resource and a resource that is no image must both read as no icon.
        QVERIFY(loadApplicationIcon(QStringLiteral(":/qt/qml/Korvex/FileRepair/qml/assets/absent.png")).isNull());
        QVERIFY(loadApplicationIcon(QStringLiteral(":/qt/qml/Korvex/FileRepair/qmldir")).isNull());
    }

    // The resource name turns the hyphen into an underscore; every language except zh_CN has a
    // non-empty catalogue, and zh_CN has none because its texts are the source texts.
    void catalogueNames()
    {
        QCOMPARE(uiCatalogueResource(QStringLiteral("en-US")), QStringLiteral(":/i18n/korvex_file_repair_en_US.qm"));
        for (const char* language : {"zh_TW", "en_US", "de_DE", "fr_FR", "it_IT", "ja_JP", "es_ES"}) {
            QTranslator translator;
            QVERIFY2(translator.load(QStringLiteral(":/i18n/korvex_file_repair_%1.qm").arg(language)), language);
            QVERIFY(!translator.isEmpty());
        }
        QVERIFY(!QFile::exists(QStringLiteral(":/i18n/korvex_file_repair_zh_CN.qm")));
    }

    // Loads the real main window hidden, then for each language checks that a catalogue loaded,
    // the default locale changed, the window title was retranslated, and the application font and
    // the QML ApplicationFont singleton got the same family at 10 points.
    void languageSwitchesRetranslateLoadedQml()
    {
        QQmlApplicationEngine engine;
        QTranslator translator;
        bool translationLoaded = false;
        // applyUiLanguage writes the flag; passing the engine is what lets it retranslate the
        // loaded window.
        const UiLanguageContext context{qGuiApp, &translator, &translationLoaded, &engine};
        engine.addImportPath(QString::fromLatin1(kQmlModuleImportPath));
        engine.setInitialProperties({{QStringLiteral("visible"), false}});
        engine.load(QUrl(QString::fromLatin1(kMainQmlUrl)));
        QCOMPARE(engine.rootObjects().size(), 1);
        QObject* root = engine.rootObjects().first();
        // qmlTypeId gives -1 when the module or singleton is not registered, which fails here
        // instead of at the singleton lookup below.
        const int fontType = qmlTypeId("Korvex.FileRepair", 1, 0, "ApplicationFont");
        QVERIFY(fontType >= 0);
        QObject* applicationFont = engine.singletonInstance<QObject*>(fontType);
        QVERIFY(applicationFont != nullptr);

        const struct {
            const char* code;
            const char* locale;
            const char* title;
            const char* font;
        } steps[] = {
            {"en-US", "en_US", "Korvex File Repair", "Segoe UI"},
            {"zh-CN", "zh_CN", "Korvex 文件修复", "Microsoft YaHei UI"},
            {"ja-JP", "ja_JP", "Korvex ファイル修復", "Yu Gothic UI"},
            {"zh-TW", "zh_TW", "Korvex 檔案修復", "Microsoft JhengHei UI"},
            {"de-DE", "de_DE", "Korvex Dateireparatur", "Segoe UI"},
            {"fr-FR", "fr_FR", "Korvex Réparation de fichiers", "Segoe UI"},
            {"it-IT", "it_IT", "Korvex Riparazione file", "Segoe UI"},
            {"es-ES", "es_ES", "Korvex Reparación de archivos", "Segoe UI"},
            {"en-US", "en_US", "Korvex File Repair", "Segoe UI"},
            {"zh-CN", "zh_CN", "Korvex 文件修复", "Microsoft YaHei UI"},
        };
        // The table returns to en-US and zh-CN at the end, so switching back after every other
        // language is covered.
        for (const auto& step : steps) {
            applyUiLanguage(context, QString::fromUtf8(step.code));
            QVERIFY2(translationLoaded, step.code);
            QCOMPARE(QLocale().name(), QString::fromLatin1(step.locale));
            QCOMPARE(root->property("title").toString(), QString::fromUtf8(step.title));
            QCOMPARE(QGuiApplication::font().family(), QString::fromLatin1(step.font));
            QCOMPARE(QGuiApplication::font().pointSize(), 10);
            QCOMPARE(applicationFont->property("family").toString(), QString::fromLatin1(step.font));
        }

        // A later language without a catalogue only warns: the source texts show, the program goes on.
        applyUiLanguage(context, QStringLiteral("en-US"));
        QTest::ignoreMessage(QtWarningMsg, "Unable to load UI translation: :/i18n/korvex_file_repair_zh_CN.qm");
        // zh_CN is not a supported spelling: its catalogue file does not exist, the flag goes
        // false, the title shows source text and the font falls back to the Latin family.
        applyUiLanguage(context, QStringLiteral("zh_CN"));
        QVERIFY(!translationLoaded);
        QCOMPARE(root->property("title").toString(), QStringLiteral("Korvex 文件修复"));
        QCOMPARE(QGuiApplication::font().family(), QStringLiteral("Segoe UI"));
        // The real code restores a loaded state for later tests.
        applyUiLanguage(context, QStringLiteral("zh-CN"));
        QVERIFY(translationLoaded);
    }

    // Qt's own texts (the dialogs' standard buttons) follow the UI language, and ours still win.
    void toolkitTextsFollowTheLanguage()
    {
        // No engine here; the two extra translators are for Qt's own catalogues.
        QTranslator translator;
        QTranslator toolkit;
        QTranslator toolkitQuick;
        bool translationLoaded = false;
        const UiLanguageContext context{qGuiApp, &translator, &translationLoaded, nullptr, {&toolkit, &toolkitQuick}};
        const struct {
            const char* code;
            const char* cancel;
            const char* open;
        } steps[] = {
            {"zh-CN", "取消", "打开"}, {"zh-TW", "取消", "開啟"}, {"en-US", "Cancel", "Open"},
            {"de-DE", "Abbrechen", "Öffnen"}, {"fr-FR", "Annuler", "Ouvrir"}, {"it-IT", "Annulla", "Apri"},
            {"ja-JP", "キャンセル", "開く"}, {"es-ES", "Cancelar", "Abrir"}, {"zh-CN", "取消", "打开"},
        };
        for (const auto& step : steps) {
            applyUiLanguage(context, QString::fromUtf8(step.code));
            QVERIFY2(translationLoaded, step.code);
            // QPlatformTheme is the context Qt's standard button texts are translated in.
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(step.cancel));
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Open"), QString::fromUtf8(step.open));
        }
        // The file dialog's labels Qt's catalogues lack come from ours, in the source language too,
        // also when it is switched to and away from at run time.
        const struct {
            const char* code;
            const char* filter;
            const char* fileName;
        } labels[] = {
            {"zh-CN", "筛选", "文件名称"}, {"fr-FR", "Filtre", "Nom du fichier"}, {"ja-JP", "フィルター", "ファイル名"},
            {"en-US", "Filter", "File name"}, {"zh-CN", "筛选", "文件名称"}, {"zh-TW", "篩選", "檔案名稱"},
        };
        // zh-CN comes again after other languages to show the source-language labels come back
        // rather than staying in the previous language.
        for (const auto& step : labels) {
            applyUiLanguage(context, QString::fromUtf8(step.code));
            QCOMPARE(QCoreApplication::translate("FileDialog", "Filter"), QString::fromUtf8(step.filter));
            QCOMPARE(QCoreApplication::translate("FileDialog", "File name"), QString::fromUtf8(step.fileName));
        }
        applyUiLanguage(context, QStringLiteral("en-US"));
        // Our own catalogue still answers its own context while Qt's catalogues are installed.
        QCOMPARE(QCoreApplication::translate("Main", "设置"), QStringLiteral("Settings"));
        applyUiLanguage(context, QStringLiteral("zh-CN"));
    }

    // An application engine loads Qt's catalogue of the language it first loads a file in (here
    // French); switched to English, Qt's buttons must not keep answering in French, as English
    // has next to no catalogue of its own to take precedence.
    void toolkitTextsLeaveTheStartLanguageBehind()
    {
        QQmlApplicationEngine engine;
        QTranslator translator;
        QTranslator toolkit;
        QTranslator toolkitQuick;
        bool translationLoaded = false;
        const UiLanguageContext context{qGuiApp, &translator, &translationLoaded, &engine, {&toolkit, &toolkitQuick}};
        // French is applied before the engine loads anything, so the engine's first load happens
        // under French.
        applyUiLanguage(context, QStringLiteral("fr-FR"));
        engine.loadData("import QtQuick\nItem {}\n");
        QCOMPARE(engine.rootObjects().size(), 1);
        const struct {
            const char* code;
            const char* open;
            const char* cancel;
        } steps[] = {{"en-US", "Open", "Cancel"}, {"zh-CN", "打开", "取消"}, {"en-US", "Open", "Cancel"}};
        for (const auto& step : steps) {
            applyUiLanguage(context, QString::fromLatin1(step.code));
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Open"), QString::fromUtf8(step.open));
            QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString::fromUtf8(step.cancel));
        }
        // Leaves the source language in place for later tests.
        applyUiLanguage(context, QStringLiteral("zh-CN"));
    }

    // Runs the probe with an absent file, a folder and a relative existing name; only the last may
    // become the startup file, resolved against the working folder runProgram sets to home.
    void programStartsWithItsIdentityAndStartupFile()
    {
        QTemporaryDir home;
        QFile input(home.filePath(QStringLiteral("broken video.mp4")));
        QVERIFY(input.open(QIODevice::WriteOnly));
        input.close();
        const ProcessResult run = runProgram(requiredProgram("KORVEX_STARTUP_PROBE"),
                                             {home.filePath("absent.doc"), home.path(), QStringLiteral("broken video.mp4")},
                                             home, {{QStringLiteral("KORVEX_PROBE_MODE"), QStringLiteral("switch-language")}});
        // stderr is shown as the failure message.
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject report = QJsonDocument::fromJson(run.out).object();
        const QJsonObject start = report.value("start").toObject();
        QCOMPARE(start.value("organization").toString(), QStringLiteral("Korvex"));
        QCOMPARE(start.value("application").toString(), QStringLiteral("Korvex File Repair"));
        QCOMPARE(start.value("version").toString(), QStringLiteral("1.0.4.0"));
        QCOMPARE(start.value("style").toString(), QStringLiteral("Basic"));
        QVERIFY(start.value("appIcon").toBool());
        QVERIFY(start.value("windowIcon").toBool());
        QVERIFY(start.value("settingsPublished").toBool());
        QCOMPARE(start.value("startupFileUrl").toString(), QUrl::fromLocalFile(input.fileName()).toString());
        // With an empty store the language is zh-CN, and the title and font follow it.
        QCOMPARE(start.value("language").toString(), QStringLiteral("zh-CN"));
        QCOMPARE(start.value("title").toString(), QStringLiteral("Korvex 文件修复"));
        QCOMPARE(start.value("fontFamily").toString(), QStringLiteral("Microsoft YaHei UI"));
        QCOMPARE(start.value("fontPointSize").toInt(), 10);

        // A language chosen in the settings reaches translator, locale, font and the loaded window.
        const QJsonObject german = report.value("german").toObject();
        QCOMPARE(german.value("title").toString(), QStringLiteral("Korvex Dateireparatur"));
        QCOMPARE(german.value("locale").toString(), QStringLiteral("de_DE"));
        QCOMPARE(german.value("fontFamily").toString(), QStringLiteral("Segoe UI"));
        const QJsonObject back = report.value("back").toObject();
        QCOMPARE(back.value("title").toString(), QStringLiteral("Korvex 文件修复"));
        QCOMPARE(back.value("fontFamily").toString(), QStringLiteral("Microsoft YaHei UI"));

        // The stored language is applied at the next start.
        const ProcessResult again = runProgram(requiredProgram("KORVEX_STARTUP_PROBE"), {}, home);
        QVERIFY2(again.exitCode == 0, again.err.constData());
        const QJsonObject next = QJsonDocument::fromJson(again.out).object().value("start").toObject();
        QCOMPARE(next.value("startupFileUrl").toString(), QString());
        // The first run ended on zh-CN, so the second starts in zh-CN rather than German; with no
        // arguments there is no startup file.
        QCOMPARE(next.value("language").toString(), QStringLiteral("zh-CN"));
    }

    // Started with a file whose name is not UTF-8, the window says why it cannot open it.
    void programExplainsAStartupFileItCannotName()
    {
        QTemporaryDir home;
        const QByteArray raw = QFile::encodeName(home.path()) + "/scan\xe9.pdf"; // Latin-1 "é"
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QVERIFY(::write(fd, "%PDF-1.4\n", 9) == 9);
        ::close(fd);
        // QProcess takes text arguments; the shell hands the bytes on unchanged.
        const ProcessResult run = runProgram(QStringLiteral("/bin/sh"),
                                             {QStringLiteral("-c"), QStringLiteral("exec \"$0\" \"$(printf 'scan\\351.pdf')\""),
                                              requiredProgram("KORVEX_STARTUP_PROBE")},
                                             home);
        ::unlink(raw.constData());
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject start = QJsonDocument::fromJson(run.out).object().value("start").toObject();
        QVERIFY(start.value("startupFileUrl").toString().startsWith(QStringLiteral("file://")));
        // The workflow controller reports the unreadable name instead of the file being skipped.
        QCOMPARE(start.value("workflowStatus").toString(), QStringLiteral("所选文件的名称包含无法识别的字符；请重命名文件后再试"));
    }

    // Writes an INI store at the path the program's settings use under XDG_CONFIG_HOME, before the
    // program ever runs.
    void storedLanguageAppliesAtStart()
    {
        QTemporaryDir home;
        QDir(home.path()).mkpath(QStringLiteral("config/Korvex"));
        QFile store(home.filePath(QStringLiteral("config/Korvex/Korvex File Repair.conf")));
        QVERIFY(store.open(QIODevice::WriteOnly));
        store.write("[ui]\nlanguage=ja-JP\n");
        store.close();
        const ProcessResult run = runProgram(requiredProgram("KORVEX_STARTUP_PROBE"), {}, home);
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject start = QJsonDocument::fromJson(run.out).object().value("start").toObject();
        QCOMPARE(start.value("title").toString(), QStringLiteral("Korvex ファイル修復"));
        QCOMPARE(start.value("locale").toString(), QStringLiteral("ja_JP"));
        QCOMPARE(start.value("fontFamily").toString(), QStringLiteral("Yu Gothic UI"));
    }

    // The icon check comes first: exit code 1, the message on stderr, no JSON, and no config
    // folder.
    void missingIconEndsWithCodeOneBeforeAnythingElse()
    {
        QTemporaryDir home;
        const ProcessResult run = runProgram(requiredProgram("KORVEX_STARTUP_PROBE"), {}, home,
                                             {{QStringLiteral("KORVEX_PROBE_MODE"), QStringLiteral("missing-icon")}});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains("Korvex application icon is missing from the Qt resource bundle."), run.err.constData());
        QVERIFY(run.out.isEmpty());
        // The settings service was never created, so the store was never written.
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("config/Korvex"))));
    }

    // A QML URL that loads nothing ends start-up with code 1, before afterLoad can print anything.
    void noRootObjectEndsWithCodeOne()
    {
        QTemporaryDir home;
        const ProcessResult run = runProgram(requiredProgram("KORVEX_STARTUP_PROBE"), {}, home,
                                             {{QStringLiteral("KORVEX_PROBE_MODE"), QStringLiteral("no-root")}});
        QCOMPARE(run.exitCode, 1);
        QVERIFY(run.out.isEmpty()); // the event loop never ran
    }

    // An empty value is enough to select the smoke store, so the variable's presence is what
    // counts.
    void smokeStartWithoutCatalogueEndsWithCodeTwo()
    {
        QTemporaryDir home;
        // The real program: a code that differs from "zh-CN" only by its separator has no catalogue.
        const ProcessResult run =
            runProgram(requiredProgram("KORVEX_APP_EXECUTABLE"), {}, home,
                       {{QStringLiteral("KORVEX_REPAIR_SMOKE_TEST"), QString()},
                        {QStringLiteral("KORVEX_REPAIR_SMOKE_LANGUAGE"), QStringLiteral("zh_CN")}});
        // Exit code 2 marks a smoke start whose catalogue failed to load.
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains("Unable to load UI translation: :/i18n/korvex_file_repair_zh_CN.qm"), run.err.constData());
        // Smoke runs keep their own settings store, apart from the user's.
        QVERIFY(QFileInfo::exists(home.filePath(QStringLiteral("config/KorvexSmokeTests/Korvex File Repair.conf"))));
        QVERIFY(!QFileInfo::exists(home.filePath(QStringLiteral("config/Korvex"))));
    }

    // The smoke language is applied at start, the organisation becomes the smoke one, and the
    // language is written to that store.
    void smokeLanguageIsStoredInTheSmokeStore()
    {
        QTemporaryDir home;
        const ProcessResult run =
            runProgram(requiredProgram("KORVEX_STARTUP_PROBE"), {}, home,
                       {{QStringLiteral("KORVEX_REPAIR_SMOKE_TEST"), QStringLiteral("1")},
                        {QStringLiteral("KORVEX_REPAIR_SMOKE_LANGUAGE"), QStringLiteral("fr-FR")}});
        QVERIFY2(run.exitCode == 0, run.err.constData());
        const QJsonObject start = QJsonDocument::fromJson(run.out).object().value("start").toObject();
        QCOMPARE(start.value("organization").toString(), QStringLiteral("KorvexSmokeTests"));
        QCOMPARE(start.value("language").toString(), QStringLiteral("fr-FR"));
        QCOMPARE(start.value("title").toString(), QStringLiteral("Korvex Réparation de fichiers"));
        // Opened by explicit path in INI format so the check does not depend on this process's
        // organisation name.
        QSettings store(home.filePath(QStringLiteral("config/KorvexSmokeTests/Korvex File Repair.conf")),
                        QSettings::IniFormat);
        QCOMPARE(store.value(QStringLiteral("ui/language")).toString(), QStringLiteral("fr-FR"));
    }
};

// A full QGuiApplication is needed for fonts, icons and QML.
QTEST_MAIN(StartupTest)
#include "startup_test.moc"
