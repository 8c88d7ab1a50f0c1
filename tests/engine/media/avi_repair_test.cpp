/*
 * Checks how the video repairer handles AVI files. Small RIFF files built by riff and chunk test
 * the size-field and missing-index findings, and a second AVIX RIFF must not count toward the
 * first one's size. Clips made by ffmpeg have their head zeroed. The head must then be rebuilt
 * from a sample made with the same settings, or from stream headers that survive in the file, and
 * any sample that does not match must be refused. Repaired files are judged by decoding them with
 * ffmpeg and ffprobe and comparing the picture and sound frame counts with the intact clip.
 */
#include <gtest/gtest.h>

#include "media/mp4_video.h"
#include "media/video_containers.h"
#include "media/video_repairer.h"
#include "mp4_fixtures.h"
#include "test_support.h"

using namespace data_repair;
using test_support::TempDir;
namespace fs = std::filesystem;

namespace {

// The RIFF size counts the form type and the body but not the 8-byte "RIFF"+size header. A 72-byte
// body is written with size 76, and the file is 84 bytes.
ByteBuffer riff(std::string_view form, const ByteBuffer& body) {
    ByteBuffer out = bytesOf("RIFF");
    appendLe32(out, static_cast<uint32_t>(body.size() + 4));
    appendString(out, form);
    appendBytes(out, body);
    return out;
}

// Payload is n bytes of 0x10, plus one pad byte when n is odd, while the size field keeps n. For
// example, n=5 gives 8+5+1 = 14 bytes.
ByteBuffer chunk(std::string_view id, size_t n) {
    ByteBuffer out = bytesOf(id);
    appendLe32(out, static_cast<uint32_t>(n));
    out.resize(out.size() + n + (n & 1), 0x10);
    return out;
}

} // namespace

// The healthy file is RIFF(12) + LIST(48) + idx1(24) = 84 bytes. Analysis finds nothing at
// confidence 1.0, and repair copies it byte for byte but reports confidence 0.82.
TEST(AviRepairTest, SizeFieldAndIndexFindings) {
    TempDir dir;
    const ByteBuffer healthy = riff("AVI ", mp4_fixtures::concat({chunk("LIST", 40), chunk("idx1", 16)}));
    auto input = dir.write("ok.avi", healthy);
    RepairResult r = VideoRepairer().analyze(test_support::requestFor(input, Analyze), nullptr);
    EXPECT_EQ(r.format, "avi");
    EXPECT_TRUE(r.findings.empty());
    EXPECT_DOUBLE_EQ(r.confidence, 1.0);
    r = VideoRepairer().repair(test_support::requestFor(input), nullptr);
    ASSERT_TRUE(r.outputWritten);
    EXPECT_TRUE(r.actions.empty());
    EXPECT_DOUBLE_EQ(r.confidence, 0.82);
    EXPECT_EQ(test_support::readAll(r.output.path), healthy);
    EXPECT_EQ(r.output.note, "avi");

    // Cut after capture, no index: the size is rewritten and the missing index noted.
    ByteBuffer cut = riff("AVI ", mp4_fixtures::concat({chunk("LIST", 40), chunk("movi", 400)}));
    // The whole file would be 12 + 48 + 408 = 468 bytes, with a RIFF size of 460. After the cut it
    // is 300 bytes, so the rewritten size must be 300 - 8 = 292.
    cut.resize(300);
    input = dir.write("cut.avi", cut);
    r = VideoRepairer().analyze(test_support::requestFor(input, Analyze), nullptr);
    ASSERT_EQ(r.findings.size(), 2u);
    EXPECT_EQ(r.findings[0].message, "AVI RIFF size does not match file size");
    EXPECT_EQ(r.findings[1].category, IndexMissing);
    EXPECT_DOUBLE_EQ(r.confidence, 0.78);
    r = VideoRepairer().repair(test_support::requestFor(input), nullptr);
    ASSERT_TRUE(r.outputWritten);
    ASSERT_EQ(r.actions.size(), 1u);
    EXPECT_EQ(r.actions[0].id, "repair-riff-size");
    EXPECT_EQ(r.actions[0].amount, 4u);
    EXPECT_EQ(r.notes, (std::vector<std::string>{"AVI idx1 index is missing; output keeps media chunks and leaves index rebuild to players"}));
    EXPECT_EQ(readLe32(test_support::readAll(r.output.path), 4), 292u);
}

// first is 84 bytes with RIFF size 76, so the AVIX RIFF starts exactly where that size ends. That
// is why expectedRiffSize agrees with the stored 76.
TEST(AviRepairTest, OpenDmlFilesKeepTheirRiffSizes) {
    // "RIFF AVI " followed by "RIFF AVIX": the first size covers only the first RIFF.
    const ByteBuffer first = riff("AVI ", mp4_fixtures::concat({chunk("LIST", 40), chunk("idx1", 16)}));
    const ByteBuffer second = riff("AVIX", chunk("LIST", 100));
    const ByteBuffer file = mp4_fixtures::concat({first, second});
    EXPECT_EQ(expectedRiffSize(file), readLe32(file, 4));
    TempDir dir;
    const auto input = dir.write("big.avi", file);
    EXPECT_TRUE(VideoRepairer().analyze(test_support::requestFor(input, Analyze), nullptr).findings.empty());
    const RepairResult r = VideoRepairer().repair(test_support::requestFor(input), nullptr);
    EXPECT_TRUE(r.actions.empty());
    EXPECT_EQ(test_support::readAll(r.output.path), file);

    // A damaged first size is rewritten only up to the AVIX chunk, never over it.
    ByteBuffer damaged = file;
    // A size running far past the end of the file is cut back to 84 - 8 = 76. It stops at the AVIX
    // chunk rather than taking in the rest of the file.
    putLe32(damaged, 4, 0x7FFFFFFF);
    EXPECT_EQ(expectedRiffSize(damaged), first.size() - 8);
}

TEST(AviRepairTest, RealClipWithWrongSizeStillDecodes) {
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const fs::path clip = dir / "clip.avi";
    ASSERT_TRUE(mp4_fixtures::makeClip(clip, "-c:v mpeg4"));
    ByteBuffer bytes = test_support::readAll(clip);
    // 0x10 claims a file of only 24 bytes. Repair must restore the true size, file length minus 8,
    // without changing the media, so the full 50-frame decode still works.
    putLe32(bytes, 4, 0x10); // an overwritten size field
    const auto input = dir.write("damaged.avi", bytes);
    const RepairResult r = VideoRepairer().repair(test_support::requestFor(input), nullptr);
    ASSERT_TRUE(r.outputWritten);
    EXPECT_EQ(readLe32(test_support::readAll(r.output.path), 4), bytes.size() - 8);
    EXPECT_EQ(mp4_fixtures::playerComplaints(r.output.path), "");
    EXPECT_EQ(mp4_fixtures::decodedFrames(r.output.path), 50);
}

// Zeroing the first 512 bytes removes the RIFF header and the hdrl. With no sample given, both
// analyze and repair must fail with code 30, write no output, and mention a sample in the message.
TEST(AviRepair, AWipedHeaderFailsNamingTheHeadersThatAreMissing)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const auto clip = dir / "clip.avi";
    ASSERT_TRUE(mp4_fixtures::makeClip(clip, "-c:v mpeg4"));
    ByteBuffer damaged = test_support::readAll(clip);
    std::fill(damaged.begin(), damaged.begin() + 512, 0);
    const auto path = dir.write("damaged.avi", damaged);
    for (const int32_t mode : {Analyze, Repair}) {
        SCOPED_TRACE(mode);
        const RepairRequest request = test_support::requestFor(path, mode);
        const RepairResult result =
            mode == Analyze ? VideoRepairer().analyze(request, nullptr) : VideoRepairer().repair(request, nullptr);
        EXPECT_FALSE(result.status.ok);
        EXPECT_FALSE(result.outputWritten);
        EXPECT_EQ(result.status.code, 30);
        EXPECT_NE(result.status.message.find("AVI RIFF header and stream headers (hdrl) are missing"),
                  std::string::npos)
            << result.status.message;
        EXPECT_NE(result.status.message.find("sample"), std::string::npos);
    }
}

namespace {

// A recording of `seconds` with a test picture at 25 frames/s and a tone, coded as `codecs` asks.
bool makeAvi(const fs::path& out, const std::string& codecs, double seconds, const std::string& size = "160x120")
{
    // The same duration string drives the picture and the tone, so both streams last equally long.
    const std::string d = std::to_string(seconds);
    return test_support::run("ffmpeg -nostdin -v error -y -f lavfi -i testsrc=d=" + d + ":s=" + size +
                             ":r=25 -f lavfi -i sine=d=" + d + ":r=44100 " + codecs + " " + test_support::kSteadyOutput + " " + test_support::quote(out))
               .exitCode == 0;
}

// Sound frames ffmpeg decodes from the file's first audio stream; -1 when it cannot open it.
int decodedSoundFrames(const fs::path& file)
{
    const auto r = test_support::run("ffprobe -v error -select_streams a:0 -count_frames -show_entries "
                                     "stream=nb_read_frames -of csv=p=0 " + test_support::quote(file));
    // atoi gives 0 on empty output, so a file that opens but has no audio frames counts as 0, not
    // -1.
    return r.exitCode == 0 ? std::atoi(r.output.c_str()) : -1;
}

// No clamp: `zeroed` must not exceed the clip's length.
ByteBuffer zeroedHead(const fs::path& clip, size_t zeroed)
{
    ByteBuffer bytes = test_support::readAll(clip);
    std::fill(bytes.begin(), bytes.begin() + static_cast<long>(zeroed), uint8_t{0});
    return bytes;
}

RepairRequest withSample(const fs::path& input, const fs::path& sample)
{
    // A sample is passed in Advanced mode, and the sample's path goes in as its source info.
    RepairRequest request = test_support::requestFor(input, Advanced);
    request.sample = makeSourceInfo(sample.string());
    return request;
}

// The repaired recording plays whole: every picture and sound frame of the intact one, without a
// complaint, and no fewer pictures than the damaged file gives.
void expectPlaysLike(const fs::path& repaired, const fs::path& intact, const fs::path& damaged)
{
    EXPECT_EQ(test_support::playerComplaints(repaired), "");
    const int frames = mp4_fixtures::decodedFrames(repaired);
    EXPECT_EQ(frames, mp4_fixtures::decodedFrames(intact));
    // The repair must not lose any pictures that the damaged file alone still decodes.
    EXPECT_GE(frames, mp4_fixtures::decodedFrames(damaged));
    EXPECT_EQ(decodedSoundFrames(repaired), decodedSoundFrames(intact));
}

struct Settings {
    const char* name;
    const char* codecs;
};
// One setting pairs MPEG-4 video with PCM audio and the other pairs MJPEG with MP3, so the rebuild
// is tried with both raw and compressed sound.
constexpr Settings kSettings[] = {{"mpeg4-pcm", "-c:v mpeg4 -c:a pcm_s16le"}, {"mjpeg-mp3", "-c:v mjpeg -c:a libmp3lame"}};

} // namespace

// The recording lasts three seconds and the sample one, so copying the sample's counts would show
// up as a wrong frame count or duration. Two borrowed stream headers are expected: one picture
// stream and one sound stream.
TEST(AviRepair, AWipedFirstSectorIsRebuiltFromASampleOfTheSameSettings)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    for (const Settings& s : kSettings) {
        SCOPED_TRACE(s.name);
        const fs::path clip = dir / (std::string(s.name) + ".avi");
        const fs::path sample = dir / (std::string(s.name) + "-sample.avi");
        ASSERT_TRUE(makeAvi(clip, s.codecs, 3.0));
        ASSERT_TRUE(makeAvi(sample, s.codecs, 1.0));
        const fs::path damaged = dir.write(std::string(s.name) + "-wiped.avi", zeroedHead(clip, 512));

        const RepairResult analysed = VideoRepairer().analyze(withSample(damaged, sample), nullptr);
        ASSERT_TRUE(analysed.status.ok) << analysed.status.message;
        EXPECT_EQ(analysed.format, "avi");
        const Finding* finding = nullptr;
        ASSERT_TRUE(test_support::hasFinding(analysed, "AVI RIFF header and stream headers (hdrl) are missing", &finding));
        // With a sample given, the missing head is reported as repairable rather than as an error.
        EXPECT_TRUE(finding->repairable);

        const RepairResult result = VideoRepairer().repair(withSample(damaged, sample), nullptr);
        ASSERT_TRUE(result.status.ok) << result.status.message;
        EXPECT_TRUE(result.usedReference);
        uint64_t streams = 0;
        EXPECT_TRUE(test_support::hasAction(result, "borrow-avi-stream-headers", &streams));
        EXPECT_EQ(streams, 2u);
        EXPECT_TRUE(test_support::hasAction(result, "rebuild-avi-header"));
        EXPECT_EQ(result.output.note, "avi");
        expectPlaysLike(result.output.path, clip, damaged);
        // The counts in the headers are the recording's, not the one-second sample's.
        const auto declared = [](const fs::path& file) {
            return test_support::run("ffprobe -v error -show_entries stream=nb_frames,duration -of csv=p=0 " +
                                     test_support::quote(file))
                .output;
        };
        EXPECT_EQ(declared(result.output.path), declared(clip));
    }
}

// Each case changes one property of the sample and names the text the refusal must contain. For
// the picture-size case the sample is MJPEG, so it is matched against the MJPEG recording, and
// only the size can be what differs.
TEST(AviRepair, ASampleThatDoesNotFitTheRecordingIsRefused)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const fs::path clip = dir / "clip.avi";
    const fs::path jpegClip = dir / "jpeg-clip.avi";
    ASSERT_TRUE(makeAvi(clip, "-c:v mpeg4 -c:a pcm_s16le", 3.0));
    ASSERT_TRUE(makeAvi(jpegClip, "-c:v mjpeg -c:a pcm_s16le", 3.0));
    const fs::path damaged = dir.write("wiped.avi", zeroedHead(clip, 512));
    const fs::path jpegDamaged = dir.write("jpeg-wiped.avi", zeroedHead(jpegClip, 512));
    struct Case {
        const char* name;
        const char* codecs;
        const char* size;
        fs::path input;
        const char* why;
    };
    // The last case has no codecs. The sample is then the wiped file itself, which must be refused
    // because its own RIFF header is gone.
    for (const Case& c : {Case{"other codec", "-c:v mjpeg -c:a pcm_s16le", "160x120", damaged, "are not JPEG"},
                          Case{"no sound", "-c:v mpeg4 -an", "160x120", damaged, "stream(s)"},
                          Case{"other sound", "-c:v mpeg4 -c:a libmp3lame", "160x120", damaged, "MPEG audio"},
                          Case{"other picture size", "-c:v mjpeg -c:a pcm_s16le", "320x240", jpegDamaged, "320x240"},
                          Case{"a wiped sample", nullptr, nullptr, damaged, "RIFF header"}}) {
        SCOPED_TRACE(c.name);
        fs::path sample = damaged;
        if (c.codecs != nullptr) {
            sample = dir / (std::string(c.name) + ".avi");
            ASSERT_TRUE(makeAvi(sample, c.codecs, 1.0, c.size));
        }
        // Analyze and repair must refuse in the same way, without writing output or marking the
        // sample as used.
        for (const bool analyse : {true, false}) {
            const RepairResult result = analyse ? VideoRepairer().analyze(withSample(c.input, sample), nullptr)
                                                : VideoRepairer().repair(withSample(c.input, sample), nullptr);
            EXPECT_FALSE(result.status.ok);
            EXPECT_EQ(result.status.code, 30);
            EXPECT_FALSE(result.outputWritten);
            EXPECT_FALSE(result.usedReference);
            EXPECT_NE(result.status.message.find("the sample file does not match this recording"), std::string::npos)
                << result.status.message;
            EXPECT_NE(result.status.message.find(c.why), std::string::npos) << result.status.message;
        }
    }
}

TEST(AviRepair, StreamHeadersLeftByTheWipeRebuildTheHeadWithoutASample)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    for (const Settings& s : kSettings) {
        SCOPED_TRACE(s.name);
        const fs::path clip = dir / (std::string(s.name) + ".avi");
        ASSERT_TRUE(makeAvi(clip, s.codecs, 3.0));
        // The RIFF header, the main header and the first stream list's header are gone; the
        // stream headers inside it are left.
        const ByteBuffer intact = test_support::readAll(clip);
        // Zeroing up to the first "strh" keeps that chunk and everything after it, so the codec
        // and frame rate can still be read from the file itself.
        const uint64_t firstStreamHeader = findBytes(intact, "strh");
        ASSERT_NE(firstStreamHeader, npos);
        const fs::path damaged = dir.write(std::string(s.name) + "-wiped.avi", zeroedHead(clip, firstStreamHeader));
        const RepairResult result = VideoRepairer().repair(test_support::requestFor(damaged), nullptr);
        ASSERT_TRUE(result.status.ok) << result.status.message;
        EXPECT_FALSE(result.usedReference);
        EXPECT_TRUE(test_support::hasAction(result, "rebuild-avi-header"));
        expectPlaysLike(result.output.path, clip, damaged);
        const auto rate = test_support::run("ffprobe -v error -select_streams v:0 -show_entries stream=r_frame_rate "
                                            "-of csv=p=0 " + test_support::quote(result.output.path));
        // A rate of 25/1 shows the rebuilt head takes its timing from the surviving stream header.
        EXPECT_EQ(rate.output, "25/1\n");

        // A stream header whose size says megabytes is damage, not a header to copy into a new head.
        ByteBuffer swollen = test_support::readAll(damaged);
        // 2u << 20 is 2 MiB.
        const uint64_t grown = 2u << 20;
        // The size field is raised by 2 MiB, and 2 MiB of zeros are added 56 bytes into the
        // payload. The declared size and the actual bytes then agree and later chunks can still be
        // reached, so only the size itself marks the chunk as damage.
        putLe32(swollen, firstStreamHeader + 4, static_cast<uint32_t>(readLe32(swollen, firstStreamHeader + 4) + grown));
        swollen.insert(swollen.begin() + static_cast<std::ptrdiff_t>(firstStreamHeader + 8 + 56), grown, 0);
        const fs::path swollenPath = dir.write(std::string(s.name) + "-swollen.avi", swollen);
        const RepairResult notCopied = VideoRepairer().repair(test_support::requestFor(swollenPath), nullptr);
        EXPECT_FALSE(notCopied.status.ok);
        EXPECT_FALSE(notCopied.outputWritten);

        // A wipe over the first stream's headers too leaves nothing to say what its codec and
        // frame rate are: refused, naming the sample that would.
        const fs::path wiped = dir.write(std::string(s.name) + "-sector.avi", zeroedHead(clip, 512));
        const RepairResult refused = VideoRepairer().repair(test_support::requestFor(wiped), nullptr);
        EXPECT_EQ(refused.status.code, 30);
        EXPECT_TRUE(refused.sampleRequired);
        EXPECT_FALSE(refused.outputWritten);
        EXPECT_NE(refused.status.message.find("a compatible normal sample is required"), std::string::npos)
            << refused.status.message;
    }
}

namespace {

// The clip laid out as writers without padding do: the hdrl holds only avih and each stream's
// strh and strf, the movi list follows at once, and the idx1 offsets count from the file start.
ByteBuffer compactAvi(const ByteBuffer& avi)
{
    // Takes the header plus the declared payload, without any pad byte.
    const auto chunkAt = [&](uint64_t p) { return sliceBytes(avi, p, 8 + readLe32(avi, p + 4)); };
    // Steps over the pad byte that follows an odd-sized payload. For example, a chunk of size 5 at
    // p ends at p+14.
    const auto next = [&](uint64_t p) { return p + 8 + readLe32(avi, p + 4) + (readLe32(avi, p + 4) & 1); };
    const auto list = [](std::string_view type, const ByteBuffer& payload) {
        ByteBuffer out = bytesOf("LIST");
        appendLe32(out, static_cast<uint32_t>(payload.size() + 4));
        appendString(out, type);
        appendBytes(out, payload);
        return out;
    };
    ByteBuffer hdrl;
    // The hdrl list is the one at offset 12, with its size at 16 counted from its type at 20.
    // Children start at 24 and end at 20 + size. Chunks other than avih and strl lists are not
    // copied.
    for (uint64_t p = 24; p < 20 + readLe32(avi, 16); p = next(p)) {
        if (matchesAt(avi, p, "avih"))
            appendBytes(hdrl, chunkAt(p));
        if (!matchesAt(avi, p + 8, "strl"))
            continue;
        ByteBuffer strl;
        for (uint64_t q = p + 12; q < next(p); q = next(q))
            if (matchesAt(avi, q, "strh") || matchesAt(avi, q, "strf"))
                appendBytes(strl, chunkAt(q));
        appendBytes(hdrl, list("strl", strl));
    }
    // Top-level chunks are walked from offset 12 until the LIST whose type is "movi"; the movi
    // list is assumed to exist.
    uint64_t movi = 12;
    while (!(matchesAt(avi, movi, "LIST") && matchesAt(avi, movi + 8, "movi")))
        movi = next(movi);
    ByteBuffer out = bytesOf("RIFF");
    // Placeholder, filled in at the end once the full length is known.
    appendLe32(out, 0);
    appendString(out, "AVI ");
    appendBytes(out, list("hdrl", hdrl));
    const uint64_t newMovi = out.size();
    appendBytes(out, chunkAt(movi));
    // The index is taken to be the chunk right after the movi list.
    ByteBuffer idx1 = chunkAt(next(movi));
    // Each idx1 entry is 16 bytes, with the chunk offset at entry+8. The stored offsets count from
    // the "movi" type, so adding newMovi+8 makes them count from the file start. For example,
    // offset 4 with newMovi 200 becomes 212, the first chunk's id, which is what the last loop of
    // the next test checks.
    for (uint64_t e = 8; e + 16 <= idx1.size(); e += 16)
        putLe32(idx1, e + 8, static_cast<uint32_t>(readLe32(idx1, e + 8) + newMovi + 8));
    appendBytes(out, idx1);
    // The RIFF size is every byte after the 8-byte RIFF header.
    putLe32(out, 4, static_cast<uint32_t>(out.size() - 8));
    return out;
}

} // namespace

TEST(AviRepair, AMediaListThatMovesTakesItsIndexAlong)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const fs::path made = dir / "made.avi";
    const fs::path sample = dir / "sample.avi";
    ASSERT_TRUE(makeAvi(made, "-c:v mpeg4 -c:a pcm_s16le", 3.0));
    ASSERT_TRUE(makeAvi(sample, "-c:v mpeg4 -c:a pcm_s16le", 1.0));
    const ByteBuffer compact = compactAvi(test_support::readAll(made));
    const fs::path clip = dir.write("compact.avi", compact);
    ASSERT_EQ(test_support::playerComplaints(clip), "");
    // Three seconds at 25 frames/s gives 75 pictures; this checks compactAvi produced a playable
    // file first.
    ASSERT_EQ(mp4_fixtures::decodedFrames(clip), 75);

    // The first stream's headers are wiped with the head; the sample's headers (with its video
    // properties) take more room than the movi list left in front of it.
    const uint64_t movi = findBytes(compact, "movi") - 8;
    const fs::path damaged = dir.write("wiped.avi", zeroedHead(clip, 150));
    const RepairResult result = VideoRepairer().repair(withSample(damaged, sample), nullptr);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    const ByteBuffer out = test_support::readAll(result.output.path);
    const uint64_t moved = findBytes(out, "movi") - 8;
    // The rebuilt head needed more room, so the movi list has to sit later than before.
    EXPECT_GT(moved, movi);
    expectPlaysLike(result.output.path, clip, damaged);
    // Every index entry names the chunk at the offset it gives, counted from the file start.
    const uint64_t index = rfindBytes(out, "idx1");
    ASSERT_NE(index, npos);
    // Equal sizes mean no index entry was dropped or added.
    ASSERT_EQ(readLe32(out, index + 4), readLe32(compact, rfindBytes(compact, "idx1") + 4));
    for (uint64_t e = index + 8; e + 16 <= out.size(); e += 16)
        ASSERT_EQ(bytesToString(out, readLe32(out, e + 8), 4), bytesToString(out, e, 4)) << e;
}
