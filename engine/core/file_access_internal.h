#pragma once

// What reading and writing files share inside the engine: the error text setter, the regular-file
// open, and the lookup that tells the writer whether a buffer is a file's content as read (so its
// parts can be copied from the file).

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace data_repair {

inline void setError(std::string* error, const std::string& text)
{
    if (error != nullptr)
        *error = text;
}

// Opens a regular file for reading without blocking on FIFOs or devices.
int openRegularForReading(const std::filesystem::path& path, uint64_t& size, struct stat* status = nullptr);

// While one lives, every open for reading of `path` on this thread (by the readers above, the
// engines' inputs among them) reopens the file already open at `fd` instead of looking the path
// up again: a caller that opened and checked a file has every reader see that same file, whatever
// stands at its path by then. Not nested; the caller keeps `fd` open meanwhile.
class PinnedInput {
public:
    PinnedInput(const std::filesystem::path& path, int fd);
    ~PinnedInput();
    PinnedInput(const PinnedInput&) = delete;
    PinnedInput& operator=(const PinnedInput&) = delete;
};

// The whole read that `bytes` lies in (the file's content from its first byte), when that read
// filled it from the file open at `fd` and the file has not changed since; empty otherwise.
// `mapped` tells whether those bytes are a mapping of the file.
std::span<const uint8_t> readFrom(std::span<const uint8_t> bytes, int fd, bool* mapped = nullptr);

} // namespace data_repair
