/*
 * Checks the plain records a repair reports: the defaults of a fresh RepairResult and
 * RepairRequest, how addFinding and addGeneralFinding fill a Finding, and what makeSourceInfo and
 * makeArtifact take from a path. It also checks the two limits addFinding keeps. Past
 * kMaxFindings, further findings are folded into one trailing summary finding plus the
 * omittedFindings count. Each message has bytes that cannot be shown replaced by '?' and is cut to
 * at most kMaxFindingText bytes.
 */
#include <gtest/gtest.h>

#include "data_repair/engine.h"

using namespace data_repair;

TEST(Records, DefaultResultReadsAsUnsetFailure)
{
    // A default result must not read as success: ok is false even though the code is 0, and every
    // flag is off.
    const RepairResult result;
    EXPECT_FALSE(result.status.ok);
    EXPECT_EQ(result.status.code, 0);
    EXPECT_EQ(result.kind, Unknown);
    EXPECT_EQ(result.mode, Repair);
    EXPECT_EQ(result.confidence, 0.0);
    EXPECT_FALSE(result.usedReference || result.sampleRequired || result.outputWritten || result.previewWritten);
    const RepairRequest request;
    EXPECT_EQ(request.mode, Repair);
    EXPECT_FALSE(request.overwrite);
    EXPECT_FALSE(request.writePreview);
}

TEST(Records, FindingArgumentOrderPutsRepairableBeforeConfidence)
{
    RepairResult result;
    // The argument order is category, severity, message, offset, length, repairable, confidence;
    // the general form drops offset and length, which then read as 0.
    result.addFinding(Truncated, Error, "cut", 10, 20, true, 0.25);
    result.addGeneralFinding(HeaderMissing, Warning, "gone", false, 0.5);
    ASSERT_EQ(result.findings.size(), 2u);
    EXPECT_TRUE(result.findings[0].repairable);
    EXPECT_DOUBLE_EQ(result.findings[0].confidence, 0.25);
    EXPECT_EQ(result.findings[0].offset, 10u);
    EXPECT_EQ(result.findings[0].length, 20u);
    EXPECT_EQ(result.findings[1].offset, 0u);
    EXPECT_EQ(result.findings[1].length, 0u);
    EXPECT_FALSE(result.findings[1].repairable);
}

TEST(Records, SourceInfoKeepsPathAndNameAsGiven)
{
    // The space in the folder name and the upper-case extension must survive unchanged into both
    // fields.
    const SourceInfo info = makeSourceInfo("/tmp/some dir/photo.JPG");
    EXPECT_EQ(info.path, "/tmp/some dir/photo.JPG");
    EXPECT_EQ(info.fileName, "photo.JPG");
    EXPECT_TRUE(info.label.empty());
    // Non-ASCII bytes in the last path component are passed through as they are, not escaped or
    // re-encoded.
    EXPECT_EQ(makeSourceInfo("/tmp/\xE7\x85\xA7\xE7\x89\x87.jpg").fileName, "\xE7\x85\xA7\xE7\x89\x87.jpg");
}

TEST(Records, ArtifactOfMissingFileOrFolderHasSizeZero)
{
    // A path that does not exist yields size 0 rather than a failure, and so does a folder; kind
    // and note are copied as given.
    EXPECT_EQ(makeArtifact("/nonexistent/korvex/file.bin", "k", "bin").size, 0u);
    const OutputArtifact folder = makeArtifact("/tmp", "k", "n");
    EXPECT_EQ(folder.size, 0u);
    EXPECT_EQ(folder.kind, "k");
    EXPECT_EQ(folder.note, "n");
}

TEST(Records, FindingsBeyondTheCapAreSummedUpInOneFinding)
{
    // One junk byte after each of 90,000 pages: memory follows the cap, not the damage.
    RepairResult result;
    // 90003 findings against a cap of kMaxFindings: the expected summary text "89003 more" implies
    // a cap of 1000, so 89003 are folded away.
    const uint64_t total = 90003;
    for (uint64_t i = 0; i < total; ++i) {
        // Only the very last finding is an Error and repairable, so the summary's worst severity
        // and its repairable flag can only come from that one.
        const bool last = i == total - 1;
        result.addFinding(StructureInvalid, last ? Error : Warning, "junk byte between pages", i, 1,
                          last, 0.5);
    }
    ASSERT_EQ(result.findings.size(), kMaxFindings + 1);
    EXPECT_EQ(result.omittedFindings, total - kMaxFindings);
    EXPECT_EQ(result.findings[kMaxFindings - 1].message, "junk byte between pages");
    const Finding& summary = result.findings.back();
    EXPECT_EQ(summary.message, "89003 more findings not listed");
    EXPECT_EQ(summary.category, StructureInvalid);
    // Offsets equal the loop index, so the first left-out finding (index kMaxFindings) has offset
    // kMaxFindings.
    EXPECT_EQ(summary.offset, kMaxFindings); // where the first left-out finding was
    EXPECT_EQ(summary.severity, Error);      // the worst of those left out
    EXPECT_TRUE(summary.repairable);         // any of them repairable

    // Exactly kMaxFindings findings fill the list without tipping it over: no summary is added and
    // nothing is counted as omitted.
    RepairResult exact;
    for (size_t i = 0; i < kMaxFindings; ++i)
        exact.addGeneralFinding(Truncated, Info, "gap", false, 1.0);
    EXPECT_EQ(exact.findings.size(), kMaxFindings);
    EXPECT_EQ(exact.omittedFindings, 0u);
}

TEST(Records, FindingTextsAreReadableAndOfReadableLength)
{
    // A name read from damaged data carries control bytes, broken UTF-8 and thousands of bytes of
    // compressed data: the finding keeps the words, marks what cannot be shown and is cut short.
    const std::string chinese = "\xE6\x8A\xA5\xE5\x91\x8A.docx"; // 报告.docx
    const struct {
        std::string message;
        std::string shown;
    } cases[] = {
        {"ZIP entry: " + chinese, "ZIP entry: " + chinese},
        {std::string("name\x00\x01\tend", 10), "name???end"},
        {"bad \xC3( and \xE0\x80\xAF and \xC2\x85 and \x7F", "bad ?( and ??? and ?? and ?"},
        {std::string(kMaxFindingText, 'a'), std::string(kMaxFindingText, 'a')},
        {std::string(kMaxFindingText + 1, 'a'), std::string(kMaxFindingText - 3, 'a') + "..."},
        // The cut never splits a character.
        {std::string(kMaxFindingText - 4, 'a') + chinese, std::string(kMaxFindingText - 4, 'a') + "..."},
    };
    for (const auto& c : cases) {
        RepairResult result;
        result.addFinding(IndexDamaged, Warning, c.message, 0, 0, true, 0.5);
        EXPECT_EQ(result.findings.at(0).message, c.shown);
        EXPECT_LE(result.findings[0].message.size(), kMaxFindingText);
    }
    // 2,573 bytes of deflated data after an entry name's first letters.
    std::string garbage = "ZIP entry size was repaired from package boundary: content.xml";
    for (int i = 0; i < 2573; ++i)
        garbage += static_cast<char>((i * 37 + 11) % 256);
    RepairResult result;
    result.addFinding(IndexDamaged, Warning, garbage, 0, 0, true, 0.5);
    const std::string& shown = result.findings.at(0).message;
    EXPECT_LE(shown.size(), kMaxFindingText);
    EXPECT_TRUE(shown.starts_with("ZIP entry size was repaired from package boundary: content.xml")) << shown;
    EXPECT_TRUE(shown.ends_with("...")) << shown;
    for (const char c : shown)
        EXPECT_FALSE(static_cast<uint8_t>(c) < 0x20) << shown;
}
