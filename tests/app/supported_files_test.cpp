// The input dialog's filter comes from the engine's own extension lists: every name the engine
// repairs is offered (in any mix of cases), and nothing offered is one the engine would refuse by name.
// The desktop entry offers the program for every kind of file it repairs that the system names.

#include <QFile>
#include <QMimeDatabase>
#include <QtTest>

#include "app/supported_files.h"
#include "data_repair/detection.h"
#include "data_repair/format_extensions.h"

using namespace olm::repair;

class SupportedFilesTest : public QObject {
    Q_OBJECT
private slots:
    // Matched the way the dialog's folder listing matches once the page made it ignore case:
    // wildcards, in any case.
    static bool offered(const QString& fileName)
    {
        for (const QString& pattern : SupportedFiles::patterns()) {
            const QRegularExpression wildcard(QRegularExpression::wildcardToRegularExpression(pattern),
                                              QRegularExpression::CaseInsensitiveOption);
            if (wildcard.match(fileName).hasMatch())
                return true;
        }
        return false;
    }

    // The filter shows the plain names, as a user reads them.
    void patternsArePlain()
    {
        const QStringList patterns = SupportedFiles::patterns();
        QVERIFY(patterns.contains(QStringLiteral("*.jpg")));
        for (const QString& pattern : patterns)
            QVERIFY2(pattern.startsWith(QLatin1String("*.")) && pattern == pattern.toLower() && !pattern.contains(QLatin1Char('[')),
                     qPrintable(pattern));
    }

    void everyEngineExtensionIsOfferedInAnyCase()
    {
        namespace ext = data_repair::extensions;
        QStringList missing;
        const auto check = [&](data_repair::ExtensionList list) {
            for (const std::string_view name : list) {
                const QString suffix = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
                QString mixed = suffix;
                mixed[0] = mixed[0].toUpper();
                for (const QString& shown : {suffix, suffix.toUpper(), mixed}) {
                    if (!offered(QStringLiteral("name.") + shown))
                        missing.append(shown);
                }
            }
        };
        for (const auto& kind : {std::span<const data_repair::ExtensionList>(ext::kPhotoKind),
                                 std::span<const data_repair::ExtensionList>(ext::kAudioKind),
                                 std::span<const data_repair::ExtensionList>(ext::kVideoKind),
                                 std::span<const data_repair::ExtensionList>(ext::kDocumentKind)}) {
            for (const data_repair::ExtensionList list : kind)
                check(list);
        }
        check(ext::kText);
        check(kContentRoutedMediaSuffixes);
        QCOMPARE(missing, QStringList());
        // What users reported hidden.
        for (const char* name : {"a.mp3", "a.flac", "a.wav", "a.m4a", "a.mkv", "a.webm", "a.avi", "a.dng", "IMG.DNG",
                                 "photo.Jpg", "clip.Mp4", "scan.tIfF", "voice.opus", "song.oga", "SONG.OPUS", "x.264"})
            QVERIFY2(offered(QLatin1String(name)), name);
        for (const char* name : {"a.jpgx", "a.7z", "jpg", "a.exe", "a.zip", "photo.jpg.part"})
            QVERIFY2(!offered(QLatin1String(name)), name);
        QStringList once = SupportedFiles::patterns();
        QCOMPARE(once.removeDuplicates(), 0);
    }

    void nothingOfferedIsRefusedByName()
    {
        // An empty file says nothing by content: its name alone decides the kind. Names the
        // engine only recognises by content are left out.
        for (const QString& suffix : SupportedFiles::suffixes()) {
            if (data_repair::isListed(kContentRoutedMediaSuffixes, suffix.toStdString()))
                continue;
            const int kind = data_repair::detectFileKind(("a." + suffix).toStdString(), {});
            QVERIFY2(kind != data_repair::Unknown && kind != data_repair::Archive, qPrintable(suffix));
        }
        // A ZIP that is no document is refused by the repair whatever it holds: not offered.
        QVERIFY(!SupportedFiles::suffixes().contains(QStringLiteral("zip")));
        // Opus and Ogg audio under their own names go by their Ogg pages.
        const data_repair::ByteBuffer oggPage{'O', 'g', 'g', 'S', 0, 2};
        for (const char* name : {"voice.opus", "song.oga"}) {
            QCOMPARE(data_repair::detectFileKind(name, oggPage), int(data_repair::Audio));
            QCOMPARE(data_repair::detectFormatName(name, oggPage), std::string("ogg"));
        }
    }

    // "Open with" lists the program for a file of any name it repairs: the desktop entry names a
    // MIME type the system gives each such name (names the system does not know are skipped).
    void desktopEntryNamesEveryRepairedKind()
    {
        QFile entry(qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/app/desktop/korvex-file-repair.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
        QStringList listed;
        for (const QByteArray& line : entry.readAll().split('\n'))
            if (line.startsWith("MimeType="))
                listed = QString::fromUtf8(line.mid(9)).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        QVERIFY(!listed.isEmpty());
        const QMimeDatabase mime;
        QStringList missing;
        for (const QString& suffix : SupportedFiles::suffixes()) {
            const QList<QMimeType> types = mime.mimeTypesForFileName(QStringLiteral("name.") + suffix);
            if (types.isEmpty())
                continue;
            bool found = false;
            for (const QMimeType& type : types) {
                QStringList names = type.aliases();
                names << type.name();
                for (const QString& name : names)
                    found = found || listed.contains(name);
            }
            if (!found)
                missing << suffix + QStringLiteral(" (") + types.first().name() + QLatin1Char(')');
        }
        QCOMPARE(missing, QStringList());
    }
};

QTEST_GUILESS_MAIN(SupportedFilesTest)
#include "supported_files_test.moc"
