#include "data_repair/file_after.h"

#include <algorithm>
#include <filesystem>

#include "data_repair/detection.h"

namespace data_repair {

namespace {

// Enough of the other file's head for every signature the detection reads (three transport
// stream packets among them).
inline constexpr uint64_t kHeadBytes = 3 * 188 + 4;

// The short signatures turn up in chance bytes (inside a recording's coded data, say); after the
// end of a file they count only with the fields that make them a file's first bytes.
bool weakSignatureHolds(ByteView head)
{
    if (hasJpegSignature(head) && !hasPngSignature(head)) {
        // A marker segment (APPn, tables, comment, frame) whose length lands on the next marker.
        if (head.size() < 6 || head[2] != 0xFF || head[3] < 0xC0 || head[3] == 0xFF || head[3] == 0xD8)
            return false;
        const uint64_t next = 4 + uint64_t{readBe16(head, 4)};
        return readBe16(head, 4) >= 2 && (next >= head.size() || head[next] == 0xFF);
    }
    if (hasBmpSignature(head)) {
        // A bitmap's header: its reserved words zero and a pixel offset inside the file.
        const uint32_t pixels = readLe32(head, 10);
        return head.size() >= 26 && readLe32(head, 6) == 0 && pixels >= 26 && pixels <= readLe32(head, 2);
    }
    if (isMpegAudioStart(head) || isAdtsStart(head))
        return matchesAt(head, 0, "ID3") && head.size() >= 5 && head[3] >= 2 && head[3] <= 4 && head[4] == 0;
    if (hasFlvSignature(head))
        return head.size() >= 9 && head[3] == 1 && readBe32(head, 5) == 9;
    if (hasZipLikeStart(head))
        return matchesAt(head, 0, "PK\x03\x04") && readLe16(head, 4) < 100;
    if (isFtypStart(head)) {
        const uint32_t size = readBe32(head, 0);
        return size >= 8 && size <= 4096;
    }
    // Any other kind without a signature at its first byte is a transport stream found by its
    // packets' sync bytes: they must start here and follow one another.
    if (detectFormatName(std::filesystem::path{}, head) == "ts")
        return head.size() >= 3 * 188 + 1 && head[0] == 0x47 && head[188] == 0x47 && head[376] == 0x47 &&
               head[564] == 0x47;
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

// Not marked repairable: the other file is left out, not mended into the result, and the user is
// warned of it on the result as of any damage the repair leaves.
void reportFileAfter(RepairResult& result, const FileAfter& after, bool repairing)
{
    result.addFinding(StructureInvalid, Warning,
                      kFileAfterFinding + (after.format.empty() ? result.format : after.format) + " file of " + std::to_string(after.length) + " bytes",
                      after.offset, after.length, false, 0.9);
    if (repairing && result.outputWritten)
        result.addAction("leave-out-file-after", "ended the file where another file begins after it", after.length);
}

} // namespace data_repair
