#include "data_repair/file_after.h"

#include <algorithm>
#include <filesystem>

#include "data_repair/detection.h"

namespace data_repair {

namespace {

// Enough of the other file's head for every signature the detection reads (three transport
// stream packets among them).
inline constexpr uint64_t kHeadBytes = 3 * 188 + 4;

// The two-byte and frame-sync signatures turn up in chance bytes; after the end of a file they
// count only with what makes them a file's first bytes.
bool weakSignatureHolds(ByteView head)
{
    if (hasJpegSignature(head) && !hasPngSignature(head))
        return head.size() >= 4 && head[2] == 0xFF && head[3] >= 0xC0 && head[3] != 0xFF;
    if (hasBmpSignature(head)) {
        // A bitmap's header: its reserved words zero and a pixel offset inside the file.
        const uint32_t pixels = readLe32(head, 10);
        return head.size() >= 26 && readLe32(head, 6) == 0 && pixels >= 26 && pixels <= readLe32(head, 2);
    }
    if (isMpegAudioStart(head) || isAdtsStart(head))
        return matchesAt(head, 0, "ID3");
    return true;
}

} // namespace

bool startsAnotherFile(ByteView bytes, uint64_t at, ByteView ownHeader)
{
    if (at == 0 || at >= bytes.size())
        return false;
    if (!ownHeader.empty() && matchesAt(bytes, at, ownHeader))
        return true;
    const ByteView head = bytes.subspan(static_cast<size_t>(at),
                                        static_cast<size_t>(std::min<uint64_t>(bytes.size() - at, kHeadBytes)));
    return detectFileKind(std::filesystem::path{}, head) != Unknown && weakSignatureHolds(head);
}

FileAfter fileAfter(ByteView bytes, uint64_t end)
{
    if (end == npos || end == 0 || end >= bytes.size())
        return {};
    const ByteView tail = bytes.subspan(static_cast<size_t>(end));
    FileAfter after;
    after.offset = end;
    after.length = tail.size();
    // The name is read from the other file's head; an Office file's kind from its directory names.
    const ByteView head = hasOleSignature(tail) ? tail : tail.first(static_cast<size_t>(std::min<uint64_t>(tail.size(), kHeadBytes)));
    const FileKind kind = detectFileKind(std::filesystem::path{}, head);
    if (kind != Unknown)
        after.format = detectFormatName(std::filesystem::path{}, head);
    return after;
}

void reportFileAfter(RepairResult& result, const FileAfter& after, bool repairing)
{
    result.addFinding(StructureInvalid, Warning,
                      kFileAfterFinding + (after.format.empty() ? result.format : after.format) + " file of " + std::to_string(after.length) + " bytes",
                      after.offset, after.length, true, 0.9);
    if (repairing && result.outputWritten)
        result.addAction("leave-out-file-after", "ended the file where another file begins after it", after.length);
}

} // namespace data_repair
