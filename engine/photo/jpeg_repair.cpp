// JPEG repair: prefix trim, sample header graft, end-of-stream repair, table borrowing and the
// APP1 preview.

#include "data_repair/output_writer.h"
#include "photo/photo_formats.h"

namespace data_repair {

void extractApp1Preview(const RepairRequest& request, ByteView buffer, RepairResult& result)
{
    if (!request.writePreview)
        return;
    const uint64_t e = findPair(buffer, 0xFF, 0xE1);
    if (e == npos || e + 4 >= buffer.size())
        return;
    const uint64_t length = readBe16(buffer, e + 2);
    if (length <= 1 || !fitsIn(buffer.size(), e, length + 2))
        return;
    const ByteBuffer payload = sliceBytes(buffer, e + 4, length - 2);
    const uint64_t a = findPair(payload, 0xFF, 0xD8);
    const uint64_t z = rfindPair(payload, 0xFF, 0xD9, 0, payload.size());
    if (a == npos || z == npos || a >= z)
        return;
    const ByteBuffer preview = sliceBytes(payload, a, z + 2 - a);
    if (writeExtraArtifact(result, request, preview, "jpg", "embedded-preview", "_preview"))
        result.addAction("extract-preview", "extracted embedded JPEG preview from APP1 metadata", preview.size());
}

namespace {

// The output's first bytes, up to where an APP1 segment starting at `app1` can end (a segment
// length is 16 bits): the preview extraction sees the same segment in it as in the whole output.
ByteBuffer outputHeadFor(ByteView buffer, uint64_t keep, bool endAppended, uint64_t app1)
{
    const uint64_t outputSize = keep + (endAppended ? 2 : 0);
    const uint64_t length = std::min<uint64_t>(outputSize, app1 + 0x10001);
    ByteBuffer head = sliceBytes(buffer, 0, std::min(length, keep));
    if (length > keep) {
        appendBe16(head, 0xFFD9);
        head.resize(static_cast<size_t>(length));
    }
    return head;
}

// The actions and the finding of a scan finished with flat blocks, in an output whose input
// ended at `end`.
void recordCompletion(RepairResult& result, const JpegScanCompletion& completion, uint64_t end)
{
    if (completion.resumeAt != npos) {
        const uint64_t dropped = completion.resumeAt - completion.keep;
        result.addAction("drop-undecodable-scan-data",
                         "removed data in the JPEG scan that does not decode; the scan picks up again at the next "
                         "restart marker",
                         dropped);
        result.addFinding(StructureInvalid, Warning,
                          "JPEG scan data holds data that does not decode; the blocks it spoils are filled with flat "
                          "blocks",
                          completion.keep, dropped, false, 0.8);
        if (completion.mcusKept < completion.mcus)
            result.addAction("complete-scan", "filled the lost blocks of the JPEG scan with flat blocks",
                             completion.mcus - completion.mcusKept);
        if (completion.resumeEnd < end)
            result.addAction("trim-trailing", "removed bytes after JPEG EOI marker", end - completion.resumeEnd);
        return;
    }
    if (completion.progressive) {
        result.addFinding(Truncated, Warning,
                          "JPEG scan data is cut short; detail in the lower part of the picture is lost",
                          completion.keep, 0, false, 0.9);
        if (completion.scanLeftOut)
            result.addAction("drop-cut-scan",
                             "left out the JPEG scan the file was cut in; the picture ends with the "
                             "last whole scan",
                             end > completion.keep ? end - completion.keep : 0);
        else
            result.addAction("complete-scan", "filled the lost blocks of the JPEG scan with flat blocks",
                             completion.mcus - completion.mcusKept);
        result.addAction("append-eoi", "appended missing JPEG EOI marker", 2);
        return;
    }
    if (!completion.stoppedAtEnd) {
        const uint64_t cut = end > completion.keep ? end - completion.keep : 0;
        result.addAction("cut-undecodable-scan", "cut the JPEG scan where data that does not decode begins", cut);
        result.addFinding(StructureInvalid, Warning,
                          "JPEG scan data turns into data that does not decode; the lower part of the picture is lost",
                          completion.keep, cut, false, 0.8);
    } else {
        result.addFinding(Truncated, Warning, "JPEG scan data is cut short; the lower part of the picture is lost",
                          completion.keep, 0, false, 0.9);
    }
    result.addAction("complete-scan", "filled the lost blocks of the JPEG scan with flat blocks",
                     completion.mcus - completion.mcusKept);
    result.addAction("append-eoi", "appended missing JPEG EOI marker", 2);
}

// The scan names a table that no segment before it defines, or the file has none of a kind.
bool lacksQuantTables(const JpegMarkerScan& s) { return !s.hasQuantTables || s.undefinedQuantTables != 0; }
bool lacksHuffmanTables(const JpegMarkerScan& s) { return !s.hasHuffmanTables || s.undefinedHuffmanTables != 0; }
bool lacksTables(const JpegMarkerScan& s) { return lacksQuantTables(s) || lacksHuffmanTables(s); }

// A photo that starts at its SOI with its frame and scan headers whole, repaired without a
// sample: the output is the input up to a cut, with at most a segment length corrected and an
// end marker (or the completion of a scan that stops early) added, so it is written from the
// input file instead of a copy. The cut lies past the scan header, so the headers the final check
// looks for are the ones found here. `scanDamaged`: the analysis's scan check found damage. False
// when the general road is needed.
bool repairPlainJpeg(const RepairRequest& request, ByteView buffer, bool scanDamaged, RepairResult& result)
{
    if (!request.sample.path.empty() || request.mode == Analyze || request.mode == Extract)
        return false;
    const JpegMarkerScan s = scanJpegMarkers(buffer);
    if (s.soiOffset != 0 || s.sosOffset == npos || !s.hasFrameHeader || lacksTables(s))
        return false;
    // One segment whose length stops short of the next marker (the walk picked up there): its
    // length is set to reach that marker, as a decoder skipping the extra bytes reads it.
    uint64_t patchAt = npos;
    uint16_t patchedLength = 0;
    if (hasFixableSegmentLength(s, buffer)) {
        patchAt = s.badMarkerOffset + 2;
        patchedLength = static_cast<uint16_t>(s.resumeOffset - s.badMarkerOffset - 2);
    }
    OutputPieces out(buffer);
    // The input's bytes [0, end), with the corrected length in place.
    const auto appendHead = [&](uint64_t end) {
        if (patchAt == npos) {
            out.appendInput(0, end);
            return;
        }
        out.appendInput(0, patchAt);
        ByteBuffer length;
        appendBe16(length, patchedLength);
        out.append(std::move(length));
        out.appendInput(patchAt + 2, end - patchAt - 2);
    };
    if (patchAt != npos)
        result.addAction("fix-segment-length", "corrected a JPEG segment length that stopped short of the next marker",
                         patchedLength - readBe16(buffer, patchAt));
    uint64_t keep = buffer.size();
    const bool appendEnd = s.eoiOffset == npos;
    // A scan that stops early, cut off or running into data no decoder follows, is finished with
    // flat blocks so that every reader takes the picture whole. Where a restart marker after the
    // damage leads to data that decodes whole, only the blocks between are filled and the rest is
    // kept; a file that lost its end as well is finished this way only when its data simply ends.
    JpegScanCompletion completion;
    if (appendEnd || scanDamaged) {
        completion = completeJpegScan(buffer, s);
        if (!completion.possible && appendEnd)
            completion = completeProgressiveScan(buffer, s);
        const bool cutHere = appendEnd ? completion.stoppedAtEnd || !completion.restartMarkers
                                       : !completion.stoppedAtEnd && completion.mcusKept < completion.mcus;
        if (!completion.possible || !cutHere)
            completion = {};
    }
    if (completion.possible) {
        keep = completion.keep;
        recordCompletion(result, completion, buffer.size());
        appendHead(keep);
        out.append(std::move(completion.tail));
        if (completion.resumeAt != npos)
            out.appendInput(completion.resumeAt, completion.resumeEnd - completion.resumeAt);
    } else if (appendEnd) {
        const uint64_t r = s.lastRestartOffset;
        if (r != npos && r + 2 < buffer.size()) {
            keep = r + 2;
            result.addAction("truncate-to-restart", "truncated JPEG stream to the last safe restart marker",
                             buffer.size() - keep);
        }
        appendHead(keep);
        out.append(ByteBuffer{0xFF, 0xD9});
        result.addAction("append-eoi", "appended missing JPEG EOI marker", 2);
    } else {
        keep = std::min<uint64_t>(s.eoiOffset + 2, buffer.size());
        if (keep < buffer.size())
            result.addAction("trim-trailing", "removed bytes after JPEG EOI marker", buffer.size() - keep);
        appendHead(keep);
    }
    // The appended end marker holds no FF E1, so the output's first APP1 is the input's when it
    // starts before the cut.
    const uint64_t app1 = request.writePreview ? findPair(buffer, 0xFF, 0xE1) : npos;
    if (app1 != npos && app1 + 1 < keep) {
        ByteBuffer head = outputHeadFor(buffer, keep, appendEnd || completion.possible, app1);
        if (patchAt != npos && fitsIn(head.size(), patchAt, 2))
            putBe16(head, patchAt, patchedLength);
        extractApp1Preview(request, head, result);
    }
    writePhotoOutput(result, request, out, "jpg", kPhotoJpegWrite);
    return true;
}

} // namespace

RepairResult repairJpeg(const RepairRequest& request, ByteView buffer)
{
    SampleFile sample;
    JpegScanDamage scanDamage;
    RepairResult result = analyzeJpeg(request, buffer, &sample, &scanDamage);
    if (!result.status.ok)
        return result;
    if (repairPlainJpeg(request, buffer, scanDamage.found, result))
        return result;

    ByteBuffer work = copyBytes(buffer);
    if (!sample.given)
        sample = readSample(request);
    ByteBuffer header;
    if (sample.given) {
        if (sample.bytes.empty())
            result.notes.push_back(sample.error);
        else
            header = graftableSampleHeader(sample.bytes);
    }
    bool grafted = false;
    // The work becomes the sample's header, the input's bytes [begin, end) and an end marker.
    const auto graftHeader = [&](uint64_t begin, uint64_t end) {
        ByteBuffer grown = header;
        appendRange(grown, buffer, begin, end - begin);
        appendBe16(grown, 0xFFD9);
        work.swap(grown);
        grafted = true;
        result.usedReference = true;
        result.addAction("borrow-sample-header", "rebuilt missing JPEG header and SOS marker from same-format sample",
                         header.size());
        result.notes.push_back("the sample restores JPEG decoding metadata only; deleted entropy-coded pixels cannot "
                               "be reconstructed and visible corruption may remain");
    };

    // A damaged start that leaves an embedded thumbnail as the first image: the thumbnail is never
    // handed back as the photo.
    const JpegMainImage mainImage = locateMainImage(buffer, scanJpegMarkers(buffer));
    const uint64_t soi = findPair(work, 0xFF, 0xD8);
    if (mainImage.embedded && mainImage.headerAt != npos) {
        ByteBuffer rebuilt = {0xFF, 0xD8};
        appendRange(rebuilt, buffer, mainImage.headerAt, buffer.size() - mainImage.headerAt);
        work.swap(rebuilt);
        result.addAction("trim-damaged-start",
                         "removed the damaged start of the JPEG with the embedded thumbnail in it; the main image "
                         "keeps its own header",
                         mainImage.headerAt);
    } else if (mainImage.embedded) {
        if (header.empty() || mainImage.dataBegin >= mainImage.dataEnd) {
            result.sampleRequired = true;
            result.setStatus(RepairStatus::failure(
                kPhotoNotPhoto, "JPEG header of the main image is missing (the file starts with its embedded "
                                "thumbnail); a compatible normal sample is required"));
            return result;
        }
        graftHeader(mainImage.dataBegin, mainImage.dataEnd);
    } else if (soi != npos && soi > 0) {
        eraseFront(work, soi);
        result.addAction("trim-prefix", "removed bytes before JPEG SOI marker", soi);
    } else if (soi == npos && !header.empty()) {
        const uint64_t last = findLastMarker(buffer, 0xD9);
        graftHeader(0, last == npos ? buffer.size() : last);
    }

    JpegMarkerScan s = scanJpegMarkers(work);
    // A segment whose length stops short of the next marker is set to reach it, as a decoder
    // skipping the extra bytes reads it; the file keeps its own header instead of the sample's.
    if (hasFixableSegmentLength(s, work)) {
        const uint64_t at = s.badMarkerOffset + 2;
        const uint64_t length = s.resumeOffset - s.badMarkerOffset - 2;
        result.addAction("fix-segment-length", "corrected a JPEG segment length that stopped short of the next marker",
                         length - readBe16(work, at));
        putBe16(work, at, static_cast<uint16_t>(length));
        s = scanJpegMarkers(work);
    }
    if (!header.empty() && (s.invalidMarker || s.structureError || s.sosOffset == npos || !s.hasFrameHeader)) {
        uint64_t f = s.scanDataOffset;
        if (f == npos) {
            if (s.headerEnd != npos && s.headerEnd < work.size())
                f = s.headerEnd;
            else
                f = s.soiOffset == npos ? 0 : s.soiOffset + 2;
        }
        uint64_t g = rfindPair(work, 0xFF, 0xD9, f, work.size());
        if (g == npos)
            g = work.size();
        if (f < g) {
            ByteBuffer rebuilt = header;
            appendRange(rebuilt, work, f, g - f);
            if (rebuilt.size() < 2 || rebuilt[rebuilt.size() - 2] != 0xFF || rebuilt.back() != 0xD9)
                appendBe16(rebuilt, 0xFFD9);
            work.swap(rebuilt);
            grafted = true;
            result.usedReference = true;
            result.addAction("rebuild-header-from-sample",
                             "rebuilt damaged JPEG header, frame metadata, and SOS marker from sample file",
                             header.size());
        }
        s = scanJpegMarkers(work);
    }

    JpegScanCompletion completion;
    if (s.eoiOffset == npos) {
        completion = completeJpegScan(work, s);
        if (!completion.possible)
            completion = completeProgressiveScan(work, s);
        if (!completion.stoppedAtEnd && completion.restartMarkers)
            completion = {};
    }
    if (completion.possible) {
        // Offsets in the findings are the input's where the work is the input with its prefix cut.
        const uint64_t shift = work.size() <= buffer.size() ? buffer.size() - work.size() : 0;
        work.resize(completion.keep);
        appendBytes(work, completion.tail);
        completion.keep += shift;
        recordCompletion(result, completion, buffer.size());
    } else if (s.eoiOffset == npos) {
        const uint64_t r = s.lastRestartOffset;
        if (r != npos && r + 2 < work.size()) {
            const uint64_t cut = work.size() - r - 2;
            work.resize(r + 2);
            result.addAction("truncate-to-restart", "truncated JPEG stream to the last safe restart marker", cut);
        }
        appendBe16(work, 0xFFD9);
        result.addAction("append-eoi", "appended missing JPEG EOI marker", 2);
    } else if (s.eoiOffset + 2 < work.size()) {
        const uint64_t cut = work.size() - s.eoiOffset - 2;
        work.resize(s.eoiOffset + 2);
        result.addAction("trim-trailing", "removed bytes after JPEG EOI marker", cut);
    }

    // The sample's tables go in before the file's own, so a table the file does define keeps its own.
    const bool lacksDqt = !hasJpegSegment(work, 0xDB) || s.undefinedQuantTables != 0;
    const bool lacksDht = !hasJpegSegment(work, 0xC4) || s.undefinedHuffmanTables != 0;
    if ((lacksDqt || lacksDht) && !sample.bytes.empty()) {
        std::vector<ByteBuffer> tables;
        if (lacksDqt)
            tables = collectJpegSegments(sample.bytes, 0xDB);
        if (lacksDht)
            for (ByteBuffer& segment : collectJpegSegments(sample.bytes, 0xC4))
                tables.push_back(std::move(segment));
        if (!tables.empty()) {
            const uint64_t start = findPair(work, 0xFF, 0xD8);
            uint64_t q = 0;
            if (start != npos) {
                q = start + 2;
                while (fitsIn(work.size(), q, 4) && work[q] == 0xFF && work[q + 1] >= 0xE0 && work[q + 1] <= 0xEF) {
                    const uint64_t length = readBe16(work, q + 2);
                    if (length < 2 || !fitsIn(work.size(), q, length + 2))
                        break;
                    q += length + 2;
                }
            }
            ByteBuffer merged;
            appendRange(merged, work, 0, q);
            for (ByteView segment : tables)
                appendBytes(merged, segment);
            appendRange(merged, work, q, work.size() - q);
            work.swap(merged);
            result.usedReference = true;
            result.addAction("borrow-sample-tables", "borrowed missing JPEG tables from sample file", tables.size());
        }
    }

    // Tables only a sample can give back, and nothing else to mend: the file would come out as it
    // came in. An extraction writes no repaired file and still saves the preview.
    const bool writesOutput = request.mode == Repair || request.mode == Advanced;
    const JpegMarkerScan final = scanJpegMarkers(work);
    if (writesOutput && result.actions.empty() && final.sosOffset != npos && final.hasFrameHeader &&
        lacksTables(final)) {
        result.sampleRequired = true;
        const char* which = !lacksHuffmanTables(final) ? "quantization"
                            : !lacksQuantTables(final) ? "Huffman"
                                                       : "quantization and Huffman";
        result.setStatus(
            RepairStatus::failure(kPhotoNotPhoto, std::string("JPEG ") + which +
                                                      " tables are missing; a compatible normal sample is required"));
        return result;
    }
    // Closing a file that has no frame or scan header leaves nothing a decoder can show.
    if (final.sosOffset == npos || !final.hasFrameHeader) {
        result.sampleRequired = true;
        result.setStatus(RepairStatus::failure(
            kPhotoNotPhoto, "JPEG frame or scan header is missing; a compatible normal sample is required"));
        return result;
    }

    // A grafted header comes without the sample's APP1, and a preview is never taken from
    // anything but the user's own metadata.
    if (!grafted)
        extractApp1Preview(request, work, result);

    if (request.mode == Analyze || request.mode == Extract) {
        result.outputWritten = false;
        return result;
    }
    writePhotoOutput(result, request, work, "jpg", kPhotoJpegWrite);
    return result;
}

} // namespace data_repair
