// Pictures are decoded whole by the toolkit's image reader (every page of a TIFF), up to the
// engine's working-memory limit. The reader fills a cut image with grey and only warns, so a
// warning of an image plug-in while this thread decodes fails the picture too (telling what was
// lost when the picture still came out at its declared size), and so does a file that stops
// before its format's end (PNG end chunk, GIF trailer, BMP pixel array). Camera RAW files pass
// when LibRaw unpacks their sensor data; a file LibRaw does not take for a RAW passes when its
// TIFF image or an embedded JPEG preview decodes, unless its directories hold sensor data.

#include "app/image_suffixes.h"
#include "app/output_checker.h"

#include "common/jpeg_decode_work.h"

#include "data_repair/byte_buffer.h"
#include "data_repair/detection.h"
#include "data_repair/format_extensions.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMutex>
#include <QtEndian>

#include <libraw/libraw.h>

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

#define KORVEX_TR_CONTEXT "olm::repair::OutputValidationService"
#include "app/output_check_tr.h"

namespace olm::repair {

namespace {

constexpr qint64 kPreviewScanBytes = 16777216; // embedded previews of RAW files sit near the start
constexpr int kMaxPreviewTries = 8;
constexpr qint64 kMaxPreviewBytes = 67108864;
constexpr int kReducedEdge = 4096;
// Pages of a multi-page TIFF decoded, at most: the user's file and the result are measured alike.
constexpr int kMostPages = 256;

// --- Warnings of the image plug-ins, counted for the decode running on this thread ---

thread_local int* imageWarnings = nullptr;
QtMessageHandler previousHandler = nullptr;

void countingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (imageWarnings != nullptr && type != QtDebugMsg && type != QtInfoMsg) {
        const QLatin1String category(context.category != nullptr ? context.category : "");
        if (category.startsWith(QLatin1String("qt.gui.imageio")) || category.startsWith(QLatin1String("qt.imageformats"))
            || category == QLatin1String("default"))
            ++*imageWarnings;
    }
    if (previousHandler != nullptr)
        previousHandler(type, context, message);
}

void installWarningCounter()
{
    static QMutex mutex;
    static bool installed = false;
    const QMutexLocker locker(&mutex);
    if (!installed) {
        previousHandler = qInstallMessageHandler(countingHandler);
        installed = true;
    }
}

// The reader refuses images above its allocation limit (128 MB by default, a 33 MP picture).
// Outputs are held to the engine's own working-memory limit instead, so every picture the engine
// can repair can be checked too.
void raiseAllocationLimit()
{
    static std::once_flag once;
    std::call_once(once, [] {
        const quint64 megabytes = data_repair::workingMemoryLimit() / (1024 * 1024);
        const int limit = int(std::min<quint64>(megabytes, quint64(std::numeric_limits<int>::max())));
        if (limit > QImageReader::allocationLimit())
            QImageReader::setAllocationLimit(limit);
    });
}

struct DecodeOutcome {
    bool decoded = false;
    // Decoded with warnings, yet to the size the file declares: the reader filled in what was missing.
    bool filled = false;
    QString error;
    // The pixel rows that decoded before the decoder's first error, in the picture's own rows:
    // all of them when it decoded cleanly; above the fill when its lower part was filled in;
    // unknown (-1) when nothing decoded.
    qint64 rows = -1;
};

// The rows at the bottom that hold one colour only, the colour of the fill below a decoder error.
int filledRows(const QImage& image)
{
    if (image.isNull())
        return 0;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb fill = rgb.pixel(0, rgb.height() - 1);
    int rows = 0;
    for (int y = rgb.height() - 1; y >= 0; --y, ++rows) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (line[x] != fill)
                return rows;
    }
    return rows;
}

// Decodes the image the reader is at; warnings during the decode fail it.
DecodeOutcome decodeCurrent(QImageReader& reader)
{
    int warnings = 0;
    imageWarnings = &warnings;
    // A picture too large for the reader's allocation limit is decoded at a reduced size: every
    // byte of it is still read, but the image held stays small.
    QSize size = reader.size();
    const QSize declared = size;
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > qint64(QImageReader::allocationLimit()) * 1024 * 1024 / 2) {
        size = size.scaled(kReducedEdge, kReducedEdge, Qt::KeepAspectRatio);
        reader.setScaledSize(size);
    } else {
        reader.setScaledSize(QSize());
    }
    const QImage image = reader.read();
    imageWarnings = nullptr;
    if (image.isNull())
        return {false, false, reader.errorString()};
    DecodeOutcome outcome{warnings == 0, warnings > 0 && size.isValid() && image.size() == size, {}};
    const qint64 height = declared.isValid() ? declared.height() : image.height();
    if (outcome.decoded)
        outcome.rows = height;
    else if (outcome.filled && image.height() > 0)
        outcome.rows = height - qint64(filledRows(image)) * height / image.height();
    else
        outcome.rows = 0;
    return outcome;
}

// Decodes the whole picture from `device`: with `everyPage`, every page of a TIFF (up to
// kMostPages), else (and for anything but a TIFF) its first image. Its rows are those of all its
// pages; it decodes only when every page does, and counts as filled in when every page that failed
// still came out at its size.
DecodeOutcome decodeWhole(QIODevice* device, const QByteArray& format = {}, bool everyPage = false)
{
    installWarningCounter();
    raiseAllocationLimit();
    QImageReader reader(device, format);
    const int pages = everyPage && reader.format() == "tiff" ? std::clamp(reader.imageCount(), 1, kMostPages) : 1;
    DecodeOutcome whole{true, true, {}};
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !reader.jumpToNextImage()) {
            whole.decoded = whole.filled = false;
            whole.error = reader.errorString();
            break;
        }
        const DecodeOutcome outcome = decodeCurrent(reader);
        if (page == 0 && pages == 1)
            return outcome;
        if (!outcome.decoded) {
            whole.decoded = false;
            whole.filled = whole.filled && outcome.filled;
            if (whole.error.isEmpty())
                whole.error = outcome.error;
        }
        if (outcome.rows >= 0)
            whole.rows = std::max<qint64>(whole.rows, 0) + outcome.rows;
    }
    whole.filled = whole.filled && !whole.decoded;
    return whole;
}

// What a picture that decoded only with its missing part filled in has lost, by its kind: a cut
// progressive JPEG lacks its later scans (the whole picture, less sharp), any other its lower part.
// The texts are the result page's, shared with the engine's findings of the same loss.
CheckText lostPart(const OutputFile& file)
{
    const data_repair::ByteBuffer head(file.head.begin(), file.head.end());
    if (data_repair::hasJpegSignature(head)) {
        const qsizetype scan = file.head.indexOf("\xFF\xDA");
        const QByteArray header = scan >= 0 ? file.head.left(scan) : file.head;
        if (header.contains("\xFF\xC2") || header.contains("\xFF\xC6"))
            return CheckText::translated("olm::repair::RepairWorkflowController",
                                         QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController",
                                                           "图片后续的扫描数据已丢失，无法恢复，画面可能模糊或下部以填充色显示"));
    }
    return CheckText::translated("olm::repair::RepairWorkflowController",
                                 QT_TRANSLATE_NOOP("olm::repair::RepairWorkflowController",
                                                   "图片下部的数据已丢失，无法恢复，该部分以填充色显示"));
}

// The last bytes of the file with trailing zero padding (which card readers leave) removed.
QByteArray trimmedTail(QFile& file, qint64 size, qint64 length)
{
    if (!file.seek(std::max<qint64>(0, size - length)))
        return {};
    QByteArray tail = file.read(length);
    while (!tail.isEmpty() && tail.back() == '\0')
        tail.chop(1);
    return tail;
}

// False when the file visibly stops before its format's end.
bool reachesFormatEnd(const OutputFile& file)
{
    QFile input(file.path);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    const data_repair::ByteBuffer head(file.head.begin(), file.head.end());
    // A cut JPEG is caught by the decoder's own warning; bytes after its end marker (camera
    // trailers) are no fault.
    if (data_repair::hasPngSignature(head))
        return trimmedTail(input, file.size, 65536).contains(QByteArray("IEND\xAE\x42\x60\x82"));
    if (data_repair::isGifStart(head))
        return trimmedTail(input, file.size, 65536).endsWith(';');
    if (data_repair::hasBmpSignature(head) && file.head.size() >= 54) {
        const char* h = file.head.constData();
        const quint32 pixelOffset = qFromLittleEndian<quint32>(h + 10);
        const quint32 headerSize = qFromLittleEndian<quint32>(h + 14);
        const quint32 compression = headerSize >= 40 ? qFromLittleEndian<quint32>(h + 30) : 0;
        if (headerSize < 40 || (compression != 0 && compression != 3))
            return true; // compressed rows have no fixed size; the decoder's warnings judge them
        const qint64 width = qFromLittleEndian<qint32>(h + 18);
        const qint64 height = qAbs(qint64(qFromLittleEndian<qint32>(h + 22)));
        const qint64 bits = qFromLittleEndian<quint16>(h + 28);
        const qint64 stride = ((width * bits + 31) / 32) * 4;
        return width > 0 && bits > 0 && qint64(pixelOffset) + stride * height <= file.size;
    }
    return true;
}

// --- GIF image data, every frame ---

// The first frame whose LZW data does not decode as decoders read it: a code beyond the table
// built so far, or data that ends (or reaches its end code) before the frame's pixels are all
// there. Frames are counted from 1; 0 when every frame decodes. `rowsBefore`: the first frame's
// rows that decoded before its fault. Linear in the file: codes are counted, not expanded.
struct GifFault {
    int frame = 0;
    qint64 rowsBefore = -1;
};

class GifReader {
public:
    explicit GifReader(QByteArrayView b) : b_(b) {}

    GifFault firstFault()
    {
        GifFault fault;
        if (b_.size() < 13)
            return fault;
        qsizetype pos = 13;
        if (byte(10) & 0x80)
            pos += 3 * (qsizetype(2) << (byte(10) & 7));
        int frame = 0;
        while (pos < b_.size()) {
            const quint8 block = byte(pos);
            if (block == 0x21) {
                pos = afterSubBlocks(pos + 2);
            } else if (block == 0x2C) {
                if (pos + 10 > b_.size())
                    return fault; // a cut file: the end check judges it
                ++frame;
                const qint64 width = qFromLittleEndian<quint16>(b_.data() + pos + 5);
                const qint64 height = qFromLittleEndian<quint16>(b_.data() + pos + 7);
                const quint8 flags = byte(pos + 9);
                pos += 10;
                if (flags & 0x80)
                    pos += 3 * (qsizetype(2) << (flags & 7));
                if (pos >= b_.size())
                    return fault;
                const int minCodeSize = byte(pos);
                const qsizetype dataAt = pos + 1;
                pos = afterSubBlocks(dataAt);
                const qint64 pixels = decodedPixels(dataAt, minCodeSize, width * height);
                if (pixels < width * height) {
                    fault.frame = frame;
                    if (frame == 1 && width > 0)
                        fault.rowsBefore = std::max<qint64>(pixels, 0) / width;
                    return fault;
                }
            } else {
                return fault; // the trailer, or bytes the end check judges
            }
        }
        return fault;
    }

private:
    quint8 byte(qsizetype at) const { return at < b_.size() ? quint8(b_[at]) : 0; }

    qsizetype afterSubBlocks(qsizetype at) const
    {
        while (at < b_.size() && byte(at) != 0)
            at += 1 + byte(at);
        return at + 1;
    }

    // The pixels the frame's LZW data gives, up to `wanted`; -1 at a code beyond the table.
    qint64 decodedPixels(qsizetype at, int minCodeSize, qint64 wanted) const
    {
        if (minCodeSize < 2 || minCodeSize > 11)
            return -1;
        const quint32 clear = 1u << minCodeSize;
        const quint32 end = clear + 1;
        std::array<quint16, 4096> length{};
        quint32 next = end + 1;
        int width = minCodeSize + 1;
        qint64 previous = -1;
        qint64 pixels = 0;
        quint32 bits = 0;
        int held = 0;
        qsizetype blockLeft = 0;
        while (pixels < wanted) {
            while (held < width) {
                if (blockLeft == 0) {
                    if (at >= b_.size() || byte(at) == 0)
                        return pixels; // the data ends
                    blockLeft = byte(at++);
                }
                if (at >= b_.size())
                    return pixels;
                bits |= quint32(byte(at++)) << held;
                held += 8;
                --blockLeft;
            }
            const quint32 code = bits & ((1u << width) - 1);
            bits >>= width;
            held -= width;
            if (code == clear) {
                next = end + 1;
                width = minCodeSize + 1;
                previous = -1;
                continue;
            }
            if (code == end)
                return pixels;
            qint64 added = 0;
            if (code < clear) {
                added = 1;
            } else if (previous >= 0 && code < next) {
                added = length[code];
            } else if (previous >= 0 && code == next) {
                added = (previous < qint64(clear) ? 1 : length[size_t(previous)]) + 1;
            } else {
                return -1;
            }
            pixels += added;
            if (previous >= 0 && next < 4096) {
                length[next] = quint16(std::min<qint64>((previous < qint64(clear) ? 1 : length[size_t(previous)]) + 1, 4096));
                if (++next == (1u << width) && width < 12)
                    ++width;
            }
            previous = code;
        }
        return pixels;
    }

    QByteArrayView b_;
};

GifFault gifFault(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() < 13)
        return {};
    uchar* mapped = file.map(0, file.size());
    if (mapped == nullptr)
        return {};
    const GifFault fault = GifReader(QByteArrayView(mapped, file.size())).firstFault();
    file.unmap(mapped);
    return fault;
}

class ImageOutputChecker final : public OutputChecker {
public:
    bool claimsSuffix(const QString& suffix) const override { return imageSuffixes().contains(suffix); }

    bool claimsContent(const QByteArray& head) const override
    {
        const data_repair::ByteBuffer bytes(head.begin(), head.end());
        return data_repair::hasJpegSignature(bytes) || data_repair::hasPngSignature(bytes)
            || data_repair::isGifStart(bytes) || data_repair::hasBmpSignature(bytes);
    }

    CheckVerdict check(const OutputFile& file, const ValidationControl& control) const override
    {
        QFile input(file.path);
        if (!input.open(QIODevice::ReadOnly))
            return unreadableOutput();
        // A JPEG claiming more than its data can hold (a vast frame, or thousands of empty scans)
        // is judged by the rows its bytes stand for, without decoding it.
        if (data_repair::hasJpegSignature(data_repair::ByteBuffer(file.head.begin(), file.head.end()))) {
            const JpegDecodeWork work = measureJpegDecodeWork(file.path);
            if (exceedsItsBytes(work)) {
                control.report(file.size, file.size);
                CheckVerdict verdict{false, uiTr("图片解码验证失败：%1").arg(uiTr("图片声明的画面远超其数据所能容纳的内容，未予解码"))};
                verdict.measure.set(ContentFigure::Rows, rowsItsBytesStandFor(work));
                return verdict;
            }
        }
        // A document scan's later pages are as much the user's as its first.
        DecodeOutcome outcome = decodeWhole(&input, {}, true);
        control.report(file.size, file.size);
        CheckVerdict verdict{true, uiTr("图片可由独立解码器读取")};
        if (!outcome.decoded || !reachesFormatEnd(file)) {
            const CheckText reason = outcome.error.isEmpty() ? uiTr("图像数据不完整") : CheckText(outcome.error);
            verdict = {false, uiTr("图片解码验证失败：%1").arg(reason), outcome.filled ? lostPart(file) : CheckText()};
        }
        // The toolkit's reader decodes a GIF's first frame only, and fills in what its data lacks
        // (or fails without saying where): the frame whose data does not decode is named.
        if (data_repair::isGifStart(data_repair::ByteBuffer(file.head.begin(), file.head.end()))) {
            const GifFault fault = gifFault(file.path);
            if (fault.frame != 0) {
                verdict.valid = false;
                verdict.message = uiTr("图片解码验证失败：%1").arg(uiTr("第 %1 帧的 LZW 图像数据无法解码").arg(fault.frame));
                if (fault.rowsBefore >= 0)
                    outcome.rows = std::min(outcome.rows, fault.rowsBefore);
            }
        }
        verdict.measure.set(ContentFigure::Rows, outcome.rows);
        return verdict;
    }
};

// --- Camera RAW ---

bool isTiffStart(const QByteArray& head)
{
    return head.startsWith(QByteArray("II*\0", 4)) || head.startsWith(QByteArray("MM\0*", 4));
}

bool decodesAsJpegAt(QFile& input, qint64 offset, qint64 length)
{
    if (offset < 0 || length <= 0 || length > kMaxPreviewBytes || offset > input.size() - length || !input.seek(offset))
        return false;
    QByteArray bytes = input.read(length);
    if (bytes.size() != length || !bytes.startsWith("\xFF\xD8"))
        return false;
    if (exceedsItsBytes(measureJpegDecodeWork(QByteArrayView(bytes))))
        return false;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return decodeWhole(&buffer, "jpeg").decoded;
}

// The JPEG previews a TIFF-based RAW file names in its first directories (JPEGInterchangeFormat
// and its length, in IFD0, IFD1 and the SubIFDs of IFD0).
bool tiffPreviewDecodes(QFile& input, const QByteArray& head)
{
    const bool little = head.startsWith("II");
    const auto u16 = [&](qint64 at) -> quint32 {
        return at + 2 <= head.size() ? (little ? qFromLittleEndian<quint16>(head.constData() + at)
                                               : qFromBigEndian<quint16>(head.constData() + at)) : 0;
    };
    const auto u32 = [&](qint64 at) -> quint32 {
        return at + 4 <= head.size() ? (little ? qFromLittleEndian<quint32>(head.constData() + at)
                                               : qFromBigEndian<quint32>(head.constData() + at)) : 0;
    };
    QList<quint32> directories{u32(4)};
    // A directory named twice (a chain that loops or repeats) is read once.
    const auto follow = [&directories](quint32 at) {
        if (!directories.contains(at))
            directories.append(at);
    };
    for (int visited = 0; visited < directories.size() && visited < 16; ++visited) {
        const qint64 ifd = directories.at(visited);
        if (ifd < 8 || ifd + 2 > head.size())
            continue;
        const quint32 count = std::min<quint32>(u16(ifd), 512);
        quint32 previewOffset = 0, previewLength = 0;
        for (quint32 i = 0; i < count; ++i) {
            const qint64 entry = ifd + 2 + qint64(i) * 12;
            const quint32 tag = u16(entry);
            const quint32 type = u16(entry + 2);
            const quint32 values = u32(entry + 4);
            const quint32 value = type == 3 ? u16(entry + 8) : u32(entry + 8);
            if (tag == 0x0201)
                previewOffset = value;
            else if (tag == 0x0202)
                previewLength = value;
            else if (tag == 0x014A && visited == 0) {
                // SubIFDs: one offset inline, or a list of them.
                if (values == 1)
                    follow(value);
                else
                    for (quint32 k = 0; k < std::min<quint32>(values, 8); ++k)
                        follow(u32(qint64(value) + qint64(k) * 4));
            }
        }
        if (visited == 0)
            follow(u32(ifd + 2 + qint64(count) * 12));
        if (previewOffset != 0 && decodesAsJpegAt(input, previewOffset, previewLength))
            return true;
    }
    return false;
}

// --- The TIFF structure of camera sensor data ---

// Sensor data (colour filter array or linear raw) is no picture the image reader decodes: such a
// file is judged by its TIFF structure instead. Its directories must lie inside the file, every
// directory with image data must have as many offsets as byte counts, every strip or tile inside
// the file, and uncompressed data at least the bytes its size declares; one of them must hold the
// sensor data.
class TiffStructure {
public:
    TiffStructure(QFile& input, bool little) : input_(input), little_(little), size_(input.size()) {}

    bool holdsSensorData()
    {
        QList<quint64> directories{u32(4)};
        bool sensorData = false;
        for (int visited = 0; visited < directories.size(); ++visited) {
            if (visited >= kMaxDirectories)
                return false;
            Directory directory;
            if (!readDirectory(directories.at(visited), directory))
                return false;
            if (visited < kChainLength && directory.next != 0)
                directories.append(directory.next);
            for (const quint64 sub : values(directory, 330))
                directories.append(sub);
            if (failed_ || !imageDataHolds(directory))
                return false;
            const quint64 photometric = first(directory, 262, 0);
            sensorData = sensorData || ((photometric == 32803 || photometric == 34892) && hasImageData(directory));
        }
        return sensorData && !failed_;
    }

private:
    static constexpr int kMaxDirectories = 64;
    static constexpr int kChainLength = 16;
    static constexpr quint64 kMaxEntries = 4096;
    static constexpr quint64 kMaxValues = 1 << 20;

    struct Directory {
        QByteArray entries;
        quint64 next = 0;
    };

    QByteArray read(quint64 at, quint64 length)
    {
        if (at > quint64(size_) || length > quint64(size_) - at || !input_.seek(qint64(at))) {
            failed_ = true;
            return {};
        }
        QByteArray bytes = input_.read(qint64(length));
        if (quint64(bytes.size()) != length)
            failed_ = true;
        return bytes;
    }
    quint32 u16(const QByteArray& b, qsizetype at) const
    {
        return little_ ? qFromLittleEndian<quint16>(b.constData() + at) : qFromBigEndian<quint16>(b.constData() + at);
    }
    quint32 u32(const QByteArray& b, qsizetype at) const
    {
        return little_ ? qFromLittleEndian<quint32>(b.constData() + at) : qFromBigEndian<quint32>(b.constData() + at);
    }
    quint32 u32(quint64 at)
    {
        const QByteArray b = read(at, 4);
        return b.size() == 4 ? u32(b, 0) : 0;
    }

    bool readDirectory(quint64 at, Directory& directory)
    {
        const QByteArray countBytes = read(at, 2);
        if (failed_ || at < 8)
            return false;
        const quint64 count = u16(countBytes, 0);
        if (count == 0 || count > kMaxEntries)
            return false;
        directory.entries = read(at + 2, count * 12 + 4);
        if (failed_)
            return false;
        directory.next = u32(directory.entries, qsizetype(count * 12));
        directory.entries.chop(4);
        return true;
    }

    // The SHORT or LONG values of a tag, read where they are kept; none when the tag is absent.
    QList<quint64> values(const Directory& directory, quint32 tag)
    {
        QList<quint64> list;
        for (qsizetype entry = 0; entry + 12 <= directory.entries.size(); entry += 12) {
            if (u16(directory.entries, entry) != tag)
                continue;
            const quint32 type = u16(directory.entries, entry + 2);
            const quint64 count = u32(directory.entries, entry + 4);
            const quint64 width = type == 3 ? 2 : type == 4 || type == 13 ? 4 : 0;
            if (width == 0 || count == 0 || count > kMaxValues) {
                failed_ = true;
                return {};
            }
            const QByteArray bytes = count * width <= 4 ? directory.entries.mid(entry + 8, 4)
                                                        : read(u32(directory.entries, entry + 8), count * width);
            if (failed_)
                return {};
            for (quint64 i = 0; i < count; ++i)
                list.append(width == 2 ? u16(bytes, qsizetype(i * 2)) : u32(bytes, qsizetype(i * 4)));
            return list;
        }
        return list;
    }
    quint64 first(const Directory& directory, quint32 tag, quint64 absent)
    {
        const QList<quint64> list = values(directory, tag);
        return list.isEmpty() ? absent : list.first();
    }
    bool hasImageData(const Directory& directory) { return !values(directory, 273).isEmpty() || !values(directory, 324).isEmpty(); }

    bool imageDataHolds(const Directory& directory)
    {
        const bool tiled = values(directory, 273).isEmpty();
        const QList<quint64> offsets = values(directory, tiled ? 324 : 273);
        const QList<quint64> counts = values(directory, tiled ? 325 : 279);
        if (offsets.isEmpty())
            return !failed_; // a directory of metadata only
        if (failed_ || offsets.size() != counts.size())
            return false;
        quint64 total = 0;
        for (qsizetype i = 0; i < offsets.size(); ++i) {
            if (counts[i] == 0 || offsets[i] > quint64(size_) || counts[i] > quint64(size_) - offsets[i])
                return false;
            total += counts[i];
        }
        // Uncompressed data has the size its directory declares.
        const quint64 width = first(directory, 256, 0), height = first(directory, 257, 0);
        const quint64 bits = first(directory, 258, 1), samples = first(directory, 277, 1);
        if (first(directory, 259, 1) != 1 || width == 0 || height == 0 || width > 1000000 || height > 1000000
            || bits > 64 || samples > 16)
            return !failed_;
        const quint64 planes = first(directory, 284, 1) == 2 ? samples : 1;
        const quint64 pixelSamples = samples / planes;
        quint64 needed = 0;
        if (tiled) {
            const quint64 tileWidth = first(directory, 322, 0), tileLength = first(directory, 323, 0);
            if (tileWidth == 0 || tileLength == 0 || tileWidth > width * 16 || tileLength > height * 16)
                return false;
            const quint64 tiles = (width + tileWidth - 1) / tileWidth * ((height + tileLength - 1) / tileLength) * planes;
            if (quint64(offsets.size()) != tiles)
                return false;
            needed = tiles * ((tileWidth * pixelSamples * bits + 7) / 8 * tileLength);
        } else {
            needed = (width * pixelSamples * bits + 7) / 8 * height * planes;
        }
        return !failed_ && total >= needed;
    }

    QFile& input_;
    bool little_;
    qint64 size_;
    bool failed_ = false;
};

// Any JPEG that starts near the beginning of the file and decodes (RAF, CR3 and CRW keep their
// previews there).
bool scannedPreviewDecodes(QFile& input)
{
    if (!input.seek(0))
        return false;
    const QByteArray start = input.read(kPreviewScanBytes);
    int tries = 0;
    for (qsizetype at = start.indexOf("\xFF\xD8\xFF"); at >= 0 && tries < kMaxPreviewTries;
         at = start.indexOf("\xFF\xD8\xFF", at + 3), ++tries) {
        const qsizetype end = start.indexOf("\xFF\xD9", at);
        const qint64 length = end >= 0 ? end + 2 - at : std::min<qint64>(input.size() - at, kMaxPreviewBytes);
        if (decodesAsJpegAt(input, at, length))
            return true;
    }
    return false;
}

// --- Camera sensor data, decoded by LibRaw ---

enum class RawDecode {
    Unknown, // LibRaw does not take it for a camera RAW file
    Decoded, // its sensor data unpacks without a data error
    Broken,  // taken for one, but its sensor data does not unpack
};

RawDecode decodeRawSensorData(const QString& path)
{
    // LibRaw keeps its tables in the object: on the heap, not the stack.
    const auto raw = std::make_unique<LibRaw>();
    int dataErrors = 0;
    raw->set_dataerror_handler([](void* count, const char*, const int) { ++*static_cast<int*>(count); }, &dataErrors);
    if (raw->open_file(QFile::encodeName(path).constData()) != LIBRAW_SUCCESS)
        return RawDecode::Unknown;
    return raw->unpack() == LIBRAW_SUCCESS && dataErrors == 0 ? RawDecode::Decoded : RawDecode::Broken;
}

class CameraRawOutputChecker final : public OutputChecker {
public:
    bool claimsSuffix(const QString& suffix) const override
    {
        const std::string ext = suffix.toStdString();
        return ext != "tif" && ext != "tiff" && data_repair::isListed(data_repair::extensions::kTiffRaw, ext);
    }

    bool claimsContent(const QByteArray&) const override { return false; }

    CheckVerdict check(const OutputFile& file, const ValidationControl& control) const override
    {
        QFile input(file.path);
        if (!input.open(QIODevice::ReadOnly))
            return unreadableOutput();
        const CheckVerdict undecodable{false, uiTr("图片解码验证失败：%1").arg(uiTr("未找到可解码的图像或内嵌预览"))};
        const CheckVerdict readable{true, uiTr("图片可由独立解码器读取")};
        // The sensor data is what the file is kept for: a RAW decoder must unpack it, whatever
        // preview the file still holds.
        const RawDecode sensor = decodeRawSensorData(file.path);
        if (sensor != RawDecode::Unknown) {
            control.report(file.size, file.size);
            return sensor == RawDecode::Decoded ? readable : undecodable;
        }
        // Not a RAW file LibRaw knows: a picture (an RGB TIFF under a RAW name) or its preview.
        bool decoded = false;
        bool sensorData = false;
        if (isTiffStart(file.head)) {
            decoded = tiffPreviewDecodes(input, file.head);
            if (!decoded && input.seek(0))
                decoded = decodeWhole(&input, "tiff").decoded;
            if (!decoded)
                sensorData = TiffStructure(input, file.head.startsWith("II")).holdsSensorData();
        }
        // Sensor data by its directories that no RAW decoder opens is no picture either.
        if (!decoded && !sensorData && !control.isCancelled())
            decoded = scannedPreviewDecodes(input);
        control.report(file.size, file.size);
        return decoded ? readable : undecodable;
    }
};

} // namespace

std::unique_ptr<OutputChecker> makeImageOutputChecker() { return std::make_unique<ImageOutputChecker>(); }
std::unique_ptr<OutputChecker> makeCameraRawOutputChecker() { return std::make_unique<CameraRawOutputChecker>(); }

} // namespace olm::repair
