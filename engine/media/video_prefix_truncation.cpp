/*
 * Cuts an MP4 recording at its first broken video sample, or at the end of a file whose mdat
 * overran it, and writes a moov that describes only what is kept. planVideoCut reads each trak's
 * tables in place, walks the NAL units of the AVC/HEVC video samples until one fails, and turns
 * the time of that sample into a cut in seconds. It then shrinks every track to the samples that
 * play before the cut and assigns them to chunks that must lie inside the mdat payload.
 * truncateCorruptVideoPrefix lays out the input's bytes before the moov, the new moov, either a
 * free box or shifted chunk offsets, a new mdat header, and the kept media bytes taken straight
 * from the input. salvageCutMoov closes a moov cut off by the end of the data and keeps each track
 * whose tables still place and time samples.
 */
#include "media/video_prefix_truncation.h"

#include "data_repair/file_access.h"
#include "data_repair/output_writer.h"
#include "media/iso_track.h"
#include "media/mp4_video.h"
#include "media/nal_units.h"
#include "media/video_cut_tables.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace data_repair {

namespace {

// When stsz declares more samples than this, readSampleSizes reports none, which bounds every
// per-sample loop driven by its count.
constexpr uint64_t kMaxSampleCount = 5000000;

// --- sample tables, read in place (never expanded per sample) --------------------------------

struct SampleSizes {
    // A non-zero constant means every sample has this size and there is no per-sample list; first
    // is the offset of the first 4-byte size.
    uint32_t constant = 0;
    uint64_t first = 0;
    uint64_t count = 0;
    // Callers keep i below count, which for a listed table is limited to the entries present in
    // the box.
    uint64_t at(ByteView b, uint64_t i) const { return constant ? constant : readBe32(b, first + 4 * i); }
};

struct ChunkOffsets {
    uint64_t first = 0;
    uint64_t count = 0;
    // When set, entries are 8-byte co64 offsets; otherwise they are 4-byte stco offsets.
    bool wide = false;
    uint64_t at(ByteView b, uint64_t i) const
    {
        return wide ? readBe64(b, first + 8 * i) : readBe32(b, first + 4 * i);
    }
};

// Entries of a table whose count sits at payload + 4 and entries start at payload + 8.
struct TableRange {
    uint64_t first = 0;
    uint64_t count = 0;
};

// An invalid or too-small box yields count 0, so every reader built on this range does nothing
// when the table is missing. A 40-byte stts box with entries starting at 16 gives (40 − 16) / 8 =
// 3 entries at most.
TableRange tableRange(ByteView b, const IsoBox& box, uint64_t minSize, uint64_t entrySize)
{
    TableRange t;
    if (!box.valid || box.size < minSize || box.end() < box.payloadStart() + 8)
        return t;
    t.first = box.payloadStart() + 8;
    t.count = std::min<uint64_t>(readBe32(b, box.payloadStart() + 4), (box.end() - t.first) / entrySize);
    return t;
}

// The payload holds version and flags, the constant size at +4, the count at +8, and entries from
// +12.
SampleSizes readSampleSizes(ByteView b, const IsoBox& stsz)
{
    SampleSizes s;
    if (!stsz.valid || stsz.size < 20 || stsz.end() < stsz.payloadStart() + 12)
        return s;
    const uint64_t p = stsz.payloadStart();
    const uint64_t n = readBe32(b, p + 8);
    if (n > kMaxSampleCount)
        return s;
    s.constant = readBe32(b, p + 4);
    s.first = p + 12;
    s.count = s.constant ? n : std::min<uint64_t>(n, (stsz.end() - s.first) / 4);
    return s;
}

// Prefers stco when both tables are valid; with neither present, the count is 0.
ChunkOffsets readChunkOffsets(ByteView b, const IsoBox& stco, const IsoBox& co64)
{
    ChunkOffsets c;
    if (stco.valid) {
        const TableRange t = tableRange(b, stco, 16, 4);
        c.first = t.first;
        c.count = t.count;
    } else if (co64.valid) {
        const TableRange t = tableRange(b, co64, 16, 8);
        c.first = t.first;
        c.count = t.count;
        c.wide = true;
    }
    return c;
}

// Sample-to-chunk lookups for rising chunk numbers: a cursor that only moves forward, so a walk
// over every chunk costs one pass over the table.
class StscCursor {
public:
    // Each entry holds the first chunk number, samples per chunk and the description index, in 12
    // bytes.
    StscCursor(ByteView b, const IsoBox& stsc) : b_(b), t_(tableRange(b, stsc, 16, 12)) {}
    // Moves i_ forward to the last entry whose first chunk is at most k. Because i_ never moves
    // back, k must not decrease between calls. An empty table, or a chunk before the first entry,
    // gives 0 samples (callers treat this as the end) with description 1.
    void lookup(uint64_t k, uint32_t& samplesPerChunk, uint32_t& descriptionIndex)
    {
        samplesPerChunk = 0;
        descriptionIndex = 1;
        if (t_.count == 0)
            return;
        while (i_ + 1 < t_.count && firstChunk(i_ + 1) <= k)
            ++i_;
        if (firstChunk(i_) > k)
            return;
        samplesPerChunk = readBe32(b_, t_.first + i_ * 12 + 4);
        descriptionIndex = readBe32(b_, t_.first + i_ * 12 + 8);
    }

private:
    uint64_t firstChunk(uint64_t i) const { return readBe32(b_, t_.first + i * 12); }
    ByteView b_;
    TableRange t_;
    uint64_t i_ = 0;
};

// Sum of the durations of the first n samples, as far as the stts lists them.
uint64_t sumDurations(ByteView b, const IsoBox& stts, uint64_t n)
{
    // Each run adds min(run count, remaining) × delta, and an overflow returns npos, which callers
    // treat as a failure. Runs (30, 512) and (30, 1024) with n = 40 give 30 × 512 + 10 × 1024 =
    // 25600. Samples beyond the listed runs add nothing.
    const TableRange t = tableRange(b, stts, 16, 8);
    uint64_t sum = 0;
    for (uint64_t i = 0; i < t.count && n > 0; ++i) {
        const uint64_t take = std::min<uint64_t>(readBe32(b, t.first + i * 8), n);
        const uint64_t delta = readBe32(b, t.first + i * 8 + 4);
        uint64_t part = 0;
        if (!checkedMul(take, delta, part) || !checkedAdd(sum, part, sum))
            return npos;
        n -= take;
    }
    return sum;
}

// Number of leading samples (at most maxSamples) whose running duration stays <= limit.
uint64_t samplesWithin(ByteView b, const IsoBox& stts, uint64_t limit, uint64_t maxSamples)
{
    const TableRange t = tableRange(b, stts, 16, 8);
    uint64_t sum = 0;
    uint64_t kept = 0;
    for (uint64_t i = 0; i < t.count && kept < maxSamples; ++i) {
        const uint64_t count = std::min<uint64_t>(readBe32(b, t.first + i * 8), maxSamples - kept);
        const uint64_t delta = readBe32(b, t.first + i * 8 + 4);
        const uint64_t fit = delta == 0 ? count : std::min<uint64_t>(count, (limit - sum) / delta);
        kept += fit;
        sum += fit * delta; // <= limit
        if (fit < count)
            break;
    }
    return kept;
}

// --- per-track readers -------------------------------------------------------------------------

struct TrackTables {
    // Holds the first box of each table type found in the stbl; tables that are missing stay
    // invalid.
    IsoBox trak;
    IsoBox stts, ctts, stss, stsc, stsz, stco, co64;
    std::string handlerType;
    std::string sampleEntryType;
    uint32_t timescale = 0;
};

IsoBox trakPath(ByteView b, const IsoBox& trak, std::initializer_list<const char*> path)
{
    return findIsoBoxPath(b, trak.payloadStart(), trak.end(), std::vector<std::string>(path.begin(), path.end()));
}

TrackTables readTrack(ByteView b, const IsoBox& trak)
{
    TrackTables t;
    t.trak = trak;
    const IsoBox stbl = trakPath(b, trak, {"mdia", "minf", "stbl"});
    if (stbl.valid) {
        forEachIsoBox(b, stbl.payloadStart(), stbl.end(), [&](const IsoBox& box) {
            const std::array<std::pair<const char*, IsoBox*>, 7> tables = {{{"stts", &t.stts},
                                                                            {"ctts", &t.ctts},
                                                                            {"stss", &t.stss},
                                                                            {"stsc", &t.stsc},
                                                                            {"stsz", &t.stsz},
                                                                            {"stco", &t.stco},
                                                                            {"co64", &t.co64}}};
            // Only the first box of each type is taken, because a slot is filled only while it is
            // still invalid.
            for (const auto& [type, slot] : tables)
                if (box.type == type && !slot->valid)
                    *slot = box;
            return true;
        });
    }
    t.sampleEntryType = isoSampleEntryType(b, trak);
    t.timescale = isoMediaTimescale(b, trak);
    t.handlerType = isoHandlerType(b, trak);
    return t;
}

// First corrupt sample (1-based) of a track, 0 when every chunked sample is sound. `budget` is
// shared by all tracks and counts sample and NAL steps; overlapping or repeated chunk ranges
// cannot turn the walk into anything worse than a few passes over the file (exhausted: -1).
uint64_t findFirstCorruptSample(InputWindow& media, ByteView moov, const TrackTables& t, uint32_t m,
                                int64_t& budget)
{
    const ChunkOffsets chunks = readChunkOffsets(moov, t.stco, t.co64);
    const SampleSizes sizes = readSampleSizes(moov, t.stsz);
    // m is the NAL length size; when it is 0, or there are no chunks, the track counts as sound.
    if (m == 0 || chunks.count == 0)
        return 0;
    const uint64_t length = media.size();
    StscCursor stsc(moov, t.stsc);
    uint64_t i = 0;
    // Samples lie back to back from each chunk's offset. i is the 0-based index of the current
    // sample, and a corrupt sample is reported as i + 1.
    for (uint64_t k = 1; k <= chunks.count && i < sizes.count; ++k) {
        uint32_t perChunk = 0, description = 1;
        stsc.lookup(k, perChunk, description);
        // A chunk that the stsc gives no samples makes the next sample the first corrupt one.
        if (perChunk == 0)
            return i + 1;
        uint64_t b = chunks.at(moov, k - 1);
        for (uint32_t j = 0; j < perChunk && i < sizes.count; ++j, ++i) {
            // An exhausted budget returns 0 and leaves the budget negative; planVideoCut checks
            // the budget to tell this apart from a sound track.
            if (--budget < 0)
                return 0;
            uint64_t d = 0;
            // A sample whose end overflows or lies past the input is corrupt.
            if (!checkedAdd(b, sizes.at(moov, i), d) || d > length)
                return i + 1;
            // When nalUnitsFill rejects the sample's bytes, the sample is corrupt, unless the
            // budget ran out during the check.
            if (!nalUnitsFill(media, b, d, m, budget))
                return budget < 0 ? 0 : i + 1;
            b = d;
        }
    }
    return 0;
}

// Assigns the kept samples to their chunks; false when a kept chunk lies outside the mdat
// payload (its bytes would be overwritten or are not in the file at all). In a file cut short
// (the mdat overran it) a track keeps its samples up to the last one wholly inside the file.
bool planKeptChunks(ByteView moov, const TrackTables& t, TrackCut& cut, uint64_t& keptEnd, const IsoBox& mdat)
{
    const ChunkOffsets chunks = readChunkOffsets(moov, t.stco, t.co64);
    const SampleSizes sizes = readSampleSizes(moov, t.stsz);
    StscCursor stsc(moov, t.stsc);
    uint64_t assigned = 0;
    bool fileEnded = false;
    // The walk ends when every kept sample is assigned, when the chunks run out, or when the
    // file's end is reached.
    for (uint64_t k = 1; k <= chunks.count && assigned < cut.keptSamples && !fileEnded; ++k) {
        uint32_t perChunk = 0, description = 1;
        stsc.lookup(k, perChunk, description);
        if (perChunk == 0)
            break;
        const uint64_t offset = chunks.at(moov, k - 1);
        uint64_t taken = 0, end = offset;
        while (taken < perChunk && assigned < cut.keptSamples && assigned < sizes.count) {
            uint64_t next = 0;
            if (!checkedAdd(end, sizes.at(moov, assigned), next))
                return false;
            // A sample that passes the end of a whole mdat fails the plan. In a clamped mdat it
            // marks the end of the file, and the samples before it in this chunk are still kept.
            if (next > mdat.end()) {
                if (!mdat.clamped)
                    return false;
                fileEnded = true;
                break;
            }
            end = next;
            ++taken;
            ++assigned;
        }
        if (taken == 0)
            break;
        // Checked only after the chunk's samples are taken: a kept chunk that starts before the
        // payload fails the plan.
        if (offset < mdat.payloadStart())
            return false;
        cut.samplesPerChunk.push_back(static_cast<uint32_t>(taken));
        cut.sampleDescriptionIndex.push_back(description);
        // keptEnd becomes the furthest end of any kept chunk; planVideoCut shares a single value
        // across all its tracks.
        keptEnd = std::max(keptEnd, end);
    }
    cut.keptChunks = static_cast<uint32_t>(cut.samplesPerChunk.size());
    // At the file's end the kept count drops to what was assigned, so the check below still
    // passes.
    if (fileEnded)
        cut.keptSamples = static_cast<uint32_t>(assigned);
    // Kept samples without a chunk would leave the tables disagreeing with each other.
    return assigned == cut.keptSamples;
}


// Samples the chunk table and the sample-to-chunk runs place, at most `limit`.
uint64_t samplesInChunks(ByteView moov, const TrackTables& t, uint64_t limit)
{
    // Three chunks of 10 samples with a limit of 25 give 25.
    const ChunkOffsets chunks = readChunkOffsets(moov, t.stco, t.co64);
    StscCursor stsc(moov, t.stsc);
    uint64_t placed = 0;
    for (uint64_t k = 1; k <= chunks.count && placed < limit; ++k) {
        uint32_t perChunk = 0, description = 1;
        stsc.lookup(k, perChunk, description);
        if (perChunk == 0)
            break;
        placed += perChunk;
    }
    return std::min(placed, limit);
}

// Samples the time-to-sample runs give a duration, at most `limit`.
uint64_t samplesTimed(ByteView moov, const IsoBox& stts, uint64_t limit)
{
    const TableRange runs = tableRange(moov, stts, 16, 8);
    uint64_t timed = 0;
    for (uint64_t i = 0; i < runs.count && timed < limit; ++i)
        timed += readBe32(moov, runs.first + i * 8);
    return std::min(timed, limit);
}

} // namespace

// Requires a moov clamped by the end of the data and a whole mdat. After closeCutBox, every offset
// refers to salvage.closed. children and cuts run in parallel, one cut per child, and non-trak
// children get a default cut that is invalid. A track keeps the fewest of its sized, chunk-placed
// and timed samples; a track that fails any check is left out rather than failing the whole moov.
bool salvageCutMoov(ByteView working, const IsoBox& moov, const IsoBox& mdat, CutMoovSalvage& salvage)
{
    salvage = CutMoovSalvage{};
    if (!moov.valid || !moov.clamped || moov.type != "moov" || !mdat.valid || mdat.clamped)
        return false;
    salvage.closed = closeCutBox(working, moov);
    const ByteView closed = salvage.closed;
    const IsoBox top = parseIsoBox(closed, 0, closed.size());
    const uint32_t movieScale = isoMovieTimescale(closed);
    if (!top.valid || movieScale == 0)
        return false;
    std::vector<IsoBox> children;
    std::vector<TrackCut> cuts;
    uint64_t keptEnd = mdat.payloadStart();
    uint64_t movieDuration = 0;
    forEachIsoBox(closed, top.payloadStart(), top.end(), [&](const IsoBox& child) {
        children.push_back(child);
        cuts.emplace_back();
        if (child.type != "trak")
            return true;
        ++salvage.tracks;
        const TrackTables t = readTrack(closed, child);
        TrackCut& cut = cuts.back();
        // A track needs a timescale, a sample entry, an stts and an stsc to be kept.
        if (t.timescale == 0 || t.sampleEntryType.empty() || !t.stts.valid || !t.stsc.valid)
            return true;
        const SampleSizes sizes = readSampleSizes(closed, t.stsz);
        const uint64_t kept = samplesTimed(closed, t.stts, samplesInChunks(closed, t, sizes.count));
        if (kept == 0)
            return true;
        cut.handlerType = t.handlerType;
        cut.sampleEntryType = t.sampleEntryType;
        cut.timescale = t.timescale;
        cut.keptSamples = static_cast<uint32_t>(kept);
        // Each track plans into a copy of the kept end and writes it back only when the track is
        // kept.
        uint64_t end = keptEnd;
        if (!planKeptChunks(closed, t, cut, end, mdat) || cut.keptChunks == 0)
            return true;
        cut.mediaDuration = sumDurations(closed, t.stts, cut.keptSamples);
        if (cut.mediaDuration == npos)
            return true;
        // isoMovieTime converts the track's media ticks to the movie's timescale.
        cut.trackDuration = isoMovieTime(cut.mediaDuration, movieScale, t.timescale);
        cut.valid = true;
        keptEnd = end;
        movieDuration = std::max(movieDuration, cut.trackDuration);
        ++salvage.tracksKept;
        return true;
    });
    if (salvage.tracksKept == 0)
        return false;
    ByteBuffer body;
    for (size_t i = 0; i < children.size(); ++i) {
        if (children[i].type == "trak") {
            if (cuts[i].valid)
                appendBytes(body, rewriteCutTrak(closed, children[i], cuts[i]));
        } else {
            appendBytes(body, rewriteMovieChild(isoBoxBytes(closed, children[i]), movieDuration));
        }
    }
    // The moov's size must fit a 32-bit header.
    if (body.size() + 8 > 0xFFFFFFFFull)
        return false;
    salvage.moov = isoBoxWithBody("moov", body);
    salvage.movieDuration = movieDuration;
    return true;
}

// The first video track (handler vide with an AVC/HEVC entry) whose first corrupt sample is 2 or
// later sets the cut; a corrupt sample 1 keeps nothing, so the search moves on. At 30000 ticks per
// second and 1000 ticks per sample, a first corrupt sample of 301 gives 300 × 1000 / 30000 = 10 s.
// Unlike salvageCutMoov, any track that fails empties the whole plan.
VideoCutPlan planVideoCut(ByteView working, ByteView moovBytes, const IsoBox& mdat)
{
    VideoCutPlan plan;
    const IsoBox top = parseIsoBox(moovBytes, 0, moovBytes.size());
    const uint32_t movieScale = isoMovieTimescale(moovBytes);
    if (!top.valid || movieScale == 0)
        return plan;

    std::vector<TrackTables> traks;
    forEachIsoBox(moovBytes, top.payloadStart(), top.end(), [&](const IsoBox& box) {
        if (box.type == "trak")
            traks.push_back(readTrack(moovBytes, box));
        return true;
    });

    // A single budget, sized from the input, is shared by every video track; when it runs out, no
    // plan is made.
    int64_t budget = nalWalkBudget(working.size());
    InputWindow media(working, kNalWindow);
    // video equal to traks.size() means that no corrupt sample set a cut.
    size_t video = traks.size();
    uint64_t firstCorrupt = 0;
    for (size_t n = 0; n < traks.size(); ++n) {
        const TrackTables& t = traks[n];
        if (t.handlerType != "vide" || !isAvcOrHevcEntry(t.sampleEntryType))
            continue;
        const uint64_t f = findFirstCorruptSample(media, moovBytes, t, isoNalLengthSize(moovBytes, t.trak, t.sampleEntryType), budget);
        if (budget < 0)
            return plan;
        if (f >= 2) {
            video = n;
            firstCorrupt = f;
            break;
        }
    }
    // A file cut short is cut whatever its tracks hold: every track ends at its last sample
    // inside the file, or sooner where a broken video sample sets the cut.
    if (video == traks.size()) {
        if (!mdat.clamped)
            return plan;
        // An infinite cut makes every track keep samples until planKeptChunks reaches the file's
        // end.
        plan.cutSeconds = HUGE_VAL;
    } else {
        if (traks[video].timescale == 0)
            return plan;
        const uint64_t videoDuration = sumDurations(moovBytes, traks[video].stts, firstCorrupt - 1);
        if (videoDuration == npos)
            return plan;
        plan.firstCorruptSample = static_cast<uint32_t>(firstCorrupt);
        plan.cutSeconds = static_cast<double>(videoDuration) / traks[video].timescale;
    }
    plan.keptEnd = mdat.payloadStart();

    for (size_t n = 0; n < traks.size(); ++n) {
        const TrackTables& t = traks[n];
        TrackCut cut;
        cut.valid = true;
        cut.handlerType = t.handlerType;
        cut.sampleEntryType = t.sampleEntryType;
        cut.timescale = t.timescale;
        if (t.timescale == 0)
            return VideoCutPlan{};
        const SampleSizes sizes = readSampleSizes(moovBytes, t.stsz);
        uint64_t kept = 0;
        if (n == video) {
            kept = firstCorrupt - 1;
        } else {
            // Rounds the cut to the track's ticks: a timescale of 44100 with a 10 s cut gives
            // 441000.
            const double limit = std::floor(static_cast<double>(t.timescale) * plan.cutSeconds + 0.5);
            // Values near the 64-bit limit, including the infinite cut, become npos so that the
            // cast cannot overflow.
            const uint64_t limitTicks = limit >= 1.8e19 ? npos : static_cast<uint64_t>(limit);
            kept = samplesWithin(moovBytes, t.stts, limitTicks, sizes.count);
        }
        kept = std::min(kept, sizes.count);
        if (kept == 0)
            return VideoCutPlan{};
        cut.keptSamples = static_cast<uint32_t>(kept);
        // plan.keptEnd is shared across tracks and ends as the furthest end of any kept chunk.
        if (!planKeptChunks(moovBytes, t, cut, plan.keptEnd, mdat) || cut.keptChunks == 0 || cut.keptSamples == 0)
            return VideoCutPlan{};
        plan.droppedSamples += sizes.count - cut.keptSamples;
        cut.mediaDuration = sumDurations(moovBytes, t.stts, cut.keptSamples);
        if (cut.mediaDuration == npos)
            return VideoCutPlan{};
        cut.trackDuration = isoMovieTime(cut.mediaDuration, movieScale, t.timescale);
        plan.movieDuration = std::max(plan.movieDuration, cut.trackDuration);
        plan.tracks.push_back(std::move(cut));
    }
    // A plan must end inside the mdat and drop at least one sample.
    if (plan.keptEnd > mdat.end() || plan.droppedSamples == 0)
        return VideoCutPlan{};

    // Rebuild the moov: traks in order with their cuts, mvhd with the new movie duration.
    ByteBuffer body;
    size_t trakIndex = 0;
    forEachIsoBox(moovBytes, top.payloadStart(), top.end(), [&](const IsoBox& child) {
        // trakIndex pairs the n-th trak with the n-th cut, in the order the traks were read.
        if (child.type == "trak" && trakIndex < plan.tracks.size())
            appendBytes(body, rewriteCutTrak(moovBytes, child, plan.tracks[trakIndex++]));
        else
            appendBytes(body, rewriteMovieChild(isoBoxBytes(moovBytes, child), plan.movieDuration));
        return true;
    });
    if (body.size() + 8 > 0xFFFFFFFFull)
        return VideoCutPlan{};
    plan.moov = isoBoxWithBody("moov", body);
    plan.found = true;
    return plan;
}

bool truncateCorruptVideoPrefix(ByteView working, const IsoBox& ftyp, const IsoBox& moov, const IsoBox& mdat,
                                ByteBuffer& output, VideoCutPlan& plan)
{
    OutputPieces pieces(working);
    if (!truncateCorruptVideoPrefix(working, ftyp, moov, mdat, pieces, plan))
        return false;
    output = pieces.joined();
    return true;
}

bool truncateCorruptVideoPrefix(ByteView working, const IsoBox& ftyp, const IsoBox& moov, const IsoBox& mdat,
                                OutputPieces& output, VideoCutPlan& plan)
{
    plan = VideoCutPlan{};
    // Requires an ftyp at offset 0, a whole moov, and a moov that comes before the mdat.
    if (!ftyp.valid || !moov.valid || !mdat.valid || ftyp.offset != 0 || moov.offset >= mdat.offset || moov.clamped)
        return false;
    const ByteBuffer moovBytes = isoBoxBytes(working, moov);
    plan = planVideoCut(working, moovBytes, mdat);
    if (!plan.found || plan.moov.empty())
        return false;

    // before is where the new moov would end if written at the old moov's offset.
    const uint64_t before = moov.offset + plan.moov.size();
    // The length counts the mdat header and is kept between the header size and the old size: an
    // mdat at 1000 with an 8-byte header and a kept end of 5000 gets 4000.
    const uint64_t newLength = std::clamp<uint64_t>(plan.keptEnd - mdat.offset, mdat.headerSize, mdat.size);
    ByteBuffer newMoov = plan.moov;
    // The mdat stays where it was when the space before it can take the new moov and, if any is
    // left, a "free" box (8 bytes at least). Otherwise (a top level allows no loose bytes, and a
    // rebuilt sample-to-chunk table can make the moov grow) the mdat follows the moov directly
    // and every kept chunk, all inside the mdat payload, moves with it.
    uint64_t gap = before <= mdat.offset ? mdat.offset - before : 0;
    // A gap of 1 to 7 bytes cannot hold a free box, so the mdat moves instead. An old payload
    // start of 1008 with before at 1020 and an 8-byte header puts the new payload at 1028,
    // shifting the offsets by 20. When patchIsoChunkOffsets returns non-zero, the cut is
    // abandoned.
    if (before > mdat.offset || gap < 8) {
        gap = 0;
        const uint64_t newPayload = before + mdat.headerSize;
        uint64_t counter = 0;
        if (patchIsoChunkOffsets(newMoov, 8, newMoov.size(), mdat.payloadStart(), newPayload, counter) != 0)
            return false;
    }
    // The free box's size must fit 32 bits.
    if (gap > 0xFFFFFFFFull)
        return false;
    // Only the boxes in front of the media are new; the kept media stays where the input has it.
    output.appendInput(0, moov.offset);
    ByteBuffer head = std::move(newMoov);
    // The free box fills the gap exactly (its size, the type "free", then gap − 8 zero bytes), so
    // the mdat keeps its offset.
    if (gap >= 8) {
        appendBe32(head, static_cast<uint32_t>(gap));
        appendString(head, "free");
        head.resize(head.size() + (gap - 8), 0);
    }
    // A recording past 4 GiB has a 64-bit size after the header's size field of 1.
    if (mdat.headerSize == 16) {
        appendBe32(head, 1);
        appendString(head, "mdat");
        appendBe64(head, newLength);
    } else {
        // Under the ISO rule, size 0 means the box runs to the end of the file, and here the mdat
        // is the last box written.
        appendBe32(head, newLength > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(newLength));
        appendString(head, "mdat");
    }
    output.append(std::move(head));
    // The kept payload is copied from its place in the input, newLength minus the header bytes.
    output.appendInput(mdat.payloadStart(), newLength - mdat.headerSize);
    return true;
}

} // namespace data_repair
