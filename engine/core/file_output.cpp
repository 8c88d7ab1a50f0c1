// Writing outputs: every file goes out under a temporary name beside its destination and takes
// that name only once complete (or waits in the operation's stage). Parts that are stretches of
// the input are copied from the input file inside the kernel where they can be; short parts are
// gathered and written together. Also the copy of a whole file, made the same way.

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "core/file_access_internal.h"
#include "core/scoped_fd.h"
#include "data_repair/checkpoint.h"
#include "data_repair/file_names.h"
#include "data_repair/file_output.h"
#include "data_repair/output_stage.h"

namespace fs = std::filesystem;

namespace data_repair {

namespace {

// A finished temporary file goes to the operation's stage when one is open, else into place
// now. False (the file removed, errno kept) when it cannot be placed.
bool placeOrStage(const fs::path& temporary, const fs::path& destination, bool replace)
{
    if (OutputStage* stage = activeOutputStage()) {
        stage->add(temporary, destination, replace);
        return true;
    }
    if (placeFile(temporary, destination, replace))
        return true;
    const int failure = errno;
    ::unlink(temporary.c_str());
    errno = failure;
    return false;
}

// A range that lands at another offset within a page than it had in the input cannot be copied
// page for page: copy_file_range moves it through the kernel's own pipe of 16 pages, and every
// 64 KiB leaves an output page filled in two goes, a third dearer than an aligned copy. Through a
// pipe of 1 MiB of its own it costs about what an aligned copy does. Returns the bytes copied (the
// input offset and the output's position moved on by them), or 0 where no such pipe can be had
// or nothing moved: the caller then copies as before.
ssize_t copyShiftedRange(int in, off_t* inOffset, int out, size_t length)
{
    constexpr int kPipeBytes = 1 << 20;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return 0;
    const ScopedFd from(ends[0]);
    const ScopedFd to(ends[1]);
    if (::fcntl(to.get(), F_SETPIPE_SZ, kPipeBytes) < kPipeBytes)
        return 0;
    size_t done = 0;
    while (done < length) {
        auto at = static_cast<loff_t>(*inOffset + static_cast<off_t>(done));
        const ssize_t got = ::splice(in, &at, to.get(), nullptr, std::min<size_t>(length - done, kPipeBytes), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        auto left = static_cast<size_t>(got);
        while (left > 0) {
            const ssize_t put = ::splice(from.get(), nullptr, out, nullptr, left, 0);
            if (put < 0 && errno == EINTR)
                continue;
            if (put <= 0)
                break;
            left -= static_cast<size_t>(put);
        }
        done += static_cast<size_t>(got) - left;
        if (left > 0)
            break; // the output took no more; what the pipe still holds is dropped with it
    }
    *inOffset += static_cast<off_t>(done);
    return static_cast<ssize_t>(done);
}

ssize_t systemCopyRange(int in, off_t* inOffset, int out, off_t* outOffset, size_t length, unsigned flags)
{
    static const long page = ::sysconf(_SC_PAGESIZE);
    if (inOffset != nullptr && outOffset == nullptr && flags == 0 && page > 0) {
        const off_t at = ::lseek(out, 0, SEEK_CUR);
        if (at >= 0 && (static_cast<uint64_t>(*inOffset) - static_cast<uint64_t>(at)) % static_cast<uint64_t>(page) != 0) {
            if (const ssize_t n = copyShiftedRange(in, inOffset, out, length); n > 0)
                return n;
        }
    }
    return ::copy_file_range(in, inOffset, out, outOffset, length, flags);
}

ssize_t systemWrite(int fd, const void* data, size_t length) { return ::write(fd, data, length); }

// One output being written: the position over all parts drives the checkpoints. Short parts (new
// bytes and short stretches of the input alike) are gathered into one buffer of bounded size and
// written together; long ones go out on their own, from the input file where they can.
struct OutputStream {
    int fd = -1;
    uint64_t done = 0;
    uint64_t total = 0;
    int input = -1;                   // the input file, while parts may be copied from it
    const uint8_t* inputData = nullptr;
    uint64_t inputSize = 0;
    bool inputMapped = false;         // short parts of a mapped input are read from the file
    ByteBuffer gathered{};            // short parts not written yet, at most kOutputGatherBytes
    // Set by the thread that writes another file of the same bytes and was stopped: this one
    // stops too (a helper thread has no run of its own to be cancelled through).
    const std::atomic<bool>* stop = nullptr;
    // A file taken over from an InputCopyAhead: its first `aheadCopied` bytes are the input's from
    // `aheadFrom` on (in the buffer at `aheadInput`), and stay where a part wants them there.
    const uint8_t* aheadInput = nullptr;
    uint64_t aheadInputSize = 0;
    uint64_t aheadFrom = 0;
    uint64_t aheadCopied = 0;

    bool stopped() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }

    bool write(const uint8_t* data, uint64_t size)
    {
        uint64_t written = 0;
        while (written < size) {
            if (stopped())
                return false;
            const size_t piece = static_cast<size_t>(std::min<uint64_t>(size - written, kCheckpointBytes));
            const ssize_t n = detail::writeOut(fd, data + written, piece);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            written += static_cast<uint64_t>(n);
            done += static_cast<uint64_t>(n);
            checkpoint(done, total);
        }
        return true;
    }

    bool flush()
    {
        const bool ok = write(gathered.data(), gathered.size());
        gathered.clear();
        return ok;
    }

    // A part inside the input buffer goes from file to file; what the file systems cannot copy
    // that way (or what is no longer in the file) is written from memory.
    bool put(std::span<const uint8_t> part)
    {
        if (part.empty())
            return true;
        if (part.size() < kKernelCopyMinimum) {
            if (gathered.size() + part.size() > kOutputGatherBytes && !flush())
                return false;
            if (gathered.capacity() == 0) // once per output, no larger than the output
                gathered.reserve(static_cast<size_t>(std::min<uint64_t>(kOutputGatherBytes, total - done)));
            const size_t at = gathered.size();
            gathered.resize(at + part.size());
            if (!readInput(part, gathered.data() + at))
                std::memcpy(gathered.data() + at, part.data(), part.size());
            return true;
        }
        if (!flush())
            return false;
        uint64_t copied = keptInPlace(part);
        if (copied > 0) {
            if (::lseek(fd, static_cast<off_t>(copied), SEEK_CUR) < 0)
                return false;
            done += copied;
            checkpoint(done, total);
        }
        if (input >= 0 && part.data() >= inputData && part.data() + part.size() <= inputData + inputSize) {
            const auto offset = static_cast<uint64_t>(part.data() - inputData);
            while (copied < part.size()) {
                if (stopped())
                    return false;
                auto from = static_cast<off_t>(offset + copied);
                const size_t piece = static_cast<size_t>(std::min<uint64_t>(part.size() - copied, kCheckpointBytes));
                const ssize_t n = detail::copyRange(input, &from, fd, nullptr, piece, 0);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
                    return false;
                if (n <= 0) {
                    input = -1; // not for this pair of files: the rest of the output from memory
                    break;
                }
                copied += static_cast<uint64_t>(n);
                done += static_cast<uint64_t>(n);
                checkpoint(done, total);
            }
        }
        return write(part.data() + copied, part.size() - copied);
    }

    // How many of the part's first bytes the file already holds where they are to go: a stretch
    // of the input that the copy made ahead put at this very place.
    uint64_t keptInPlace(std::span<const uint8_t> part) const
    {
        if (aheadInput == nullptr || done >= aheadCopied || part.data() < aheadInput ||
            part.data() + part.size() > aheadInput + aheadInputSize)
            return 0;
        const auto offset = static_cast<uint64_t>(part.data() - aheadInput);
        if (offset < aheadFrom || offset - aheadFrom != done)
            return 0;
        return std::min<uint64_t>(part.size(), aheadCopied - done);
    }

    // A short part of a mapped input, read from the file: first touching a mapping's pages can
    // cost several times reading them. False where that is not so or the file falls short.
    bool readInput(std::span<const uint8_t> part, uint8_t* to) const
    {
        if (input < 0 || !inputMapped || part.data() < inputData || part.data() + part.size() > inputData + inputSize)
            return false;
        const auto offset = static_cast<uint64_t>(part.data() - inputData);
        for (size_t got = 0; got < part.size();) {
            const ssize_t n = ::pread(input, to + got, part.size() - got, static_cast<off_t>(offset + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            got += static_cast<size_t>(n);
        }
        return true;
    }

    // Below this a part is gathered and written from memory; from it on, it goes out on its own.
    static constexpr uint64_t kKernelCopyMinimum = 64 * 1024;
    static_assert(kKernelCopyMinimum <= kOutputGatherBytes);
};

// Copies the first `size` bytes of one open file to another, inside the kernel where the file
// systems allow it. 0, or the error code of the failure (EIO when the source ended early).
int copyOpenFile(int in, int out, uint64_t size)
{
    uint64_t done = 0;
    bool kernelCopy = true;
    std::vector<uint8_t> buffer;
    while (done < size) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(size - done, kCheckpointBytes));
        ssize_t n = -1;
        if (kernelCopy) {
            n = detail::copyRange(in, nullptr, out, nullptr, piece, 0);
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                kernelCopy = false; // not for this pair of files: plain reads and writes
                continue;
            }
        } else {
            buffer.resize(std::min<size_t>(piece, size_t{1} << 20));
            n = ::read(in, buffer.data(), buffer.size());
            OutputStream sink{.fd = out, .done = done, .total = size};
            if (n > 0 && !sink.write(buffer.data(), static_cast<uint64_t>(n)))
                return errno != 0 ? errno : EIO;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO; // the source shrank while being copied
        done += static_cast<uint64_t>(n);
        checkpoint(done, size);
    }
    return 0;
}

int systemClone(int out, int in)
{
#ifdef FICLONE
    return ::ioctl(out, FICLONE, in);
#else
    (void)out;
    (void)in;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// True when the output open at `fd` now shares the blocks of the source's copy of the same bytes.
bool cloned(int fd, const InputSource* source, uint64_t size)
{
    if (source == nullptr || source->sameBytes.empty() || size == 0)
        return false;
    uint64_t copySize = 0;
    ScopedFd copy(openRegularForReading(source->sameBytes, copySize));
    return copy.get() >= 0 && copySize == size && detail::cloneFile(fd, copy.get()) == 0;
}

// One output file on its way: checked and created under its temporary name on the calling
// thread, filled on any thread, closed and placed on the calling thread again.
struct PendingOutput {
    fs::path path;
    fs::path temporary;
    int input = -1; // the input file its input parts are copied from, or -1
    OutputStream out;

    PendingOutput() = default;
    PendingOutput(const PendingOutput&) = delete;
    PendingOutput& operator=(const PendingOutput&) = delete;
    ~PendingOutput()
    {
        if (input >= 0)
            ::close(input);
        if (out.fd >= 0) {
            // Never finished: nothing half-written stays behind.
            ::close(out.fd);
            ::unlink(temporary.c_str());
        }
    }

    // The checks on the destination, the temporary file, and what its parts are copied from
    // (the calling thread's reads tell which buffer is the file as read). False, with the error
    // set and nothing created, when the file cannot be made.
    bool open(const fs::path& destination, const ByteParts& parts, std::string* error, bool replaceExisting,
              const InputSource* source)
    {
        uint64_t total = 0;
        for (const std::span<const uint8_t> part : parts)
            total += part.size();
        return open(destination, total, error, replaceExisting, source);
    }

    bool open(const fs::path& destination, uint64_t total, std::string* error, bool replaceExisting,
              const InputSource* source)
    {
        path = destination;
        std::error_code ec;
        if (path.has_parent_path())
            fs::create_directories(path.parent_path(), ec); // a failure shows at the open below

        if (replaceExisting) {
            // Only a regular file (or a link, which is replaced itself) may be replaced; a folder,
            // device or pipe at the destination is never swapped for a file.
            std::error_code statusError;
            const auto existing = fs::symlink_status(path, statusError).type();
            if (existing != fs::file_type::not_found && existing != fs::file_type::regular &&
                existing != fs::file_type::symlink) {
                setError(error, kErrOpenOutput);
                return false;
            }
        } else if (pathTaken(path)) {
            setError(error, kErrOutputExists);
            return false;
        }
        // Written beside the destination and moved into place only once complete: over the copy
        // made ahead where there is one in that folder.
        InputCopyAhead::Taken ahead;
        if (source != nullptr && source->ahead != nullptr &&
            source->ahead->take(path.has_parent_path() ? path.parent_path() : fs::path(), ahead)) {
            out.fd = ahead.fd;
            temporary = ahead.temporary;
            out.aheadInput = ahead.input.data();
            out.aheadInputSize = ahead.input.size();
            out.aheadFrom = ahead.from;
            out.aheadCopied = ahead.copied;
        } else {
            out.fd = createTemporaryBeside(path, temporary);
        }
        if (out.fd < 0) {
            setError(error, kErrOpenOutput);
            return false;
        }
        out.total = total;
        uint64_t inputSize = 0;
        input = source != nullptr && !source->bytes.empty() ? openRegularForReading(source->path, inputSize) : -1;
        const std::span<const uint8_t> wholeRead =
            input >= 0 ? readFrom(source->bytes, input, &out.inputMapped) : std::span<const uint8_t>();
        if (!wholeRead.empty()) {
            out.input = input;
            out.inputData = wholeRead.data();
            out.inputSize = wholeRead.size();
        }
        return true;
    }

    // The bytes: a clone of the file that holds them already where the file system can, else
    // every part. Throws only where a checkpoint of the calling thread's run does.
    bool fill(const ByteParts& parts, const InputSource* source)
    {
        if (out.aheadCopied == 0 && cloned(out.fd, source, out.total))
            return true;
        bool written = true;
        for (const std::span<const uint8_t> part : parts)
            written = written && out.put(part);
        return written && out.flush() && cutToLength();
    }

    // The bytes as the producer hands them out, each part written before the next is asked for.
    bool fill(const PartStream& stream)
    {
        const bool produced = stream.produce([this](std::span<const uint8_t> part) { return out.put(part); });
        return produced && out.flush() && cutToLength();
    }

    // A file copied ahead may hold more than the output: what lies past its end goes.
    bool cutToLength() const
    {
        return out.aheadCopied == 0 || ::ftruncate(out.fd, static_cast<off_t>(out.done)) == 0;
    }

    // Closes the file: a failed one is removed, a complete one placed or staged.
    bool finish(bool written, std::string* error, bool replaceExisting)
    {
        const bool closed = ::close(std::exchange(out.fd, -1)) == 0;
        if (!written || !closed) {
            ::unlink(temporary.c_str());
            setError(error, kErrWriteOutput);
            return false;
        }
        if (placeOrStage(temporary, path, replaceExisting))
            return true;
        setError(error, !replaceExisting && errno == EEXIST ? kErrOutputExists : kErrWriteOutput);
        return false;
    }
};

bool writeParts(const fs::path& path, const ByteParts& parts, std::string* error, bool replaceExisting,
                const InputSource* source = nullptr)
{
    PendingOutput output;
    if (!output.open(path, parts, error, replaceExisting, source))
        return false;
    // A cancelled write leaves nothing half-written behind (see ~PendingOutput).
    const bool written = output.fill(parts, source);
    return output.finish(written, error, replaceExisting);
}

} // namespace

bool writeFile(const fs::path& path, const ByteBuffer& bytes, std::string* error, bool replaceExisting)
{
    return writeParts(path, {std::span<const uint8_t>(bytes)}, error, replaceExisting);
}

bool writeTextFile(const fs::path& path, const std::string& text, std::string* error, bool replaceExisting)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return writeParts(path, {std::span<const uint8_t>(bytes, text.size())}, error, replaceExisting);
}

bool writeFile(const fs::path& path, const ByteParts& parts, std::string* error, bool replaceExisting,
               const InputSource* source)
{
    return writeParts(path, parts, error, replaceExisting, source);
}

bool writeFile(const fs::path& path, const PartStream& stream, std::string* error, bool replaceExisting,
               const InputSource* source)
{
    PendingOutput output;
    if (!output.open(path, stream.size, error, replaceExisting, source))
        return false;
    const bool written = output.fill(stream);
    return output.finish(written, error, replaceExisting);
}

std::vector<std::string> writeFileCopies(const std::vector<fs::path>& paths, const ByteParts& parts,
                                         bool replaceExisting, const InputSource* source)
{
    std::vector<std::string> errors(paths.size());
    std::vector<std::unique_ptr<PendingOutput>> outputs;
    std::vector<char> written(paths.size(), 0); // one per file, each set by one thread
    for (size_t i = 0; i < paths.size(); ++i) {
        outputs.push_back(std::make_unique<PendingOutput>());
        if (!outputs[i]->open(paths[i], parts, &errors[i], replaceExisting, source))
            outputs[i].reset();
    }
    // The first file is written here, where the run's checkpoints are; every other one by a
    // helper thread that stops once this one stops. The files are copied from the same input
    // pages, each into its own file: side by side they take about the time of one.
    std::atomic<bool> stop{false};
    std::vector<std::thread> helpers;
    struct Joiner {
        std::vector<std::thread>& threads;
        std::atomic<bool>& flag;
        ~Joiner()
        {
            flag.store(true);
            for (std::thread& t : threads)
                t.join();
        }
    } joiner{helpers, stop};
    std::vector<size_t> here;
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (!outputs[i])
            continue;
        outputs[i]->out.stop = &stop;
        if (here.empty()) {
            here.push_back(i);
            continue;
        }
        try {
            helpers.emplace_back([&, i] {
                try {
                    written[i] = outputs[i]->fill(parts, source);
                } catch (...) {
                    written[i] = false; // out of memory for its buffer: this file fails alone
                }
            });
        } catch (const std::system_error&) {
            here.push_back(i); // no thread to be had: written here after the others
        }
    }
    // A cancellation (or any failure thrown here) stops the helpers and, through ~Joiner and
    // ~PendingOutput, leaves none of the files behind.
    for (const size_t i : here) {
        outputs[i]->out.stop = nullptr;
        written[i] = outputs[i]->fill(parts, source);
    }
    for (std::thread& helper : helpers)
        helper.join();
    helpers.clear();
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (outputs[i] && outputs[i]->finish(written[i], &errors[i], replaceExisting))
            errors[i].clear();
    }
    return errors;
}

namespace detail {
WriteFunction writeOut = systemWrite;
CopyRangeFunction copyRange = systemCopyRange;
CloneFunction cloneFile = systemClone;
} // namespace detail

bool copyFile(const fs::path& source, const fs::path& destination, bool overwrite, std::string* error)
{
    auto fail = [&](int code) {
        setError(error, code != 0 ? std::generic_category().message(code) : std::string(kErrCopy));
        return false;
    };
    if (sameFile(source, destination)) {
        setError(error, kErrOutputIsSource);
        return false;
    }
    std::error_code ec;
    if (destination.has_parent_path())
        fs::create_directories(destination.parent_path(), ec); // a failure shows below
    if (overwrite) {
        // A link at the destination is replaced itself; a folder, device or pipe never is.
        const auto existing = fs::symlink_status(destination, ec).type();
        if (existing != fs::file_type::not_found && existing != fs::file_type::regular &&
            existing != fs::file_type::symlink)
            return fail(EISDIR);
    } else if (pathTaken(destination)) {
        return fail(EEXIST);
    }
    uint64_t size = 0;
    ScopedFd in(openRegularForReading(source, size));
    if (in.get() < 0)
        return fail(errno != 0 ? errno : ENOENT);
    // The copy is made beside the destination, which it replaces only once complete.
    fs::path target;
    ScopedFd out(createTemporaryBeside(destination, target));
    if (out.get() < 0)
        return fail(errno);
    int failure = 0;
    try {
        failure = copyOpenFile(in.get(), out.get(), size);
    } catch (...) {
        // A cancelled copy leaves nothing behind.
        ::close(out.release());
        ::unlink(target.c_str());
        throw;
    }
    if (::close(out.release()) != 0 && failure == 0)
        failure = errno != 0 ? errno : EIO;
    if (failure != 0) {
        ::unlink(target.c_str());
        return fail(failure);
    }
    if (!placeOrStage(target, destination, overwrite))
        return fail(errno);
    return true;
}

} // namespace data_repair
