// An AVI whose first sector was wiped lost its RIFF header, its main header (avih) and at least
// the first stream's headers, while its media data (the movi list) and its index (idx1) survive.
// The head is written again from stream headers the damage left when they describe every stream,
// else from a healthy sample recorded the same way, each checked against the media data first;
// the counts and sizes in the headers are set from the media data the file holds. Nothing that
// neither source tells (a frame rate, a codec) is made up: without them the rebuild is refused.

#include <algorithm>
#include <array>
#include <initializer_list>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

#include "data_repair/file_access.h"
#include "media/audio_formats.h"
#include "media/mp4_video.h"

namespace data_repair {

namespace {

constexpr uint32_t kAvifHasIndex = 0x10;
constexpr uint32_t kAvifMustUseIndex = 0x20;
constexpr uint32_t kAvifIsInterleaved = 0x100;
constexpr uint64_t kAvihSize = 56;
constexpr uint64_t kMostStreams = 100; // stream numbers are two decimal digits
// The sample's headers lie at its start: its hdrl list and the first chunks of its media data are
// all that is read of it.
constexpr uint64_t kSampleHeadLimit = 16ull << 20;

const char* const kNeedSample =
    "AVI RIFF header and stream headers (hdrl) are missing: the media data (movi) survives, but the codec "
    "and size of its streams are not known without them; a compatible normal sample is required (a healthy "
    "AVI recorded by the same device with the same settings)";

bool isFourcc(ByteView b, uint64_t p)
{
    if (!fits(b, p, 4))
        return false;
    for (uint64_t i = p; i < p + 4; ++i)
        if (b[i] < 0x20 || b[i] > 0x7E)
            return false;
    return true;
}

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

// The stream a media chunk ("00dc", "01wb") belongs to; npos for other chunks ("ix00", "JUNK").
uint64_t streamOf(ByteView b, uint64_t p)
{
    if (!fits(b, p, 4) || !isDigit(b[p]) || !isDigit(b[p + 1]))
        return npos;
    return static_cast<uint64_t>((b[p] - '0') * 10 + (b[p + 1] - '0'));
}

// The kind of a media chunk by the two letters after its stream number.
enum ChunkKind : uint8_t { KindVideo = 1, KindAudio = 2, KindText = 4, KindPalette = 8, KindOther = 16 };

ChunkKind chunkKindOf(ByteView b, uint64_t p)
{
    const std::string two = bytesToString(b, p + 2, 2);
    if (two == "dc" || two == "db")
        return KindVideo;
    if (two == "wb")
        return KindAudio;
    if (two == "tx")
        return KindText;
    if (two == "pc")
        return KindPalette;
    return KindOther;
}

// What the movi list holds of one stream.
struct StreamUse {
    uint64_t chunks = 0;
    uint64_t bytes = 0;
    uint64_t largest = 0;
    uint64_t sizeGcd = 0;            // every chunk's size is a multiple of it
    uint64_t firstPayload = npos;    // the first chunk that holds bytes
    uint64_t firstSize = 0;
    uint8_t kinds = 0;               // ChunkKind bits of its chunks
};

struct MoviWalk {
    uint64_t list = npos;     // the "LIST" of the movi list
    uint64_t declaredEnd = 0; // where its size says it ends
    uint64_t end = 0;         // after its last whole chunk
    uint64_t streamCount = 0; // the highest stream number seen, plus one
    uint64_t mediaChunks = 0;
    std::array<StreamUse, kMostStreams> streams{};
};

// Steps through the chunks of the movi list at `list` (into "rec " lists), to its declared end or
// the first chunk that is not whole.
MoviWalk walkMovi(ByteView b, uint64_t list)
{
    MoviWalk walk;
    walk.list = list;
    const uint64_t declared = readLe32(b, list + 4);
    walk.declaredEnd = list + 8 + declared;
    // A size never written (0) lets the list run on to the index or the end of the file.
    const uint64_t end = declared < 4 ? b.size() : std::min<uint64_t>(walk.declaredEnd, b.size());
    uint64_t p = list + 12;
    walk.end = p;
    while (p + 8 <= end && isFourcc(b, p) && !matchesAt(b, p, "idx1")) {
        const uint64_t size = readLe32(b, p + 4);
        if (matchesAt(b, p, "LIST") && matchesAt(b, p + 8, "rec ") && size >= 4) {
            p += 12;
            continue;
        }
        if (size > end - p - 8)
            break; // cut by the end of the file, or a size the damage changed
        if (const uint64_t n = streamOf(b, p); n != npos) {
            StreamUse& use = walk.streams[n];
            ++use.chunks;
            use.bytes += size;
            use.largest = std::max(use.largest, size);
            use.sizeGcd = std::gcd(use.sizeGcd, size);
            use.kinds = static_cast<uint8_t>(use.kinds | chunkKindOf(b, p));
            if (use.firstPayload == npos && size > 0) {
                use.firstPayload = p + 8;
                use.firstSize = size;
            }
            walk.streamCount = std::max(walk.streamCount, n + 1);
            ++walk.mediaChunks;
        }
        p = std::min(end, p + 8 + size + (size & 1));
        walk.end = p;
    }
    return walk;
}

// One stream's headers as its strl list holds them: the strh chunk, the strf chunk right after it
// and the strd, strn and vprp chunks that may follow, each whole with its header and pad byte.
// An indx chunk is not kept: it points at places in the file it came from.
struct StreamHeaders {
    ByteBuffer chunks;
    uint64_t strf = 0; // where the strf payload starts in `chunks`
    uint64_t strfSize = 0;
    uint64_t end = 0;  // where the headers end in the file they were read from

    std::string type() const { return bytesToString(chunks, 8, 4); }
    uint32_t strh(uint64_t field) const { return readLe32(chunks, 8 + field); }
    uint32_t fourccOfCodec() const { return readLe32(chunks, strf + 16); }
};

// A stream header chunk kept for a new head holds at most this much: a format with its codec's
// setup fits many times over, and a size beyond it is damage, not a header to copy.
constexpr uint64_t kMostStreamHeaderChunk = 1 << 20;

// Reads the headers of one stream from the strh chunk at `p`, all of them before `limit`.
bool readStreamHeaders(ByteView b, uint64_t p, uint64_t limit, StreamHeaders& out)
{
    const auto whole = [&](uint64_t at, uint64_t& next) {
        if (!fits(b, at, 8) || at + 8 > limit)
            return false;
        const uint64_t size = readLe32(b, at + 4);
        next = at + 8 + size + (size & 1);
        return at + 8 + size <= limit;
    };
    uint64_t q = 0;
    if (!matchesAt(b, p, "strh") || !whole(p, q) || readLe32(b, p + 4) < 48 ||
        readLe32(b, p + 4) > kMostStreamHeaderChunk)
        return false;
    const std::string type = bytesToString(b, p + 8, 4);
    // Without a time base there is no frame rate, and none is made up.
    if ((type != "vids" && type != "auds" && type != "txts") || readLe32(b, p + 28) == 0 || readLe32(b, p + 32) == 0)
        return false;
    uint64_t r = 0;
    if (!matchesAt(b, q, "strf") || !whole(q, r))
        return false;
    const uint64_t strfSize = readLe32(b, q + 4);
    if (strfSize > kMostStreamHeaderChunk)
        return false;
    const uint64_t f = q + 8;
    if (type == "vids") {
        const auto height = static_cast<int32_t>(readLe32(b, f + 8));
        if (strfSize < 40 || static_cast<int32_t>(readLe32(b, f + 4)) <= 0 || height == 0 || height < -65535 ||
            height > 65535)
            return false;
    } else if (type == "auds") {
        if (strfSize < 14 || readLe16(b, f + 2) == 0 || readLe32(b, f + 4) == 0)
            return false;
    }
    const auto keep = [&](uint64_t at) {
        const uint64_t size = readLe32(b, at + 4);
        appendRange(out.chunks, b, at, 8 + size);
        if ((size & 1) != 0)
            appendU8(out.chunks, 0);
    };
    out.chunks.clear();
    keep(p);
    out.strf = out.chunks.size() + 8;
    out.strfSize = strfSize;
    keep(q);
    // The optional chunks of the list, stepping over the index placeholder a writer may leave
    // between them.
    for (int chunks = 0; chunks < 8; ++chunks) {
        const bool wanted = matchesAt(b, r, "strd") || matchesAt(b, r, "strn") || matchesAt(b, r, "vprp");
        uint64_t next = 0;
        if (!(wanted || matchesAt(b, r, "JUNK") || matchesAt(b, r, "indx")) || !whole(r, next) ||
            (wanted && readLe32(b, r + 4) > kMostStreamHeaderChunk))
            break;
        if (wanted)
            keep(r);
        r = next;
    }
    out.end = r;
    return true;
}

// Every stream's headers found in [from, to), in file order.
std::vector<StreamHeaders> scanStreamHeaders(ByteView b, uint64_t from, uint64_t to)
{
    std::vector<StreamHeaders> found;
    const ByteView region = b.first(static_cast<size_t>(std::min<uint64_t>(to, b.size())));
    for (uint64_t p = findBytes(region, "strh", from); p != npos && found.size() < kMostStreams;
         p = findBytes(region, "strh", p + 1)) {
        StreamHeaders headers;
        if (readStreamHeaders(region, p, region.size(), headers)) {
            p = headers.end - 1;
            found.push_back(std::move(headers));
        }
    }
    return found;
}

std::string upperFourcc(uint32_t value)
{
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const auto c = static_cast<char>((value >> (8 * i)) & 0xFF);
        text += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return text;
}

bool oneOf(const std::string& text, std::initializer_list<std::string_view> names)
{
    return std::find(names.begin(), names.end(), text) != names.end();
}

// The size of the first picture of a JPEG at `p`, from its frame header; false when none is read.
bool jpegSize(ByteView b, uint64_t p, uint64_t end, uint64_t& width, uint64_t& height)
{
    if (readU8(b, p) != 0xFF || readU8(b, p + 1) != 0xD8)
        return false;
    uint64_t q = p + 2;
    for (int segments = 0; segments < 64 && q + 9 <= end; ++segments) {
        if (readU8(b, q) != 0xFF)
            return false;
        const uint8_t marker = readU8(b, q + 1);
        if (marker == 0xFF) {
            ++q;
            continue;
        }
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            height = readBe16(b, q + 5);
            width = readBe16(b, q + 7);
            return true;
        }
        if (marker == 0xDA || marker == 0xD9)
            return false;
        q += 2 + readBe16(b, q + 2);
    }
    return false;
}

// Why the stream's headers do not describe the media data its chunks hold, as far as that data
// shows it; empty when they do.
std::string payloadMismatch(const StreamHeaders& headers, ByteView b, const StreamUse& use, uint64_t stream)
{
    const std::string name = "stream " + std::to_string(stream);
    const std::string type = headers.type();
    const uint8_t expected = type == "vids" ? KindVideo : type == "auds" ? KindAudio : KindText;
    if ((use.kinds & ~(expected | (type == "vids" ? KindPalette : 0))) != 0)
        return name + " holds " + type + " in the headers but other chunks in the media data";
    if (use.firstPayload == npos)
        return {};
    const uint64_t p = use.firstPayload;
    const uint64_t end = p + use.firstSize;
    const ByteView f = ByteView(headers.chunks).subspan(static_cast<size_t>(headers.strf));
    if (type == "vids") {
        const std::string codec = upperFourcc(headers.fourccOfCodec());
        const bool jpeg = readU8(b, p) == 0xFF && readU8(b, p + 1) == 0xD8;
        const bool startCode = readU8(b, p) == 0 && readU8(b, p + 1) == 0 &&
                               (readU8(b, p + 2) == 1 || (readU8(b, p + 2) == 0 && readU8(b, p + 3) == 1));
        if (oneOf(codec, {"MJPG", "JPEG", "AVRN", "DMB1", "AVDJ"})) {
            if (!jpeg)
                return name + " is " + codec + " video, but the recording's frames are not JPEG pictures";
            uint64_t width = 0;
            uint64_t height = 0;
            const uint64_t wantedWidth = readLe32(f, 4);
            const auto signedHeight = static_cast<int32_t>(readLe32(f, 8));
            const uint64_t wantedHeight = static_cast<uint64_t>(signedHeight < 0 ? -int64_t{signedHeight} : signedHeight);
            // Interlaced pictures are stored a field at a time, each of half the height.
            if (jpegSize(b, p, end, width, height) &&
                (width != wantedWidth || (height != wantedHeight && 2 * height != wantedHeight)))
                return name + " has pictures of " + std::to_string(wantedWidth) + "x" + std::to_string(wantedHeight) +
                       ", the recording's are " + std::to_string(width) + "x" + std::to_string(height);
        } else if (oneOf(codec, {"FMP4", "XVID", "DIVX", "DX50", "MP4V", "M4S2", "H264", "X264", "HEVC", "H265",
                                  "MPG1", "MPG2", "MPEG", "MP2V", "MPGV"})) {
            if (!startCode)
                return name + " is " + codec + " video, but the recording's frames do not begin with a start code";
        }
        return {};
    }
    if (type == "auds") {
        const uint16_t tag = readLe16(f, 0);
        const uint64_t rate = readLe32(f, 4);
        if (tag == 0x55 || tag == 0x50) {
            const uint64_t found = mpegAudioSampleRate(b, p);
            if (found == 0)
                return name + " is MPEG audio, but the recording's sound chunks do not begin with a frame";
            if (found != rate)
                return name + " has sound at " + std::to_string(rate) + " Hz, the recording's is at " +
                       std::to_string(found) + " Hz";
        } else if (tag == 0x2000) {
            if (readU8(b, p) != 0x0B || readU8(b, p + 1) != 0x77)
                return name + " is AC-3 audio, but the recording's sound chunks do not begin with a frame";
        } else if (tag == 1 || tag == 3 || tag == 6 || tag == 7 || tag == 0xFFFE) {
            const uint64_t align = readLe16(f, 12);
            if (align == 0 || use.sizeGcd % align != 0)
                return name + " has sound in blocks of " + std::to_string(align) +
                       " bytes, which the recording's sound chunks do not hold";
        }
    }
    return {};
}

// Why the stream headers cannot stand for the recording's streams; empty when they can.
std::string streamsMismatch(const std::vector<StreamHeaders>& streams, ByteView b, const MoviWalk& movi)
{
    if (streams.size() != movi.streamCount)
        return "it has " + std::to_string(streams.size()) + " stream(s), the recording " +
               std::to_string(movi.streamCount);
    for (uint64_t i = 0; i < streams.size(); ++i)
        if (std::string why = payloadMismatch(streams[i], b, movi.streams[i], i); !why.empty())
            return why;
    return {};
}

// The first chunk after "movi" is one an AVI keeps there.
bool moviListAt(ByteView b, uint64_t list)
{
    const uint64_t first = list + 12;
    if (!matchesAt(b, list, "LIST") || readLe32(b, list + 4) < 4 || !isFourcc(b, first) || !fits(b, first, 8))
        return false;
    const bool known = streamOf(b, first) != npos || matchesAt(b, first, "LIST") || matchesAt(b, first, "JUNK") ||
                       (matchesAt(b, first, "ix") && streamOf(b, first + 2) != npos);
    return known && readLe32(b, first + 4) <= b.size() - first - 8;
}

uint64_t findMoviList(ByteView b, uint64_t from)
{
    for (uint64_t at = findBytes(b, "movi", from + 8); at != npos; at = findBytes(b, "movi", at + 1))
        if (moviListAt(b, at - 8))
            return at - 8;
    return npos;
}

// The sample's main header and stream headers, and the chunks of its media data within the part
// read; false with `why` when it holds none.
bool readSampleHeaders(ByteView sample, ByteBuffer& avih, std::vector<StreamHeaders>& streams, MoviWalk& movi,
                       std::string& why)
{
    if (!matchesAt(sample, 0, "RIFF") || !matchesAt(sample, 8, "AVI ")) {
        why = "it is not an AVI file with its RIFF header";
        return false;
    }
    uint64_t hdrl = npos;
    for (uint64_t p = 12; fits(sample, p, 12) && p < kSampleHeadLimit;) {
        if (matchesAt(sample, p, "LIST") && matchesAt(sample, p + 8, "hdrl")) {
            hdrl = p;
            break;
        }
        const uint64_t size = readLe32(sample, p + 4);
        p += 8 + size + (size & 1);
    }
    if (hdrl == npos || !matchesAt(sample, hdrl + 12, "avih") || readLe32(sample, hdrl + 16) < kAvihSize ||
        !fits(sample, hdrl + 20, kAvihSize)) {
        why = "it holds no AVI main header (avih)";
        return false;
    }
    avih = sliceBytes(sample, hdrl + 20, kAvihSize);
    const uint64_t hdrlEnd = std::min<uint64_t>(hdrl + 8 + readLe32(sample, hdrl + 4), sample.size());
    streams = scanStreamHeaders(sample, hdrl + 12, hdrlEnd);
    if (streams.empty()) {
        why = "it holds no AVI stream headers (strl)";
        return false;
    }
    if (const uint64_t list = findMoviList(sample, hdrlEnd); list != npos)
        movi = walkMovi(sample, list);
    return true;
}

// The sample's media data holds the same kinds of chunks per stream as the recording's.
std::string chunkIdsMismatch(const MoviWalk& sample, const MoviWalk& recording)
{
    const auto main = [](uint8_t kinds) { return static_cast<uint8_t>(kinds & ~KindPalette); };
    for (uint64_t i = 0; i < kMostStreams; ++i) {
        const uint8_t a = main(sample.streams[i].kinds);
        const uint8_t b = main(recording.streams[i].kinds);
        if (a != 0 && b != 0 && a != b)
            return "its media data holds other chunks for stream " + std::to_string(i);
    }
    return {};
}

void putMax(ByteBuffer& bytes, uint64_t pos, uint64_t value)
{
    const uint64_t capped = std::min<uint64_t>(value, 0xFFFFFFFFull);
    if (readLe32(bytes, pos) < capped)
        putLe32(bytes, pos, static_cast<uint32_t>(capped));
}

uint32_t capped32(uint64_t value) { return static_cast<uint32_t>(std::min<uint64_t>(value, 0xFFFFFFFFull)); }

// The main header: the sample's, or one made from the stream headers; its counts and sizes from
// the media data.
ByteBuffer mainHeader(const ByteBuffer& sampleAvih, const std::vector<StreamHeaders>& streams, const MoviWalk& movi,
                      bool indexed)
{
    ByteBuffer avih = sampleAvih;
    uint64_t video = npos;
    for (uint64_t i = 0; i < streams.size() && video == npos; ++i)
        if (streams[i].type() == "vids")
            video = i;
    const uint64_t timing = video != npos ? video : 0;
    if (avih.empty()) {
        avih.assign(kAvihSize, 0);
        const uint64_t scale = streams[timing].strh(20);
        const uint64_t rate = streams[timing].strh(24);
        putLe32(avih, 0, capped32((scale * 1000000 + rate / 2) / rate));
        putLe32(avih, 12, streams.size() > 1 ? kAvifIsInterleaved : 0);
        if (video != npos) {
            const ByteView f = ByteView(streams[video].chunks).subspan(static_cast<size_t>(streams[video].strf));
            const auto height = static_cast<int32_t>(readLe32(f, 8));
            putLe32(avih, 32, readLe32(f, 4));
            putLe32(avih, 36, static_cast<uint32_t>(height < 0 ? -int64_t{height} : height));
        }
    }
    uint32_t flags = readLe32(avih, 12);
    flags = indexed ? (flags | kAvifHasIndex) : (flags & ~(kAvifHasIndex | kAvifMustUseIndex));
    putLe32(avih, 12, flags);
    putLe32(avih, 16, capped32(movi.streams[timing].chunks));
    putLe32(avih, 24, static_cast<uint32_t>(streams.size()));
    uint64_t largest = 0;
    for (const StreamUse& use : movi.streams)
        largest = std::max(largest, use.largest);
    putMax(avih, 28, largest);
    return avih;
}

// Each stream's length and buffer size follow the chunks the media data holds of it.
void setStreamCounts(std::vector<StreamHeaders>& streams, const MoviWalk& movi)
{
    for (uint64_t i = 0; i < streams.size(); ++i) {
        StreamHeaders& headers = streams[i];
        const StreamUse& use = movi.streams[i];
        const uint64_t sampleSize = headers.strh(44);
        const bool bytesCount = headers.type() == "auds" && sampleSize > 0;
        putLe32(headers.chunks, 8 + 32, capped32(bytesCount ? use.bytes / sampleSize : use.chunks));
        putMax(headers.chunks, 8 + 36, use.largest);
    }
}

void appendList(ByteBuffer& out, std::string_view type, const ByteBuffer& payload)
{
    appendString(out, "LIST");
    appendLe32(out, capped32(payload.size() + 4));
    appendString(out, type);
    appendBytes(out, payload);
}

// The idx1 entries that point at chunks kept, with their offsets for the movi list at `newMovi`.
// Offsets count from the "movi" type (as most writers do) or from the start of the file.
struct IndexPlan {
    bool kept = false;
    bool unchanged = false;
    uint64_t at = npos;
    uint64_t entries = 0;
    uint64_t dropped = 0;
    ByteBuffer rewritten;
};

IndexPlan planIndex(ByteView b, const MoviWalk& movi, uint64_t newMovi)
{
    IndexPlan plan;
    for (const uint64_t candidate : {movi.end, movi.declaredEnd + (movi.declaredEnd & 1)}) {
        if (matchesAt(b, candidate, "idx1") && fits(b, candidate, 8)) {
            plan.at = candidate;
            break;
        }
    }
    if (plan.at == npos)
        return plan;
    const uint64_t declared = readLe32(b, plan.at + 4);
    const uint64_t entries = std::min<uint64_t>(declared, b.size() - plan.at - 8) / 16;
    const uint64_t first = plan.at + 8;
    // Which base the offsets count from: the one that puts the first media chunk's entry on it.
    uint64_t base = npos;
    for (uint64_t i = 0; i < std::min<uint64_t>(entries, 16) && base == npos; ++i) {
        const uint64_t e = first + 16 * i;
        if (streamOf(b, e) == npos)
            continue;
        const uint64_t offset = readLe32(b, e + 8);
        for (const uint64_t candidate : {movi.list + 8, uint64_t{0}})
            if (base == npos && matchesAt(b, candidate + offset, bytesToString(b, e, 4)))
                base = candidate;
        if (base == npos)
            return plan; // an index that points nowhere is not kept
    }
    if (base == npos)
        return plan;
    const uint64_t firstChunk = movi.list + 12;
    // The chunk is written whole here, its size filled in once the entries kept are known.
    requireWorkingMemory(8 + 16 * entries);
    plan.rewritten.reserve(static_cast<size_t>(8 + 16 * entries));
    appendString(plan.rewritten, "idx1");
    appendLe32(plan.rewritten, 0);
    for (uint64_t i = 0; i < entries; ++i) {
        const uint64_t e = first + 16 * i;
        const uint64_t pos = base + readLe32(b, e + 8);
        if (pos < firstChunk || pos + 8 + readLe32(b, e + 12) > movi.end) {
            ++plan.dropped;
            continue;
        }
        const uint64_t offset = base == 0 ? pos - movi.list + newMovi : pos - base;
        if (offset > 0xFFFFFFFFull)
            return IndexPlan{};
        appendRange(plan.rewritten, b, e, 8);
        appendLe32(plan.rewritten, static_cast<uint32_t>(offset));
        appendRange(plan.rewritten, b, e + 12, 4);
        ++plan.entries;
    }
    putLe32(plan.rewritten, 4, capped32(16 * plan.entries));
    plan.kept = plan.entries > 0;
    plan.unchanged = plan.dropped == 0 && declared == 16 * entries && (base != 0 || newMovi == movi.list);
    if (plan.unchanged)
        plan.rewritten.clear();
    return plan;
}

AviPiece newBytes(ByteBuffer bytes) { return AviPiece{std::move(bytes), 0, 0}; }
AviPiece inputRange(uint64_t from, uint64_t to) { return AviPiece{{}, from, to - from}; }

// Lays out the file: the rebuilt head, the movi list (in its old place when there is room to pad
// up to it), the index and any OpenDML continuation that follows.
void layOut(AviHeadRebuild& plan, ByteView b, std::vector<StreamHeaders>& streams, const ByteBuffer& sampleAvih,
            const MoviWalk& movi)
{
    setStreamCounts(streams, movi);
    uint64_t hdrlSize = 4 + 8 + kAvihSize;
    for (const StreamHeaders& headers : streams)
        hdrlSize += 12 + headers.chunks.size();
    const uint64_t headSize = 12 + 8 + hdrlSize;
    // A movi list in its old place keeps an index with offsets from the file start right; there is
    // room when the head and a JUNK chunk's header fit before it.
    const bool inPlace = movi.list == headSize || (movi.list >= headSize + 8 && (movi.list - headSize) % 2 == 0);
    const uint64_t newMovi = inPlace ? movi.list : headSize;
    IndexPlan index = planIndex(b, movi, newMovi);

    ByteBuffer hdrl;
    appendString(hdrl, "avih");
    appendLe32(hdrl, static_cast<uint32_t>(kAvihSize));
    appendBytes(hdrl, mainHeader(sampleAvih, streams, movi, index.kept));
    for (const StreamHeaders& headers : streams)
        appendList(hdrl, "strl", headers.chunks);
    ByteBuffer head;
    appendString(head, "RIFF");
    appendLe32(head, 0);
    appendString(head, "AVI ");
    appendList(head, "hdrl", hdrl);
    plan.headSize = head.size();

    const uint64_t moviEnd = newMovi + movi.end - movi.list;
    const uint64_t indexSize = index.kept ? 8 + 16 * index.entries : 0;
    putLe32(head, 4, capped32(moviEnd + indexSize - 8));
    const bool padded = newMovi > head.size();
    if (padded) {
        const uint64_t junk = newMovi - head.size() - 8;
        appendString(head, "JUNK");
        appendLe32(head, capped32(junk));
    }
    const uint64_t junkFrom = head.size();
    plan.pieces.push_back(newBytes(std::move(head)));
    if (padded)
        plan.pieces.push_back(inputRange(junkFrom, newMovi)); // what was there is left in the JUNK chunk
    ByteBuffer moviHeader;
    appendString(moviHeader, "LIST");
    appendLe32(moviHeader, capped32(movi.end - movi.list - 8));
    appendString(moviHeader, "movi");
    plan.pieces.push_back(newBytes(std::move(moviHeader)));
    plan.pieces.push_back(inputRange(movi.list + 12, movi.end));
    uint64_t after = movi.end;
    if (index.kept) {
        if (index.unchanged) {
            plan.pieces.push_back(inputRange(index.at, index.at + indexSize));
        } else {
            plan.pieces.push_back(newBytes(std::move(index.rewritten)));
        }
        plan.indexDropped = index.dropped;
        after = index.at + 8 + readLe32(b, index.at + 4);
    }
    // An OpenDML recording goes on in further RIFF lists after the first: they are kept as they are.
    if (matchesAt(b, after, "RIFF") && matchesAt(b, after + 8, "AVIX"))
        plan.pieces.push_back(inputRange(after, b.size()));
}

} // namespace

uint64_t findHeadlessAviMovi(ByteView bytes)
{
    if (bytes.size() < 12 || matchesAt(bytes, 0, "RIFF"))
        return npos;
    return findMoviList(bytes, 0);
}

AviHeadRebuild planAviHeadRebuild(const RepairRequest& request, ByteView bytes, uint64_t movi)
{
    AviHeadRebuild plan;
    const MoviWalk walk = walkMovi(bytes, movi);
    if (walk.mediaChunks == 0) {
        plan.problem = "AVI RIFF header and stream headers (hdrl) are missing, and the movi list holds no media chunk";
        return plan;
    }
    // The stream headers the damage left, when they describe every stream of the media data.
    std::vector<StreamHeaders> own = scanStreamHeaders(bytes, 0, movi);
    if (!own.empty() && streamsMismatch(own, bytes, walk).empty()) {
        plan.streams = own.size();
        layOut(plan, bytes, own, {}, walk);
        return plan;
    }
    if (request.sample.path.empty()) {
        plan.problem = kNeedSample;
        return plan;
    }
    std::string error;
    const ByteBuffer sample = readFileHead(pathFromUtf8(request.sample.path), kSampleHeadLimit, &error);
    if (sample.empty()) {
        plan.problem = "the sample file could not be read" + (error.empty() ? std::string() : ": " + error);
        return plan;
    }
    ByteBuffer avih;
    std::vector<StreamHeaders> streams;
    MoviWalk sampleMovi;
    std::string why;
    if (readSampleHeaders(sample, avih, streams, sampleMovi, why)) {
        why = streamsMismatch(streams, bytes, walk);
        if (why.empty())
            why = chunkIdsMismatch(sampleMovi, walk);
    }
    if (!why.empty()) {
        plan.problem = "the sample file does not match this recording: " + why +
                       "; the AVI stream headers (hdrl) cannot be taken from it";
        return plan;
    }
    plan.fromSample = true;
    plan.streams = streams.size();
    layOut(plan, bytes, streams, avih, walk);
    return plan;
}

} // namespace data_repair
