// Outputs whose long parts come from the input file: copied inside the kernel when the file is
// still the one read, written from memory otherwise, with the writer's guarantees either way.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <atomic>
#include <cerrno>
#include <functional>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "data_repair/checkpoint.h"
#include "data_repair/engine.h"
#include "data_repair/output_stage.h"
#include "test_support.h"

using namespace data_repair;
using test_support::TempDir;
namespace fs = std::filesystem;

namespace {

// Replaces the in-kernel copy for one test.
class CopyRangeStub {
public:
    using Behaviour = std::function<ssize_t(int, off_t*, int, size_t)>;
    explicit CopyRangeStub(Behaviour behaviour) : saved_(detail::copyRange)
    {
        current() = std::move(behaviour);
        detail::copyRange = [](int in, off_t* inOffset, int out, off_t*, size_t length, unsigned) {
            ++calls();
            return current()(in, inOffset, out, length);
        };
    }
    ~CopyRangeStub()
    {
        detail::copyRange = saved_;
        current() = nullptr;
        calls() = 0;
    }
    // Counted over every thread that copies.
    static std::atomic<int>& calls()
    {
        static std::atomic<int> count{0};
        return count;
    }
    static ssize_t real(int in, off_t* inOffset, int out, size_t length)
    {
        return ::copy_file_range(in, inOffset, out, nullptr, length, 0);
    }

private:
    static Behaviour& current()
    {
        static Behaviour behaviour;
        return behaviour;
    }
    detail::CopyRangeFunction saved_;
};

size_t entriesIn(const fs::path& folder)
{
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(folder))
        ++n;
    return n;
}

struct Fixture {
    TempDir dir;
    fs::path inputPath;
    ByteBuffer input;
    ByteBuffer expected;
    ByteParts parts;
    ByteBuffer header = bytesOf("HEAD");

    explicit Fixture(size_t size = 3 << 20)
    {
        ByteBuffer content(size);
        for (size_t i = 0; i < size; ++i)
            content[i] = static_cast<uint8_t>(i * 131 + (i >> 12));
        inputPath = dir.write("in.bin", content);
        std::string error;
        input = readFile(inputPath, &error);
        // New bytes, a long stretch of the input, a short one, and the tail.
        const std::span<const uint8_t> all(input);
        parts = {header, all.subspan(100, size / 2), all.subspan(10, 20), all.subspan(size / 2 + 100)};
        for (const auto part : parts)
            expected.insert(expected.end(), part.begin(), part.end());
        fs::create_directory(dir / "out");
    }
    bool write(const fs::path& out, std::string* error, bool replace = true) const
    {
        const InputSource source{inputPath, input, {}};
        return writeFile(out, parts, error, replace, &source);
    }
};

} // namespace

TEST(InputCopy, PartsOfTheInputAreCopiedInTheKernelOrFromMemoryWithTheSameBytes)
{
    struct Case {
        const char* name;
        CopyRangeStub::Behaviour behaviour;
    };
    const auto refuse = [](int error) {
        return [error](int, off_t*, int, size_t) -> ssize_t {
            errno = error;
            return -1;
        };
    };
    const Case cases[] = {
        {"kernel copy", CopyRangeStub::real},
        {"short copies",
         [](int in, off_t* at, int out, size_t length) {
             return CopyRangeStub::real(in, at, out, std::min<size_t>(length, 4097));
         }},
        {"cross-device", refuse(EXDEV)},
        {"invalid", refuse(EINVAL)},
        {"no system call", refuse(ENOSYS)},
        {"not supported", refuse(EOPNOTSUPP)},
        {"end of file", [](int, off_t*, int, size_t) -> ssize_t { return 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        CopyRangeStub stub(c.behaviour);
        for (const bool replace : {false, true}) {
            const fs::path out = f.dir / "out" / (replace ? "replaced.bin" : "new.bin");
            std::string error;
            ASSERT_TRUE(f.write(out, &error, replace)) << error;
            EXPECT_EQ(test_support::readAll(out), f.expected);
        }
        EXPECT_GT(CopyRangeStub::calls(), 0);
        EXPECT_EQ(entriesIn(f.dir / "out"), 2u);
    }
}

TEST(InputCopy, ABufferThatIsNotTheFileAsReadIsWrittenFromMemory)
{
    CopyRangeStub stub(CopyRangeStub::real);
    struct Case {
        const char* name;
        std::function<void(Fixture&)> change;
    };
    const Case cases[] = {
        // The file was rewritten after the read: the output holds what was analysed.
        {"file rewritten", [](Fixture& f) {
             ByteBuffer other(f.input.size(), 0xEE);
             f.dir.write("in.bin", other);
             struct timespec times[2] = {{0, UTIME_OMIT}, {12345, 0}};
             ASSERT_EQ(::utimensat(AT_FDCWD, f.inputPath.c_str(), times, 0), 0);
         }},
        {"file grew", [](Fixture& f) {
             FILE* file = std::fopen(f.inputPath.c_str(), "ab");
             std::fputs("more", file);
             std::fclose(file);
         }},
        {"another path", [](Fixture& f) { f.inputPath = f.dir.write("other.bin", ByteBuffer(f.input.size(), 0xEE)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        c.change(f);
        std::string error;
        ASSERT_TRUE(f.write(f.dir / "out" / "o.bin", &error)) << error;
        EXPECT_EQ(test_support::readAll(f.dir / "out" / "o.bin"), f.expected);
        EXPECT_EQ(CopyRangeStub::calls(), 0);
    }
    // A copy of the buffer read is not the read itself.
    Fixture f;
    const ByteBuffer copy = f.input;
    const InputSource source{f.inputPath, copy, {}};
    std::string error;
    ASSERT_TRUE(writeFile(f.dir / "out" / "copy.bin", ByteParts{std::span<const uint8_t>(copy)}, &error, true, &source));
    EXPECT_EQ(test_support::readAll(f.dir / "out" / "copy.bin"), copy);
    EXPECT_EQ(CopyRangeStub::calls(), 0);

    // A read belongs to the entry that made it. Once that is over, the buffer's address may come
    // back for other bytes (a patched working copy of the same size), so the writer no longer
    // takes the buffer for the file: it stands here for such a later buffer.
    ByteBuffer later;
    {
        const ReadScope entry;
        later = readFile(f.inputPath, &error);
        ASSERT_EQ(later.size(), f.input.size());
    }
    later[200] ^= 0xFF;
    const InputSource stale{f.inputPath, later, {}};
    ASSERT_TRUE(writeFile(f.dir / "out" / "later.bin", ByteParts{std::span<const uint8_t>(later)}, &error, true, &stale));
    EXPECT_EQ(test_support::readAll(f.dir / "out" / "later.bin"), later);
    EXPECT_EQ(CopyRangeStub::calls(), 0);
}

TEST(InputCopy, AFailedCopyLeavesNoFile)
{
    Fixture f;
    // The first copy succeeds, the next finds the disk full.
    CopyRangeStub stub([](int in, off_t* at, int out, size_t length) -> ssize_t {
        if (CopyRangeStub::calls() > 1) {
            errno = ENOSPC;
            return -1;
        }
        return CopyRangeStub::real(in, at, out, std::min<size_t>(length, 4096));
    });
    for (const bool replace : {false, true}) {
        std::string error;
        EXPECT_FALSE(f.write(f.dir / "out" / "o.bin", &error, replace));
        EXPECT_EQ(error, kErrWriteOutput);
        EXPECT_EQ(entriesIn(f.dir / "out"), 0u);
        CopyRangeStub::calls() = 0;
    }
}

namespace {

class StopAfter : public IProgress {
public:
    explicit StopAfter(int queries) : left_(queries) {}
    bool onProgress(const ProgressEvent&) override { return true; }
    bool isCancelled() override { return --left_ < 0; }

private:
    int left_;
};

} // namespace

TEST(InputCopy, CancellationDuringTheCopyLeavesNoFile)
{
    // Large enough for several checkpoints of 16 MiB.
    Fixture f(40 << 20);
    CopyRangeStub stub(CopyRangeStub::real);
    for (const bool replace : {false, true}) {
        StopAfter sink(1);
        RunScope scope(&sink, 0, f.inputPath.string());
        std::string error;
        EXPECT_THROW(f.write(f.dir / "out" / "o.bin", &error, replace), OperationCancelled);
        EXPECT_EQ(entriesIn(f.dir / "out"), 0u);
    }
    EXPECT_GT(CopyRangeStub::calls(), 0);
}

TEST(InputCopy, ASecondCopyOfTheSamePiecesClonesTheFirstWhereItCan)
{
    struct Case {
        const char* name;
        detail::CloneFunction clone;
        bool changePreview;
        int expectedClones;
    };
    static int clones = 0;
    // A stand-in for a file system that shares blocks: the clone copies the file whole.
    const detail::CloneFunction sharing = [](int out, int in) {
        ++clones;
        off_t from = 0;
        struct stat st {};
        ::fstat(in, &st);
        return ::copy_file_range(in, &from, out, nullptr, static_cast<size_t>(st.st_size), 0) == st.st_size ? 0 : -1;
    };
    const detail::CloneFunction refusing = [](int, int) {
        ++clones;
        errno = EOPNOTSUPP;
        return -1;
    };
    const Case cases[] = {
        {"cloned", sharing, false, 1},
        {"no clones on this file system", refusing, false, 1},
        {"preview changed since", sharing, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        clones = 0;
        const detail::CloneFunction saved = detail::cloneFile;
        detail::cloneFile = c.clone;
        RepairRequest request = test_support::requestFor(f.inputPath);
        request.outputDirectory = (f.dir / "out").string();
        request.writePreview = true;
        OutputPieces pieces(f.input);
        for (const std::span<const uint8_t> part : f.parts) {
            if (part.data() >= f.input.data() && part.data() < f.input.data() + f.input.size())
                pieces.appendInput(static_cast<uint64_t>(part.data() - f.input.data()), part.size());
            else
                pieces.append(ByteBuffer(part.begin(), part.end()));
        }
        RepairResult result;
        ASSERT_TRUE(writeExtraArtifact(result, request, pieces, "bin", "document-preview"));
        if (c.changePreview) {
            FILE* file = std::fopen(pieces.writtenTo().c_str(), "ab");
            std::fputs("x", file);
            std::fclose(file);
        }
        ASSERT_TRUE(writeRepairedOutput(result, request, pieces, "bin", "repaired-document", 45));
        detail::cloneFile = saved;
        EXPECT_EQ(clones, c.expectedClones);
        EXPECT_EQ(test_support::readAll(result.output.path), f.expected);
        EXPECT_EQ(result.outputSize, f.expected.size());
        EXPECT_NE(result.output.path, result.artifacts.at(0).path);
    }
}

TEST(OutputPieces, TinyPiecesAreGatheredAndStretchesStayInTheInput)
{
    ByteBuffer input(1 << 20);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<uint8_t>(i * 7 + (i >> 9));
    OutputPieces pieces(input);
    ByteBuffer expected;
    auto addNew = [&](ByteBuffer bytes) {
        expected.insert(expected.end(), bytes.begin(), bytes.end());
        pieces.append(std::move(bytes));
    };
    auto addInput = [&](uint64_t pos, uint64_t length) {
        expected.insert(expected.end(), input.begin() + static_cast<std::ptrdiff_t>(pos),
                        input.begin() + static_cast<std::ptrdiff_t>(pos + length));
        pieces.appendInput(pos, length);
    };
    const auto inInput = [&](std::span<const uint8_t> part) {
        return part.data() >= input.data() && part.data() + part.size() <= input.data() + input.size();
    };
    // A file of a hundred thousand tiny chunks, a header and three bytes of the input each: the
    // part list stays far shorter than the chunks (the bytes are gathered into blocks).
    for (uint64_t i = 0; i < 100000; ++i) {
        addNew({static_cast<uint8_t>(i), 1, 2, 3, 4, 5, 6, 7});
        addInput((i * 7919) % (input.size() - 16), 3);
    }
    const size_t tinyParts = pieces.parts().size();
    EXPECT_LT(tinyParts, 40u);
    // Entries of a few KiB between new headers: each stretch stays a view of the input, nothing
    // of it is copied.
    for (uint64_t i = 0; i < 200; ++i) {
        addNew({0x50, 0x4B, static_cast<uint8_t>(i)});
        addInput((i * 4099) % (input.size() - 5000), 1000 + i * 20);
    }
    size_t stretches = 0;
    for (const std::span<const uint8_t> part : pieces.parts())
        stretches += inInput(part) && part.size() >= 1000 ? 1 : 0;
    EXPECT_EQ(stretches, 200u);
    // A long stretch in two adjacent calls stays one part of the input, for the kernel copy.
    addInput(0, 200 << 10);
    addInput(200 << 10, 100 << 10);
    // Short adjacent stretches join first, then are gathered with what follows.
    const size_t before = pieces.parts().size();
    addNew({9, 9, 9, 9});
    addInput(500000, 10);
    addInput(500010, 10);
    addNew({1});

    EXPECT_EQ(pieces.size(), expected.size());
    EXPECT_EQ(pieces.joined(), expected);
    EXPECT_EQ(pieces.parts()[before - 1].data(), input.data());
    EXPECT_EQ(pieces.parts()[before - 1].size(), size_t{300} << 10);
    ASSERT_EQ(pieces.parts().size(), before + 1);
    EXPECT_FALSE(inInput(pieces.parts().back()));
}

TEST(InputCopy, ShortPartsAreWrittenTogetherThroughOneBoundedBuffer)
{
    // An archive of many small entries: a new header and a short stretch of the input each. They
    // go out in a few writes of at most the buffer's size, never as one write per part and never
    // as the whole output at once; the long stretch at the end is copied in the kernel. The input
    // as read into memory and as mapped (whose short stretches are read from the file) alike.
    Fixture f(12 << 20);
    std::string error;
    const InputFile mapped = openInputFile(f.inputPath, &error);
    const ByteBuffer header = bytesOf("PK-header-of-an-entry");
    static std::vector<size_t> writes;
    struct Restore {
        detail::WriteFunction saved = detail::writeOut;
        ~Restore() { detail::writeOut = saved; }
    } restore;
    detail::writeOut = [](int fd, const void* data, size_t length) {
        writes.push_back(length);
        return ::write(fd, data, length);
    };
    CopyRangeStub stub(CopyRangeStub::real);
    for (const bool fromMapping : {false, true}) {
        SCOPED_TRACE(fromMapping ? "mapped" : "read");
        const std::span<const uint8_t> all = fromMapping ? mapped.bytes() : std::span<const uint8_t>(f.input);
        ByteParts parts;
        ByteBuffer expected;
        for (size_t at = 0; at + (40 << 10) < all.size() - (1 << 20); at += 40 << 10) {
            parts.push_back(header);
            parts.push_back(all.subspan(at, 32 << 10));
        }
        parts.push_back(all.subspan(all.size() - (1 << 20)));
        for (const auto part : parts)
            expected.insert(expected.end(), part.begin(), part.end());

        writes.clear();
        CopyRangeStub::calls() = 0;
        const InputSource source{f.inputPath, all, {}};
        const fs::path out = f.dir / "out" / (fromMapping ? "mapped.zip" : "read.zip");
        ASSERT_TRUE(writeFile(out, parts, &error, false, &source)) << error;
        EXPECT_EQ(test_support::readAll(out), expected);
        ASSERT_FALSE(writes.empty());
        EXPECT_LE(*std::max_element(writes.begin(), writes.end()), kOutputGatherBytes);
        EXPECT_LE(writes.size(), (expected.size() - (1 << 20)) / (kOutputGatherBytes - (64 << 10)) + 1);
        EXPECT_GT(CopyRangeStub::calls(), 0);
    }
}

namespace {

// The fixture's parts as the pieces a repair lays out: stretches of the input and new bytes.
void addPieces(const Fixture& f, OutputPieces& pieces)
{
    for (const std::span<const uint8_t> part : f.parts) {
        if (part.data() >= f.input.data() && part.data() < f.input.data() + f.input.size())
            pieces.appendInput(static_cast<uint64_t>(part.data() - f.input.data()), part.size());
        else
            pieces.append(ByteBuffer(part.begin(), part.end()));
    }
}

RepairRequest previewRequest(const Fixture& f, const fs::path& folder)
{
    RepairRequest request = test_support::requestFor(f.inputPath);
    request.outputDirectory = folder.string();
    request.writePreview = true;
    return request;
}

// Every file in a folder by name, with its bytes.
std::map<std::string, ByteBuffer> filesIn(const fs::path& folder)
{
    std::map<std::string, ByteBuffer> files;
    for (const auto& e : fs::directory_iterator(folder))
        files[e.path().filename().string()] = test_support::readAll(e.path());
    return files;
}

std::string nameOf(const std::string& path) { return path.empty() ? std::string() : fs::path(path).filename().string(); }

} // namespace

TEST(InputCopy, ThePreviewAndTheOutputAreWrittenSideBySideWithThePiecesBytes)
{
    struct Case {
        const char* name;
        CopyRangeStub::Behaviour behaviour;
    };
    const Case cases[] = {
        {"kernel copy", CopyRangeStub::real},
        {"short copies",
         [](int in, off_t* at, int out, size_t length) {
             return CopyRangeStub::real(in, at, out, std::min<size_t>(length, 4097));
         }},
        {"cross-device",
         [](int, off_t*, int, size_t) -> ssize_t {
             errno = EXDEV;
             return -1;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        CopyRangeStub stub(c.behaviour);
        static std::mutex mutex;
        static std::vector<std::thread::id> copiers;
        copiers.clear();
        const detail::CopyRangeFunction counting = detail::copyRange;
        static detail::CopyRangeFunction inner;
        inner = counting;
        detail::copyRange = [](int in, off_t* at, int out, off_t* outAt, size_t length, unsigned flags) {
            {
                const std::lock_guard lock(mutex);
                copiers.push_back(std::this_thread::get_id());
            }
            return inner(in, at, out, outAt, length, flags);
        };
        const RepairRequest request = previewRequest(f, f.dir / "out");
        OutputPieces pieces(f.input);
        addPieces(f, pieces);
        RepairResult result;
        const bool ok = writeRepairedOutputWithPreview(result, request, pieces, "bin", "repaired-document", 45,
                                                       "document-preview");
        detail::copyRange = counting;
        ASSERT_TRUE(ok) << result.status.message;
        EXPECT_TRUE(result.outputWritten);
        EXPECT_TRUE(result.previewWritten);
        EXPECT_EQ(nameOf(result.output.path), "in_repaired.bin");
        EXPECT_EQ(result.outputSize, f.expected.size());
        ASSERT_EQ(result.artifacts.size(), 1u);
        EXPECT_EQ(result.artifacts[0].kind, "document-preview");
        EXPECT_EQ(nameOf(result.artifacts[0].path), "in_preview.bin");
        EXPECT_EQ(result.artifacts[0].size, f.expected.size());
        EXPECT_TRUE(result.notes.empty());
        // Two separate files, each with every byte of the pieces.
        const auto files = filesIn(f.dir / "out");
        ASSERT_EQ(files.size(), 2u);
        for (const auto& [name, bytes] : files)
            EXPECT_EQ(bytes, f.expected) << name;
        EXPECT_FALSE(fs::equivalent(result.output.path, result.artifacts[0].path));
        // Both files were copied from the input, each by a thread of its own.
        std::sort(copiers.begin(), copiers.end());
        EXPECT_EQ(std::unique(copiers.begin(), copiers.end()) - copiers.begin(), 2);
    }
}

TEST(InputCopy, AFileThatFailsBesideTheOtherLeavesNothingOfItself)
{
    // The preview goes out on the calling thread, the output beside it: the disk fills up under
    // one of them. What is recorded is what the two writes one after the other record.
    for (const bool previewFails : {true, false}) {
        SCOPED_TRACE(previewFails ? "preview fails" : "output fails");
        Fixture f;
        static std::thread::id caller;
        static bool failCaller;
        caller = std::this_thread::get_id();
        failCaller = previewFails;
        CopyRangeStub stub([](int in, off_t* at, int out, size_t length) -> ssize_t {
            if ((std::this_thread::get_id() == caller) == failCaller && CopyRangeStub::calls() > 1) {
                errno = ENOSPC;
                return -1;
            }
            return CopyRangeStub::real(in, at, out, std::min<size_t>(length, 4096));
        });
        const RepairRequest request = previewRequest(f, f.dir / "out");
        OutputPieces pieces(f.input);
        addPieces(f, pieces);
        RepairResult result;
        const bool ok = writeRepairedOutputWithPreview(result, request, pieces, "bin", "repaired-document", 45,
                                                       "document-preview");
        const auto files = filesIn(f.dir / "out");
        ASSERT_EQ(files.size(), 1u); // no temporary file is left either
        EXPECT_EQ(files.begin()->second, f.expected);
        if (previewFails) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(files.begin()->first, "in_repaired.bin");
            EXPECT_FALSE(result.previewWritten);
            EXPECT_TRUE(result.artifacts.empty());
            EXPECT_EQ(result.notes, std::vector<std::string>{kErrWriteOutput});
        } else {
            EXPECT_FALSE(ok);
            EXPECT_EQ(files.begin()->first, "in_preview.bin");
            EXPECT_FALSE(result.outputWritten);
            EXPECT_EQ(result.status.code, 45);
            EXPECT_EQ(result.status.message, kErrWriteOutput);
            EXPECT_TRUE(result.previewWritten);
        }
    }
}

TEST(InputCopy, CancellationStopsBothFilesWrittenSideBySide)
{
    Fixture f(40 << 20);
    CopyRangeStub stub(CopyRangeStub::real);
    const RepairRequest request = previewRequest(f, f.dir / "out");
    OutputPieces pieces(f.input);
    addPieces(f, pieces);
    StopAfter sink(1);
    RunScope scope(&sink, 0, f.inputPath.string());
    RepairResult result;
    EXPECT_THROW(writeRepairedOutputWithPreview(result, request, pieces, "bin", "repaired-document", 45,
                                                "document-preview"),
                 OperationCancelled);
    EXPECT_EQ(entriesIn(f.dir / "out"), 0u);
    EXPECT_TRUE(result.artifacts.empty());
}

TEST(InputCopy, SideBySideWritesChooseTheNamesAndRecordsOfTwoWritesOneAfterTheOther)
{
    struct Case {
        const char* name;
        std::vector<std::string> existing; // files already in the folder
        bool overwrite;
        std::string outputName;            // the request's explicit output path, in the folder
        bool staged;                       // inside an engine operation, committed at its end
    };
    const Case cases[] = {
        {"empty folder", {}, false, "", false},
        {"names taken", {"in_preview.bin", "in_repaired.bin", "in_preview_1.bin"}, false, "", false},
        {"names replaced", {"in_preview.bin", "in_repaired.bin"}, true, "", false},
        {"explicit output path", {}, false, "chosen.bin", false},
        {"output named as the preview", {}, true, "in_preview.bin", false},
        {"output named as the free preview name", {"in_preview.bin"}, false, "in_preview_1.bin", false},
        {"staged", {"in_repaired.bin"}, false, "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        struct Outcome {
            bool ok = false;
            RepairResult result;
            std::map<std::string, ByteBuffer> files;
        };
        const auto run = [&](const fs::path& folder, bool sideBySide) {
            fs::create_directories(folder);
            for (const std::string& name : c.existing)
                std::ofstream(folder / name, std::ios::binary) << "old " << name;
            RepairRequest request = previewRequest(f, folder);
            request.overwrite = c.overwrite;
            if (!c.outputName.empty())
                request.outputPath = (folder / c.outputName).string();
            OutputPieces pieces(f.input);
            addPieces(f, pieces);
            Outcome outcome;
            {
                std::optional<OutputStage> stage;
                if (c.staged)
                    stage.emplace();
                if (sideBySide) {
                    outcome.ok = writeRepairedOutputWithPreview(outcome.result, request, pieces, "bin",
                                                                "repaired-document", 45, "document-preview");
                } else {
                    writeExtraArtifact(outcome.result, request, pieces, "bin", "document-preview");
                    outcome.ok = writeRepairedOutput(outcome.result, request, pieces, "bin", "repaired-document", 45);
                }
                if (stage)
                    stage->commit(outcome.result);
            }
            outcome.files = filesIn(folder);
            return outcome;
        };
        const Outcome serial = run(f.dir / "serial", false);
        const Outcome sideBySide = run(f.dir / "side", true);
        EXPECT_TRUE(serial.ok);
        EXPECT_EQ(sideBySide.ok, serial.ok);
        EXPECT_EQ(sideBySide.files, serial.files);
        EXPECT_EQ(nameOf(sideBySide.result.output.path), nameOf(serial.result.output.path));
        EXPECT_EQ(sideBySide.result.outputSize, serial.result.outputSize);
        ASSERT_EQ(sideBySide.result.artifacts.size(), serial.result.artifacts.size());
        for (size_t i = 0; i < serial.result.artifacts.size(); ++i) {
            EXPECT_EQ(nameOf(sideBySide.result.artifacts[i].path), nameOf(serial.result.artifacts[i].path));
            EXPECT_EQ(sideBySide.result.artifacts[i].kind, serial.result.artifacts[i].kind);
            EXPECT_EQ(sideBySide.result.artifacts[i].size, serial.result.artifacts[i].size);
        }
        EXPECT_EQ(sideBySide.result.previewWritten, serial.result.previewWritten);
        EXPECT_EQ(sideBySide.result.notes, serial.result.notes);
    }
}

namespace {

// Counts the bytes the writer copies itself (at the output's position) apart from those the copy
// made ahead moves (at offsets of its own), passing both on to the real copy.
struct CopyCounter {
    static std::atomic<uint64_t>& writer()
    {
        static std::atomic<uint64_t> bytes{0};
        return bytes;
    }
    static std::atomic<uint64_t>& ahead()
    {
        static std::atomic<uint64_t> bytes{0};
        return bytes;
    }
    CopyCounter() : saved_(detail::copyRange)
    {
        writer() = 0;
        ahead() = 0;
        detail::copyRange = [](int in, off_t* inOffset, int out, off_t* outOffset, size_t length, unsigned flags) {
            const ssize_t n = ::copy_file_range(in, inOffset, out, outOffset, length, flags);
            if (n > 0)
                (outOffset != nullptr ? ahead() : writer()) += static_cast<uint64_t>(n);
            return n;
        };
    }
    ~CopyCounter() { detail::copyRange = saved_; }
    detail::CopyRangeFunction saved_;
};

// Waits until the copy made ahead has come to its end (or stopped on its own); no deadline, the
// test runner's is the bound.
void waitForCopy(const InputCopyAhead& ahead, uint64_t length)
{
    while (ahead.copied() < length)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

} // namespace

TEST(InputCopyAhead, TheOutputIsExactlyItsPartsWhateverWasCopiedAhead)
{
    // The input's bytes from `from` on are copied ahead to the start of the file the writer then
    // takes over. Where a part wants those very bytes at that very place they stay; every other
    // byte is written over them and the file is cut to the output's length. Each layout is
    // written once over a finished copy (the writer copies only what was not in place) and once
    // over a copy stopped as soon as it started.
    constexpr size_t kSize = 3 << 20;
    struct Case {
        const char* name;
        uint64_t from;
        // The parts, as [offset, length) of the input or, with offset npos, `length` new bytes.
        std::vector<std::pair<uint64_t, uint64_t>> parts;
        uint64_t writerCopies; // over a finished copy
    };
    const Case cases[] = {
        {"the whole input in place", 0, {{0, kSize}}, 0},
        {"in place after a trimmed prefix", 4096, {{4096, kSize - 4096}}, 0},
        {"a directory rebuilt after the entries", 0, {{0, kSize - 5000}, {npos, 300}}, 0},
        {"a stretch left out: what follows moves", 0, {{0, kSize / 3}, {kSize / 2, kSize / 2}}, kSize / 2},
        {"new bytes in front: nothing is in place", 0, {{npos, 8}, {0, kSize}}, kSize},
        {"a shorter output", 0, {{0, kSize / 4}}, 0},
        {"short stretches gathered, then one in place", 0,
         {{0, 1000}, {1000, 2000}, {npos, 3000}, {6000, kSize - 6000}}, 0},
    };
    for (const Case& c : cases) {
        for (const bool finished : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (finished ? ", copy finished" : ", copy stopped at once"));
            Fixture f(kSize);
            ByteBuffer fresh(1 << 20);
            for (size_t i = 0; i < fresh.size(); ++i)
                fresh[i] = static_cast<uint8_t>(i * 7 + 3);
            ByteParts parts;
            ByteBuffer expected;
            for (const auto& [offset, length] : c.parts) {
                const std::span<const uint8_t> part = offset == npos
                                                          ? std::span<const uint8_t>(fresh).first(length)
                                                          : std::span<const uint8_t>(f.input).subspan(offset, length);
                parts.push_back(part);
                expected.insert(expected.end(), part.begin(), part.end());
            }
            const CopyCounter counter;
            InputCopyAhead ahead(f.inputPath, f.input, c.from, kSize, f.dir / "out");
            ASSERT_TRUE(ahead.started());
            if (finished)
                waitForCopy(ahead, kSize - c.from);
            InputSource source{f.inputPath, f.input, {}, &ahead};
            std::string error;
            ASSERT_TRUE(writeFile(f.dir / "out" / "repaired.bin", parts, &error, false, &source)) << error;
            EXPECT_EQ(test_support::readAll(f.dir / "out" / "repaired.bin"), expected);
            EXPECT_EQ(entriesIn(f.dir / "out"), 1u); // the temporary file became the output
            if (finished) {
                EXPECT_EQ(CopyCounter::writer().load(), c.writerCopies);
            }
        }
    }
}

TEST(InputCopyAhead, ACopyNobodyTakesLeavesNothingBehind)
{
    Fixture f;
    fs::create_directory(f.dir / "elsewhere");
    {
        // Never taken.
        InputCopyAhead ahead(f.inputPath, f.input, 0, f.input.size(), f.dir / "out");
        ASSERT_TRUE(ahead.started());
    }
    EXPECT_EQ(entriesIn(f.dir / "out"), 0u);
    {
        // Made in another folder than the output's: the output is written as it would be, and the
        // copy is removed when the writer turns it down.
        InputCopyAhead ahead(f.inputPath, f.input, 0, f.input.size(), f.dir / "elsewhere");
        waitForCopy(ahead, f.input.size());
        InputSource source{f.inputPath, f.input, {}, &ahead};
        std::string error;
        ASSERT_TRUE(writeFile(f.dir / "out" / "repaired.bin", f.parts, &error, false, &source)) << error;
        EXPECT_EQ(test_support::readAll(f.dir / "out" / "repaired.bin"), f.expected);
        EXPECT_EQ(entriesIn(f.dir / "elsewhere"), 0u);
    }
    {
        // A write that fails over a copy taken over leaves neither the output nor the copy.
        InputCopyAhead ahead(f.inputPath, f.input, 0, f.input.size(), f.dir / "out");
        waitForCopy(ahead, f.input.size());
        const detail::WriteFunction saved = detail::writeOut;
        detail::writeOut = [](int, const void*, size_t) -> ssize_t {
            errno = EIO;
            return -1;
        };
        InputSource source{f.inputPath, f.input, {}, &ahead};
        std::string error;
        EXPECT_FALSE(writeFile(f.dir / "out" / "failed.bin", f.parts, &error, false, &source));
        detail::writeOut = saved;
    }
    EXPECT_EQ(entriesIn(f.dir / "out"), 1u); // repaired.bin alone
    {
        // The input written to while it was copied ahead: the copy holds bytes the repair never
        // saw, so the output is written from the bytes read, as without a copy.
        static std::atomic<bool> changed{false};
        changed = false;
        const detail::CopyRangeFunction saved = detail::copyRange;
        detail::copyRange = [](int in, off_t* inOffset, int out, off_t* outOffset, size_t length, unsigned flags) {
            while (outOffset != nullptr && !changed) // the copy made ahead waits for the change
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return ::copy_file_range(in, inOffset, out, outOffset, length, flags);
        };
        InputCopyAhead ahead(f.inputPath, f.input, 0, f.input.size(), f.dir / "out");
        {
            std::fstream file(f.inputPath, std::ios::binary | std::ios::in | std::ios::out);
            const std::string other(f.input.size() / 2, 'X');
            file.write(other.data(), static_cast<std::streamsize>(other.size()));
        }
        const struct timespec later[2] = {{0, UTIME_OMIT}, {std::time(nullptr) + 60, 0}};
        const int touched = ::utimensat(AT_FDCWD, f.inputPath.c_str(), later, 0);
        changed = true;
        waitForCopy(ahead, f.input.size());
        detail::copyRange = saved;
        ASSERT_EQ(touched, 0);
        InputSource source{f.inputPath, f.input, {}, &ahead};
        std::string error;
        const ByteParts whole{std::span<const uint8_t>(f.input)}; // all of it in place
        ASSERT_TRUE(writeFile(f.dir / "out" / "changed.bin", whole, &error, false, &source)) << error;
        EXPECT_EQ(test_support::readAll(f.dir / "out" / "changed.bin"), f.input);
        EXPECT_EQ(entriesIn(f.dir / "out"), 2u); // repaired.bin and changed.bin
        fs::remove(f.dir / "out" / "changed.bin");
    }
    // A buffer that is not the file as read starts nothing.
    const ByteBuffer copy = f.input;
    const InputCopyAhead ahead(f.inputPath, copy, 0, copy.size(), f.dir / "out");
    EXPECT_FALSE(ahead.started());
    EXPECT_EQ(entriesIn(f.dir / "out"), 1u);
}
