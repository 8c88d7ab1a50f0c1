/*
 * Checks and classifies H.264 and HEVC NAL units stored behind big-endian length fields.
 * NalReader::read checks one unit's length and header bits, then marks it as VCL, sync, an
 * access-unit opener or the first slice of a picture. readNalLength builds the length that both
 * read and nalUnitsFill use. nalUnitsFill walks a range unit by unit, spending a step budget sized
 * by nalWalkBudget.
 */
#include "media/nal_units.h"

#include <algorithm>

namespace data_repair {

bool NalReader::read(uint64_t p, NalUnit& unit) const
{
    // At least one byte must follow the length field.
    if (p >= end_ || end_ - p <= m_)
        return false;
    const uint64_t length = readNalLength(bytes_, p, m_);
    const uint64_t header = hevc_ ? 2 : 1;
    // The unit must hold its whole header and end at or before end_.
    if (length < header || length > end_ - p - m_)
        return false;
    const uint8_t h0 = readU8(bytes_, p + m_);
    if (h0 & 0x80)
        return false; // forbidden_zero_bit
    unit.size = m_ + length;
    if (hevc_) {
        const uint8_t h1 = readU8(bytes_, p + m_ + 1);
        unit.type = (h0 >> 1) & 0x3F;
        // nuh_layer_id spans the low bit of h0 and the top five bits of h1; the low three bits of
        // h1 are temporal_id_plus1, which is never 0.
        const uint32_t layer = ((h0 & 1u) << 5) | (h1 >> 3);
        if (layer != 0 || (h1 & 7) == 0)
            return false;
        if ((unit.type >= 10 && unit.type <= 15) || (unit.type >= 22 && unit.type <= 31) || unit.type >= 41)
            return false;
        unit.vcl = unit.type < 32;
        unit.sync = unit.type >= 16 && unit.type <= 21;
        unit.startsUnit = (unit.type >= 32 && unit.type <= 35) || unit.type == 39;
        // first_slice_segment_in_pic_flag is the top bit of the byte after the two-byte header.
        unit.firstInPicture = unit.vcl && length > 2 && (readU8(bytes_, p + m_ + 2) & 0x80) != 0;
    } else {
        unit.type = h0 & 0x1F;
        // Data partitions, auxiliary and extension slices never reach an MP4 recording.
        if (unit.type == 0 || (unit.type >= 2 && unit.type <= 4) || unit.type == 13 || unit.type > 12)
            return false;
        if ((unit.type == 5 || (unit.type >= 7 && unit.type <= 8)) && (h0 & 0x60) == 0)
            return false; // IDR pictures and parameter sets are always references
        unit.vcl = unit.type == 1 || unit.type == 5;
        unit.sync = unit.type == 5;
        unit.startsUnit = unit.type >= 6 && unit.type <= 9;
        // first_mb_in_slice is ue(v): a leading 1 bit codes 0, the start of a picture.
        unit.firstInPicture = unit.vcl && length > 1 && (readU8(bytes_, p + m_ + 1) & 0x80) != 0;
    }
    return true;
}

uint64_t readNalLength(ByteView bytes, uint64_t pos, uint32_t lengthSize)
{
    uint64_t length = 0;
    for (uint32_t i = 0; i < lengthSize; ++i)
        length = (length << 8) | readU8(bytes, pos + i);
    return length;
}

int64_t nalWalkBudget(uint64_t inputSize)
{
    // Capping at 2^60 keeps the multiply by 4 inside int64; a 1 MiB input gets 4 × 1048576 +
    // 1048576 = 5242880 steps.
    return static_cast<int64_t>(std::min<uint64_t>(inputSize, 1ull << 60)) * 4 + (1 << 20);
}

bool nalUnitsFill(InputWindow& media, uint64_t from, uint64_t to, uint32_t lengthSize, int64_t& budget)
{
    for (uint64_t p = from; p < to;) {
        if (--budget < 0 || to - p < lengthSize)
            return false;
        const uint64_t length = readNalLength(media.view(p, lengthSize), 0, lengthSize);
        // A zero length would not advance p.
        if (length == 0 || length > to - p - lengthSize)
            return false;
        p += lengthSize + length;
    }
    return true;
}

} // namespace data_repair
