/*
 * Checks how chooseVideoContainer picks a container and counts leading garbage bytes from a path
 * and the file's bytes, how findFtypOffset rejects planted ftyp markers whose size cannot fit, and
 * how VideoRepairer reports read failures, cancellation and analyze mode. Small helpers build
 * synthetic RIFF/AVI files, transport-stream packet runs and repeatable noise. The table test runs
 * each case through the dispatcher and compares both the container and the prefix. The entry tests
 * write files into a TempDir and drive analyze and repair with a recording progress sink or one
 * that always asks to stop.
 */
#include <gtest/gtest.h>

#include "media/mp4_video.h"
#include "media/video_containers.h"
#include "media/video_repairer.h"
#include "mp4_fixtures.h"
#include "test_support.h"

using namespace data_repair;
using namespace mp4_fixtures;
using test_support::TempDir;

namespace {

// The RIFF size field counts the 4-byte form type plus the body, and the body is filled with 0x11;
// for example, bodySize 200 gives a 212-byte buffer that declares 204.
ByteBuffer riffAvi(size_t bodySize) {
    ByteBuffer b = bytesOf("RIFF");
    appendLe32(b, static_cast<uint32_t>(bodySize + 4));
    appendString(b, "AVI ");
    b.resize(12 + bodySize, 0x11);
    return b;
}

// `count` transport stream packets of `packetSize` bytes (192: a time code before each sync byte).
ByteBuffer tsPackets(size_t packetSize, size_t count) {
    // Every byte starts as 0xFF, so the only marker bytes in the buffer are the sync bytes placed
    // below.
    ByteBuffer b(packetSize * count, 0xFF);
    // Each sync byte sits packetSize - 188 bytes into its packet: at offset 0 for 188-byte packets
    // and at offset 4 for 192-byte packets.
    for (size_t i = 0; i < count; ++i)
        b[i * packetSize + packetSize - 188] = 0x47;
    return b;
}

// Produces repeatable noise. Each byte takes the top 8 bits of a 32-bit linear congruential state,
// which wraps modulo 2^32, so the same seed always gives the same buffer.
ByteBuffer pseudoRandom(size_t n, uint32_t seed) {
    ByteBuffer b(n);
    for (auto& c : b) {
        seed = seed * 1664525u + 1013904223u;
        c = static_cast<uint8_t>(seed >> 24);
    }
    return b;
}

} // namespace

// Each case pairs a path with bytes and gives the expected container and garbage-prefix length. A
// signature at offset 0 outranks the name, while the names wmv, mov, mpg, klv, rsv and m2ts decide
// over markers found deeper in the bytes.
TEST(VideoDispatchTest, FixedSignaturesAndExtensionsComeBeforeSearches) {
    // A minimal ISO file: an ftyp box followed by a 16-byte mdat, with the ftyp type at offset 4,
    // which the first case relies on.
    const ByteBuffer mp4 = concat({ftyp(), box("mdat", ByteBuffer(16, 1))});
    // The EBML magic sits 16 bytes in rather than at offset 0, so only a search could find it. The
    // wmv and mov cases show that the extension decides first.
    ByteBuffer ebmlInside = concat({ByteBuffer(16, 0), {0x1A, 0x45, 0xDF, 0xA3}, ByteBuffer(20, 0)});
    // The FLV signature is at offset 0, followed by header bytes. Its case uses a .bin path, so
    // only the bytes can identify it.
    ByteBuffer flv = concat({bytesOf("FLV"), {1, 5, 0, 0, 0, 9}, ByteBuffer(20, 0)});
    ByteBuffer asf = copyBytes(asfHeaderGuid());
    asf.resize(64, 0);
    // A whole ftyp+free pair is copied 40 bytes into a RIFF body. The RIFF header at offset 0 must
    // keep the file Avi with prefix 0, whatever the extension.
    ByteBuffer ftypInAvi = riffAvi(200);
    const ByteBuffer inner = concat({ftyp(), box("free", {})});
    std::copy(inner.begin(), inner.end(), ftypInAvi.begin() + 40);
    // Twelve 188-byte packets with the same ftyp pair written at offset 200, inside the second
    // packet. The packet pattern must win over the embedded ftyp.
    ByteBuffer ftypInTs = tsPackets(188, 12);
    std::copy(inner.begin(), inner.end(), ftypInTs.begin() + 200);
    // A chance "ftyp" with a nonsense size inside other media does not make it MP4.
    ByteBuffer chanceFtyp = concat({ByteBuffer(64, 0x33), {0, 0, 0, 9}, bytesOf("ftyp"), ByteBuffer(64, 0x33)});

    // prefix is the number of bytes the dispatcher reports before the container starts; it is
    // nonzero only in the cases with garbage before ftyp.
    struct Case {
        const char* name;
        std::string path;
        ByteBuffer bytes;
        VideoContainer want;
        uint64_t prefix;
    };
    const Case cases[] = {
        {"ftyp at 4 wins over a .ts name", "/x/clip.ts", mp4, VideoContainer::Iso, 0},
        {"ftyp behind garbage", "/x/clip.mp4", concat({ByteBuffer(7, 0xEE), mp4}), VideoContainer::Iso, 7},
        // The RIFF header claims the file: an ftyp box in its media data is not looked for.
        {"ftyp box inside a RIFF file", "/x/clip.avi", ftypInAvi, VideoContainer::Avi, 0},
        {"ftyp box inside a RIFF file named mp4", "/x/clip.mp4", ftypInAvi, VideoContainer::Avi, 0},
        {"ftyp behind garbage named avi", "/x/clip.avi", concat({ByteBuffer(9, 0xEE), mp4}), VideoContainer::Iso, 9},
        {"ftyp box inside packets", "/x/clip.ts", ftypInTs, VideoContainer::TransportStream, 0},
        {"packets under an mp4 name", "/x/clip.mp4", tsPackets(188, 12), VideoContainer::TransportStream, 0},
        {"time-coded packets", "/x/clip.mp4", tsPackets(192, 12), VideoContainer::TransportStream, 0},
        {"AVI", "/x/clip.avi", riffAvi(100), VideoContainer::Avi, 0},
        {"FLV signature", "/x/a.bin", flv, VideoContainer::Flv, 0},
        {"ASF GUID under a .mkv name", "/x/a.mkv", asf, VideoContainer::Asf, 0},
        {"wmv extension beats EBML bytes inside", "/x/a.wmv", ebmlInside, VideoContainer::Asf, 0},
        {"mov extension beats EBML bytes inside", "/x/a.mov", ebmlInside, VideoContainer::Iso, 0},
        {"mpg extension", "/x/a.mpg", ByteBuffer(32, 0), VideoContainer::ProgramStream, 0},
        {"klv extension", "/x/a.klv", ByteBuffer(32, 0), VideoContainer::Klv, 0},
        {"rsv extension", "/x/a.rsv", ByteBuffer(32, 0), VideoContainer::Raw, 0},
        {"m2ts extension", "/x/a.m2ts", ByteBuffer(32, 0), VideoContainer::TransportStream, 0},
        {"chance ftyp stays out", "/x/a.mp4", chanceFtyp, VideoContainer::Iso, 0},
        {"nothing known", "/x/a.mp4", ByteBuffer(32, 0), VideoContainer::Iso, 0},
    };
    // Both the container and the prefix are checked for every case, with the case name attached to
    // any failure.
    for (const Case& c : cases) {
        const VideoDispatch d = chooseVideoContainer(c.path, c.bytes);
        EXPECT_EQ(d.container, c.want) << c.name;
        EXPECT_EQ(d.prefix, c.prefix) << c.name;
    }
    // klvFormat follows the extension: .klv and .mxf give different format strings over the same
    // zero bytes.
    EXPECT_EQ(chooseVideoContainer("/x/a.klv", ByteBuffer(32, 0)).klvFormat, "klv");
    EXPECT_EQ(chooseVideoContainer("/x/a.mxf", ByteBuffer(32, 0)).klvFormat, "mxf");
}

TEST(VideoDispatchTest, RandomDataFindsNoFtypPrefix) {
    // 4 MiB of noise with "ftyp" planted where its size makes no sense: no ISO prefix.
    ByteBuffer noise = pseudoRandom(4 << 20, 7);
    // A marker is planted every 100000 bytes from offset 1000, 42 times in 4 MiB. Each size starts
    // 00 40 and ends with two noise bytes, so it is at least 0x00400000 = 4194304, more than
    // remains after any planted offset.
    for (size_t at = 1000; at + 8 < noise.size(); at += 100000) {
        noise[at] = 0x00;
        noise[at + 1] = 0x40;
        std::copy_n("ftyp", 4, noise.begin() + static_cast<long>(at) + 4);
    }
    // npos means no offset held an acceptable ftyp box.
    EXPECT_EQ(findFtypOffset(noise), npos);
}

// Covers three entry paths: a missing input fails with a read error but still reports Video kind,
// cancellation stops repair before any findings, and analyze-mode repair mirrors analyze without
// writing anything.
TEST(VideoEntryTest, ReadFailureCancelAndAnalyzeMode) {
    TempDir dir;
    VideoRepairer engine;
    test_support::RecordingProgress progress;

    auto missing = test_support::requestFor(dir / "missing.mp4", Advanced);
    RepairResult r = engine.analyze(missing, &progress);
    EXPECT_EQ(r.status.code, kStatusReadFailed);
    // analyze reports Analyze mode even though the request asked for Advanced, while repair keeps
    // the requested Advanced mode.
    EXPECT_EQ(r.mode, Analyze);
    EXPECT_EQ(r.kind, Video);
    r = engine.repair(missing, &progress);
    EXPECT_EQ(r.status.code, kStatusReadFailed);
    EXPECT_EQ(r.mode, Advanced);

    const auto input = dir.write("clip.mp4", concat({ftyp(), box("moov", {}), box("mdat", ByteBuffer(8, 1))}));
    // With cancel set, repair stops early, yet the result already carries the Video kind and the
    // mp4 format, and no findings.
    progress.cancel = true;
    r = engine.repair(test_support::requestFor(input), &progress);
    EXPECT_EQ(r.status.code, kStatusCancelled);
    EXPECT_EQ(r.status.message, "video repair cancelled");
    EXPECT_EQ(r.kind, Video);
    EXPECT_EQ(r.format, "mp4");
    EXPECT_TRUE(r.findings.empty());

    progress.cancel = false;
    progress.events.clear();
    const RepairResult analysis = engine.analyze(test_support::requestFor(input, Analyze), &progress);
    // Analyze reports exactly two progress steps, read and then analyze.
    ASSERT_EQ(progress.events.size(), 2u);
    EXPECT_EQ(progress.events[0].step, "read");
    EXPECT_EQ(progress.events[1].step, "analyze");
    // repair with an Analyze request must match analyze's finding count and ok flag and must leave
    // outputWritten false.
    r = engine.repair(test_support::requestFor(input, Analyze), &progress);
    EXPECT_FALSE(r.outputWritten);
    EXPECT_EQ(r.findings.size(), analysis.findings.size());
    EXPECT_EQ(r.status.ok, analysis.status.ok);
    // Only the input file may remain in the directory, so neither an output nor a leftover
    // temporary file was created.
    size_t files = 0;
    for (const auto& e : test_support::fs::directory_iterator(dir.path())) files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1u);

    // An empty file is analysed as ISO media with nothing in it.
    const auto empty = dir.write("empty.mp4", ByteBuffer{});
    // A null progress pointer is accepted. An empty file yields kVideoNoPayload with three
    // findings.
    r = engine.analyze(test_support::requestFor(empty, Analyze), nullptr);
    EXPECT_EQ(r.status.code, kVideoNoPayload);
    EXPECT_EQ(r.findings.size(), 3u);
}

namespace {
// Answers "stop" from the first report on.
struct StopAtOnce : IProgress {
    // Returning true from both onProgress and isCancelled asks the engine to stop at its first
    // check.
    bool onProgress(const ProgressEvent&) override { return true; }
    bool isCancelled() override { return true; }
};
} // namespace

// A sparse 1 TiB input must be accepted and then stopped through progress rather than refused for
// its size. Used as a sample, the same file must give a sample-mismatch status without being read
// whole.
TEST(VideoEntryTest, HugeInputsAreTakenAndCanBeStoppedAndHugeSamplesAreNotReadWhole) {
    TempDir dir;
    const auto huge = dir.write("huge.mp4", ByteBuffer{});
    std::error_code ec;
    // Passing an error_code makes filesystems without sparse files skip the test instead of
    // throwing.
    test_support::fs::resize_file(huge, 1ull << 40, ec); // a sparse terabyte
    if (ec) GTEST_SKIP() << "no sparse files here: " << ec.message();
    // Far larger than memory, yet not refused: the user may stop the long work.
    StopAtOnce stop;
    RepairResult r = VideoRepairer().analyze(test_support::requestFor(huge, Analyze), &stop);
    EXPECT_EQ(r.status.code, kStatusCancelled) << r.status.message;
    r = VideoRepairer().repair(test_support::requestFor(huge), &stop);
    EXPECT_EQ(r.status.code, kStatusCancelled) << r.status.message;

    // The same terabyte as a sample: only box headers are read from it.
    const auto input = dir.write("lost.mp4", concat({ftyp(), box("mdat", ByteBuffer(64, 1))}));
    auto request = test_support::requestFor(input);
    // The sample points at the sparse terabyte, while the input itself is a small ftyp+mdat file.
    request.sample = makeSourceInfo(huge.string());
    r = VideoRepairer().repair(request, nullptr);
    EXPECT_EQ(r.status.code, kVideoMp4SampleMismatch) << r.status.message; // zeros hold no moov
    // A sample mismatch leaves no output file.
    EXPECT_FALSE(r.outputWritten);
}
