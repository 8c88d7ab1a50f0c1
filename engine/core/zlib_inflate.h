#pragma once

// The one zlib inflate of the engine: PDF streams, PNG image data and TIFF strips are all inflated
// here, in bounded pieces, with one bounds rule (no range read past the span, no byte handed on
// past the limit).

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "data_repair/byte_buffer.h"

namespace data_repair {

enum class InflateState { Complete, NeedInput, DataError, Overrun };

struct InflateOutcome {
    InflateState state = InflateState::NeedInput;
    uint64_t produced = 0; // up to limit + 1: one byte more shows an overrun
};

// Receives decoded bytes as they come out of inflate; an empty sink only counts them.
using InflateSink = std::function<bool(const uint8_t* data, uint64_t size)>;

using ByteRange = std::pair<uint64_t, uint64_t>; // position, length

// Inflates the zlib stream the concatenated ranges of `bytes` hold. Output beyond `limit` bytes is
// never handed on; the decoded bytes pass through the sink in small pieces, so memory follows
// neither a header's claim nor the decoded size. A sink that returns false stops the stream as a
// data error, and so does a range that leaves the span.
InflateOutcome inflateRanges(ByteView bytes, const std::vector<ByteRange>& ranges, uint64_t limit,
                             const InflateSink& sink);

} // namespace data_repair
