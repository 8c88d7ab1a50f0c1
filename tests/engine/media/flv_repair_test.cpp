// FLV: header and tag-chain analysis, rebuilt previous-tag-size chain, judged by ffmpeg.

#include <sstream>

#include "container_fixtures.h"

using namespace data_repair;
using namespace container_fixtures;
using test_support::TempDir;

namespace {

// Builds the shared healthy clip through the fixture's clip helper with ffmpeg output options for
// FLV1 video at a fixed quality, so each test starts from the same file.
ByteBuffer flvClip() { return clip("clip.flv", "-c:v flv1 -q:v 4 -f flv"); }

// Offset of the last tag (found by walking the healthy clip's chain).
uint64_t lastTagOffset(const ByteBuffer& flv)
{
    // Walks the tag chain. 13 skips the 9-byte header and the 4-byte PreviousTagSize0. Each step
    // adds the 24-bit data size read one byte into the tag, plus 15 for the 11-byte tag header and
    // the 4-byte back pointer. A tag at 13 with data size 100 moves the cursor to 128.
    uint64_t c = 13, last = 13;
    // Stops once fewer than 11 bytes remain, so last is the start of the final tag whose header
    // fits; in a healthy clip that is the file's last tag.
    while (c + 11 <= flv.size()) {
        last = c;
        c += readBe24(flv, c + 1) + 15;
    }
    return last;
}

} // namespace

TEST(Flv, CleanFileIsRewrittenIdentically)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const ByteBuffer flv = flvClip();
    ASSERT_FALSE(flv.empty());
    const auto path = dir.write("clean.flv", flv);
    // An Analyze request only inspects. The healthy clip must give no findings and the 0.86
    // confidence that the damaged cases below are compared with.
    const RepairResult analysis = analyzeFlv(test_support::requestFor(path, Analyze), flv);
    EXPECT_TRUE(analysis.status.ok);
    EXPECT_TRUE(analysis.findings.empty());
    EXPECT_DOUBLE_EQ(analysis.confidence, 0.86);

    const RepairResult repaired = repairFlv(test_support::requestFor(path), flv);
    ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
    EXPECT_EQ(readAll(repaired.output.path), flv);
    EXPECT_EQ(repaired.output.note, "flv");
    ASSERT_EQ(repaired.actions.size(), 1u);
    EXPECT_EQ(repaired.actions[0].id, "rewrite-flv-tags");
    // An intact chain must come back byte for byte. The amount counts the tags walked, not only
    // those changed: the 6000-tag case reports its tag count and the header-only file reports 0.
    EXPECT_GT(repaired.actions[0].amount, 50u);
    EXPECT_DOUBLE_EQ(repaired.confidence, 0.86);
}

TEST(Flv, CutLastTagIsDroppedAndTheRestPlays)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const ByteBuffer flv = flvClip();
    const uint64_t last = lastTagOffset(flv);
    // Keeps the last tag's 11-byte header and 9 bytes of its body, so the tag is present but cut
    // 20 bytes after its start.
    const ByteBuffer damaged = head(flv, last + 20);
    const auto path = dir.write("cut.flv", damaged);
    const RepairResult analysis = analyzeFlv(test_support::requestFor(path, Analyze), damaged);
    const Finding* cut = findingWith(analysis, "truncated FLV tag at end of file");
    ASSERT_NE(cut, nullptr);
    // The finding starts at the cut tag and reports the body length its header declares, not the
    // bytes actually left.
    EXPECT_EQ(cut->offset, last);
    EXPECT_EQ(cut->length, readBe24(flv, last + 1));

    const RepairResult repaired = repairFlv(test_support::requestFor(path), damaged);
    ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
    // The output ends right before the cut tag, so the 20 trailing bytes become the drop action's
    // amount.
    EXPECT_EQ(readAll(repaired.output.path), head(flv, last));
    const RepairAction* tail = actionWith(repaired, "drop-truncated-flv-tail");
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->amount, 20u);
    std::string log;
    EXPECT_TRUE(playsCleanly(repaired.output.path, "", &log)) << log;
    EXPECT_GE(decodedFrames(repaired.output.path), 45);
}

TEST(Flv, BrokenDataOffsetFallsBackToNineBytes)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const ByteBuffer flv = flvClip();
    struct Case {
        const char* name;
        uint32_t offset;
        double confidence;
    };
    // Offset 5 holds the header's 32-bit data offset. Both zero and a value past the end are
    // reported, and the repair falls back to 9, so the output equals the untouched clip. Only the
    // out-of-range value lowers the confidence, to 0.62.
    const Case cases[] = {{"zero", 0, 0.86}, {"beyond the end", 0x7FFFFFFF, 0.62}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ByteBuffer damaged = flv;
        putBe32(damaged, 5, c.offset);
        const auto path = dir.write(std::string(c.name) + ".flv", damaged);
        const RepairResult analysis = analyzeFlv(test_support::requestFor(path, Analyze), damaged);
        const Finding* offset = findingWith(analysis, "FLV data offset is invalid");
        ASSERT_NE(offset, nullptr);
        EXPECT_EQ(offset->offset, 5u);
        EXPECT_EQ(offset->length, 4u);
        EXPECT_DOUBLE_EQ(analysis.confidence, c.confidence);
        const RepairResult repaired = repairFlv(test_support::requestFor(path), damaged);
        ASSERT_TRUE(repaired.outputWritten);
        EXPECT_EQ(readAll(repaired.output.path), flv);
    }
}

TEST(Flv, HeaderOnlyAndShortTails)
{
    TempDir dir;
    // Header, PreviousTagSize0, one 3-byte script tag, its back-pointer, then 7 stray bytes.
    ByteBuffer flv = bytesOf("FLV\x01\x05");
    appendBe32(flv, 9);
    appendBe32(flv, 0);
    // Tag type 18 with a 24-bit data size of 3 and zero timestamp and stream ID, then the 3 body
    // bytes. The back pointer 14 after it is 11 + 3.
    const ByteBuffer tag = {18, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'};
    appendBytes(flv, tag);
    appendBe32(flv, 14);
    // Seven bytes are too few for an 11-byte tag header, so the repair trims them with no finding
    // and no drop action, unlike the cut tag above.
    const ByteBuffer withStray = concat({flv, ByteBuffer(7, 0xEE)});
    const auto path = dir.write("stray.flv", withStray);
    const RepairResult repaired = repairFlv(test_support::requestFor(path), withStray);
    ASSERT_TRUE(repaired.outputWritten);
    EXPECT_TRUE(repaired.findings.empty());
    EXPECT_EQ(readAll(repaired.output.path), flv);
    EXPECT_EQ(actionWith(repaired, "drop-truncated-flv-tail"), nullptr);

    // Twelve bytes leave PreviousTagSize0 one byte short. The repair completes the 13-byte start
    // of a tagless file and reports a rewrite of zero tags at the baseline confidence.
    const ByteBuffer headerOnly = head(flv, 12);
    const auto headerPath = dir.write("header.flv", headerOnly);
    const RepairResult rebuilt = repairFlv(test_support::requestFor(headerPath), headerOnly);
    ASSERT_TRUE(rebuilt.outputWritten);
    EXPECT_EQ(readAll(rebuilt.output.path), head(flv, 13));
    ASSERT_NE(actionWith(rebuilt, "rewrite-flv-tags"), nullptr);
    EXPECT_EQ(actionWith(rebuilt, "rewrite-flv-tags")->amount, 0u);
    EXPECT_DOUBLE_EQ(rebuilt.confidence, 0.86);
}

TEST(Flv, WrongBackPointersAreRewrittenHoweverManyThereAre)
{
    // Tiny script tags whose previous-tag-size words all read zero: a few of them are patched
    // into the copied input, thousands make the repair build the file in memory instead. Both
    // must give the same chain and report it once.
    TempDir dir;
    // Each tag is 12 bytes (an 11-byte header and 1 data byte), so every expected back pointer is
    // 12 where the damaged file has 0. The amount equals the tag count in both runs.
    for (const uint64_t tags : {uint64_t{3}, uint64_t{6000}}) {
        SCOPED_TRACE(tags);
        ByteBuffer damaged = bytesOf("FLV\x01\x05");
        appendBe32(damaged, 9);
        appendBe32(damaged, 0);
        ByteBuffer expected = damaged;
        const ByteBuffer tag = {18, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 'x'};
        for (uint64_t i = 0; i < tags; ++i) {
            appendBytes(damaged, tag);
            appendBe32(damaged, 0);
            appendBytes(expected, tag);
            appendBe32(expected, static_cast<uint32_t>(tag.size()));
        }
        const auto path = dir.write("chain" + std::to_string(tags) + ".flv", damaged);
        const RepairResult repaired = repairFlv(test_support::requestFor(path), damaged);
        ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
        EXPECT_EQ(readAll(repaired.output.path), expected);
        ASSERT_EQ(repaired.actions.size(), 1u);
        EXPECT_EQ(repaired.actions[0].id, "rewrite-flv-tags");
        EXPECT_EQ(repaired.actions[0].amount, tags);
    }
}

namespace {

// Packets of every stream that ffprobe reads from the file.
int packetCount(const std::filesystem::path& file)
{
    // ffprobe prints one nb_read_packets value per stream on its own line, and these are summed. A
    // failed probe returns -1, so the later percentage check fails instead of passing on a partial
    // count.
    const auto probe = test_support::run("ffprobe -v quiet -count_packets -show_entries stream=nb_read_packets "
                                         "-of csv=p=0 " + test_support::quote(file));
    int total = 0;
    std::istringstream lines(probe.output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty())
            total += std::stoi(line);
    return probe.exitCode == 0 ? total : -1;
}

} // namespace

TEST(Flv, InsertedJunkIsSteppedOverAndTheTagsAfterItKept)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    // Three seconds of 25 fps test video with sine-wave audio, as H.264 and AAC. This gives the
    // 75-frame and over-100-packet baseline asserted below.
    const ByteBuffer flv = clip("avc.flv", "-f lavfi -i sine=d=3 -c:v libx264 -preset ultrafast -c:a aac -f flv",
                                "testsrc=d=3:s=160x120:r=25");
    ASSERT_FALSE(flv.empty());
    const auto soundPath = dir.write("sound.flv", flv);
    const int soundPackets = packetCount(soundPath);
    ASSERT_GT(soundPackets, 100);
    ASSERT_EQ(decodedFrames(soundPath), 75);

    // 4 KiB of junk inside the file at 40 %, and at a tag boundary.
    const uint64_t boundary = [&] {
        // Advances from the first tag to the first tag start at or beyond 40 % of the file, so
        // junk inserted there splits no tag.
        uint64_t c = 13;
        while (c < flv.size() * 2 / 5)
            c += readBe24(flv, c + 1) + 15;
        return c;
    }();
    // The 40 % point may fall inside a tag, while the boundary lies between tags. Only at the
    // boundary can dropping the junk restore the original bytes exactly.
    for (const uint64_t at : {uint64_t{flv.size() * 2 / 5}, boundary}) {
        SCOPED_TRACE(at);
        const ByteBuffer damaged = concat({head(flv, at), garbage(4096), tail(flv, at)});
        const auto path = dir.write("junk" + std::to_string(at) + ".flv", damaged);
        const RepairResult analysis = analyzeFlv(test_support::requestFor(path, Analyze), damaged);
        const Finding* junk = findingWith(analysis, "damaged FLV bytes before the next complete tag can be dropped");
        ASSERT_NE(junk, nullptr);
        // The junk finding may begin before the insertion point, because a tag split by the junk
        // is damaged from its own start.
        EXPECT_LE(junk->offset, at);
        EXPECT_EQ(findingWith(analysis, "truncated FLV tag at end of file"), nullptr);

        const RepairResult repaired = repairFlv(test_support::requestFor(path), damaged);
        ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
        const RepairAction* skipped = actionWith(repaired, "skip-damaged-flv-bytes");
        ASSERT_NE(skipped, nullptr);
        // At least the 4096 inserted bytes are skipped. When a tag was split its bytes may be lost
        // too, hence the 98 % thresholds on packets and frames instead of exact counts.
        EXPECT_GE(skipped->amount, 4096u);
        EXPECT_GE(packetCount(repaired.output.path) * 100, soundPackets * 98);
        EXPECT_GE(decodedFrames(repaired.output.path) * 100, 75 * 98);
        if (at == boundary) {
            EXPECT_EQ(readAll(repaired.output.path), flv);
        }
    }
}
