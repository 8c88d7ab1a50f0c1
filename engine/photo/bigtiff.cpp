// BigTIFF (TIFF with 64-bit offsets): recognised and checked, never rewritten. A sound one comes
// back as it is; the repairs of this engine know the classic layout only.

#include <algorithm>
#include <vector>

#include "data_repair/checkpoint.h"
#include "photo/photo_formats.h"

namespace data_repair {

namespace {

constexpr uint64_t kHeaderSize = 16;
constexpr uint64_t kEntrySize = 20;
constexpr uint64_t kMostEntries = 4096;     // far above any writer's directory
constexpr uint64_t kMostDirectories = 4096; // pages of one file

// Field sizes by type: the classic ones, then LONG8, SLONG8 and IFD8 (16-18).
uint64_t bigTiffTypeSize(uint16_t type)
{
    if (type >= 16 && type <= 18)
        return 8;
    return tiffTypeSize(type);
}

uint64_t readU64Ordered(ByteView b, uint64_t pos, bool le) { return le ? readLe64(b, pos) : readBe64(b, pos); }

// One value of an entry: SHORT, LONG or LONG8/IFD8, inline when the values fit in 8 bytes.
bool entryValue(ByteView b, uint64_t entry, bool le, uint64_t index, uint64_t& value)
{
    const uint16_t type = readU16Ordered(b, entry + 2, le);
    const uint64_t count = readU64Ordered(b, entry + 4, le);
    const uint64_t size = bigTiffTypeSize(type);
    if (index >= count || (type != 3 && type != 4 && type != 16 && type != 18))
        return false;
    const uint64_t base = count * size <= 8 ? entry + 12 : readU64Ordered(b, entry + 12, le);
    uint64_t at = 0;
    if (!checkedAdd(base, index * size, at) || !fits(b, at, size))
        return false;
    value = size == 2 ? readU16Ordered(b, at, le) : size == 4 ? readU32Ordered(b, at, le) : readU64Ordered(b, at, le);
    return true;
}

} // namespace

bool hasBigTiffHeader(ByteView b)
{
    return fits(b, 0, kHeaderSize) &&
           ((b[0] == 'I' && b[1] == 'I' && readLe16(b, 2) == 43 && readLe16(b, 4) == 8 && readLe16(b, 6) == 0) ||
            (b[0] == 'M' && b[1] == 'M' && readBe16(b, 2) == 43 && readBe16(b, 4) == 8 && readBe16(b, 6) == 0));
}

bool soundBigTiff(ByteView b)
{
    if (!hasBigTiffHeader(b))
        return false;
    const bool le = b[0] == 'I';
    uint64_t ifd = readU64Ordered(b, 8, le);
    uint64_t directories = 0;
    std::vector<uint64_t> visited;
    while (ifd != 0) {
        // Directories follow one another forward or back, but never come back to one read before:
        // each must lie in the file, and their number is bounded.
        if (++directories > kMostDirectories || ifd < kHeaderSize || !fits(b, ifd, 8) ||
            std::find(visited.begin(), visited.end(), ifd) != visited.end())
            return false;
        visited.push_back(ifd);
        checkpointStep(directories, kMostDirectories);
        const uint64_t count = readU64Ordered(b, ifd, le);
        if (count == 0 || count > kMostEntries || !fits(b, ifd + 8, count * kEntrySize + 8))
            return false;
        uint64_t width = 0, height = 0;
        int offsetsTag = 0;
        uint64_t offsetsEntry = 0, countsEntry = 0;
        for (uint64_t i = 0; i < count; ++i) {
            const uint64_t entry = ifd + 8 + i * kEntrySize;
            const uint16_t tag = readU16Ordered(b, entry, le);
            const uint64_t size = bigTiffTypeSize(readU16Ordered(b, entry + 2, le));
            const uint64_t values = readU64Ordered(b, entry + 4, le);
            if (size == 0 || values > b.size())
                return false;
            const uint64_t bytes = values * size;
            uint64_t end = 0;
            if (bytes > 8 && !checkedAdd(readU64Ordered(b, entry + 12, le), bytes, end))
                return false;
            if (bytes > 8 && end > b.size())
                return false;
            if (tag == 256)
                entryValue(b, entry, le, 0, width);
            else if (tag == 257)
                entryValue(b, entry, le, 0, height);
            else if (tag == 273 || tag == 324)
                offsetsTag = tag, offsetsEntry = entry;
            else if (tag == 279 || tag == 325)
                countsEntry = entry;
        }
        // Every strip or tile the directory names lies in the file.
        if (width == 0 || height == 0 || offsetsTag == 0 || countsEntry == 0)
            return false;
        const uint64_t pieces = readU64Ordered(b, offsetsEntry + 4, le);
        if (pieces == 0 || pieces != readU64Ordered(b, countsEntry + 4, le))
            return false;
        for (uint64_t i = 0; i < pieces; ++i) {
            checkpointStep(i, pieces);
            uint64_t at = 0, length = 0, end = 0;
            if (!entryValue(b, offsetsEntry, le, i, at) || !entryValue(b, countsEntry, le, i, length) ||
                !checkedAdd(at, length, end) || end > b.size())
                return false;
        }
        ifd = readU64Ordered(b, ifd + 8 + count * kEntrySize, le);
    }
    return directories > 0;
}

} // namespace data_repair
