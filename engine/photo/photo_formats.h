#pragma once

// The photo engine's format workers and the helpers they share. Every worker takes the request
// and the whole input, returns a RepairResult and never throws on damaged input.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data_repair/byte_buffer.h"
#include "data_repair/file_after.h"
#include "data_repair/format_extensions.h"
#include "data_repair/records.h"

namespace data_repair {

class OutputPieces;

// Photo status codes. 24 and 25 each carry two meanings (PNG or GIF, and RAW), told apart by the
// result's format. The numbers belong to results already given out and stay; each meaning has
// its own name.
inline constexpr int32_t kPhotoNotPhoto = 20;
inline constexpr int32_t kPhotoJpegWrite = 21;
inline constexpr int32_t kPhotoPngMissing = 22;
inline constexpr int32_t kPhotoPngWrite = 23;
inline constexpr int32_t kPhotoPngPixels = 24;
inline constexpr int32_t kPhotoRawNothing = 24;
inline constexpr int32_t kPhotoGifMissing = 25;
inline constexpr int32_t kPhotoRawWrite = 25;
inline constexpr int32_t kPhotoGifWrite = 26;
inline constexpr int32_t kPhotoBmpMissing = 27;
inline constexpr int32_t kPhotoBmpWrite = 28;
inline constexpr int32_t kPhotoPngTooLarge = 29;

inline constexpr const char* kJpegNeedsSample =
    "JPEG header is missing; a compatible normal sample is required";

// --- shared ------------------------------------------------------------------------------------

RepairResult beginPhotoResult(const RepairRequest& request, ByteView buffer);
bool isJpegExtension(const std::string& lowerExt);
bool isRawTiffExtension(const std::string& lowerExt);
// Writes the main "_repaired" output of the JPEG, PNG, BMP and GIF repairers (kind
// "repaired-photo", note = extension word) and sets the confidence on success.
void writePhotoOutput(RepairResult& result, const RepairRequest& request, ByteView bytes,
                      const std::string& extension, int32_t writeCode);
void writePhotoOutput(RepairResult& result, const RepairRequest& request, const OutputPieces& pieces,
                      const std::string& extension, int32_t writeCode);
// The first position at or after start where a byte pair occurs; npos when none.
uint64_t findPair(ByteView buffer, uint8_t a, uint8_t b, uint64_t start = 0);
// The last position p in [from, end) with buffer[p] = a and buffer[p + 1] = b (p + 1 < end).
uint64_t rfindPair(ByteView buffer, uint8_t a, uint8_t b, uint64_t from, uint64_t end);

// A damaged picture is completed (its missing rows or pixels filled) only as far as the data that
// survived justifies it: the filled part at most kFillPerInputByte bytes for every input byte, and
// the finished picture small enough for the output check to decode (4 bytes a pixel within half
// of the check's base address space). `fillRefusal` is the plain failure text when it is not.
inline constexpr uint64_t kFillPerInputByte = 1024;
inline constexpr uint64_t kFillPictureLimit = 512ull << 20;
bool fillJustified(uint64_t inputSize, uint64_t filledBytes, uint64_t pixels);
std::string fillRefusal(const std::string& format, uint64_t filledBytes, uint64_t inputSize);

// Reads the sample named by the request, at most its first kPhotoSampleHeadLimit bytes. An empty
// result carries the text to show the user.
inline constexpr uint64_t kPhotoSampleHeadLimit = 64ull << 20;
struct SampleFile {
    bool given = false;
    ByteBuffer bytes;
    std::string error;
};
SampleFile readSample(const RepairRequest& request);

// --- JPEG --------------------------------------------------------------------------------------

struct JpegMarkerScan {
    uint64_t soiOffset = npos;
    uint64_t eoiOffset = npos;
    uint64_t sosOffset = npos;
    uint64_t scanDataOffset = npos;
    uint64_t headerEnd = npos;
    uint64_t lastRestartOffset = npos;
    uint64_t badMarkerOffset = npos;
    uint8_t badMarker = 0;
    bool hasQuantTables = false;
    bool hasHuffmanTables = false;
    // Tables the first scan uses that no DQT or DHT before it defines: bit n for quantisation
    // table n; bit n for DC and bit 4 + n for AC Huffman table n.
    uint8_t undefinedQuantTables = 0;
    uint8_t undefinedHuffmanTables = 0;
    bool hasFrameHeader = false;
    bool structureError = false;
    bool invalidMarker = false;
    // A segment whose length missed the next marker: where the walk picked up again after it (the
    // first such place), and how many times it had to.
    uint64_t resumeOffset = npos;
    int resumeCount = 0;
};

JpegMarkerScan scanJpegMarkers(ByteView buffer);
// The header's only fault is one application or comment segment whose length stops short of the
// next marker, which the repair corrects without a sample. A frame, table or other segment is read
// by its content, not its length: stretched over stray bytes it would no longer parse.
inline bool hasFixableSegmentLength(const JpegMarkerScan& s, ByteView buffer)
{
    if (!(s.structureError && s.resumeCount == 1 && !s.invalidMarker && s.badMarkerOffset != npos &&
          s.resumeOffset != npos && s.resumeOffset >= s.badMarkerOffset + 4 &&
          s.resumeOffset - s.badMarkerOffset - 2 <= 0xFFFF && s.badMarkerOffset + 1 < buffer.size()))
        return false;
    const uint8_t marker = buffer[static_cast<size_t>(s.badMarkerOffset + 1)];
    return (marker >= 0xE0 && marker <= 0xEF) || marker == 0xFE;
}

// Metadata that came with a damaged start from another picture. Where the header walk broke once
// and picked up again (a seam: the bytes before it are not the ones the segments after it were
// written with), the application and comment segments before the seam are another picture's when
// one of them gives the picture's size and it is not the size of the frame after the seam. Adobe's
// colour segment is a decoding parameter, not metadata, and stays.
struct JpegForeignMetadata {
    std::vector<std::pair<uint64_t, uint64_t>> spans; // [start, end) in the input, in file order
    std::string names;                                 // what they are, e.g. "EXIF, ICC profile"
    std::string reason;                                // the size they give against the frame's
};
JpegForeignMetadata findForeignHeadMetadata(ByteView buffer, const JpegMarkerScan& scan);

// Entropy-coded data of a sequential Huffman JPEG's first scan that a decoder cannot follow.
struct JpegScanDamage {
    bool found = false;
    uint64_t offset = 0;
    uint64_t length = 0;
    const char* message = "";
};
// Follows the Huffman codes of the first scan block by block, in time linear in the data and
// without allocating; progressive, arithmetic-coded and structurally broken files are not checked.
JpegScanDamage checkJpegScanData(ByteView buffer, const JpegMarkerScan& scan);
// A sequential Huffman JPEG whose first scan (holding every component) stops early, at a cut or
// at data a decoder cannot follow: the input's bytes [0, keep) hold the whole MCUs that decode, and
// `tail` finishes the picture with flat blocks for the rest (restart markers in place) and the
// end marker. Where restart markers let the scan pick up again after the damage, with data that
// decodes whole to the end marker, `tail` fills only the intervals up to there, and the input's
// bytes [resumeAt, resumeEnd) (from that restart marker through the end marker) follow it. Not
// possible for progressive, arithmetic-coded or multi-scan pictures, for tables without the codes
// a flat block needs, or when no MCU decodes.
struct JpegScanCompletion {
    bool possible = false;
    uint64_t keep = 0;
    ByteBuffer tail;
    uint64_t mcusKept = 0;
    uint64_t mcus = 0;
    bool restartMarkers = false; // the scan has a restart interval
    bool stoppedAtEnd = false;   // the data ran out, rather than turning into data no decoder follows
    uint64_t resumeAt = npos;
    uint64_t resumeEnd = npos;
    bool progressive = false;
    bool scanLeftOut = false; // the progressive scan the cut fell in is left out, not finished
};
JpegScanCompletion completeJpegScan(ByteView buffer, const JpegMarkerScan& scan);
// A progressive Huffman JPEG cut short: the scan the cut falls in is finished with empty blocks
// (DC first, DC refinement and AC first scans), or, for a scan that refines earlier bands, left
// out so that the picture ends with the last whole scan; `tail` ends with the end marker.
// `mcus` and `mcusKept` count the finished scan's units.
JpegScanCompletion completeProgressiveScan(ByteView buffer, const JpegMarkerScan& scan);
uint64_t findJpegEoi(ByteView buffer);
// How the first scan of a sequential Huffman JPEG decodes with the frame and tables of its header
// (or, with `sampling`, as if its components had that sampling, horizontal << 4 | vertical): the
// whole MCUs its data holds, following the data's own restart markers, against those the frame
// needs. Not read for progressive, arithmetic-coded or structurally broken files.
struct JpegScanFit {
    bool read = false;
    bool followedWhole = false;      // the data was followed to its end (not past the check's limit)
    bool decodes = false;            // every code up to the end of the data is one the tables define
    bool endsClean = false;          // the data ends on an MCU boundary
    uint64_t mcusDecoded = 0;
    uint64_t mcus = 0;               // MCUs the frame needs
    uint32_t width = 0, height = 0;
    int components = 0;              // in the scan
    std::array<uint8_t, 4> sampling{};
    uint64_t restartInterval = 0;     // the header's
    uint64_t dataRestartInterval = 0; // MCUs before the data's first restart marker, 0 without one
};
JpegScanFit fitJpegScanData(ByteView buffer, const JpegMarkerScan& scan, const std::array<uint8_t, 4>* sampling = nullptr);


// The first SOI of a file whose start is damaged may open a picture embedded in the main one (the
// EXIF thumbnail in APP1, or an image following the main one) rather than the main image.
struct JpegMainImage {
    bool embedded = false;    // the first SOI is not the main image's
    uint64_t headerAt = npos; // the main image's own header (first marker after the embedded picture)
    // Without that header: the main image's bytes that are left, [dataBegin, dataEnd).
    uint64_t dataBegin = 0;
    uint64_t dataEnd = 0;
};
JpegMainImage locateMainImage(ByteView buffer, const JpegMarkerScan& scan);
uint64_t findLastMarker(ByteView buffer, uint8_t code);
std::vector<ByteBuffer> collectJpegSegments(ByteView buffer, uint8_t code);
bool hasJpegSegment(ByteView buffer, uint8_t code);
ByteBuffer jpegSampleHeader(ByteView buffer);
// The sample header without its APP1 segments: a borrowed header must not carry another
// photo's EXIF (date, position, camera serial, thumbnail) into the user's file.
ByteBuffer graftableSampleHeader(ByteView sample);

// `sampleOut` receives the sample read for the analysis, `scanOut` what the scan check found.
RepairResult analyzeJpeg(const RepairRequest& request, ByteView buffer, SampleFile* sampleOut = nullptr,
                         JpegScanDamage* scanOut = nullptr);
RepairResult repairJpeg(const RepairRequest& request, ByteView buffer);
void extractApp1Preview(const RepairRequest& request, ByteView buffer, RepairResult& result);

// A complete JPEG stream inside a larger buffer: [begin, end). Empty when begin == end.
struct JpegSpan {
    uint64_t begin = 0;
    uint64_t end = 0;
    bool empty() const { return end <= begin; }
    uint64_t size() const { return end - begin; }
};
// Looks for a walkable embedded JPEG (SOI, frame, DQT, SOS, entropy data, EOI) at the first
// bounded number of SOI candidates; the span ends at the candidate's own EOI.
JpegSpan findEmbeddedJpegSpan(ByteView buffer);
ByteBuffer findEmbeddedJpeg(ByteView buffer);

// --- PNG, BMP, GIF -----------------------------------------------------------------------------

uint64_t findPngSignature(ByteView buffer);
void appendPngChunk(ByteBuffer& output, const std::string& type, const uint8_t* data, uint64_t size);
bool inflatePartial(ByteView compressed, uint64_t expectedSize, ByteBuffer& output, uint64_t& produced);
RepairResult analyzePng(const RepairRequest& request, ByteView buffer);
RepairResult repairPng(const RepairRequest& request, ByteView buffer);

uint64_t findBmpHeader(ByteView buffer);
uint64_t findGifHeader(ByteView buffer);
RepairResult analyzeBmp(const RepairRequest& request, ByteView buffer);
// Where the user's picture ends when another file follows it, npos otherwise.
uint64_t jpegUserFileEnd(ByteView buffer);
uint64_t pngUserFileEnd(ByteView buffer);
uint64_t gifUserFileEnd(ByteView buffer);
uint64_t bmpUserFileEnd(ByteView buffer);
RepairResult repairBmp(const RepairRequest& request, ByteView buffer);
RepairResult analyzeGif(const RepairRequest& request, ByteView buffer);
// GIF LZW. The decoder fills `pixels` (sized to the frame) from the front with what the data
// holds, stopping at its end code, at damage or where the data ends; it returns the pixels it
// wrote. The encoder writes a whole stream: clear code, codes no wider than 12 bits (a clear
// code when the table is full), end code.
uint64_t decodeGifLzw(ByteView data, int minCodeSize, ByteBuffer& pixels);
ByteBuffer encodeGifLzw(ByteView pixels, int minCodeSize);
RepairResult repairGif(const RepairRequest& request, ByteView buffer);

// --- TIFF and camera RAW -----------------------------------------------------------------------

struct IfdRecovery {
    bool found = false;
    bool littleEndian = true;
    uint64_t ifdOffset = 0;
    uint64_t prefixLength = 0;
    int32_t score = 0;
};

struct IfdEntry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint32_t value = 0; // the raw value field read in file order
    uint64_t fieldPos = 0;
};

uint64_t tiffTypeSize(uint16_t type);
uint16_t readU16Ordered(ByteView buffer, uint64_t pos, bool littleEndian);
uint32_t readU32Ordered(ByteView buffer, uint64_t pos, bool littleEndian);
void putU32Ordered(ByteBuffer& buffer, uint64_t pos, uint32_t value, bool littleEndian);
uint64_t findTiffHeader(ByteView buffer);
// The first image directory of a TIFF (starting at its header) whose header offset is lost: an
// even position holding a directory a reader accepts; npos when none.
uint64_t findFirstIfd(ByteView tiff, bool littleEndian);
uint64_t findRawSignature(ByteView buffer);
uint64_t findCr3Ftyp(ByteView buffer);
bool readIfdValues(ByteView buffer, const IfdEntry& entry, bool littleEndian, uint64_t prefixLength,
                   std::vector<uint32_t>& values);

IfdRecovery recoverHeaderlessIfd(ByteView buffer);
// Puts back the zero-filled prefix and a header pointing at the recovered IFD.
void rebuildTiffHeader(ByteBuffer& work, const IfdRecovery& ifd, RepairResult& report);

ByteBuffer repairCr3Boxes(ByteView data, RepairResult& report);

// The strips (or tiles) of a TIFF's pages whose data stops decoding before their rows are full,
// as a reader decodes them; the pages of the directory chain, up to a bound, not their sub-images.
// Only baseline images are checked: 1 to 4 samples a pixel of 1 to
// 32 bits, stored together or in planes, LZW, Deflate or PackBits, every strip or tile inside the
// file, the decoded picture within the fill bound; other layouts are left unchecked. A tile counts
// as a strip here: its index in the tile table, its rows those of the tile.
struct TiffStripLoss {
    uint64_t strip = 0;
    uint64_t rowsKept = 0; // the strip's whole rows that decoded before the damage
    uint64_t ifd = 0;      // the directory of its page, from the TIFF header
};
struct TiffStripCheck {
    bool checked = false;
    std::vector<TiffStripLoss> damaged;
    uint64_t firstDamage = 0; // the first damaged strip's offset, from the TIFF header
    uint64_t rowsKept = 0;    // rows of the picture that decode
    uint64_t lostBytes = 0;   // decoded bytes of the rows lost
    uint64_t pixels = 0;      // of the largest page checked
    // What a reader loses: "rows 32 to 47 could not be read" (rows counted from the top as 0), or
    // for tiles "parts of rows 32 to 63 could not be read"; a further page's loss follows as
    // "on page 2, rows 0 to 15 could not be read", the pages' clauses joined by "; ".
    std::string lostRows;
};
// `tiff` starts at its header; `inputSize` is the file's size, which the fill bound is taken on.
// With `extent` past the end of `tiff` (a cut file), strips up to it are taken, and what the cut
// left of them decoded.
TiffStripCheck checkTiffStrips(ByteView tiff, uint64_t inputSize, uint64_t extent = 0);
// Encodes each damaged strip again with the rows that decode and the rest filled flat, in its own
// place when it fits there and at the end otherwise, and points the strip table at it. Returns
// what stood in the way, empty on success.
std::string mendTiffStrips(ByteBuffer& tiff, const TiffStripCheck& check);

// What the TIFF/RAW analysis found, handed on to the repair so nothing is searched twice.
struct TiffRawFacts {
    std::string ext;
    JpegSpan preview;
    uint64_t tiffHeader = npos;
    uint64_t rawStart = npos; // start of a RAF/CRW container (the signature or its CRW header)
    bool rawFirst = false;    // the RAW container starts before any TIFF header found
    uint64_t cr3Start = npos;
    IfdRecovery ifd;
    // Where the image data the TIFF directories name ends, from the TIFF header; 0 when unknown.
    uint64_t dataEnd = 0;
    // A TIFF's first IFD offset points into the file, but not at a directory a reader accepts.
    bool firstIfdDamaged = false;
    // The pages' strips as a reader decodes them (TIFF files whose strips are all present).
    TiffStripCheck strips;
};
// The end of the strips and tiles that the directories of a TIFF (starting at its header) name:
// the first directories of the chain and their SubIFDs. 0 when none can be read.
uint64_t tiffImageDataEnd(ByteView tiff);
// Where a TIFF (or a RAW built as one) ends when another file follows the furthest byte its
// directories, their values and its image data reach; npos otherwise.
uint64_t tiffUserFileEnd(ByteView tiff);
RepairResult analyzeTiffRaw(const RepairRequest& request, ByteView data, const std::string& ext,
                            TiffRawFacts* facts = nullptr);
// BigTIFF ("II" 43 or "MM" 43, 64-bit offsets): its header at the start, and whether every
// directory of its chain, every value and every strip or tile they name lies inside the file.
bool hasBigTiffHeader(ByteView bytes);
bool soundBigTiff(ByteView bytes);
RepairResult repairTiffRaw(const RepairRequest& request, ByteView data, const std::string& ext);
bool extractRawPreview(const RepairRequest& request, ByteView bytes, const JpegSpan& preview,
                       RepairResult& report);

// --- dispatch table ----------------------------------------------------------------------------

// `ext` is the extension the format goes by: the file's own when its name chose the entry, else
// the entry's contentExtension.
using PhotoCall = RepairResult (*)(const RepairRequest&, ByteView, const std::string& ext);
struct PhotoFormat {
    std::string_view name;
    ExtensionSets extensions;
    bool (*start)(ByteView);      // its signature opens the file
    uint64_t (*locate)(ByteView); // its signature further in, npos when none
    std::string_view contentExtension;
    PhotoCall analyze;
    PhotoCall repair;
    UserFileEnd end;              // where the user's file ends when another follows, or nullptr
};
// The photo formats; the last entry refuses other containers (a ZIP, PDF, ISO or RIFF file
// named like a photo) and goes by no extension.
std::span<const PhotoFormat> photoFormats();

} // namespace data_repair
