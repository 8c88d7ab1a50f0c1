#pragma once

// Hostile outputs made from a few rules, for the validation budget test, the check process test and
// their benchmark: an H.264 stream of one key frame and many frames that skip it all, PDFs with a
// chain of forms (reached in the ways a reader of a few objects misses) or a deep page tree, the
// patching of an MP4's index tables and boxes, and compound files.

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QList>
#include <QtEndian>

#include <bit>
#include <utility>

namespace hostile_outputs {

// --- An H.264 stream written bit by bit: one intra frame of flat macroblocks and then frames
// that skip every macroblock (each a few bytes, each decoded to a whole picture) ---

class BitWriter {
public:
    void put(quint32 value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i) {
            current_ = (current_ << 1) | ((value >> i) & 1);
            if (++count_ == 8) {
                bytes_.append(char(current_));
                current_ = 0;
                count_ = 0;
            }
        }
    }
    void ue(quint32 value)
    {
        const quint32 x = value + 1;
        const int length = 32 - std::countl_zero(x);
        put(0, length - 1);
        put(x, length);
    }
    void se(int value) { ue(value <= 0 ? quint32(-2 * value) : quint32(2 * value - 1)); }
    QByteArray finish()
    {
        put(1, 1);
        while (count_ != 0)
            put(0, 1);
        return bytes_;
    }

private:
    QByteArray bytes_;
    quint32 current_ = 0;
    int count_ = 0;
};

inline QByteArray nalUnit(quint8 header, const QByteArray& payload)
{
    QByteArray out("\0\0\0\1", 4);
    out.append(char(header));
    int zeros = 0;
    for (const char c : payload) {
        if (zeros >= 2 && quint8(c) <= 3) {
            out.append('\3');
            zeros = 0;
        }
        out.append(c);
        zeros = c == 0 ? zeros + 1 : 0;
    }
    return out;
}

inline QByteArray skipFrameStream(int widthInMacroblocks, int heightInMacroblocks, int skipFrames)
{
    const quint32 macroblocks = quint32(widthInMacroblocks) * quint32(heightInMacroblocks);
    BitWriter sps;
    sps.put(66, 8); // baseline
    sps.put(0, 8);
    sps.put(62, 8);
    sps.ue(0);
    sps.ue(12); // 16-bit frame numbers
    sps.ue(2);  // picture order from the frame number
    sps.ue(1);  // one reference frame
    sps.put(0, 1);
    sps.ue(quint32(widthInMacroblocks - 1));
    sps.ue(quint32(heightInMacroblocks - 1));
    sps.put(1, 1); // frames only
    sps.put(1, 1);
    sps.put(0, 1);
    sps.put(0, 1);
    BitWriter pps;
    pps.ue(0);
    pps.ue(0);
    pps.put(0, 1); // CAVLC
    pps.put(0, 1);
    pps.ue(0);
    pps.ue(0);
    pps.ue(0);
    pps.put(0, 1);
    pps.put(0, 2);
    pps.se(0);
    pps.se(0);
    pps.se(0);
    pps.put(1, 1); // deblocking control present
    pps.put(0, 1);
    pps.put(0, 1);
    BitWriter idr;
    idr.ue(0);
    idr.ue(7); // I slice
    idr.ue(0);
    idr.put(0, 16);
    idr.ue(0);
    idr.put(0, 1);
    idr.put(0, 1);
    idr.se(0);
    idr.ue(1); // no deblocking
    // Each macroblock: I_16x16 DC prediction, no coded blocks, chroma DC, no QP change, an empty DC.
    for (quint32 i = 0; i < macroblocks; ++i)
        idr.put(0x27, 8);
    QByteArray stream = nalUnit(0x67, sps.finish()) + nalUnit(0x68, pps.finish()) + nalUnit(0x65, idr.finish());
    for (int frame = 1; frame <= skipFrames; ++frame) {
        BitWriter p;
        p.ue(0);
        p.ue(5); // P slice
        p.ue(0);
        p.put(quint32(frame) & 0xFFFF, 16);
        p.put(0, 1);
        p.put(0, 1);
        p.put(0, 1);
        p.se(0);
        p.ue(1);
        p.ue(macroblocks); // every macroblock skipped
        stream += nalUnit(0x41, p.finish());
    }
    return stream;
}

// --- PDFs of numbered objects with a correct cross-reference table ---

inline QByteArray pdfOf(const QList<QByteArray>& objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

inline QByteArray streamObject(const QByteArray& dictionary, const QByteArray& data)
{
    return "<< " + dictionary + " /Length " + QByteArray::number(data.size()) + " >>\nstream\n" + data + "\nendstream";
}

// A page drawing form 1, each form drawing the next twice at half size, the last a square.
inline QByteArray formChainPdf(int forms)
{
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                              "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /XObject << /F 5 0 R >> >> "
                              "/Contents 4 0 R >>",
                              streamObject("", "/F Do")};
    for (int i = 0; i < forms; ++i) {
        const int number = 5 + i;
        const bool last = i + 1 == forms;
        const QByteArray content = last ? QByteArray("0 0 200 200 re f")
                                        : QByteArray("q 0.5 0 0 0.5 0 0 cm /F Do Q q 0.5 0 0 0.5 100 100 cm /F Do Q");
        const QByteArray resources = last ? QByteArray() : "/Resources << /XObject << /F " + QByteArray::number(number + 1) + " 0 R >> >>";
        objects.append(streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200] " + resources, content));
    }
    return pdfOf(objects);
}

// A page tree of page-tree nodes each holding the next, `levels` deep, with one page at the bottom.
inline QByteArray deepPageTreePdf(int levels)
{
    QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>"};
    for (int level = 0; level < levels; ++level) {
        const int number = 2 + level;
        const QByteArray parent = level == 0 ? QByteArray("/MediaBox [0 0 200 200]") : "/Parent " + QByteArray::number(number - 1) + " 0 R";
        objects.append("<< /Type /Pages " + parent + " /Kids [" + QByteArray::number(number + 1) + " 0 R] /Count 1 >>");
    }
    const int page = 2 + levels;
    objects.append("<< /Type /Page /Parent " + QByteArray::number(page - 1) + " 0 R /Contents " + QByteArray::number(page + 1) + " 0 R >>");
    objects.append(streamObject("", "0 0 100 100 re f"));
    return pdfOf(objects);
}

// Sets, in every box of `type`, the 32-bit field `at` bytes into its payload.
inline int patchBoxes(QByteArray& bytes, const QByteArray& type, int at, quint32 value)
{
    int patched = 0;
    for (qsizetype pos = bytes.indexOf(type); pos >= 4; pos = bytes.indexOf(type, pos + 4)) {
        const quint32 size = qFromBigEndian<quint32>(bytes.constData() + pos - 4);
        if (size < quint32(8 + at + 4) || pos - 4 + qsizetype(size) > bytes.size())
            continue;
        qToBigEndian(value, bytes.data() + pos + 4 + at);
        ++patched;
    }
    return patched;
}

// --- A form chain reached in the ways a reader of a few objects misses ---

enum class ChainRoute {
    EscapedName,     // the resource name written with a #-escape (/X#41 is /XA)
    TwoFilters,      // every form's content behind [/FlateDecode /ASCIIHexDecode]
    EscapedFilter,   // every form's content behind /Fl#61teDecode
    StaleDuplicates, // every form written first as a harmless copy, then again (the xref names the second)
    DecoyRoot,       // a harmless catalog first, the trailer's /Root further on
    Type3Glyph,      // the page draws a Type 3 glyph whose procedure draws the chain
    TilingPattern,   // the page fills with a tiling pattern that draws the chain
};

inline QByteArray deflated(const QByteArray& data)
{
    return qCompress(data, 9).mid(4); // a zlib stream without Qt's length prefix
}

// `forms` forms, each drawing the next twice, reached from the page by `route`.
inline QByteArray routedChainPdf(int forms, ChainRoute route)
{
    struct Object {
        int number;
        QByteArray body;
    };
    QList<Object> objects;
    QList<Object> stale;
    const int firstForm = 10;
    const QByteArray name = route == ChainRoute::EscapedName ? QByteArray("X#41") : QByteArray("XA");
    const auto formStream = [&](const QByteArray& dictionary, const QByteArray& content) {
        if (route == ChainRoute::TwoFilters)
            return streamObject(dictionary + " /Filter [/FlateDecode /ASCIIHexDecode]", deflated(content.toHex() + ">"));
        if (route == ChainRoute::EscapedFilter)
            return streamObject(dictionary + " /Filter /Fl#61teDecode", deflated(content));
        return streamObject(dictionary, content);
    };
    for (int i = 0; i < forms; ++i) {
        const int number = firstForm + i;
        const bool last = i + 1 == forms;
        const QByteArray content = last ? QByteArray("0 0 200 200 re f")
                                        : QByteArray("q 0.5 0 0 0.5 0 0 cm /XA Do Q q 0.5 0 0 0.5 100 100 cm /XA Do Q");
        const QByteArray resources =
            last ? QByteArray() : "/Resources << /XObject << /" + name + " " + QByteArray::number(number + 1) + " 0 R >> >>";
        objects.append({number, formStream("/Type /XObject /Subtype /Form /BBox [0 0 200 200] " + resources, content)});
        if (route == ChainRoute::StaleDuplicates)
            stale.append({number, streamObject("/Type /XObject /Subtype /Form /BBox [0 0 200 200]", "0 0 10 10 re f")});
    }
    const QByteArray chain = QByteArray::number(firstForm) + " 0 R";
    QByteArray pageResources = "<< /XObject << /" + name + " " + chain + " >> >>";
    QByteArray pageContent = "/XA Do";
    if (route == ChainRoute::Type3Glyph) {
        objects.append({5, "<< /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] /FontMatrix [0.001 0 0 0.001 0 0] "
                           "/CharProcs << /g 6 0 R >> /Encoding << /Type /Encoding /Differences [97 /g] >> "
                           "/FirstChar 97 /LastChar 97 /Widths [1000] /Resources << /XObject << /XA " + chain + " >> >> >>"});
        objects.append({6, streamObject("", "1000 0 0 0 1000 1000 d1 q 5 0 0 5 0 0 cm /XA Do Q")});
        pageResources = "<< /Font << /T3 5 0 R >> >>";
        pageContent = "BT /T3 200 Tf 0 0 Td (a) Tj ET";
    } else if (route == ChainRoute::TilingPattern) {
        objects.append({5, streamObject("/Type /Pattern /PatternType 1 /PaintType 1 /TilingType 1 /BBox [0 0 200 200] "
                                        "/XStep 200 /YStep 200 /Resources << /XObject << /XA " + chain + " >> >>",
                                        "/XA Do")});
        pageResources = "<< /Pattern << /P1 5 0 R >> >>";
        pageContent = "/Pattern cs /P1 scn 0 0 200 200 re f";
    }
    objects.append({2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"});
    objects.append({3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources " + pageResources + " /Contents 4 0 R >>"});
    objects.append({4, streamObject("", pageContent)});
    objects.append({1, "<< /Type /Catalog /Pages 2 0 R >>"});
    if (route == ChainRoute::DecoyRoot) {
        // A catalog of one empty page, ahead of everything else.
        stale.append({7, "<< /Type /Catalog /Pages 8 0 R >>"});
        stale.append({8, "<< /Type /Pages /Kids [9 0 R] /Count 1 >>"});
        stale.append({9, "<< /Type /Page /Parent 8 0 R /MediaBox [0 0 200 200] >>"});
    }

    QByteArray pdf = "%PDF-1.4\n";
    QMap<int, qsizetype> offsets;
    for (const QList<Object>* list : {&stale, &objects})
        for (const Object& object : *list) {
            offsets[object.number] = pdf.size();
            pdf += QByteArray::number(object.number) + " 0 obj\n" + object.body + "\nendobj\n";
        }
    const int size = offsets.lastKey() + 1;
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(size) + "\n";
    for (int number = 0; number < size; ++number)
        pdf += offsets.contains(number) ? QByteArray::number(offsets[number]).rightJustified(10, '0') + " 00000 n \n"
                                        : QByteArray("0000000000 65535 f \n");
    pdf += "trailer\n<< /Size " + QByteArray::number(size) + " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

// --- ISO boxes ---

inline QByteArray box(const QByteArray& type, const QByteArray& payload)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian<quint32>(quint32(8 + payload.size()), out.data());
    return out + type + payload;
}

inline QByteArray be32(quint32 value)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian(value, out.data());
    return out;
}

// The top-level box of `type`: its offset and size; -1 when there is none.
inline std::pair<qsizetype, qsizetype> topBox(const QByteArray& bytes, const QByteArray& type)
{
    for (qsizetype pos = 0; pos + 8 <= bytes.size();) {
        const quint32 size = qFromBigEndian<quint32>(bytes.constData() + pos);
        if (size < 8 || pos + qsizetype(size) > bytes.size())
            return {-1, 0};
        if (bytes.mid(pos + 4, 4) == type)
            return {pos, qsizetype(size)};
        pos += size;
    }
    return {-1, 0};
}

// Inserts an edit list of `entries` edits, each of `duration` (in the movie's time scale) from the
// track's start, after the tkhd of the first track (the moov is the last box, so no chunk offset
// moves). Empty when the boxes are not where they should be.
inline QByteArray withEditList(QByteArray bytes, quint32 entries, quint32 duration)
{
    const auto [moov, moovSize] = topBox(bytes, "moov");
    const qsizetype trak = bytes.indexOf("trak", moov) - 4;
    const qsizetype tkhd = bytes.indexOf("tkhd", trak) - 4;
    if (moov < 0 || moov + moovSize != bytes.size() || trak < moov || tkhd < trak)
        return {};
    QByteArray list = QByteArray(4, '\0') + be32(entries);
    for (quint32 i = 0; i < entries; ++i)
        list += be32(duration) + be32(0) + be32(0x00010000);
    const QByteArray edits = box("edts", box("elst", list));
    const quint32 tkhdSize = qFromBigEndian<quint32>(bytes.constData() + tkhd);
    bytes.insert(tkhd + qsizetype(tkhdSize), edits);
    for (const qsizetype at : {moov, trak})
        qToBigEndian<quint32>(qFromBigEndian<quint32>(bytes.constData() + at) + quint32(edits.size()), bytes.data() + at);
    return bytes;
}

// The moov (the last box) written as a compressed movie box: moov { cmov { dcom zlib, cmvd } }.
inline QByteArray withCompressedMovie(const QByteArray& bytes)
{
    const auto [moov, moovSize] = topBox(bytes, "moov");
    if (moov < 0 || moov + moovSize != bytes.size())
        return {};
    const QByteArray movie = bytes.mid(moov, moovSize);
    const QByteArray compressed = box("cmov", box("dcom", "zlib") + box("cmvd", be32(quint32(movie.size())) + deflated(movie)));
    return bytes.left(moov) + box("moov", compressed);
}

// --- Compound files (legacy Word, Excel, PowerPoint) ---

// A version-3 compound file (512-byte sectors) with a root entry and the given streams, each of at
// least 4096 bytes (no mini stream). With `loop`, the last sector of the first stream leads back to
// its first.
inline QByteArray compoundFile(const QList<std::pair<QString, QByteArray>>& streams, bool loop = false)
{
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kTableSector = 0xFFFFFFFD;
    constexpr qsizetype kSector = 512;
    const auto le16 = [](QByteArray& b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); };
    const auto le32 = [](QByteArray& b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); };
    QByteArray header(kSector, '\0');
    header.replace(0, 8, QByteArray::fromHex("d0cf11e0a1b11ae1"));
    le16(header, 24, 0x3E);
    le16(header, 26, 3);
    le16(header, 28, 0xFFFE);
    le16(header, 30, 9);
    le16(header, 32, 6);
    le32(header, 44, 1);    // one table sector
    le32(header, 48, 1);    // the directory at sector 1
    le32(header, 56, 4096); // mini stream cutoff
    le32(header, 60, kEnd);
    le32(header, 68, kEnd);
    le32(header, 76, 0);
    for (int i = 1; i < 109; ++i)
        le32(header, 76 + 4 * i, kFree);
    QList<quint32> table(kSector / 4, kFree);
    table[0] = kTableSector;
    table[1] = kEnd;
    QByteArray directory(kSector, '\0');
    const auto entry = [&](int index, const QString& name, quint8 type, quint32 start, quint32 size, quint32 right, quint32 child) {
        const qsizetype base = qsizetype(index) * 128;
        for (qsizetype i = 0; i < name.size(); ++i)
            le16(directory, base + 2 * i, name.at(i).unicode());
        le16(directory, base + 64, quint16(2 * (name.size() + 1)));
        directory[base + 66] = char(type);
        directory[base + 67] = 1;
        le32(directory, base + 68, kFree);
        le32(directory, base + 72, right);
        le32(directory, base + 76, child);
        le32(directory, base + 116, start);
        le32(directory, base + 120, size);
    };
    entry(0, QStringLiteral("Root Entry"), 5, kEnd, 0, kFree, streams.isEmpty() ? kFree : 1);
    for (int i = 1; i < 4; ++i) {
        le32(directory, i * 128 + 68, kFree);
        le32(directory, i * 128 + 72, kFree);
        le32(directory, i * 128 + 76, kFree);
    }
    QByteArray data;
    quint32 sector = 2;
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const auto& [name, bytes] = streams[i];
        const quint32 count = quint32((bytes.size() + kSector - 1) / kSector);
        entry(int(i + 1), name, 2, sector, quint32(bytes.size()), i + 1 < streams.size() ? quint32(i + 2) : kFree, kFree);
        for (quint32 k = 0; k < count; ++k)
            table[sector + k] = k + 1 < count ? sector + k + 1 : (loop && i == 0 ? sector : kEnd);
        data += bytes + QByteArray(qsizetype(count) * kSector - bytes.size(), '\0');
        sector += count;
    }
    QByteArray tableBytes(kSector, '\0');
    for (int i = 0; i < table.size(); ++i)
        le32(tableBytes, i * 4, table[i]);
    return header + tableBytes + directory + data;
}

// --- JPEGs whose decode takes far more work than their bytes hold ---

inline QByteArray jpegSegment(quint8 marker, const QByteArray& payload)
{
    QByteArray segment("\xFF", 1);
    segment.append(char(marker));
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    return segment + payload;
}

// One grey component: a flat quantisation table, a DC table whose one code "0" is a difference of
// 0, and an AC table whose codes are "0" (an end-of-band run of 2^14 and more) and "10" (one block).
inline QByteArray greyJpegHead(quint8 frameMarker, quint16 width, quint16 height)
{
    QByteArray head("\xFF\xD8", 2);
    head += jpegSegment(0xDB, QByteArray(1, '\0') + QByteArray(64, '\1'));
    QByteArray frame(1, '\x08');
    frame.append(char(height >> 8)).append(char(height & 0xFF)).append(char(width >> 8)).append(char(width & 0xFF));
    frame.append("\x01\x01\x11\x00", 4);
    head += jpegSegment(frameMarker, frame);
    head += jpegSegment(0xC4, QByteArray("\x00\x01", 2) + QByteArray(15, '\0') + QByteArray(1, '\0'));
    head += jpegSegment(0xC4, QByteArray("\x10\x01\x01", 3) + QByteArray(14, '\0') + QByteArray("\xE0\x00", 2));
    return head;
}

inline QByteArray greyScanHeader(quint8 ss, quint8 se)
{
    QByteArray scan("\x01\x01\x00", 3);
    scan.append(char(ss)).append(char(se)).append('\0');
    return jpegSegment(0xDA, scan);
}

// A progressive 4096 x 4096 grey picture: a DC scan of flat blocks, then `scans` AC scans, each one
// end-of-band run over all 262,144 blocks in 24 bytes. A decoder visits every block in every scan.
inline QByteArray manyEmptyScansJpeg(int scans)
{
    QByteArray out = greyJpegHead(0xC2, 4096, 4096);
    out += greyScanHeader(0, 0) + QByteArray(32768, '\0'); // one "0" bit a block
    // Eight runs of 32,767 blocks ("0", then 14 one bits) and one of at least 16,384 ("0", then 14
    // zero bits), padded with one bits: FF bytes are followed by a stuffed 00.
    QByteArray bits;
    for (int i = 0; i < 8; ++i)
        bits += "0" + QByteArray(14, '1');
    bits += "0" + QByteArray(14, '0');
    while (bits.size() % 8 != 0)
        bits += "1";
    QByteArray data;
    for (qsizetype i = 0; i < bits.size(); i += 8) {
        const char byte = char(bits.mid(i, 8).toUInt(nullptr, 2));
        data.append(byte);
        if (byte == '\xFF')
            data.append('\0');
    }
    for (int i = 0; i < scans; ++i)
        out += greyScanHeader(1, 63) + data;
    return out + QByteArray("\xFF\xD9", 2);
}

// A baseline picture claiming 65500 x 65500 pixels with 100 bytes of scan data, behind an EXIF
// directory that declares 65,535 entries, holds as many as fit in 60 KB, and names itself as the
// next directory.
inline QByteArray vastFrameJpeg()
{
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff.append(char(0xFF)).append(char(0xFF));
    const int entries = 4990;
    for (int i = 0; i < entries; ++i)
        tiff.append(QByteArray::fromHex("6987040001000000") + QByteArray("\x08\0\0\0", 4)); // Exif IFD: offset 8
    tiff.append("\x08\0\0\0", 4);
    QByteArray out = greyJpegHead(0xC0, 65500, 65500);
    out.insert(2, jpegSegment(0xE1, QByteArray("Exif\0\0", 6) + tiff));
    return out + greyScanHeader(0, 63) + QByteArray(100, '\0') + QByteArray("\xFF\xD9", 2);
}

} // namespace hostile_outputs
