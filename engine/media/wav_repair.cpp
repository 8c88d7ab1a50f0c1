// RIFF/WAVE: find the header anywhere, walk its chunks, and write a clean file with recomputed
// sizes ("fmt " first, "data" last). A missing format chunk can come from a sample recording.

#include <algorithm>
#include <string_view>

#include "data_repair/output_writer.h"
#include "media/audio_formats.h"
#include "media/container_support.h"

namespace data_repair {

namespace {

constexpr uint64_t kMaxChunkSize = 0xFFFFFFFFull;

// The failure of a file whose header and format chunk are gone but whose audio may be whole.
constexpr const char* kWavNeedsSample =
    "WAV header not found: the audio may survive, but its sample rate, channels and sample format are not known "
    "without it; a healthy sample recorded with the same settings is needed";

bool validChunkId(ByteView buffer, uint64_t pos)
{
    if (!fits(buffer, pos, 4))
        return false;
    for (uint64_t i = pos; i < pos + 4; ++i) {
        if (buffer[i] < 0x20 || buffer[i] > 0x7E)
            return false;
    }
    return true;
}

uint32_t cappedSize(uint64_t length) { return static_cast<uint32_t>(length > kMaxChunkSize ? kMaxChunkSize : length); }

void appendChunk(ByteBuffer& out, const std::string& id, ByteView source, uint64_t pos, uint64_t length)
{
    appendString(out, id);
    appendLe32(out, cappedSize(length));
    appendRange(out, source, pos, length);
    if ((length & 1) != 0)
        appendU8(out, 0);
}

// One chunk as the walk sees it: a view into the buffer, nothing copied.
struct ChunkView {
    uint64_t header = 0;   // position of the id
    std::string id;
    uint64_t declared = 0; // size field
    uint64_t length = 0;   // bytes kept: the declared size, cut to what exists or extended
    bool truncated = false;
    bool extended = false; // a streaming data size: the audio runs on to the end of the file
};

enum class WalkStop { End, InvalidMarker, Truncated, DataToEnd };

struct WalkEnd {
    WalkStop why = WalkStop::End;
    uint64_t at = 0; // the invalid marker's position, or where the kept audio ends
};

// Recorders that stream leave the data size at 0 (never filled in) or at 0xFFFFFFFF (unknown):
// the audio runs on to the end of the file. Any other size that fits the file is the size of the
// audio; bytes after it that are not a chunk (zero padding to a sector or block, junk) are not
// audio.
bool streamingDataSize(uint64_t declared) { return declared == 0 || declared == kMaxChunkSize; }

uint64_t blockAlignOf(ByteView fmt, uint64_t pos, uint64_t length)
{
    const uint64_t align = length >= 16 ? readLe16(fmt, pos + 12) : 0;
    return align == 0 ? 1 : align;
}

// Sample frames in `length` bytes of audio for the uncompressed formats (PCM, float, A-law, mu-law,
// directly or as the extensible format's sub-format); npos for others, whose frames are not
// whole blocks.
bool uncompressedFormat(ByteView fmt)
{
    uint16_t tag = fmt.size() >= 2 ? readLe16(fmt, 0) : 0;
    if (tag == 0xFFFE && fmt.size() >= 40)
        tag = readLe16(fmt, 24); // the sub-format GUID starts with the format tag
    return tag == 1 || tag == 3 || tag == 6 || tag == 7;
}

uint64_t uncompressedFrames(ByteView fmt, uint64_t length)
{
    if (!uncompressedFormat(fmt))
        return npos;
    return length / blockAlignOf(fmt, 0, fmt.size());
}

// Walks the chunks after "WAVE" (at r + 12), calling visit for each; stops at an invalid marker,
// after a chunk that overruns the file, or after a data chunk that runs to the end.
// fallbackAlign rounds extended audio when no format chunk came before it.
template <typename Visit>
WalkEnd walkWavChunks(ByteView buffer, uint64_t r, uint64_t fallbackAlign, Visit&& visit)
{
    uint64_t p = r + 12;
    if (!fits(buffer, r, 20))
        return {WalkStop::End, p};
    uint64_t align = 0;
    while (fits(buffer, p, 8)) {
        if (!validChunkId(buffer, p))
            return {WalkStop::InvalidMarker, p};
        ChunkView chunk;
        chunk.header = p;
        chunk.id = bytesToString(buffer, p, 4);
        chunk.declared = readLe32(buffer, p + 4);
        const uint64_t available = buffer.size() - (p + 8);
        chunk.length = chunk.declared < available ? chunk.declared : available;
        chunk.truncated = chunk.declared > available;
        const uint64_t next = p + 8 + chunk.declared + (chunk.declared & 1);
        if (chunk.id == "fmt ")
            align = blockAlignOf(buffer, p + 8, chunk.length);
        if (chunk.id == "data" && !chunk.truncated && streamingDataSize(chunk.declared)) {
            const uint64_t unit = align != 0 ? align : fallbackAlign;
            const uint64_t toEnd = available / unit * unit;
            if (toEnd > chunk.declared) {
                chunk.length = toEnd;
                chunk.extended = true;
                visit(chunk);
                return {WalkStop::DataToEnd, p + 8 + toEnd};
            }
        }
        visit(chunk);
        if (chunk.truncated)
            return {WalkStop::Truncated, p};
        p = next;
    }
    return {WalkStop::End, p};
}

// Signed little-endian integer of 2 to 4 bytes at pos.
int64_t signedSample(ByteView buffer, uint64_t pos, uint64_t width)
{
    uint64_t value = 0;
    for (uint64_t i = 0; i < width; ++i)
        value |= uint64_t{buffer[pos + i]} << (8 * i);
    const uint64_t sign = uint64_t{1} << (8 * width - 1);
    return static_cast<int64_t>(value ^ sign) - static_cast<int64_t>(sign);
}

// Where sample frames begin, as an offset modulo the block size, for audio whose header is gone:
// read at the right offset consecutive samples of one channel change little, read at a wrong one
// they jump about. Formats of one byte per sample have no wrong offset inside a sample.
uint64_t smoothestPhase(ByteView buffer, uint64_t from, ByteView fmt, uint64_t sampleDataAt)
{
    const uint64_t align = blockAlignOf(fmt, 0, fmt.size());
    const uint64_t width = (uint64_t{readLe16(fmt, 14)} + 7) / 8;
    // A block wider than any real frame (32 channels of 64-bit samples) comes from a damaged or
    // unrelated header: searching its phases would take time without telling anything.
    constexpr uint64_t kWidestFrame = 256;
    if (width < 2 || width > 4 || align % width != 0 || align > kWidestFrame)
        return from % align;
    constexpr uint64_t kWindow = 64 * 1024;
    const uint64_t end = std::min<uint64_t>(buffer.size(), from + kWindow);
    uint64_t best = from % align;
    uint64_t bestRoughness = npos;
    for (uint64_t phase = 0; phase < align; ++phase) {
        uint64_t q = from + (phase + align - from % align) % align;
        uint64_t roughness = 0;
        for (; q + 2 * align <= end; q += align) {
            for (uint64_t c = 0; c < align; c += width) {
                const int64_t change = signedSample(buffer, q + align + c, width) - signedSample(buffer, q + c, width);
                roughness += static_cast<uint64_t>(change < 0 ? -change : change);
            }
        }
        if (roughness < bestRoughness) {
            bestRoughness = roughness;
            best = phase;
        }
    }
    // Which channel comes first the samples cannot tell: where the sample's audio begins (the
    // same recorder writes the same header), else the offsets of the usual headers (44 bytes, or
    // 78 with the encoder's name) decide among the offsets that read whole samples.
    for (const uint64_t usual : {sampleDataAt, uint64_t{44}, uint64_t{78}}) {
        if (usual != npos && usual % width == best % width)
            return usual % align;
    }
    return best;
}

// The audio of a file whose header is gone: after a "data" chunk header the damage left, or
// from the first byte the damage did not zero, in whole sample frames.
struct HeaderlessData {
    uint64_t start = npos;
    uint64_t length = 0;
};

// The chunks recorders write in front of the audio, which a damaged header can leave whole.
constexpr std::string_view kLeadingChunks[] = {"fmt ", "fact", "LIST", "JUNK", "junk", "PAD ", "bext", "iXML", "PEAK",
                                               "cue ", "smpl", "inst", "cart", "acid", "ds64", "id3 ", "ID3 ", "DISP"};

bool knownLeadingChunk(ByteView buffer, uint64_t pos)
{
    for (const std::string_view id : kLeadingChunks)
        if (matchesAt(buffer, pos, id))
            return true;
    return false;
}

// A chunk id WAV files hold; four printable bytes read from damaged data are no chunk's name.
bool knownChunkId(std::string_view id)
{
    for (const std::string_view known : {"data", "note", "labl", "ltxt", "plst", "axml", "umid", "chna", "FLLR"})
        if (id == known)
            return true;
    return std::find(std::begin(kLeadingChunks), std::end(kLeadingChunks), id) != std::end(kLeadingChunks);
}

// Where the audio begins when the damage left whole chunks at `first` (the first byte it did not
// zero): past those chunks and the data chunk header after them, whose id was zeroed or whose
// size was not trusted. npos when no whole chunk is there, or something else follows them.
uint64_t audioAfterSurvivingChunks(ByteView buffer, uint64_t first)
{
    constexpr int kMostChunks = 64;
    uint64_t p = first;
    int stepped = 0;
    while (stepped < kMostChunks && fits(buffer, p, 8) && knownLeadingChunk(buffer, p)) {
        const uint64_t size = readLe32(buffer, p + 4);
        if (!fits(buffer, p + 8, size + (size & 1)))
            return npos; // a size that overruns the file is no chunk the recorder wrote
        p += 8 + size + (size & 1);
        ++stepped;
    }
    if (stepped == 0 || !fits(buffer, p, 9))
        return npos;
    const bool idZeroed = readLe32(buffer, p) == 0;
    return idZeroed || matchesAt(buffer, p, "data") ? p + 8 : npos;
}

HeaderlessData headerlessWavData(ByteView buffer, ByteView fmt, uint64_t sampleDataAt)
{
    const uint64_t align = blockAlignOf(fmt, 0, fmt.size());
    constexpr uint64_t kHeaderReach = 64 * 1024;
    for (uint64_t p = findBytes(buffer, "data", 0); p != npos && p < kHeaderReach; p = findBytes(buffer, "data", p + 1)) {
        if (!fits(buffer, p, 8))
            break;
        const uint64_t declared = readLe32(buffer, p + 4);
        const uint64_t available = buffer.size() - p - 8;
        // A size that fits what follows (or the streaming sizes) marks a chunk, not audio.
        if (declared != 0 && declared != kMaxChunkSize && (declared > available || declared < available / 2))
            continue;
        const uint64_t length = streamingDataSize(declared) ? available : declared;
        return {p + 8, length - length % align};
    }
    const auto nonZero = std::find_if(buffer.begin(), buffer.end(), [](uint8_t byte) { return byte != 0; });
    if (nonZero == buffer.end())
        return {};
    const auto first = static_cast<uint64_t>(nonZero - buffer.begin());
    // A format chunk (or any other) the damage left is not audio: the audio follows it.
    if (const uint64_t after = audioAfterSurvivingChunks(buffer, first); after != npos) {
        const uint64_t length = buffer.size() - after;
        return {after, length - length % align};
    }
    const uint64_t phase = smoothestPhase(buffer, first, fmt, sampleDataAt);
    const uint64_t start = first + (phase + align - first % align) % align;
    if (start >= buffer.size())
        return {};
    const uint64_t length = buffer.size() - start;
    return {start, length - length % align};
}

// A format chunk the damage left near the start of a file whose RIFF/WAVE header is gone: its
// fields agree with each other the way a recorder writes them.
bool survivingWavFmt(ByteView buffer, WavChunk& fmt)
{
    constexpr uint64_t kHeaderReach = 64 * 1024;
    for (uint64_t p = findBytes(buffer, "fmt ", 0); p != npos && p < kHeaderReach; p = findBytes(buffer, "fmt ", p + 1)) {
        const uint64_t size = readLe32(buffer, p + 4);
        if (size < 16 || size > 64 || !fits(buffer, p + 8, size))
            continue;
        const uint64_t channels = readLe16(buffer, p + 10);
        const uint64_t rate = readLe32(buffer, p + 12);
        const uint64_t byteRate = readLe32(buffer, p + 16);
        const uint64_t align = readLe16(buffer, p + 20);
        const uint64_t bits = readLe16(buffer, p + 22);
        if (channels == 0 || channels > 32 || rate < 1000 || rate > 1000000 || align == 0 || bits == 0 ||
            bits > 64 || byteRate != rate * align)
            continue;
        const ByteBuffer data = sliceBytes(buffer, p + 8, size);
        if (uncompressedFormat(data) && align != channels * ((bits + 7) / 8))
            continue; // a block of uncompressed audio holds one sample per channel, no more
        fmt.id = "fmt ";
        fmt.data = data;
        return true;
    }
    return false;
}

// A file with no RIFF/WAVE header left: the format chunk (one the damage left, else the
// sample's) and where the audio lies.
bool headerlessWav(const RepairRequest& request, ByteView buffer, WavChunk& fmt, HeaderlessData& data,
                   bool* borrowed = nullptr)
{
    if (survivingWavFmt(buffer, fmt)) {
        data = headerlessWavData(buffer, fmt.data, npos);
        if (borrowed != nullptr)
            *borrowed = false;
        return data.start != npos && data.length > 0;
    }
    if (borrowed != nullptr)
        *borrowed = true;
    if (request.sample.path.empty())
        return false;
    const InputFile sample = readAudioSample(request);
    if (!extractWavFmt(sample.bytes(), fmt) || sample.changedWhileOpen())
        return false;
    uint64_t sampleDataAt = npos;
    const ByteView sampleBytes = sample.bytes();
    if (const uint64_t r = findRiffWave(sampleBytes); r != npos) {
        walkWavChunks(sampleBytes, r, 1, [&](const ChunkView& chunk) {
            if (chunk.id == "data" && sampleDataAt == npos)
                sampleDataAt = chunk.header + 8 - r;
        });
    }
    data = headerlessWavData(buffer, fmt.data, sampleDataAt);
    return data.start != npos && data.length > 0;
}

} // namespace

uint64_t findRiffWave(ByteView buffer)
{
    // A header whose "RIFF" lost a byte at the very start: the form type and a chunk after it say
    // it is the file's header, which the repair writes anew.
    if (!matchesAt(buffer, 0, "RIFF") &&
        damagedMagicAtStart(buffer, "RIFF", [&] { return matchesAt(buffer, 8, "WAVE") && validChunkId(buffer, 12); }))
        return 0;
    for (uint64_t p = findBytes(buffer, "RIFF", 0); p != npos; p = findBytes(buffer, "RIFF", p + 1)) {
        if (matchesAt(buffer, p + 8, "WAVE"))
            return p;
    }
    return npos;
}

bool extractWavFmt(ByteView buffer, WavChunk& out)
{
    const uint64_t r = findRiffWave(buffer);
    if (r == npos)
        return false;
    for (uint64_t p = r + 12; fits(buffer, p, 8);) {
        if (!validChunkId(buffer, p))
            return false;
        const uint64_t size = readLe32(buffer, p + 4);
        if (!fits(buffer, p + 8, size))
            return false;
        if (matchesAt(buffer, p, "fmt ") && size >= 16) {
            out.id = "fmt ";
            out.data = sliceBytes(buffer, p + 8, size);
            out.truncated = false;
            return true;
        }
        p += 8 + size + (size & 1);
    }
    return false;
}

void writeWavChunk(ByteBuffer& out, const WavChunk& chunk)
{
    appendChunk(out, chunk.id, chunk.data, 0, chunk.data.size());
}

RepairResult analyzeWav(const RepairRequest& request, ByteView buffer)
{
    RepairResult result = prepareAudioResult(request, buffer);
    result.format = "wav";
    const uint64_t r = findRiffWave(buffer);
    if (r == npos) {
        WavChunk fmt;
        HeaderlessData data;
        if (headerlessWav(request, buffer, fmt, data)) {
            result.addFinding(HeaderMissing, Warning,
                              "RIFF/WAVE header was not found; it can be rebuilt from the audio's format chunk", 0,
                              data.start, true, 0.8);
            result.confidence = 0.6;
            return result;
        }
        // The audio may well be there: a normal recording of the same format can tell how to read it.
        result.addFinding(MetadataMissing, Error,
                          "WAV header is missing; a normal WAV sample recorded with the same sample rate, channels "
                          "and sample format is needed to rebuild it",
                          0, 0, false, 0.9);
        result.sampleRequired = true;
    }
    if (!reportAudioStart(result, r,
                          {"RIFF/WAVE header was not found", 0.98, kAudioWavHeaderNotFound, "WAV header not found",
                           "garbage bytes before RIFF/WAVE header"})) {
        // Not "no recoverable data": the verdict names the one road that mends it.
        if (result.sampleRequired)
            result.setStatus(RepairStatus::failure(kAudioWavHeaderNotFound, kWavNeedsSample));
        return result;
    }
    if (!matchesAt(buffer, r, "RIFF"))
        result.addFinding(HeaderDamaged, Warning, "damaged RIFF marker of the WAV header can be restored", 0, 4, true,
                          0.9);
    const uint64_t fromHeader = buffer.size() - r;
    const uint64_t expected = fromHeader <= 8 ? 0 : std::min<uint64_t>(fromHeader - 8, kMaxChunkSize);
    if (readLe32(buffer, r + 4) != expected)
        result.addFinding(IndexDamaged, Warning, "RIFF size does not match available file bytes", r + 4, 4, true, 0.9);

    bool fmtSeen = false;
    bool dataSeen = false;
    uint64_t dataEnd = npos; // where a data chunk kept as declared ends, its pad byte included
    const WalkEnd end = walkWavChunks(buffer, r, 1, [&](const ChunkView& chunk) {
        dataEnd = npos;
        if (chunk.truncated) {
            result.addFinding(Truncated, Warning,
                              messageNaming("WAV chunk size overruns file and can be clamped", chunk.id,
                                            knownChunkId(chunk.id)),
                              chunk.header, chunk.declared, true, 0.9);
            if (chunk.id == "data" && chunk.header + 8 < buffer.size())
                dataSeen = true;
            return;
        }
        if (chunk.extended)
            result.addFinding(IndexDamaged, Warning,
                              "WAV data chunk size is stale; the audio to the end of the file can be kept",
                              chunk.header + 4, 4, true, 0.9);
        fmtSeen = fmtSeen || chunk.id == "fmt ";
        dataSeen = dataSeen || chunk.id == "data";
        if (chunk.id == "data" && !chunk.extended)
            dataEnd = chunk.header + 8 + chunk.declared + (chunk.declared & 1);
    });
    if (end.why == WalkStop::InvalidMarker && end.at == dataEnd) {
        // Zero padding up to a sector or block, or junk: the audio ends where its size says.
        const uint64_t length = buffer.size() - end.at;
        constexpr uint64_t kLongestPadding = uint64_t{16} << 20;
        const bool zeros = length <= kLongestPadding &&
                           std::all_of(buffer.begin() + static_cast<std::ptrdiff_t>(end.at), buffer.end(),
                                       [](uint8_t byte) { return byte == 0; });
        if (zeros)
            result.addFinding(StructureInvalid, Info,
                              "zero padding after the WAV data chunk is not audio and is left out", end.at, length,
                              true, 0.9);
        else
            result.addFinding(StructureInvalid, Warning,
                              "bytes after the WAV data chunk are not a chunk and are left out", end.at, length, true,
                              0.82);
    } else if (end.why == WalkStop::InvalidMarker) {
        result.addFinding(StructureInvalid, Warning, "invalid WAV chunk marker", end.at, 4, true, 0.82);
    }
    if (!fmtSeen)
        result.addFinding(MetadataMissing, Warning, "WAV fmt chunk is missing and can be borrowed from a sample file", 0,
                          0, !request.sample.path.empty(), 0.9);
    if (!dataSeen) {
        result.addFinding(ScanDataMissing, Error, "WAV data chunk was not found", 0, 0, false, 0.96);
        result.setStatus(RepairStatus::failure(kAudioWavDataNotFound, "WAV data chunk not found"));
        return result;
    }
    result.confidence = result.findings.empty() ? 1.0 : 0.84;
    return result;
}

namespace {

// A canonical header (the sample's format chunk, then the data chunk) in front of the audio.
RepairResult repairHeaderlessWav(RepairResult& result, const RepairRequest& request, ByteView buffer)
{
    WavChunk fmt;
    HeaderlessData data;
    bool borrowed = false;
    if (!headerlessWav(request, buffer, fmt, data, &borrowed)) {
        result.setStatus(RepairStatus::failure(kAudioWavChunksMissing, "WAV repair requires fmt and data chunks"));
        return result;
    }
    ByteBuffer head;
    appendString(head, "RIFF");
    appendLe32(head, 0);
    appendString(head, "WAVE");
    writeWavChunk(head, fmt);
    appendString(head, "data");
    appendLe32(head, cappedSize(data.length));
    putLe32(head, 4, cappedSize(head.size() - 8 + data.length + (data.length & 1)));
    OutputPieces out(buffer);
    out.append(std::move(head));
    out.appendInput(data.start, data.length);
    if ((data.length & 1) != 0)
        out.append(ByteBuffer{0});
    if (borrowed) {
        result.usedReference = true;
        result.addAction("borrow-wav-fmt", "borrowed WAV fmt chunk from sample audio", fmt.data.size());
    }
    result.addAction("rebuild-wav-header", "rebuilt the lost RIFF/WAVE header in front of the audio", data.start);
    result.addAction("rewrite-wav-riff", "rewrote RIFF and WAV chunk sizes", out.size());
    if (const uint64_t tail = buffer.size() - data.start - data.length; tail > 0)
        result.addAction("drop-invalid-wav-tail", "removed invalid or truncated WAV chunk tail", tail);
    if (writeRepairedOutput(result, request, out, "wav", "repaired-audio", kAudioWavWrite))
        result.setStatus(RepairStatus::success());
    return result;
}

} // namespace

RepairResult repairWav(const RepairRequest& request, ByteView buffer)
{
    RepairResult result = analyzeWav(request, buffer);
    if (!audioRepairShouldWrite(result, request))
        return result;
    const uint64_t r = findRiffWave(buffer);
    if (r == npos)
        return repairHeaderlessWav(result, request, buffer);

    // The last usable format chunk of the file, or one from the sample.
    WavChunk fmt;
    walkWavChunks(buffer, r, 1, [&](const ChunkView& chunk) {
        if (chunk.id == "fmt " && chunk.length >= 16) {
            fmt.id = chunk.id;
            fmt.data = sliceBytes(buffer, chunk.header + 8, chunk.length);
        }
    });
    if (fmt.data.empty() && !request.sample.path.empty()) {
        const InputFile sample = readAudioSample(request);
        if (extractWavFmt(sample.bytes(), fmt) && sample.changedWhileOpen()) {
            fmt = WavChunk{}; // read from a sample being rewritten: not to be trusted
        } else if (!fmt.data.empty()) {
            result.usedReference = true;
            result.addAction("borrow-wav-fmt", "borrowed WAV fmt chunk from sample audio", fmt.data.size());
        }
    }

    bool haveData = false;
    ChunkView data;
    std::vector<ChunkView> others;
    uint64_t truncatedBytes = 0;
    uint64_t extendedBytes = 0;
    const WalkEnd end =
        walkWavChunks(buffer, r, blockAlignOf(fmt.data, 0, fmt.data.size()), [&](const ChunkView& chunk) {
            if (chunk.truncated)
                truncatedBytes += chunk.declared - chunk.length;
            if (chunk.id == "data") {
                data = chunk;
                haveData = true;
            } else if (chunk.id != "RIFF" && chunk.id != "fmt ") {
                others.push_back(chunk);
            }
        });
    if (fmt.data.empty() || !haveData) {
        result.setStatus(RepairStatus::failure(kAudioWavChunksMissing, "WAV repair requires fmt and data chunks"));
        return result;
    }
    // Players read whole sample frames: the bytes of a frame cut short are dropped with the tail.
    const uint64_t partialFrame = data.length % blockAlignOf(fmt.data, 0, fmt.data.size());
    data.length -= partialFrame;
    if (data.extended && data.length > data.declared)
        extendedBytes = data.length - data.declared;
    // A data chunk cut short still says how long the recording was.
    if (const uint64_t byteRate = fmt.data.size() >= 16 ? readLe32(fmt.data, 8) : 0; data.truncated && byteRate > 0)
        noteShorterThanIndexed(result, static_cast<double>(data.declared) / static_cast<double>(byteRate),
                               static_cast<double>(data.length) / static_cast<double>(byteRate));
    uint64_t tailBytes = 0;
    // Bytes the walk could not take as a chunk: an invalid marker and what follows it, the stray
    // end of extended audio, or a chunk header cut short by the end of the file.
    if (end.why != WalkStop::Truncated && end.at < buffer.size())
        tailBytes = buffer.size() - end.at;

    // The new headers are written here; chunk payloads are stretches of the input. The RIFF size
    // is known before anything is laid out.
    const auto kept = [&](const ChunkView& chunk) {
        const uint64_t pos = chunk.header + 8;
        return pos < buffer.size() ? std::min<uint64_t>(chunk.length, buffer.size() - pos) : 0;
    };
    ByteBuffer head;
    appendString(head, "RIFF");
    appendLe32(head, 0);
    appendString(head, "WAVE");
    writeWavChunk(head, fmt);
    uint64_t total = head.size() + 8 + kept(data) + (data.length & 1);
    for (const ChunkView& chunk : others)
        total += 8 + kept(chunk) + (chunk.length & 1);
    putLe32(head, 4, cappedSize(total - 8));
    OutputPieces out(buffer);
    // The fact chunk counts the frames of the audio: it follows the audio kept.
    const uint64_t frames = uncompressedFrames(fmt.data, data.length);
    uint64_t factSet = npos;
    others.push_back(data);
    for (const ChunkView& chunk : others) {
        appendString(head, chunk.id);
        appendLe32(head, cappedSize(chunk.length));
        if (chunk.id == "fact" && chunk.length >= 4 && frames != npos && frames <= kMaxChunkSize &&
            readLe32(buffer, chunk.header + 8) != frames) {
            appendLe32(head, static_cast<uint32_t>(frames));
            appendRange(head, buffer, chunk.header + 12, chunk.length - 4);
            if ((chunk.length & 1) != 0)
                appendU8(head, 0);
            factSet = frames;
            continue;
        }
        out.append(std::move(head));
        head.clear();
        out.appendInput(chunk.header + 8, chunk.length);
        if ((chunk.length & 1) != 0)
            appendU8(head, 0);
    }
    out.append(std::move(head));

    if (r > 0)
        result.addAction("trim-wav-prefix", "removed bytes before RIFF/WAVE header", r);
    if (!matchesAt(buffer, r, "RIFF"))
        result.addAction("restore-wav-riff-marker", "restored the RIFF marker of the WAV header", 4);
    if (extendedBytes > 0)
        result.addAction("clamp-wav-data", "kept the WAV audio after the stale data chunk size", extendedBytes);
    result.addAction("rewrite-wav-riff", "rewrote RIFF and WAV chunk sizes", out.size());
    if (factSet != npos)
        result.addAction("set-wav-fact-frames", "set the fact chunk's frame count to the audio kept", factSet);
    if (truncatedBytes + tailBytes + partialFrame > 0)
        result.addAction("drop-invalid-wav-tail", "removed invalid or truncated WAV chunk tail",
                         truncatedBytes + tailBytes + partialFrame);
    if (writeRepairedOutput(result, request, out, "wav", "repaired-audio", kAudioWavWrite))
        result.setStatus(RepairStatus::success());
    return result;
}

} // namespace data_repair
