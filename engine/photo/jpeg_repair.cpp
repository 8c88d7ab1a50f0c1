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
    if (s.soiOffset != 0 || s.sosOffset == npos || !s.hasFrameHeader || lacksTables(s) ||
        !findForeignHeadMetadata(buffer, s).spans.empty())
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

// The scan header of the damaged file that is left in [begin, end) after its damaged start: the
// first FF DA segment that reads as one (1 to 4 components, a band within the block).
struct SurvivingScan {
    uint64_t dataAt = npos; // where its entropy-coded data starts
    int components = 0;
    bool sequential = false; // the whole band at once, as sequential JPEGs code it
};

SurvivingScan findSurvivingScan(ByteView b, uint64_t begin, uint64_t end)
{
    for (uint64_t p = findPair(b, 0xFF, 0xDA, begin); p != npos && p < end; p = findPair(b, 0xFF, 0xDA, p + 1)) {
        if (!fitsIn(end, p, 5))
            break;
        const uint64_t length = readBe16(b, p + 2);
        const int count = b[p + 4];
        if (count < 1 || count > 4 || length != 6 + 2 * static_cast<uint64_t>(count) || !fitsIn(end, p, length + 2))
            continue;
        const uint64_t band = p + 5 + 2 * static_cast<uint64_t>(count);
        const uint8_t ss = b[band], se = b[band + 1], approximation = b[band + 2];
        if (ss > 63 || se > 63 || ss > se)
            continue;
        return {p + 2 + length, count, ss == 0 && se == 63 && approximation == 0};
    }
    return {};
}

std::string samplingName(uint8_t hv) { return std::to_string(hv >> 4) + "x" + std::to_string(hv & 15); }

// Why a sample's header grafted onto the file's own scan data (`work`, the scan as `s` finds it)
// does not fit that data, or empty when it does or the data cannot tell. `own`: the file's own
// scan header; `dataEnds`: the file kept its end marker, so its data is whole.
std::string sampleMisfit(ByteView work, const JpegMarkerScan& s, const SurvivingScan& own, bool dataEnds)
{
    const bool sampleProgressive = s.sosOffset != npos && findPair(sliceBytes(work, 0, s.sosOffset), 0xFF, 0xC2) != npos;
    if (own.sequential == sampleProgressive)
        return "its coding (progressive or sequential) differs from the photo's";
    const JpegScanFit fit = fitJpegScanData(work, s);
    if (!fit.read || !fit.followedWhole)
        return {};
    if (own.components != fit.components)
        return "its picture has " + std::to_string(fit.components) + " colour components where the photo's scan data has " +
               std::to_string(own.components);
    // Restart markers where the sample's header has none or another interval, or none where it
    // has one: decoders lose their place at the first interval.
    if (fit.dataRestartInterval != fit.restartInterval &&
        (fit.dataRestartInterval != 0 || fit.mcusDecoded > fit.restartInterval))
        return "its restart interval of " + std::to_string(fit.restartInterval) +
               " MCUs differs from the photo's scan data (" + std::to_string(fit.dataRestartInterval) + ")";
    const bool whole = fit.decodes && fit.endsClean;
    if (whole && (dataEnds ? fit.mcusDecoded == fit.mcus : fit.mcusDecoded <= fit.mcus))
        return {};
    // Another luma sampling under which the data decodes whole to its frame's MCUs: the data was
    // coded with it.
    if (fit.components == 3 && fit.sampling[1] == 0x11 && fit.sampling[2] == 0x11) {
        for (const uint8_t luma : std::array<uint8_t, 4>{0x11, 0x21, 0x12, 0x22}) {
            if (luma == fit.sampling[0])
                continue;
            const std::array<uint8_t, 4> sampling{luma, 0x11, 0x11, 0};
            const JpegScanFit other = fitJpegScanData(work, s, &sampling);
            if (other.decodes && other.endsClean && (dataEnds ? other.mcusDecoded == other.mcus : other.mcusDecoded <= other.mcus))
                return "its chroma sampling (" + samplingName(fit.sampling[0]) + ") differs from the photo's scan data (" +
                       samplingName(luma) + ")";
        }
    }
    if (whole || fit.mcusDecoded > fit.mcus)
        return "its frame of " + std::to_string(fit.width) + " x " + std::to_string(fit.height) + " pixels holds " +
               std::to_string(fit.mcus) + " MCUs where the photo's scan data holds " +
               std::to_string(fit.mcusDecoded);
    // Data that a wrong table reads falls apart within a few MCUs; damage further on is the
    // file's own, for the later steps.
    constexpr uint64_t kEarlyMcus = 16;
    if (fit.mcusDecoded >= kEarlyMcus)
        return {};
    return "its Huffman tables do not decode the photo's scan data";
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
    SurvivingScan ownScan;
    bool dataEnds = findLastMarker(buffer, 0xD9) != npos;
    // The work becomes the sample's header, the input's bytes [begin, end) and an end marker. What
    // is left of the file's own damaged header is not scan data: the data starts after the file's
    // own scan header where that survived.
    const auto graftHeader = [&](uint64_t begin, uint64_t end) {
        ownScan = findSurvivingScan(buffer, begin, end);
        if (ownScan.sequential && ownScan.dataAt < end)
            begin = ownScan.dataAt;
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
        dataEnds = mainImage.dataEnd < buffer.size() && findLastMarker(buffer, 0xD9) != npos;
        graftHeader(mainImage.dataBegin, mainImage.dataEnd);
    } else if (soi != npos && soi > 0) {
        eraseFront(work, soi);
        result.addAction("trim-prefix", "removed bytes before JPEG SOI marker", soi);
    } else if (soi == npos && !header.empty()) {
        const uint64_t last = findLastMarker(buffer, 0xD9);
        graftHeader(0, last == npos ? buffer.size() : last);
    }

    JpegMarkerScan s = scanJpegMarkers(work);
    // Metadata that came with a damaged start from another picture is left out with the segment
    // the seam cut: the header goes on with the picture's own segments after the seam.
    if (const JpegForeignMetadata foreign = findForeignHeadMetadata(work, s); !foreign.spans.empty()) {
        ByteBuffer kept;
        uint64_t from = 0;
        uint64_t removed = 0;
        for (const auto& [begin, end] : foreign.spans) {
            appendRange(kept, work, from, begin - from);
            removed += end - begin;
            from = end;
        }
        appendRange(kept, work, from, work.size() - from);
        work.swap(kept);
        result.addAction("drop-foreign-metadata", "left out metadata of another picture from the damaged start of the JPEG",
                         removed);
        result.notes.push_back("metadata that describes another picture was left out (" + foreign.names +
                               "): " + foreign.reason);
        s = scanJpegMarkers(work);
    }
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
            const SurvivingScan own = findSurvivingScan(work, s.sosOffset != npos && s.sosOffset < f ? s.sosOffset : f, g);
            if (own.sequential && own.dataAt < g) {
                ownScan = own;
                f = own.dataAt;
            }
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
    // A sample of another size, sampling or component layout turns the file's data into noise:
    // it is refused, saying what differs. Only data whose start is known (after the file's own
    // scan header) can tell.
    if (grafted && ownScan.components != 0) {
        const std::string misfit = sampleMisfit(work, s, ownScan, dataEnds);
        if (!misfit.empty()) {
            result.sampleRequired = true;
            result.setStatus(RepairStatus::failure(
                kPhotoNotPhoto, "the sample does not fit this photo: " + misfit +
                                    "; a sample taken with the same camera and settings is needed"));
            return result;
        }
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
