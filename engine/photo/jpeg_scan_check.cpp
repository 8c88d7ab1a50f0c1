// JPEG entropy-coded data check: decodes the Huffman data of the first scan of a sequential
// JPEG (no pixels are reconstructed, only the codes are followed) to find data that a decoder
// would stumble over: a code no table defines, restart markers out of sequence, or blocks that
// end long before the data does (a stretch overwritten in the middle throws the decoder off).

#include <algorithm>
#include <array>

#include "data_repair/checkpoint.h"
#include "photo/photo_formats.h"

namespace data_repair {

namespace {

// A canonical Huffman table, decoded code length by code length.
struct HuffmanTable {
    bool defined = false;
    std::array<int32_t, 17> maxCode{};    // largest code of each length, -1 when none
    std::array<int32_t, 17> valueIndex{}; // index of the first value of each length, minus its code
    std::array<uint8_t, 256> values{};

    // The table whose class and number byte sits at pos: 16 counts, then the values.
    bool read(ByteView b, uint64_t pos, uint64_t end, uint64_t& next)
    {
        if (pos + 17 > end)
            return false;
        uint64_t total = 0;
        for (int i = 1; i <= 16; ++i)
            total += b[pos + i];
        if (total > 256 || pos + 17 + total > end)
            return false;
        int32_t code = 0;
        int32_t index = 0;
        for (int length = 1; length <= 16; ++length) {
            const int32_t count = b[pos + length];
            if (count == 0) {
                maxCode[length] = -1;
            } else {
                valueIndex[length] = index - code;
                code += count;
                index += count;
                maxCode[length] = code - 1;
            }
            code <<= 1;
        }
        for (uint64_t i = 0; i < total; ++i)
            values[i] = b[pos + 17 + i];
        defined = true;
        next = pos + 17 + total;
        return true;
    }
};

// Reads entropy-coded bits: FF 00 stands for FF; any other marker ends the data (the caller
// looks at it), after which only zero bits come, as decoders feed them.
class BitReader {
public:
    BitReader(ByteView b, uint64_t pos, uint64_t end) : b_(b), pos_(pos), end_(end) {}

    int bit()
    {
        if (bitsLeft_ == 0) {
            current_ = nextByte();
            bitsLeft_ = 8;
        }
        --bitsLeft_;
        return (current_ >> bitsLeft_) & 1;
    }
    uint32_t bits(int count)
    {
        uint32_t v = 0;
        for (int i = 0; i < count; ++i)
            v = (v << 1) | static_cast<uint32_t>(bit());
        return v;
    }
    // Drops the bits left in the current byte; the next read starts at the next byte.
    void align() { bitsLeft_ = 0; }
    bool atMarker() const { return markerHit_; }
    uint64_t position() const { return pos_; }
    bool exhausted() const { return exhausted_; }
    // The marker the data stopped at: steps over it, so reading goes on behind a restart marker.
    uint8_t takeMarker()
    {
        if (!markerHit_)
            return 0;
        markerHit_ = false;
        exhausted_ = false;
        const uint8_t m = b_[pos_ + 1];
        pos_ += 2;
        bitsLeft_ = 0;
        return m;
    }
    // Moves to the next marker, which takeMarker then reads; returns the bytes passed over.
    uint64_t skipToMarker()
    {
        const uint64_t extra = bytesBeforeMarker();
        pos_ += extra;
        bitsLeft_ = 0;
        markerHit_ = pos_ + 1 < end_;
        exhausted_ = markerHit_;
        return extra;
    }
    // Where the next marker starts, from the current position: the bytes skipped before it.
    uint64_t bytesBeforeMarker() const
    {
        uint64_t p = pos_;
        while (p + 1 < end_) {
            if (b_[p] == 0xFF && b_[p + 1] != 0x00 && b_[p + 1] != 0xFF)
                return p - pos_;
            p += (b_[p] == 0xFF && b_[p + 1] == 0x00) ? 2 : 1;
        }
        return end_ - pos_;
    }

private:
    uint8_t nextByte()
    {
        if (markerHit_ || pos_ >= end_) {
            exhausted_ = true;
            return 0;
        }
        const uint8_t c = b_[pos_];
        if (c != 0xFF) {
            ++pos_;
            return c;
        }
        uint64_t q = pos_ + 1;
        while (q < end_ && b_[q] == 0xFF) // fill bytes before a marker code
            ++q;
        if (q < end_ && b_[q] == 0x00) {
            pos_ = q + 1;
            return 0xFF;
        }
        pos_ = q - 1; // the marker's FF
        markerHit_ = true;
        exhausted_ = true;
        return 0;
    }

    ByteView b_;
    uint64_t pos_;
    uint64_t end_;
    uint8_t current_ = 0;
    int bitsLeft_ = 0;
    bool markerHit_ = false;
    bool exhausted_ = false;
};

int decodeSymbol(BitReader& in, const HuffmanTable& t)
{
    int32_t code = 0;
    for (int length = 1; length <= 16; ++length) {
        code = (code << 1) | in.bit();
        if (t.maxCode[length] >= 0 && code <= t.maxCode[length])
            return t.values[static_cast<size_t>(code + t.valueIndex[length])];
    }
    return -1;
}

struct Component {
    uint8_t id = 0;
    uint8_t h = 1;
    uint8_t v = 1;
    uint8_t dc = 0;
    uint8_t ac = 0;
};

// Blocks that end this many bytes or more before the data does are not the file as written:
// an encoder pads only the last byte.
constexpr uint64_t kExtraneousLimit = 16;
constexpr uint64_t kCheckedScanBytes = 64ull << 20;
constexpr const char* kBadCode = "JPEG scan data holds a code that no Huffman table defines";

} // namespace

JpegScanDamage checkJpegScanData(ByteView b, const JpegMarkerScan& s)
{
    JpegScanDamage damage;
    if (s.sosOffset == npos || s.scanDataOffset == npos || s.soiOffset == npos || s.structureError || s.invalidMarker ||
        s.undefinedHuffmanTables != 0)
        return damage;
    const uint64_t n = b.size();
    std::array<HuffmanTable, 8> tables{}; // DC 0..3, AC 0..3
    std::array<Component, 4> frame{};
    int frameComponents = 0;
    uint32_t width = 0, height = 0;
    uint64_t restartInterval = 0;
    bool sequentialHuffman = false;

    // The header segments up to the first scan, as the marker walk has found them whole.
    for (uint64_t pos = s.soiOffset + 2; pos + 4 <= s.sosOffset;) {
        if (b[pos] != 0xFF) {
            ++pos;
            continue;
        }
        const uint8_t m = b[pos + 1];
        if (m == 0xFF || m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
            pos += m == 0xFF ? 1 : 2;
            continue;
        }
        const uint64_t length = readBe16(b, pos + 2);
        if (length < 2 || !fitsIn(n, pos, length + 2))
            return damage;
        const uint64_t end = pos + 2 + length;
        if (m == 0xC4) {
            for (uint64_t p = pos + 4; p < end;) {
                const uint8_t tcTh = b[p];
                if ((tcTh >> 4) > 1 || (tcTh & 15) > 3)
                    return damage;
                uint64_t next = 0;
                if (!tables[(tcTh >> 4) * 4 + (tcTh & 15)].read(b, p, end, next))
                    return damage;
                p = next;
            }
        } else if (m == 0xDD && length >= 4) {
            restartInterval = readBe16(b, pos + 4);
        } else if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            sequentialHuffman = (m == 0xC0 || m == 0xC1) && length >= 8;
            if (!sequentialHuffman)
                return damage;
            height = readBe16(b, pos + 5);
            width = readBe16(b, pos + 7);
            frameComponents = b[pos + 9];
            if (frameComponents < 1 || frameComponents > 4 || length < 8 + 3ull * frameComponents)
                return damage;
            for (int i = 0; i < frameComponents; ++i) {
                frame[i].id = b[pos + 10 + 3 * i];
                frame[i].h = static_cast<uint8_t>(b[pos + 11 + 3 * i] >> 4);
                frame[i].v = static_cast<uint8_t>(b[pos + 11 + 3 * i] & 15);
                if (frame[i].h < 1 || frame[i].h > 4 || frame[i].v < 1 || frame[i].v > 4)
                    return damage;
            }
        }
        pos = end;
    }
    if (!sequentialHuffman || width == 0 || height == 0)
        return damage;

    // The scan header: which components, with which tables.
    const uint64_t sos = s.sosOffset;
    if (sos + 5 > s.scanDataOffset)
        return damage;
    const uint64_t count = b[sos + 4];
    if (count < 1 || count > 4 || sos + 5 + 2 * count > s.scanDataOffset)
        return damage;
    std::array<Component, 4> scan{};
    uint32_t hMax = 1, vMax = 1;
    for (int i = 0; i < frameComponents; ++i) {
        hMax = std::max<uint32_t>(hMax, frame[i].h);
        vMax = std::max<uint32_t>(vMax, frame[i].v);
    }
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t id = b[sos + 5 + 2 * i];
        const uint8_t tdTa = b[sos + 6 + 2 * i];
        bool found = false;
        for (int c = 0; c < frameComponents && !found; ++c)
            if (frame[c].id == id) {
                scan[i] = frame[c];
                found = true;
            }
        scan[i].dc = static_cast<uint8_t>(tdTa >> 4);
        scan[i].ac = static_cast<uint8_t>(tdTa & 15);
        if (!found || scan[i].dc > 3 || scan[i].ac > 3 || !tables[scan[i].dc].defined ||
            !tables[4 + scan[i].ac].defined)
            return damage;
    }
    // MCUs of the scan: one block each for a single component, else the frame's sampling grid.
    uint64_t mcus = 0;
    if (count == 1) {
        const uint64_t w = (static_cast<uint64_t>(width) * scan[0].h + hMax - 1) / hMax;
        const uint64_t h = (static_cast<uint64_t>(height) * scan[0].v + vMax - 1) / vMax;
        mcus = ((w + 7) / 8) * ((h + 7) / 8);
        scan[0].h = scan[0].v = 1;
    } else {
        mcus = ((width + 8 * hMax - 1) / (8 * hMax)) * static_cast<uint64_t>((height + 8 * vMax - 1) / (8 * vMax));
    }

    // The end marker lies inside the range, so the data's last marker is found as one.
    const uint64_t end = s.eoiOffset == npos ? n : std::min(n, s.eoiOffset + 2);
    BitReader in(b, s.scanDataOffset, end);
    uint8_t expectedRestart = 0;
    for (uint64_t mcu = 0; mcu < mcus; ++mcu) {
        checkpointStep(mcu, mcus);
        // The check costs time by the data it reads: a very large scan is followed only so far.
        if (in.position() - s.scanDataOffset > kCheckedScanBytes)
            return damage;
        if (restartInterval != 0 && mcu != 0 && mcu % restartInterval == 0) {
            // The interval's blocks end on a byte boundary (the rest of the byte is padding), and
            // the next restart marker follows at once.
            in.align();
            const uint64_t at = in.position();
            if (in.skipToMarker() >= kExtraneousLimit)
                return {true, at, in.position() - at, "JPEG scan data continues past the blocks of a restart interval"};
            const uint64_t markerAt = in.position();
            if (in.takeMarker() != 0xD0 + expectedRestart)
                return {true, markerAt, 2, "JPEG restart markers in the scan data are out of sequence"};
            expectedRestart = static_cast<uint8_t>((expectedRestart + 1) & 7);
        }
        for (uint64_t c = 0; c < count; ++c) {
            const int blocks = scan[c].h * scan[c].v;
            for (int k = 0; k < blocks; ++k) {
                const uint64_t at = in.position();
                const int dc = decodeSymbol(in, tables[scan[c].dc]);
                if (dc < 0 || dc > 16)
                    return {true, at, 0, kBadCode};
                in.bits(dc);
                for (int i = 1; i < 64;) {
                    const int rs = decodeSymbol(in, tables[4 + scan[c].ac]);
                    if (rs < 0)
                        return {true, in.position(), 0, kBadCode};
                    const int run = rs >> 4, size = rs & 15;
                    if (size == 0) {
                        if (run != 15)
                            break;
                        i += 16;
                    } else {
                        i += run;
                        in.bits(size);
                        ++i;
                    }
                    if (i > 64)
                        return {true, in.position(), 0, kBadCode};
                }
            }
        }
        if (in.exhausted()) {
            // Data that runs out at the end of the file is a cut file, which the end marker's
            // finding names; data that runs into a marker has lost bits in the middle.
            if (!in.atMarker())
                return damage;
            const bool restartDue = restartInterval != 0 && (mcu + 1) % restartInterval == 0 && mcu + 1 < mcus;
            if (!restartDue)
                return {true, in.position(), 0, "JPEG scan data ends before the image's last block"};
        }
    }
    // Every block is decoded: what follows up to the next marker is data no decoder reads.
    in.align();
    const uint64_t at = in.position();
    const uint64_t extra = in.bytesBeforeMarker();
    if (!in.atMarker() && extra >= kExtraneousLimit)
        return {true, at, extra, "JPEG scan data continues past the image's last block"};
    return damage;
}

} // namespace data_repair
