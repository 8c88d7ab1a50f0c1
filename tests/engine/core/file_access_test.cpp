/*
 * Exercises the engine's file access: reading regular files while refusing FIFOs, devices,
 * directories, missing paths and oversized inputs; writing outputs that leave no partial or stray
 * file on failure; output permissions that follow the containing folder; and ordered part and
 * streamed writes. It also covers the choice of output names with numbered suffixes, refusal to
 * overwrite the input or sample, notes for failed extra artifacts, copying, and glob matching.
 * Each test works inside a scratch TempDir from test_support.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <future>

#include "data_repair/engine.h"
#include "test_support.h"

using namespace data_repair;
using test_support::TempDir;
namespace fs = std::filesystem;

TEST(FileAccess, ReadsRegularFilesAndEmptyFilesWithoutError)
{
    TempDir dir;
    // dir.write creates the file and returns its full path.
    const auto path = dir.write("a.bin", bytesOf("hello"));
    std::string error;
    EXPECT_EQ(readFile(path, &error), bytesOf("hello"));
    EXPECT_TRUE(error.empty());
    // An empty file yields an empty buffer with no error, unlike a failed read, which sets the
    // error.
    const auto empty = dir.write("empty.bin", ByteBuffer{});
    EXPECT_TRUE(readFile(empty, &error).empty());
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(readFileHead(path, 2, &error), bytesOf("he"));
    // A symlink to a regular file is followed and read as its target.
    fs::create_symlink(path, dir / "link.bin");
    EXPECT_EQ(readFile(dir / "link.bin", &error), bytesOf("hello"));
}

TEST(FileAccess, NonRegularInputsFailAtOnce)
{
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // A FIFO without a writer must not block the reader.
    auto fifoRead = std::async(std::launch::async, [&] {
        std::string error;
        const auto bytes = readFile(dir / "fifo", &error);
        return std::make_pair(bytes.size(), error);
    });
    ASSERT_EQ(fifoRead.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(fifoRead.get().second, kErrOpenInput);

    // A directory, a character device and a missing path each give an empty buffer and
    // kErrOpenInput.
    for (const fs::path& p : {dir.path(), fs::path("/dev/null"), dir / "missing.bin"}) {
        std::string error;
        EXPECT_TRUE(readFile(p, &error).empty());
        EXPECT_EQ(error, kErrOpenInput) << p;
    }
}

TEST(FileAccess, HugeSparseFileIsARefusedReadNotACrash)
{
    TempDir dir;
    const auto path = dir / "sparse.mp4";
    const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // 1 << 40 bytes is 1 TiB of apparent size with no blocks allocated; the read must be refused
    // with kErrInputTooLarge rather than attempted.
    ASSERT_EQ(::ftruncate(fd, off_t(1) << 40), 0); // 1 TiB, no blocks
    ::close(fd);
    std::string error;
    EXPECT_TRUE(readFile(path, &error).empty());
    EXPECT_EQ(error, kErrInputTooLarge);
}

TEST(FileAccess, WriteCreatesFoldersAndReplacesOnlyWhenAllowed)
{
    TempDir dir;
    std::string error;
    const auto nested = dir / "a" / "b" / "out.bin";
    // The missing folders a and b are created for the first write.
    ASSERT_TRUE(writeFile(nested, bytesOf("one"), &error)) << error;
    EXPECT_EQ(test_support::readAll(nested), bytesOf("one"));
    ASSERT_TRUE(writeFile(nested, bytesOf("two"), &error, true));
    EXPECT_EQ(test_support::readAll(nested), bytesOf("two"));
    // With replace false an existing file is refused with kErrOutputExists, and its content "two"
    // stays.
    EXPECT_FALSE(writeFile(nested, bytesOf("three"), &error, false));
    EXPECT_EQ(error, kErrOutputExists);
    EXPECT_EQ(test_support::readAll(nested), bytesOf("two"));
    // No temporary files are left beside the output.
    size_t entries = 0;
    // Exactly one entry, out.bin, must remain in the folder after three writes.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(nested.parent_path()))
        ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(FileAccess, PartsAreWrittenInOrderAsOneFile)
{
    TempDir dir;
    const ByteBuffer source = bytesOf("0123456789");
    const std::span<const uint8_t> all(source);
    std::string error;
    const auto out = dir / "parts.bin";
    // Spans are written in list order and the empty one adds nothing: "789" + "" + "012".
    ASSERT_TRUE(writeFile(out, ByteParts{all.subspan(7), {}, all.subspan(0, 3)}, &error)) << error;
    EXPECT_EQ(test_support::readAll(out), bytesOf("789012"));
}

TEST(FileAccess, OutputsInAPrivateFolderArePrivate)
{
    TempDir dir;
    // A fixed umask of 022 makes the expected modes deterministic; the old mask is restored at the
    // end.
    const mode_t oldMask = ::umask(022);
    struct Case {
        const char* folder;
        mode_t folderMode;
        mode_t expected;
    };
    // Under umask 022, a 0700 folder must give 0600 outputs and a 0755 folder must give 0644, for
    // both new and replaced files.
    for (const Case& c : {Case{"private", 0700, 0600}, Case{"shared", 0755, 0644}}) {
        const auto folder = dir / c.folder;
        fs::create_directory(folder);
        ASSERT_EQ(::chmod(folder.c_str(), c.folderMode), 0);
        for (const bool replace : {false, true}) {
            const auto out = folder / (replace ? "replaced.bin" : "new.bin");
            std::string error;
            ASSERT_TRUE(writeFile(out, bytesOf("data"), &error, replace)) << error;
            struct stat st {};
            ASSERT_EQ(::stat(out.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, c.expected) << c.folder << " replace=" << replace;
        }
        // A copy of a readable file follows the same rule.
        const auto source = dir.write("source.bin", bytesOf("data"));
        // The source is group and world readable, so a copy into the private folder must still
        // drop to 0600.
        ASSERT_EQ(::chmod(source.c_str(), 0644), 0);
        std::string error;
        ASSERT_TRUE(copyFile(source, folder / "copied.bin", false, &error)) << error;
        struct stat st {};
        ASSERT_EQ(::stat((folder / "copied.bin").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.expected) << c.folder << " copy";
    }
    ::umask(oldMask);
}

TEST(FileAccess, PartsFoundWhileWritingGoOutInOrderAndAFailedProducerLeavesNothing)
{
    TempDir dir;
    // Long stretches of a file that was read go from file to file; short ones and new bytes are
    // gathered. The producer is asked for them only while the file is written.
    ByteBuffer content(300 * 1024);
    // Mixing i / 251 into the byte value makes spans taken from different offsets differ, so a
    // misplaced stretch would fail the comparison.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<uint8_t>(i * 7 + i / 251);
    const auto inputPath = dir.write("input.bin", content);
    std::string error;
    const ByteBuffer input = readFile(inputPath, &error);
    ASSERT_EQ(input, content);
    const ByteBuffer fresh = bytesOf("new bytes");
    const std::span<const uint8_t> in(input);
    // 100 KiB from offset 200 KiB, 9 new bytes, 10 bytes from offset 5, then the first 150 KiB:
    // 102400 + 9 + 10 + 153600 = 256019 bytes in total.
    const ByteParts parts{in.subspan(200 * 1024, 100 * 1024), std::span<const uint8_t>(fresh), in.subspan(5, 10),
                          in.subspan(0, 150 * 1024)};
    uint64_t size = 0;
    ByteBuffer expected;
    for (const auto part : parts) {
        size += part.size();
        expected.insert(expected.end(), part.begin(), part.end());
    }
    // Counts calls to the producer; the writer must ask for the parts exactly once.
    int produced = 0;
    PartStream stream;
    stream.size = size;
    // The producer hands each span to put and stops as soon as put returns false.
    stream.produce = [&](const std::function<bool(std::span<const uint8_t>)>& put) {
        ++produced;
        for (const auto part : parts) {
            if (!put(part))
                return false;
        }
        return true;
    };
    // Pairs the read buffer with its path, so spans that point into it can be matched to the file
    // on disk.
    const InputSource source{inputPath, input, {}};
    const auto out = dir / "streamed.bin";
    ASSERT_TRUE(writeFile(out, stream, &error, true, &source)) << error;
    EXPECT_EQ(produced, 1);
    EXPECT_EQ(test_support::readAll(out), expected);

    // A producer that gives up part-way: no file, and the writer's error.
    PartStream failing;
    failing.size = size;
    failing.produce = [&](const std::function<bool(std::span<const uint8_t>)>& put) {
        // Hands over one part and then reports failure, whatever put returned.
        return put(parts[0]) && false;
    };
    error.clear();
    const auto lost = dir / "lost.bin";
    EXPECT_FALSE(writeFile(lost, failing, &error, true, &source));
    // The producer's failure surfaces as the writer's kErrWriteOutput.
    EXPECT_EQ(error, kErrWriteOutput);
    EXPECT_FALSE(fs::exists(lost));
    // No leftover of any kind, temporary or final, may carry "lost" in its name.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find("lost"), std::string::npos) << entry.path();
}

TEST(FileAccess, FailedWriteReportsAndLeavesNothing)
{
    // A device at the destination is neither written through nor replaced.
    std::string error;
    // Even with replace true, the character device must be neither written through nor replaced;
    // the stat check confirms it is still a device.
    EXPECT_FALSE(writeFile("/dev/full", ByteBuffer(100000, 1), &error, true));
    EXPECT_FALSE(error.empty());
    struct stat st {};
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    TempDir dir;
    const auto blocker = dir.write("file", bytesOf("x"));
    error.clear();
    // The parent path is a regular file, so folders cannot be created beneath it and the write
    // fails with kErrOpenOutput.
    EXPECT_FALSE(writeTextFile(blocker / "sub" / "out.txt", "text", &error));
    EXPECT_EQ(error, kErrOpenOutput);
}

TEST(FileAccess, DanglingSymlinkIsTakenAndNeverWrittenThrough)
{
    TempDir dir;
    const auto target = dir / "elsewhere.bin";
    // The link points at a file that does not exist; it still counts as taken, the next free name
    // is _1, and a non-replacing write must not create the target.
    fs::create_symlink(target, dir / "clip_repaired.mp4");
    EXPECT_TRUE(pathTaken(dir / "clip_repaired.mp4"));
    EXPECT_EQ(nextFreeOutputPath(dir / "clip_repaired.mp4", false), dir / "clip_repaired_1.mp4");
    std::string error;
    EXPECT_FALSE(writeFile(dir / "clip_repaired.mp4", bytesOf("x"), &error, false));
    EXPECT_FALSE(fs::exists(target));
}

TEST(FileAccess, OutputNaming)
{
    TempDir dir;
    const std::string input = (dir / "clip.MOV").string();
    // An empty extension keeps the input's own extension as written, "MOV", not lowercased.
    EXPECT_EQ(buildOutputPath(input, "", "", "_repaired", "mp4", false), dir / "clip_repaired.mp4");
    EXPECT_EQ(buildOutputPath(input, "", "", "_repaired", "", false), dir / "clip_repaired.MOV");
    dir.write("clip_repaired.mp4", bytesOf("x"));
    dir.write("clip_repaired_1.mp4", bytesOf("x"));
    // With the plain name and _1 both taken, numbering moves on to _2; overwrite true returns the
    // plain name.
    EXPECT_EQ(buildOutputPath(input, "", "", "_repaired", "mp4", false), dir / "clip_repaired_2.mp4");
    EXPECT_EQ(buildOutputPath(input, "", "", "_repaired", "mp4", true), dir / "clip_repaired.mp4");
    const auto explicitPath = dir.write("chosen.bin", bytesOf("x"));
    // A taken explicit path gets its own number suffix and keeps its extension "bin".
    EXPECT_EQ(buildOutputPath(input, "", explicitPath.string(), "_repaired", "mp4", false), dir / "chosen_1.bin");
    // An input path ending in a separator has no stem, so "repaired" stands in before the suffix.
    EXPECT_EQ(buildOutputPath((dir / "").string(), "", "", "_repaired", "pdf", false), dir / "repaired_repaired.pdf");
    // A non-ASCII stem is kept as is, and the output folder replaces the input's folder.
    EXPECT_EQ(buildOutputPath((dir / "照片.jpg").string(), (dir / "out").string(), "", "_preview", "jpg", false),
              dir / "out" / "照片_preview.jpg");
}

TEST(FileAccess, ExhaustedNumberingFailsInsteadOfReturningATakenName)
{
    TempDir dir;
    dir.write("x.bin", bytesOf("x"));
    // Takes x_1 to x_9999; with x.bin also taken, nextFreeOutputPath returns an empty path instead
    // of a taken one.
    for (int n = 1; n <= 9999; ++n) {
        const int fd = ::open((dir / ("x_" + std::to_string(n) + ".bin")).c_str(), O_CREAT | O_WRONLY, 0600);
        ::close(fd);
    }
    EXPECT_TRUE(nextFreeOutputPath(dir / "x.bin", false).empty());
    RepairRequest request;
    request.input = makeSourceInfo((dir / "in.bin").string());
    request.outputPath = (dir / "x.bin").string();
    RepairResult result;
    // The caller's code 42 goes into the status along with kErrNoFreeName, and x.bin keeps its
    // content.
    EXPECT_FALSE(writeRepairedOutput(result, request, bytesOf("data"), "bin", "repaired-document", 42));
    EXPECT_EQ(result.status.code, 42);
    EXPECT_EQ(result.status.message, kErrNoFreeName);
    EXPECT_EQ(test_support::readAll(dir / "x.bin"), bytesOf("x"));
}

TEST(FileAccess, OutputNamingTheInputOrSampleIsRefusedEvenWithOverwrite)
{
    TempDir dir;
    const auto input = dir.write("in.pdf", bytesOf("original"));
    const auto sample = dir.write("sample.pdf", bytesOf("sample"));
    RepairRequest request;
    request.input = makeSourceInfo(input.string());
    request.sample = makeSourceInfo(sample.string());
    request.overwrite = true;
    // Overwrite being allowed does not matter: a target equal to the input or the sample is
    // refused with kErrOutputIsSource.
    for (const auto& target : {input, sample}) {
        request.outputPath = target.string();
        RepairResult result;
        EXPECT_FALSE(writeRepairedOutput(result, request, bytesOf("new"), "pdf", "repaired-document", 42));
        EXPECT_EQ(result.status.message, kErrOutputIsSource);
    }
    EXPECT_EQ(test_support::readAll(input), bytesOf("original"));
    EXPECT_EQ(test_support::readAll(sample), bytesOf("sample"));
    std::string error;
    // Copying a file onto itself fails even with overwrite, and the content stays.
    EXPECT_FALSE(copyFile(input, input, true, &error));
    EXPECT_EQ(test_support::readAll(input), bytesOf("original"));
}

TEST(FileAccess, ExtraArtifactFailureGoesToNotes)
{
    TempDir dir;
    const auto input = dir.write("in.pdf", bytesOf("original"));
    const auto blocker = dir.write("blocker", bytesOf("x"));
    RepairRequest request;
    request.input = makeSourceInfo(input.string());
    // The output folder would sit under a regular file, so it cannot be created.
    request.outputDirectory = (blocker / "sub").string();
    RepairResult result;
    // Success is set first to show that a failed extra artifact does not change the status.
    result.setStatus(RepairStatus::success());
    // The failure returns false, leaves status ok and previewWritten false, and records the error
    // as the only note.
    EXPECT_FALSE(writeExtraArtifact(result, request, bytesOf("p"), "pdf", "document-preview"));
    EXPECT_TRUE(result.status.ok);
    EXPECT_FALSE(result.previewWritten);
    ASSERT_EQ(result.notes.size(), 1u);
    EXPECT_EQ(result.notes[0], kErrOpenOutput);
    request.outputDirectory.clear();
    // Without a folder, the preview goes beside the input as stem + "_preview" + extension, and
    // the artifact records its path, its size of 1 byte and "pdf" as its note.
    EXPECT_TRUE(writeExtraArtifact(result, request, bytesOf("p"), "pdf", "document-preview"));
    ASSERT_EQ(result.artifacts.size(), 1u);
    EXPECT_EQ(result.artifacts[0].path, (dir / "in_preview.pdf").string());
    EXPECT_EQ(result.artifacts[0].size, 1u);
    EXPECT_EQ(result.artifacts[0].note, "pdf");
}

TEST(FileAccess, CopyFileRespectsOverwrite)
{
    TempDir dir;
    const auto a = dir.write("a", bytesOf("A"));
    const auto b = dir.write("b", bytesOf("B"));
    std::string error;
    // An existing destination is refused without overwrite and keeps its content "B".
    EXPECT_FALSE(copyFile(a, b, false, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(test_support::readAll(b), bytesOf("B"));
    EXPECT_TRUE(copyFile(a, b, true, &error));
    EXPECT_EQ(test_support::readAll(b), bytesOf("A"));
    // The missing parent folder "new" is created for the copy.
    EXPECT_TRUE(copyFile(a, dir / "new" / "c", false, &error));
    EXPECT_EQ(regularFileSize(dir / "new" / "c"), 1u);
    // A directory and a missing path both give size 0, the same as an empty file.
    EXPECT_EQ(regularFileSize(dir.path()), 0u);
    EXPECT_EQ(regularFileSize(dir / "missing"), 0u);
}

TEST(FileAccess, GlobMatching)
{
    struct G {
        const char* pattern;
        const char* name;
        bool match;
    };
    // Matching ignores case ("*.JPG" against "a.jpg", "x" against "X"); '?' needs exactly one
    // character; '*' matches nothing; and the pattern must reach the end of the name, so "*a*b"
    // fails on "xaybz".
    const G cases[] = {
        {"*.JPG", "a.jpg", true}, {"a?c", "ac", false},   {"*", "", true},        {"*", "*x", true},
        {"*a*b", "xaybz", false}, {"*a*b", "xayb", true}, {"a*", "A", true},      {"?", "", false},
        {"a*c*e", "abcde", true}, {"a*c*e", "abcd", false}, {"**", "x", true},    {"x", "X", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(matchesGlob(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
    // Only ASCII letters are lowered; the trailing non-ASCII bytes pass through unchanged.
    EXPECT_EQ(toLowerAscii("AbC\xC3\x84"), "abc\xC3\x84");
    // A path ending in a separator has no file name, so the stem falls back to "repaired".
    EXPECT_EQ(outputStem("dir/"), "repaired");
}
