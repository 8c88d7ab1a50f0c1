// MP4, MOV and M4A recordings whose moov index comes after the media data and was cut short by the
// end of the file (the surviving sample tables are kept), or survived while the headers in front of
// the media data were wiped; judged by ffprobe and a full ffmpeg decode.

#include <gtest/gtest.h>

#include "data_repair/byte_buffer.h"
#include "media/audio_repairer.h"
#include "media/video_repairer.h"
#include "mp4_fixtures.h"
#include "test_support.h"

using namespace data_repair;
using test_support::TempDir;

namespace {

// Seconds of sound a full decode of the first audio stream delivers; -1 when none decodes.
double decodedAudioSeconds(const test_support::fs::path& file)
{
    const auto r = test_support::run("ffmpeg -nostdin -v error -i " + test_support::quote(file) +
                                     " -map 0:a:0 -f s16le -ac 1 -ar 8000 - 2>/dev/null | wc -c");
    if (r.exitCode != 0)
        return -1;
    return std::atof(r.output.c_str()) / 16000.0;
}

// Pictures a full decode of the first video stream delivers, whatever the decoder complains of
// on the way; -1 when the file does not open.
int decodedPictures(const test_support::fs::path& file)
{
    const auto r = test_support::run("ffprobe -v quiet -select_streams v:0 -count_frames -show_entries "
                                     "stream=nb_read_frames -of csv=p=0 " + test_support::quote(file));
    return r.exitCode != 0 ? -1 : std::atoi(r.output.c_str());
}

// Where the last top-level moov box starts, and its declared size.
std::pair<uint64_t, uint64_t> moovBox(const ByteBuffer& file)
{
    uint64_t at = 0, found = npos, size = 0;
    while (at + 8 <= file.size()) {
        const uint64_t length = readBe32(file, at);
        if (bytesToString(file, at + 4, 4) == "moov")
            found = at, size = length;
        if (length < 8)
            break;
        at += length;
    }
    return {found, size};
}

} // namespace

TEST(Mp4CutIndex, ARecordingWhoseIndexLostItsTailKeepsWhatTheSurvivingTablesDescribe)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const auto video = dir / "clip.mp4";
    const auto audio = dir / "clip.m4a";
    ASSERT_TRUE(mp4_fixtures::makeClip(video, "-f lavfi -i sine=d=3 -c:v libx264 -preset ultrafast -c:a aac -shortest", 3.0));
    // The sound keeps the encoder's metadata at the end of its moov (the AAC encoder runs on one
    // thread): the cut below takes that tail.
    ASSERT_EQ(test_support::run("ffmpeg -nostdin -v error -y -f lavfi -i sine=d=3.7 -c:a aac " +
                                test_support::quote(audio)).exitCode, 0);
    const ByteBuffer mp4 = test_support::readAll(video);
    const ByteBuffer m4a = test_support::readAll(audio);
    struct Case {
        const char* name;
        const ByteBuffer* file;
        const char* extension;
        bool sound;
        uint64_t cut;
    };
    const auto [mp4Moov, mp4MoovSize] = moovBox(mp4);
    const auto [m4aMoov, m4aMoovSize] = moovBox(m4a);
    ASSERT_NE(mp4Moov, npos);
    ASSERT_NE(m4aMoov, npos);
    const Case cases[] = {
        {"mp4 cut at 99 %", &mp4, "mp4", false, mp4.size() * 99 / 100},
        {"mp4 that lost the last tenth of its moov", &mp4, "mp4", false, mp4Moov + mp4MoovSize * 9 / 10},
        {"m4a that lost the last tenth of its moov", &m4a, "m4a", true, m4aMoov + m4aMoovSize * 9 / 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_GT(c.cut, c.sound ? m4aMoov : mp4Moov) << "the cut must fall inside the moov";
        const ByteBuffer damaged(c.file->begin(), c.file->begin() + static_cast<std::ptrdiff_t>(c.cut));
        const auto path = dir.write(std::string("damaged.") + c.extension, damaged);
        const int framesBefore = c.sound ? 0 : mp4_fixtures::decodedFrames(path);
        const double secondsBefore = decodedAudioSeconds(path);

        auto request = test_support::requestFor(path);
        request.overwrite = true;
        const RepairResult repaired =
            c.sound ? AudioRepairer().repair(request, nullptr) : VideoRepairer().repair(request, nullptr);
        ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
        EXPECT_EQ(test_support::playerComplaints(repaired.output.path), "");
        // Every picture the video table still lists: all 75 (the damaged file itself may not open).
        if (!c.sound) {
            EXPECT_EQ(mp4_fixtures::decodedFrames(repaired.output.path), std::max(framesBefore, 75));
        }
        EXPECT_GE(decodedAudioSeconds(repaired.output.path) + 0.05, secondsBefore);
        if (c.sound) {
            EXPECT_GT(secondsBefore, 3.0);
        }
    }
}

TEST(Mp4CutIndex, AnIndexCutBeforeItsSampleTablesFailsNamingWhatIsMissingAndTheSample)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const auto audio = dir / "clip.m4a";
    const auto video = dir / "clip.mp4";
    ASSERT_EQ(test_support::run("ffmpeg -nostdin -v error -y -f lavfi -i sine=d=3.7 -c:a aac " +
                                test_support::kSteadyOutput + " " + test_support::quote(audio)).exitCode, 0);
    ASSERT_TRUE(mp4_fixtures::makeClip(video, "-c:v libx264 -preset ultrafast", 3.0));
    for (const auto& source : {audio, video}) {
        SCOPED_TRACE(source.filename().string());
        const ByteBuffer file = test_support::readAll(source);
        const auto [moov, size] = moovBox(file);
        ASSERT_NE(moov, npos);
        // Cut inside the first track's header: no sample table survives.
        const ByteBuffer damaged(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(moov + 8 + 108 + 40));
        const auto path = dir.write("damaged" + source.extension().string(), damaged);
        const bool sound = source.extension() == ".m4a";
        const RepairResult repaired = sound ? AudioRepairer().repair(test_support::requestFor(path), nullptr)
                                            : VideoRepairer().repair(test_support::requestFor(path), nullptr);
        EXPECT_FALSE(repaired.outputWritten);
        EXPECT_EQ(repaired.status.code, sound ? 84 : 47);
        EXPECT_NE(repaired.status.message.find("cut short"), std::string::npos) << repaired.status.message;
        EXPECT_NE(repaired.status.message.find("a healthy sample file recorded by the same device is needed"),
                  std::string::npos);
    }
}

TEST(Mp4CutIndex, AWipedFirstSectorIsWrittenAgainInFrontOfTheSurvivingIndex)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    for (const char* extension : {"mov", "mp4"}) {
        SCOPED_TRACE(extension);
        const auto source = dir / (std::string("clip.") + extension);
        // A key picture every five: the pictures the wiped sector took along are only the first few.
        ASSERT_TRUE(mp4_fixtures::makeClip(
            source, "-f lavfi -i sine=d=1 -c:v libx264 -preset ultrafast -g 5 -c:a aac -shortest", 1.0));
        ByteBuffer damaged = test_support::readAll(source);
        std::fill(damaged.begin(), damaged.begin() + 512, 0);
        const auto path = dir.write(std::string("damaged.") + extension, damaged);
        const int framesBefore = decodedPictures(path);

        auto request = test_support::requestFor(path);
        request.overwrite = true;
        const RepairResult repaired = VideoRepairer().repair(request, nullptr);
        ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
        ASSERT_TRUE(repaired.status.ok);
        uint64_t written = 0;
        EXPECT_TRUE(test_support::hasAction(repaired, "rebuild-zeroed-head", &written));
        const ByteBuffer output = test_support::readAll(repaired.output.path);
        ASSERT_EQ(output.size(), damaged.size()); // every byte keeps its place
        EXPECT_TRUE(std::equal(output.begin() + static_cast<std::ptrdiff_t>(written), output.end(),
                               damaged.begin() + static_cast<std::ptrdiff_t>(written)));
        const int frames = decodedPictures(repaired.output.path);
        EXPECT_GE(frames, std::max(framesBefore, 20)) << "of 25";
        EXPECT_GT(decodedAudioSeconds(repaired.output.path), 0.9);
    }
}
