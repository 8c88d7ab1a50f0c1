#include "document/ole_repair.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string_view>

#include "data_repair/checkpoint.h"
#include "data_repair/detection.h"
#include "data_repair/file_after.h"
#include "data_repair/output_writer.h"
#include "data_repair/compound_file.h"
#include "document/document_formats.h"
#include "document/office_records.h"

namespace data_repair {

namespace {

constexpr uint64_t kHeaderSize = 512;
constexpr uint32_t kNoSector = 0xFFFFFFFF;
constexpr uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr uint64_t kMiniSectorSize = 64;
constexpr uint64_t kMiniStreamCutoff = 4096; // smaller streams live in the mini stream

// Shift 12 means 4096-byte sectors, anything else 512. A version-4 file pads its header to a
// whole 4096-byte sector, so sector n starts at (n + 1) sector sizes from the signature in both
// versions.
uint64_t sectorSize(uint16_t shift) { return shift == 12 ? 4096 : 512; }

bool byteOrderOk(ByteView b, uint64_t a) { return readU8(b, a + 28) == 0xFE && readU8(b, a + 29) == 0xFF; }

ByteBuffer utf16le(std::string_view text, bool summaryPrefix)
{
    ByteBuffer out;
    if (summaryPrefix) {
        out.push_back(0x05);
        out.push_back(0x00);
    }
    for (char c : text) {
        out.push_back(static_cast<uint8_t>(c));
        out.push_back(0);
    }
    return out;
}

constexpr uint32_t kFatSectorMark = 0xFFFFFFFD;

// Where the header's tables stand against the bytes: the first allocation table sector must mark
// itself as one, and the directory must begin with the root entry. Bytes inserted or cut before
// them move them away from where the header says, which no reader recovers from.
enum class OleLayout { Sound, Cut, Moved };

OleLayout oleLayout(ByteView b, uint64_t a, uint64_t size)
{
    const auto sectorAt = [&](uint32_t sector, uint64_t& pos) {
        return checkedAdd(a + size, static_cast<uint64_t>(sector) * size, pos);
    };
    const uint32_t firstFat = readLe32(b, a + 76);
    uint64_t pos = 0;
    if (readLe32(b, a + 44) > 0 && firstFat < kFatSectorMark) {
        if (!sectorAt(firstFat, pos) || !fits(b, pos, size))
            return OleLayout::Cut;
        // The table's own entry sits inside the sector when its number is small enough.
        if (static_cast<uint64_t>(firstFat) < size / 4 && readLe32(b, pos + 4 * uint64_t{firstFat}) != kFatSectorMark)
            return OleLayout::Moved;
    }
    const uint32_t directory = readLe32(b, a + 48);
    if (directory >= kFatSectorMark)
        return OleLayout::Sound;
    if (!sectorAt(directory, pos) || !fits(b, pos, 128))
        return OleLayout::Cut;
    static const ByteBuffer root = utf16le("Root Entry", false);
    if (!matchesAt(b, pos, root) || readU8(b, pos + 66) != 5)
        return OleLayout::Moved;
    return OleLayout::Sound;
}

constexpr uint32_t kFreeSectorMark = 0xFFFFFFFF;
constexpr uint32_t kLastSectorNumber = 0xFFFFFFF9;
constexpr uint32_t kDifSectorMark = 0xFFFFFFFC;

// True when the allocation table puts sectors in use that lie past the end of the file (its last
// partial sector counted as present): a chain leads there, or ends there. The streams that run
// into them are cut short, and padding the file does not bring them back. Also true when a sector
// of the table itself is lost.
bool sectorsPastEnd(ByteView b, uint64_t a, uint64_t size)
{
    const uint64_t span = b.size() - a;
    const uint64_t present = span > size ? (span - size + size - 1) / size : 0;
    const uint64_t perSector = size / 4;
    const auto offset = [&](uint64_t sector) { return a + (sector + 1) * size; };
    // One sector of the table, the index-th: entries past the end must be free, and entries of
    // present sectors must not lead past the end.
    const auto tableSectorFails = [&](uint32_t sector, uint64_t index) {
        if (sector >= present)
            return true;
        for (uint64_t i = 0; i < perSector; ++i) {
            const uint64_t entry = index * perSector + i;
            const uint64_t at = offset(sector) + 4 * i;
            if (!fits(b, at, 4))
                return true; // the table's own sector is cut
            // Past the end, a chain's end or a table's own sector marks a sector in use; other
            // values there may be a writer's leftovers and are not taken as use.
            const uint32_t next = readLe32(b, at);
            if (entry >= present ? next >= kDifSectorMark && next != kFreeSectorMark
                                 : (next <= kLastSectorNumber && next >= present))
                return true;
        }
        return false;
    };
    const uint64_t tableSectors = readLe32(b, a + 44);
    if (tableSectors > present)
        return true;
    uint64_t index = 0;
    for (uint64_t i = 0; i < 109 && index < tableSectors; ++i, ++index)
        if (tableSectorFails(readLe32(b, a + 76 + 4 * i), index))
            return true;
    uint32_t extension = readLe32(b, a + 68);
    for (uint64_t hops = 0; index < tableSectors; ++hops) {
        if (extension >= present || hops >= present)
            return true;
        for (uint64_t i = 0; i + 1 < perSector && index < tableSectors; ++i, ++index) {
            checkpointStep(index, tableSectors);
            if (tableSectorFails(readLe32(b, offset(extension) + 4 * i), index))
                return true;
        }
        extension = readLe32(b, offset(extension) + 4 * (perSector - 1));
    }
    return false;
}

// A root directory entry at a 512-byte sector start from `from` on: the directory of a compound
// file that starts before it.
bool rootEntryAfter(ByteView b, uint64_t from)
{
    static const ByteBuffer rootName = utf16le("Root Entry", false);
    for (uint64_t at = (from + 511) / 512 * 512; fits(b, at, 128); at += 512) {
        checkpointStep(at, b.size());
        if (readU8(b, at + 66) == 5 && readLe32(b, at + 68) == kFreeSectorMark && readLe32(b, at + 72) == kFreeSectorMark &&
            matchesAt(b, at, rootName))
            return true;
    }
    return false;
}

// Where the compound file that starts at `a` ends by its own allocation table: after the last
// sector the table puts in use (the header's 109 table sectors only; 0 when they cannot be read).
uint64_t compoundFileExtent(ByteView b, uint64_t a, uint64_t size)
{
    const uint64_t perSector = size / 4;
    const uint64_t tableSectors = std::min<uint64_t>(readLe32(b, a + 44), 109);
    uint64_t last = 0;
    bool any = false;
    for (uint64_t k = 0; k < tableSectors; ++k) {
        const uint32_t sector = readLe32(b, a + 76 + 4 * k);
        uint64_t at = 0;
        if (!checkedAdd(a + size, uint64_t(sector) * size, at) || !fits(b, at, size))
            return 0;
        for (uint64_t i = 0; i < perSector; ++i)
            if (readLe32(b, at + 4 * i) != kFreeSectorMark) {
                last = k * perSector + i;
                any = true;
            }
    }
    return any ? (last + 2) * size : 0;
}

constexpr const char* kLostHeader =
    "Office binary/OLE header is lost; it can be rebuilt from the allocation table and directory that survive";
constexpr const char* kHeaderOfOtherTables =
    "Office binary/OLE header does not point at this file's allocation table and directory; it can be rebuilt "
    "from the ones that survive";

constexpr const char* kUnreadableRecords =
    "Office binary streams cannot be read: the document's main stream does not read to its end (zeros where its "
    "records or text stand, or records and offsets that lead past it)";

bool isTableWord(uint32_t word, uint64_t sectors) { return word < sectors || word >= kDifSectorMark; }

// The tables a lost header pointed at, found again from what they hold, for a file that starts
// where its header stood (`size`-byte sectors, the header taking the first one).
struct FoundTables {
    std::vector<uint32_t> fatSectors;
    uint32_t directory = kNoSector;
    uint32_t miniTable = kEndOfChain;
    uint32_t miniTableSectors = 0;
    // Stream data sectors that share the header's 4 KiB (a disk's cluster), and how many of them
    // hold only zeros.
    uint64_t dataNearHeader = 0;
    uint64_t zeroedNearHeader = 0;
    uint64_t roots = 0; // root entries seen at sector starts
};

// `choice` picks which root entry to take for the directory's start, in file order: a compound
// file stored whole inside a stream (an embedded package) holds one of its own.
bool findOleTables(ByteView b, uint64_t size, uint64_t choice, FoundTables& found)
{
    if (b.size() <= 2 * size)
        return false;
    const uint64_t sectors = (b.size() - size + size - 1) / size;
    const uint64_t perSector = size / 4;
    const auto offset = [&](uint64_t sector) { return (sector + 1) * size; };
    const auto word = [&](uint64_t sector, uint64_t i) {
        return fits(b, offset(sector) + 4 * i, 4) ? readLe32(b, offset(sector) + 4 * i) : kFreeSectorMark;
    };
    static const ByteBuffer rootName = utf16le("Root Entry", false);
    // Allocation table sectors hold sector numbers and marks only, one of them a table's own mark;
    // the directory starts with the root entry, which has no siblings.
    std::vector<uint32_t> candidates;
    uint64_t& roots = found.roots;
    for (uint64_t sector = 0; sector < sectors; ++sector) {
        checkpointStep(sector, sectors);
        const uint64_t at = offset(sector);
        if (fits(b, at, 128) && readU8(b, at + 66) == 5 && readLe32(b, at + 68) == kFreeSectorMark &&
            readLe32(b, at + 72) == kFreeSectorMark && readLe16(b, at + 64) >= 4 && readLe16(b, at + 64) <= 64 &&
            readLe16(b, at + 64) % 2 == 0 && (matchesAt(b, at, rootName) || readU8(b, at + 1) == 0) &&
            roots++ == choice)
            found.directory = static_cast<uint32_t>(sector);
        bool table = fits(b, at, size);
        bool marked = false;
        for (uint64_t i = 0; table && i < perSector; ++i) {
            table = isTableWord(word(sector, i), sectors);
            marked = marked || word(sector, i) == kFatSectorMark;
        }
        if (table && marked)
            candidates.push_back(static_cast<uint32_t>(sector));
    }
    // As many table sectors as cover the file, in the order of the file (as writers list them),
    // each marking itself in the table they make and no other sector marked. A run of candidates
    // is tried after another: a compound file kept whole in a stream brings a table of its own.
    const uint64_t needed = (sectors + perSector - 1) / perSector;
    if (found.directory == kNoSector || needed == 0 || needed > 109 || candidates.size() < needed)
        return false;
    constexpr uint64_t kRunsTried = 16;
    std::vector<uint32_t> fat;
    bool tableFound = false;
    for (uint64_t first = 0; !tableFound && first + needed <= candidates.size() && first < kRunsTried; ++first) {
        found.fatSectors.assign(candidates.begin() + static_cast<std::ptrdiff_t>(first),
                                candidates.begin() + static_cast<std::ptrdiff_t>(first + needed));
        fat.clear();
        for (const uint32_t sector : found.fatSectors)
            for (uint64_t i = 0; i < perSector; ++i)
                fat.push_back(word(sector, i));
        uint64_t marks = 0;
        for (uint64_t i = 0; i < sectors; ++i)
            marks += fat[i] == kFatSectorMark ? 1 : 0;
        tableFound = marks == needed && std::all_of(found.fatSectors.begin(), found.fatSectors.end(),
                                                    [&](uint32_t sector) { return fat[sector] == kFatSectorMark; });
    }
    if (!tableFound)
        return false;
    // The mini table is the one chain that nothing else names: not the directory's, nor the
    // root's (the mini stream), nor a large stream's.
    std::vector<bool> named(static_cast<size_t>(sectors), false);
    for (uint64_t i = 0; i < sectors; ++i)
        if (fat[i] < sectors)
            named[fat[i]] = true;
    named[found.directory] = true;
    std::vector<bool> seen(static_cast<size_t>(sectors), false);
    for (uint64_t sector = found.directory; sector < sectors && !seen[sector]; sector = fat[sector]) {
        seen[sector] = true;
        for (uint64_t i = 0; i < size / 128; ++i) {
            const uint64_t entry = offset(sector) + 128 * i;
            const uint8_t type = readU8(b, entry + 66);
            const uint32_t start = readLe32(b, entry + 116);
            if ((type == 5 || (type == 2 && readLe32(b, entry + 120) >= kMiniStreamCutoff)) && start < sectors)
                named[start] = true;
        }
    }
    const uint64_t rootSize = readLe32(b, offset(found.directory) + 120);
    const uint64_t miniSectors = (rootSize + kMiniSectorSize - 1) / kMiniSectorSize;
    const uint64_t miniTableSectors = (miniSectors + perSector - 1) / perSector;
    // Chain lengths, each sector's counted once (chains that merge share their tail; a loop counts
    // as no chain), so the search stays linear in the file.
    std::vector<uint64_t> length(static_cast<size_t>(sectors), 0);
    std::vector<uint8_t> state(static_cast<size_t>(sectors), 0); // 0 new, 1 on the path, 2 known
    std::vector<uint64_t> path;
    const auto chainLength = [&](uint64_t from) {
        path.clear();
        uint64_t at = from;
        while (at < sectors && state[at] == 0) {
            state[at] = 1;
            path.push_back(at);
            at = fat[at];
        }
        uint64_t tail = at < sectors ? (state[at] == 2 ? length[at] : 0) : 0;
        const bool loop = at < sectors && state[at] == 1;
        for (auto it = path.rbegin(); it != path.rend(); ++it) {
            tail = loop ? 0 : tail + 1;
            length[*it] = tail;
            state[*it] = 2;
        }
        return length[from];
    };
    uint64_t heads = 0;
    for (uint64_t i = 0; i < sectors; ++i) {
        if (named[i] || !(fat[i] < sectors || fat[i] == kEndOfChain))
            continue;
        const uint64_t chain = chainLength(i);
        if (chain == 0 || chain < miniTableSectors)
            continue;
        ++heads;
        found.miniTable = static_cast<uint32_t>(i);
        found.miniTableSectors = static_cast<uint32_t>(chain);
    }
    if (miniTableSectors == 0) {
        // No small streams: chains nothing names are a writer's leftovers, not a mini table.
        found.miniTable = kEndOfChain;
        found.miniTableSectors = 0;
    } else if (heads != 1) {
        return false;
    }
    // What else the damage that took the header may have taken: the sectors in its cluster.
    std::vector<bool> miniTable(static_cast<size_t>(sectors), false);
    for (uint64_t at = found.miniTableSectors > 0 ? found.miniTable : sectors, k = 0;
         at < sectors && k < found.miniTableSectors; at = fat[at], ++k)
        miniTable[at] = true;
    for (uint64_t sector = 0; sector < sectors && offset(sector) + size <= 4096; ++sector) {
        const bool used = fat[sector] < sectors || fat[sector] == kEndOfChain;
        const bool table = fat[sector] == kFatSectorMark || fat[sector] == kDifSectorMark || seen[sector] ||
                           miniTable[sector];
        if (!used || table)
            continue;
        ++found.dataNearHeader;
        const auto from = b.begin() + static_cast<std::ptrdiff_t>(offset(sector));
        if (fits(b, offset(sector), size) && std::all_of(from, from + static_cast<std::ptrdiff_t>(size), [](uint8_t v) { return v == 0; }))
            ++found.zeroedNearHeader;
    }
    return true;
}

} // namespace

ByteBuffer rebuildOleHeader(ByteView bytes, const std::string& format, OleHeaderRebuild* rebuild)
{
    constexpr uint64_t kRootChoices = 8;
    ByteBuffer unreadable;
    OleHeaderRebuild unreadableRebuild;
    for (uint64_t attempt = 0; attempt < 2 * kRootChoices; ++attempt) {
        const uint64_t size = attempt < kRootChoices ? 512 : 4096;
        FoundTables found;
        if (!findOleTables(bytes, size, attempt % kRootChoices, found)) {
            if (found.roots <= attempt % kRootChoices + 1) // no further root entry at this sector size
                attempt = attempt < kRootChoices ? kRootChoices - 1 : 2 * kRootChoices;
            continue;
        }
        OleHeaderRebuild made;
        made.dataSectorsNearHeader = found.dataNearHeader;
        made.zeroedBytesNearHeader = found.zeroedNearHeader * size;
        ByteBuffer header(static_cast<size_t>(size), 0);
        const ByteView signature = oleSignature();
        std::copy(signature.begin(), signature.end(), header.begin());
        putLe16(header, 24, 0x3E);
        putLe16(header, 26, size == 4096 ? 4 : 3);
        putLe16(header, 28, 0xFFFE);
        putLe16(header, 30, size == 4096 ? 12 : 9);
        putLe16(header, 32, 6);
        putLe32(header, 44, static_cast<uint32_t>(found.fatSectors.size()));
        putLe32(header, 48, found.directory);
        putLe32(header, 56, static_cast<uint32_t>(kMiniStreamCutoff));
        putLe32(header, 60, found.miniTableSectors > 0 ? found.miniTable : kEndOfChain);
        putLe32(header, 64, found.miniTableSectors);
        putLe32(header, 68, kEndOfChain);
        for (uint64_t i = 0; i < 109; ++i)
            putLe32(header, 76 + 4 * i, i < found.fatSectors.size() ? found.fatSectors[i] : kFreeSectorMark);
        ByteBuffer whole = header;
        whole.insert(whole.end(), bytes.begin() + static_cast<std::ptrdiff_t>(size), bytes.end());
        // Only a header under which the document's main stream reads whole stands for the lost one.
        const CompoundFileFault fault = checkCompoundFile(whole, format);
        if (fault == CompoundFileFault::None) {
            if (rebuild != nullptr)
                *rebuild = made;
            return header;
        }
        if (fault == CompoundFileFault::Records && unreadable.empty()) {
            unreadable = header;
            unreadableRebuild = made;
            unreadableRebuild.recordsRead = false;
        }
    }
    if (rebuild != nullptr && !unreadable.empty())
        *rebuild = unreadableRebuild;
    return unreadable;
}

std::vector<std::string> scanOleStreamNames(ByteView bytes)
{
    struct Pattern {
        const char* name;
        bool summaryPrefix;
    };
    static const Pattern patterns[] = {
        {"WordDocument", false}, {"Workbook", false}, {"Book", false},
        {"PowerPoint Document", false}, {"Pictures", false}, {"SummaryInformation", true},
        {"DocumentSummaryInformation", true},
    };
    std::vector<std::string> names;
    for (const auto& pattern : patterns) {
        if (findBytes(bytes, utf16le(pattern.name, pattern.summaryPrefix), 0) != npos)
            names.emplace_back(pattern.name);
    }
    return names;
}

std::vector<std::string> readOleDirectoryNames(ByteView bytes)
{
    const uint64_t a = findOleSignature(bytes);
    if (a == npos || !fits(bytes, a, kHeaderSize))
        return scanOleStreamNames(bytes);
    const uint32_t directorySector = readLe32(bytes, a + 48);
    if (directorySector == kNoSector)
        return scanOleStreamNames(bytes);
    const uint64_t size = sectorSize(readLe16(bytes, a + 30));
    uint64_t start = 0;
    if (!checkedAdd(a + size, static_cast<uint64_t>(directorySector) * size, start) || !fits(bytes, start, 128))
        return scanOleStreamNames(bytes);
    const uint64_t windowEnd = std::min<uint64_t>(bytes.size(), start + 8 * size);
    std::vector<std::string> names;
    for (uint64_t entry = start; entry + 128 <= windowEnd; entry += 128) {
        const uint16_t length = readLe16(bytes, entry + 64);
        if (length < 2 || length > 64)
            continue;
        std::string name;
        const unsigned units = std::min<unsigned>(length / 2 - 1, 31);
        for (unsigned i = 0; i < units; ++i) {
            const uint8_t low = bytes[entry + 2 * i];
            const uint8_t high = bytes[entry + 2 * i + 1];
            if (high == 0 && low >= 0x20 && low <= 0x7E)
                name += static_cast<char>(low);
        }
        if (!name.empty())
            names.push_back(name);
    }
    return names.empty() ? scanOleStreamNames(bytes) : names;
}

std::string expectedOleStream(const std::string& format)
{
    if (isWordExtension(format))
        return "WordDocument";
    if (isExcelExtension(format))
        return "Workbook";
    if (isPowerPointExtension(format))
        return "PowerPoint Document";
    return {};
}

bool hasExpectedStreamName(const std::vector<std::string>& names, const std::string& expected)
{
    return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
        // Excel 5 names its workbook "Book", PowerPoint 4.0 its presentation "PP40".
        return name == expected || (expected == "Workbook" && name == "Book") ||
               (expected == "PowerPoint Document" && name == "PP40");
    });
}

RepairResult analyzeOleDocument(const RepairRequest& request, ByteView bytes)
{
    RepairResult result = baseDocumentResult(request, bytes);
    result.kind = Document;
    if (!isOfficeBinaryExtension(result.format)) {
        const std::string ext = lowerExtension(pathFromUtf8(request.input.path));
        result.format = isOfficeBinaryExtension(ext) ? ext : "doc";
    }
    const uint64_t a = findOleSignature(bytes);
    // No header at the start: the file's own tables are looked for before a signature further on
    // is taken for the file's start, which may be a compound file kept whole in one of its streams.
    if (a != 0) {
        OleHeaderRebuild rebuild;
        const ByteBuffer header = rebuildOleHeader(bytes, result.format, &rebuild);
        // A header overwritten with other bytes (not zeroed) may have taken the stream data beside
        // it from the same other file: that is not the user's.
        const bool zeroed = !header.empty() && std::all_of(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(header.size()),
                                                          [](uint8_t v) { return v == 0; });
        if (!header.empty() && (zeroed || rebuild.dataSectorsNearHeader == 0)) {
            // A zero-filled or overwritten header: the tables it pointed at are all still there.
            result.addFinding(HeaderMissing, Warning, kLostHeader, 0, header.size(), true, 0.85);
            if (rebuild.zeroedBytesNearHeader > 0)
                result.addFinding(Truncated, Warning,
                                  "the document data stored beside the header was zero-filled with it: " +
                                      std::to_string(rebuild.zeroedBytesNearHeader) +
                                      " bytes of its streams are lost and stay zero",
                                  header.size(), rebuild.zeroedBytesNearHeader, false, 0.8);
            if (!rebuild.recordsRead) {
                // The header can be written again, but what the damage took with it leaves no
                // document a reader opens.
                result.addFinding(StructureInvalid, Error, kUnreadableRecords, 0, 0, false, 0.88);
                result.setStatus(RepairStatus::failure(kDocOleNoHeader, kUnreadableRecords));
                return result;
            }
            result.confidence = 0.6;
            return result;
        }
    }
    if (a == npos) {
        result.addFinding(HeaderMissing, Error, "Office binary/OLE header was not found", 0, 0, false, 0.96);
        result.setStatus(RepairStatus::failure(kDocOleNoHeader, "unsupported or severely damaged Office binary document"));
        return result;
    }
    if (a > 0)
        result.addFinding(HeaderDamaged, Warning, "garbage bytes before Office binary/OLE header", 0, a, true, 0.94);
    if (!fits(bytes, a, kHeaderSize)) {
        result.addFinding(Truncated, Error, "Office binary/OLE header is truncated", a, kHeaderSize, false, 0.95);
        result.setStatus(RepairStatus::failure(kDocOleTruncated, "truncated Office binary header"));
        return result;
    }
    if (!byteOrderOk(bytes, a))
        result.addFinding(HeaderDamaged, Warning, "Office binary byte-order marker is damaged", a + 28, 2, true, 0.82);
    const uint16_t shift = readLe16(bytes, a + 30);
    if (shift != 9 && shift != 12)
        result.addFinding(HeaderDamaged, Warning, "Office binary sector size field is invalid", a + 30, 2, true, 0.78);
    if (byteOrderOk(bytes, a) && (shift == 9 || shift == 12)) {
        const uint64_t extent = compoundFileExtent(bytes, a, sectorSize(shift));
        if (a > 0 && extent > 0 && rootEntryAfter(bytes, a + extent)) {
            // Past where the compound file found ends, the file holds a directory of its own: that
            // one is kept inside this file (an embedded package), and the file's own start is lost.
            static const std::string message =
                "Office binary header of this file is missing: the compound file found inside it is another file kept "
                "in one of its streams, not its start";
            result.addFinding(HeaderMissing, Error, message, a, extent, false, 0.88);
            result.setStatus(RepairStatus::failure(kDocOleNoHeader, message));
            return result;
        }
        const OleLayout layout = oleLayout(bytes, a, sectorSize(shift));
        // Files of early writers (a root entry named "R", table sectors not marked as such) fail the
        // quick test but check out when their tables are followed.
        const CompoundFileFault fault = layout == OleLayout::Cut
            ? CompoundFileFault::None
            : checkCompoundFile(bytes.subspan(static_cast<size_t>(a)), result.format);
        const bool sound = layout == OleLayout::Moved && fault == CompoundFileFault::None;
        // A main stream that does not read may be read from another file's tables (a header of
        // another file): those of this file are looked for first.
        const bool content = layout == OleLayout::Sound &&
                             (fault == CompoundFileFault::Content || fault == CompoundFileFault::Records);
        OleHeaderRebuild rebuild;
        if ((layout == OleLayout::Cut || (layout == OleLayout::Moved && !sound) || content) &&
            !rebuildOleHeader(bytes.subspan(static_cast<size_t>(a)), result.format, &rebuild).empty() &&
            rebuild.dataSectorsNearHeader == 0 && rebuild.recordsRead) {
            // A header of another file, or one whose pointers were damaged, over tables that are
            // all still there: the header that pointed at them is written again. Not when stream
            // data shares its 4 KiB: what took the header may have put another file's data there.
            result.addFinding(HeaderDamaged, Warning, kHeaderOfOtherTables, a, kHeaderSize, true, 0.85);
            result.confidence = 0.6;
            return result;
        }
        if (layout == OleLayout::Cut) {
            result.addFinding(Truncated, Error, "Office binary file is cut short: its allocation table or directory is lost",
                              bytes.size(), 0, false, 0.9);
            result.setStatus(RepairStatus::failure(kDocOleTruncated, "Office binary file is cut short: its allocation table or directory is lost"));
            return result;
        }
        if (layout == OleLayout::Moved && !sound)
            result.addFinding(StructureInvalid, Error,
                              "Office binary allocation table or directory is not where the header places it", a, 0,
                              false, 0.88);
        if (content && fault == CompoundFileFault::Content) {
            static const std::string message =
                "Office binary directory does not describe this file's data: the document's last edit is not where "
                "its streams place it (a header or directory of another file, or data moved)";
            result.addFinding(StructureInvalid, Error, message, a, 0, false, 0.88);
            result.setStatus(RepairStatus::failure(kDocOleNoHeader, message));
            return result;
        }
        if (fault == CompoundFileFault::Records) {
            // Its sectors are all where the tables say, but what they hold is no document: zeroed,
            // moved, or another file's. Handing it back would call it sound.
            result.addFinding(StructureInvalid, Error, kUnreadableRecords, a, 0, false, 0.88);
            result.setStatus(RepairStatus::failure(kDocOleNoHeader, kUnreadableRecords));
            return result;
        }
        if (layout == OleLayout::Sound && sectorsPastEnd(bytes, a, sectorSize(shift))) {
            // Padding gives the last sector back its length, not the sectors the streams still need.
            static const std::string message = "Office binary file is cut short: sectors its streams use are missing";
            result.addFinding(Truncated, Error, message, bytes.size(), 0, false, 0.9);
            result.setStatus(RepairStatus::failure(kDocOleTruncated, message));
            return result;
        }
    }
    const auto names = readOleDirectoryNames(bytes);
    const std::string expected = expectedOleStream(result.format);
    if (!expected.empty() && !hasExpectedStreamName(names, expected))
        result.addFinding(MetadataMissing, Warning, "expected Office stream was not located: " + expected, 0, 0, false, 0.68);
    if (!names.empty())
        result.addFinding(PreviewFound, Info, "Office binary directory streams are recoverable", 0, names.size(), true, 0.84);
    const uint64_t span = bytes.size() - a;
    if (span > kHeaderSize && span % sectorSize(shift) != 0)
        result.addFinding(Truncated, Warning, "Office binary file ends on a partial sector", bytes.size(), 0, true, 0.76);
    result.confidence = result.findings.empty() ? 1.0 : 0.72;
    return result;
}

RepairResult repairOleDocument(const RepairRequest& request, ByteView bytes)
{
    RepairResult result = analyzeOleDocument(request, bytes);
    if (!result.status.ok)
        return result;
    const auto found = [&](const char* message) {
        return std::any_of(result.findings.begin(), result.findings.end(),
                           [&](const Finding& f) { return f.message == message; });
    };
    const bool lostHeader = found(kLostHeader);
    const uint64_t a = lostHeader ? 0 : findOleSignature(bytes);
    ByteBuffer body;
    if (lostHeader || found(kHeaderOfOtherTables)) {
        // The analysis found the tables a new header can point at.
        const ByteView from = bytes.subspan(static_cast<size_t>(a));
        body = rebuildOleHeader(from, result.format);
        const uint64_t header = body.size();
        body.insert(body.end(), from.begin() + static_cast<std::ptrdiff_t>(header), from.end());
        result.addAction("rebuild-ole-header", "rebuilt the lost Office binary header from its allocation table and directory",
                         header);
    } else {
        body = copyBytes(bytes.subspan(static_cast<size_t>(a)));
    }
    if (a != npos && a > 0)
        result.addAction("trim-prefix", "removed bytes before Office binary/OLE header", a);
    if (!byteOrderOk(body, 0)) {
        putU8(body, 28, 0xFE);
        putU8(body, 29, 0xFF);
        result.addAction("repair-byte-order", "restored Office binary byte-order marker", 2);
    }
    const uint16_t shift = readLe16(body, 30);
    if (shift != 9 && shift != 12) {
        // A version-4 file addresses 4096-byte sectors; 512 would misplace every sector.
        putLe16(body, 30, readLe16(body, 26) == 4 ? 12 : 9);
        result.addAction("repair-sector-size", "restored Office binary sector size field", 2);
    }
    if (readLe16(body, 32) != 6) {
        putLe16(body, 32, 6);
        result.addAction("repair-mini-sector-size", "restored Office binary mini-sector size field", 2);
    }
    const uint64_t size = sectorSize(readLe16(body, 30));
    if (body.size() > kHeaderSize && body.size() % size != 0) {
        const uint64_t padding = size - body.size() % size;
        body.insert(body.end(), static_cast<size_t>(padding), 0);
        result.addAction("pad-partial-sector", "padded Office binary file to a complete sector boundary", padding);
    }
    // What is written must be a document a reader opens: its main stream read whole, where the
    // file's own streams place it.
    // (A body nothing was done to is the input itself, which the writer refuses as no repair.)
    const CompoundFileFault fault = result.actions.empty() ? CompoundFileFault::None : checkCompoundFile(body, result.format);
    if (fault != CompoundFileFault::None && fault != CompoundFileFault::MainStream) {
        static const std::string unplaced =
            "Office binary streams cannot be read: the document's main stream does not read whole from its "
            "allocation table and directory";
        const std::string& message = fault == CompoundFileFault::Records ? std::string(kUnreadableRecords) : unplaced;
        result.addFinding(StructureInvalid, Error, message, 0, 0, false, 0.85);
        result.setStatus(RepairStatus::failure(kDocOleNoHeader, message));
        return result;
    }
    const auto names = readOleDirectoryNames(body);
    if (request.writePreview)
        writeDocumentPreview(request, body, result.format, "document-preview", result);
    if (modeWritesNoOutput(request.mode))
        return result;
    if (writeRepairedOutput(result, request, body, result.format, "repaired-office-binary-document", kDocOleWrite))
        result.confidence = hasExpectedStreamName(names, expectedOleStream(result.format)) ? 0.78 : 0.62;
    return result;
}

} // namespace data_repair

namespace data_repair {

namespace {

constexpr uint32_t kFreeSector = 0xFFFFFFFF;
constexpr uint32_t kNoStream = 0xFFFFFFFF;
constexpr uint64_t kDirectoryEntrySize = 128;
constexpr uint64_t kHeaderTableEntries = 109;

// The file as its sectors: sector n starts at (n + 1) sector sizes.
class CompoundFile {
public:
    CompoundFile(ByteView bytes, uint64_t bytesPerSector) : bytes_(bytes), sectorSize_(bytesPerSector)
    {
        sectors_ = bytes.size() > bytesPerSector ? (bytes.size() - 1) / bytesPerSector : 0;
    }

    uint64_t sectors() const { return sectors_; }
    uint64_t sectorSize() const { return sectorSize_; }
    bool holds(uint32_t sector) const { return sector < sectors_; }
    // A 32-bit word of a sector; the last sector may end early (a word past the end reads as free).
    uint32_t word(uint32_t sector, uint64_t index) const
    {
        const uint64_t at = (uint64_t(sector) + 1) * sectorSize_ + index * 4;
        return fits(bytes_, at, 4) ? readLe32(bytes_, at) : kFreeSector;
    }
    uint64_t offset(uint32_t sector) const { return (uint64_t(sector) + 1) * sectorSize_; }

private:
    ByteView bytes_;
    uint64_t sectorSize_;
    uint64_t sectors_ = 0;
};

// A chain of unknown length (the directory): followed to its first link that is no sector of the
// area, where a reader stops too; false when it comes back to a sector.
bool readOpenChain(const std::vector<uint32_t>& table, uint32_t start, uint64_t limit, std::vector<uint32_t>& chain)
{
    chain.clear();
    const uint64_t area = std::min<uint64_t>(table.size(), limit);
    std::vector<bool> seen(static_cast<size_t>(area), false);
    for (uint32_t at = start; at < area; at = table[at]) {
        if (seen[at])
            return false;
        seen[at] = true;
        chain.push_back(at);
    }
    return true;
}

// A chain through `table` from `start`, as a reader takes it: it ends at the first link that is no
// sector of the area (`limit` entries) - the end mark, or anything else a writer left there - and
// must hold at least `count` sectors. False when it is shorter, or comes back to a sector (a loop,
// which no writer makes; it also bounds the walk by the table's size).
bool readChain(const std::vector<uint32_t>& table, uint32_t start, uint64_t count, uint64_t limit,
               std::vector<uint32_t>& chain)
{
    chain.clear();
    if (count > std::min<uint64_t>(table.size(), limit) || !readOpenChain(table, start, limit, chain) ||
        chain.size() < count)
        return false;
    chain.resize(static_cast<size_t>(count));
    return true;
}

uint64_t unitsFor(uint64_t size, uint64_t unit) { return size / unit + (size % unit != 0 ? 1 : 0); }

std::string entryName(ByteView bytes, uint64_t entry)
{
    const uint16_t length = readLe16(bytes, entry + 64);
    std::string name;
    if (length < 2 || length > 64)
        return name;
    for (uint64_t i = 0; i + 1 < length / 2u; ++i) {
        const uint16_t unit = readLe16(bytes, entry + 2 * i);
        name += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return name;
}

} // namespace

namespace {

// The mini stream (the root's data) and its table, from which the small streams are read.
struct MiniStreams {
    bool readable = false;
    uint64_t size = 0;
    std::vector<uint32_t> table;
};

MiniStreams readMiniStreams(ByteView bytes, const CompoundFile& file, const std::vector<uint32_t>& table,
                            uint64_t rootEntry, uint16_t version)
{
    MiniStreams mini;
    std::vector<uint32_t> chain;
    mini.size = version == 3 ? readLe32(bytes, rootEntry + 120) : readLe64(bytes, rootEntry + 120);
    if (!readChain(table, readLe32(bytes, rootEntry + 116), unitsFor(mini.size, file.sectorSize()), file.sectors(), chain))
        return mini;
    // The mini table is as long as the header says; only the entries of mini sectors the mini
    // stream holds count.
    std::vector<uint32_t> tableAt;
    if (!readChain(table, readLe32(bytes, 60), readLe32(bytes, 64), file.sectors(), tableAt))
        return mini;
    const uint64_t perSector = file.sectorSize() / 4;
    const uint64_t used = unitsFor(mini.size, kMiniSectorSize);
    for (const uint32_t sector : tableAt)
        for (uint64_t i = 0; i < perSector && mini.table.size() < used; ++i)
            mini.table.push_back(file.word(sector, i));
    mini.readable = true;
    return mini;
}

// Sectors (of the file, and of the mini stream) that a stream counted before has taken: streams of
// a sound file never share one, and counting each sector once keeps the count linear.
struct TakenSectors {
    std::vector<bool> file;
    std::vector<bool> mini;
};

// A stream's data reads whole: its chain (in the file, or in the mini stream for a small one)
// stays inside and covers its size. With `taken`, a chain that runs into a sector another stream
// counted does not read whole, and it is followed only to there.
bool streamReadsWhole(ByteView bytes, const CompoundFile& file, const std::vector<uint32_t>& table,
                      const MiniStreams& mini, uint64_t entry, uint16_t version, TakenSectors* taken = nullptr)
{
    const uint64_t size = version == 3 ? readLe32(bytes, entry + 120) : readLe64(bytes, entry + 120);
    const uint32_t start = readLe32(bytes, entry + 116);
    if (size == 0)
        return true;
    const bool big = size >= kMiniStreamCutoff;
    const std::vector<uint32_t>& links = big ? table : mini.table;
    const uint64_t unit = big ? file.sectorSize() : kMiniSectorSize;
    const uint64_t limit = big ? file.sectors() : unitsFor(mini.size, kMiniSectorSize);
    if (!big && !mini.readable)
        return false;
    const uint64_t count = unitsFor(size, unit);
    if (taken == nullptr) {
        std::vector<uint32_t> chain;
        return readChain(links, start, count, limit, chain);
    }
    // Each sector is taken as it is reached: a chain that runs into a sector another stream
    // counted before stops there.
    std::vector<bool>& used = big ? taken->file : taken->mini;
    if (used.size() < links.size())
        used.resize(links.size(), false);
    uint64_t length = 0;
    for (uint32_t at = start; at < links.size() && at < limit; at = links[at]) {
        if (used[at])
            return false;
        used[at] = true;
        ++length;
    }
    return length >= count;
}

// `length` bytes of one stream from `from` on (fewer where the stream ends first; none when its
// chain does not read whole). Only the chain is held, never the stream.
ByteBuffer streamSlice(ByteView bytes, const CompoundFile& file, const std::vector<uint32_t>& table,
                       const MiniStreams& mini, uint64_t rootEntry, uint64_t entry, uint16_t version, uint64_t from,
                       uint64_t length)
{
    ByteBuffer out;
    const uint64_t size = version == 3 ? readLe32(bytes, entry + 120) : readLe64(bytes, entry + 120);
    if (from >= size)
        return out;
    length = std::min(length, size - from);
    const bool big = size >= kMiniStreamCutoff;
    std::vector<uint32_t> chain;
    std::vector<uint32_t> root;
    if (big) {
        if (!readChain(table, readLe32(bytes, entry + 116), unitsFor(size, file.sectorSize()), file.sectors(), chain))
            return out;
    } else if (!mini.readable
               || !readChain(mini.table, readLe32(bytes, entry + 116), unitsFor(size, kMiniSectorSize),
                             unitsFor(mini.size, kMiniSectorSize), chain)
               || !readChain(table, readLe32(bytes, rootEntry + 116), unitsFor(mini.size, file.sectorSize()),
                             file.sectors(), root)) {
        return out;
    }
    const uint64_t unit = big ? file.sectorSize() : kMiniSectorSize;
    const uint64_t perSector = file.sectorSize() / kMiniSectorSize;
    for (uint64_t at = from; at < from + length;) {
        const uint32_t piece = chain[static_cast<size_t>(at / unit)];
        // A mini sector lies in the mini stream, which lies in the sectors of the root's chain.
        const uint64_t base = big ? file.offset(piece)
                                  : file.offset(root[static_cast<size_t>(piece / perSector)]) + (piece % perSector) * unit;
        const uint64_t take = std::min(unit - at % unit, from + length - at);
        if (!fits(bytes, base + at % unit, take))
            return {};
        out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(base + at % unit),
                   bytes.begin() + static_cast<std::ptrdiff_t>(base + at % unit + take));
        at += take;
    }
    return out;
}

} // namespace

CompoundFileFault checkCompoundFile(ByteView bytes, const std::string& format, uint64_t* wholeStreams,
                                    CompoundFileContent* content)
{
    if (wholeStreams != nullptr)
        *wholeStreams = 0;
    if (content != nullptr)
        *content = {};
    if (!fits(bytes, 0, kHeaderSize) || !hasOleSignature(bytes) || !byteOrderOk(bytes, 0))
        return CompoundFileFault::Header;
    const uint16_t version = readLe16(bytes, 26);
    const uint16_t shift = readLe16(bytes, 30);
    // Readers take the mini-stream cutoff as 4096 whatever the field says.
    if (!((version == 3 && shift == 9) || (version == 4 && shift == 12)) || readLe16(bytes, 32) != 6)
        return CompoundFileFault::Header;
    const CompoundFile file(bytes, sectorSize(shift));
    const uint64_t perSector = file.sectorSize() / 4;

    // The sectors of the allocation table: the header's 109, then the extension chain's.
    const uint32_t tableSectors = readLe32(bytes, 44);
    if (tableSectors == 0 || tableSectors > file.sectors())
        return CompoundFileFault::SectorTable;
    std::vector<uint32_t> tableAt;
    tableAt.reserve(tableSectors);
    for (uint64_t i = 0; i < kHeaderTableEntries && tableAt.size() < tableSectors; ++i)
        tableAt.push_back(readLe32(bytes, 76 + i * 4));
    uint32_t extension = readLe32(bytes, 68);
    uint64_t extensionSectors = 0;
    while (tableAt.size() < tableSectors) {
        if (!file.holds(extension) || ++extensionSectors > file.sectors())
            return CompoundFileFault::SectorTable;
        for (uint64_t i = 0; i + 1 < perSector && tableAt.size() < tableSectors; ++i)
            tableAt.push_back(file.word(extension, i));
        extension = file.word(extension, perSector - 1);
    }
    std::vector<uint32_t> table;
    table.reserve(static_cast<size_t>(std::min<uint64_t>(uint64_t(tableSectors) * perSector, file.sectors())));
    for (const uint32_t sector : tableAt) {
        if (!file.holds(sector))
            return CompoundFileFault::SectorTable;
        for (uint64_t i = 0; i < perSector && table.size() < file.sectors(); ++i)
            table.push_back(file.word(sector, i));
    }

    // The directory: its chain, then the tree of entries from the root's child.
    std::vector<uint32_t> chain;
    if (!readOpenChain(table, readLe32(bytes, 48), file.sectors(), chain) || chain.empty())
        return CompoundFileFault::Chain;
    std::vector<uint64_t> entries;
    const uint64_t entriesPerSector = file.sectorSize() / kDirectoryEntrySize;
    for (const uint32_t sector : chain)
        for (uint64_t i = 0; i < entriesPerSector; ++i)
            if (fits(bytes, file.offset(sector) + i * kDirectoryEntrySize, kDirectoryEntrySize))
                entries.push_back(file.offset(sector) + i * kDirectoryEntrySize);
    if (entries.empty() || readU8(bytes, entries[0] + 66) != 5)
        return CompoundFileFault::Directory;
    std::vector<bool> seen(entries.size(), false);
    seen[0] = true; // the root is no child of anything
    // Each entry with whether it stands in the root's own storage (the document's streams) or in
    // one inside it (an embedded object's).
    std::vector<std::pair<uint32_t, bool>> pending{{readLe32(bytes, entries[0] + 76), true}};
    std::vector<uint64_t> streams;
    std::vector<uint64_t> rootStreams;
    while (!pending.empty()) {
        const auto [id, inRoot] = pending.back();
        pending.pop_back();
        if (id == kNoStream)
            continue;
        // As a reader walks the tree: a link out of the directory or to an entry already reached
        // leads nowhere, and an entry that is neither a storage nor a stream (an unused one that
        // writers of deleted objects left linked) is passed over with its siblings still walked.
        if (id >= entries.size() || seen[id])
            continue;
        seen[id] = true;
        const uint64_t entry = entries[id];
        const uint8_t type = readU8(bytes, entry + 66);
        pending.push_back({readLe32(bytes, entry + 68), inRoot});
        pending.push_back({readLe32(bytes, entry + 72), inRoot});
        if (type == 1)
            pending.push_back({readLe32(bytes, entry + 76), false});
        else if (type == 2)
            streams.push_back(entry);
        if (type == 2 && inRoot)
            rootStreams.push_back(entry);
    }

    const MiniStreams mini = readMiniStreams(bytes, file, table, entries[0], version);
    if (wholeStreams != nullptr) {
        TakenSectors taken;
        for (const uint64_t entry : streams)
            *wholeStreams += streamReadsWhole(bytes, file, table, mini, entry, version, &taken) ? 1 : 0;
    }

    // The main stream of the kind, in the root's own storage (an embedded object's storage may hold
    // a stream of the same name: that is another document's).
    const std::string expected = expectedOleStream(format);
    const auto rootStream = [&](const std::string& name) -> std::optional<uint64_t> {
        for (const uint64_t entry : rootStreams)
            if (entryName(bytes, entry) == name)
                return entry;
        return std::nullopt;
    };
    std::optional<uint64_t> mainEntry;
    for (const uint64_t entry : rootStreams) {
        const std::string name = entryName(bytes, entry);
        const bool wanted = expected.empty()
            ? hasExpectedStreamName({name}, "WordDocument") || hasExpectedStreamName({name}, "Workbook")
                || hasExpectedStreamName({name}, "PowerPoint Document")
            : hasExpectedStreamName({name}, expected);
        if (wanted) {
            mainEntry = entry;
            break;
        }
    }
    if (!mainEntry)
        return CompoundFileFault::MainStream;
    if (!streamReadsWhole(bytes, file, table, mini, *mainEntry, version))
        return CompoundFileFault::Chain;
    // A stream's data as a reader gets it (empty when the stream is absent or does not read whole).
    const auto wholeStream = [&](std::optional<uint64_t> entry) {
        if (!entry || !streamReadsWhole(bytes, file, table, mini, *entry, version))
            return ByteBuffer{};
        return streamSlice(bytes, file, table, mini, entries[0], *entry, version, 0, npos);
    };
    const std::string name = entryName(bytes, *mainEntry);
    const ByteBuffer main = wholeStream(mainEntry);
    CompoundFileContent read;
    OfficeRead outcome = OfficeRead::Reads;
    if (name == "WordDocument")
        outcome = readWordText(main, wholeStream(rootStream("0Table")), wholeStream(rootStream("1Table")), read);
    else if (name == "Workbook" || name == "Book")
        outcome = readExcelRecords(main, read);
    else if (name == "PowerPoint Document")
        outcome = readPowerPointRecords(main, wholeStream(rootStream("Current User")), read);
    if (outcome == OfficeRead::Placement)
        return CompoundFileFault::Content;
    if (outcome == OfficeRead::Records)
        return CompoundFileFault::Records;
    if (content != nullptr)
        *content = read;
    return CompoundFileFault::None;
}

uint64_t oleUserFileEnd(ByteView bytes)
{
    // The file ends with the last sector its allocation table puts in use; the tables are read
    // from the header's list and its extension chain, each sector once at most.
    if (!hasOleSignature(bytes) || !byteOrderOk(bytes, 0))
        return npos;
    const uint64_t size = sectorSize(readLe16(bytes, 30));
    const uint64_t perSector = size / 4;
    const uint64_t tableSectors = readLe32(bytes, 44);
    const uint64_t sectors = bytes.size() / size;
    if (tableSectors == 0 || tableSectors > sectors)
        return npos;
    std::vector<uint32_t> tables;
    for (uint64_t k = 0; k < 109 && tables.size() < tableSectors; ++k)
        tables.push_back(readLe32(bytes, 76 + 4 * k));
    uint32_t extension = readLe32(bytes, 68);
    for (uint64_t hops = 0; tables.size() < tableSectors && extension < sectors && hops < sectors; ++hops) {
        const uint64_t at = (uint64_t{extension} + 1) * size;
        for (uint64_t k = 0; k + 1 < perSector && tables.size() < tableSectors; ++k)
            tables.push_back(readLe32(bytes, at + 4 * k));
        extension = readLe32(bytes, at + size - 4);
    }
    if (tables.size() < tableSectors)
        return npos;
    uint64_t used = 0; // sectors up to the last one in use
    for (uint64_t t = 0; t < tables.size(); ++t) {
        checkpointStep(t, tables.size());
        const uint64_t at = (uint64_t{tables[t]} + 1) * size;
        if (tables[t] >= sectors || !fits(bytes, at, size))
            return npos;
        for (uint64_t i = 0; i < perSector; ++i)
            if (readLe32(bytes, at + 4 * i) != kNoSector)
                used = t * perSector + i + 1;
    }
    uint64_t end = 0;
    if (!checkedMul(used + 1, size, end) || !startsAnotherFile(bytes, end, oleSignature()))
        return npos;
    return end;
}

} // namespace data_repair
