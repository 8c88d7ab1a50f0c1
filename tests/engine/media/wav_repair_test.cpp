// WAV: chunk walk, rebuilt sizes, the borrowed format chunk, and recordings whose data size was
// never written, judged by ffmpeg decoding the repaired files.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "audio_test_support.h"
#include "media/audio_formats.h"

using namespace data_repair;
using namespace audio_test;

namespace {

// Writes the id, a little-endian size and the data. declared overrides the size field to fake a
// wrong size, and a pad byte is added for odd data only when declared is not given. For example,
// "abc" gives 8 + 3 + 1 = 12 bytes with size 3.
ByteBuffer chunk(const std::string& id, const ByteBuffer& data, int64_t declared = -1)
{
    ByteBuffer out = bytesOf(id);
    appendLe32(out, static_cast<uint32_t>(declared < 0 ? static_cast<int64_t>(data.size()) : declared));
    appendBytes(out, data);
    if (declared < 0 && (data.size() & 1) != 0)
        appendU8(out, 0);
    return out;
}

// A 16-byte PCM format body: format tag 1, 2 channels, 8000 Hz, byte rate 8000 × blockAlign, the
// given block align and 16 bits. blockAlign lets a case declare blocks that disagree with 2
// channels of 16 bits.
ByteBuffer fmtData(uint16_t blockAlign = 4)
{
    ByteBuffer data;
    appendLe16(data, 1);
    appendLe16(data, 2);
    appendLe32(data, 8000);
    appendLe32(data, 8000u * blockAlign);
    appendLe16(data, blockAlign);
    appendLe16(data, 16);
    return data;
}

// The RIFF size counts "WAVE" plus the chunks unless declared forces another value, for example 0
// for a file that was never finished.
ByteBuffer riff(const ByteBuffer& chunks, int64_t declared = -1)
{
    ByteBuffer out = bytesOf("RIFF");
    appendLe32(out, static_cast<uint32_t>(declared < 0 ? static_cast<int64_t>(chunks.size() + 4) : declared));
    appendString(out, "WAVE");
    appendBytes(out, chunks);
    return out;
}

// The ids of the chunks of a repaired file, in order, checking every size field on the way.
std::vector<std::string> chunkIds(const ByteBuffer& wav)
{
    std::vector<std::string> ids;
    // The RIFF size must equal the file length minus the 8-byte RIFF header.
    EXPECT_EQ(readLe32(wav, 4), wav.size() - 8);
    uint64_t p = 12;
    while (p + 8 <= wav.size()) {
        ids.push_back(bytesToString(wav, p, 4));
        const uint64_t size = readLe32(wav, p + 4);
        // Each step skips the chunk header, the body and the pad byte of an odd size. Landing
        // exactly on the file end afterwards shows that no size field overran or fell short.
        p += 8 + size + (size & 1);
    }
    EXPECT_EQ(p, wav.size());
    return ids;
}

// Constant filler audio of the given byte count.
ByteBuffer pcm(size_t size) { return ByteBuffer(size, 0x22); }

} // namespace

// A valid file gets no findings and confidence 1.0. Repair still rewrites the RIFF once at the
// same total size, moving LIST ahead of data so that data ends the file.
TEST(WavRepair, CleanFileKeepsItsChunksWithFmtFirstAndDataLast)
{
    test_support::TempDir dir;
    const ByteBuffer file =
        riff(concat({chunk("fmt ", fmtData()), chunk("data", pcm(400)), chunk("LIST", bytesOf("INFOISFT"))}));
    const auto input = dir.write("clean.wav", file);
    const RepairResult analysed = analyzeAudio(input);
    ASSERT_TRUE(analysed.status.ok);
    EXPECT_TRUE(analysed.findings.empty());
    EXPECT_DOUBLE_EQ(analysed.confidence, 1.0);

    const RepairResult result = repairAudio(input);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    ASSERT_EQ(result.actions.size(), 1u);
    EXPECT_EQ(result.actions[0].id, "rewrite-wav-riff");
    const ByteBuffer out = test_support::readAll(result.output.path);
    // The rewrite's amount is the size in bytes of the file it wrote.
    EXPECT_EQ(result.actions[0].amount, out.size());
    EXPECT_EQ(out.size(), file.size());
    EXPECT_EQ(chunkIds(out), (std::vector<std::string>{"fmt ", "LIST", "data"}));
}

TEST(WavRepair, PrefixOverrunOddChunkAndInvalidTail)
{
    test_support::TempDir dir;
    // Garbage in front, an odd-sized chunk, and a data chunk that claims more than exists.
    const ByteBuffer body = concat({chunk("fmt ", fmtData()), chunk("note", bytesOf("abc")),
                                    chunk("data", pcm(300), 1000)});
    // The 100 garbage bytes shift the RIFF header, so the wrong RIFF size (5000) is reported at
    // 104, where its size field lies in the file (100 + 4).
    const auto input = dir.write("cut.wav", concat({garbage(100), riff(body, 5000)}));
    const RepairResult result = repairAudio(input);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    const Finding* found = nullptr;
    ASSERT_TRUE(hasFinding(result, "garbage bytes before RIFF/WAVE header", &found));
    EXPECT_EQ(found->length, 100u);
    ASSERT_TRUE(hasFinding(result, "RIFF size does not match available file bytes", &found));
    EXPECT_EQ(found->offset, 104u);
    ASSERT_TRUE(hasFinding(result, "WAV chunk size overruns file and can be clamped: data", &found));
    EXPECT_EQ(found->length, 1000u);
    EXPECT_DOUBLE_EQ(result.confidence, 0.84);
    uint64_t amount = 0;
    ASSERT_TRUE(hasAction(result, "trim-wav-prefix", &amount));
    EXPECT_EQ(amount, 100u);
    ASSERT_TRUE(hasAction(result, "drop-invalid-wav-tail", &amount));
    // 700 bytes dropped: the 1000 the data chunk declared minus the 300 that exist.
    EXPECT_EQ(amount, 700u);
    const ByteBuffer out = test_support::readAll(result.output.path);
    EXPECT_TRUE(matchesAt(out, 0, "RIFF"));
    EXPECT_EQ(chunkIds(out), (std::vector<std::string>{"fmt ", "note", "data"}));
    // The odd chunk keeps its pad byte outside its size.
    EXPECT_EQ(readLe32(out, 12 + 8 + 16 + 4), 3u);
}

// Without a fmt chunk, analysis flags the gap as not repairable on its own. Repair without a
// sample refuses with code 76, and with a sample the 16-byte fmt body is borrowed before the RIFF
// rewrite.
TEST(WavRepair, MissingFmtIsBorrowedFromTheSample)
{
    test_support::TempDir dir;
    const auto input = dir.write("nofmt.wav", riff(chunk("data", pcm(200))));
    const RepairResult analysed = analyzeAudio(input);
    ASSERT_TRUE(analysed.status.ok);
    const Finding* found = nullptr;
    ASSERT_TRUE(hasFinding(analysed, "WAV fmt chunk is missing and can be borrowed from a sample file", &found));
    EXPECT_FALSE(found->repairable);

    const RepairResult refused = repairAudio(input);
    EXPECT_EQ(refused.status.code, 76);
    EXPECT_EQ(refused.status.message, "WAV repair requires fmt and data chunks");
    EXPECT_FALSE(refused.outputWritten);

    // The sample needs only a fmt chunk and a tiny data chunk to serve as the format source.
    const auto sample = dir.write("sample.wav", riff(concat({chunk("fmt ", fmtData()), chunk("data", pcm(8))})));
    RepairRequest request = test_support::requestFor(input, Advanced);
    request.sample = makeSourceInfo(sample.string());
    const RepairResult result = repairAudio(request);
    ASSERT_TRUE(result.status.ok) << result.status.message;
    EXPECT_TRUE(result.usedReference);
    ASSERT_GE(result.actions.size(), 2u);
    EXPECT_EQ(result.actions[0].id, "borrow-wav-fmt");
    // 16 is the size of the borrowed fmt body.
    EXPECT_EQ(result.actions[0].amount, 16u);
    EXPECT_EQ(result.actions[1].id, "rewrite-wav-riff");
    EXPECT_EQ(chunkIds(test_support::readAll(result.output.path)), (std::vector<std::string>{"fmt ", "data"}));

    // A sample larger than memory: its format chunk is read from its head.
    std::error_code ec;
    // Grows the sample sparsely to 64 GiB; if that fails, the remaining checks are skipped.
    std::filesystem::resize_file(sample, 64ull << 30, ec);
    if (ec)
        GTEST_SKIP() << "no sparse files here: " << ec.message();
    // Set before the same request is repaired again into the same output.
    request.overwrite = true;
    const RepairResult fromHuge = repairAudio(request);
    ASSERT_TRUE(fromHuge.status.ok) << fromHuge.status.message;
    EXPECT_TRUE(hasAction(fromHuge, "borrow-wav-fmt"));

    // ... or from far into it, behind a long chunk (left sparse) that comes first.
    const uint32_t junk = 3u << 30;
    ByteBuffer head = bytesOf("RIFF");
    // The RIFF size is left at 0, as an unfinished file would have it.
    appendLe32(head, 0);
    appendString(head, "WAVE");
    appendString(head, "junk");
    appendLe32(head, junk);
    const auto farSample = dir.write("far.wav", head);
    // The file is extended sparsely past the junk body, then fmt and data are appended, so the fmt
    // chunk starts at 20 bytes plus 3 GiB.
    std::filesystem::resize_file(farSample, head.size() + junk, ec);
    ASSERT_FALSE(ec) << ec.message();
    {
        std::ofstream out(farSample, std::ios::binary | std::ios::app);
        const ByteBuffer rest = concat({chunk("fmt ", fmtData()), chunk("data", pcm(8))});
        out.write(reinterpret_cast<const char*>(rest.data()), static_cast<std::streamsize>(rest.size()));
    }
    request.sample = makeSourceInfo(farSample.string());
    const RepairResult fromFar = repairAudio(request);
    ASSERT_TRUE(fromFar.status.ok) << fromFar.status.message;
    EXPECT_TRUE(hasAction(fromFar, "borrow-wav-fmt"));
}

TEST(WavRepair, StreamingDataSizeKeepsTheAudioToTheEnd)
{
    test_support::TempDir dir;
    // 1003 audio bytes after the header: 1000 whole 4-byte frames and 3 stray bytes.
    const ByteBuffer file = riff(concat({chunk("fmt ", fmtData(4)), chunk("data", pcm(1003), 0)}), 0);
    const RepairResult result = repairAudio(dir.write("zero.wav", file));
    ASSERT_TRUE(result.status.ok) << result.status.message;
    EXPECT_TRUE(hasFinding(result, "WAV data chunk size is stale; the audio to the end of the file can be kept"));
    // Bytes after a data chunk that declares 0 are kept as audio, not reported as a broken chunk
    // marker.
    EXPECT_FALSE(hasFinding(result, "invalid WAV chunk marker"));
    uint64_t amount = 0;
    ASSERT_TRUE(hasAction(result, "clamp-wav-data", &amount));
    // 1000 is the byte count of the 250 whole 4-byte frames in 1003 bytes (1003 rounded down to a
    // multiple of 4); the 3 stray bytes are dropped next.
    EXPECT_EQ(amount, 1000u);
    ASSERT_TRUE(hasAction(result, "drop-invalid-wav-tail", &amount));
    EXPECT_EQ(amount, 3u);
    const ByteBuffer out = test_support::readAll(result.output.path);
    EXPECT_EQ(chunkIds(out), (std::vector<std::string>{"fmt ", "data"}));
    // The data size sits at offset 40: 12 bytes of RIFF header, the 8-byte fmt header, the 16-byte
    // fmt body and the 4-byte "data" id.
    EXPECT_EQ(readLe32(out, 12 + 8 + 16 + 4), 1000u);
}

TEST(WavRepair, BytesAfterADeclaredDataChunkAreNotAudio)
{
    test_support::TempDir dir;
    // The data chunk declares 400 bytes that lie inside the file; what follows is no chunk.
    struct Case {
        const char* name;
        ByteBuffer after;
        const char* finding;
    };
    // 5000 zero bytes give the padding case, and 603 garbage bytes (an odd count) give the junk
    // case.
    const ByteBuffer zeros(5000, 0);
    for (const Case& c : {Case{"padding", zeros, "zero padding after the WAV data chunk is not audio and is left out"},
                          Case{"junk", garbage(603), "bytes after the WAV data chunk are not a chunk and are left out"}}) {
        const ByteBuffer file = concat({riff(concat({chunk("fmt ", fmtData(4)), chunk("data", pcm(400))})), c.after});
        const RepairResult result = repairAudio(dir.write(std::string(c.name) + ".wav", file));
        ASSERT_TRUE(result.status.ok) << c.name << ": " << result.status.message;
        const Finding* found = nullptr;
        ASSERT_TRUE(hasFinding(result, c.finding, &found)) << c.name;
        // The finding starts where the data chunk ends, that is, the file length minus the tail.
        EXPECT_EQ(found->offset, file.size() - c.after.size()) << c.name;
        EXPECT_EQ(found->length, c.after.size()) << c.name;
        // The declared data size fits inside the file, so nothing is clamped; only the tail is
        // dropped and data stays at 400.
        EXPECT_FALSE(hasAction(result, "clamp-wav-data")) << c.name;
        uint64_t amount = 0;
        ASSERT_TRUE(hasAction(result, "drop-invalid-wav-tail", &amount)) << c.name;
        EXPECT_EQ(amount, c.after.size()) << c.name;
        const ByteBuffer out = test_support::readAll(result.output.path);
        EXPECT_EQ(chunkIds(out), (std::vector<std::string>{"fmt ", "data"})) << c.name;
        EXPECT_EQ(readLe32(out, 12 + 8 + 16 + 4), 400u) << c.name;
    }
}

// Pads an ffmpeg-encoded WAV with zeros up to the next MiB boundary. Decoding must give the same
// length before and after repair, ffprobe's duration must agree, and the padding must be reported.
TEST(WavRepair, RecordingsPaddedToABlockPlayAsLongAsBefore)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    struct Case {
        const char* name;
        const char* args;
        double seconds;
    };
    for (const Case& c : {Case{"alaw", "-ar 8000 -ac 1 -c:a pcm_alaw -f wav", 3.55},
                          Case{"s16", "-ac 2 -c:a pcm_s16le -f wav", 8.0}}) {
        ByteBuffer padded = encodeTone(dir, std::string(c.name) + ".wav", c.args, c.seconds);
        ASSERT_FALSE(padded.empty()) << c.name;
        // (size / 1 MiB + 1) × 1 MiB always adds at least one byte. The A-law tone, about 28 KB of
        // audio, grows to 1 MiB.
        padded.resize((padded.size() / (1u << 20) + 1) * (1u << 20), 0);
        const auto input = dir.write(std::string(c.name) + "-padded.wav", padded);
        std::string errors;
        // The padded input already decodes at full length, so the repaired length is compared
        // against a known baseline.
        ASSERT_NEAR(decodedSeconds(input, &errors), c.seconds, 0.01) << c.name << ": " << errors;
        const RepairResult result = repairAudio(input);
        ASSERT_TRUE(result.status.ok) << c.name << ": " << result.status.message;
        EXPECT_NEAR(decodedSeconds(result.output.path, &errors), c.seconds, 0.01) << c.name << ": " << errors;
        const auto probe = test_support::run("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                                             test_support::quote(result.output.path));
        EXPECT_NEAR(std::stod(probe.output), c.seconds, 0.01) << c.name;
        EXPECT_TRUE(hasFinding(result, "zero padding after the WAV data chunk is not audio and is left out")) << c.name;
    }
}

// A 30 s tone cut in half must decode as 15 s, and a note must name the seconds missing against
// the declared length.
TEST(WavRepair, ACutRecordingNamesTheSecondsItLost)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    const ByteBuffer whole = encodeTone(dir, "long.wav", "-ar 8000 -ac 1 -c:a pcm_s16le -f wav", 30.0);
    ASSERT_FALSE(whole.empty());
    const ByteBuffer half(whole.begin(), whole.begin() + static_cast<long>(whole.size() / 2));
    const RepairResult result = repairAudio(dir.write("half.wav", half));
    ASSERT_TRUE(result.status.ok) << result.status.message;
    std::string errors;
    EXPECT_NEAR(decodedSeconds(result.output.path, &errors), 15.0, 0.01) << errors;
    EXPECT_NE(std::find(result.notes.begin(), result.notes.end(),
                        "the recording is shorter than its index said: 15 s of 30 s are missing"),
              result.notes.end());
}

// A format chunk left behind by a wiped header is trusted only when its block size is one sample
// per channel; one claiming a block far wider than that is not, and a sample is asked for.
TEST(WavRepair, SurvivingFormatChunkNeedsAMatchingBlockSize)
{
    test_support::TempDir dir;
    // Repeatable, varying bytes, so the audio after the fmt chunk is not a constant run.
    ByteBuffer audio(128 * 1024);
    for (size_t i = 0; i < audio.size(); ++i)
        audio[i] = static_cast<uint8_t>(i * 7 + i / 256);
    struct Case {
        const char* name;
        uint16_t blockAlign;
        bool rebuilt;
    };
    // Block align 4 matches 2 channels of 16 bits; 8 and 16384 do not and must not be trusted.
    for (const Case& c : {Case{"stereo 16-bit", 4, true}, Case{"oversized block", 16384, false},
                          Case{"block of two frames", 8, false}}) {
        // The file holds only a fmt chunk followed by raw audio, with no RIFF/WAVE header before
        // it.
        const auto input = dir.write("headerless.wav", concat({chunk("fmt ", fmtData(c.blockAlign)), audio}));
        const RepairResult result = analyzeAudio(input);
        EXPECT_EQ(hasFinding(result, "RIFF/WAVE header was not found; it can be rebuilt from the audio's format chunk"),
                  c.rebuilt)
            << c.name;
        // A sample is required exactly when the header cannot be rebuilt from the surviving fmt
        // chunk.
        EXPECT_EQ(result.sampleRequired, !c.rebuilt) << c.name;
    }
}

// Garbage gives status 74 with a header-not-found finding; a header with fmt but no data chunk
// gives status 75.
TEST(WavRepair, HeaderOrDataMissing)
{
    test_support::TempDir dir;
    const RepairResult noHeader = analyzeAudio(dir.write("x.wav", garbage(500)));
    EXPECT_EQ(noHeader.status.code, 74);
    EXPECT_TRUE(hasFinding(noHeader, "RIFF/WAVE header was not found"));
    const RepairResult noData = analyzeAudio(dir.write("y.wav", riff(chunk("fmt ", fmtData()))));
    EXPECT_EQ(noData.status.code, 75);
    EXPECT_EQ(noData.status.message, "WAV data chunk not found");
}

// Takes one ffmpeg tone, 3 s by the later checks, through three kinds of damage: sizes never
// written, a 60 % cut, and a fmt chunk removed and then supplied by a sample.
TEST(WavRepair, RealRecordingsCutUnfinishedOrHeaderless)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    const ByteBuffer intact = encodeTone(dir, "tone.wav", "-c:a pcm_s16le -f wav");
    ASSERT_FALSE(intact.empty());
    // The search starts at 12, past "RIFF", its size and "WAVE".
    const uint64_t dataAt = findBytes(intact, "data", 12);
    ASSERT_NE(dataAt, npos);

    // The recorder died: RIFF and data sizes were never written (0), or say "unknown".
    for (uint32_t declared : {0u, 0xFFFFFFFFu}) {
        ByteBuffer unfinished = intact;
        // The RIFF size is zeroed in both variants; only the data size differs, 0 or all ones.
        putLe32(unfinished, 4, 0);
        putLe32(unfinished, dataAt + 4, declared);
        const auto input = dir.write("unfinished-" + std::to_string(declared) + ".wav", unfinished);
        const RepairResult result = repairAudio(input);
        ASSERT_TRUE(result.status.ok) << result.status.message;
        std::string errors;
        EXPECT_NEAR(decodedSeconds(result.output.path, &errors), 3.0, 0.01) << errors;
    }

    // Cut at 60 %: the audio that exists is kept.
    const ByteBuffer cut(intact.begin(), intact.begin() + static_cast<long>(intact.size() * 6 / 10));
    const RepairResult cutResult = repairAudio(dir.write("cut.wav", cut));
    ASSERT_TRUE(cutResult.status.ok) << cutResult.status.message;
    // With -v error, ffprobe prints nothing when the repaired file parses cleanly.
    const auto probe = test_support::run("ffprobe -v error " + test_support::quote(cutResult.output.path));
    EXPECT_EQ(probe.output, "");
    // Expected seconds are the audio bytes after the 8-byte data header divided by 44100 frames
    // per second of 2 bytes each.
    const double expected = static_cast<double>(cut.size() - dataAt - 8) / (44100.0 * 2);
    std::string errors;
    EXPECT_NEAR(decodedSeconds(cutResult.output.path, &errors), expected, 0.01) << errors;

    // The format chunk is gone: a sample recording provides it.
    const uint64_t fmtAt = findBytes(intact, "fmt ", 12);
    // Keeps everything before fmt and then resumes after the fmt chunk's 8-byte header and body,
    // so the fmt chunk alone is cut out.
    ByteBuffer headerless(intact.begin(), intact.begin() + static_cast<long>(fmtAt));
    headerless.insert(headerless.end(), intact.begin() + static_cast<long>(fmtAt + 8 + readLe32(intact, fmtAt + 4)),
                      intact.end());
    const auto input = dir.write("headerless.wav", headerless);
    // The sample is a 0.5 s tone with the same settings; it is used by path, so the returned bytes
    // are ignored.
    encodeTone(dir, "sample.wav", "-c:a pcm_s16le -f wav", 0.5);
    RepairRequest request = test_support::requestFor(input);
    request.sample = makeSourceInfo((dir / "sample.wav").string());
    const RepairResult borrowed = repairAudio(request);
    ASSERT_TRUE(borrowed.status.ok) << borrowed.status.message;
    EXPECT_TRUE(borrowed.usedReference);
    EXPECT_NEAR(decodedSeconds(borrowed.output.path, &errors), 3.0, 0.01) << errors;
}

TEST(WavRepair, CutChunkAfterCompleteAudioIsNotTakenForAudio)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    // One second at 8 kHz: 8000 frames, then a LIST chunk; the copy was cut inside the LIST chunk.
    ByteBuffer whole = encodeTone(dir, "tone.wav", "-ar 8000 -ac 1 -c:a pcm_s16le -fflags +bitexact -f wav", 1.0);
    ASSERT_FALSE(whole.empty());
    ByteBuffer info = bytesOf("INFO");
    // LIST holds "INFO" and one ICMT subchunk, so a cut can land either in the LIST header or in
    // its body.
    appendBytes(info, chunk("ICMT", bytesOf("a field recording made at dawn")));
    const ByteBuffer list = chunk("LIST", info);
    whole = concat({whole, list});
    // The RIFF size is rewritten to cover the appended LIST, so the intact file is consistent
    // before the cut.
    putLe32(whole, 4, static_cast<uint32_t>(whole.size() - 8));
    const uint64_t listAt = whole.size() - list.size();

    struct Case {
        const char* name;
        uint64_t kept;           // bytes of the LIST chunk left in the cut copy
        uint64_t dropped;        // bytes the repair reports as cut away
        std::vector<std::string> ids;
    };
    // body: the cut is 20 bytes in, past LIST's 8-byte header, so LIST is kept clamped and the
    // rest of it counts as dropped. header: the cut is 6 bytes in, inside the header, so those 6
    // bytes are dropped and LIST is gone.
    for (const Case& c : {Case{"body", 20, list.size() - 20, {"fmt ", "LIST", "data"}},
                          Case{"header", 6, 6, {"fmt ", "data"}}}) {
        const ByteBuffer cut(whole.begin(), whole.begin() + static_cast<long>(listAt + c.kept));
        const auto input = dir.write(std::string("cut-") + c.name + ".wav", cut);
        const RepairResult result = repairAudio(input);
        ASSERT_TRUE(result.status.ok) << c.name << ": " << result.status.message;
        // The data chunk's size was right and is whole, so the bytes after it must not be treated
        // as more audio.
        EXPECT_FALSE(hasFinding(result, "WAV data chunk size is stale; the audio to the end of the file can be kept"))
            << c.name;
        EXPECT_FALSE(hasAction(result, "clamp-wav-data")) << c.name;
        uint64_t amount = 0;
        ASSERT_TRUE(hasAction(result, "drop-invalid-wav-tail", &amount)) << c.name;
        EXPECT_EQ(amount, c.dropped) << c.name;
        const ByteBuffer out = test_support::readAll(result.output.path);
        EXPECT_EQ(chunkIds(out), c.ids) << c.name;
        std::string errors;
        // All 8000 frames survive, so decoding gives exactly 1.0 s.
        EXPECT_DOUBLE_EQ(decodedSeconds(result.output.path, &errors), 1.0) << c.name << ": " << errors;
    }
    // The chunk cut after its header is reported where it starts and kept with what exists.
    const RepairResult analysed = analyzeAudio(dir / "cut-body.wav");
    const Finding* found = nullptr;
    ASSERT_TRUE(hasFinding(analysed, "WAV chunk size overruns file and can be clamped: LIST", &found));
    EXPECT_EQ(found->offset, listAt);
}

// Recordings cut anywhere, a sample frame split included: the data chunk keeps whole frames
// only, the sizes and the pad byte are right, and ffmpeg decodes every frame that was whole.
TEST(WavRepair, CutRecordingsKeepWholeSampleFrames)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    struct Case {
        const char* name;
        const char* args;
        uint64_t align;
        double rate;
        uint64_t intoFrame; // the cut falls this many bytes into a sample frame
    };
    // align is channels × bytes per sample: 2 × 2 = 4, 2 × 3 = 6 and 1 × 3 = 3. intoFrame is how
    // far into the next frame the cut lands; 0 puts it on a frame boundary.
    for (const Case& c : {Case{"16-bit stereo", "-ac 2 -c:a pcm_s16le", 4, 44100, 2},
                          Case{"24-bit stereo", "-ar 48000 -ac 2 -c:a pcm_s24le", 6, 48000, 5},
                          Case{"24-bit mono", "-ar 48000 -ac 1 -c:a pcm_s24le", 3, 48000, 1},
                          Case{"16-bit stereo between frames", "-ac 2 -c:a pcm_s16le", 4, 44100, 0}}) {
        const ByteBuffer whole = encodeTone(dir, "tone.wav", std::string(c.args) + " -fflags +bitexact -f wav");
        ASSERT_FALSE(whole.empty()) << c.name;
        // dataAt is the first audio byte, past the "data" id and its size.
        const uint64_t dataAt = findBytes(whole, "data", 12) + 8;
        // The block align is read from the fmt body at offset 12 to confirm that the encoder used
        // the frame size the case expects.
        ASSERT_EQ(readLe16(whole, findBytes(whole, "fmt ", 12) + 8 + 12), c.align) << c.name;
        // 60 % of the audio bytes, rounded down to whole frames. For example, 1000 audio bytes
        // with align 6 gives 600 / 6 = 100 frames.
        const uint64_t frames = (whole.size() - dataAt) * 6 / 10 / c.align;
        // The cut keeps the header, the whole frames and intoFrame bytes of one split frame.
        const ByteBuffer cut = sliceBytes(whole, 0, dataAt + frames * c.align + c.intoFrame);
        const RepairResult result = repairAudio(dir.write("cut.wav", cut));
        ASSERT_TRUE(result.status.ok) << c.name << ": " << result.status.message;
        uint64_t dropped = 0;
        EXPECT_TRUE(hasAction(result, "drop-invalid-wav-tail", &dropped)) << c.name;
        const ByteBuffer out = test_support::readAll(result.output.path);
        EXPECT_EQ(chunkIds(out).back(), "data") << c.name;
        const uint64_t outData = findBytes(out, "data", 12);
        // The data size counts whole frames only; the bytes of the split frame are dropped.
        EXPECT_EQ(readLe32(out, outData + 4), frames * c.align) << c.name;
        // The sizes declared before the cut, less the whole frames kept.
        EXPECT_EQ(dropped, readLe32(whole, dataAt - 4) - frames * c.align) << c.name;
        // An empty string means the player reported no problems with the file.
        EXPECT_EQ(test_support::playerComplaints(result.output.path), "") << c.name;
        std::string errors;
        EXPECT_NEAR(decodedSeconds(result.output.path, &errors), static_cast<double>(frames) / c.rate, 0.001)
            << c.name << ": " << errors;
    }
}

// Formats other than integer PCM carry a fact chunk counting the sample frames; a cut recording's
// count follows the whole frames kept, as exiftool reads it and ffmpeg decodes them.
TEST(WavRepair, FactChunkCountsTheFramesKept)
{
    REQUIRE_TOOL("ffmpeg");
    REQUIRE_TOOL("exiftool");
    test_support::TempDir dir;
    struct Case {
        const char* name;
        const char* args;
        uint64_t align;
        double rate;
    };
    // Float and A-law recordings carry a fact chunk, which the check below asserts before cutting.
    for (const Case& c : {Case{"32-bit float mono", "-ar 48000 -ac 1 -c:a pcm_f32le", 4, 48000},
                          Case{"32-bit float stereo", "-ar 48000 -ac 2 -c:a pcm_f32le", 8, 48000},
                          Case{"A-law stereo", "-ar 8000 -ac 2 -c:a pcm_alaw", 2, 8000}}) {
        const ByteBuffer whole = encodeTone(dir, "tone.wav", std::string(c.args) + " -fflags +bitexact -f wav", 5.0);
        ASSERT_FALSE(whole.empty()) << c.name;
        ASSERT_NE(findBytes(whole, "fact", 12), npos) << c.name;
        const uint64_t dataAt = findBytes(whole, "data", 12) + 8;
        // Half of the audio, rounded down to whole frames.
        const uint64_t frames = (whole.size() - dataAt) / 2 / c.align;
        // Cut one byte into the frame after the half.
        const ByteBuffer cut = sliceBytes(whole, 0, dataAt + frames * c.align + 1);
        const RepairResult result = repairAudio(dir.write("cut.wav", cut));
        ASSERT_TRUE(result.status.ok) << c.name << ": " << result.status.message;
        uint64_t amount = 0;
        // The fact action's amount is the new frame count, equal to the whole frames kept.
        EXPECT_TRUE(hasAction(result, "set-wav-fact-frames", &amount)) << c.name;
        EXPECT_EQ(amount, frames) << c.name;
        // With -s3, exiftool prints only the value followed by a newline.
        const auto samples = test_support::run("exiftool -s3 -NumberOfSamples " + test_support::quote(result.output.path));
        EXPECT_EQ(samples.output, std::to_string(frames) + "\n") << c.name;
        EXPECT_EQ(test_support::playerComplaints(result.output.path), "") << c.name;
        std::string errors;
        const double seconds = static_cast<double>(frames) / c.rate;
        // The tolerance is 2 % of the expected duration.
        EXPECT_NEAR(decodedSeconds(result.output.path, &errors), seconds, 0.02 * seconds) << c.name << ": " << errors;
    }
}

// A wiped header, either the 44-byte header or the whole first 4096 bytes, cannot be rebuilt
// alone: repair refuses with 74 and asks for a sample. With a sample of the same settings, the
// header is rebuilt and the audio is copied from a frame boundary past the damage. The last check
// zeroes only the first 12 bytes, where the surviving fmt chunk is enough.
TEST(WavRepair, LostHeaderIsRebuiltFromTheSamplesFormat)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    struct Case {
        const char* name;
        const char* args;
        uint64_t zeroed;
    };
    // A 44-byte header, and one of 78 bytes naming the encoder; the header alone zeroed, or the
    // whole first sector.
    const char* bare = "-ac 2 -c:a pcm_s16le -fflags +bitexact -f wav";
    const char* named = "-ac 2 -c:a pcm_s16le -f wav";
    for (const Case& c : {Case{"bare-header", bare, 44}, Case{"bare-sector", bare, 4096},
                          Case{"named-header", named, 44}, Case{"named-sector", named, 4096}}) {
        SCOPED_TRACE(c.name);
        const ByteBuffer intact = encodeTone(dir, std::string(c.name) + ".wav", c.args, 10.0);
        ASSERT_FALSE(intact.empty());
        const uint64_t dataAt = findBytes(intact, "data", 12) + 8;
        ByteBuffer damaged = intact;
        // Zeroes c.zeroed bytes from the start of the file.
        std::fill(damaged.begin(), damaged.begin() + static_cast<long>(c.zeroed), uint8_t{0});
        const auto input = dir.write(std::string(c.name) + "-zeroed.wav", damaged);

        // Without a sample the format cannot be known: refused, asking for one.
        const RepairResult refused = repairAudio(input);
        EXPECT_EQ(refused.status.code, 74);
        EXPECT_TRUE(refused.sampleRequired);
        // The verdict names the sample road, not "no recoverable data"; the analysis says the same.
        EXPECT_NE(refused.status.message.find("a healthy sample recorded with the same settings is needed"),
                  std::string::npos)
            << refused.status.message;
        const RepairResult analysis = analyzeAudio(input);
        EXPECT_TRUE(analysis.sampleRequired);
        EXPECT_EQ(analysis.status.message, refused.status.message);
        EXPECT_TRUE(hasFinding(refused, "WAV header is missing; a normal WAV sample recorded with the same sample "
                                        "rate, channels and sample format is needed to rebuild it"));
        EXPECT_FALSE(refused.outputWritten);

        // A short recording from the same recorder: same format, same header.
        const std::string sampleName = std::string(c.name) + "-sample.wav";
        ASSERT_FALSE(encodeTone(dir, sampleName, c.args, 1.0).empty());
        RepairRequest request = test_support::requestFor(input);
        request.sample = makeSourceInfo((dir / sampleName).string());
        const RepairResult result = repairAudio(request);
        ASSERT_TRUE(result.status.ok) << result.status.message;
        EXPECT_TRUE(result.usedReference);
        uint64_t start = 0;
        // The rebuild action's amount is the input offset where the kept audio starts.
        ASSERT_TRUE(hasAction(result, "rebuild-wav-header", &start));
        // Whole sample frames of the recording, from where the damage stopped.
        EXPECT_GE(start, std::max<uint64_t>(dataAt, c.zeroed));
        // start lies a multiple of 4 bytes (one 2-channel 16-bit frame) past dataAt, so the frames
        // stay aligned with the original.
        EXPECT_EQ((start - dataAt) % 4, 0u);
        const ByteBuffer out = test_support::readAll(result.output.path);
        ASSERT_EQ(chunkIds(out), (std::vector<std::string>{"fmt ", "data"}));
        // The rebuilt file uses the 44-byte layout, with the data size at offset 40.
        const uint64_t length = readLe32(out, 40);
        ASSERT_EQ(out.size(), 44 + length);
        // The output audio equals the original bytes from start onward.
        EXPECT_TRUE(std::equal(out.begin() + 44, out.end(), intact.begin() + static_cast<long>(start)));
        std::string errors;
        // The wider tolerance allows for the audio lost inside a zeroed 4096-byte sector.
        EXPECT_NEAR(decodedSeconds(result.output.path, &errors), 10.0, 0.03) << errors;
    }

    // Only "RIFF", its size and "WAVE" zeroed: the format chunk that is left tells the format.
    ByteBuffer intact = encodeTone(dir, "riff.wav", bare, 10.0);
    ASSERT_FALSE(intact.empty());
    // Zeroes only "RIFF", its size and "WAVE"; the fmt chunk behind them is intact.
    std::fill(intact.begin(), intact.begin() + 12, uint8_t{0});
    const RepairResult quick = repairAudio(dir.write("riff-zeroed.wav", intact));
    ASSERT_TRUE(quick.status.ok) << quick.status.message;
    // No sample is used: the format comes from the fmt chunk still in the file.
    EXPECT_FALSE(quick.usedReference);
    EXPECT_TRUE(hasAction(quick, "rebuild-wav-header"));
    std::string errors;
    EXPECT_NEAR(decodedSeconds(quick.output.path, &errors), 10.0, 0.001) << errors;
}

TEST(WavRepair, ChunksLeftWholeInAZeroedHeaderAreNotTakenAsAudio)
{
    REQUIRE_TOOL("ffmpeg");
    test_support::TempDir dir;
    struct Case {
        const char* name;
        const char* args;
        std::vector<std::pair<uint64_t, uint64_t>> zeroed; // [from, to) ranges
        bool withSample;
    };
    // A 44-byte header ("fmt " only) and one of 78 bytes (a LIST chunk naming the recording after
    // it); "RIFF....WAVE" and the data chunk header zeroed, or the format chunk too.
    const char* bare = "-ac 2 -c:a pcm_s16le -fflags +bitexact -f wav";
    const char* named = "-ac 2 -c:a pcm_s16le -metadata title='A tone of 10s' -f wav";
    // {0, 12} is "RIFF", its size and "WAVE"; {36, 44} is the data chunk header of the 44-byte
    // layout and {36, 40} only its id; {70, 78} is the data header after the LIST. list-left
    // zeroes from 0 to 36, fmt included, so it needs a sample.
    for (const Case& c : {Case{"fmt-left", bare, {{0, 12}, {36, 44}}, false},
                          Case{"fmt-id-of-data-zeroed", bare, {{0, 12}, {36, 40}}, false},
                          Case{"fmt-and-list-left", named, {{0, 12}, {70, 78}}, false},
                          Case{"list-left", named, {{0, 36}, {70, 78}}, true}}) {
        SCOPED_TRACE(c.name);
        const ByteBuffer intact = encodeTone(dir, std::string(c.name) + ".wav", c.args, 10.0);
        ASSERT_FALSE(intact.empty());
        const uint64_t dataAt = findBytes(intact, "data", 12) + 8;
        // The last zeroed range must start exactly at the data header, 8 bytes before the audio,
        // which ties the fixed offsets to the encoded layout.
        ASSERT_EQ(dataAt, c.zeroed.back().first + 8);
        ByteBuffer damaged = intact;
        for (const auto& [from, to] : c.zeroed)
            std::fill(damaged.begin() + static_cast<long>(from), damaged.begin() + static_cast<long>(to), uint8_t{0});
        RepairRequest request = test_support::requestFor(dir.write(std::string(c.name) + "-zeroed.wav", damaged));
        if (c.withSample) {
            const std::string sampleName = std::string(c.name) + "-sample.wav";
            ASSERT_FALSE(encodeTone(dir, sampleName, c.args, 1.0).empty());
            request.sample = makeSourceInfo((dir / sampleName).string());
        }
        const RepairResult result = repairAudio(request);
        ASSERT_TRUE(result.status.ok) << result.status.message;
        EXPECT_EQ(result.usedReference, c.withSample);
        // The audio is the recording's, byte for byte, from its first sample frame.
        const ByteBuffer out = test_support::readAll(result.output.path);
        ASSERT_EQ(chunkIds(out), (std::vector<std::string>{"fmt ", "data"}));
        // The output is a 44-byte header plus every byte from the first audio byte onward, so no
        // surviving chunk was counted as audio.
        ASSERT_EQ(out.size(), 44 + intact.size() - dataAt);
        EXPECT_TRUE(std::equal(out.begin() + 44, out.end(), intact.begin() + static_cast<long>(dataAt)));
        std::string errors;
        EXPECT_NEAR(decodedSeconds(result.output.path, &errors), 10.0, 0.001) << errors;
        const auto probed = test_support::run("ffprobe -v error -show_entries format=duration -of csv=p=0 " +
                                              test_support::quote(result.output.path));
        // ffprobe's duration must match 10 s to within 0.0001 s.
        EXPECT_NEAR(std::atof(probed.output.c_str()), 10.0, 0.0001) << probed.output;
    }
}
