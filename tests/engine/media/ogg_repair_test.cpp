// Ogg: page listing, the page checksum, and repairs judged by ogginfo and ffmpeg decoding.

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "media/audio_formats.h"

using namespace data_repair;
using namespace audio_test;

namespace {

// Pairs the name of the file a tone is encoded into with the ffmpeg arguments that pick the codec
// and force the Ogg container.
struct Encoded {
    const char* name;
    const char* args;
};
// Each test that loops over this table checks the same rules once for Vorbis pages and once for
// Opus pages.
const Encoded kCodecs[] = {{"vorbis.ogg", "-c:a libvorbis -f ogg"}, {"opus.ogg", "-c:a libopus -f ogg"}};

// Page starts as the bytes say, walked by the header fields (independent of our listing).
std::vector<uint64_t> pageStarts(const ByteBuffer& ogg)
{
    // Each page is its 27-byte fixed header, then a segment table whose length is byte 26, then
    // the segments. Each table entry gives one segment's length. For example, a table of 3 entries
    // holding 255, 255 and 10 makes the page 27 + 3 + 520 = 550 bytes long.
    std::vector<uint64_t> starts;
    uint64_t p = 0;
    // The walk stops at the first position without the capture pattern, or when fewer than 27
    // bytes are left for a header.
    while (p + 27 <= ogg.size() && matchesAt(ogg, p, "OggS")) {
        starts.push_back(p);
        uint64_t length = 27 + ogg[p + 26];
        for (uint64_t i = 0; i < ogg[p + 26]; ++i)
            length += ogg[p + 27 + i];
        p += length;
    }
    // The walk must land exactly on the end of the buffer, so any gap, stray byte or unfinished
    // page between or after pages fails the calling test.
    EXPECT_EQ(p, ogg.size());
    return starts;
}

// The exit code of the ogginfo tool is used as an independent verdict on whether a repaired file
// is a valid Ogg stream.
test_support::CommandResult ogginfo(const std::string& path)
{
    return test_support::run("ogginfo " + test_support::quote(path));
}

} // namespace

// The library's page listing is checked against the header walk above. The library's CRC is
// checked against the value each encoder stored. An undamaged file must then pass through repair
// unchanged.
TEST(OggRepair, ChecksumMatchesEveryPageAnEncoderWrote)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    for (const Encoded& codec : kCodecs) {
        const ByteBuffer ogg = encodeTone(dir, codec.name, codec.args);
        ASSERT_FALSE(ogg.empty()) << codec.name;
        const std::vector<OggPage> pages = listOggPages(ogg);
        ASSERT_EQ(pages.size(), pageStarts(ogg).size()) << codec.name;
        for (const OggPage& page : pages) {
            EXPECT_TRUE(page.checksumValid) << codec.name << " page at " << page.offset;
            // Bytes 22 to 25 of an Ogg page header hold the page checksum, little-endian, as the
            // Ogg format defines it.
            EXPECT_EQ(oggPageCrc(sliceBytes(ogg, page.offset, page.length)), readLe32(ogg, page.offset + 22));
        }
        // A clean file: no finding, the repaired copy is the input.
        const RepairResult clean = repairAudio(dir / codec.name);
        ASSERT_TRUE(clean.status.ok) << codec.name;
        EXPECT_TRUE(clean.findings.empty()) << codec.name;
        // Full confidence is expected only when there was nothing to find.
        EXPECT_DOUBLE_EQ(clean.confidence, 1.0);
        EXPECT_EQ(test_support::readAll(clean.output.path), ogg) << codec.name;
    }
}

TEST(OggRepair, BadChecksumGarbageAndNoiseBetweenPages)
{
    REQUIRE_TOOL("ffmpeg");
    REQUIRE_TOOL("ogginfo");
    test_support::TempDir dir;
    for (const Encoded& codec : kCodecs) {
        const ByteBuffer ogg = encodeTone(dir, codec.name, codec.args);
        const std::vector<uint64_t> starts = pageStarts(ogg);
        // The checksum damage goes into page index 2 and the inserted noise goes before page index
        // 3, so both need to exist.
        ASSERT_GE(starts.size(), 4u) << codec.name;
        const double intactSeconds = decodedSeconds(dir / codec.name);

        ByteBuffer damaged = ogg;
        // Flipping bits in the lowest checksum byte leaves the page's content intact, so only the
        // stored value disagrees with the CRC the bytes give.
        damaged[starts[2] + 22] ^= 0x5A; // stored checksum of the third page
        const uint64_t split = starts[3];
        // The layout is 99 garbage bytes, then pages 0 to 2, then 1234 garbage bytes, then the
        // rest of the pages. Only the 99-byte prefix shifts the offsets up to page 2, so the
        // checksum finding sits at 99 + starts[2] + 22.
        damaged = concat({garbage(99), ByteBuffer(damaged.begin(), damaged.begin() + static_cast<long>(split)),
                          garbage(1234, 4), ByteBuffer(damaged.begin() + static_cast<long>(split), damaged.end())});
        const auto input = dir.write(std::string("damaged-") + codec.name, damaged);
        const RepairResult result = repairAudio(input);
        ASSERT_TRUE(result.status.ok) << result.status.message;
        const Finding* found = nullptr;
        ASSERT_TRUE(hasFinding(result, "Ogg page checksum is invalid", &found)) << codec.name;
        EXPECT_EQ(found->offset, 99 + starts[2] + 22);
        EXPECT_EQ(found->length, 4u);
        ASSERT_TRUE(hasFinding(result, "invalid bytes between Ogg pages can be dropped", &found));
        EXPECT_EQ(found->length, 1234u);
        EXPECT_TRUE(hasFinding(result, "garbage bytes before first Ogg page"));
        EXPECT_DOUBLE_EQ(result.confidence, 0.82);
        uint64_t amount = 0;
        ASSERT_TRUE(hasAction(result, "rewrite-ogg-pages", &amount));
        // Both garbage runs are counted as dropped bytes: 99 + 1234 = 1333.
        EXPECT_EQ(amount, 99u + 1234u);
        ASSERT_TRUE(hasAction(result, "rewrite-ogg-checksum", &amount));
        EXPECT_EQ(amount, 1u);
        // The repaired file must equal the encoder's output byte for byte. So both garbage runs
        // are gone and the rewritten checksum is the one the encoder wrote.
        EXPECT_EQ(test_support::readAll(result.output.path), ogg) << codec.name;
        const auto info = ogginfo(result.output.path);
        EXPECT_EQ(info.exitCode, 0) << info.output;
        EXPECT_NEAR(decodedSeconds(result.output.path), intactSeconds, 0.001);
    }
}

// Only Opus is used here. At least six pages keep the damaged middle page away from both the first
// page and the last one.
TEST(OggRepair, PagesAfterABrokenPageAreStillFound)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    const ByteBuffer ogg = encodeTone(dir, "opus.ogg", "-c:a libopus -f ogg");
    const std::vector<uint64_t> starts = pageStarts(ogg);
    ASSERT_GE(starts.size(), 6u);
    const double intactSeconds = decodedSeconds(dir / "opus.ogg");

    // A page in the middle whose header was hit: its version byte is no longer 0.
    ByteBuffer damaged = ogg;
    // The page at the middle index is damaged. For example, with 10 pages that is the page at
    // index 5.
    const uint64_t broken = starts[starts.size() / 2];
    // Byte 4 of the header is the stream structure version, which must be 0, so this page no
    // longer counts as a page.
    damaged[broken + 4] = 1;
    const auto input = dir.write("broken.ogg", damaged);
    const RepairResult result = repairAudio(input);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    const std::vector<OggPage> pages = listOggPages(damaged);
    // Exactly the broken page is missing from the listing, and the last page is still found. So
    // scanning picks up again after the broken page instead of stopping there.
    EXPECT_EQ(pages.size(), starts.size() - 1);
    EXPECT_EQ(pages.back().offset, starts.back());
    const Finding* found = nullptr;
    ASSERT_TRUE(hasFinding(result, "invalid bytes between Ogg pages can be dropped", &found));
    EXPECT_EQ(found->offset, broken);
    EXPECT_FALSE(hasFinding(result, "truncated tail after the last complete Ogg page"));
    // Only the broken page's audio is missing from the decoded result.
    const uint64_t brokenLength = starts[starts.size() / 2 + 1] - broken;
    EXPECT_EQ(test_support::readAll(result.output.path).size(), ogg.size() - brokenLength);
    std::string errors;
    const double seconds = decodedSeconds(result.output.path, &errors, true);
    // Losing one page in the middle must leave more than 60 % of the intact duration but less than
    // all of it.
    EXPECT_GT(seconds, intactSeconds * 0.6) << errors;
    EXPECT_LT(seconds, intactSeconds);
}

// This part needs no ffmpeg, so it runs before the tool check. Bytes holding no page give a failed
// analysis with status code 74.
TEST(OggRepair, CutTailAndNoPages)
{
    test_support::TempDir dir;
    const RepairResult none = analyzeAudio(dir.write("none.ogg", garbage(100)));
    EXPECT_EQ(none.status.code, 74);
    EXPECT_EQ(none.status.message, "Ogg pages not found");

    REQUIRE_TOOL("ffmpeg");
    const ByteBuffer ogg = encodeTone(dir, "vorbis.ogg", "-c:a libvorbis -f ogg");
    const std::vector<uint64_t> starts = pageStarts(ogg);
    // The test expects the 300 cut bytes to fall inside the last page. The finding points at that
    // page's start, and the output must end exactly before it.
    const ByteBuffer cut(ogg.begin(), ogg.end() - 300);
    const auto input = dir.write("cut.ogg", cut);
    const RepairResult result = repairAudio(input);
    ASSERT_TRUE(result.status.ok);
    const Finding* found = nullptr;
    ASSERT_TRUE(hasFinding(result, "truncated tail after the last complete Ogg page", &found));
    EXPECT_EQ(found->offset, starts.back());
    EXPECT_EQ(test_support::readAll(result.output.path), ByteBuffer(ogg.begin(), ogg.begin() + starts.back()));
    std::string errors;
    EXPECT_GT(decodedSeconds(result.output.path, &errors), 1.0) << errors;
}

TEST(OggRepair, PagesThatHoldNoAudioAreNoSuccess)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    for (const Encoded& codec : kCodecs) {
        SCOPED_TRACE(codec.name);
        const ByteBuffer ogg = encodeTone(dir, codec.name, codec.args);
        const std::vector<uint64_t> starts = pageStarts(ogg);
        ASSERT_GE(starts.size(), 4u);
        // The first page holding audio follows the header pages: granule positions 0.
        uint64_t firstAudio = 0;
        // Bytes 6 to 13 of a page header hold its granule position. The header pages of both
        // codecs carry 0 there, so the first page with a non-zero value is the first page of
        // audio.
        while (firstAudio < starts.size() && readLe64(ogg, starts[firstAudio] + 6) == 0)
            ++firstAudio;
        ASSERT_LT(firstAudio, starts.size());
        // Cut inside the first audio page: the headers alone play nothing.
        const ByteBuffer cut(ogg.begin(), ogg.begin() + static_cast<long>(starts[firstAudio] + 40));
        const auto input = dir.write(std::string("headers-") + codec.name, cut);
        std::string errors;
        // The cut file must already decode to no audio in ffmpeg, so the repair's failure is
        // judged against a file that truly holds none.
        ASSERT_LE(decodedSeconds(input, &errors, true), 0.0) << errors;
        const RepairResult result = repairAudio(input);
        EXPECT_FALSE(result.status.ok);
        EXPECT_EQ(result.status.code, 74);
        EXPECT_EQ(result.status.message, "Ogg audio pages not found");
        // A failed repair writes no output file.
        EXPECT_FALSE(result.outputWritten);
        EXPECT_TRUE(hasFinding(result, "no complete Ogg page of audio was found; only the stream's setup headers survive"));

        // One page of audio more and the pages that survive are kept: they play.
        const uint64_t end = firstAudio + 1 < starts.size() ? starts[firstAudio + 1] : ogg.size();
        const ByteBuffer longer(ogg.begin(), ogg.begin() + static_cast<long>(end + 40));
        const RepairResult kept = repairAudio(dir.write(std::string("one-page-") + codec.name, longer));
        ASSERT_TRUE(kept.status.ok) << kept.status.message;
        EXPECT_GT(decodedSeconds(kept.output.path, &errors), 0.0) << errors;
    }
}

TEST(OggRepair, VorbisPagesWithoutTheSetupHeaderAreNoSuccess)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    const ByteBuffer ogg = encodeTone(dir, "vorbis.ogg", "-c:a libvorbis -f ogg");
    const std::vector<uint64_t> starts = pageStarts(ogg);
    ASSERT_GE(starts.size(), 4u);
    // The second page (comments and setup header) is gone; the audio pages are all there.
    ASSERT_NE(findBytes(ByteBuffer(ogg.begin() + static_cast<long>(starts[1]), ogg.begin() + static_cast<long>(starts[2])),
                        "\x05vorbis", 0),
              npos);
    // The file is page 0 followed directly by pages 2 onward, with page 1 left out.
    const ByteBuffer damaged = concat({ByteBuffer(ogg.begin(), ogg.begin() + static_cast<long>(starts[1])),
                                       ByteBuffer(ogg.begin() + static_cast<long>(starts[2]), ogg.end())});
    const RepairResult result = repairAudio(dir.write("no-setup.ogg", damaged));
    EXPECT_FALSE(result.status.ok);
    EXPECT_EQ(result.status.code, 74);
    // Audio pages alone are no success for Vorbis. The repair refuses with the same status code 74
    // and writes nothing.
    EXPECT_EQ(result.status.message, "Ogg Vorbis setup header not found");
    EXPECT_FALSE(result.outputWritten);
}
