#pragma once

// Writing a moov whose tracks are copied from a template moov (a healthy recording of the same
// device) with sample tables of this recording's own: boxes written straight into one buffer, the
// tables of a track as a walk over the media data found them, and the copy of a trak around them.

#include <cstdint>
#include <deque>
#include <string_view>
#include <utility>
#include <vector>

#include "core/iso_box.h"
#include "data_repair/byte_buffer.h"

namespace data_repair {

// The samples of one track as the walk finds them, a few bytes each: sizes, chunk offsets and
// the runs of the sample-to-chunk table. Deques grow block by block, never by copying.
struct FoundTrack {
    std::deque<uint32_t> sizes;
    std::deque<uint64_t> chunkOffsets;
    std::deque<std::pair<uint32_t, uint32_t>> chunkRuns; // first chunk (1-based), samples per chunk
    std::deque<uint32_t> syncSamples;                   // 1-based; video only
    std::deque<int16_t> shownShift;                      // presentation rank - decode index; video only
    uint64_t bytes = 0;
    uint32_t openChunk = 0; // samples in the chunk being filled, 0 when none is open

    void add(uint64_t offset, uint32_t size)
    {
        if (openChunk == 0)
            chunkOffsets.push_back(offset);
        ++openChunk;
        sizes.push_back(size);
        bytes += size;
    }
    void closeChunk()
    {
        if (openChunk == 0)
            return;
        if (chunkRuns.empty() || chunkRuns.back().second != openChunk)
            chunkRuns.emplace_back(static_cast<uint32_t>(chunkOffsets.size()), openChunk);
        openChunk = 0;
    }
    uint64_t memory() const
    {
        return sizes.size() * 4 + chunkOffsets.size() * 8 + chunkRuns.size() * 8 + syncSamples.size() * 4 +
               shownShift.size() * 2;
    }
};

// Boxes written straight into one buffer: a container's size is filled in when it closes.
class BoxWriter {
public:
    explicit BoxWriter(ByteBuffer& out) : out_(out) {}
    void open(std::string_view type)
    {
        open_.push_back(out_.size());
        appendBe32(out_, 0);
        appendString(out_, type);
    }
    // A full box (version 0, flags 0).
    void openFull(std::string_view type)
    {
        open(type);
        appendBe32(out_, 0);
    }
    bool close()
    {
        const uint64_t at = open_.back();
        open_.pop_back();
        if (out_.size() - at > 0xFFFFFFFFull)
            return false;
        putBe32(out_, at, static_cast<uint32_t>(out_.size() - at));
        return true;
    }
    ByteBuffer& out() { return out_; }

private:
    ByteBuffer& out_;
    std::vector<uint64_t> open_;
};

// A trak of the template kept with this recording's samples and durations.
struct RebuiltTrack {
    const IsoBox* trak = nullptr;
    const FoundTrack* found = nullptr;
    uint32_t delta = 0;
    uint64_t mediaDuration = 0;
    uint64_t movieDuration = 0;
};

// The tables of one rebuilt track, all frames lasting `delta`.
bool writeTables(BoxWriter& w, const FoundTrack& t, uint32_t delta);

// Copies a box of a kept trak with this recording's tables and durations. Tables about the
// sample's own frames (composition offsets, sample groups, dependencies) and its edit list are
// left out: they describe frames this file does not have.
bool copyTrakBox(BoxWriter& w, ByteView moov, const IsoBox& box, const RebuiltTrack& t, int depth);

} // namespace data_repair
