#include "media/video_prefix_truncation.h"

#include "data_repair/file_access.h"
#include "data_repair/output_writer.h"
#include "media/iso_track.h"
#include "media/mp4_video.h"
#include "media/nal_units.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace data_repair {

namespace {

constexpr uint64_t kMaxSampleCount = 5000000;

uint32_t saturate32(uint64_t value) { return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(value); }

ByteBuffer boxWithBody(std::string_view type, ByteView body)
{
    ByteBuffer out;
    out.reserve(body.size() + 8);
    appendBe32(out, saturate32(body.size() + 8));
    appendString(out, type);
    appendBytes(out, body);
    return out;
}

// A table box rebuilt from the old box's first `headerLength` payload bytes (version, flags and
// any fixed fields), an entry count and the entries.
ByteBuffer tableBox(std::string_view type, ByteView box, uint64_t headerLength, uint64_t count,
                    ByteView entries)
{
    ByteBuffer body;
    appendRange(body, box, 8, headerLength);
    appendBe32(body, static_cast<uint32_t>(count));
    appendBytes(body, entries);
    return boxWithBody(type, body);
}

// --- sample tables, read in place (never expanded per sample) --------------------------------

struct SampleSizes {
    uint32_t constant = 0;
    uint64_t first = 0;
    uint64_t count = 0;
    uint64_t at(ByteView b, uint64_t i) const { return constant ? constant : readBe32(b, first + 4 * i); }
};

struct ChunkOffsets {
    uint64_t first = 0;
    uint64_t count = 0;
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

TableRange tableRange(ByteView b, const IsoBox& box, uint64_t minSize, uint64_t entrySize)
{
    TableRange t;
    if (!box.valid || box.size < minSize || box.end() < box.payloadStart() + 8)
        return t;
    t.first = box.payloadStart() + 8;
    t.count = std::min<uint64_t>(readBe32(b, box.payloadStart() + 4), (box.end() - t.first) / entrySize);
    return t;
}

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
    StscCursor(ByteView b, const IsoBox& stsc) : b_(b), t_(tableRange(b, stsc, 16, 12)) {}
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
    if (m == 0 || chunks.count == 0)
        return 0;
    const uint64_t length = media.size();
    StscCursor stsc(moov, t.stsc);
    uint64_t i = 0;
    for (uint64_t k = 1; k <= chunks.count && i < sizes.count; ++k) {
        uint32_t perChunk = 0, description = 1;
        stsc.lookup(k, perChunk, description);
        if (perChunk == 0)
            return i + 1;
        uint64_t b = chunks.at(moov, k - 1);
        for (uint32_t j = 0; j < perChunk && i < sizes.count; ++j, ++i) {
            if (--budget < 0)
                return 0;
            uint64_t d = 0;
            if (!checkedAdd(b, sizes.at(moov, i), d) || d > length)
                return i + 1;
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
        if (offset < mdat.payloadStart())
            return false;
        cut.samplesPerChunk.push_back(static_cast<uint32_t>(taken));
        cut.sampleDescriptionIndex.push_back(description);
        keptEnd = std::max(keptEnd, end);
    }
    cut.keptChunks = static_cast<uint32_t>(cut.samplesPerChunk.size());
    if (fileEnded)
        cut.keptSamples = static_cast<uint32_t>(assigned);
    // Kept samples without a chunk would leave the tables disagreeing with each other.
    return assigned == cut.keptSamples;
}

// --- writers -------------------------------------------------------------------------------------

ByteBuffer rewriteLeafBox(ByteView box, const TrackCut* cut, uint64_t movieDuration)
{
    const std::string type = bytesToString(box, 4, 4);
    const bool v1 = readU8(box, 8) == 1;
    if (type == "mvhd") {
        ByteBuffer out = copyBytes(box);
        patchIsoDuration(out, 0, out.size(), movieDuration);
        return out;
    }
    if (cut == nullptr || !cut->valid)
        return copyBytes(box);
    if (type == "tkhd") {
        ByteBuffer out = copyBytes(box);
        patchIsoDuration(out, 0, out.size(), cut->trackDuration);
        return out;
    }
    if (type == "mdhd") {
        ByteBuffer out = copyBytes(box);
        patchIsoDuration(out, 0, out.size(), cut->mediaDuration);
        return out;
    }
    if (type == "elst")
        return rewriteEditList(box, cut->trackDuration);
    if (type == "stts" || type == "ctts")
        return truncateRunTable(box, cut->keptSamples, 4);
    if (type == "sbgp")
        return truncateRunTable(box, cut->keptSamples, v1 ? 12 : 8);
    if (type == "stsz")
        return truncateSampleSizeTable(box, cut->keptSamples);
    if (type == "stco")
        return truncateChunkOffsetTable(box, cut->keptChunks, false);
    if (type == "co64")
        return truncateChunkOffsetTable(box, cut->keptChunks, true);
    if (type == "stss")
        return truncateSyncSampleTable(box, cut->keptSamples);
    if (type == "stsc")
        return rebuildSampleToChunk(box, *cut);
    return copyBytes(box);
}

ByteBuffer rewriteTrakBox(ByteView moov, const IsoBox& box, const TrackCut* cut, int depth)
{
    ByteBuffer body;
    forEachIsoBox(moov, box.payloadStart(), box.end(), [&](const IsoBox& child) {
        const bool nested = child.type == "trak" || child.type == "mdia" || child.type == "minf" ||
                            child.type == "stbl" || child.type == "edts";
        if (nested && depth + 1 < kMaxIsoBoxDepth)
            appendBytes(body, rewriteTrakBox(moov, child, cut, depth + 1));
        else
            appendBytes(body, rewriteLeafBox(isoBoxBytes(moov, child), cut, 0));
        return true;
    });
    return boxWithBody(box.type, body);
}

} // namespace

ByteBuffer rewriteEditList(ByteView box, uint64_t duration)
{
    if (box.size() < 16)
        return copyBytes(box);
    const bool v1 = readU8(box, 8) == 1;
    const uint64_t entrySize = v1 ? 20 : 12;
    const uint64_t count = std::min<uint64_t>(readBe32(box, 12), (box.size() - 16) / entrySize);
    if (count == 0)
        return copyBytes(box);
    // A leading empty edit (media time -1) delays the track; the template for the single normal
    // edit is the first entry that plays media.
    auto mediaTimeEmpty = [&](uint64_t i) {
        const uint64_t e = 16 + i * entrySize;
        return v1 ? readBe64(box, e + 8) == ~0ull : readBe32(box, e + 4) == 0xFFFFFFFFu;
    };
    uint64_t normal = 0;
    while (normal < count && mediaTimeEmpty(normal))
        ++normal;
    if (normal == count)
        return copyBytes(box);
    ByteBuffer body;
    appendRange(body, box, 8, 4);
    appendBe32(body, static_cast<uint32_t>(normal + 1));
    appendRange(body, box, 16, normal * entrySize); // the leading empty edits as they were
    const uint64_t e = 16 + normal * entrySize;
    if (v1) {
        appendBe64(body, duration);
        appendRange(body, box, e + 8, 12);
    } else {
        appendBe32(body, saturate32(duration));
        appendRange(body, box, e + 4, 8);
    }
    return boxWithBody("elst", body);
}

ByteBuffer truncateRunTable(ByteView box, uint32_t kept, uint64_t headerLength)
{
    if (box.size() < 12 + headerLength)
        return copyBytes(box);
    const uint64_t count = readBe32(box, 8 + headerLength);
    ByteBuffer entries;
    uint64_t remaining = kept, taken = 0;
    for (uint64_t i = 0, e = 12 + headerLength; i < count && remaining > 0 && fits(box, e, 8); ++i, e += 8) {
        const uint64_t n = std::min<uint64_t>(remaining, readBe32(box, e));
        appendBe32(entries, static_cast<uint32_t>(n));
        appendRange(entries, box, e + 4, 4);
        remaining -= n;
        ++taken;
    }
    return tableBox(bytesToString(box, 4, 4), box, headerLength, taken, entries);
}

ByteBuffer truncateSampleSizeTable(ByteView box, uint32_t kept)
{
    if (box.size() < 20)
        return copyBytes(box);
    const uint32_t constant = readBe32(box, 12);
    uint64_t count = std::min<uint64_t>(readBe32(box, 16), kept);
    if (constant == 0)
        count = std::min<uint64_t>(count, (box.size() - 20) / 4);
    ByteBuffer sizes;
    if (constant == 0)
        appendRange(sizes, box, 20, count * 4);
    return tableBox("stsz", box, 8, count, sizes);
}

ByteBuffer truncateChunkOffsetTable(ByteView box, uint32_t keptChunks, bool wide)
{
    if (box.size() < 16)
        return copyBytes(box);
    const uint64_t width = wide ? 8 : 4;
    const uint64_t count = std::min<uint64_t>({readBe32(box, 12), keptChunks, (box.size() - 16) / width});
    ByteBuffer offsets;
    appendRange(offsets, box, 16, count * width);
    return tableBox(wide ? "co64" : "stco", box, 4, count, offsets);
}

ByteBuffer truncateSyncSampleTable(ByteView box, uint32_t kept)
{
    if (box.size() < 16)
        return copyBytes(box);
    const uint64_t count = std::min<uint64_t>(readBe32(box, 12), (box.size() - 16) / 4);
    ByteBuffer entries;
    uint32_t taken = 0;
    for (uint64_t i = 0; i < count; ++i) {
        const uint32_t sample = readBe32(box, 16 + i * 4);
        if (sample > kept)
            continue;
        appendBe32(entries, sample);
        ++taken;
    }
    return tableBox("stss", box, 4, taken, entries);
}

ByteBuffer rebuildSampleToChunk(ByteView box, const TrackCut& cut)
{
    if (box.size() < 16)
        return copyBytes(box);
    ByteBuffer entries;
    uint32_t count = 0;
    uint32_t lastSamples = 0, lastDescription = 0;
    const size_t chunks = std::min(cut.samplesPerChunk.size(), cut.sampleDescriptionIndex.size());
    for (size_t i = 0; i < chunks; ++i) {
        const uint32_t samples = cut.samplesPerChunk[i];
        const uint32_t description = cut.sampleDescriptionIndex[i];
        if (count > 0 && samples == lastSamples && description == lastDescription)
            continue;
        appendBe32(entries, static_cast<uint32_t>(i + 1));
        appendBe32(entries, samples);
        appendBe32(entries, description);
        lastSamples = samples;
        lastDescription = description;
        ++count;
    }
    return tableBox("stsc", box, 4, count, entries);
}

namespace {

// A box cut short by the end of the data, closed: the containers of the sample tables keep their
// whole children and close the cut one, a cut sample table keeps its whole entries, anything else
// that is cut is left out (empty result).
ByteBuffer closeCutBox(ByteView b, const IsoBox& box, int depth)
{
    if (!box.clamped)
        return isoBoxBytes(b, box);
    if (box.headerSize != 8 || depth >= kMaxIsoBoxDepth)
        return {};
    const bool container =
        box.type == "moov" || box.type == "trak" || box.type == "mdia" || box.type == "minf" || box.type == "stbl";
    if (container) {
        ByteBuffer body;
        for (const IsoBox& child : listIsoBoxes(b, box.payloadStart(), box.end()))
            appendBytes(body, closeCutBox(b, child, depth + 1));
        return boxWithBody(box.type, body);
    }
    // Fixed payload bytes before the entry count, and the size of one entry.
    uint64_t fixed = 4, entry = 0;
    if (box.type == "stts" || box.type == "ctts" || box.type == "co64")
        entry = 8;
    else if (box.type == "stsc")
        entry = 12;
    else if (box.type == "stco" || box.type == "stss")
        entry = 4;
    else if (box.type == "stsz")
        fixed = 8, entry = 4;
    else
        return {};
    const ByteBuffer cut = isoBoxBytes(b, box);
    if (cut.size() < 8 + fixed + 4)
        return {};
    uint64_t count = readBe32(cut, 8 + fixed);
    if (box.type == "stsz" && readBe32(cut, 12) != 0)
        return copyBytes(cut); // one size for every sample: nothing listed to lose
    count = std::min<uint64_t>(count, (cut.size() - 12 - fixed) / entry);
    return tableBox(box.type, cut, fixed, count, ByteView(cut).subspan(static_cast<size_t>(12 + fixed),
                                                                       static_cast<size_t>(count * entry)));
}

// Samples the chunk table and the sample-to-chunk runs place, at most `limit`.
uint64_t samplesInChunks(ByteView moov, const TrackTables& t, uint64_t limit)
{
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

bool salvageCutMoov(ByteView working, const IsoBox& moov, const IsoBox& mdat, CutMoovSalvage& salvage)
{
    salvage = CutMoovSalvage{};
    if (!moov.valid || !moov.clamped || moov.type != "moov" || !mdat.valid || mdat.clamped)
        return false;
    salvage.closed = closeCutBox(working, moov, 0);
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
        uint64_t end = keptEnd;
        if (!planKeptChunks(closed, t, cut, end, mdat) || cut.keptChunks == 0)
            return true;
        cut.mediaDuration = sumDurations(closed, t.stts, cut.keptSamples);
        if (cut.mediaDuration == npos)
            return true;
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
                appendBytes(body, rewriteTrakBox(closed, children[i], &cuts[i], 1));
        } else {
            appendBytes(body, rewriteLeafBox(isoBoxBytes(closed, children[i]), nullptr, movieDuration));
        }
    }
    if (body.size() + 8 > 0xFFFFFFFFull)
        return false;
    salvage.moov = boxWithBody("moov", body);
    salvage.movieDuration = movieDuration;
    return true;
}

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

    int64_t budget = nalWalkBudget(working.size());
    InputWindow media(working, kNalWindow);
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
            const double limit = std::floor(static_cast<double>(t.timescale) * plan.cutSeconds + 0.5);
            const uint64_t limitTicks = limit >= 1.8e19 ? npos : static_cast<uint64_t>(limit);
            kept = samplesWithin(moovBytes, t.stts, limitTicks, sizes.count);
        }
        kept = std::min(kept, sizes.count);
        if (kept == 0)
            return VideoCutPlan{};
        cut.keptSamples = static_cast<uint32_t>(kept);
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
    if (plan.keptEnd > mdat.end() || plan.droppedSamples == 0)
        return VideoCutPlan{};

    // Rebuild the moov: traks in order with their cuts, mvhd with the new movie duration.
    ByteBuffer body;
    size_t trakIndex = 0;
    forEachIsoBox(moovBytes, top.payloadStart(), top.end(), [&](const IsoBox& child) {
        if (child.type == "trak" && trakIndex < plan.tracks.size())
            appendBytes(body, rewriteTrakBox(moovBytes, child, &plan.tracks[trakIndex++], 1));
        else
            appendBytes(body, rewriteLeafBox(isoBoxBytes(moovBytes, child), nullptr, plan.movieDuration));
        return true;
    });
    if (body.size() + 8 > 0xFFFFFFFFull)
        return VideoCutPlan{};
    plan.moov = boxWithBody("moov", body);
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
    if (!ftyp.valid || !moov.valid || !mdat.valid || ftyp.offset != 0 || moov.offset >= mdat.offset || moov.clamped)
        return false;
    const ByteBuffer moovBytes = isoBoxBytes(working, moov);
    plan = planVideoCut(working, moovBytes, mdat);
    if (!plan.found || plan.moov.empty())
        return false;

    const uint64_t before = moov.offset + plan.moov.size();
    const uint64_t newLength = std::clamp<uint64_t>(plan.keptEnd - mdat.offset, mdat.headerSize, mdat.size);
    ByteBuffer newMoov = plan.moov;
    // The mdat stays where it was when the space before it can take the new moov and, if any is
    // left, a "free" box (8 bytes at least). Otherwise (a top level allows no loose bytes, and a
    // rebuilt sample-to-chunk table can make the moov grow) the mdat follows the moov directly
    // and every kept chunk, all inside the mdat payload, moves with it.
    uint64_t gap = before <= mdat.offset ? mdat.offset - before : 0;
    if (before > mdat.offset || gap < 8) {
        gap = 0;
        const uint64_t newPayload = before + mdat.headerSize;
        uint64_t counter = 0;
        if (patchIsoChunkOffsets(newMoov, 8, newMoov.size(), mdat.payloadStart(), newPayload, counter) != 0)
            return false;
    }
    if (gap > 0xFFFFFFFFull)
        return false;
    // Only the boxes in front of the media are new; the kept media stays where the input has it.
    output.appendInput(0, moov.offset);
    ByteBuffer head = std::move(newMoov);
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
        appendBe32(head, newLength > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(newLength));
        appendString(head, "mdat");
    }
    output.append(std::move(head));
    output.appendInput(mdat.payloadStart(), newLength - mdat.headerSize);
    return true;
}

} // namespace data_repair
