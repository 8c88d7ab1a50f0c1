// MP3 and AAC ADTS frame streams: header tests, the ID3 rules, resynchronisation and the tag
// blocks at the end, judged by ffmpeg decoding the repaired files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "audio_test_support.h"
#include "media/audio_formats.h"

using namespace data_repair;
using namespace audio_test;

namespace {

// MPEG-1 Layer III, 128 kbit/s, 44.1 kHz, no padding: 144000 * 128 / 44100 = 417 bytes.
ByteBuffer mp3Frame(uint8_t fill = 0x11)
{
    ByteBuffer frame(417, fill);
    frame[0] = 0xFF;
    frame[1] = 0xFB;
    frame[2] = 0x90;
    frame[3] = 0x64;
    return frame;
}

ByteBuffer mp3Frames(int count)
{
    ByteBuffer out;
    for (int i = 0; i < count; ++i)
        out = concat({out, mp3Frame()});
    return out;
}

// Byte positions of the encoded packets as ffprobe sees them (independent of our scanner).
std::vector<uint64_t> packetPositions(const fs::path& file)
{
    const auto result = test_support::run("ffprobe -v error -show_entries packet=pos -of csv=p=0 " +
                                          test_support::quote(file));
    std::vector<uint64_t> positions;
    std::istringstream lines(result.output);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && std::isdigit(static_cast<unsigned char>(line[0])))
            positions.push_back(std::strtoull(line.c_str(), nullptr, 10));
    }
    return positions;
}

} // namespace

TEST(Mp3Frames, HeaderTestsFollowTheBitrateAndLengthRules)
{
    struct Case {
        ByteBuffer header;
        uint64_t mpegLength;
        uint64_t adtsLength;
    };
    const std::vector<Case> cases = {
        {{0xFF, 0xFB, 0x90, 0x64}, 417, 0},                      // MPEG-1 L3 128k 44.1k
        {{0xFF, 0xFB, 0x92, 0x64}, 418, 0},                      // same, padded
        {{0xFF, 0xFD, 0x90, 0x64}, 522, 0},                      // MPEG-1 L2 160k: 144000*160/44100
        {{0xFF, 0xFF, 0x90, 0x64}, 312, 0},                      // MPEG-1 L1 288k: (12000*288/44100)*4
        {{0xFF, 0xF3, 0x90, 0x64}, 261, 0},                      // MPEG-2 L3 80k 22.05k: 72000*80/22050
        {{0xFF, 0xE3, 0x90, 0x64}, 522, 0},                      // MPEG-2.5 L3 80k 11.025k
        {{0xFF, 0xFB, 0x00, 0x64}, 0, 0},                        // free format
        {{0xFF, 0xFB, 0xF0, 0x64}, 0, 0},                        // bitrate index 15
        {{0xFF, 0xFB, 0x9C, 0x64}, 0, 0},                        // sample-rate index 3
        {{0xFF, 0xEB, 0x90, 0x64}, 0, 0},                        // reserved version
        {{0xFF, 0xF1, 0x50, 0x80, 0x00, 0xFF, 0xFC}, 0, 7},      // ADTS, no CRC, length 7
        {{0xFF, 0xF0, 0x50, 0x80, 0x01, 0x1F, 0xFC}, 0, 0},      // ADTS, CRC, length 8: too short
        {{0xFF, 0xF0, 0x50, 0x80, 0x01, 0x3F, 0xFC}, 0, 9},      // ADTS, CRC, length 9
        {{0xFF, 0xF1, 0x7C, 0x80, 0x10, 0x1F, 0xFC}, 0, 0},      // sampling index 15
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        ByteBuffer bytes = cases[i].header;
        bytes.resize(16, 0);
        EXPECT_EQ(isMpegAudioHeader(bytes, 0), cases[i].mpegLength) << "case " << i;
        EXPECT_EQ(isAdtsHeader(bytes, 0), cases[i].adtsLength) << "case " << i;
    }
    EXPECT_EQ(isMpegAudioHeader(ByteBuffer{0xFF, 0xFB, 0x90}, 0), 0u);
}

TEST(Mp3Frames, Id3v2TagRules)
{
    ByteBuffer tag = {'I', 'D', '3', 4, 0, 0x00, 0, 0, 1, 0}; // 128 bytes of tag body
    tag.resize(10 + 128, 0);
    EXPECT_EQ(readId3v2Size(concat({tag, mp3Frames(2)})).total, 138u);

    ByteBuffer footer = tag;
    footer[5] = 0x10;
    footer.resize(10 + 128 + 10, 0);
    const ByteBuffer withFooter = concat({footer, mp3Frames(3)});
    EXPECT_EQ(readId3v2Size(withFooter).total, 148u);
    ByteBuffer kept;
    const KeptStretchSink sink = [&](uint64_t pos, uint64_t length) {
        kept.insert(kept.end(), withFooter.begin() + static_cast<long>(pos),
                    withFooter.begin() + static_cast<long>(pos + length));
        return true;
    };
    const FrameScan scan = scanFrameStream(withFooter, 148, 148, kMpegAudioFrames, npos, &sink);
    EXPECT_EQ(scan.frameCount, 3u);
    EXPECT_EQ(scan.garbagePrefix, 0u);
    EXPECT_EQ(kept, withFooter);

    ByteBuffer badSize = tag;
    badSize[7] = 0x80;
    EXPECT_TRUE(readId3v2Size(badSize).invalid);
    ByteBuffer tooLong = tag;
    tooLong[7] = 0x7F;
    EXPECT_TRUE(readId3v2Size(tooLong).invalid);
}

TEST(Mp3Frames, InvalidId3TagIsSkippedAndCountedInTheTrim)
{
    test_support::TempDir dir;
    ByteBuffer tag = {'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F}; // claims far more than exists
    tag.resize(40, 0x01);
    const auto input = dir.write("bad-id3.mp3", concat({tag, mp3Frames(4)}));
    const RepairResult result = repairAudio(input);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    EXPECT_TRUE(hasFinding(result, "invalid ID3v2 tag will be skipped"));
    EXPECT_TRUE(hasFinding(result, "garbage bytes before first MP3 frame"));
    EXPECT_DOUBLE_EQ(result.confidence, 0.84);
    uint64_t trimmed = 0;
    ASSERT_TRUE(hasAction(result, "trim-mp3-prefix", &trimmed));
    EXPECT_EQ(trimmed, 40u + 10u);
    EXPECT_EQ(test_support::readAll(result.output.path), mp3Frames(4));
}

TEST(Mp3Frames, LoneHeaderPatternIsNotAStreamStart)
{
    // A header-like pattern in the junk whose "next frame" is junk again must not be taken for
    // the start of the stream; clean streams keep the same counts.
    ByteBuffer junk = garbage(600);
    junk[100] = 0xFF;
    junk[101] = 0xFB;
    junk[102] = 0x90;
    junk[103] = 0x64;
    const ByteBuffer stream = concat({junk, mp3Frames(5)});
    FrameScan scan = scanFrameStream(stream, 0, 0, kMpegAudioFrames);
    EXPECT_EQ(scan.garbagePrefix, 600u);
    EXPECT_EQ(scan.frameCount, 5u);
    EXPECT_EQ(scan.skippedBetween, 0u);

    // Between frames likewise: the fake header inside the noise is skipped over.
    const ByteBuffer middle = concat({mp3Frames(2), junk, mp3Frames(2)});
    scan = scanFrameStream(middle, 0, 0, kMpegAudioFrames);
    EXPECT_EQ(scan.frameCount, 4u);
    EXPECT_EQ(scan.skippedBetween, 600u);

    // Random bytes named .mp3 are not an MP3.
    test_support::TempDir dir;
    ByteBuffer random(256 * 1024);
    uint32_t state = 12345;
    for (auto& byte : random) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    const RepairResult result = repairAudio(dir.write("noise.mp3", random));
    EXPECT_FALSE(result.status.ok);
    EXPECT_EQ(result.status.code, 70);
    EXPECT_FALSE(result.outputWritten);
}

TEST(Mp3Frames, ScannerCountsGapsAndTails)
{
    // A frame that runs past the end is the truncated tail; junk after the last frame without a
    // further header is the tail too, not a gap.
    ByteBuffer cut = mp3Frames(3);
    cut.resize(cut.size() - 100);
    FrameScan scan = scanFrameStream(cut, 0, 0, kMpegAudioFrames);
    EXPECT_EQ(scan.frameCount, 2u);
    EXPECT_EQ(scan.truncatedTail, 317u);

    scan = scanFrameStream(concat({mp3Frames(3), garbage(50)}), 0, 0, kMpegAudioFrames);
    EXPECT_EQ(scan.frameCount, 3u);
    EXPECT_EQ(scan.truncatedTail, 50u);
    EXPECT_EQ(scan.skippedBetween, 0u);
}

TEST(Mp3Frames, FinalTagBlocksAreNeitherDamageNorStripped)
{
    test_support::TempDir dir;
    ByteBuffer id3v1(128, ' ');
    id3v1[0] = 'T';
    id3v1[1] = 'A';
    id3v1[2] = 'G';
    // APE tag: items then a 32-byte footer whose size counts items + footer.
    ByteBuffer ape(20, 'x');
    ByteBuffer apeFooter = bytesOf("APETAGEX");
    appendLe32(apeFooter, 2000);
    appendLe32(apeFooter, 52);
    appendLe32(apeFooter, 1);
    appendLe32(apeFooter, 0);
    apeFooter.resize(32, 0);
    ByteBuffer lyrics = bytesOf("LYRICSBEGININD00002");
    appendString(lyrics, "10");
    ByteBuffer lyricsEnd = bytesOf("000021LYRICS200");
    ASSERT_EQ(lyrics.size(), 21u);

    struct Case {
        const char* name;
        ByteBuffer tail;
    };
    const std::vector<Case> cases = {
        {"id3v1", id3v1},
        {"ape+id3v1", concat({ape, apeFooter, id3v1})},
        {"lyrics3+id3v1", concat({lyrics, lyricsEnd, id3v1})},
        {"ape", concat({ape, apeFooter})},
    };
    for (const Case& c : cases) {
        const ByteBuffer file = concat({mp3Frames(6), c.tail});
        const auto input = dir.write(std::string(c.name) + ".mp3", file);
        const RepairResult result = repairAudio(input);
        ASSERT_TRUE(result.status.ok) << c.name << ": " << result.status.message;
        EXPECT_TRUE(result.findings.empty()) << c.name << ": " << result.findings.front().message;
        EXPECT_DOUBLE_EQ(result.confidence, 1.0) << c.name;
        EXPECT_TRUE(result.actions.empty()) << c.name;
        EXPECT_EQ(test_support::readAll(result.output.path), file) << c.name;
    }
}

TEST(Mp3Frames, RealStreamsWithGarbageNoiseAndCutDecodeLikeTheIntactPart)
{
    REQUIRE_TOOL("ffmpeg");
    struct Case {
        const char* name;
        const char* args;
        const char* label;
        const char* prefix; // action id stem: "mp3" or "aac"
        uint64_t tagBytes;  // the final ID3v1 tag, cut away with the tail
    };
    const Case cases[] = {
        {"tone.mp3", "-c:a libmp3lame -b:a 128k -write_id3v1 1 -f mp3", "MP3", "mp3", 128},
        {"tone.aac", "-c:a aac -b:a 96k -f adts", "AAC ADTS", "aac", 0},
    };
    test_support::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ByteBuffer intact = encodeTone(dir, c.name, c.args);
        ASSERT_FALSE(intact.empty());
        const double intactSeconds = decodedSeconds(dir / c.name);
        ASSERT_GT(intactSeconds, 2.9);

        // A clean file, its tags included, is left exactly as it is.
        const RepairResult clean = repairAudio(dir / c.name);
        ASSERT_TRUE(clean.status.ok) << clean.status.message;
        EXPECT_TRUE(clean.findings.empty());
        EXPECT_DOUBLE_EQ(clean.confidence, 1.0);
        EXPECT_EQ(test_support::readAll(clean.output.path), intact);

        // Noise at a packet boundary in the middle, garbage in front, the tail cut.
        const std::vector<uint64_t> packets = packetPositions(dir / c.name);
        ASSERT_GT(packets.size(), 60u);
        const long split = static_cast<long>(packets[50]);
        const ByteBuffer damaged =
            concat({garbage(777), ByteBuffer(intact.begin(), intact.begin() + split), garbage(3000, 9),
                    ByteBuffer(intact.begin() + split, intact.end() - static_cast<long>(c.tagBytes) - 150)});
        const auto input = dir.write(std::string("damaged-") + c.name, damaged);
        const RepairResult result = repairAudio(input);
        ASSERT_TRUE(result.status.ok) << result.status.message;
        const std::string label = c.label;
        EXPECT_TRUE(hasFinding(result, "invalid bytes between " + label + " frames can be dropped"));
        EXPECT_TRUE(hasFinding(result, "truncated tail after the last complete " + label + " frame"));
        EXPECT_DOUBLE_EQ(result.confidence, 0.84);
        const std::string stem = c.prefix;
        uint64_t amount = 0;
        EXPECT_TRUE(hasAction(result, "trim-" + stem + "-prefix", &amount));
        EXPECT_EQ(amount, 777u);
        EXPECT_TRUE(hasAction(result, "resync-" + stem + "-frames", &amount));
        EXPECT_EQ(amount, 3000u);
        EXPECT_TRUE(hasAction(result, "drop-truncated-" + stem + "-tail"));
        EXPECT_EQ(result.output.kind, "repaired-audio");
        EXPECT_EQ(result.output.note, stem);
        // An ID3v2 tag behind the garbage is still the file's own and stays in front.
        const ByteBuffer repaired = test_support::readAll(result.output.path);
        EXPECT_EQ(matchesAt(repaired, 0, "ID3"), matchesAt(intact, 0, "ID3"));

        const auto probe = test_support::run("ffprobe -v error " + test_support::quote(result.output.path));
        EXPECT_EQ(probe.exitCode, 0);
        EXPECT_EQ(probe.output, "");
        std::string errors;
        EXPECT_NEAR(decodedSeconds(result.output.path, &errors), intactSeconds, 0.1) << errors;
    }
}

TEST(Mp3Frames, CutStreamComesBackAsTheInputUpToItsLastCompleteFrame)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    const ByteBuffer intact = encodeTone(dir, "tone.mp3", "-c:a libmp3lame -b:a 128k -f mp3");
    ASSERT_FALSE(intact.empty());
    ASSERT_TRUE(matchesAt(intact, 0, "ID3"));
    const std::vector<uint64_t> packets = packetPositions(dir / "tone.mp3");
    ASSERT_GT(packets.size(), 100u);
    // Cut in the middle of packet 100: the frames before it are the repaired stream.
    const uint64_t partial = packets[100];
    const ByteBuffer kept(intact.begin(), intact.begin() + static_cast<long>(partial));
    const ByteBuffer cut(intact.begin(), intact.begin() + static_cast<long>(partial + 200));

    struct Case {
        const char* name;
        ByteBuffer prefix; // written before the file, pushing its ID3v2 tag away from 0
    };
    for (const Case& c : {Case{"cut", {}}, Case{"garbage and cut", garbage(500)}}) {
        const RepairResult result = repairAudio(dir.write(std::string(c.name) + ".mp3", concat({c.prefix, cut})));
        ASSERT_TRUE(result.status.ok) << c.name << ": " << result.status.message;
        uint64_t amount = 0;
        ASSERT_TRUE(hasAction(result, "drop-truncated-mp3-tail", &amount)) << c.name;
        EXPECT_EQ(amount, 200u) << c.name;
        EXPECT_EQ(test_support::readAll(result.output.path), kept) << c.name;
        const auto probe = test_support::run("ffprobe -v error " + test_support::quote(result.output.path));
        EXPECT_EQ(probe.output, "") << c.name;
    }
}

namespace {

// Position of the Info/Xing tag in the first frame of an MPEG-1 MP3 (after the side information).
uint64_t xingAt(const ByteBuffer& mp3, uint64_t firstFrame)
{
    const bool mono = (mp3[firstFrame + 3] >> 6) == 3;
    const uint64_t at = firstFrame + 4 + (mono ? 17 : 32);
    return matchesAt(mp3, at, "Info") || matchesAt(mp3, at, "Xing") ? at : npos;
}

} // namespace

TEST(Mp3Frames, AShortLastFrameTheEncoderCountedIsKept)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    const ByteBuffer intact = encodeTone(dir, "tone.mp3", "-c:a libmp3lame -b:a 128k -f mp3");
    const std::vector<uint64_t> packets = packetPositions(dir / "tone.mp3");
    ASSERT_GT(packets.size(), 10u);
    // The tag frame follows the ID3v2 tag; ffprobe lists the audio frames after it.
    const uint64_t first = readId3v2Size(intact).total;
    const uint64_t tag = xingAt(intact, first);
    ASSERT_NE(tag, npos);
    ASSERT_EQ(readBe32(intact, tag + 4) & 3u, 3u); // frames and bytes are given
    // The encoder wrote a last frame of 58 bytes and counted it in the tag's byte count: from the
    // tag frame or from the start of the file, the ID3v1 tag at the end in or out, the frames with
    // or without the tag frame itself.
    ByteBuffer id3v1(128, ' ');
    std::copy_n("TAG", 3, id3v1.begin());
    const ByteBuffer body(intact.begin(), intact.begin() + static_cast<long>(packets.back() + 58));
    const uint32_t frames = readBe32(intact, tag + 8);
    struct Case {
        const char* name;
        bool withId3v1;
        uint64_t bytesFrom; // where the counted bytes start
        bool countId3v1;
        uint32_t frames;
    };
    const Case cases[] = {
        {"bytes from the tag frame", false, first, false, frames},
        {"bytes from the file start", false, 0, false, frames},
        {"ID3v1 not counted", true, first, false, frames},
        {"ID3v1 counted", true, first, true, frames},
        {"tag frame counted", false, first, false, frames + 1},
    };
    for (const Case& c : cases) {
        ByteBuffer sound = c.withId3v1 ? concat({body, id3v1}) : body;
        const uint64_t counted = (c.withId3v1 && !c.countId3v1 ? body.size() : sound.size()) - c.bytesFrom;
        putBe32(sound, tag + 8, c.frames);
        putBe32(sound, tag + 12, static_cast<uint32_t>(counted));
        const RepairResult result = repairAudio(dir.write("sound.mp3", sound));
        ASSERT_TRUE(result.status.ok) << c.name << ": " << result.status.message;
        EXPECT_TRUE(result.findings.empty()) << c.name;
        EXPECT_FALSE(hasAction(result, "drop-truncated-mp3-tail")) << c.name;
        EXPECT_EQ(test_support::readAll(result.output.path), sound) << c.name;
    }

    // A stream cut inside its last frame is still cut, whatever the tag counts.
    ByteBuffer cut(intact.begin(), intact.begin() + static_cast<long>(packets.back() + 58));
    const RepairResult result = repairAudio(dir.write("cut.mp3", cut));
    ASSERT_TRUE(result.status.ok) << result.status.message;
    EXPECT_TRUE(hasAction(result, "drop-truncated-mp3-tail"));
}

TEST(Mp3Frames, LostAudioIsNamedAsDamagedFramesJunkOrACut)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    const ByteBuffer intact = encodeTone(dir, "tone.mp3", "-c:a libmp3lame -b:a 128k -f mp3", 10.0);
    ASSERT_FALSE(intact.empty());

    // 20,000 bytes zeroed in the first third, 40 KB of junk appended: nothing was cut.
    ByteBuffer damaged = intact;
    std::fill(damaged.begin() + static_cast<long>(damaged.size() / 6),
              damaged.begin() + static_cast<long>(damaged.size() / 6 + 20000), uint8_t{0});
    damaged = concat({damaged, garbage(40000, 3)});
    const auto input = dir.write("damaged.mp3", damaged);
    std::string errors;
    const double before = decodedSeconds(input, &errors, true);
    const RepairResult result = repairAudio(input);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    EXPECT_FALSE(hasFinding(result, "truncated tail after the last complete MP3 frame"));
    const Finding* junk = nullptr;
    ASSERT_TRUE(hasFinding(result, "junk after the last complete MP3 frame is not audio", &junk));
    EXPECT_EQ(junk->length, 40000u);
    // About 48 frames of 1152 samples at 44.1 kHz lie in the zeroed stretch.
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_NE(result.notes[0].find("damaged frames could not be kept: about 4"), std::string::npos)
        << result.notes[0];
    EXPECT_NE(result.notes[0].find(" s of audio are missing"), std::string::npos) << result.notes[0];
    const double after = decodedSeconds(result.output.path, &errors);
    EXPECT_GE(after, before - 0.01) << errors;

    // Cut at 60 %: the Info tag still counts every frame of the recording.
    const ByteBuffer cut(intact.begin(), intact.begin() + static_cast<long>(intact.size() * 6 / 10));
    const RepairResult cutResult = repairAudio(dir.write("cut.mp3", cut));
    ASSERT_TRUE(cutResult.status.ok) << cutResult.status.message;
    ASSERT_EQ(cutResult.notes.size(), 1u);
    EXPECT_EQ(cutResult.notes[0], "the recording is shorter than its index said: 4.0 s of 10 s are missing");
}

namespace {

size_t lineCount(const std::string& text)
{
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

bool holds(const ByteBuffer& bytes, const ByteBuffer& piece)
{
    return std::search(bytes.begin(), bytes.end(), piece.begin(), piece.end()) != bytes.end();
}

} // namespace

TEST(Mp3Frames, FramesOfAnotherLayerInsideTheDamageAreDroppedWithIt)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    const ByteBuffer intact = encodeTone(dir, "tone.mp3", "-c:a libmp3lame -b:a 128k -f mp3", 10.0);
    const std::vector<uint64_t> packets = packetPositions(dir / "tone.mp3");
    ASSERT_GT(packets.size(), 200u);
    // 20,000 random bytes over the stream; inside them, two MPEG-2 Layer II frames (80 kbit/s,
    // 22.05 kHz, 522 bytes each) that chain as a real stream would: a header-like pattern in noise.
    ByteBuffer noise = garbage(20000, 5);
    ByteBuffer foreign;
    for (int i = 0; i < 2; ++i) {
        ByteBuffer frame = garbage(522, static_cast<uint8_t>(40 + i));
        frame[0] = 0xFF;
        frame[1] = 0xF5;
        frame[2] = 0x90;
        frame[3] = 0x64;
        foreign = concat({foreign, frame});
    }
    ASSERT_EQ(isMpegAudioHeader(foreign, 0), 522u);
    std::copy(foreign.begin(), foreign.end(), noise.begin() + 5000);
    ByteBuffer damaged = intact;
    std::copy(noise.begin(), noise.end(), damaged.begin() + static_cast<long>(packets[100] + 50));
    const auto input = dir.write("damaged.mp3", damaged);

    const RepairResult result = repairAudio(input);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    EXPECT_TRUE(hasFinding(result, "invalid bytes between MP3 frames can be dropped"));
    const ByteBuffer repaired = test_support::readAll(result.output.path);
    EXPECT_FALSE(holds(repaired, ByteBuffer(foreign.begin(), foreign.begin() + 522)));
    EXPECT_FALSE(holds(repaired, ByteBuffer(foreign.begin() + 522, foreign.end())));
    // Every packet the demuxer finds in the output is a Layer III frame of the stream's own rate.
    const auto codecs = test_support::run("ffprobe -v error -show_entries stream=codec_name,sample_rate -of csv=p=0 " +
                                          test_support::quote(result.output.path));
    EXPECT_EQ(codecs.output, "mp3,44100\n");
    // The decoder complains no more about the output than about the damaged input.
    const std::string decode = " -f null -";
    const auto before = test_support::run("ffmpeg -v error -nostdin -i " + test_support::quote(input) + decode);
    const auto after =
        test_support::run("ffmpeg -v error -nostdin -i " + test_support::quote(result.output.path) + decode);
    EXPECT_LE(lineCount(after.output), lineCount(before.output)) << after.output;
    EXPECT_EQ(after.output.find("non monotonically"), std::string::npos) << after.output;
    if (test_support::toolAvailable("mp3val")) {
        const auto check = test_support::run("mp3val " + test_support::quote(result.output.path));
        EXPECT_EQ(check.output.find("Different MPEG versions or layers"), std::string::npos) << check.output;
    }
}

TEST(Mp3Frames, StreamsJoinedWholeKeepBothKinds)
{
    // A 44.1 kHz stream followed directly by a 48 kHz one (files joined end to end): no damage, so
    // the frames of the second kind are kept as they stand. After a damaged stretch only the
    // stream's own kind is taken up again.
    ByteBuffer other = mp3Frame(0x22);
    other[2] = 0x94; // 48 kHz: 144000 * 128 / 48000 = 384 bytes
    other.resize(384);
    ASSERT_EQ(isMpegAudioHeader(other, 0), 384u);
    ByteBuffer others;
    for (int i = 0; i < 6; ++i)
        others = concat({others, other});
    const ByteBuffer joined = concat({mp3Frames(6), others});
    FrameScan scan = scanFrameStream(joined, 0, 0, kMpegAudioFrames);
    EXPECT_EQ(scan.frameCount, 12u);
    EXPECT_EQ(scan.skippedBetween, 0u);

    // Two frames of the other kind after junk, then the stream's own frames again.
    const ByteBuffer afterJunk =
        concat({mp3Frames(6), garbage(333), other, other, garbage(100, 3), mp3Frames(4)});
    scan = scanFrameStream(afterJunk, 0, 0, kMpegAudioFrames);
    EXPECT_EQ(scan.frameCount, 10u);
    EXPECT_EQ(scan.skippedBetween, 333u + 2 * 384u + 100u);

    // Junk in front that holds a chained pair of another kind: the stream starts at its own frames.
    const ByteBuffer foreignFirst = concat({garbage(200), other, other, garbage(50), mp3Frames(5)});
    scan = scanFrameStream(foreignFirst, 0, 0, kMpegAudioFrames);
    EXPECT_EQ(scan.frameCount, 5u);
    EXPECT_EQ(scan.garbagePrefix, 200u + 2 * 384u + 50u);
}

namespace {

double probedSeconds(const fs::path& file)
{
    const auto probe = test_support::run("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                                         test_support::quote(file));
    return probe.exitCode == 0 ? std::strtod(probe.output.c_str(), nullptr) : -1.0;
}

} // namespace

// Sound MP3 files as encoders and taggers write them: an ID3v2 tag in front with an APE, Lyrics3 or
// ID3v1 tag at the end, with or without a Xing/Info tag frame, lame's VBR and ABR files, MPEG-1 at
// 32 to 48 kHz, MPEG-2 at 22.05 and 24 kHz, MPEG-2.5, and whole frames followed by zero padding.
// Each comes back byte for byte, and ffprobe gives the output the duration it gives the input.
TEST(Mp3Frames, SoundFilesOfEveryEncoderShapeComeBackByteForByte)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    const auto ffmpegTone = [&](const std::string& name, const std::string& args) {
        return encodeTone(dir, name, "-c:a libmp3lame " + args + " -f mp3", 2.064);
    };
    const bool haveLame = test_support::toolAvailable("lame");
    const auto lameTone = [&](const std::string& name, const std::string& args) {
        if (!haveLame)
            return ByteBuffer{};
        const fs::path wav = dir / (name + ".wav");
        const fs::path mp3 = dir / name;
        if (encodeTone(dir, name + ".wav", "-c:a pcm_s16le", 2.064).empty() ||
            test_support::run("lame --quiet " + args + " " + test_support::quote(wav) + " " + test_support::quote(mp3))
                    .exitCode != 0)
            return ByteBuffer{};
        return test_support::readAll(mp3);
    };
    ByteBuffer ape = bytesOf("Title");
    ape.resize(20, 'x');
    ByteBuffer apeFooter = bytesOf("APETAGEX");
    appendLe32(apeFooter, 2000);
    appendLe32(apeFooter, 52);
    appendLe32(apeFooter, 1);
    appendLe32(apeFooter, 0);
    apeFooter.resize(32, 0);
    ByteBuffer lyrics = bytesOf("LYRICSBEGININD00002");
    appendString(lyrics, "10");
    const ByteBuffer lyricsEnd = bytesOf("000021LYRICS200");
    ByteBuffer id3v1(128, ' ');
    std::copy_n("TAG", 3, id3v1.begin());

    const ByteBuffer cbr = ffmpegTone("cbr.mp3", "-b:a 128k");
    ASSERT_FALSE(cbr.empty());
    ASSERT_TRUE(matchesAt(cbr, 0, "ID3"));
    struct Case {
        std::string name;
        ByteBuffer file;
    };
    std::vector<Case> cases = {
        {"ID3v2 in front, APE tag at the end", concat({cbr, ape, apeFooter})},
        {"ID3v2 in front, APE and ID3v1 at the end", concat({cbr, ape, apeFooter, id3v1})},
        {"ID3v2 in front, Lyrics3 and ID3v1 at the end", concat({cbr, lyrics, lyricsEnd, id3v1})},
        {"ffmpeg VBR with a Xing tag", ffmpegTone("vbr.mp3", "-q:a 2")},
        {"MPEG-2 22.05 kHz VBR with a Xing tag", ffmpegTone("mpeg2-vbr.mp3", "-ar 22050 -q:a 4")},
        {"MPEG-2 24 kHz mono CBR with an Info tag", ffmpegTone("mpeg2-cbr.mp3", "-ar 24000 -ac 1 -b:a 32k")},
        {"ffmpeg without a tag frame", ffmpegTone("noxing.mp3", "-b:a 128k -write_xing 0")},
        {"ffmpeg at 48 kHz, 192k", ffmpegTone("48k.mp3", "-ar 48000 -b:a 192k")},
        {"ffmpeg at 32 kHz, 96k", ffmpegTone("32k.mp3", "-ar 32000 -b:a 96k")},
        {"ffmpeg MPEG-2.5 at 8 kHz", ffmpegTone("8k.mp3", "-ar 8000 -b:a 16k")},
        {"ffmpeg with an ID3v1 tag", ffmpegTone("id3v1.mp3", "-b:a 96k -write_id3v1 1 -id3v2_version 3 -metadata title=Tone")},
        {"MPEG-2 22.05 kHz with an APE tag", concat({ffmpegTone("mpeg2-ape.mp3", "-ar 22050 -b:a 64k"), ape, apeFooter})},
    };
    if (haveLame) {
        cases.push_back({"lame VBR", lameTone("lame-vbr.mp3", "-V 2")});
        cases.push_back({"lame ABR with ID3v2 and ID3v1", lameTone("lame-abr.mp3", "--abr 96 --add-id3v2 --tt Tone")});
        cases.push_back({"lame MPEG-2 mono VBR", lameTone("lame-mpeg2.mp3", "-m m -V 5 --resample 22.05")});
        cases.push_back({"lame CBR without a tag frame", lameTone("lame-notag.mp3", "-b 128 -t")});
        cases.push_back({"lame without a bit reservoir", lameTone("lame-nores.mp3", "--nores -b 96")});
        cases.push_back({"lame 48 kHz VBR with an ID3v2 tag only", lameTone("lame-48k.mp3", "--resample 48 -V 0 --id3v2-only --tt Tone")});
        cases.push_back({"lame VBR with CRC-protected frames", lameTone("lame-crc.mp3", "-V 4 -p")});
        cases.push_back({"lame MPEG-2.5 at 11.025 kHz", lameTone("lame-mpeg25.mp3", "-m m -b 16 --resample 11.025")});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.file.empty());
        const auto input = dir.write("sound.mp3", c.file);
        const RepairResult result = repairAudio(input);
        ASSERT_TRUE(result.status.ok) << result.status.message;
        EXPECT_TRUE(result.findings.empty()) << result.findings.front().message;
        EXPECT_EQ(test_support::readAll(result.output.path), c.file);
        EXPECT_DOUBLE_EQ(probedSeconds(result.output.path), probedSeconds(input));
        fs::remove(result.output.path);
    }

    // Whole frames followed by zero padding: every frame is kept, and the result decodes cleanly
    // to the audio of the file before the padding was added (ffmpeg decodes the padded file with
    // an error, and ffprobe's estimate from its bitrate counts the padding as audio).
    const auto sound = dir.write("unpadded.mp3", cbr);
    const auto input = dir.write("padded.mp3", concat({cbr, ByteBuffer(4096, 0)}));
    const RepairResult result = repairAudio(input);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    const ByteBuffer out = test_support::readAll(result.output.path);
    ASSERT_GE(out.size(), cbr.size());
    EXPECT_TRUE(std::equal(cbr.begin(), cbr.end(), out.begin()));
    std::string errors;
    EXPECT_DOUBLE_EQ(decodedSeconds(result.output.path, &errors), decodedSeconds(sound)) << errors;
    EXPECT_DOUBLE_EQ(probedSeconds(result.output.path), probedSeconds(sound));
}
