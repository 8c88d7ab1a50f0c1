#pragma once

// JPEG entropy coding: canonical Huffman tables, and the entropy-coded bits read and written as
// decoders and encoders do (stuffed bytes, markers, padding). Shared by the scan check and the
// scan completion.

#include <array>
#include <cstdint>

#include "photo/photo_formats.h"

namespace data_repair::jpeg {

// A canonical Huffman table, decoded code length by code length.
struct HuffmanTable {
    bool defined = false;
    std::array<int32_t, 17> maxCode{};    // largest code of each length, -1 when none
    std::array<int32_t, 17> valueIndex{}; // index of the first value of each length, minus its code
    std::array<uint8_t, 256> values{};
    std::array<uint16_t, 256> codeOf{};
    std::array<uint8_t, 256> lengthOf{}; // 0: the symbol has no code

    // The table whose class and number byte sits at pos: 16 counts, then the values.
    bool read(ByteView b, uint64_t pos, uint64_t end, uint64_t& next);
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
    // The bits left unread in the current byte are all ones, as an encoder pads the last byte.
    bool restIsPadding() const
    {
        const uint32_t mask = (1u << bitsLeft_) - 1;
        return (current_ & mask) == mask;
    }
    // Drops the bits left in the current byte; the next read starts at the next byte.
    void align() { bitsLeft_ = 0; }
    // Where the bits read so far end: the data before `at` is read whole, and `count` bits
    // (`bits`, low aligned) of the byte at `at` are read too.
    uint64_t readUpTo(uint32_t& bits, int& count) const
    {
        if (bitsLeft_ == 0) {
            bits = 0;
            count = 0;
            return pos_;
        }
        count = 8 - bitsLeft_;
        bits = static_cast<uint32_t>(current_ >> bitsLeft_);
        return currentAt_;
    }
    // Once the data has run out: the zero bits read in its place (the data before position() is
    // read whole).
    uint64_t fillBitsRead() const { return fillBytes_ * 8 - static_cast<uint64_t>(bitsLeft_); }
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
        fillBytes_ = 0;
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
        if (markerHit_ || ended_ || pos_ >= end_) {
            exhausted_ = true;
            ++fillBytes_;
            return 0;
        }
        const uint8_t c = b_[pos_];
        currentAt_ = pos_;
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
        if (q >= end_) { // the data ends on FF: half a stuffed byte or marker, not data
            ended_ = true;
            exhausted_ = true;
            ++fillBytes_;
            return 0;
        }
        pos_ = q - 1; // the marker's FF
        markerHit_ = true;
        exhausted_ = true;
        ++fillBytes_;
        return 0;
    }

    ByteView b_;
    uint64_t pos_;
    uint64_t currentAt_ = 0;
    uint64_t end_;
    uint64_t fillBytes_ = 0; // zero bytes fed in place of data since the last marker taken
    bool ended_ = false;
    uint8_t current_ = 0;
    int bitsLeft_ = 0;
    bool markerHit_ = false;
    bool exhausted_ = false;
};

inline int decodeSymbol(BitReader& in, const HuffmanTable& table)
{
    int32_t code = 0;
    for (int length = 1; length <= 16; ++length) {
        code = (code << 1) | in.bit();
        if (table.maxCode[length] >= 0 && code <= table.maxCode[length])
            return table.values[static_cast<size_t>(code + table.valueIndex[length])];
    }
    return -1;
}

// Entropy-coded bits written as an encoder writes them: FF is followed by a stuffed 00, and a
// byte is finished with 1 bits.
class BitWriter {
public:
    explicit BitWriter(ByteBuffer& out) : out_(out) {}
    void put(uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i) {
            acc_ = static_cast<uint8_t>((acc_ << 1) | ((code >> i) & 1));
            if (++count_ == 8) {
                out_.push_back(acc_);
                if (acc_ == 0xFF)
                    out_.push_back(0x00);
                acc_ = 0;
                count_ = 0;
            }
        }
    }
    void finishByte()
    {
        if (count_ != 0)
            put((1u << (8 - count_)) - 1, 8 - count_);
    }

private:
    ByteBuffer& out_;
    uint8_t acc_ = 0;
    int count_ = 0;
};

// The DC code of a flat block: the difference that takes the component's DC value `dc` back to 0,
// as decoders show a block whose data is lost, or 0 where the table has no code for it. False
// when the table cannot code even a difference of 0.
bool putFlatDc(BitWriter& out, const HuffmanTable& table, int32_t& dc);

// Follows one block of an AC scan of the band [ss, se]: a first scan, or a refinement with its
// correction bits for the coefficients `nonzero` (bit k: zig-zag index k) already holds, to which
// the coefficients it adds are added. `eobrun`: the blocks of the end-of-band run still to come.
// False at a code no table defines or a coefficient outside the band.
bool readAcBlock(BitReader& in, const HuffmanTable& table, int ss, int se, bool refine, uint64_t& nonzero,
                 uint64_t& eobrun);

} // namespace data_repair::jpeg
