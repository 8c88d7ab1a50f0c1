#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "data_repair/checkpoint.h"
#include "data_repair/file_after.h"
#include "data_repair/output_writer.h"
#include "media/container_support.h"

namespace data_repair {

namespace {

inline constexpr uint8_t kTsSync = 0x47;

uint64_t syncPosition(uint64_t packetSize) { return packetSize == 192 ? 4 : 0; }

// A grid counts only when it lines up far more sync bytes than chance: random bytes put 0x47
// in about one slot of 256 on any grid, a real stream in nearly all of them.
bool aboveChance(uint64_t syncCount, uint64_t slotCount) { return syncCount >= 3 && syncCount * 8 >= slotCount; }

// Start of the next packet grid from `from` on: the first slot whose sync byte and those of the
// following two slots (or one, near the end of the file) are all present. npos when none.
uint64_t realignTsGrid(ByteView bytes, uint64_t from, uint64_t n, uint64_t syncAt)
{
    const uint64_t size = bytes.size();
    const uint8_t* data = bytes.data();
    for (uint64_t at = from + syncAt; at < size;) {
        checkpoint(at, size);
        const void* hit = std::memchr(data + at, kTsSync, size - at);
        if (hit == nullptr)
            return npos;
        const uint64_t q = static_cast<uint64_t>(static_cast<const uint8_t*>(hit) - data) - syncAt;
        const uint64_t whole = (size - q) / n;
        if (whole < 2)
            return npos;
        const uint64_t needed = std::min<uint64_t>(whole, 3);
        bool synced = true;
        for (uint64_t k = 1; k < needed && synced; ++k)
            synced = bytes[q + k * n + syncAt] == kTsSync;
        if (synced)
            return q;
        at = q + syncAt + 1;
    }
    return npos;
}

// A run of this many slots that all carry their sync byte is a stream, never chance (about one
// in 2^56 for foreign bytes).
inline constexpr uint64_t kSustainedSlots = 8;

inline constexpr const char* kOtherStreamLeftOut = "bytes of another MPEG-TS stream were found and left out";
// Stretches of another stream named one by one; a file that holds more still has them left out.
inline constexpr size_t kMaxNamedOtherStreams = 8;

// True when the slots of n bytes from q on carry their sync byte for kSustainedSlots slots, or
// for every whole slot before `end` when fewer are left there (at least three).
bool sustainedGridAt(ByteView bytes, uint64_t q, uint64_t end, uint64_t n)
{
    if (q > end || end - q < n)
        return false;
    const uint64_t needed = std::min<uint64_t>((end - q) / n, kSustainedSlots);
    if (needed < 3)
        return false;
    for (uint64_t k = 0; k < needed; ++k)
        if (bytes[q + k * n + syncPosition(n)] != kTsSync)
            return false;
    return true;
}

struct TsGridStart {
    uint64_t offset = npos;
    uint64_t packetSize = 0;
};

// Where the first sustained packet grid of either size begins in [from, end).
TsGridStart firstSustainedGrid(ByteView bytes, uint64_t from, uint64_t end)
{
    const uint8_t* data = bytes.data();
    for (uint64_t at = from; at < end;) {
        checkpoint(at, end);
        const void* hit = std::memchr(data + at, kTsSync, end - at);
        if (hit == nullptr)
            break;
        const uint64_t p = static_cast<uint64_t>(static_cast<const uint8_t*>(hit) - data);
        if (p - from >= syncPosition(192) && sustainedGridAt(bytes, p - syncPosition(192), end, 192))
            return {p - syncPosition(192), 192};
        if (sustainedGridAt(bytes, p, end, 188))
            return {p, 188};
        at = p + 1;
    }
    return {};
}

// The grid of the packet size and phase of start, counted over the whole file.
TsLayout gridFrom(ByteView bytes, const TsGridStart& start)
{
    const uint64_t n = start.packetSize;
    TsLayout layout{n, start.offset % n, 0, 0};
    layout.slotCount = (bytes.size() - layout.phase) / n;
    for (uint64_t k = 0; k < layout.slotCount; ++k) {
        checkpoint(layout.phase + k * n, bytes.size());
        if (bytes[layout.phase + k * n + syncPosition(n)] == kTsSync)
            ++layout.syncCount;
    }
    return layout;
}

// The end of the run of slots of n bytes from q on that carry their sync byte.
uint64_t endOfSyncedRun(ByteView bytes, uint64_t q, uint64_t n)
{
    while (q <= bytes.size() && bytes.size() - q >= n && bytes[q + syncPosition(n)] == kTsSync) {
        checkpoint(q, bytes.size());
        q += n;
    }
    return q;
}

// Walks the grid's slots. Slots are judged by their sync byte; runs of good slots go to keep
// (offset, length) in order. After a slot without its sync byte the grid is looked for again, so
// bytes inserted or lost mid-stream cost only the packets they touched, not everything after
// them. A stretch left out that is itself a grid of the other packet size is another stream: it
// goes to other, and the grid is looked for again only after its last packet (a 192-byte packet
// ends in a whole 188-byte one).
template <typename Keep, typename Other>
void walkTsGrid(ByteView bytes, const TsLayout& layout, Keep&& keep, Other&& other)
{
    const uint64_t n = layout.packetSize;
    const uint64_t syncAt = syncPosition(n);
    const uint64_t size = bytes.size();
    uint64_t runStart = layout.phase;
    uint64_t s = layout.phase;
    // The grid was counted with every whole slot carrying its sync byte: the walk would find
    // no break, and the output is the grid's slots as they stand.
    if (layout.syncCount == layout.slotCount)
        s += layout.slotCount * n;
    while (n <= size - s) {
        checkpoint(s, size);
        if (bytes[s + syncAt] == kTsSync) {
            s += n;
            continue;
        }
        // The search starts inside the slot before the break: when the next packet begins
        // there, bytes were lost from that slot and it is dropped too.
        const bool previousKept = s > runStart;
        uint64_t next = realignTsGrid(bytes, previousKept ? s - n + 1 : s + 1, n, syncAt);
        const uint64_t keptEnd = next != npos && next < s ? s - n : s;
        if (keptEnd > runStart)
            keep(runStart, keptEnd - runStart);
        const TsGridStart foreign = firstSustainedGrid(bytes, keptEnd, next == npos ? size : next);
        if (foreign.offset != npos && foreign.packetSize != n) {
            const uint64_t foreignEnd = endOfSyncedRun(bytes, foreign.offset, foreign.packetSize);
            other(foreign.offset, foreignEnd - foreign.offset);
            if (next != npos && next < foreignEnd)
                next = realignTsGrid(bytes, foreignEnd, n, syncAt);
        }
        s = next == npos ? size : next;
        runStart = s;
    }
    if (s > runStart)
        keep(runStart, s - runStart);
}

} // namespace

TsLayout detectTsPacketSize(ByteView bytes)
{
    // One pass over the sync bytes fills a histogram per phase for both packet sizes; a slot is
    // counted only when the whole packet lies inside the file.
    std::array<uint64_t, 188> sync188{};
    std::array<uint64_t, 192> sync192{};
    const uint64_t size = bytes.size();
    const uint8_t* data = bytes.data();
    for (uint64_t pos = 0; pos < size;) {
        checkpoint(pos, size);
        const void* hit = std::memchr(data + pos, kTsSync, size - pos);
        if (hit == nullptr)
            break;
        const uint64_t p = static_cast<uint64_t>(static_cast<const uint8_t*>(hit) - data);
        if (size - p >= 188)
            ++sync188[p % 188];
        if (p >= 4 && size - (p - 4) >= 192)
            ++sync192[(p - 4) % 192];
        pos = p + 1;
    }

    // Zero padding after or between the packets (a recording padded to a size, a disk's unwritten
    // space) carries no sync byte and is no data: the slots it fills do not count against a grid.
    static constexpr std::array<uint8_t, 188> kZeros{};
    uint64_t padding = 0;
    for (uint64_t pos = 0; size - pos >= kZeros.size(); pos += kZeros.size()) {
        checkpointStep(pos, size);
        if (std::memcmp(data + pos, kZeros.data(), kZeros.size()) == 0)
            padding += kZeros.size();
    }

    TsLayout best;
    auto consider = [&](uint64_t packetSize, const uint64_t* counts) {
        for (uint64_t phase = 0; phase < packetSize && phase < size; ++phase) {
            const uint64_t slots = (size - phase) / packetSize;
            const uint64_t synced = counts[phase];
            const uint64_t dataSlots = slots - std::min(slots, padding / packetSize);
            const bool grid = aboveChance(synced, slots) || (synced >= kSustainedSlots && aboveChance(synced, dataSlots));
            if (synced > best.syncCount && grid)
                best = TsLayout{packetSize, phase, slots, synced};
        }
    };
    consider(188, sync188.data());
    consider(192, sync192.data());
    return best;
}

RepairResult analyzeTransportStream(const RepairRequest& request, ByteView bytes)
{
    TsLayout grid;
    return analyzeTransportStreamGrid(request, bytes, grid);
}

RepairResult analyzeTransportStreamGrid(const RepairRequest& request, ByteView bytes, TsLayout& grid)
{
    RepairResult result = prepareVideoResult(request, bytes);
    result.format = ownFormatName(result.format, {"ts", "mts", "m2ts"}, "ts");
    TsLayout layout = detectTsPacketSize(bytes);
    if (layout.packetSize == 0) {
        grid = layout;
        reportStructureNotFound(result, "MPEG-TS sync packets were not found", kVideoTsNotFound,
                                "MPEG-TS packet alignment not found");
        return result;
    }
    // The recording is the stream the file begins with. A longer stream of the other packet size
    // after it (or inside it) lines up more sync bytes, but it is another file's.
    if (const TsGridStart first = firstSustainedGrid(bytes, 0, bytes.size());
        first.offset != npos && first.packetSize != layout.packetSize)
        layout = gridFrom(bytes, first);
    grid = layout;
    if (layout.phase > 0)
        result.addFinding(IndexDamaged, Warning, "garbage bytes before MPEG-TS packet alignment", 0, layout.phase,
                          true, 0.9);
    if (layout.syncCount < layout.slotCount)
        result.addFinding(Truncated, Warning, "some MPEG-TS packets are out of sync and can be dropped", 0,
                          layout.slotCount - layout.syncCount, true, 0.84);
    // A stream of the other packet size that the repair leaves out is named as such.
    if (layout.syncCount < layout.slotCount) {
        size_t named = 0;
        walkTsGrid(bytes, layout, [](uint64_t, uint64_t) {}, [&](uint64_t offset, uint64_t length) {
            if (named++ < kMaxNamedOtherStreams)
                result.addFinding(StructureInvalid, Warning, kOtherStreamLeftOut, offset, length, false, 0.9);
        });
    }
    result.confidence = layout.syncCount >= 3 ? 0.86 : 0.68;
    return result;
}

RepairResult repairTransportStreamOnGrid(RepairResult result, const RepairRequest& request, ByteView bytes,
                                         const TsLayout& layout)
{
    if (!shouldRepair(result, request))
        return result;
    const uint64_t size = bytes.size();

    buildAndWriteVideo(result, request, bytes, result.format, kVideoTsWrite, 0.86, [&](OutputPieces& out) {
        walkTsGrid(bytes, layout, [&](uint64_t from, uint64_t length) { out.appendInput(from, length); },
                   [](uint64_t, uint64_t) {});
        const uint64_t dropped = size - out.size();
        result.addAction("repacketize-ts", "rewrote aligned MPEG-TS packet stream", out.size());
        if (dropped > 0)
            result.addAction("drop-bad-ts-bytes", "dropped garbage, partial or desynchronized TS packet bytes", dropped);
    });
    return result;
}

uint64_t transportStreamUserFileEnd(ByteView bytes)
{
    // The packets of a stream that opens the file, up to the first slot without its sync byte;
    // another file may begin there.
    for (const uint64_t n : {uint64_t{188}, uint64_t{192}}) {
        if (!sustainedGridAt(bytes, 0, bytes.size(), n))
            continue;
        const uint64_t end = endOfSyncedRun(bytes, 0, n);
        return startsAnotherFile(bytes, end) ? end : npos;
    }
    return npos;
}

} // namespace data_repair
