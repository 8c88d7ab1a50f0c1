/*
 * Builds a rebuilt track's boxes into a moov that a BoxWriter is writing. copyTrakBox walks a
 * template trak recursively and copies its leaf boxes byte for byte, patching the durations in
 * tkhd and mdhd. It leaves out tables that describe the template's own frames. Right after stsd,
 * writeTables adds fresh tables from the FoundTrack. Every box opened is closed, and each close
 * result is folded into the returned flag.
 */
#include "media/mp4_moov_writer.h"

#include <algorithm>
#include <array>

#include "data_repair/checkpoint.h"
#include "media/iso_track.h"

namespace data_repair {

// The tables of one rebuilt track, all frames lasting `delta`.
bool writeTables(BoxWriter& w, const FoundTrack& t, uint32_t delta)
{
    ByteBuffer& out = w.out();
    const uint64_t n = t.sizes.size();
    w.openFull("stts");
    appendBe32(out, n == 0 ? 0 : 1); // a fragmented recording's tables list no sample at all
    // All n samples share one timing entry: for example, 300 frames at delta 1001 give the single
    // entry (300, 1001).
    if (n != 0) {
        appendBe32(out, static_cast<uint32_t>(n));
        appendBe32(out, delta);
    }
    bool ok = w.close();
    if (!t.shownShift.empty()) {
        // Composition offsets: every picture delayed by the deepest reordering, so none is negative.
        int64_t delay = 0;
        bool reordered = false;
        uint64_t seen = 0;
        for (int16_t s : t.shownShift) {
            // For example, shifts {0, -2, 1} give delay 2, so the written offsets are 2, 0 and 3
            // times delta.
            delay = std::max<int64_t>(delay, -s);
            reordered = reordered || s != 0;
            checkpoint(++seen, n);
        }
        if (reordered) {
            w.openFull("ctts");
            // The run count is known only after merging, so a zero is written here and overwritten
            // once the runs are counted.
            const uint64_t countAt = out.size();
            appendBe32(out, 0);
            uint32_t runs = 0;
            for (uint64_t i = 0; i < n;) {
                uint64_t j = i;
                // Equal neighbouring shifts collapse into one run: shifts {1, 1, 0} give two
                // entries, counts 2 and 1.
                while (j < n && t.shownShift[j] == t.shownShift[i])
                    checkpoint(++j, n);
                appendBe32(out, static_cast<uint32_t>(j - i));
                // The clamp keeps each offset within the signed 32-bit range.
                appendBe32(out, static_cast<uint32_t>(std::min<uint64_t>(
                                    static_cast<uint64_t>(t.shownShift[i] + delay) * delta, 0x7FFFFFFF)));
                ++runs;
                i = j;
            }
            putBe32(out, countAt, runs);
            ok = w.close() && ok;
        }
    }
    // A missing stss means every sample is a sync sample, so the box is written only when some
    // samples are not.
    if (!t.syncSamples.empty() && t.syncSamples.size() != n) {
        w.openFull("stss");
        appendBe32(out, static_cast<uint32_t>(t.syncSamples.size()));
        for (uint32_t s : t.syncSamples) {
            appendBe32(out, s);
            checkpoint(s, n);
        }
        ok = w.close() && ok;
    }
    w.openFull("stsc");
    appendBe32(out, static_cast<uint32_t>(t.chunkRuns.size()));
    for (const auto& [firstChunk, samples] : t.chunkRuns) {
        appendBe32(out, firstChunk);
        appendBe32(out, samples);
        // Every chunk run points at the first sample description.
        appendBe32(out, 1);
    }
    ok = w.close() && ok;
    w.openFull("stsz");
    // A zero common size means each sample's own size follows.
    appendBe32(out, 0);
    appendBe32(out, static_cast<uint32_t>(n));
    uint64_t i = 0;
    for (uint32_t size : t.sizes) {
        appendBe32(out, size);
        checkpoint(++i, n);
    }
    ok = w.close() && ok;
    // Only the last offset is tested, so the offsets are taken to rise; a 64-bit table is chosen
    // once it passes 32 bits.
    const bool wide = !t.chunkOffsets.empty() && t.chunkOffsets.back() > 0xFFFFFFFFull;
    w.openFull(wide ? "co64" : "stco");
    appendBe32(out, static_cast<uint32_t>(t.chunkOffsets.size()));
    uint64_t chunk = 0;
    for (uint64_t offset : t.chunkOffsets) {
        checkpoint(++chunk, t.chunkOffsets.size());
        if (wide)
            appendBe64(out, offset);
        else
            appendBe32(out, static_cast<uint32_t>(offset));
    }
    return w.close() && ok;
}

// Copies a box of a kept trak with this recording's tables and durations. Tables about the
// sample's own frames (composition offsets, sample groups, dependencies) and its edit list are
// left out: they describe frames this file does not have.
bool copyTrakBox(BoxWriter& w, ByteView moov, const IsoBox& box, const RebuiltTrack& t, int depth)
{
    const bool nested = box.type == "trak" || box.type == "mdia" || box.type == "minf" || box.type == "stbl";
    // Leaf boxes, and containers past the depth limit, are copied whole, which also bounds the
    // recursion.
    if (!nested || depth >= kMaxIsoBoxDepth) {
        const uint64_t at = w.out().size();
        appendRange(w.out(), moov, box.offset, box.size);
        if (box.type == "tkhd")
            patchIsoDuration(w.out(), at, box.size, t.movieDuration);
        if (box.type == "mdhd")
            patchIsoDuration(w.out(), at, box.size, t.mediaDuration);
        return true;
    }
    w.open(box.type);
    bool ok = true;
    forEachIsoBox(moov, box.payloadStart(), box.end(), [&](const IsoBox& child) {
        static const std::array<std::string_view, 17> dropped = {"edts", "stts", "ctts", "stss", "stsc", "stsz",
                                                                 "stz2", "stco", "co64", "sdtp", "sbgp", "sgpd",
                                                                 "stps", "cslg", "subs", "saiz", "saio"};
        if (std::find(dropped.begin(), dropped.end(), child.type) != dropped.end())
            return true;
        ok = copyTrakBox(w, moov, child, t, depth + 1) && ok;
        // The new tables go straight after the sample descriptions, inside the stbl that is still
        // open.
        if (child.type == "stsd")
            ok = writeTables(w, *t.found, t.delta) && ok;
        return true;
    });
    return w.close() && ok;
}

} // namespace data_repair
