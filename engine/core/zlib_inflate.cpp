/*
 * Inflates one zlib stream whose bytes lie in one or more ranges of a span, and hands the decoded
 * bytes to an optional sink while never passing on more than `limit` bytes. Each range is checked
 * against the span, then fed to zlib in pieces of at most 1 GiB, because zlib's length fields are
 * 32-bit. After each piece, `drain` decodes through a reused 64 KiB window until zlib needs more
 * input, and a shared `done` flag ends the loop over the pieces.
 */
#include "core/zlib_inflate.h"

#include <zlib.h>

#include <algorithm>

namespace data_repair {

namespace {

// zlib's length arguments are 32-bit: input is fed in pieces.
constexpr uint64_t kZlibPiece = uint64_t{1} << 30;

} // namespace

InflateOutcome inflateRanges(ByteView bytes, const std::vector<ByteRange>& ranges, uint64_t limit,
                             const InflateSink& sink)
{
    InflateOutcome outcome;
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) {
        outcome.state = InflateState::DataError;
        return outcome;
    }
    // One fixed window is reused for every call to inflate, so memory stays the same whatever size
    // the stream decodes to.
    ByteBuffer window(64 * 1024);
    bool done = false;
    // Runs inflate until the current input is used up and no output is pending.
    auto drain = [&] {
        for (;;) {
            // Room for one byte more than the limit, which shows an overrun.
            const uint64_t left = limit - outcome.produced;
            zs.next_out = window.data();
            zs.avail_out = static_cast<uInt>(left < window.size() ? left + 1 : window.size());
            const uInt before = zs.avail_out;
            const int ret = inflate(&zs, Z_NO_FLUSH);
            const uint64_t got = before - zs.avail_out;
            bool sinkFailed = false;
            if (sink) {
                // The sink gets only the part that fits under the limit: 6 of the 7 bytes in the
                // example above.
                const uint64_t keep = std::min(got, limit - std::min(limit, outcome.produced));
                sinkFailed = keep > 0 && !sink(window.data(), keep);
            }
            outcome.produced += got;
            if (sinkFailed) {
                outcome.state = InflateState::DataError;
                done = true;
            } else if (outcome.produced > limit) {
                outcome.state = InflateState::Overrun;
                done = true;
            } else if (ret == Z_STREAM_END) {
                outcome.state = InflateState::Complete;
                done = true;
            } else if (ret != Z_OK && ret != Z_BUF_ERROR) {
                outcome.state = InflateState::DataError;
                done = true;
            }
            // Inflate stops when the piece is used up and the window was not filled, so no output
            // is pending, or when no progress was possible.
            if (done || (zs.avail_in == 0 && zs.avail_out != 0) || (ret == Z_BUF_ERROR && got == 0))
                return;
        }
    };
    for (const ByteRange& range : ranges) {
        if (!fits(bytes, range.first, range.second)) {
            outcome.state = InflateState::DataError;
            done = true;
            break;
        }
        uint64_t pos = range.first;
        uint64_t left = range.second;
        while (left > 0 && !done) {
            const uint64_t piece = std::min(left, kZlibPiece);
            zs.next_in = const_cast<Bytef*>(bytes.data() + pos);
            zs.avail_in = static_cast<uInt>(piece);
            drain();
            pos += piece;
            left -= piece;
        }
        if (done)
            break;
    }
    // All ranges were fed without the stream reaching its end.
    if (!done)
        outcome.state = InflateState::NeedInput;
    inflateEnd(&zs);
    return outcome;
}

} // namespace data_repair
