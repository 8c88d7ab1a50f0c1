/*
 * Rewrites the boxes of an ISO/MP4 moov so that they describe a shortened recording.
 * rewriteTrakBox walks trak, mdia, minf, stbl and edts, rebuilding each container from its
 * children in order and passing every leaf to rewriteLeafBox, which patches durations from the
 * TrackCut and hands each sample table to its truncating writer. Unknown boxes are copied
 * unchanged, and so is every box other than an mvhd when no valid cut is given. closeCutBox
 * handles a moov clamped by the end of the data, keeping only whole children and whole table
 * entries. Rebuilt boxes go through boxWithBody, so their sizes are computed again rather than
 * patched.
 */
#include "media/video_cut_tables.h"

#include <algorithm>

#include "media/iso_track.h"
#include "media/mp4_video.h"

namespace data_repair {

namespace {

// Clamps to the largest 32-bit value: 0x100000005 becomes 0xFFFFFFFF. It is used for box sizes and
// for version-0 edit durations, which have only 32 bits.
uint32_t saturate32(uint64_t value) { return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(value); }

// The header is a 32-bit size that counts the 8 header bytes plus the body, followed by the
// four-character type. A 100-byte body gives size 108.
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
    // Copies headerLength bytes starting at offset 8, just after the box header. For stsz that is
    // 8 bytes: version and flags, then the constant sample size.
    appendRange(body, box, 8, headerLength);
    // Callers pass counts read from, or bounded by, a 32-bit field, so the cast keeps the value.
    appendBe32(body, static_cast<uint32_t>(count));
    appendBytes(body, entries);
    return boxWithBody(type, body);
}

// Dispatches on the four-character type at bytes 4 to 7. An mvhd is patched even without a cut,
// which is how rewriteMovieChild works. Byte 8 is the version: a version-1 sbgp carries an extra
// 4-byte grouping parameter, so its fixed header is 12 bytes instead of 8.
ByteBuffer rewriteLeafBox(ByteView box, const TrackCut* cut, uint64_t movieDuration)
{
    const std::string type = bytesToString(box, 4, 4);
    const bool v1 = readU8(box, 8) == 1;
    if (type == "mvhd") {
        ByteBuffer out = copyBytes(box);
        patchIsoDuration(out, 0, out.size(), movieDuration);
        return out;
    }
    // With no cut, or a cut marked invalid, every track-level box is kept as it was.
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
    // stts and ctts are both runs of 8-byte (count, value) pairs after 4 bytes of version and
    // flags.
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

// Passes 0 as the movie duration, which only an mvhd would use. Past kMaxIsoBoxDepth a nested
// container is treated as a leaf, and rewriteLeafBox copies it because its type is not a table
// type.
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
    // The rebuilt container always gets a compact 8-byte header, whatever header the input box
    // had.
    return boxWithBody(box.type, body);
}

// A box cut short by the end of the data, closed: the containers of the sample tables keep their
// whole children and close the cut one, a cut sample table keeps its whole entries, anything else
// that is cut is left out (empty result).
ByteBuffer closeCutBox(ByteView b, const IsoBox& box, int depth)
{
    // A box that was not clamped is whole and is copied as it stands.
    if (!box.clamped)
        return isoBoxBytes(b, box);
    // Only boxes with 8-byte headers are closed. A cut box with a 64-bit size, or one beyond the
    // depth limit, yields an empty result and vanishes from its parent.
    if (box.headerSize != 8 || depth >= kMaxIsoBoxDepth)
        return {};
    const bool container =
        box.type == "moov" || box.type == "trak" || box.type == "mdia" || box.type == "minf" || box.type == "stbl";
    // Each child is closed recursively, so a child cut off at the end drops out or is shortened to
    // its whole entries.
    if (container) {
        ByteBuffer body;
        for (const IsoBox& child : listIsoBoxes(b, box.payloadStart(), box.end()))
            appendBytes(body, closeCutBox(b, child, depth + 1));
        return boxWithBody(box.type, body);
    }
    // Fixed payload bytes before the entry count, and the size of one entry.
    uint64_t fixed = 4, entry = 0;
    // Entry sizes are 8 bytes for stts, ctts and co64, 12 for stsc, and 4 for stco and stss. stsz
    // has 8 fixed bytes (version, flags and constant size) before its count.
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
    // The box must still hold its header, the fixed bytes and the 4-byte count.
    if (cut.size() < 8 + fixed + 4)
        return {};
    uint64_t count = readBe32(cut, 8 + fixed);
    if (box.type == "stsz" && readBe32(cut, 12) != 0)
        return copyBytes(cut); // one size for every sample: nothing listed to lose
    // Keeps only the entries that are wholly present. Entries start at 12 + fixed (8 header bytes,
    // then 4 count bytes); a cut stco of 50 bytes keeps (50 − 16) / 4 = 8 entries, whatever its
    // count says.
    count = std::min<uint64_t>(count, (cut.size() - 12 - fixed) / entry);
    return tableBox(box.type, cut, fixed, count, ByteView(cut).subspan(static_cast<size_t>(12 + fixed),
                                                                       static_cast<size_t>(count * entry)));
}

} // namespace

ByteBuffer isoBoxWithBody(std::string_view type, ByteView body)
{
    return boxWithBody(type, body);
}

// Depth starts at 1 because a trak sits one level inside the moov.
ByteBuffer rewriteCutTrak(ByteView moov, const IsoBox& trak, const TrackCut& cut)
{
    return rewriteTrakBox(moov, trak, &cut, 1);
}

// A null cut means that only an mvhd changes.
ByteBuffer rewriteMovieChild(ByteView box, uint64_t movieDuration)
{
    return rewriteLeafBox(box, nullptr, movieDuration);
}

ByteBuffer closeCutBox(ByteView bytes, const IsoBox& box)
{
    return closeCutBox(bytes, box, 0);
}

// Collapses the list to its leading empty edits plus one normal edit, whose segment duration
// becomes the new track duration while its media time and rate are kept. Version-1 entries are 20
// bytes (8-byte duration, 8-byte media time, 4-byte rate); version-0 entries are 12 bytes (4, 4,
// 4). A box that is too short, has no entries, or has only empty edits is copied unchanged.
ByteBuffer rewriteEditList(ByteView box, uint64_t duration)
{
    if (box.size() < 16)
        return copyBytes(box);
    const bool v1 = readU8(box, 8) == 1;
    const uint64_t entrySize = v1 ? 20 : 12;
    // The count is limited to the entries present: a version-0 box of 40 bytes yields (40 − 16) /
    // 12 = 2, even when its count field says more.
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
    // Copies the version and flags from bytes 8 to 11.
    appendRange(body, box, 8, 4);
    // One empty edit ahead of the first normal edit gives a count of 2.
    appendBe32(body, static_cast<uint32_t>(normal + 1));
    appendRange(body, box, 16, normal * entrySize); // the leading empty edits as they were
    const uint64_t e = 16 + normal * entrySize;
    // In version 1 the duration is written as 64 bits, followed by the 12 bytes of media time and
    // rate from e + 8. In version 0 the duration saturates to 32 bits, followed by the 8 bytes
    // from e + 4.
    if (v1) {
        appendBe64(body, duration);
        appendRange(body, box, e + 8, 12);
    } else {
        appendBe32(body, saturate32(duration));
        appendRange(body, box, e + 4, 8);
    }
    return boxWithBody("elst", body);
}

// Keeps runs until their counts add up to kept, shortening the last run taken. Runs (10, d1) and
// (5, d2) with kept 12 become (10, d1) and (2, d2), and taken is 2. When kept is larger than the
// total, every run is kept unchanged. The walk also stops at the first entry that does not fit
// inside the box. headerLength gives both the fixed payload bytes and the position of the count.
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

// A non-zero constant size means there are no per-sample entries, so only the count shrinks.
// Otherwise the count is limited by kept and by the entries present, and that many 4-byte sizes
// are copied: count 100 with kept 40 gives 40 entries in 160 bytes.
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

// Keeps the first keptChunks offsets unchanged. When the mdat moves, truncateCorruptVideoPrefix
// shifts them through patchIsoChunkOffsets.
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

// Keeps every entry whose 1-based sample number is at most kept, in table order, without stopping
// at the first larger one. Sync samples 1, 31 and 61 with kept 40 become 1 and 31.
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

// Built from the cut's per-chunk lists, not from the old entries; only the old version and flags
// are reused. A new entry (1-based first chunk, samples, description) starts each time the samples
// or the description differ from the previous chunk. Per-chunk samples 10, 10, 10, 4 under
// description 1 give the entries (1, 10, 1) and (4, 4, 1). Only as many chunks as the shorter of
// the two lists are covered.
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

} // namespace data_repair
