// What a repair leaves on disk and where: private task folders and working copies, results saved
// under names close to the system's limit, and reports whose name cannot be used.

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/repair_job.h"
#include "app/repair_workflow_controller.h"
#include "repair_workflow_fixtures.h"

using namespace olm::repair;
using namespace workflow_fixtures;

namespace {

int mode(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// Creates under the given mask (by default wide open, so only the program's own choice of modes
// keeps others out).
class OpenMask {
public:
    explicit OpenMask(mode_t mask = 0) : previous_(::umask(mask)) {}
    ~OpenMask() { ::umask(previous_); }

private:
    mode_t previous_;
};

} // namespace

class RepairWorkflowFilesTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QDir(repairOutputPath()).removeRecursively();
    }
    void cleanupTestCase() { QDir(repairOutputPath()).removeRecursively(); }

    void taskFoldersAndWorkingCopiesAreTheUsersOnly()
    {
        QTemporaryDir dir;
        // A long path, so the job works on a private copy of the input.
        const QString input = dir.filePath(QString(240, QLatin1Char('w')) + QStringLiteral(".jpg"));
        QVERIFY(makeDamagedJpeg(input));
        const OpenMask open;
        RepairWorkflowController controller;
        const auto analysis = runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), true,
                                                 QStringLiteral("analyze"));
        QVERIFY2(analysis.ok, qPrintable(analysis.error.toString()));
        const QString task = analysis.taskDirectory;
        QCOMPARE(mode(task), 0700);
        QCOMPARE(mode(task + QStringLiteral("/work")), 0700);
        QCOMPARE(mode(task + QStringLiteral("/work/input.jpg")), 0600);
        QCOMPARE(mode(task + QStringLiteral("/.created")), 0600);

        // A sealed result and its decrypted preview, too.
        QVERIFY(repairToPreview(controller, input));
        const QString sealedTask = controller.taskDirectory();
        QCOMPARE(mode(sealedTask), 0700);
        QCOMPARE(mode(sealedTask + QStringLiteral("/result.drcache")), 0600);
        QCOMPARE(mode(sealedTask + QStringLiteral("/preview")), 0700);
        QCOMPARE(mode(controller.previewUrl().toLocalFile()), 0600);
    }

    // Copies beside the file that anybody may change never decide its result: the analysis names
    // them, and the repair works on the user's own file.
    void copiesOthersMayChangeAreNamedNotUsed()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("photo__1.jpg"));
        QVERIFY(makeDamagedJpeg(input));
        const QByteArray planted = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(64, 'p');
        for (const char* name : {"photo__2.jpg", "photo__3.jpg", "photo__4.jpg"}) {
            const QString copy = dir.filePath(QString::fromLatin1(name));
            QVERIFY(writeAll(copy, planted));
            QVERIFY(::chmod(QFile::encodeName(copy).constData(), 0666) == 0);
        }
        RepairWorkflowController controller;
        const auto analysis = runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), true,
                                                 QStringLiteral("analyze"));
        QVERIFY2(analysis.ok, qPrintable(analysis.error.toString()));
        bool named = false;
        for (const QVariant& finding : analysis.findings) {
            const QVariantMap entry = finding.toMap();
            if (entry.value(QStringLiteral("technicalMessage")).toString()
                    == QStringLiteral("copies that another user owns or may change did not vote: photo__2.jpg, photo__3.jpg, photo__4.jpg")) {
                named = true;
                QCOMPARE(entry.value(QStringLiteral("severityCode")).toInt(), 0);
                QVERIFY(entry.value(QStringLiteral("message")).value<UiText>().toString().contains(QStringLiteral("photo__2.jpg")));
            }
        }
        QVERIFY(named);
        // The analysis is the format's own, not the copies'.
        QVERIFY(analysis.findings.size() > 1);
    }

    // Ten thousand empty files named like the user's copies (long names, open to everybody) are
    // counted in one short finding, and the report exported from it stays short too.
    void manyLeftOutCopiesMakeOneShortFinding()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("Photo__1.jpg"));
        QVERIFY(makeDamagedJpeg(input));
        constexpr int kForeign = 10000;
        for (int i = 0; i < kForeign; ++i) {
            QString name = QStringLiteral("Photo__%1").arg(100000 + i);
            name += QString(250 - name.size() - 4, QLatin1Char('n')) + QStringLiteral(".jpg");
            const QByteArray path = QFile::encodeName(dir.filePath(name));
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
            QVERIFY(fd >= 0);
            ::fchmod(fd, 0666);
            ::close(fd);
        }
        RepairWorkflowController controller;
        const auto analysis = runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), true,
                                                 QStringLiteral("analyze"));
        QVERIFY2(analysis.ok, qPrintable(analysis.error.toString()));
        qsizetype findingsText = 0;
        int leftOut = 0;
        for (const QVariant& finding : analysis.findings) {
            const QVariantMap entry = finding.toMap();
            const QString technical = entry.value(QStringLiteral("technicalMessage")).toString();
            const QString message = entry.value(QStringLiteral("message")).value<UiText>().toString();
            findingsText += technical.size() + message.size();
            if (!technical.startsWith(QStringLiteral("copies that another user owns or may change did not vote: ")))
                continue;
            ++leftOut;
            QVERIFY2(technical.endsWith(QStringLiteral(" and 9995 more")), qPrintable(technical.right(40)));
            QCOMPARE(technical.count(QStringLiteral("Photo__")), 5);
            QVERIFY(message.contains(QStringLiteral("9995")));
        }
        QCOMPARE(leftOut, 1);
        QVERIFY2(findingsText < 16 * 1024, qPrintable(QString::number(findingsText)));
    }

    // A saved result and its report are the user's files like any other: their mode follows the
    // umask, but never opens them wider than the input (a private photo in a shared folder stays
    // private), while the cache they came from stays the user's only.
    void savedFilesFollowTheInputAndTheUmask_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("expected");
        QTest::newRow("usual 022") << 0644 << 022 << 0644;
        QTest::newRow("group-writable 002") << 0666 << 002 << 0664;
        QTest::newRow("private 077") << 0644 << 077 << 0600;
        QTest::newRow("private input, open mask") << 0600 << 0 << 0600;
        QTest::newRow("private input, usual mask") << 0600 << 022 << 0600;
        QTest::newRow("group-readable input") << 0640 << 002 << 0640;
        QTest::newRow("read-only input") << 0444 << 022 << 0644;
    }
    void savedFilesFollowTheInputAndTheUmask()
    {
        QFETCH(int, input);
        QFETCH(int, mask);
        QFETCH(int, expected);
        QTemporaryDir dir;
        const QString inputPath = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(makeDamagedJpeg(inputPath));
        QVERIFY(::chmod(QFile::encodeName(inputPath).constData(), static_cast<mode_t>(input)) == 0);
        // A folder everybody may read and write in.
        const QString saveFolder = dir.filePath(QStringLiteral("shared"));
        QVERIFY(QDir().mkpath(saveFolder));
        QVERIFY(::chmod(QFile::encodeName(saveFolder).constData(), 0777) == 0);

        const OpenMask umask(static_cast<mode_t>(mask));
        RepairWorkflowController c;
        QVERIFY(repairToPreview(c, inputPath));
        const QString task = c.taskDirectory();
        QCOMPARE(mode(task), 0700);
        QCOMPARE(mode(task + QStringLiteral("/result.drcache")), 0600);
        QCOMPARE(mode(c.previewUrl().toLocalFile()), 0600);
        QVERIFY2(saveAndWait(c, QUrl::fromLocalFile(saveFolder)), qPrintable(c.status()));
        QCOMPARE(mode(c.outputPath()), expected);
        QVERIFY2(c.exportReport(QUrl::fromLocalFile(saveFolder)), qPrintable(c.status()));
        const QString report = QDir(saveFolder).filePath(QStringLiteral("photo_repair_report.json"));
        QVERIFY(QFileInfo::exists(report));
        QCOMPARE(mode(report), expected);
    }

    // The name on the result card before saving is the name the save then gives the file.
    void resultIsShownUnderTheNameItIsSavedAs()
    {
        QTemporaryDir dir;
        const QString base = QStringLiteral("Fotó_日本語_ÄÖÜ (1)");
        const QString input = dir.filePath(base + QStringLiteral(".jpg"));
        QVERIFY(makeDamagedJpeg(input));
        const QString saveFolder = dir.filePath(QStringLiteral("saved"));
        QVERIFY(QDir().mkpath(saveFolder));

        RepairWorkflowController c;
        QVERIFY(repairToPreview(c, input));
        const QString shown = c.outputName();
        QCOMPARE(shown, base + QStringLiteral("_repaired.jpg"));
        QVERIFY2(saveAndWait(c, QUrl::fromLocalFile(saveFolder)), qPrintable(c.status()));
        QCOMPARE(QDir(saveFolder).entryList(QDir::Files), QStringList{shown});
        QCOMPARE(c.outputName(), shown);
    }

    void longNamesSaveAndUnusableReportNamesFailPlainly()
    {
        QTemporaryDir dir;
        // The saved name is 253 bytes: close to the limit, but a valid name.
        const QString base(240, QLatin1Char('p'));
        const QString input = dir.filePath(base + QStringLiteral(".jpg"));
        QVERIFY(makeDamagedJpeg(input));
        const QString saveFolder = dir.filePath(QStringLiteral("saved"));
        QVERIFY(QDir().mkpath(saveFolder));

        RepairWorkflowController c;
        QVERIFY(repairToPreview(c, input));
        // The engine worked on a private copy with a short name; the result is shown under its own.
        QCOMPARE(c.outputName(), base + QStringLiteral("_repaired.jpg"));
        QVERIFY2(saveAndWait(c, QUrl::fromLocalFile(saveFolder)), qPrintable(c.status()));
        const QString saved = QDir(saveFolder).filePath(base + QStringLiteral("_repaired.jpg"));
        QCOMPARE(c.outputPath(), saved);
        QCOMPARE(QDir(saveFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{base + QStringLiteral("_repaired.jpg")});

        QCOMPARE(c.outputName(), base + QStringLiteral("_repaired.jpg"));

        // Its report name would be longer than the system allows: the stem is shortened to fit.
        QVERIFY2(c.exportReport(QUrl::fromLocalFile(saveFolder)), qPrintable(c.status()));
        const QString report = base.left(255 - 19 - 8) + QStringLiteral("_repair_report.json");
        QCOMPARE(QDir(saveFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{report, base + QStringLiteral("_repaired.jpg")}));
        // A second save of a name that just fits takes a number and is shortened for it.
        QVERIFY(repairToPreview(c, input));
        QVERIFY2(saveAndWait(c, QUrl::fromLocalFile(saveFolder)), qPrintable(c.status()));
        const QString second = QFileInfo(c.outputPath()).fileName();
        QVERIFY2(second.startsWith(base) && second.endsWith(QStringLiteral(" (2).jpg")) && second.size() <= 255, qPrintable(second));
    }
};

QTEST_GUILESS_MAIN(RepairWorkflowFilesTest)
#include "repair_workflow_files_test.moc"
