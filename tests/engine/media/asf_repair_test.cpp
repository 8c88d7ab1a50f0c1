// ASF analysis and the three repairs (trim, packet rewrite, sample-based header), on synthetic
// files for exact numbers and on real WMV clips judged by ffmpeg.

#include "asf_fixtures.h"

using namespace data_repair;
using namespace asf_fixtures;
using namespace container_fixtures;
using test_support::TempDir;

namespace {

// Synthesises a small WMV clip with the WMV2 encoder in fixed 800-byte packets, so packet
// arithmetic in the real-clip tests can use a known packet size.
ByteBuffer wmvClip() { return clip("clip.wmv", "-c:v wmv2 -q:v 3 -packet_size 800 -f asf"); }
// Same encoder settings, other picture: a healthy sample from "the same camera".
ByteBuffer wmvSample()
{
    // A 2-second 160x120 test pattern at 25 fps: the same codec, quality and packet size as
    // wmvClip, so the two files should share a packet layout while carrying different pictures.
    return clip("sample.wmv", "-c:v wmv2 -q:v 3 -packet_size 800 -f asf", "testsrc2=d=2:s=160x120:r=25");
}

// Builds a repair request for the damaged input with the healthy sample attached as a source;
// Advanced mode is the default because the header-borrowing repairs in these tests run in that
// mode.
RepairRequest requestWithSample(const fs::path& input, const fs::path& sample, int32_t mode = Advanced)
{
    RepairRequest request = test_support::requestFor(input, mode);
    request.sample = makeSourceInfo(sample.string());
    return request;
}

// Offset of the first data packet in a healthy file, taken from the parsed layout with parsing
// started at byte 0.
uint64_t firstPacket(const ByteBuffer& asf) { return parseAsfLayout(asf, 0, nullptr, false).firstPacketOffset; }

} // namespace

// One synthetic file drives three paths: analysis of an intact file, a plain copy, and a trim of
// leading garbage; the output note follows the input's extension ("wmv" for clip.wmv, "asf" for
// prefixed.asf).
TEST(AsfRepair, IntactFileIsCopiedAndPrefixTrimmed)
{
    TempDir dir;
    const ByteBuffer asf = SyntheticAsf{}.build();
    const auto path = dir.write("clip.wmv", asf);
    const RepairResult analysis = analyzeAsf(test_support::requestFor(path, Analyze), asf);
    EXPECT_TRUE(analysis.status.ok);
    EXPECT_TRUE(analysis.findings.empty());
    // An intact file with no findings still reports 0.82, not full confidence, for both analysis
    // and copy.
    EXPECT_DOUBLE_EQ(analysis.confidence, 0.82);
    EXPECT_EQ(analysis.format, "wmv");

    const RepairResult copy = repairAsf(test_support::requestFor(path), asf);
    ASSERT_TRUE(copy.outputWritten);
    EXPECT_TRUE(copy.actions.empty());
    EXPECT_EQ(readAll(copy.output.path), asf);
    EXPECT_EQ(copy.output.note, "wmv");
    EXPECT_DOUBLE_EQ(copy.confidence, 0.82);

    // 100 garbage bytes ahead of the header GUID: the finding and the trim action both report 100,
    // and the trimmed output equals the original byte for byte.
    const ByteBuffer prefixed = concat({garbage(100), asf});
    const auto prefixedPath = dir.write("prefixed.asf", prefixed);
    const RepairResult trimmed = repairAsf(test_support::requestFor(prefixedPath), prefixed);
    ASSERT_EQ(trimmed.findings.size(), 1u);
    EXPECT_EQ(trimmed.findings[0].message, "garbage bytes before ASF header GUID");
    EXPECT_EQ(trimmed.findings[0].category, HeaderDamaged);
    EXPECT_EQ(trimmed.findings[0].length, 100u);
    ASSERT_EQ(trimmed.actions.size(), 1u);
    EXPECT_EQ(trimmed.actions[0].id, "trim-asf-prefix");
    EXPECT_EQ(trimmed.actions[0].amount, 100u);
    EXPECT_EQ(readAll(trimmed.output.path), asf);
    EXPECT_EQ(trimmed.output.note, "asf");

    RepairRequest blocked = test_support::requestFor(prefixedPath);
    // The output directory sits under a regular file, so it cannot be created and writing must
    // fail with kVideoAsfWrite.
    blocked.outputDirectory = (dir.write("not-a-folder", std::string("x")) / "sub").string();
    const RepairResult failed = repairAsf(blocked, prefixed);
    EXPECT_EQ(failed.status.code, kVideoAsfWrite);
    EXPECT_FALSE(failed.outputWritten);
    ASSERT_NE(actionWith(failed, "trim-asf-prefix"), nullptr); // what was done so far stays reported
}

TEST(AsfRepair, CutFileKeepsWholePacketsWithRecomputedFields)
{
    TempDir dir;
    const SyntheticAsf asf;
    // Cuts 30 bytes into packet 7, so 7 whole packets (0 to 6) survive out of the 10 the data
    // object declares.
    const ByteBuffer cut = head(asf.build(), asf.packetOffsets()[7] + 30);
    const auto path = dir.write("cut.asf", cut);
    const RepairResult analysis = analyzeAsf(test_support::requestFor(path, Analyze), cut);
    const Finding* object = findingWith(analysis, "ASF object size is invalid or truncated");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->offset, asf.dataObjectOffset());
    // The declared data object size stays 50 header bytes plus 10 packets, although far fewer
    // bytes remain after the cut.
    EXPECT_EQ(object->length, 50 + 10 * kPacketSize);
    const Finding* packets = findingWith(analysis, "ASF fixed-size data packets are missing or misaligned");
    ASSERT_NE(packets, nullptr);
    EXPECT_EQ(packets->length, 0u);
    EXPECT_EQ(findingWith(analysis, "ASF packet boundaries can be resynchronized after deleted bytes"), nullptr);

    const RepairResult repaired = repairAsf(test_support::requestFor(path), cut);
    ASSERT_TRUE(repaired.outputWritten);
    const ByteBuffer out = readAll(repaired.output.path);
    // Output is the header plus exactly 7 packets; the 30-byte partial packet is dropped.
    EXPECT_EQ(out.size(), asf.firstPacketOffset() + 7 * kPacketSize);
    // The packet count in file properties (30 + 56) and the data object's packet count (+40) are
    // both rewritten to 7, and the data object size becomes 7 packets plus its 50-byte header.
    EXPECT_EQ(readLe64(out, 30 + 56), 7u);
    EXPECT_EQ(readLe64(out, asf.dataObjectOffset() + 40), 7u);
    EXPECT_EQ(readLe64(out, asf.dataObjectOffset() + 16), 7 * kPacketSize + 50);
    // The file-size field in file properties (30 + 40) must match the new output length.
    EXPECT_EQ(readLe64(out, 30 + 40), out.size());
    EXPECT_EQ(actionWith(repaired, "rewrite-asf-object-sizes")->amount, 7u);
    EXPECT_DOUBLE_EQ(repaired.confidence, 0.88);
    ASSERT_EQ(repaired.notes.size(), 2u);
    // The packets kept reach 0.7 s of the play duration the file properties give.
    EXPECT_EQ(repaired.notes[1].rfind("the recording is shorter than its index said: ", 0), 0u) << repaired.notes[1];
}

TEST(AsfRepair, DeletedRunIsResynchronised)
{
    TempDir dir;
    const SyntheticAsf asf;
    const ByteBuffer bytes = asf.build();
    const uint64_t k = asf.packetOffsets()[4];
    // Removes bytes 50 to 79 of packet 4, leaving it 30 bytes short; the resync drops that short
    // remnant (kPacketSize - 30 bytes) and keeps 9 of the 10 packets.
    const ByteBuffer damaged = concat({head(bytes, k + 50), tail(bytes, k + 80)});
    const auto path = dir.write("deleted.asf", damaged);
    const RepairResult repaired = repairAsf(test_support::requestFor(path), damaged);
    ASSERT_NE(findingWith(repaired, "ASF packet boundaries can be resynchronized after deleted bytes"), nullptr);
    ASSERT_TRUE(repaired.outputWritten);
    EXPECT_EQ(actionWith(repaired, "resynchronize-asf-packets")->amount, kPacketSize - 30);
    EXPECT_EQ(actionWith(repaired, "rewrite-asf-object-sizes")->amount, 9u);
    // Resynchronised repair reports 0.94, higher than the 0.88 of a plain cut.
    EXPECT_DOUBLE_EQ(repaired.confidence, 0.94);
}

TEST(AsfRepair, TrimNeverCutsTheDataObject)
{
    TempDir dir;
    // Variable packet sizes: no usable packet layout, so the trim road runs on a cut file.
    ByteBuffer bytes = SyntheticAsf{}.build();
    // Sets the maximum packet size field (file properties + 96) to 4096, so it no longer matches
    // the minimum and packets are treated as variable-sized.
    putLe32(bytes, 30 + 96, 4096);
    // 300 bytes cut from the end land inside the data object; the trim must leave it whole, so the
    // output equals the cut input and no tail trim is reported.
    const ByteBuffer cut = head(bytes, bytes.size() - 300);
    const auto path = dir.write("variable.asf", cut);
    const RepairResult repaired = repairAsf(test_support::requestFor(path), cut);
    ASSERT_TRUE(repaired.outputWritten);
    EXPECT_EQ(readAll(repaired.output.path), cut);
    EXPECT_EQ(actionWith(repaired, "trim-asf-tail"), nullptr);

    // A partial object after a whole data object is trimmed.
    ByteBuffer withIndex = concat({SyntheticAsf{}.build(), kHeaderGuid});
    appendLe64(withIndex, 500);
    withIndex.resize(withIndex.size() + 40, 0);
    const auto indexPath = dir.write("index.asf", withIndex);
    const RepairResult trimmed = repairAsf(test_support::requestFor(indexPath), withIndex);
    ASSERT_TRUE(trimmed.outputWritten);
    EXPECT_EQ(readAll(trimmed.output.path), SyntheticAsf{}.build());
    EXPECT_EQ(actionWith(trimmed, "trim-asf-tail")->amount, 64u);
}

TEST(AsfRepair, MissingHeaderNeedsACompatibleSample)
{
    TempDir dir;
    const SyntheticAsf asf;
    const ByteBuffer healthy = asf.build();
    // The header and part of the first packet are gone.
    const ByteBuffer damaged = tail(healthy, asf.firstPacketOffset() + 70);
    const auto path = dir.write("headless.wmv", damaged);
    const auto sample = dir.write("sample.wmv", healthy);

    struct Case {
        const char* name;
        ByteBuffer sample;
        const char* message;
    };
    SyntheticAsf unusable;
    // Its packets start with different error-correction bytes from the damaged file's, so its
    // packet signature cannot match.
    unusable.errorCorrection = {0x81, 0x00};
    // Damaged data that starts exactly on a packet boundary, with no partial packet ahead of it.
    const ByteBuffer aligned = tail(healthy, asf.firstPacketOffset());
    const Case cases[] = {
        {"no sample", {}, "ASF header not found; a compatible normal sample is required"},
        {"sample without layout", garbage(500), "normal sample does not contain a usable ASF header and packet layout"},
        {"sample with other signature", unusable.build(), "damaged file does not contain a compatible run of ASF packets for this sample"},
    };
    // Each case fails the same way: kVideoAsfNotFound, sampleRequired set, confidence 0.2, one
    // Error finding and nothing written; only the message tells the cases apart.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RepairRequest request = test_support::requestFor(path);
        if (!c.sample.empty())
            request.sample = makeSourceInfo(dir.write("candidate.wmv", c.sample).string());
        const RepairResult repaired = repairAsf(request, damaged);
        EXPECT_EQ(repaired.status.code, kVideoAsfNotFound);
        EXPECT_EQ(repaired.status.message, c.message);
        EXPECT_TRUE(repaired.sampleRequired);
        EXPECT_DOUBLE_EQ(repaired.confidence, 0.2);
        ASSERT_EQ(repaired.findings.size(), 1u);
        EXPECT_EQ(repaired.findings[0].severity, Error);
        EXPECT_FALSE(repaired.outputWritten);
    }

    // Packets that start right where the borrowed header ends need no resynchronisation: that
    // is not taken as proof that the sample fits.
    const auto alignedPath = dir.write("aligned.wmv", aligned);
    // Even with a healthy sample, this aligned input is rejected with the incompatible-run
    // message.
    const RepairResult alignedResult = analyzeAsf(requestWithSample(alignedPath, sample, Analyze), aligned);
    EXPECT_EQ(alignedResult.status.message, "damaged file does not contain a compatible run of ASF packets for this sample");

    // Analysis with a usable sample turns the missing header into a Warning at 0.55 confidence and
    // clears sampleRequired, but writes nothing.
    const RepairResult analysis = analyzeAsf(requestWithSample(path, sample, Analyze), damaged);
    ASSERT_TRUE(analysis.status.ok) << analysis.status.message;
    ASSERT_EQ(analysis.findings.size(), 1u);
    EXPECT_EQ(analysis.findings[0].message, "ASF header GUID was not found");
    EXPECT_EQ(analysis.findings[0].severity, Warning);
    EXPECT_FALSE(analysis.sampleRequired);
    EXPECT_DOUBLE_EQ(analysis.confidence, 0.55);
    EXPECT_FALSE(analysis.outputWritten);

    const RepairResult repaired = repairAsf(requestWithSample(path, sample), damaged);
    ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
    EXPECT_TRUE(repaired.usedReference);
    EXPECT_DOUBLE_EQ(repaired.confidence, 0.86);
    // The borrowed header is the sample's first firstPacketOffset bytes; the 70-byte-short packet
    // 0 (kPacketSize - 70 bytes) is discarded by resync, leaving 9 packets.
    EXPECT_EQ(actionWith(repaired, "borrow-compatible-asf-header")->amount, asf.firstPacketOffset());
    EXPECT_EQ(actionWith(repaired, "resynchronize-asf-packets")->amount, kPacketSize - 70);
    EXPECT_EQ(actionWith(repaired, "rewrite-asf-object-sizes")->amount, 9u);
    const ByteBuffer out = readAll(repaired.output.path);
    // Expected output: the sample's header followed by packets 1 to 9, with file size, packet
    // count, the two duration fields at +64 and +72, and the data object's size and packet count
    // rewritten for 9 packets.
    EXPECT_EQ(out, [&] {
        ByteBuffer expected = concat({head(healthy, asf.firstPacketOffset()), tail(healthy, asf.packetOffsets()[1])});
        putLe64(expected, 30 + 40, expected.size());
        putLe64(expected, 30 + 56, 9);
        putLe64(expected, 30 + 64, (1000 + 3100) * 10000ull);
        putLe64(expected, 30 + 72, 1000 * 10000ull);
        putLe64(expected, asf.dataObjectOffset() + 16, 9 * kPacketSize + 50);
        putLe64(expected, asf.dataObjectOffset() + 40, 9);
        return expected;
    }());

    ByteBuffer joined;
    AsfLayout layout;
    std::string message = "untouched";
    // The lower-level join yields the same bytes as the full repair, and on success it leaves the
    // message untouched.
    ASSERT_TRUE(joinAsfSampleHeader(damaged, healthy, &joined, &layout, &message));
    EXPECT_EQ(joined, out);
    EXPECT_EQ(message, "untouched");
    EXPECT_EQ(layout.firstPacketOffset, asf.firstPacketOffset());
    // The first packet run is located in the borrowed header plus damaged bytes: packet 1 sits
    // kPacketSize - 70 bytes after the header, past the short remnant of packet 0.
    EXPECT_EQ(layout.packetRuns.front().offset, asf.firstPacketOffset() + kPacketSize - 70);
}

TEST(AsfRepair, RealWmvDamageRepairsPlay)
{
    REQUIRE_TOOL("ffmpeg");
    const ByteBuffer wmv = wmvClip();
    ASSERT_FALSE(wmv.empty());
    const AsfLayout healthy = parseAsfLayout(wmv, 0, nullptr, false);
    ASSERT_TRUE(healthy.valid);
    ASSERT_GT(healthy.packetCount, 20u);
    const uint64_t first = healthy.firstPacketOffset;
    const uint64_t ps = healthy.packetSize;
    // Offset of a packet boundary halfway through the data, where each mid-stream damage case is
    // placed.
    const uint64_t middle = first + (healthy.packetCount / 2) * ps;

    struct Case {
        const char* name;
        ByteBuffer damaged;
        int minFrames;
    };
    // Each case pairs a damage with the fewest frames ffmpeg must decode from the repair: a third
    // of a packet cut, half a packet deleted, or 77 bytes inserted.
    const Case cases[] = {
        {"prefix garbage", concat({garbage(333), wmv}), 50},
        {"cut inside the packets", head(wmv, middle + ps / 3), 20},
        {"bytes deleted mid-stream", concat({head(wmv, middle + 100), tail(wmv, middle + 100 + ps / 2)}), 40},
        {"bytes inserted mid-stream", concat({head(wmv, middle), garbage(77), tail(wmv, middle)}), 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto path = dir.write("camera.wmv", c.damaged);
        const RepairResult repaired = repairAsf(test_support::requestFor(path), c.damaged);
        ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
        EXPECT_FALSE(repaired.findings.empty());
        const int frames = decodedFrames(repaired.output.path);
        EXPECT_GE(frames, c.minFrames);
        // ffprobe at error level must print nothing for the repaired file.
        EXPECT_EQ(test_support::run("ffprobe -v error " + test_support::quote(repaired.output.path)).output, "");
    }
}

TEST(AsfRepair, RealWmvWithoutHeaderIsRebuiltFromASampleOfTheSameCamera)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    const ByteBuffer wmv = wmvClip();
    const ByteBuffer sampleBytes = wmvSample();
    ASSERT_FALSE(sampleBytes.empty());
    // The camera lost the first part of the file: the header and half of the first packet.
    const uint64_t first = firstPacket(wmv);
    // Cuts 400 bytes into the first packet, which is half of one 800-byte packet.
    const ByteBuffer damaged = tail(wmv, first + 400);
    const auto path = dir.write("headless.wmv", damaged);
    const auto sample = dir.write("normal.wmv", sampleBytes);
    const RepairResult repaired = repairAsf(requestWithSample(path, sample), damaged);
    ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
    EXPECT_TRUE(repaired.usedReference);
    EXPECT_GE(decodedFrames(repaired.output.path), 40);
    EXPECT_EQ(test_support::run("ffprobe -v error " + test_support::quote(repaired.output.path)).output, "");
}

TEST(AsfRepair, RewriteNeedsNoMemoryBeyondTheInput)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer reserves more address space than the limit allows";
#else
    TempDir dir;
    SyntheticAsf asf;
    // About 48 MiB of packets, large enough that a second in-memory copy would exceed the 16 MiB
    // headroom.
    asf.packets = (48u << 20) / kPacketSize;
    // Declaring 5 more packets than exist makes the counts disagree, which sends the repair down
    // the header-rewrite path rather than a copy.
    asf.declaredPackets = asf.packets + 5; // packets missing: the rewrite road
    const auto path = dir.write("big.asf", asf.build());
    std::string error;
    const ByteBuffer bytes = readFile(path, &error);
    // The child may grow by 16 MiB, too little for a copy of the output: the packets go from the
    // input file and only the header is new.
    const int code = exitCodeWithMemoryHeadroom(16u << 20, [&] {
        const RepairResult result = repairAsf(test_support::requestFor(path), bytes);
        // The child exits 0 only if output was written and the header rewrite was among the
        // actions.
        return result.outputWritten && test_support::hasAction(result, "rewrite-asf-object-sizes") ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    // The same repair written wholly from memory (a copy is not the buffer read for the file).
    const ByteBuffer copy = bytes;
    RepairRequest fromMemory = test_support::requestFor(path);
    fromMemory.outputDirectory = (dir / "memory").string();
    ASSERT_TRUE(repairAsf(fromMemory, copy).outputWritten);
    // Both runs name their output big_repaired.asf, one in the input's folder and one in memory/;
    // the streamed and the in-memory repair must produce identical bytes.
    EXPECT_EQ(test_support::readAll(dir / "big_repaired.asf"), test_support::readAll(dir / "memory" / "big_repaired.asf"));
#endif
}

namespace {

// Seconds of audio a full decode delivers at 8 kHz mono (ffmpeg's complaints about a cut input
// are tolerated; `clean` tells whether it made none).
double wmaSeconds(const fs::path& file, bool* clean = nullptr)
{
    // Decodes to 8 kHz mono signed 16-bit raw, i.e. 16000 bytes per second, so 32000 bytes of raw
    // output means 2.0 s.
    const fs::path raw = file.string() + ".raw";
    const auto decode = test_support::run("ffmpeg -v error -y -i " + test_support::quote(file) +
                                          " -f s16le -ac 1 -ar 8000 " + test_support::quote(raw));
    if (clean != nullptr)
        *clean = decode.exitCode == 0 && decode.output.empty();
    std::error_code ec;
    const auto bytes = fs::file_size(raw, ec);
    // The raw file is removed whichever way the decode went.
    fs::remove(raw, ec);
    return ec ? -1 : static_cast<double>(bytes) / 16000.0;
}

} // namespace

TEST(AsfRepair, CutWmaKeepsEveryPayloadThatPlays)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    // A 3.55 s 440 Hz tone at 44.1 kHz in WMA v2 at 128 kbit/s with the default ASF muxer
    // settings.
    const ByteBuffer wma = clip("tone.wma", "-c:a wmav2 -b:a 128k -f asf", "sine=frequency=440:sample_rate=44100:d=3.55");
    ASSERT_FALSE(wma.empty());
    for (const int percent : {10, 33, 66, 99}) {
        SCOPED_TRACE(percent);
        // Cuts the file to 10, 33, 66 and 99 percent of its size; for example, a 10000-byte file
        // cut at 33 percent keeps 3300 bytes.
        const ByteBuffer cut = head(wma, wma.size() * static_cast<uint64_t>(percent) / 100);
        const auto input = dir.write("cut-" + std::to_string(percent) + ".wma", cut);
        // Seconds ffmpeg already recovers from the cut file; the repair must yield at least this
        // much audio.
        const double before = wmaSeconds(input);
        ASSERT_GT(before, 0.0);
        const RepairResult repaired = repairAsf(test_support::requestFor(input), cut);
        ASSERT_TRUE(repaired.status.ok) << repaired.status.message;
        ASSERT_TRUE(repaired.outputWritten);
        bool clean = false;
        EXPECT_GE(wmaSeconds(repaired.output.path, &clean), before);
        EXPECT_TRUE(clean);
        const auto probe = test_support::run("ffprobe -v error " + test_support::quote(repaired.output.path));
        EXPECT_EQ(probe.output, "");
        const ByteBuffer out = readAll(repaired.output.path);
        const AsfLayout layout = parseAsfLayout(out, 0, nullptr, false);
        ASSERT_TRUE(layout.valid);
        // The output must be self-consistent: packet count equal to the declared count, file
        // length exactly the header plus whole packets, and file-properties size and count fields
        // matching.
        EXPECT_EQ(layout.packetCount, layout.declaredPacketCount);
        EXPECT_EQ(out.size(), layout.firstPacketOffset + layout.packetCount * layout.packetSize);
        EXPECT_EQ(readLe64(out, layout.filePropertiesOffset + 40), out.size());
        EXPECT_EQ(readLe64(out, layout.filePropertiesOffset + 56), layout.packetCount);
        // The shorter-recording note is required only for cuts up to 66 percent.
        if (percent <= 66) {
            EXPECT_NE(std::find_if(repaired.notes.begin(), repaired.notes.end(),
                                   [](const std::string& note) {
                                       return note.rfind("the recording is shorter than its index said: ", 0) == 0;
                                   }),
                      repaired.notes.end());
        }
    }
}

namespace {

// A Simple Index object (one entry per second, each naming packet 0) appended after the data
// object, as Windows Media encoders write it.
ByteBuffer withSimpleIndex(const ByteBuffer& asf, uint32_t entries)
{
    ByteBuffer index = {0x90, 0x08, 0x00, 0x33, 0xB1, 0xE5, 0xCF, 0x11,
                        0x89, 0xF4, 0x00, 0xA0, 0xC9, 0x03, 0x49, 0xCB};
    // Object size is 56 fixed bytes (GUID 16, size 8, file id 16, interval 8, max packet count 4,
    // entry count 4) plus 6 bytes per entry; for 3 entries, 56 + 18 = 74.
    appendLe64(index, 56 + 6ull * entries);
    index.insert(index.end(), 16, 0xF1); // file id
    appendLe64(index, 10000000);          // entry time interval: 1 s
    appendLe32(index, 1);                 // maximum packet count
    appendLe32(index, entries);
    // Each entry is a 4-byte packet number (0) and a 2-byte packet count (1).
    for (uint32_t k = 0; k < entries; ++k) {
        appendLe32(index, 0);
        appendLe16(index, 1);
    }
    return concat({asf, index});
}

} // namespace

// Windows Media audio in shapes the default muxer settings do not make: both codec versions, mono
// and stereo, low bitrates, 22 to 48 kHz, packets from 512 bytes to 64 KB (each holding several
// payloads and padding), and a Simple Index after the data. Cut anywhere (in the middle, inside
// the last packet, inside the index), the repair keeps at least what a remux of the cut file
// keeps, and plays cleanly.
TEST(AsfRepair, CutWmaOfEveryShapeKeepsAtLeastWhatARemuxKeeps)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    struct Shape {
        const char* name;
        const char* options;
        bool simpleIndex;
    };
    const Shape shapes[] = {
        {"wmav2 stereo 128k", "-c:a wmav2 -ac 2 -b:a 128k", false},
        {"wmav1 mono 32k", "-c:a wmav1 -ac 1 -b:a 32k", false},
        {"wmav2 mono 24k in 8 KB packets", "-c:a wmav2 -ac 1 -b:a 24k -packet_size 8192", false},
        {"wmav1 stereo 64k in 16 KB packets", "-c:a wmav1 -ac 2 -b:a 64k -packet_size 16000", false},
        {"wmav2 stereo 48k in 512-byte packets", "-c:a wmav2 -ac 2 -b:a 48k -packet_size 512", false},
        {"wmav2 mono 32k at 44.1 kHz in 4 KB packets", "-c:a wmav2 -ac 1 -ar 44100 -b:a 32k -packet_size 4096", false},
        {"wmav2 stereo 192k at 48 kHz in 64 KB packets", "-c:a wmav2 -ac 2 -ar 48000 -b:a 192k -packet_size 65536", false},
        {"wmav2 mono 32k with a simple index", "-c:a wmav2 -ac 1 -b:a 32k -packet_size 2048", true},
        {"wmav1 stereo 48k with a simple index", "-c:a wmav1 -ac 2 -b:a 48k", true},
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        ByteBuffer wma = clip(std::string(shape.name) + ".wma", std::string(shape.options) + " -f asf",
                              "sine=frequency=440:sample_rate=22050:d=2.51");
        ASSERT_FALSE(wma.empty());
        const AsfLayout healthy = parseAsfLayout(wma, 0, nullptr, false);
        ASSERT_TRUE(healthy.valid);
        // End of the data packets, computed before any index is appended, so the last-packet cuts
        // are measured from the data and not from the file's end.
        const uint64_t dataEnd = healthy.firstPacketOffset + healthy.packetCount * healthy.packetSize;
        if (shape.simpleIndex)
            wma = withSimpleIndex(wma, 3);
        std::vector<std::pair<std::string, uint64_t>> cuts;
        for (const int percent : {25, 50, 66, 90})
            cuts.emplace_back(std::to_string(percent) + " %", wma.size() * static_cast<uint64_t>(percent) / 100);
        cuts.emplace_back("inside the last packet", dataEnd - healthy.packetSize / 3);
        cuts.emplace_back("just before the data ends", dataEnd - 1);
        if (shape.simpleIndex)
            cuts.emplace_back("inside the simple index", dataEnd + 30);
        for (const auto& [where, size] : cuts) {
            SCOPED_TRACE(where);
            const ByteBuffer cut = head(wma, size);
            const auto input = dir.write("cut.wma", cut);
            const auto remux = dir / "remux.wma";
            // A stream-copy remux of the cut file sets the baseline duration that the repair must
            // meet.
            ASSERT_EQ(test_support::run("ffmpeg -v quiet -y -i " + test_support::quote(input) + " -c copy " +
                                        test_support::quote(remux)).exitCode, 0);
            const double kept = wmaSeconds(remux);
            ASSERT_GT(kept, 0.0);
            const RepairResult repaired = repairAsf(test_support::requestFor(input), cut);
            ASSERT_TRUE(repaired.outputWritten) << repaired.status.message;
            bool clean = false;
            EXPECT_GE(wmaSeconds(repaired.output.path, &clean), kept);
            EXPECT_TRUE(clean);
            EXPECT_EQ(test_support::run("ffprobe -v error " + test_support::quote(repaired.output.path)).output, "");
            // Every cut reuses the same input name, so the repaired file is removed before the
            // next round.
            fs::remove(repaired.output.path);
        }
    }
}
