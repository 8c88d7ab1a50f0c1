// OLE compound file header repair, judged by Python's olefile.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <tuple>

#include "data_repair/compound_file.h"
#include "document/ole_repair.h"
#include "document_test_support.h"

using namespace data_repair;
using namespace doc_test;
using test_support::readAll;
using test_support::TempDir;

namespace {

ByteBuffer pattern(size_t size, uint8_t seed)
{
    ByteBuffer out(size);
    for (size_t i = 0; i < size; ++i)
        out[i] = static_cast<uint8_t>(seed + i * 7);
    return out;
}

ByteBuffer wordFile(int version)
{
    const WordStreams word = wordStreams(5000);
    return makeOle(version, {{u"WordDocument", word.document}, {u"1Table", word.table}, {u"\x05SummaryInformation", pattern(4096, 9)}});
}

// olefile must open the file and read WordDocument back unchanged.
void expectOlefileReads(const fs::path& path)
{
    const auto check = runPython("import sys, olefile\n"
                                 "o = olefile.OleFileIO(sys.argv[1])\n"
                                 "d = o.openstream('WordDocument').read()\n"
                                 "assert len(d) == 5000 and d[:2] == b'\\xec\\xa5', len(d)\n"
                                 "assert d[1024:] == bytes(32 if i % 7 == 6 else 97 + i % 26 for i in range(1024, 5000))\n"
                                 "print(sorted('/'.join(p) for p in o.listdir()))\n",
                                 {path.string()});
    EXPECT_EQ(check.exitCode, 0) << check.output;
}

// A legacy Office file written by tests/engine/document/ole_files.py (see there for the kinds).
ByteBuffer officeFile(const TempDir& dir, const std::string& kind, int seed = 1)
{
    const fs::path path = dir / (kind + "-" + std::to_string(seed) + ".made");
    const auto made = test_support::run(python() + " " +
                                        test_support::quote(fs::path(KORVEX_SOURCE_DIR) / "tests/engine/document/ole_files.py") +
                                        " " + test_support::quote(path) + " " + kind + " " + std::to_string(seed));
    EXPECT_EQ(made.exitCode, 0) << made.output;
    return readAll(path);
}

// How many streams olefile lists, and how many of them read to their full size.
std::pair<int, int> olefileStreams(const fs::path& path)
{
    const auto check = runPython("import sys, olefile\n"
                                 "o = olefile.OleFileIO(sys.argv[1])\n"
                                 "n = 0\n"
                                 "for p in o.listdir():\n"
                                 "    try:\n"
                                 "        n += len(o.openstream(p).read()) == o.get_size(p)\n"
                                 "    except Exception:\n"
                                 "        pass\n"
                                 "print(len(o.listdir()), n)\n",
                                 {path.string()});
    if (check.exitCode != 0)
        return {-1, -1};
    int listed = 0;
    int whole = 0;
    std::sscanf(check.output.c_str(), "%d %d", &listed, &whole);
    return {listed, whole};
}

} // namespace

TEST(OleRepair, HealthyVersion3And4FilesAreCopiedUnchanged)
{
    TempDir dir;
    for (int version : {3, 4}) {
        SCOPED_TRACE(version);
        const ByteBuffer file = wordFile(version);
        const auto input = dir.write("v" + std::to_string(version) + ".doc", file);
        expectOlefileReads(input);
        const auto analysis = analyzeFile(input);
        ASSERT_EQ(analysis.findings.size(), 1u) << describe(analysis);
        EXPECT_EQ(analysis.findings[0].message, "Office binary directory streams are recoverable");
        EXPECT_EQ(analysis.findings[0].length, 4u); // root entry included
        EXPECT_DOUBLE_EQ(analysis.confidence, 0.72);
        const auto result = repairFile(input);
        ASSERT_TRUE(result.outputWritten) << describe(result);
        EXPECT_TRUE(result.actions.empty()) << describe(result);
        EXPECT_EQ(readAll(result.output.path), file);
        EXPECT_EQ(result.output.kind, "repaired-office-binary-document");
        EXPECT_DOUBLE_EQ(result.confidence, 0.78);
    }
}

TEST(OleRepair, HeaderDamageIsRestoredForBothSectorSizes)
{
    TempDir dir;
    struct Case {
        std::string name;
        std::function<ByteBuffer(ByteBuffer)> damage;
        std::string action;
        uint64_t amount;
    };
    const std::vector<Case> cases = {
        {"prefix", [](ByteBuffer b) { b.insert(b.begin(), 300, 'g'); return b; }, "trim-prefix", 300},
        {"byte-order", [](ByteBuffer b) { putLe16(b, 28, 0xFEFF); return b; }, "repair-byte-order", 2},
        {"shift", [](ByteBuffer b) { putLe16(b, 30, 0); return b; }, "repair-sector-size", 2},
        {"mini-shift", [](ByteBuffer b) { putLe16(b, 32, 7); return b; }, "repair-mini-sector-size", 2},
        {"partial", [](ByteBuffer b) { b.erase(b.end() - 100, b.end()); return b; }, "pad-partial-sector", 100},
    };
    for (int version : {3, 4}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name + " v" + std::to_string(version));
            const auto input = dir.write(c.name + std::to_string(version) + ".doc", c.damage(wordFile(version)));
            const auto result = repairFile(input);
            ASSERT_TRUE(result.outputWritten) << describe(result);
            ASSERT_EQ(result.actions.size(), 1u) << describe(result);
            EXPECT_EQ(result.actions[0].id, c.action);
            EXPECT_EQ(result.actions[0].amount, c.amount);
            if (c.name == "partial")
                continue; // the cut bytes are gone; the file is whole again but the stream is short
            expectOlefileReads(result.output.path);
        }
    }
    const auto prefixed = analyzeFile(dir / "prefix3.doc");
    EXPECT_EQ(prefixed.findings[0].length, 300u);
}

TEST(OleRepair, StreamNamesExpectedStreamsAndFailures)
{
    TempDir dir;
    // The directory cannot be located: names come from the raw UTF-16 search.
    ByteBuffer lost = wordFile(3);
    putLe32(lost, 48, 0xFFFFFFFF);
    EXPECT_EQ(readOleDirectoryNames(lost), (std::vector<std::string>{"WordDocument", "SummaryInformation"}));

    const auto book = analyzeFile(dir.write("old.xls", makeOle(3, {{u"Book", workbookStream(4096)}})));
    EXPECT_FALSE(hasFindingStartingWith(book, "expected Office stream was not located"));

    const auto unknown = repairFile(dir.write("data.bin", makeOle(3, {{u"Other", pattern(4096, 3)}})));
    EXPECT_EQ(unknown.format, "doc");
    EXPECT_TRUE(hasFindingStartingWith(unknown, "expected Office stream was not located: WordDocument"));
    // Nothing in it can be mended: written back unchanged, that is no repair.
    EXPECT_EQ(unknown.status.code, 46);
    EXPECT_FALSE(unknown.outputWritten);
    EXPECT_TRUE(unknown.output.path.empty());

    const ByteBuffer whole = wordFile(3);
    const auto shortFile = repairFile(dir.write("short.ppt", ByteBuffer(whole.begin(), whole.begin() + 400)));
    EXPECT_EQ(shortFile.status.code, 47);
    const auto none = repairFile(dir.write("none.xls", std::string("not a compound file")));
    EXPECT_EQ(none.status.code, 46);
}

TEST(OleRepair, FilesCutShortFailPlainlyInsteadOfComingBackUnreadable)
{
    TempDir dir;
    // A workbook of many sectors: every cut between the directory and the end leaves streams whose
    // sectors are gone, which no padding gives back.
    ByteBuffer whole = makeOle(3, {{u"Workbook", workbookStream(20000)}, {u"\x05SummaryInformation", pattern(4096, 2)}});
    for (int percent : {10, 25, 50, 66, 90, 97}) {
        SCOPED_TRACE(percent);
        const size_t keep = whole.size() * static_cast<size_t>(percent) / 100;
        const auto input = dir.write("cut" + std::to_string(percent) + ".xls", ByteBuffer(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep)));
        // olefile only logs a short stream unless asked to be strict.
        const auto olefileReads = runPython("import sys, olefile\n"
                                            "o = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
                                            "[o.openstream(p).read() for p in o.listdir()]\n",
                                            {input.string()});
        ASSERT_NE(olefileReads.exitCode, 0); // the damage is real
        const auto result = repairFile(input);
        EXPECT_EQ(result.status.code, 47) << describe(result);
        EXPECT_FALSE(result.outputWritten);
        EXPECT_TRUE(result.status.message.find("cut short") != std::string::npos) << result.status.message;
        EXPECT_TRUE(hasFindingStartingWith(result, "Office binary file is cut short")) << describe(result);
    }
    // A whole file whose table holds a writer's leftovers (zeros) for sectors past its end is sound.
    ByteBuffer leftovers = whole;
    const uint64_t sectors = (whole.size() - 512) / 512;
    for (uint64_t entry = sectors; entry < 128; ++entry)
        putLe32(leftovers, 512 + 4 * entry, 0);
    const auto sound = dir.write("leftovers.xls", leftovers);
    ASSERT_EQ(runPython("import sys, olefile\n"
                        "o = olefile.OleFileIO(sys.argv[1], raise_defects=olefile.DEFECT_INCORRECT)\n"
                        "[o.openstream(p).read() for p in o.listdir()]\n",
                        {sound.string()})
                  .exitCode,
              0);
    const auto kept = repairFile(sound);
    ASSERT_TRUE(kept.status.ok) << describe(kept);
    EXPECT_EQ(readAll(kept.output.path), leftovers);
}

TEST(OleRepair, PowerPoint4FilesFromEarlyWritersAreSound)
{
    TempDir dir;
    // PowerPoint 4.0 keeps its slides in a stream named "PP40". Writers of that time named the
    // root entry "R" and did not always mark the allocation table's own sector.
    ByteBuffer rootR = makeOle(3, {{u"PP40", pattern(5000, 4)}, {u"\x05SummaryInformation", pattern(4096, 9)}});
    const uint64_t root = 512 * 2; // header, allocation table, then the directory
    std::fill(rootR.begin() + static_cast<std::ptrdiff_t>(root), rootR.begin() + static_cast<std::ptrdiff_t>(root + 64), 0);
    putLe16(rootR, root, 'R');
    putLe16(rootR, root + 64, 4);
    ByteBuffer unmarked = rootR;
    putLe32(unmarked, 512, 0xFFFFFFFF);
    for (const auto& [name, file] : std::vector<std::pair<std::string, ByteBuffer>>{{"root.ppt", rootR}, {"unmarked.ppt", unmarked}}) {
        SCOPED_TRACE(name);
        const auto input = dir.write(name, file);
        const auto reads = runPython("import sys, olefile\no = olefile.OleFileIO(sys.argv[1])\n"
                                     "assert o.openstream('PP40').read() == bytes((4 + i * 7) % 256 for i in range(5000))\n",
                                     {input.string()});
        ASSERT_EQ(reads.exitCode, 0) << reads.output; // sound by olefile's reading
        const auto analysis = analyzeFile(input);
        ASSERT_TRUE(analysis.status.ok) << describe(analysis);
        for (const auto& finding : analysis.findings)
            EXPECT_EQ(finding.severity, Info) << describe(analysis);
        EXPECT_EQ(checkCompoundFile(file, "ppt"), CompoundFileFault::None);
        const auto result = repairFile(input);
        ASSERT_TRUE(result.status.ok) << describe(result);
        ASSERT_TRUE(result.outputWritten);
        EXPECT_EQ(readAll(result.output.path), file);
    }
    // A deck with embedded objects, one of whose storages still links the empty entry of an object
    // deleted before: olefile passes over it and reads all 26 streams, and so does the check. With
    // embedded slide objects besides (decks of their own, each with its "Current User"), the deck's
    // main stream and its way in are the root's own, not an object's. Kept whole, and also when the
    // writer left the last sector partial (the padding the repair adds is checked as a whole).
    for (const auto& [kind, streams] : {std::pair{"pp40", 26}, std::pair{"pp40-slides", 32}}) {
        SCOPED_TRACE(kind);
        const ByteBuffer deck = officeFile(dir, kind);
        const auto path = dir.write(std::string(kind) + ".ppt", deck);
        ASSERT_EQ(olefileStreams(path), std::make_pair(streams, streams));
        EXPECT_EQ(checkCompoundFile(deck, "ppt"), CompoundFileFault::None);
        const auto kept = repairFile(path);
        ASSERT_TRUE(kept.status.ok) << describe(kept);
        EXPECT_EQ(readAll(kept.output.path), deck);
        size_t padding = 0;
        while (padding < 511 && deck[deck.size() - 1 - padding] == 0)
            ++padding;
        ASSERT_GT(padding, 0u);
        const auto partial = repairFile(dir.write(std::string(kind) + "-partial.ppt",
                                                  ByteBuffer(deck.begin(), deck.end() - static_cast<std::ptrdiff_t>(padding))));
        ASSERT_TRUE(partial.status.ok) << describe(partial);
        EXPECT_TRUE(hasAction(partial, "pad-partial-sector"));
        EXPECT_EQ(readAll(partial.output.path), deck);
    }
    // Moved tables are still named when their file does not check out.
    ByteBuffer moved = rootR;
    moved.insert(moved.begin() + 512, 512, 0x41);
    EXPECT_TRUE(hasFindingStartingWith(analyzeFile(dir.write("moved.ppt", moved)),
                                       "Office binary allocation table or directory is not where"));
}

// What a reader gets of a compound file: the streams whose data reads whole, counted as olefile
// reads them, on a sound file and on files cut short.
TEST(OleRepair, StreamsThatReadWholeAreCountedAsAReaderReadsThem)
{
    TempDir dir;
    const WordStreams word = wordStreams(9000);
    ByteBuffer table = word.table;
    table.resize(6000, 2);
    const ByteBuffer file = makeOle(3, {{u"WordDocument", word.document},
                                        {u"1Table", table},
                                        {u"\x05SummaryInformation", pattern(4096, 3)}});
    uint64_t whole = 0;
    EXPECT_EQ(checkCompoundFile(file, "doc", &whole), CompoundFileFault::None);
    EXPECT_EQ(whole, 3u);
    for (const uint64_t cut : {uint64_t(512), uint64_t(4096)}) {
        SCOPED_TRACE(cut);
        const ByteBuffer shorter(file.begin(), file.end() - static_cast<std::ptrdiff_t>(cut));
        const auto path = dir.write("cut.doc", shorter);
        const auto readable = runPython("import sys, olefile\n"
                                        "o = olefile.OleFileIO(sys.argv[1])\n"
                                        "n = 0\n"
                                        "for p in o.listdir():\n"
                                        "    try:\n"
                                        "        n += len(o.openstream(p).read()) == o.get_size(p)\n"
                                        "    except Exception:\n"
                                        "        pass\n"
                                        "print(n)\n",
                                        {path.string()});
        ASSERT_EQ(readable.exitCode, 0) << readable.output;
        checkCompoundFile(shorter, "doc", &whole);
        EXPECT_LT(whole, 3u);
        EXPECT_EQ(std::to_string(whole), readable.output.substr(0, readable.output.find('\n')));
    }
    checkCompoundFile(ByteBuffer(file.begin(), file.begin() + 256), "doc", &whole);
    EXPECT_EQ(whole, 0u);
}

// A deck whose first 4 KiB came from another deck, and decks with one byte deleted: olefile reads
// the other deck's directory, or streams whose data moved, so PowerPoint finds no last edit where
// "Current User" points. The repair fails plainly instead of handing the file back as a success.
TEST(OleRepair, DecksWhoseDirectoryDoesNotDescribeTheirDataFailPlainly)
{
    TempDir dir;
    // Whether PowerPoint's way in holds: the last edit and the persist directory where they are said to be.
    const std::string lastEdit = "import sys, struct, olefile\n"
                                 "o = olefile.OleFileIO(sys.argv[1])\n"
                                 "u = o.openstream('Current User').read()\n"
                                 "d = o.openstream('PowerPoint Document').read()\n"
                                 "e = struct.unpack_from('<I', u, 16)[0]\n"
                                 "assert struct.unpack_from('<H', d, e + 2)[0] == 0x0FF5\n"
                                 "p = struct.unpack_from('<I', d, e + 20)[0]\n"
                                 "assert struct.unpack_from('<H', d, p + 2)[0] == 0x1772\n";
    for (const std::string kind : {"ppt97", "ppt97-head"}) {
        SCOPED_TRACE(kind);
        const ByteBuffer mine = officeFile(dir, kind, 1);
        const ByteBuffer other = officeFile(dir, kind, 2);
        const auto sound = dir.write(kind + "-sound.ppt", mine);
        ASSERT_EQ(runPython(lastEdit, {sound.string()}).exitCode, 0);
        const auto kept = repairFile(sound);
        ASSERT_TRUE(kept.status.ok) << describe(kept);
        EXPECT_EQ(readAll(kept.output.path), mine);

        std::vector<std::pair<std::string, ByteBuffer>> damaged;
        ByteBuffer foreign = mine;
        std::copy(other.begin(), other.begin() + 4096, foreign.begin());
        damaged.emplace_back("foreign-head", foreign);
        for (const size_t at : {size_t(2600), mine.size() / 2, mine.size() - 2000}) {
            ByteBuffer shorter = mine;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(at));
            damaged.emplace_back("deleted-" + std::to_string(at), shorter);
        }
        for (const auto& [name, bytes] : damaged) {
            SCOPED_TRACE(name);
            const auto input = dir.write(kind + "-" + name + ".ppt", bytes);
            // Damage olefile and PowerPoint's way in confirm.
            EXPECT_NE(runPython(lastEdit, {input.string()}).exitCode, 0);
            const auto result = repairFile(input);
            EXPECT_FALSE(result.status.ok) << describe(result);
            EXPECT_FALSE(result.outputWritten);
            EXPECT_FALSE(result.status.message.empty());
        }
    }
}

// A header sector zeroed, or taken from another file: the allocation table marks its own sectors
// and the directory starts with the root entry, so the header that pointed at them is written
// again, and olefile reads every stream of the result.
TEST(OleRepair, LostHeaderIsRebuiltFromTheTablesThatSurvive)
{
    TempDir dir;
    // (The package deck keeps a whole other compound file in a stream, ahead of its own directory.)
    std::vector<std::pair<std::string, ByteBuffer>> files = {{"deck.ppt", officeFile(dir, "ppt97")},
                                                             {"deck-head.ppt", officeFile(dir, "ppt97-head")},
                                                             {"package.ppt", officeFile(dir, "ppt97-package")},
                                                             {"v3.doc", wordFile(3)},
                                                             {"v4.doc", wordFile(4)}};
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        const uint64_t header = name == "v4.doc" ? 4096 : 512;
        ByteBuffer damaged = file;
        std::fill(damaged.begin(), damaged.begin() + static_cast<std::ptrdiff_t>(header), uint8_t{0});
        const auto input = dir.write("zeroed-" + name, damaged);
        const auto analysis = analyzeFile(input);
        ASSERT_TRUE(analysis.status.ok) << describe(analysis);
        EXPECT_TRUE(hasFindingStartingWith(analysis, "Office binary/OLE header is lost")) << describe(analysis);
        const auto result = repairFile(input);
        ASSERT_TRUE(result.status.ok) << describe(result);
        const auto rebuilt = findAction(result, "rebuild-ole-header");
        ASSERT_NE(rebuilt, nullptr) << describe(result);
        EXPECT_EQ(rebuilt->amount, header);
        const auto [listed, whole] = olefileStreams(result.output.path);
        EXPECT_GT(listed, 0);
        EXPECT_EQ(whole, listed);
        if (name.ends_with(".doc"))
            expectOlefileReads(result.output.path);
        else // the deck itself, not the one its package keeps
            EXPECT_EQ(readAll(result.output.path), file);
    }
    // The header sector of another deck (its tables elsewhere) over a deck whose first 4 KiB hold
    // only its tables: the deck's own header is written again, byte for byte. Where stream data
    // shares the header's 4 KiB, that data may be another file's too: refused plainly.
    const ByteBuffer objects = officeFile(dir, "ppt97-objects", 1);
    const ByteBuffer plain = officeFile(dir, "ppt97", 1);
    const ByteBuffer other = officeFile(dir, "ppt97", 3);
    ASSERT_NE(plain.size(), other.size());
    for (const auto& [name, own, foreign, mended] :
         {std::tuple{"objects", objects, plain, true}, std::tuple{"data-beside", plain, other, false}}) {
        SCOPED_TRACE(name);
        ByteBuffer damaged = own;
        std::copy(foreign.begin(), foreign.begin() + 512, damaged.begin());
        const auto input = dir.write(std::string("other-header-") + name + ".ppt", damaged);
        const auto result = repairFile(input);
        ASSERT_EQ(result.status.ok, mended) << describe(result);
        if (!mended) {
            EXPECT_FALSE(result.outputWritten);
            continue;
        }
        EXPECT_TRUE(hasAction(result, "rebuild-ole-header")) << describe(result);
        EXPECT_EQ(readAll(result.output.path), own);
        const auto [listed, whole] = olefileStreams(result.output.path);
        EXPECT_EQ(listed, 27);
        EXPECT_EQ(whole, 27);
    }
    // A header overwritten with another file's bytes (no signature left): rebuilt where only tables
    // share its 4 KiB, refused where stream data does.
    for (const auto& [name, own, mended] : {std::tuple{"objects", objects, true}, std::tuple{"data-beside", plain, false}}) {
        SCOPED_TRACE(std::string("overwritten ") + name);
        ByteBuffer damaged = own;
        std::fill(damaged.begin(), damaged.begin() + 512, uint8_t{0x41});
        const auto result = repairFile(dir.write(std::string("overwritten-") + name + ".ppt", damaged));
        ASSERT_EQ(result.status.ok, mended) << describe(result);
        if (mended)
            EXPECT_EQ(readAll(result.output.path), own);
        else
            EXPECT_FALSE(result.outputWritten);
    }
    // A zeroed 4 KiB cluster took stream data with the header: the repair says how much is lost.
    ByteBuffer cluster = officeFile(dir, "ppt97", 1);
    std::fill(cluster.begin(), cluster.begin() + 4096, uint8_t{0});
    const auto zeroedCluster = analyzeFile(dir.write("zeroed-cluster.ppt", cluster));
    EXPECT_TRUE(hasFindingStartingWith(zeroedCluster, "the document data stored beside the header was zero-filled"))
        << describe(zeroedCluster);
    // Without the table's own mark nothing says where the table is: refused as before.
    ByteBuffer unmarked = wordFile(3);
    putLe32(unmarked, 512, 0xFFFFFFFF);
    std::fill(unmarked.begin(), unmarked.begin() + 512, uint8_t{0});
    const auto refused = repairFile(dir.write("unmarked.doc", unmarked));
    EXPECT_EQ(refused.status.code, 46) << describe(refused);
    EXPECT_FALSE(refused.outputWritten);
    // So too a deck whose header cannot be rebuilt but which keeps a whole other deck in a stream:
    // that deck is not the user's, and is not handed back as the repair.
    ByteBuffer package = officeFile(dir, "ppt97-package");
    const uint32_t table = readLe32(package, 76);
    ASSERT_LT(table, 128u);
    putLe32(package, 512 + 512 * uint64_t{table} + 4 * uint64_t{table}, 0xFFFFFFFF);
    std::fill(package.begin(), package.begin() + 512, uint8_t{0});
    const auto kept = repairFile(dir.write("package-unmarked.ppt", package));
    EXPECT_FALSE(kept.status.ok) << describe(kept);
    EXPECT_FALSE(kept.outputWritten);
}

// The main stream of each kind is read to its end as its application reads it: Word's text through
// its piece table, Excel's records sheet by sheet, PowerPoint's records and the edits that place
// them. A file whose stream was zeroed at its end, had two blocks swapped, or took its first 4 KiB
// from another file of its kind is never handed back as sound, by the check or by the repair; the
// originals read whole (every stream, by olefile) and come back unchanged.
TEST(OleRepair, MainStreamsThatDoNotReadToTheirEndAreNeverSound)
{
    TempDir dir;
    struct Kind {
        const char* kind;
        const char* ext;
        bool text; // Word and PowerPoint: characters of text counted
    };
    const std::vector<Kind> kinds = {
        {"doc97", "doc", true}, {"xls8", "xls", false}, {"xls5", "xls", false}, {"ppt97", "ppt", true}, {"ppt95", "ppt", true}};
    // Damages scaled to the fixture: blocks of 64 KiB where the file holds eight of them.
    const auto block = [](const ByteBuffer& b) { return std::min<size_t>(65536, b.size() / 8 / 512 * 512); };
    struct Damage {
        const char* name;
        std::function<ByteBuffer(ByteBuffer, const ByteBuffer&)> apply;
    };
    const std::vector<Damage> damages = {
        {"last 40 % zeroed",
         [](ByteBuffer b, const ByteBuffer&) {
             std::fill(b.begin() + static_cast<std::ptrdiff_t>(b.size() * 6 / 10), b.end(), uint8_t{0});
             return b;
         }},
        {"second and last whole blocks swapped",
         [&](ByteBuffer b, const ByteBuffer&) {
             const size_t size = block(b);
             const auto first = b.begin() + static_cast<std::ptrdiff_t>(size);
             std::swap_ranges(first, first + static_cast<std::ptrdiff_t>(size),
                              b.begin() + static_cast<std::ptrdiff_t>((b.size() / size - 1) * size));
             return b;
         }},
        {"first 4 KiB of another file",
         [](ByteBuffer b, const ByteBuffer& other) {
             std::copy(other.begin(), other.begin() + 4096, b.begin());
             return b;
         }},
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.kind);
        const ByteBuffer original = officeFile(dir, kind.kind, 1);
        const ByteBuffer other = officeFile(dir, kind.kind, 2);
        const auto path = dir.write(std::string(kind.kind) + "." + kind.ext, original);
        const auto [listed, whole] = olefileStreams(path);
        ASSERT_GT(listed, 0);
        EXPECT_EQ(listed, whole);
        CompoundFileContent content;
        EXPECT_EQ(checkCompoundFile(original, kind.ext, nullptr, &content), CompoundFileFault::None);
        EXPECT_EQ(content.textCounted, kind.text);
        EXPECT_EQ(content.characters > 5000, kind.text);
        const auto kept = repairFile(path);
        ASSERT_TRUE(kept.outputWritten) << describe(kept);
        EXPECT_EQ(readAll(kept.output.path), original);
        for (const auto& damage : damages) {
            SCOPED_TRACE(damage.name);
            const ByteBuffer damaged = damage.apply(original, other);
            ASSERT_NE(damaged, original);
            EXPECT_NE(checkCompoundFile(damaged, kind.ext), CompoundFileFault::None);
            const auto result = repairFile(dir.write(std::string("damaged-") + kind.kind + "." + kind.ext, damaged));
            if (!result.outputWritten)
                continue;
            // What the repair writes is a document that reads, and never the damaged file as it was.
            const ByteBuffer written = readAll(result.output.path);
            EXPECT_NE(written, damaged) << describe(result);
            EXPECT_EQ(checkCompoundFile(written, kind.ext), CompoundFileFault::None) << describe(result);
        }
    }
}

// Each kind's walk stops at the fault a damage leaves in a stream that is otherwise placed where
// the tables say: a piece of Word text past its stream, an Excel sheet that does not start where
// the workbook places it, a PowerPoint record longer than its container.
TEST(OleRepair, OffsetsAndLengthsThatLeadNowhereFailTheWalk)
{
    TempDir dir;
    const auto patched = [&](const char* kind, const char* stream, uint64_t at, uint32_t value) {
        const auto path = dir / (std::string(kind) + "-patched.bin");
        const auto made = test_support::run(python() + " " +
                                            test_support::quote(fs::path(KORVEX_SOURCE_DIR) / "tests/engine/document/ole_files.py") +
                                            " " + test_support::quote(path) + " " + kind + " 1");
        EXPECT_EQ(made.exitCode, 0) << made.output;
        // The stream's sectors, found through olefile, take the new value (the fixture writes each
        // stream's sectors in one run).
        const auto where = runPython("import sys, olefile\n"
                                     "o = olefile.OleFileIO(sys.argv[1])\n"
                                     "e = o.direntries[o._find(sys.argv[2])]\n"
                                     "print((e.isectStart + 1) * o.sectorsize)\n",
                                     {path.string(), stream});
        EXPECT_EQ(where.exitCode, 0) << where.output;
        ByteBuffer bytes = readAll(path);
        putLe32(bytes, std::stoull(where.output) + at, value);
        return bytes;
    };
    // Where the piece table stands: past the table stream.
    const ByteBuffer word = patched("doc97", "WordDocument", 418, 0x00FFFFF0);
    EXPECT_EQ(checkCompoundFile(word, "doc"), CompoundFileFault::Records);
    // The first sheet's offset in the workbook's BoundSheet record: one byte on.
    const ByteBuffer original = officeFile(dir, "xls8", 1);
    const auto workbook = runPython("import sys, olefile, struct\n"
                                    "d = olefile.OleFileIO(sys.argv[1]).openstream('Workbook').read()\n"
                                    "at = 0\n"
                                    "while struct.unpack_from('<H', d, at)[0] != 0x85:\n"
                                    "    at += 4 + struct.unpack_from('<H', d, at + 2)[0]\n"
                                    "print(at + 4, struct.unpack_from('<I', d, at + 4)[0])\n",
                                    {dir.write("sheets.xls", original).string()});
    ASSERT_EQ(workbook.exitCode, 0) << workbook.output;
    uint64_t boundSheet = 0, sheetAt = 0;
    ASSERT_EQ(std::sscanf(workbook.output.c_str(), "%lu %lu", &boundSheet, &sheetAt), 2);
    const ByteBuffer excel = patched("xls8", "Workbook", boundSheet, static_cast<uint32_t>(sheetAt + 1));
    EXPECT_EQ(checkCompoundFile(excel, "xls"), CompoundFileFault::Records);
    // The document container's length: past the stream.
    const ByteBuffer deck = patched("ppt95", "PowerPoint Document", 4, 0x7FFFFFF0);
    EXPECT_EQ(checkCompoundFile(deck, "ppt"), CompoundFileFault::Records);
    const auto refused = repairFile(dir.write("long-record.ppt", deck));
    EXPECT_EQ(refused.status.code, 46) << describe(refused);
    EXPECT_TRUE(hasFindingStartingWith(refused, "Office binary streams cannot be read: the document's main stream does not read to its end"));
}
