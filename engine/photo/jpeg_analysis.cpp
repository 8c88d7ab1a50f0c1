// JPEG marker walk and analysis.

#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>
#include <utility>

#include "data_repair/checkpoint.h"
#include "data_repair/detection.h"
#include "data_repair/file_after.h"
#include "photo/photo_formats.h"

namespace data_repair {

namespace {

bool isStandalone(uint8_t m) { return (m >= 0xD0 && m <= 0xD8) || m == 0x01; }

bool isAcceptedSegment(uint8_t m)
{
    return (m >= 0xE0 && m <= 0xEF) || (m >= 0xC0 && m <= 0xCF && m != 0xC8) || m == 0xDB || m == 0xDC ||
           m == 0xDD || m == 0xFE || m == 0xDA;
}

bool isFrameMarker(uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Without a walked scan header: the last EOI after the first raw SOS pair, or anywhere.
uint64_t eoiWithoutWalk(ByteView b)
{
    const uint64_t n = b.size();
    if (n < 2)
        return npos;
    const uint64_t j = findPair(b, 0xFF, 0xDA);
    if (j != npos && fitsIn(n, j, 4)) {
        const uint64_t length = readBe16(b, j + 2);
        uint64_t start = j + length + 2;
        if (length < 2 || start > n)
            start = j + 2;
        return rfindPair(b, 0xFF, 0xD9, start, n);
    }
    return rfindPair(b, 0xFF, 0xD9, 0, n);
}

// The first marker at or after `from` that is followed by a whole segment ending on another
// marker (or that opens the scan), so a stray FF xx inside damaged payload is passed over.
uint64_t nextValidMarker(ByteView b, uint64_t from)
{
    const uint64_t n = b.size();
    for (uint64_t q = from; q + 4 <= n;) {
        const void* hit = std::memchr(b.data() + q, 0xFF, n - q);
        if (hit == nullptr)
            return npos;
        q = static_cast<uint64_t>(static_cast<const uint8_t*>(hit) - b.data());
        if (q + 4 > n)
            return npos;
        const uint8_t m = b[q + 1];
        if (isAcceptedSegment(m)) {
            const uint64_t length = readBe16(b, q + 2);
            const uint64_t next = q + length + 2;
            if (length >= 2 && next <= n && (m == 0xDA || (next < n && b[next] == 0xFF)))
                return q;
        }
        ++q;
    }
    return npos;
}

// The tables the header walk has seen: which are defined, and which table each frame component
// quantises with.
struct JpegTables {
    uint8_t quantDefined = 0;
    uint8_t huffmanDefined = 0;
    uint8_t componentIds[4] = {};
    uint8_t componentQuant[4] = {};
    int components = 0;
    bool arithmetic = false;
    bool progressive = false;

    // Reads the segment whose marker byte FF sits at mp and whose length field says `length`.
    void read(ByteView b, uint64_t mp, uint64_t length)
    {
        const uint8_t m = b[mp + 1];
        const uint64_t end = mp + 2 + length;
        uint64_t p = mp + 4;
        if (m == 0xDB) {
            while (p < end) {
                const uint8_t pqTq = b[p];
                if ((pqTq & 15) < 4)
                    quantDefined |= static_cast<uint8_t>(1u << (pqTq & 15));
                p += 1 + ((pqTq >> 4) != 0 ? 128 : 64);
            }
        } else if (m == 0xC4) {
            while (p + 17 <= end) {
                const uint8_t tcTh = b[p];
                uint64_t values = 0;
                for (uint64_t i = 1; i <= 16; ++i)
                    values += b[p + i];
                if ((tcTh >> 4) <= 1 && (tcTh & 15) < 4)
                    huffmanDefined |= static_cast<uint8_t>(1u << ((tcTh >> 4) * 4 + (tcTh & 15)));
                p += 17 + values;
            }
        } else if (isFrameMarker(m) && length >= 8) {
            arithmetic = m >= 0xC9;
            progressive = m == 0xC2 || m == 0xC6 || m == 0xCA || m == 0xCE;
            components = 0;
            const uint64_t count = b[mp + 9];
            for (uint64_t i = 0; i < count && components < 4 && mp + 12 + 3 * i < end; ++i, ++components) {
                componentIds[components] = b[mp + 10 + 3 * i];
                componentQuant[components] = b[mp + 12 + 3 * i];
            }
        }
    }

    // The tables a scan header at mp uses that were not defined: quantisation, then Huffman.
    std::pair<uint8_t, uint8_t> undefinedIn(ByteView b, uint64_t mp, uint64_t length) const
    {
        const uint64_t end = mp + 2 + length;
        if (length < 6)
            return {0, 0};
        const uint64_t count = b[mp + 4];
        const uint64_t selection = mp + 5 + 2 * count; // Ss, Se, Ah/Al
        if (selection + 3 > end)
            return {0, 0};
        const bool dcScan = !progressive || b[selection] == 0;
        const bool acScan = !progressive || b[selection] != 0;
        const bool dcFirst = !progressive || (b[selection + 2] >> 4) == 0; // a DC refinement reads no table
        uint8_t quantUsed = 0, huffmanUsed = 0;
        for (uint64_t i = 0; i < count; ++i) {
            const uint8_t id = b[mp + 5 + 2 * i];
            const uint8_t tdTa = b[mp + 6 + 2 * i];
            for (int c = 0; c < components; ++c)
                if (componentIds[c] == id && componentQuant[c] < 4)
                    quantUsed |= static_cast<uint8_t>(1u << componentQuant[c]);
            if (arithmetic)
                continue;
            if (dcScan && dcFirst && (tdTa >> 4) < 4)
                huffmanUsed |= static_cast<uint8_t>(1u << (tdTa >> 4));
            if (acScan && (tdTa & 15) < 4)
                huffmanUsed |= static_cast<uint8_t>(1u << (4 + (tdTa & 15)));
        }
        return {static_cast<uint8_t>(quantUsed & ~quantDefined), static_cast<uint8_t>(huffmanUsed & ~huffmanDefined)};
    }
};

// Segments of an image header, at most (APPn, tables, frame and scan header).
constexpr int kHeaderSegments = 1024;

// Whole segments one after the other from the marker at `from` up to an SOS, with a frame header
// among them: the header of an image. Where that SOS stands, npos when there is none.
uint64_t scanHeaderFrom(ByteView b, uint64_t from)
{
    const uint64_t n = b.size();
    bool frame = false;
    int segments = 0;
    for (uint64_t pos = from; fitsIn(n, pos, 4) && segments < kHeaderSegments; ++segments) {
        if (b[pos] != 0xFF)
            return npos;
        const uint8_t m = b[pos + 1];
        if (m == 0xFF) {
            ++pos;
            continue;
        }
        if (!isAcceptedSegment(m))
            return npos;
        const uint64_t length = readBe16(b, pos + 2);
        if (length < 2 || !fitsIn(n, pos, length + 2))
            return npos;
        if (m == 0xDA)
            return frame ? pos : npos;
        frame = frame || isFrameMarker(m);
        pos += length + 2;
    }
    return npos;
}

bool walksToScan(ByteView b, uint64_t from) { return scanHeaderFrom(b, from) != npos; }

// Markers tried after an embedded picture in search of the main image's header.
constexpr int kHeaderCandidates = 4096;

// A metadata segment whose length runs past the header of the picture that follows it (a start
// taken from another photo whose metadata was longer): the picture's own header starts inside the
// segment, at a marker from which whole segments lead to a scan whose data runs to the file's
// last end marker (a thumbnail's scan ends at its own, sooner). npos when there is none.
uint64_t headerInside(ByteView b, uint64_t segment, uint64_t end)
{
    const uint64_t last = rfindPair(b, 0xFF, 0xD9, 0, b.size());
    int tries = 0;
    for (uint64_t h = nextValidMarker(b, segment + 4); h != npos && h < end && tries < kHeaderCandidates;
         h = nextValidMarker(b, h + 1), ++tries) {
        const uint64_t sos = scanHeaderFrom(b, h);
        if (sos != npos && findPair(b, 0xFF, 0xD9, sos + 2) == last)
            return h;
    }
    return npos;
}


} // namespace

JpegMarkerScan scanJpegMarkers(ByteView b)
{
    JpegMarkerScan s;
    const uint64_t n = b.size();
    const uint64_t i = findPair(b, 0xFF, 0xD8);
    auto finishEoi = [&] {
        // The entropy-coded data never holds FF D9, so the image ends at the last EOI after the
        // scan the walk reached. A raw search for FF DA would first meet the SOS of an EXIF
        // thumbnail inside APP1 and take the thumbnail's EOI for the image's end.
        if (s.scanDataOffset != npos)
            s.eoiOffset = rfindPair(b, 0xFF, 0xD9, s.scanDataOffset, n);
        else
            s.eoiOffset = eoiWithoutWalk(b);
    };
    if (i == npos) {
        s.headerEnd = 0;
        finishEoi();
        return s;
    }
    s.soiOffset = i;
    uint64_t pos = i + 2;
    if (i + 3 >= n) {
        s.headerEnd = std::min(n, pos);
        finishEoi();
        return s;
    }
    uint64_t lastSegment = npos; // the FF of the last segment walked by its length
    JpegTables tables;
    for (;;) {
        if (b[pos] != 0xFF) {
            s.structureError = true;
            // A segment whose length does not land on a marker: report it and go on at the next
            // valid marker, so the tables and scan after it are still found.
            uint64_t resume = lastSegment == npos ? npos : nextValidMarker(b, pos);
            const uint8_t lastMarker = lastSegment == npos ? 0 : b[lastSegment + 1];
            if (resume == npos && ((lastMarker >= 0xE0 && lastMarker <= 0xEF) || lastMarker == 0xFE))
                resume = headerInside(b, lastSegment, pos);
            if (resume != npos) {
                if (s.resumeCount++ == 0)
                    s.resumeOffset = resume;
                if (s.badMarkerOffset == npos || !s.invalidMarker) {
                    s.badMarkerOffset = lastSegment;
                    s.badMarker = b[lastSegment + 1];
                }
                lastSegment = npos;
                pos = resume;
                continue;
            }
            s.badMarkerOffset = pos;
            s.headerEnd = pos;
            break;
        }
        while (pos < n && b[pos] == 0xFF)
            ++pos;
        if (pos >= n) {
            s.headerEnd = n;
            break;
        }
        const uint8_t m = b[pos];
        const uint64_t mp = pos - 1;
        if (m == 0x00) {
            s.structureError = true;
            s.badMarkerOffset = mp;
            s.badMarker = 0;
            s.headerEnd = mp;
            break;
        }
        if (m == 0xD9) {
            s.headerEnd = pos + 1;
            break;
        }
        if (isStandalone(m)) {
            pos += 1;
            lastSegment = npos;
        } else {
            if (!isAcceptedSegment(m)) {
                s.invalidMarker = true;
                s.badMarkerOffset = mp;
                s.badMarker = m;
            }
            if (pos + 3 > n) {
                s.structureError = true;
                s.badMarkerOffset = mp;
                s.headerEnd = mp;
                break;
            }
            const uint64_t length = readBe16(b, pos + 1);
            if (length < 2 || !fitsIn(n, mp, length + 2)) {
                s.structureError = true;
                s.badMarkerOffset = mp;
                s.badMarker = m;
                s.headerEnd = mp;
                break;
            }
            const uint64_t next = mp + length + 2;
            lastSegment = mp;
            tables.read(b, mp, length);
            if (m == 0xDB)
                s.hasQuantTables = true;
            else if (m == 0xC4)
                s.hasHuffmanTables = true;
            else if (isFrameMarker(m))
                s.hasFrameHeader = true;
            if (m == 0xDA) {
                std::tie(s.undefinedQuantTables, s.undefinedHuffmanTables) = tables.undefinedIn(b, mp, length);
                s.sosOffset = mp;
                s.scanDataOffset = next;
                s.headerEnd = next;
                finishEoi();
                const uint64_t limit = s.eoiOffset == npos ? n : s.eoiOffset;
                for (uint64_t p = next; p + 1 < limit;) {
                    checkpoint(p, limit);
                    const void* hit = std::memchr(b.data() + p, 0xFF, limit - 1 - p);
                    if (hit == nullptr)
                        break;
                    const uint64_t q = static_cast<uint64_t>(static_cast<const uint8_t*>(hit) - b.data());
                    if (b[q + 1] >= 0xD0 && b[q + 1] <= 0xD7)
                        s.lastRestartOffset = q;
                    p = q + 1;
                }
                return s;
            }
            pos = next;
        }
        if (pos + 1 >= n) {
            s.headerEnd = std::min(n, pos);
            break;
        }
    }
    finishEoi();
    return s;
}

uint64_t findJpegEoi(ByteView buffer) { return scanJpegMarkers(buffer).eoiOffset; }


JpegMainImage locateMainImage(ByteView b, const JpegMarkerScan& s)
{
    JpegMainImage main;
    if (s.soiOffset == npos || s.soiOffset == 0 || s.scanDataOffset == npos)
        return main;
    // Entropy-coded data holds no FF D9: the picture that opens at the SOI ends at the first one.
    const uint64_t end = findPair(b, 0xFF, 0xD9, s.scanDataOffset);
    // A header after the next SOI belongs to an image of its own that follows (a second picture
    // stored after the first, as multi-picture files do); then the first picture is the main one.
    const uint64_t nextSoi = end == npos ? npos : findPair(b, 0xFF, 0xD8, end + 2);
    uint64_t after = end == npos ? npos : end + 2;
    while (after != npos && after < b.size() && b[after] == 0x00)
        ++after;
    const bool imageFollows = after != npos && after == nextSoi;
    // A picture embedded in the main one's metadata sits in one APP segment: larger, it is the main
    // image, and what follows its end is data of another kind (an appended video, carving slack).
    const bool thumbnailSized = end != npos && end + 2 - s.soiOffset <= 0xFFFF;
    if (thumbnailSized && !imageFollows) {
        uint64_t h = nextValidMarker(b, end + 2);
        for (int tries = 0; h != npos && h < nextSoi && tries < kHeaderCandidates; ++tries) {
            if (walksToScan(b, h)) {
                main.embedded = true;
                main.headerAt = h;
                return main;
            }
            h = nextValidMarker(b, h + 1);
        }
    }
    // No image header after it: the picture is still not the main one when it sits in EXIF
    // metadata, or when an earlier image's end comes before it.
    const ByteView prefix = b.first(s.soiOffset);
    const bool inExif = findBytes(prefix, std::string_view("Exif\0\0", 6)) != npos ||
                        findBytes(prefix, std::string_view("II*\0", 4)) != npos ||
                        findBytes(prefix, std::string_view("MM\0*", 4)) != npos;
    uint64_t gap = s.soiOffset;
    while (gap > 0 && (b[gap - 1] == 0x00 || b[gap - 1] == 0xFF))
        --gap;
    const bool afterImage = gap >= 2 && b[gap - 2] == 0xFF && b[gap - 1] == 0xD9;
    // Or when more data follows its end than the picture holds: the rest of a larger image whose
    // header was lost with the file's start (zero padding after a picture does not count).
    bool followedByMore = false;
    if (thumbnailSized && !imageFollows) {
        const uint64_t own = end + 2 - s.soiOffset;
        uint64_t data = 0;
        for (uint64_t p = end + 2; p < b.size() && data <= own; ++p)
            data += b[p] != 0x00 && b[p] != 0xFF ? 1 : 0;
        followedByMore = data > own;
    }
    main.embedded = inExif || afterImage || followedByMore;
    if (afterImage) {
        main.dataEnd = gap - 2;
    } else if (end != npos) {
        main.dataBegin = end + 2;
        const uint64_t last = rfindPair(b, 0xFF, 0xD9, main.dataBegin, b.size());
        main.dataEnd = last == npos ? b.size() : last;
    }
    return main;
}

uint64_t findLastMarker(ByteView buffer, uint8_t code)
{
    return rfindPair(buffer, 0xFF, code, 0, buffer.size());
}

std::vector<ByteBuffer> collectJpegSegments(ByteView b, uint8_t code)
{
    std::vector<ByteBuffer> out;
    const uint64_t soi = findPair(b, 0xFF, 0xD8);
    if (soi == npos)
        return out;
    const uint64_t n = b.size();
    uint64_t pos = soi + 2;
    while (fitsIn(n, pos, 4)) {
        checkpointStep(pos, n);
        if (b[pos] != 0xFF) {
            ++pos;
            continue;
        }
        const uint8_t m = b[pos + 1];
        if (m == 0xD9 || m == 0xDA)
            break;
        if (m == 0xFF) { // fill byte before the marker code, as the walk treats it
            ++pos;
            continue;
        }
        if (m == 0x00 || isStandalone(m)) {
            pos += 2;
            continue;
        }
        const uint64_t length = readBe16(b, pos + 2);
        if (length < 2 || !fitsIn(n, pos, length + 2))
            break;
        if (m == code)
            out.push_back(sliceBytes(b, pos, length + 2));
        pos += length + 2;
    }
    return out;
}

bool hasJpegSegment(ByteView buffer, uint8_t code) { return !collectJpegSegments(buffer, code).empty(); }

ByteBuffer jpegSampleHeader(ByteView buffer)
{
    const JpegMarkerScan s = scanJpegMarkers(buffer);
    if (s.soiOffset == npos || s.scanDataOffset == npos || s.soiOffset >= s.scanDataOffset)
        return {};
    return sliceBytes(buffer, s.soiOffset, s.scanDataOffset - s.soiOffset);
}

ByteBuffer graftableSampleHeader(ByteView sample)
{
    const ByteBuffer header = jpegSampleHeader(sample);
    if (header.size() < 2)
        return header;
    ByteBuffer out(header.begin(), header.begin() + 2);
    const uint64_t n = header.size();
    uint64_t pos = 2;
    while (pos < n) {
        if (header[pos] != 0xFF || pos + 1 >= n) {
            appendRange(out, header, pos, n - pos);
            break;
        }
        const uint8_t m = header[pos + 1];
        if (m == 0xFF || isStandalone(m)) {
            appendRange(out, header, pos, m == 0xFF ? 1 : 2);
            pos += m == 0xFF ? 1 : 2;
            continue;
        }
        const uint64_t length = readBe16(header, pos + 2);
        if (length < 2 || !fitsIn(n, pos, length + 2)) {
            appendRange(out, header, pos, n - pos);
            break;
        }
        if (m != 0xE1)
            appendRange(out, header, pos, length + 2);
        pos += length + 2;
    }
    return out;
}

namespace {

// The picture size a metadata segment's payload gives, 0 for an axis it does not give.
struct SizeClaim {
    uint64_t width = 0;
    uint64_t height = 0;
};

// A directory's entries read within the TIFF block, at most a directory's worth.
constexpr uint64_t kIfdEntries = 512;

// The value of a SHORT or LONG tag of the directory at `ifd`, 0 where it has none.
uint64_t ifdNumber(ByteView tiff, uint64_t ifd, bool le, uint16_t tag)
{
    const uint64_t count = std::min<uint64_t>(readU16Ordered(tiff, ifd, le), kIfdEntries);
    for (uint64_t i = 0; i < count && fitsIn(tiff.size(), ifd + 2 + 12 * i, 12); ++i) {
        const uint64_t entry = ifd + 2 + 12 * i;
        if (readU16Ordered(tiff, entry, le) != tag)
            continue;
        const uint16_t type = readU16Ordered(tiff, entry + 2, le);
        return type == 3 ? readU16Ordered(tiff, entry + 8, le) : type == 4 ? readU32Ordered(tiff, entry + 8, le) : 0;
    }
    return 0;
}

SizeClaim exifSize(ByteView tiff)
{
    if (tiff.size() < 8 || !((tiff[0] == 'I' && tiff[1] == 'I') || (tiff[0] == 'M' && tiff[1] == 'M')))
        return {};
    const bool le = tiff[0] == 'I';
    const uint64_t ifd0 = readU32Ordered(tiff, 4, le);
    const uint64_t exif = ifd0 < tiff.size() ? ifdNumber(tiff, ifd0, le, 0x8769) : 0;
    if (exif == 0 || exif >= tiff.size())
        return {};
    return {ifdNumber(tiff, exif, le, 0xA002), ifdNumber(tiff, exif, le, 0xA003)};
}

// Whether EXIF's first directory links a second one with a thumbnail in it.
bool exifHasThumbnail(ByteView tiff)
{
    if (tiff.size() < 8)
        return false;
    const bool le = tiff[0] == 'I';
    const uint64_t ifd0 = readU32Ordered(tiff, 4, le);
    if (ifd0 >= tiff.size())
        return false;
    const uint64_t next = ifd0 + 2 + 12 * std::min<uint64_t>(readU16Ordered(tiff, ifd0, le), kIfdEntries);
    const uint64_t ifd1 = fitsIn(tiff.size(), next, 4) ? readU32Ordered(tiff, next, le) : 0;
    return ifd1 != 0 && ifd1 < tiff.size() && ifdNumber(tiff, ifd1, le, 0x0201) != 0;
}

// A number XMP gives for a property, as an attribute (name="123") or an element (<name>123<).
uint64_t xmpNumber(std::string_view xmp, std::string_view name)
{
    const size_t at = xmp.find(name);
    if (at == std::string_view::npos)
        return 0;
    size_t p = at + name.size();
    while (p < xmp.size() && (xmp[p] == '=' || xmp[p] == '"' || xmp[p] == '\'' || xmp[p] == '>' || xmp[p] == ' '))
        ++p;
    uint64_t value = 0;
    for (int digits = 0; p < xmp.size() && xmp[p] >= '0' && xmp[p] <= '9' && digits < 9; ++p, ++digits)
        value = value * 10 + static_cast<uint64_t>(xmp[p] - '0');
    return value;
}

} // namespace

JpegForeignMetadata findForeignHeadMetadata(ByteView b, const JpegMarkerScan& s)
{
    JpegForeignMetadata foreign;
    if (s.resumeCount != 1 || s.soiOffset == npos || s.badMarkerOffset == npos || s.resumeOffset == npos ||
        s.resumeOffset <= s.badMarkerOffset || s.resumeOffset > b.size())
        return foreign;
    // The frame kept: the one the walk reaches after the seam.
    uint64_t width = 0, height = 0;
    for (uint64_t pos = s.resumeOffset; fitsIn(b.size(), pos, 4) && b[pos] == 0xFF;) {
        const uint8_t m = b[pos + 1];
        if (m == 0xFF) {
            ++pos;
            continue;
        }
        if (m == 0xDA || isStandalone(m))
            break;
        const uint64_t length = readBe16(b, pos + 2);
        if (isFrameMarker(m) && length >= 8 && fitsIn(b.size(), pos, 9)) {
            height = readBe16(b, pos + 5);
            width = readBe16(b, pos + 7);
            break;
        }
        if (length < 2)
            break;
        pos += length + 2;
    }
    if (width == 0 || height == 0)
        return foreign;
    // The segments before the seam, the one the seam cut included (it ends where the walk picked up).
    struct Segment {
        uint64_t at, end;
        std::string name;
        SizeClaim size;
    };
    std::vector<Segment> segments;
    for (uint64_t pos = s.soiOffset + 2; pos <= s.badMarkerOffset;) {
        if (!fitsIn(b.size(), pos, 4) || b[pos] != 0xFF)
            return foreign;
        const uint8_t m = b[pos + 1];
        if (m == 0xFF) {
            ++pos;
            continue;
        }
        if (isStandalone(m)) {
            pos += 2;
            continue;
        }
        const uint64_t end = pos == s.badMarkerOffset ? s.resumeOffset : pos + 2 + readBe16(b, pos + 2);
        if (end <= pos + 4 || end > b.size())
            return foreign;
        const ByteView payload = b.subspan(pos + 4, end - pos - 4);
        const auto startsWith = [&](std::string_view tag) {
            return payload.size() >= tag.size() && std::memcmp(payload.data(), tag.data(), tag.size()) == 0;
        };
        Segment segment{pos, end, {}, {}};
        if (m == 0xE1 && startsWith(std::string_view("Exif\0\0", 6))) {
            segment.size = exifSize(payload.subspan(6));
            segment.name = exifHasThumbnail(payload.subspan(6)) ? "EXIF with its thumbnail" : "EXIF";
        } else if (m == 0xE1 && startsWith("http://ns.adobe.com/xap/1.0/")) {
            const std::string_view xmp(reinterpret_cast<const char*>(payload.data()), payload.size());
            segment.size = {xmpNumber(xmp, "PixelXDimension"), xmpNumber(xmp, "PixelYDimension")};
            segment.name = "XMP";
        } else if (m == 0xE2 && startsWith("ICC_PROFILE")) {
            segment.name = "ICC profile";
        } else if (m == 0xE0 && startsWith("JFXX")) {
            segment.name = "JFIF thumbnail";
        } else if (m == 0xE0 && startsWith("JFIF")) {
            segment.name = "JFIF";
        } else if (m == 0xED) {
            segment.name = "Photoshop";
        } else if (m == 0xFE) {
            segment.name = "comment";
        } else if (m >= 0xE0 && m <= 0xEF && !(m == 0xEE && startsWith("Adobe"))) {
            segment.name = "APP" + std::to_string(m - 0xE0);
        }
        if (!segment.name.empty())
            segments.push_back(std::move(segment));
        pos = end;
    }
    // A size given for either axis that is neither the frame's nor the frame's turned.
    const auto differs = [&](const SizeClaim& c) {
        if (c.width == 0 && c.height == 0)
            return false;
        const auto matches = [&](uint64_t w, uint64_t h) {
            return (c.width == 0 || c.width == w) && (c.height == 0 || c.height == h);
        };
        return !matches(width, height) && !matches(height, width);
    };
    const auto other = std::find_if(segments.begin(), segments.end(), [&](const Segment& g) { return differs(g.size); });
    if (other == segments.end())
        return foreign;
    const auto side = [](uint64_t v) { return v == 0 ? std::string("?") : std::to_string(v); };
    foreign.reason = "its " + other->name.substr(0, other->name.find(' ')) + " gives " + side(other->size.width) + " x " +
                     side(other->size.height) + " pixels where the picture has " + std::to_string(width) + " x " +
                     std::to_string(height);
    for (const Segment& segment : segments) {
        foreign.spans.emplace_back(segment.at, segment.end);
        foreign.names += (foreign.names.empty() ? "" : ", ") + segment.name;
    }
    return foreign;
}

RepairResult analyzeJpeg(const RepairRequest& request, ByteView buffer, SampleFile* sampleOut, JpegScanDamage* scanOut)
{
    RepairResult result = beginPhotoResult(request, buffer);
    result.format = "jpg";
    const uint64_t n = buffer.size();
    const JpegMarkerScan s = scanJpegMarkers(buffer);
    const bool sampleGiven = !request.sample.path.empty();

    if (s.soiOffset == npos) {
        SampleFile sample = readSample(request);
        const bool usable = !sample.bytes.empty() && !jpegSampleHeader(sample.bytes).empty();
        result.addFinding(HeaderMissing, usable ? Warning : Error, "JPEG SOI marker was not found", 0, 0, usable,
                          0.95);
        result.sampleRequired = !usable;
        if (!usable) {
            const bool readFailed = sample.bytes.empty() && !sample.error.empty() &&
                                    sample.error != "sample file is empty";
            result.setStatus(RepairStatus::failure(kPhotoNotPhoto, readFailed ? sample.error : kJpegNeedsSample));
            return result;
        }
        if (sampleOut != nullptr)
            *sampleOut = std::move(sample);
    } else if (const JpegMainImage mainImage = locateMainImage(buffer, s);
               mainImage.embedded && mainImage.headerAt != npos) {
        result.addFinding(HeaderDamaged, Warning,
                          "JPEG start is damaged; the first image found is an embedded thumbnail, the main image's "
                          "header follows it",
                          0, mainImage.headerAt, true, 0.9);
    } else if (mainImage.embedded) {
        result.addFinding(HeaderMissing, sampleGiven ? Warning : Error,
                          "JPEG header of the main image was not found; the first image found is an embedded "
                          "thumbnail",
                          0, s.soiOffset, sampleGiven, 0.9);
        result.sampleRequired = !sampleGiven;
    } else if (s.soiOffset > 0) {
        result.addFinding(HeaderDamaged, Warning, "garbage bytes before JPEG SOI marker", 0, s.soiOffset, true, 0.98);
    }

    if (s.eoiOffset == npos)
        result.addFinding(TrailerMissing, Warning, "JPEG EOI marker is missing", n, 0, true, 0.9);
    else if (s.eoiOffset + 2 < n)
        result.addFinding(Truncated, Warning, "trailing bytes after JPEG EOI marker", s.eoiOffset + 2,
                          n - s.eoiOffset - 2, true, 0.85);

    auto needsSample = [&](int32_t category, int32_t severity, const char* text, uint64_t offset, uint64_t length,
                           double confidence) {
        result.addFinding(category, severity, text, offset, length, sampleGiven, confidence);
        if (!sampleGiven)
            result.sampleRequired = true;
    };
    if (s.invalidMarker)
        needsSample(InvalidMarker, Warning, "JPEG header contains an unknown or invalid marker", s.badMarkerOffset, 2,
                    0.86);
    if (hasFixableSegmentLength(s, buffer))
        result.addFinding(StructureInvalid, Warning, "JPEG header segment length or marker stream is invalid",
                          s.badMarkerOffset, 0, true, 0.86);
    else if (s.structureError)
        needsSample(StructureInvalid, Warning, "JPEG header segment length or marker stream is invalid",
                    s.badMarkerOffset, 0, 0.86);
    if (!s.hasFrameHeader)
        needsSample(HeaderDamaged, Warning, "JPEG frame header is missing or damaged", 0, 0, 0.82);
    if (!s.hasQuantTables)
        needsSample(MetadataMissing, Warning, "JPEG DQT quantization tables are missing", 0, 0, 0.8);
    if (!s.hasHuffmanTables)
        needsSample(MetadataMissing, Warning, "JPEG DHT Huffman tables are missing", 0, 0, 0.8);
    // Tables missing altogether are reported above; these are single tables a scan refers to.
    if (s.hasQuantTables && s.undefinedQuantTables != 0)
        needsSample(MetadataMissing, Warning, "JPEG scan uses a quantization table that no DQT segment defines",
                    s.sosOffset, 0, 0.85);
    if (s.hasHuffmanTables && s.undefinedHuffmanTables != 0)
        needsSample(MetadataMissing, Warning, "JPEG scan uses a Huffman table that no DHT segment defines", s.sosOffset,
                    0, 0.8);
    const JpegForeignMetadata foreign = findForeignHeadMetadata(buffer, s);
    if (!foreign.spans.empty())
        result.addFinding(HeaderDamaged, Warning,
                          "JPEG metadata in the damaged start describes another picture (" + foreign.names + "): " +
                              foreign.reason,
                          foreign.spans.front().first, foreign.spans.back().second - foreign.spans.front().first, true,
                          0.85);
    // Damaged pixel data that a decoder would stumble over; no sample brings it back.
    const JpegScanDamage scanDamage = checkJpegScanData(buffer, s);
    if (scanOut != nullptr)
        *scanOut = scanDamage;
    if (scanDamage.found)
        result.addFinding(StructureInvalid, Warning, scanDamage.message, scanDamage.offset, scanDamage.length, false,
                          0.8);
    if (s.sosOffset == npos)
        needsSample(ScanDataMissing, sampleGiven ? Warning : Error, "JPEG SOS scan marker was not found", 0, 0, 0.9);

    result.confidence = result.findings.empty() ? 1.0 : (sampleGiven ? 0.8 : 0.68);
    return result;
}

constexpr std::array<uint8_t, 2> kEoi{0xFF, 0xD9};

uint64_t jpegUserFileEnd(ByteView buffer)
{
    // The main image ends at the first EOI after its scan data: entropy-coded data never holds
    // FF D9, and an EXIF thumbnail's EOI lies in APP1, before the scan. Pictures a multi-picture
    // header lists follow the main one inside the same file and are not another file.
    const JpegMarkerScan s = scanJpegMarkers(buffer);
    if (s.soiOffset != 0 || s.scanDataOffset == npos || findBytes(buffer.first(s.scanDataOffset), "MPF\0") != npos)
        return npos;
    const uint64_t eoi = findBytes(buffer, ByteView(kEoi), s.scanDataOffset);
    return eoi != npos && startsAnotherFile(buffer, eoi + 2) ? eoi + 2 : npos;
}

} // namespace data_repair
