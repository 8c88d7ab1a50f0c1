#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "media/mp4_video.h"
#include "media/video_containers.h"
#include "media/video_repairer.h"
#include "mp4_fixtures.h"
#include "test_support.h"

using namespace data_repair;
using namespace mp4_fixtures;
using test_support::TempDir;

namespace {

RepairResult analyzeBytes(const ByteBuffer& bytes, const std::string& sample = "") {
    TempDir dir;
    auto request = test_support::requestFor(dir.write("clip.mp4", bytes), Analyze);
    if (!sample.empty()) request.sample = makeSourceInfo(sample);
    return VideoRepairer().analyze(request, nullptr);
}

std::vector<std::string> messages(const RepairResult& r) {
    std::vector<std::string> out;
    for (const auto& f : r.findings) out.push_back(f.message);
    return out;
}

} // namespace

TEST(Mp4AnalysisTest, HealthyFileHasNoFinding) {
    const RepairResult r = analyzeBytes(concat({ftyp(), box("moov", {}), box("mdat", ByteBuffer(16, 1))}));
    EXPECT_TRUE(r.status.ok);
    EXPECT_TRUE(r.findings.empty());
    EXPECT_DOUBLE_EQ(r.confidence, 1.0);
}

TEST(Mp4AnalysisTest, MissingMdatAndPrefixOffsets) {
    const ByteBuffer file = concat({ftyp(), box("moov", ByteBuffer(8, 0))});
    RepairResult r = analyzeBytes(file);
    EXPECT_EQ(r.status.code, kVideoNoPayload);
    EXPECT_EQ(r.status.message, "video media payload was not found");
    ASSERT_EQ(r.findings.size(), 1u);
    EXPECT_EQ(r.findings[0].message, "MP4/MOV mdat media payload atom was not found");
    EXPECT_EQ(r.findings[0].severity, Error);
    EXPECT_FALSE(r.findings[0].repairable);
    EXPECT_DOUBLE_EQ(r.confidence, 0.7);

    // Three bytes of garbage, then an mdat that overran the file: offsets count from the ftyp.
    const ByteBuffer cut = concat({{1, 2, 3}, ftyp(), box("moov", {}), {0, 0, 1, 0}, bytesOf("mdat"), ByteBuffer(40, 0)});
    r = analyzeBytes(cut);
    ASSERT_EQ(r.findings.size(), 2u);
    EXPECT_EQ(r.findings[0].message, "garbage bytes before MP4/MOV ftyp atom");
    EXPECT_EQ(r.findings[0].category, HeaderDamaged);
    EXPECT_EQ(r.findings[0].length, 3u);
    EXPECT_EQ(r.findings[1].message, "top-level atom size overran file and can be clamped: mdat");
    EXPECT_EQ(r.findings[1].offset, ftyp().size() + 8);
    EXPECT_EQ(r.findings[1].length, 48u);
}

TEST(Mp4AnalysisTest, MoovInsideOversizedMdat) {
    const ByteBuffer moov = box("moov", box("mvhd", ByteBuffer(100, 0)));
    ByteBuffer file = concat({ftyp(), {0, 0x10, 0, 0}, bytesOf("mdat"), ByteBuffer(64, 7), moov});
    const RepairResult r = analyzeBytes(file);
    EXPECT_EQ(messages(r), (std::vector<std::string>{"moov atom was found inside an over-sized mdat range",
                                                     "top-level atom size overran file and can be clamped: mdat",
                                                     "moov atom is after mdat and can be moved for fast-start playback"}));
    EXPECT_EQ(r.findings[0].offset, ftyp().size() + 8 + 64);
    EXPECT_DOUBLE_EQ(r.findings[0].confidence, 0.86);
    EXPECT_EQ(r.findings[2].severity, Info);
}

TEST(Mp4AnalysisTest, MissingMoovAsksForSample) {
    const ByteBuffer file = concat({box("free", {}), box("mdat", ByteBuffer(16, 1))});
    RepairResult r = analyzeBytes(file);
    EXPECT_EQ(messages(r), (std::vector<std::string>{"MP4/MOV ftyp atom is missing or not at a valid boundary",
                                                     "MP4/MOV moov metadata atom was not found"}));
    EXPECT_FALSE(r.findings[1].repairable);
    EXPECT_TRUE(r.sampleRequired);
    r = analyzeBytes(file, "/nonexistent/sample.mp4");
    EXPECT_TRUE(r.findings[1].repairable);
    EXPECT_FALSE(r.sampleRequired);
}

TEST(Mp4AnalysisTest, DamagedBytesBetweenBoxesAreSteppedOver) {
    const ByteBuffer file = concat({ftyp(), {0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03}, box("moov", {}),
                                    box("mdat", ByteBuffer(8, 0))});
    EXPECT_TRUE(analyzeBytes(file).findings.empty());
    const auto boxes = scanTopLevelBoxes(file);
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[1].type, "moov");
}

TEST(Mp4AnalysisTest, ManyTinyBoxesScanInLinearTimeAndSmallMemory) {
    // 16 MiB of 8-byte "free" boxes: the layout scan keeps no per-box list.
    ByteBuffer file = ftyp();
    const ByteBuffer freeBox = box("free", {});
    file.reserve(16 << 20);
    while (file.size() + 8 <= (16u << 20) - 16) appendBytes(file, freeBox);
    appendBytes(file, box("mdat", ByteBuffer(8, 1)));
    const Mp4Layout layout = scanMp4Layout(file);
    EXPECT_TRUE(layout.mdat.valid);
    EXPECT_FALSE(layout.moov.valid);
}

// A search through a long buffer is shared between threads a stretch at a time; the answer is the
// one a search from the start gives: the first valid box of the type, past decoys (the type's
// bytes in data that are no box) in earlier stretches, across a stretch's end, and none at all.
TEST(Mp4AnalysisTest, LongSearchesFindTheFirstBoxAsOneSearchWould) {
    constexpr uint64_t kSize = uint64_t{80} << 20;
    constexpr uint64_t kStretch = uint64_t{16} << 20;
    const ByteBuffer moov = box("moov", box("mvhd", ByteBuffer(100, 0)));
    const auto place = [](ByteBuffer& bytes, uint64_t at, const ByteBuffer& what) {
        std::copy(what.begin(), what.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    };
    struct Case {
        const char* name;
        std::vector<uint64_t> boxes;  // where valid moov boxes start
        std::vector<uint64_t> decoys; // where "moov" stands in data that is no box
        uint64_t expected;            // npos: none
    };
    const Case cases[] = {
        {"one late box", {70u << 20}, {}, 70u << 20},
        {"decoys before it, a later box after it", {40u << 20, 75u << 20}, {1000, 20u << 20, 39u << 20}, 40u << 20},
        {"type bytes across a stretch's end", {4 + kStretch - 6}, {}, 4 + kStretch - 6},
        {"two boxes in one stretch", {50u << 20, (50u << 20) + 300}, {}, 50u << 20},
        {"decoys only", {}, {5u << 20, 60u << 20}, npos},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ByteBuffer bytes(kSize, 0xEE);
        for (const uint64_t at : c.decoys) {
            const ByteBuffer decoy = {0, 0, 0, 3, 'm', 'o', 'o', 'v'}; // a size no box can have
            place(bytes, at, decoy);
        }
        for (const uint64_t at : c.boxes)
            place(bytes, at, moov);
        const IsoBox found = findIsoBoxAnywhere(bytes, "moov", 0);
        EXPECT_EQ(found.valid ? found.offset : npos, c.expected);
        if (found.valid) {
            EXPECT_EQ(found.type, "moov");
            EXPECT_EQ(found.size, moov.size());
        }
    }
}

// A recording cut inside its media data lost its moov: the layout walk reaches the end without one
// and only the file's last stretch, where a moov swallowed by an over-sized mdat would stand, is
// looked at. The pages the scan touched are counted: the media before that stretch stays unread.
TEST(Mp4AnalysisTest, MediaCutWithoutMoovIsNotSearchedEndToEnd) {
    constexpr uint64_t kSize = uint64_t{128} << 20;
    constexpr uint64_t kTail = kSize / 8;
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const ByteBuffer moov = box("moov", box("mvhd", ByteBuffer(100, 0)));
    struct Case {
        const char* name;
        uint64_t moovAt; // npos: the moov was cut off
    };
    const Case cases[] = {{"moov lost", npos}, {"moov at the end", kSize - moov.size()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        void* mapped = mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        ASSERT_NE(mapped, MAP_FAILED);
        auto* bytes = static_cast<uint8_t*>(mapped);
        const ByteBuffer head = concat({ftyp(), {0x7F, 0xFF, 0xFF, 0xF0}, bytesOf("mdat")});
        std::copy(head.begin(), head.end(), bytes);
        if (c.moovAt != npos)
            std::copy(moov.begin(), moov.end(), bytes + c.moovAt);
        const Mp4Layout layout = scanMp4Layout(ByteView(bytes, kSize));
        EXPECT_TRUE(layout.mdat.valid && layout.mdat.clamped);
        EXPECT_EQ(layout.moov.valid ? layout.moov.offset : npos, c.moovAt);
        EXPECT_EQ(layout.moovInsideMdat, c.moovAt != npos);
        // Pages between the head and the last stretch that the scan read.
        std::vector<unsigned char> resident(static_cast<size_t>((kSize - kTail) / page));
        ASSERT_EQ(mincore(bytes, kSize - kTail, resident.data()), 0);
        uint64_t read = 0;
        for (size_t i = 1; i < resident.size(); ++i)
            read += resident[i] & 1;
        EXPECT_EQ(read, 0u);
        munmap(mapped, kSize);
    }
}
