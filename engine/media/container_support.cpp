/*
 * Helpers shared by the video container repairers: the gate between analysis and repair, building
 * output and writing it, reporting missing structure, finding patterns and a damaged magic,
 * duration notes, and where a RIFF file ends. Both buildAndWriteVideo overloads and
 * writeInputRange go through one template, so running out of memory always becomes a failure
 * status. riffUserFileEnd walks chunk sizes alone and needs no earlier analysis.
 */
#include "media/container_support.h"

#include "data_repair/output_writer.h"

#include <cstdio>
#include <new>
#include <stdexcept>

#include "core/result_start.h"
#include "data_repair/checkpoint.h"
#include "data_repair/file_after.h"

namespace data_repair {

std::string ownFormatName(const std::string& detected, std::initializer_list<std::string_view> own,
                          const std::string& fallback)
{
    for (std::string_view name : own)
        if (detected == name)
            return detected;
    return fallback;
}

bool shouldRepair(const RepairResult& analysis, const RepairRequest& request)
{
    return analysis.status.ok && modeWritesRepairedOutput(request.mode, ExtractWrites::RepairedOutput);
}

namespace {

// Output is a ByteBuffer or OutputPieces. A bad_alloc or length_error thrown while building or
// writing becomes the out-of-memory failure under writeCode; other exceptions pass through. The
// confidence changes only when the write succeeds.
template <typename Output, typename Build>
bool buildAndWrite(RepairResult& result, const RepairRequest& request, const std::string& extension,
                   int32_t writeCode, double confidence, Output& output, const Build& build)
{
    bool written = false;
    try {
        build(output);
        written = writeVideoOutput(result, request, output, extension, writeCode);
    } catch (const std::bad_alloc&) {
        result.setStatus(RepairStatus::failure(writeCode, kVideoOutOfMemory));
        return false;
    } catch (const std::length_error&) {
        result.setStatus(RepairStatus::failure(writeCode, kVideoOutOfMemory));
        return false;
    }
    if (written)
        result.confidence = confidence;
    return written;
}

} // namespace

bool buildAndWriteVideo(RepairResult& result, const RepairRequest& request, const std::string& extension,
                        int32_t writeCode, double confidence, const std::function<void(ByteBuffer&)>& build)
{
    ByteBuffer output;
    return buildAndWrite(result, request, extension, writeCode, confidence, output, build);
}

bool buildAndWriteVideo(RepairResult& result, const RepairRequest& request, ByteView input,
                        const std::string& extension, int32_t writeCode, double confidence,
                        const std::function<void(OutputPieces&)>& build)
{
    OutputPieces output(input);
    return buildAndWrite(result, request, extension, writeCode, confidence, output, build);
}

void reportStructureNotFound(RepairResult& result, const std::string& finding, int32_t code, const std::string& status)
{
    result.addFinding(HeaderMissing, Error, finding, 0, 0, false, 0.95);
    result.setStatus(RepairStatus::failure(code, status));
}

uint64_t findCheckedPattern(ByteView bytes, ByteView pattern,
                            const std::function<bool(uint64_t)>& check, bool structuralOnly)
{
    const uint64_t first = findBytes(bytes, pattern);
    // Each search starts one byte past the last hit, so overlapping occurrences are tried too;
    // `first` is kept for the fallback.
    for (uint64_t at = first; at != npos; at = findBytes(bytes, pattern, at + 1))
        if (check(at))
            return at;
    return structuralOnly ? npos : first;
}

bool damagedMagicAtStart(ByteView bytes, ByteView magic, const std::function<bool()>& restAgrees)
{
    if (magic.empty() || !fits(bytes, 0, magic.size()))
        return false;
    uint64_t differing = 0;
    for (uint64_t i = 0; i < magic.size(); ++i)
        differing += bytes[i] != magic[i] ? 1 : 0;
    // An intact magic (zero differences) gives false, and `restAgrees` runs only after exactly one
    // differing byte: "fLaC" read as "fLaX" counts 1.
    return differing == 1 && restAgrees();
}

bool damagedMagicAtStart(ByteView bytes, std::string_view magic, const std::function<bool()>& restAgrees)
{
    return damagedMagicAtStart(bytes, ByteView(reinterpret_cast<const uint8_t*>(magic.data()), magic.size()), restAgrees);
}

bool writeInputRange(RepairResult& result, const RepairRequest& request, ByteView bytes, uint64_t begin,
                     uint64_t end, const std::string& extension, int32_t writeCode, double confidence)
{
    // `end` must not be below `begin`: the length is an unsigned difference.
    return buildAndWriteVideo(result, request, bytes, extension, writeCode, confidence,
                              [&](OutputPieces& out) { out.appendInput(begin, end - begin); });
}

} // namespace data_repair

namespace data_repair {

void noteShorterThanIndexed(RepairResult& result, double describedSeconds, double keptSeconds)
{
    // The negated comparisons also reject NaN. Example: described 125.0 and kept 120.5 leave 4.5 s
    // missing, written as "4.5 s of 125 s".
    if (!(describedSeconds > 0) || !(keptSeconds >= 0) || describedSeconds - keptSeconds < 0.1)
        return;
    const auto seconds = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, value >= 10 ? "%.0f" : "%.1f", value);
        return std::string(text);
    };
    result.notes.push_back("the recording is shorter than its index said: " + seconds(describedSeconds - keptSeconds) +
                           " s of " + seconds(describedSeconds) + " s are missing");
}

uint64_t riffUserFileEnd(ByteView bytes)
{
    // The RIFF chunk's size, and the extension chunks of a long AVI ("RIFF" .. "AVIX") after it;
    // a chunk of odd size has a pad byte, which some writers leave out at the end.
    if (!matchesAt(bytes, 0, "RIFF"))
        return npos;
    uint64_t pos = 0;
    do {
        checkpoint(pos, bytes.size());
        // Example: a chunk at 0 with size 9 ends at 17, and its pad byte puts the next chunk at
        // 18.
        const uint64_t size = readLe32(bytes, pos + 4);
        const uint64_t end = pos + 8 + size;
        pos = end + (size & 1);
        if (end > bytes.size())
            return npos;
        // An odd-sized last chunk written without its pad: the next file starts at the unpadded
        // end, not at the padded one.
        if ((size & 1) != 0 && !startsAnotherFile(bytes, pos) && startsAnotherFile(bytes, end))
            return end;
    } while (matchesAt(bytes, pos, "RIFF") && matchesAt(bytes, pos + 8, "AVIX"));
    // After the last AVIX chunk, the end counts only when another file starts there; a RIFF with
    // nothing after it gives npos.
    return startsAnotherFile(bytes, pos, bytes.first(4)) ? pos : npos;
}

} // namespace data_repair
