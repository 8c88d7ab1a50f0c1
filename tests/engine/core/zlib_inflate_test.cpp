// The engine's one zlib inflate (PDF streams, PNG image data, TIFF strips): what it hands on never
// passes the limit, and no range is read past the span it is given.

#include <zlib.h>

#include <limits>

#include "core/zlib_inflate.h"
#include "test_support.h"

using namespace data_repair;

namespace {

// Deterministic test data; the i / 251 term shifts the byte cycle every 251 bytes, so the data
// does not repeat every 256 bytes.
ByteBuffer patterned(size_t size)
{
    ByteBuffer bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>((i * 7 + i / 251) & 0xFF);
    return bytes;
}

ByteBuffer compressed(const ByteBuffer& plain)
{
    // compressBound gives the worst-case packed size; the buffer is trimmed to the real size once
    // compress2 has reported it.
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    ByteBuffer packed(size);
    EXPECT_EQ(compress2(packed.data(), &size, plain.data(), static_cast<uLong>(plain.size()), 6), Z_OK);
    packed.resize(size);
    return packed;
}

struct Inflated {
    InflateOutcome outcome;
    ByteBuffer bytes;
};

// Collects every chunk handed on, and keeps decoding by returning true from the sink.
Inflated inflateInto(ByteView stream, const std::vector<ByteRange>& ranges, uint64_t limit)
{
    Inflated result;
    result.outcome = inflateRanges(stream, ranges, limit, [&](const uint8_t* data, uint64_t size) {
        result.bytes.insert(result.bytes.end(), data, data + size);
        return true;
    });
    return result;
}

} // namespace

TEST(ZlibInflate, HandsOnNoMoreThanTheLimitAndReadsNoRangePastTheSpan)
{
    const ByteBuffer plain = patterned(300000); // several output windows
    const ByteBuffer stream = compressed(plain);
    const uint64_t n = stream.size();
    const uint64_t half = n / 2;
    const uint64_t unbounded = std::numeric_limits<uint64_t>::max();
    struct Case {
        const char* name;
        std::vector<ByteRange> ranges;
        uint64_t limit;
        InflateState state;
        uint64_t handedOn;
    } cases[] = {
        {"whole stream, limit at its size", {{0, n}}, plain.size(), InflateState::Complete, plain.size()},
        {"no limit", {{0, n}}, unbounded, InflateState::Complete, plain.size()},
        {"in two ranges", {{0, half}, {half, n - half}}, plain.size(), InflateState::Complete, plain.size()},
        {"one byte short of room", {{0, n}}, plain.size() - 1, InflateState::Overrun, plain.size() - 1},
        {"small limit", {{0, n}}, 1000, InflateState::Overrun, 1000},
        {"cut in half", {{0, half}}, plain.size(), InflateState::NeedInput, 0},
        {"range past the span", {{0, half}, {half, n - half + 1}}, plain.size(), InflateState::DataError, 0},
        {"range starting past the span", {{n + 1, 0}}, plain.size(), InflateState::DataError, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Inflated got = inflateInto(stream, c.ranges, c.limit);
        EXPECT_EQ(got.outcome.state, c.state);
        // For stopped streams only a shortfall is checked, not the exact count of bytes handed on
        // before the stop.
        if (c.state == InflateState::NeedInput || c.state == InflateState::DataError) {
            EXPECT_LT(got.bytes.size(), plain.size());
        } else {
            EXPECT_EQ(got.bytes.size(), c.handedOn);
        }
        EXPECT_LE(got.bytes.size(), c.limit);
        // Whatever is handed on is the start of what was compressed.
        EXPECT_TRUE(std::equal(got.bytes.begin(), got.bytes.end(), plain.begin()));
    }
}

TEST(ZlibInflate, DamagedDataAndARefusingSinkStopAsDataErrors)
{
    const ByteBuffer plain = patterned(50000);
    ByteBuffer stream = compressed(plain);
    ByteBuffer damaged = stream;
    // The last four bytes of a zlib stream are its Adler-32 checksum, so flipping a bit there
    // leaves the deflate data intact and should be caught only by the checksum check.
    damaged[damaged.size() - 2] ^= 0x55; // the Adler-32 checksum
    EXPECT_EQ(inflateInto(damaged, {{0, damaged.size()}}, plain.size()).outcome.state, InflateState::DataError);

    uint64_t calls = 0;
    const InflateOutcome refused =
        inflateRanges(stream, {{0, stream.size()}}, plain.size(), [&](const uint8_t*, uint64_t) { return ++calls < 1; });
    EXPECT_EQ(refused.state, InflateState::DataError);
    EXPECT_EQ(calls, 1u);

    // Without a sink the decoded bytes are only counted.
    const InflateOutcome counted = inflateRanges(stream, {{0, stream.size()}}, plain.size(), {});
    EXPECT_EQ(counted.state, InflateState::Complete);
    EXPECT_EQ(counted.produced, plain.size());
}
