// Whether each deflated entry's data is what its records say: the stream inflates to its end, to
// the recorded size and CRC. Readers check exactly that when they open the entry, so an entry
// that fails it is damage the analysis must name and the repair must not write as it stands.

#include <zlib.h>

#include <algorithm>
#include <array>

#include "data_repair/checkpoint.h"
#include "document/zip_archive.h"

namespace data_repair {

namespace {

enum class Inflated { Matches, Differs, OverBudget };

// Inflates one entry's data, producing at most `limit` bytes, and compares it with its records.
Inflated inflateAndCompare(const ZipEntry& entry, uint64_t limit, uint64_t& used, uint64_t position,
                           uint64_t total, uint32_t& crcOut, uint64_t& sizeOut)
{
    const std::span<const uint8_t> data = zipPayload(entry);
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return Inflated::OverBudget; // no inflater: nothing is known about the data
    std::array<uint8_t, 64 * 1024> out{};
    uLong crc = ::crc32(0L, Z_NULL, 0);
    uint64_t offset = 0;
    uint64_t produced = 0;
    int status = Z_OK;
    bool overBudget = false;
    while (status == Z_OK) {
        if (stream.avail_in == 0) {
            if (offset >= data.size())
                break;
            const uint64_t chunk = std::min<uint64_t>(data.size() - offset, 1u << 30);
            stream.next_in = const_cast<Bytef*>(data.data() + offset);
            stream.avail_in = static_cast<uInt>(chunk);
            offset += chunk;
        }
        stream.next_out = out.data();
        stream.avail_out = static_cast<uInt>(out.size());
        status = inflate(&stream, Z_NO_FLUSH);
        const uInt got = static_cast<uInt>(out.size()) - stream.avail_out;
        crc = ::crc32(crc, out.data(), got);
        produced += got;
        used += got;
        checkpoint(position + (offset - stream.avail_in), total);
        if (produced > limit) {
            overBudget = true;
            break;
        }
        if (status == Z_BUF_ERROR && stream.avail_in == 0 && offset < data.size())
            status = Z_OK; // wants more input
    }
    inflateEnd(&stream);
    crcOut = static_cast<uint32_t>(crc);
    sizeOut = produced;
    if (status != Z_STREAM_END)
        return overBudget ? Inflated::OverBudget : Inflated::Differs;
    return Inflated::Matches;
}

} // namespace

void checkDeflatedEntries(ByteView package, std::vector<ZipEntry>& entries, RepairResult& report)
{
    // Inflating is bounded by the package's size: a few dozen times it in all (packages of text
    // parts inflate to about ten times their size), and never more than one entry's recorded size
    // for that entry; an entry beyond the budget is left unjudged.
    const uint64_t totalBudget = std::min<uint64_t>(package.size(), uint64_t{1} << 40) * 32 + (uint64_t{64} << 20);
    uint64_t used = 0;
    for (ZipEntry& entry : entries) {
        if (entry.method != 8 || entry.encrypted || entry.damaged)
            continue;
        const uint64_t left = totalBudget - std::min(used, totalBudget);
        // Records that lost CRC and size alike (a header written before its data) leave the
        // stream alone to judge, up to what is left of the budget.
        const bool recordsLost = entry.crc32 == 0 && entry.uncompressedSize == 0;
        if (!recordsLost && entry.uncompressedSize > left)
            continue;
        const uint64_t limit = recordsLost ? left : entry.uncompressedSize;
        const std::span<const uint8_t> data = zipPayload(entry);
        const uint64_t position = entry.stored.empty() ? 0 : static_cast<uint64_t>(data.data() - package.data());
        uint32_t crc = 0;
        uint64_t size = 0;
        const Inflated outcome = inflateAndCompare(entry, limit, used, position, package.size(), crc, size);
        if (outcome == Inflated::OverBudget && recordsLost)
            continue;
        const bool sound =
            outcome == Inflated::Matches && (recordsLost || (crc == entry.crc32 && size == entry.uncompressedSize));
        if (sound) {
            // Where the records lost them, the stream's own CRC and size stand.
            entry.crc32 = crc;
            entry.uncompressedSize = size;
            continue;
        }
        entry.damaged = true;
        report.addFinding(ChecksumMismatch, Warning, "ZIP entry data does not inflate to its recorded CRC: " + entry.name,
                          position, data.size(), true, 0.92);
    }
}

} // namespace data_repair
