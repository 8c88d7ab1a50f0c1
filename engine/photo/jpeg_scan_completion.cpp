// JPEG scan completion: finishes a scan whose data stops early or turns into damage, sequential
// or progressive. The scan is decoded as far as its blocks come whole, and the blocks lost are
// written as flat (or, in a progressive scan, empty) blocks with the codes of the file's own
// tables; where a later restart marker leads to data that decodes whole, the scan picks up there.

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "data_repair/checkpoint.h"
#include "photo/jpeg_entropy.h"
#include "photo/jpeg_scan_headers.h"
#include "photo/photo_formats.h"

namespace data_repair {

using namespace jpeg;

namespace {

// A completion no larger than this is written; a header claiming a vast picture gets none.
constexpr uint64_t kCompletionLimit = 64ull << 20;

// Restart markers this many at most are tried as the place where the scan picks up again after
// damage, and the data read in failed tries is held to the check's limit.
constexpr int kResumeCandidates = 1024;

// The interval that the restart marker at `at` opens, when the scan decodes whole from there to
// its last block: every interval ends on the next restart marker in sequence, and the last, as
// long as the picture has blocks left, on the end marker. The intervals counted back from the end
// say which one the marker opens. 0 when the data does not decode so; `intervals`: the intervals
// that did (a try that decodes one and then fails has met damage of its own further on); `read`:
// the bytes the try read.
uint64_t intervalResumedAt(ByteView b, const JpegMarkerScan& s, const ScanLayout& l, uint64_t at, uint64_t& intervals,
                           uint64_t& read)
{
    const uint64_t ri = l.restartInterval;
    const uint64_t intervalCount = (l.mcus + ri - 1) / ri;
    const uint64_t lastSize = l.mcus - (intervalCount - 1) * ri;
    intervals = 0;
    BitReader in(b, at, scanDataEnd(b, s));
    in.skipToMarker();
    uint8_t marker = in.takeMarker();
    const uint8_t first = marker;
    uint64_t resumed = 0;
    for (uint64_t done = 0; resumed == 0 && intervals < intervalCount;) {
        checkpointStep(intervals, intervalCount);
        if (in.position() - at > kCheckedScanBytes)
            break;
        uint64_t where = 0;
        if (!skipMcu(in, l, where))
            break;
        ++done;
        if (in.exhausted())
            break;
        const bool intervalEnds = done == ri || done == lastSize;
        if (!intervalEnds)
            continue;
        // The picture's last interval when the end marker follows.
        BitReader next = in;
        next.align();
        const uint64_t extra = next.skipToMarker();
        if (!next.atMarker())
            break;
        const uint8_t m = b[next.position() + 1];
        if (done == lastSize && m == 0xD9 && extra < kExtraneousLimit) {
            ++intervals;
            resumed = intervalCount - intervals;
            break;
        }
        if (done < ri)
            continue;
        if (extra != 0 || m != 0xD0 + ((marker - 0xD0 + 1) & 7))
            break;
        in = next;
        marker = in.takeMarker();
        ++intervals;
        done = 0;
    }
    read = in.position() - at;
    // The marker's number must be the one its interval carries.
    return resumed != 0 && first == 0xD0 + ((resumed - 1) & 7) ? resumed : 0;
}

// A sequential scan on its way to completion: its layout, how far its MCUs decode whole, and
// where the scan picks up again after damage, when it does.
struct SequentialCompletion {
    // The reading position after an MCU, with each component's DC value there.
    struct Point {
        BitReader in;
        std::array<int32_t, 4> dc{};
        uint64_t mcus = 0;
    };

    SequentialCompletion(ByteView b, const JpegMarkerScan& s)
        : reader(b, s.scanDataOffset, scanDataEnd(b, s)), good{reader, {}, 0}
    {}

    ScanLayout layout;
    uint64_t blocksPerMcu = 0;
    BitReader reader;         // where the MCUs stopped decoding
    Point good;               // after the last MCU kept
    bool zeroFilled = false;  // the last MCU kept read zero bits where its data ended, as decoders do
    bool dataEnds = true;     // the data ends (rather than turning into damage) where decoding stopped
    uint64_t resumeAt = npos; // the restart marker the scan picks up at after damage
    uint64_t resumeInterval = 0;
};

// The layout of a scan that can be completed alone (it holds every component of the picture),
// with the codes a flat block needs: an end-of-block code, and a DC difference of 0 at least.
bool readCompletableLayout(ByteView b, const JpegMarkerScan& s, SequentialCompletion& state)
{
    ScanLayout& l = state.layout;
    if (!readScanLayout(b, s, l) || l.count != static_cast<uint64_t>(l.frameComponents))
        return false;
    for (uint64_t i = 0; i < l.count; ++i) {
        if (l.tables[l.scan[i].dc].lengthOf[0] == 0 || l.tables[4 + l.scan[i].ac].lengthOf[0] == 0)
            return false;
        state.blocksPerMcu += static_cast<uint64_t>(l.scan[i].h * l.scan[i].v);
    }
    return true;
}

// The MCUs that decode, up to a cut, a code no table defines, a marker out of place or restart
// markers out of sequence; with each component's DC value where they end. False when the data
// runs past the check's limit first.
bool followWholeMcus(const JpegMarkerScan& s, SequentialCompletion& state)
{
    const ScanLayout& l = state.layout;
    const uint64_t ri = l.restartInterval;
    BitReader& in = state.reader;
    std::array<int32_t, 4> dc{};
    for (uint64_t mcu = 0; mcu < l.mcus; ++mcu) {
        checkpointStep(mcu, l.mcus);
        if (in.position() - s.scanDataOffset > kCheckedScanBytes)
            return false;
        if (ri != 0 && mcu != 0 && mcu % ri == 0) {
            in.align();
            const uint64_t extra = in.skipToMarker();
            if (!in.atMarker()) // the data ends with the interval
                break;
            if (extra != 0 || in.takeMarker() != 0xD0 + ((mcu / ri - 1) & 7)) {
                state.dataEnds = false;
                break;
            }
            dc.fill(0);
        }
        uint64_t at = 0;
        const bool decoded = skipMcu(in, l, at, dc.data());
        if (decoded && !in.exhausted()) {
            state.good = {in, dc, mcu + 1};
            continue;
        }
        // An MCU that ran into a marker, even the restart marker due after it, read bits its
        // data lacks, which readers warn of: the zero bits it read are written out for it.
        state.dataEnds = in.exhausted() && !in.atMarker();
        if (decoded && in.exhausted()) {
            state.good = {in, dc, mcu + 1};
            state.zeroFilled = true;
        }
        break;
    }
    return true;
}

// Damage in a scan with restart intervals: where a later restart marker leads to data that
// decodes whole to the end, the scan picks up there, and only the intervals between are lost.
void findResumePoint(ByteView b, const JpegMarkerScan& s, SequentialCompletion& state)
{
    const ScanLayout& l = state.layout;
    const uint64_t ri = l.restartInterval;
    if (state.dataEnds || ri == 0 || s.eoiOffset == npos || s.eoiOffset <= state.reader.position())
        return;
    const uint64_t intervalCount = (l.mcus + ri - 1) / ri;
    const uint64_t firstInterval = std::max<uint64_t>((state.good.mcus + ri - 1) / ri, 1);
    uint64_t spent = 0;
    int tries = 0;
    for (uint64_t p = state.good.in.position(); p + 1 < s.eoiOffset && tries < kResumeCandidates; ++p) {
        checkpoint(p, s.eoiOffset);
        const void* hit = std::memchr(b.data() + p, 0xFF, s.eoiOffset - 1 - p);
        if (hit == nullptr)
            break;
        p = static_cast<uint64_t>(static_cast<const uint8_t*>(hit) - b.data());
        if (b[p + 1] < 0xD0 || b[p + 1] > 0xD7)
            continue;
        ++tries;
        uint64_t intervals = 0, read = 0;
        const uint64_t resumed = intervalResumedAt(b, s, l, p, intervals, read);
        spent += read;
        const bool found = resumed >= firstInterval && resumed < intervalCount;
        if (found) {
            state.resumeAt = p;
            state.resumeInterval = resumed;
        }
        if (found || intervals != 0 || spent > kCheckedScanBytes)
            break;
    }
}

// The completion's tail: the bits of the last MCU kept, flat blocks of DC value 0 (as decoders
// show the blocks whose data is lost) up to `resumeMcu` with the restart markers due among them,
// and the end marker when the scan does not pick up again.
void writeFlatMcus(SequentialCompletion& state, uint64_t resumeMcu, JpegScanCompletion& c)
{
    const ScanLayout& l = state.layout;
    const uint64_t ri = l.restartInterval;
    BitWriter out(c.tail);
    if (state.zeroFilled) {
        c.keep = state.good.in.position();
        for (uint64_t i = state.good.in.fillBitsRead(); i > 0; --i)
            out.put(0, 1);
    } else {
        uint32_t bits = 0;
        int count = 0;
        c.keep = state.good.in.readUpTo(bits, count);
        out.put(bits, count);
    }
    std::array<int32_t, 4> dc = state.good.dc;
    for (uint64_t mcu = state.good.mcus; mcu < resumeMcu; ++mcu) {
        checkpointStep(mcu, resumeMcu);
        if (ri != 0 && mcu % ri == 0) {
            out.finishByte();
            c.tail.push_back(0xFF);
            c.tail.push_back(static_cast<uint8_t>(0xD0 + ((mcu / ri - 1) & 7)));
            dc.fill(0);
        }
        for (uint64_t i = 0; i < l.count; ++i) {
            const HuffmanTable& dcTable = l.tables[l.scan[i].dc];
            const HuffmanTable& acTable = l.tables[4 + l.scan[i].ac];
            for (int k = 0; k < l.scan[i].h * l.scan[i].v; ++k) {
                putFlatDc(out, dcTable, dc[i]); // its code for 0 was made sure of with the layout
                out.put(acTable.codeOf[0], acTable.lengthOf[0]);
            }
        }
    }
    out.finishByte();
    if (state.resumeAt == npos) {
        c.tail.push_back(0xFF);
        c.tail.push_back(0xD9);
    }
}

} // namespace

JpegScanCompletion completeJpegScan(ByteView b, const JpegMarkerScan& s)
{
    JpegScanCompletion c;
    SequentialCompletion state(b, s);
    if (!readCompletableLayout(b, s, state) || !followWholeMcus(s, state) || state.good.mcus == 0)
        return c;
    findResumePoint(b, s, state);
    const ScanLayout& l = state.layout;
    const uint64_t resumeMcu = state.resumeAt == npos ? l.mcus : state.resumeInterval * l.restartInterval;
    const uint64_t lost = resumeMcu - state.good.mcus;
    // A flat block takes at most a DC code with its bits and an end-of-block code; every byte may
    // take a stuffed 00 besides.
    if (lost > kCompletionLimit / 16 / std::max<uint64_t>(state.blocksPerMcu, 1))
        return c;
    // Nor more flat blocks (at least two bits each) than the data that survived can stand for.
    uint64_t flatBlocks = 0;
    if (!checkedMul(lost, state.blocksPerMcu, flatBlocks) || !fillJustified(b.size(), flatBlocks / 4, l.pixels))
        return c;

    writeFlatMcus(state, resumeMcu, c);
    c.possible = true;
    c.resumeAt = state.resumeAt;
    c.resumeEnd = state.resumeAt == npos ? npos : s.eoiOffset + 2;
    c.mcusKept = l.mcus - lost;
    c.mcus = l.mcus;
    c.restartMarkers = l.restartInterval != 0;
    c.stoppedAtEnd = state.dataEnds;
    return c;
}

namespace {

// Follows one MCU of a DC first or DC refinement scan.
bool readDcUnit(BitReader& in, const ProgressiveScan& p, std::array<int32_t, 4>& dc)
{
    for (uint64_t c = 0; c < p.count; ++c) {
        for (int k = 0; k < p.scan[c].h * p.scan[c].v; ++k) {
            if (p.ah != 0) {
                in.bit();
                continue;
            }
            const int size = decodeSymbol(in, p.tables[p.scan[c].dc]);
            if (size < 0 || size > 11)
                return false;
            const int32_t raw = static_cast<int32_t>(in.bits(size));
            if (size > 0)
                dc[c] = std::clamp<int32_t>(dc[c] + (raw < (1 << (size - 1)) ? raw - (1 << size) + 1 : raw), -(1 << 20),
                                            1 << 20);
        }
    }
    return true;
}

// Walks the scans of a progressive JPEG from the first one on, applying the table segments between
// them to `p`, and calls onWholeScan(sos, stop) for every scan whose data ends at a marker (at stop;
// false ends the walk with npos).
// Returns the header of the scan the data ends in (its state in `p`), or npos when the cut falls
// in a header or between scans; `lastWhole` is where the segments after the last whole scan begin.
template <typename OnWholeScan>
uint64_t walkProgressiveScans(ByteView b, uint64_t firstSos, ProgressiveScan& p, uint64_t& lastWhole,
                              OnWholeScan&& onWholeScan)
{
    const uint64_t n = b.size();
    lastWhole = npos;
    for (uint64_t sos = firstSos;;) {
        checkpoint(sos, n);
        const uint64_t length = fitsIn(n, sos, 4) ? readBe16(b, sos + 2) : 0;
        if (length < 2 || !fitsIn(n, sos, length + 2))
            return npos; // cut inside the scan header
        const uint64_t data = sos + 2 + length;
        const uint64_t stop = scanDataStop(b, data);
        if (stop == npos)
            return sos;
        if (!onWholeScan(sos, stop))
            return npos;
        lastWhole = stop;
        // The segments up to the next scan header; a cut among them leaves the scans before it.
        uint64_t pos = stop;
        bool next = false;
        while (fitsIn(n, pos, 4) && b[pos] == 0xFF) {
            const uint8_t m = b[pos + 1];
            if (m == 0xFF) {
                ++pos;
                continue;
            }
            if (m == 0xDA) {
                next = true;
                break;
            }
            const uint64_t segment = readBe16(b, pos + 2);
            if (m == 0xD9 || segment < 2 || !fitsIn(n, pos, segment + 2) ||
                !readTablesSegment(b, pos, pos + 2 + segment, p))
                break;
            pos += 2 + segment;
        }
        if (!next)
            return npos;
        sos = pos;
    }
}

// Coefficient masks of one component's blocks this many bytes at most are kept, and the earlier
// scans are followed for so many blocks in all (an end-of-band run covers many blocks with a few
// bits, so a small file could otherwise make the work grow without bound).
constexpr uint64_t kHistoryLimit = 64ull << 20;
constexpr uint64_t kHistoryBlocks = 1ull << 27;
// Nor for more blocks than the file's data can stand for, in one scan or in all of them (a tiny
// file may claim a vast frame, or many scans of empty data).
constexpr uint64_t kHistoryBlocksPerByte = 64;

// A progressive picture cut inside a scan, on its way to completion: its frame, the scan the cut
// falls in with the tables in force there, and what the earlier scans of that scan's band set.
struct ProgressiveCompletion {
    ProgressiveScan header; // the frame, with the tables set before the first scan
    uint64_t pixels = 0;
    ProgressiveScan cut;           // the scan the cut falls in
    uint64_t cutSos = npos;        // its header
    uint64_t lastWhole = npos;     // where the segments after the last whole scan begin
    bool followable = false;       // the cut scan is one the completion can follow
    std::vector<uint64_t> nonzero; // a refinement's coefficients set before, per block (bit k: zig-zag k)
};

// The reading position after a unit of the cut scan, with the DC values and end-of-band run there.
struct ProgressivePoint {
    BitReader in;
    std::array<int32_t, 4> dc{};
    uint64_t eobrun = 0;
    uint64_t units = 0;
};

// The frame and the scans up to the one the cut falls in. False when the picture is not a
// progressive Huffman JPEG cut short.
bool readCutScan(ByteView b, const JpegMarkerScan& s, ProgressiveCompletion& state)
{
    if (s.sosOffset == npos || s.soiOffset == npos || s.eoiOffset != npos || s.structureError || s.invalidMarker)
        return false;
    const auto progressive = [](uint8_t m) { return m == 0xC2; };
    if (!readFrameHeader(b, s, progressive, state.header) ||
        !checkedMul(state.header.width, state.header.height, state.pixels))
        return false;
    state.cut = state.header;
    state.cutSos =
        walkProgressiveScans(b, s.sosOffset, state.cut, state.lastWhole, [](uint64_t, uint64_t) { return true; });
    state.followable =
        state.cutSos != npos && readProgressiveScanHeader(b, state.cutSos, scanDataBegin(b, state.cutSos), state.cut);
    return true;
}

// A refinement of a band: which coefficients of each block the earlier scans of its component
// set, read from those scans. The cut scan is not followed when they cannot be read.
void readRefinementHistory(ByteView b, const JpegMarkerScan& s, ProgressiveCompletion& state)
{
    const ProgressiveScan& p = state.cut;
    if (!state.followable || p.ss == 0 || p.ah == 0)
        return;
    const uint64_t n = b.size();
    const uint64_t sos = state.cutSos;
    bool& followable = state.followable;
    std::vector<uint64_t>& nonzero = state.nonzero;
    uint64_t bytes = 0;
    followable = checkedMul(p.units, 8, bytes) && bytes <= kHistoryLimit && p.units / kHistoryBlocksPerByte <= n;
    if (!followable)
        return;
    nonzero.assign(static_cast<size_t>(p.units), 0);
    const uint8_t id = p.scan[0].id;
    ProgressiveScan earlier = state.header;
    uint64_t ignored = npos;
    uint64_t blocks = 0;
    walkProgressiveScans(b, s.sosOffset, earlier, ignored, [&](uint64_t at, uint64_t stop) {
        if (at == sos || !followable)
            return false;
        if (!readProgressiveScanHeader(b, at, scanDataBegin(b, at), earlier)) {
            followable = false;
            return false;
        }
        if (earlier.ss == 0 || earlier.scan[0].id != id)
            return true;
        blocks += earlier.units;
        if (earlier.units != p.units || blocks > kHistoryBlocks || blocks / kHistoryBlocksPerByte > n) {
            followable = false;
            return false;
        }
        BitReader in(b, scanDataBegin(b, at), stop);
        uint64_t eobrun = 0;
        for (uint64_t u = 0; u < earlier.units; ++u) {
            checkpointStep(u, earlier.units);
            if (earlier.restartInterval != 0 && u != 0 && u % earlier.restartInterval == 0) {
                in.align();
                in.skipToMarker();
                in.takeMarker();
                eobrun = 0;
            }
            if (!readAcBlock(in, earlier.tables[4 + earlier.scan[0].ac], earlier.ss, earlier.se, earlier.ah != 0,
                             nonzero[u], eobrun)) {
                followable = false;
                return false;
            }
        }
        return true;
    });
}

// The cut scan followed as far as its units come whole.
ProgressivePoint followWholeUnits(ByteView b, ProgressiveCompletion& state)
{
    const ProgressiveScan& p = state.cut;
    const bool ac = p.ss != 0;
    const bool refine = p.ah != 0;
    const uint64_t ri = p.restartInterval;
    const HuffmanTable& acTable = p.tables[4 + p.scan[0].ac];
    BitReader in(b, scanDataBegin(b, state.cutSos), b.size());
    std::array<int32_t, 4> dc{};
    uint64_t eobrun = 0;
    uint64_t scratch = 0;
    ProgressivePoint good{in, dc, 0, 0};
    for (uint64_t u = 0; u < p.units; ++u) {
        checkpointStep(u, p.units);
        if (ri != 0 && u != 0 && u % ri == 0) {
            in.align();
            if (in.skipToMarker() != 0 || !in.atMarker() || in.takeMarker() != 0xD0 + ((u / ri - 1) & 7))
                break;
            dc.fill(0);
            eobrun = 0;
        }
        uint64_t& mask = state.nonzero.empty() ? scratch : state.nonzero[u];
        const uint64_t before = mask;
        const bool read = ac ? readAcBlock(in, acTable, p.ss, p.se, refine, mask, eobrun) : readDcUnit(in, p, dc);
        if (!read || in.exhausted()) {
            mask = before; // the block is written again from its start
            break;
        }
        good = {in, dc, eobrun, u + 1};
    }
    return good;
}

// Empty blocks for the units after `good` (at least two bits each), no more than the data can
// stand for.
bool lostUnitsFit(ByteView b, const ProgressiveCompletion& state, const ProgressivePoint& good)
{
    const ProgressiveScan& p = state.cut;
    uint64_t blocksPerUnit = 0;
    for (uint64_t i = 0; i < p.count; ++i)
        blocksPerUnit += static_cast<uint64_t>(p.scan[i].h * p.scan[i].v);
    uint64_t lost = 0;
    return checkedMul(p.units - good.units, blocksPerUnit, lost) && lost <= kCompletionLimit / 16 &&
           fillJustified(b.size(), lost / 4, state.pixels);
}

// The completion's tail: the bits of the last unit kept, then units with nothing in them up to the
// scan's end, with the restart markers due among them. False where a table lacks a code they need.
bool writeEmptyUnits(const ProgressiveCompletion& state, const ProgressivePoint& good, JpegScanCompletion& c)
{
    const ProgressiveScan& p = state.cut;
    const bool ac = p.ss != 0;
    const bool refine = p.ah != 0;
    const uint64_t ri = p.restartInterval;
    const HuffmanTable& acTable = p.tables[4 + p.scan[0].ac];
    BitWriter out(c.tail);
    uint32_t bits = 0;
    int count = 0;
    c.keep = good.in.readUpTo(bits, count);
    out.put(bits, count);
    std::array<int32_t, 4> dc = good.dc;
    uint64_t eobrun = good.eobrun;
    bool completed = true;
    for (uint64_t u = good.units; u < p.units && completed; ++u) {
        checkpointStep(u, p.units);
        if (ri != 0 && u % ri == 0) {
            out.finishByte();
            c.tail.push_back(0xFF);
            c.tail.push_back(static_cast<uint8_t>(0xD0 + ((u / ri - 1) & 7)));
            dc.fill(0);
            eobrun = 0;
        }
        if (ac) {
            // No coefficient in the band: end-of-band runs as far as the interval goes, and
            // in a refinement a zero correction bit for each coefficient set before.
            if (eobrun == 0) {
                const uint64_t intervalEnd = ri == 0 ? p.units : std::min(p.units, (u / ri + 1) * ri);
                const uint64_t left = intervalEnd - u;
                int r = 14;
                while (r >= 0 && (acTable.lengthOf[static_cast<size_t>(r << 4)] == 0 || left < (1ull << r)))
                    --r;
                if (r < 0) {
                    completed = false;
                    break;
                }
                const uint64_t run = std::min<uint64_t>(left, (2ull << r) - 1);
                out.put(acTable.codeOf[static_cast<size_t>(r << 4)], acTable.lengthOf[static_cast<size_t>(r << 4)]);
                out.put(static_cast<uint32_t>(run - (1ull << r)), r);
                eobrun = run;
            }
            if (refine)
                for (int k = p.ss; k <= p.se; ++k)
                    if ((state.nonzero[u] >> k) & 1)
                        out.put(0, 1);
            --eobrun;
            continue;
        }
        for (uint64_t i = 0; i < p.count; ++i) {
            for (int k = 0; k < p.scan[i].h * p.scan[i].v; ++k) {
                if (refine) { // no correction bit
                    out.put(0, 1);
                    continue;
                }
                if (!putFlatDc(out, p.tables[p.scan[i].dc], dc[i]))
                    completed = false;
            }
        }
    }
    if (completed) {
        out.finishByte();
        c.mcusKept = good.units;
        c.mcus = p.units;
    }
    return completed;
}

} // namespace

JpegScanCompletion completeProgressiveScan(ByteView b, const JpegMarkerScan& s)
{
    JpegScanCompletion c;
    ProgressiveCompletion state;
    if (!readCutScan(b, s, state))
        return c;
    readRefinementHistory(b, s, state);
    bool completed = false;
    if (state.followable) {
        const ProgressivePoint good = followWholeUnits(b, state);
        completed = good.units > 0 && lostUnitsFit(b, state, good) && writeEmptyUnits(state, good, c);
    }
    if (!completed) {
        // A scan not followed: the picture ends with the last whole scan.
        if (state.lastWhole == npos)
            return {};
        c.tail.clear();
        c.keep = state.lastWhole;
        c.scanLeftOut = true;
    }
    c.tail.push_back(0xFF);
    c.tail.push_back(0xD9);
    c.possible = true;
    c.progressive = true;
    c.restartMarkers = state.cut.restartInterval != 0;
    c.stoppedAtEnd = true;
    return c;
}

} // namespace data_repair
