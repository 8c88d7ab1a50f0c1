// JPEG entropy-coded data check: decodes the Huffman data of the first scan of a sequential
// JPEG (no pixels are reconstructed, only the codes are followed) to find data that a decoder
// would stumble over: a code no table defines, restart markers out of sequence, or blocks that
// end long before the data does (a stretch overwritten in the middle throws the decoder off).
// The same decoding tells whether a scan's data fits a frame of another sampling (a sample file's).

#include <algorithm>
#include <array>

#include "data_repair/checkpoint.h"
#include "photo/jpeg_entropy.h"
#include "photo/jpeg_scan_headers.h"
#include "photo/photo_formats.h"

namespace data_repair {

using namespace jpeg;

namespace {

constexpr const char* kBadCode = "JPEG scan data holds a code that no Huffman table defines";

// A run of zero bytes this long in entropy-coded data is a zeroed stretch: the damage itself,
// which the decoding only stumbles over later.
constexpr uint64_t kZeroedStretch = 256;

// The check's finding, moved to the first zeroed stretch of the data before it when there is one.
JpegScanDamage atZeroedStretch(ByteView b, uint64_t from, JpegScanDamage damage)
{
    const uint64_t end = std::min<uint64_t>(damage.offset, b.size());
    for (uint64_t p = from; p < end;) {
        checkpoint(p, end);
        if (b[p] != 0) {
            ++p;
            continue;
        }
        uint64_t q = p;
        while (q < b.size() && b[q] == 0)
            ++q;
        if (q - p >= kZeroedStretch)
            return {true, p, q - p, "JPEG scan data holds a zeroed stretch"};
        p = q;
    }
    return damage;
}

JpegScanDamage checkScan(ByteView b, const JpegMarkerScan& s)
{
    JpegScanDamage damage;
    ScanLayout l;
    if (!readScanLayout(b, s, l))
        return damage;
    const uint64_t mcus = l.mcus;
    const uint64_t restartInterval = l.restartInterval;

    BitReader in(b, s.scanDataOffset, scanDataEnd(b, s));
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
        uint64_t at = 0;
        if (!skipMcu(in, l, at))
            return {true, at, 0, kBadCode};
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

// The whole MCUs the data of the scan decodes to with the layout `l`, following the data's own
// restart markers; `clean` when the data ends on an MCU boundary (only padding after the last).
struct McuCount {
    bool decodes = true;
    bool clean = false;
    bool followedWhole = true;
    uint64_t mcus = 0;
    uint64_t restartInterval = 0; // MCUs before the data's first restart marker, 0 when it has none
};

McuCount countMcus(ByteView b, const JpegMarkerScan& s, const ScanLayout& l)
{
    McuCount count;
    BitReader in(b, s.scanDataOffset, scanDataEnd(b, s));
    // Each MCU takes two bits at least: the data's size bounds the loop.
    for (;;) {
        checkpointStep(count.mcus, l.mcus);
        if (in.position() - s.scanDataOffset > kCheckedScanBytes) {
            count.followedWhole = false;
            return count;
        }
        const uint64_t before = in.position();
        const bool padding = in.restIsPadding();
        uint64_t at = 0;
        const bool decoded = skipMcu(in, l, at);
        if (in.exhausted()) {
            // The data ended inside this MCU: clean when all that was left of it was the padding of
            // the last byte, before a restart marker or the end.
            if (in.atMarker() && b[in.position() + 1] >= 0xD0 && b[in.position() + 1] <= 0xD7) {
                if (count.restartInterval == 0)
                    count.restartInterval = count.mcus;
                in.takeMarker();
                continue;
            }
            count.clean = padding && in.position() == before;
            return count;
        }
        if (!decoded) {
            count.decodes = false;
            return count;
        }
        ++count.mcus;
    }
}

} // namespace

JpegScanDamage checkJpegScanData(ByteView b, const JpegMarkerScan& s)
{
    const JpegScanDamage damage = checkScan(b, s);
    return damage.found ? atZeroedStretch(b, s.scanDataOffset, damage) : damage;
}

JpegScanFit fitJpegScanData(ByteView b, const JpegMarkerScan& s, const std::array<uint8_t, 4>* sampling)
{
    JpegScanFit fit;
    ScanLayout l;
    if (!readScanLayout(b, s, l))
        return fit;
    fit.read = true;
    fit.width = l.width;
    fit.height = l.height;
    fit.components = static_cast<int>(l.count);
    fit.restartInterval = l.restartInterval;
    for (uint64_t i = 0; i < l.count; ++i)
        fit.sampling[i] = static_cast<uint8_t>((l.frame[i].h << 4) | l.frame[i].v);
    if (sampling != nullptr && l.count == static_cast<uint64_t>(l.frameComponents) && l.count > 1) {
        // The same scan read as if its frame had the sampling given (horizontal << 4 | vertical).
        uint32_t hMax = 1, vMax = 1;
        for (uint64_t i = 0; i < l.count; ++i) {
            l.scan[i].h = static_cast<uint8_t>((*sampling)[i] >> 4);
            l.scan[i].v = static_cast<uint8_t>((*sampling)[i] & 15);
            if (l.scan[i].h < 1 || l.scan[i].v < 1)
                return {};
            hMax = std::max<uint32_t>(hMax, l.scan[i].h);
            vMax = std::max<uint32_t>(vMax, l.scan[i].v);
            fit.sampling[i] = (*sampling)[i];
        }
        l.mcus = interleavedMcus(l.width, l.height, hMax, vMax);
    }
    fit.mcus = l.mcus;
    const McuCount count = countMcus(b, s, l);
    fit.followedWhole = count.followedWhole;
    fit.decodes = count.decodes;
    fit.endsClean = count.clean;
    fit.mcusDecoded = count.mcus;
    fit.dataRestartInterval = count.restartInterval;
    return fit;
}

} // namespace data_repair
