/*
 * Exercises the three preview services and two free helpers, formatHexDump and textDisplayBlocks,
 * with files written into a temporary directory and loaded by local URL. Two local builders make
 * pictures whose headers declare sizes their data cannot back, so the image service must judge
 * them before decoding. Each test calls load and then reads ready, text, error or source, and
 * clear is checked to reset that state. Data-driven tests pair a _data method that fills rows with
 * a test method that fetches one row at a time.
 */
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "services/binary_preview_service.h"
#include "services/image_preview_service.h"
#include "services/text_preview_service.h"

#include "hostile_outputs.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <zlib.h>

using namespace olm::repair;

namespace {

// Returns the URL even when the file could not be opened, so a failed write only shows up later as
// a missing or empty preview.
QUrl writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return QUrl::fromLocalFile(path);
}

// A small progressive JPEG whose frame header then declares `width` x `height`: the decoder would
// allocate its coefficients for the declared size.
QByteArray progressiveJpeg(quint16 width, quint16 height)
{
    // Encodes a real 16 x 16 picture first so that only the size fields in the header are false,
    // while every scan stays valid.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    if (!writer.write(image))
        return {};
    QByteArray bytes = buffer.data();
    // A progressive frame header is marked by the bytes FF C2, and it exists only because
    // progressive scan writing was requested. If the writer fails or the marker is not found, the
    // result is empty, which imageRefusedByDeclaredSize rejects up front.
    const qsizetype frame = bytes.indexOf(QByteArray::fromHex("ffc2"));
    if (frame < 0)
        return {};
    // Marker, length (2), precision (1), then height and width, big-endian.
    bytes[frame + 5] = char(height >> 8);
    // The marker takes offsets 0 and 1, the length 2 and 3, and the precision 4, so height is at 5
    // and 6 and width at 7 and 8.
    bytes[frame + 6] = char(height & 0xff);
    bytes[frame + 7] = char(width >> 8);
    bytes[frame + 8] = char(width & 0xff);
    return bytes;
}

// A PNG header of the given size, bit depth and colour type, with a token image data chunk.
QByteArray pngHeader(quint32 width, quint32 height, quint8 depth, quint8 colourType)
{
    auto bigEndian = [](quint32 value) {
        QByteArray out(4, '\0');
        qToBigEndian(value, out.data());
        return out;
    };
    // Builds a PNG chunk as a big-endian data length, the type and data, then a CRC-32 computed
    // over the type and data only, as PNG requires.
    auto chunk = [&](const QByteArray& kind, const QByteArray& data) {
        const QByteArray body = kind + data;
        return bigEndian(quint32(data.size())) + body +
            bigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))));
    };
    // IHDR holds 13 bytes: width, height, bit depth, colour type, then three zero bytes for
    // compression, filter and interlace.
    const QByteArray header = bigEndian(width) + bigEndian(height) + char(depth) + char(colourType) + QByteArray(3, '\0');
    return QByteArray::fromHex("89504e470d0a1a0a") + chunk("IHDR", header) +
        chunk("IDAT", QByteArray::fromHex("789c030000000001")) + chunk("IEND", {});
}

} // namespace

class PreviewServicesTest : public QObject {
    Q_OBJECT
private slots:
    void hexDumpLayout()
    {
        const QByteArray pdf = QByteArray::fromHex("255044462d312e370a25e2e3cfd30a31");
        const QString line = formatHexDump(pdf);
        // Eight offset digits, two spaces, 16 hex pairs with a double space after the eighth, two
        // spaces, then 16 characters between bars and a newline: 10 + 23 + 2 + 23 + 3 + 16 + 1 + 1
        // = 79.
        QCOMPARE(line, QStringLiteral("00000000  25 50 44 46 2d 31 2e 37  0a 25 e2 e3 cf d3 0a 31  |%PDF-1.7.%.....1|\n"));
        QCOMPARE(line.size(), 79);
        const QString two = formatHexDump(QByteArray(16, 'A') + QByteArray(1, '\x7f'));
        const QStringList lines = two.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        // A short last line is padded so its bar column lines up with full lines: the 12
        // characters "00000010  7f" are followed by 47 spaces to reach 59, then " |".
        QCOMPARE(lines[1], QStringLiteral("00000010  7f") + QString(59 - 12, QLatin1Char(' ')) + QStringLiteral(" |.|"));
        // Bytes from 0x7f upward, including non-ASCII ones, print as dots in the text column.
        QCOMPARE(formatHexDump(QByteArray::fromHex("80ff")).right(5), QStringLiteral("|..|\n"));
        // Empty input gives no lines at all, not even an offset.
        QVERIFY(formatHexDump(QByteArray()).isEmpty());
    }

    void binaryWindowAndHeader()
    {
        QTemporaryDir dir;
        BinaryPreviewService service;
        service.load(writeFile(dir, "empty.bin", QByteArray()));
        QVERIFY(service.ready());
        // An empty file still counts as ready, and its text ends right after the hex heading
        // because formatHexDump returns nothing for it.
        QVERIFY(service.text().contains(QStringLiteral("恢复数据大小：0 字节")));
        QVERIFY(service.text().endsWith(QStringLiteral("十六进制数据：\n")));

        service.load(writeFile(dir, "exact.bin", QByteArray(65536, '\x01')));
        // At exactly 65536 bytes the whole file is shown, so the note about hidden content must
        // not appear. One more byte adds it.
        QVERIFY(!service.text().contains(QStringLiteral("（其余内容未显示）")));
        service.load(writeFile(dir, "more.bin", QByteArray(65537, '\x01')));
        QVERIFY(service.text().contains(QStringLiteral("恢复数据大小：65537 字节")));
        QVERIFY(service.text().contains(QStringLiteral("显示范围：前 65536 字节（其余内容未显示）")));
        // A run of 0x01 bytes is unreadable, so no excerpt section is added.
        QVERIFY(!service.text().contains(QStringLiteral("可读文本片段")));

        // A file name with place markers is shown literally.
        service.load(writeFile(dir, "a%2b%4.bin", QByteArray("x")));
        // The % signs must come out verbatim, which a placeholder-based string formatter would
        // have substituted.
        QVERIFY(service.text().contains(QStringLiteral("文件：a%2b%4.bin\n")));
        QVERIFY(service.text().contains(QStringLiteral("恢复数据大小：1 字节")));

        // A non-file URL is reported the same way as a missing file and leaves the service not
        // ready.
        service.load(QUrl(QStringLiteral("https://example.invalid/x.bin")));
        QCOMPARE(service.error(), QStringLiteral("安全数据预览文件不存在"));
        QVERIFY(!service.ready());
        service.clear();
        QVERIFY(service.text().isEmpty() && service.error().isEmpty());
    }

    void binaryReadableExcerpt_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("excerpt");
        QTest::newRow("ascii with tabs") << QByteArray("line one\tcol\nline two\n") << true;
        // These two rows fix the readable-share threshold at 85 percent: 85 printable bytes out of
        // 100 pass, and 84 fail.
        QTest::newRow("85 percent readable") << QByteArray(85, 'a') + QByteArray(15, '\x01') << true;
        QTest::newRow("84 percent readable") << QByteArray(84, 'a') + QByteArray(16, '\x01') << false;
        // A single byte that is invalid as UTF-8 rules out the excerpt, even though 10 of the 11
        // bytes are printable.
        QTest::newRow("stray 0xFF") << QByteArray("hello") + QByteArray(1, '\xff') + QByteArray("world") << false;
        // A multibyte sequence cut off at the end is tolerated rather than treated as invalid.
        QTest::newRow("cut multibyte") << QByteArray("abc\xe4\xbd") << true;
    }

    void binaryReadableExcerpt()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, excerpt);
        QTemporaryDir dir;
        BinaryPreviewService service;
        service.load(writeFile(dir, "x.bin", bytes));
        QCOMPARE(service.text().contains(QStringLiteral("可读文本片段")), excerpt);
    }

    void binaryExcerptNeverEndsOnAHalfSurrogatePair()
    {
        QTemporaryDir dir;
        // 15999 ASCII code units, then an emoji (two code units) straddling the 16000 cap.
        const QByteArray bytes = QByteArray(15999, 'a') + QByteArray("\xF0\x9F\x98\x80") + QByteArray(100, 'b');
        BinaryPreviewService service;
        service.load(writeFile(dir, "x.bin", bytes));
        const QString text = service.text();
        // The excerpt sits between lines of 16 dashes, so the start skips the dashes and the
        // newline, 17 characters in all.
        const qsizetype start = text.indexOf(QStringLiteral("----------------\n")) + 17;
        const qsizetype end = text.indexOf(QStringLiteral("\n----------------"), start);
        const QString excerpt = text.mid(start, end - start);
        // 15999 code units plus the emoji's pair make 16001, so a plain cut at 16000 would keep
        // the high surrogate. The excerpt must stop one unit short instead.
        QCOMPARE(excerpt.size(), 15999);
        QVERIFY(!excerpt.back().isHighSurrogate());
    }

    void textLimitsAndDecoding()
    {
        QTemporaryDir dir;
        TextPreviewService service;
        QSignalSpy spy(&service, &TextPreviewService::previewChanged);
        service.load(writeFile(dir, "one.txt", "x"));
        QVERIFY(service.ready());
        QCOMPARE(service.text(), QStringLiteral("x"));
        // Each load emits previewChanged at least twice, so the count is a lower bound rather than
        // an exact number.
        QVERIFY(spy.count() >= 2);
        service.load(writeFile(dir, "zero.txt", QByteArray()));
        QCOMPARE(service.error(), QStringLiteral("文本文件为空或超过 8 MB 安全预览上限"));
        // The limit is inclusive: 8388608 bytes (8 MiB) load, 8388609 do not, and empty files get
        // the same message as oversized ones.
        service.load(writeFile(dir, "max.txt", QByteArray(8388608, 'a')));
        QVERIFY(service.ready());
        service.load(writeFile(dir, "over.txt", QByteArray(8388609, 'a')));
        QCOMPARE(service.error(), QStringLiteral("文本文件为空或超过 8 MB 安全预览上限"));
        service.load(writeFile(dir, "ff.txt", QByteArray(1, '\xff')));
        QCOMPARE(service.error(), QStringLiteral("文件不是有效的 UTF-8 文本"));
        QVERIFY(!service.ready());
        // A trailing incomplete UTF-8 sequence is dropped silently with no error, unlike an
        // invalid byte.
        service.load(writeFile(dir, "cut.txt", QByteArray("ab\xe4\xbd")));
        QCOMPARE(service.text(), QStringLiteral("ab"));
        QVERIFY(service.error().isEmpty());
        service.load(QUrl(QStringLiteral("https://example.invalid/x.txt")));
        QCOMPARE(service.error(), QStringLiteral("预览文件不存在"));
    }

    void textJsonIsReindentedOnlyForJsonSuffix()
    {
        QTemporaryDir dir;
        TextPreviewService service;
        const QByteArray json("{\"b\":1,\"a\":[1,2]}");
        service.load(writeFile(dir, "data.JSON", json));
        // Reindenting sorts keys and indents by four spaces, and the uppercase ".JSON" shows that
        // the suffix match ignores case.
        QCOMPARE(service.text(), QStringLiteral("{\n    \"a\": [\n        1,\n        2\n    ],\n    \"b\": 1\n}\n"));
        service.load(writeFile(dir, "data.txt", json));
        QCOMPARE(service.text(), QString::fromUtf8(json));
        service.load(writeFile(dir, "bad.json", "{\"a\":1,}"));
        // A parse failure clears the text, so the view never shows half-formatted content.
        QVERIFY(service.error().startsWith(QStringLiteral("JSON 解析失败：")));
        QVERIFY(service.text().isEmpty());
    }

    // Only the declared size is read: a picture whose full decode exceeds the budget never
    // reaches the decoder, whatever size it would be shown at.
    void imageRefusedByDeclaredSize_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("error");
        const QString tooLarge = QStringLiteral("过大：完整解码需要超过 256 MB 内存，已阻止预览");
        QTest::newRow("progressive JPEG declaring 40000 x 40000")
            << progressiveJpeg(40000, 40000) << "tiny.jpg" << false << QStringLiteral("图片尺寸 40000 × 40000 ") + tooLarge;
        QTest::newRow("small progressive JPEG") << progressiveJpeg(16, 16) << "small.jpg" << true << QString();
        // 120 KB whose decode visits every block of a 4096 x 4096 picture in each of 2,500 scans.
        QTest::newRow("progressive JPEG of empty scans")
            << hostile_outputs::manyEmptyScansJpeg(2500) << "scans.jpg" << false
            << QStringLiteral("图片解码所需的工作量远超其数据所能容纳的内容，已阻止预览");
        QTest::newRow("progressive JPEG of a few empty scans")
            << hostile_outputs::manyEmptyScansJpeg(4) << "few.jpg" << true << QString();
        // 8192 x 8192 at 4 bytes per pixel is exactly 268435456 bytes (256 MiB), so the budget is
        // inclusive. One more column exceeds it by 32768 bytes.
        QTest::newRow("PNG at the budget") << pngHeader(8192, 8192, 8, 2) << "edge.png" << true << QString();
        QTest::newRow("PNG one column over") << pngHeader(8193, 8192, 8, 2) << "over.png" << false
                                             << QStringLiteral("图片尺寸 8193 × 8192 ") + tooLarge;
        // 16-bit RGBA decodes at 8 bytes a pixel: 36 megapixels are 288 MB.
        QTest::newRow("16-bit PNG") << pngHeader(6000, 6000, 16, 6) << "deep.png" << false
                                    << QStringLiteral("图片尺寸 6000 × 6000 ") + tooLarge;
        // Bytes with no readable header are refused, since no declared size can be checked.
        QTest::newRow("not a picture") << QByteArray("not a picture at all") << "noise.jpg" << false
                                       << QStringLiteral("无法读取图片尺寸，已阻止预览");
    }

    void imageRefusedByDeclaredSize()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(bool, accepted);
        QFETCH(QString, error);
        // Guards against a builder that silently returned nothing, which would otherwise pass only
        // as the "not a picture" case.
        QVERIFY(!bytes.isEmpty());
        QTemporaryDir dir;
        const QUrl url = writeFile(dir, name, bytes);
        ImagePreviewService service;
        QSignalSpy changed(&service, &ImagePreviewService::previewChanged);
        service.load(url);
        QCOMPARE(service.ready(), accepted);
        // source stays empty on refusal, so the view never receives the URL of a refused file.
        QCOMPARE(service.source(), accepted ? url : QUrl());
        QCOMPARE(service.error(), error);
        // Exactly two change signals per load, whether the image is accepted or refused.
        QCOMPARE(changed.count(), 2);
    }

    void imageMissingOrCleared()
    {
        QTemporaryDir dir;
        ImagePreviewService service;
        // A local path that does not exist and a remote URL get the same message.
        service.load(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.png"))));
        QCOMPARE(service.error(), QStringLiteral("预览文件不存在"));
        service.load(QUrl(QStringLiteral("https://example.org/a.png")));
        QCOMPARE(service.error(), QStringLiteral("预览文件不存在"));
        service.load(writeFile(dir, "ok.jpg", progressiveJpeg(16, 16)));
        QVERIFY(service.ready());
        service.clear();
        QVERIFY(!service.ready());
        QVERIFY(service.error().isEmpty());
    }

    // Text is handed to the view in blocks of bounded lines and characters, in order, with nothing
    // lost: a column of a million lines and one line of 256 KiB without a space alike.
    void textDisplayBlocksAreBounded_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("blocks");
        QString column;
        column.reserve(7700000);
        for (int i = 0; i < 1100000; ++i)
            column += QString::number(100000 + i % 900000) + QLatin1Char('\n');
        QTest::newRow("1.1 million lines") << column << 17188;
        // 262144 characters cut into 1000-character segments give 263 segments, and four segments
        // to a block, as textServiceHandsOutBlocks shows, give 66 blocks.
        QTest::newRow("one 256 KiB line") << QString(262144, QLatin1Char('x')) << 66;
        QTest::newRow("CR LF") << QStringLiteral("a\r\nb\r\n") << 1;
        // The emoji's high surrogate falls at position 1000, so a segment cut there must move so
        // that no segment ends on half a pair.
        QTest::newRow("pair at a segment cut") << QString(999, QLatin1Char('a')) + QStringLiteral("\U0001F600b") << 1;
    }

    void textDisplayBlocksAreBounded()
    {
        QFETCH(QString, text);
        QFETCH(int, blocks);
        const QStringList built = textDisplayBlocks(text);
        QCOMPARE(built.size(), blocks);
        for (const QString& block : built) {
            QVERIFY(block.size() <= TextPreviewService::kBlockCharacters);
            const QStringList lines = block.split(QLatin1Char('\n'));
            QVERIFY(lines.size() <= TextPreviewService::kBlockLines);
            for (const QString& line : lines) {
                QVERIFY(line.size() <= TextPreviewService::kSegmentCharacters);
                QVERIFY(line.isEmpty() || !line.back().isHighSurrogate());
            }
        }
        QString expected = text;
        expected.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
        // Joining the blocks and removing newlines must give back every character in order, which
        // proves the splitting loses and reorders nothing.
        QCOMPARE(built.join(QString()).remove(QLatin1Char('\n')), expected);
    }

    void textServiceHandsOutBlocks()
    {
        QTemporaryDir dir;
        TextPreviewService service;
        service.load(writeFile(dir, "line.txt", QByteArray(5000, 'z')));
        QVERIFY(service.ready());
        QCOMPARE(service.text().size(), 5000);
        QCOMPARE(service.blockCount(), 2);
        // 5000 characters on one line become five segments of 1000. The first block holds four of
        // them joined by newlines, and the second holds the rest.
        QCOMPARE(service.block(0), QStringList(4, QString(1000, QLatin1Char('z'))).join(QLatin1Char('\n')));
        QCOMPARE(service.block(1), QString(1000, QLatin1Char('z')));
        QCOMPARE(service.block(2), QString());
        // Out-of-range indexes on either side return an empty string rather than failing.
        QCOMPARE(service.block(-1), QString());
        service.load(writeFile(dir, "bad.txt", QByteArray("\xff")));
        // A failed load leaves no blocks from an earlier successful one.
        QCOMPARE(service.blockCount(), 0);
        service.load(writeFile(dir, "ok.txt", QByteArray("x")));
        service.clear();
        QCOMPARE(service.blockCount(), 0);
    }

    void deeplyNestedJsonIsShownAsStoredInsteadOfExploding()
    {
        QTemporaryDir dir;
        // 500 levels of nesting around 2 MiB of small numbers: indented, it would exceed 4 GiB.
        QByteArray json = QByteArray(500, '[');
        QByteArray numbers;
        // 2 << 20 is 2097152 bytes. Appending "1," until that size and then a final "1" gives a
        // valid array body with no trailing comma.
        numbers.reserve(2 << 20);
        while (numbers.size() < (2 << 20))
            numbers += "1,";
        numbers += "1";
        json += numbers + QByteArray(500, ']');
        TextPreviewService service;
        service.load(writeFile(dir, "deep.json", json));
        QVERIFY(service.ready());
        // The text length matches the raw byte count, so the content was shown as stored and not
        // reindented.
        QCOMPARE(service.text().size(), json.size());
    }
};

// Runs the tests with a core application only, since none of them needs a window. The moc include
// is required because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(PreviewServicesTest)
#include "preview_services_test.moc"
