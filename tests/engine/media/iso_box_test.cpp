/*
 * Tests the ISO base media box helpers on boxes built in memory. It covers header parsing with its
 * size-zero, largesize and clamped cases, flat listing and lookup, and the fixed set of container
 * types. It also covers chunk-offset patching of stco and co64 tables, where any overflowing entry
 * blocks the whole patch, and widening of 32-bit tables to 64-bit. Further cases check bounded
 * nesting depth, the sample-table fit check and reads of versioned header fields. The builders
 * nest tables under moov/trak/mdia/minf/stbl, and firstEntry finds a table's first entry by
 * searching for its four type bytes.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/iso_box.h"
#include "media/iso_chunk_tables.h"
#include "media/iso_track.h"
#include "test_support.h"

using namespace data_repair;
using test_support::concat;

namespace {

// Writes a plain 32-bit size that counts the 8-byte header. The type is appended as given, so
// callers pass four characters.
ByteBuffer box(std::string_view type, const ByteBuffer& payload) {
    ByteBuffer out;
    appendBe32(out, static_cast<uint32_t>(8 + payload.size()));
    appendString(out, type);
    appendBytes(out, payload);
    return out;
}

// Full-box payload: 4 zero bytes of version and flags, a 32-bit entry count, then each offset as
// 32 bits. co64 below differs only in its 64-bit entries.
ByteBuffer stco(std::initializer_list<uint32_t> entries) {
    ByteBuffer payload(4, 0);
    appendBe32(payload, static_cast<uint32_t>(entries.size()));
    for (uint32_t e : entries) appendBe32(payload, e);
    return box("stco", payload);
}

ByteBuffer co64(std::initializer_list<uint64_t> entries) {
    ByteBuffer payload(4, 0);
    appendBe32(payload, static_cast<uint32_t>(entries.size()));
    for (uint64_t e : entries) appendBe64(payload, e);
    return box("co64", payload);
}

// moov/trak/mdia/minf/stbl/<table>
ByteBuffer moovWith(const ByteBuffer& table) {
    return box("moov", box("trak", box("mdia", box("minf", box("stbl", table)))));
}

// Position of the first entry of the first table of that type.
uint64_t firstEntry(const ByteBuffer& bytes, std::string_view type) {
    // Skips the 4 type bytes, the 4 version and flag bytes and the 4-byte entry count that follow
    // the position findBytes returns.
    return findBytes(bytes, type) + 12;
}

} // namespace

TEST(IsoBoxTest, ParsesHeaderCases) {
    struct Case {
        const char* name;
        ByteBuffer bytes;
        bool valid;
        uint64_t size;
        uint64_t header;
        bool clamped;
    };
    // A size of 1 means a 64-bit largesize follows the type, making the header 16 bytes. The size
    // 20 covers that header and the 4 payload bytes.
    ByteBuffer large;
    appendBe32(large, 1);
    appendString(large, "mdat");
    appendBe64(large, 20);
    appendBe32(large, 0xAABBCCDD);
    // Only 12 bytes, so the 8-byte largesize cannot be read. The box is rejected and keeps the
    // plain 8-byte header size.
    ByteBuffer shortLarge = concat({{0, 0, 0, 1}, bytesOf("mdat"), {0, 0, 0, 0}});
    // Size zero stretches to the limit (8 + 12 = 20). A declared 256 with 16 bytes present stays
    // valid but is clamped to 16 and flagged. A size below the header, a type byte of 0 or 0x7F,
    // or fewer than 8 bytes is rejected with size 0 and header 8.
    const Case cases[] = {
        {"size zero runs to the limit", concat({{0, 0, 0, 0}, bytesOf("mdat"), ByteBuffer(12, 7)}),
         true, 20, 8, false},
        {"largesize", large, true, 20, 16, false},
        {"largesize with 12 bytes", shortLarge, false, 0, 8, false},
        {"size below header", concat({{0, 0, 0, 4}, bytesOf("free"), ByteBuffer(8, 0)}), false, 0,
         8, false},
        {"zero byte in type", concat({{0, 0, 0, 8}, {'m', 'o', 0, 'v'}}), false, 0, 8, false},
        {"type byte above 0x7E", concat({{0, 0, 0, 8}, {'m', 'o', 0x7F, 'v'}}), false, 0, 8, false},
        {"declares more than remains", concat({{0, 0, 1, 0}, bytesOf("mdat"), ByteBuffer(8, 1)}),
         true, 16, 8, true},
        {"fewer than 8 bytes", ByteBuffer{0, 0, 0, 8, 'f', 'r'}, false, 0, 8, false},
    };
    for (const Case& c : cases) {
        const IsoBox b = parseIsoBox(c.bytes, 0, c.bytes.size());
        EXPECT_EQ(b.valid, c.valid) << c.name;
        EXPECT_EQ(b.size, c.size) << c.name;
        EXPECT_EQ(b.headerSize, c.header) << c.name;
        EXPECT_EQ(b.clamped, c.clamped) << c.name;
    }
    // The type is kept as read even when rejected.
    const ByteBuffer bad = concat({{0, 0, 0, 8}, {'m', 'o', 0, 'v'}});
    EXPECT_EQ(parseIsoBox(bad, 0, 8).type, std::string("mo\0v", 4));
    // A start beyond the limit or the buffer never reads.
    EXPECT_FALSE(parseIsoBox(bad, 9, 100).valid);
    EXPECT_FALSE(parseIsoBox(bad, 0, 4).valid);
}

TEST(IsoBoxTest, ListingStopsAtInvalidOrClampedBox) {
    // ftyp spans bytes 0 to 15 and the empty free box 16 to 23. The box at 24 declares size 4,
    // below its header, so the listing ends with two entries.
    const ByteBuffer bytes = concat({box("ftyp", ByteBuffer(8, 0)), box("free", {}),
                                     {0, 0, 0, 4, 'b', 'a', 'd', '!'}, box("mdat", {1, 2})});
    const auto list = listIsoBoxes(bytes, 0, bytes.size());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].type, "ftyp");
    EXPECT_EQ(list[1].offset, 16u);

    // The mdat at 8 declares 4096 bytes with only 40 left, so it is listed clamped to 8 + 40 = 48
    // and the listing stops there.
    const ByteBuffer clamped = concat({box("ftyp", {}), {0, 0, 0x10, 0}, bytesOf("mdat"),
                                       ByteBuffer(40, 0)});
    const auto list2 = listIsoBoxes(clamped, 0, clamped.size());
    ASSERT_EQ(list2.size(), 2u);
    EXPECT_TRUE(list2.back().clamped);
    EXPECT_EQ(list2.back().size, 48u);

    // A failed lookup returns a default box: invalid, with an empty type and header size 8.
    const IsoBox missing = findIsoBox(list, "moov");
    EXPECT_FALSE(missing.valid);
    EXPECT_EQ(missing.headerSize, 8u);
    EXPECT_TRUE(missing.type.empty());
    EXPECT_EQ(findIsoBox(list, "free").offset, 16u);
}

TEST(IsoBoxTest, ContainerSetExcludesFragments) {
    for (const char* t : {"moov", "trak", "mdia", "minf", "stbl", "edts", "dinf", "udta", "meta",
                          "ilst"})
        EXPECT_TRUE(isIsoContainerBox(t)) << t;
    // Matching is exact and case-sensitive, and moof and traf are outside the set, so tables under
    // fragments are not reached by the patch below.
    for (const char* t : {"moof", "traf", "mdat", "stco", "MOOV", "moo"})
        EXPECT_FALSE(isIsoContainerBox(t)) << t;
}

TEST(IsoBoxTest, PatchShiftsNestedTablesOnly) {
    ByteBuffer meta(4, 0); // version and flags before the children
    appendBytes(meta, box("ilst", stco({5})));
    // Three trees: tables under moov's stbl, a table under moov/meta/ilst, and one under
    // moof/traf, whose parents are not container types.
    ByteBuffer bytes = concat({moovWith(concat({stco({100, 200}), co64({300})})),
                               box("moov", box("meta", meta)),
                               box("moof", box("traf", stco({400})))});
    uint64_t counter = 7;
    // With old base 0 and new base 1000, every entry moves up by 1000. The return counts entries
    // refused for overflow. counter grows by the four patched: 100, 200, 300 and 5.
    EXPECT_EQ(patchIsoChunkOffsets(bytes, 0, bytes.size(), 0, 1000, counter), 0u);
    EXPECT_EQ(counter, 7u + 4u);
    const uint64_t s = firstEntry(bytes, "stco");
    EXPECT_EQ(readBe32(bytes, s), 1100u);
    EXPECT_EQ(readBe32(bytes, s + 4), 1200u);
    EXPECT_EQ(readBe64(bytes, firstEntry(bytes, "co64")), 1300u);
    // After ilst's type come the nested stco's size, type, version and flags and count, 20 bytes
    // in all, before its first entry.
    EXPECT_EQ(readBe32(bytes, findBytes(bytes, "ilst") + 20), 1005u);
    EXPECT_EQ(readBe32(bytes, findBytes(bytes, "traf") + 20), 400u); // not below the set

    // With a non-zero old base, entries below it are not media of the moved range.
    ByteBuffer moved = moovWith(stco({50, 500, 600}));
    uint64_t n = 0;
    // Entries at or above the old base 500 are rebased onto 40, so 500 becomes 40 and 600 becomes
    // 140. The entry 50 stays as it is and only two are counted.
    EXPECT_EQ(patchIsoChunkOffsets(moved, 0, moved.size(), 500, 40, n), 0u);
    EXPECT_EQ(n, 2u);
    const uint64_t m = firstEntry(moved, "stco");
    EXPECT_EQ(readBe32(moved, m), 50u);
    EXPECT_EQ(readBe32(moved, m + 4), 40u);
    EXPECT_EQ(readBe32(moved, m + 8), 140u);
}

TEST(IsoBoxTest, PatchNeverWrapsAndWideningRescues) {
    // Adding 0x200 to 0xFFFFFF00 and to 0xFFFFFFF0 both exceed 32 bits. The call reports those two
    // and counter stays 0, since even 0x10 is not patched.
    const ByteBuffer original = moovWith(concat({stco({0x10, 0xFFFFFF00u, 0xFFFFFFF0u})}));
    ByteBuffer bytes = original;
    uint64_t counter = 0;
    EXPECT_EQ(patchIsoChunkOffsets(bytes, 0, bytes.size(), 0, 0x200, counter), 2u);
    EXPECT_EQ(counter, 0u);
    EXPECT_EQ(bytes, original); // nothing half-patched

    ByteBuffer wide;
    // Widening turns stco into co64 with 8-byte entries, 12 more bytes for three entries, and
    // grows every enclosing size by the same 12.
    ASSERT_TRUE(widenIsoChunkOffsets(original, wide));
    EXPECT_EQ(wide.size(), original.size() + 12);
    // Every container's size field matches its bytes after the growth.
    IsoBox b = parseIsoBox(wide, 0, wide.size());
    for (const char* t : {"moov", "trak", "mdia", "minf", "stbl", "co64"}) {
        ASSERT_TRUE(b.valid) << t;
        EXPECT_EQ(b.type, t);
        EXPECT_FALSE(b.clamped) << t;
        // Each box here is the only child of the one before, so each must end exactly at the
        // buffer's end.
        EXPECT_EQ(b.end(), wide.size());
        b = parseIsoBox(wide, b.payloadStart(), b.end());
    }
    EXPECT_EQ(countIsoChunkOffsets(wide, 0, wide.size()), 3u);
    EXPECT_EQ(patchIsoChunkOffsets(wide, 0, wide.size(), 0, 0x200, counter), 0u);
    EXPECT_EQ(counter, 3u);
    const uint64_t e = firstEntry(wide, "co64");
    EXPECT_EQ(readBe64(wide, e), 0x210u);
    // The third entry sits 16 bytes after the first. 0xFFFFFFF0 + 0x200 = 0x1000001F0 now fits in
    // 64 bits.
    EXPECT_EQ(readBe64(wide, e + 16), 0x1000001F0ull);

    // A 64-bit sum past 2^64 is reported too.
    ByteBuffer big = moovWith(co64({~0ull - 4}));
    EXPECT_EQ(patchIsoChunkOffsets(big, 0, big.size(), 0, 10, counter), 1u);
    // The refused entry keeps its value.
    EXPECT_EQ(readBe64(big, firstEntry(big, "co64")), ~0ull - 4);
}

TEST(IsoBoxTest, DeepNestingIsBounded) {
    // 200k nested "moov" boxes of 8-byte headers around one table: no stack exhaustion.
    const size_t depth = 200000;
    ByteBuffer bytes;
    const ByteBuffer table = stco({1});
    const uint64_t total = depth * 8 + table.size();
    bytes.reserve(total);
    for (size_t i = 0; i < depth; ++i) {
        // Each level's size is the total minus the 8-byte headers outside it, so every box ends at
        // the buffer's end and the nesting is well formed.
        appendBe32(bytes, static_cast<uint32_t>(total - i * 8));
        appendString(bytes, "moov");
    }
    appendBytes(bytes, table);
    uint64_t counter = 0;
    EXPECT_EQ(patchIsoChunkOffsets(bytes, 0, bytes.size(), 0, 5, counter), 0u);
    EXPECT_EQ(counter, 0u); // far below the depth limit: treated as a leaf, left alone
    // The table below the depth bound is not counted either.
    EXPECT_EQ(countIsoChunkOffsets(bytes, 0, bytes.size()), 0u);
    ByteBuffer wide;
    EXPECT_TRUE(widenIsoChunkOffsets(bytes, wide));
    EXPECT_EQ(wide, bytes); // copied as it was
}

namespace {

ByteBuffer words(std::initializer_list<uint32_t> values) {
    ByteBuffer out;
    for (uint32_t v : values) appendBe32(out, v);
    return out;
}

// One track: stsc runs {first chunk, samples per chunk, 1}, stsz (constant or listed sizes), stco.
ByteBuffer tables(const ByteBuffer& stscRuns, uint32_t runs, uint32_t constant, uint32_t count,
                  const ByteBuffer& sizes, const ByteBuffer& offsets) {
    // The stsc and stsz payloads begin with zero version and flags. A constant sample size of 0
    // means per-sample sizes follow, and offsets is a finished stco or co64 box.
    return moovWith(concat({box("stsc", concat({words({0, runs}), stscRuns})),
                            box("stsz", concat({words({0, constant, count}), sizes})), offsets}));
}

} // namespace

TEST(IsoBoxTest, SampleTablesFitTheirMediaRange) {
    struct Case {
        const char* name;
        ByteBuffer moov;
        bool fits;
    };
    // One stsc run from chunk 1 on, with 2 samples per chunk.
    const ByteBuffer twoPerChunk = words({1, 2, 1});
    // Checked against the media range 100 to 140. Chunks at 100 and 120, each holding two 10-byte
    // samples, end exactly at 140, while an 11-byte last sample ends at 141. A chunk at 90 starts
    // before the range, and five samples fill only the four slots of two chunks.
    const std::vector<Case> cases = {
        {"all samples inside", tables(twoPerChunk, 1, 0, 4, words({10, 10, 10, 10}), stco({100, 120})), true},
        {"last sample runs past the end", tables(twoPerChunk, 1, 0, 4, words({10, 10, 10, 11}), stco({100, 120})), false},
        {"chunk before the media", tables(twoPerChunk, 1, 0, 2, words({10, 10}), stco({90})), false},
        {"samples left without a chunk", tables(twoPerChunk, 1, 0, 5, words({1, 1, 1, 1, 1}), stco({100, 110})), false},
        {"no sample-to-chunk table", moovWith(concat({box("stsz", words({0, 0, 1, 4})), stco({100})})), false},
        {"empty track", tables({}, 0, 0, 0, {}, stco({})), true},
        // Billions of equal samples are checked chunk by chunk, not one by one.
        {"huge constant-size run", tables(words({1, 0xFFFFFFFFu, 1}), 1, 1, 0xFFFFFFFFu, {}, co64({100})), false},
    };
    for (const Case& c : cases) {
        uint64_t seen = 0;
        // The callback only adds up the sizes it is shown and always accepts, so each result comes
        // from the tables alone. A fitting track shows at most the 40 bytes of the range.
        EXPECT_EQ(isoSampleTablesFit(c.moov, 100, 140,
                                     [&](const IsoBox&, uint64_t, uint64_t size) {
                                         seen += size;
                                         return true;
                                     }),
                  c.fits)
            << c.name;
        if (c.fits) {
            EXPECT_LE(seen, 40u) << c.name;
        }
    }
    // The same billions fit a range large enough for them, shown to the check as one range.
    const ByteBuffer huge = tables(words({1, 0xFFFFFFFFu, 1}), 1, 1, 0xFFFFFFFFu, {}, co64({100}));
    uint64_t calls = 0;
    // One callback call with the full 0xFFFFFFFF size shows that the whole constant-size chunk is
    // passed as a single range.
    EXPECT_TRUE(isoSampleTablesFit(huge, 100, 100 + 0xFFFFFFFFull, [&](const IsoBox&, uint64_t, uint64_t size) {
        ++calls;
        return size == 0xFFFFFFFFull;
    }));
    EXPECT_EQ(calls, 1u);
}

// mvhd, mdhd and tkhd keep their time scale (track ID in tkhd) 12 payload bytes in, or 20 in
// version 1. A box cut before the field ends must not lend it the bytes of the box after it.
TEST(IsoBoxTest, VersionedFieldStaysInsideItsBox) {
    // Writes the version byte and three zero flag bytes, pads to the version's field offset (12 or
    // 20) and writes the field. It then cuts or pads the payload to payloadBytes, which may cut
    // the field off.
    const auto header = [](uint8_t version, uint64_t payloadBytes, uint32_t field) {
        ByteBuffer payload{version, 0, 0, 0};
        payload.resize(version == 1 ? 20 : 12, 0);
        appendBe32(payload, field);
        payload.resize(payloadBytes, 0);
        return payload;
    };
    // Follows each box so that a read past its end would find real bytes. With a version 0 payload
    // of 12, the field position is the free box's size word, which holds 12, not 0.
    const ByteBuffer next = box("free", ByteBuffer{0xAA, 0xBB, 0xCC, 0xDD});
    struct Case {
        const char* name;
        uint8_t version;
        uint64_t payloadBytes;
        uint32_t expected;
    };
    // The field is read only when the payload holds its offset plus 4: 16 bytes for version 0 and
    // 24 for version 1. Any shorter payload gives 0.
    const Case cases[] = {
        {"version 0 whole", 0, 24, 600},
        {"version 1 whole", 1, 32, 600},
        {"version 0 field exactly at the end", 0, 16, 600},
        {"version 1 field exactly at the end", 1, 24, 600},
        {"version 1 cut before the field", 1, 20, 0},
        {"version 1 cut inside the field", 1, 22, 0},
        {"version 0 cut before the field", 0, 12, 0},
        {"version 0 payload only its version", 0, 4, 0},
    };
    for (const char* type : {"mvhd", "mdhd", "tkhd"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(type) + ": " + c.name);
            const ByteBuffer bytes = concat({box(type, header(c.version, c.payloadBytes, 600)), next});
            const IsoBox parsed = parseIsoBox(bytes, 0, bytes.size());
            ASSERT_TRUE(parsed.valid);
            EXPECT_EQ(readIsoVersionedField(bytes, parsed, 20, 12), c.expected);
        }
    }
    EXPECT_EQ(readIsoVersionedField(next, IsoBox{}, 20, 12), 0u);

    // The track ID of a trak whose version 1 tkhd ends before it, the mdia following.
    const ByteBuffer trak = box("trak", concat({box("tkhd", header(1, 20, 7)), box("mdia", box("mdhd", header(1, 32, 600)))}));
    const ByteBuffer moov = box("moov", trak);
    const IsoBox trakBox = parseIsoBox(moov, 8, moov.size());
    ASSERT_TRUE(trakBox.valid);
    EXPECT_EQ(isoTrackId(moov, trakBox), 0u);
    const ByteBuffer whole = box("moov", box("trak", concat({box("tkhd", header(1, 32, 7)), box("mdia", ByteBuffer{})})));
    EXPECT_EQ(isoTrackId(whole, parseIsoBox(whole, 8, whole.size())), 7u);
}
