#pragma once

// What the H.264 and HEVC parameter sets and slice headers tell a walk over the pictures of a
// recording: which picture parameter sets exist, how pictures are numbered and ordered, and the
// frame rate a stream states. Parameter sets come as an avcC/hvcC payload (the sample entry's
// decoder configuration) or as NAL unit payloads; every read stays inside the bytes given, reading
// zeros past them and then failing.

#include <bitset>
#include <cstdint>

#include "data_repair/byte_buffer.h"

namespace data_repair {

// What the picture order of H.264 slices needs from the sequence parameter set.
struct AvcOrder {
    bool valid = false;       // picture order count type 0: orders can be read from slices
    bool headerValid = false; // frame numbers and the picture size are known
    std::bitset<256> pictureSets; // ids of the picture parameter sets the configuration holds
    uint32_t picSizeInMbs = 0;
    bool separateColourPlane = false;
    bool frameMbsOnly = true;
    uint32_t frameNumBits = 0;
    uint32_t pocType = 0;
    uint32_t pocLsbBits = 0;
};

// What the picture order of HEVC slices needs from the sequence and picture parameter sets.
struct HevcOrder {
    bool valid = false;
    bool separateColourPlane = false;
    bool outputFlagPresent = false;
    uint32_t extraSliceHeaderBits = 0;
    uint32_t pocLsbBits = 0;
    std::bitset<64> pictureSets; // ids of the picture parameter sets the configuration holds
};

// The first fields of a slice header, as far as the parameter sets let them be read.
struct SliceHeader {
    bool ok = false;
    bool first = false; // the first slice (segment) of its picture
    uint32_t sliceType = 0;
    uint32_t pictureSet = 0;
    uint32_t firstMb = 0;
    uint32_t frameNum = 0;
    int64_t pocLsb = -1; // picture order count lsb, -1 when not read
};

// From an avcC / hvcC payload.
AvcOrder readAvcOrder(ByteView config);
HevcOrder readHevcOrder(ByteView config);

// The slice header of the NAL unit at `p` (`size` bytes with its length field of `m` bytes).
SliceHeader readAvcSlice(ByteView bytes, uint64_t p, uint64_t size, uint32_t m, const AvcOrder& order, bool idr);
// The slice segment header of an HEVC slice; only first segments are read past the parameter set.
SliceHeader readHevcSlice(ByteView bytes, uint64_t p, uint64_t size, uint32_t m, uint32_t type, const HevcOrder& order);

// Pictures a second as the timing of an H.264 sequence parameter set (its NAL unit payload at
// [from, to)) states them; 0 when it states none.
double avcFrameRate(ByteView bytes, uint64_t from, uint64_t to);
// The same from an HEVC video parameter set.
double hevcFrameRate(ByteView bytes, uint64_t from, uint64_t to);
// The same from the VUI of an HEVC sequence parameter set.
double hevcSequenceFrameRate(ByteView bytes, uint64_t from, uint64_t to);

// True for the pictures later ones count their order from: H.264 reference pictures; HEVC
// pictures of temporal layer 0 that are not leading or sub-layer non-reference pictures.
// `header` is the position of the unit's NAL header.
bool anchorsOrder(ByteView bytes, uint64_t header, uint32_t type, bool hevc);

} // namespace data_repair
