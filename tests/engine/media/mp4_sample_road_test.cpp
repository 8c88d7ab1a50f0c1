// The advanced repair with a healthy sample, on real clips made by ffmpeg and damaged in the
// common ways: the sample only stands in for what the damaged file lacks, a borrowed index must
// fit the media data, and where it does not the frames are found in the media data itself.

#include <gtest/gtest.h>

#include <cstdio>

#include <cinttypes>

#include <algorithm>
#include <new>
#include <sstream>
#include <utility>
#include <vector>

#include "media/audio_formats.h"
#include "media/audio_repairer.h"
#include "media/mp4_video.h"
#include "media/video_containers.h"
#include "media/video_repairer.h"
#include "mp4_fixtures.h"
#include "test_support.h"

using namespace data_repair;
using namespace mp4_fixtures;
using test_support::TempDir;
using test_support::hasAction;
namespace fs = std::filesystem;

namespace {

constexpr int kFrames = 100; // 4 s at 25 frames per second

struct ClipKind {
    const char* name;
    const char* extension;
    const char* codec; // encoder arguments
    bool audio;        // an AAC track beside the video
    bool video;
};

const ClipKind kKinds[] = {
    {"h264-aac-mp4", "mp4", "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25", true, true},
    {"h264-aac-mov", "mov", "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25", true, true},
    {"h264-mp4", "mp4", "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25", false, true},
    // B-frames: pictures are stored out of the order they are shown in.
    {"h264-bframes-aac-mp4", "mp4", "-c:v libx264 -preset medium -bf 3 -pix_fmt yuv420p -g 50", true, true},
    {"hevc-aac-mp4", "mp4",
     "-c:v libx265 -preset ultrafast -x265-params log-level=error:pools=none:frame-threads=1 -pix_fmt yuv420p -g 25 -tag:v hvc1", true, true},
    {"aac-m4a", "m4a", "", true, false},
};

// A clip of `seconds` from one of two sources, so that the sample shares the settings but not the
// content or the length of the damaged recording.
bool makeRecording(const fs::path& out, const ClipKind& kind, double seconds, bool other) {
    const std::string d = std::to_string(seconds);
    std::string cmd = "ffmpeg -nostdin -v error -y";
    if (kind.video) cmd += std::string(" -f lavfi -i ") + (other ? "testsrc2" : "testsrc") + "=d=" + d + ":s=160x120:r=25";
    if (kind.audio) cmd += " -f lavfi -i sine=f=" + std::string(other ? "880" : "440") + ":d=" + d;
    if (kind.video) cmd += std::string(" ") + kind.codec;
    if (kind.audio) cmd += " -c:a aac -b:a 64k";
    cmd += " " + test_support::kSteadyOutput + " " + test_support::quote(out);
    return test_support::run(cmd).exitCode == 0;
}

enum class Damage { AppendedBytes, Prefix, BitFlips, MoovCutOff, MoovOverwritten, MoovMoved };

// The recordings ffmpeg writes keep the moov after the mdat, as a camera does.
ByteBuffer damage(const ByteBuffer& good, Damage how) {
    const uint64_t moov = findBytes(good, "moov") - 4;
    const uint64_t moovSize = readBe32(good, moov);
    switch (how) {
    case Damage::AppendedBytes: {
        ByteBuffer out = good;
        for (int i = 0; i < 777; ++i) out.push_back(static_cast<uint8_t>(i * 37 + 11));
        return out;
    }
    case Damage::Prefix: {
        ByteBuffer out(300, 0x5A);
        appendBytes(out, good);
        return out;
    }
    case Damage::BitFlips: {
        // A few flipped bits in the second half of the media data.
        ByteBuffer out = good;
        const uint64_t mdat = findBytes(good, "mdat") + 4;
        for (uint64_t at = mdat + (moov - mdat) / 2; at < moov; at += (moov - mdat) / 7) out[at] ^= 0x24;
        return out;
    }
    case Damage::MoovCutOff:
        return sliceBytes(good, 0, moov);
    case Damage::MoovOverwritten: {
        ByteBuffer out = good;
        for (uint64_t i = 0; i < moovSize; ++i) out[moov + i] = static_cast<uint8_t>(i * 131 + 7);
        return out;
    }
    case Damage::MoovMoved: {
        // Moved in front of the mdat by a tool that did not rebase the chunk offsets.
        const uint64_t ftypEnd = readBe32(good, 0);
        ByteBuffer out = sliceBytes(good, 0, ftypEnd);
        appendRange(out, good, moov, moovSize);
        appendRange(out, good, ftypEnd, moov - ftypEnd);
        return out;
    }
    }
    return good;
}

RepairResult repairWith(const fs::path& input, int32_t mode, const fs::path& sample, bool video) {
    auto request = test_support::requestFor(input, mode);
    if (!sample.empty()) request.sample = makeSourceInfo(sample.string());
    return video ? VideoRepairer().repair(request, nullptr) : AudioRepairer().repair(request, nullptr);
}

// The decoded pictures of the first video stream, in the order a player shows them.
std::string shownFrames(const fs::path& file) {
    const auto r = test_support::run("ffmpeg -nostdin -v error -i " + test_support::quote(file) +
                                     " -map 0:v:0 -f framemd5 - | grep -v '^#' | cut -d, -f6");
    return r.exitCode == 0 ? r.output : "";
}

int decodedAudioFrames(const fs::path& file) {
    const auto r = test_support::run("ffprobe -v error -select_streams a:0 -count_frames -show_entries "
                                     "stream=nb_read_frames -of csv=p=0 " + test_support::quote(file));
    return r.exitCode == 0 ? std::atoi(r.output.c_str()) : -1;
}

// Each stream's kind and duration in seconds, as ffprobe reads them from the index.
std::vector<std::pair<std::string, double>> streamDurations(const fs::path& file) {
    const auto r = test_support::run("ffprobe -v error -show_entries stream=codec_type,duration -of csv=p=0 " +
                                     test_support::quote(file));
    std::vector<std::pair<std::string, double>> out;
    std::istringstream lines(r.output);
    for (std::string line; std::getline(lines, line);) {
        const auto comma = line.find(',');
        if (comma != std::string::npos) out.emplace_back(line.substr(0, comma), std::atof(line.c_str() + comma + 1));
    }
    return out;
}

struct MediaHeader {
    int version;
    uint32_t timescale;
    uint64_t duration;
};

// Every mdhd of the file (the 32-byte version 0 box, or version 1).
std::vector<MediaHeader> mediaHeaders(const ByteBuffer& file) {
    std::vector<MediaHeader> out;
    for (uint64_t at = findBytes(file, "mdhd"); at != npos; at = findBytes(file, "mdhd", at + 1)) {
        const uint64_t payload = at + 4;
        if (readU8(file, payload) == 1)
            out.push_back({1, readBe32(file, payload + 20), readBe64(file, payload + 24)});
        else
            out.push_back({0, readBe32(file, payload + 12), readBe32(file, payload + 16)});
    }
    return out;
}

class Mp4SampleRoadTest : public ::testing::TestWithParam<ClipKind> {
protected:
    void SetUp() override {
        if (!test_support::toolAvailable("ffmpeg") || !test_support::toolAvailable("ffprobe")) {
            if (std::getenv("CI") != nullptr) FAIL() << "required tool missing: ffmpeg";
            GTEST_SKIP() << "tool not installed: ffmpeg";
        }
        const ClipKind& kind = GetParam();
        good = dir / (std::string("good.") + kind.extension);
        sample = dir / (std::string("sample.") + kind.extension);
        ASSERT_TRUE(makeRecording(good, kind, 4.0, false));
        ASSERT_TRUE(makeRecording(sample, kind, 3.0, true));
    }
    fs::path write(const char* name, const ByteBuffer& bytes) {
        return dir.write(std::string(name) + "." + GetParam().extension, bytes);
    }
    TempDir dir;
    fs::path good, sample;
};

// The video packets of a recording (place and length in the file, and whether a decoder can start
// from it), as ffprobe lists them; empty when it cannot.
struct VideoPacket {
    uint64_t pos = 0;
    uint64_t size = 0;
    bool key = false;
};
std::vector<VideoPacket> videoPackets(const fs::path& file) {
    const auto probe = test_support::run("ffprobe -v error -select_streams v:0 -show_entries packet=pos,size,flags "
                                         "-of csv=p=0 " + test_support::quote(file));
    std::vector<VideoPacket> packets;
    if (probe.exitCode != 0) return packets;
    std::istringstream lines(probe.output);
    for (std::string line; std::getline(lines, line);) {
        VideoPacket packet;
        char flags[8] = {};
        if (std::sscanf(line.c_str(), "%" SCNu64 ",%" SCNu64 ",%7s", &packet.size, &packet.pos, flags) == 3) {
            packet.key = flags[0] == 'K';
            packets.push_back(packet);
        }
    }
    return packets;
}

// Noise over the slices of the pictures, from their 16th byte on: every unit keeps its length and
// header, so a walk still finds them, but they no longer decode.
void damageSlices(ByteBuffer& bytes, const std::vector<VideoPacket>& pictures, uint32_t seed) {
    for (const VideoPacket& picture : pictures)
        for (uint64_t at = picture.pos + 16; at < picture.pos + picture.size; ++at)
            bytes[at] = static_cast<uint8_t>((seed = seed * 1103515245u + 12345u) >> 24);
}

// The advanced repair of `input` with `sample`, its outputs in `out`.
RepairResult repairWithSampleInto(const fs::path& input, const fs::path& sample, const fs::path& out) {
    fs::create_directories(out);
    auto request = test_support::requestFor(input, Advanced);
    request.sample = makeSourceInfo(sample.string());
    request.outputDirectory = out.string();
    return VideoRepairer().repair(request, nullptr);
}

} // namespace

TEST_P(Mp4SampleRoadTest, IntactIndexIsKeptInTheAdvancedRepair) {
    const ClipKind& kind = GetParam();
    const ByteBuffer goodBytes = test_support::readAll(good);
    for (Damage how : {Damage::AppendedBytes, Damage::Prefix, Damage::BitFlips}) {
        SCOPED_TRACE(static_cast<int>(how));
        const fs::path input = write("damaged", damage(goodBytes, how));
        const RepairResult quick = repairWith(input, Repair, {}, kind.video);
        ASSERT_TRUE(quick.status.ok) << quick.status.message;
        const fs::path quickOut = dir / (std::string("quick.") + kind.extension);
        fs::rename(quick.output.path, quickOut);
        const RepairResult advanced = repairWith(input, Advanced, sample, kind.video);
        ASSERT_TRUE(advanced.status.ok) << advanced.status.message;
        EXPECT_FALSE(advanced.usedReference);
        EXPECT_FALSE(hasAction(advanced, "borrow-sample-moov") || hasAction(advanced, "borrow-m4a-moov"));
        // As playable as the quick repair: the same frames decode from both.
        if (kind.video) {
            EXPECT_EQ(decodedFrames(advanced.output.path), decodedFrames(quickOut));
            if (how != Damage::BitFlips) {
                EXPECT_EQ(decodedFrames(advanced.output.path), kFrames);
            }
        } else {
            EXPECT_EQ(decodedAudioFrames(advanced.output.path), decodedAudioFrames(quickOut));
        }
        if (how != Damage::BitFlips) {
            EXPECT_EQ(playerComplaints(advanced.output.path), "");
        }
        fs::remove(advanced.output.path);
    }
}

TEST_P(Mp4SampleRoadTest, LostIndexComesBackWithEveryTrackFromTheMediaData) {
    const ClipKind& kind = GetParam();
    const ByteBuffer goodBytes = test_support::readAll(good);
    const int videoFrames = kind.video ? decodedFrames(good) : 0;
    const int audioFrames = kind.audio ? decodedAudioFrames(good) : 0;
    if (kind.video) {
        ASSERT_EQ(videoFrames, kFrames);
        const std::string frames = shownFrames(good);
        ASSERT_EQ(std::count(frames.begin(), frames.end(), '\n'), kFrames);
    }
    const auto goodDurations = streamDurations(good);
    for (Damage how : {Damage::MoovCutOff, Damage::MoovOverwritten, Damage::MoovMoved}) {
        SCOPED_TRACE(static_cast<int>(how));
        const fs::path input = write("damaged", damage(goodBytes, how));
        // A moov moved without its offsets is the file's own index again once they are shifted
        // back onto the samples: no sample is needed for it.
        const bool ownIndex = how == Damage::MoovMoved;
        const std::string shift = kind.video ? "shift-chunk-offsets" : "shift-m4a-chunk-offsets";
        const RepairResult quick = repairWith(input, Repair, {}, kind.video);
        if (ownIndex) {
            ASSERT_TRUE(quick.status.ok) << quick.status.message;
            EXPECT_TRUE(hasAction(quick, shift));
            fs::remove(quick.output.path);
        } else {
            // Without a sample nothing unplayable is written: the user is told a sample is needed.
            EXPECT_FALSE(quick.status.ok);
            EXPECT_EQ(quick.status.code, kind.video ? kVideoMp4SampleNeeded : kAudioM4aSampleNeeded);
            EXPECT_FALSE(quick.outputWritten);
        }
        const RepairResult r = repairWith(input, Advanced, sample, kind.video);
        ASSERT_TRUE(r.status.ok) << r.status.message;
        EXPECT_TRUE(hasAction(r, ownIndex ? shift : kind.video ? "rebuild-sample-tables" : "rebuild-m4a-sample-tables"));
        EXPECT_EQ(r.usedReference, !ownIndex);
        for (const std::string& note : r.notes) // no track of the sample was left out
            EXPECT_EQ(note.find("left out"), std::string::npos) << note;
        EXPECT_EQ(playerComplaints(r.output.path), "");
        if (kind.video) {
            EXPECT_EQ(decodedFrames(r.output.path), videoFrames);
            // The same pictures, shown in the recorded order.
            EXPECT_EQ(shownFrames(r.output.path), shownFrames(good));
        }
        if (kind.audio) {
            EXPECT_GE(decodedAudioFrames(r.output.path) * 100, audioFrames * 99);
        }
        // Every stream lasts as long as the recording's own index said, within 2 %.
        const auto durations = streamDurations(r.output.path);
        ASSERT_EQ(durations.size(), goodDurations.size());
        for (size_t i = 0; i < durations.size(); ++i) {
            EXPECT_EQ(durations[i].first, goodDurations[i].first);
            EXPECT_NEAR(durations[i].second, goodDurations[i].second, goodDurations[i].second * 0.02)
                << durations[i].first;
        }
        // The media header of each track carries the rebuilt duration, also the short version 0
        // box ffmpeg writes.
        const auto headers = mediaHeaders(test_support::readAll(r.output.path));
        ASSERT_EQ(headers.size(), goodDurations.size());
        for (size_t i = 0; i < headers.size(); ++i) {
            EXPECT_EQ(headers[i].version, 0);
            ASSERT_NE(headers[i].timescale, 0u);
            EXPECT_NEAR(static_cast<double>(headers[i].duration) / headers[i].timescale, goodDurations[i].second,
                        goodDurations[i].second * 0.02);
        }
        fs::remove(r.output.path);
    }
}

INSTANTIATE_TEST_SUITE_P(Clips, Mp4SampleRoadTest, ::testing::ValuesIn(kKinds),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

TEST(Mp4SampleRoad, SampleOfAnotherCodecFailsWithItsOwnCode) {
    if (!test_support::toolAvailable("ffmpeg")) GTEST_SKIP() << "tool not installed: ffmpeg";
    TempDir dir;
    const fs::path good = dir / "good.mp4";
    const fs::path sample = dir / "sample.mp4";
    ASSERT_TRUE(makeRecording(good, kKinds[2], 2.0, false));
    // An MPEG-4 part 2 sample: no NAL units to find, so no index can be rebuilt from it.
    ASSERT_TRUE(test_support::run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc2=d=1:s=160x120:r=25 -c:v mpeg4 " +
                                  test_support::kSteadyOutput + " " + test_support::quote(sample)).exitCode == 0);
    const ByteBuffer bytes = test_support::readAll(good);
    const fs::path input = dir.write("lost.mp4", damage(bytes, Damage::MoovCutOff));
    const RepairResult r = repairWith(input, Advanced, sample, true);
    EXPECT_FALSE(r.status.ok);
    EXPECT_EQ(r.status.code, kVideoMp4SampleMismatch);
    EXPECT_NE(r.status.message.find("does not match this recording"), std::string::npos);
    EXPECT_FALSE(r.outputWritten);
}

// A moov after the media data, cut off inside its second track: the quick repair keeps the track
// whose tables survived, while the advanced one takes the sample's tables instead and brings the
// lost track back beside it.
TEST(Mp4SampleRoad, IndexCutInsideItsSecondTrackComesBackWithBothStreamsFromTheSample) {
    REQUIRE_TOOL("ffmpeg");
    REQUIRE_TOOL("ffprobe");
    TempDir dir;
    const fs::path good = dir / "good.mp4";
    const fs::path sample = dir / "sample.mp4";
    ASSERT_TRUE(makeRecording(good, kKinds[0], 4.0, false));
    ASSERT_TRUE(makeRecording(sample, kKinds[0], 3.0, true));
    const ByteBuffer bytes = test_support::readAll(good);
    const auto streamsOf = [](const fs::path& file) {
        std::string kinds;
        for (const auto& [kind, duration] : streamDurations(file))
            kinds += kind + " ";
        return kinds;
    };
    ASSERT_EQ(streamsOf(good), "video audio ");
    // The cut falls right after the second track's header: none of its tables survive.
    const uint64_t moov = findBytes(bytes, "moov") - 4;
    uint64_t second = npos;
    int traks = 0;
    for (uint64_t at = moov + 8; at + 8 <= moov + readBe32(bytes, moov) && readBe32(bytes, at) >= 8;
         at += readBe32(bytes, at)) {
        if (bytesToString(bytes, at + 4, 4) == "trak" && ++traks == 2)
            second = at;
    }
    ASSERT_NE(second, npos);
    ASSERT_EQ(bytesToString(bytes, second + 12, 4), "tkhd");
    const fs::path input = dir.write("cut.mp4", sliceBytes(bytes, 0, second + 8 + readBe32(bytes, second + 8)));

    const RepairResult quick = repairWith(input, Repair, {}, true);
    ASSERT_TRUE(quick.outputWritten) << quick.status.message;
    EXPECT_EQ(streamsOf(quick.output.path), "video ");
    fs::remove(quick.output.path);

    const RepairResult r = repairWith(input, Advanced, sample, true);
    ASSERT_TRUE(r.status.ok) << r.status.message;
    EXPECT_TRUE(r.usedReference);
    EXPECT_EQ(streamsOf(r.output.path), "video audio ");
    EXPECT_EQ(playerComplaints(r.output.path), "");
    EXPECT_EQ(decodedFrames(r.output.path), kFrames);
    EXPECT_GE(decodedAudioFrames(r.output.path) * 100, decodedAudioFrames(good) * 99);
}

// Media data the sample's tracks cannot describe is refused with the mismatch code, and nothing
// is written: bytes that are no media at all, and video of another codec than the sample's.
TEST(Mp4SampleRoad, MediaDataOfAnotherKindFailsAndWritesNothing) {
    if (!test_support::toolAvailable("ffmpeg")) GTEST_SKIP() << "tool not installed: ffmpeg";
    TempDir dir;
    const fs::path sample = dir / "sample.mp4";
    const fs::path hevc = dir / "hevc.mp4";
    ASSERT_TRUE(makeRecording(sample, kKinds[0], 2.0, true));
    ASSERT_TRUE(makeRecording(hevc, kKinds[4], 2.0, false));
    ByteBuffer noise(300000);
    uint32_t state = 12345;
    for (uint8_t& b : noise) b = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 24);
    const ByteBuffer random = concat({ftyp(), box("mdat", noise)});
    const struct {
        const char* name;
        ByteBuffer bytes;
    } cases[] = {
        {"random", random},
        {"hevc-with-h264-sample", damage(test_support::readAll(hevc), Damage::MoovCutOff)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path out = dir / "out";
        const RepairResult r = repairWithSampleInto(dir.write(std::string(c.name) + ".mp4", c.bytes), sample, out);
        EXPECT_FALSE(r.status.ok);
        EXPECT_EQ(r.status.code, kVideoMp4SampleMismatch) << r.status.message;
        EXPECT_FALSE(r.outputWritten);
        EXPECT_TRUE(fs::is_empty(out));
    }
}

// Tables rebuilt from media data whose last pictures are damaged inside their slices (every unit
// still where its length says, so the walk finds them all) do not hold: the decoder meets the
// damage while the output is written, and the output is taken back again.
TEST(Mp4SampleRoad, PicturesThatDoNotDecodeLeaveNothingWritten) {
    if (!test_support::toolAvailable("ffprobe")) GTEST_SKIP() << "tool not installed: ffprobe";
    TempDir dir;
    const fs::path sample = dir / "sample.mp4";
    const fs::path good = dir / "good.mp4";
    ASSERT_TRUE(makeRecording(sample, kKinds[0], 2.0, true));
    ASSERT_TRUE(makeRecording(good, kKinds[0], 4.0, false));
    // The last four pictures (after the last key picture) get noise in their slices.
    std::vector<VideoPacket> pictures = videoPackets(good);
    std::erase_if(pictures, [](const VideoPacket& p) { return p.key || p.size <= 40; });
    ASSERT_GE(pictures.size(), 4u);
    ByteBuffer bytes = damage(test_support::readAll(good), Damage::MoovCutOff);
    damageSlices(bytes, {pictures.end() - 4, pictures.end()}, 99);
    const fs::path out = dir / "out";
    const RepairResult r = repairWithSampleInto(dir.write("damaged.mp4", bytes), sample, out);
    EXPECT_FALSE(r.status.ok);
    EXPECT_EQ(r.status.code, kVideoMp4SampleMismatch) << r.status.message;
    EXPECT_FALSE(r.outputWritten);
    EXPECT_FALSE(hasAction(r, "rebuild-sample-tables"));
    EXPECT_TRUE(fs::is_empty(out));
}

// In a long recording the last picture group is found by a second walk over the media data's end
// and decoded beside the main walk. Where the two walks agree, that decoding decides: a sound
// recording comes back whole, and one whose last pictures are damaged inside their slices leaves
// nothing written, as a short one does.
TEST(Mp4SampleRoad, LongRecordingsHaveTheirLastPicturesDecodedBesideTheWalk) {
    if (!test_support::toolAvailable("ffprobe")) GTEST_SKIP() << "tool not installed: ffprobe";
    // About 80 MiB of media data each: a short clip repeated by stream copy (a key picture every
    // 50). In the second, heavy noise at a high rate makes bytes inside a picture look like the
    // start of one a decoder can start from: the second walk goes astray there, its guess is not
    // the last group, and the group is decoded after the walk instead.
    const struct {
        const char* name;
        const char* video;
        int loops;
    } recordings[] = {
        {"grain", "testsrc=d=4:s=640x360:r=25 -f lavfi -i sine=d=4 -vf noise=alls=20:allf=t -c:v libx264 "
                  "-preset ultrafast -crf 20",
         7},
        {"heavy noise", "testsrc=d=4:s=320x240:r=25 -f lavfi -i sine=d=4 -vf noise=alls=40:allf=t -c:v libx264 "
                        "-preset ultrafast -b:v 20M",
         7},
    };
    for (const auto& recording : recordings) {
        SCOPED_TRACE(recording.name);
        TempDir dir;
        const fs::path sample = dir / "sample.mp4";
        const fs::path clip = dir / "clip.mp4";
        const fs::path good = dir / "good.mp4";
        ASSERT_EQ(test_support::run(std::string("ffmpeg -nostdin -v error -y -f lavfi -i ") + recording.video +
                                    " -g 50 -pix_fmt yuv420p -c:a aac -b:a 64k -shortest " + test_support::kSteadyOutput + " " + 
                                        test_support::quote(clip))
                      .exitCode,
                  0);
        ASSERT_EQ(test_support::run("ffmpeg -nostdin -v error -y -stream_loop " + std::to_string(recording.loops) +
                                    " -i " + test_support::quote(clip) + " -c copy " + test_support::kSteadyOutput + " " + test_support::quote(good))
                      .exitCode,
                  0);
        ASSERT_EQ(test_support::run("ffmpeg -nostdin -v error -y -i " + test_support::quote(clip) + " -t 2 -c copy " +
                                    test_support::kSteadyOutput + " " + test_support::quote(sample))
                      .exitCode,
                  0);
        const ByteBuffer goodBytes = test_support::readAll(good);
        ASSERT_GE(goodBytes.size(), 64u << 20);
        const std::vector<VideoPacket> pictures = videoPackets(good);
        ASSERT_GT(pictures.size(), 100u);
        for (const bool damaged : {false, true}) {
            SCOPED_TRACE(damaged ? "last pictures damaged" : "sound");
            ByteBuffer bytes = damage(goodBytes, Damage::MoovCutOff);
            if (damaged) damageSlices(bytes, {pictures.end() - 3, pictures.end()}, 7);
            const fs::path out = dir / (damaged ? "out-damaged" : "out-sound");
            const RepairResult r = repairWithSampleInto(dir.write("long.mp4", bytes), sample, out);
            if (damaged) {
                EXPECT_EQ(r.status.code, kVideoMp4SampleMismatch) << r.status.message;
                EXPECT_FALSE(r.outputWritten);
                EXPECT_TRUE(fs::is_empty(out));
                continue;
            }
            ASSERT_TRUE(r.status.ok) << r.status.message;
            EXPECT_TRUE(hasAction(r, "rebuild-sample-tables"));
            EXPECT_EQ(playerComplaints(r.output.path), "");
            EXPECT_EQ(decodedFrames(r.output.path), static_cast<int>(pictures.size()));
        }
    }
}

// A sample track whose data cannot be told apart in this recording (MP3 sound here) is named
// in a note and left out; the video comes back whole.
TEST(Mp4SampleRoad, TrackThatCannotBeRebuiltIsNamed) {
    if (!test_support::toolAvailable("ffmpeg")) GTEST_SKIP() << "tool not installed: ffmpeg";
    TempDir dir;
    const ClipKind mp3 = {"h264-mp3-mp4", "mp4", "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25", false, true};
    const fs::path good = dir / "good.mp4";
    const fs::path sample = dir / "sample.mp4";
    const auto make = [&](const fs::path& out, const char* source, const char* tone) {
        return test_support::run(std::string("ffmpeg -nostdin -v error -y -f lavfi -i ") + source +
                                 "=d=4:s=160x120:r=25 -f lavfi -i sine=f=" + tone + ":d=4:sample_rate=16000 " + mp3.codec +
                                 " -c:a libmp3lame -b:a 8k " + test_support::kSteadyOutput + " " + test_support::quote(out)).exitCode == 0;
    };
    ASSERT_TRUE(make(good, "testsrc", "440"));
    ASSERT_TRUE(make(sample, "testsrc2", "880"));
    const fs::path input = dir.write("lost.mp4", damage(test_support::readAll(good), Damage::MoovCutOff));
    const RepairResult r = repairWith(input, Advanced, sample, true);
    ASSERT_TRUE(r.status.ok) << r.status.message;
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_NE(r.notes[0].find("audio track (mp4a)"), std::string::npos) << r.notes[0];
    EXPECT_EQ(decodedFrames(r.output.path), kFrames);
    EXPECT_EQ(playerComplaints(r.output.path), "");
}

// The tables grow with the samples found; past the working-memory limit the rebuild stops with
// the engine's out-of-memory failure instead of taking more.
TEST(Mp4SampleRoad, TablesAreHeldToTheWorkingMemoryLimit) {
    if (!test_support::toolAvailable("ffmpeg")) GTEST_SKIP() << "tool not installed: ffmpeg";
    TempDir dir;
    const fs::path good = dir / "good.mp4";
    const fs::path sample = dir / "sample.mp4";
    ASSERT_TRUE(makeRecording(good, kKinds[0], 2.0, false));
    ASSERT_TRUE(makeRecording(sample, kKinds[0], 1.0, true));
    const ByteBuffer bytes = damage(test_support::readAll(good), Damage::MoovCutOff);
    const Mp4Layout layout = scanMp4Layout(bytes, 0);
    const IsoSampleParts parts = readIsoSampleParts(sample.string());
    SampleTableRebuild rebuilt;
    ASSERT_TRUE(rebuildSampleTables(parts.moov, bytes, layout.mdat, rebuilt));
    EXPECT_EQ(rebuilt.videoSamples, 50u);
    EXPECT_GT(rebuilt.audioSamples, 80u);
    EXPECT_THROW(rebuildSampleTables(parts.moov, bytes, layout.mdat, rebuilt, 1024), std::bad_alloc);
}
