#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "data_repair/checkpoint.h"
#include "media/mp4_video.h"
#include "media/video_containers.h"

namespace data_repair {

namespace {

// Walks the top level from `start`; an unreadable header is stepped over one byte at a time.
// A clamped box reaches the end of the buffer and so ends the walk.
void forEachTopLevelBox(ByteView bytes, uint64_t start, const std::function<void(const IsoBox&)>& visit)
{
    // Where no box starts, the next candidate is the next position whose type field is
    // printable: found without parsing a box at every byte of a long damaged stretch.
    const auto typeAt = [&](uint64_t pos) {
        for (uint64_t i = 4; i < 8; ++i) {
            if (bytes[pos + i] < 0x20 || bytes[pos + i] > 0x7E)
                return false;
        }
        return true;
    };
    uint64_t q = start;
    while (fits(bytes, q, 8)) {
        checkpoint(q, bytes.size());
        if (!typeAt(q)) {
            ++q;
            continue;
        }
        const IsoBox box = parseIsoBox(bytes, q, bytes.size());
        if (!box.valid) {
            ++q;
            continue;
        }
        visit(box);
        if (box.end() <= q)
            return;
        q = box.end();
    }
}

bool printableBytes(ByteView bytes, uint64_t pos, uint64_t len)
{
    if (!fits(bytes, pos, len))
        return false;
    for (uint64_t i = 0; i < len; ++i)
        if (bytes[pos + i] < 0x20 || bytes[pos + i] > 0x7E)
            return false;
    return true;
}

// The body of an ftyp box, whatever its type bytes say: a whole box of a major brand, a minor
// version and whole compatible brands (a few KiB at most).
bool ftypShaped(const IsoBox& box, ByteView bytes)
{
    return box.valid && !box.clamped && box.headerSize == 8 && box.size >= 16 && box.size <= 4096 &&
           (box.size - 8) % 4 == 0 && printableBytes(bytes, box.offset + 8, 4);
}

// An "ftyp" found by search is taken only when it looks like one, followed by the end of the
// file or another readable box. A chance "ftyp" inside other media rarely passes all of that.
bool plausibleFtyp(ByteView bytes, uint64_t pos)
{
    const IsoBox box = parseIsoBox(bytes, pos, bytes.size());
    if (box.type != "ftyp" || !ftypShaped(box, bytes))
        return false;
    if (box.end() == bytes.size())
        return true;
    return parseIsoBox(bytes, box.end(), bytes.size()).valid;
}

} // namespace

IsoBox ftypWithDamagedType(ByteView bytes, uint64_t at)
{
    IsoBox box = parseIsoBoxAnyType(bytes, at, bytes.size());
    if (box.type == "ftyp" || !ftypShaped(box, bytes))
        return IsoBox{};
    // A readable type other than a one-letter slip of "ftyp" names a box of its own (a leading
    // "free" box, say), not a damaged ftyp.
    const std::string_view expected = "ftyp";
    size_t differing = 0;
    for (size_t i = 0; i < 4; ++i)
        differing += box.type[i] != expected[i] ? 1 : 0;
    if (differing > 1 && printableBytes(bytes, at + 4, 4))
        return IsoBox{};
    // Every brand is four printable characters, and the box that follows is whole and readable:
    // damage that took more than the type bytes is not mended by guessing.
    for (uint64_t brand = box.offset + 16; brand < box.end(); brand += 4)
        if (!printableBytes(bytes, brand, 4))
            return IsoBox{};
    const IsoBox next = parseIsoBox(bytes, box.end(), bytes.size());
    if (!next.valid)
        return IsoBox{};
    box.type = "ftyp";
    return box;
}

void restoreFtypType(ByteBuffer& ftyp)
{
    if (ftyp.size() >= 8)
        std::copy_n("ftyp", 4, ftyp.begin() + 4);
}

std::vector<IsoBox> scanTopLevelBoxes(ByteView bytes, uint64_t start)
{
    std::vector<IsoBox> boxes;
    forEachTopLevelBox(bytes, start, [&](const IsoBox& box) { boxes.push_back(box); });
    return boxes;
}

namespace {

// The first box of the type whose type bytes begin in [from, to).
IsoBox findIsoBoxBetween(ByteView bytes, std::string_view type, uint64_t from, uint64_t to)
{
    // Only matches that begin before `to` (and end within the bytes) are looked at.
    const ByteView hay = bytes.first(static_cast<size_t>(std::min<uint64_t>(bytes.size(), to + type.size() - 1)));
    while (from < to) {
        const uint64_t a = findBytes(hay, type, from);
        if (a == npos || a >= to)
            break;
        const IsoBox box = parseIsoBox(bytes, a - 4, bytes.size());
        if (box.valid && box.type == type)
            return box;
        from = a + 1;
    }
    return IsoBox{};
}

// Searches longer than this are shared out between helper threads, a stretch at a time.
constexpr uint64_t kSharedSearchBytes = uint64_t{64} << 20;
constexpr uint64_t kSearchStretch = uint64_t{16} << 20;
constexpr unsigned kMaxSearchThreads = 8;

// A moov holds a few bytes for every sample it indexes, so one written after its media data lies
// in the last stretch of the file: past an eighth of the file it would index samples of a few
// dozen bytes. Small files are searched whole.
constexpr uint64_t kMoovTailDivisor = 8;
constexpr uint64_t kMoovTailFloor = uint64_t{16} << 20;

uint64_t moovTailStart(uint64_t fileSize)
{
    const uint64_t tail = std::max(kMoovTailFloor, fileSize / kMoovTailDivisor);
    return fileSize > tail ? fileSize - tail : 0;
}

} // namespace

IsoBox findIsoBoxAnywhere(ByteView bytes, std::string_view type, uint64_t start)
{
    const uint64_t from = start > npos - 4 ? npos : start + 4;
    if (from >= bytes.size() || type.empty())
        return IsoBox{};
    const unsigned processors = std::thread::hardware_concurrency();
    if (bytes.size() - from < kSharedSearchBytes || processors < 2)
        return findIsoBoxBetween(bytes, type, from, bytes.size());
    // A long search (a recording whose moov is lost has none to find) is shared out: each thread
    // takes the next stretch no one has taken, none past a stretch that already holds a box; the
    // first stretch that holds one gives the answer, the same as one search from the start.
    const uint64_t stretches = (bytes.size() - from + kSearchStretch - 1) / kSearchStretch;
    std::vector<IsoBox> found(static_cast<size_t>(stretches));
    std::atomic<uint64_t> next{0};
    std::atomic<uint64_t> first{stretches};
    const auto work = [&] {
        for (uint64_t k = next++; k < stretches && k < first.load(); k = next++) {
            const uint64_t lo = from + k * kSearchStretch;
            const uint64_t hi = std::min<uint64_t>(bytes.size(), lo + kSearchStretch);
            const IsoBox box = findIsoBoxBetween(bytes, type, lo, hi);
            if (!box.valid)
                continue;
            found[static_cast<size_t>(k)] = box;
            for (uint64_t seen = first.load(); k < seen && !first.compare_exchange_weak(seen, k);) {
            }
        }
    };
    std::vector<std::thread> helpers;
    try {
        for (unsigned i = 1; i < std::min(processors, kMaxSearchThreads); ++i)
            helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // Fewer helpers, or none: the calling thread searches on its own.
    }
    work();
    for (std::thread& helper : helpers)
        helper.join();
    return first.load() < stretches ? found[static_cast<size_t>(first.load())] : IsoBox{};
}

uint64_t findFtypOffset(ByteView bytes)
{
    uint64_t from = 4;
    while (from < bytes.size()) {
        const uint64_t a = findBytes(bytes, "ftyp", from);
        if (a == npos)
            break;
        if (plausibleFtyp(bytes, a - 4))
            return a - 4;
        from = a + 1;
    }
    return npos;
}

Mp4Layout scanMp4Layout(ByteView bytes, uint64_t start)
{
    Mp4Layout layout;
    // A first box that is an ftyp in all but its type bytes is the ftyp; walked byte by byte, its
    // brands would read as a box swallowing the file.
    layout.ftyp = ftypWithDamagedType(bytes, start);
    layout.ftypTypeDamaged = layout.ftyp.valid;
    forEachTopLevelBox(bytes, layout.ftypTypeDamaged ? layout.ftyp.end() : start, [&](const IsoBox& box) {
        if (box.type == "ftyp" && !layout.ftyp.valid)
            layout.ftyp = box;
        if (box.type == "moov" && !layout.moov.valid)
            layout.moov = box;
        if (box.type == "mdat") {
            if (!layout.mdat.valid)
                layout.mdat = box;
            ++layout.mdatCount;
        }
        if (box.type == "moof")
            layout.fragmented = true;
        if (box.clamped)
            layout.clamped = box;
    });
    // A size field that swallowed the rest of the file may hide the moov inside the mdat, in the
    // file's last stretch; a file cut inside its media data (moov lost) is not searched end to end.
    if (!layout.moov.valid && layout.mdat.valid && layout.mdat.clamped) {
        const uint64_t from = std::max(layout.mdat.payloadStart() + 1, moovTailStart(bytes.size()));
        const IsoBox found = findIsoBoxAnywhere(bytes, "moov", from);
        if (found.valid && found.offset > layout.mdat.payloadStart()) {
            layout.moov = found;
            layout.moovInsideMdat = true;
        }
    }
    return layout;
}

bool isHeadlessAvi(ByteView bytes)
{
    if (bytes.size() < 12 || bytesToString(bytes, 0, 4) == "RIFF")
        return false;
    for (uint64_t at = findBytes(bytes, "movi"); at != npos; at = findBytes(bytes, "movi", at + 1))
        if (at >= 8 && bytesToString(bytes, at - 8, 4) == "LIST")
            return true;
    return false;
}

void failWithoutPayload(RepairResult& result, ByteView bytes)
{
    if (isHeadlessAvi(bytes))
        result.setStatus(RepairStatus::failure(
            kVideoNoPayload, "AVI RIFF header and stream headers (hdrl) are missing: the media data (movi) survives, "
                             "but the codec and size of its streams are not known without them; a healthy sample "
                             "file recorded by the same device would hold them, but they are not taken from a "
                             "sample yet"));
    else
        result.setStatus(RepairStatus::failure(kVideoNoPayload, "video media payload was not found"));
}

bool hasSingleMediaIndex(const Mp4Layout& layout)
{
    return layout.moov.valid && !layout.moov.clamped && !layout.moovInsideMdat && layout.mdat.valid &&
           layout.mdatCount == 1 && !layout.fragmented;
}

void addIndexPlacementFinding(RepairResult& result, const IndexPlacement& placement, uint64_t moovBase,
                              uint64_t moovOffset, uint64_t moovSize, bool haveSample)
{
    if (placement.verdict == IndexPlacement::Shifted) {
        const bool before = moovBase > placement.base;
        const uint64_t distance = before ? moovBase - placement.base : placement.base - moovBase;
        result.addFinding(IndexDamaged, Error,
                          "chunk offsets point " + std::to_string(distance) + " bytes " + (before ? "before" : "after") +
                              " their samples and can be shifted back",
                          moovOffset, moovSize, true, 0.9);
    } else if (placement.verdict == IndexPlacement::Misplaced) {
        result.addFinding(IndexDamaged, Error, "chunk offsets do not point at the samples in the media data",
                          moovOffset, moovSize, haveSample, 0.85);
        result.sampleRequired = !haveSample;
    }
}

namespace {

// The layout with its offsets counted from `base` (the ftyp of a file with a prefix).
Mp4Layout countedFrom(Mp4Layout layout, uint64_t base)
{
    for (IsoBox* box : {&layout.ftyp, &layout.moov, &layout.mdat, &layout.clamped})
        box->offset = box->offset >= base ? box->offset - base : 0;
    return layout;
}

} // namespace

RepairResult analyzeMp4(const RepairRequest& request, ByteView bytes, uint64_t prefix,
                        std::optional<Mp4Layout>* found)
{
    RepairResult result = prepareVideoResult(request, bytes);
    if (prefix >= 1 && prefix != npos)
        result.addFinding(HeaderDamaged, Warning, "garbage bytes before MP4/MOV ftyp atom", 0, prefix, true, 0.9);
    const uint64_t base = (prefix == npos) ? 0 : prefix;
    const Mp4Layout layout = scanMp4Layout(bytes, base);
    if (found != nullptr)
        *found = countedFrom(layout, base);
    // Offsets after the prefix finding count from the ftyp, as in the trimmed output.
    if (layout.moovInsideMdat)
        result.addFinding(IndexDamaged, Warning, "moov atom was found inside an over-sized mdat range",
                          layout.moov.offset - base, layout.moov.size, true, 0.86);
    if (layout.ftypTypeDamaged)
        result.addFinding(HeaderDamaged, Warning, "MP4/MOV ftyp atom type bytes are damaged and can be restored",
                          layout.ftyp.offset - base, 8, true, 0.9);
    if (!layout.ftyp.valid)
        result.addGeneralFinding(HeaderMissing, Warning, "MP4/MOV ftyp atom is missing or not at a valid boundary",
                                 true, 0.75);
    if (!layout.mdat.valid) {
        result.addGeneralFinding(Truncated, Error, "MP4/MOV mdat media payload atom was not found", false, 0.95);
        failWithoutPayload(result, bytes);
    }
    if (!layout.moov.valid) {
        const bool haveSample = !request.sample.path.empty();
        result.addGeneralFinding(IndexDamaged, Warning, "MP4/MOV moov metadata atom was not found", haveSample, 0.9);
        result.sampleRequired = !haveSample;
    }
    if (hasSingleMediaIndex(layout)) {
        const IndexPlacement placement =
            placeIndexOnMedia(isoBoxBytes(bytes, layout.moov), layout.mdat.payloadStart() - base, bytes, layout.mdat);
        addIndexPlacementFinding(result, placement, layout.mdat.payloadStart() - base, layout.moov.offset - base,
                                 layout.moov.size, !request.sample.path.empty());
    }
    if (layout.clamped.valid)
        result.addFinding(Truncated, Warning,
                          messageNaming("top-level atom size overran file and can be clamped", layout.clamped.type,
                                        isKnownIsoBoxType(layout.clamped.type)),
                          layout.clamped.offset - base, layout.clamped.size, true, 0.8);
    if (layout.moov.valid && layout.mdat.valid && layout.mdat.offset < layout.moov.offset)
        result.addFinding(IndexDamaged, Info, "moov atom is after mdat and can be moved for fast-start playback",
                          layout.moov.offset - base, layout.moov.size, true, 0.7);
    result.confidence = result.findings.empty() ? 1.0 : 0.7;
    return result;
}

} // namespace data_repair
