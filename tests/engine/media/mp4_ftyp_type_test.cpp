// An ftyp box whose type bytes were damaged (one byte zeroed) is still the file's ftyp: the type is
// restored and nothing else changes. Judged by ffprobe's decode of the output.

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "media/mp4_video.h"
#include "media/video_repairer.h"
#include "mp4_fixtures.h"
#include "test_support.h"

using namespace data_repair;
using test_support::TempDir;
namespace fs = std::filesystem;

namespace {

int framesOf(const fs::path& file, const std::string& stream)
{
    const auto r = test_support::run("ffprobe -v quiet -count_frames -select_streams " + stream +
                                     " -show_entries stream=nb_read_frames -of csv=p=0 " + test_support::quote(file));
    return r.exitCode == 0 ? std::atoi(r.output.c_str()) : 0;
}

} // namespace

TEST(Mp4FtypType, OneZeroedTypeByteIsRestored)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const std::string av = "-f lavfi -i sine=d=2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25 -c:a aac -shortest";
    struct Kind {
        const char* name;
        std::string args;
        bool audio;
        bool cut = false; // also cut short at 80 %, so the sample tables are cut too
    };
    const Kind kinds[] = {
        {"clip.mp4", av + " -movflags faststart", false},
        {"clip.mov", av, false},
        {"clip.m4a", "-f lavfi -i sine=d=2 -map 1:a -c:a aac -f ipod", true},
        {"cut.mp4", av + " -movflags faststart", false, true},
    };
    for (const Kind& kind : kinds) {
        const fs::path made = dir / (std::string("made-") + kind.name);
        ASSERT_TRUE(mp4_fixtures::makeClip(made, kind.args)) << kind.name;
        const std::string stream = kind.audio ? "a:0" : "v:0";
        const int soundFrames = framesOf(made, stream);
        ASSERT_GT(soundFrames, 40) << kind.name;
        const ByteBuffer sound = test_support::readAll(made);
        for (const size_t zeroed : {4u, 5u, 7u}) {
            SCOPED_TRACE(std::string(kind.name) + " byte " + std::to_string(zeroed));
            ByteBuffer damaged = kind.cut ? sliceBytes(sound, 0, sound.size() * 8 / 10) : sound;
            damaged[zeroed] = 0;
            const fs::path input = dir.write(std::string("damaged-") + kind.name, damaged);
            const int expected = kind.cut ? framesOf(input, stream) : soundFrames;
            RepairRequest request = test_support::requestFor(input);
            request.overwrite = true;
            const RepairResult r =
                kind.audio ? audio_test::repairAudio(request) : VideoRepairer().repair(request, nullptr);
            ASSERT_TRUE(r.status.ok) << r.status.code << " " << r.status.message;
            ASSERT_TRUE(r.outputWritten);
            EXPECT_TRUE(test_support::hasAction(r, kind.audio ? "restore-m4a-ftyp-type" : "restore-ftyp-type"));
            const ByteBuffer out = test_support::readAll(r.output.path);
            ASSERT_GE(out.size(), 8u);
            EXPECT_EQ(std::string(out.begin() + 4, out.begin() + 8), "ftyp");
            EXPECT_EQ(std::string(out.begin() + 8, out.begin() + 12), std::string(sound.begin() + 8, sound.begin() + 12));
            if (kind.cut) {
                EXPECT_TRUE(test_support::hasAction(r, "truncate-cut-sample-tables") ||
                            test_support::hasAction(r, "truncate-corrupt-video-prefix"));
            }
            EXPECT_GE(framesOf(r.output.path, stream), expected);
            EXPECT_GT(framesOf(r.output.path, stream), 0);
            EXPECT_EQ(test_support::playerComplaints(r.output.path), "");
        }
    }
}

TEST(Mp4FtypType, ABoxOfItsOwnAtTheStartIsNoDamagedFtyp)
{
    // A leading "free" box shaped like an ftyp (printable words, a box after it) keeps its type.
    ByteBuffer file;
    appendBe32(file, 24);
    appendString(file, "free");
    appendString(file, "abcdefghijklmnop");
    appendBe32(file, 8);
    appendString(file, "mdat");
    EXPECT_FALSE(ftypWithDamagedType(file, 0).valid);
    // One letter off, or unreadable, it is the ftyp.
    file[5] = 't', file[6] = 'y', file[7] = 'p', file[4] = 'x';
    EXPECT_TRUE(ftypWithDamagedType(file, 0).valid);
    file[4] = 0;
    EXPECT_TRUE(ftypWithDamagedType(file, 0).valid);
    // A brand that is not four readable characters is more damage than a lost type.
    file[9] = 0;
    EXPECT_FALSE(ftypWithDamagedType(file, 0).valid);
}
