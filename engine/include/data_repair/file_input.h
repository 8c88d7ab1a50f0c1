#pragma once

// Reading inputs: whole files read or mapped read-only, and windows over a large input.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <sys/types.h>

#include "data_repair/byte_buffer.h"

namespace data_repair {

// Error texts of the input functions.
inline constexpr const char* kErrOpenInput = "failed to open input file";
inline constexpr const char* kErrInputSize = "failed to read input size";
inline constexpr const char* kErrInputTooLarge = "input file is too large to read";
inline constexpr const char* kErrShortRead = "failed to read input file completely";

// Reads a regular file (symlinks followed) whole. Anything else fails at once with
// "failed to open input file". A read that ends early keeps the bytes read and sets
// "failed to read input file completely"; callers treat only an empty result with an error
// text as a read failure. The error text is assigned only on failure.
ByteBuffer readFile(const std::filesystem::path& path, std::string* error);

// A whole input file held read-only: the file mapped into memory where it can be (no copy, no
// memory of the process's own), else read into a buffer as readFile reads it. A file that shrinks
// while mapped (or a medium that fails under it) never kills the process: the lost pages read as
// zeros and shrankWhileMapped() tells so. Movable, not copyable; bytes() stays valid until the
// owner is destroyed.
class InputFile {
public:
    InputFile() = default;
    ~InputFile();
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    std::span<const uint8_t> bytes() const { return {data_, size_}; }
    bool shrankWhileMapped() const;
    // The file was cut short, or written to, since it was opened (its size or modification time
    // moved): the bytes may mix two versions of it. Renaming or deleting it changes nothing.
    bool changedWhileOpen() const;

private:
    friend InputFile openInputFile(const std::filesystem::path& path, std::string* error);
    void release();

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    int mappingSlot_ = -1; // while mapped
    ByteBuffer buffer_;    // where the file could not be mapped
    int fd_ = -1;          // the file as opened, asked again whether it changed
    uint64_t openedSize_ = 0;
    int64_t openedModifiedSeconds_ = 0;
    int64_t openedModifiedNanoseconds_ = 0;
};

// Reads an input window by window through one buffer of its own, for scans of large stretches.
// Where the input is a mapped file (openInputFile), the windows are read from the file: on some
// systems first touching the pages of a mapping costs several times reading them, and pages never
// touched are never held by the process. Otherwise, the windows are views of the bytes. The bytes
// are the same either way (a page lost while mapped reads as zeros, as through the mapping).
class InputWindow {
public:
    static constexpr uint64_t kMostWindowRead = uint64_t{4} << 20;

    explicit InputWindow(ByteView input, uint64_t window = uint64_t{1} << 20);
    // Another window on the source's input, read the same way; unlike the first, it may be made
    // and used on any thread.
    InputWindow(const InputWindow& source, uint64_t window);
    ~InputWindow();
    InputWindow(const InputWindow&) = delete;
    InputWindow& operator=(const InputWindow&) = delete;

    // Bytes [pos, pos + length) of the input, cut at its end: valid until the next call. A length
    // above the window size makes the buffer that large, up to kMostWindowRead; a longer one is
    // the mapping itself.
    ByteView view(uint64_t pos, uint64_t length);
    uint64_t size() const { return input_.size(); }
    uint64_t windowSize() const { return window_; }

private:
    ByteView input_;
    uint64_t window_;
    int fd_ = -1;        // the mapped file, where the windows are read from it
    ByteBuffer buffer_;
    uint64_t start_ = 0; // input position of buffer_[0]
    uint64_t filled_ = 0;
};

// Opens a regular file (symlinks followed) as readFile does, with the same errors: anything else
// fails at once with "failed to open input file"; an empty file gives empty bytes and no error.
// Where the file is read rather than mapped, a read that ends early keeps the bytes read and sets
// "failed to read input file completely", and a file larger than half the memory is refused. The
// bytes count as the file as read for InputSource (see ReadScope) while the owner lives.
InputFile openInputFile(const std::filesystem::path& path, std::string* error);

// Bounds the time a whole-file read counts as the file's content for InputSource: the reads this
// thread made are forgotten when the scope starts and when it ends, so a later buffer that happens
// to sit where a freed one was is never taken for a file. Every engine entry runs in one.
class ReadScope {
public:
    ReadScope();
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
};
// Reads at most maxBytes from the start of a regular file.
ByteBuffer readFileHead(const std::filesystem::path& path, uint64_t maxBytes, std::string* error);

namespace detail {
// The mmap(2) that maps input files; replaceable so that the fallback to reading can be exercised.
using MapFunction = void* (*)(void* address, size_t length, int protection, int flags, int fd, off_t offset);
extern MapFunction mapFile;
} // namespace detail

} // namespace data_repair
