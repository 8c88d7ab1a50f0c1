// Recordings whose chunk offsets all miss their samples by one distance (a moov moved, or bytes put
// in before the media data, without the offsets following): the quick repair moves them back, or
// fails plainly when no single shift fits. Judged by ffprobe's decode of the output.

#include <gtest/gtest.h>

#include "audio_test_support.h"
#include "core/iso_box.h"
#include "media/iso_chunk_tables.h"
#include "media/video_containers.h"
#include "media/video_repairer.h"
#include "mp4_fixtures.h"
#include "test_support.h"

using namespace data_repair;
using test_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Frames of the first stream of that type a full decode delivers; 0 when none or unreadable.
int framesOf(const fs::path& file, const std::string& stream)
{
    const auto r = test_support::run("ffprobe -v quiet -count_frames -select_streams " + stream +
                                     " -show_entries stream=nb_read_frames -of csv=p=0 " + test_support::quote(file));
    return r.exitCode == 0 ? std::atoi(r.output.c_str()) : 0;
}

ByteBuffer topBox(const ByteBuffer& file, const std::string& type)
{
    for (const IsoBox& box : listIsoBoxes(file, 0, file.size()))
        if (box.type == type)
            return ByteBuffer(file.begin() + static_cast<long>(box.offset),
                              file.begin() + static_cast<long>(box.offset + box.size));
    return {};
}

ByteBuffer freeBox(uint32_t size)
{
    ByteBuffer out;
    appendBe32(out, size);
    appendString(out, "free");
    out.resize(size, 0);
    return out;
}

// The damage done by hand: boxes put in another order, none of the offsets patched.
enum class Damage { MoovMovedBehind, BytesBeforeMedia, MoovMovedToFront };

ByteBuffer damage(const ByteBuffer& fastStart, const ByteBuffer& moovLast, Damage kind)
{
    using test_support::concat;
    switch (kind) {
    case Damage::MoovMovedBehind: // offsets now count the moov that is no longer in front
        return concat({topBox(fastStart, "ftyp"), topBox(fastStart, "mdat"), topBox(fastStart, "moov")});
    case Damage::BytesBeforeMedia:
        return concat({topBox(fastStart, "ftyp"), topBox(fastStart, "moov"), freeBox(4000), topBox(fastStart, "mdat")});
    case Damage::MoovMovedToFront: // the same file written without fast start, moov put first
        return concat({topBox(moovLast, "ftyp"), topBox(moovLast, "moov"), topBox(moovLast, "free"),
                       topBox(moovLast, "mdat")});
    }
    return {};
}

RepairResult repairAny(const fs::path& input, bool audio, int32_t mode = Repair)
{
    if (audio)
        return audio_test::repairAudio(input, mode);
    return VideoRepairer().repair(test_support::requestFor(input, mode), nullptr);
}

const Finding* findingStarting(const RepairResult& r, const std::string& start)
{
    for (const auto& f : r.findings)
        if (f.message.rfind(start, 0) == 0)
            return &f;
    return nullptr;
}

} // namespace

TEST(Mp4OffsetShift, OffsetsMissingTheirSamplesByOneDistanceAreMovedBack)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const std::string av = "-f lavfi -i sine=d=2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25 -c:a aac -shortest";
    struct Kind {
        const char* name;
        std::string args;
        bool audio;
    };
    const Kind kinds[] = {
        {"clip.mp4", av, false},
        {"clip.mov", av, false},
        {"clip.m4v", av + " -f mp4", false},
        {"clip.m4a", "-f lavfi -i sine=d=2 -map 1:a -c:a aac -f ipod", true},
    };
    for (const Kind& kind : kinds) {
        const fs::path fastPath = dir / ("fast-" + std::string(kind.name));
        const fs::path lastPath = dir / ("last-" + std::string(kind.name));
        // The sound-only clip keeps the encoder's metadata: the damage below is sized by its moov.
        ASSERT_TRUE(mp4_fixtures::makeClip(fastPath, kind.args + " -movflags faststart", 2.0, !kind.audio))
            << kind.name;
        ASSERT_TRUE(mp4_fixtures::makeClip(lastPath, kind.args, 2.0, !kind.audio)) << kind.name;
        const std::string stream = kind.audio ? "a:0" : "v:0";
        const int soundFrames = framesOf(fastPath, stream);
        ASSERT_GT(soundFrames, 40) << kind.name;
        for (const Damage how : {Damage::MoovMovedBehind, Damage::BytesBeforeMedia, Damage::MoovMovedToFront}) {
            SCOPED_TRACE(std::string(kind.name) + " damage " + std::to_string(static_cast<int>(how)));
            const ByteBuffer damaged =
                damage(test_support::readAll(fastPath), test_support::readAll(lastPath), how);
            const fs::path input = dir.write("damaged-" + std::string(kind.name), damaged);
            ASSERT_EQ(framesOf(input, stream), 0);

            const RepairResult analysis = repairAny(input, kind.audio, Analyze);
            const Finding* named = findingStarting(analysis, "chunk offsets point ");
            ASSERT_NE(named, nullptr);
            EXPECT_TRUE(named->repairable);
            EXPECT_EQ(named->severity, Error);

            const RepairResult r = repairAny(input, kind.audio);
            ASSERT_TRUE(r.status.ok) << r.status.message;
            ASSERT_TRUE(r.outputWritten);
            EXPECT_TRUE(test_support::hasAction(r, kind.audio ? "shift-m4a-chunk-offsets" : "shift-chunk-offsets"));
            EXPECT_NE(test_support::readAll(r.output.path), damaged);
            EXPECT_GE(framesOf(r.output.path, stream), soundFrames);
            EXPECT_EQ(test_support::playerComplaints(r.output.path), "");
        }
    }
}

TEST(Mp4OffsetShift, OffsetsThatCannotBeMovedOntoTheirSamplesFailPlainly)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const std::string av = "-f lavfi -i sine=d=2 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 25 -c:a aac -shortest "
                           "-movflags faststart";
    const std::string audioOnly = "-f lavfi -i sine=d=2 -map 1:a -c:a aac -movflags faststart -f ipod";
    struct Case {
        const char* name;
        bool audio;
        bool drift; // every chunk offset off by its own distance; else junk before the first chunk
    };
    const Case cases[] = {
        {"clip.mp4", false, true},
        {"clip.mp4", false, false},
        {"clip.m4a", true, false}, // one chunk: any drift of it is a single shift
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.drift ? " drift" : " junk"));
        const fs::path made = dir / (std::string("made-") + c.name);
        ASSERT_TRUE(mp4_fixtures::makeClip(made, c.audio ? audioOnly : av));
        ByteBuffer file = test_support::readAll(made);
        const auto top = listIsoBoxes(file, 0, file.size());
        const IsoBox moov = findIsoBox(top, "moov");
        const IsoBox mdat = findIsoBox(top, "mdat");
        ASSERT_TRUE(moov.valid && mdat.valid && moov.offset < mdat.offset);
        if (c.drift) {
            uint64_t drift = 0;
            for (uint64_t at = findBytes(file, "stco", moov.offset); at != npos && at < moov.end();
                 at = findBytes(file, "stco", at + 4)) {
                const uint32_t count = readBe32(file, at + 8);
                ASSERT_GT(count, 2u);
                for (uint32_t i = 0; i < count; ++i)
                    drift += 7, putBe32(file, at + 12 + i * 4, readBe32(file, at + 12 + i * 4) + static_cast<uint32_t>(drift));
            }
        } else {
            // Bytes inside the mdat, ahead of its first chunk, that no offset counts.
            const ByteBuffer junk = mp4_fixtures::box("junk", ByteBuffer(992, 0x5A));
            putBe32(file, mdat.offset, static_cast<uint32_t>(mdat.size + junk.size()));
            file.insert(file.begin() + static_cast<long>(mdat.payloadStart()), junk.begin(), junk.end());
        }
        const fs::path input = dir.write(std::string("damaged-") + c.name, file);
        ASSERT_EQ(framesOf(input, c.audio ? "a:0" : "v:0"), 0);
        const RepairResult analysis = repairAny(input, c.audio, Analyze);
        EXPECT_NE(findingStarting(analysis, "chunk offsets do not point at the samples"), nullptr);
        EXPECT_TRUE(analysis.sampleRequired);
        const RepairResult r = repairAny(input, c.audio);
        EXPECT_FALSE(r.status.ok);
        EXPECT_EQ(r.status.code, c.audio ? 84 : kVideoMp4SampleNeeded);
        EXPECT_NE(r.status.message.find("chunk offsets do not point at"), std::string::npos) << r.status.message;
        EXPECT_FALSE(r.outputWritten);
    }
}
