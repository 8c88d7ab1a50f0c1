// A picture group decoded on frame threads must be judged exactly as one thread judges it: the
// decision whether tables rebuilt from media data hold rests on that answer. Real recordings made
// by ffmpeg, with and without pictures stored out of the order they are shown in, damaged in
// many ways; the decoder on one thread is the reference.

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "media/iso_track.h"
#include "media/media_decoding.h"
#include "test_support.h"

using namespace data_repair;
using test_support::TempDir;
namespace fs = std::filesystem;

namespace {

struct Recording {
    bool hevc = false;
    ByteBuffer config;
    std::vector<ByteBuffer> lastGroup; // from the last key picture on, in stored order
};

// The video samples of the last picture group of an MP4 ffmpeg wrote, with its codec settings.
Recording readLastGroup(const fs::path& file) {
    Recording recording;
    const ByteBuffer bytes = test_support::readAll(file);
    const uint64_t moov = findBytes(bytes, "moov");
    CodecTrack track;
    if (moov == npos || moov < 4 || !findCodecTrack(sliceBytes(bytes, moov - 4, readBe32(bytes, moov - 4)), track))
        return recording;
    recording.hevc = track.hevc;
    recording.config = track.config;
    const auto probe = test_support::run("ffprobe -v error -select_streams v:0 -show_entries packet=pos,size,flags "
                                         "-of csv=p=0 " + test_support::quote(file));
    std::istringstream lines(probe.output);
    for (std::string line; std::getline(lines, line);) {
        uint64_t size = 0, pos = 0;
        char flags[8] = {};
        if (std::sscanf(line.c_str(), "%" SCNu64 ",%" SCNu64 ",%7s", &size, &pos, flags) != 3) continue;
        if (flags[0] == 'K') recording.lastGroup.clear();
        recording.lastGroup.push_back(sliceBytes(bytes, pos, size));
    }
    return recording;
}

std::vector<ByteView> views(const std::vector<ByteBuffer>& samples) {
    std::vector<ByteView> out;
    for (const ByteBuffer& s : samples) out.emplace_back(s);
    return out;
}

// The place of the first slice's payload in a sample (after its length field and NAL header).
uint64_t firstSlice(const ByteBuffer& sample, bool hevc) {
    for (uint64_t p = 0; p + 6 < sample.size(); p += 4 + readBe32(sample, p)) {
        const uint32_t type = hevc ? (sample[p + 4] >> 1) & 0x3F : sample[p + 4] & 0x1F;
        if (hevc ? type < 32 : type == 1 || type == 5) return p + (hevc ? 6 : 5);
    }
    return 4;
}

} // namespace

TEST(PictureGroupDecode, FrameThreadsJudgeEveryDamageAsOneThreadDoes) {
    if (!test_support::toolAvailable("ffprobe")) GTEST_SKIP() << "tool not installed: ffprobe";
    const struct {
        const char* name;
        const char* codec;
    } kinds[] = {
        {"H.264 CAVLC 4:4:4", "-c:v libx264 -preset ultrafast -pix_fmt yuv444p -x264-params scenecut=0"},
        {"H.264 CABAC, four slices, three references",
         "-c:v libx264 -pix_fmt yuv420p -x264-params bframes=0:slices=4:ref=3:scenecut=0"},
        // Pictures stored out of the order they are shown in: the decoder holds them back.
        {"H.264 with B-frames", "-c:v libx264 -pix_fmt yuv420p -x264-params bframes=3:b-pyramid=normal:slices=2:scenecut=0"},
        {"HEVC", "-c:v libx265 -pix_fmt yuv420p -x265-params bframes=0:scenecut=0:log-level=error:pools=none:frame-threads=1"},
        {"HEVC with B-frames", "-c:v libx265 -pix_fmt yuv420p -x265-params bframes=4:scenecut=0:log-level=error:pools=none:frame-threads=1"},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        TempDir dir;
        const fs::path file = dir / "clip.mp4";
        ASSERT_EQ(test_support::run(std::string("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=d=2:s=320x240:r=25 "
                                                "-vf noise=alls=12:allf=t -g 25 ") +
                                    kind.codec + " " + test_support::kSteadyOutput + " " + test_support::quote(file))
                      .exitCode,
                  0);
        const Recording recording = readLastGroup(file);
        ASSERT_FALSE(recording.config.empty());
        ASSERT_GE(recording.lastGroup.size(), 20u);
        const auto judge = [&](const std::vector<ByteBuffer>& group) {
            const bool one = videoSamplesDecode(recording.hevc, recording.config, views(group));
            EXPECT_EQ(pictureGroupDecodes(recording.hevc, recording.config, views(group), nullptr, 4), one);
            return one;
        };
        EXPECT_TRUE(judge(recording.lastGroup));

        // Bytes changed in the last pictures (where a decoder drained at the end could lose an
        // error), in any picture, in the slice header of the last one, and runs of noise.
        uint32_t seed = 12345;
        const auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 8; };
        int refused = 0;
        for (int variant = 0; variant < 40; ++variant) {
            std::vector<ByteBuffer> group = recording.lastGroup;
            const size_t n = group.size();
            const size_t k = variant % 4 == 0 ? n - 1 - next() % 3 : variant % 4 == 1 ? n - 1 : next() % n;
            ByteBuffer& picture = group[k];
            const uint64_t slice = firstSlice(picture, recording.hevc);
            if (variant % 4 == 1) {
                picture[slice + variant / 4 % 6] ^= static_cast<uint8_t>(0x80 >> (variant / 4 % 8));
            } else if (variant % 4 == 3) {
                const uint64_t at = slice + next() % (picture.size() - slice);
                for (uint64_t i = at; i < std::min<uint64_t>(picture.size(), at + 1 + next() % 48); ++i)
                    picture[i] = static_cast<uint8_t>(next());
            } else {
                for (int j = 0; j < 3; ++j) picture[slice + next() % (picture.size() - slice)] ^= 1 + next() % 255;
            }
            refused += judge(group) ? 0 : 1;
        }
        // Most damage is found (the HEVC decoder lets more of it pass); the comparison is not empty.
        EXPECT_GT(refused, 0);
    }
}

// With the parameter sets of another recording (another size and entropy coder), the pictures
// fail on frame threads as on one.
TEST(PictureGroupDecode, ParameterSetsOfAnotherRecordingFailOnFrameThreads) {
    if (!test_support::toolAvailable("ffprobe")) GTEST_SKIP() << "tool not installed: ffprobe";
    TempDir dir;
    const fs::path a = dir / "a.mp4";
    const fs::path b = dir / "b.mp4";
    ASSERT_EQ(test_support::run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=d=2:s=320x240:r=25 -g 25 -c:v libx264 "
                                "-preset ultrafast -pix_fmt yuv420p " + test_support::kSteadyOutput + " " + test_support::quote(a))
                  .exitCode,
              0);
    ASSERT_EQ(test_support::run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=d=2:s=640x360:r=25 -g 25 -c:v libx264 "
                                "-pix_fmt yuv420p -x264-params bframes=0 " + test_support::kSteadyOutput + " " +
                                test_support::quote(b))
                  .exitCode,
              0);
    const Recording first = readLastGroup(a);
    const Recording second = readLastGroup(b);
    ASSERT_FALSE(first.lastGroup.empty());
    ASSERT_FALSE(second.config.empty());
    EXPECT_TRUE(pictureGroupDecodes(false, first.config, views(first.lastGroup), nullptr, 4));
    EXPECT_FALSE(videoSamplesDecode(false, second.config, views(first.lastGroup)));
    EXPECT_FALSE(pictureGroupDecodes(false, second.config, views(first.lastGroup), nullptr, 4));
}
