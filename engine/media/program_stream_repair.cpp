#include "data_repair/output_writer.h"
#include "media/container_support.h"
#include "data_repair/detection.h"
#include "data_repair/file_after.h"

namespace data_repair {

namespace {

const ByteBuffer kPackStart = {0x00, 0x00, 0x01, 0xBA};
const ByteBuffer kProgramEnd = {0x00, 0x00, 0x01, 0xB9};
const ByteBuffer kSystemHeader = {0x00, 0x00, 0x01, 0xBB};

// Length of the pack header at pos when its marker bits are those of an MPEG-2 or MPEG-1 pack,
// else 0. The start code itself is not looked at.
uint64_t packFieldsLength(ByteView bytes, uint64_t pos)
{
    if (!fits(bytes, pos, 12))
        return 0;
    auto at = [&](uint64_t i) { return bytes[pos + i]; };
    if ((at(4) & 0xC4) == 0x44) {
        if (!fits(bytes, pos, 14) || (at(6) & 0x04) == 0 || (at(8) & 0x04) == 0 || (at(9) & 0x01) == 0 ||
            (at(12) & 0x03) != 0x03)
            return 0;
        return 14 + (at(13) & 0x07);
    }
    if ((at(4) & 0xF1) == 0x21) {
        if ((at(6) & 0x01) == 0 || (at(8) & 0x01) == 0 || (at(9) & 0x80) == 0 || (at(11) & 0x01) == 0)
            return 0;
        return 12;
    }
    return 0;
}

// Sound marker bits and the next start code (system header, PES packet, another pack or the end
// code) right where the pack header at pos says it ends.
bool packFieldsAgree(ByteView bytes, uint64_t pos)
{
    const uint64_t length = packFieldsLength(bytes, pos);
    if (length == 0)
        return false;
    const uint64_t next = pos + length;
    return fits(bytes, next, 4) && bytes[next] == 0 && bytes[next + 1] == 0 && bytes[next + 2] == 1 &&
           bytes[next + 3] >= 0xB9;
}

// The system clock reference of a sound pack header at pos, in 90 kHz units.
uint64_t packClock(ByteView bytes, uint64_t pos)
{
    auto at = [&](uint64_t i) -> uint64_t { return bytes[pos + i]; };
    if ((at(4) & 0xC4) == 0x44)
        return ((at(4) >> 3) & 7) << 30 | (at(4) & 3) << 28 | at(5) << 20 | (at(6) >> 3) << 15 | (at(6) & 3) << 13 |
               at(7) << 5 | at(8) >> 3;
    return ((at(4) >> 1) & 7) << 30 | at(5) << 22 | (at(6) >> 1) << 15 | at(7) << 7 | at(8) >> 1;
}

bool isPackHeaderAt(ByteView bytes, uint64_t pos) { return matchesAt(bytes, pos, kPackStart) && packFieldsAgree(bytes, pos); }

bool damagedPackAtStart(ByteView bytes)
{
    return damagedMagicAtStart(bytes, kPackStart, [&] { return packFieldsAgree(bytes, 0); });
}

uint64_t findPackHeader(ByteView bytes, bool structuralOnly)
{
    return findCheckedPattern(bytes, kPackStart, [&](uint64_t at) { return isPackHeaderAt(bytes, at); },
                              structuralOnly);
}

} // namespace

bool hasPackStartCode(ByteView bytes) { return findPackHeader(bytes, true) != npos; }

RepairResult analyzeProgramStreamLayout(const RepairRequest& request, ByteView bytes, ProgramStreamLayout& layout)
{
    RepairResult result = prepareVideoResult(request, bytes);
    result.format = lowerExtension(pathFromUtf8(request.input.path)) == "mpg" ? "mpg" : "mpeg";
    layout = ProgramStreamLayout{};
    // A file that opens with a pack start code, or with one that lost a byte in front of a sound
    // pack header, starts there: its first pack carries the system header and the sequence header
    // every later picture needs, and is not cut as garbage for a damaged field.
    const bool restored = damagedPackAtStart(bytes);
    const uint64_t a = restored || matchesAt(bytes, 0, kPackStart) ? 0 : findPackHeader(bytes, false);
    if (a == npos) {
        reportStructureNotFound(result, "MPEG program stream pack header was not found", kVideoPsNotFound,
                                "MPEG pack header not found");
        return result;
    }
    layout.packStart = a;
    // The end code closes the stream, so it is looked for from the end; the last one also tells
    // the repair whether one lies after the pack header.
    layout.lastEnd = rfindBytes(bytes, kProgramEnd);
    if (a > 0)
        result.addFinding(HeaderMissing, Warning, "garbage bytes before MPEG pack header", 0, a, true, 0.9);
    if (restored)
        result.addFinding(HeaderDamaged, Warning, "damaged start code of the first MPEG pack header can be restored", 0,
                          4, true, 0.9);
    if (layout.lastEnd == npos)
        result.addFinding(TrailerMissing, Info, "MPEG program end code is missing", bytes.size(), 0, true, 0.75);
    result.confidence = 0.82;
    return result;
}

RepairResult analyzeProgramStream(const RepairRequest& request, ByteView bytes)
{
    ProgramStreamLayout layout;
    return analyzeProgramStreamLayout(request, bytes, layout);
}

RepairResult repairProgramStreamOnLayout(RepairResult result, const RepairRequest& request, ByteView bytes,
                                         const ProgramStreamLayout& layout)
{
    if (!shouldRepair(result, request))
        return result;
    const uint64_t a = layout.packStart;
    if (a > 0)
        result.addAction("trim-mpeg-prefix", "removed bytes before MPEG pack header", a);
    // Only a first pack taken with a damaged start code starts at a position that lacks one.
    const bool restore = !matchesAt(bytes, a, kPackStart);
    if (restore)
        result.addAction("restore-mpeg-pack-start", "restored the start code of the first MPEG pack header", 4);
    // Only the kept bytes count: an end code inside the cut prefix does not close the output.
    const bool hasEnd = layout.lastEnd != npos && layout.lastEnd >= a;
    if (!hasEnd)
        result.addAction("append-program-end", "appended MPEG program end code", 4);
    buildAndWriteVideo(result, request, bytes, result.format, kVideoPsWrite, 0.84, [&](OutputPieces& out) {
        if (restore) {
            out.append(kPackStart);
            out.appendInput(a + 4, bytes.size() - a - 4);
        } else {
            out.appendInput(a, bytes.size() - a);
        }
        if (!hasEnd)
            out.append(kProgramEnd);
    });
    return result;
}

uint64_t programStreamUserFileEnd(ByteView bytes)
{
    // Packs and the packets in them follow one another by their lengths. Another recording begins
    // at a pack whose clock starts again and that opens with a system header, as a multiplexer's
    // first pack does; another file where the packets stop, or after an end code.
    if (!isPackHeaderAt(bytes, 0))
        return npos;
    const uint64_t size = bytes.size();
    uint64_t previousClock = 0;
    for (uint64_t pos = 0; fits(bytes, pos, 6);) {
        checkpoint(pos, size);
        if (isPackHeaderAt(bytes, pos)) {
            const uint64_t clock = packClock(bytes, pos);
            const uint64_t next = pos + packFieldsLength(bytes, pos);
            if (pos > 0 && clock < previousClock && matchesAt(bytes, next, kSystemHeader) &&
                startsAnotherFile(bytes, pos))
                return pos;
            previousClock = clock;
            pos = next;
        } else if (matchesAt(bytes, pos, kProgramEnd)) {
            if (startsAnotherFile(bytes, pos + 4))
                return pos + 4;
            pos += 4;
        } else if (bytes[pos] == 0 && bytes[pos + 1] == 0 && bytes[pos + 2] == 1 && bytes[pos + 3] >= 0xBB) {
            pos += 6 + uint64_t{readBe16(bytes, pos + 4)};
        } else if (startsAnotherFile(bytes, pos)) {
            return pos;
        } else {
            // Damage: the walk goes on at the next sound pack header.
            uint64_t at = findBytes(bytes, kPackStart, pos + 1);
            while (at != npos && !isPackHeaderAt(bytes, at))
                at = findBytes(bytes, kPackStart, at + 1);
            if (at == npos)
                break;
            pos = at;
        }
    }
    return npos;
}

} // namespace data_repair
