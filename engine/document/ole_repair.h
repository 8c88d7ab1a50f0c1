#pragma once

// OLE compound file (legacy Word, Excel, PowerPoint) header checks and stream names.

#include <string>
#include <vector>

#include "data_repair/byte_buffer.h"

namespace data_repair {

// Directory entry names read from the directory sectors (contiguous, at most 8 sectors), or the
// raw-search fallback when they cannot be read.
std::vector<std::string> readOleDirectoryNames(ByteView bytes);
std::vector<std::string> scanOleStreamNames(ByteView bytes);
// A header for a compound file whose header was lost (the file starting where it stood), made from
// the allocation table and directory found in its sectors; empty unless the document's main stream
// then reads whole. One under which that stream's records do not read to their end (the damage
// that took the header took them too) is given only when no other is found.
struct OleHeaderRebuild {
    uint64_t dataSectorsNearHeader = 0; // stream data sectors within the header's 4 KiB
    uint64_t zeroedBytesNearHeader = 0; // the bytes of those that hold only zeros
    bool recordsRead = true;            // the main stream's records read to their end under it
};
ByteBuffer rebuildOleHeader(ByteView bytes, const std::string& format, OleHeaderRebuild* rebuild = nullptr);
std::string expectedOleStream(const std::string& format);
bool hasExpectedStreamName(const std::vector<std::string>& names, const std::string& expected);

} // namespace data_repair
