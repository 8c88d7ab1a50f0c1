// Reading inputs: whole files read or mapped read-only, windows over a mapped input read from the
// file, and the record of whole-file reads that lets the writer copy an input's stretches from
// the file itself.

#include "data_repair/file_input.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <new>
#include <thread>
#include <utility>

#include "core/file_access_internal.h"
#include "core/scoped_fd.h"
#include "core/mapped_input.h"
#include "data_repair/checkpoint.h"
#include "data_repair/records.h"

namespace fs = std::filesystem;

namespace data_repair {

namespace {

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

} // namespace

namespace {

struct Pin {
    fs::path path;
    int fd = -1;
};
constinit thread_local Pin* pinned = nullptr;

} // namespace

PinnedInput::PinnedInput(const fs::path& path, int fd) { pinned = new Pin{path.lexically_normal(), fd}; }

PinnedInput::~PinnedInput()
{
    delete pinned;
    pinned = nullptr;
}

int openRegularForReading(const fs::path& path, uint64_t& size, struct stat* status)
{
    // A new open of the pinned file (its own offset), through the descriptor that holds it.
    const bool isPinned = pinned != nullptr && path.lexically_normal() == pinned->path;
    const std::string opened = isPinned ? "/proc/self/fd/" + std::to_string(pinned->fd) : path.string();
    const int fd = ::open(opened.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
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

std::span<const uint8_t> readFrom(std::span<const uint8_t> bytes, int fd, bool* mapped)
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

ReadScope::ReadScope() { forgetReadsOfThisThread(); }

ReadScope::~ReadScope() { forgetReadsOfThisThread(); }

ByteBuffer readFile(const fs::path& path, std::string* error)
{
    uint64_t size = 0;
    struct stat before {};
    ScopedFd fd(openInput(path, size, &before, error));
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
    ScopedFd fd(openInput(path, size, &before, error));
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
    ScopedFd fd(openInput(path, size, nullptr, error));
    if (fd.get() < 0)
        return {};
    return readOpened(fd.get(), std::min(size, maxBytes), error);
}

} // namespace data_repair
