// The strips or tiles of a TIFF's pages as a reader decodes them: LZW (TIFF's own flavour, and
// the old bit order some early writers used), Deflate and PackBits, each bounded by the rows a
// strip or tile holds. Those whose data stops decoding before their rows are full are found, and
// encoded again with the rows that decoded and the rest filled.

#include <zlib.h>

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <vector>

#include "data_repair/checkpoint.h"
#include "core/zlib_inflate.h"
#include "photo/photo_formats.h"

namespace data_repair {

namespace {

constexpr uint16_t kCompressionLzw = 5;
constexpr uint16_t kCompressionDeflate = 8;
constexpr uint16_t kCompressionAdobeDeflate = 32946;
constexpr uint16_t kCompressionPackBits = 32773;

constexpr uint32_t kLzwClear = 256;
constexpr uint32_t kLzwEnd = 257;
constexpr uint32_t kLzwFirst = 258;
constexpr uint32_t kLzwCodes = 4096;

// Pages of a multi-page TIFF checked, at most.
constexpr uint64_t kMostPagesChecked = 1024;

// One page of a baseline strip or tile TIFF: what decoding its strips or tiles needs. Both
// are "strips" below: a tile is a strip of tileLength rows, each tileWidth pixels wide, that
// stands beside others across the picture.
struct StripLayout {
    bool le = true;
    uint64_t ifd = 0;          // where its directory stands
    uint64_t next = 0;         // the next directory's offset, 0 at the chain's end
    // The directory and the strip arrays: bytes no strip may share.
    std::vector<std::pair<uint64_t, uint64_t>> tables;
    uint64_t width = 0;
    uint64_t height = 0;
    uint64_t rowsPerStrip = 0; // a tile's length, when tiled
    uint64_t rowBytes = 0;     // of a strip's (or a tile's) row
    uint16_t compression = 1;
    uint64_t tilesAcross = 0;  // 0 for strips
    uint64_t perPlane = 0;     // strips (or tiles) of one plane: all of them, unless planar
    IfdEntry offsetsEntry;
    IfdEntry countsEntry;
    std::vector<uint32_t> offsets;
    std::vector<uint32_t> counts;

    bool tiled() const { return tilesAcross > 0; }
    // Whether each strip holds one plane's samples (one sample of each of its pixels).
    bool planar() const { return perPlane > 0 && perPlane < offsets.size(); }
    // The rows a strip holds: a tile always holds its whole length, past the picture's foot too.
    uint64_t rowsIn(uint64_t strip) const
    {
        return tiled() ? rowsPerStrip : std::min(rowsPerStrip, height - (strip % perPlane) * rowsPerStrip);
    }
    // The picture's row a strip's first row is.
    uint64_t top(uint64_t strip) const
    {
        return (tiled() ? strip % perPlane / tilesAcross : strip % perPlane) * rowsPerStrip;
    }
    // The rows of a strip that lie in the picture.
    uint64_t rowsShown(uint64_t strip) const { return std::min(rowsIn(strip), height - top(strip)); }
};

bool overlaps(uint64_t a, uint64_t aLength, uint64_t b, uint64_t bLength)
{
    return a < b + bLength && b < a + aLength;
}

// Where an entry's values stand: in its value field, or at the offset the field holds.
uint64_t valuesPos(ByteView t, const IfdEntry& entry, bool le)
{
    return tiffTypeSize(entry.type) * entry.count > 4 ? readU32Ordered(t, entry.fieldPos, le) : entry.fieldPos;
}

// Reads the layout of the directory at `ifd`. False for anything but strips or tiles of 1 to 4
// samples of 1 to 32 bits (all of one size), stored together or in planes, in one of the codings
// decoded here, with every strip within `extent` bytes from the header and clear of the directory
// and its strip arrays, or when the decoded picture is larger than the fill bound lets a file of
// `inputSize` bytes stand for. The next directory's offset is read whatever the layout.
bool readStripLayout(ByteView t, uint64_t ifd, uint64_t inputSize, uint64_t extent, StripLayout& layout)
{
    layout = StripLayout{};
    if (t.size() < 8)
        return false;
    const bool le = t[0] == 'I';
    layout.le = le;
    layout.ifd = ifd;
    if (ifd < 8 || !fits(t, ifd, 2))
        return false;
    const uint64_t entries = readU16Ordered(t, ifd, le);
    if (entries == 0 || !fits(t, ifd + 2, entries * 12))
        return false;
    if (fits(t, ifd + 2 + 12 * entries, 4))
        layout.next = readU32Ordered(t, ifd + 2 + 12 * entries, le);
    uint64_t samples = 1, planar = 1, fillOrder = 1, tileWidth = 0, tileLength = 0;
    bool rowsGiven = false, stripsNamed = false, tilesNamed = false;
    std::vector<uint32_t> bits, values;
    for (uint64_t i = 0; i < entries; ++i) {
        const uint64_t at = ifd + 2 + 12 * i;
        const IfdEntry entry{readU16Ordered(t, at, le), readU16Ordered(t, at + 2, le), readU32Ordered(t, at + 4, le),
                             readU32Ordered(t, at + 8, le), at + 8};
        switch (entry.tag) {
        case 273:
        case 324:
            (entry.tag == 273 ? stripsNamed : tilesNamed) = true;
            layout.offsetsEntry = entry;
            continue;
        case 279:
        case 325:
            layout.countsEntry = entry;
            continue;
        case 258:
            if (!readIfdValues(t, entry, le, 0, bits))
                return false;
            continue;
        case 256: case 257: case 259: case 266: case 277: case 278: case 284: case 322: case 323:
            break;
        default:
            continue;
        }
        if (entry.count != 1 || !readIfdValues(t, entry, le, 0, values))
            return false;
        const uint64_t v = values[0];
        switch (entry.tag) {
        case 256: layout.width = v; break;
        case 257: layout.height = v; break;
        case 259: layout.compression = static_cast<uint16_t>(v); break;
        case 266: fillOrder = v; break;
        case 277: samples = v; break;
        case 278: layout.rowsPerStrip = v; rowsGiven = true; break;
        case 284: planar = v; break;
        case 322: tileWidth = v; break;
        case 323: tileLength = v; break;
        }
    }
    // Strips or tiles, not a mixture of the two.
    if (stripsNamed == tilesNamed || (tilesNamed != (tileWidth > 0)) || (tilesNamed != (tileLength > 0)))
        return false;
    const uint16_t c = layout.compression;
    if (c != kCompressionLzw && c != kCompressionDeflate && c != kCompressionAdobeDeflate && c != kCompressionPackBits)
        return false;
    if (layout.width == 0 || layout.height == 0 || samples < 1 || samples > 4 || fillOrder != 1 ||
        (planar != 1 && planar != 2))
        return false;
    if (bits.empty())
        bits.push_back(1);
    if (bits.size() != 1 && bits.size() != samples)
        return false;
    for (const uint32_t b : bits)
        if (b != bits[0] || (b != 1 && b != 2 && b != 4 && b != 8 && b != 16 && b != 32))
            return false;
    // A row's bits start on a byte: a plane's rows hold one sample a pixel.
    const uint64_t planes = planar == 2 ? samples : 1;
    const uint64_t pixelBits = samples / planes * bits[0];
    uint64_t strips = 0, decoded = 0;
    if (tilesNamed) {
        // Tiles are whole at the picture's right and foot too: what they decode to is larger than
        // the picture, and is what the fill bound is taken on.
        layout.tilesAcross = (layout.width + tileWidth - 1) / tileWidth;
        const uint64_t tilesDown = (layout.height + tileLength - 1) / tileLength;
        layout.rowsPerStrip = tileLength;
        layout.rowBytes = (tileWidth * pixelBits + 7) / 8;
        if (!checkedMul(layout.tilesAcross, tilesDown, layout.perPlane) ||
            !checkedMul(layout.perPlane, planes, strips) || !checkedMul(layout.rowBytes, tileLength, decoded) ||
            !checkedMul(decoded, strips, decoded))
            return false;
    } else {
        if (!rowsGiven || layout.rowsPerStrip == 0 || layout.rowsPerStrip > layout.height)
            layout.rowsPerStrip = layout.height;
        layout.rowBytes = (layout.width * pixelBits + 7) / 8;
        layout.perPlane = (layout.height + layout.rowsPerStrip - 1) / layout.rowsPerStrip;
        if (!checkedMul(layout.perPlane, planes, strips) || !checkedMul(layout.rowBytes, layout.height, decoded) ||
            !checkedMul(decoded, planes, decoded))
            return false;
    }
    if (!fillJustified(inputSize, decoded, layout.width * layout.height))
        return false;
    if (!readIfdValues(t, layout.offsetsEntry, le, 0, layout.offsets) ||
        !readIfdValues(t, layout.countsEntry, le, 0, layout.counts))
        return false;
    if (layout.offsets.size() != strips || layout.counts.size() != strips)
        return false;
    const uint64_t directory = 2 + 12 * entries + 4;
    const uint64_t offsetsAt = valuesPos(t, layout.offsetsEntry, le);
    const uint64_t countsAt = valuesPos(t, layout.countsEntry, le);
    const uint64_t arrayBytes = tiffTypeSize(layout.offsetsEntry.type) * strips;
    const uint64_t countBytes = tiffTypeSize(layout.countsEntry.type) * strips;
    layout.tables = {{ifd, directory}, {offsetsAt, arrayBytes}, {countsAt, countBytes}};
    for (uint64_t k = 0; k < strips; ++k) {
        const uint64_t at = layout.offsets[k], count = layout.counts[k];
        if (count == 0 || at < 8 || at + count > extent)
            return false;
        for (const auto& [from, length] : layout.tables)
            if (overlaps(at, count, from, length))
                return false;
    }
    // Writers give every strip bytes of its own: strips that share bytes are not a layout this
    // check mends (a strip written back in place would overwrite another).
    std::vector<std::pair<uint64_t, uint64_t>> placed;
    placed.reserve(static_cast<size_t>(strips));
    for (uint64_t k = 0; k < strips; ++k)
        placed.emplace_back(layout.offsets[k], layout.counts[k]);
    std::sort(placed.begin(), placed.end());
    for (size_t k = 1; k < placed.size(); ++k)
        if (placed[k - 1].first + placed[k - 1].second > placed[k].first)
            return false;
    return true;
}

// --- decoders: each fills `out` from the front and returns the bytes it wrote before the data
// ended or stopped decoding ---------------------------------------------------------------------

// Where the damage in a strip that fails shows first, as an offset in its decoded bytes; a
// decoder sets it when asked. `children` serves the LZW decoder: the table by (string, byte).
struct DamageProbe {
    uint64_t suspect = npos;
    std::vector<uint16_t> children;
    std::vector<uint32_t> added;
};

// The LZW decoder's table, made once for all the strips of a file: a code's string is its prefix
// code followed by its last byte.
struct LzwTable {
    std::vector<uint16_t> prefix = std::vector<uint16_t>(kLzwCodes);
    std::vector<uint8_t> suffix = std::vector<uint8_t>(kLzwCodes);
    std::vector<uint8_t> first = std::vector<uint8_t>(kLzwCodes);
    std::vector<uint16_t> length = std::vector<uint16_t>(kLzwCodes);
};

// With a probe, the codes are also held to what every TIFF LZW writer does: it extends the
// current string while the table has the longer one, so a code whose string and the next code's
// first byte were already in the table marks data no writer wrote.
uint64_t decodeTiffLzw(ByteView in, ByteBuffer& out, LzwTable& table, DamageProbe* probe = nullptr)
{
    if (probe != nullptr && probe->children.empty())
        probe->children.assign(static_cast<size_t>(kLzwCodes) * 256, 0);
    const auto forget = [probe]() {
        if (probe == nullptr)
            return;
        for (const uint32_t key : probe->added)
            probe->children[key] = 0;
        probe->added.clear();
    };
    forget();
    // Early writers packed the codes from the low bit up and widened them one code later; their
    // streams open with a clear code that reads 00 x1 in that order.
    const bool oldStyle = in.size() >= 2 && in[0] == 0 && (in[1] & 1) != 0;
    // Entries past the single bytes are always written before they are read.
    std::vector<uint16_t>& prefix = table.prefix;
    std::vector<uint8_t>& suffix = table.suffix;
    std::vector<uint8_t>& first = table.first;
    std::vector<uint16_t>& length = table.length;
    for (uint32_t c = 0; c < 256; ++c) {
        suffix[c] = first[c] = static_cast<uint8_t>(c);
        length[c] = 1;
    }
    const uint64_t limit = out.size();
    uint64_t produced = 0, pos = 0;
    uint32_t width = 9, next = kLzwFirst, acc = 0, held = 0;
    int64_t previous = -1;
    uint64_t previousAt = 0; // where the previous code's string starts in the output
    while (produced < limit) {
        checkpointStep(produced, limit);
        while (held < width && pos < in.size()) {
            if (oldStyle)
                acc |= static_cast<uint32_t>(in[pos++]) << held;
            else
                acc = (acc << 8) | in[pos++];
            held += 8;
        }
        if (held < width)
            break; // the data ended before the rows did
        uint32_t code;
        if (oldStyle) {
            code = acc & ((1u << width) - 1);
            acc >>= width;
        } else {
            code = (acc >> (held - width)) & ((1u << width) - 1);
        }
        held -= width;
        if (!oldStyle)
            acc &= (1u << held) - 1;
        if (code == kLzwClear) {
            width = 9;
            next = kLzwFirst;
            previous = -1;
            forget();
            continue;
        }
        if (code == kLzwEnd)
            break;
        if (previous < 0) {
            if (code > 255)
                break;
            previousAt = produced;
            out[produced++] = static_cast<uint8_t>(code);
            previous = code;
            continue;
        }
        // A code one past the table is the previous string followed by its own first byte.
        const bool repeat = code == next;
        if (code > next || (repeat && next >= kLzwCodes))
            break;
        const uint32_t string = repeat ? static_cast<uint32_t>(previous) : code;
        const uint8_t tail = repeat ? first[previous] : first[code];
        if (probe != nullptr && probe->suspect == npos) {
            const uint32_t key = static_cast<uint32_t>(previous) * 256 + tail;
            if (probe->children[key] != 0)
                probe->suspect = previousAt;
            else if (next < kLzwCodes) {
                probe->children[key] = static_cast<uint16_t>(next);
                probe->added.push_back(key);
            }
        }
        const uint64_t size = length[string];
        previousAt = produced;
        uint32_t s = string;
        for (uint64_t i = size; i-- > 0;) {
            if (produced + i < limit)
                out[produced + i] = suffix[s];
            s = prefix[s];
        }
        if (repeat && produced + size < limit)
            out[produced + size] = tail;
        produced = std::min<uint64_t>(limit, produced + size + (repeat ? 1 : 0));
        // A full table takes no more entries until the next clear code; its codes still decode.
        if (next < kLzwCodes) {
            prefix[next] = static_cast<uint16_t>(previous);
            suffix[next] = tail;
            first[next] = first[previous];
            length[next] = static_cast<uint16_t>(length[previous] + 1);
            ++next;
            const uint32_t widen = oldStyle ? (1u << width) : (1u << width) - 1;
            if (next >= widen && width < 12)
                ++width;
        }
        previous = code;
    }
    return produced;
}

// A reader inflates a strip in one call with room for its rows: a stream that ends in that call
// has its checksum tested too, and one that fails it fails the strip though every row came out.
uint64_t decodeDeflate(ByteView in, ByteBuffer& out, bool& failed)
{
    failed = false;
    if (out.empty())
        return 0;
    uint64_t written = 0;
    const InflateOutcome outcome = inflateRanges(in, {{0, in.size()}}, out.size(), [&](const uint8_t* data, uint64_t size) {
        std::copy(data, data + size, out.begin() + static_cast<std::ptrdiff_t>(written));
        written += size;
        return true;
    });
    // Rows beyond the fill bound (an overrun) are no fault of the strip's.
    failed = outcome.state == InflateState::DataError;
    return written;
}

// With a probe and `rowBytes`, a run that crosses from one row into the next marks data no writer
// wrote: writers pack each row by itself.
uint64_t decodePackBits(ByteView in, ByteBuffer& out, DamageProbe* probe = nullptr, uint64_t rowBytes = 0)
{
    const uint64_t limit = out.size(), n = in.size();
    uint64_t produced = 0, pos = 0;
    while (produced < limit && pos < n) {
        checkpointStep(produced, limit);
        const int header = static_cast<int8_t>(in[pos++]);
        if (probe != nullptr && probe->suspect == npos && rowBytes > 0 && header != -128) {
            const uint64_t run = header >= 0 ? static_cast<uint64_t>(header) + 1 : static_cast<uint64_t>(1 - header);
            if (produced / rowBytes != (produced + run - 1) / rowBytes)
                probe->suspect = produced;
        }
        if (header >= 0) {
            const uint64_t run = std::min<uint64_t>({static_cast<uint64_t>(header) + 1, n - pos, limit - produced});
            std::copy_n(in.begin() + static_cast<std::ptrdiff_t>(pos), run,
                        out.begin() + static_cast<std::ptrdiff_t>(produced));
            pos += static_cast<uint64_t>(header) + 1;
            produced += run;
        } else if (header != -128 && pos < n) {
            const uint64_t run = std::min<uint64_t>(static_cast<uint64_t>(1 - header), limit - produced);
            std::fill_n(out.begin() + static_cast<std::ptrdiff_t>(produced), run, in[pos++]);
            produced += run;
        }
    }
    return produced;
}

// The bytes decoded before the data ended or stopped decoding; `failed` when a reader fails the
// strip even so.
uint64_t decodeStrip(uint16_t compression, ByteView in, ByteBuffer& out, bool& failed, LzwTable& table)
{
    failed = false;
    if (compression == kCompressionLzw)
        return decodeTiffLzw(in, out, table);
    if (compression == kCompressionPackBits)
        return decodePackBits(in, out);
    return decodeDeflate(in, out, failed);
}

// --- encoders ----------------------------------------------------------------------------------

// The LZW encoder's table as child codes by (string, byte), made once for all the strips of a
// file; cleared by the entries it was given.
struct LzwChildren {
    std::vector<uint16_t> children = std::vector<uint16_t>(static_cast<size_t>(kLzwCodes) * 256, 0);
    std::vector<uint32_t> added;

    void clear()
    {
        for (const uint32_t key : added)
            children[key] = 0;
        added.clear();
    }
};

// TIFF LZW as libtiff writes it: codes packed from the high bit, widened one code early, a clear
// code when the table is full.
ByteBuffer encodeTiffLzw(ByteView in, LzwChildren& table)
{
    ByteBuffer out;
    uint64_t acc = 0;
    uint32_t held = 0, width = 9, next = kLzwFirst;
    const auto put = [&](uint32_t code) {
        acc = (acc << width) | code;
        held += width;
        while (held >= 8) {
            out.push_back(static_cast<uint8_t>(acc >> (held - 8)));
            held -= 8;
        }
        acc &= (uint64_t{1} << held) - 1;
    };
    table.clear();
    std::vector<uint16_t>& children = table.children;
    std::vector<uint32_t>& added = table.added;
    const auto grow = [&]() {
        if (++next == kLzwCodes - 2) {
            put(kLzwClear);
            table.clear();
            width = 9;
            next = kLzwFirst;
        } else if (next > (1u << width) - 1) {
            ++width;
        }
    };
    put(kLzwClear);
    if (!in.empty()) {
        uint32_t string = in[0];
        for (uint64_t i = 1; i < in.size(); ++i) {
            checkpointStep(i, in.size());
            const uint32_t key = string * 256 + in[i];
            if (children[key] != 0) {
                string = children[key];
                continue;
            }
            put(string);
            children[key] = static_cast<uint16_t>(next);
            added.push_back(key);
            grow();
            string = in[i];
        }
        put(string);
        // The decoder adds an entry after this code too, and may widen before the end code.
        grow();
    }
    put(kLzwEnd);
    if (held > 0)
        out.push_back(static_cast<uint8_t>(acc << (8 - held)));
    return out;
}

bool encodeDeflate(ByteView in, ByteBuffer& out)
{
    uLongf size = compressBound(static_cast<uLong>(in.size()));
    out.assign(size, 0);
    if (compress2(out.data(), &size, in.data(), static_cast<uLong>(in.size()), 6) != Z_OK)
        return false;
    out.resize(size);
    return true;
}

// PackBits row by row, so that no run crosses a row.
ByteBuffer encodePackBits(ByteView in, uint64_t rowBytes)
{
    ByteBuffer out;
    for (uint64_t row = 0; row < in.size(); row += rowBytes) {
        checkpointStep(row, in.size());
        const uint64_t end = std::min<uint64_t>(in.size(), row + rowBytes);
        uint64_t i = row;
        while (i < end) {
            uint64_t run = 1;
            while (i + run < end && run < 128 && in[i + run] == in[i])
                ++run;
            if (run >= 3) {
                out.push_back(static_cast<uint8_t>(static_cast<int8_t>(1 - static_cast<int>(run))));
                out.push_back(in[i]);
                i += run;
                continue;
            }
            // Literal bytes up to the next run of three.
            uint64_t literal = 0;
            while (i + literal < end && literal < 128 &&
                   !(i + literal + 2 < end && in[i + literal] == in[i + literal + 1] &&
                     in[i + literal] == in[i + literal + 2]))
                ++literal;
            literal = std::max<uint64_t>(literal, 1);
            out.push_back(static_cast<uint8_t>(literal - 1));
            out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(i),
                       in.begin() + static_cast<std::ptrdiff_t>(i + literal));
            i += literal;
        }
    }
    return out;
}

bool encodeStrip(uint16_t compression, ByteView rows, uint64_t rowBytes, ByteBuffer& out, LzwChildren& table)
{
    if (compression == kCompressionLzw) {
        out = encodeTiffLzw(rows, table);
        return true;
    }
    if (compression == kCompressionPackBits) {
        out = encodePackBits(rows, rowBytes);
        return true;
    }
    return encodeDeflate(rows, out);
}

// "rows 32 to 47", "row 40", several ranges joined; at most four named.
std::string describeRows(const std::vector<std::pair<uint64_t, uint64_t>>& ranges)
{
    std::string text;
    uint64_t unnamed = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        const auto& [from, to] = ranges[i];
        if (i >= 4) {
            unnamed += to - from + 1;
            continue;
        }
        if (i > 0)
            text += ranges.size() == i + 1 && ranges.size() <= 4 ? " and " : ", ";
        text += from == to ? "row " + std::to_string(from)
                           : "rows " + std::to_string(from) + " to " + std::to_string(to);
    }
    if (unnamed > 0)
        text += " and " + std::to_string(unnamed) + " more rows";
    return text;
}

void putOrdered(ByteBuffer& t, uint64_t at, uint16_t type, uint32_t value, bool le)
{
    if (tiffTypeSize(type) == 2) {
        if (le)
            putLe16(t, at, static_cast<uint16_t>(value));
        else
            putBe16(t, at, static_cast<uint16_t>(value));
    } else {
        putU32Ordered(t, at, value, le);
    }
}

} // namespace

TiffStripCheck checkTiffStrips(ByteView tiff, uint64_t inputSize, uint64_t extent)
{
    TiffStripCheck check;
    if (tiff.size() < 8)
        return check;
    extent = std::max<uint64_t>(extent, tiff.size());
    // The part of a strip that a cut left in the file.
    const auto present = [&](const StripLayout& layout, uint64_t k) {
        const uint64_t at = std::min<uint64_t>(layout.offsets[k], tiff.size());
        return tiff.subspan(static_cast<size_t>(at),
                            static_cast<size_t>(std::min<uint64_t>(layout.counts[k], tiff.size() - at)));
    };
    // Rows joined into ranges once all of a page are known: tiles side by side name the same rows.
    const auto joined = [](std::vector<std::pair<uint64_t, uint64_t>> ranges) {
        std::sort(ranges.begin(), ranges.end());
        std::vector<std::pair<uint64_t, uint64_t>> out;
        for (const auto& range : ranges) {
            if (!out.empty() && range.first <= out.back().second + 1)
                out.back().second = std::max(out.back().second, range.second);
            else
                out.push_back(range);
        }
        return out;
    };
    // What each page lost, in words: the first page's rows as they are, a further page's named.
    std::vector<std::string> lostClauses, uncheckedClauses;
    const auto clause = [&](uint64_t page, const StripLayout& layout,
                            const std::vector<std::pair<uint64_t, uint64_t>>& ranges, const std::string& tail) {
        // A tile's rows are only as wide as the tile, a plane's hold one sample of each pixel:
        // parts of the rows named are lost.
        const std::string rows = std::string(layout.tiled() || layout.planar() ? "parts of " : "") +
                                 describeRows(joined(ranges)) + tail;
        return page == 0 ? rows : "on page " + std::to_string(page + 1) + ", " + rows;
    };
    // The bytes every page checked holds (its strips and tables) as disjoint spans, start to end,
    // so that no strip mended in place writes over another page; each question is a lookup.
    std::map<uint64_t, uint64_t> claimed;
    const auto isClaimed = [&](uint64_t at, uint64_t count) {
        auto it = claimed.lower_bound(at + count);
        return count != 0 && it != claimed.begin() && (--it)->second > at;
    };
    const auto claim = [&](uint64_t at, uint64_t count) {
        if (count == 0)
            return;
        uint64_t end = at + count;
        // Spans it touches become one with it.
        auto it = claimed.upper_bound(at);
        if (it != claimed.begin() && std::prev(it)->second >= at)
            --it;
        while (it != claimed.end() && it->first <= end) {
            at = std::min(at, it->first);
            end = std::max(end, it->second);
            it = claimed.erase(it);
        }
        claimed.emplace(at, end);
    };
    const auto clear = [&](const StripLayout& layout) {
        for (const auto& [at, count] : layout.tables)
            if (isClaimed(at, count))
                return false;
        for (size_t k = 0; k < layout.offsets.size(); ++k)
            if (isClaimed(layout.offsets[k], layout.counts[k]))
                return false;
        return true;
    };
    DamageProbe probe;
    LzwTable table;
    ByteBuffer rows;
    std::vector<uint64_t> visited;
    uint64_t decodedBytes = 0;
    StripLayout layout;
    uint64_t ifd = readU32Ordered(tiff, 4, tiff[0] == 'I');
    for (uint64_t page = 0; ifd != 0 && page < kMostPagesChecked; ++page, ifd = layout.next) {
        // A chain that comes back to a directory ends there.
        if (std::find(visited.begin(), visited.end(), ifd) != visited.end())
            break;
        visited.push_back(ifd);
        // A page laid out otherwise is left as it is; pages from one that shares bytes with a page
        // before it on are not checked.
        const bool read = readStripLayout(tiff, ifd, inputSize, extent, layout);
        if (read && !clear(layout))
            break;
        if (!read)
            continue;
        // The pages' decoding together stays within what the file stands for, as one page's does.
        uint64_t pageBytes = 0;
        for (uint64_t k = 0; k < layout.offsets.size(); ++k)
            pageBytes += layout.rowsIn(k) * layout.rowBytes;
        decodedBytes += pageBytes;
        if (!fillJustified(inputSize, decodedBytes, 0))
            break;
        for (size_t k = 0; k < layout.offsets.size(); ++k)
            claim(layout.offsets[k], layout.counts[k]);
        for (const auto& [at, count] : layout.tables)
            claim(at, count);
        check.checked = true;
        // Each page is a picture of its own: the largest is what the picture bound is taken on.
        check.pixels = std::max(check.pixels, layout.width * layout.height);
        requireWorkingMemory(layout.rowsPerStrip * layout.rowBytes);
        std::vector<std::pair<uint64_t, uint64_t>> lost, unchecked;
        for (uint64_t k = 0; k < layout.offsets.size(); ++k) {
            const uint64_t expected = layout.rowsIn(k) * layout.rowBytes;
            rows.resize(static_cast<size_t>(expected));
            bool failed = false;
            const uint64_t produced = decodeStrip(layout.compression, present(layout, k), rows, failed, table);
            if (produced >= expected && !failed) {
                check.rowsKept += layout.rowsShown(k);
                continue;
            }
            // The rows kept end where the decoded data first shows the damage, when it shows
            // before the decoder stopped.
            uint64_t good = produced;
            if (layout.compression == kCompressionLzw || layout.compression == kCompressionPackBits) {
                const ByteView data = present(layout, k);
                probe.suspect = npos;
                if (layout.compression == kCompressionLzw)
                    decodeTiffLzw(data, rows, table, &probe);
                else
                    decodePackBits(data, rows, &probe, layout.rowBytes);
                good = std::min(good, probe.suspect);
            }
            const uint64_t kept = std::min(good / layout.rowBytes, layout.rowsIn(k));
            const uint64_t shown = layout.rowsShown(k);
            check.rowsKept += std::min(kept, shown);
            if (check.damaged.empty())
                check.firstDamage = layout.offsets[k];
            check.damaged.push_back({k, kept, ifd});
            check.lostBytes += (layout.rowsIn(k) - kept) * layout.rowBytes;
            const uint64_t top = layout.top(k);
            if (kept < shown)
                lost.emplace_back(top + kept, top + shown - 1);
            else
                unchecked.emplace_back(top, top + shown - 1);
        }
        if (!lost.empty())
            lostClauses.push_back(clause(page, layout, lost, " could not be read"));
        if (!unchecked.empty())
            uncheckedClauses.push_back(clause(page, layout, unchecked,
                                              std::string(" decode, but their ") + (layout.tiled() ? "tile" : "strip") +
                                                  " data fails its checksum"));
    }
    const std::vector<std::string>& named = lostClauses.empty() ? uncheckedClauses : lostClauses;
    for (size_t i = 0; i < named.size(); ++i)
        check.lostRows += (i > 0 ? "; " : "") + named[i];
    return check;
}

std::string mendTiffStrips(ByteBuffer& tiff, const TiffStripCheck& check)
{
    StripLayout layout;
    ByteBuffer rows, encoded;
    LzwTable table;
    LzwChildren children;
    for (const TiffStripLoss& loss : check.damaged) {
        if (layout.offsets.empty() || layout.ifd != loss.ifd) {
            if (!readStripLayout(tiff, loss.ifd, std::numeric_limits<uint64_t>::max() / kFillPerInputByte, tiff.size(),
                                 layout))
                return "TIFF strip table could not be read again";
        }
        const bool le = layout.le;
        const uint64_t offsetsAt = valuesPos(tiff, layout.offsetsEntry, le);
        const uint64_t countsAt = valuesPos(tiff, layout.countsEntry, le);
        const uint64_t offsetWidth = tiffTypeSize(layout.offsetsEntry.type);
        const uint64_t countWidth = tiffTypeSize(layout.countsEntry.type);
        const uint64_t offsetLimit = offsetWidth == 2 ? 0xFFFFu : 0xFFFFFFFFu;
        const uint64_t countLimit = countWidth == 2 ? 0xFFFFu : 0xFFFFFFFFu;
        const uint64_t k = loss.strip;
        if (k >= layout.offsets.size())
            return "TIFF strip table changed while it was mended";
        const uint64_t expected = layout.rowsIn(k) * layout.rowBytes;
        requireWorkingMemory(expected);
        rows.assign(static_cast<size_t>(expected), 0);
        bool failed = false;
        decodeStrip(layout.compression, ByteView(tiff).subspan(layout.offsets[k], layout.counts[k]), rows, failed, table);
        // The rows after the damage are filled flat, as the rows of a damaged PNG are.
        std::fill(rows.begin() + static_cast<std::ptrdiff_t>(loss.rowsKept * layout.rowBytes), rows.end(), 0);
        if (!encodeStrip(layout.compression, rows, layout.rowBytes, encoded, children))
            return "TIFF strip " + std::to_string(k) + " could not be encoded again";
        if (encoded.size() > countLimit)
            return "TIFF strip " + std::to_string(k) + " encoded again is larger than its byte count field holds";
        uint64_t at = layout.offsets[k];
        if (encoded.size() > layout.counts[k]) {
            // It no longer fits its old place: it goes at the end of the file.
            at = tiff.size() + (tiff.size() & 1);
            if (at + encoded.size() > offsetLimit)
                return "TIFF strip " + std::to_string(k) + " encoded again lies past what the strip offset field can point at";
            requireWorkingMemory(at + encoded.size());
            tiff.resize(static_cast<size_t>(at), 0);
            tiff.insert(tiff.end(), encoded.begin(), encoded.end());
        } else {
            std::copy(encoded.begin(), encoded.end(), tiff.begin() + static_cast<std::ptrdiff_t>(at));
        }
        putOrdered(tiff, offsetsAt + offsetWidth * k, layout.offsetsEntry.type, static_cast<uint32_t>(at), le);
        putOrdered(tiff, countsAt + countWidth * k, layout.countsEntry.type, static_cast<uint32_t>(encoded.size()), le);
        layout.offsets[k] = static_cast<uint32_t>(at);
        layout.counts[k] = static_cast<uint32_t>(encoded.size());
    }
    return {};
}

} // namespace data_repair
