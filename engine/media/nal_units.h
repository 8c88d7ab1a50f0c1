#pragma once

// H.264 and HEVC NAL units as ISO base media stores them: each behind a big-endian length field
// of 1, 2 or 4 bytes (the sample entry's avcC/hvcC says which), no start codes.

#include <cstdint>

#include "data_repair/byte_buffer.h"

namespace data_repair {

// One unit as NalReader finds it: its size and what its header says.
struct NalUnit {
    uint64_t size = 0; // with its length field
    uint32_t type = 0;
    bool vcl = false;
    bool firstInPicture = false;
    bool sync = false;
    bool startsUnit = false; // a non-VCL unit that opens an access unit (delimiter, parameter set, SEI)
};

// Reads the units of [.., end) one at a time, refusing what an MP4 recording never holds.
class NalReader {
public:
    NalReader(ByteView bytes, uint64_t end, uint32_t lengthSize, bool hevc)
        : bytes_(bytes), end_(end), m_(lengthSize), hevc_(hevc)
    {}

    // The unit at `p`, or false when the bytes there cannot be one.
    bool read(uint64_t p, NalUnit& unit) const;

private:
    ByteView bytes_;
    uint64_t end_;
    uint32_t m_;
    bool hevc_;
};

} // namespace data_repair
