// PNG: chunk walk with CRC checks, chunk-level repair and salvage of a cut pixel stream.

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "data_repair/checkpoint.h"
#include "data_repair/detection.h"
#include "data_repair/file_after.h"
#include "data_repair/output_writer.h"
#include "core/png_predictor.h"
#include "core/zlib_inflate.h"
#include "photo/photo_formats.h"

namespace data_repair {

namespace {

constexpr uint64_t kRawLimit = 0x20000000;
// zlib's length arguments are 32-bit: feed and checksum big runs in pieces.
constexpr uint64_t kZlibPiece = 1u << 30;

using Range = ByteRange; // position, length

uint32_t chunkCrc(ByteView b, uint64_t pos, uint64_t len)
{
    // The CRC covers the type and the data: len + 4 bytes from pos.
    return static_cast<uint32_t>(crc32_z(0, b.data() + pos, static_cast<z_size_t>(len + 4)));
}

bool isCritical(ByteView b, uint64_t typePos) { return b[typePos] >= 'A' && b[typePos] <= 'Z'; }

int samplesPerPixel(int colourType)
{
    switch (colourType) {
    case 0: return 1;
    case 2: return 3;
    case 3: return 1;
    case 4: return 2;
    case 6: return 4;
    default: return 0;
    }
}

// The bit depths a colour type allows; another pairing is not a PNG any reader decodes.
bool depthFits(int colourType, int depth)
{
    switch (colourType) {
    case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case 2:
    case 4:
    case 6: return depth == 8 || depth == 16;
    default: return false;
    }
}

// Raw deflate of one run of bytes into `out`. Without `finish` the blocks end on a byte boundary
// and none of them is marked final, so more blocks may follow.
class RawDeflater {
public:
    explicit RawDeflater(int strategy = Z_DEFAULT_STRATEGY)
    {
        ok_ = deflateInit2(&zs_, 1, Z_DEFLATED, -15, 8, strategy) == Z_OK;
    }
    ~RawDeflater()
    {
        if (ok_)
            deflateEnd(&zs_);
    }
    RawDeflater(const RawDeflater&) = delete;
    RawDeflater& operator=(const RawDeflater&) = delete;

    bool add(const uint8_t* data, uint64_t size, ByteBuffer& out) { return run(data, size, Z_NO_FLUSH, out); }
    bool end(bool finish, ByteBuffer& out) { return run(nullptr, 0, finish ? Z_FINISH : Z_SYNC_FLUSH, out); }

private:
    bool run(const uint8_t* data, uint64_t size, int flush, ByteBuffer& out)
    {
        if (!ok_)
            return false;
        uint8_t window[64 * 1024];
        do {
            const uInt piece = static_cast<uInt>(std::min<uint64_t>(size, kZlibPiece));
            zs_.next_in = const_cast<Bytef*>(data);
            zs_.avail_in = piece;
            int ret;
            do {
                zs_.next_out = window;
                zs_.avail_out = sizeof(window);
                ret = deflate(&zs_, flush);
                if (ret == Z_STREAM_ERROR)
                    return false;
                out.insert(out.end(), window, window + (sizeof(window) - zs_.avail_out));
            } while (zs_.avail_out == 0 || zs_.avail_in > 0);
            if (flush == Z_FINISH && ret != Z_STREAM_END)
                return false;
            data += piece;
            size -= piece;
        } while (size > 0);
        return true;
    }
    z_stream zs_{};
    bool ok_ = false;
};

// The zlib stream of `head` followed by `zeros` zero bytes (the missing rows of a salvaged image),
// compressed at a fast level. The zero run costs time by what it compresses to, not by its
// length: one block of compressed zeros is made once and repeated.
using HeadFeeder = std::function<bool(const InflateSink& sink)>;

bool deflateWithZeroTail(const HeadFeeder& feedHead, uint64_t zeros, ByteBuffer& out)
{
    constexpr uint64_t kZeroPiece = 1u << 20;
    out = {0x78, 0x01};
    RawDeflater main;
    uLong adler = adler32_z(0, nullptr, 0);
    const bool fed = feedHead([&](const uint8_t* data, uint64_t size) {
        adler = adler32_z(adler, data, static_cast<z_size_t>(size));
        return main.add(data, size, out);
    });
    if (!fed || !main.end(false, out))
        return false;
    // Blocks made by a fresh stream refer to nothing before them, so they can follow any data.
    if (zeros >= kZeroPiece) {
        const ByteBuffer zeroBlock(kZeroPiece, 0);
        ByteBuffer piece;
        RawDeflater pieceStream(Z_RLE);
        if (!pieceStream.add(zeroBlock.data(), zeroBlock.size(), piece) || !pieceStream.end(false, piece))
            return false;
        for (uint64_t k = zeros / kZeroPiece; k > 0; --k)
            out.insert(out.end(), piece.begin(), piece.end());
    }
    const ByteBuffer rest(zeros % kZeroPiece, 0);
    RawDeflater tail(Z_RLE);
    if (!tail.add(rest.data(), rest.size(), out) || !tail.end(true, out))
        return false;
    // Adler-32 of n zero bytes: the sum stays 1, the running total grows by n.
    const uLong zerosAdler = ((zeros % 65521) << 16) | 1;
    adler = adler32_combine(adler, zerosAdler, static_cast<z_off_t>(zeros));
    appendBe32(out, static_cast<uint32_t>(adler));
    return true;
}

// Adam7: the seven passes' starting column and row and their steps.
constexpr uint32_t kAdamX[7] = {0, 4, 0, 2, 0, 1, 0};
constexpr uint32_t kAdamY[7] = {0, 0, 4, 0, 2, 0, 1};
constexpr uint32_t kAdamDx[7] = {8, 8, 4, 4, 2, 2, 1};
constexpr uint32_t kAdamDy[7] = {8, 8, 8, 4, 4, 2, 2};

uint64_t passSpan(uint32_t size, uint32_t start, uint32_t step) { return size > start ? (size - start + step - 1) / step : 0; }

uint64_t rowBytes(uint64_t pixels, uint64_t bitsPerPixel) { return (pixels * bitsPerPixel + 7) / 8; }

// Bytes of the filtered Adam7 stream of an image (the caller has bounded its raw size).
uint64_t adam7StreamSize(uint32_t w, uint32_t h, uint64_t bitsPerPixel)
{
    uint64_t total = 0;
    for (int p = 0; p < 7; ++p) {
        const uint64_t cols = passSpan(w, kAdamX[p], kAdamDx[p]);
        const uint64_t rows = passSpan(h, kAdamY[p], kAdamDy[p]);
        if (cols > 0)
            total += rows * (1 + rowBytes(cols, bitsPerPixel));
    }
    return total;
}

// The whole rows of the passes in `passes` (the start of an Adam7 stream) put in their places in
// a non-interlaced image of filter-0 rows; pixels of rows that did not arrive stay zero.
ByteBuffer deinterlaceAdam7(ByteBuffer& passes, uint32_t w, uint32_t h, uint64_t bitsPerPixel, uint64_t& used)
{
    const uint64_t lineSize = 1 + rowBytes(w, bitsPerPixel);
    ByteBuffer image(static_cast<size_t>(lineSize * h), 0);
    const uint64_t bpp = std::max<uint64_t>(1, bitsPerPixel / 8);
    uint64_t pos = 0;
    for (int p = 0; p < 7; ++p) {
        const uint64_t cols = passSpan(w, kAdamX[p], kAdamDx[p]);
        const uint64_t rows = passSpan(h, kAdamY[p], kAdamDy[p]);
        if (cols == 0)
            continue;
        const uint64_t size = rowBytes(cols, bitsPerPixel);
        const uint8_t* previous = nullptr;
        for (uint64_t r = 0; r < rows; ++r) {
            checkpointStep(r, rows);
            used = pos;
            if (pos + 1 + size > passes.size())
                return image;
            uint8_t* row = passes.data() + pos + 1;
            if (!unfilterPngRow(passes[pos], row, previous, size, bpp))
                return image;
            const uint64_t y = kAdamY[p] + r * kAdamDy[p];
            uint8_t* line = image.data() + y * lineSize + 1;
            for (uint64_t c = 0; c < cols; ++c) {
                const uint64_t x = kAdamX[p] + c * kAdamDx[p];
                if (bitsPerPixel >= 8) {
                    std::memcpy(line + x * bpp, row + c * bpp, bpp);
                } else {
                    const uint64_t from = c * bitsPerPixel, to = x * bitsPerPixel;
                    const unsigned mask = (1u << bitsPerPixel) - 1;
                    const unsigned value = (row[from / 8] >> (8 - bitsPerPixel - from % 8)) & mask;
                    line[to / 8] = static_cast<uint8_t>(line[to / 8] | (value << (8 - bitsPerPixel - to % 8)));
                }
            }
            previous = row;
            pos += 1 + size;
        }
    }
    used = pos;
    return image;
}

struct ChunkWalk {
    bool sawIhdr = false;
    bool sawIend = false;
    bool dataTruncated = false;
    uint32_t width = 0;
    uint32_t height = 0;
    int depth = 8;
    int colourType = 6;
    int interlace = 0;
    std::vector<Range> pixelData;
    uint64_t pixelBytes = 0;
};

void appendIdat(ByteBuffer& out, ByteView compressed)
{
    // Chunk lengths are limited to 2^31 - 1: long streams go into several IDAT chunks.
    constexpr uint64_t kPiece = 1u << 28;
    uint64_t pos = 0;
    do {
        const uint64_t piece = std::min<uint64_t>(kPiece, compressed.size() - pos);
        appendPngChunk(out, "IDAT", compressed.data() + pos, piece);
        pos += piece;
    } while (pos < compressed.size());
}

void fail24(RepairResult& result, uint64_t pixelBytes)
{
    result.notes.push_back("PNG IDAT stream could not be decoded into a complete image");
    result.addFinding(Truncated, Error, "PNG IDAT stream is not recoverable without an intact redundant copy", 0,
                      pixelBytes, false, 0.98);
    result.setStatus(RepairStatus::failure(kPhotoPngPixels, "PNG pixel stream could not be reconstructed"));
}

// The stream could be salvaged, but not within the memory and time one repair may take.
void failTooLarge(RepairResult& result, uint64_t raw)
{
    const std::string text = "image too large to salvage: " + std::to_string(raw) + " bytes decoded, limit " +
                             std::to_string(kRawLimit);
    result.setStatus(RepairStatus::failure(kPhotoPngTooLarge, text));
}

struct ChunkView {
    uint64_t pos = 0;
    uint64_t len = 0;
    std::string type;
    bool cut = false; // the chunk runs past the end of the input
};

// Visits the chunks after the signature in order; the visitor returns false to stop. A cut
// chunk is the last one visited.
template <typename Visit>
void walkChunks(ByteView b, uint64_t sig, Visit visit)
{
    const uint64_t n = b.size();
    if (n < sig + 20)
        return;
    for (uint64_t pos = sig + 8; n >= pos + 12;) {
        checkpoint(pos, n);
        ChunkView c{pos, readBe32(b, pos), bytesToString(b, pos + 4, 4), false};
        c.cut = pos + c.len + 12 > n;
        if (!visit(c) || c.cut)
            return;
        pos += c.len + 12;
    }
}

} // namespace

uint64_t findPngSignature(ByteView buffer) { return findBytes(buffer, pngSignature(), 0); }

void appendPngChunk(ByteBuffer& output, const std::string& type, const uint8_t* data, uint64_t size)
{
    appendBe32(output, static_cast<uint32_t>(size));
    const uint64_t typePos = output.size();
    appendString(output, type.substr(0, 4));
    output.insert(output.end(), data, data + size);
    uLong crc = crc32_z(0, output.data() + typePos, static_cast<z_size_t>(size + 4));
    appendBe32(output, static_cast<uint32_t>(crc));
}

bool inflatePartial(ByteView compressed, uint64_t expectedSize, ByteBuffer& output, uint64_t& produced)
{
    produced = 0;
    output.clear();
    if (compressed.empty() || expectedSize < 1 || expectedSize > kRawLimit)
        return false;
    const InflateOutcome outcome =
        inflateRanges(compressed, {{0, compressed.size()}}, expectedSize, [&](const uint8_t* data, uint64_t size) {
            output.insert(output.end(), data, data + size);
            return true;
        });
    produced = std::min(outcome.produced, expectedSize);
    return outcome.state == InflateState::Complete || produced > 0;
}

RepairResult analyzePng(const RepairRequest& request, ByteView b)
{
    RepairResult result = beginPhotoResult(request, b);
    result.format = "png";
    const uint64_t n = b.size();
    const uint64_t sig = findPngSignature(b);
    if (sig == npos) {
        result.addFinding(HeaderMissing, Error, "PNG signature is missing", 0, 8, false, 0.95);
        result.setStatus(RepairStatus::failure(kPhotoPngMissing, "unsupported or severely damaged PNG"));
        return result;
    }
    if (sig > 0)
        result.addFinding(HeaderDamaged, Warning, "garbage bytes before PNG signature", 0, sig, true, 0.92);
    bool ihdr = false, idat = false, iend = false;
    walkChunks(b, sig, [&](const ChunkView& c) {
        if (c.cut) {
            result.addFinding(Truncated, Warning, "PNG chunk extends beyond end of file", c.pos, c.len, true, 0.88);
            return false;
        }
        if (readBe32(b, c.pos + c.len + 8) != chunkCrc(b, c.pos + 4, c.len))
            result.addFinding(ChecksumMismatch, isCritical(b, c.pos + 4) ? Warning : Info,
                              "PNG chunk CRC mismatch in " + c.type, c.pos, c.len, true, 0.9);
        ihdr = ihdr || c.type == "IHDR";
        idat = idat || c.type == "IDAT";
        iend = c.type == "IEND";
        return !iend;
    });
    if (!ihdr)
        result.addFinding(HeaderMissing, Error, "PNG IHDR chunk is missing", 8, 0, false, 0.95);
    if (!idat)
        result.addFinding(Truncated, Error, "PNG IDAT chunk is missing", 0, 0, false, 0.95);
    if (!iend)
        result.addFinding(TrailerMissing, Warning, "PNG IEND chunk is missing", n, 0, true, 0.9);
    result.confidence = result.findings.empty() ? 1.0 : 0.74;
    return result;
}

RepairResult repairPng(const RepairRequest& request, ByteView b)
{
    RepairResult result = analyzePng(request, b);
    if (!result.status.ok)
        return result;
    const uint64_t n = b.size();
    const uint64_t sig = findPngSignature(b);
    // The rewrite refers to the input's chunks wherever they stay as they are; only new CRCs,
    // the IEND and a rebuilt pixel stream are held in memory.
    auto out = std::make_unique<OutputPieces>(b);
    out->appendInput(sig, 8);
    // A chunk of the input under a fresh CRC: the length, type and data are the input's own.
    const auto appendRecrc = [&](OutputPieces& pieces, uint64_t pos, uint64_t len) {
        pieces.appendInput(pos, len + 8);
        ByteBuffer crc;
        appendBe32(crc, chunkCrc(b, pos + 4, len));
        pieces.append(std::move(crc));
    };
    const auto appendIend = [](OutputPieces& pieces) {
        ByteBuffer iend;
        appendPngChunk(iend, "IEND", nullptr, 0);
        pieces.append(std::move(iend));
    };
    if (sig > 0)
        result.addAction("trim-png-prefix", "removed bytes before PNG signature", sig);

    ChunkWalk walk;
    walkChunks(b, sig, [&](const ChunkView& c) {
        const uint64_t pos = c.pos, len = c.len;
        const std::string& type = c.type;
        if (c.cut) {
            if (type == "IDAT" && pos + 8 + len <= n) {
                // Only the CRC was cut: the data is whole, keep it under a fresh CRC.
                appendRecrc(*out, pos, len);
                result.addAction("rewrite-crc", "rewrote PNG CRC for " + type, len);
                walk.pixelData.emplace_back(pos + 8, len);
                walk.pixelBytes += len;
                return false;
            }
            if (type == "IDAT" && pos + 8 < n) {
                walk.pixelData.emplace_back(pos + 8, n - pos - 8);
                walk.pixelBytes += n - pos - 8;
                walk.dataTruncated = true;
            }
            result.addAction("drop-truncated-chunk", "dropped truncated PNG chunk " + type, n - pos);
            return false;
        }
        const bool crcOk = readBe32(b, pos + len + 8) == chunkCrc(b, pos + 4, len);
        if (!crcOk && !isCritical(b, pos + 4)) {
            result.addAction("drop-ancillary", "dropped bad ancillary PNG chunk " + type, len);
            return true;
        }
        if (crcOk) {
            out->appendInput(pos, len + 12);
        } else {
            appendRecrc(*out, pos, len);
            result.addAction("rewrite-crc", "rewrote PNG CRC for " + type, len);
        }
        if (type == "IHDR") {
            walk.sawIhdr = true;
            if (len >= 13) {
                walk.width = readBe32(b, pos + 8);
                walk.height = readBe32(b, pos + 12);
                walk.depth = b[pos + 16];
                walk.colourType = b[pos + 17];
                walk.interlace = b[pos + 20];
            }
        } else if (type == "IDAT") {
            walk.pixelData.emplace_back(pos + 8, len);
            walk.pixelBytes += len;
        } else if (type == "IEND") {
            walk.sawIend = true;
            return false;
        }
        return true;
    });
    if (!walk.sawIend) {
        appendIend(*out);
        result.addAction("append-iend", "appended missing PNG IEND chunk", 12);
    }

    // A file with no header or no pixel data would come out as an empty shell.
    if (!walk.sawIhdr || walk.pixelBytes == 0) {
        result.setStatus(RepairStatus::failure(kPhotoPngMissing, "unsupported or severely damaged PNG"));
        return result;
    }

    // Every bit depth a colour type allows is tested; a pairing no reader decodes is rewritten
    // chunk by chunk as it is.
    if (walk.width != 0 && walk.height != 0 && depthFits(walk.colourType, walk.depth)) {
        const int spp = samplesPerPixel(walk.colourType);
        uint64_t rowBits = 0, rowSize = 0, raw = 0;
        const bool sized =
            checkedMul(walk.width, static_cast<uint64_t>(spp) * static_cast<uint64_t>(walk.depth), rowBits) &&
            checkedAdd(rowBits / 8 + (rowBits % 8 != 0 ? 1 : 0), 1, rowSize) && checkedMul(rowSize, walk.height, raw);
        if (!sized) {
            fail24(result, walk.pixelBytes);
            return result;
        }
        // An interlaced stream holds the seven passes one after another, each row with its
        // filter byte: it has its own length.
        const bool interlaced = walk.interlace != 0;
        const uint64_t bitsPerPixel = static_cast<uint64_t>(spp) * static_cast<uint64_t>(walk.depth);
        const uint64_t streamSize = interlaced ? adam7StreamSize(walk.width, walk.height, bitsPerPixel) : raw;
        const InflateOutcome check = inflateRanges(b, walk.pixelData, streamSize, {});
        const bool complete = check.state == InflateState::Complete && check.produced == streamSize;
        if (!complete) {
            // Whatever stopped the stream short (a cut, a damaged stretch, foreign bytes in the
            // data), the rows that inflate before it are kept and the rest filled, as a reader
            // shows them from the damaged file.
            const bool truncated = walk.dataTruncated || (!walk.sawIend && check.state == InflateState::NeedInput);
            if (raw > kRawLimit) {
                if (truncated)
                    failTooLarge(result, raw);
                else
                    fail24(result, walk.pixelBytes);
                return result;
            }
            uint64_t produced = std::min(check.produced, streamSize);
            if (!interlaced) {
                // Damaged data often inflates on for a while: the rows end at the first one whose
                // filter type no reader knows.
                uint64_t at = 0, nextRow = 0;
                inflateRanges(b, walk.pixelData, produced, [&](const uint8_t* data, uint64_t size) {
                    for (; nextRow < at + size; nextRow += rowSize) {
                        if (data[nextRow - at] > 4) {
                            produced = nextRow;
                            return false;
                        }
                    }
                    at += size;
                    return true;
                });
            }
            const uint64_t firstRow = interlaced ? 1 + (((static_cast<uint64_t>(walk.width) + 7) / 8) * bitsPerPixel + 7) / 8
                                                 : rowSize;
            if (produced < firstRow) {
                fail24(result, walk.pixelBytes);
                return result;
            }
            // The part filled in: for an interlaced image, what the passes that did not arrive
            // would have carried.
            uint64_t filled = streamSize - produced;
            if (!fillJustified(n, filled, static_cast<uint64_t>(walk.width) * walk.height)) {
                result.setStatus(RepairStatus::failure(kPhotoPngPixels, fillRefusal("PNG", filled, n)));
                return result;
            }
            ByteBuffer compressed;
            bool rebuiltStream = false;
            if (interlaced) {
                // The passes that arrived are put in their places in a non-interlaced image.
                requireWorkingMemory(produced + raw);
                ByteBuffer passes;
                passes.reserve(static_cast<size_t>(produced));
                inflateRanges(b, walk.pixelData, produced, [&](const uint8_t* data, uint64_t size) {
                    passes.insert(passes.end(), data, data + size);
                    return true;
                });
                uint64_t used = 0;
                ByteBuffer image = deinterlaceAdam7(passes, walk.width, walk.height, bitsPerPixel, used);
                filled = streamSize - used;
                if (used < firstRow) {
                    fail24(result, walk.pixelBytes);
                    return result;
                }
                // Passes cut short are filled whole: the fill is judged again on what was used.
                if (!fillJustified(n, filled, static_cast<uint64_t>(walk.width) * walk.height)) {
                    result.setStatus(RepairStatus::failure(kPhotoPngPixels, fillRefusal("PNG", filled, n)));
                    return result;
                }
                passes = {};
                rebuiltStream = deflateWithZeroTail(
                    [&](const InflateSink& sink) { return sink(image.data(), image.size()); }, 0, compressed);
            } else {
                // The decoded rows pass straight from inflate into deflate; the partly decoded
                // row keeps its bytes and, like every missing row, is completed with zeros
                // (filter 0).
                rebuiltStream = deflateWithZeroTail(
                    [&](const InflateSink& sink) {
                        uint64_t fed = 0;
                        inflateRanges(b, walk.pixelData, produced, [&](const uint8_t* data, uint64_t size) {
                            fed += size;
                            return sink(data, size);
                        });
                        return fed == produced;
                    },
                    raw - produced, compressed);
            }
            if (!rebuiltStream) {
                fail24(result, walk.pixelBytes);
                return result;
            }
            auto rebuilt = std::make_unique<OutputPieces>(b);
            rebuilt->appendInput(sig, 8);
            walkChunks(b, sig, [&](const ChunkView& c) {
                if (c.cut || c.type == "IEND")
                    return false;
                if (c.type == "IDAT")
                    return true;
                if (interlaced && c.type == "IHDR" && c.len >= 13) {
                    // The rebuilt stream holds its rows in order.
                    ByteBuffer header(b.begin() + static_cast<std::ptrdiff_t>(c.pos + 8),
                                      b.begin() + static_cast<std::ptrdiff_t>(c.pos + 8 + c.len));
                    header[12] = 0;
                    ByteBuffer chunk;
                    appendPngChunk(chunk, "IHDR", header.data(), header.size());
                    rebuilt->append(std::move(chunk));
                    return true;
                }
                const bool crcOk = readBe32(b, c.pos + c.len + 8) == chunkCrc(b, c.pos + 4, c.len);
                // Ancillary chunks the first pass dropped stay dropped.
                if (crcOk)
                    rebuilt->appendInput(c.pos, c.len + 12);
                else if (isCritical(b, c.pos + 4))
                    appendRecrc(*rebuilt, c.pos, c.len);
                return true;
            });
            ByteBuffer idat;
            appendIdat(idat, compressed);
            compressed = {};
            rebuilt->append(std::move(idat));
            appendIend(*rebuilt);
            out = std::move(rebuilt);
            result.addAction("salvage-truncated-idat",
                             "decoded available PNG scanlines, filled missing rows, and rebuilt IDAT", filled);
            // Where every row decoded (only the stream's checksum or its end was damaged) nothing
            // of the picture is lost.
            if (filled > 0 && truncated)
                result.addFinding(Truncated, Warning,
                                  interlaced ? "PNG image data is cut short; detail in the lower part of the picture is lost"
                                             : "PNG image data is cut short; the lower part of the picture is lost",
                                  n, filled, false, 0.9);
            else if (filled > 0)
                result.addFinding(StructureInvalid, Warning,
                                  interlaced ? "PNG image data is damaged; detail in the lower part of the picture is lost"
                                             : "PNG image data is damaged; the lower part of the picture is lost",
                                  n, filled, false, 0.9);
        }
    }

    if (request.mode == Analyze) {
        result.outputWritten = false;
        return result;
    }
    writePhotoOutput(result, request, *out, "png", kPhotoPngWrite);
    return result;
}

uint64_t pngUserFileEnd(ByteView buffer)
{
    // The chunks are followed by their lengths up to IEND; a length that leaves the file ends the
    // walk without an answer.
    if (!hasPngSignature(buffer))
        return npos;
    for (uint64_t pos = 8; fits(buffer, pos, 12);) {
        checkpoint(pos, buffer.size());
        const uint64_t length = readBe32(buffer, pos);
        if (length > buffer.size() - pos - 12)
            return npos;
        const uint64_t next = pos + 12 + length;
        if (matchesAt(buffer, pos + 4, "IEND"))
            return startsAnotherFile(buffer, next, pngSignature()) ? next : npos;
        pos = next;
    }
    return npos;
}

} // namespace data_repair
