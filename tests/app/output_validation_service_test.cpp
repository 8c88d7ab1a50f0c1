// The independent check of repaired outputs by their suffix.

#include "app/output_checker.h"
#include "app/output_validation_service.h"
#include "repair_workflow_fixtures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace olm::repair;
using namespace workflow_fixtures;
namespace validation = olm::repair::OutputValidationService;

// A Qt Test object whose private slots run in the order they are declared. Every fixture goes into
// the one temporary directory `dir_`, which lives for the whole run. Files made by one slot or
// data row are therefore still there for later ones, and a reused name such as "long.xml" or
// "deeper.xml" overwrites the earlier file.
class OutputValidationServiceTest : public QObject {
    Q_OBJECT

private:
    // QTemporaryDir removes the directory and its contents when the test object is destroyed.
    // `initTestCase` checks that it was created before any slot writes into it.
    QTemporaryDir dir_;

    // Writes `bytes` under `name` inside `dir_` and returns the full path. Truncate means a name
    // reused by a later row holds only the newest bytes. A failed open or a short write ends the
    // whole run through qFatal instead of failing one check, because every later verdict would
    // then be read from the wrong file.
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write a fixture");
        return path;
    }

    // A one-second (or longer) recording of a test picture and tone in the given coding.
    // `steady` adds the options that make the bytes the same on every run; a cut whose place hangs on
    // the encoder's own tags leaves them out.
    QString makeRecording(const QString& name, const QStringList& encode, int seconds = 1,
                          const QString& video = QStringLiteral("testsrc=s=160x120:r=25"), bool steady = true)
    {
        // Builds the ffmpeg call in a fixed order: the two lavfi inputs, then the caller's coding
        // options, then the steady options, then the path last as the output. With seconds = 4 the
        // inputs are "testsrc=s=160x120:r=25:d=4" and "sine=f=440:d=4". "-y" lets a repeated name
        // overwrite the earlier recording.
        const QString path = dir_.filePath(name);
        const QString length = QString::number(seconds);
        const ToolRun made = runTool(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                                   video + ":d=" + length, "-f", "lavfi", "-i", "sine=f=440:d=" + length}
                                                   + encode + (steady ? steadyOutput() : QStringList{}) + QStringList{path});
        // A recording that cannot be made aborts the run and prints ffmpeg's own output, so a
        // missing encoder is not reported as a validation fault.
        if (made.exitCode != 0)
            qFatal("ffmpeg cannot make %s: %s", qPrintable(name), qPrintable(made.output));
        return path;
    }

    // ffmpeg decoding every frame reports nothing.
    static bool decoderAccepts(const QString& path)
    {
        // "-f null -" demuxes and decodes every frame and throws the result away. With "-v error",
        // any printed line is an error, so acceptance needs both exit status 0 and an empty
        // trimmed output. This is the reference verdict that the recording tests compare
        // validateOutput against.
        const ToolRun run = runTool(QStringLiteral("ffmpeg"), {"-nostdin", "-v", "error", "-i", path, "-f", "null", "-"});
        return run.exitCode == 0 && run.output.trimmed().isEmpty();
    }

private slots:
    // Runs before any test slot; without a valid directory every `write` and `makeRecording` would
    // target a bad path.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Each row is a file name, whose suffix picks the rule; the raw bytes; the expected verdict;
    // and the exact message. The rows are tiny or truncated files that a bare signature check
    // would wrongly let through.
    void signatureRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message");
        // The message shared by every row whose structure is refused, so a change to that text is
        // made in one place.
        const QString failed = QStringLiteral("输出结构验证失败");
        // Sixteen raw bytes used as the opening of the wmv row below.
        const QByteArray asf = QByteArray::fromHex("3026b2758e66cf11a6d900aa0062ce6c");
        // A compound file's signature alone is not enough: its sectors and directory are walked.
        QTest::newRow("doc signature") << "a.doc" << (QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(8, '\0')) << false << failed;
        // The same bytes as the doc row under a .dot name, refused with the same message.
        QTest::newRow("dot signature") << "a.dot" << (QByteArray::fromHex("d0cf11e0a1b11ae1") + QByteArray(8, '\0')) << false << failed;
        // This row passes with the same pass message the intact recordings get, while the "not
        // rtf" row below starts with a brace and still fails. The rtf rule therefore looks past
        // the opening brace at what follows it.
        QTest::newRow("rtf") << "a.rtf" << QByteArray("{\\rtf1 hi}") << true << "输出结构验证通过";
        QTest::newRow("not rtf") << "b.rtf" << QByteArray("{\\pict}") << false << failed;
        // A signature alone is no longer enough: a real decoder must open the file.
        const QByteArray isoFtyp("\0\0\0\x10" "ftypisom\0\0\0\0", 16);
        // A box whose size field says 12: the 8-byte header plus four filler bytes of media data.
        const QByteArray mdat = QByteArray("\0\0\0\x0c" "mdat", 8) + QByteArray(4, 'x');
        // Has the header line and the end-of-file marker but no objects, cross-reference table or
        // trailer.
        QTest::newRow("pdf signature") << "a.pdf" << QByteArray("%PDF-1.4\n...\n%%EOF\n") << false << failed;
        // Two signatures with 20 filler bytes between them and no readable records.
        QTest::newRow("zip end record only") << "a.zip" << (QByteArray("PK\x03\x04") + QByteArray(20, 'x') + QByteArray::fromHex("504b0506")) << false << failed;
        // A 16-byte RIFF header with size 0 that stops right after the format chunk's tag, before
        // the chunk's body.
        QTest::newRow("wav header only") << "a.wav" << QByteArray("RIFF\0\0\0\0WAVEfmt ", 16) << false << failed;
        // Ten bytes: the RIFF header breaks off inside the form type.
        QTest::newRow("short riff") << "b.wav" << QByteArray("RIFF\0\0\0\0WA", 10) << false << failed;
        // Four bytes of a frame header with no frame data after it.
        QTest::newRow("mp3 sync only") << "b.mp3" << QByteArray("\xFF\xFB\x90\x00") << false << failed;
        // Three bytes, shorter than the seven-byte header an ADTS frame needs.
        QTest::newRow("aac sync only") << "a.aac" << QByteArray("\xFF\xF1\x50") << false << failed;
        // The file type box, an index box that is only its 8-byte header and so holds no tracks,
        // and a media box.
        QTest::newRow("mp4 index and no media") << "a.mp4" << (isoFtyp + QByteArray("\0\0\0\x08" "moov", 8) + mdat) << false << failed;
        // The file type and a media box with no index box at all.
        QTest::newRow("mp4 without index") << "c.mp4" << (isoFtyp + mdat) << false << failed;
        // The 16 bytes of `asf` followed by eight zeros, so only the opening identifier is
        // present.
        QTest::newRow("wmv guid only") << "a.wmv" << (asf + QByteArray(8, '\0')) << false << failed;
        // Five bytes: a page's capture pattern and version byte with none of the page header after
        // them.
        QTest::newRow("ogg capture only") << "a.ogg" << QByteArray("OggS\0", 5) << false << failed;
        // Named .bin, yet the expected verdict is the structural failure and not the no-rule
        // message. The rule is chosen here from the content, not the suffix.
        QTest::newRow("mkv by content") << "a.bin" << QByteArray::fromHex("1a45dfa3") << false << failed;
        // Any non-empty bytes under .raw pass, with a message of their own rather than the
        // structural pass message.
        QTest::newRow("raw") << "a.raw" << QByteArray("anything") << true
                             << "RAW 无统一容器结构；已验证恢复数据非空并可在应用内安全预览";
        // A suffix with no rule fails with its own message, even though the content starts like a
        // box type.
        QTest::newRow("no rule") << "a.heic" << QByteArray("ftypheic") << false << "尚未为该格式建立独立验证规则";
        // An empty file is refused before any rule runs, with the same message a missing path gets
        // in parserErrorsAndMissingFiles.
        QTest::newRow("empty") << "empty.pdf" << QByteArray() << false << "输出文件不存在或为空";
        // A zero byte and 0xFF under .txt still pass, so the text rule does not refuse binary
        // content. The length argument is needed because the data starts with a zero byte.
        QTest::newRow("txt binary") << "a.txt" << QByteArray("\x00\x01\xFF", 3) << true << "文本输出解析成功";
        // An upper-case name and suffix still reach the JSON parser, so suffix matching ignores
        // case.
        QTest::newRow("json upper case") << "REPORT.JSON" << QByteArray("{\"a\": [1, 2]}") << true << "文本输出解析成功";
        QTest::newRow("xml") << "a.xml" << QByteArray("<a><b/></a>") << true << "文本输出解析成功";
    }

    // Writes the row's bytes under its name and compares both the verdict and the exact message
    // text.
    void signatureRules()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        QFETCH(QString, message);
        const OutputValidationResult result = validation::validateOutput(write(name, bytes));
        QCOMPARE(result.valid, valid);
        QCOMPARE(result.message.toString(), message);
    }

    void parserErrorsAndMissingFiles()
    {
        // A JSON value cut off after the colon. The message must start with the JSON prefix and be
        // longer than it, so the parser's own error detail is appended.
        OutputValidationResult result = validation::validateOutput(write(QStringLiteral("bad.json"), "{\"a\": "));
        QVERIFY(!result.valid);
        QVERIFY(result.message.toString().startsWith(QStringLiteral("JSON 解析失败：")));
        QVERIFY(result.message.toString().size() > QStringLiteral("JSON 解析失败：").size());
        // A close tag that does not match the open element, refused with the XML prefix.
        result = validation::validateOutput(write(QStringLiteral("bad.xml"), "<a><b></a>"));
        QVERIFY(!result.valid);
        QVERIFY(result.message.toString().startsWith(QStringLiteral("XML 解析失败：")));

        // One path that does not exist and one that is the directory itself; both get the
        // missing-or-empty message rather than a read error.
        for (const QString& path : {dir_.filePath(QStringLiteral("absent.pdf")), dir_.path()}) {
            result = validation::validateOutput(path);
            QVERIFY(!result.valid);
            QCOMPARE(result.message.toString(), QStringLiteral("输出文件不存在或为空"));
        }
    }

    void xmlNestingIsBounded()
    {
        // Builds `depth` opening tags followed by as many closing tags. A depth of 1024 gives 3 ×
        // 1024 + 4 × 1024 = 7168 bytes of well-formed XML that must pass. The limit therefore
        // allows exactly 1024 levels.
        const auto nested = [](int depth) { return QByteArray("<a>").repeated(depth) + QByteArray("</a>").repeated(depth); };
        QVERIFY(validation::validateOutput(write(QStringLiteral("deep.xml"), nested(1024))).valid);
        // Well-formed, but nested past any real document: refused as soon as the limit is passed.
        for (const int depth : {1025, 500000}) {
            const OutputValidationResult result = validation::validateOutput(write(QStringLiteral("deeper.xml"), nested(depth)));
            QVERIFY(!result.valid);
            QCOMPARE(result.message.toString(), QStringLiteral("XML 解析失败：元素嵌套超过 1024 层"));
        }
    }

    // A token of any kind longer than the reader's bound is not verifiable within the limits; markup
    // that holds '>' inside quotes, comments, CDATA, instructions or a document type still parses.
    void xmlTokensAreBounded()
    {
        // (A document type that declares entities is refused: see output_check_process_test.)
        const QByteArray tricky = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ATTLIST b h CDATA \"x>y\">]><a><!-- x - y --><![CDATA[ y > z ]] ]]>"
                                  "<?pi x>?><b c=\"d>e\" f='g>'/>text &amp;</a>";
        // '>' appears inside an attribute default in the document type, a comment, a CDATA
        // section, a processing instruction, and double- and single-quoted attribute values. A
        // predefined entity reference also appears in the text. A scanner that ended a token at
        // the first '>' would break on these.
        QVERIFY(validation::validateOutput(write(QStringLiteral("tricky.xml"), tricky)).valid);
        // One byte past the reader's token bound, so each of the four documents below holds one
        // too-long token: a comment, an attribute value, text, and a CDATA section.
        const QByteArray longRun(XmlStreamCheck::kMaxTokenBytes + 1, 'x');
        const QList<QByteArray> documents{"<a><!--" + longRun + "--></a>", "<a b=\"" + longRun + "\"/>", "<a>" + longRun + "</a>",
                                          "<a><![CDATA[" + longRun + "]]></a>"};
        for (const QByteArray& document : documents) {
            const OutputValidationResult result = validation::validateOutput(write(QStringLiteral("long.xml"), document));
            QVERIFY(!result.valid);
            // The limits message, not an XML parse failure, because the document may be
            // well-formed and simply cannot be checked within the bound.
            QCOMPARE(result.message.toString(), QStringLiteral("输出无法在限制范围内完成验证"));
        }
        // Just within the bound: read whole.
        const QByteArray within(XmlStreamCheck::kMaxTokenBytes - 16, 'x');
        // The comment text is 16 bytes under the bound; with its 7 delimiter bytes the comment
        // token stays at most kMaxTokenBytes − 9 bytes long.
        QVERIFY(validation::validateOutput(write(QStringLiteral("within.xml"), "<a><!--" + within + "--></a>")).valid);
    }

    void textSizeLimitIsInclusive()
    {
        const QString path = dir_.filePath(QStringLiteral("big.txt"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // resize extends the empty file with zero bytes to exactly kTextLimit. Zero bytes pass the
        // text rule, as the "txt binary" row shows, so only the size decides here.
        QVERIFY(file.resize(validation::kTextLimit));
        file.close();
        QVERIFY(validation::validateOutput(path).valid);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // Growing the same file by one byte moves it past the inclusive limit; the refusal must
        // carry the size-limit message.
        QVERIFY(file.resize(validation::kTextLimit + 1));
        file.close();
        const OutputValidationResult result = validation::validateOutput(path);
        QVERIFY(!result.valid);
        QCOMPARE(result.message.toString(), QStringLiteral("文本验证大小超过安全限制"));
    }

    void markersAcrossBlockBoundaries()
    {
        const QByteArray marker = "[Content_Types].xml";
        // The marker is 19 bytes long and starts 5 bytes before the end of the first scan block.
        // Its first 5 bytes are therefore in block one and the other 14 in block two, so a search
        // that looks at each block alone would miss it.
        QByteArray bytes(validation::kScanBlockSize - 5, 'x');
        // "word/" comes 100 bytes after the marker, wholly inside the second block.
        bytes += marker + QByteArray(100, 'y') + "word/";
        const QString path = write(QStringLiteral("markers.bin"), bytes);
        // True only when every listed marker is found. Swapping in "ppt/", which is not in the
        // file, must give false.
        QVERIFY(validation::fileContainsAllMarkers(path, {marker, QByteArray("word/")}));
        QVERIFY(!validation::fileContainsAllMarkers(path, {marker, QByteArray("ppt/")}));
        // An empty file holds no marker.
        QVERIFY(!validation::fileContainsAllMarkers(write(QStringLiteral("none.bin"), QByteArray()), {marker}));
        QVERIFY(validation::startsWithBytes("abc", "ab"));
        // A buffer shorter than the prefix is not a match.
        QVERIFY(!validation::startsWithBytes("a", "ab"));
    }

    // Every recording kind the engine writes, made by ffmpeg: valid, as ffmpeg itself agrees.
    void intactRecordingsPass_data()
    {
        // Each row gives a file name, whose suffix picks the check, and the ffmpeg coding options
        // for a one-second recording.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("encode");
        // H.264 options shared by several rows. "ultrafast" keeps encoding quick; yuv420p is set
        // explicitly so the stream does not follow the colour layout of the test source.
        const QStringList x264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
        // "-vn" drops the picture input, so audio-only formats get only the tone.
        QTest::newRow("flac") << "a.flac" << QStringList{"-vn", "-c:a", "flac"};
        QTest::newRow("mkv") << "a.mkv" << (x264 + QStringList{"-c:a", "aac"});
        QTest::newRow("webm") << "a.webm" << QStringList{"-c:v", "libvpx", "-b:v", "200k", "-c:a", "libvorbis"};
        QTest::newRow("avi") << "a.avi" << QStringList{"-c:v", "mpeg4", "-c:a", "pcm_s16le"};
        QTest::newRow("ts") << "a.ts" << QStringList{"-c:v", "mpeg2video", "-c:a", "mp2"};
        QTest::newRow("flv") << "a.flv" << QStringList{"-c:v", "flv", "-c:a", "libmp3lame", "-ar", "44100"};
        QTest::newRow("mxf") << "a.mxf" << QStringList{"-c:v", "mpeg2video", "-c:a", "pcm_s16le", "-ar", "48000"};
        // "-f mpeg" picks the program-stream muxer, so the .mpg rule is tested on that layout.
        QTest::newRow("mpg") << "a.mpg" << QStringList{"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpeg"};
        // faststart moves the index ahead of the media data. The "mp4 without moov" row in
        // brokenRecordingsFail covers the default layout with the index last.
        QTest::newRow("mp4 index in front") << "a.mp4" << (x264 + QStringList{"-c:a", "aac", "-movflags", "+faststart"});
        QTest::newRow("mov") << "a.mov" << (x264 + QStringList{"-c:a", "aac"});
        QTest::newRow("wmv") << "a.wmv" << QStringList{"-c:v", "wmv2", "-c:a", "wmav2"};
        // A raw elementary stream with no container: "-an" leaves out the tone and "-f h264"
        // writes bare NAL units.
        QTest::newRow("h264 stream") << "a.h264" << (x264 + QStringList{"-an", "-f", "h264"});
        QTest::newRow("m4a") << "a.m4a" << QStringList{"-vn", "-c:a", "aac"};
        QTest::newRow("mp3") << "a.mp3" << QStringList{"-vn", "-c:a", "libmp3lame"};
        // "-f adts" writes raw AAC frames, each with its own header, instead of an MP4-family
        // container.
        QTest::newRow("aac") << "a.aac" << QStringList{"-vn", "-c:a", "aac", "-f", "adts"};
        QTest::newRow("ogg") << "a.ogg" << QStringList{"-vn", "-c:a", "libvorbis"};
        QTest::newRow("wav") << "a.wav" << QStringList{"-vn", "-c:a", "pcm_s16le"};
    }

    // ffmpeg's verdict is checked first, so a row that fails there points at the fixture and not
    // at validateOutput. Then the service must pass the file with the structural pass message.
    void intactRecordingsPass()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, encode);
        const QString path = makeRecording(name, encode);
        QVERIFY2(decoderAccepts(path), qPrintable(name));
        const OutputValidationResult result = validation::validateOutput(path);
        QVERIFY2(result.valid, qPrintable(result.message.toString()));
        QCOMPARE(result.message.toString(), QStringLiteral("输出结构验证通过"));
    }

    // Faults that signature rules let through: each refused, and ffmpeg refuses it too.
    void brokenRecordingsFail_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        // The same H.264 options as in intactRecordingsPass_data.
        const QStringList x264{"-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p"};
        // Index in front, data cut at 60 %: the index still claims the whole length.
        const QByteArray fastStart = readAll(makeRecording("whole.mp4", x264 + QStringList{"-c:a", "aac", "-movflags", "+faststart"}, 10));
        // A 10-second recording keeps a large file. For example, 1,000,000 bytes keep 600,000, and
        // the whole index still sits at the front.
        QTest::newRow("cut mp4, index in front") << "cut.mp4" << fastStart.left(fastStart.size() * 6 / 10);
        // Index last and never written (a camera that lost power).
        const QByteArray indexLast = readAll(makeRecording("last.mp4", x264));
        // Cuts 4 bytes before the "moov" type, where the box's size field starts, so no byte of
        // the index remains.
        QTest::newRow("mp4 without moov") << "nomoov.mp4" << indexLast.left(indexLast.indexOf("moov") - 4);
        const QByteArray wav = readAll(makeRecording("whole.wav", {"-vn", "-c:a", "pcm_s16le"}));
        QByteArray rateZero = wav;
        // In the header ffmpeg writes here, offset 24 holds the fmt chunk's sample rate. It comes
        // after the 12-byte RIFF header, the 8-byte chunk header, and the 2-byte format and
        // channel fields. Setting it to zero leaves the rest of the file whole.
        rateZero.replace(24, 4, QByteArray(4, '\0'));
        QTest::newRow("wav rate 0") << "rate0.wav" << rateZero;
        QByteArray rateMax = wav;
        // A sample rate of 4294967295, which would overflow any duration or byte-rate arithmetic
        // that trusts it.
        rateMax.replace(24, 4, QByteArray(4, '\xFF'));
        QTest::newRow("wav rate 0xFFFFFFFF") << "ratemax.wav" << rateMax;
        QByteArray badAlign = wav;
        // Offset 32 holds the block align. Seven is odd, so it cannot be a whole number of 16-bit
        // samples per frame.
        badAlign.replace(32, 2, QByteArray("\x07\0", 2));
        QTest::newRow("wav block align") << "align.wav" << badAlign;
        // Key frames overwritten in the middle of a clip.
        QByteArray scrambled = readAll(makeRecording("whole.mkv", x264 + QStringList{"-an"}));
        // Overwrites up to 4000 bytes from a third of the way in, stopping at the end of the file.
        // The pattern (i × 131 + 7) & 0xFF gives the same bytes on every run.
        for (qsizetype i = scrambled.size() / 3; i < scrambled.size() / 3 + 4000 && i < scrambled.size(); ++i)
            scrambled[i] = static_cast<char>((i * 131 + 7) & 0xFF);
        QTest::newRow("mkv with damaged frames") << "scrambled.mkv" << scrambled;
    }

    // An empty row means its fixture could not be built, so it is refused before anything else.
    // ffmpeg must also refuse each file, which shows the damage is real and the row is no false
    // alarm.
    void brokenRecordingsFail()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QVERIFY(!bytes.isEmpty());
        const QString path = write(name, bytes);
        QVERIFY2(!decoderAccepts(path), qPrintable(name));
        const OutputValidationResult result = validation::validateOutput(path);
        QVERIFY(!result.valid);
        QCOMPARE(result.message.toString(), QStringLiteral("输出结构验证失败"));
    }

    // Damage as disks and copies make it, each decided as `ffmpeg -v error` decides it: an error
    // line anywhere (probing, demuxing, decoding) refuses the file; a recording cut at a packet
    // boundary plays what it holds without one, whatever length its header still claims.
    void checkDecidesAsFfmpeg_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        // Deterministic filler for inserted bytes, so each run damages files the same way. i = 0
        // gives (11 × 7) & 0xFF = 77, and i = 1 gives 336 & 0xFF = 80.
        const auto foreign = [](qsizetype n) {
            QByteArray bytes(n, '\0');
            for (qsizetype i = 0; i < n; ++i)
                bytes[i] = static_cast<char>(((i * 37 + 11) * 7) & 0xFF);
            return bytes;
        };
        // Splices `extra` in at `at`; the result grows by extra.size() and keeps everything after
        // the insertion point.
        const auto inserted = [](const QByteArray& bytes, qsizetype at, const QByteArray& extra) {
            return bytes.left(at) + extra + bytes.mid(at);
        };
        // Takes the bytes by value and zeroes the first `n` of them, keeping the length the same.
        const auto zeroed = [](QByteArray bytes, qsizetype n) {
            bytes.replace(0, n, QByteArray(n, '\0'));
            return bytes;
        };
        // The first packet that starts in the second half: everything before it is whole.
        const auto packetBoundary = [](const QString& path, qsizetype from) {
            // ffprobe prints each packet's byte position on its own line. The first position at or
            // past `from` is returned, so the cut keeps only whole packets. Lines that do not
            // parse as numbers read as 0, which is below any positive `from`, and no match returns
            // 0.
            const ToolRun probe = runTool(QStringLiteral("ffprobe"),
                                          {"-v", "error", "-show_entries", "packet=pos", "-of", "csv=p=0", path});
            for (const QString& line : probe.output.split('\n', Qt::SkipEmptyParts))
                if (const qsizetype pos = line.trimmed().toLongLong(); pos >= from)
                    return pos;
            return qsizetype(0);
        };
        // Four-second recordings give each row enough packets, and the test slot requires more
        // than 1000 bytes.
        const auto recording = [this](const QString& name, const QStringList& encode) {
            return makeRecording(name, encode, 4);
        };

        const QByteArray ps = readAll(recording("ps.mpg", {"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpeg"}));
        // The first 512 bytes, where the stream's opening headers sit, are zeroed.
        QTest::newRow("mpeg-ps, first bytes zeroed") << "ps-zeroed.mpg" << zeroed(ps, 512) << false;
        const QByteArray ts = readAll(recording("stream.ts", {"-c:v", "mpeg2video", "-c:a", "mp2"}));
        // 4 KiB of zeros cover the first transport packets, including the opening tables and
        // stream headers.
        QTest::newRow("mpeg-ts, first 4 KiB zeroed") << "ts-zeroed.ts" << zeroed(ts, 4096) << false;
        // Parameter sets repeated at every key frame: the frames before the first one lost theirs.
        const QByteArray hevc = readAll(recording("stream.hevc", {"-an", "-c:v", "libx265", "-preset", "ultrafast", "-x265-params",
                                                                  "repeat-headers=1:keyint=25:log-level=error:pools=none:frame-threads=1", "-f", "hevc"}));
        // Zeroing 600 bytes destroys the first parameter sets, so the frames before the next key
        // frame cannot decode.
        QTest::newRow("raw hevc, first bytes zeroed") << "hevc-zeroed.hevc" << zeroed(hevc, 600) << false;
        const QByteArray wma = readAll(recording("sound.wma", {"-vn", "-c:a", "wmav2"}));
        // 2000 foreign bytes go in a third of the way through the sound data.
        QTest::newRow("wma, foreign bytes inserted") << "wma-inserted.wma" << inserted(wma, wma.size() / 3, foreign(2000)) << false;
        const QByteArray flv = readAll(recording("clip.flv", {"-c:v", "flv", "-c:a", "libmp3lame", "-ar", "44100"}));
        // 1000 foreign bytes go in at the middle, between or inside tags.
        QTest::newRow("flv, foreign bytes inserted") << "flv-inserted.flv" << inserted(flv, flv.size() / 2, foreign(1000)) << false;
        const QByteArray ogg = readAll(recording("sound.ogg", {"-vn", "-c:a", "libvorbis"}));
        // 777 bytes are removed at the half, so one page loses its tail and the next its head.
        QTest::newRow("ogg, bytes deleted") << "ogg-deleted.ogg" << (ogg.left(ogg.size() / 2) + ogg.mid(ogg.size() / 2 + 777)) << false;
        const QByteArray mkv = readAll(recording("clip.mkv", {"-c:v", "mpeg4", "-c:a", "mp2"}));
        // Half of the file cuts through a cluster's frames.
        QTest::newRow("mkv cut inside its last cluster") << "mkv-cut.mkv" << mkv.left(mkv.size() / 2) << false;

        // For these three containers a cut at a packet boundary is accepted, even though the
        // header still claims the full length, because ffmpeg plays what is left without an error
        // line.
        for (const QString& suffix : {QStringLiteral("avi"), QStringLiteral("flv"), QStringLiteral("mxf")}) {
            const QStringList encode = suffix == u"avi" ? QStringList{"-c:v", "mpeg4", "-c:a", "pcm_s16le"}
                : suffix == u"flv" ? QStringList{"-c:v", "flv", "-c:a", "libmp3lame", "-ar", "44100"}
                                   : QStringList{"-c:v", "mpeg2video", "-c:a", "pcm_s16le", "-ar", "48000"};
            // Each suffix gets its own source name, so the three recordings do not overwrite one
            // another.
            const QString path = recording("whole-cut." + suffix, encode);
            const QByteArray bytes = readAll(path);
            QTest::newRow(qPrintable(suffix + ", cut at a packet boundary"))
                << "boundary." + suffix << bytes.left(packetBoundary(path, bytes.size() / 2)) << true;
        }
        // Larger than probing decodes: the probe's own refusal is no fault of the file.
        const QString large = makeRecording("large.mp4", {"-an", "-c:v", "libx264", "-preset", "ultrafast", "-frames:v", "2"}, 1,
                                            QStringLiteral("testsrc=s=5120x4096:r=5"));
        QTest::newRow("pictures larger than probing decodes") << "large-copy.mp4" << readAll(large) << true;
        // One encoder thread anyway; the half falls where the decoder takes it only with the encoder's tags.
        const QByteArray mp3 = readAll(makeRecording("sound.mp3", {"-vn", "-c:a", "libmp3lame"}, 4,
                                                     QStringLiteral("testsrc=s=160x120:r=25"), false));
        // Steady options are left out for this one source, as the comment above says. The cut at
        // half must still be accepted, since ffmpeg accepts it.
        QTest::newRow("mp3 cut at half") << "mp3-cut.mp3" << mp3.left(mp3.size() / 2) << true;
        // Bytes between two NAL units are skipped by the stream's parser.
        const QByteArray h264 = readAll(recording("stream.h264", {"-an", "-c:v", "libx264", "-preset", "ultrafast", "-f", "h264"}));
        QTest::newRow("raw h264, bytes inserted before a start code")
            << "h264-inserted.h264" << inserted(h264, h264.indexOf(QByteArray("\0\0\0\1", 4), h264.size() / 2), foreign(300))
            << true;
    }

    void checkDecidesAsFfmpeg()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        // More than 1000 bytes rules out an empty or nearly empty fixture, such as a packet
        // boundary that was not found. The service's verdict must then match ffmpeg's for every
        // row, whether it accepts or refuses.
        QVERIFY(bytes.size() > 1000);
        const QString path = write(name, bytes);
        QCOMPARE(decoderAccepts(path), accepted);
        const OutputValidationResult result = validation::validateOutput(path);
        QVERIFY2(result.valid == accepted, qPrintable(result.message.toString()));
    }

    // A recording over 64 MiB is decoded at its edges and at key frames only, but still wholly
    // demuxed: uncompressed video makes one quickly. A stop asked for ends the check at once.
    void largeRecordingsAndCancellation()
    {
        // Raw 1280 × 720 yuv420p takes 1,382,400 bytes a frame. At 25 frames a second for 3
        // seconds that is 75 frames, or 103,680,000 bytes, well past 64 MiB (67,108,864).
        const QString path = makeRecording("long.mkv", {"-c:v", "rawvideo", "-pix_fmt", "yuv420p", "-c:a", "pcm_s16le"}, 3,
                                           QStringLiteral("testsrc=s=1280x720:r=25"));
        QVERIFY(QFileInfo(path).size() > 64 * 1024 * 1024);
        int reports = 0;
        ValidationControl control;
        // A failed QVERIFY inside the callback returns only from the callback but still fails the
        // test, so each report must keep `done` within `total`.
        control.progress = [&reports](qint64 done, qint64 total) {
            QVERIFY(done <= total);
            ++reports;
        };
        QVERIFY(validation::validateOutput(path, control).valid);
        QVERIFY(reports > 0);
        // Cut in half: more than a second of the duration the container claims is gone.
        const QByteArray bytes = readAll(path);
        // Half of about 104 MB drops roughly one and a half of the three seconds the container
        // still claims, which must be refused even in the large-file mode.
        const QString cut = write(QStringLiteral("long-cut.mkv"), bytes.left(bytes.size() / 2));
        // Checked without a control, so the refusal comes from the damage and not from a stop
        // request.
        QVERIFY(!validation::validateOutput(cut).valid);
        // A stop request on the intact file ends the check with an invalid result, not a pass.
        control.cancelled = [] { return true; };
        QVERIFY(!validation::validateOutput(path, control).valid);
    }

    void pdfs()
    {
        // An intact one-page PDF, then the same cut at 75 %: its catalog and pages are gone.
        QByteArray pdf = "%PDF-1.4\n";
        // The byte offset of each object as it is appended, needed for the cross-reference table.
        QList<qsizetype> offsets;
        const QByteArray stream = "BT /F1 18 Tf 40 100 Td (Korvex test page) Tj ET";
        const QList<QByteArray> objects = {
            "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
            "<< /Length " + QByteArray::number(stream.size()) + " >>\nstream\n" + stream + "\nendstream",
            "<< /Type /Page /Parent 4 0 R /MediaBox [0 0 300 200] /Contents 2 0 R /Resources << /Font << /F1 1 0 R >> >> >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Catalog /Pages 4 0 R >>",
        };
        // Objects are numbered 1 to 5 in list order, which is what the "4 0 R" and "5 0 R"
        // references rely on. The first object starts at offset 9, the length of "%PDF-1.4\n".
        for (int i = 0; i < objects.size(); ++i) {
            offsets.append(pdf.size());
            pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const qsizetype xref = pdf.size();
        // Six entries: the free object 0 plus the five objects.
        pdf += "xref\n0 6\n0000000000 65535 f \n";
        for (qsizetype offset : offsets)
            pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        pdf += "trailer\n<< /Size 6 /Root 5 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
        const QString good = write(QStringLiteral("good.pdf"), pdf);
        // Keeps the bytes before object 4, so Pages, Catalog, table and trailer are gone. It
        // appends an end-of-file marker so that a check of the file's last line alone would still
        // pass it.
        const QString cut = write(QStringLiteral("cut.pdf"), pdf.left(offsets[3]) + "\n%%EOF\n");
        if (toolAvailable(QStringLiteral("qpdf"))) {
            QCOMPARE(runTool(QStringLiteral("qpdf"), {"--check", good}).exitCode, 0);
            // qpdf is run only when installed. It must pass the intact file and return 2, its
            // error status, for the cut one, confirming the fixture.
            QCOMPARE(runTool(QStringLiteral("qpdf"), {"--check", cut}).exitCode, 2);
        }
        OutputValidationResult result = validation::validateOutput(good);
        QVERIFY2(result.valid, qPrintable(result.message.toString()));
        result = validation::validateOutput(cut);
        QVERIFY(!result.valid);
        QCOMPARE(result.message.toString(), QStringLiteral("输出结构验证失败"));
    }

    // Every page's content decodes, not only the first page's that is drawn: a later page whose
    // Flate content is damaged (bits flipped, bytes overwritten, cut short), alone or as the
    // second stream of its content array, fails as qpdf and pdftoppm reject it, and the verdict
    // names the page.
    void pdfContentOfEveryPageDecodes_data()
    {
        // `damage` picks what the script does to a page's stream, and `page` is the page the
        // verdict must name; 0 means the file is sound.
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("page");
        QTest::newRow("sound") << "none" << 0;
        QTest::newRow("bits flipped on page 3") << "flip" << 3;
        QTest::newRow("bytes overwritten on page 3") << "garbage" << 3;
        QTest::newRow("cut short on page 3") << "short" << 3;
        QTest::newRow("second stream of page 2 overwritten") << "array" << 2;
    }
    void pdfContentOfEveryPageDecodes()
    {
        QFETCH(QString, damage);
        QFETCH(int, page);
        const QString path = dir_.filePath(QStringLiteral("content-") + damage + QStringLiteral(".pdf"));
        // The script fixes catalog 1, pages 2 and font 3, and gives page p the objects 4 + 3p and
        // 5 + 3p. Page 2 takes a second stream at 9, so the pages are 4, 7 and 10. Object 6 is
        // never made and gets a free entry in the table of 12. The garbage damage keeps the first
        // two zlib bytes, so the stream still starts like Flate data.
        const ToolRun made = python(QStringLiteral(
            "import sys, zlib\n"
            "damage = sys.argv[2]\n"
            "objs = {1: b'<< /Type /Catalog /Pages 2 0 R >>', 3: b'<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>'}\n"
            "def stream(data):\n"
            "    return b'<< /Length %d /Filter /FlateDecode >>\\nstream\\n' % len(data) + data + b'\\nendstream'\n"
            "kids = []\n"
            "for p in range(3):\n"
            "    page, content = 4 + 3 * p, 5 + 3 * p\n"
            "    kids.append(b'%d 0 R' % page)\n"
            "    text = b'\\n'.join(b'BT /F1 11 Tf 40 %d Td (Page %d line %d alpha bravo) Tj ET' % (760 - 14 * l, p + 1, l) for l in range(40))\n"
            "    data = zlib.compress(text)\n"
            "    if p == 2 and damage == 'flip':\n"
            "        d = bytearray(data); d[len(d) // 2] ^= 0x55; d[len(d) // 2 + 7] ^= 0x0f; data = bytes(d)\n"
            "    if p == 2 and damage == 'garbage':\n"
            "        data = data[:2] + bytes((i * 37 + 11) % 256 for i in range(len(data) - 2))\n"
            "    if p == 2 and damage == 'short':\n"
            "        data = data[:len(data) * 2 // 3]\n"
            "    objs[content] = stream(data)\n"
            "    contents = b'%d 0 R' % content\n"
            "    if p == 1:\n"
            "        more = zlib.compress(b'0 0 1 rg 40 40 200 100 re f')\n"
            "        if damage == 'array':\n"
            "            more = more[:2] + bytes((i * 37 + 11) % 256 for i in range(len(more) - 2))\n"
            "        objs[content + 1] = stream(more)\n"
            "        contents = b'[%d 0 R %d 0 R]' % (content, content + 1)\n"
            "    objs[page] = b'<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> /Contents ' + contents + b' >>'\n"
            "objs[2] = b'<< /Type /Pages /Kids [' + b' '.join(kids) + b'] /Count 3 >>'\n"
            "out = bytearray(b'%PDF-1.4\\n')\n"
            "offsets = {}\n"
            "for n in sorted(objs):\n"
            "    offsets[n] = len(out)\n"
            "    out += b'%d 0 obj\\n' % n + objs[n] + b'\\nendobj\\n'\n"
            "xref, count = len(out), max(objs) + 1\n"
            "out += b'xref\\n0 %d\\n0000000000 65535 f \\n' % count\n"
            "for n in range(1, count):\n"
            "    out += b'%010d 00000 n \\n' % offsets[n] if n in offsets else b'0000000000 65535 f \\n'\n"
            "out += b'trailer\\n<< /Size %d /Root 1 0 R >>\\nstartxref\\n%d\\n%%%%EOF\\n' % (count, xref)\n"
            "open(sys.argv[1], 'wb').write(out)\n"),
            {path, damage});
        // The script's own error text is shown if it fails.
        QVERIFY2(made.exitCode == 0, qPrintable(made.output));
        // The independent tools' verdict: qpdf checks without a word, pdftoppm draws every page
        // without a complaint.
        if (toolAvailable(QStringLiteral("qpdf")) && toolAvailable(QStringLiteral("pdftoppm"))) {
            const ToolRun checked = runTool(QStringLiteral("qpdf"), {"--check", path});
            // At 10 dots per inch pdftoppm still draws and decodes every page while staying quick.
            const ToolRun drawn = runTool(QStringLiteral("pdftoppm"), {"-r", "10", "-png", path, dir_.filePath(QStringLiteral("drawn"))});
            const bool accepted = checked.exitCode == 0 && !checked.output.contains(QStringLiteral("WARNING"))
                                  && drawn.exitCode == 0 && drawn.output.trimmed().isEmpty();
            QVERIFY2(accepted == (page == 0), qPrintable(checked.output + drawn.output));
        }
        const OutputValidationResult result = validation::validateOutput(path);
        // Sound only for the undamaged row.
        QCOMPARE(result.valid, page == 0);
        if (page != 0)
            QCOMPARE(result.message.toString(), QStringLiteral("PDF 第 %1 页的内容数据已损坏，无法解码").arg(page));
        // What opens is still measured, so a damaged file can be compared with its repair.
        QCOMPARE(result.measure.value(ContentFigure::Pages), 3);
    }

    // ZIP packages: every entry inflates and matches its CRC, the manifest and main part parse;
    // the Office preview's size and count limits decide nothing.
    void zipPackages_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("valid");
        // A script template whose %1 takes extra Python statements that override the defaults: one
        // media part, no large part, and a well-formed main part.
        const QString docx = QStringLiteral(
            "import sys, zipfile\n"
            "ct = '<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>'\n"
            "rels = '<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"/word/main.xml\"/></Relationships>'\n"
            "doc = '<w:document xmlns:w=\"w\"><w:body><w:p><w:r><w:t>Hello</w:t></w:r></w:p></w:body></w:document>'\n"
            "parts = 1\nbig = 0\nbroken = False\n%1\n"
            "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
            "    z.writestr('[Content_Types].xml', ct)\n    z.writestr('_rels/.rels', rels)\n"
            "    z.writestr('word/main.xml', doc if not broken else '<w:document><w:p>')\n"
            "    for i in range(parts): z.writestr('word/media/part%d.bin' % i, b'x%d' % i)\n"
            "    if big: z.writestr('word/media/big.bin', bytes(range(256)) * (big // 256))\n");
        // The default template: a minimal package whose root relationship leads to /word/main.xml.
        QTest::newRow("docx") << "a.docx" << docx.arg(QString()) << true;
        QTest::newRow("docx past the preview limits") << "large.docx"
            << docx.arg(QStringLiteral("parts = 10050\nbig = 17 * 1024 * 1024")) << true;
        // The main part is left unclosed, so it does not parse as XML.
        QTest::newRow("docx main part not XML") << "broken.docx" << docx.arg(QStringLiteral("broken = True")) << false;
        // The mimetype entry is stored uncompressed by the ZipFile default, while the manifest and
        // content are deflated.
        QTest::newRow("odt") << "a.odt" << QStringLiteral(
            "import sys, zipfile\n"
            "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
            "    z.writestr('mimetype', 'application/vnd.oasis.opendocument.text')\n"
            "    z.writestr('META-INF/manifest.xml', '<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\"/>', zipfile.ZIP_DEFLATED)\n"
            "    z.writestr('content.xml', '<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\"/>', zipfile.ZIP_DEFLATED)\n")
            << true;
        // A manifest with no content part, refused.
        QTest::newRow("ods without content") << "a.ods" << QStringLiteral(
            "import sys, zipfile\n"
            "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
            "    z.writestr('mimetype', 'application/vnd.oasis.opendocument.spreadsheet')\n"
            "    z.writestr('META-INF/manifest.xml', '<m/>')\n") << false;

        // Presentations whose relationships lead to parts the package holds, or not: an office
        // suite refuses a package with a link to a missing part (a slide left out of a repair).
        const QString pptx = QStringLiteral(
            "import sys, zipfile\n"
            "R = 'http://schemas.openxmlformats.org/officeDocument/2006/relationships'\n"
            "def rels(links): return ('<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">'\n"
            "    + ''.join('<Relationship Id=\"rId%d\" Type=\"%s/%s\" Target=\"%s\"%s/>' % (i + 1, R, t, g, m) for i, (t, g, m) in enumerate(links)) + '</Relationships>')\n"
            "ct = '<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"><Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>'\n"
            "show = '<p:presentation xmlns:p=\"p\" xmlns:r=\"' + R + '\"><p:sldIdLst><p:sldId id=\"256\" r:id=\"rId1\"/><p:sldId id=\"257\" r:id=\"rId2\"/></p:sldIdLst></p:presentation>'\n"
            "slide = '<p:sld xmlns:p=\"p\" xmlns:a=\"a\"><p:cSld><p:spTree><a:p><a:r><a:t>Slide</a:t></a:r></a:p></p:spTree></p:cSld></p:sld>'\n"
            "links = [('slide', 'slides/slide1.xml', ''), ('slide', 'slides/slide%202.xml', '')]\n"
            "slideLinks = [('slideLayout', '../slideLayouts/slideLayout1.xml', ''), ('hyperlink', 'http://example.com/a', ' TargetMode=\"External\"')]\n"
            "parts = {'ppt/slides/slide1.xml': slide, 'ppt/slides/slide 2.xml': slide, 'ppt/slideLayouts/slideLayout1.xml': '<p:sldLayout xmlns:p=\"p\"/>'}\n"
            "%1\n"
            "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
            "    z.writestr('[Content_Types].xml', ct)\n"
            "    z.writestr('_rels/.rels', rels([('officeDocument', '/ppt/presentation.xml', '')]))\n"
            "    z.writestr('ppt/presentation.xml', show)\n"
            "    z.writestr('ppt/_rels/presentation.xml.rels', rels(links))\n"
            "    z.writestr('ppt/slides/_rels/slide1.xml.rels', rels(slideLinks))\n"
            "    z.writestr('ppt/notesSlides/_rels/notesSlide9.xml.rels', rels([('slide', '../slides/slide9.xml', '')]))\n"
            "    for name, data in parts.items(): z.writestr(name, data)\n");
        // Every internal link of a present part resolves.
        QTest::newRow("pptx every link resolves") << "links.pptx" << pptx.arg(QString()) << true;
        // The presentation still links the second slide, which is no longer in the package.
        QTest::newRow("pptx slide left out") << "slide-lost.pptx"
            << pptx.arg(QStringLiteral("del parts['ppt/slides/slide 2.xml']")) << false;
        QTest::newRow("pptx layout left out") << "layout-lost.pptx"
            << pptx.arg(QStringLiteral("del parts['ppt/slideLayouts/slideLayout1.xml']")) << false;
        // Three levels up from ppt/slides leaves the package root, so no part can be the target.
        QTest::newRow("pptx link above the package") << "above.pptx"
            << pptx.arg(QStringLiteral("slideLinks[0] = ('slideLayout', '../../../slideLayout1.xml', '')")) << false;
    }

    void zipPackages()
    {
        QFETCH(QString, name);
        QFETCH(QString, script);
        QFETCH(bool, valid);
        const QString path = dir_.filePath(name);
        // The script must build the package; each row makes a structurally sound archive.
        QCOMPARE(python(script, {path}).exitCode, 0);
        if (toolAvailable(QStringLiteral("unzip")))
            QCOMPARE(runTool(QStringLiteral("unzip"), {"-tqq", path}).exitCode, 0);
        const OutputValidationResult result = validation::validateOutput(path);
        // The verdict must match the row's expected value.
        QVERIFY2(result.valid == valid, qPrintable(result.message.toString()));
        // An Open Packaging reader's own test of the links agrees: every internal link of a part
        // the package holds leads to a part it holds.
        if (name.endsWith(QLatin1String(".pptx")))
            QCOMPARE(python(QStringLiteral(
                "import sys, zipfile, posixpath, urllib.parse, xml.dom.minidom as m\n"
                "z = zipfile.ZipFile(sys.argv[1]); names = {n.lower() for n in z.namelist()}\n"
                "for n in z.namelist():\n"
                "    if not n.endswith('.rels'): continue\n"
                "    folder = posixpath.dirname(posixpath.dirname(n))\n"
                "    source = posixpath.join(folder, posixpath.basename(n)[:-5])\n"
                "    if n != '_rels/.rels' and source.lower() not in names: continue\n"
                "    for r in m.parseString(z.read(n)).getElementsByTagName('Relationship'):\n"
                "        if r.getAttribute('TargetMode') == 'External': continue\n"
                "        t = urllib.parse.unquote(r.getAttribute('Target'))\n"
                "        t = t[1:] if t.startswith('/') else posixpath.join(folder, t)\n"
                "        if posixpath.normpath(t).startswith('..') or posixpath.normpath(t).lower() not in names: sys.exit(1)\n"), {path}).exitCode == 0, valid);
    }

    // A package whose [Content_Types].xml data was cut short and zero-filled inside an otherwise
    // whole archive (the directory intact): it cannot be inflated, whatever the markers say.
    void cutPackageEntryFails()
    {
        const QString path = dir_.filePath(QStringLiteral("cut.docx"));
        // The damaged package from the fixtures goes beside the main file under a .part suffix and
        // is checked at the end of this block.
        QVERIFY(makeDamagedDocx(path + QStringLiteral(".part")));
        // 200 overrides make the content-types entry large enough to damage in its middle. Its
        // data starts at 30 + 19 = 49 bytes, the fixed local header plus the name, assuming no
        // extra field. Bytes 89 through 448 are zeroed, 360 bytes in all, while the directory and
        // its CRC stay as written.
        QCOMPARE(python(QStringLiteral(
            "import sys, zipfile\n"
            "ct = '<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">' + "
            "''.join('<Override PartName=\"/p%d.xml\" ContentType=\"application/xml\"/>' % i for i in range(200)) + '</Types>'\n"
            "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
            "    z.writestr('[Content_Types].xml', ct)\n    z.writestr('word/document.xml', '<w:document xmlns:w=\"w\"/>')\n"
            "data = bytearray(open(sys.argv[1], 'rb').read())\n"
            "start = 30 + len('[Content_Types].xml')\n"
            "for i in range(start + 40, start + 400): data[i] = 0\n"
            "open(sys.argv[1], 'wb').write(data)\n"), {path}).exitCode, 0);
        // unzip must also reject the entry, confirming the damage.
        if (toolAvailable(QStringLiteral("unzip")))
            QVERIFY(runTool(QStringLiteral("unzip"), {"-tqq", path}).exitCode != 0);
        QVERIFY(!validation::validateOutput(path).valid);
        // Cut before its central directory: no archive at all.
        QVERIFY(!validation::validateOutput(path + QStringLiteral(".part")).valid);

        // A directory whose entries all point at the same data (a zip bomb's shape) is refused
        // before anything is inflated twice.
        const QString bomb = dir_.filePath(QStringLiteral("bomb.zip"));
        // One entry with 100,000 compressed 'x' bytes. Its central record is repeated 50 times.
        // The end record's entry counts are set to 50, its directory size to 50 times the record,
        // and its offset kept, so all 50 entries point at the same local data.
        QCOMPARE(python(QStringLiteral(
            "import sys, struct, zipfile\n"
            "with zipfile.ZipFile(sys.argv[1], 'w', zipfile.ZIP_DEFLATED) as z:\n"
            "    z.writestr('a.bin', b'x' * 100000)\n"
            "data = open(sys.argv[1], 'rb').read()\n"
            "cd = data.index(b'PK\\x01\\x02'); end = data.index(b'PK\\x05\\x06')\n"
            "record = data[cd:end]\n"
            "copies = 50\n"
            "eocd = bytearray(data[end:])\n"
            "struct.pack_into('<HHII', eocd, 8, copies, copies, len(record) * copies, cd)\n"
            "open(sys.argv[1], 'wb').write(data[:cd] + record * copies + bytes(eocd))\n"), {bomb}).exitCode, 0);
        if (toolAvailable(QStringLiteral("unzip")))
            QVERIFY(runTool(QStringLiteral("unzip"), {"-tqq", bomb}).exitCode != 0);
        // Refused, as unzip refuses it.
        QVERIFY(!validation::validateOutput(bomb).valid);
    }

    // Images are decoded whole: a cut one, which the reader would fill with grey, fails; the real
    // decoders agree.
    void images_data()
    {
        // Each row pairs an image suffix with the independent tool that checks it.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("checker");
        QTest::newRow("jpg") << "a.jpg" << "djpeg";
        QTest::newRow("png") << "a.png" << "pngcheck";
        QTest::newRow("gif") << "a.gif" << "convert";
        QTest::newRow("bmp") << "a.bmp" << "convert";
        QTest::newRow("tiff") << "a.tiff" << "tiffinfo";
    }

    void images()
    {
        QFETCH(QString, name);
        QFETCH(QString, checker);
        // A deterministic colour pattern: for example, pixel (10, 4) gets red 70, green 20 and
        // blue (14 × 3) = 42.
        QImage image(240, 160, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7) & 0xFF, (y * 5) & 0xFF, ((x ^ y) * 3) & 0xFF));
        const QString whole = dir_.filePath(name);
        // The GIF is made from a PNG by ImageMagick. Without it the row is skipped rather than
        // failed.
        if (name.endsWith(u".gif")) {
            // The toolkit writes no GIF: ImageMagick converts the PNG.
            const QString png = dir_.filePath(QStringLiteral("for-gif.png"));
            QVERIFY(image.save(png));
            if (!toolAvailable(QStringLiteral("convert")))
                QSKIP("ImageMagick is needed to write the GIF");
            QCOMPARE(runTool(QStringLiteral("convert"), {png, whole}).exitCode, 0);
        } else {
            QVERIFY(image.save(whole));
        }
        const QByteArray bytes = readAll(whole);
        // 60 % of the file keeps the headers and part of the pixel data.
        const QString cut = write(QStringLiteral("cut-") + name, bytes.left(bytes.size() * 6 / 10));
        const auto toolAccepts = [&checker](const QString& path) {
            // Arguments for each tool; any checker not named here is treated as tiffinfo and gets
            // "-D", which reads the image data too.
            const QStringList arguments = checker == u"djpeg" ? QStringList{"-outfile", "/dev/null", path}
                : checker == u"pngcheck" ? QStringList{"-q", path}
                : checker == u"convert" ? QStringList{"-regard-warnings", path, "null:"}
                : QStringList{"-D", path};
            const ToolRun run = runTool(checker, arguments);
            // "rror" and "arning" catch both capitalised and lower-case forms of error and warning
            // lines.
            return run.exitCode == 0 && !run.output.contains(QStringLiteral("rror")) && !run.output.contains(QStringLiteral("arning"));
        };
        // The tool checks run only when the tool is installed, and prove the cut image is really
        // damaged.
        if (toolAvailable(checker)) {
            QVERIFY(toolAccepts(whole));
            QVERIFY(!toolAccepts(cut));
        }
        OutputValidationResult result = validation::validateOutput(whole);
        QVERIFY2(result.valid, qPrintable(result.message.toString()));
        QCOMPARE(result.message.toString(), QStringLiteral("图片可由独立解码器读取"));
        result = validation::validateOutput(cut);
        QVERIFY(!result.valid);
        QVERIFY(result.message.toString().startsWith(QStringLiteral("图片解码验证失败：")));
        if (name.endsWith(u".jpg")) {
            // A camera's trailer after the end marker is no damage.
            const QString trailer = write(QStringLiteral("trailer.jpg"), bytes + QByteArray("CAMERA TRAILER").repeated(20));
            if (toolAvailable(checker))
                QVERIFY(toolAccepts(trailer));
            QVERIFY(validation::validateOutput(trailer).valid);
        }
    }

    // A GIF's every frame is decoded as decoders read its LZW data (the toolkit's reader decodes the
    // first frame only, and fills in what it cannot read): bits flipped in the first, a middle or
    // the last frame fail the check, naming the frame, as gifsicle and PIL fail them; sound GIFs
    // from PIL, FFmpeg and gifsicle's optimiser pass.
    void gifFramesDecodeWhole()
    {
        const QString pil = dir_.filePath(QStringLiteral("frames.gif"));
        // Three 120 × 80 palette frames. random.seed(5) gives the same palettes, and so the same
        // bytes, on every run.
        QCOMPARE(python(QStringLiteral(
                     "import sys, random\nfrom PIL import Image\nrandom.seed(5)\nframes = []\n"
                     "for k in range(3):\n"
                     "    im = Image.new('P', (120, 80))\n"
                     "    im.putpalette([random.randrange(256) for _ in range(768)])\n"
                     "    im.putdata([(x * 7 + k * 31 + (x // 120) * 3) % 256 for x in range(120 * 80)])\n"
                     "    frames.append(im)\n"
                     "frames[0].save(sys.argv[1], save_all=True, append_images=frames[1:], duration=100, loop=0)\n"),
                        {pil}).exitCode, 0);
        const QString ffmpeg = dir_.filePath(QStringLiteral("clip.gif"));
        // One second at 10 frames a second gives ten frames, so the damaged cases below can hit
        // frame 10 as the last.
        QCOMPARE(runTool(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                                    "testsrc=s=160x120:r=10:d=1"} + steadyOutput() + QStringList{ffmpeg})
                     .exitCode,
                 0);
        const QString optimised = dir_.filePath(QStringLiteral("optimised.gif"));
        // gifsicle's strongest optimiser rewrites frames into smaller regions, a layout the check
        // must also decode.
        QCOMPARE(runTool(QStringLiteral("gifsicle"), {"-O3", ffmpeg, "-o", optimised}).exitCode, 0);

        const auto gifsicleAccepts = [](const QString& path) {
            const ToolRun run = runTool(QStringLiteral("gifsicle"), {"-o", "/dev/null", path});
            // A zero exit with no "error" text counts as acceptance.
            return run.exitCode == 0 && !run.output.contains(QStringLiteral("error"));
        };
        const auto pilAccepts = [](const QString& path) {
            // Loading each frame forces PIL to decode its LZW data instead of only reading
            // headers.
            return python(QStringLiteral("import sys\nfrom PIL import Image, ImageSequence\n"
                                         "for frame in ImageSequence.Iterator(Image.open(sys.argv[1])): frame.load()\n"),
                          {path}).exitCode == 0;
        };
        // Every source must pass both independent decoders before the service is compared with
        // them.
        for (const QString& path : {pil, ffmpeg, optimised}) {
            QVERIFY2(gifsicleAccepts(path) && pilAccepts(path), qPrintable(path));
            const OutputValidationResult result = validation::validateOutput(path);
            QVERIFY2(result.valid, qPrintable(path + u' ' + result.message.toString()));
        }

        // Four bytes of a frame's LZW data (never a sub-block's length) turned over.
        const QString flip = QStringLiteral(
            "import sys\nd = bytearray(open(sys.argv[1], 'rb').read())\nwanted = int(sys.argv[3])\n"
            "p = 13 + (3 * (2 << (d[10] & 7)) if d[10] & 0x80 else 0)\nframe = 0\n"
            "while d[p] != 0x3B:\n"
            "    if d[p] == 0x21:\n"
            "        p += 2\n"
            "        while d[p]: p += d[p] + 1\n"
            "        p += 1\n"
            "        continue\n"
            "    flags = d[p + 9]\n"
            "    p += 10 + (3 * (2 << (flags & 7)) if flags & 0x80 else 0) + 1\n"
            "    data = []\n"
            "    while d[p]:\n"
            "        data += range(p + 1, p + 1 + d[p])\n"
            "        p += d[p] + 1\n"
            "    p += 1\n"
            "    frame += 1\n"
            "    if frame == wanted:\n"
            "        for k in range(4): d[data[len(data) * 3 // 5 + 37 * k]] ^= 0x5A\n"
            "open(sys.argv[2], 'wb').write(d)\n");
        // Each frame of the three-frame PIL file, and the first, a middle and the last of the
        // ffmpeg file's ten frames.
        const struct {
            QString source;
            int frame;
        } damaged[] = {{pil, 1}, {pil, 2}, {pil, 3}, {ffmpeg, 1}, {ffmpeg, 6}, {ffmpeg, 10}};
        for (const auto& c : damaged) {
            // For example, frame 2 of frames.gif becomes "flipped-frames-2.gif".
            const QString path = dir_.filePath(QStringLiteral("flipped-%1-%2.gif").arg(QFileInfo(c.source).baseName()).arg(c.frame));
            QCOMPARE(python(flip, {c.source, path, QString::number(c.frame)}).exitCode, 0);
            // Both independent decoders must refuse the flipped file, so each case is real damage.
            QVERIFY2(!gifsicleAccepts(path) && !pilAccepts(path), qPrintable(path));
            const OutputValidationResult result = validation::validateOutput(path);
            QVERIFY2(!result.valid, qPrintable(path));
            // The message names the same 1-based frame that was flipped.
            QCOMPARE(result.message.toString(), QStringLiteral("图片解码验证失败：第 %1 帧的 LZW 图像数据无法解码").arg(c.frame));
        }
    }

    // Sound files the engine hands back as they are pass the check too: a BigTIFF (as tiffinfo
    // reads it), XML declared in an encoding that reads its ASCII bytes as they are, or in UTF-16
    // with its byte order (as xmllint reads them), a PowerPoint 4.0 deck with embedded objects (as olefile reads it). A deck whose
    // first 4 KiB came from another deck does not: PowerPoint finds no last edit where it looks.
    void soundFilesKeptAsTheyArePass()
    {
        // The test is skipped rather than failed when these tools are absent.
        if (!toolAvailable(QStringLiteral("tiffcp")) || !toolAvailable(QStringLiteral("xmllint")))
            QSKIP("tiffcp and xmllint are needed");
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(qRgb(20, 140, 60));
        const QString classic = dir_.filePath(QStringLiteral("classic.tif"));
        QVERIFY(image.save(classic, "TIFF"));
        const QString big = dir_.filePath(QStringLiteral("big.tif"));
        // "-8" makes tiffcp write the copy as a BigTIFF with 64-bit offsets; tiffinfo must then
        // read its data.
        QCOMPARE(runTool(QStringLiteral("tiffcp"), {"-8", classic, big}).exitCode, 0);
        QCOMPARE(runTool(QStringLiteral("tiffinfo"), {"-D", big}).exitCode, 0);
        OutputValidationResult result = validation::validateOutput(big);
        QVERIFY2(result.valid, qPrintable(result.message.toString()));

        // Declares an encoding under which these ASCII bytes read as they are, and xmllint must
        // agree the file is well-formed.
        const QString xml = write(QStringLiteral("ascii.xml"),
                                  "<?xml version='1.0' encoding='ascii'?>\n<catalog><book id=\"b1\">Notes</book></catalog>\n");
        QCOMPARE(runTool(QStringLiteral("xmllint"), {"--noout", xml}).exitCode, 0);
        result = validation::validateOutput(xml);
        QVERIFY2(result.valid, qPrintable(result.message.toString()));
        // A byte-order mark, then each UTF-16 code unit written low byte first; the CJK character
        // U+4E2D becomes 0x2D followed by 0x4E.
        QByteArray wideText("\xFF\xFE");
        for (const QChar c : QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16LE\"?><r a=\"\u4E2D\"/>")) {
            wideText.append(char(c.unicode() & 0xFF));
            wideText.append(char(c.unicode() >> 8));
        }
        const QString wide = write(QStringLiteral("wide.xml"), wideText);
        QCOMPARE(runTool(QStringLiteral("xmllint"), {"--noout", wide}).exitCode, 0);
        result = validation::validateOutput(wide);
        QVERIFY2(result.valid, qPrintable(result.message.toString()));

        // The OLE fixture writer is found under the source directory from the environment, and
        // each call passes it a path and a format name.
        const QString writer = qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/tests/engine/document/ole_files.py");
        const QString deck = dir_.filePath(QStringLiteral("objects.ppt"));
        QCOMPARE(runTool(QStringLiteral("/usr/bin/python3"), {writer, deck, "pp40"}).exitCode, 0);
        result = validation::validateOutput(deck);
        QVERIFY2(result.valid, qPrintable(result.message.toString()));

        const QString mine = dir_.filePath(QStringLiteral("mine.ppt"));
        const QString other = dir_.filePath(QStringLiteral("other.ppt"));
        // Two decks made with different second arguments, so their leading bytes are expected to
        // differ.
        QCOMPARE(runTool(QStringLiteral("/usr/bin/python3"), {writer, mine, "ppt97", "1"}).exitCode, 0);
        QCOMPARE(runTool(QStringLiteral("/usr/bin/python3"), {writer, other, "ppt97", "2"}).exitCode, 0);
        QVERIFY(validation::validateOutput(mine).valid);
        // The first 4096 bytes come from the other deck and the rest from this one; the spliced
        // file must be refused while the intact deck passes.
        const QString foreign = write(QStringLiteral("foreign.ppt"), readAll(other).left(4096) + readAll(mine).mid(4096));
        QVERIFY(!validation::validateOutput(foreign).valid);
    }

    // RGB TIFFs with 16 bits a sample, as scanners, raw converters, ImageMagick, tiffcp and ffmpeg
    // write them (separate planes, one strip or many, PackBits, deflate, LZW, an alpha channel, DNG
    // tags), pass the check as PIL and tiffinfo read them.
    void deepColourTiffsPass_data()
    {
        // `%OUT%` and `%MAGICK%` in the arguments are placeholders that the test replaces with the
        // output path and the shared 16-bit source.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("arguments");
        const QString writer = qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/tests/app/deep_tiff_fixtures.py");
        // Layouts written by the Python fixture script, one file each.
        for (const char* layout : {"strips", "onestrip", "planar", "packbits", "alpha", "dng"})
            QTest::newRow(layout) << QStringLiteral("written-%1.tif").arg(QLatin1String(layout)) << QStringLiteral("/usr/bin/python3")
                                  << QStringList{writer, QStringLiteral("%OUT%"), QLatin1String(layout)};
        QTest::newRow("dng suffix") << "written.dng" << QStringLiteral("/usr/bin/python3")
                                    << QStringList{writer, QStringLiteral("%OUT%"), QStringLiteral("dng")};
        // A 40 × 30 red-to-blue gradient at 16 bits a sample in true colour.
        const QStringList gradient{"-size", "40x30", "gradient:red-blue", "-depth", "16", "-type", "TrueColor"};
        QTest::newRow("imagemagick") << "magick.tif" << QStringLiteral("convert") << gradient + QStringList{"%OUT%"};
        QTest::newRow("imagemagick zip") << "magick-zip.tif" << QStringLiteral("convert")
                                         << gradient + QStringList{"-compress", "zip", "%OUT%"};
        // The output name drops any option after the colon, so "lzw:2" becomes "tiffcp-lzw.tif".
        for (const char* scheme : {"none", "zip", "packbits", "lzw:2"})
            QTest::newRow(QByteArray("tiffcp ") + scheme) << QStringLiteral("tiffcp-%1.tif").arg(QString::fromLatin1(scheme).section(u':', 0, 0))
                                                          << QStringLiteral("tiffcp")
                                                          << QStringList{"-c", QLatin1String(scheme), "%MAGICK%", "%OUT%"};
        // The same source given twice makes a two-page file.
        QTest::newRow("tiffcp two pages") << "tiffcp-pages.tif" << QStringLiteral("tiffcp") << QStringList{"%MAGICK%", "%MAGICK%", "%OUT%"};
        // "-B" writes big-endian byte order, with deflate compression.
        QTest::newRow("tiffcp big-endian") << "tiffcp-big-endian.tif" << QStringLiteral("tiffcp")
                                           << QStringList{"-B", "-c", "zip:2", "%MAGICK%", "%OUT%"};
        // One 40 × 30 test frame, with ffmpeg's usual opening options.
        const QStringList frame{"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i", "testsrc=s=40x30:d=1", "-frames:v", "1"};
        QTest::newRow("ffmpeg rgb48le") << "ffmpeg.tif" << QStringLiteral("ffmpeg") << frame + QStringList{"-pix_fmt", "rgb48le"} + steadyOutput() + QStringList{"%OUT%"};
        QTest::newRow("ffmpeg rgba64le") << "ffmpeg-alpha.tif" << QStringLiteral("ffmpeg")
                                         << frame + QStringList{"-pix_fmt", "rgba64le"} + steadyOutput() + QStringList{"%OUT%"};
        QTest::newRow("ffmpeg deflate") << "ffmpeg-deflate.tif" << QStringLiteral("ffmpeg")
                                        << frame + QStringList{"-pix_fmt", "rgb48le", "-compression_algo", "deflate"} + steadyOutput()
                                               + QStringList{"%OUT%"};
        QTest::newRow("ffmpeg lzw") << "ffmpeg-lzw.tif" << QStringLiteral("ffmpeg")
                                    << frame + QStringList{"-pix_fmt", "rgb48le", "-compression_algo", "lzw"} + steadyOutput()
                                           + QStringList{"%OUT%"};
    }

    void deepColourTiffsPass()
    {
        QFETCH(QString, name);
        QFETCH(QString, tool);
        QFETCH(QStringList, arguments);
        // All four tools are needed by every row, even those that use only one of them to make the
        // file.
        for (const char* needed : {"convert", "tiffcp", "tiffinfo", "ffmpeg"})
            if (!toolAvailable(QLatin1String(needed)))
                QSKIP("ImageMagick, libtiff's tools and ffmpeg are needed");
        const QString magick = dir_.filePath(QStringLiteral("deep-source.tif"));
        // The shared source is made only by the first row that runs. Because `dir_` persists
        // across rows, later rows reuse it.
        if (!QFile::exists(magick))
            QCOMPARE(runTool(QStringLiteral("convert"), {"-size", "40x30", "gradient:red-blue", "-depth", "16", "-type", "TrueColor", magick})
                         .exitCode, 0);
        const QString path = dir_.filePath(name);
        // Replaces the placeholders in every argument, in place, before running the tool.
        arguments.replaceInStrings(QStringLiteral("%OUT%"), path).replaceInStrings(QStringLiteral("%MAGICK%"), magick);
        const ToolRun made = runTool(tool, arguments);
        QVERIFY2(made.exitCode == 0, qPrintable(made.output));

        const ToolRun info = runTool(QStringLiteral("tiffinfo"), {"-D", path});
        QVERIFY2(info.exitCode == 0 && !info.output.contains(QStringLiteral("rror")) && !info.output.contains(QStringLiteral("arning")),
                 qPrintable(info.output));
        // Confirms the tool really wrote 16 bits a sample and did not reduce the depth.
        QVERIFY2(info.output.contains(QStringLiteral("Bits/Sample: 16")), qPrintable(info.output));
        // PIL must load the pixel data, the second independent reader.
        const ToolRun pil = python(QStringLiteral("import sys\nfrom PIL import Image\nImage.open(sys.argv[1]).load()\n"), {path});
        QVERIFY2(pil.exitCode == 0, qPrintable(pil.output));

        const OutputValidationResult result = validation::validateOutput(path);
        QVERIFY2(result.valid, qPrintable(result.message.toString()));
    }

    // A 70-megapixel photo is past the reader's allocation limit when decoded whole at full size:
    // it is read whole at a reduced size instead, not refused.
    void hugePhotosAreDecodedReduced()
    {
        const QString path = dir_.filePath(QStringLiteral("huge.jpg"));
        // 10000 × 7000 = 70,000,000 pixels, which at 4 bytes a pixel is 280,000,000 bytes for a
        // full-size decode.
        QCOMPARE(python(QStringLiteral("import sys\nfrom PIL import Image\nImage.new('RGB', (10000, 7000), (90, 140, 200)).save(sys.argv[1], quality=80)\n"),
                        {path}).exitCode, 0);
        const OutputValidationResult result = validation::validateOutput(path);
        QVERIFY2(result.valid, qPrintable(result.message.toString()));
        const QByteArray bytes = readAll(path);
        // Half the file must still be refused, so the reduced decode still reads all the
        // compressed data.
        QVERIFY(!validation::validateOutput(write(QStringLiteral("huge-cut.jpg"), bytes.left(bytes.size() / 2))).valid);
    }

    // Camera RAW: a DNG (TIFF with a DNG version) whose image decodes passes; one whose image data
    // lies past its end, with no preview, fails.
    void cameraRaw()
    {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(qRgb(20, 120, 220));
        const QString tiff = dir_.filePath(QStringLiteral("camera.tif"));
        QVERIFY(image.save(tiff, "TIFF"));
        const QString dng = dir_.filePath(QStringLiteral("camera.dng"));
        QVERIFY(QFile::copy(tiff, dng));
        // exiftool adds the DNG version tag when installed; without it the file is a plain TIFF
        // named .dng and must still pass.
        if (toolAvailable(QStringLiteral("exiftool")))
            QCOMPARE(runTool(QStringLiteral("exiftool"), {"-q", "-overwrite_original", "-DNGVersion=1.4.0.0", dng}).exitCode, 0);
        OutputValidationResult result = validation::validateOutput(dng);
        QVERIFY2(result.valid, qPrintable(result.message.toString()));
        const QByteArray bytes = readAll(dng);
        // Cut inside the pixel data, the directory (written after it) gone as well.
        const QString cut = write(QStringLiteral("cut.nef"), bytes.left(bytes.size() / 3));
        result = validation::validateOutput(cut);
        QVERIFY(!result.valid);
        QVERIFY(result.message.toString().startsWith(QStringLiteral("图片解码验证失败：")));
    }
};

// Supplies main, which builds the application object and runs each private slot. The moc include
// provides the meta-object code for this Q_OBJECT class, which is defined in a .cpp file.
QTEST_MAIN(OutputValidationServiceTest)
#include "output_validation_service_test.moc"
