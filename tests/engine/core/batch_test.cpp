// Batch repair over temporary folder trees. The format engines are separate; these tests check
// the batch's own work (work list, routing by kind, naming, counting, cancellation, consensus
// groups) and, where an engine runs, only the shape of its answer, never its repair details.

#include "dispatch/batch_repairer.h"
#include "data_repair/consensus.h"
#include "test_support.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace data_repair;
using test_support::RecordingProgress;
using test_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Builds a small photo body from the same four-byte prefix, then "photo-" and the tag. Two calls
// with the same tag give byte-identical files, which is what consensus grouping compares;
// different tags give different files. jpeg("good") is 4 + 6 + 4 = 14 bytes, the size later tests
// multiply.
std::string jpeg(const std::string& tag) { return std::string("\xFF\xD8\xFF\xE0", 4) + "photo-" + tag; }

// Reads a whole file into a std::string, binary bytes included, so outputs can be compared with
// jpeg(...) exactly.
std::string text(const fs::path& path)
{
    const ByteBuffer bytes = test_support::readAll(path);
    return std::string(bytes.begin(), bytes.end());
}

// Only roots and mode are set; every other field keeps BatchRepairRequest's defaults, so each test
// changes just the fields it is about.
BatchRepairRequest batchOf(std::vector<std::string> roots, int32_t mode = Repair)
{
    BatchRepairRequest request;
    request.roots = std::move(roots);
    request.mode = mode;
    return request;
}

// Gives the items' input paths relative to `base`, in result order, so one assertion checks both
// which files became items and the order the batch handled them.
std::vector<std::string> inputNames(const BatchRepairResult& result, const fs::path& base)
{
    std::vector<std::string> names;
    for (const RepairResult& item : result.items)
        names.push_back(fs::path(item.input.path).lexically_relative(base).string());
    return names;
}

// Keeps only events with source 6, the "batch" and "batch-complete" steps the tests below expect,
// and drops whatever the engines report while an item runs.
std::vector<ProgressEvent> batchEvents(const RecordingProgress& progress)
{
    std::vector<ProgressEvent> events;
    for (const ProgressEvent& event : progress.events)
        if (event.source == 6)
            events.push_back(event);
    return events;
}

// Answers "cancelled" once a given number of items has started.
class CancelAfter : public IProgress {
public:
    // left_ drops by one on each "batch" step. With CancelAfter(3), the third item's start event
    // brings it to zero, and isCancelled is true from then on.
    explicit CancelAfter(int items) : left_(items) {}
    // Always returns true, so cancellation here comes only from isCancelled, never from the
    // onProgress answer.
    bool onProgress(const ProgressEvent& event) override
    {
        if (event.source == 6 && event.step == "batch")
            --left_;
        events.push_back(event);
        return true;
    }
    // Uses <= 0 rather than == 0, so once reached the cancelled state holds for the rest of the
    // run even if more steps arrive.
    bool isCancelled() override { return left_ <= 0; }
    std::vector<ProgressEvent> events;

private:
    int left_;
};

// Three identical copies and a damaged one of the family a.jpg.
void familyOfFour(const TempDir& dir, const std::string& folder = "")
{
    // Three byte-identical copies and one different copy give a top count of 3 and a runner-up of
    // 1. The later tests check these numbers in the finding text and the confidence. A non-empty
    // folder must end in "/" because it is joined by plain concatenation.
    for (const char* name : {"a__1.jpg", "a__2.jpg", "a__3.jpg"})
        dir.write(folder + name, jpeg("good"));
    dir.write(folder + "a__4.jpg", jpeg("damaged"));
}

} // namespace

// An empty root list is refused before any event is sent. A request whose roots yield no items
// instead succeeds and still reports one "batch-complete" with 0 of 0.
TEST(Batch, RequestsWithoutWork)
{
    RecordingProgress progress;
    // Refusal carries code 2 and a message, and, as the next assertion shows, sends no progress at
    // all.
    const BatchRepairResult none = BatchRepairer().repair(batchOf({}), &progress);
    EXPECT_EQ(none.status.code, 2);
    EXPECT_EQ(none.status.message, "batch repair requires at least one root");
    EXPECT_TRUE(progress.events.empty());

    TempDir dir;
    const auto file = dir.write("skip.jpg", jpeg("x"));
    // A missing root becomes a warning, not a failure; the other root is the file itself rather
    // than a folder.
    BatchRepairRequest request = batchOf({(dir / "missing").string(), file.string()});
    // The upper-case "SKIP*" still excludes skip.jpg, so exclude globs ignore case and the work
    // list ends up empty.
    request.excludeGlobs = {"SKIP*"};
    const BatchRepairResult empty = BatchRepairer().repair(request, &progress);
    EXPECT_TRUE(empty.status.ok);
    EXPECT_EQ(empty.total, 0u);
    EXPECT_EQ(empty.warnings, std::vector<std::string>{"root does not exist: " + (dir / "missing").string()});
    const auto events = batchEvents(progress);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].step, "batch-complete");
    EXPECT_EQ(events[0].path, "");
    EXPECT_EQ(events[0].current, 0u);
    EXPECT_EQ(events[0].total, 0u);
}

// The work list is built in name order, with exclude globs applied, symlinks not followed, and the
// sample file itself left out. Two roots naming the same file are not merged.
TEST(Batch, WorkListIsSortedFilteredAndSkipsTheSample)
{
    TempDir dir;
    for (const char* name : {"b.log", "a.log", "sub/z.log", "sub/deeper/y.log", "c.tmp", "sample.log", "zz/x.log"})
        dir.write(name, "plain text");
    // A link to the sub folder: if it were followed, sub's files would be listed a second time
    // under "linked/".
    fs::create_directory_symlink(dir / "sub", dir / "linked");
    // A link to a file, named like a normal item; it must not show up as an item.
    fs::create_symlink(dir / "a.log", dir / "a-link.log");

    BatchRepairRequest request = batchOf({dir.path().string()}, Analyze);
    // The sample is named through another path to the same file.
    request.sample = makeSourceInfo((dir / "sub" / ".." / "sample.log").string());
    // "*.TMP" drops c.tmp, another case-insensitive match.
    request.excludeGlobs = {"*.TMP"};
    // Not recursive, so sub/ and zz/ are skipped and only the top-level regular .log files remain.
    const BatchRepairResult flat = BatchRepairer().repair(request, nullptr);
    // Links to files are not followed either.
    EXPECT_EQ(inputNames(flat, dir.path()), (std::vector<std::string>{"a.log", "b.log"}));

    request.recursive = true;
    // This time the sample is given as a link to sample.log, and the link is made after the
    // request is filled in; sample.log is still left out of the list.
    request.sample = makeSourceInfo((dir / "sample-link.log").string());
    fs::create_symlink(dir / "sample.log", dir / "sample-link.log");
    // "sub/deeper/y.log" comes before "sub/z.log" because "deeper" sorts before "z.log" within
    // sub. zz/ comes after sub/ for the same reason.
    const BatchRepairResult deep = BatchRepairer().repair(request, nullptr);
    // Name order at every level; the folder link is not followed.
    EXPECT_EQ(inputNames(deep, dir.path()),
              (std::vector<std::string>{"a.log", "b.log", "sub/deeper/y.log", "sub/z.log", "zz/x.log"}));
    EXPECT_EQ(deep.total, 5u);

    // Two roots naming the same file list it twice.
    const BatchRepairResult twice = BatchRepairer().repair(batchOf({(dir / "a.log").string(), (dir / "a.log").string()}), nullptr);
    EXPECT_EQ(twice.total, 2u);
}

// An empty include list admits every name; a non-empty one admits a name matching any of its
// globs. Any exclude match rejects the name. Matching ignores case, and "?" matches one character,
// the dot included.
TEST(Batch, NameFilters)
{
    struct Case {
        std::vector<std::string> include, exclude;
        std::string name;
        bool pass;
    };
    const std::vector<Case> cases = {
        {{"*.JPG"}, {}, "a.jpg", true},
        {{"*.jpg"}, {"*__tmp*"}, "a__tmp.jpg", false},
        {{"*.jpg"}, {"*__tmp*"}, "a__1.jpg", true},
        {{"*.png", "*.jpg"}, {}, "x.jpg", true},
        {{"*.png"}, {}, "x.jpg", false},
        {{}, {"x?jpg"}, "x.jpg", false},
        {{}, {}, "anything", true},
    };
    for (const Case& c : cases) {
        BatchRepairRequest request;
        request.includeGlobs = c.include;
        request.excludeGlobs = c.exclude;
        // Streaming c.name labels which case failed.
        EXPECT_EQ(passesNameFilter(fs::path("/some/dir") / c.name, request), c.pass) << c.name;
    }
}

// buildItemRequest passes the sample on only when usePhotoSample is set, the item is a photo, and
// the sample's extension is of the same family. tif with tiff, JPG with jpeg, and cr2 with cr2
// match. cr2 with nef, and gif even with gif, do not. A video never gets one.
TEST(Batch, PhotoSampleGoesOnlyToMatchingPhotos)
{
    struct Case {
        std::string item, sample;
        int32_t kind;
        bool use;
        bool gets;
    };
    const std::vector<Case> cases = {
        {"x.tif", "s.tiff", Photo, true, true},   {"x.tif", "s.png", Photo, true, false},
        {"x.JPG", "s.jpeg", Photo, true, true},   {"x.cr2", "s.cr2", Photo, true, true},
        {"x.cr2", "s.nef", Photo, true, false},   {"x.gif", "s.gif", Photo, true, false},
        {"x.jpg", "s.jpg", Photo, false, false},  {"x.mp4", "s.mp4", Video, true, false},
        {"x.jpg", "", Photo, true, false},
    };
    for (const Case& c : cases) {
        BatchRepairRequest request;
        // An empty sample string becomes a default SourceInfo, meaning there is no sample at all.
        request.sample = c.sample.empty() ? SourceInfo{} : makeSourceInfo("/s/" + c.sample);
        request.usePhotoSample = c.use;
        request.outputDirectory = "/out";
        request.overwrite = true;
        request.writePreview = true;
        // Whatever the sample outcome, the other batch fields carry over unchanged. outputPath
        // stays empty so each item names its own output inside outputDirectory.
        const RepairRequest item = buildItemRequest("/in/" + c.item, request, Repair, c.kind);
        EXPECT_EQ(item.sample.path.empty(), !c.gets) << c.item << " " << c.sample;
        EXPECT_EQ(item.input.path, "/in/" + c.item);
        EXPECT_EQ(item.outputDirectory, "/out");
        EXPECT_EQ(item.mode, Repair);
        EXPECT_TRUE(item.overwrite && item.writePreview && item.outputPath.empty());
    }
}

TEST(Batch, RoutesEachItemByItsKind)
{
    TempDir dir;
    dir.write("1.pdf", "%PDF-1.4\n1 0 obj <<>> endobj\n");
    dir.write("2.jpg", jpeg("x"));
    // Each file starts with just enough leading bytes of its format for the batch to pick a kind,
    // as the assertions below show.
    dir.write("3.wav", std::string("RIFF\x24\0\0\0WAVEfmt ", 16));
    dir.write("4.mp4", std::string("\0\0\0\x18" "ftypisom", 12));
    // The zip may be routed either as Document or as Archive; the test accepts both.
    dir.write("5.zip", std::string("PK\x03\x04", 4));
    dir.write("6.log", "no known kind");
    RecordingProgress progress;
    // Items come out in name order 1 to 6, so index i is file i+1.
    const BatchRepairResult result = BatchRepairer().analyze(batchOf({dir.path().string()}, Repair), &progress);
    ASSERT_EQ(result.items.size(), 6u);
    EXPECT_EQ(result.items[0].kind, Document);
    EXPECT_EQ(result.items[1].kind, Photo);
    EXPECT_EQ(result.items[2].kind, Audio);
    EXPECT_EQ(result.items[3].kind, Video);
    EXPECT_TRUE(result.items[4].kind == Document || result.items[4].kind == Archive);
    for (const RepairResult& item : result.items) {
        // The request says Repair, but analyze() runs each item in Analyze and writes no output.
        EXPECT_EQ(item.mode, Analyze) << item.input.path; // a batch analysis runs every engine's analysis
        EXPECT_FALSE(item.outputWritten) << item.input.path;
    }

    const RepairResult& unsupported = result.items[5];
    EXPECT_EQ(unsupported.kind, Unknown);
    EXPECT_EQ(unsupported.status.code, 60);
    EXPECT_EQ(unsupported.status.message, "unsupported file in batch");
    ASSERT_EQ(unsupported.findings.size(), 1u);
    EXPECT_EQ(unsupported.findings[0].category, UnsupportedFormat);
    EXPECT_EQ(unsupported.findings[0].severity, Error);
    EXPECT_EQ(unsupported.findings[0].message, "batch repair supports video, audio, photo, document and archive formats");
    EXPECT_FALSE(unsupported.findings[0].repairable);

    // The summary counts what the engines answered; at least the unsupported item failed.
    EXPECT_EQ(result.repaired, 0u);
    EXPECT_GE(result.failed, 1u);
    EXPECT_EQ(result.status.code, 60);
    EXPECT_EQ(result.status.message,
              "batch completed with " + std::to_string(result.failed) + " failed item(s) out of 6");

    const auto events = batchEvents(progress);
    // There is one "batch" event per item, sent in item order with current counting from 0, then a
    // single "batch-complete" whose current equals the total, 6.
    ASSERT_EQ(events.size(), 7u);
    for (uint64_t i = 0; i < 6; ++i) {
        EXPECT_EQ(events[i].step, "batch");
        EXPECT_EQ(events[i].path, result.items[i].input.path);
        EXPECT_EQ(events[i].current, i);
        EXPECT_EQ(events[i].total, 6u);
    }
    EXPECT_EQ(events[6].step, "batch-complete");
    EXPECT_EQ(events[6].current, 6u);
}

// Every member of the family, the damaged a__4 included, gets the exemplar a__1's bytes written
// next to it as name_repaired.jpg. notes.log is the one failure.
TEST(Batch, RedundantCopiesAreRestoredFromTheirExemplar)
{
    TempDir dir;
    familyOfFour(dir, "one/");
    dir.write("one/notes.log", "unsupported");
    BatchRepairRequest request = batchOf({(dir / "one").string()});
    request.useConsensus = true;
    const BatchRepairResult result = BatchRepairer().repair(request, nullptr);
    ASSERT_EQ(result.total, 5u);
    const uint64_t size = jpeg("good").size();
    // Items 0 to 3 are the a__ files because "a__" sorts before "notes.log".
    for (size_t i = 0; i < 4; ++i) {
        const RepairResult& item = result.items[i];
        ASSERT_TRUE(item.status.ok) << item.status.message;
        EXPECT_EQ(item.status.message, "");
        EXPECT_EQ(item.sample.path, (dir / "one" / "a__1.jpg").string());
        EXPECT_EQ(item.kind, Photo);
        EXPECT_EQ(item.format, "jpg");
        EXPECT_EQ(item.mode, Repair);
        // With a top count of 3 and a runner-up of 1, the expected confidence is 1 - 1/3, about
        // 0.667.
        EXPECT_NEAR(item.confidence, 1.0 - 1.0 / 3.0, 1e-12);
        EXPECT_TRUE(item.usedReference && item.outputWritten);
        ASSERT_EQ(item.findings.size(), 1u);
        EXPECT_EQ(item.findings[0].severity, Info);
        EXPECT_EQ(item.findings[0].message, "restored from an explicit redundant-copy consensus (3 identical copies, runner-up 1)");
        ASSERT_EQ(item.actions.size(), 1u);
        EXPECT_EQ(item.actions[0].id, "restore-consensus-exemplar");
        EXPECT_EQ(item.actions[0].amount, size);
        EXPECT_EQ(item.output.kind, "consensus-restored-copy");
        EXPECT_EQ(item.output.path, (dir / "one" / ("a__" + std::to_string(i + 1) + "_repaired.jpg")).string());
        EXPECT_EQ(text(item.output.path), jpeg("good"));
    }
    // The damaged input itself is left as it was; only the new file holds the restored bytes.
    EXPECT_EQ(text(dir / "one" / "a__4.jpg"), jpeg("damaged"));
    EXPECT_EQ(result.repaired, 4u);
    // 4 restored copies of 14 bytes each give 56 repaired bytes.
    EXPECT_EQ(result.repairedBytes, 4 * size);
    EXPECT_EQ(result.failed, 1u);
    EXPECT_EQ(result.status.code, 61);
    EXPECT_EQ(result.status.message, "batch completed with 1 failed item(s) out of 5");

    // A second run does not replace the first run's outputs without overwrite.
    const BatchRepairResult again = BatchRepairer().repair(request, nullptr);
    // a__1_repaired.jpg now exists from the first run, so without overwrite the output takes the
    // next free suffix, _1.
    EXPECT_EQ(again.items[0].output.path, (dir / "one" / "a__1_repaired_1.jpg").string());

    // A batch analysis restores grouped items too.
    TempDir other;
    familyOfFour(other);
    BatchRepairRequest analysis = batchOf({other.path().string()});
    analysis.useConsensus = true;
    const BatchRepairResult analysed = BatchRepairer().analyze(analysis, nullptr);
    EXPECT_TRUE(analysed.status.ok);
    // analyze() still writes restored copies for a consensus group; the items merely report mode
    // Analyze.
    EXPECT_EQ(analysed.repaired, 4u);
    EXPECT_EQ(analysed.items[0].mode, Analyze);
}

// The a__N names group into the family key "a.jpg" across both roots. All four files are hashed,
// and the exemplar r1/a__1.jpg carries the three-copy hash.
TEST(Batch, GroupsSpanRootsAndNeedAClearMajority)
{
    TempDir dir;
    dir.write("r1/a__1.jpg", jpeg("good"));
    dir.write("r1/a__4.jpg", jpeg("damaged"));
    dir.write("r2/a__2.jpg", jpeg("good"));
    dir.write("r2/a__3.jpg", jpeg("good"));
    const std::vector<fs::path> split = {dir / "r1/a__1.jpg", dir / "r1/a__4.jpg", dir / "r2/a__2.jpg", dir / "r2/a__3.jpg"};
    const auto groups = groupRedundantCopies(split);
    ASSERT_EQ(groups.count("a.jpg"), 1u);
    const ConsensusGroup& group = groups.at("a.jpg");
    EXPECT_EQ(group.exemplar, dir / "r1/a__1.jpg");
    EXPECT_EQ(group.topCount, 3u);
    EXPECT_EQ(group.runnerUp, 1u);
    EXPECT_EQ(group.hashedFiles, 4u);
    EXPECT_EQ(group.sha256, sha256HexOfFile(dir / "r1/a__1.jpg"));

    struct Case {
        const char* name;
        std::vector<int> groups;
        bool grouped;
    };
    // Grouping outcomes: 2 versus 1 and 3 versus 3 are not grouped, 3 versus 2 is, and 3 copies
    // among four other distinct photos is not.
    for (const Case& c : std::vector<Case>{{"two and one", {2, 1}, false},
                                           {"three and three", {3, 3}, false},
                                           {"three and two", {3, 2}, true},
                                           {"duplicates among distinct photos", {3, 1, 1, 1, 1}, false}}) {
        TempDir family;
        std::vector<fs::path> workList;
        int n = 0;
        for (size_t g = 0; g < c.groups.size(); ++g)
            for (int i = 0; i < c.groups[g]; ++i)
                workList.push_back(family.write("IMG__" + std::to_string(++n) + ".jpg", jpeg(std::to_string(g))));
        // plain.jpg has group 0's bytes but no "__N" in its name, and it is present in every case.
        workList.push_back(family.write("plain.jpg", jpeg("0")));
        workList.push_back(family / "IMG__missing.jpg"); // unreadable: not hashed
        EXPECT_EQ(groupRedundantCopies(workList).count("IMG.jpg"), c.grouped ? 1u : 0u) << c.name;
    }

    // Ungrouped families go to the engines; without useConsensus nothing is grouped.
    TempDir two;
    two.write("b__1.jpg", jpeg("good"));
    two.write("b__2.jpg", jpeg("good"));
    two.write("b__3.jpg", jpeg("bad"));
    BatchRepairRequest request = batchOf({two.path().string()}, Analyze);
    request.useConsensus = true;
    for (const RepairResult& item : BatchRepairer().repair(request, nullptr).items)
        for (const RepairAction& action : item.actions)
            EXPECT_NE(action.id, "restore-consensus-exemplar");
    TempDir four;
    familyOfFour(four);
    // Without useConsensus, the same family of four is not restored from a reference, whatever the
    // engines do with it.
    const BatchRepairResult off = BatchRepairer().repair(batchOf({four.path().string()}, Analyze), nullptr);
    for (const RepairResult& item : off.items)
        EXPECT_FALSE(item.usedReference && item.outputWritten) << item.input.path;
}

TEST(Batch, ItemsNeverShareAnOutputEvenWithOverwrite)
{
    TempDir dir;
    // One family over two folders: a__1.jpg and a__2.jpg exist in both.
    for (const char* folder : {"d1/", "d2/"}) {
        dir.write(std::string(folder) + "a__1.jpg", jpeg("good"));
        dir.write(std::string(folder) + "a__2.jpg", jpeg("good"));
    }
    dir.write("out/a__1_repaired.jpg", "from an earlier run");
    // The third root repeats d1/a__1.jpg. The items are d1/a__1, d1/a__2, d2/a__1, d2/a__2, and
    // d1/a__1 again, so items 0, 2 and 4 all want a__1_repaired.jpg.
    BatchRepairRequest request = batchOf({(dir / "d1").string(), (dir / "d2").string(), (dir / "d1/a__1.jpg").string()});
    request.useConsensus = true;
    request.overwrite = true;
    request.outputDirectory = (dir / "out").string();
    const BatchRepairResult result = BatchRepairer().repair(request, nullptr);
    ASSERT_EQ(result.total, 5u);
    std::set<std::string> outputs;
    for (const RepairResult& item : result.items) {
        ASSERT_TRUE(item.outputWritten) << item.status.message;
        EXPECT_TRUE(outputs.insert(item.output.path).second) << item.output.path << " written twice";
        EXPECT_EQ(text(item.output.path), jpeg("good"));
    }
    // Overwrite still replaces the earlier run's file, once.
    EXPECT_EQ(result.items[0].output.path, (dir / "out/a__1_repaired.jpg").string());
    EXPECT_EQ(result.items[2].output.path, (dir / "out/a__1_repaired_1.jpg").string());
    EXPECT_EQ(result.items[4].output.path, (dir / "out/a__1_repaired_2.jpg").string());
    // 5 outputs of 14 bytes each give 70 bytes.
    EXPECT_EQ(result.repairedBytes, 5 * jpeg("good").size());

    // Engine-routed items with one name: whatever the engines write, no two share a path.
    TempDir same;
    same.write("p1/report.pdf", "%PDF-1.4\n1 0 obj <<>> endobj\ntrailer <<>>\n");
    same.write("p2/report.pdf", "%PDF-1.4\n1 0 obj <<>> endobj\ntrailer <<>>\n");
    BatchRepairRequest routed = batchOf({(same / "p1").string(), (same / "p2").string()});
    routed.overwrite = true;
    routed.writePreview = true;
    routed.outputDirectory = (same / "out").string();
    const BatchRepairResult engines = BatchRepairer().repair(routed, nullptr);
    std::set<std::string> written;
    for (const RepairResult& item : engines.items) {
        if (item.outputWritten) {
            EXPECT_TRUE(written.insert(item.output.path).second) << item.output.path;
        }
        for (const OutputArtifact& artifact : item.artifacts)
            EXPECT_TRUE(written.insert(artifact.path).second) << artifact.path;
    }
    // rfind(prefix, 0) is 0 only when the name starts with ".korvex-batch-", so any such leftover
    // entry in out fails the check.
    for (const auto& entry : fs::directory_iterator(same / "out"))
        EXPECT_NE(entry.path().filename().string().rfind(".korvex-batch-", 0), 0u) << "staging folder left behind";
}

// markWritten records x_repaired.jpg as written by this batch, so it is never reused, even with
// overwrite. x_repaired_1.jpg is from an earlier run: overwrite replaces it, while without
// overwrite the output moves on to _2.
TEST(Batch, StagedOutputsTakeTheBatchsNextFreeNames)
{
    TempDir dir;
    const fs::path out = dir / "out";
    dir.write("out/x_repaired.jpg", "this batch's first item");
    dir.write("out/x_repaired_1.jpg", "an earlier run");
    for (const bool overwrite : {false, true}) {
        TempDir stage;
        BatchOutputNames names(overwrite);
        names.markWritten(out / "x_repaired.jpg");
        RepairResult result;
        result.setStatus(RepairStatus::success());
        result.output = makeArtifact(stage.write("x_repaired.jpg", "repaired"), "repaired-photo", "jpg");
        result.outputWritten = true;
        result.artifacts.push_back(makeArtifact(stage.write("x_preview.jpg", "preview"), "photo-preview", "jpg"));
        result.previewWritten = true;
        adoptStagedOutputs(result, out, names, overwrite);
        ASSERT_TRUE(result.status.ok) << result.status.message;
        const std::string expected = overwrite ? "x_repaired_1.jpg" : "x_repaired_2.jpg";
        EXPECT_EQ(result.output.path, (out / expected).string());
        EXPECT_EQ(text(result.output.path), "repaired");
        ASSERT_EQ(result.artifacts.size(), 1u);
        EXPECT_EQ(text(result.artifacts[0].path), "preview");
        // Both staged files are moved, not copied, so the staging folder is left empty.
        EXPECT_TRUE(fs::is_empty(stage.path()));
        EXPECT_EQ(text(out / "x_repaired.jpg"), "this batch's first item");
        // Removes the moved preview so the second pass starts with the same folder contents as the
        // first.
        fs::remove(out / "x_preview.jpg");
    }
}

// When a staged output cannot be moved into place, the item fails with the write-failure code of
// its kind and format, the shared message, and outputWritten cleared.
TEST(Batch, AStagedOutputThatCannotBeMovedIsItsEnginesWriteFailure)
{
    struct Case {
        int32_t kind;
        std::string format;
        std::string outputKind;
        int32_t code;
    };
    const std::vector<Case> cases = {
        {Photo, "jpg", "repaired-photo", 21},
        {Photo, "cr2", "repaired-photo", 25},
        {Audio, "wav", "repaired-audio", 77},
        {Video, "mp4", "repaired-video", 31},
        {Video, "mkv", "repaired-video", 38},
        {Document, "pdf", "repaired-document", 42},
        {Document, "docx", "repaired-document", 45},
        {Document, "txt", "repaired-text-document", 50},
        {Document, "doc", "repaired-office-binary-document", 48},
    };
    TempDir dir;
    // The final folder is a file, so moving into it fails for a reason other than a taken name.
    const fs::path notAFolder = dir.write("out", "a file where the folder should be");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        TempDir stage;
        BatchOutputNames names(false);
        RepairResult result;
        result.setStatus(RepairStatus::success());
        result.kind = c.kind;
        result.format = c.format;
        result.output = makeArtifact(stage.write("x_repaired." + c.format, "repaired"), c.outputKind, c.format);
        result.outputWritten = true;
        adoptStagedOutputs(result, notAFolder, names, false);
        EXPECT_FALSE(result.status.ok);
        EXPECT_EQ(result.status.code, c.code);
        EXPECT_EQ(result.status.message, "failed to write output file");
        EXPECT_FALSE(result.outputWritten);
    }
}

// claim skips names that exist on disk or were marked written. Starting from an existing
// x_repaired.jpg, the claims give _1, then _3 (because _2 exists), then _4 and _5.
TEST(Batch, NamingManySameNamedItemsResumesItsSearch)
{
    TempDir dir;
    dir.write("x_repaired.jpg", "");
    dir.write("x_repaired_2.jpg", "");
    BatchOutputNames names(false);
    std::vector<std::string> got;
    for (int i = 0; i < 4; ++i) {
        const fs::path p = names.claim(dir / "x_repaired.jpg");
        // Each claimed name is then created and marked, so the next claim has to move past it.
        dir.write(p.filename().string(), "");
        names.markWritten(p);
        got.push_back(p.filename().string());
    }
    EXPECT_EQ(got, (std::vector<std::string>{"x_repaired_1.jpg", "x_repaired_3.jpg", "x_repaired_4.jpg", "x_repaired_5.jpg"}));
}

// Cancellation checked at three points: before the first item, while the third item runs, and
// after an earlier item has failed.
TEST(Batch, Cancellation)
{
    TempDir dir;
    TempDir out;
    familyOfFour(dir);
    BatchRepairRequest request = batchOf({dir.path().string()});
    request.useConsensus = true;
    request.outputDirectory = out.path().string();

    RecordingProgress before;
    before.cancel = true;
    // Cancelled before any item runs: no items, code 5, and one "batch-complete" that still
    // reports 4 of 4.
    const BatchRepairResult none = BatchRepairer().repair(request, &before);
    EXPECT_TRUE(none.items.empty());
    EXPECT_EQ(none.status.code, 5);
    EXPECT_EQ(none.status.message, "batch repair cancelled");
    const auto events = batchEvents(before);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].step, "batch-complete");
    EXPECT_EQ(events[0].current, 4u);
    EXPECT_EQ(events[0].total, 4u);

    // Cancelled while the third item runs: that item is stopped before its output takes a name.
    CancelAfter midway(3);
    const BatchRepairResult part = BatchRepairer().repair(request, &midway);
    EXPECT_EQ(part.items.size(), 2u);
    EXPECT_EQ(part.repaired, 2u);
    EXPECT_EQ(part.status.code, 5);
    EXPECT_EQ(midway.events.back().step, "batch-complete");
    EXPECT_EQ(std::distance(fs::directory_iterator(out.path()), fs::directory_iterator()), 2);

    // After an earlier failure the summary replaces the cancellation.
    dir.write("0.log", "unsupported, and first by name");
    CancelAfter failing(3);
    const BatchRepairResult failed = BatchRepairer().repair(request, &failing);
    EXPECT_EQ(failed.items.size(), 2u);
    // With a failure already counted, the result carries the failure summary, code 61 and "out of
    // 5", instead of code 5.
    EXPECT_EQ(failed.status.code, 61);
    EXPECT_EQ(failed.status.message, "batch completed with 1 failed item(s) out of 5");
}

TEST(Batch, ExemplarFailures)
{
    TempDir dir;
    familyOfFour(dir);
    const std::vector<fs::path> workList = {dir / "a__1.jpg", dir / "a__2.jpg", dir / "a__3.jpg", dir / "a__4.jpg"};
    // The group is made before the exemplar is changed, so it still holds the old hash.
    const ConsensusGroup group = groupRedundantCopies(workList).at("a.jpg");
    BatchRepairRequest request = batchOf({dir.path().string()});

    // The exemplar changed after grouping: nothing is written.
    dir.write("a__1.jpg", jpeg("edited"));
    BatchOutputNames names(false);
    const RepairResult changed = restoreConsensusExemplar(dir / "a__4.jpg", group, request, names);
    EXPECT_EQ(changed.status.code, 62);
    EXPECT_FALSE(changed.outputWritten);
    EXPECT_FALSE(fs::exists(dir / "a__4_repaired.jpg"));

    fs::remove(dir / "a__1.jpg");
    // With the exemplar gone, the same code 62 comes with the open-failure message.
    const RepairResult gone = restoreConsensusExemplar(dir / "a__4.jpg", group, request, names);
    EXPECT_EQ(gone.status.code, 62);
    EXPECT_EQ(gone.status.message, "failed to open input file");

    // Written again, the exemplar is another file than the one grouped: grouped anew, it is the
    // output folder alone that stops the restore.
    dir.write("a__1.jpg", jpeg("good"));
    // Regrouped after the rewrite, so the hash check passes this time.
    const ConsensusGroup regrouped = groupRedundantCopies(workList).at("a.jpg");
    // A regular file named "blocker" makes blocker/out impossible to create as a folder.
    dir.write("blocker", "");
    request.outputDirectory = (dir / "blocker" / "out").string();
    const RepairResult blocked = restoreConsensusExemplar(dir / "a__4.jpg", regrouped, request, names);
    // Only the output side fails here: code 63, while the item still reports kind Photo.
    EXPECT_EQ(blocked.status.code, 63);
    EXPECT_EQ(blocked.kind, Photo);
}

// Replaces the item named `name` by a link to `target` when the batch reaches it, between its
// listing and its opening.
class LinkOnArrival : public IProgress {
public:
    // Keeps the item file name to watch for and the link target to put in its place.
    LinkOnArrival(std::string name, fs::path target) : name_(std::move(name)), target_(std::move(target)) {}
    bool onProgress(const ProgressEvent& event) override
    {
        const fs::path item(event.path);
        // Acts only on the batch's own per-item "batch" step, matching by file name so the full
        // path need not be known in advance.
        if (event.source == 6 && event.step == "batch" && item.filename() == name_) {
            // The regular file is removed first, because create_symlink fails if the path is
            // taken.
            fs::remove(item);
            fs::create_symlink(target_, item);
        }
        return true;
    }
    bool isCancelled() override { return false; }

private:
    std::string name_;
    fs::path target_;
};

// Returns the permission bits (07777) of the path itself. lstat means a link reports its own mode,
// not its target's. A failed lstat gives 0.
mode_t modeOf(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// In a folder others write in, only the caller's own regular files are items: a link (to one of
// the caller's private files, say) is never followed, whether it stood there when the folder was
// listed or was put in an item's place afterwards, and another user's file is left alone. Each
// output is no more open than its input.
TEST(Batch, OnlyOwnFilesAreRepairedAndOutputsKeepTheirInputsMode)
{
    TempDir dir;
    TempDir elsewhere;
    const fs::path secret = elsewhere.write("secret.jpg", jpeg("secret"));
    ::chmod(secret.c_str(), 0600);
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 0777);
    // The umask of 022 is loose enough that an output made at 0644 would pass unnoticed, so the
    // 0600 and 0640 checks show the mode comes from the input. The old mask is restored after the
    // run.
    const mode_t mask = ::umask(022);
    const struct {
        const char* name;
        mode_t mode;
    } copies[] = {{"a__1.jpg", 0600}, {"a__2.jpg", 0640}, {"a__3.jpg", 0644}, {"a__4.jpg", 0600}};
    for (const auto& copy : copies) {
        dir.write("shared/" + std::string(copy.name), jpeg(std::string(copy.name) == "a__4.jpg" ? "damaged" : "good"));
        ::chmod((shared / copy.name).c_str(), copy.mode);
    }
    // link.jpg is already a link to the private file when the folder is listed.
    fs::create_symlink(secret, shared / "link.jpg");
    // a__5.jpg has the family's name, so if it were followed it would join the family with the
    // secret's bytes.
    fs::create_symlink(secret, shared / "a__5.jpg");
    // later.jpg is a regular file when listed and is swapped for a link to the secret when its
    // turn comes.
    dir.write("shared/later.jpg", jpeg("later"));
    // Only root can give a file to another owner (uid and gid 65534), so this part runs only as
    // root.
    if (::geteuid() == 0) {
        dir.write("shared/theirs.jpg", jpeg("theirs"));
        ASSERT_EQ(::chown((shared / "theirs.jpg").c_str(), 65534, 65534), 0);
    }

    BatchRepairRequest request = batchOf({shared.string()});
    request.useConsensus = true;
    LinkOnArrival swap("later.jpg", secret);
    const BatchRepairResult result = BatchRepairer().repair(request, &swap);
    ::umask(mask);
    // Neither link nor theirs.jpg becomes an item. later.jpg does, because it was a regular file
    // at listing time.
    EXPECT_EQ(inputNames(result, shared), (std::vector<std::string>{"a__1.jpg", "a__2.jpg", "a__3.jpg", "a__4.jpg", "later.jpg"}));
    ASSERT_EQ(result.items.size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        const RepairResult& item = result.items[i];
        ASSERT_TRUE(item.outputWritten) << item.status.message;
        EXPECT_EQ(text(item.output.path), jpeg("good"));
        // Each restored copy keeps its own input's mode, 0600, 0640 or 0644, not the exemplar's.
        EXPECT_EQ(modeOf(item.output.path), copies[i].mode) << item.output.path;
    }
    // The item turned into a link is not read through it.
    const RepairResult& later = result.items[4];
    // The swapped item fails to read with kStatusReadFailed instead of reading the secret through
    // the link.
    EXPECT_EQ(later.status.code, kStatusReadFailed);
    EXPECT_FALSE(later.outputWritten);

    EXPECT_EQ(text(secret), jpeg("secret"));
    EXPECT_EQ(modeOf(secret), mode_t(0600));
    // No regular file under dir contains the secret's bytes, so nothing was copied out of the
    // private file.
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) {
        if (entry.is_regular_file() && !entry.is_symlink()) {
            EXPECT_EQ(text(entry.path()).find("photo-secret"), std::string::npos) << entry.path();
        }
    }
    if (::geteuid() == 0) {
        EXPECT_EQ(text(shared / "theirs.jpg"), jpeg("theirs"));
    }
}

// An engine's own output (here a routed document) is no more open than its input either.
TEST(Batch, EngineOutputsAreNoMoreOpenThanTheirInputs)
{
    TempDir dir;
    const mode_t mask = ::umask(022);
    for (const mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0644)}) {
        // The mode is printed in decimal, so 0600, 0640 and 0644 give photo-384.pdf, photo-416.pdf
        // and photo-420.pdf.
        const std::string name = "photo-" + std::to_string(mode) + ".pdf";
        // Objects without their cross-reference table: the document engine rebuilds it.
        const fs::path input = dir.write(name, "%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
                                               "2 0 obj\n<< /Type /Pages /Kids [] /Count 0 >>\nendobj\n");
        ::chmod(input.c_str(), mode);
        // The input file itself is the root, so the batch has exactly one item.
        const BatchRepairResult result = BatchRepairer().repair(batchOf({input.string()}), nullptr);
        ASSERT_EQ(result.items.size(), 1u);
        const RepairResult& item = result.items[0];
        ASSERT_TRUE(item.outputWritten) << item.status.message;
        // The main output and every artifact get the input's mode, though the umask would allow
        // 0644.
        EXPECT_EQ(modeOf(item.output.path), mode) << item.output.path;
        for (const OutputArtifact& artifact : item.artifacts)
            EXPECT_EQ(modeOf(artifact.path), mode) << artifact.path;
    }
    ::umask(mask);
}

TEST(Batch, FactoryHandsOutTheBatchEngine)
{
    TempDir dir;
    familyOfFour(dir);
    BatchRepairRequest request = batchOf({dir.path().string()});
    request.useConsensus = true;
    // The factory's batch engine is given the same family of four with useConsensus, and restores
    // all four just as BatchRepairer does.
    const auto batch = createFileRepairFactory()->createBatchRepair();
    const BatchRepairResult result = batch->repair(request, nullptr);
    EXPECT_TRUE(result.status.ok) << result.status.message;
    EXPECT_EQ(result.repaired, 4u);
}
