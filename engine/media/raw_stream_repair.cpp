#include <algorithm>
#include <vector>

#include "data_repair/checkpoint.h"
#include "data_repair/file_after.h"
#include "media/container_support.h"
#include "media/media_decoding.h"

namespace data_repair {

namespace {

// The earliest start code of either form. Encoders mix the 3- and 4-byte forms (often the
// parameter sets come first with one of them), so cutting at a later 4-byte code would drop
// the stream's first NAL units. A 00 00 01 preceded by 00 is the 4-byte form.
uint64_t firstStartCode(ByteView bytes)
{
    const uint64_t at = findBytes(bytes, ByteBuffer{0x00, 0x00, 0x01});
    if (at != npos && at > 0 && bytes[at - 1] == 0x00)
        return at - 1;
    return at;
}

// The last pictures are decoded from the key picture before them: a stream cut short ends in a
// NAL unit (and so a picture) the decoder cannot finish. Bigger tails are not checked.
constexpr uint64_t kMaxCheckedTail = 64ull << 20;

struct NalUnit {
    uint64_t start = 0;  // first byte of its start code
    uint64_t header = 0; // first byte after the start code
    bool vcl = false;
    bool key = false;
    bool opensPicture = false; // a non-VCL unit that begins an access unit, or a picture's first slice
    bool parameterSet = false;
    int type = 0;
};

// More start codes than this (a file full of 00 00 01 would list one unit every three bytes)
// are not listed: the stream is then kept whole.
constexpr size_t kMaxListedUnits = size_t{1} << 22;

// The NAL unit whose 3-byte start code is at `at` (units are looked for from `from` on).
NalUnit readNalUnit(ByteView bytes, uint64_t from, uint64_t at, bool hevc)
{
        NalUnit unit;
        unit.start = at > from && bytes[at - 1] == 0x00 ? at - 1 : at;
        unit.header = at + 3;
        const uint8_t b0 = readU8(bytes, unit.header);
        const uint8_t next = readU8(bytes, unit.header + (hevc ? 2 : 1));
        if (hevc) {
            unit.type = (b0 >> 1) & 0x3F;
            unit.vcl = unit.type < 32;
            unit.key = unit.type >= 16 && unit.type <= 21;
            unit.parameterSet = unit.type >= 32 && unit.type <= 34;
            unit.opensPicture = unit.vcl ? (next & 0x80) != 0
                                         : (unit.type >= 32 && unit.type <= 35) || unit.type == 39 ||
                                               (unit.type >= 41 && unit.type <= 44) || (unit.type >= 48 && unit.type <= 55);
        } else {
            unit.type = b0 & 0x1F;
            unit.vcl = unit.type >= 1 && unit.type <= 5;
            unit.key = unit.type == 5;
            unit.parameterSet = unit.type == 7 || unit.type == 8;
            unit.opensPicture = unit.vcl ? (next & 0x80) != 0 // first_mb_in_slice is 0
                                         : unit.type == 6 || unit.type == 7 || unit.type == 8 || unit.type == 9 ||
                                               (unit.type >= 14 && unit.type <= 18);
        }
        return unit;
}

// The NAL units from `from` on; empty when there are more than kMaxListedUnits.
std::vector<NalUnit> listNalUnits(ByteView bytes, uint64_t from, bool hevc)
{
    std::vector<NalUnit> units;
    const ByteBuffer code{0x00, 0x00, 0x01};
    for (uint64_t at = findBytes(bytes, code, from); at != npos; at = findBytes(bytes, code, at + 3)) {
        if (units.size() >= kMaxListedUnits)
            return {};
        units.push_back(readNalUnit(bytes, from, at, hevc));
    }
    return units;
}

// Where the stream's pictures decode from. A stream whose first picture follows its parameter
// sets (every kind: SPS and PPS, for HEVC the VPS too) decodes from its first start code. One
// whose head was overwritten lost them: its pictures cannot be decoded until a key picture that
// the full set precedes again (encoders repeat them there), and the stream starts at the access
// unit that holds that set. Without such a point the first start code stays the start.
uint64_t startOfDecodablePictures(ByteView bytes, uint64_t first, bool hevc)
{
    const size_t kinds = hevc ? 3 : 2;
    const ByteBuffer code{0x00, 0x00, 0x01};
    std::vector<int> sets;          // kinds of parameter set seen since the last picture
    uint64_t unitStart = npos;      // where the access unit holding them starts
    uint64_t auStart = first;       // where the current access unit starts
    bool pictureSeen = true;
    bool firstPicture = true;
    for (uint64_t at = findBytes(bytes, code, first); at != npos; at = findBytes(bytes, code, at + 3)) {
        checkpoint(at, bytes.size());
        const NalUnit unit = readNalUnit(bytes, first, at, hevc);
        if (unit.opensPicture && pictureSeen) {
            auStart = unit.start;
            pictureSeen = false;
        }
        if (unit.parameterSet) {
            if (sets.empty())
                unitStart = auStart;
            if (std::find(sets.begin(), sets.end(), unit.type) == sets.end())
                sets.push_back(unit.type);
            continue;
        }
        if (!unit.vcl)
            continue;
        pictureSeen = true;
        const bool complete = sets.size() == kinds;
        if (firstPicture && complete)
            return first;
        if (!firstPicture && complete && unit.key)
            return unitStart;
        firstPicture = false;
        sets.clear();
    }
    return first;
}

// Where each access unit starts, as an index into `units`.
std::vector<size_t> accessUnitStarts(const std::vector<NalUnit>& units)
{
    std::vector<size_t> starts;
    bool pictureSeen = true;
    for (size_t i = 0; i < units.size(); ++i) {
        if (units[i].opensPicture && pictureSeen) {
            starts.push_back(i);
            pictureSeen = false;
        }
        pictureSeen = pictureSeen || units[i].vcl;
    }
    return starts;
}

// True when the access units [first, last) decode cleanly after the parameter sets that came
// before them; false too when the stretch is too big to check.
bool picturesDecode(ByteView bytes, bool hevc, const std::vector<NalUnit>& units, const std::vector<size_t>& aus,
                    size_t first, size_t last, uint64_t end)
{
    if (first >= last)
        return false;
    const auto auEnd = [&](size_t k) { return k + 1 < aus.size() ? units[aus[k + 1]].start : end; };
    const uint64_t from = units[aus[first]].start;
    if (auEnd(last - 1) - from > kMaxCheckedTail)
        return false;
    // The latest parameter set of each kind from before the stretch, unless it carries its own.
    ByteBuffer sets;
    std::vector<int> seen;
    for (size_t i = aus[first]; i-- > 0;) {
        if (!units[i].parameterSet || std::find(seen.begin(), seen.end(), units[i].type) != seen.end())
            continue;
        seen.push_back(units[i].type);
        const uint64_t to = i + 1 < units.size() ? units[i + 1].start : end;
        ByteBuffer unit(bytes.begin() + static_cast<std::ptrdiff_t>(units[i].start),
                        bytes.begin() + static_cast<std::ptrdiff_t>(to));
        unit.insert(unit.end(), sets.begin(), sets.end());
        sets.swap(unit);
    }
    std::vector<ByteView> pictures;
    ByteBuffer firstPicture = sets;
    firstPicture.insert(firstPicture.end(), bytes.begin() + static_cast<std::ptrdiff_t>(from),
                        bytes.begin() + static_cast<std::ptrdiff_t>(auEnd(first)));
    pictures.push_back(firstPicture);
    for (size_t k = first + 1; k < last; ++k)
        pictures.push_back(bytes.subspan(static_cast<size_t>(units[aus[k]].start),
                                         static_cast<size_t>(auEnd(k) - units[aus[k]].start)));
    return videoSamplesDecode(hevc, {}, pictures);
}

// The access unit holding a key picture at or before `k`, npos when there is none.
size_t keyPictureAtOrBefore(const std::vector<NalUnit>& units, const std::vector<size_t>& aus, size_t k)
{
    for (size_t j = k + 1; j-- > 0;) {
        const size_t until = j + 1 < aus.size() ? aus[j + 1] : units.size();
        for (size_t i = aus[j]; i < until; ++i)
            if (units[i].key)
                return j;
    }
    return npos;
}

// Where the stream should end: before its last access unit when that one was cut short (it does
// not decode, while the pictures before it do), else at the end of the file.
uint64_t endOfWholePictures(ByteView bytes, uint64_t from, bool hevc)
{
    const std::vector<NalUnit> units = listNalUnits(bytes, from, hevc);
    const std::vector<size_t> aus = accessUnitStarts(units);
    if (aus.size() < 2) // also when there were too many units to list
        return bytes.size();
    const size_t last = aus.size() - 1;
    const size_t key = keyPictureAtOrBefore(units, aus, last);
    if (key == npos || picturesDecode(bytes, hevc, units, aus, key, aus.size(), bytes.size()))
        return bytes.size();
    const size_t keptKey = keyPictureAtOrBefore(units, aus, last - 1);
    if (keptKey == npos || !picturesDecode(bytes, hevc, units, aus, keptKey, last, bytes.size()))
        return bytes.size();
    return units[aus[last]].start;
}

// How far a file written after the stream is looked for around its last unit: a last picture
// larger than this is not looked through.
constexpr uint64_t kSearchedBeforeLastUnit = 64ull << 10;
constexpr uint64_t kMaxSearchedLastUnit = 4ull << 20;

inline constexpr const char* kPicturesWithoutParameterSets =
    "pictures before the first parameter sets cannot be decoded and are left out";

bool isHevcStream(const std::string& format, ByteView bytes, uint64_t at)
{
    if (format == "h265" || format == "265" || format == "hevc")
        return true;
    if (format == "h264" || format == "264" || format == "avc")
        return false;
    // A stream of neither name tells by its first unit: HEVC streams open with a VPS or an access
    // unit delimiter, whose two-byte headers have no H.264 reading.
    const uint64_t header = readBe32(bytes, at) == 1 ? at + 4 : at + 3;
    const uint8_t b0 = readU8(bytes, header), b1 = readU8(bytes, header + 1);
    const int type = (b0 >> 1) & 0x3F;
    return (b0 & 0x81) == 0 && b1 == 0x01 && (type == 32 || type == 35);
}

} // namespace

RepairResult analyzeRawStream(const RepairRequest& request, ByteView bytes)
{
    RepairResult result = prepareVideoResult(request, bytes);
    result.format = ownFormatName(result.format, {"rsv", "h264", "264", "avc", "h265", "265", "hevc"}, "rsv");
    const uint64_t a = firstStartCode(bytes);
    if (a == npos) {
        reportStructureNotFound(result, "raw video start code was not found", kVideoRawNotFound,
                                "raw video start code not found");
        return result;
    }
    if (a > 0)
        result.addFinding(HeaderMissing, Warning, "garbage bytes before raw video start code", 0, a, true, 0.88);
    const uint64_t decodable = startOfDecodablePictures(bytes, a, isHevcStream(result.format, bytes, a));
    if (decodable > a)
        result.addFinding(HeaderMissing, Warning, kPicturesWithoutParameterSets, a, decodable - a, true, 0.85);
    result.confidence = 0.75;
    return result;
}

RepairResult repairRawStreamFrom(RepairResult result, const RepairRequest& request, ByteView bytes)
{
    if (!shouldRepair(result, request))
        return result;
    const uint64_t first = firstStartCode(bytes);
    if (first > 0)
        result.addAction("trim-raw-prefix", "removed bytes before raw video start code", first);
    const bool hevc = isHevcStream(result.format, bytes, first);
    const uint64_t a = startOfDecodablePictures(bytes, first, hevc);
    if (a > first)
        result.addAction("drop-undecodable-raw-pictures",
                         "left out the pictures before the first key picture with its parameter sets", a - first);
    const uint64_t end = std::max(a, endOfWholePictures(bytes, a, hevc));
    if (end < bytes.size()) {
        result.addAction("drop-cut-raw-picture", "left out the last picture, cut short by the end of the file",
                         bytes.size() - end);
        result.notes.push_back("the last picture was cut short by the end of the file and is left out");
    }
    writeInputRange(result, request, bytes, a, end, result.format, kVideoRawWrite, 0.76);
    return result;
}

uint64_t rawStreamUserFileEnd(ByteView bytes)
{
    // Another recording begins where a parameter set that says what the pictures are differs from
    // the first of its kind: a different configuration. An opening that comes again unchanged is no
    // sign of one: x265 writes its parameter sets and its own message again before every key
    // picture, so a second recording of the same configuration reads as the same recording.
    const uint64_t first = firstStartCode(bytes);
    if (first == npos)
        return npos;
    const bool hevc = isHevcStream(std::string(), bytes, first);
    const std::vector<NalUnit> units = listNalUnits(bytes, first, hevc);
    size_t leadUnits = 0;
    while (leadUnits < units.size() && !units[leadUnits].vcl)
        ++leadUnits;
    if (leadUnits == 0 || leadUnits == units.size())
        return npos;
    // A unit's bytes without the zeros that may pad it before the next start code (its payload
    // ends with a set stop bit, so they are no part of it).
    const auto unitBytes = [&](size_t k) {
        uint64_t end = k + 1 < units.size() ? units[k + 1].start : bytes.size();
        while (end > units[k].header && bytes[static_cast<size_t>(end - 1)] == 0)
            --end;
        return bytes.subspan(static_cast<size_t>(units[k].header), static_cast<size_t>(end - units[k].header));
    };
    // The sets that say what the pictures are: HEVC's VPS and SPS (the size is in the SPS), H.264's SPS.
    const std::vector<int> setTypes = hevc ? std::vector<int>{32, 33} : std::vector<int>{7};
    std::vector<ByteView> firstSets(setTypes.size());
    for (size_t k = 0; k < leadUnits; ++k) {
        const auto type = std::find(setTypes.begin(), setTypes.end(), units[k].type);
        if (type != setTypes.end() && firstSets[static_cast<size_t>(type - setTypes.begin())].empty())
            firstSets[static_cast<size_t>(type - setTypes.begin())] = unitBytes(k);
    }
    for (size_t k = leadUnits; k < units.size(); ++k) {
        checkpoint(units[k].start, bytes.size());
        const auto type = std::find(setTypes.begin(), setTypes.end(), units[k].type);
        if (type == setTypes.end())
            continue;
        const ByteView firstSet = firstSets[static_cast<size_t>(type - setTypes.begin())];
        const ByteView unit = unitBytes(k);
        if (!firstSet.empty() && !std::equal(unit.begin(), unit.end(), firstSet.begin(), firstSet.end())) {
            // Another recording opens here: with this unit, or with the VPS just before an SPS.
            size_t opens = k;
            if (hevc && units[k].type == 33 && k > leadUnits && units[k - 1].type == 32)
                opens = k - 1;
            const ByteView opening = bytes.subspan(static_cast<size_t>(units[opens].start),
                                                   static_cast<size_t>(units[opens].header + 1 - units[opens].start));
            return startsAnotherFile(bytes, units[opens].start, opening) ? units[opens].start : npos;
        }
    }
    // The last unit has no end of its own: it runs to the end of the file, over any file written
    // after it, which is found by its signature. Start codes inside that file make units of their
    // own, so the search begins some way before the last unit, never before the first picture.
    const uint64_t from = std::max(units[leadUnits].header, units.back().header -
                                                                std::min(units.back().header, kSearchedBeforeLastUnit));
    const uint64_t to = std::min(bytes.size(), units.back().header + kMaxSearchedLastUnit);
    for (uint64_t at = from + 1; at < to; ++at) {
        checkpoint(at, bytes.size());
        if (startsAnotherFile(bytes, at))
            return at;
    }
    return npos;
}

} // namespace data_repair
