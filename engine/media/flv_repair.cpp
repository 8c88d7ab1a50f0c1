#include "data_repair/checkpoint.h"
#include "data_repair/file_after.h"
#include "data_repair/output_writer.h"
#include "media/container_support.h"

namespace data_repair {

namespace {

inline constexpr uint64_t kFlvHeaderMin = 9;
inline constexpr uint64_t kFlvTagHeader = 11;
// Tag header, tag data and the previous-tag-size word after it.
inline constexpr uint64_t kFlvTagOverhead = kFlvTagHeader + 4;

bool hasFlvHeader(ByteView bytes) { return bytes.size() >= kFlvHeaderMin && matchesAt(bytes, 0, "FLV"); }

// The header length the tags start after: the declared DataOffset when it is plausible, else
// the fixed nine bytes of every FLV version.
uint64_t usableDataOffset(ByteView bytes)
{
    const uint64_t declared = readBe32(bytes, 5);
    return declared < kFlvHeaderMin || declared >= bytes.size() ? kFlvHeaderMin : declared;
}

// A tag header in form: audio, video or script data (the filter bit aside) on stream 0.
bool tagHeaderInForm(ByteView bytes, uint64_t c)
{
    if (!fits(bytes, c, kFlvTagHeader) || (bytes[c] & 0xC0) != 0)
        return false;
    const uint8_t type = bytes[c] & 0x1F;
    return (type == 8 || type == 9 || type == 18) && readBe24(bytes, c + 8) == 0;
}

bool previousTagSizeAgrees(ByteView bytes, uint64_t c, uint64_t d)
{
    return readBe32(bytes, c + kFlvTagHeader + d) == kFlvTagHeader + d;
}

// Where the tags go on after damage: the first position from `from` on that holds a whole tag in
// form whose previous-tag-size agrees with it. Each position costs a few reads; a search that
// found nothing is remembered, so that a file of many odd tags is not searched again from each.
struct FlvResync {
    ByteView bytes;
    uint64_t exhaustedFrom = npos; // no such tag from here on

    uint64_t next(uint64_t from)
    {
        const uint64_t size = bytes.size();
        if (exhaustedFrom != npos && from >= exhaustedFrom)
            return npos;
        for (uint64_t t = from; t < size && size - t >= kFlvTagOverhead; ++t) {
            checkpoint(t, size);
            if (!tagHeaderInForm(bytes, t))
                continue;
            const uint64_t d = readBe24(bytes, t + 1);
            if (d + kFlvTagOverhead <= size - t && previousTagSizeAgrees(bytes, t, d))
                return t;
        }
        exhaustedFrom = from;
        return npos;
    }
};

// Walks the tag chain from c. A tag the chain reaches is kept when it fits in the file and its
// previous-tag-size agrees, or when it is in form and followed by another tag in form or by the
// end of the file (previous-tag-sizes are rewritten anyway). Anything else is damage: the walk
// resumes at the next whole tag (`skip` gets the bytes passed over) and, when there is none, a tag
// that fits is kept as before and one that does not is the cut tail (`tail`).
template <typename Tag, typename Skip, typename Tail>
void walkFlvTags(ByteView bytes, uint64_t c, Tag&& tag, Skip&& skip, Tail&& tail)
{
    const uint64_t size = bytes.size();
    FlvResync resync{bytes};
    while (c <= size && size - c >= kFlvTagHeader) {
        checkpoint(c, size);
        const uint64_t d = readBe24(bytes, c + 1);
        const bool whole = d + kFlvTagOverhead <= size - c;
        const uint64_t after = c + d + kFlvTagOverhead;
        const bool chained = whole && (previousTagSizeAgrees(bytes, c, d) ||
                                       (tagHeaderInForm(bytes, c) &&
                                        (size - after < kFlvTagHeader || tagHeaderInForm(bytes, after))));
        if (!chained) {
            const uint64_t resumeAt = resync.next(c + 1);
            if (resumeAt != npos) {
                skip(c, resumeAt - c);
                c = resumeAt;
                continue;
            }
            if (!whole) {
                tail(c, d);
                return;
            }
        }
        tag(c, d);
        c = after;
    }
}

} // namespace

RepairResult analyzeFlv(const RepairRequest& request, ByteView bytes)
{
    RepairResult result = prepareVideoResult(request, bytes);
    result.format = "flv";
    if (!hasFlvHeader(bytes)) {
        reportStructureNotFound(result, "FLV signature was not found", kVideoFlvNotFound, "FLV signature not found");
        return result;
    }
    const uint64_t declared = readBe32(bytes, 5);
    if (declared < kFlvHeaderMin || declared >= bytes.size())
        result.addFinding(IndexDamaged, Warning, "FLV data offset is invalid", 5, 4, true, 0.9);

    // With a declared offset at or past the end there is nothing to walk.
    uint64_t tags = 0;
    const uint64_t size = bytes.size();
    uint64_t c = std::max<uint64_t>(declared, kFlvHeaderMin);
    if (declared < size && c <= size - 4) {
        walkFlvTags(
            bytes, c + 4, [&](uint64_t, uint64_t) { ++tags; },
            [&](uint64_t at, uint64_t length) {
                result.addFinding(StructureInvalid, Warning,
                                  "damaged FLV bytes before the next complete tag can be dropped", at, length, true,
                                  0.84);
            },
            [&](uint64_t at, uint64_t d) {
                result.addFinding(Truncated, Warning, "truncated FLV tag at end of file", at, d, true, 0.86);
            });
    }
    result.confidence = tags > 0 ? 0.86 : 0.62;
    return result;
}

namespace {

// More rewritten previous-tag-sizes than this and the output is built in memory: each one would
// be a piece of its own, and a file of tiny broken tags would cost many times its size in pieces.
inline constexpr uint64_t kMaxRewrittenSizes = 4096;

// Thrown when the pieces would need more rewritten sizes than kMaxRewrittenSizes.
struct TooManyRewrittenSizes {};

// Where the repaired file goes: into memory or into pieces (unchanged stretches copied from the
// input); pieces stop at kMaxRewrittenSizes rewritten sizes.
struct FlvSink {
    ByteView input;
    ByteBuffer* bytes = nullptr;
    OutputPieces* pieces = nullptr;
    uint64_t rewritten = 0;

    void keep(uint64_t pos, uint64_t length)
    {
        if (bytes != nullptr)
            appendRange(*bytes, input, pos, length);
        else if (pieces != nullptr)
            pieces->appendInput(pos, length);
    }
    void add(ByteBuffer fresh)
    {
        if (bytes != nullptr)
            appendBytes(*bytes, fresh);
        else if (pieces != nullptr)
            pieces->append(std::move(fresh));
    }
    // A 32-bit word the output holds at the input's `pos`: kept when the input already says it.
    void word(uint64_t pos, uint32_t value)
    {
        if (fits(input, pos, 4) && readBe32(input, pos) == value) {
            keep(pos, 4);
            return;
        }
        if (++rewritten > kMaxRewrittenSizes && pieces != nullptr)
            throw TooManyRewrittenSizes{};
        ByteBuffer fresh;
        appendBe32(fresh, value);
        add(std::move(fresh));
    }
};

struct FlvTagCount {
    uint64_t tags = 0;
    uint64_t tail = 0;
    uint64_t skipped = 0; // damaged bytes passed over to the next whole tag
};

// The header with its data offset set to h, then every complete tag with its previous-tag-size
// written afresh from the tag it follows.
FlvTagCount layOutFlv(ByteView bytes, uint64_t h, FlvSink& sink)
{
    const uint64_t size = bytes.size();
    FlvTagCount count;
    ByteBuffer header = sliceBytes(bytes, 0, kFlvHeaderMin);
    putBe32(header, 5, static_cast<uint32_t>(h));
    sink.add(std::move(header));
    sink.keep(kFlvHeaderMin, h - kFlvHeaderMin);
    sink.word(h, 0);
    walkFlvTags(
        bytes, h + 4,
        [&](uint64_t c, uint64_t d) {
            sink.keep(c, kFlvTagHeader + d);
            sink.word(c + kFlvTagHeader + d, static_cast<uint32_t>(kFlvTagHeader + d));
            ++count.tags;
        },
        [&](uint64_t, uint64_t length) { count.skipped += length; },
        [&](uint64_t c, uint64_t) { count.tail = size - c; });
    return count;
}

} // namespace

RepairResult repairFlvFrom(RepairResult result, const RepairRequest& request, ByteView bytes)
{
    if (!shouldRepair(result, request))
        return result;
    const uint64_t h = usableDataOffset(bytes);
    const auto note = [&](const FlvTagCount& count) {
        result.addAction("rewrite-flv-tags", "rewrote complete FLV tags and previous-tag-size chain", count.tags);
        if (count.skipped > 0)
            result.addAction("skip-damaged-flv-bytes", "dropped damaged bytes and resumed at the next complete FLV tag",
                             count.skipped);
        if (count.tail > 0)
            result.addAction("drop-truncated-flv-tail", "dropped truncated FLV tail bytes", count.tail);
    };
    // One walk lays out the pieces; only a file with too many sizes to rewrite is walked again,
    // into memory. Nothing has been written or noted when the pieces give up.
    try {
        buildAndWriteVideo(result, request, bytes, "flv", kVideoFlvWrite, 0.86, [&](OutputPieces& out) {
            FlvSink sink{bytes, nullptr, &out};
            note(layOutFlv(bytes, h, sink));
        });
        return result;
    } catch (const TooManyRewrittenSizes&) {
    }
    buildAndWriteVideo(result, request, "flv", kVideoFlvWrite, 0.86, [&](ByteBuffer& out) {
        requireWorkingMemory(bytes.size());
        out.reserve(bytes.size() + 4);
        FlvSink sink{bytes, &out};
        note(layOutFlv(bytes, h, sink));
    });
    return result;
}

uint64_t flvUserFileEnd(ByteView bytes)
{
    // The tag chain ends where the previous-tag-size words stop agreeing; a second FLV header
    // further on (damage may break the chain before it) begins another recording.
    if (!hasFlvHeader(bytes))
        return npos;
    const ByteView ownHeader = bytes.first(4);
    uint64_t c = usableDataOffset(bytes) + 4;
    while (fits(bytes, c, kFlvTagOverhead) && tagHeaderInForm(bytes, c)) {
        checkpoint(c, bytes.size());
        const uint64_t d = readBe24(bytes, c + 1);
        if (d > bytes.size() - c - kFlvTagOverhead || !previousTagSizeAgrees(bytes, c, d))
            break;
        c += d + kFlvTagOverhead;
    }
    if (startsAnotherFile(bytes, c, ownHeader))
        return c;
    for (uint64_t at = findBytes(bytes, ownHeader, kFlvHeaderMin); at != npos; at = findBytes(bytes, ownHeader, at + 1)) {
        checkpoint(at, bytes.size());
        if (readBe32(bytes, at + 5) == kFlvHeaderMin && readBe32(bytes, at + kFlvHeaderMin) == 0 &&
            tagHeaderInForm(bytes, at + kFlvHeaderMin + 4))
            return at;
    }
    return npos;
}

} // namespace data_repair
