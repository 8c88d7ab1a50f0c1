// BMP and GIF: frame-level repair (prefix, size field, trailer); pixel data is never decoded.

#include <algorithm>

#include "data_repair/checkpoint.h"
#include "data_repair/detection.h"
#include "data_repair/file_access.h"
#include "data_repair/file_after.h"
#include "photo/photo_formats.h"

namespace data_repair {

namespace {

uint32_t saturated32(uint64_t value) { return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : static_cast<uint32_t>(value); }

// Where a walk of the GIF block structure ended.
struct GifWalk {
    uint64_t trailer = npos;    // the trailer byte met at block level
    uint64_t strayByte = npos;  // a byte at block level that starts no block
    uint64_t images = 0;        // image descriptors met, the cut one included
    bool cutInBlock = false;    // the data ran out inside a block, not between two
    bool cutInImage = false;    // ... inside an image's descriptor or data
    uint64_t blockStart = npos; // the introducer of the last block entered
    // The transparent colour the graphic control extension before the last image names, or -1.
    int transparent = -1;
};

// Follows the blocks (header, screen descriptor, colour tables, extensions, images and their
// data sub-blocks). A 3B byte inside a colour table or LZW data is not the trailer.
GifWalk walkGif(ByteView b, uint64_t a)
{
    GifWalk w;
    const uint64_t n = b.size();
    if (!fitsIn(n, a, 13))
        return w;
    const uint8_t screenFlags = b[a + 10];
    uint64_t pos = a + 13;
    if (screenFlags & 0x80)
        pos += 3ull << ((screenFlags & 7) + 1);
    auto subBlocks = [&]() -> bool {
        for (;;) {
            checkpoint(pos, n);
            if (pos >= n)
                return false;
            const uint64_t size = b[pos];
            if (size == 0) {
                ++pos;
                return true;
            }
            if (!fitsIn(n, pos + 1, size))
                return false;
            pos += 1 + size;
        }
    };
    int pendingTransparent = -1;
    while (pos < n) {
        checkpoint(pos, n);
        const uint8_t introducer = b[pos];
        w.blockStart = pos;
        if (introducer == 0x3B) {
            w.trailer = pos;
            return w;
        }
        if (introducer == 0x21) {
            // A graphic control extension governs the next image; its bit 0 flags a transparent
            // colour index.
            if (fitsIn(n, pos, 7) && b[pos + 1] == 0xF9 && b[pos + 2] >= 4)
                pendingTransparent = (b[pos + 3] & 1) != 0 ? b[pos + 6] : -1;
            pos += 2;
            if (pos > n || !subBlocks()) {
                w.cutInBlock = true;
                return w;
            }
        } else if (introducer == 0x2C) {
            ++w.images;
            w.transparent = pendingTransparent;
            pendingTransparent = -1;
            w.cutInBlock = w.cutInImage = true;
            if (!fitsIn(n, pos, 10))
                return w;
            const uint8_t flags = b[pos + 9];
            pos += 10;
            if (flags & 0x80)
                pos += 3ull << ((flags & 7) + 1);
            pos += 1; // LZW minimum code size
            if (pos > n || !subBlocks())
                return w;
            w.cutInBlock = w.cutInImage = false;
        } else {
            w.strayByte = pos;
            return w;
        }
    }
    return w;
}

// The common start of the BMP and GIF analyses: the report, the header probe and its failure.
uint64_t locateHeader(RepairResult& result, const std::string& name, uint64_t a, int32_t code)
{
    result.format = toLowerAscii(name);
    if (a == npos) {
        result.addFinding(HeaderMissing, Error, name + " header was not found", 0, 0, false, 0.95);
        result.setStatus(RepairStatus::failure(code, "unsupported or severely damaged " + name));
    } else if (a > 0) {
        result.addFinding(HeaderDamaged, Warning, "garbage bytes before " + name + " header", 0, a, true, 0.9);
    }
    return a;
}

} // namespace

namespace {

// The rows of an uncompressed BMP: where its pixel array ends (from the header's start; 0 when
// the header does not tell: a core header, compressed rows or no size) and its row order.
struct BmpRows {
    uint64_t end = 0;
    uint64_t stride = 0;
    bool topDown = false;
};

BmpRows bmpRows(ByteView b, uint64_t a)
{
    BmpRows rows;
    if (!fitsIn(b.size(), a, 54) || readLe32(b, a + 14) < 40)
        return rows;
    const uint32_t compression = readLe32(b, a + 30);
    const int64_t width = static_cast<int32_t>(readLe32(b, a + 18));
    const int64_t height = static_cast<int32_t>(readLe32(b, a + 22));
    const uint64_t bits = readLe16(b, a + 28);
    if ((compression != 0 && compression != 3) || width <= 0 || height == 0 || bits == 0 || bits > 64)
        return rows;
    const uint64_t stride = (static_cast<uint64_t>(width) * bits + 31) / 32 * 4;
    uint64_t array = 0, end = 0;
    if (!checkedMul(stride, static_cast<uint64_t>(height < 0 ? -height : height), array) ||
        !checkedAdd(readLe32(b, a + 10), array, end))
        return rows; // a header no file can answer
    rows.stride = stride;
    rows.topDown = height < 0;
    rows.end = end;
    return rows;
}

// The most pixel data a cut BMP is completed to; a header claiming more is not believed.
constexpr uint64_t kBmpFillLimit = 0x20000000;

} // namespace

namespace {

// The fields after a BMP signature at p describe a picture: a known info header size, a pixel
// array after the headers and inside the data, a size, one plane and a known bit depth. A "BM"
// pair inside pixel data almost never passes.
bool bmpFieldsConsistent(ByteView b, uint64_t p)
{
    const uint64_t n = b.size();
    if (!fitsIn(n, p, 26))
        return false;
    const uint64_t info = readLe32(b, p + 14);
    if (info != 12 && info != 40 && info != 52 && info != 56 && info != 64 && info != 108 && info != 124)
        return false;
    const uint64_t pixels = readLe32(b, p + 10);
    if (pixels < 14 + info || pixels > n - p || (info > 12 && !fitsIn(n, p, 30)))
        return false;
    int64_t width = 0, height = 0;
    uint64_t planes = 0, bits = 0;
    if (info == 12) {
        width = readLe16(b, p + 18), height = readLe16(b, p + 20);
        planes = readLe16(b, p + 22), bits = readLe16(b, p + 24);
    } else {
        width = static_cast<int32_t>(readLe32(b, p + 18)), height = static_cast<int32_t>(readLe32(b, p + 22));
        planes = readLe16(b, p + 26), bits = readLe16(b, p + 28);
    }
    constexpr int64_t kSide = 1 << 20;
    const bool knownDepth =
        bits == 1 || bits == 2 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32 || bits == 64;
    return width > 0 && width <= kSide && height != 0 && height >= -kSide && height <= kSide && planes == 1 &&
           knownDepth;
}

// A header at offset 0 that lost its "BM" but whose fields, its file size included, still
// describe this file.
bool bmpSignatureLost(ByteView b)
{
    if (b.size() < 14 || matchesAt(b, 0, "BM") || !bmpFieldsConsistent(b, 0))
        return false;
    const uint64_t size = readLe32(b, 2);
    return size == b.size() || (size > b.size() && size == bmpRows(b, 0).end);
}

} // namespace

uint64_t findBmpHeader(ByteView buffer)
{
    // The file's own header opens it; further in, a "BM" counts only when its fields hold up.
    for (uint64_t p = findBytes(buffer, "BM", 0); p != npos; p = findBytes(buffer, "BM", p + 1)) {
        if (!fits(buffer, p, 14))
            return npos;
        if (p == 0 || bmpFieldsConsistent(buffer, p))
            return p;
    }
    return npos;
}

uint64_t findGifHeader(ByteView buffer)
{
    return std::min(findBytes(buffer, "GIF87a", 0), findBytes(buffer, "GIF89a", 0));
}

RepairResult analyzeBmp(const RepairRequest& request, ByteView b)
{
    RepairResult result = beginPhotoResult(request, b);
    const bool signatureLost = bmpSignatureLost(b);
    const uint64_t a = locateHeader(result, "BMP", signatureLost ? 0 : findBmpHeader(b), kPhotoBmpMissing);
    if (a == npos)
        return result;
    if (signatureLost)
        result.addFinding(HeaderDamaged, Warning, "BMP signature is damaged", 0, 2, true, 0.9);
    const uint64_t n = b.size();
    if (readLe32(b, a + 2) != saturated32(n - a))
        result.addFinding(IndexDamaged, Warning, "BMP file size field does not match recovered bytes", a + 2, 4, true,
                          0.88);
    const uint64_t d = readLe32(b, a + 10);
    if (d < 14 || d > n - a)
        result.addFinding(StructureInvalid, Warning, "BMP pixel data offset is outside the recovered file", a + 10, 4,
                          false, 0.72);
    else if (const BmpRows rows = bmpRows(b, a); rows.end > n - a)
        // Rows are stored from the bottom up unless the height is negative.
        result.addFinding(Truncated, Warning,
                          rows.topDown ? "BMP pixel data is cut short; the lower part of the picture is lost"
                                       : "BMP pixel data is cut short; the upper part of the picture is lost",
                          n, rows.end - (n - a), false, 0.9);
    result.confidence = result.findings.empty() ? 1.0 : 0.78;
    return result;
}

RepairResult repairBmp(const RepairRequest& request, ByteView b)
{
    RepairResult result = analyzeBmp(request, b);
    if (!result.status.ok || request.mode == Analyze)
        return result;
    const bool signatureLost = bmpSignatureLost(b);
    const uint64_t a = signatureLost ? 0 : findBmpHeader(b);
    ByteBuffer work = copyBytes(b.subspan(static_cast<size_t>(a)));
    if (a > 0)
        result.addAction("trim-bmp-prefix", "removed bytes before BMP header", a);
    if (signatureLost) {
        work[0] = 'B';
        work[1] = 'M';
        result.addAction("restore-bmp-signature", "restored the damaged BMP signature", 2);
    }
    // A cut pixel array is completed with zero rows, so that every decoder shows the rows
    // that survived at the picture's own size; at least one whole row must have survived.
    const BmpRows rows = bmpRows(b, a);
    const uint64_t pixels = readLe32(b, a + 10);
    if (rows.end > work.size() && rows.end <= kBmpFillLimit && work.size() >= pixels + rows.stride) {
        const uint64_t missing = rows.end - work.size();
        const uint64_t bits = readLe16(b, a + 28);
        if (!fillJustified(b.size(), missing, rows.stride * 8 / bits * ((rows.end - pixels) / rows.stride))) {
            result.setStatus(RepairStatus::failure(kPhotoBmpMissing, fillRefusal("BMP", missing, b.size())));
            return result;
        }
        requireWorkingMemory(rows.end);
        work.resize(static_cast<size_t>(rows.end), 0);
        result.addAction("fill-bmp-rows", "filled the missing BMP rows with zeros", missing);
    }
    const uint32_t length = saturated32(work.size());
    if (work.size() > 5 && readLe32(work, 2) != length) {
        putLe32(work, 2, length);
        result.addAction("repair-bmp-size", "rewrote BMP file size field", 4);
    }
    writePhotoOutput(result, request, work, "bmp", kPhotoBmpWrite);
    return result;
}

RepairResult analyzeGif(const RepairRequest& request, ByteView b)
{
    RepairResult result = beginPhotoResult(request, b);
    const uint64_t a = locateHeader(result, "GIF", findGifHeader(b), kPhotoGifMissing);
    if (a == npos)
        return result;
    const GifWalk w = walkGif(b, a);
    if (w.trailer == npos) {
        result.addFinding(TrailerMissing, Warning, "GIF trailer byte is missing", b.size(), 0, true, 0.86);
        // Cut inside a block: what followed is gone, the rest of the first picture or the frames.
        if (w.strayByte == npos && w.cutInBlock)
            result.addFinding(Truncated, Warning,
                              w.cutInImage && w.images == 1
                                  ? "GIF image data is cut short; the lower part of the picture is lost"
                                  : "GIF data is cut short; the frames after the cut are lost",
                              b.size(), 0, false, 0.86);
    }
    result.confidence = result.findings.empty() ? 1.0 : 0.78;
    return result;
}

namespace {

// The most pixels a cut frame is decoded into and encoded again.
constexpr uint64_t kGifFramePixelLimit = 0x10000000;

// The image block at `start` (its 2C byte) whose data the file's end cut: the descriptor and
// colour table as they are, then the pixels its data still decodes to, the rest filled with
// the frame's transparent colour or else colour 0, in a new LZW stream that every reader decodes,
// and the block terminator. Empty when the descriptor, colour table or code size did not survive
// or the frame is too large; `refused` when the frame is larger than the file could justify
// filling.
ByteBuffer rebuildCutFrame(ByteView b, uint64_t start, int transparent, uint64_t& missing, bool& refused)
{
    const uint64_t n = b.size();
    if (!fitsIn(n, start, 10))
        return {};
    const uint64_t width = readLe16(b, start + 5);
    const uint64_t height = readLe16(b, start + 7);
    const uint8_t flags = b[start + 9];
    uint64_t pos = start + 10;
    if (flags & 0x80)
        pos += 3ull << ((flags & 7) + 1);
    if (pos >= n || width * height > kGifFramePixelLimit)
        return {};
    if (!fillJustified(n, 0, width * height)) {
        missing = width * height;
        refused = true;
        return {};
    }
    const int minCodeSize = b[pos];
    if (minCodeSize < 2 || minCodeSize > 8)
        return {};
    // The data sub-blocks that survive, the cut one as far as it goes.
    ByteBuffer data;
    for (uint64_t p = pos + 1; p < n;) {
        checkpoint(p, n);
        const uint64_t size = b[p];
        if (size == 0)
            break;
        appendRange(data, b, p + 1, std::min<uint64_t>(size, n - p - 1));
        p += 1 + size;
    }
    requireWorkingMemory(width * height);
    // Pixels the data no longer holds are transparent where the frame has a transparent colour,
    // so the picture before it shows through there, as readers show the cut frame.
    const uint8_t fill = transparent >= 0 && transparent < (1 << minCodeSize) ? static_cast<uint8_t>(transparent) : 0;
    ByteBuffer pixels(static_cast<size_t>(width * height), fill);
    const uint64_t decoded = pixels.empty() ? 0 : decodeGifLzw(data, minCodeSize, pixels);
    missing = pixels.size() - decoded;
    data = {};
    if (!fillJustified(n, missing, width * height)) {
        refused = true;
        return {};
    }
    const ByteBuffer stream = encodeGifLzw(pixels, minCodeSize);
    ByteBuffer frame;
    appendRange(frame, b, start, pos + 1 - start);
    for (uint64_t p = 0; p < stream.size(); p += 255) {
        const uint64_t piece = std::min<uint64_t>(255, stream.size() - p);
        appendU8(frame, static_cast<uint8_t>(piece));
        appendRange(frame, stream, p, piece);
    }
    appendU8(frame, 0x00);
    return frame;
}

} // namespace

RepairResult repairGif(const RepairRequest& request, ByteView b)
{
    RepairResult result = analyzeGif(request, b);
    if (!result.status.ok || request.mode == Analyze)
        return result;
    const uint64_t n = b.size();
    const uint64_t a = findGifHeader(b);
    const GifWalk w = walkGif(b, a);
    ByteBuffer work;
    if (w.trailer != npos) {
        appendRange(work, b, a, w.trailer + 1 - a);
        if (w.trailer + 1 < n)
            result.addAction("trim-gif-tail", "removed bytes after GIF trailer", n - w.trailer - 1);
    } else if (w.images == 0) {
        // Closing the file here would give a GIF without any picture, which no reader opens.
        result.setStatus(RepairStatus::failure(
            kPhotoGifMissing, w.strayByte != npos
                                  ? "GIF block structure is damaged before its first image: no picture survives"
                                  : "GIF image data is missing: the file ends before its first image"));
        return result;
    } else if (w.strayByte != npos) {
        // Bytes at block level that open no block are not image data: the trailer goes there.
        appendRange(work, b, a, w.strayByte - a);
        appendU8(work, 0x3B);
        result.addAction("append-gif-trailer", "appended missing GIF trailer byte", 1);
        result.addAction("trim-gif-tail", "removed bytes after GIF trailer", n - w.strayByte);
    } else if (w.cutInBlock && w.blockStart != npos) {
        // A frame cut in its data is decoded as far as it goes and encoded again whole, since
        // readers refuse LZW data that stops without its end code. A cut extension, or a frame
        // cut before its data, is left out.
        appendRange(work, b, a, w.blockStart - a);
        uint64_t missing = 0;
        bool refused = false;
        ByteBuffer frame = w.cutInImage ? rebuildCutFrame(b, w.blockStart, w.transparent, missing, refused) : ByteBuffer{};
        if (refused && w.images == 1) {
            result.setStatus(RepairStatus::failure(kPhotoGifMissing, fillRefusal("GIF", missing, n)));
            return result;
        }
        if (!frame.empty()) {
            appendBytes(work, frame);
            result.addAction("reencode-cut-gif-frame",
                             "decoded the surviving rows of the cut GIF frame, filled the rest and encoded it again",
                             missing);
        } else {
            if (w.cutInImage && w.images == 1) {
                result.setStatus(RepairStatus::failure(kPhotoGifMissing, "unsupported or severely damaged GIF"));
                return result;
            }
            result.addAction("drop-cut-gif-block", "left out the cut GIF block", n - w.blockStart);
        }
        appendU8(work, 0x3B);
        result.addAction("append-gif-trailer", "appended missing GIF trailer byte", 1);
    } else {
        appendRange(work, b, a, n - a);
        appendU8(work, 0x3B);
        result.addAction("append-gif-trailer", "appended missing GIF trailer byte", 1);
    }
    if (a > 0)
        result.addAction("trim-gif-prefix", "removed bytes before GIF header", a);
    writePhotoOutput(result, request, work, "gif", kPhotoGifWrite);
    return result;
}

uint64_t gifUserFileEnd(ByteView b)
{
    if (!isGifStart(b))
        return npos;
    const GifWalk w = walkGif(b, 0);
    return w.trailer != npos && startsAnotherFile(b, w.trailer + 1) ? w.trailer + 1 : npos;
}

uint64_t bmpUserFileEnd(ByteView b)
{
    // The size the file header declares; a header without one, by its pixel rows.
    if (!hasBmpSignature(b))
        return npos;
    const uint64_t declared = readLe32(b, 2);
    const uint64_t end = declared != 0 ? declared : bmpRows(b, 0).end;
    return startsAnotherFile(b, end) ? end : npos;
}

} // namespace data_repair
