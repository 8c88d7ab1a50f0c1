// RTF header trimming and brace closing.

#include <gtest/gtest.h>

#include "document_test_support.h"

using namespace data_repair;
using namespace doc_test;
using test_support::readAll;
using test_support::TempDir;

// Each case is first analysed, then repaired; a case with an empty expected output expects the
// repair to be refused and nothing written.
TEST(RtfRepair, TrimsThePrefixAndClosesOpenGroups)
{
    // The braces escaped as \{ and \} are text, while "\\{x}" is an escaped backslash followed by
    // a real group, so the document as written is balanced and must come back unchanged.
    const std::string doc = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello \\{braces\\} and \\\\{x}}";
    struct Case {
        std::string name;
        std::string input;
        std::string output;
        double confidence;
        std::vector<std::string> findings;
    };
    // "cut" leaves two groups open, {\rtf1 and {\b, so two closing braces are appended; "prefix"
    // loses exactly its 20 'z' bytes and keeps the document after them.
    const std::vector<Case> cases = {
        {"complete", doc, doc, 0.96, {}},
        {"cut", "{\\rtf1{\\b bold", "{\\rtf1{\\b bold}}", 0.82, {"RTF closing brace is missing"}},
        {"prefix", std::string(20, 'z') + doc, doc, 0.82, {"garbage bytes before RTF header"}},
        // A stray closing brace is named but not mended: written back unchanged, that is no repair.
        {"extra", doc + "}", "", 0.0, {"RTF brace nesting is inconsistent"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto input = dir.write(c.name + ".rtf", c.input);
        const auto analysis = analyzeFile(input);
        ASSERT_EQ(analysis.findings.size(), c.findings.size()) << describe(analysis);
        for (const auto& message : c.findings)
            EXPECT_TRUE(hasFindingStartingWith(analysis, message));
        // Analysis confidence depends only on whether there is a finding (1.0 or 0.78), not on the
        // repair confidence listed in the case.
        EXPECT_DOUBLE_EQ(analysis.confidence, c.findings.empty() ? 1.0 : 0.78);
        const auto result = repairFile(input);
        if (c.output.empty()) {
            EXPECT_FALSE(result.status.ok) << describe(result);
            EXPECT_EQ(result.status.code, 49);
            EXPECT_FALSE(result.outputWritten);
            continue;
        }
        ASSERT_TRUE(result.outputWritten) << describe(result);
        EXPECT_EQ(text(readAll(result.output.path)), c.output);
        EXPECT_DOUBLE_EQ(result.confidence, c.confidence);
        // Only the prefix case records a trim action, and its amount is the number of bytes cut.
        if (c.name == "prefix") {
            EXPECT_EQ(findAction(result, "trim-rtf-prefix")->amount, 20u);
        }
    }
}

TEST(RtfRepair, AnalyzeModeWritesNothingAndMissingHeaderFails)
{
    TempDir dir;
    const auto input = dir.write("open.rtf", std::string("{\\rtf1 {\\b bold"));
    // Analyze mode with the preview flag set still writes no preview and plans no actions, while
    // Extract with the same flag writes a preview but no output.
    const auto analyzed = repairFile(input, Analyze, true);
    EXPECT_FALSE(analyzed.previewWritten);
    EXPECT_TRUE(analyzed.actions.empty());
    EXPECT_TRUE(analyzed.artifacts.empty());

    const auto extract = repairFile(input, Extract, true);
    EXPECT_TRUE(extract.previewWritten);
    EXPECT_FALSE(extract.outputWritten);

    // Text with no RTF header gets the same status code, 49, that the stray-brace case gets.
    const auto none = repairFile(dir.write("plain.rtf", std::string("no header")));
    EXPECT_EQ(none.status.code, 49);
    EXPECT_EQ(none.status.message, "unsupported or severely damaged RTF");
}
