#pragma once

// H.264 and HEVC NAL units as ISO base media stores them: each behind a big-endian length field
// of 1, 2 or 4 bytes (the sample entry's avcC/hvcC says which), no start codes.

#include <cstdint>

#include "data_repair/byte_buffer.h"
#include "data_repair/file_access.h"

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

// The length field of `lengthSize` bytes at `pos` (zeros past the end of `bytes`).
uint64_t readNalLength(ByteView bytes, uint64_t pos, uint32_t lengthSize);

// The walks below read each length field through a window of this size: most pictures hold one
// unit and are far longer, so one read per picture brings in one page, not the whole file (nor
// the mapping's pages around it, which on some systems cost several times reading them). Several
// short units of a picture, or several short pictures, still share one read.
inline constexpr uint64_t kNalWindow = 4 * 1024;

// The steps a walk over the NAL units of an input of `inputSize` bytes may take, shared by all
// its samples: overlapping or repeated sample ranges cannot make it worse than a few passes.
int64_t nalWalkBudget(uint64_t inputSize);

// True when whole units with length fields of `lengthSize` bytes fill [from, to) of the input
// exactly (an empty range holds none and is filled). Every unit takes one step of `budget`; a
// walk that runs out stops with false and `budget` below 0.
bool nalUnitsFill(InputWindow& media, uint64_t from, uint64_t to, uint32_t lengthSize, int64_t& budget);

} // namespace data_repair
