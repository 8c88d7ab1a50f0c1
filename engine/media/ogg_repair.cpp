// Ogg at the page level: find complete pages by their capture pattern, check each page's
// checksum, and write the complete pages only, every checksum recomputed. The codec inside the
// pages is not looked at.

#include <algorithm>
#include <array>
#include <string_view>

#include "data_repair/output_writer.h"
#include "data_repair/checkpoint.h"
#include "data_repair/file_after.h"
#include "media/audio_formats.h"
#include "media/container_support.h"

namespace data_repair {

namespace {

constexpr std::string_view kCapturePattern = "OggS";
constexpr uint64_t kPageHeaderLength = 27;
constexpr uint64_t kGranuleOffset = 6;
constexpr uint64_t kChecksumOffset = 22;
constexpr uint64_t kMaxRewrittenPages = 4096;
constexpr uint8_t kBeginningOfStream = 0x02;
constexpr uint8_t kEndOfStream = 0x04;

// Ogg's CRC-32 runs most significant bit first (polynomial 0x04C11DB7, initial value 0, no final
// XOR); zlib's crc32 is the bit-reflected variant and gives different values.
constexpr std::array<uint32_t, 256> makeOggCrcTable()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) != 0 ? (r << 1) ^ 0x04C11DB7u : r << 1;
        table[i] = r;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kOggCrcTable = makeOggCrcTable();

// Length of the complete page at pos, or 0 when no complete version-0 page starts there.
uint64_t completePageLength(ByteView buffer, uint64_t pos)
{
    if (!fits(buffer, pos, kPageHeaderLength) || buffer[pos + 4] != 0)
        return 0;
    const uint64_t segments = buffer[pos + 26];
    if (!fits(buffer, pos + kPageHeaderLength, segments))
        return 0;
    uint64_t length = kPageHeaderLength + segments;
    for (uint64_t i = 0; i < segments; ++i)
        length += buffer[pos + kPageHeaderLength + i];
    return fits(buffer, pos, length) ? length : 0;
}

// The first page of the file with its capture pattern put back.
ByteBuffer restoredFirstPage(ByteView buffer, uint64_t length)
{
    ByteBuffer page = sliceBytes(buffer, 0, length);
    std::copy(kCapturePattern.begin(), kCapturePattern.end(), page.begin());
    return page;
}

// Length of the first page when its capture pattern is damaged and the rest of it is a stream's
// first page: its checksum agrees once the pattern is restored, or the next page follows it.
uint64_t damagedFirstPageLength(ByteView buffer)
{
    uint64_t length = 0;
    const bool agrees = damagedMagicAtStart(buffer, kCapturePattern, [&] {
        length = completePageLength(buffer, 0);
        if (length == 0 || (buffer[5] & kBeginningOfStream) == 0)
            return false;
        return length == buffer.size() || matchesAt(buffer, length, kCapturePattern) ||
               readLe32(buffer, kChecksumOffset) == oggPageCrc(restoredFirstPage(buffer, length));
    });
    return agrees ? length : 0;
}

} // namespace

uint32_t oggPageCrc(ByteView buffer, uint64_t pos, uint64_t length)
{
    uint32_t crc = 0;
    if (!fits(buffer, pos, length))
        return crc;
    const auto feed = [&crc](uint8_t byte) { crc = (crc << 8) ^ kOggCrcTable[((crc >> 24) ^ byte) & 0xFF]; };
    // The checksum field counts as zero bytes while the checksum is computed.
    const bool hasField = length > kChecksumOffset + 3;
    for (uint64_t i = 0; i < length; ++i) {
        if (hasField && i == kChecksumOffset) {
            for (int k = 0; k < 4; ++k)
                feed(0);
            i += 3;
            continue;
        }
        feed(buffer[pos + i]);
    }
    return crc;
}

uint32_t oggPageCrc(ByteView page) { return oggPageCrc(page, 0, page.size()); }

std::vector<OggPage> listOggPages(ByteView buffer)
{
    std::vector<OggPage> pages;
    uint64_t i = findBytes(buffer, "OggS", 0);
    // A first page whose capture pattern lost a byte holds the stream's setup headers: it stays.
    if (const uint64_t length = i == 0 ? 0 : damagedFirstPageLength(buffer); length > 0) {
        const ByteBuffer page = restoredFirstPage(buffer, length);
        pages.push_back({0, length, readLe32(page, kChecksumOffset) == oggPageCrc(page), true});
        i = findBytes(buffer, "OggS", length);
    }
    while (i != npos) {
        const uint64_t length = completePageLength(buffer, i);
        if (length == 0) {
            // A damaged or cut page: the pages after it are still worth keeping.
            i = findBytes(buffer, "OggS", i + 1);
            continue;
        }
        pages.push_back({i, length, readLe32(buffer, i + kChecksumOffset) == oggPageCrc(buffer, i, length)});
        i = findBytes(buffer, "OggS", i + length);
    }
    return pages;
}

RepairResult analyzeOgg(const RepairRequest& request, ByteView buffer)
{
    RepairResult result = prepareAudioResult(request, buffer);
    result.format = "ogg";
    const std::vector<OggPage> pages = listOggPages(buffer);
    if (!reportAudioStart(result, pages.empty() ? npos : pages.front().offset,
                          {"Ogg page capture pattern was not found", 0.95, kAudioOggNotFound, "Ogg pages not found",
                           "garbage bytes before first Ogg page"}))
        return result;
    // Header pages carry granule position 0 and a page on which no packet ends carries -1: only
    // a page with a later position ends a packet of audio. Without one the pages play nothing.
    const bool audioPage = std::any_of(pages.begin(), pages.end(), [&](const OggPage& page) {
        const auto granule = static_cast<int64_t>(readLe64(buffer, page.offset + kGranuleOffset));
        return granule > 0;
    });
    // Vorbis audio decodes only with the stream's setup header (its third header packet, mostly
    // on the second page with the comments): without it the pages play nothing either.
    const OggPage& firstPage = pages.front();
    const uint64_t firstBody = firstPage.offset + kPageHeaderLength + buffer[firstPage.offset + 26];
    const bool vorbis = matchesAt(buffer, firstBody, "\x01vorbis");
    const bool setupKept = !vorbis || std::any_of(pages.begin(), pages.end(), [&](const OggPage& page) {
        return findBytes(inputRange(buffer, page.offset, page.length), "\x05vorbis", 0) != npos;
    });
    if (audioPage && !setupKept) {
        result.addFinding(MetadataMissing, Error,
                          "the Vorbis setup header was not found; the audio pages cannot be decoded without it", 0, 0,
                          false, 0.9);
        result.setStatus(RepairStatus::failure(kAudioOggNotFound, "Ogg Vorbis setup header not found"));
        return result;
    }
    if (!audioPage) {
        result.addFinding(ScanDataMissing, Error,
                          "no complete Ogg page of audio was found; only the stream's setup headers survive", 0, 0,
                          false, 0.9);
        result.setStatus(RepairStatus::failure(kAudioOggNotFound, "Ogg audio pages not found"));
        return result;
    }
    if (pages.front().patternRestored)
        result.addFinding(HeaderDamaged, Warning, "damaged capture pattern of the first Ogg page can be restored", 0, 4,
                          true, 0.9);
    uint64_t expected = pages.front().offset;
    for (const OggPage& page : pages) {
        if (page.offset > expected)
            result.addFinding(StructureInvalid, Warning, "invalid bytes between Ogg pages can be dropped", expected,
                              page.offset - expected, true, 0.84);
        if (!page.checksumValid)
            result.addFinding(ChecksumMismatch, Warning, "Ogg page checksum is invalid", page.offset + kChecksumOffset,
                              4, true, 0.9);
        expected = page.offset + page.length;
    }
    if (expected < buffer.size())
        result.addFinding(Truncated, Warning, "truncated tail after the last complete Ogg page", expected,
                          buffer.size() - expected, true, 0.86);
    result.confidence = result.findings.empty() ? 1.0 : 0.82;
    return result;
}

RepairResult repairOgg(const RepairRequest& request, ByteView buffer)
{
    RepairResult result = analyzeOgg(request, buffer);
    if (!audioRepairShouldWrite(result, request))
        return result;
    const std::vector<OggPage> pages = listOggPages(buffer);
    uint64_t kept = 0;
    uint64_t rewritten = 0;
    for (const OggPage& page : pages) {
        kept += page.length;
        rewritten += page.checksumValid ? 0 : 1;
    }
    if (!pages.empty() && pages.front().patternRestored)
        result.addAction("restore-ogg-capture-pattern", "restored the capture pattern of the first Ogg page", 4);
    const uint64_t dropped = buffer.size() - kept;
    if (dropped > 0)
        result.addAction("rewrite-ogg-pages", "dropped garbage or truncated bytes outside complete Ogg pages", dropped);
    if (rewritten > 0)
        result.addAction("rewrite-ogg-checksum", "rewrote invalid Ogg page checksums", rewritten);
    // Clean pages only: the file is written as it is.
    if (result.actions.empty()) {
        OutputPieces out(buffer);
        out.appendInput(0, buffer.size());
        writeAudioOutput(result, request, out, "ogg", kAudioOggWrite);
        return result;
    }
    // Pages are copied from the input; a page whose checksum is rewritten gets a new header.
    // Past a few thousand such pages the output is built in memory instead, so that a file of
    // tiny broken pages does not cost many times its size in pieces.
    if (rewritten <= kMaxRewrittenPages) {
        OutputPieces out(buffer);
        for (const OggPage& page : pages) {
            if (page.patternRestored) {
                ByteBuffer first = restoredFirstPage(buffer, page.length);
                putLe32(first, kChecksumOffset, oggPageCrc(first));
                out.append(std::move(first));
                continue;
            }
            if (page.checksumValid) {
                out.appendInput(page.offset, page.length);
                continue;
            }
            const uint64_t headerLength = kPageHeaderLength + buffer[page.offset + 26];
            ByteBuffer header = sliceBytes(buffer, page.offset, headerLength);
            putLe32(header, kChecksumOffset, oggPageCrc(buffer, page.offset, page.length));
            out.append(std::move(header));
            out.appendInput(page.offset + headerLength, page.length - headerLength);
        }
        writeAudioOutput(result, request, out, "ogg", kAudioOggWrite);
        return result;
    }
    ByteBuffer out;
    requireWorkingMemory(kept);
    out.reserve(kept);
    for (const OggPage& page : pages) {
        const uint64_t at = out.size();
        appendRange(out, buffer, page.offset, page.length);
        if (page.patternRestored)
            std::copy(kCapturePattern.begin(), kCapturePattern.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        if (!page.checksumValid)
            putLe32(out, at + kChecksumOffset, oggPageCrc(out, at, page.length));
    }
    writeAudioOutput(result, request, out, "ogg", kAudioOggWrite);
    return result;
}

uint64_t oggUserFileEnd(ByteView buffer)
{
    // Pages follow one another by their lengths. Every stream of a recording begins before any of
    // them ends, so a stream that begins after one has ended opens another recording.
    if (!matchesAt(buffer, 0, kCapturePattern))
        return npos;
    bool ended = false;
    uint64_t pos = 0;
    for (uint64_t length = completePageLength(buffer, 0); length > 0 && matchesAt(buffer, pos, kCapturePattern);
         length = completePageLength(buffer, pos)) {
        checkpoint(pos, buffer.size());
        if (ended && (buffer[pos + 5] & kBeginningOfStream) != 0)
            return startsAnotherFile(buffer, pos, bytesOf(kCapturePattern)) ? pos : npos;
        ended = ended || (buffer[pos + 5] & kEndOfStream) != 0;
        pos += length;
    }
    // A page the walk could not take (damaged, or cut by the end of the file) is the user's.
    return !matchesAt(buffer, pos, kCapturePattern) && startsAnotherFile(buffer, pos) ? pos : npos;
}

} // namespace data_repair
