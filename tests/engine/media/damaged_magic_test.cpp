// Files that differ from a sound one by a single byte of their first magic: the first structure
// (which carries the codec setup) keeps its place and gets its magic back, judged by ffmpeg and
// flac against what the damaged input itself still decoded to.

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "container_fixtures.h"
#include "media/audio_formats.h"
#include "media/video_repairer.h"

using namespace data_repair;

namespace {

struct MagicCase {
    const char* name;       // file name, its extension routes the damaged file
    const char* encode;     // ffmpeg output arguments
    const char* magic;      // what the first bytes say in a sound file
    const char* finding;    // the analysis names the damage
    const char* action;     // the repair names the restoration
};

ByteBuffer withByteZeroed(ByteBuffer bytes, size_t at)
{
    bytes[at] = 0;
    return bytes;
}

} // namespace

TEST(DamagedMagic, AudioFirstStructureIsRestoredNotDropped)
{
    REQUIRE_TOOL("ffmpeg");
    const MagicCase cases[] = {
        {"vorbis.ogg", "-c:a libvorbis -f ogg", "OggS", "damaged capture pattern of the first Ogg page can be restored",
         "restore-ogg-capture-pattern"},
        {"opus.ogg", "-c:a libopus -f ogg", "OggS", "damaged capture pattern of the first Ogg page can be restored",
         "restore-ogg-capture-pattern"},
        {"tone.wav", "-c:a pcm_s16le -f wav", "RIFF", "damaged RIFF marker of the WAV header can be restored",
         "restore-wav-riff-marker"},
        {"tone.flac", "-c:a flac -f flac", "fLaC", "damaged FLAC stream marker can be restored", "restore-flac-marker"},
    };
    test_support::TempDir dir;
    for (const MagicCase& c : cases) {
        const ByteBuffer sound = audio_test::encodeTone(dir, c.name, c.encode, 2.0);
        ASSERT_FALSE(sound.empty()) << c.name;
        ASSERT_TRUE(matchesAt(sound, 0, c.magic)) << c.name;
        const double soundSeconds = audio_test::decodedSeconds(dir / c.name);
        for (size_t at = 0; at < 4; ++at) {
            SCOPED_TRACE(std::string(c.name) + " byte " + std::to_string(at));
            const ByteBuffer damaged = withByteZeroed(sound, at);
            const auto input = dir.write("damaged" + std::to_string(at) + "-" + c.name, damaged);
            std::string inputErrors;
            const double damagedSeconds = audio_test::decodedSeconds(input, &inputErrors, true);

            const RepairResult analysis = audio_test::analyzeAudio(input);
            ASSERT_TRUE(analysis.status.ok) << analysis.status.message;
            const Finding* found = nullptr;
            ASSERT_TRUE(audio_test::hasFinding(analysis, c.finding, &found));
            EXPECT_EQ(found->offset, 0u);

            const RepairResult repaired = audio_test::repairAudio(input);
            ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
            EXPECT_TRUE(audio_test::hasAction(repaired, c.action));
            const ByteBuffer output = test_support::readAll(repaired.output.path);
            EXPECT_TRUE(matchesAt(output, 0, c.magic));
            EXPECT_NE(output, damaged);
            std::string errors;
            const double seconds = audio_test::decodedSeconds(repaired.output.path, &errors);
            EXPECT_GE(seconds, damagedSeconds) << errors;
            EXPECT_NEAR(seconds, soundSeconds, 0.001) << errors;
            if (std::string(c.name).ends_with(".flac") && test_support::toolAvailable("flac")) {
                const auto tested = test_support::run("flac -t -s " + test_support::quote(repaired.output.path));
                EXPECT_EQ(tested.exitCode, 0) << tested.output;
            }
        }
    }
}

TEST(DamagedMagic, VideoFirstStructureIsRestoredNotDropped)
{
    REQUIRE_TOOL("ffmpeg");
    using container_fixtures::clip;
    using container_fixtures::decodedFrames;
    const ByteBuffer ps = clip("magic.mpg", "-c:v mpeg2video -q:v 4 -f vob");
    const ByteBuffer mxf = clip("magic.mxf", "-c:v mpeg2video -q:v 4 -f mxf");
    ASSERT_FALSE(ps.empty());
    ASSERT_FALSE(mxf.empty());
    struct Case {
        const char* name;
        const ByteBuffer& sound;
        size_t at; // the byte of the magic that is zeroed
        uint64_t magicLength;
        const char* finding;
        const char* action;
    };
    const char* psFinding = "damaged start code of the first MPEG pack header can be restored";
    const char* mxfFinding = "damaged key of the MXF header partition pack can be restored";
    const Case cases[] = {
        {"ps.mpg", ps, 2, 4, psFinding, "restore-mpeg-pack-start"},
        {"ps.mpg", ps, 3, 4, psFinding, "restore-mpeg-pack-start"},
        {"clip.mxf", mxf, 0, 16, mxfFinding, "restore-mxf-partition-key"},
        {"clip.mxf", mxf, 3, 16, mxfFinding, "restore-mxf-partition-key"},
        {"clip.mxf", mxf, 13, 16, mxfFinding, "restore-mxf-partition-key"},
    };
    test_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " byte " + std::to_string(c.at));
        const ByteBuffer damaged = withByteZeroed(c.sound, c.at);
        const auto input = dir.write(std::to_string(c.at) + "-" + c.name, damaged);
        const int damagedFrames = decodedFrames(input);

        const RepairResult analysis = VideoRepairer().analyze(test_support::requestFor(input, Analyze), nullptr);
        ASSERT_TRUE(analysis.status.ok) << analysis.status.message;
        EXPECT_NE(container_fixtures::findingWith(analysis, c.finding), nullptr);

        const RepairResult repaired = VideoRepairer().repair(test_support::requestFor(input), nullptr);
        ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
        EXPECT_NE(container_fixtures::actionWith(repaired, c.action), nullptr);
        const ByteBuffer output = test_support::readAll(repaired.output.path);
        ASSERT_GE(output.size(), c.magicLength);
        EXPECT_TRUE(std::equal(c.sound.begin(), c.sound.begin() + static_cast<long>(c.magicLength), output.begin()));
        std::string log;
        EXPECT_TRUE(container_fixtures::playsCleanly(repaired.output.path, "", &log)) << log;
        const int frames = decodedFrames(repaired.output.path);
        EXPECT_GE(frames, damagedFrames);
        EXPECT_EQ(frames, 50);
    }
}

TEST(DamagedMagic, FirstMpegPackWithADamagedFieldKeepsItsPlace)
{
    // The start code is intact but the pack's clock field was hit: the pack still carries the
    // sequence header, and the stream decodes as it did.
    REQUIRE_TOOL("ffmpeg");
    const ByteBuffer ps = container_fixtures::clip("magic.mpg", "-c:v mpeg2video -q:v 4 -f vob");
    ASSERT_FALSE(ps.empty());
    test_support::TempDir dir;
    const ByteBuffer damaged = withByteZeroed(ps, 4);
    const auto input = dir.write("clock.mpg", damaged);
    const int damagedFrames = container_fixtures::decodedFrames(input);
    const RepairResult repaired = VideoRepairer().repair(test_support::requestFor(input), nullptr);
    ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
    EXPECT_EQ(container_fixtures::actionWith(repaired, "trim-mpeg-prefix"), nullptr);
    const ByteBuffer output = test_support::readAll(repaired.output.path);
    ASSERT_GE(output.size(), damaged.size());
    EXPECT_TRUE(std::equal(damaged.begin(), damaged.end(), output.begin()));
    EXPECT_GE(container_fixtures::decodedFrames(repaired.output.path), damagedFrames);
    EXPECT_EQ(damagedFrames, 50);
}

TEST(DamagedMagic, OtherFirstBytesAreStillLeadingGarbage)
{
    // Bytes that merely resemble a magic, without the structure behind it, are not taken for a
    // first structure: the files that are made of them are refused or trimmed as before.
    test_support::TempDir dir;
    ByteBuffer riff = bytesOf("RIFX");
    appendLe32(riff, 4);
    appendBytes(riff, bytesOf("AVI ")); // another RIFF form
    EXPECT_EQ(findRiffWave(riff), npos);
    ByteBuffer flac = bytesOf("fLaX");
    appendBytes(flac, ByteBuffer{0x01, 0x00, 0x00, 0x22}); // a first block that is not the stream info
    appendBytes(flac, ByteBuffer(34, 0x10));
    EXPECT_EQ(findFlacMarker(flac), npos);
    // A stream's first page in form, but its checksum is wrong and no page follows it.
    ByteBuffer page = bytesOf("OggX");
    appendBytes(page, ByteBuffer(23, 0));
    page[5] = 0x02;
    page.push_back(0x11);
    EXPECT_TRUE(listOggPages(page).empty());
}
