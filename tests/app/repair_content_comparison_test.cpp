// The verdict compares the result with the file the user picked: both are measured by the output
// check the same way (frames and seconds of a recording, words of a PDF or DOCX, pixel rows of a
// photo), a result that holds less is never called verified and says what it lacks, one that holds
// the same as a sound file says no repair was needed, and identical copies that hold less than the
// user's own file do not outvote it. Fixtures are made here by ffmpeg, python and PIL; ffprobe and
// pdftotext say what the files hold.

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include "app/encrypted_file_store.h"
#include "app/output_check_process.h"
#include "app/repair_job.h"
#include "app/repair_workflow_controller.h"
#include "repair_workflow_fixtures.h"

using namespace olm::repair;
using namespace workflow_fixtures;

namespace {

// A PDF of `pages` pages, each with `words` words of text (none when `words` is 0: the same pages
// with only a drawn rectangle), written with a correct cross-reference table.
// With `fontLast`, the font they share is the file's last object, as office suites write it.
bool makePdf(const QString& path, int pages, int words, bool fontLast = false)
{
    return python(QStringLiteral(
               "import sys\n"
               "pages, words, font = int(sys.argv[2]), int(sys.argv[3]), 4 + 2 * int(sys.argv[2]) if sys.argv[4] == '1' else 3\n"
               "objs = {1: b'<< /Type /Catalog /Pages 2 0 R >>', font: b'<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>'}\n"
               "kids = []\n"
               "for p in range(pages):\n"
               "    page, content = 4 + 2 * p, 5 + 2 * p\n"
               "    kids.append(b'%d 0 R' % page)\n"
               "    if words:\n"
               "        lines = []\n"
               "        for l in range(0, words, 8):\n"
               "            text = ' '.join('word%d' % (p * words + w) for w in range(l, min(l + 8, words)))\n"
               "            lines.append(('BT /F1 11 Tf 40 %d Td (%s) Tj ET' % (760 - 14 * (l // 8), text)).encode())\n"
               "        stream = b'\\n'.join(lines)\n"
               "    else:\n"
               "        stream = b'0 0 1 rg 40 400 200 100 re f'\n"
               "    objs[page] = b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 %d 0 R >> >> /Contents %d 0 R >>' % (font, content)\n"
               "    objs[content] = b'<< /Length %d >>\\nstream\\n' % len(stream) + stream + b'\\nendstream'\n"
               "objs[2] = b'<< /Type /Pages /Kids [' + b' '.join(kids) + b'] /Count %d >>' % pages\n"
               "out = bytearray(b'%PDF-1.4\\n')\n"
               "offsets = {}\n"
               "for n in sorted(objs):\n"
               "    offsets[n] = len(out)\n"
               "    out += b'%d 0 obj\\n' % n + objs[n] + b'\\nendobj\\n'\n"
               "xref = len(out)\n"
               "count = max(objs) + 1\n"
               "out += b'xref\\n0 %d\\n0000000000 65535 f \\n' % count\n"
               "for n in range(1, count):\n"
               "    out += b'%010d 00000 n \\n' % offsets[n] if n in offsets else b'0000000000 65535 f \\n'\n"
               "out += b'trailer\\n<< /Size %d /Root 1 0 R >>\\nstartxref\\n%d\\n%%%%EOF\\n' % (count, xref)\n"
               "open(sys.argv[1], 'wb').write(out)\n"),
               {path, QString::number(pages), QString::number(words), fontLast ? QStringLiteral("1") : QStringLiteral("0")})
               .exitCode
        == 0;
}

bool makeRecording(const QString& path, int seconds)
{
    const QString length = QString::number(seconds);
    return runTool(QStringLiteral("ffmpeg"),
                   QStringList{"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=s=160x120:r=25:d=" + length, "-f",
                    "lavfi", "-i", "sine=f=440:d=" + length, "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
                    "yuv420p", "-g", "25", "-c:a", "aac"}
                       + steadyOutput() + QStringList{path})
               .exitCode
        == 0;
}

bool makeDocx(const QString& path, const QString& text)
{
    return python(QStringLiteral(
               "import sys, zipfile\n"
               "ct = '<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
               "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
               "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
               "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/></Types>'\n"
               "rels = '<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
               "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/></Relationships>'\n"
               "paras = ''.join('<w:p><w:r><w:t>%s</w:t></w:r></w:p>' % line for line in sys.argv[2].split('|') if line)\n"
               "doc = '<?xml version=\"1.0\"?><w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>' + paras + '</w:body></w:document>'\n"
               "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
               "    z.writestr('[Content_Types].xml', ct)\n    z.writestr('_rels/.rels', rels)\n    z.writestr('word/document.xml', doc)\n"),
               {path, text})
               .exitCode
        == 0;
}

bool cutCopy(const QString& source, const QString& target, int percent)
{
    const QByteArray bytes = readAll(source);
    return !bytes.isEmpty() && writeAll(target, bytes.left(bytes.size() * percent / 100));
}

// Video frames ffprobe decodes in a file.
int probedFrames(const QString& path)
{
    const ToolRun run = runTool(QStringLiteral("ffprobe"), {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                                            "stream=nb_read_frames", "-of", "csv=p=0", path});
    // A transport stream's video may list side data too, after a comma.
    return run.exitCode == 0 ? run.output.trimmed().section(QLatin1Char(','), 0, 0).toInt() : -1;
}

int pdfWords(const QString& path)
{
    const ToolRun run = runTool(QStringLiteral("pdftotext"), {path, "-"});
    return run.exitCode == 0 ? int(run.output.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).size()) : -1;
}

// The plain result of a repair, decrypted next to the fixtures.
QString plainResult(const RepairOperationResult& result, const QString& folder)
{
    const QString plain = QDir(folder).filePath(QStringLiteral("result-") + result.outputName);
    QFile::remove(plain);
    return EncryptedFileStore::decryptFile(result.outputPath, plain) ? plain : QString();
}

// The engine stand-in that hands back what `make` writes from the input as its output.
void engineWrites(const std::function<bool(const QString& input, const QString& output)>& make)
{
    scriptEngine([make](const data_repair::RepairRequest& request, data_repair::IProgress*, bool analyze) {
        data_repair::RepairResult result;
        result.status = data_repair::RepairStatus::success();
        if (analyze)
            return result;
        const QString input = QString::fromStdString(request.input.path);
        const QString output = QDir(QString::fromStdString(request.outputDirectory))
                                   .filePath(QStringLiteral("out_repaired.") + QFileInfo(input).suffix());
        if (!make(input, output)) {
            result.status = data_repair::RepairStatus::failure(1, "stand-in could not write");
            return result;
        }
        result.output.path = output.toStdString();
        result.outputWritten = true;
        return result;
    });
}

} // namespace

class RepairContentComparisonTest : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir_;

    RepairOperationResult repair(RepairWorkflowController& controller, const QString& input)
    {
        return runRepairOperation(&controller, input, QString(), controller.sessionDirectory(), false, QStringLiteral("quick"));
    }

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(dir_.isValid());
    }
    void cleanup()
    {
        setRepairFactoryProvider({});
        setOutputCheckProgramOverride(QString());
    }

    // Three identical copies of one cut download beside the user's whole file outvote it 3 to 1;
    // they hold less, so the user's own file is what the repair works on, and it says so.
    void copiesThatHoldLessDoNotOutvoteTheUsersFile_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("mp4 cut at half") << "mp4";
        QTest::newRow("pdf cut at 60 %") << "pdf";
    }
    void copiesThatHoldLessDoNotOutvoteTheUsersFile()
    {
        QFETCH(QString, suffix);
        const QString folder = dir_.filePath(QStringLiteral("copies-") + suffix);
        QVERIFY(QDir().mkpath(folder));
        const QString base = suffix == u"mp4" ? QStringLiteral("clip") : QStringLiteral("report");
        const QString whole = QDir(folder).filePath(base + QStringLiteral("__1.") + suffix);
        if (suffix == u"mp4") {
            WORKFLOW_REQUIRE_TOOL("ffmpeg");
            QVERIFY(makeRecording(whole, 8));
        } else {
            WORKFLOW_REQUIRE_TOOL("pdftotext");
            QVERIFY(makePdf(whole, 10, 40));
        }
        for (int copy = 2; copy <= 4; ++copy)
            QVERIFY(cutCopy(whole, QDir(folder).filePath(QStringLiteral("%1__%2.%3").arg(base).arg(copy).arg(suffix)),
                            suffix == u"mp4" ? 50 : 60));
        const InputGuard guard(whole);

        RepairWorkflowController controller;
        const RepairOperationResult result = repair(controller, whole);
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        QVERIFY(guard.unchanged());
        QVERIFY(result.contentLoss.isEmpty());
        const QString note = result.warnings.isEmpty() ? QString() : result.warnings.first().toString();
        QVERIFY2(note.contains(QStringLiteral("内容相同的副本")), qPrintable(note));
        const QString plain = plainResult(result, folder);
        QVERIFY(!plain.isEmpty());
        if (suffix == u"mp4") {
            QCOMPARE(probedFrames(plain), probedFrames(whole));
            QCOMPARE(probedFrames(plain), 200);
        } else {
            QCOMPARE(pdfWords(plain), pdfWords(whole));
            QCOMPARE(pdfWords(plain), 400);
        }
    }

    // Stand-in engines that write less than they were given: the verdict names the loss with both
    // figures and is not verified, whatever a decoder thinks of the result on its own.
    void resultThatHoldsLessIsNotVerified_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("figure");
        QTest::newRow("recording without its last second") << "mp4" << "帧";
        QTest::newRow("pdf without its text") << "pdf" << "个词";
    }
    void resultThatHoldsLessIsNotVerified()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, figure);
        const QString input = dir_.filePath(QStringLiteral("less.") + suffix);
        if (suffix == u"mp4") {
            WORKFLOW_REQUIRE_TOOL("ffmpeg");
            QVERIFY(makeRecording(input, 4));
            engineWrites([](const QString& in, const QString& out) {
                return runTool(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y", "-i", in, "-t", "3", "-c", "copy"}
                                                                  + steadyOutput() + QStringList{out})
                           .exitCode
                    == 0;
            });
        } else {
            WORKFLOW_REQUIRE_TOOL("pdftotext");
            QVERIFY(makePdf(input, 3, 60));
            engineWrites([](const QString&, const QString& out) { return makePdf(out, 3, 0); });
        }

        RepairWorkflowController controller;
        const RepairOperationResult result = repair(controller, input);
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        QVERIFY(!result.formatValid);
        QVERIFY(!result.noRepairNeeded);
        const QString loss = result.contentLoss.toString();
        QVERIFY2(loss.contains(figure), qPrintable(loss));
        QCOMPARE(result.validationMessage.toString(), loss);
        const QString plain = plainResult(result, dir_.path());
        if (suffix == u"mp4") {
            // The figures named are what ffprobe counts in each file.
            const QString expected = QStringLiteral("%1 帧（原文件 %2 帧）").arg(probedFrames(plain)).arg(probedFrames(input));
            QVERIFY2(loss.contains(expected), qPrintable(loss + " / " + expected));
            QVERIFY(probedFrames(plain) < probedFrames(input));
        } else {
            QCOMPARE(pdfWords(plain), 0);
            QVERIFY2(loss.contains(QStringLiteral("0 个词（原文件 %1 个）").arg(pdfWords(input))), qPrintable(loss));
        }
        // The report carries both figures.
        QVERIFY(!measureFigures(result.inputContent).isEmpty());
        QVERIFY(!measureFigures(result.outputContent).isEmpty());
        QVERIFY(measureFigures(result.inputContent) != measureFigures(result.outputContent));
    }

    // A sound file passed through unchanged: nothing lost, and no repair was needed.
    void soundFilePassedThroughNeededNoRepair_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("mp4") << "mp4";
        QTest::newRow("pdf") << "pdf";
        QTest::newRow("jpeg") << "jpg";
        QTest::newRow("docx") << "docx";
    }
    void soundFilePassedThroughNeededNoRepair()
    {
        QFETCH(QString, suffix);
        const QString input = dir_.filePath(QStringLiteral("sound.") + suffix);
        if (suffix == u"mp4") {
            WORKFLOW_REQUIRE_TOOL("ffmpeg");
            QVERIFY(makeRecording(input, 2));
        } else if (suffix == u"pdf") {
            QVERIFY(makePdf(input, 2, 30));
        } else if (suffix == u"jpg") {
            QImage image(320, 240, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
            QVERIFY(image.save(input, "JPEG", 90));
        } else {
            QVERIFY(makeDocx(input, QStringLiteral("one two three|four five")));
        }
        engineWrites([](const QString& in, const QString& out) { return QFile::copy(in, out); });

        RepairWorkflowController controller;
        const RepairOperationResult result = repair(controller, input);
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        QVERIFY(result.formatValid);
        QVERIFY(result.contentLoss.isEmpty());
        QVERIFY2(result.noRepairNeeded, qPrintable(result.validationMessage.toString()));
        QVERIFY(result.validationMessage.toString().contains(QStringLiteral("无需修复")));
        QCOMPARE(measureFigures(result.inputContent), measureFigures(result.outputContent));
        if (suffix == u"docx")
            QCOMPARE(result.inputContent.value(ContentFigure::Words), 5);
        if (suffix == u"jpg")
            QCOMPARE(result.inputContent.value(ContentFigure::Rows), 240);
    }

    // "No repair was needed" is said of a sound file given back as it was, never of a damaged one
    // whose result a decoder reads the same as the damaged file (both blank, say), nor of a result
    // that is another file. Stand-in engines write the result and report what they found.
    void onlyAnUnchangedSoundFileNeededNoRepair_data()
    {
        QTest::addColumn<bool>("damageFound");
        QTest::addColumn<bool>("changed");
        QTest::newRow("damage found, file given back") << true << false;
        QTest::newRow("nothing found, another file given back") << false << true;
    }
    void onlyAnUnchangedSoundFileNeededNoRepair()
    {
        QFETCH(bool, damageFound);
        QFETCH(bool, changed);
        const QString input = dir_.filePath(QStringLiteral("looks-sound.pdf"));
        QVERIFY(makePdf(input, 2, 30));
        scriptEngine([damageFound, changed](const data_repair::RepairRequest& request, data_repair::IProgress*, bool) {
            const QString in = QString::fromStdString(request.input.path);
            QByteArray bytes = readAll(in);
            if (changed)
                bytes += "% another revision\n";
            data_repair::RepairResult result = writtenOutput(request, QStringLiteral("out_repaired.pdf"), bytes);
            if (damageFound)
                result.addFinding(data_repair::IndexDamaged, data_repair::Warning,
                                  "PDF cross-reference table is missing or damaged", 0, 0, true, 0.92);
            return result;
        });

        RepairWorkflowController controller;
        const RepairOperationResult result = repair(controller, input);
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        QVERIFY(result.formatValid);
        QVERIFY(holdsSame(result.inputContent, result.outputContent));
        QVERIFY(!result.noRepairNeeded);
        QVERIFY2(!result.validationMessage.toString().contains(QStringLiteral("无需修复")),
                 qPrintable(result.validationMessage.toString()));
    }

    // Eight pages sharing a font that is the file's last object, cut at half: the repair keeps the
    // pages that survive and readers draw their text again; it is no "already sound" file, and the
    // user is told that page content is missing. pdftoppm and pdftotext judge the saved result.
    void pdfCutAtHalfIsRepairedAndSaysWhatIsMissing()
    {
        WORKFLOW_REQUIRE_TOOL("pdftotext");
        WORKFLOW_REQUIRE_TOOL("pdftoppm");
        const QString whole = dir_.filePath(QStringLiteral("eight-pages-whole.pdf"));
        const QString input = dir_.filePath(QStringLiteral("eight-pages.pdf"));
        QVERIFY(makePdf(whole, 8, 40, true));
        QVERIFY(cutCopy(whole, input, 50));
        QVERIFY(pdfWords(input) <= 0); // no reader shows the cut file's text

        RepairWorkflowController controller;
        const RepairOperationResult result = repair(controller, input);
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        QVERIFY(!result.noRepairNeeded);
        QVERIFY2(!result.validationMessage.toString().contains(QStringLiteral("无需修复")),
                 qPrintable(result.validationMessage.toString()));
        QStringList warnings;
        for (const UiText& warning : result.warnings)
            warnings.append(warning.toString());
        QVERIFY2(warnings.join(u'|').contains(QStringLiteral("页面内容已丢失")), qPrintable(warnings.join(u'|')));

        const QString plain = plainResult(result, dir_.path());
        QVERIFY(!plain.isEmpty());
        const ToolRun drawn = runTool(QStringLiteral("pdftoppm"), {"-r", "20", "-png", plain, dir_.filePath(QStringLiteral("page"))});
        QCOMPARE(drawn.exitCode, 0);
        QVERIFY2(drawn.output.trimmed().isEmpty(), qPrintable(drawn.output));
        // The pages that survive show their words: the first three pages whole at least.
        QVERIFY2(pdfWords(plain) >= 3 * 40, qPrintable(QString::number(pdfWords(plain))));
    }

    // A recording with a longer one of another packet size appended: the repair keeps the user's
    // own, and though that holds what the damaged file showed, it is a repair that left the other
    // recording out, not a sound file passed through, and its warnings say so.
    void recordingWithAnotherAppendedKeepsItsOwn()
    {
        const auto transportStream = [this](const QString& name, const QString& source, bool timed) {
            const QString path = dir_.filePath(name);
            QStringList arguments{"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", source, "-c:v", "mpeg2video", "-f", "mpegts"};
            if (timed)
                arguments << "-mpegts_m2ts_mode" << "1";
            return runTool(QStringLiteral("ffmpeg"), arguments + steadyOutput() + QStringList{path}).exitCode == 0 ? path
                                                                                                    : QString();
        };
        const QString own = transportStream(QStringLiteral("own.m2ts"), QStringLiteral("testsrc=s=160x120:r=25:d=2"), true);
        const QString other = transportStream(QStringLiteral("other.ts"), QStringLiteral("testsrc2=s=160x120:r=25:d=6"), false);
        QVERIFY(!own.isEmpty() && !other.isEmpty());
        const QString input = dir_.filePath(QStringLiteral("holiday.ts"));
        QFile joined(input);
        QVERIFY(joined.open(QIODevice::WriteOnly) && joined.write(readAll(own) + readAll(other)) > 0);
        joined.close();

        RepairWorkflowController controller;
        const RepairOperationResult result = repair(controller, input);
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        QVERIFY2(result.formatValid, qPrintable(result.validationMessage.toString()));
        QVERIFY2(!result.noRepairNeeded, qPrintable(result.validationMessage.toString()));
        const QString plain = plainResult(result, dir_.path());
        QCOMPARE(readAll(plain), readAll(own));
        QCOMPARE(probedFrames(plain), 50);
        // The result names what it left out: the other recording may matter to the user too.
        QStringList warnings;
        for (const UiText& warning : result.warnings)
            warnings.append(warning.toString());
        const QString said = warnings.join(u'|');
        QVERIFY2(said.contains(QStringLiteral("另一段录像")) || said.contains(QStringLiteral("另一个文件")), qPrintable(said));
    }

    // A PDF with another, longer PDF written after it: the input's figures count both documents'
    // pages, the result keeps the user's alone on purpose. That is no loss to report and no sound
    // file passed through; the warning names what was left out.
    void pdfWithAnotherAppendedIsNotCalledShortOfItsInput()
    {
        const QString own = dir_.filePath(QStringLiteral("own.pdf"));
        const QString other = dir_.filePath(QStringLiteral("other.pdf"));
        QVERIFY(makePdf(own, 3, 40) && makePdf(other, 9, 40));
        const QString input = dir_.filePath(QStringLiteral("letter.pdf"));
        QFile joined(input);
        QVERIFY(joined.open(QIODevice::WriteOnly) && joined.write(readAll(own) + readAll(other)) > 0);
        joined.close();

        RepairWorkflowController controller;
        const RepairOperationResult result = repair(controller, input);
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        QVERIFY2(result.contentLoss.isEmpty(), qPrintable(result.contentLoss.toString()));
        QVERIFY(!result.noRepairNeeded);
        const QString plain = plainResult(result, dir_.path());
        QCOMPARE(pdfWords(plain), pdfWords(own));
        QStringList warnings;
        for (const UiText& warning : result.warnings)
            warnings.append(warning.toString());
        QVERIFY2(warnings.join(u'|').contains(QStringLiteral("另一个文件")), qPrintable(warnings.join(u'|')));
    }

    // Every page of a TIFF counts, not its first alone: a result that mends a later page holds more
    // than the user's file and is no "already sound" pass-through, and one that drops the later
    // pages holds less. Stand-in engines write the sound three-page file, or its first page.
    void everyPageOfATiffCounts()
    {
        const QString sound = dir_.filePath(QStringLiteral("pages.tif"));
        const QString damaged = dir_.filePath(QStringLiteral("pages-damaged.tif"));
        const QString first = dir_.filePath(QStringLiteral("first-page.tif"));
        const ToolRun made = python(QStringLiteral(
            "import io, sys\n"
            "from PIL import Image\n"
            "w, h = 64, 48\n"
            "pages = []\n"
            "for p in range(3):\n"
            "    im = Image.new('L', (w, h)); im.putdata([(x * (p + 2) + y * 5 + (x * y) % 7) % 256 for y in range(h) for x in range(w)])\n"
            "    pages.append(im)\n"
            "buf = io.BytesIO()\n"
            "pages[0].save(buf, 'TIFF', save_all=True, append_images=pages[1:], compression='tiff_lzw', strip_size=w * 16)\n"
            "sound = buf.getvalue()\n"
            "open(sys.argv[1], 'wb').write(sound)\n"
            "pages[0].save(sys.argv[3], compression='tiff_lzw', strip_size=w * 16)\n"
            "def fails(b):\n"
            "    try:\n"
            "        im = Image.open(io.BytesIO(b)); im.seek(1); im.load(); return False\n"
            "    except Exception: return True\n"
            "im = Image.open(io.BytesIO(sound)); im.seek(1); o, c = im.tag_v2[273][1], im.tag_v2[279][1]\n"
            "for start in range(o + c // 4, o + c - 64, 4):\n"
            "    d = bytearray(sound); d[start:start + 64] = bytes(64)\n"
            "    if fails(bytes(d)):\n"
            "        open(sys.argv[2], 'wb').write(d); break\n"
            "else: raise SystemExit('no damage found')\n"),
            {sound, damaged, first});
        QVERIFY2(made.exitCode == 0, qPrintable(made.output));

        engineWrites([sound](const QString&, const QString& out) { return QFile::copy(sound, out); });
        {
            RepairWorkflowController controller;
            const RepairOperationResult result = repair(controller, damaged);
            QVERIFY2(result.ok, qPrintable(result.error.toString()));
            QVERIFY2(result.formatValid, qPrintable(result.validationMessage.toString()));
            QVERIFY2(!result.noRepairNeeded, qPrintable(result.validationMessage.toString()));
            QVERIFY(result.contentLoss.isEmpty());
            QCOMPARE(result.outputContent.value(ContentFigure::Rows), 3 * 48);
            QVERIFY(result.inputContent.value(ContentFigure::Rows) < 3 * 48);
        }
        engineWrites([first](const QString&, const QString& out) { return QFile::copy(first, out); });
        {
            RepairWorkflowController controller;
            const RepairOperationResult result = repair(controller, sound);
            QVERIFY2(result.ok, qPrintable(result.error.toString()));
            QVERIFY(!result.formatValid);
            QVERIFY(!result.noRepairNeeded);
            QCOMPARE(result.inputContent.value(ContentFigure::Rows), 3 * 48);
            QCOMPARE(result.outputContent.value(ContentFigure::Rows), 48);
            QVERIFY(!result.contentLoss.isEmpty());
        }
    }

    // A DOCX whose text became an empty shell holds 0 of its words.
    void docxThatLostItsTextHoldsNoWords()
    {
        const QString input = dir_.filePath(QStringLiteral("letter.docx"));
        QVERIFY(makeDocx(input, QStringLiteral("Dear reader, this letter has eleven words|in two paragraphs here")));
        engineWrites([](const QString&, const QString& out) { return makeDocx(out, QString()); });
        RepairWorkflowController controller;
        const RepairOperationResult result = repair(controller, input);
        QVERIFY2(result.ok, qPrintable(result.error.toString()));
        QVERIFY(!result.formatValid);
        QVERIFY2(result.contentLoss.toString().contains(QStringLiteral("0 个词（原文件 11 个）")),
                 qPrintable(result.contentLoss.toString()));
    }

    // Figures compare only where both files were measured the same way: decoded frames and sound
    // when both recordings were decoded whole, demuxed packets and their time when either was
    // sampled; an input figure that is unknown compares with nothing, an output one counts as 0.
    void figuresCompareOnlyWhenMeasuredAlike()
    {
        const auto recording = [](bool whole, qint64 frames, qint64 seconds, qint64 packets) {
            ContentMeasure m;
            m.wholeDecode = whole;
            if (whole)
                m.set(ContentFigure::VideoFrames, frames);
            m.set(ContentFigure::DurationMicroseconds, seconds * 1000000);
            m.set(ContentFigure::Packets, packets);
            if (!whole)
                m.set(ContentFigure::DecodePoints, 34);
            return m;
        };
        // Both whole: junk the damaged input's demuxer returned as packets is no content.
        QVERIFY(!findShortfall(recording(true, 200, 8, 900), recording(true, 200, 8, 400)).found);
        const ContentShortfall frames = findShortfall(recording(true, 200, 8, 400), recording(true, 98, 8, 400));
        QVERIFY(frames.found);
        QCOMPARE(frames.figure, ContentFigure::VideoFrames);
        QCOMPARE(shortfallText(frames).toString(), QStringLiteral("98 帧（原文件 200 帧）"));
        // One of them sampled: the time the packets cover and the packets themselves.
        const ContentShortfall time = findShortfall(recording(false, 0, 600, 30000), recording(true, 200, 300, 15000));
        QVERIFY(time.found);
        QCOMPARE(time.figure, ContentFigure::DurationMicroseconds);
        QCOMPARE(shortfallText(time).toString(), QStringLiteral("300.0 秒（原文件 600.0 秒）"));
        QVERIFY(!findShortfall(recording(false, 0, 600, 30000), recording(false, 0, 600, 30000)).found);
        QVERIFY(holdsSame(recording(false, 0, 600, 30000), recording(false, 0, 600, 30000)));
        // Seconds are told apart with as many decimals as it takes.
        ContentMeasure sound, shorter;
        sound.set(ContentFigure::AudioMicroseconds, 8000000);
        shorter.set(ContentFigure::AudioMicroseconds, 7974000);
        QCOMPARE(shortfallText(findShortfall(sound, shorter)).toString(), QStringLiteral("7.97 秒（原文件 8.00 秒）"));
        // An input nothing could read compares with nothing; an output the check did not reach holds 0.
        ContentMeasure unread, pdf;
        pdf.set(ContentFigure::Words, 175);
        QVERIFY(!findShortfall(unread, pdf).found);
        QVERIFY(!holdsSame(unread, pdf));
        QCOMPARE(shortfallText(findShortfall(pdf, unread)).toString(), QStringLiteral("0 个词（原文件 175 个）"));
        // The figures cross the check's pipe whole.
        QByteArray bytes;
        pdf.writeTo(bytes);
        QByteArrayView view(bytes);
        ContentMeasure read;
        QVERIFY(ContentMeasure::readFrom(view, read));
        QVERIFY(view.isEmpty());
        QCOMPARE(measureFigures(read), measureFigures(pdf));
        view = QByteArrayView(bytes).first(bytes.size() - 1);
        QVERIFY(!ContentMeasure::readFrom(view, read));
    }

    // Without the check program nothing is verified, and the user is told why in plain words.
    void missingCheckProgramIsNamed()
    {
        const QString input = dir_.filePath(QStringLiteral("unchecked.pdf"));
        QVERIFY(makePdf(input, 1, 10));
        engineWrites([](const QString& in, const QString& out) { return QFile::copy(in, out); });
        setOutputCheckProgramOverride(dir_.filePath(QStringLiteral("no-such-folder/korvex-output-check")));
        RepairWorkflowController controller;
        const RepairOperationResult result = repair(controller, input);
        QVERIFY(!result.ok);
        QVERIFY(!result.formatValid);
        const QString error = result.error.toString();
        QVERIFY2(error.contains(QStringLiteral("无法启动独立验证程序")), qPrintable(error));
        QVERIFY(!error.contains(QStringLiteral("限制范围")));
    }
};

QTEST_MAIN(RepairContentComparisonTest)
#include "repair_content_comparison_test.moc"
