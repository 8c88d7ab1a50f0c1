// TIFF and camera RAW repair: container fixes without touching image data, and the preview.

#include <algorithm>

#include "data_repair/output_writer.h"
#include "photo/photo_formats.h"

namespace data_repair {

namespace {

// The most image data a cut TIFF is completed with; directories claiming more are not believed.
// The strip check of the analysis takes a cut file as completed up to the same limit.
constexpr uint64_t kFillLimit = kFillPictureLimit;

// Keeps a preview span valid after the first `removed` bytes were cut (false when it was hit).
bool shiftAfterTrim(JpegSpan& span, uint64_t removed)
{
    if (span.empty())
        return true;
    if (span.begin < removed)
        return false;
    span.begin -= removed;
    span.end -= removed;
    return true;
}

// An analysis writes no output; an extraction's output is the preview it saved, if any.
bool writesNoRepairedOutput(const RepairRequest& request, RepairResult& report)
{
    if (request.mode != Analyze && request.mode != Extract)
        return false;
    if (request.mode == Extract && !report.artifacts.empty()) {
        report.output = report.artifacts.back();
        report.outputSize = report.output.size;
    }
    report.outputWritten = false;
    return true;
}

// A TIFF whose strips were rebuilt: its preview saved when it holds one, then the TIFF written.
RepairResult& writeRebuiltTiff(const RepairRequest& request, const ByteBuffer& work, const std::string& ext,
                               RepairResult& report)
{
    extractRawPreview(request, work, findEmbeddedJpegSpan(work), report);
    if (writesNoRepairedOutput(request, report))
        return report;
    if (writeRepairedOutput(report, request, work, ext, "repaired-raw-photo", kPhotoRawWrite))
        report.confidence = 0.84;
    return report;
}

// A TIFF whose first directory is lost and cannot be found has nothing a reader can open; a RAW
// with a preview still gives that. True when the repair ends here.
bool failWithoutDirectory(const std::string& ext, const TiffRawFacts& facts, RepairResult& report)
{
    if (!facts.preview.empty() && ext != "tif" && ext != "tiff")
        return false;
    report.setStatus(RepairStatus::failure(
        kPhotoRawNothing, facts.firstIfdDamaged
                              ? "the first image directory of this TIFF file is damaged and no other was found"
                              : "the first image directory of this TIFF/RAW file was not found"));
    return true;
}

// The repairs that only cut a prefix and rewrite at most the first IFD offset, with the preview
// where the analysis found it: the output is a stretch of the input (behind at most eight new
// header bytes) and is written from the input file. False, with nothing recorded, when the
// general road is needed.
bool repairByTrim(const RepairRequest& request, ByteView data, const std::string& ext,
                  const TiffRawFacts& facts, RepairResult& report)
{
    if (ext == "cr3")
        return false;
    const JpegSpan& preview = facts.preview;
    uint64_t start = 0;
    ByteBuffer header; // the first eight bytes after start, when the IFD offset is rewritten
    if (facts.tiffHeader != npos) {
        start = facts.tiffHeader;
        if (!preview.empty() && preview.begin < start)
            return false;
        const uint64_t size = data.size() - start;
        const bool le = data[start] == 'I';
        const uint64_t g = readU32Ordered(data, start + 4, le);
        if (!(size >= 8 && g >= 8 && g < size) || facts.firstIfdDamaged) {
            const uint64_t j = findFirstIfd(data.subspan(static_cast<size_t>(start)), le);
            if (j == npos || j > 0xFFFFFFFFu)
                return failWithoutDirectory(ext, facts, report);
            if (!preview.empty() && preview.begin - start < 8)
                return false;
            header = sliceBytes(data, start, 8);
            putU32Ordered(header, 4, static_cast<uint32_t>(j), le);
        }
        if (start > 0)
            report.addAction("trim-prefix", "removed bytes before TIFF/RAW header", start);
        if (!header.empty())
            report.addAction("repair-ifd-offset", "rewrote invalid TIFF/RAW first IFD offset", 4);
    } else if ((ext == "tif" || ext == "tiff") && facts.ifd.found) {
        return false;
    } else if (facts.rawStart != npos && facts.rawStart > 0) {
        start = facts.rawStart;
        if (!preview.empty() && preview.begin < start)
            return false;
        report.addAction("trim-prefix", "removed bytes before RAW container signature", start);
    } else if (!preview.empty()) {
        report.addAction("preserve-preview-source", "preserved RAW data because embedded JPEG preview is recoverable",
                         data.size());
    }

    extractRawPreview(request, data, preview, report);
    if (writesNoRepairedOutput(request, report))
        return true;
    OutputPieces out(data);
    if (!header.empty()) {
        out.append(std::move(header));
        start += 8;
    }
    out.appendInput(start, data.size() - start);
    // Strips or tiles cut off are completed with zeros, so that decoders read the surviving ones
    // at the picture's own size.
    const uint64_t present = data.size() - (facts.tiffHeader == npos ? 0 : facts.tiffHeader);
    if (facts.tiffHeader != npos && facts.dataEnd > present && facts.dataEnd - present <= kFillLimit &&
        fillJustified(data.size(), facts.dataEnd - present, 0)) {
        const uint64_t missing = facts.dataEnd - present;
        requireWorkingMemory(missing);
        out.append(ByteBuffer(static_cast<size_t>(missing), 0));
        report.addAction("fill-tiff-data", "filled the missing TIFF image data with zeros", missing);
    }
    const bool untouched = report.actions.empty();
    if (writeRepairedOutput(report, request, out, ext, "repaired-raw-photo", kPhotoRawWrite))
        report.confidence = untouched ? 0.72 : 0.84;
    return true;
}

// The first directory's strips (or tiles) that lie past the end of the TIFF `t` (from its
// header): one cut in its data is completed with zeros to its end, and one whose offset a damage
// put past the end gets zero bytes of its own length appended and its offset pointed there, so a
// reader reads every other strip as it was. Returns the bytes to append (the patched offsets
// are written into `t`), or npos when the directory cannot be patched so.
uint64_t relocateLostStrips(ByteBuffer& t)
{
    const bool le = t[0] == 'I';
    const uint64_t ifd = readU32Ordered(t, 4, le);
    if (!fits(t, ifd, 2))
        return npos;
    const uint64_t entries = readU16Ordered(t, ifd, le);
    if (!fits(t, ifd + 2, entries * 12))
        return npos;
    IfdEntry offsetsEntry, countsEntry;
    for (uint64_t i = 0; i < entries; ++i) {
        const uint64_t at = ifd + 2 + 12 * i;
        const IfdEntry entry{readU16Ordered(t, at, le), readU16Ordered(t, at + 2, le), readU32Ordered(t, at + 4, le),
                             readU32Ordered(t, at + 8, le), at + 8};
        if (entry.tag == 273 || entry.tag == 324)
            offsetsEntry = entry;
        else if (entry.tag == 279 || entry.tag == 325)
            countsEntry = entry;
    }
    std::vector<uint32_t> offsets, counts;
    if (!readIfdValues(t, offsetsEntry, le, 0, offsets) || !readIfdValues(t, countsEntry, le, 0, counts) ||
        offsets.size() != counts.size())
        return npos;
    const uint64_t size = t.size();
    const uint64_t width = tiffTypeSize(offsetsEntry.type);
    const uint64_t array = width * offsets.size() > 4 ? readU32Ordered(t, offsetsEntry.fieldPos, le)
                                                      : offsetsEntry.fieldPos;
    // Strips cut in their data are completed first, in place; moved strips follow.
    uint64_t end = size;
    for (size_t k = 0; k < offsets.size(); ++k)
        if (offsets[k] < size && static_cast<uint64_t>(offsets[k]) + counts[k] > size)
            end = std::max<uint64_t>(end, static_cast<uint64_t>(offsets[k]) + counts[k]);
    for (size_t k = 0; k < offsets.size(); ++k) {
        if (offsets[k] < size)
            continue;
        const uint64_t moved = end;
        end += counts[k];
        if (end > kFillLimit + size || moved > (width == 2 ? 0xFFFFu : 0xFFFFFFFFu))
            return npos;
        const uint64_t at = array + width * k;
        if (width == 2) {
            if (le)
                putLe16(t, at, static_cast<uint16_t>(moved));
            else
                putBe16(t, at, static_cast<uint16_t>(moved));
        } else {
            putU32Ordered(t, at, static_cast<uint32_t>(moved), le);
        }
    }
    return end - size;
}

// A TIFF whose directory names strips far past its end (a damaged offset): those strips are
// pointed at zeros appended to the file, or, when that cannot be done within what the file stands
// for, the repair fails plainly.
RepairResult repairLostStrips(const RepairRequest& request, ByteView data, const std::string& ext,
                              const TiffRawFacts& facts, uint64_t missing, RepairResult& report)
{
    ByteBuffer work = copyBytes(data.subspan(static_cast<size_t>(facts.tiffHeader)));
    const uint64_t added = relocateLostStrips(work);
    if (added == npos || !fillJustified(data.size(), added, 0) ||
        tiffImageDataEnd(work) > work.size() + added) {
        report.setStatus(RepairStatus::failure(
            kPhotoRawNothing, "TIFF image data lies past the end of the file: " + std::to_string(missing) +
                                  " bytes of it are missing, more than the file can stand for"));
        return report;
    }
    if (facts.tiffHeader > 0)
        report.addAction("trim-prefix", "removed bytes before TIFF/RAW header", facts.tiffHeader);
    requireWorkingMemory(work.size() + added);
    work.resize(static_cast<size_t>(work.size() + added), 0);
    report.addAction("relocate-lost-tiff-strips",
                     "pointed TIFF strips named past the end of the file at zero-filled data", added);
    return writeRebuiltTiff(request, work, ext, report);
}

// A TIFF whose strips (or tiles) are all in place but whose coded data stops decoding inside some
// of them: those are encoded again with the rows that decode and the rest filled flat; the others
// and every tag stay as they were. A picture of which no row decodes, or whose strip table
// cannot point at a mended strip, fails plainly.
RepairResult repairDamagedStrips(const RepairRequest& request, ByteView data, const std::string& ext,
                                 const TiffRawFacts& facts, RepairResult& report)
{
    const TiffStripCheck& check = facts.strips;
    if (check.rowsKept == 0) {
        report.setStatus(RepairStatus::failure(kPhotoRawNothing,
                                               "TIFF image data is damaged: no row of the picture could be read"));
        return report;
    }
    if (!fillJustified(data.size(), check.lostBytes, check.pixels)) {
        report.setStatus(RepairStatus::failure(kPhotoRawNothing, fillRefusal("TIFF", check.lostBytes, data.size())));
        return report;
    }
    ByteBuffer work = copyBytes(data.subspan(static_cast<size_t>(facts.tiffHeader)));
    // A cut file is first completed with zeros to its last strip's end, as a cut uncoded one is.
    const uint64_t cut = facts.dataEnd > work.size() ? facts.dataEnd - work.size() : 0;
    if (cut > 0) {
        requireWorkingMemory(facts.dataEnd);
        work.resize(static_cast<size_t>(facts.dataEnd), 0);
    }
    if (const std::string missing = mendTiffStrips(work, check); !missing.empty()) {
        report.setStatus(RepairStatus::failure(kPhotoRawNothing, missing));
        return report;
    }
    if (facts.tiffHeader > 0)
        report.addAction("trim-prefix", "removed bytes before TIFF/RAW header", facts.tiffHeader);
    if (cut > 0)
        report.addAction("fill-tiff-data", "filled the missing TIFF image data with zeros", cut);
    report.addAction("rebuild-damaged-tiff-strips",
                     "decoded the damaged TIFF strips or tiles as far as they go, filled the rows lost and encoded them again",
                     check.lostBytes);
    return writeRebuiltTiff(request, work, ext, report);
}

} // namespace

RepairResult repairTiffRaw(const RepairRequest& request, ByteView data, const std::string& ext)
{
    TiffRawFacts facts;
    RepairResult report = analyzeTiffRaw(request, data, ext, &facts);
    if (!report.status.ok)
        return report;
    if (hasBigTiffHeader(data)) {
        // A sound BigTIFF, written back as it came.
        if (!writesNoRepairedOutput(request, report))
            writeRepairedOutput(report, request, data, ext, "repaired-raw-photo", kPhotoRawWrite);
        return report;
    }
    // Image data named past the end of a TIFF is completed with zeros only as far as the file
    // stands for; beyond that no reader would get a picture from the copy.
    if ((ext == "tif" || ext == "tiff") && facts.tiffHeader != npos &&
        facts.dataEnd > data.size() - facts.tiffHeader) {
        const uint64_t missing = facts.dataEnd - (data.size() - facts.tiffHeader);
        if (missing > kFillLimit || !fillJustified(data.size(), missing, 0))
            return repairLostStrips(request, data, ext, facts, missing, report);
    }
    if (!facts.strips.damaged.empty())
        return repairDamagedStrips(request, data, ext, facts, report);
    if (repairByTrim(request, data, ext, facts, report))
        return report;

    ByteBuffer work = copyBytes(data);
    JpegSpan preview = facts.preview;
    bool previewKnown = true;

    if (ext == "cr3") {
        const uint64_t before = report.actions.size();
        work = repairCr3Boxes(work, report);
        if (report.actions.size() != before)
            previewKnown = false;
    } else if (facts.tiffHeader != npos) {
        const uint64_t h = facts.tiffHeader;
        if (h > 0) {
            eraseFront(work, h);
            report.addAction("trim-prefix", "removed bytes before TIFF/RAW header", h);
            previewKnown = shiftAfterTrim(preview, h);
        }
        const bool le = work[0] == 'I';
        const uint64_t g = readU32Ordered(work, 4, le);
        if (!(work.size() >= 8 && g >= 8 && g < work.size()) || facts.firstIfdDamaged) {
            const uint64_t j = findFirstIfd(work, le);
            if (j == npos || j > 0xFFFFFFFFu) {
                if (failWithoutDirectory(ext, facts, report))
                    return report;
            } else {
                putU32Ordered(work, 4, static_cast<uint32_t>(j), le);
                report.addAction("repair-ifd-offset", "rewrote invalid TIFF/RAW first IFD offset", 4);
                if (!preview.empty() && preview.begin < 8)
                    previewKnown = false;
            }
        }
    } else if ((ext == "tif" || ext == "tiff") && facts.ifd.found) {
        rebuildTiffHeader(work, facts.ifd, report);
        if (!preview.empty()) {
            preview.begin += facts.ifd.prefixLength;
            preview.end += facts.ifd.prefixLength;
        }
    } else if (facts.rawStart != npos && facts.rawStart > 0) {
        const uint64_t s = facts.rawStart;
        eraseFront(work, s);
        report.addAction("trim-prefix", "removed bytes before RAW container signature", s);
        previewKnown = shiftAfterTrim(preview, s);
    } else if (!preview.empty()) {
        report.addAction("preserve-preview-source", "preserved RAW data because embedded JPEG preview is recoverable",
                         work.size());
    }

    // The preview is always saved when the repaired data holds one: it is often the only
    // picture a damaged RAW still gives.
    if (!previewKnown)
        preview = findEmbeddedJpegSpan(work);
    extractRawPreview(request, work, preview, report);

    if (writesNoRepairedOutput(request, report))
        return report;
    const bool untouched = report.actions.empty();
    if (writeRepairedOutput(report, request, work, ext, "repaired-raw-photo", kPhotoRawWrite))
        report.confidence = untouched ? 0.72 : 0.84;
    return report;
}

} // namespace data_repair
