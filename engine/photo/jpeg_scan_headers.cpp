// JPEG scan headers: the frame and table segments before a scan, the scan's own header, and the
// codes of one MCU as the layout they give describes it.

#include <algorithm>
#include <cstring>

#include "photo/jpeg_scan_headers.h"

namespace data_repair::jpeg {

// Reads a table or restart segment between scans (or before the first); false when it does not parse.
bool readTablesSegment(ByteView b, uint64_t pos, uint64_t end, FrameHeader& h)
{
    const uint8_t m = b[pos + 1];
    if (m == 0xC4) {
        for (uint64_t q = pos + 4; q < end;) {
            const uint8_t tcTh = b[q];
            if ((tcTh >> 4) > 1 || (tcTh & 15) > 3)
                return false;
            uint64_t next = 0;
            if (!h.tables[(tcTh >> 4) * 4 + (tcTh & 15)].read(b, q, end, next))
                return false;
            q = next;
        }
    } else if (m == 0xDD && end - pos >= 6) {
        h.restartInterval = readBe16(b, pos + 4);
    }
    return true;
}

// Reads the header segments up to the first scan, as the marker walk has found them whole; false
// when one does not parse or the frame is not of a kind `acceptFrame` takes (by its marker).
bool readFrameHeader(ByteView b, const JpegMarkerScan& s, AcceptFrame acceptFrame, FrameHeader& h)
{
    const uint64_t n = b.size();
    bool frame = false;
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
            return false;
        const uint64_t end = pos + 2 + length;
        if (!readTablesSegment(b, pos, end, h))
            return false;
        if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
            frame = acceptFrame(m) && length >= 8;
            if (!frame)
                return false;
            h.height = readBe16(b, pos + 5);
            h.width = readBe16(b, pos + 7);
            h.frameComponents = b[pos + 9];
            if (h.frameComponents < 1 || h.frameComponents > 4 || length < 8 + 3ull * h.frameComponents)
                return false;
            h.hMax = h.vMax = 1;
            for (int i = 0; i < h.frameComponents; ++i) {
                h.frame[i].id = b[pos + 10 + 3 * i];
                h.frame[i].h = static_cast<uint8_t>(b[pos + 11 + 3 * i] >> 4);
                h.frame[i].v = static_cast<uint8_t>(b[pos + 11 + 3 * i] & 15);
                if (h.frame[i].h < 1 || h.frame[i].h > 4 || h.frame[i].v < 1 || h.frame[i].v > 4)
                    return false;
                h.hMax = std::max<uint32_t>(h.hMax, h.frame[i].h);
                h.vMax = std::max<uint32_t>(h.vMax, h.frame[i].v);
            }
        }
        pos = end;
    }
    return frame && h.width != 0 && h.height != 0;
}

uint64_t interleavedMcus(uint32_t width, uint32_t height, uint32_t hMax, uint32_t vMax)
{
    return ((width + 8 * hMax - 1) / (8 * hMax)) * static_cast<uint64_t>((height + 8 * vMax - 1) / (8 * vMax));
}

namespace {

// The components a scan header at `sos` lists (`count` of them, their bytes known to fit), each
// as the frame has it, with the tables the scan codes it with; false for one the frame lacks.
bool readScanComponents(ByteView b, uint64_t sos, const FrameHeader& h, uint64_t count, std::array<Component, 4>& scan)
{
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t id = b[sos + 5 + 2 * i];
        const uint8_t tdTa = b[sos + 6 + 2 * i];
        bool found = false;
        for (int c = 0; c < h.frameComponents && !found; ++c)
            if (h.frame[c].id == id) {
                scan[i] = h.frame[c];
                found = true;
            }
        if (!found)
            return false;
        scan[i].dc = static_cast<uint8_t>(tdTa >> 4);
        scan[i].ac = static_cast<uint8_t>(tdTa & 15);
    }
    return true;
}

// The MCUs of a scan of `count` components of the frame `h`: one block each for a single
// component (its sampling in `scan` then counts as one block), else the frame's sampling grid.
uint64_t scanUnits(const FrameHeader& h, uint64_t count, std::array<Component, 4>& scan)
{
    if (count != 1)
        return interleavedMcus(h.width, h.height, h.hMax, h.vMax);
    const uint64_t componentWidth = (static_cast<uint64_t>(h.width) * scan[0].h + h.hMax - 1) / h.hMax;
    const uint64_t componentHeight = (static_cast<uint64_t>(h.height) * scan[0].v + h.vMax - 1) / h.vMax;
    scan[0].h = scan[0].v = 1;
    return ((componentWidth + 7) / 8) * ((componentHeight + 7) / 8);
}

} // namespace

// Reads the header segments up to the first scan, as the marker walk has found them whole; false
// when the scan is not one this check follows.
bool readScanLayout(ByteView b, const JpegMarkerScan& s, ScanLayout& l)
{
    if (s.sosOffset == npos || s.scanDataOffset == npos || s.soiOffset == npos || s.structureError || s.invalidMarker ||
        s.undefinedHuffmanTables != 0)
        return false;
    const auto sequentialHuffman = [](uint8_t m) { return m == 0xC0 || m == 0xC1; };
    if (!readFrameHeader(b, s, sequentialHuffman, l) || !checkedMul(l.width, l.height, l.pixels))
        return false;

    // The scan header: which components, with which tables.
    const uint64_t sos = s.sosOffset;
    if (sos + 5 > s.scanDataOffset)
        return false;
    l.count = b[sos + 4];
    if (l.count < 1 || l.count > 4 || sos + 5 + 2 * l.count > s.scanDataOffset)
        return false;
    if (!readScanComponents(b, sos, l, l.count, l.scan))
        return false;
    for (uint64_t i = 0; i < l.count; ++i) {
        if (l.scan[i].dc > 3 || l.scan[i].ac > 3 || !l.tables[l.scan[i].dc].defined ||
            !l.tables[4 + l.scan[i].ac].defined)
            return false;
    }
    l.mcus = scanUnits(l, l.count, l.scan);
    return true;
}

// Reads the scan header at `sos` (its length known to fit); false when the scan is not one the
// completion can follow.
bool readProgressiveScanHeader(ByteView b, uint64_t sos, uint64_t end, ProgressiveScan& p)
{
    if (sos + 5 > end)
        return false;
    p.count = b[sos + 4];
    if (p.count < 1 || p.count > 4 || sos + 8 + 2 * p.count > end)
        return false;
    if (!readScanComponents(b, sos, p, p.count, p.scan))
        return false;
    const uint64_t sel = sos + 5 + 2 * p.count;
    p.ss = b[sel];
    p.se = b[sel + 1];
    p.ah = b[sel + 2] >> 4;
    p.al = b[sel + 2] & 15;
    if (p.ss > p.se || p.se > 63 || (p.ss == 0 && p.se != 0) || (p.ss != 0 && p.count != 1))
        return false;
    for (uint64_t i = 0; i < p.count; ++i) {
        if (p.scan[i].dc > 3 || p.scan[i].ac > 3)
            return false;
        if (p.ss == 0 && p.ah == 0 && !p.tables[p.scan[i].dc].defined)
            return false;
        if (p.ss != 0 && !p.tables[4 + p.scan[i].ac].defined)
            return false;
    }
    p.units = scanUnits(p, p.count, p.scan);
    return true;
}

// Follows the codes of one MCU. False, with `at` where it was read, at a code no table defines.
// `dcPrediction`, when given, follows each component's DC value.
bool skipMcu(BitReader& in, const ScanLayout& l, uint64_t& at, int32_t* dcPrediction)
{
    for (uint64_t c = 0; c < l.count; ++c) {
        const int blocks = l.scan[c].h * l.scan[c].v;
        for (int k = 0; k < blocks; ++k) {
            at = in.position();
            const int dc = decodeSymbol(in, l.tables[l.scan[c].dc]);
            if (dc < 0 || dc > 16)
                return false;
            const int32_t raw = static_cast<int32_t>(in.bits(dc));
            // Held within bounds: damaged data may add up differences without end.
            if (dcPrediction != nullptr && dc > 0 && dc < 16)
                dcPrediction[c] = std::clamp<int32_t>(
                    dcPrediction[c] + (raw < (1 << (dc - 1)) ? raw - (1 << dc) + 1 : raw), -(1 << 20), 1 << 20);
            for (int i = 1; i < 64;) {
                const int rs = decodeSymbol(in, l.tables[4 + l.scan[c].ac]);
                at = in.position();
                if (rs < 0)
                    return false;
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
                    return false;
            }
        }
    }
    return true;
}

// Where the data a decoder reads for the scan ends: the end marker lies inside the range, so the
// data's last marker is found as one.
uint64_t scanDataEnd(ByteView b, const JpegMarkerScan& s)
{
    return s.eoiOffset == npos ? b.size() : std::min<uint64_t>(b.size(), s.eoiOffset + 2);
}

// Where a scan's entropy-coded data ends: the first marker that is not a restart marker; npos
// when the data runs to the end of the buffer.
uint64_t scanDataStop(ByteView b, uint64_t from)
{
    const uint64_t n = b.size();
    for (uint64_t q = from; q + 1 < n;) {
        const void* hit = std::memchr(b.data() + q, 0xFF, n - 1 - q);
        if (hit == nullptr)
            return npos;
        q = static_cast<uint64_t>(static_cast<const uint8_t*>(hit) - b.data());
        const uint8_t m = b[q + 1];
        if (m != 0x00 && m != 0xFF && (m < 0xD0 || m > 0xD7))
            return q;
        q += m == 0xFF ? 1 : 2;
    }
    return npos;
}

} // namespace data_repair::jpeg
