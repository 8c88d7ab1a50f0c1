// The repair job's own pieces: progress, private copies, free names, the JSON writer, and the
// job's road where a scripted engine shows what the job hands it and what it makes of the answer.

#include <QBuffer>
#include <QImage>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

#include "app/output_validation_service.h"
#include "app/progress_bridge.h"
#include "app/repair_job.h"
#include "app/repair_workflow_controller.h"
#include "app/result_saving.h"
#include "hostile_outputs.h"
#include "repair_workflow_fixtures.h"

using namespace olm::repair;
using namespace workflow_fixtures;

namespace {

// A device that claims more is coming but yields nothing, without reporting an error.
class StalledDevice : public QIODevice {
public:
    // Opens itself read-only at once, so the copy under test can read from it without opening it
    // first; head_ holds the only bytes it will ever hand out.
    explicit StalledDevice(QByteArray head) : head_(std::move(head)) { open(QIODevice::ReadOnly); }
    // Being sequential, the device gives a reader no total size and no seeking, so a copier has to
    // keep reading until it decides for itself to stop.
    bool isSequential() const override { return true; }
    // Never at end: a loop that waits for atEnd() would spin forever here, so the copy must stop
    // on something else, such as a read that brings no bytes.
    bool atEnd() const override { return false; }

protected:
    // Hands out up to maxSize bytes from head_ and then returns 0 on every later call, which is
    // neither an error (-1) nor an end. For example, with 100 bytes and maxSize 64 it returns 64,
    // then 36, then 0 for ever.
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, head_.size());
        memcpy(data, head_.constData(), static_cast<size_t>(n));
        head_.remove(0, n);
        return n;
    }
    // Returning -1 makes every write an error, since the device is only ever read.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // The bytes not read yet; each read removes what it returned from the front.
    QByteArray head_;
};

// Lists hidden entries too (such as ".created" or ".session.lock") and sorts them by name, so the
// checks can compare the result with a fixed list and catch any leftover temporary file.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// Each private slot is one test case, run in the order declared; several cases install a scripted
// engine, and the cleanup slot removes it after every case so the next one starts on the real
// engine.
class RepairWorkflowJobTest : public QObject {
    Q_OBJECT
private slots:
    // Test mode points QStandardPaths at test locations, so the session and output folders the
    // jobs create stay out of the user's real folders.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Passing an empty provider returns later jobs to the real engine, as the fixtures'
    // scriptEngine describes.
    void cleanup() { setRepairFactoryProvider({}); }
    // Removes every task folder the jobs left under the output path, once all cases have run.
    void cleanupTestCase() { QDir(repairOutputPath()).removeRecursively(); }

    // The rows expect current × 100 / total, rounded down, capped at 100, and 0 when the total is
    // unknown. The "truncated" row, for example, gives 2 × 100 / 3 = 66.67, which becomes 66.
    void progressPercentNeverWraps_data()
    {
        QTest::addColumn<quint64>("current");
        QTest::addColumn<quint64>("total");
        QTest::addColumn<int>("percent");
        // The largest 64-bit value, used to build rows whose current × 100 does not fit in 64
        // bits.
        const quint64 max = std::numeric_limits<quint64>::max();
        // A total of 0 means nothing is divided and the result is 0, whatever the current value.
        QTest::newRow("unknown total") << quint64(5) << quint64(0) << 0;
        QTest::newRow("start") << quint64(0) << quint64(10) << 0;
        QTest::newRow("half") << quint64(5) << quint64(10) << 50;
        QTest::newRow("truncated") << quint64(2) << quint64(3) << 66;
        QTest::newRow("done") << quint64(10) << quint64(10) << 100;
        // 25 × 100 / 10 = 250, which is capped to 100.
        QTest::newRow("current above total") << quint64(25) << quint64(10) << 100;
        // current x 100 overflows 64 bits; a plain computation would wrap to a small number.
        QTest::newRow("huge above total") << max << quint64(3) << 100;
        // max is odd, so max / 2 is (max − 1) / 2, and 100 × (max − 1) / (2 × max) is just under
        // 50, which gives 49.
        QTest::newRow("huge half") << max / 2 << max << 49;
        // (max − 1) / max × 100 is 99.99…, so the result is 99: only the exact end shows 100.
        QTest::newRow("huge almost done") << max - 1 << max << 99;
    }
    void progressPercentNeverWraps()
    {
        QFETCH(quint64, current);
        QFETCH(quint64, total);
        QFETCH(int, percent);
        // Each row's expected value must match exactly, with no tolerance.
        QCOMPARE(progressPercent(current, total), percent);
    }

    // The copy is handed a device and the size measured beforehand; it succeeds only if exactly
    // that many bytes arrive.
    void privateCopyNeedsTheWholeMeasuredSource()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("input.bin"));

        // Several megabytes ending 17 bytes past a megabyte boundary, so the last, partial stretch
        // is copied too. The i × 7 pattern wraps every 256 bytes, so bytes that are lost or out of
        // order show up in the comparison.
        QByteArray bytes(3 * 1048576 + 17, '\0');
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7);
        QBuffer whole(&bytes);
        whole.open(QIODevice::ReadOnly);
        // The expected size equals the buffer's own size, so the copy must match byte for byte.
        QVERIFY(copyDeviceToPrivateWorkingCopy(whole, bytes.size(), target));
        QCOMPARE(readAll(target), bytes);

        // The source shrank after its size was measured: no short copy under the final name.
        QFile::remove(target);
        // Only 1 MiB + 5 bytes are available while the full length is still claimed: the copy must
        // fail.
        QByteArray shorter = bytes.left(1048576 + 5);
        QBuffer shrunk(&shorter);
        shrunk.open(QIODevice::ReadOnly);
        QVERIFY(!copyDeviceToPrivateWorkingCopy(shrunk, bytes.size(), target));
        QVERIFY(!QFileInfo::exists(target));

        // A device that reads nothing without an error and never says it ended: no endless loop.
        StalledDevice stalled(QByteArray(100, 'x'));
        // Claims 1000 bytes, delivers 100, then stalls: the call must return false instead of
        // waiting for ever.
        QVERIFY(!copyDeviceToPrivateWorkingCopy(stalled, 1000, target));
        QVERIFY(!QFileInfo::exists(target));
        // The folder is empty even counting hidden names, so no partial or temporary file was left
        // behind by either failure.
        QCOMPARE(entries(dir.path()), QStringList());

        // An empty file gives an empty copy.
        const QString empty = dir.filePath(QStringLiteral("empty"));
        QVERIFY(writeAll(empty, QByteArray()));
        // The path-based variant treats a zero-byte source as success and makes a zero-byte copy.
        QVERIFY(copyToPrivateWorkingCopy(empty, target));
        QVERIFY(QFileInfo(target).isFile());
        QCOMPARE(QFileInfo(target).size(), 0);
        // A source that does not exist makes the copy fail.
        QVERIFY(!copyToPrivateWorkingCopy(dir.filePath(QStringLiteral("missing")), dir.filePath(QStringLiteral("x"))));
    }

    // As the cases show, an empty path needs no copy, while a path of 240 or more UTF-16 units, or
    // one with any non-ASCII character, does.
    void workingCopyRules()
    {
        QVERIFY(!needsPrivateWorkingCopy(QString()));
        // "/tmp/" is 5 units, so 5 + 234 = 239, one below the threshold; the next line adds one
        // more to reach 240.
        QVERIFY(!needsPrivateWorkingCopy(QStringLiteral("/tmp/") + QString(234, QLatin1Char('a')))); // 239 units
        QVERIFY(needsPrivateWorkingCopy(QStringLiteral("/tmp/") + QString(235, QLatin1Char('a'))));  // 240 units
        QVERIFY(needsPrivateWorkingCopy(QStringLiteral("/tmp/照片.jpg")));
        QVERIFY(needsPrivateWorkingCopy(QStringLiteral("/tmp/caf\u00e9.pdf")));
        // Only the file name's last suffix is kept ("MOV", not "part1.MOV"), dots in folder names
        // are ignored, and the stem passed in replaces the name. A name with no suffix gives just
        // the stem.
        QCOMPARE(privateCopyPath(QStringLiteral("/w"), QStringLiteral("input"), QStringLiteral("/a/b.c/clip.part1.MOV")),
                 QStringLiteral("/w/input.MOV"));
        QCOMPARE(privateCopyPath(QStringLiteral("/w"), QStringLiteral("sample"), QStringLiteral("/a.b/noext")),
                 QStringLiteral("/w/sample"));
        // The suffix is matched regardless of case ("JPEG"); "jpg" alone has no dot, so it has no
        // suffix; the raw "cr2" is not counted as an image.
        QVERIFY(isImageSuffix(QStringLiteral("x/IMG.JPEG")));
        QVERIFY(isImageSuffix(QStringLiteral("a.webp")));
        QVERIFY(!isImageSuffix(QStringLiteral("a.cr2")));
        QVERIFY(!isImageSuffix(QStringLiteral("jpg")));
    }

    // A taken name gets " (2)", then " (3)" and so on, placed before the suffix, or at the end
    // when there is none.
    void freeNamesNeverReplaceAFile()
    {
        QTemporaryDir dir;
        QCOMPARE(uniqueOutputPath(dir.path(), QStringLiteral("photo_repaired.jpg")), dir.filePath(QStringLiteral("photo_repaired.jpg")));
        QVERIFY(writeAll(dir.filePath(QStringLiteral("photo_repaired.jpg")), "first"));
        QCOMPARE(uniqueOutputPath(dir.path(), QStringLiteral("photo_repaired.jpg")), dir.filePath(QStringLiteral("photo_repaired (2).jpg")));
        // The link points at nothing, so the file it names does not exist; the expected " (3)"
        // shows that the link itself still counts as taking the name.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), dir.filePath(QStringLiteral("photo_repaired (2).jpg"))));
        QCOMPARE(uniqueOutputPath(dir.path(), QStringLiteral("photo_repaired.jpg")), dir.filePath(QStringLiteral("photo_repaired (3).jpg")));
        QCOMPARE(uniqueOutputPath(dir.path(), QStringLiteral("scan_repaired")), dir.filePath(QStringLiteral("scan_repaired")));
        QVERIFY(writeAll(dir.filePath(QStringLiteral("scan_repaired")), "x"));
        QCOMPARE(uniqueOutputPath(dir.path(), QStringLiteral("scan_repaired")), dir.filePath(QStringLiteral("scan_repaired (2)")));

        // A new file skips taken names (a file, a dangling link) and leaves them as they were.
        {
            // The order used is openFolder, create, write and then place, which gives the written
            // file its final name with the mode passed in; true lets it take a numbered name.
            FolderFile file;
            QVERIFY(file.openFolder(dir.path()) && file.create() && file.write("result"));
            const QString placed = file.place(QStringLiteral("photo_repaired.jpg"), 0600, true);
            // Skips "photo_repaired.jpg" and the dangling " (2)" link and lands on the first free
            // number.
            QCOMPARE(placed, dir.filePath(QStringLiteral("photo_repaired (3).jpg")));
            QCOMPARE(readAll(placed), QByteArray("result"));
        }
        // Both names that were skipped still hold exactly what they held before.
        QCOMPARE(readAll(dir.filePath(QStringLiteral("photo_repaired.jpg"))), QByteArray("first"));
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("photo_repaired (2).jpg"))).isSymLink());

        // Without numbering a taken name fails, and the new file goes with its hidden name.
        setUnnamedFilesAllowed(false);
        // With unnamed files switched off, create still succeeds, and placing the file under a
        // taken name without numbering must fail.
        FolderFile taken;
        QVERIFY(taken.openFolder(dir.path()) && taken.create() && taken.write("other"));
        QVERIFY(taken.place(QStringLiteral("photo_repaired.jpg"), 0600, false).isEmpty());
        // Switched back on before the checks that follow, because a failing QCOMPARE returns from
        // the test and would otherwise leave the switch off for later cases.
        setUnnamedFilesAllowed(true);
        // Compared through qt_error_string so the expected text is the platform's own wording for
        // EEXIST.
        QCOMPARE(taken.reason().toString(), qt_error_string(EEXIST));
        // Hidden and system entries are listed too, so the file that failed to be placed has left
        // nothing behind, and the existing file is unchanged.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
                 (QStringList{QStringLiteral("photo_repaired (2).jpg"), QStringLiteral("photo_repaired (3).jpg"),
                              QStringLiteral("photo_repaired.jpg"), QStringLiteral("scan_repaired")}));
        QCOMPARE(readAll(dir.filePath(QStringLiteral("photo_repaired.jpg"))), QByteArray("first"));
    }

    void jsonFileIsWholeOrAbsent()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("r.json"));
        // QVariantMap keeps its keys sorted, so "a" comes before "b" no matter the order they were
        // inserted in.
        QVariantMap map{{QStringLiteral("b"), 1}, {QStringLiteral("a"), QStringLiteral("x")}};
        QVERIFY(writeJsonFile(path, map));
        const QByteArray bytes = readAll(path);
        QVERIFY(bytes.indexOf("\"a\"") < bytes.indexOf("\"b\""));
        // Four spaces of indentation at the top level, as Qt's indented JSON output writes it.
        QVERIFY(bytes.contains("\n    \"a\""));
        QString error;
        // A missing parent folder makes the write fail and fills in the optional error text.
        QVERIFY(!writeJsonFile(dir.filePath(QStringLiteral("missing/r.json")), map, &error));
        QVERIFY(!error.isEmpty());
    }

    // Each UiText, however deep it sits in lists and maps, becomes a plain QString; other values,
    // such as the number 3, stay as they are.
    void uiTextsResolveAtAnyDepth()
    {
        QVariantMap inner{{QStringLiteral("t"), QVariant::fromValue(UiText(QStringLiteral("deep")))},
                          {QStringLiteral("n"), 3}};
        const QVariant resolved = resolveUiTextVariant(QVariantList{QVariant::fromValue(UiText(QStringLiteral("top"))),
                                                                    QVariantList{inner}});
        const QVariantList list = resolved.toList();
        // The stored type is checked, not just whether the value converts, so the result is a real
        // QString.
        QCOMPARE(list.at(0).metaType(), QMetaType::fromType<QString>());
        QCOMPARE(list.at(0).toString(), QStringLiteral("top"));
        const QVariantMap map = list.at(1).toList().at(0).toMap();
        QCOMPARE(map.value(QStringLiteral("t")).metaType(), QMetaType::fromType<QString>());
        QCOMPARE(map.value(QStringLiteral("t")).toString(), QStringLiteral("deep"));
        QCOMPARE(map.value(QStringLiteral("n")).toInt(), 3);
    }

    void wavRuleNeedsAWholeHeader()
    {
        QTemporaryDir dir;
        // Both inputs stop before a complete header: the first after "RIFF", the second partway
        // through the "WAVE" tag after the size field.
        for (const QByteArray& bytes : {QByteArray("RIFF"), QByteArray("RIFF\x10\0\0\0WA", 10)}) {
            const QString path = dir.filePath(QStringLiteral("short.wav"));
            QVERIFY(writeAll(path, bytes));
            QVERIFY(!OutputValidationService::validateOutput(path).valid);
        }
    }

    void jobRefusesBeforeMakingAnyFolder()
    {
        QTemporaryDir dir;
        RepairWorkflowController controller;
        // The controller makes its session folder up front; every job below is given it, or
        // deliberately not given it.
        const QString session = controller.sessionDirectory();
        QVERIFY(!session.isEmpty());

        // A plain ZIP archive and a file of no known kind: refused, category set, no task folder.
        const QString archive = dir.filePath(QStringLiteral("bundle.zip"));
        QVERIFY(writeAll(archive, QByteArray("PK\x03\x04", 4) + QByteArray(60, '\0')));
        // Arguments as used here: controller, input, sample (empty for none), session folder, a
        // flag that is true for an analysis, and the mode's name.
        auto result = runRepairOperation(&controller, archive, QString(), session, true, QStringLiteral("analyze"));
        QVERIFY(!result.ok);
        QCOMPARE(result.error.toString(), QStringLiteral("该文件格式尚未列入首发修复白名单"));
        QCOMPARE(result.category.toString(), QStringLiteral("压缩容器"));
        // An empty task directory shows the refusal came before any task folder was made.
        QVERIFY(result.taskDirectory.isEmpty());
        const QString unknown = dir.filePath(QStringLiteral("notes.xyz"));
        QVERIFY(writeAll(unknown, "plain words"));
        // The same holds for a repair run on an unknown kind of file: a category is reported and
        // no folder is made.
        result = runRepairOperation(&controller, unknown, QString(), session, false, QStringLiteral("quick"));
        QCOMPARE(result.category.toString(), QStringLiteral("未知"));
        // After both refusals the session folder holds only its lock file.
        QCOMPARE(entries(session), QStringList{QStringLiteral(".session.lock")});

        // No session folder, and an unreadable input.
        const QString pdf = dir.filePath(QStringLiteral("doc.pdf"));
        QVERIFY(makeDamagedPdf(pdf));
        // Without a session folder the job fails at once, even though the input is readable.
        result = runRepairOperation(&controller, pdf, QString(), QString(), true, QStringLiteral("analyze"));
        QCOMPARE(result.error.toString(), QStringLiteral("系统未提供可写的应用缓存目录"));
        // The failure names the file's own error, not a fixed text.
        result = runRepairOperation(&controller, dir.filePath(QStringLiteral("gone.pdf")), QString(), session, true,
                                    QStringLiteral("analyze"));
        // The message is a fixed prefix followed by the system's own text for the failed open,
        // here the text for a missing file.
        QCOMPARE(result.error.toString(), QStringLiteral("无法读取输入文件：No such file or directory"));

        // An empty file reads without error; its kind follows from its extension.
        const QString empty = dir.filePath(QStringLiteral("empty.pdf"));
        QVERIFY(writeAll(empty, QByteArray()));
        // A zero-byte file opens without error; its category comes from its extension alone, and
        // the job goes ahead and makes a task folder.
        result = runRepairOperation(&controller, empty, QString(), session, true, QStringLiteral("analyze"));
        QCOMPARE(result.category.toString(), QStringLiteral("文档"));
        QVERIFY(!result.taskDirectory.isEmpty());
    }

    void jobWorksOnPrivateCopiesAndSealsOnlyTheResult()
    {
        QTemporaryDir dir;
        RepairWorkflowController controller;
        // Non-ASCII names: the engine gets private copies inside the task's "work" folder.
        const QString input = dir.filePath(QStringLiteral("相片.jpg"));
        const QString sample = dir.filePath(QStringLiteral("样本.jpg"));
        QVERIFY(makeDamagedJpeg(input));
        // The sample is the input without its 300 junk bytes, which is the clean JPEG.
        QVERIFY(writeAll(sample, readAll(input).mid(300)));
        const InputGuard inputGuard(input);

        // The script fills these in while the job runs; they are read once runRepairOperation has
        // returned.
        data_repair::RepairRequest seen;
        QByteArray seenInput;
        scriptEngine([&](const data_repair::RepairRequest& request,
                                                         data_repair::IProgress*, bool) {
                seen = request;
                seenInput = readAll(QString::fromStdString(request.input.path));
                // The output is the clean JPEG, written into the work folder the request names.
                auto result = writtenOutput(request, QStringLiteral("相片_repaired.jpg"), readAll(input).mid(300));
                // An extracted image listed first is what an image output previews.
                const QString thumb = QDir(QString::fromStdString(request.outputDirectory)).filePath(QStringLiteral("thumb.png"));
                QImage(8, 8, QImage::Format_RGB32).save(thumb, "PNG");
                // The first preview artifact does not exist; the expected preview name "thumb.png"
                // shows that it is passed over in favour of the next one.
                result.artifacts.push_back(data_repair::makeArtifact(data_repair::pathFromUtf8("/nonexistent/x.png"), "preview", ""));
                result.artifacts.push_back(data_repair::makeArtifact(data_repair::pathFromUtf8(thumb.toStdString()), "preview", ""));
                result.notes.push_back("the sample restores JPEG decoding metadata only; deleted entropy-coded pixels "
                                       "cannot be reconstructed and visible corruption may remain");
                result.addFinding(data_repair::HeaderDamaged, data_repair::Error, "garbage before SOI", 0, 300, true, 0.9);
                result.addAction("trim-prefix", "removed 300 bytes", 300);
                return result;
            });
        auto result = runRepairOperation(&controller, input, sample, controller.sessionDirectory(), false,
                                         QStringLiteral("advanced"));
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        const QString work = QDir(result.taskDirectory).filePath(QStringLiteral("work"));
        // The engine sees only copies inside "work", named by a fixed stem plus the original
        // suffix, never the user's non-ASCII paths.
        QCOMPARE(QString::fromStdString(seen.input.path), QDir(work).filePath(QStringLiteral("input.jpg")));
        QCOMPARE(QString::fromStdString(seen.sample.path), QDir(work).filePath(QStringLiteral("sample.jpg")));
        QCOMPARE(seen.mode, int(data_repair::Advanced));
        // An image job asks for a preview and does not ask to overwrite.
        QVERIFY(seen.writePreview);
        QVERIFY(!seen.overwrite);
        // The private copy the engine read matches the input byte for byte.
        QCOMPARE(seenInput, readAll(input));

        QCOMPARE(result.outputName, QStringLiteral("相片_repaired.jpg"));
        QCOMPARE(result.previewFileName, QStringLiteral("thumb.png"));
        // The size reported is that of the plain output (input minus 300 bytes), not of the sealed
        // container.
        QCOMPARE(result.outputSize, readAll(input).size() - 300);
        QCOMPARE(result.outputPath, QDir(result.taskDirectory).filePath(QStringLiteral("result.drcache")));
        QCOMPARE(result.previewPath, QDir(result.taskDirectory).filePath(QStringLiteral("preview.drcache")));
        QVERIFY(result.formatValid);
        QVERIFY(result.repairable);
        // The preview is set up beside the containers by the job, for the window to show at once.
        QCOMPARE(entries(result.taskDirectory),
                 (QStringList{QStringLiteral(".created"), QStringLiteral("preview"), QStringLiteral("preview.drcache"),
                              QStringLiteral("result.drcache")}));
        QCOMPARE(result.decryptedPreviewPath, QDir(result.taskDirectory).filePath(QStringLiteral("preview/thumb.png")));
        QVERIFY(QFileInfo(result.decryptedPreviewPath).size() > 0);
        // ".created" holds a UTC timestamp to the second, ending in "Z" and with no fractions.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                    .match(QString::fromUtf8(readAll(QDir(result.taskDirectory).filePath(QStringLiteral(".created")))))
                    .hasMatch());
        // The sealed result holds no plain bytes of the output.
        QVERIFY(!readAll(result.outputPath).contains(readAll(input).mid(300, 64)));

        const QVariantMap finding = result.findings.at(0).toMap();
        QCOMPARE(finding.value(QStringLiteral("severity")).value<UiText>().toString(), QStringLiteral("错误"));
        // The engine's Error severity comes through as code 2.
        QCOMPARE(finding.value(QStringLiteral("severityCode")).toInt(), 2);
        QCOMPARE(finding.value(QStringLiteral("technicalMessage")).toString(), QStringLiteral("garbage before SOI"));
        QVERIFY(finding.value(QStringLiteral("repairable")).toBool());
        QCOMPARE(result.actions.at(0).toMap().value(QStringLiteral("name")).toString(), QStringLiteral("trim-prefix"));
        QCOMPARE(result.warnings.size(), 1);
        // The engine's note is shown in the user's words, not the engine's English.
        QCOMPARE(result.warnings.at(0).toString(), QStringLiteral("部分图像数据无法恢复，结果中可能仍有可见损坏"));
        QVERIFY(inputGuard.unchanged());
    }

    void aPackageIsPreviewedFromItsOneSealedResult()
    {
        // Skipped on a developer machine without unzip; a failure in CI.
        WORKFLOW_REQUIRE_TOOL(QStringLiteral("unzip"));
        QTemporaryDir dir;
        RepairWorkflowController controller;
        const QString input = dir.filePath(QStringLiteral("letter.docx"));
        QVERIFY(makeDamagedDocx(input));
        // The real engine, watched: what it was asked for and what it wrote.
        data_repair::RepairRequest seen;
        data_repair::RepairResult written;
        // The real document engine runs inside the script, so both the request it got and the
        // result it returned can be checked.
        scriptEngine([&](const data_repair::RepairRequest& request, data_repair::IProgress* progress, bool analyze) {
            seen = request;
            const auto engine = data_repair::createFileRepairFactory()->createDocumentRepair();
            written = analyze ? engine->analyze(request, progress) : engine->repair(request, progress);
            return written;
        });
        const auto result = runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), false,
                                               QStringLiteral("quick"));
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        QVERIFY(result.formatValid);
        // One file written (no copy of it as a preview), sealed once; the preview shares its container.
        QVERIFY(!seen.writePreview);
        QVERIFY(!written.previewWritten);
        QVERIFY(written.artifacts.empty());
        QCOMPARE(result.outputPath, QDir(result.taskDirectory).filePath(QStringLiteral("result.drcache")));
        // Both paths name the same container, so a package is sealed once and not duplicated as a
        // preview.
        QCOMPARE(result.previewPath, result.outputPath);
        QCOMPARE(entries(result.taskDirectory),
                 (QStringList{QStringLiteral(".created"), QStringLiteral("preview"), QStringLiteral("result.drcache")}));
        // What the window shows is the result, byte for byte, and unzip takes it.
        QCOMPARE(result.previewFileName, result.outputName);
        const QString opened = dir.filePath(QStringLiteral("opened.docx"));
        // Opened with the result's own seal, which gives the plain package to compare against the
        // preview the job decrypted.
        QVERIFY(EncryptedFileStore::decryptFile(result.outputPath, opened, nullptr, &result.resultSeal));
        QCOMPARE(readAll(result.decryptedPreviewPath), readAll(opened));
        // "unzip -tq" tests the archive quietly; an exit code of 0 means every entry checks out.
        QCOMPARE(runTool(QStringLiteral("unzip"), {QStringLiteral("-tq"), result.decryptedPreviewPath}).exitCode, 0);
    }

    void anExtractedPreviewTheCheckCannotDecodeIsNotShown()
    {
        QTemporaryDir dir;
        RepairWorkflowController controller;
        const QString input = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(makeDamagedJpeg(input));
        scriptEngine([&](const data_repair::RepairRequest& request, data_repair::IProgress*, bool) {
            auto result = writtenOutput(request, QStringLiteral("photo_repaired.jpg"), readAll(input).mid(300));
            // An extracted image whose bytes no decoder accepts.
            const QString thumb = QDir(QString::fromStdString(request.outputDirectory)).filePath(QStringLiteral("thumb.png"));
            // A PNG signature followed by 0xFF bytes: the type looks right, but there is no valid
            // chunk to decode.
            writeAll(thumb, QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, '\xff'));
            result.artifacts.push_back(data_repair::makeArtifact(data_repair::pathFromUtf8(thumb.toStdString()), "preview", ""));
            result.addFinding(data_repair::HeaderDamaged, data_repair::Error, "garbage before SOI", 0, 300, true, 0.9);
            return result;
        });
        const auto result = runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), false,
                                               QStringLiteral("quick"));
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        QVERIFY(result.formatValid);
        // The window shows the checked output instead.
        QCOMPARE(result.previewFileName, QStringLiteral("photo_repaired.jpg"));
    }

    // A sound output the check cannot judge within its bounds (22 forms each drawing the next twice)
    // is no failed repair: it is sealed and offered, said to be unverified, never verified.
    void outputBeyondTheCheckLimitsIsOfferedUnverified()
    {
        QTemporaryDir dir;
        RepairWorkflowController controller;
        const QString input = dir.filePath(QStringLiteral("doc.pdf"));
        QVERIFY(makeDamagedPdf(input));
        const QByteArray chain = hostile_outputs::formChainPdf(22);
        // The chain is captured by value, so the script keeps its own copy of the bytes for as
        // long as it is installed.
        scriptEngine([chain](const data_repair::RepairRequest& request, data_repair::IProgress*, bool) {
            return writtenOutput(request, QStringLiteral("doc_repaired.pdf"), chain);
        });
        const auto result = runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), false,
                                               QStringLiteral("quick"));
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        // The job succeeds, yet the output counts as unverified and never as valid.
        QVERIFY(result.unverified);
        QVERIFY(!result.formatValid);
        QCOMPARE(result.validationMessage.toString(), QStringLiteral("输出无法在限制范围内完成验证"));
        QVERIFY(result.previewKindOverride.isEmpty()); // a PDF's pages are drawn by the check process
        // The preview is the engine's output exactly, offered as it was written.
        QCOMPARE(readAll(result.decryptedPreviewPath), chain);
    }

    void outputThatFailsValidationIsNoResult()
    {
        QTemporaryDir dir;
        RepairWorkflowController controller;
        const QString input = dir.filePath(QStringLiteral("doc.pdf"));
        QVERIFY(makeDamagedPdf(input));
        scriptEngine([](const data_repair::RepairRequest& request,
                                                        data_repair::IProgress*, bool) {
                // Text with a ".pdf" name: the engine reports success, but the independent check
                // rejects it.
                return writtenOutput(request, QStringLiteral("doc_repaired.pdf"), "no pdf at all");
        });
        auto result = runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), false,
                                         QStringLiteral("quick"));
        // A rejected output makes the whole job fail, with the check's message kept for the user.
        QVERIFY(!result.ok);
        QVERIFY(!result.formatValid);
        QCOMPARE(result.error.toString(), QStringLiteral("核心生成了输出，但独立格式验证未通过"));
        QVERIFY(!result.validationMessage.isEmpty());

        // An engine success without an output file has nothing to seal.
        scriptEngine([](const data_repair::RepairRequest&, data_repair::IProgress*, bool) {
                // Success with no output path and nothing marked as written.
                data_repair::RepairResult result;
                result.status = data_repair::RepairStatus::success();
                return result;
            });
        result = runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), false, QStringLiteral("quick"));
        QCOMPARE(result.error.toString(), QStringLiteral("修复核心未返回可加密的结果文件"));
        // The task folder is still reported, but its "work" folder was removed even on this
        // failure.
        QVERIFY(!QFileInfo::exists(QDir(result.taskDirectory).filePath(QStringLiteral("work"))));
    }

    void consensusRestoreKeepsBytesThatFailValidation()
    {
        QTemporaryDir dir;
        RepairWorkflowController controller;
        // Three identical copies of a "PDF" whose bytes are no PDF, and one that differs.
        const QByteArray agreed = "agreed bytes that are not a pdf";
        for (const QString& name : {QStringLiteral("Contract__a.pdf"), QStringLiteral("Contract__b.pdf"),
                                    QStringLiteral("Contract__c.pdf")})
            QVERIFY(writeAll(dir.filePath(name), agreed));
        const QString input = dir.filePath(QStringLiteral("Contract__d.pdf"));
        QVERIFY(writeAll(input, "damaged"));
        const InputGuard guard(input);

        auto result = runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), false,
                                         QStringLiteral("quick"));
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        // The restored bytes fail the PDF check, so they are offered as "binary" and flagged, not
        // thrown away.
        QCOMPARE(result.previewKindOverride, QStringLiteral("binary"));
        QVERIFY(!result.formatValid);
        QVERIFY(result.validationMessage.toString().startsWith(QStringLiteral("同源副本已精确恢复；")));
        QCOMPARE(result.warnings.last().toString(),
                 QStringLiteral("格式完整性未通过，保存前请确认：结果保留恢复出的原始字节，不代表扩展名所声明的文件结构可用。"));
        // One container serves as both result and preview.
        QCOMPARE(result.outputPath, result.previewPath);
        QCOMPARE(entries(result.taskDirectory),
                 (QStringList{QStringLiteral(".created"), QStringLiteral("preview"), QStringLiteral("result.drcache")}));
        // The input keeps its bytes and modification time.
        QVERIFY(guard.unchanged());
    }

    // Copies in a folder whose name is not ASCII are worked on through a private copy: the copy the
    // vote chose is the one copied, and the private copy stands in for it.
    void consensusThroughAPrivateCopy()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("合同"));
        QVERIFY(QDir().mkpath(folder));
        RepairWorkflowController controller;
        const QByteArray agreed = "agreed bytes that are not a pdf";
        for (const QString& name : {QStringLiteral("Contract__a.pdf"), QStringLiteral("Contract__b.pdf"),
                                    QStringLiteral("Contract__c.pdf")})
            QVERIFY(writeAll(QDir(folder).filePath(name), agreed));
        const QString input = QDir(folder).filePath(QStringLiteral("Contract__d.pdf"));
        QVERIFY(writeAll(input, "damaged"));
        const auto result = runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), false,
                                               QStringLiteral("quick"));
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        QVERIFY(result.validationMessage.toString().startsWith(QStringLiteral("同源副本已精确恢复；")));
        // The output has the length of the agreed bytes, not of "damaged", so the copy the vote
        // chose is the one that was used.
        QCOMPARE(result.outputSize, qint64(agreed.size()));
    }

    void cancellationBeforeTheJobLeavesNothing()
    {
        QTemporaryDir dir;
        RepairWorkflowController controller;
        const QString input = dir.filePath(QStringLiteral("doc.pdf"));
        QVERIFY(makeDamagedPdf(input));
        // The controller only cancels while busy; start a scripted job that waits to be cancelled.
        scriptEngine([](const data_repair::RepairRequest&, data_repair::IProgress* sink, bool) {
                // Polls every 2 ms until the sink reports a cancel, then returns a cancelled
                // status.
                while (!sink->isCancelled())
                    QThread::msleep(2);
                data_repair::RepairResult result;
                result.status = data_repair::RepairStatus::failure(data_repair::kStatusCancelled, "cancelled");
                return result;
            });
        // analyze() starts the controller's own job, which the script holds open, so the
        // controller is busy when cancel() is called.
        controller.selectInput(QUrl::fromLocalFile(input));
        controller.analyze();
        controller.cancel();
        QVERIFY(controller.isCancelRequested());
        // A second job on the same controller sees the pending cancel and stops before making any
        // task folder.
        const auto result = runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), true,
                                               QStringLiteral("analyze"));
        QVERIFY(result.cancelled);
        QVERIFY(result.taskDirectory.isEmpty());
        // Waits for the held job to see the cancel and return, so the controller is idle before
        // the next case.
        QTRY_VERIFY_WITH_TIMEOUT(!controller.busy(), 20000);
    }
};

// Runs the cases under a QCoreApplication with no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(RepairWorkflowJobTest)
#include "repair_workflow_job_test.moc"
