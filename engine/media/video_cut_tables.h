#pragma once

// The boxes of a moov written again for a cut recording: every sample table, edit list and
// duration of a track shortened to what the cut keeps, and a moov cut short by the end of the
// file closed around its whole entries. The table writers each (declared with the cut, in
// video_prefix_truncation.h) take one whole box and return the rewritten box.

#include <cstdint>
#include <string_view>

#include "core/iso_box.h"
#include "data_repair/byte_buffer.h"
#include "media/video_prefix_truncation.h"

namespace data_repair {

// A box of that type around `body` (its size saturating at 32 bits).
ByteBuffer isoBoxWithBody(std::string_view type, ByteView body);

// A trak of `moov` with its tables, edit list and durations cut as `cut` says.
ByteBuffer rewriteCutTrak(ByteView moov, const IsoBox& trak, const TrackCut& cut);
// A child of the moov other than a trak (one whole box): an mvhd gets `movieDuration`, anything
// else is copied.
ByteBuffer rewriteMovieChild(ByteView box, uint64_t movieDuration);

// A box cut short by the end of the data, closed: the containers of the sample tables keep their
// whole children and close the cut one, a cut sample table keeps its whole entries, anything else
// that is cut is left out (empty result). A box that is not cut is copied.
ByteBuffer closeCutBox(ByteView bytes, const IsoBox& box);

} // namespace data_repair
