#pragma once

// Writing outputs: whole buffers, parts of buffers held elsewhere (stretches of the input copied
// from the file), parts found while writing, several copies at once, and copies of whole files;
// each made under a temporary name and moved into place once complete.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

#include "data_repair/byte_buffer.h"

namespace data_repair {

// Error texts of the output functions.
inline constexpr const char* kErrOpenOutput = "failed to open output file";
inline constexpr const char* kErrWriteOutput = "failed to write output file";
inline constexpr const char* kErrOutputExists = "output file already exists";
inline constexpr const char* kErrOutputIsSource = "output path names the input or sample file";
inline constexpr const char* kErrCopy = "failed to copy file";

// Writes the whole buffer; creates the parent folder chain. The data goes to a temporary file
// beside the destination that takes the destination's name only once complete (see
// output_stage.h: inside an engine operation, once the operation succeeds). With
// replaceExisting it then replaces what is there; without it an existing file (or dangling link)
// is never touched and the write fails with "output file already exists". A failed write
// (EFBIG from a file-size limit included) leaves no file behind.
bool writeFile(const std::filesystem::path& path, const ByteBuffer& bytes, std::string* error,
               bool replaceExisting = true);
// A text's bytes written unchanged, as writeFile writes bytes.
bool writeTextFile(const std::filesystem::path& path, const std::string& text, std::string* error,
                   bool replaceExisting = true);
// Views into buffers held elsewhere, written one after the other as one file: a long stretch of
// an input goes out as it is, without being copied into an output buffer first.
using ByteParts = std::vector<std::span<const uint8_t>>;
// The input a repair read whole with readFile or openInputFile. Parts that lie inside `bytes` are
// copied from the file to the output inside the kernel (copy_file_range, as cp does) while the
// file is still the one that was read (same file, size and modification time); otherwise, and
// where the file systems cannot copy that way, they are written from memory. `bytes` must be the
// buffer readFile returned, unchanged, or the bytes of the InputFile.
class InputCopyAhead;
struct InputSource {
    std::filesystem::path path;
    std::span<const uint8_t> bytes;
    // A file this run wrote from the same parts (a preview copy): cloned instead, sharing its
    // blocks, where the file system can (FICLONE) and the file still has the parts' size.
    std::filesystem::path sameBytes;
    // A copy of the input started before the parts were known (see InputCopyAhead): the first
    // output written in its folder takes it over and keeps what it holds where the parts want
    // those bytes at that place.
    InputCopyAhead* ahead = nullptr;
};

// A head start for an output that will be mostly one long stretch of its input at the start (a
// package written in its own order): bytes [from, to) of the input file are copied, on a helper
// thread, to the start of a temporary file in the output's folder while the repair still works
// out the output's parts. The writer then takes the file over, leaves in place what already holds
// the bytes a part wants there, writes everything else over it and cuts it to the output's
// length, so the output is exactly its parts whatever the repair decided; the copy only saves
// copying those bytes again. Nothing is started where the file is not the one `bytes` was read
// from (checked on the thread that read it, as the writer checks) or no temporary file can be
// made; the writer then writes as it would have.
class InputCopyAhead {
public:
    InputCopyAhead(const std::filesystem::path& inputPath, std::span<const uint8_t> bytes, uint64_t from, uint64_t to,
                   const std::filesystem::path& folder);
    ~InputCopyAhead(); // stops the copy; a temporary file nobody took is removed
    InputCopyAhead(const InputCopyAhead&) = delete;
    InputCopyAhead& operator=(const InputCopyAhead&) = delete;

    bool started() const;
    // Bytes copied so far (from `from` on, without a gap).
    uint64_t copied() const;

    // What the writer takes over: the open temporary file and its name (its to remove or place
    // from then on), the buffer the copied bytes are in, and where they came from.
    struct Taken {
        int fd = -1;
        std::filesystem::path temporary;
        std::span<const uint8_t> input; // the whole read the copied bytes lie in
        uint64_t from = 0;              // input offset of the file's first byte
        uint64_t copied = 0;            // input [from, from + copied) is now the file's [0, copied)
    };
    // Stops the copy where it is and hands the file over, once: false (nothing handed over, the
    // file removed) when it lies in another folder than `folder` or holds nothing.
    bool take(const std::filesystem::path& folder, Taken& taken);

private:
    struct State;
    std::unique_ptr<State> state_;
};
bool writeFile(const std::filesystem::path& path, const ByteParts& parts, std::string* error,
               bool replaceExisting = true, const InputSource* source = nullptr);
// An output whose parts are found while it is written (a scan that keeps stretches of the input as
// it meets them): `produce` hands them to `put` in order, each written (through the same gathering
// buffer and in-kernel copy as listed parts) before the next is found, so the list of parts is
// never held whole. `produce` returns false when it cannot go on (or `put` failed); `size` is the
// output's length, known beforehand. A write that has to start again may call `produce` again.
struct PartStream {
    uint64_t size = 0;
    std::function<bool(const std::function<bool(std::span<const uint8_t>)>& put)> produce;
};
bool writeFile(const std::filesystem::path& path, const PartStream& stream, std::string* error,
               bool replaceExisting = true, const InputSource* source = nullptr);
// Writes the same parts to each of `paths` as writeFile does, all at once: the first file on the
// calling thread (where the run's checkpoints are asked), each other one on a helper thread where
// one can be started. Each file stands or fails on its own; the result holds each one's error,
// empty for a file written. A cancellation stops every file and leaves none of them behind.
std::vector<std::string> writeFileCopies(const std::vector<std::filesystem::path>& paths, const ByteParts& parts,
                                         bool replaceExisting = true, const InputSource* source = nullptr);
// Parts shorter than 64 KiB are gathered and written together through one buffer of at most this
// many bytes per output; longer parts go out on their own.
inline constexpr uint64_t kOutputGatherBytes = uint64_t{4} << 20;
// Copies a regular file the same way: the copy is made under a temporary name and moved into
// place once complete, so an existing destination is touched only by a finished copy, and a link
// at the destination is replaced itself, never written through. The error is the system's
// message for the failure, or "failed to copy file".
bool copyFile(const std::filesystem::path& source, const std::filesystem::path& destination,
              bool overwrite, std::string* error);

namespace detail {
// The write(2) every output goes through; replaceable so that tests can see how it is written.
using WriteFunction = ssize_t (*)(int fd, const void* data, size_t length);
extern WriteFunction writeOut;
// The in-kernel copy the writer uses (copy_file_range(2)); replaceable so that the fallback to
// plain writes can be exercised.
using CopyRangeFunction = ssize_t (*)(int in, off_t* inOffset, int out, off_t* outOffset, size_t length,
                                      unsigned flags);
extern CopyRangeFunction copyRange;
// Makes the file open at `out` share the blocks of the one at `in` (ioctl FICLONE); 0 on success.
using CloneFunction = int (*)(int out, int in);
extern CloneFunction cloneFile;
} // namespace detail

} // namespace data_repair
