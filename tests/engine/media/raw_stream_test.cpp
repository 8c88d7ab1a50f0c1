// Raw H.264 and HEVC elementary streams: the cut at the first start code, judged by ffmpeg.

#include "container_fixtures.h"
#include "data_repair/detection.h"
#include "media/mp4_video.h"
#include "media/video_repairer.h"

using namespace data_repair;
using namespace container_fixtures;
using test_support::TempDir;

namespace {

// The stream is encoded by ffmpeg and written without a container, as a bare elementary stream.
ByteBuffer h264Clip() { return clip("clip.h264", "-c:v libx264 -preset ultrafast -f h264"); }
// These x265 parameters silence its log and keep it on one thread.
ByteBuffer hevcClip() { return clip("clip.hevc", "-c:v libx265 -preset ultrafast -x265-params log-level=none:pools=none:frame-threads=1 -f hevc"); }

} // namespace

TEST(RawStream, CutsAtTheEarliestStartCodeOfEitherForm)
{
    TempDir dir;
    struct Case {
        const char* name;
        ByteBuffer bytes;
        uint64_t cut;
    };
    // A 3-byte start code at 10, followed by 0x67, comes before a 4-byte one at 500. The cut must
    // be at 10, not at the later 4-byte form.
    ByteBuffer mixed = garbage(600);
    mixed[10] = 0x00, mixed[11] = 0x00, mixed[12] = 0x01, mixed[13] = 0x67;
    mixed[500] = 0x00, mixed[501] = 0x00, mixed[502] = 0x00, mixed[503] = 0x01;
    ByteBuffer fourByte = garbage(100);
    fourByte[40] = 0x00, fourByte[41] = 0x00, fourByte[42] = 0x00, fourByte[43] = 0x01;
    const Case cases[] = {
        // The 3-byte code at 10 opens the stream's first NAL unit; it must survive.
        {"3-byte code before a 4-byte one", mixed, 10},
        {"4-byte code", fourByte, 40},
        {"starts with a start code", tail(fourByte, 40), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.write("stream.rsv", c.bytes);
        auto request = test_support::requestFor(path);
        // All cases write the same input name into one directory.
        request.overwrite = true;
        const RepairResult repaired = repairRawStream(request, c.bytes);
        ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
        EXPECT_EQ(readAll(repaired.output.path), tail(c.bytes, c.cut));
        // A finding and a trim action appear exactly when bytes were cut, and neither appears for
        // a cut of 0.
        EXPECT_EQ(repaired.findings.empty(), c.cut == 0);
        EXPECT_EQ(actionWith(repaired, "trim-raw-prefix") == nullptr, c.cut == 0);
        // The repair's confidence is 0.76 whether or not anything was cut.
        EXPECT_DOUBLE_EQ(repaired.confidence, 0.76);
        EXPECT_EQ(repaired.output.note, "rsv");
    }
}

TEST(RawStream, GarbageBeforeRealStreamsIsCutAndTheDecoderGetsEveryFrame)
{
    REQUIRE_TOOL("ffmpeg");
    struct Case {
        const char* name;
        ByteBuffer stream;
        const char* demuxer;
    };
    const Case cases[] = {{"h264", h264Clip(), "h264"}, {"hevc", hevcClip(), "hevc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.stream.empty());
        TempDir dir;
        const ByteBuffer damaged = concat({garbage(777), c.stream});
        const auto path = dir.write("camera.rsv", damaged);
        const RepairResult analysis = analyzeRawStream(test_support::requestFor(path, Analyze), damaged);
        ASSERT_TRUE(analysis.status.ok);
        // The analysis reports the 777-byte prefix as its only finding. Its confidence is 0.75,
        // not the 0.76 that a repair reports.
        ASSERT_EQ(analysis.findings.size(), 1u);
        EXPECT_EQ(analysis.findings[0].message, "garbage bytes before raw video start code");
        EXPECT_EQ(analysis.findings[0].length, 777u);
        EXPECT_DOUBLE_EQ(analysis.confidence, 0.75);

        const RepairResult repaired = repairRawStream(test_support::requestFor(path), damaged);
        ASSERT_TRUE(repaired.outputWritten);
        // The repaired file is exactly the encoder's stream, with the whole prefix gone.
        EXPECT_EQ(readAll(repaired.output.path), c.stream);
        std::string log;
        EXPECT_TRUE(playsCleanly(repaired.output.path, c.demuxer, &log)) << log;
        EXPECT_EQ(decodedFrames(repaired.output.path, c.demuxer), 50);
    }
}

// A stream whose head was overwritten lost its parameter sets: its first pictures cannot be
// decoded. Encoders that repeat the sets at every key picture leave a point to start from; the
// repair starts there, and the decoder then reads every frame from it without an error.
TEST(RawStream, AHeadWithoutParameterSetsStartsAtTheNextKeyPictureWithThem)
{
    REQUIRE_TOOL("ffmpeg");
    struct Case {
        const char* name;
        ByteBuffer stream;
        const char* demuxer;
    };
    // repeat-headers=1 with keyint=25 makes the encoder put parameter sets before every key
    // picture, one every 25 pictures.
    const Case cases[] = {
        {"h264", clip("repeated.h264", "-c:v libx264 -preset ultrafast -x264-params repeat-headers=1:keyint=25 -f h264"), "h264"},
        {"hevc", clip("repeated.hevc", "-c:v libx265 -preset ultrafast -x265-params log-level=none:pools=none:frame-threads=1:repeat-headers=1:keyint=25 -f hevc"),
         "hevc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.stream.size(), 600u);
        TempDir dir;
        ByteBuffer damaged = c.stream;
        // Zeroing the first 600 bytes wipes out the stream's leading parameter sets.
        std::fill(damaged.begin(), damaged.begin() + 600, uint8_t{0});
        const auto path = dir.write(std::string("zeroed.") + c.demuxer, damaged);
        const RepairResult analysis = analyzeRawStream(test_support::requestFor(path, Analyze), damaged);
        ASSERT_TRUE(analysis.status.ok);
        const Finding* lost = findingWith(analysis, "pictures before the first parameter sets cannot be decoded and are left out");
        ASSERT_NE(lost, nullptr);
        EXPECT_EQ(lost->category, HeaderMissing);

        const RepairResult repaired = repairRawStream(test_support::requestFor(path), damaged);
        ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
        const ByteBuffer out = readAll(repaired.output.path);
        ASSERT_LT(out.size(), c.stream.size());
        // The finding runs up to the point where the output begins, so its end equals the number
        // of bytes left out.
        EXPECT_EQ(lost->offset + lost->length, c.stream.size() - out.size());
        EXPECT_EQ(out, tail(c.stream, c.stream.size() - out.size()));
        std::string log;
        EXPECT_TRUE(playsCleanly(repaired.output.path, c.demuxer, &log)) << log;
        // The clip decodes to 50 pictures in two groups of 25. Only the second group, whose key
        // picture still carries parameter sets, can be kept.
        EXPECT_EQ(decodedFrames(repaired.output.path, c.demuxer), 25); // the second of two pictures groups
    }
    // A sound stream is still copied whole.
    const ByteBuffer& sound = cases[0].stream;
    TempDir dir;
    const auto path = dir.write("sound.h264", sound);
    const RepairResult repaired = repairRawStream(test_support::requestFor(path), sound);
    ASSERT_TRUE(repaired.outputWritten);
    EXPECT_EQ(readAll(repaired.output.path), sound);
    EXPECT_TRUE(repaired.actions.empty());
}

TEST(RawStream, OutputNameStaysAnElementaryStreamName)
{
    TempDir dir;
    const ByteBuffer bytes = {0x00, 0x00, 0x00, 0x01, 0x67, 0x42};
    // A codec extension like .h264 and the .rsv extension are kept, while a container extension
    // like .mov is replaced by .rsv.
    for (const auto& [name, extension] : {std::pair{"a.h264", ".h264"}, std::pair{"b.rsv", ".rsv"}, std::pair{"c.mov", ".rsv"}}) {
        SCOPED_TRACE(name);
        const auto path = dir.write(name, bytes);
        const RepairResult repaired = repairRawStream(test_support::requestFor(path), bytes);
        ASSERT_TRUE(repaired.outputWritten);
        EXPECT_EQ(fs::path(repaired.output.path).extension(), extension);
    }
}

TEST(RawStream, StreamsNamedByTheirCodecReachTheRawRoad)
{
    REQUIRE_TOOL("ffmpeg");
    struct Case {
        const char* name;
        ByteBuffer stream;
        const char* demuxer;
    };
    const Case cases[] = {{"clip.h264", h264Clip(), "h264"},
                          {"clip.264", h264Clip(), "h264"},
                          {"clip.hevc", hevcClip(), "hevc"},
                          {"clip.265", hevcClip(), "hevc"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.stream.empty());
        TempDir dir;
        const auto path = dir.write(c.name, c.stream);
        // A file named with a codec extension must be detected as video and routed to the raw
        // container. It then goes through the general video repairer, not the raw function
        // directly.
        EXPECT_EQ(detectFileKind(path, c.stream), Video);
        EXPECT_EQ(chooseVideoContainer(path.string(), c.stream).container, VideoContainer::Raw);
        const RepairResult repaired = VideoRepairer().repair(test_support::requestFor(path), nullptr);
        ASSERT_TRUE(repaired.status.ok) << repaired.status.code << " " << repaired.status.message;
        ASSERT_TRUE(repaired.outputWritten);
        // The output keeps the codec extension of the input, so .264 and .265 stay as they are.
        EXPECT_EQ(fs::path(repaired.output.path).extension(), fs::path(c.name).extension());
        std::string log;
        EXPECT_TRUE(playsCleanly(repaired.output.path, c.demuxer, &log)) << log;
        EXPECT_EQ(decodedFrames(repaired.output.path, c.demuxer), 50);
    }
}

TEST(RawStream, AStreamCutShortLosesOnlyItsUnfinishedLastPicture)
{
    REQUIRE_TOOL("ffmpeg");
    struct Case {
        const char* name;
        ByteBuffer stream;
        const char* demuxer;
        const char* file;
    };
    const Case cases[] = {{"h264", h264Clip(), "h264", "camera.h264"}, {"hevc", hevcClip(), "hevc", "camera.hevc"}};
    for (const auto& c : cases) {
        ASSERT_FALSE(c.stream.empty());
        for (const int percent : {33, 66}) {
            SCOPED_TRACE(std::string(c.name) + " cut at " + std::to_string(percent) + " %");
            TempDir dir;
            // head keeps the first third or two thirds of the bytes, which usually ends the stream
            // mid-picture.
            const ByteBuffer damaged = head(c.stream, c.stream.size() * percent / 100);
            const auto path = dir.write(c.file, damaged);
            // Mostly the decoder stops at the cut unit; where it does not, nothing may be lost.
            const bool cutShows = !playsCleanly(path, c.demuxer);
            // The frames ffmpeg gets from the cut file itself are the baseline the repair is
            // measured against.
            const int before = decodedFrames(path, c.demuxer);

            const RepairResult repaired = repairRawStream(test_support::requestFor(path), damaged);
            ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
            std::string log;
            EXPECT_TRUE(playsCleanly(repaired.output.path, c.demuxer, &log)) << log;
            // Only the picture the cut ran through is gone.
            EXPECT_GE(decodedFrames(repaired.output.path, c.demuxer), before - (cutShows ? 1 : 0));
            const RepairAction* dropped = actionWith(repaired, "drop-cut-raw-picture");
            // If the cut file already played without error and nothing was dropped, the output
            // must be the input unchanged.
            if (!cutShows && dropped == nullptr) {
                EXPECT_EQ(readAll(repaired.output.path), damaged);
                continue;
            }
            ASSERT_NE(dropped, nullptr);
            // The dropped bytes are exactly the tail of the file, and a note says the last picture
            // was left out.
            EXPECT_EQ(readAll(repaired.output.path), head(damaged, damaged.size() - dropped->amount));
            EXPECT_NE(std::find(repaired.notes.begin(), repaired.notes.end(),
                                "the last picture was cut short by the end of the file and is left out"),
                      repaired.notes.end());
        }
    }
}
