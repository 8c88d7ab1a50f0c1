#include "document/office_records.h"

#include <algorithm>
#include <vector>

#include "data_repair/checkpoint.h"

namespace data_repair {

namespace {

// Characters of text a reader shows: a run of this many zero characters is no text but bytes
// zeroed where text stood (no writer stores a NUL in a document's text).
constexpr uint64_t kZeroRunOfDamage = 4;

struct TextTally {
    uint64_t characters = 0;
    uint64_t zeroRun = 0;
    bool zeroed = false;

    void add(uint16_t unit)
    {
        zeroRun = unit == 0 ? zeroRun + 1 : 0;
        zeroed = zeroed || zeroRun >= kZeroRunOfDamage;
        characters += unit >= 0x20 ? 1 : 0;
    }
};

// Word 6 and 95: the text stands between fcMin and fcMac, where a file saved whole keeps it in
// one run (a fast-saved one keeps pieces the older table describes; only its bounds are read).
OfficeRead readWord6Text(ByteView document, CompoundFileContent& content)
{
    if (!fits(document, 0, 0x40))
        return OfficeRead::Records;
    const uint32_t fcMin = readLe32(document, 0x18);
    const uint32_t fcMac = readLe32(document, 0x1C);
    const uint32_t ccpText = readLe32(document, 0x34);
    if (fcMin < 0x20 || fcMin > fcMac || fcMac > document.size())
        return OfficeRead::Records;
    if ((readLe16(document, 10) & 0x0004) != 0)
        return OfficeRead::Reads;
    if (!fits(document, fcMin, ccpText))
        return OfficeRead::Records;
    TextTally text;
    for (uint64_t i = 0; i < ccpText; ++i)
        text.add(document[fcMin + i]);
    if (text.zeroed)
        return OfficeRead::Records;
    content.textCounted = true;
    content.characters = text.characters;
    return OfficeRead::Reads;
}

} // namespace

OfficeRead readWordText(ByteView document, ByteView table0, ByteView table1, CompoundFileContent& content)
{
    if (!fits(document, 0, 32) || readLe16(document, 0) != 0xA5EC)
        return OfficeRead::Records;
    const uint16_t flags = readLe16(document, 10);
    if ((flags & 0x0100) != 0)
        return OfficeRead::Reads; // encrypted: its text reads only with the password
    if (readLe16(document, 2) < 0x00C1)
        return readWord6Text(document, content);
    // The counts of text and where the piece table stands, in their fixed places of a Word 97
    // to 2003 file information block (14 words, 22 longs, then offset and length pairs).
    constexpr uint64_t kCounts = 64;
    constexpr uint64_t kClx = 154 + 33 * 8;
    if (!fits(document, 0, kClx + 8) || readLe16(document, 32) != 14 || readLe16(document, 62) != 22 ||
        readLe16(document, 152) < 0x5D)
        return OfficeRead::Records;
    const uint64_t ccpText = readLe32(document, kCounts + 12);
    uint64_t ccpAll = 0;
    for (const uint64_t at : {12, 16, 20, 28, 32, 36, 40}) // text, notes, headers, comments, endnotes, text boxes
        ccpAll += readLe32(document, kCounts + at);
    const ByteView table = (flags & 0x0200) != 0 ? table1 : table0;
    const uint64_t fcClx = readLe32(document, kClx);
    const uint64_t lcbClx = readLe32(document, kClx + 4);
    if (lcbClx == 0 || !fits(table, fcClx, lcbClx))
        return OfficeRead::Records;
    // The piece table: property runs first (0x01 and their length), then the pieces (0x02).
    const uint64_t end = fcClx + lcbClx;
    uint64_t at = fcClx;
    while (at < end && table[at] == 0x01) {
        const int16_t length = static_cast<int16_t>(readLe16(table, at + 1));
        if (length < 0)
            return OfficeRead::Records;
        at += 3 + static_cast<uint64_t>(length);
    }
    if (at + 5 > end || table[at] != 0x02)
        return OfficeRead::Records;
    const uint64_t lcb = readLe32(table, at + 1);
    at += 5;
    if (lcb < 16 || (lcb - 4) % 12 != 0 || lcb > end - at)
        return OfficeRead::Records;
    const uint64_t pieces = (lcb - 4) / 12;
    const auto cp = [&](uint64_t i) -> uint64_t { return readLe32(table, at + 4 * i); };
    const uint64_t descriptors = at + 4 * (pieces + 1);
    // The pieces cover the text of every part, the last paragraph mark counted when a part other
    // than the main text holds any; a character takes at least a byte of the stream.
    const uint64_t last = cp(pieces);
    if (cp(0) != 0 || last < ccpAll || last > ccpAll + 1 || last > document.size() || ccpText > ccpAll)
        return OfficeRead::Records;
    TextTally text;
    for (uint64_t i = 0; i < pieces; ++i) {
        checkpointStep(i, pieces);
        const uint64_t from = cp(i);
        const uint64_t to = cp(i + 1);
        const uint32_t fc = readLe32(table, descriptors + 8 * i + 2);
        if (to <= from || (fc & 0x80000000u) != 0)
            return OfficeRead::Records;
        const bool compressed = (fc & 0x40000000u) != 0;
        const uint64_t offset = compressed ? (fc & 0x3FFFFFFFu) / 2 : (fc & 0x3FFFFFFFu);
        const uint64_t width = compressed ? 1 : 2;
        if (!fits(document, offset, (to - from) * width))
            return OfficeRead::Records;
        for (uint64_t k = 0; k < to - from; ++k)
            text.add(compressed ? document[offset + k] : readLe16(document, offset + 2 * k));
    }
    if (text.zeroed)
        return OfficeRead::Records;
    content.textCounted = true;
    content.characters = text.characters;
    return OfficeRead::Reads;
}

OfficeRead readExcelRecords(ByteView workbook, CompoundFileContent& content)
{
    constexpr uint16_t kBof = 0x0809;
    constexpr uint16_t kEof = 0x000A;
    constexpr uint16_t kBoundSheet = 0x0085;
    constexpr uint64_t kLongestRecord = 8224;
    (void)content;
    // One substream, from its BOF to the EOF that closes it (a chart inside a sheet nests one of
    // its own); false at a record that is no record or runs past the stream.
    std::vector<uint64_t> sheets;
    const auto walk = [&](uint64_t at, bool globals, uint64_t& after) {
        if (!fits(workbook, at, 4) || readLe16(workbook, at) != kBof)
            return false;
        uint64_t depth = 0;
        while (true) {
            checkpointStep(at, workbook.size());
            if (!fits(workbook, at, 4))
                return false;
            const uint16_t id = readLe16(workbook, at);
            const uint64_t size = readLe16(workbook, at + 2);
            if (id == 0 || size > kLongestRecord || !fits(workbook, at + 4, size))
                return false;
            if (id == kBof)
                ++depth;
            if (globals && depth == 1 && id == kBoundSheet && size >= 4)
                sheets.push_back(readLe32(workbook, at + 4));
            at += 4 + size;
            if (id == kEof && --depth == 0) {
                after = at;
                return true;
            }
        }
    };
    uint64_t after = 0;
    if (!walk(0, true, after))
        return OfficeRead::Records;
    // Every sheet where the workbook places it, each after the one before (as Excel writes them).
    std::sort(sheets.begin(), sheets.end());
    for (const uint64_t sheet : sheets) {
        if (sheet < after || !walk(sheet, false, after))
            return OfficeRead::Records;
    }
    return OfficeRead::Reads;
}

namespace {

constexpr uint16_t kUserEditAtom = 0x0FF5;
constexpr uint16_t kCurrentUserAtom = 0x0FF6;
constexpr uint16_t kPersistDirectoryAtom = 0x1772;
constexpr uint64_t kDeepestRecord = 64;

// PowerPoint's own record types, and the drawing records kept among them.
bool isPowerPointRecordType(uint16_t type) { return (type >= 1000 && type <= 12100) || (type >= 0xF000 && type <= 0xF1FF); }

uint16_t recordType(ByteView document, uint64_t at) { return readLe16(document, at + 2); }

} // namespace

OfficeRead readPowerPointRecords(ByteView document, ByteView currentUser, CompoundFileContent& content)
{
    // The records tile the stream, and a container's records tile the container.
    struct Range {
        uint64_t at;
        uint64_t end;
    };
    std::vector<Range> open{{0, document.size()}};
    std::vector<uint64_t> topLevel; // in stream order
    uint64_t characters = 0;
    while (!open.empty()) {
        Range& range = open.back();
        if (range.at == range.end) {
            open.pop_back();
            continue;
        }
        checkpointStep(range.at, document.size());
        if (range.end - range.at < 8)
            return OfficeRead::Records;
        const uint64_t at = range.at;
        const uint16_t version = readLe16(document, at) & 0x000F;
        const uint16_t type = recordType(document, at);
        const uint64_t length = readLe32(document, at + 4);
        if (!isPowerPointRecordType(type) || length > range.end - at - 8)
            return OfficeRead::Records;
        range.at = at + 8 + length;
        if (open.size() == 1)
            topLevel.push_back(at);
        if (type == 0x0FA0) // text in UTF-16
            characters += length / 2;
        else if (type == 0x0FA8) // text in one byte a character
            characters += length;
        if (version == 0xF && length > 0) {
            if (open.size() >= kDeepestRecord)
                return OfficeRead::Records;
            open.push_back({at + 8, at + 8 + length});
        }
    }
    const auto recordAt = [&](uint64_t offset, uint16_t type) {
        return std::binary_search(topLevel.begin(), topLevel.end(), offset) && recordType(document, offset) == type;
    };
    // The deck is read from its last edit, back through the edits before it: "Current User" gives
    // where the last stands, each edit where its persist directory stands, and that directory where
    // the slides and the document record stand. Each must be a record of the stream.
    const uint32_t token = readLe32(currentUser, 12);
    if (fits(currentUser, 0, 20) && recordType(currentUser, 0) == kCurrentUserAtom &&
        (token == 0xE391C05F || token == 0xF3D1C4DF)) {
        uint64_t edit = readLe32(currentUser, 16);
        bool last = true;
        for (uint64_t seen = 0; seen < topLevel.size(); ++seen) {
            if (!recordAt(edit, kUserEditAtom) || readLe32(document, edit + 4) < 16)
                return last ? OfficeRead::Placement : OfficeRead::Records;
            const uint64_t directory = readLe32(document, edit + 20);
            if (!recordAt(directory, kPersistDirectoryAtom))
                return last ? OfficeRead::Placement : OfficeRead::Records;
            const uint64_t end = directory + 8 + readLe32(document, directory + 4);
            for (uint64_t at = directory + 8; at < end;) {
                const uint64_t count = readLe32(document, at) >> 20;
                if (end - at < 4 || count > (end - at - 4) / 4)
                    return OfficeRead::Records;
                for (uint64_t k = 0; k < count; ++k) {
                    const uint64_t offset = readLe32(document, at + 4 + 4 * k);
                    if (!std::binary_search(topLevel.begin(), topLevel.end(), offset))
                        return OfficeRead::Records;
                }
                at += 4 + 4 * count;
            }
            // An earlier edit stands before the later one; 0 ends the chain.
            const uint64_t previous = readLe32(document, edit + 16);
            if (previous == 0)
                break;
            if (previous >= edit)
                return OfficeRead::Records;
            edit = previous;
            last = false;
        }
    }
    content.textCounted = true;
    content.characters = characters;
    return OfficeRead::Reads;
}

} // namespace data_repair
