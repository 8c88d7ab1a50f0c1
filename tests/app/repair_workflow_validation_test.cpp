// The repair road judged by real decoders: intact recordings, camera RAW and large documents of
// every kind the engine writes reach a ready preview, and on damaged files no output is called
// verified that ffmpeg, qpdf, unzip or an image decoder rejects, and none they accept is refused
// unless it holds less than the damaged input.

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "app/encrypted_file_store.h"
#include "app/repair_job.h"
#include "app/repair_workflow_controller.h"
#include "repair_workflow_fixtures.h"

using namespace olm::repair;
using namespace workflow_fixtures;

namespace {

// Four minutes, shared by the analysis wait and the repair wait, so each step of one row gets its
// own full budget.
constexpr int kJobTimeoutMs = 240000;

// Decoding every frame of a fixture takes longer than the usual job on a loaded machine.
bool waitLongJob(RepairWorkflowController& c)
{
    // The deadline is fixed once before the loop. A job still busy after it makes the function
    // return false, and the caller's QVERIFY then fails the row instead of hanging.
    QDeadlineTimer deadline(kJobTimeoutMs);
    while (c.busy() && !deadline.hasExpired())
        QTest::qWait(10);
    return !c.busy();
}

QString makeRecording(const QString& path, const QStringList& encode, int seconds = 2)
{
    // The same length goes to both lavfi sources, so the picture track and the 440 Hz tone end
    // together.
    const QString length = QString::number(seconds);
    // A 160x120, 25 fps test pattern plus a sine tone, encoded with the caller's arguments. With
    // the default of 2 seconds that is 50 frames, enough to decode but quick to write.
    const ToolRun made = runTool(QStringLiteral("ffmpeg"),
                                 QStringList{"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                             "testsrc=s=160x120:r=25:d=" + length, "-f", "lavfi", "-i",
                                             "sine=f=440:d=" + length}
                                     + encode + steadyOutput() + QStringList{path});
    // A failed encode gives an empty string, which every caller checks with isEmpty.
    return made.exitCode == 0 ? path : QString();
}

// What an independent tool says of a file, by its suffix.
bool oracleAccepts(const QString& path)
{
    // The suffix alone picks the judging tool, so outputs must keep the extension of their format.
    const QString suffix = QFileInfo(path).suffix().toLower();
    const auto clean = [](const ToolRun& run) {
        // Matching "rror" and "arning" catches both capitalised and lower-case Error and Warning,
        // so djpeg only passes with a zero exit and no complaint at all.
        return run.exitCode == 0 && !run.output.contains(QStringLiteral("rror")) && !run.output.contains(QStringLiteral("arning"));
    };
    if (suffix == u"pdf") {
        const int code = runTool(QStringLiteral("qpdf"), {"--check", path}).exitCode;
        return code == 0 || code == 3; // 3: warnings only, the file opens
    }
    if (suffix == u"docx" || suffix == u"xlsx" || suffix == u"pptx" || suffix == u"zip")
        return runTool(QStringLiteral("unzip"), {"-tqq", path}).exitCode == 0;
    if (suffix == u"jpg" || suffix == u"jpeg")
        return clean(runTool(QStringLiteral("djpeg"), {"-outfile", "/dev/null", path}));
    if (suffix == u"png")
        return runTool(QStringLiteral("pngcheck"), {"-q", path}).exitCode == 0;
    // Any suffix not listed falls through to ffmpeg, which decodes every stream into the null
    // muxer.
    const ToolRun run = runTool(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", path, "-f", "null", "-"});
    // At log level error, any printed line means a decode error, even when ffmpeg still exits 0.
    return run.exitCode == 0 && run.output.trimmed().isEmpty();
}

} // namespace

class RepairWorkflowValidationTest : public QObject {
    Q_OBJECT
private:
    // Holds inputs, scratch originals and decrypted outputs for all rows. Names such as whole- and
    // verified- keep them from colliding.
    QTemporaryDir dir_;

private slots:
    void initTestCase()
    {
        // Test mode must be on before repairOutputPath is first used, so the removals here and in
        // cleanupTestCase act on test locations.
        QStandardPaths::setTestModeEnabled(true);
        QDir(repairOutputPath()).removeRecursively();
        QVERIFY(dir_.isValid());
    }
    void cleanupTestCase() { QDir(repairOutputPath()).removeRecursively(); }

    void intactFilesReachAReadyPreview_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("encode");
        QTest::newRow("flac") << "a.flac" << QStringList{"-vn", "-c:a", "flac"};
        QTest::newRow("mkv") << "a.mkv" << QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"};
        QTest::newRow("webm") << "a.webm" << QStringList{"-c:v", "libvpx", "-b:v", "200k", "-c:a", "libvorbis"};
        QTest::newRow("avi") << "a.avi" << QStringList{"-c:v", "mpeg4", "-c:a", "pcm_s16le"};
        QTest::newRow("ts") << "a.ts" << QStringList{"-c:v", "mpeg2video", "-c:a", "mp2"};
        QTest::newRow("flv") << "a.flv" << QStringList{"-c:v", "flv", "-c:a", "libmp3lame", "-ar", "44100"};
        QTest::newRow("mxf") << "a.mxf" << QStringList{"-c:v", "mpeg2video", "-c:a", "pcm_s16le", "-ar", "48000"};
        // The encode list goes unused for the DNG and docx rows, which build their inputs by other
        // means.
        QTest::newRow("dng") << "a.dng" << QStringList();
        QTest::newRow("large docx") << "large.docx" << QStringList();
    }

    void intactFilesReachAReadyPreview()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, encode);
        WORKFLOW_REQUIRE_TOOL("ffmpeg");
        const QString input = dir_.filePath(name);
        if (name.endsWith(u".dng")) {
            WORKFLOW_REQUIRE_TOOL("exiftool");
            // The 64x48 image is filled with a single colour, since only the container matters
            // here.
            QImage image(64, 48, QImage::Format_RGB32);
            image.fill(qRgb(200, 120, 20));
            QVERIFY(image.save(input, "TIFF"));
            // exiftool stamps a DNGVersion tag into the saved TIFF, so the engine meets it as a
            // DNG.
            QCOMPARE(runTool(QStringLiteral("exiftool"), {"-q", "-overwrite_original", "-DNGVersion=1.4.0.0", input}).exitCode, 0);
        } else if (name.endsWith(u".docx")) {
            // A part over the preview's 16 MiB and more parts than its 10,000.
            QCOMPARE(python(QStringLiteral(
                "import sys, zipfile\n"
                "ct = '<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
                "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
                "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
                "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>'\n"
                "rels = '<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>'\n"
                "doc = '<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body><w:p><w:r><w:t>Large</w:t></w:r></w:p></w:body></w:document>'\n"
                "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
                "    z.writestr('[Content_Types].xml', ct)\n    z.writestr('_rels/.rels', rels)\n    z.writestr('word/document.xml', doc)\n"
                "    for i in range(10050): z.writestr('word/media/p%d.bin' % i, b'p%d' % i)\n"
                "    z.writestr('word/media/video.bin', bytes(range(256)) * (17 * 4096))\n"), {input}).exitCode, 0);
        } else {
            // Every remaining row is an ffmpeg recording built from its own encode list.
            QVERIFY(!makeRecording(input, encode).isEmpty());
        }

        // The order is fixed: select, analyze and wait for AnalysisCompleted, then repair and wait
        // again. Repair must not start while analysis is busy.
        RepairWorkflowController c;
        c.selectInput(QUrl::fromLocalFile(input));
        c.analyze();
        QVERIFY(waitLongJob(c));
        QCOMPARE(c.state(), WorkflowState::AnalysisCompleted);
        c.repair(QStringLiteral("quick"));
        QVERIFY(waitLongJob(c));
        // The status text is printed on failure, so a refused row shows the engine's reason.
        QVERIFY2(c.state() == WorkflowState::PreviewReady, qPrintable(c.status()));
        QVERIFY(c.formatValid());
        QVERIFY(c.previewAvailable());
        QCOMPARE(c.progress(), 100);
        QCOMPARE(c.repairStep(), 2); // validated and sealed before the preview
        // Nothing stands against an intact file: a DNG without an embedded preview is no damage
        // (the engine notes it, but warns of nothing).
        QCOMPARE(c.warnings(), QStringList());
    }

    // A recording whose index was never written: its analysis is no good news (a sample is asked
    // for, the verdict pill is not green), and a quick repair is never called verified.
    void recordingWithoutIndexIsNoGoodNews()
    {
        WORKFLOW_REQUIRE_TOOL("ffmpeg");
        const QString input = dir_.filePath(QStringLiteral("noindex.mp4"));
        // The row name says this MP4's index was never written; makeMp4WithoutIndex builds it.
        QVERIFY(makeMp4WithoutIndex(input));
        RepairWorkflowController c;
        c.selectInput(QUrl::fromLocalFile(input));
        c.analyze();
        QVERIFY(waitLongJob(c));
        QCOMPARE(c.state(), WorkflowState::AnalysisCompleted);
        QVERIFY(c.sampleRequired());
        QCOMPARE(c.repairability(), QStringLiteral("需要同设备、同格式的正常样本才能修复"));
        c.repair(QStringLiteral("quick"));
        QVERIFY(waitLongJob(c));
        // Any outcome passes except a ready preview that is also marked valid. A refusal, an error
        // or an unvalidated preview are all accepted.
        QVERIFY(!(c.state() == WorkflowState::PreviewReady && c.formatValid()));
    }

    // Damaged files through the real engine: the application's verdict on each output is the
    // independent tool's.
    void verdictsAgreeWithIndependentTools_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("jpeg with junk in front") << "junk.jpg";
        QTest::newRow("pdf with wrong offsets") << "offsets.pdf";
        QTest::newRow("pdf cut at 75 %") << "cut.pdf";
        QTest::newRow("docx cut before its directory") << "nodir.docx";
        QTest::newRow("docx cut at 80 %") << "cut.docx";
        QTest::newRow("mp4 with junk in front") << "junk.mp4";
        QTest::newRow("mp4 cut, index in front") << "cut.mp4";
        QTest::newRow("wav without sizes") << "sizes.wav";
        QTest::newRow("wav with rate 0") << "rate0.wav";
        QTest::newRow("flac cut") << "cut.flac";
        QTest::newRow("mkv cut") << "cut.mkv";
        QTest::newRow("ts cut") << "cut.ts";
    }

    void verdictsAgreeWithIndependentTools()
    {
        QFETCH(QString, name);
        WORKFLOW_REQUIRE_TOOL("ffmpeg");
        WORKFLOW_REQUIRE_TOOL("qpdf");
        WORKFLOW_REQUIRE_TOOL("unzip");
        WORKFLOW_REQUIRE_TOOL("djpeg");
        const QString input = dir_.filePath(name);
        // Integer truncation to a prefix, e.g. 1000 bytes at 75 % keeps 750. An empty or
        // unreadable source makes the lambda return false.
        const auto cutAt = [&](const QString& whole, int percent) {
            const QByteArray bytes = readAll(whole);
            return !bytes.isEmpty() && writeAll(input, bytes.left(bytes.size() * percent / 100));
        };
        // The unshortened source for cut rows. The whole- prefix keeps it apart from the damaged
        // input that cutAt writes.
        const QString scratch = dir_.filePath(QStringLiteral("whole-") + name);
        if (name == u"junk.jpg") {
            QVERIFY(makeDamagedJpeg(input));
        } else if (name == u"offsets.pdf") {
            QVERIFY(makeDamagedPdf(input));
        } else if (name == u"cut.pdf") {
            QVERIFY(makeDamagedPdf(scratch));
            QVERIFY(cutAt(scratch, 75));
        } else if (name == u"nodir.docx") {
            QVERIFY(makeDamagedDocx(input));
        } else if (name == u"cut.docx") {
            QVERIFY(makeDamagedDocx(scratch));
            QVERIFY(cutAt(scratch, 80));
        } else if (name == u"junk.mp4") {
            QVERIFY(makeMp4WithPrefix(input));
        } else if (name == u"cut.mp4") {
            // +faststart moves the index to the front, so a 60 % cut of the 10-second clip keeps
            // the index but loses later media data.
            QVERIFY(!makeRecording(scratch, {"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a",
                                             "aac", "-movflags", "+faststart"}, 10).isEmpty());
            QVERIFY(cutAt(scratch, 60));
        } else if (name == u"sizes.wav") {
            QVERIFY(makeDamagedWav(input));
        } else if (name == u"rate0.wav") {
            QVERIFY(makeDamagedWav(scratch));
            QByteArray bytes = readAll(scratch);
            // Zeroes the four bytes at offset 24, the sample-rate field of a canonical WAV header,
            // giving the row's rate 0.
            bytes.replace(24, 4, QByteArray(4, '\0'));
            QVERIFY(writeAll(input, bytes));
        } else {
            // Of this row's suffixes, only cut.ts reaches the last choice, the MPEG-2 and MP2
            // pair.
            const QStringList encode = name.endsWith(u".flac") ? QStringList{"-vn", "-c:a", "flac"}
                : name.endsWith(u".mkv") ? QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac"}
                : QStringList{"-c:v", "mpeg2video", "-c:a", "mp2"};
            QVERIFY(!makeRecording(scratch, encode, 4).isEmpty());
            // A 4-second recording cut to 70 % loses its tail, and with it any trailing index or
            // cues.
            QVERIFY(cutAt(scratch, 70));
        }

        RepairWorkflowController controller;
        const RepairOperationResult result = runRepairOperation(&controller, input, QString(), controller.sessionDirectory(),
                                                                false, QStringLiteral("quick"));
        QString output;
        bool verified = false;
        // A successful output is stored encrypted, so it is decrypted into the temporary folder
        // before the tool can judge it.
        if (result.ok) {
            output = dir_.filePath(QStringLiteral("verified-") + result.outputName);
            QVERIFY(EncryptedFileStore::decryptFile(result.outputPath, output));
            // The verdict under test is the engine's own formatValid flag, not the mere success of
            // the operation.
            verified = result.formatValid;
        } else if (!result.taskDirectory.isEmpty()) {
            // Refused by validation: the plain output is still in the task's work folder.
            const QFileInfoList outputs = QDir(result.taskDirectory + QStringLiteral("/work"))
                                              .entryInfoList({QStringLiteral("*_repaired.*")}, QDir::Files);
            // Only the first match is judged; the pattern relies on the engine's _repaired naming.
            if (!outputs.isEmpty())
                output = outputs.first().absoluteFilePath();
        }
        // No output means there is nothing to compare, so the row is skipped rather than failed.
        if (output.isEmpty())
            QSKIP("the engine wrote no output for this file");
        const bool accepted = oracleAccepts(output);
        // A result the tool accepts is still no verified repair when it holds less than the input.
        const QString loss = result.contentLoss.toString();
        // The log line records both verdicts and the loss text, so disagreements can be read from
        // the test output.
        qInfo("%s: verified %d, independent tool accepts %d, loss \"%s\"", qPrintable(name), verified, accepted, qPrintable(loss));
        // Verified must equal "accepted and nothing lost". If the tool accepts the file but loss
        // is non-empty, verified must be false; if the tool rejects it, verified must be false
        // too.
        QCOMPARE(verified, accepted && loss.isEmpty());
        // Every refusal must carry exactly this error text, so refusals are told apart from other
        // failures.
        if (!result.ok)
            QCOMPARE(result.error.toString(), QStringLiteral("核心生成了输出，但独立格式验证未通过"));
    }
};

// The Q_OBJECT class lives in this source file, so its moc output is included here to provide its
// meta-object code.
QTEST_MAIN(RepairWorkflowValidationTest)
#include "repair_workflow_validation_test.moc"
