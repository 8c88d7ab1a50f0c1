#pragma once

// JPEG scan headers: the frame, the tables and restart interval in force, and a scan's header, read
// into the layout its entropy-coded data is decoded by; where a scan's data begins and ends; and
// one MCU's codes followed by that layout.

#include <array>
#include <cstdint>

#include "photo/jpeg_entropy.h"
#include "photo/photo_formats.h"

namespace data_repair::jpeg {

// A component of the frame: its id and sampling, and in a scan the tables it is coded with.
struct Component {
    uint8_t id = 0;
    uint8_t h = 1;
    uint8_t v = 1;
    uint8_t dc = 0;
    uint8_t ac = 0;
};

// Blocks that end this many bytes or more before the data does are not the file as written:
// an encoder pads only the last byte.
inline constexpr uint64_t kExtraneousLimit = 16;
// A scan's data is followed this far at most: the work grows with the data read.
inline constexpr uint64_t kCheckedScanBytes = 64ull << 20;

// What the header segments before a scan set: the tables, the restart interval and the frame.
struct FrameHeader {
    std::array<HuffmanTable, 8> tables{}; // DC 0..3, AC 0..3
    std::array<Component, 4> frame{};
    int frameComponents = 0;
    uint32_t width = 0, height = 0, hMax = 1, vMax = 1;
    uint64_t restartInterval = 0;
};

// Reads a table or restart segment between scans (or before the first); false when it does not parse.
bool readTablesSegment(ByteView b, uint64_t pos, uint64_t end, FrameHeader& h);

// Which frame kinds a reader takes, by the frame's marker.
using AcceptFrame = bool (*)(uint8_t marker);

// Reads the header segments up to the first scan, as the marker walk has found them whole; false
// when one does not parse or the frame is not of a kind `acceptFrame` takes (by its marker).
bool readFrameHeader(ByteView b, const JpegMarkerScan& s, AcceptFrame acceptFrame, FrameHeader& h);

// The MCUs of an interleaved scan of a frame of the size and largest sampling given.
uint64_t interleavedMcus(uint32_t width, uint32_t height, uint32_t hMax, uint32_t vMax);

// The first scan of a sequential Huffman JPEG as its headers describe it.
struct ScanLayout : FrameHeader {
    std::array<Component, 4> scan{}; // the scan's components, sampling and tables
    uint64_t count = 0;
    uint64_t mcus = 0;
    uint64_t pixels = 0; // width * height of the frame
};

// Reads the header segments up to the first scan, as the marker walk has found them whole; false
// when the scan is not one this check follows.
bool readScanLayout(ByteView b, const JpegMarkerScan& s, ScanLayout& l);

// The frame of a progressive Huffman JPEG and the tables in force at one of its scans.
struct ProgressiveScan : FrameHeader {
    std::array<Component, 4> scan{};
    uint64_t count = 0;
    int ss = 0, se = 0, ah = 0, al = 0;
    uint64_t units = 0; // MCUs of an interleaved scan, else the component's blocks
};

// Reads the scan header at `sos` (its length known to fit); false when the scan is not one the
// completion can follow.
bool readProgressiveScanHeader(ByteView b, uint64_t sos, uint64_t end, ProgressiveScan& p);

// Follows the codes of one MCU. False, with `at` where it was read, at a code no table defines.
// `dcPrediction`, when given, follows each component's DC value.
bool skipMcu(BitReader& in, const ScanLayout& l, uint64_t& at, int32_t* dcPrediction = nullptr);

// Where the data a decoder reads for the scan ends: the end marker lies inside the range, so the
// data's last marker is found as one.
uint64_t scanDataEnd(ByteView b, const JpegMarkerScan& s);

// Where a scan's entropy-coded data ends: the first marker that is not a restart marker; npos
// when the data runs to the end of the buffer.
uint64_t scanDataStop(ByteView b, uint64_t from);

// The data of the scan whose header sits at `sos` (its length known to fit).
inline uint64_t scanDataBegin(ByteView b, uint64_t sos) { return sos + 2 + readBe16(b, sos + 2); }

} // namespace data_repair::jpeg
