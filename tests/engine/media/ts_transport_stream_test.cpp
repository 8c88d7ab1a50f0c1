// MPEG transport streams: packet grid detection, analysis and repacketizing, judged by ffmpeg.

#include "container_fixtures.h"

using namespace data_repair;
using namespace container_fixtures;
using test_support::TempDir;

namespace {

ByteBuffer tsClip() { return clip("clip.ts", "-c:v mpeg2video -q:v 4 -f mpegts"); }
ByteBuffer m2tsClip() { return clip("clip.m2ts", "-c:v mpeg2video -q:v 4 -f mpegts -mpegts_m2ts_mode 1"); }

// A grid with a sync byte at every 188th position starting at `phase`, `count` times.
ByteBuffer syncGrid(size_t size, size_t phase, size_t count)
{
    ByteBuffer bytes(size, 0x00);
    for (size_t i = 0; i < count && phase + i * 188 < size; ++i)
        bytes[phase + i * 188] = 0x47;
    return bytes;
}

} // namespace

TEST(TransportStream, DetectsBothPacketSizesOnCleanStreams)
{
    REQUIRE_TOOL("ffmpeg");
    const ByteBuffer ts = tsClip();
    ASSERT_FALSE(ts.empty());
    const TsLayout plain = detectTsPacketSize(ts);
    EXPECT_EQ(plain.packetSize, 188u);
    EXPECT_EQ(plain.phase, 0u);
    EXPECT_EQ(plain.slotCount, ts.size() / 188);
    EXPECT_EQ(plain.syncCount, plain.slotCount);

    const ByteBuffer m2ts = m2tsClip();
    ASSERT_FALSE(m2ts.empty());
    const TsLayout timed = detectTsPacketSize(m2ts);
    EXPECT_EQ(timed.packetSize, 192u);
    EXPECT_EQ(timed.phase, 0u);
    EXPECT_EQ(timed.syncCount, m2ts.size() / 192);
}

TEST(TransportStream, GridMustStandFarAboveChance)
{
    struct Case {
        const char* name;
        ByteBuffer bytes;
        uint64_t expectedSize;
    };
    // Pseudo-random bytes hold a 0x47 in about one slot of 256 on every grid.
    ByteBuffer noise(1 << 20);
    uint32_t state = 7;
    for (auto& b : noise) {
        state = state * 1664525u + 1013904223u;
        b = static_cast<uint8_t>(state >> 24);
    }
    const Case cases[] = {
        {"single sync byte", syncGrid(188 * 4, 0, 1), 0},
        {"two sync bytes", syncGrid(188 * 4, 0, 2), 0},
        {"one megabyte of noise", noise, 0},
        {"three of four slots", syncGrid(188 * 4, 0, 3), 188},
        {"empty", ByteBuffer{}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(detectTsPacketSize(c.bytes).packetSize, c.expectedSize);
    }

}

TEST(TransportStream, CleanStreamIsCopiedUnchanged)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const ByteBuffer ts = tsClip();
    const auto path = dir.write("clean.ts", ts);
    const RepairResult analysis = analyzeTransportStream(test_support::requestFor(path, Analyze), ts);
    EXPECT_TRUE(analysis.status.ok);
    EXPECT_TRUE(analysis.findings.empty());
    EXPECT_DOUBLE_EQ(analysis.confidence, 0.86);
    EXPECT_EQ(analysis.format, "ts");
    EXPECT_FALSE(analysis.outputWritten);

    const RepairResult repaired = repairTransportStream(test_support::requestFor(path), ts);
    ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
    EXPECT_EQ(readAll(repaired.output.path), ts);
    EXPECT_EQ(repaired.output.kind, "repaired-video");
    EXPECT_EQ(repaired.output.note, "ts");
    ASSERT_EQ(repaired.actions.size(), 1u);
    EXPECT_EQ(repaired.actions[0].id, "repacketize-ts");
    EXPECT_EQ(repaired.actions[0].amount, ts.size());
    EXPECT_DOUBLE_EQ(repaired.confidence, 0.86);
}

TEST(TransportStream, PrefixGarbageAndCutTailAreDroppedAndThePlayerAcceptsTheRest)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const ByteBuffer ts = tsClip();
    const size_t cut = ts.size() - 100; // inside the last packet
    const ByteBuffer damaged = concat({garbage(100), head(ts, cut)});
    const auto path = dir.write("damaged.ts", damaged);

    const RepairResult analysis = analyzeTransportStream(test_support::requestFor(path, Analyze), damaged);
    ASSERT_TRUE(analysis.status.ok);
    const Finding* prefix = findingWith(analysis, "garbage bytes before MPEG-TS packet alignment");
    ASSERT_NE(prefix, nullptr);
    EXPECT_EQ(prefix->category, IndexDamaged);
    EXPECT_EQ(prefix->length, 100u);
    EXPECT_EQ(findingWith(analysis, "some MPEG-TS packets are out of sync and can be dropped"), nullptr);

    const RepairResult repaired = repairTransportStream(test_support::requestFor(path), damaged);
    ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
    const ByteBuffer out = readAll(repaired.output.path);
    EXPECT_EQ(out, head(ts, cut / 188 * 188));
    const RepairAction* drop = actionWith(repaired, "drop-bad-ts-bytes");
    ASSERT_NE(drop, nullptr);
    EXPECT_EQ(drop->amount, 100u + cut % 188);
    EXPECT_GT(decodedFrames(repaired.output.path), 40);
}

TEST(TransportStream, InsertedAndLostBytesCostOnlyThePacketsTheyTouch)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const ByteBuffer ts = tsClip();
    const size_t third = (ts.size() / 188 / 3) * 188;
    // 37 foreign bytes inside one packet, then 20 bytes lost from another one further on.
    const ByteBuffer damaged = concat({head(ts, third + 50), garbage(37), ByteBuffer(ts.begin() + third + 50, ts.begin() + 2 * third + 90),
                                       tail(ts, 2 * third + 110)});
    const auto path = dir.write("inserted.ts", damaged);
    const RepairResult analysis = analyzeTransportStream(test_support::requestFor(path, Analyze), damaged);
    ASSERT_TRUE(analysis.status.ok);
    EXPECT_NE(findingWith(analysis, "some MPEG-TS packets are out of sync and can be dropped"), nullptr);

    const RepairResult repaired = repairTransportStream(test_support::requestFor(path), damaged);
    ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
    const ByteBuffer out = readAll(repaired.output.path);
    // The packet that took the insertion keeps its length (its last 37 bytes go); the packet
    // that lost bytes is dropped whole; every other packet is there unchanged.
    EXPECT_EQ(out.size(), ts.size() - 188);
    EXPECT_EQ(head(out, third), head(ts, third));
    EXPECT_EQ(tail(out, out.size() - (ts.size() - 2 * third - 188)), tail(ts, 2 * third + 188));
    EXPECT_EQ(actionWith(repaired, "drop-bad-ts-bytes")->amount, damaged.size() - out.size());
    EXPECT_GE(decodedFrames(repaired.output.path), 47);
}

// A recording with another recording of the other packet size after it or inside it: the longer
// stream lines up more sync bytes, but the repair keeps the recording the file begins with, and
// both the analysis and the repair name the stretch it leaves out.
TEST(TransportStream, AnotherStreamAfterOrInsideTheRecordingIsLeftOutAndNamed)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const std::string longer = "testsrc2=d=6:s=160x120:r=25";
    const ByteBuffer ts = tsClip();
    const ByteBuffer m2ts = m2tsClip();
    const ByteBuffer otherTs = clip("other.ts", "-c:v mpeg2video -q:v 4 -f mpegts", longer);
    const ByteBuffer otherM2ts = clip("other.m2ts", "-c:v mpeg2video -q:v 4 -f mpegts -mpegts_m2ts_mode 1", longer);
    ASSERT_FALSE(ts.empty() || m2ts.empty() || otherTs.empty() || otherM2ts.empty());
    const size_t middle = ts.size() / 188 / 2 * 188;
    struct Case {
        const char* name;
        ByteBuffer recording; // the user's own stream
        ByteBuffer file;
        uint64_t otherOffset;
        uint64_t otherLength;
    };
    const Case cases[] = {
        {"188-byte recording, 192-byte one appended", ts, concat({ts, otherM2ts}), ts.size(), otherM2ts.size()},
        {"192-byte recording, 188-byte one appended", m2ts, concat({m2ts, otherTs}), m2ts.size(), otherTs.size()},
        {"192-byte recording inside a 188-byte one", ts, concat({head(ts, middle), otherM2ts, tail(ts, middle)}), middle,
         otherM2ts.size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.write("joined.ts", c.file);
        const auto own = dir.write("own.ts", c.recording);
        for (const int32_t mode : {Analyze, Repair}) {
            const RepairResult result = mode == Analyze
                ? analyzeTransportStream(test_support::requestFor(path, Analyze), c.file)
                : repairTransportStream(test_support::requestFor(path), c.file);
            ASSERT_TRUE(result.status.ok) << result.status.message;
            const Finding* other = findingWith(result, "bytes of another MPEG-TS stream were found and left out");
            ASSERT_NE(other, nullptr);
            EXPECT_EQ(other->category, StructureInvalid);
            EXPECT_EQ(other->offset, c.otherOffset);
            EXPECT_EQ(other->length, c.otherLength);
            if (mode == Analyze)
                continue;
            ASSERT_TRUE(result.outputWritten) << result.status.message;
            EXPECT_EQ(readAll(result.output.path), c.recording);
            EXPECT_EQ(decodedFrames(result.output.path), decodedFrames(own));
            EXPECT_TRUE(playsCleanly(result.output.path));
        }
    }
}

// Zeros after or between the packets (a recording padded to a size, unwritten space) are no data:
// the grid is found however much of the file they fill, and the repair gives back every packet
// and every frame the damaged file plays.
TEST(TransportStream, ZeroPaddingAfterOrBetweenPacketsIsNoData)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const ByteBuffer ts = clip("exact.ts", "-threads 1 -c:v mpeg2video -q:v 4 -flags:v +bitexact -fflags +bitexact -f mpegts",
                               "testsrc=d=3:s=160x120:r=25");
    ASSERT_FALSE(ts.empty());
    const auto own = dir.write("own.ts", ts);
    const size_t padded = std::max<size_t>(1 << 20, ts.size() * 16);
    const size_t middle = ts.size() / 188 / 2 * 188;
    const struct {
        const char* name;
        ByteBuffer file;
    } cases[] = {
        {"padded to a size", concat({ts, ByteBuffer(padded - ts.size(), 0)})},
        {"zeros between packets and after them",
         concat({head(ts, middle), ByteBuffer(padded / 2, 0), tail(ts, middle), ByteBuffer(padded / 2, 0)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.write("padded.ts", c.file);
        const int played = decodedFrames(path);
        ASSERT_GT(played, 0);
        const RepairResult result = repairTransportStream(test_support::requestFor(path), c.file);
        ASSERT_TRUE(result.outputWritten) << result.status.message;
        EXPECT_EQ(readAll(result.output.path), ts);
        EXPECT_GE(decodedFrames(result.output.path), played);
        EXPECT_EQ(decodedFrames(result.output.path), decodedFrames(own));
        EXPECT_TRUE(playsCleanly(result.output.path));
    }
}

TEST(TransportStream, OutputKeepsOnlyTransportStreamExtensions)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const ByteBuffer m2ts = m2tsClip();
    struct Case {
        const char* name;
        const char* extension;
    };
    // An extension-less M2TS is detected as "mp4" by the generic sniffing; its packets must not
    // be written under a foreign container's name.
    const Case cases[] = {{"clip.mts", "mts"}, {"clip.m2ts", "m2ts"}, {"clip", "ts"}, {"clip.TS", "ts"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.write(c.name, m2ts);
        const RepairResult repaired = repairTransportStream(test_support::requestFor(path), m2ts);
        ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
        EXPECT_EQ(repaired.format, c.extension);
        EXPECT_EQ(fs::path(repaired.output.path).extension().string(), std::string(".") + c.extension);
        EXPECT_EQ(readAll(repaired.output.path), m2ts);
    }
}

TEST(TransportStream, RepairNeedsNoMemoryBeyondTheInput)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit allows";
#else
    TempDir dir;
    // 64 MiB of clean packets with a stretch of garbage in the middle; the child may grow by
    // 16 MiB, too little for a copy of the output: the kept packets go from the input file.
    ByteBuffer ts((64u << 20) / 188 * 188, 0x00);
    for (size_t s = 0; s + 188 <= ts.size(); s += 188)
        ts[s] = 0x47;
    ts.insert(ts.begin() + 188 * 1000 + 5, 300, 0x55);
    const auto path = dir.write("big.ts", ts);
    std::string error;
    const ByteBuffer bytes = readFile(path, &error);
    const int code = exitCodeWithMemoryHeadroom(16u << 20, [&] {
        const RepairResult result = repairTransportStream(test_support::requestFor(path), bytes);
        return result.outputWritten ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    // The same bytes as a repair that writes everything from memory (a copy of the buffer read
    // is not taken for the file): the packets around the garbage are dropped, the rest kept.
    const ByteBuffer copy = bytes;
    RepairRequest fromMemory = test_support::requestFor(path);
    fromMemory.outputDirectory = (dir / "memory").string();
    ASSERT_TRUE(repairTransportStream(fromMemory, copy).outputWritten);
    const ByteBuffer written = test_support::readAll(dir / "big_repaired.ts");
    const ByteBuffer expected = test_support::readAll(dir / "memory" / "big_repaired.ts");
    EXPECT_LT(written.size(), bytes.size());
    EXPECT_EQ(written.size(), expected.size());
    EXPECT_TRUE(written == expected);
#endif
}
