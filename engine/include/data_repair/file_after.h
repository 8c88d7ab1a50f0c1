#pragma once

// Another file written after the user's: copies that wrote two files into one, recordings joined
// byte for byte, recovered clusters that ran on. Each format's reader says where the user's file
// ends by its own structure; this decides whether what follows that end is another file, and every
// family cuts the user's file there and names what it left out.

#include <cstdint>
#include <string>
#include <utility>

#include "data_repair/byte_buffer.h"
#include "data_repair/records.h"

namespace data_repair {

// True when another file begins at `at`: a signature the detection knows (strong enough that
// chance bytes do not pass for it), or a second copy of `ownHeader`, the user's own file's first
// bytes (empty: no such test). Nothing begins at 0 or at the end of the bytes.
bool startsAnotherFile(ByteView bytes, uint64_t at, ByteView ownHeader = {});

// The other file found after the user's, if any.
struct FileAfter {
    uint64_t offset = npos; // where the user's file ends and the other begins
    uint64_t length = 0;    // from there to the end of the input
    std::string format;     // the other file's format name ("pdf", "jpg", ...), empty: the user's own

    bool found() const { return offset != npos; }
};

// A format's answer: where the user's file ends when another file follows it, npos otherwise.
using UserFileEnd = uint64_t (*)(ByteView bytes);

// What follows the end a format's reader found (`end`, npos when it found none). The other file's
// format stays empty when the detection does not know it (a second copy of the user's own header):
// it is then of the user's own format.
FileAfter fileAfter(ByteView bytes, uint64_t end);

// Records that the user's file was taken to end at after.offset: a warning finding naming the other
// file's kind and size and, when a repaired file leaves it out, the action.
void reportFileAfter(RepairResult& result, const FileAfter& after, bool repairing);

inline constexpr const char* kFileAfterFinding = "another file follows the end of this file and is left out: ";

// Runs a format's analysis or repair on the user's file alone when another file follows it (the
// bytes up to after.offset, the same input with its tail left off), and names what was left out.
template <typename Work>
RepairResult onUserFile(ByteView bytes, UserFileEnd end, bool repairing, Work&& work)
{
    const FileAfter after = end != nullptr ? fileAfter(bytes, end(bytes)) : FileAfter{};
    if (!after.found())
        return work(bytes);
    RepairResult result = work(bytes.first(static_cast<size_t>(after.offset)));
    // The report is of the whole input, as the user holds it.
    result.inputSize = bytes.size();
    reportFileAfter(result, after, repairing);
    return result;
}

} // namespace data_repair
