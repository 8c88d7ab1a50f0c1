// PDF cross-reference rebuild, judged by qpdf.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

#include <zlib.h>

#include "document/pdf_repair.h"
#include "document_test_support.h"

using namespace data_repair;
using namespace doc_test;
using test_support::quote;
using test_support::readAll;
using test_support::run;
using test_support::TempDir;

namespace {

// qpdf's verdict: no errors, and no warning at all (a reconstructed table is a warning) except,
// when allowed, its recovery of a stream whose /Length is wrong, a content fault that the
// cross-reference repair leaves alone.
void expectQpdfClean(const fs::path& pdf, bool allowStreamLength = false)
{
    // qpdf's check runs once, and its whole output is kept so that any failing expectation prints
    // it. qpdf exits with 0 when the file is sound, 2 on errors and 3 when it found warnings but
    // no errors.
    const auto check = run("qpdf --check " + quote(pdf));
    // The line-by-line scan runs only for exit 3 with the allowance. Every other exit code goes on
    // to the plain check below, so warnings without the allowance, or any error, fail there.
    if (check.exitCode == 3 && allowStreamLength) {
        std::istringstream lines(check.output);
        for (std::string line; std::getline(lines, line);) {
            // rfind with position 0 is a prefix test. Only lines that begin with "WARNING" are
            // judged, and summary or information lines are skipped.
            if (line.rfind("WARNING", 0) != 0)
                continue;
            // A warning passes only if it names a missing "endstream" or a wrong stream length.
            // Any other warning, such as one about a reconstructed cross-reference table, fails
            // the expectation.
            const bool streamLength = line.find("expected endstream") != std::string::npos ||
                                      line.find("stream length") != std::string::npos;
            EXPECT_TRUE(streamLength) << check.output;
        }
        // Returning here skips the exit-code check below, which exit 3 would fail even when every
        // warning was allowed.
        return;
    }
    // Without the allowance, or when qpdf did not exit with 3, only a fully clean exit passes.
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

// qpdf prints the count followed by a newline, so callers compare with strings such as "1\n".
std::string qpdfPages(const fs::path& pdf) { return run("qpdf --show-npages " + quote(pdf)).output; }

// Keeps everything up to and including the byte after the last "endobj", normally its newline.
// That drops the cross-reference table, trailer, startxref and %%EOF, so only the objects remain
// for the repair to find by scanning.
std::string cutAfterLastEndobj(const std::string& pdf)
{
    return pdf.substr(0, pdf.rfind("endobj") + 7);
}

// A document of `pages` pages, each with its own content stream. The catalog and the page tree
// come first, or last as some office suites write them; with the catalog first, every page
// draws one gray image that comes last.
std::string pagesPdf(int pages, bool catalogLast)
{
    // The numbers computed below assume that the k-th body becomes object k+1. With the catalog
    // first, bodies gets the catalog and tree inserted at its front later, which shifts the pages
    // to start at object 3.
    std::vector<std::string> bodies;
    // For 6 pages with the catalog first, objects 1 and 2 are the catalog and tree, the pages take
    // 3, 5, ..., 13 and their contents 4, 6, ..., 14. With the catalog last, pages start at 1 and
    // the tree is object 13.
    const int first = catalogLast ? 1 : 3; // number of the first page object
    const int tree = catalogLast ? 2 * pages + 1 : 2;
    // The image follows the last content stream. For 6 pages that is object 15, so every page's
    // resources point one past the pages' block.
    const std::string image = std::to_string(2 * pages + 3);
    std::string kids;
    for (int i = 0; i < pages; ++i) {
        // The 200 spaces enlarge each content stream so that cuts at fixed percentages land inside
        // streams as well as between objects. Only the catalog-first layout draws the image.
        const std::string content = "BT /F1 24 Tf 72 720 Td (Page " + std::to_string(i + 1) + ") Tj ET\n" +
                                    std::string(200, ' ') + "0 0 m 100 100 l S" +
                                    (catalogLast ? "" : " q 64 0 0 64 72 500 cm /Im1 Do Q");
        const std::string resources = catalogLast ? "" : " /Resources << /XObject << /Im1 " + image + " 0 R >> >>";
        // Page i is object first+2i and its content stream the next number. For example, with
        // first 3 and i 2, page 7 names contents 8.
        bodies.push_back("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R /MediaBox [0 0 612 792]" +
                         resources + " /Contents " + std::to_string(first + 2 * i + 1) + " 0 R >>");
        // /Length counts exactly the content bytes. The newline before "endstream" is the
        // end-of-line marker and is not counted.
        bodies.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "\nendstream");
        // The tree lists pages in object order, so page 1 is the lowest page number.
        kids += (i == 0 ? "" : " ") + std::to_string(first + 2 * i) + " 0 R";
    }
    const std::string pagesNode = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    const std::string catalog = "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>";
    // The catalog-last layout puts tree then catalog after all pages: tree 2*pages+1, catalog
    // 2*pages+2, which is the root number passed on.
    if (catalogLast) {
        bodies.push_back(pagesNode);
        bodies.push_back(catalog);
        return makePdf(bodies, 2 * pages + 2);
    }
    // Inserting at the front makes the catalog object 1 and the tree object 2, matching tree == 2
    // and first == 3 above.
    bodies.insert(bodies.begin(), {catalog, pagesNode});
    // 32 by 32 one-byte gray samples fill exactly the 1024 bytes that the image's /Length
    // declares. Values step by 4 and repeat every 61 bytes, staying within 0..240.
    std::string pixels(32 * 32, '\0');
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<char>(i % 61 * 4);
    // The image is appended last, so a cut near the end loses it while the pages that draw it
    // survive.
    bodies.push_back("<< /Type /XObject /Subtype /Image /Width 32 /Height 32 /ColorSpace /DeviceGray "
                     "/BitsPerComponent 8 /Length 1024 >>\nstream\n" + pixels + "\nendstream");
    return makePdf(bodies, 1);
}

// `pages` pages of `lines` lines of text each ("Page 1 line 0" and `words`), sharing one font:
// catalog 1, page tree 2, each page followed by its content stream, the font last.
std::string textPagesPdf(int pages, int lines, const std::string& words)
{
    // Slot 1 holds the page tree, left empty until all kids are known. The catalog is object 1 and
    // names tree 2.
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    // The font comes after every page and its content. For 6 pages, pages are 3, 5, ..., 13,
    // contents 4, ..., 14 and the font 15.
    const std::string font = std::to_string(3 + 2 * pages);
    for (int page = 0; page < pages; ++page) {
        const int pageNumber = 3 + 2 * page;
        std::string content;
        // Lines step down 18 points from y 760, so 40 lines end at 760 - 18*39 = 58, still on the
        // page.
        for (int line = 0; line < lines; ++line)
            content += "BT /F1 12 Tf 72 " + std::to_string(760 - 18 * line) + " Td (Page " + std::to_string(page + 1) +
                       " line " + std::to_string(line) + words + ") Tj ET\n";
        bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 " + font +
                         " 0 R >> >> /Contents " + std::to_string(pageNumber + 1) + " 0 R >>");
        // Each content line already ends in a newline, so "endstream" follows directly and /Length
        // includes that last newline.
        bodies.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
        // The kids list starts without a leading space and separates later entries with one.
        kids += (kids.empty() ? "" : " ") + std::to_string(pageNumber) + " 0 R";
    }
    // The tree can only be written now that kids is complete, and it fills the slot reserved as
    // object 2.
    bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    bodies.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return makePdf(bodies, 1);
}

// Words pdftotext reads from a file (0 when it reads none).
int pdftotextWords(const fs::path& pdf)
{
    // stderr is discarded and wc -w counts the words of the text written to stdout. atoi yields 0
    // if the pipe prints nothing usable.
    const auto words = run("pdftotext " + quote(pdf) + " - 2>/dev/null | wc -w");
    return std::atoi(words.output.c_str());
}

// Page objects whose "endobj" lies within the first `size` bytes.
int wholePages(const std::string& pdf, size_t size)
{
    int pages = 0;
    // The trailing space in "/Type /Page " keeps "/Type /Pages" from matching. Each search resumes
    // one byte after the last hit.
    for (size_t at = pdf.find("/Type /Page "); at != std::string::npos; at = pdf.find("/Type /Page ", at + 1))
        pages += pdf.find("endobj", at) + 6 <= size;
    return pages;
}

} // namespace

TEST(PdfObjectScan, MatchesHeadersLikeTheObjectPatternWithoutRecursion)
{
    // Each case pairs a text with the headers expected, as object number and byte offset of its
    // first digit.
    struct Case {
        std::string text;
        std::vector<std::pair<uint64_t, uint64_t>> expected; // number, offset
    };
    // Rules drawn from the cases: 1 to 10 digits starting a digit run, white space, 1 to 5
    // generation digits, white space, then "obj". In "1 0 1 0 obj" the attempts at offsets 0 and 2
    // fail because "1 0" and "0 obj" do not follow as "obj", so only offset 4 matches.
    const std::vector<Case> cases = {
        {"1 0 obj", {{1, 0}}},
        {"x1 0 obj", {{1, 1}}},                // bytes inserted before a header leave it whole
        {" 12\t\r\n0 obj 3 0 obj", {{12, 1}, {3, 12}}},
        {"12345678901 0 obj", {}},             // 11 digits
        {"1 123456 obj", {}},                  // 6-digit generation
        {"\v7 0\fobjx", {{7, 1}}},             // every white-space byte counts, "obj" may run on
        {"1 0 obj2 0 obj", {{1, 0}, {2, 7}}},
        {"71 0 obj", {{71, 0}}},               // the number is the whole digit run
        {"9999999999 0 obj", {{9999999999ULL, 0}}},
        {"1 0 1 0 obj", {{1, 4}}},
    };
    // Every case is checked even after a failure, and the text is printed with each mismatch.
    for (const auto& c : cases) {
        const auto headers = scanPdfObjectHeaders(bytes(c.text));
        std::vector<std::pair<uint64_t, uint64_t>> got;
        for (const auto& h : headers)
            got.emplace_back(h.number, h.offset);
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(PdfObjectScan, FindsWhatAPlainLeftToRightMatchFinds)
{
    // The rule read forwards, position by position, on random texts rich in near-misses.
    const auto reference = [](const std::string& t) {
        // Six white-space bytes count as separators: space, tab, newline, vertical tab, form feed
        // and carriage return.
        const auto space = [](char c) { return std::string_view(" \t\n\v\f\r").find(c) != std::string_view::npos; };
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        std::vector<std::pair<uint64_t, uint64_t>> found;
        for (size_t i = 0; i < t.size();) {
            size_t p = i;
            // Advances the shared cursor p while the predicate holds and returns how many bytes it
            // passed, so consecutive calls read number, space, generation, space in turn.
            const auto run = [&](auto predicate) {
                const size_t from = p;
                while (p < t.size() && predicate(t[p]))
                    ++p;
                return p - from;
            };
            // A number may start only at the first digit of a run. In "71 0 obj" the "1" at offset
            // 1 cannot start a header.
            const bool starts = digit(t[i]) && (i == 0 || !digit(t[i - 1]));
            const size_t numberDigits = starts ? run(digit) : 0;
            const size_t numberEnd = p;
            // The number must have 1 to 10 digits. An 11-digit run fails here, and because
            // matching never restarts inside the run, no shorter suffix of it is tried either.
            if (numberDigits >= 1 && numberDigits <= 10 && run(space) >= 1) {
                const size_t generation = run(digit);
                // The generation takes 1 to 5 digits, then at least one white-space byte, then
                // "obj". Bytes after "obj" are not checked, so "objx" still matches.
                if (generation >= 1 && generation <= 5 && run(space) >= 1 && t.compare(p, 3, "obj") == 0) {
                    // The number is read from the digit run only, and the offset is where the run
                    // begins.
                    found.emplace_back(std::stoull(t.substr(i, numberEnd - i)), i);
                    // Scanning resumes right after "obj", so matches never overlap. In "1 0 obj2 0
                    // obj" the second header is found at 7.
                    i = p + 3;
                    continue;
                }
            }
            // On any failure the scan moves one byte on and tries again from there.
            ++i;
        }
        return found;
    };
    // A fixed seed makes the 20000 random texts the same on every run, so a failure can be
    // replayed.
    std::mt19937 rng(7);
    // Duplicated spaces and "obj" make those pieces twice as likely, and the fragments "o", "bj"
    // and "x" build near-misses of the keyword.
    const std::vector<std::string> pieces = {"0", "1", "9", "12345", " ", " ", "\n", "\r", "obj", "obj", "x", "o", "bj"};
    size_t matches = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        // Each text joins 0 to 29 pieces.
        for (unsigned n = rng() % 30; n > 0; --n)
            text += pieces[rng() % pieces.size()];
        std::vector<std::pair<uint64_t, uint64_t>> got;
        for (const auto& h : scanPdfObjectHeaders(bytes(text)))
            got.emplace_back(h.number, h.offset);
        // ASSERT stops at the first disagreement, printing the quoted text so it can be
        // reproduced.
        ASSERT_EQ(got, reference(text)) << '"' << text << '"';
        matches += got.size();
    }
    // This guards against a run whose texts held almost no headers and so compared nothing.
    EXPECT_GT(matches, 200u); // the texts do hold headers
}

TEST(PdfObjectScan, LongWhiteSpaceRunsDoNotExhaustTheStack)
{
    // A backtracking matcher recursed once per byte here and crashed at about 25,000 spaces.
    std::string hostile = "1" + std::string(200000, ' ') + "0" + std::string(200000, '\n') + "obj";
    const auto headers = scanPdfObjectHeaders(bytes(hostile));
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].offset, 0u);
    // A number followed only by white space and no generation yields no header, and must finish as
    // well.
    EXPECT_TRUE(scanPdfObjectHeaders(bytes("1" + std::string(300000, ' '))).empty());
}

TEST(PdfRepair, DamageTableIsRepairedIntoFilesQpdfAccepts)
{
    REQUIRE_TOOL("qpdf");
    // Each case damages this valid one-page document in one way and names the action and amount
    // the repair must report.
    const std::string good = onePagePdf();
    struct Case {
        std::string name;
        std::string input;
        std::string action;
        uint64_t amount;
    };
    // "prefix" puts 37 bytes before the header. "no-tail" drops everything after the last object.
    // "bad-startxref" points past the end of the file. "no-header" replaces everything before
    // object 1 with 100 "x" and a newline, 101 bytes in all.
    const std::vector<Case> cases = {
        {"prefix", std::string(37, '#') + good, "trim-prefix", 37},
        {"no-tail", cutAfterLastEndobj(good), "rebuild-xref", 5},
        {"bad-startxref", good.substr(0, good.rfind("startxref")) + "startxref\n999999\n%%EOF\n", "drop-old-xref", 0},
        {"no-header", std::string(100, 'x') + "\n" + good.substr(good.find("1 0 obj")), "rebuild-header", 101},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE tags every failure inside the loop with the case name.
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto input = dir.write(c.name + ".pdf", c.input);
        // The output file is named after the input's stem with "_repaired.pdf" added.
        const auto result = repairFile(input);
        ASSERT_TRUE(result.status.ok) << describe(result);
        // findAction returns null when the action is absent, so it is asserted before amount is
        // read.
        const auto* action = findAction(result, c.action);
        ASSERT_NE(action, nullptr) << describe(result);
        EXPECT_EQ(action->amount, c.amount);
        ASSERT_TRUE(result.outputWritten);
        EXPECT_EQ(fs::path(result.output.path).filename().string(), c.name + "_repaired.pdf");
        EXPECT_EQ(result.output.kind, "repaired-document");
        // Every one of these cases is expected to report the same confidence, 0.84.
        EXPECT_DOUBLE_EQ(result.confidence, 0.84);
        expectQpdfClean(result.output.path);
        EXPECT_EQ(qpdfPages(result.output.path), "1\n");
        // The rebuilt header is "%PDF-1.7" and a newline, followed directly by object 1.
        if (c.name == "no-header") {
            EXPECT_EQ(text(readAll(result.output.path)).substr(0, 10), "%PDF-1.7\n1");
        }
    }
}

TEST(PdfRepair, CutOrInsertedDocumentsComeOutWholeForQpdf)
{
    REQUIRE_TOOL("qpdf");
    // front has the catalog and tree first and an image last. back has catalog and tree after all
    // six pages.
    const std::string front = pagesPdf(6, false);
    const std::string back = pagesPdf(6, true);
    // 37 is odd, so (i*37+11) mod 256 visits all 256 byte values once every 256 bytes. The 4 KiB
    // include NUL, white space and digits in every order.
    const std::string junk = [] {
        std::string bytes(4096, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>((i * 37 + 11) % 256);
        return bytes;
    }();
    // Inserted right before an object's number: the garbage ends without a separator.
    const size_t middleObject = front.find("\n9 0 obj") + 1;
    // The first "/MediaBox" after object 9 lies inside that page's dictionary, so the junk splits
    // it.
    const size_t pageDictionary = front.find("/MediaBox", middleObject);
    // +7 skips "stream\n", and the junk goes 500 bytes into the image's samples, which leaves its
    // /Length short of the real data.
    const size_t imageData = front.find("stream\n", front.find("/Subtype /Image")) + 7 + 500;
    // +7 steps past "endobj\n" of the page tree. The catalog-last cut at treeEnd+20 keeps the
    // whole tree and only the start of the catalog object.
    const size_t treeEnd = back.find("endobj", back.find("/Type /Pages")) + 7;
    struct Case {
        std::string name;
        std::string pdf;
        int pages;       // 0: the repair fails without writing
        std::string action;
    };
    // For the cuts at 50 and 75 percent, the expected page count is the number of page objects
    // that still end within the cut. The cut at 90 percent falls inside the old table, so all six
    // pages survive.
    const std::vector<Case> cases = {
        {"4 KiB inserted between objects", front.substr(0, middleObject) + junk + front.substr(middleObject), 6,
         "rebuild-xref"},
        {"4 KiB inserted into a page's dictionary", front.substr(0, pageDictionary) + junk + front.substr(pageDictionary),
         5, "drop-damaged-objects"},
        {"4 KiB inserted into an image's data", front.substr(0, imageData) + junk + front.substr(imageData), 6,
         "fix-stream-length"},
        {"cut at 50 %", front.substr(0, front.size() / 2), wholePages(front, front.size() / 2), "prune-page-tree"},
        {"cut at 75 %", front.substr(0, front.size() * 3 / 4), wholePages(front, front.size() * 3 / 4),
         "drop-incomplete-object"},
        {"cut at 90 %", front.substr(0, front.size() * 9 / 10), 6, "rebuild-xref"}, // inside the old table
        {"catalog last, cut at 75 %", back.substr(0, back.size() * 3 / 4), 0, ""},
        {"catalog last, cut after the page tree", back.substr(0, treeEnd + 20), 6, "rebuild-catalog"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto input = dir.write("damaged.pdf", c.pdf);
        // Each fixture is first confirmed broken by qpdf, so a passing repair is not one of an
        // untouched file.
        EXPECT_NE(run("qpdf --check " + quote(input)).exitCode, 0); // the damage is real
        const auto result = repairFile(input);
        // A zero page count marks the catalog-last cut at 75 percent, where both tree and catalog
        // are lost. The repair must fail with code 41 and write nothing.
        if (c.pages == 0) {
            EXPECT_EQ(result.status.code, 41);
            EXPECT_FALSE(result.outputWritten);
            continue;
        }
        ASSERT_TRUE(result.outputWritten) << describe(result);
        EXPECT_TRUE(hasAction(result, c.action)) << describe(result);
        expectQpdfClean(result.output.path);
        EXPECT_EQ(qpdfPages(result.output.path), std::to_string(c.pages) + "\n");
    }
}

TEST(PdfRepair, SparseNumbersGetOneEntryPerNumberUpToTheHighest)
{
    TempDir dir;
    // Only objects 1, 2 and 5 exist, so numbers 3 and 4 are gaps.
    std::string pdf = "%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n";
    for (int n : {2, 5})
        pdf += std::to_string(n) + " 0 obj\n<< /N " + std::to_string(n) + " >>\nendobj\n";
    const auto result = repairFile(dir.write("sparse.pdf", pdf));
    ASSERT_TRUE(result.outputWritten) << describe(result);
    const std::string out = text(readAll(result.output.path));
    const std::string table = out.substr(out.find("xref\n"));
    // One subsection covers numbers 0 through 5, six entries: the highest number found plus one.
    EXPECT_EQ(table.substr(0, 11), "xref\n0 6\n00");
    // After entry 2 in use, the gaps 3 and 4 are written as free entries with offset 0 and
    // generation 65535, and then entry 5 follows.
    EXPECT_NE(table.find(" n \n0000000000 65535 f \n0000000000 65535 f \n00"), std::string::npos) << table;
    // /Size equals the entry count, and the root is object 1, the only catalog.
    EXPECT_NE(table.find("/Size 6 /Root 1 0 R"), std::string::npos);
    EXPECT_DOUBLE_EQ(result.confidence, 0.84);
}

TEST(PdfRepair, WithoutACatalogNothingIsWrittenUnlessThePageTreeGivesANewOne)
{
    REQUIRE_TOOL("qpdf");
    TempDir dir;
    // noRoot is a font dictionary, so no object is a catalog even though makePdf is told that
    // object 1 is the root.
    const std::string noRoot = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
    const std::string pages = "<< /Type /Pages /Kids [3 0 R] /Count 1 >>";
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>";
    // Without a catalog and without a page tree to build one on: the repair fails and writes
    // neither the output nor its preview.
    const auto input = dir.write("orphans.pdf", cutAfterLastEndobj(makePdf({noRoot, noRoot}, 1)));
    // This call passes the same true third argument as the analyze-mode test does, and its preview
    // must not appear either.
    const auto failed = repairFile(input, Repair, true);
    EXPECT_FALSE(failed.status.ok);
    EXPECT_EQ(failed.status.code, 41);
    EXPECT_EQ(failed.status.message, "no recoverable PDF objects");
    // The last note tells the user that the catalog root was not found.
    EXPECT_EQ(failed.notes.back(), "PDF catalog root was not found; output may require manual recovery");
    EXPECT_FALSE(failed.outputWritten);
    EXPECT_TRUE(failed.artifacts.empty());
    // Only the input file remains in the directory, proving that neither output nor preview was
    // created.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);

    // The catalog lost, the page tree whole: a new catalog names the tree's root.
    const auto tree = dir.write("tree.pdf", cutAfterLastEndobj(makePdf({noRoot, pages, page}, 1)));
    const auto rebuilt = repairFile(tree);
    ASSERT_TRUE(rebuilt.outputWritten) << describe(rebuilt);
    EXPECT_TRUE(hasAction(rebuilt, "rebuild-catalog"));
    expectQpdfClean(rebuilt.output.path);
    EXPECT_EQ(qpdfPages(rebuilt.output.path), "1\n");
}

TEST(PdfRepair, HugeOrUnfittingObjectNumbersNeitherThrowNorAllocateFromTheNumber)
{
    TempDir dir;
    struct Case {
        std::string input;
        std::string expectInTable;
    };
    // Each case checks a table fragment. For the first two, only object 1 counts, giving entries 0
    // and 1.
    const std::vector<Case> cases = {
        // 2^31 - 1 is above the PDF limit: ignored, table of one object.
        {"%PDF-1.4\n1 0 obj /Type /Catalog 2147483647 0 obj", "xref\n0 2\n"},
        // does not fit 32 bits at all
        {"%PDF-1.4\n1 0 obj /Type /Catalog 9999999999 0 obj", "xref\n0 2\n"},
        // within the limit but far beyond what was found: subsections instead of millions of lines
        {"%PDF-1.4\n1 0 obj\n<< /Type /Catalog >>\nendobj\n8000000 0 obj\n<<>>\nendobj\n",
         "0 1\n0000000000 65535 f \n1 1\n"},
    };
    for (const auto& c : cases) {
        const auto result = repairFile(dir.write("big.pdf", c.input));
        ASSERT_TRUE(result.outputWritten) << describe(result);
        const auto out = readAll(result.output.path);
        // One line per number up to 8000000 would take some 160 MB at 20 bytes each, so staying
        // under 4 KiB shows the table is split into subsections.
        EXPECT_LT(out.size(), 4096u);
        EXPECT_NE(text(out).find(c.expectInTable), std::string::npos) << text(out);
        // Each case writes the same input name, so the previous output is removed first.
        fs::remove(result.output.path);
    }
    // The third case runs again to check the rest of its table: a subsection of one entry for
    // 8000000, and /Size one above it.
    const auto last = repairFile(dir.write("size.pdf", cases[2].input));
    EXPECT_NE(text(readAll(last.output.path)).find("8000000 1\n"), std::string::npos);
    EXPECT_NE(text(readAll(last.output.path)).find("/Size 8000001"), std::string::npos);
}

TEST(PdfRepair, HostileInputsRunInLinearTime)
{
    // Without per-object cursors each of these costs objects x size comparisons (hours).
    TempDir dir;
    std::string manyHeaders = "%PDF-1.4";
    // 400000 headers, none closed by "endobj". The file is about 3.2 MB.
    for (int i = 0; i < 400000; ++i)
        manyHeaders += "\n1 0 obj";
    // One catalog body and one "endobj" at the end: every header's body reaches that same far
    // endobj.
    std::string nested = manyHeaders + "\n/Type /Catalog endobj";
    // Every object names the catalog: one body each, closed far away or never.
    std::string catalogs = "%PDF-1.4";
    // 200000 objects each hold "/Catalog" but no "/Type". Only the variant with " /Type endobj"
    // appended has a catalog in the sense the repair uses.
    for (int i = 0; i < 200000; ++i)
        catalogs += "\n1 0 obj /Catalog";
    // Those without a catalog end in the failure, after the same walk.
    for (const auto& [input, catalog] : {std::pair{manyHeaders, false}, std::pair{nested, true},
                                         std::pair{catalogs, false}, std::pair{catalogs + " /Type endobj", true}}) {
        const auto result = repairFile(dir.write("hostile.pdf", input));
        EXPECT_EQ(result.outputWritten, catalog) << describe(result);
        if (!catalog) {
            EXPECT_EQ(result.status.code, 41);
        }
        // The output is removed before the next input reuses the name.
        fs::remove(result.output.path);
    }
}

// The catalog as a reader would look for it, object by object: the last object whose body (up to
// its first "endobj", else 512 bytes) holds "/Type" and "/Catalog". Objects after the last
// "endobj" are incomplete and do not count while any object before it does.
uint64_t catalogByObject(const std::string& pdf)
{
    // The string is copied into a byte buffer because the scanner takes bytes.
    const ByteBuffer bytes(pdf.begin(), pdf.end());
    auto headers = scanPdfObjectHeaders(bytes);
    const size_t lastEndobj = pdf.rfind("endobj");
    size_t complete = headers.size();
    // Headers that start after the last "endobj" are dropped from the end. For headers at 10, 50
    // and 90 with the last endobj at 70, the first two remain.
    while (lastEndobj != std::string::npos && complete > 0 && headers[complete - 1].offset > lastEndobj)
        --complete;
    // If every header lies after the last endobj, complete reaches 0 and all of them are kept, so
    // a file with no closed object still has candidates.
    if (complete > 0)
        headers.resize(complete);
    uint64_t root = 0;
    for (const auto& h : headers) {
        // The first "endobj" after a header may belong to a later object, so bodies can overlap as
        // the test intends.
        const size_t endobj = pdf.find("endobj", h.offset);
        // Without any later "endobj", the body runs 512 bytes or to the end of the file, whichever
        // comes first.
        const uint64_t bodyEnd = endobj != std::string::npos ? endobj : std::min<uint64_t>(pdf.size(), h.offset + 512);
        // Both words are searched from the header onward, and either may lie past the body. The
        // test below requires each to end within it.
        const size_t type = pdf.find("/Type", h.offset);
        const size_t catalog = pdf.find("/Catalog", h.offset);
        // A number over kPdfMaxObjectNumber never qualifies. Each qualifying object overwrites
        // root, so the last one in file order wins, and 0 means none qualified.
        if (h.number <= kPdfMaxObjectNumber && bodyEnd >= h.offset + 5 && type != std::string::npos &&
            type + 5 <= bodyEnd && catalog != std::string::npos && catalog + 8 <= bodyEnd)
            root = h.number;
    }
    return root;
}

TEST(PdfRepair, TheRootIsTheLastObjectWhoseBodyHoldsTheCatalog)
{
    // Bodies that overlap, lack their "endobj", hold only one of the two words, carry numbers
    // beyond the limit, or run past 512 bytes: the new trailer names what the walk above finds.
    TempDir dir;
    // The header tokens mix small numbers, a generation of 3, and a number described as above the
    // limit. The spaces run bodies past 512 bytes.
    const std::vector<std::string> tokens = {"\n1 0 obj", "\n7 0 obj", "\n12 3 obj", "\n9999999 0 obj",
                                             " /Type",     " /Catalog", " /Type /Catalog", " endobj",
                                             " << >>",     std::string(300, ' ')};
    // The fixed seed makes the 600 random files repeat on every run.
    std::mt19937 random(20261211);
    int withRoot = 0;
    for (int round = 0; round < 600; ++round) {
        std::string pdf = "%PDF-1.4\n";
        // Each file holds 1 to 24 tokens after its header.
        const int count = 1 + static_cast<int>(random() % 24);
        for (int i = 0; i < count; ++i)
            pdf += tokens[random() % tokens.size()];
        // Every header token contains " obj", so files without any object are skipped.
        if (pdf.find(" obj") == std::string::npos)
            continue;
        const uint64_t expected = catalogByObject(pdf);
        const auto result = repairFile(dir.write("catalog.pdf", pdf));
        if (expected == 0) { // no catalog (or only objects beyond the limit): nothing is written
            EXPECT_EQ(result.status.code, 41) << pdf;
            EXPECT_FALSE(result.outputWritten);
            continue;
        }
        ASSERT_TRUE(result.outputWritten) << pdf << describe(result);
        const std::string out = text(readAll(result.output.path));
        // The last trailer in the output is the new one, and /Root is looked for after it.
        const size_t trailer = out.rfind("trailer\n");
        ASSERT_NE(trailer, std::string::npos) << out;
        const std::string named = "/Root " + std::to_string(expected) + " 0 R";
        EXPECT_NE(out.find(named, trailer), std::string::npos) << pdf << "\n---\n" << out.substr(trailer);
        // This counts rounds that actually checked a root, so the final expectation proves the
        // random files exercised the rule.
        withRoot += expected != 0;
        fs::remove(result.output.path);
    }
    EXPECT_GT(withRoot, 50);
}

TEST(PdfRepair, XrefWordsInOneDictionaryAreReadOnce)
{
    // Each "/XRef" re-read its owner's dictionary: 4 MiB of "/K /XRef" pairs cost hours.
    TempDir dir;
    // An empty cross-reference stream as object 1, right after the 9-byte "%PDF-1.5\n" header, so
    // it starts at offset 9.
    const std::string xrefStream = "1 0 obj\n<< /Type /XRef /Size 3 /W [1 2 1] /Length 0 >>\nstream\n\nendstream\nendobj\n";
    // Object 2 claims to be an object stream whose dictionary repeats "/K /XRef" until it exceeds
    // 4 MiB, about 466000 pairs.
    std::string packed = "2 0 obj\n<< /Type /ObjStm /N 0 /First 0";
    while (packed.size() < 4 * 1024 * 1024)
        packed += " /K /XRef";
    packed += " >>\nendobj\n";
    const std::string orphanFinding = "PDF object streams have no surviving cross-reference stream";
    // Without the cross-reference stream, the object stream has none to belong to, and analysis
    // must say so.
    for (const bool withXrefStream : {true, false}) {
        SCOPED_TRACE(withXrefStream);
        const std::string pdf = "%PDF-1.5\n" + (withXrefStream ? xrefStream : std::string()) +
                                "3 0 obj\n<< /Type /Catalog >>\nendobj\n" + packed;
        const auto input = dir.write("xref-words.pdf", pdf);
        const auto analysis = analyzeFile(input);
        // The finding appears exactly when the cross-reference stream is absent.
        EXPECT_EQ(hasFindingStartingWith(analysis, orphanFinding), !withXrefStream) << describe(analysis);
        const auto result = repairFile(input);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        // The output names an /XRefStm at offset 9, the old stream's position, only when that
        // stream exists.
        EXPECT_EQ(text(readAll(result.output.path)).find("/XRefStm 9 ") != std::string::npos, withXrefStream);
        fs::remove(result.output.path);
    }
}

TEST(PdfAnalysis, CrossReferenceSectionsThatMissTheirObjectsAreIndexDamage)
{
    REQUIRE_TOOL("qpdf");
    TempDir dir;
    // Catalog, an empty page tree and 38 filler objects give a 41-entry table.
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [] /Count 0 >>"};
    for (int i = 3; i <= 40; ++i)
        bodies.push_back("<< /Filler " + std::to_string(i) + " >>");
    const std::string good = makePdf(bodies, 1);
    // A table of 41 entries begins "xref\n0 41\n", 10 bytes, so entry i starts at table + 10 +
    // 20*i. The +1 skips the newline before "xref".
    const size_t table = good.rfind("\nxref\n") + 1;
    const size_t startxref = good.rfind("startxref\n");

    std::string overwritten = good;
    // 300 bytes from table+60, the start of entry 2, are overwritten with digits, spaces, "n", "f"
    // and newlines, so the table keeps its look but not its content.
    for (size_t i = 0; i < 300; ++i)
        overwritten[table + 60 + i] = "0123456789 nf\n"[(i * 7 + i / 5) % 14];
    std::string shiftedEntry = good;
    // table + 10 + 20*5 is entry 5's ten offset digits, which now read 17.
    shiftedEntry.replace(table + 10 + 20 * 5, 10, "0000000017"); // object 5 pointed into object 1
    // table+3 points inside the word "xref", so no table is found where startxref says.
    const std::string offTarget = good.substr(0, startxref) + "startxref\n" + std::to_string(table + 3) + "\n%%EOF\n";
    std::string wrongNumber = good;
    // Object 7's header is renamed 8, so entry 7's offset reaches an object with the wrong number.
    wrongNumber.replace(good.find("7 0 obj"), 7, "8 0 obj");
    // Bytes before the header, and offsets that count them (as some writers do).
    std::string counted = std::string(37, '#') + good;
    // For each object from 1 to 40, its ten offset digits are read, raised by 37 and written back
    // zero-padded, matching offsets counted from the file's first byte.
    for (size_t i = 1; i <= bodies.size(); ++i) {
        const size_t entry = 37 + table + 10 + 20 * i;
        char shifted[16];
        std::snprintf(shifted, sizeof shifted, "%010zu", std::stoul(counted.substr(entry, 10)) + 37);
        counted.replace(entry, 10, shifted);
    }
    // startxref is raised by 37 too, so this file is consistent when offsets count the 37 prefix
    // bytes.
    counted = counted.substr(0, 37 + startxref) + "startxref\n" + std::to_string(37 + table) + "\n%%EOF\n";
    const auto packedSource = dir.write("source.pdf", good);
    // qpdf rewrites the intact file with object streams, giving a sound file indexed by a
    // cross-reference stream.
    ASSERT_EQ(run("qpdf --deterministic-id --object-streams=generate " + quote(packedSource) + " " + quote(dir / "packed.pdf")).exitCode,
              0);

    struct Case {
        std::string name;
        std::string pdf;
        bool damaged;
    };
    // Sound cases include offsets counted from the header, offsets counted from the file start,
    // and a stream index. Each damaged case misses its objects in a different way.
    const std::vector<Case> cases = {
        {"intact", good, false},
        {"prefixed", std::string(37, '#') + good, false}, // offsets count from the header
        {"prefix-counted", counted, false},
        {"stream", text(readAll(dir / "packed.pdf")), false},
        {"overwritten", overwritten, true},
        {"shifted-entry", shiftedEntry, true},
        {"off-target", offTarget, true},
        {"wrong-number", wrongNumber, true},
        {"beyond-end", good.substr(0, startxref) + "startxref\n99999999\n%%EOF\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto input = dir.write(c.name + ".pdf", c.pdf);
        // For damaged cases, qpdf must agree before the analysis is judged.
        if (c.damaged) { // a real reader agrees that the fixture is damaged
            EXPECT_NE(run("qpdf --check " + quote(input)).exitCode, 0);
        }
        const auto result = analyzeFile(input);
        // The finding must appear for every damaged case and for no sound one.
        EXPECT_EQ(hasFindingStartingWith(result, "PDF cross-reference table is missing or damaged"), c.damaged) << describe(result);
        if (c.damaged) {
            // Damaged files are expected to analyze at confidence 0.78.
            EXPECT_DOUBLE_EQ(result.confidence, 0.78);
            const auto repaired = repairFile(input);
            ASSERT_TRUE(repaired.outputWritten) << describe(repaired);
            expectQpdfClean(repaired.output.path);
        }
    }
}

TEST(PdfRepair, IncrementalUpdatesAndEarlierTablesKeepEveryObject)
{
    REQUIRE_TOOL("qpdf");
    TempDir dir;
    // An incremental update adds object 6 and a second table with /Prev; the tail is then lost.
    std::string pdf = onePagePdf("First");
    // prev is the first table's offset, read from the original startxref, and the update's trailer
    // names it with /Prev.
    const size_t prev = std::stoul(pdf.substr(pdf.rfind("startxref\n") + 10));
    const size_t objectOffset = pdf.size();
    pdf += "6 0 obj\n<< /Title (Revised) >>\nendobj\n";
    const size_t xref = pdf.size();
    char entry[32];
    // A 20-byte entry: ten offset digits, space, five generation digits, space, "n", space and
    // newline.
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", objectOffset);
    // The update's table has one subsection for object 6 alone, and its trailer adds /Info 6 while
    // keeping /Root 1.
    pdf += "xref\n6 1\n" + std::string(entry) + "trailer\n<< /Size 7 /Root 1 0 R /Info 6 0 R /Prev " +
           std::to_string(prev) + " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    // The final 12 bytes, holding %%EOF and the end of the startxref line, are replaced with
    // "garbage", so the last table is not reachable from the end.
    const std::string damaged = pdf.substr(0, pdf.size() - 12) + "garbage";
    const auto result = repairFile(dir.write("updated.pdf", damaged));
    ASSERT_TRUE(result.outputWritten) << describe(result);
    expectQpdfClean(result.output.path);
    // The rebuilt trailer must still name object 6, which only the update's trailer named.
    const auto info = run("qpdf --show-object=trailer " + quote(result.output.path));
    EXPECT_NE(info.output.find("/Info 6 0 R"), std::string::npos) << info.output;
    EXPECT_NE(run("qpdf --show-object=6 " + quote(result.output.path)).output.find("Revised"), std::string::npos);

    // A linearized file has its first table right after the first object.
    const auto original = dir.write("plain.pdf", onePagePdf("Linear"));
    const auto linearized = dir / "linear.pdf";
    ASSERT_EQ(run("qpdf --deterministic-id --linearize " + quote(original) + " " + quote(linearized)).exitCode, 0);
    std::string lin = text(readAll(linearized));
    // startxref 1 points inside the header line, so the repair cannot follow it.
    lin = lin.substr(0, lin.rfind("startxref")) + "startxref\n1\n%%EOF\n";
    const auto linResult = repairFile(dir.write("linear-damaged.pdf", lin));
    ASSERT_TRUE(linResult.outputWritten) << describe(linResult);
    EXPECT_EQ(qpdfPages(linResult.output.path), "1\n");
    const auto pageText = run("qpdf --qdf --object-streams=disable " + quote(linResult.output.path) + " -");
    // QDF output with object streams disabled shows the page's text uncompressed.
    EXPECT_NE(pageText.output.find("(Linear)"), std::string::npos);
    EXPECT_DOUBLE_EQ(linResult.confidence, 0.84) << describe(linResult);
}

TEST(PdfRepair, EncryptedFilesKeepEncryptIdAndInfo)
{
    REQUIRE_TOOL("qpdf");
    TempDir dir;
    const auto plain = dir.write("plain.pdf", onePagePdf("Secret"));
    const auto encrypted = dir / "encrypted.pdf";
    // The user password is empty and the owner password is "owner", with 128-bit AES. Static id
    // and IV make the output the same on every run.
    ASSERT_EQ(run("qpdf --static-id --static-aes-iv --object-streams=disable --encrypt '' owner 128 --use-aes=y -- " + quote(plain) + " " +
                  quote(encrypted))
                  .exitCode,
              0);
    std::string pdf = text(readAll(encrypted));
    // Junk before the header shifts every offset, and the tail after startxref becomes "7" with no
    // %%EOF.
    pdf = "junk before the header\n" + pdf.substr(0, pdf.rfind("startxref")) + "startxref\n7\n";
    const auto result = repairFile(dir.write("locked.pdf", pdf));
    ASSERT_TRUE(result.outputWritten) << describe(result);
    expectQpdfClean(result.output.path);
    const auto shown = run("qpdf --show-encryption " + quote(result.output.path));
    // The repair must keep the file encrypted: qpdf may not report it as unencrypted.
    EXPECT_EQ(shown.output.find("File is not encrypted"), std::string::npos) << shown.output;
    // Decrypting with the empty user password must show the page text, proving the encryption
    // dictionary and file id survived.
    const auto decrypted = run("qpdf --decrypt --qdf " + quote(result.output.path) + " -");
    EXPECT_NE(decrypted.output.find("(Secret)"), std::string::npos);
}

TEST(PdfRepair, ObjectStreamsStayReachable)
{
    REQUIRE_TOOL("qpdf");
    TempDir dir;
    const auto plain = dir.write("plain.pdf", onePagePdf("Packed"));
    // The new index is a cross-reference stream that lists the objects of the object streams:
    // read from the streams, or, where they are encrypted, from the old cross-reference stream.
    for (const bool encrypted : {false, true}) {
        SCOPED_TRACE(encrypted);
        const auto packed = dir / "packed.pdf";
        // Either a plain packing with a deterministic id or the same packing encrypted with static
        // id and IV, as in the test above.
        ASSERT_EQ(run("qpdf --object-streams=generate " +
                      std::string(encrypted ? "--static-id --static-aes-iv --encrypt '' owner 128 --use-aes=y -- "
                                            : "--deterministic-id ") + quote(plain) + " " +
                      quote(packed))
                      .exitCode,
                  0);
        std::string pdf = text(readAll(packed));
        ASSERT_NE(pdf.find("/ObjStm"), std::string::npos);
        // 20 "%" bytes and a newline shift every offset, and everything from the last startxref on
        // is dropped.
        pdf = std::string(20, '%') + "\n" + pdf.substr(0, pdf.rfind("startxref"));
        const auto result = repairFile(dir.write("packed-damaged.pdf", pdf));
        ASSERT_TRUE(result.outputWritten) << describe(result);
        const std::string out = text(readAll(result.output.path));
        // The output must be indexed by a cross-reference stream, the form that can list objects
        // inside object streams.
        EXPECT_NE(out.find("/Type /XRef /Size"), std::string::npos);
        EXPECT_EQ(qpdfPages(result.output.path), "1\n");
        expectQpdfClean(result.output.path);
        const auto expanded = run("qpdf --qdf --object-streams=disable " + quote(result.output.path) + " -");
        EXPECT_NE(expanded.output.find("(Packed)"), std::string::npos);
        // Encrypted object streams must report lower confidence, while plain ones keep 0.84.
        if (encrypted)
            EXPECT_LT(result.confidence, 0.84);
        else
            EXPECT_DOUBLE_EQ(result.confidence, 0.84);
        fs::remove(result.output.path);
    }
}

TEST(PdfRepair, AnalysisFindingsAndFailures)
{
    TempDir dir;
    // An empty file has neither header nor objects, and the analysis is expected to return code
    // 40.
    const auto missing = analyzeFile(dir.write("a.pdf", std::string()));
    EXPECT_EQ(missing.status.code, 40);
    EXPECT_EQ(missing.status.message, "PDF header and recoverable objects were not found");

    // A header with no objects fails the repair with code 41 and writes nothing.
    const auto noObjects = repairFile(dir.write("b.pdf", std::string("%PDF-1.4\nnothing here\n")));
    EXPECT_EQ(noObjects.status.code, 41);
    EXPECT_FALSE(noObjects.outputWritten);
    EXPECT_TRUE(hasFindingStartingWith(noObjects, "no recoverable PDF objects were found"));

    // An intact document has no findings and full confidence.
    const auto healthy = analyzeFile(dir.write("c.pdf", onePagePdf()));
    EXPECT_TRUE(healthy.findings.empty()) << describe(healthy);
    EXPECT_DOUBLE_EQ(healthy.confidence, 1.0);
    EXPECT_EQ(healthy.format, "pdf");

    // Cutting after the last endobj loses both the %%EOF marker and the table, so both findings
    // appear and confidence falls to 0.78.
    const auto cut = analyzeFile(dir.write("d.pdf", cutAfterLastEndobj(onePagePdf())));
    EXPECT_TRUE(hasFindingStartingWith(cut, "PDF EOF marker is missing"));
    EXPECT_TRUE(hasFindingStartingWith(cut, "PDF cross-reference table is missing or damaged"));
    EXPECT_DOUBLE_EQ(cut.confidence, 0.78);
}

TEST(PdfRepair, AnalyzeModeWritesOnlyThePreview)
{
    TempDir dir;
    const auto input = dir.write("doc.pdf", cutAfterLastEndobj(onePagePdf()));
    // In Analyze mode with the flag true, only the preview is written, named after the input's
    // stem with "_preview.pdf".
    const auto result = repairFile(input, Analyze, true);
    EXPECT_FALSE(result.outputWritten);
    ASSERT_EQ(result.artifacts.size(), 1u);
    EXPECT_EQ(fs::path(result.artifacts[0].path).filename(), "doc_preview.pdf");
    EXPECT_EQ(result.artifacts[0].kind, "document-preview");
    EXPECT_FALSE(fs::exists(dir / "doc_repaired.pdf"));
}

TEST(PdfRepair, RealDamagedCorpusNeverCrashesAndXrefTrailerHeaderCasesPassQpdf)
{
    REQUIRE_TOOL("qpdf");
    // The corpus of damaged files must exist, and an empty or missing directory fails here.
    const fs::path corpus = test_support::corpusDir() / "pdf-handbuilt";
    ASSERT_TRUE(fs::is_directory(corpus));
    int checked = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (entry.path().extension() != ".pdf")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        TempDir dir;
        const auto input = dir / entry.path().filename();
        // Each file is copied into its own temporary directory so outputs never land in the
        // corpus.
        fs::copy_file(entry.path(), input);
        const auto analysis = analyzeFile(input);
        const std::string name = entry.path().filename().string();
        // Only files whose names begin with "T03", and which qpdf rejects, must be reported as
        // cross-reference damage.
        if (name.rfind("T03", 0) == 0 && run("qpdf --check " + quote(input)).exitCode != 0) {
            EXPECT_TRUE(hasFindingStartingWith(analysis, "PDF cross-reference table is missing or damaged")) << describe(analysis);
        }
        const auto result = repairFile(input);
        // A failed repair must explain itself and must not leave an output behind.
        if (!result.status.ok) {
            EXPECT_FALSE(result.status.message.empty());
            EXPECT_FALSE(result.outputWritten);
            continue;
        }
        ASSERT_TRUE(result.outputWritten) << describe(result);
        // Names beginning "T01", "T03" or "T04" are judged by qpdf, with wrong stream lengths
        // allowed.
        if (name.rfind("T01", 0) == 0 || name.rfind("T03", 0) == 0 || name.rfind("T04", 0) == 0) {
            expectQpdfClean(result.output.path, true);
            ++checked;
        }
    }
    // At least 31 files must have passed qpdf, so an emptied corpus cannot pass silently.
    EXPECT_GT(checked, 30);
}

TEST(PdfRepair, BytesAfterTheEndMarkerAreNamedAndLeftOut)
{
    TempDir dir;
    const std::string pdf = onePagePdf();
    std::string junk;
    // 2048 bytes repeat the six-byte pattern, well past the end marker.
    for (int i = 0; i < 2048; ++i)
        junk += static_cast<char>("JUNK\x01\xFE"[i % 6]);
    const auto input = dir.write("appended.pdf", pdf + junk);
    const auto analysis = analyzeFile(input);
    EXPECT_TRUE(hasFindingStartingWith(analysis, "trailing bytes after PDF EOF marker")) << describe(analysis);

    const auto result = repairFile(input);
    ASSERT_TRUE(result.outputWritten) << describe(result);
    // The repair drops exactly the appended bytes, and the output equals the original file byte
    // for byte.
    EXPECT_EQ(text(readAll(result.output.path)), pdf);
    EXPECT_TRUE(hasAction(result, "drop-trailing-bytes"));
    expectQpdfClean(result.output.path);

    // A few bytes after the marker are within what readers accept: the file is sound.
    const auto nearEnd = dir.write("near.pdf", pdf + std::string(512, ' '));
    const auto kept = repairFile(nearEnd);
    ASSERT_TRUE(kept.status.ok) << describe(kept);
    EXPECT_TRUE(kept.findings.empty()) << describe(kept);
    EXPECT_EQ(text(readAll(kept.output.path)), pdf + std::string(512, ' '));
}

TEST(PdfRepair, LinearizedFileCutInHalfGetsAPageTreeFromItsPages)
{
    REQUIRE_TOOL("qpdf");
    TempDir dir;
    // Six pages, each with its own content, linearized by qpdf: the page tree sits near the end.
    const auto plain = dir.write("plain.pdf", textPagesPdf(6, 40, ""));
    const auto linear = dir / "linear.pdf";
    const auto made = run("qpdf --deterministic-id --linearize " + quote(plain) + " " + quote(linear));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const ByteBuffer whole = readAll(linear);
    // Only the first half of the linearized file is kept. The page tree lies in the lost half.
    const auto input = dir.write("cut.pdf", ByteBuffer(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() / 2)));

    const auto result = repairFile(input);
    ASSERT_TRUE(result.status.ok) << describe(result);
    EXPECT_TRUE(hasAction(result, "rebuild-page-tree")) << describe(result);
    const std::string pages = qpdfPages(result.output.path);
    // At least one page must survive, as counted by qpdf.
    EXPECT_GT(std::atoi(pages.c_str()), 0) << pages;
    const auto check = run("qpdf --check " + quote(result.output.path));
    EXPECT_EQ(check.exitCode, 0) << check.output;

    // With no page left there is no document to give back.
    const auto noPages = dir.write("nopages.pdf", "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 9 0 R >>\nendobj\n"
                                                  "2 0 obj\n<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>\n"
                                                  "endobj\n");
    const auto failed = repairFile(noPages);
    EXPECT_FALSE(failed.status.ok) << describe(failed);
    EXPECT_FALSE(failed.outputWritten);
}

TEST(PdfRepair, PageTreeRebuiltForACutLinearizedFileKeepsThePagesInOrder)
{
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftotext");
    TempDir dir;
    // Linearized, the first page comes first in the file but takes the highest object number;
    // the page tree sits near the end and is lost with every cut below.
    const auto plain = dir.write("plain.pdf", textPagesPdf(10, 40, ""));
    const auto linear = dir / "linear.pdf";
    const auto made = run("qpdf --deterministic-id --linearize " + quote(plain) + " " + quote(linear));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const ByteBuffer whole = readAll(linear);
    // Each cut keeps 50, 70 or 90 percent of the linearized file, and every cut loses the page
    // tree.
    for (int percent : {50, 70, 90}) {
        SCOPED_TRACE(percent);
        const auto input = dir.write("cut" + std::to_string(percent) + ".pdf",
                                     ByteBuffer(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * percent / 100)));
        const auto result = repairFile(input);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        ASSERT_TRUE(hasAction(result, "rebuild-page-tree")) << describe(result);
        expectQpdfClean(result.output.path);
        const int pages = std::atoi(qpdfPages(result.output.path).c_str());
        // More than one page must survive, or order could not be judged.
        ASSERT_GT(pages, 1);
        // Page 1 shows the first page's text, and every page that shows text shows its own (a
        // page whose content was cut off shows none).
        int shownPages = 0;
        for (int page = 1; page <= pages; ++page) {
            // -f and -l pick one page at a time, and -q with stderr discarded keeps warnings out
            // of the text.
            const std::string shown = run("pdftotext -q -f " + std::to_string(page) + " -l " + std::to_string(page) +
                                          " " + quote(result.output.path) + " - 2>/dev/null").output;
            const size_t at = shown.find("Page ");
            // From page 2 on, a page without text is skipped. Page 1 must always show text, since
            // at == npos makes its comparison fail below.
            if (page > 1 && at == std::string::npos)
                continue;
            ++shownPages;
            const std::string expected = "Page " + std::to_string(page) + " line 0";
            EXPECT_EQ(shown.substr(at == std::string::npos ? 0 : at, expected.size()), expected) << "page " << page;
        }
        // At most one page may lack text, such as the last page, whose content the cut ended
        // inside.
        EXPECT_GE(shownPages, pages - 1);
        fs::remove(result.output.path);
    }

    // A page tree node that survives gives the order of the pages it names, which here is not
    // the order in which they were written.
    const auto page = [](int content) {
        // Each page names node 3 as its parent and font 2, and its content stream is given by
        // number.
        return "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 2 0 R >> >> "
               "/Contents " + std::to_string(content) + " 0 R >>";
    };
    const auto content = [](const std::string& words) {
        const std::string ops = "BT /F1 24 Tf 72 720 Td (" + words + ") Tj ET";
        return "<< /Length " + std::to_string(ops.size()) + " >>\nstream\n" + ops + "\nendstream";
    };
    // Objects: 1 catalog, 2 font, 3 node with Kids [6 4], 4 page drawing 5 ("Second page"), 6 page
    // drawing 7 ("First page"), 8 root node. The file is cut before object 8, so only node 3 gives
    // the order.
    const std::string moved = makePdf({"<< /Type /Catalog /Pages 8 0 R >>",
                                       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
                                       "<< /Type /Pages /Parent 8 0 R /Kids [6 0 R 4 0 R] /Count 2 >>",
                                       page(5), content("Second page"), page(7), content("First page"),
                                       "<< /Type /Pages /Kids [3 0 R] /Count 2 >>"},
                                      1);
    const auto input = dir.write("moved.pdf", moved.substr(0, moved.find("8 0 obj")));
    const auto result = repairFile(input);
    ASSERT_TRUE(result.outputWritten) << describe(result);
    ASSERT_TRUE(hasAction(result, "rebuild-page-tree")) << describe(result);
    expectQpdfClean(result.output.path);
    // Both pages survive, and node 3's order puts object 6 first, so page 1 shows "First page".
    EXPECT_EQ(qpdfPages(result.output.path), "2\n");
    EXPECT_NE(run("pdftotext -f 1 -l 1 " + quote(result.output.path) + " - 2>/dev/null").output.find("First page"),
              std::string::npos);
}

TEST(PdfRepair, NewTableStartsALineAfterKeptBytesThatEndInsideOne)
{
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftotext");
    TempDir dir;
    const std::string pdf = onePagePdf("Hello there");
    // The kept bytes end exactly at "endobj" with no newline, so a table appended directly would
    // share its line.
    const std::string upToEndobj = pdf.substr(0, pdf.rfind("endobj") + 6);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"cut right after endobj", upToEndobj},
        {"old startxref right after endobj", upToEndobj + "startxref\n9999\n%%EOF\n"},
        {"a space after endobj", upToEndobj + " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto input = dir.write("cut.pdf", c.bytes);
        const auto result = repairFile(input);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        const std::string out = text(readAll(result.output.path));
        const size_t startxref = out.rfind("startxref\n");
        ASSERT_NE(startxref, std::string::npos);
        // x is the offset that the new startxref gives.
        const size_t x = std::stoul(out.substr(startxref + 10));
        ASSERT_LT(x, out.size());
        // That offset must land on "xref" and a newline. The printed window of 16 bytes around it
        // shows where it landed instead.
        EXPECT_EQ(out.compare(x, 5, "xref\n"), 0) << out.substr(x > 8 ? x - 8 : 0, 16);
        // The byte before "xref" must be a newline, so the table starts its own line after the
        // kept "endobj".
        EXPECT_EQ(out[x - 1], '\n');
        const auto check = run("qpdf --check " + quote(result.output.path));
        EXPECT_EQ(check.exitCode, 0) << check.output;
        // A table off its line draws a warning from qpdf, so any warning fails here.
        EXPECT_EQ(check.output.find("WARNING"), std::string::npos) << check.output;
        EXPECT_NE(run("pdftotext " + quote(result.output.path) + " - 2>/dev/null").output.find("Hello there"),
                  std::string::npos);
        fs::remove(result.output.path);
    }
}

TEST(PdfRepair, CutLinearizedFileWithObjectStreamsKeepsTheTextItShows)
{
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftotext");
    TempDir dir;
    // Ten pages of text sharing one font, as a writer that packs its dictionaries into object
    // streams and linearizes the file lays them out.
    const auto plain = dir.write("plain.pdf", textPagesPdf(10, 6, " alpha bravo charlie delta"));
    const auto packed = dir / "packed.pdf";
    // The file is linearized with object streams and compressed content, so page dictionaries and
    // the tree live inside object streams.
    const auto made = run("qpdf --deterministic-id --linearize --object-streams=generate --compress-streams=y " + quote(plain) + " " +
                          quote(packed));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const ByteBuffer whole = readAll(packed);
    for (int percent : {50, 66, 80}) {
        SCOPED_TRACE(percent);
        const auto input = dir.write("cut" + std::to_string(percent) + ".pdf",
                                     ByteBuffer(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * percent / 100)));
        // The damaged file must still show some text, which sets the floor the repair must reach.
        const int before = pdftotextWords(input);
        ASSERT_GT(before, 0); // the damaged file still shows text

        const auto result = repairFile(input);
        ASSERT_TRUE(result.status.ok) << describe(result);
        // The page tree inside the object stream names only pages that survived.
        EXPECT_TRUE(hasAction(result, "prune-page-tree")) << describe(result);
        const auto check = run("qpdf --check " + quote(result.output.path));
        EXPECT_EQ(check.exitCode, 0) << check.output;
        // The repair may not show fewer words than the damaged input did.
        EXPECT_GE(pdftotextWords(result.output.path), before) << describe(result);
    }
}

namespace {

// Ten pages of text as a writer that lays out for fast viewing writes them: the catalog, the
// page tree and the font first, closed by a table and trailer of their own, then each page
// followed by its content stream, then the table of the rest. Content streams are written with
// `filter` ("", "/FlateDecode" or "[/ASCII85Decode /FlateDecode]").
std::string frontLoadedTextPdf(const std::string& filter)
{
    // Encodes 4 bytes at a time as one big-endian 32-bit group in 5 base-85 digits from '!'. A
    // last group of n bytes is padded with zeros and only n+1 digits are kept. Four zero bytes are
    // written as "!!!!!", not shortened.
    const auto ascii85 = [](const std::string& data) {
        std::string out;
        for (size_t i = 0; i < data.size(); i += 4) {
            const size_t n = std::min<size_t>(4, data.size() - i);
            uint32_t group = 0;
            for (size_t k = 0; k < 4; ++k)
                group = group << 8 | (k < n ? static_cast<uint8_t>(data[i + k]) : 0u);
            char digits[5];
            for (int k = 4; k >= 0; --k, group /= 85)
                digits[k] = static_cast<char>('!' + group % 85);
            out.append(digits, n + 1);
            // A newline goes in once the output has just passed a multiple of 72. After 15 groups
            // the size is 75, and 75 % 72 = 3 is under 5.
            if (out.size() % 72 < 5)
                out += '\n';
        }
        // "~>" ends the ASCII85 data.
        return out + "~>";
    };
    const int pages = 10;
    // The second line is a comment of bytes above 127, marking the file as binary.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // Index 0 is unused. Entries 1 to 3 are catalog, tree and font, and 4 to 23 are the ten pages
    // and their contents, so the size 24 is the highest number plus one.
    std::vector<size_t> offsets(4 + 2 * pages, 0);
    // Builds a 20-byte table entry in use, with generation 0.
    const auto entry = [](size_t offset) {
        char line[32];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
        return std::string(line);
    };
    // Records each object's offset as it is appended, for the tables written later.
    const auto object = [&](int number, const std::string& body) {
        offsets[static_cast<size_t>(number)] = pdf.size();
        pdf += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    std::string kids;
    // Pages are objects 4, 6, ..., 22, each followed by its content stream.
    for (int page = 0; page < pages; ++page)
        kids += (page == 0 ? "" : " ") + std::to_string(4 + 2 * page) + " 0 R";
    object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    const size_t firstTable = pdf.size();
    // The first table covers only objects 0 to 3, which are already written.
    pdf += "xref\n0 4\n0000000000 65535 f \n";
    for (int i = 1; i < 4; ++i)
        pdf += entry(offsets[static_cast<size_t>(i)]);
    // This trailer already declares the full /Size of 24 and the root, so a reader that stops here
    // finds the catalog.
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(firstTable) + "\n%%EOF\n";
    for (int page = 0; page < pages; ++page) {
        // Page p is object 4+2p and its contents 5+2p. Page 5 (p 4) is object 12, and its contents
        // are 13.
        const int number = 4 + 2 * page;
        std::string content;
        // Twelve lines per page, 16 points apart, each with nine words.
        for (int line = 0; line < 12; ++line)
            content += "BT /F1 11 Tf 72 " + std::to_string(760 - 16 * line) + " Td (Page " + std::to_string(page + 1) +
                       " line " + std::to_string(line) + " alpha bravo charlie delta echo) Tj ET\n";
        std::string data = content;
        if (filter != "") {
            // compressBound gives room for the worst case. compress2 at level 9 writes the real
            // size back into size, and the buffer is cut to it.
            uLongf size = compressBound(static_cast<uLong>(content.size()));
            std::string packed(size, '\0');
            compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(content.data()),
                      static_cast<uLong>(content.size()), 9);
            packed.resize(size);
            // With the two-filter array, the data is ASCII85 of the Flate data, so readers decode
            // ASCII85 first, then inflate.
            data = filter == "/FlateDecode" ? packed : ascii85(packed);
        }
        object(number, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> >> "
                       "/Contents " + std::to_string(number + 1) + " 0 R >>");
        // /Length is the encoded size, and /Filter is written only when a filter is used.
        object(number + 1, "<< /Length " + std::to_string(data.size()) + (filter.empty() ? "" : " /Filter " + filter) +
                               " >>\nstream\n" + data + "\nendstream");
    }
    const size_t table = pdf.size();
    // The second table has the free entry 0, then one subsection from 4 covering the 20 page and
    // content objects.
    pdf += "xref\n0 1\n0000000000 65535 f \n4 " + std::to_string(2 * pages) + "\n";
    for (size_t i = 4; i < offsets.size(); ++i)
        pdf += entry(offsets[i]);
    // /Prev links to the first table, so a reader follows both tables.
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R /Prev " + std::to_string(firstTable) +
           " >>\nstartxref\n" + std::to_string(table) + "\n%%EOF\n";
    return pdf;
}

// Pages on which pdftotext finds at least one word.
int pagesWithText(const fs::path& pdf)
{
    // pdftotext ends each page with a form feed.
    const std::string text = run("pdftotext " + quote(pdf) + " - 2>/dev/null").output;
    int pages = 0;
    size_t from = 0;
    // Splits the text on form feeds and counts segments with a character other than space, tab, CR
    // or LF. For "a\f\fb\f" the segments "a", "" and "b" give 2, and the loop stops once from
    // reaches the end.
    for (size_t end = text.find('\f'); from < text.size(); end = text.find('\f', from)) {
        const std::string page = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        pages += page.find_first_not_of(" \t\r\n") != std::string::npos;
        if (end == std::string::npos)
            break;
        from = end + 1;
    }
    return pages;
}

} // namespace

TEST(PdfRepair, ThePageContentACutFileEndsInsideKeepsTheTextReadersShow)
{
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftotext");
    TempDir dir;
    // Flate alone, Flate under ASCII85, and uncompressed content each get the same cuts.
    for (const std::string filter : {"/FlateDecode", "[/ASCII85Decode /FlateDecode]", ""}) {
        const std::string pdf = frontLoadedTextPdf(filter);
        // The untouched document must pass qpdf, so later failures come from the cut.
        ASSERT_EQ(run("qpdf --check " + quote(dir.write("whole.pdf", pdf))).exitCode, 0);
        // Cut inside the data of page 5's content stream, and between its "endstream" and "endobj".
        const size_t data = pdf.find("stream\n", pdf.find("\n13 0 obj")) + 7;
        const size_t end = pdf.find("endstream", data);
        // Three cuts fall 70, 85 and 95 percent of the way into the data. end+10 steps past
        // "endstream" and its newline, keeping the whole stream but not its "endobj".
        for (const size_t cut : {data + (end - data) * 70 / 100, data + (end - data) * 85 / 100,
                                 data + (end - data) * 95 / 100, end + 10}) {
            SCOPED_TRACE(filter + " cut at " + std::to_string(cut - data) + " of " + std::to_string(end - data));
            const auto input = dir.write("cut.pdf", pdf.substr(0, cut));
            const int before = pdftotextWords(input);
            // Four whole pages of 12 lines of 9 words are 432 words. Requiring more shows the
            // reader already gets part of page 5.
            ASSERT_GT(before, 4 * 12 * 9); // the four whole pages and some of the fifth

            const auto result = repairFile(input);
            ASSERT_TRUE(result.outputWritten) << describe(result);
            EXPECT_TRUE(hasAction(result, "keep-cut-page-content")) << describe(result);
            expectQpdfClean(result.output.path);
            // The repair must show at least as many words and as many pages with text as the cut
            // input.
            EXPECT_GE(pdftotextWords(result.output.path), before) << describe(result);
            EXPECT_GE(pagesWithText(result.output.path), pagesWithText(input));
            fs::remove(result.output.path);
        }
    }
}

namespace {

// Eight pages of text whose page objects come first and whose content streams follow them, the
// font they share last: a cut loses the later pages' content while their page objects survive.
std::string contentAfterPagesPdf()
{
    const int pages = 8;
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", ""};
    std::string kids;
    // Pages are objects 3 to 10 and their contents 11 to 18, so the font is 19.
    const std::string font = std::to_string(3 + 2 * pages);
    for (int page = 0; page < pages; ++page) {
        // Page p names content 11+p, so page objects all come before every content stream.
        bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 " + font +
                         " 0 R >> >> /Contents " + std::to_string(3 + pages + page) + " 0 R >>");
        kids += (kids.empty() ? "" : " ") + std::to_string(3 + page) + " 0 R";
    }
    for (int page = 0; page < pages; ++page) {
        std::string content;
        for (int line = 0; line < 30; ++line)
            content += "BT /F1 12 Tf 72 " + std::to_string(760 - 18 * line) + " Td (Page " + std::to_string(page + 1) +
                       " line " + std::to_string(line) + ") Tj ET\n";
        // Thirty lines per page make the content streams long enough that a cut at half lands
        // among them.
        bodies.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
    }
    bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    bodies.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    return makePdf(bodies, 1);
}

// Eight pages of text that each draw one gray image, the image last in the file.
std::string imageLastPdf()
{
    const int pages = 8;
    // Catalog 1, tree 2, font 3, pages 4, 6, ..., 18 with contents 5, ..., 19, so the image is
    // object 20.
    const std::string image = std::to_string(4 + 2 * pages);
    std::vector<std::string> bodies = {"<< /Type /Catalog /Pages 2 0 R >>", "",
                                       "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string kids;
    for (int page = 0; page < pages; ++page) {
        // Every page first draws the image, 64 points square at (72, 500), then ten lines of text.
        std::string content = "q 64 0 0 64 72 500 cm /Im1 Do Q\n";
        for (int line = 0; line < 10; ++line)
            content += "BT /F1 12 Tf 72 " + std::to_string(760 - 18 * line) + " Td (Page " + std::to_string(page + 1) +
                       " line " + std::to_string(line) + ") Tj ET\n";
        bodies.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R >> "
                         "/XObject << /Im1 " +
                         image + " 0 R >> >> /Contents " + std::to_string(5 + 2 * page) + " 0 R >>");
        bodies.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream");
        kids += (kids.empty() ? "" : " ") + std::to_string(4 + 2 * page) + " 0 R";
    }
    bodies[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>";
    // 96 by 96 one-byte gray samples, 9216 bytes, large enough that a cut at half loses the image.
    std::string pixels(96 * 96, '\0');
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<char>(i % 61 * 4);
    bodies.push_back("<< /Type /XObject /Subtype /Image /Width 96 /Height 96 /ColorSpace /DeviceGray "
                     "/BitsPerComponent 8 /Length " +
                     std::to_string(pixels.size()) + " >>\nstream\n" + pixels + "\nendstream");
    return makePdf(bodies, 1);
}

// What poppler says while it draws every page of a file at a low resolution (empty when it draws
// them without a complaint), and the pages it drew.
std::pair<std::string, int> popplerDraws(const fs::path& pdf, const fs::path& folder)
{
    fs::create_directories(folder);
    // At 10 dpi pdftoppm writes one PNG per page with the prefix "page". 2>&1 folds its complaints
    // into the output.
    const auto drawn = run("pdftoppm -r 10 -png " + quote(pdf) + " " + quote(folder / "page") + " 2>&1");
    int pages = 0;
    // Counts the pages drawn by the PNG files written.
    for (const auto& entry : fs::directory_iterator(folder))
        pages += entry.path().extension() == ".png";
    // The folder is removed so the next call counts only its own drawings.
    fs::remove_all(folder);
    // Complaints are the output only on a clean exit. A nonzero exit is prefixed "exit n: ", so it
    // is never empty.
    return {drawn.exitCode == 0 ? drawn.output : "exit " + std::to_string(drawn.exitCode) + ": " + drawn.output, pages};
}

} // namespace

// A document cut at half loses pages, and the pages that survive may lose what they draw with:
// the font they share, an image, their content streams. Readers still open the repair and draw
// every surviving page (a lost font is replaced by a standard one, so the text shows again), and
// the findings say which page contents are missing. pdftoppm, pdftotext and qpdf judge.
TEST(PdfRepair, CutDocumentsSayWhichPageContentsAreMissingAndReadersDrawWhatSurvives)
{
    REQUIRE_TOOL("qpdf");
    REQUIRE_TOOL("pdftoppm");
    REQUIRE_TOOL("pdftotext");
    TempDir dir;
    struct Case {
        const char* name;
        std::string pdf;
        std::vector<std::string> missing; // the findings expected, after "PDF page contents are missing; "
        int words;                        // pdftotext reads at least these from the repair
    };
    // Word floors come from survivors times lines times words per line. Shared font: 4*40*6 = 960.
    // Image last: 8*10*4 = 320. Content after pages: 3*30*4 = 360.
    const std::vector<Case> cases = {
        {"shared font last",
         textPagesPdf(8, 40, " alpha bravo"),
         {"3 of 8 pages were lost", "the fonts of 5 pages were lost, a standard font draws their text"},
         4 * 40 * 6},
        {"image last", imageLastPdf(), {"the images or drawings of 8 pages were lost"}, 8 * 10 * 4},
        {"content after the pages",
         contentAfterPagesPdf(),
         {"the content streams of 4 pages were lost",
          "the fonts of 8 pages were lost, a standard font draws their text"},
         3 * 30 * 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case keeps the first half of its file.
        const auto input = dir.write("cut.pdf", c.pdf.substr(0, c.pdf.size() / 2));
        const auto result = repairFile(input);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        for (const std::string& missing : c.missing)
            EXPECT_TRUE(hasFindingStartingWith(result, "PDF page contents are missing; " + missing))
                << describe(result);
        for (const auto& finding : result.findings) {
            // Each missing-contents finding must be a warning that is not marked repairable.
            if (finding.message.rfind("PDF page contents are missing", 0) == 0) {
                EXPECT_TRUE(finding.severity == Warning && !finding.repairable) << finding.message;
            }
        }
        expectQpdfClean(result.output.path);
        const auto [complaints, pages] = popplerDraws(result.output.path, dir / "drawn");
        // Only the first 400 characters are compared, and they must be empty, so a failure prints
        // a bounded excerpt.
        EXPECT_EQ(complaints.substr(0, 400), "");
        // Poppler must draw exactly the pages qpdf counts, none skipped.
        EXPECT_EQ(pages, std::atoi(qpdfPages(result.output.path).c_str()));
        EXPECT_GE(pdftotextWords(result.output.path), c.words) << describe(result);
        fs::remove(result.output.path);
    }

    // Pages kept inside object streams are looked at too: the content streams they name that
    // were lost stand in, so the new cross-reference stream does not take one of their numbers
    // (readers would draw the index as the page).
    const auto plain = dir.write("plain.pdf", textPagesPdf(8, 40, " alpha bravo"));
    const auto packed = dir / "packed.pdf";
    const auto made = run("qpdf --deterministic-id --object-streams=generate " + quote(plain) + " " + quote(packed));
    ASSERT_EQ(made.exitCode, 0) << made.output;
    const ByteBuffer packedBytes = readAll(packed);
    // The packed file is cut at half, so some page dictionaries inside object streams name content
    // streams that are gone.
    const auto packedCut = dir.write(
        "packed-cut.pdf", ByteBuffer(packedBytes.begin(), packedBytes.begin() + static_cast<std::ptrdiff_t>(packedBytes.size() / 2)));
    const auto packedResult = repairFile(packedCut);
    ASSERT_TRUE(packedResult.outputWritten) << describe(packedResult);
    EXPECT_TRUE(hasFindingStartingWith(packedResult, "PDF page contents are missing; the content streams of"))
        << describe(packedResult);
    expectQpdfClean(packedResult.output.path);
    EXPECT_EQ(popplerDraws(packedResult.output.path, dir / "drawn").first.substr(0, 400), "");
    // At least two pages of 40 lines of 6 words, 480 words, must show.
    EXPECT_GE(pdftotextWords(packedResult.output.path), 2 * 40 * 6) << describe(packedResult);

    // A whole file names nothing that is lost: no such finding, and nothing stands in.
    const auto whole = dir.write("whole.pdf", textPagesPdf(8, 40, ""));
    // An intact file brings no findings at all.
    const auto sound = repairFile(whole);
    ASSERT_TRUE(sound.status.ok) << describe(sound);
    EXPECT_TRUE(sound.findings.empty()) << describe(sound);
    // Four junk bytes before the header force a repair, yet nothing is lost, so no
    // missing-contents finding or font or object action may appear.
    const auto moved = dir.write("moved.pdf", "junk" + textPagesPdf(8, 40, ""));
    const auto trimmed = repairFile(moved);
    ASSERT_TRUE(trimmed.outputWritten) << describe(trimmed);
    EXPECT_FALSE(hasFindingStartingWith(trimmed, "PDF page contents are missing")) << describe(trimmed);
    EXPECT_FALSE(hasAction(trimmed, "stand-in-fonts"));
    EXPECT_FALSE(hasAction(trimmed, "stand-in-objects"));
}
