/*
 * Holds the helpers the photo format workers share and picks which worker handles an input. Each
 * entry of the format table carries a start-signature test, an optional search further in, the
 * extension used when the content chose it, the analyze and repair calls, and an optional
 * end-of-user-file finder. An ordered rule list is matched against the lowercased extension and
 * the buffer, and the first hit wins. Both public entry points go through runEntry and then run,
 * which narrows the buffer with the chosen format's end finder before calling its worker.
 */
#include "photo/photo_repairer.h"

#include <array>
#include <cstring>

#include "core/result_start.h"
#include "data_repair/checkpoint.h"
#include "data_repair/detection.h"
#include "data_repair/dispatch_preamble.h"
#include "data_repair/file_access.h"
#include "data_repair/format_rules.h"
#include "data_repair/output_writer.h"
#include "photo/photo_formats.h"

namespace data_repair {

RepairResult beginPhotoResult(const RepairRequest& request, ByteView buffer)
{
    return beginResult(request, Photo, buffer);
}

bool isJpegExtension(const std::string& lowerExt) { return isListed(extensions::kJpeg, lowerExt); }

bool isRawTiffExtension(const std::string& e) { return isListed(extensions::kTiffRaw, e); }

namespace {

template <typename Output>
void writePhotoOutputOf(RepairResult& result, const RepairRequest& request, const Output& bytes,
                        const std::string& extension, int32_t writeCode)
{
    const bool untouched = result.actions.empty();
    if (writeRepairedOutput(result, request, bytes, extension, "repaired-photo", writeCode)) {
        // PNG gets its own pair of confidences; the others share 0.96 / 0.82.
        if (extension == "png")
            result.confidence = untouched ? 0.96 : 0.8;
        else if (extension == "jpg")
            result.confidence = untouched ? 0.95 : 0.82;
        else
            result.confidence = untouched ? 0.96 : 0.82;
    }
}

} // namespace

void writePhotoOutput(RepairResult& result, const RepairRequest& request, ByteView bytes,
                      const std::string& extension, int32_t writeCode)
{
    writePhotoOutputOf(result, request, bytes, extension, writeCode);
}

void writePhotoOutput(RepairResult& result, const RepairRequest& request, const OutputPieces& pieces,
                      const std::string& extension, int32_t writeCode)
{
    writePhotoOutputOf(result, request, pieces, extension, writeCode);
}

// The surviving data supports inputSize * 1024 filled bytes, saturating at UINT64_MAX when that
// overflows. The picture must also fit in 512 MiB at 4 bytes a pixel. Example: a 10,000-byte input
// allows 10,240,000 filled bytes, and a 4000x3000 picture is 48,000,000 bytes, within 536,870,912.
bool fillJustified(uint64_t inputSize, uint64_t filledBytes, uint64_t pixels)
{
    uint64_t supported = 0, picture = 0;
    if (!checkedMul(inputSize, kFillPerInputByte, supported))
        supported = UINT64_MAX;
    return filledBytes <= supported && checkedMul(pixels, 4, picture) && picture <= kFillPictureLimit;
}

std::string fillRefusal(const std::string& format, uint64_t filledBytes, uint64_t inputSize)
{
    return format + " picture is mostly missing: " + std::to_string(filledBytes) +
           " bytes would have to be filled from a file of " + std::to_string(inputSize) +
           " bytes, more than the data that survived can stand for";
}

// memchr looks for the first byte only over n - 1 - i bytes, so p + 1 is always inside the buffer.
// On a mismatch the search resumes just past p. Example: in FF FF D8, searching for FF D8 first
// hits 0 (followed by FF), then 1, which is returned. A start at or past n - 1 yields npos.
uint64_t findPair(ByteView buffer, uint8_t a, uint8_t b, uint64_t start)
{
    const uint64_t n = buffer.size();
    if (n < 2)
        return npos;
    for (uint64_t i = start; i + 1 < n;) {
        checkpoint(i, n);
        const void* hit = std::memchr(buffer.data() + i, a, n - 1 - i);
        if (hit == nullptr)
            return npos;
        const uint64_t p = static_cast<uint64_t>(static_cast<const uint8_t*>(hit) - buffer.data());
        if (buffer[p + 1] == b)
            return p;
        i = p + 1;
    }
    return npos;
}

// `end` is clamped to the buffer. A range too short to hold a pair gives npos.
uint64_t rfindPair(ByteView buffer, uint8_t a, uint8_t b, uint64_t from, uint64_t end)
{
    if (end > buffer.size())
        end = buffer.size();
    if (end < 2 || from >= end - 1)
        return npos;
    // The post-decrement makes end - 2 the first position tested, which keeps p + 1 below end.
    // Example: from 0 and end 3 tests p = 1, then p = 0.
    for (uint64_t p = end - 1; p-- > from;) {
        checkpointStep(end - p, end);
        if (buffer[p] == a && buffer[p + 1] == b)
            return p;
    }
    return npos;
}

// Without a sample path the result has given false, no bytes and no error. With a path, an empty
// read that reported nothing gets its own text, so empty bytes always come with a message for the
// user.
SampleFile readSample(const RepairRequest& request)
{
    SampleFile sample;
    if (request.sample.path.empty())
        return sample;
    sample.given = true;
    // Only the sample's header is borrowed: a large sample is read as far as the limit.
    sample.bytes = readFileHead(pathFromUtf8(request.sample.path), kPhotoSampleHeadLimit, &sample.error);
    if (sample.bytes.empty() && sample.error.empty())
        sample.error = "sample file is empty";
    return sample;
}

namespace {

// Refuses ZIP-style PK signatures, PDF, a box-based file with "ftyp" at offset 4, and RIFF. The
// last two need more than 11 bytes.
bool isOtherContainer(ByteView b)
{
    const uint64_t n = b.size();
    if (n >= 4 && b[0] == 'P' && b[1] == 'K' && (b[2] == 3 || b[2] == 5 || b[2] == 7) &&
        (b[3] == 4 || b[3] == 6 || b[3] == 8))
        return true;
    if (n >= 5 && matchesAt(b, 0, "%PDF-"))
        return true;
    return n > 11 && (matchesAt(b, 4, "ftyp") || matchesAt(b, 0, "RIFF"));
}

// A BMP file header followed by a known info-header size and a pixel offset inside the file.
bool plausibleBmpStart(ByteView b)
{
    // 26 bytes covers the file header and the info-header size field. The pixel data must start
    // after both headers and inside the file; for example, a 40-byte info header needs an offset
    // of at least 54.
    if (b.size() < 26 || !matchesAt(b, 0, "BM"))
        return false;
    const uint32_t offset = readLe32(b, 10);
    const uint32_t info = readLe32(b, 14);
    const bool knownInfo = info == 12 || info == 40 || info == 52 || info == 56 || info == 64 || info == 108 ||
                           info == 124;
    return knownInfo && offset >= 14 + info && offset <= b.size();
}

// Matches the little-endian and big-endian classic TIFF headers at offset 0, or a BigTIFF header.
bool tiffAtStart(ByteView b)
{
    return matchesAt(b, 0, ByteBuffer{0x49, 0x49, 0x2A, 0x00}) || matchesAt(b, 0, ByteBuffer{0x4D, 0x4D, 0x00, 0x2A}) ||
           hasBigTiffHeader(b);
}

// At the start, SOI must be followed by another marker's FF. The search further in looks only for
// the two SOI bytes.
bool jpegAtStart(ByteView b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }
uint64_t findJpegSoi(ByteView b) { return findPair(b, 0xFF, 0xD8); }

// Builds the failure every refusal shares: one UnsupportedFormat error finding and status
// kPhotoNotPhoto.
RepairResult refuse(const RepairRequest& request, ByteView buffer, const char* message,
                    const char* findingText)
{
    RepairResult result = beginPhotoResult(request, buffer);
    result.addFinding(UnsupportedFormat, Error, findingText, 0, 0, false, 1.0);
    result.setStatus(RepairStatus::failure(kPhotoNotPhoto, message));
    return result;
}

// These wrappers fit each worker to PhotoCall. Only TIFF/RAW uses the extension, and repairTiffRaw
// already has the signature.
RepairResult analyzeJpegAs(const RepairRequest& r, ByteView b, const std::string&)
{
    return analyzeJpeg(r, b);
}
RepairResult repairJpegAs(const RepairRequest& r, ByteView b, const std::string&) { return repairJpeg(r, b); }
RepairResult analyzePngAs(const RepairRequest& r, ByteView b, const std::string&) { return analyzePng(r, b); }
RepairResult repairPngAs(const RepairRequest& r, ByteView b, const std::string&) { return repairPng(r, b); }
RepairResult analyzeGifAs(const RepairRequest& r, ByteView b, const std::string&) { return analyzeGif(r, b); }
RepairResult repairGifAs(const RepairRequest& r, ByteView b, const std::string&) { return repairGif(r, b); }
RepairResult analyzeBmpAs(const RepairRequest& r, ByteView b, const std::string&) { return analyzeBmp(r, b); }
RepairResult repairBmpAs(const RepairRequest& r, ByteView b, const std::string&) { return repairBmp(r, b); }
RepairResult analyzeTiffRawAs(const RepairRequest& r, ByteView b, const std::string& ext)
{
    return analyzeTiffRaw(r, b, ext);
}

// The same refusal serves both analyze and repair for containers that are not photos.
RepairResult refuseOtherContainer(const RepairRequest& request, ByteView buffer, const std::string&)
{
    return refuse(request, buffer, "input content is not a photo container",
                  "file extension suggests a photo, but the file signature belongs to another container format");
}

using namespace extensions;

constexpr std::array<ExtensionList, 1> kJpegNames{kJpeg};
constexpr std::array<ExtensionList, 1> kPngNames{kPng};
constexpr std::array<ExtensionList, 1> kGifNames{kGif};
constexpr std::array<ExtensionList, 1> kBmpNames{kBmp};
constexpr std::array<ExtensionList, 1> kTiffRawNames{kTiffRaw};

// The pointers below index this array by position, so entries must keep their order. The refusal
// entry has no extensions, search or end finder, and tiff-raw has no search.
constexpr std::array<PhotoFormat, 6> kFormats{{
    {"jpeg", kJpegNames, jpegAtStart, findJpegSoi, "jpg", analyzeJpegAs, repairJpegAs, jpegUserFileEnd},
    {"png", kPngNames, hasPngSignature, findPngSignature, "png", analyzePngAs, repairPngAs, pngUserFileEnd},
    {"gif", kGifNames, isGifStart, findGifHeader, "gif", analyzeGifAs, repairGifAs, gifUserFileEnd},
    {"bmp", kBmpNames, plausibleBmpStart, findBmpHeader, "bmp", analyzeBmpAs, repairBmpAs, bmpUserFileEnd},
    {"tiff-raw", kTiffRawNames, tiffAtStart, nullptr, "tif", analyzeTiffRawAs, repairTiffRaw, tiffUserFileEnd},
    {"other-container", {}, isOtherContainer, nullptr, "", refuseOtherContainer, refuseOtherContainer, nullptr},
}};
constexpr const PhotoFormat* kJpegFormat = &kFormats[0];
constexpr const PhotoFormat* kPngFormat = &kFormats[1];
constexpr const PhotoFormat* kGifFormat = &kFormats[2];
constexpr const PhotoFormat* kBmpFormat = &kFormats[3];
constexpr const PhotoFormat* kTiffRawFormat = &kFormats[4];
constexpr const PhotoFormat* kOtherContainer = &kFormats[5];

// The RAW/TIFF names come first: their containers hold JPEG previews and TIFF structure that
// would otherwise claim them. Then a complete signature at the very start names the format
// whatever the extension says (a JPEG saved as .png is common); the searches after it are for
// damaged starts.
constexpr std::array<FormatRule<PhotoFormat>, 14> kRules{{
    {Clue::Extension, kTiffRawFormat},
    {Clue::Start, kPngFormat},
    {Clue::Start, kJpegFormat},
    {Clue::Start, kGifFormat},
    {Clue::Start, kBmpFormat},
    {Clue::Start, kTiffRawFormat},
    {Clue::AnywhereOrExtension, kPngFormat},
    {Clue::Start, kOtherContainer},
    {Clue::Extension, kGifFormat},
    {Clue::Extension, kBmpFormat},
    {Clue::Anywhere, kJpegFormat},
    {Clue::Extension, kJpegFormat},
    {Clue::Anywhere, kGifFormat},
    {Clue::Anywhere, kBmpFormat},
}};

// Passes the Photo category and beginPhotoResult to runEntry for both entry points.
constexpr EntryPreamble kPreamble{Photo, beginPhotoResult};

// When no rule matches, the result is a refusal that names the supported formats.
RepairResult run(const RepairRequest& request, ByteView buffer, bool repairing)
{
    const std::string ext = lowerExtension(pathFromUtf8(request.input.path));
    const FormatMatch<PhotoFormat> match = firstMatch<PhotoFormat>(kRules, ext, buffer);
    if (match.format == nullptr)
        return refuse(request, buffer, "unsupported photo format",
                      "supported photo repair formats are JPEG, PNG, GIF, BMP, TIFF and RAW camera containers");
    // The file's own extension is passed only when an Extension rule chose the format. Example: a
    // .nef file matched by the first rule passes "nef", while a .jpeg file matched by its
    // signature passes "jpg". A PNG found by AnywhereOrExtension passes "png" even when the name
    // chose it.
    const std::string formatExt = match.clue == Clue::Extension ? ext : std::string(match.format->contentExtension);
    // The worker receives `own`, the bytes onUserFile hands on given the format's end finder
    // (nullptr for the refusal entry), and the same `repairing` flag decides which call runs.
    return onUserFile(buffer, match.format->end, repairing, [&](ByteView own) {
        return repairing ? match.format->repair(request, own, formatExt) : match.format->analyze(request, own, formatExt);
    });
}

} // namespace

// Exposes the whole table, refusal entry last, in the order the pointers above rely on.
std::span<const PhotoFormat> photoFormats() { return kFormats; }

// Analysis and repair differ only in the flag, which is given both to runEntry and to run.
RepairResult PhotoRepairer::analyze(const RepairRequest& request, IProgress* progress) const
{
    return runEntry(request, progress, kPreamble, false,
                    [&](ByteView buffer) { return run(request, buffer, false); });
}

RepairResult PhotoRepairer::repair(const RepairRequest& request, IProgress* progress) const
{
    return runEntry(request, progress, kPreamble, true,
                    [&](ByteView buffer) { return run(request, buffer, true); });
}

} // namespace data_repair
