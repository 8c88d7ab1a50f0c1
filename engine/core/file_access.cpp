#include "data_repair/file_access.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <utility>

#include "core/mapped_input.h"
#include "data_repair/checkpoint.h"
#include "data_repair/output_stage.h"
#include "data_repair/records.h"

namespace fs = std::filesystem;

namespace data_repair {

namespace {

void setError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}


// Whole files are held in memory: for large ones, ask for huge pages before the buffer is first
// touched, so filling it costs a few hundred page faults instead of one per 4 KiB.
void adviseHugePages(void* data, size_t size)
{
#ifdef MADV_HUGEPAGE
    constexpr uintptr_t kHuge = 2u << 20;
    if (size < 4 * kHuge || data == nullptr)
        return;
    const auto begin = (reinterpret_cast<uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
    const auto end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHuge - 1);
    if (end > begin)
        (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

// Huge pages, then every page faulted in by one call instead of one fault per page as the
// buffer is first filled (kernels without MADV_POPULATE_WRITE fault them as before).
void prepareLargeBuffer(void* data, size_t size)
{
    adviseHugePages(data, size);
#ifndef MADV_POPULATE_WRITE
    constexpr int MADV_POPULATE_WRITE = 23;
#endif
    constexpr size_t kPage = 4096;
    if (data == nullptr || size < (8u << 20))
        return;
    const auto begin = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const auto end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kPage - 1);
    if (end > begin)
        (void)::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release()
    {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// Opens a regular file for reading without blocking on FIFOs or devices.
int openRegularForReading(const fs::path& path, uint64_t& size, struct stat* status = nullptr)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        ::close(fd);
        return -1;
    }
    size = static_cast<uint64_t>(st.st_size);
    if (status != nullptr)
        *status = st;
    return fd;
}

// An input for the readers: anything but a regular file fails with the same text.
int openInput(const fs::path& path, uint64_t& size, struct stat* status, std::string* error)
{
    const int fd = openRegularForReading(path, size, status);
    if (fd < 0)
        setError(error, kErrOpenInput);
    return fd;
}

// Whole-file reads still in use, so that the writer can tell whether a buffer it is given is
// the file's content as read (same file, size and modification time as before the read). A
// record outlives nothing it describes: a freed buffer's address may come back for another
// buffer (a patched working copy of the same size, say), so each entry forgets the reads its
// thread made once it returns (ReadScope).
struct ReadRecord {
    const uint8_t* data = nullptr;
    uint64_t size = 0;
    dev_t device = 0;
    ino_t inode = 0;
    struct timespec modified {};
    std::thread::id reader;
    int mappedFd = -1; // the file held open by the InputFile that mapped it
};

std::mutex readsMutex;
std::array<ReadRecord, 16> reads;
size_t nextRead = 0;

bool sameVersion(const ReadRecord& record, const struct stat& st)
{
    return record.device == st.st_dev && record.inode == st.st_ino &&
           record.size == static_cast<uint64_t>(st.st_size) && record.modified.tv_sec == st.st_mtim.tv_sec &&
           record.modified.tv_nsec == st.st_mtim.tv_nsec;
}

void rememberRead(std::span<const uint8_t> bytes, const struct stat& before, int mappedFd = -1)
{
    if (bytes.empty() || bytes.size() != static_cast<uint64_t>(before.st_size))
        return;
    const std::lock_guard lock(readsMutex);
    reads[nextRead++ % reads.size()] = ReadRecord{bytes.data(),   bytes.size(),  before.st_dev, before.st_ino,
                                                  before.st_mtim, std::this_thread::get_id(), mappedFd};
}

// The bytes at `data` are going away (an input unmapped or freed): their address may come back
// for other bytes.
void forgetRead(const uint8_t* data)
{
    if (data == nullptr)
        return;
    const std::lock_guard lock(readsMutex);
    for (ReadRecord& record : reads) {
        if (record.data == data)
            record = ReadRecord{};
    }
}

void forgetReadsOfThisThread()
{
    const std::lock_guard lock(readsMutex);
    for (ReadRecord& record : reads) {
        if (record.reader == std::this_thread::get_id())
            record = ReadRecord{};
    }
}

// The whole read that `bytes` lies in (the file's content from its first byte), when that read
// filled it from the file open at `fd` and the file has not changed since; empty otherwise.
// `mapped` tells whether those bytes are a mapping of the file.
std::span<const uint8_t> readFrom(std::span<const uint8_t> bytes, int fd, bool* mapped = nullptr)
{
    struct stat st {};
    if (bytes.empty() || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const std::lock_guard lock(readsMutex);
    const auto found = std::find_if(reads.begin(), reads.end(), [&](const ReadRecord& r) {
        return r.data != nullptr && r.reader == std::this_thread::get_id() && bytes.data() >= r.data &&
               bytes.size() <= r.size && static_cast<uint64_t>(bytes.data() - r.data) <= r.size - bytes.size() &&
               sameVersion(r, st);
    });
    if (found == reads.end())
        return {};
    if (mapped != nullptr)
        *mapped = found->mappedFd >= 0;
    return {found->data, static_cast<size_t>(found->size)};
}

ByteBuffer readOpened(int fd, uint64_t size, std::string* error)
{
    if (size > workingMemoryLimit()) {
        setError(error, kErrInputTooLarge);
        return {};
    }
    ByteBuffer bytes;
    try {
        bytes.reserve(static_cast<size_t>(size));
        prepareLargeBuffer(bytes.data(), static_cast<size_t>(size));
        bytes.resize(static_cast<size_t>(size));
    } catch (const std::bad_alloc&) {
        setError(error, kErrInputTooLarge);
        return {};
    } catch (const std::length_error&) {
        setError(error, kErrInputTooLarge);
        return {};
    }
    uint64_t done = 0;
    while (done < size) {
        // In pieces, so that a running operation can be cancelled while a large file is read.
        const uint64_t piece = std::min<uint64_t>(size - done, kCheckpointBytes);
        const ssize_t n = ::read(fd, bytes.data() + done, static_cast<size_t>(piece));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += static_cast<uint64_t>(n);
        checkpoint(done, size);
    }
    if (done < size) {
        // A file that shrank, or a medium that failed part-way: keep only real bytes.
        bytes.resize(static_cast<size_t>(done));
        setError(error, kErrShortRead);
    }
    return bytes;
}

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
    const FileDescriptor from(ends[0]);
    const FileDescriptor to(ends[1]);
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
        uint64_t copied = 0;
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
    FileDescriptor copy(openRegularForReading(source->sameBytes, copySize));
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
        // Written beside the destination and moved into place only once complete.
        out.fd = createTemporaryBeside(path, temporary);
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
        if (cloned(out.fd, source, out.total))
            return true;
        bool written = true;
        for (const std::span<const uint8_t> part : parts)
            written = written && out.put(part);
        return written && out.flush();
    }

    // The bytes as the producer hands them out, each part written before the next is asked for.
    bool fill(const PartStream& stream)
    {
        const bool produced = stream.produce([this](std::span<const uint8_t> part) { return out.put(part); });
        return produced && out.flush();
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

ReadScope::ReadScope() { forgetReadsOfThisThread(); }

ReadScope::~ReadScope() { forgetReadsOfThisThread(); }

ByteBuffer readFile(const fs::path& path, std::string* error)
{
    uint64_t size = 0;
    struct stat before {};
    FileDescriptor fd(openInput(path, size, &before, error));
    if (fd.get() < 0)
        return {};
    ByteBuffer bytes = readOpened(fd.get(), size, error);
    rememberRead(bytes, before);
    return bytes;
}

InputFile::~InputFile() { release(); }

InputFile::InputFile(InputFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      mappingSlot_(std::exchange(other.mappingSlot_, -1)), buffer_(std::move(other.buffer_)),
      fd_(std::exchange(other.fd_, -1)), openedSize_(other.openedSize_),
      openedModifiedSeconds_(other.openedModifiedSeconds_), openedModifiedNanoseconds_(other.openedModifiedNanoseconds_)
{
}

InputFile& InputFile::operator=(InputFile&& other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        mappingSlot_ = std::exchange(other.mappingSlot_, -1);
        buffer_ = std::move(other.buffer_);
        fd_ = std::exchange(other.fd_, -1);
        openedSize_ = other.openedSize_;
        openedModifiedSeconds_ = other.openedModifiedSeconds_;
        openedModifiedNanoseconds_ = other.openedModifiedNanoseconds_;
    }
    return *this;
}

void InputFile::release()
{
    forgetRead(data_);
    if (mappingSlot_ >= 0) {
        detail::GuardedMapping mapping{data_, size_, mappingSlot_};
        detail::unmapGuarded(mapping);
    }
    data_ = nullptr;
    size_ = 0;
    mappingSlot_ = -1;
    buffer_ = ByteBuffer{};
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

bool InputFile::shrankWhileMapped() const
{
    return detail::mappingLostPages(detail::GuardedMapping{data_, size_, mappingSlot_});
}

bool InputFile::changedWhileOpen() const
{
    if (shrankWhileMapped())
        return true;
    struct stat now {};
    if (fd_ < 0 || ::fstat(fd_, &now) != 0)
        return false;
    return static_cast<uint64_t>(now.st_size) != openedSize_ || now.st_mtim.tv_sec != openedModifiedSeconds_ ||
           now.st_mtim.tv_nsec != openedModifiedNanoseconds_;
}

InputFile openInputFile(const fs::path& path, std::string* error)
{
    uint64_t size = 0;
    struct stat before {};
    FileDescriptor fd(openInput(path, size, &before, error));
    if (fd.get() < 0)
        return {};
    InputFile file;
    if (size == 0)
        return file;
    // Page-cache pages are not the process's memory: a mapping is not held to the limit on reads.
    detail::GuardedMapping mapping;
    if (size <= std::numeric_limits<size_t>::max() &&
        detail::mapGuarded(fd.get(), static_cast<size_t>(size), mapping)) {
        file.data_ = mapping.data;
        file.size_ = mapping.size;
        file.mappingSlot_ = mapping.slot;
    } else {
        file.buffer_ = readOpened(fd.get(), size, error);
        file.data_ = file.buffer_.data();
        file.size_ = file.buffer_.size();
    }
    rememberRead(file.bytes(), before, file.mappingSlot_ >= 0 ? fd.get() : -1);
    file.openedSize_ = size;
    file.openedModifiedSeconds_ = before.st_mtim.tv_sec;
    file.openedModifiedNanoseconds_ = before.st_mtim.tv_nsec;
    file.fd_ = fd.release();
    return file;
}

InputWindow::InputWindow(ByteView input, uint64_t window) : input_(input), window_(std::max<uint64_t>(window, 1))
{
    if (input.empty())
        return;
    const std::lock_guard lock(readsMutex);
    for (const ReadRecord& record : reads) {
        if (record.data == input.data() && record.size == input.size() && record.mappedFd >= 0 &&
            record.reader == std::this_thread::get_id()) {
            fd_ = ::fcntl(record.mappedFd, F_DUPFD_CLOEXEC, 0);
            break;
        }
    }
}

InputWindow::InputWindow(const InputWindow& source, uint64_t window)
    : input_(source.input_), window_(std::max<uint64_t>(window, 1))
{
    if (source.fd_ >= 0)
        fd_ = ::fcntl(source.fd_, F_DUPFD_CLOEXEC, 0);
}

InputWindow::~InputWindow()
{
    if (fd_ >= 0)
        ::close(fd_);
}

ByteView InputWindow::view(uint64_t pos, uint64_t length)
{
    if (pos >= input_.size())
        return {};
    length = std::min<uint64_t>(length, input_.size() - pos);
    // A length the file names (a sample's size, say) is not copied beyond a bound: past it the
    // mapping itself is the view, as it is without a window.
    if (fd_ < 0 || (length > window_ && length > kMostWindowRead))
        return input_.subspan(static_cast<size_t>(pos), static_cast<size_t>(length));
    if (pos < start_ || pos + length > start_ + filled_) {
        const uint64_t want = std::min<uint64_t>(std::max(window_, length), input_.size() - pos);
        if (buffer_.size() < want)
            buffer_.resize(static_cast<size_t>(want));
        uint64_t got = 0;
        while (got < want) {
            const ssize_t n = ::pread(fd_, buffer_.data() + got, static_cast<size_t>(want - got),
                                      static_cast<off_t>(pos + got));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<uint64_t>(n);
        }
        // What the file no longer holds comes from the mapping, as it would have without the window.
        if (got < want)
            std::memcpy(buffer_.data() + got, input_.data() + pos + got, static_cast<size_t>(want - got));
        start_ = pos;
        filled_ = want;
    }
    return ByteView(buffer_).subspan(static_cast<size_t>(pos - start_), static_cast<size_t>(length));
}

ByteBuffer readFileHead(const fs::path& path, uint64_t maxBytes, std::string* error)
{
    uint64_t size = 0;
    FileDescriptor fd(openInput(path, size, nullptr, error));
    if (fd.get() < 0)
        return {};
    return readOpened(fd.get(), std::min(size, maxBytes), error);
}

bool writeFile(const fs::path& path, const ByteBuffer& bytes, std::string* error, bool replaceExisting)
{
    return writeParts(path, {std::span<const uint8_t>(bytes)}, error, replaceExisting);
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

bool writeTextFile(const fs::path& path, const std::string& text, std::string* error, bool replaceExisting)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    return writeParts(path, {std::span<const uint8_t>(bytes, text.size())}, error, replaceExisting);
}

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
    FileDescriptor in(openRegularForReading(source, size));
    if (in.get() < 0)
        return fail(errno != 0 ? errno : ENOENT);
    // The copy is made beside the destination, which it replaces only once complete.
    fs::path target;
    FileDescriptor out(createTemporaryBeside(destination, target));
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
