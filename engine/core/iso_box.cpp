/*
 * Reads ISO base media boxes (the size-and-type headers used by MP4-style files) from a byte view.
 * parseIsoBoxAnyType decodes the 32-bit, 64-bit largesize and run-to-the-end size forms, and
 * clamps a size that runs past the range. parseIsoBox also rejects types that are not four
 * printable ASCII characters. forEachIsoBox walks siblings by their sizes and stops at the first
 * invalid, clamped or non-advancing box. Listing, path lookup and the end-of-file search build on
 * that walk.
 */
#include "core/iso_box.h"

#include <algorithm>
#include <array>
#include <utility>

#include "data_repair/checkpoint.h"
#include "data_repair/file_after.h"

namespace data_repair {

namespace {

// True only when all four bytes at pos lie in 0x20..0x7E, so "moov" passes and a type holding a
// zero byte fails; parseIsoBox calls it only after a type has been read.
bool printableType(ByteView buffer, uint64_t pos)
{
    for (uint64_t i = 0; i < 4; ++i) {
        const uint8_t c = readU8(buffer, pos + i);
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

} // namespace

IsoBox parseIsoBox(ByteView buffer, uint64_t start, uint64_t limit)
{
    IsoBox box = parseIsoBoxAnyType(buffer, start, limit);
    // A non-printable type yields a box that keeps only its offset and raw type and is not valid,
    // so forEachIsoBox stops there rather than following that box's size.
    if (!box.type.empty() && !printableType(buffer, start + 4)) {
        IsoBox rejected;
        rejected.offset = start;
        rejected.type = std::move(box.type);
        return rejected;
    }
    return box;
}

IsoBox parseIsoBoxAnyType(ByteView buffer, uint64_t start, uint64_t limit)
{
    IsoBox box;
    box.offset = start;
    // The range ends at the smaller of limit and the buffer size; fewer than 8 bytes cannot hold
    // size and type, so the box returns without being marked valid.
    const uint64_t end = std::min<uint64_t>(limit, buffer.size());
    if (start > end || end - start < 8)
        return box;
    const uint64_t available = end - start;
    const uint32_t size32 = readBe32(buffer, start);
    box.type = bytesToString(buffer, start + 4, 4);
    uint64_t length = size32;
    // Size 1 means a 64-bit largesize follows the type, giving a 16-byte header; size 0 means the
    // box runs to the end of the range, e.g. 100 bytes available gives size 100.
    if (size32 == 1) {
        if (available < 16)
            return box;
        length = readBe64(buffer, start + 8);
        box.headerSize = 16;
    } else if (size32 == 0) {
        length = available;
    }
    // A declared length shorter than the header itself, such as 4, cannot describe a box.
    if (length < box.headerSize)
        return box;
    // A declared length of 1000 with only 600 bytes available gives size 600 and clamped set,
    // which tells walkers there is nothing reliable after it.
    if (length > available) {
        length = available;
        box.clamped = true;
    }
    box.size = length;
    box.valid = true;
    return box;
}

void forEachIsoBox(ByteView buffer, uint64_t start, uint64_t limit,
                   const std::function<bool(const IsoBox&)>& visit)
{
    const uint64_t end = std::min<uint64_t>(limit, buffer.size());
    uint64_t pos = start;
    // At least 8 bytes must remain; testing pos <= end first keeps end - pos from wrapping.
    while (pos <= end && end - pos > 7) {
        const IsoBox box = parseIsoBox(buffer, pos, end);
        if (!box.valid)
            return;
        if (!visit(box))
            return;
        const uint64_t next = box.end();
        // An end that does not move forward would loop forever, and a clamped box already reaches
        // the range end.
        if (next <= pos || box.clamped)
            return;
        pos = next;
    }
}

std::vector<IsoBox> listIsoBoxes(ByteView buffer, uint64_t start, uint64_t limit)
{
    std::vector<IsoBox> boxes;
    forEachIsoBox(buffer, start, limit, [&](const IsoBox& box) {
        boxes.push_back(box);
        return true;
    });
    return boxes;
}

// First box of that type in list order, or a default IsoBox when none matches.
IsoBox findIsoBox(const std::vector<IsoBox>& list, std::string_view type)
{
    for (const IsoBox& box : list)
        if (box.type == type)
            return box;
    return IsoBox{};
}

bool isKnownIsoBoxType(std::string_view type)
{
    static constexpr std::string_view known[] = {
        // top level
        "ftyp", "styp", "moov", "mdat", "moof", "mfra", "free", "skip", "wide", "uuid", "meta", "pdin", "sidx",
        "ssix", "prft", "emsg", "pnot", "udta", "jP  ",
        // the movie and its tracks
        "mvhd", "trak", "tkhd", "tref", "edts", "elst", "mdia", "mdhd", "hdlr", "minf", "vmhd", "smhd", "nmhd",
        "gmhd", "dinf", "dref", "stbl", "stsd", "stts", "ctts", "stsc", "stsz", "stz2", "stco", "co64", "stss",
        "sdtp", "sgpd", "sbgp", "ilst", "iods",
        // fragments
        "mvex", "mehd", "trex", "mfhd", "traf", "tfhd", "tfdt", "trun", "tfra", "mfro", "saiz", "saio"};
    return std::find(std::begin(known), std::end(known), type) != std::end(known);
}

bool isIsoContainerBox(std::string_view type)
{
    static const std::array<std::string_view, 10> containers = {"moov", "trak", "mdia", "minf", "stbl",
                                                                "edts", "dinf", "udta", "meta", "ilst"};
    return std::find(containers.begin(), containers.end(), type) != containers.end();
}

// Each type is searched among the children of the previous match. For example,
// {"moov","trak","tkhd"} finds the first tkhd inside the first trak. An empty type list returns a
// default IsoBox.
IsoBox findIsoBoxPath(ByteView bytes, uint64_t start, uint64_t end, const std::vector<std::string>& types)
{
    IsoBox box;
    for (const std::string& type : types) {
        IsoBox found;
        forEachIsoBox(bytes, start, end, [&](const IsoBox& candidate) {
            if (candidate.type != type)
                return true;
            found = candidate;
            return false;
        });
        if (!found.valid)
            return IsoBox{};
        box = found;
        // meta is a full box whose 4 version-and-flags bytes come before its children.
        start = box.payloadStart() + (box.type == "meta" ? 4 : 0);
        end = box.end();
    }
    return box;
}

uint32_t readIsoVersionedField(ByteView bytes, const IsoBox& box, uint64_t v1Offset, uint64_t v0Offset)
{
    if (!box.valid)
        return 0;
    const uint64_t payload = box.payloadStart();
    // The version byte opens the payload; the field is returned only if its 4 bytes lie both in
    // the buffer and inside the box.
    const uint64_t at = payload + (readU8(bytes, payload) == 1 ? v1Offset : v0Offset);
    return fits(bytes, at, 4) && at + 4 <= box.end() ? readBe32(bytes, at) : 0;
}

ByteBuffer isoHeaderWithSize(ByteView bytes, const IsoBox& box)
{
    ByteBuffer header = sliceBytes(bytes, box.offset, box.headerSize);
    if (box.headerSize == 16)
        putBe64(header, 8, box.size);
    else
        putBe32(header, 0, box.size > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(box.size));
    return header;
}

// Only a buffer with ftyp at offset 4 is considered. The result is the offset where the top-level
// walk stopped, and only when startsAnotherFile confirms a file begins there. For example,
// ftyp(32), moov(1000) and mdat(5000) followed by a second ftyp give 6032.
uint64_t isoUserFileEnd(ByteView buffer)
{
    // The top-level boxes follow one another by their sizes; a second ftyp box begins another
    // file, and so does any file after a box whose size runs past the end.
    if (!matchesAt(buffer, 4, "ftyp"))
        return npos;
    uint64_t pos = 0;
    while (pos < buffer.size()) {
        checkpoint(pos, buffer.size());
        const IsoBox box = parseIsoBox(buffer, pos, buffer.size());
        // A zero size would not advance pos, and a later ftyp marks the next file's start.
        if (!box.valid || box.clamped || box.size == 0 || (pos > 0 && box.type == "ftyp"))
            break;
        pos = box.end();
    }
    return startsAnotherFile(buffer, pos) ? pos : npos;
}

} // namespace data_repair
