// MP3 and raw AAC (ADTS) streams: sequences of self-delimiting frames. One scanner walks either
// kind with a header test, keeps every complete frame and counts what it drops.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "data_repair/checkpoint.h"
#include "data_repair/output_writer.h"
#include "media/audio_formats.h"
#include "media/container_support.h"

namespace data_repair {

namespace {

// Bitrates in kbit/s by bitrate index (ISO/IEC 11172-3 and 13818-3); index 0 (free format) and
// 15 are never accepted.
constexpr std::array<uint32_t, 15> kMpeg1Layer1{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448};
constexpr std::array<uint32_t, 15> kMpeg1Layer2{0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384};
constexpr std::array<uint32_t, 15> kMpeg1Layer3{0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
constexpr std::array<uint32_t, 15> kMpeg2Layer1{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256};
constexpr std::array<uint32_t, 15> kMpeg2Layer23{0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160};

// A candidate only starts a stream when the frame after it begins with a header of its kind too,
// or when it ends the stream: a lone header-like pattern turns up every few KiB in any compressed
// data.
bool confirmedFrame(ByteView buffer, uint64_t pos, const FrameSyntax& syntax, uint64_t end)
{
    const uint64_t length = syntax.length(buffer, pos);
    if (length == 0 || !fitsIn(end, pos, length))
        return false;
    return pos + length == end ||
           (syntax.length(buffer, pos + length) != 0 && syntax.kind(buffer, pos + length) == syntax.kind(buffer, pos));
}

// Frames of one kind in a row that make a run: two frames that happen to chain in random bytes
// turn up once in a few MiB, four hardly ever.
constexpr int kRunFrames = 4;

// Whether a run of frames of one kind starts at pos: kRunFrames of them, or fewer that reach the
// end of the stream (at its end, or with a last frame cut by it).
bool runStartsAt(ByteView buffer, uint64_t pos, const FrameSyntax& syntax, uint64_t end)
{
    if (syntax.length(buffer, pos) == 0)
        return false;
    const uint32_t kind = syntax.kind(buffer, pos);
    uint64_t p = pos;
    for (int i = 0; i < kRunFrames; ++i) {
        if (p == end)
            return true;
        const uint64_t length = syntax.length(buffer, p);
        if (length == 0 || syntax.kind(buffer, p) != kind)
            return false;
        if (!fitsIn(end, p, length))
            return i > 0;
        p += length;
    }
    return true;
}

// The next position at or after `from` (below end) where test(p) holds for a byte 0xFF: every
// frame header begins with one.
template <typename Test>
uint64_t nextSyncWhere(ByteView buffer, uint64_t from, uint64_t end, Test test)
{
    for (uint64_t p = from; p < end; ++p) {
        checkpoint(p, end);
        const void* hit = std::memchr(buffer.data() + p, 0xFF, static_cast<size_t>(end - p));
        if (hit == nullptr)
            return npos;
        p = static_cast<uint64_t>(static_cast<const uint8_t*>(hit) - buffer.data());
        if (test(p))
            return p;
    }
    return npos;
}

// The first confirmed frame of `kind` at or after `from`.
uint64_t findFrameOfKind(ByteView buffer, uint64_t from, const FrameSyntax& syntax, uint64_t end, uint32_t kind)
{
    return nextSyncWhere(buffer, from, end, [&](uint64_t p) {
        return confirmedFrame(buffer, p, syntax, end) && syntax.kind(buffer, p) == kind;
    });
}

// Hands the kept stretches to a sink, joining each to the last where it goes on from it.
class KeptStretches {
public:
    explicit KeptStretches(const KeptStretchSink* sink) : sink_(sink) {}

    bool add(uint64_t pos, uint64_t length)
    {
        if (sink_ == nullptr || length == 0)
            return true;
        if (length_ > 0 && pos_ + length_ == pos) {
            length_ += length;
            return true;
        }
        if (!flush())
            return false;
        pos_ = pos;
        length_ = length;
        return true;
    }

    bool flush()
    {
        if (length_ == 0)
            return true;
        const uint64_t length = std::exchange(length_, 0);
        return (*sink_)(pos_, length);
    }

private:
    const KeptStretchSink* sink_;
    uint64_t pos_ = 0;
    uint64_t length_ = 0;
};

uint64_t streamEndOf(ByteView buffer, uint64_t streamEnd)
{
    return streamEnd > buffer.size() ? buffer.size() : streamEnd;
}

// "LYRICS200" closes a Lyrics3 v2 block: six decimal digits before it give the length of the
// block from "LYRICSBEGIN" up to those digits.
uint64_t lyrics3Start(ByteView buffer, uint64_t floor, uint64_t end)
{
    if (end < floor || end - floor < 15 + 11 || !matchesAt(buffer, end - 9, "LYRICS200"))
        return npos;
    uint64_t size = 0;
    for (uint64_t i = end - 15; i < end - 9; ++i) {
        const uint8_t digit = buffer[i];
        if (digit < '0' || digit > '9')
            return npos;
        size = size * 10 + (digit - '0');
    }
    if (size + 15 > end - floor || !matchesAt(buffer, end - 15 - size, "LYRICSBEGIN"))
        return npos;
    return end - 15 - size;
}

// An APE tag ends with a 32-byte footer "APETAGEX"; its size counts the items and the footer,
// and flag bit 31 says a 32-byte header precedes the items.
uint64_t apeTagStart(ByteView buffer, uint64_t floor, uint64_t end)
{
    if (end < floor || end - floor < 32 || !matchesAt(buffer, end - 32, "APETAGEX"))
        return npos;
    const uint64_t size = readLe32(buffer, end - 32 + 12);
    const uint32_t flags = readLe32(buffer, end - 32 + 20);
    const uint64_t total = size + ((flags & 0x80000000u) != 0 ? 32 : 0);
    if (size < 32 || total > end - floor)
        return npos;
    return end - total;
}

} // namespace

uint64_t isAdtsHeader(ByteView buffer, uint64_t pos)
{
    if (!fits(buffer, pos, 7) || buffer[pos] != 0xFF || (buffer[pos + 1] & 0xF6) != 0xF0)
        return 0;
    if (((buffer[pos + 2] >> 2) & 0x0F) == 15)
        return 0;
    const uint64_t length = (static_cast<uint64_t>(buffer[pos + 3] & 0x03) << 11) |
                            (static_cast<uint64_t>(buffer[pos + 4]) << 3) | (buffer[pos + 5] >> 5);
    const bool protectionAbsent = (buffer[pos + 1] & 0x01) != 0;
    return length >= (protectionAbsent ? 7u : 9u) ? length : 0;
}

uint64_t isMpegAudioHeader(ByteView buffer, uint64_t pos)
{
    if (!fits(buffer, pos, 4) || buffer[pos] != 0xFF || buffer[pos + 1] <= 0xDF)
        return 0;
    const uint8_t b1 = buffer[pos + 1];
    const uint8_t b2 = buffer[pos + 2];
    const int version = (b1 >> 3) & 3; // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
    const int layer = (b1 >> 1) & 3;   // 3 Layer I, 2 Layer II, 1 Layer III
    if (version == 1 || layer == 0)
        return 0;
    const int bitrateIndex = b2 >> 4;
    const int rateIndex = (b2 >> 2) & 3;
    if (bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0;
    const uint64_t padding = (b2 >> 1) & 1;
    static constexpr std::array<uint64_t, 3> kRates{44100, 48000, 32000};
    uint64_t rate = kRates[static_cast<size_t>(rateIndex)];
    if (version == 2)
        rate /= 2;
    else if (version == 0)
        rate /= 4;
    const bool mpeg1 = version == 3;
    uint64_t bitrate = 0;
    if (layer == 3)
        bitrate = (mpeg1 ? kMpeg1Layer1 : kMpeg2Layer1)[static_cast<size_t>(bitrateIndex)];
    else if (layer == 2)
        bitrate = (mpeg1 ? kMpeg1Layer2 : kMpeg2Layer23)[static_cast<size_t>(bitrateIndex)];
    else
        bitrate = (mpeg1 ? kMpeg1Layer3 : kMpeg2Layer23)[static_cast<size_t>(bitrateIndex)];
    uint64_t length = 0;
    if (layer == 3)
        length = (12000 * bitrate / rate + padding) * 4;
    else if (layer == 2 || mpeg1)
        length = 144000 * bitrate / rate + padding;
    else
        length = 72000 * bitrate / rate + padding;
    return bitrate > 0 && length > 3 ? length : 0;
}

uint32_t adtsFrameKind(ByteView buffer, uint64_t pos)
{
    if (!fits(buffer, pos, 4))
        return 0;
    // MPEG version bit, profile, sampling index and channel configuration.
    return (static_cast<uint32_t>(buffer[pos + 1] & 0x08) << 16) | (static_cast<uint32_t>(buffer[pos + 2] & 0xFD) << 8) |
           (buffer[pos + 3] & 0xC0);
}

uint32_t mpegAudioFrameKind(ByteView buffer, uint64_t pos)
{
    if (!fits(buffer, pos, 4))
        return 0;
    // Version, layer, sample-rate index, and one channel or two: encoders switch between stereo and
    // joint stereo from frame to frame, never between one channel and two.
    const bool mono = (buffer[pos + 3] >> 6) == 3;
    return (static_cast<uint32_t>(buffer[pos + 1] & 0x1E) << 8) | (static_cast<uint32_t>(buffer[pos + 2] & 0x0C) << 1) |
           (mono ? 1u : 0u);
}

uint64_t findFirstFrame(ByteView buffer, uint64_t start, const FrameSyntax& syntax, uint64_t end)
{
    end = streamEndOf(buffer, end);
    return nextSyncWhere(buffer, start, end, [&](uint64_t p) { return confirmedFrame(buffer, p, syntax, end); });
}

FrameScan scanFrameStream(ByteView buffer, uint64_t start, uint64_t keptPrefixLength, const FrameSyntax& syntax,
                          uint64_t streamEnd, const KeptStretchSink* sink, uint64_t keptPrefixAt)
{
    FrameScan scan;
    const uint64_t end = streamEndOf(buffer, streamEnd);
    scan.trailerLength = buffer.size() - end;
    KeptStretches kept(sink);
    if (keptPrefixLength > 0 && fits(buffer, keptPrefixAt, keptPrefixLength) && !kept.add(keptPrefixAt, keptPrefixLength)) {
        scan.stopped = true;
        return scan;
    }
    uint64_t c = findFirstFrame(buffer, start, syntax, end);
    if (c == npos) {
        scan.truncatedTail = start < end ? end - start : 0;
    } else {
        // The stream's kind is that of its first run; its first frame is the first confirmed one
        // of that kind (frames of another kind in the bytes before are not the stream's).
        const uint64_t run = nextSyncWhere(buffer, c, end, [&](uint64_t p) { return runStartsAt(buffer, p, syntax, end); });
        uint32_t kind = syntax.kind(buffer, run != npos ? run : c);
        if (const uint64_t own = run != npos ? findFrameOfKind(buffer, c, syntax, end, kind) : npos; own != npos)
            c = own;
        scan.garbagePrefix = c - start;
        while (c < end) {
            checkpoint(c, end);
            const uint64_t length = syntax.length(buffer, c);
            if (length != 0 && syntax.kind(buffer, c) != kind && runStartsAt(buffer, c, syntax, end))
                kind = syntax.kind(buffer, c); // another stream joined on whole: it is kept as it is
            if (length != 0 && syntax.kind(buffer, c) == kind) {
                if (!fitsIn(end, c, length)) {
                    scan.truncatedTail = end - c;
                    break;
                }
                if (!kept.add(c, length)) {
                    scan.stopped = true;
                    return scan;
                }
                ++scan.frameCount;
                scan.keptFrameBytes += length;
                c += length;
                continue;
            }
            const uint64_t next = findFrameOfKind(buffer, c + 1, syntax, end, kind);
            if (next == npos) {
                scan.truncatedTail = end - c;
                scan.tailHoldsNoFrame = true;
                break;
            }
            scan.skippedBetween += next - c;
            c = next;
        }
    }
    if (!kept.add(end, scan.trailerLength) || !kept.flush())
        scan.stopped = true;
    return scan;
}

namespace {

Id3v2Tag id3v2TagAt(ByteView buffer, uint64_t pos)
{
    Id3v2Tag tag;
    if (!fits(buffer, pos, 10) || !matchesAt(buffer, pos, "ID3"))
        return tag;
    uint64_t size = 0;
    for (uint64_t i = pos + 6; i < pos + 10; ++i) {
        if ((buffer[i] & 0x80) != 0) {
            tag.invalid = true;
            return tag;
        }
        size = (size << 7) | buffer[i];
    }
    const uint64_t total = size + ((buffer[pos + 5] & 0x10) != 0 ? 20 : 10);
    if (!fits(buffer, pos, total)) {
        tag.invalid = true;
        return tag;
    }
    tag.total = total;
    return tag;
}

} // namespace

Id3v2Tag readId3v2Size(ByteView buffer) { return id3v2TagAt(buffer, 0); }

uint64_t findMp3TrailerStart(ByteView buffer, uint64_t floor)
{
    uint64_t end = buffer.size();
    if (end >= floor && end - floor >= 128 && matchesAt(buffer, end - 128, "TAG"))
        end -= 128;
    // An APE tag and a Lyrics3 block may both stand before the ID3v1 tag, in either order.
    for (int round = 0; round < 2; ++round) {
        if (const uint64_t lyrics = lyrics3Start(buffer, floor, end); lyrics != npos)
            end = lyrics;
        if (const uint64_t ape = apeTagStart(buffer, floor, end); ape != npos)
            end = ape;
    }
    return end;
}

void addFrameStreamFindings(RepairResult& result, const FrameScan& scan, const std::string& label)
{
    if (scan.garbagePrefix > 0)
        result.addFinding(HeaderDamaged, Warning, "garbage bytes before first " + label + " frame", 0,
                          scan.garbagePrefix, true, 0.9);
    if (scan.skippedBetween > 0)
        result.addFinding(StructureInvalid, Warning, "invalid bytes between " + label + " frames can be dropped", 0,
                          scan.skippedBetween, true, 0.85);
    if (scan.truncatedTail > 0 && scan.tailHoldsNoFrame)
        result.addFinding(StructureInvalid, Warning, "junk after the last complete " + label + " frame is not audio", 0,
                          scan.truncatedTail, true, 0.86);
    else if (scan.truncatedTail > 0)
        result.addFinding(Truncated, Warning, "truncated tail after the last complete " + label + " frame", 0,
                          scan.truncatedTail, true, 0.88);
}

namespace {

// Samples per channel and sample rate of the MPEG audio frame at pos (both 0 when none starts
// there).
struct FrameTiming {
    uint64_t samples = 0;
    uint64_t rate = 0;
};

FrameTiming mpegFrameTiming(ByteView buffer, uint64_t pos)
{
    if (isMpegAudioHeader(buffer, pos) == 0)
        return {};
    const int version = (buffer[pos + 1] >> 3) & 3;
    const int layer = (buffer[pos + 1] >> 1) & 3;
    static constexpr std::array<uint64_t, 3> kRates{44100, 48000, 32000};
    uint64_t rate = kRates[static_cast<size_t>((buffer[pos + 2] >> 2) & 3)];
    if (version == 2)
        rate /= 2;
    else if (version == 0)
        rate /= 4;
    const uint64_t samples = layer == 3 ? 384 : (layer == 1 && version != 3 ? 576 : 1152);
    return {samples, rate};
}

// The Xing or Info header an encoder puts in the first frame: how many audio frames follow it
// and how many bytes the stream holds from that frame on.
struct XingHeader {
    bool hasFrames = false;
    bool hasBytes = false;
    uint64_t frames = 0;
    uint64_t bytes = 0;
};

XingHeader readXingHeader(ByteView buffer, uint64_t frame)
{
    XingHeader xing;
    if (isMpegAudioHeader(buffer, frame) == 0)
        return xing;
    const bool mpeg1 = ((buffer[frame + 1] >> 3) & 3) == 3;
    const bool mono = (buffer[frame + 3] >> 6) == 3;
    const uint64_t at = frame + 4 + (mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17));
    if (!fits(buffer, at, 16) || (!matchesAt(buffer, at, "Xing") && !matchesAt(buffer, at, "Info")))
        return xing;
    const uint32_t flags = readBe32(buffer, at + 4);
    uint64_t p = at + 8;
    if ((flags & 1) != 0) {
        xing.hasFrames = true;
        xing.frames = readBe32(buffer, p);
        p += 4;
    }
    if ((flags & 2) != 0 && fits(buffer, p, 4)) {
        xing.hasBytes = true;
        xing.bytes = readBe32(buffer, p);
    }
    return xing;
}

std::string tenths(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

struct StreamFormat {
    const char* name;
    const char* label;
    FrameSyntax syntax;
    int32_t notFoundCode;
    const char* notFoundFinding;
    const char* notFoundStatus;
    int32_t writeCode;
    const char* trimId;
    const char* trimText;
    const char* resyncId;
    const char* resyncText;
    const char* tailId;
    const char* tailText;
};

const StreamFormat kAac{"aac",
                        "AAC ADTS",
                        kAdtsFrames,
                        kAudioAacNotFound,
                        "AAC ADTS frames were not found",
                        "AAC ADTS frames not found",
                        kAudioAacWrite,
                        "trim-aac-prefix",
                        "removed garbage before first AAC ADTS frame",
                        "resync-aac-frames",
                        "dropped invalid bytes and resynchronized AAC ADTS frames",
                        "drop-truncated-aac-tail",
                        "removed incomplete AAC ADTS frame tail"};

const StreamFormat kMp3{"mp3",
                        "MP3",
                        kMpegAudioFrames,
                        kAudioMp3NotFound,
                        "MP3 audio frames were not found",
                        "MP3 frames not found",
                        kAudioMp3Write,
                        "trim-mp3-prefix",
                        "removed garbage or invalid ID3 bytes before first MP3 frame",
                        "resync-mp3-frames",
                        "dropped invalid bytes and resynchronized MP3 frame stream",
                        "drop-truncated-mp3-tail",
                        "removed incomplete MP3 frame tail"};

// Where the scan of a format starts and which tag it keeps in front of the first frame.
struct ScanPlan {
    uint64_t start = 0;
    uint64_t tagAt = 0;          // the kept ID3v2 tag: [tagAt, tagAt + tagLength)
    uint64_t tagLength = 0;
    uint64_t leadingGarbage = 0; // bytes before a kept tag that does not stand at 0
    bool invalidId3 = false;
};

// Bytes written in front of a tagged MP3 push its ID3v2 tag away from 0: a valid tag that ends
// exactly where the first frame begins is still the file's own tag and is kept.
void findDisplacedId3(ByteView buffer, uint64_t streamEnd, ScanPlan& plan)
{
    const uint64_t first = findFirstFrame(buffer, 0, kMpegAudioFrames, streamEnd);
    if (first == npos)
        return;
    // Only the bytes before the first frame can hold it.
    for (uint64_t h = 1; h < first; ++h) {
        checkpointStep(h, first);
        if (buffer[h] != 'I' || !matchesAt(buffer, h, "ID3"))
            continue;
        const Id3v2Tag tag = id3v2TagAt(buffer, h);
        if (!tag.invalid && h + tag.total == first) {
            plan.start = first;
            plan.tagAt = h;
            plan.tagLength = tag.total;
            plan.leadingGarbage = h;
            return;
        }
    }
}

ScanPlan planScan(const StreamFormat& format, ByteView buffer, uint64_t streamEnd)
{
    ScanPlan plan;
    if (&format != &kMp3)
        return plan;
    const Id3v2Tag tag = readId3v2Size(buffer);
    plan.invalidId3 = tag.invalid;
    plan.start = tag.total;
    plan.tagLength = tag.total;
    if (tag.total == 0 && !tag.invalid)
        findDisplacedId3(buffer, streamEnd, plan);
    return plan;
}

uint64_t streamEndFor(const StreamFormat& format, ByteView buffer)
{
    // Tag blocks at the end (ID3v1 and its companions) belong to the file, not to the damage.
    return &format == &kMp3 ? findMp3TrailerStart(buffer, 0) : buffer.size();
}

FrameScan runScan(const StreamFormat& format, ByteView buffer, const ScanPlan& plan, uint64_t streamEnd,
                  const KeptStretchSink* sink)
{
    FrameScan scan = scanFrameStream(buffer, plan.start, plan.tagLength, format.syntax, streamEnd, sink, plan.tagAt);
    scan.garbagePrefix += plan.leadingGarbage;
    return scan;
}

// What the kept frames lack against the stream they came from: frames dropped as damaged
// (estimated from the kept frames' mean length), or, for a stream cut short, the length its
// Xing header announced.
void noteLostMp3Audio(RepairResult& result, ByteView buffer, const FrameScan& scan, const ScanPlan& plan)
{
    const uint64_t first = plan.start + (scan.garbagePrefix - plan.leadingGarbage);
    const FrameTiming timing = mpegFrameTiming(buffer, first);
    if (timing.rate == 0 || scan.frameCount == 0)
        return;
    const double frameSeconds = static_cast<double>(timing.samples) / static_cast<double>(timing.rate);
    if (scan.skippedBetween > 0) {
        const double meanFrame = static_cast<double>(scan.keptFrameBytes) / static_cast<double>(scan.frameCount);
        const auto frames = static_cast<uint64_t>(static_cast<double>(scan.skippedBetween) / meanFrame + 0.5);
        if (frames > 0)
            result.notes.push_back("damaged frames could not be kept: about " + std::to_string(frames) +
                                   " frames, " + tenths(static_cast<double>(frames) * frameSeconds) +
                                   " s of audio are missing");
        return;
    }
    const XingHeader xing = readXingHeader(buffer, first);
    if (xing.hasFrames && xing.frames > scan.frameCount - 1)
        noteShorterThanIndexed(result, static_cast<double>(xing.frames) * frameSeconds,
                               static_cast<double>(scan.frameCount - 1) * frameSeconds);
}

RepairResult analyzeStream(const StreamFormat& format, const RepairRequest& request, ByteView buffer,
                           FrameScan* scanOut, ScanPlan* planOut, uint64_t* streamEndOut)
{
    RepairResult result = prepareAudioResult(request, buffer);
    result.format = format.name;
    const uint64_t streamEnd = streamEndFor(format, buffer);
    const ScanPlan plan = planScan(format, buffer, streamEnd);
    if (plan.invalidId3)
        result.addFinding(HeaderDamaged, Warning, "invalid ID3v2 tag will be skipped", 0, 10, true, 0.9);
    // The analysis only counts; a repair that has to change something scans again keeping bytes.
    FrameScan scan = runScan(format, buffer, plan, streamEnd, nullptr);
    if (scan.frameCount == 0) {
        result.addFinding(ScanDataMissing, Error, format.notFoundFinding, 0, 0, false, 0.96);
        result.setStatus(RepairStatus::failure(format.notFoundCode, format.notFoundStatus));
        return result;
    }
    if (&format == &kMp3 && scan.truncatedTail > 0 && !scan.tailHoldsNoFrame && scan.skippedBetween == 0) {
        // A last frame shorter than its header says, at the very end of a stream whose encoder
        // counted it: the stream is as it was written, not cut.
        const uint64_t first = plan.start + (scan.garbagePrefix - plan.leadingGarbage);
        // Encoders count the bytes from the tag frame or from the start of the file, with or
        // without the tag blocks at the end, and the frames with or without the tag frame.
        const XingHeader xing = readXingHeader(buffer, first);
        const bool bytesCounted = xing.hasBytes && (xing.bytes == streamEnd - first || xing.bytes == streamEnd ||
                                                    xing.bytes == buffer.size() - first || xing.bytes == buffer.size());
        const bool framesCounted =
            !xing.hasFrames || xing.frames == scan.frameCount || xing.frames == scan.frameCount + 1;
        if (bytesCounted && framesCounted) {
            ++scan.frameCount;
            scan.keptFrameBytes += scan.truncatedTail;
            scan.truncatedTail = 0;
        }
    }
    addFrameStreamFindings(result, scan, format.label);
    result.confidence = result.findings.empty() ? 1.0 : 0.84;
    if (scanOut != nullptr)
        *scanOut = scan;
    if (planOut != nullptr)
        *planOut = plan;
    if (streamEndOut != nullptr)
        *streamEndOut = streamEnd;
    return result;
}

RepairResult repairStream(const StreamFormat& format, const RepairRequest& request, ByteView buffer)
{
    FrameScan scan;
    ScanPlan plan;
    uint64_t streamEnd = 0;
    RepairResult result = analyzeStream(format, request, buffer, &scan, &plan, &streamEnd);
    if (!audioRepairShouldWrite(result, request))
        return result;
    const uint64_t trimmed = scan.garbagePrefix + (plan.invalidId3 ? 10 : 0);
    if (trimmed > 0)
        result.addAction(format.trimId, format.trimText, trimmed);
    if (scan.skippedBetween > 0)
        result.addAction(format.resyncId, format.resyncText, scan.skippedBetween);
    if (scan.truncatedTail > 0)
        result.addAction(format.tailId,
                         scan.tailHoldsNoFrame ? std::string("removed junk after the last complete ") + format.label +
                                                     " frame"
                                               : std::string(format.tailText),
                         scan.truncatedTail);
    if (&format == &kMp3)
        noteLostMp3Audio(result, buffer, scan, plan);
    // Without resynchronisation the kept frames are one stretch of the input: the tag, that
    // stretch and the trailer are written from the input as they stand, without a copy.
    if (scan.skippedBetween == 0) {
        const uint64_t framesStart = plan.start + (scan.garbagePrefix - plan.leadingGarbage);
        const uint64_t framesEnd = streamEnd - scan.truncatedTail;
        const ByteParts parts{inputRange(buffer, plan.tagAt, plan.tagLength),
                              inputRange(buffer, framesStart, framesEnd - framesStart),
                              inputRange(buffer, streamEnd, scan.trailerLength)};
        if (writeRepairedOutput(result, request, parts, format.name, "repaired-audio", format.writeCode, "_repaired",
                                buffer))
            result.setStatus(RepairStatus::success());
        return result;
    }
    // Otherwise the scan runs again and each stretch of frames it keeps goes out as it is found:
    // the output is never held whole, nor listed.
    PartStream stream;
    stream.size = plan.tagLength + scan.keptFrameBytes + scan.trailerLength;
    stream.produce = [&](const std::function<bool(std::span<const uint8_t>)>& put) {
        const KeptStretchSink sink = [&](uint64_t pos, uint64_t length) { return put(inputRange(buffer, pos, length)); };
        return !runScan(format, buffer, plan, streamEnd, &sink).stopped;
    };
    if (writeRepairedOutput(result, request, stream, format.name, "repaired-audio", format.writeCode, buffer))
        result.setStatus(RepairStatus::success());
    return result;
}

} // namespace

uint64_t mpegAudioSampleRate(ByteView buffer, uint64_t pos) { return mpegFrameTiming(buffer, pos).rate; }

RepairResult analyzeAac(const RepairRequest& request, ByteView buffer)
{
    return analyzeStream(kAac, request, buffer, nullptr, nullptr, nullptr);
}

RepairResult repairAac(const RepairRequest& request, ByteView buffer)
{
    return repairStream(kAac, request, buffer);
}

RepairResult analyzeMp3(const RepairRequest& request, ByteView buffer)
{
    return analyzeStream(kMp3, request, buffer, nullptr, nullptr, nullptr);
}

RepairResult repairMp3(const RepairRequest& request, ByteView buffer)
{
    return repairStream(kMp3, request, buffer);
}

namespace {

// The end of the chain of whole frames from the stream's first confirmed frame: each frame's
// header gives its length, so the chain stops exactly where bytes that are no frame begin.
uint64_t frameChainEnd(ByteView buffer, uint64_t start, const FrameSyntax& syntax)
{
    uint64_t p = findFirstFrame(buffer, start, syntax, buffer.size());
    if (p == npos)
        return npos;
    for (uint64_t length = syntax.length(buffer, p); length != 0 && fits(buffer, p, length);
         length = syntax.length(buffer, p)) {
        checkpoint(p, buffer.size());
        p += length;
    }
    return p;
}

} // namespace

uint64_t mp3UserFileEnd(ByteView buffer)
{
    const Id3v2Tag head = readId3v2Size(buffer);
    uint64_t end = frameChainEnd(buffer, head.invalid ? 0 : head.total, kMpegAudioFrames);
    if (end == npos)
        return npos;
    // The tags that close an MP3: an APE tag that begins with its header, then an ID3v1 tag.
    if (fits(buffer, end, 32) && matchesAt(buffer, end, "APETAGEX") &&
        (readLe32(buffer, end + 20) & 0xA0000000u) == 0xA0000000u) {
        const uint64_t tag = uint64_t{readLe32(buffer, end + 12)} + 32;
        if (fits(buffer, end, tag))
            end += tag;
    }
    if (fits(buffer, end, 128) && matchesAt(buffer, end, "TAG"))
        end += 128;
    return startsAnotherFile(buffer, end) ? end : npos;
}

uint64_t adtsUserFileEnd(ByteView buffer)
{
    const uint64_t end = frameChainEnd(buffer, 0, kAdtsFrames);
    return end != npos && startsAnotherFile(buffer, end) ? end : npos;
}

} // namespace data_repair
