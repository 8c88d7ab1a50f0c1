#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>

#include "data_repair/file_access.h"
#include "data_repair/output_writer.h"
#include "media/mp4_video.h"
#include "media/video_containers.h"
#include "media/video_prefix_truncation.h"

namespace data_repair {

namespace {

// A moov larger than this is not a plausible sample-table box.
constexpr uint64_t kMaxSampleMoov = 512ull << 20;

constexpr const char* kSampleMismatchText =
    "the sample file does not match this recording: its moov index does not fit the media data and the sample "
    "tables could not be rebuilt from it";

} // namespace

// Small samples are read whole and scanned like the damaged file; big ones are walked box header
// by box header from disk so that a multi-gigabyte sample does not have to sit in memory.
IsoSampleParts readIsoSampleParts(const std::string& utf8Path)
{
    IsoSampleParts parts;
    const auto path = pathFromUtf8(utf8Path);
    const uint64_t size = regularFileSize(path);
    if (size <= kWholeSampleLimit) {
        // Mapped, not read: only the boxes' headers and the two boxes copied out are touched.
        const InputFile file = openInputFile(path, &parts.error);
        const ByteView sample = file.bytes();
        const Mp4Layout layout = scanMp4Layout(sample, 0);
        parts.ftyp = isoBoxBytes(sample, layout.ftyp);
        if (layout.ftypTypeDamaged)
            restoreFtypType(parts.ftyp);
        if (!layout.moov.clamped)
            parts.moov = isoBoxBytes(sample, layout.moov);
        parts.mdatPayload = layout.mdat.valid ? layout.mdat.payloadStart() : 0;
        return parts;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        parts.error = kErrOpenInput;
        return parts;
    }
    auto readAt = [&](uint64_t pos, uint64_t len, ByteBuffer& out) {
        out.assign(len, 0);
        in.clear();
        in.seekg(static_cast<std::streamoff>(pos));
        in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(len));
        return static_cast<uint64_t>(in.gcount()) == len;
    };
    ByteBuffer header;
    for (uint64_t pos = 0; pos + 8 <= size;) {
        if (!readAt(pos, std::min<uint64_t>(16, size - pos), header))
            break;
        const IsoBox box = parseIsoBox(header, 0, header.size());
        if (!box.valid)
            break;
        uint64_t length = readBe32(header, 0);
        if (length == 1)
            length = readBe64(header, 8);
        const bool toEnd = length == 0;
        if (toEnd)
            length = size - pos;
        // A media box cut short by the end of the sample still tells where the media starts.
        if (box.type == "mdat" && parts.mdatPayload == 0)
            parts.mdatPayload = pos + box.headerSize;
        if (length < box.headerSize || length > size - pos)
            break;
        // A box copied out of the sample carries its real size: "to the end of the file" would
        // take in whatever follows it in the output.
        auto copyBox = [&](ByteBuffer& out) {
            if (!readAt(pos, length, out) || (toEnd && length > 0xFFFFFFFFull))
                out.clear();
            else if (toEnd)
                putBe32(out, 0, static_cast<uint32_t>(length));
        };
        if (box.type == "ftyp" && parts.ftyp.empty() && length <= 4096)
            copyBox(parts.ftyp);
        if (box.type == "moov" && parts.moov.empty() && length <= kMaxSampleMoov)
            copyBox(parts.moov);
        pos += length;
    }
    return parts;
}

namespace {

// Appends the mdat with a size field that says exactly what is copied (the input's may have
// overrun the file or swallowed the moov). It is the last box, so above 4 GiB an 8-byte header
// says "to the end of the file".
void appendMdat(ByteBuffer& head, OutputPieces& out, ByteView bytes, const IsoBox& mdat)
{
    const uint64_t at = head.size();
    appendRange(head, bytes, mdat.offset, mdat.headerSize);
    if (mdat.headerSize == 16)
        putBe64(head, at + 8, mdat.size);
    else
        putBe32(head, at, mdat.size > 0xFFFFFFFFull ? 0 : static_cast<uint32_t>(mdat.size));
    out.append(std::move(head));
    out.appendInput(mdat.offset + mdat.headerSize, mdat.size - mdat.headerSize);
}

// True when every chunk offset of the moov points into the mdat's payload (an mdat that overran
// the file counts as reaching on), so the mdat alone carries all the media.
bool chunksInsideMdat(ByteView bytes, const IsoBox& moov, const IsoBox& mdat)
{
    bool inside = true;
    forEachIsoChunkOffset(bytes, moov.payloadStart(), moov.end(), [&](uint64_t offset) {
        inside = offset >= mdat.payloadStart() && (mdat.clamped || offset < mdat.end());
        return inside;
    });
    return inside;
}

// `built` again in `fixed`, with the type bytes of the ftyp box it starts with (copied from the
// input, where they are damaged) written anew. False when `built` does not start with the input's
// ftyp header.
bool restoreOutputFtypType(const OutputPieces& built, ByteView bytes, OutputPieces& fixed)
{
    const auto from = reinterpret_cast<uintptr_t>(bytes.data());
    const auto inInput = [&](std::span<const uint8_t> part) {
        const auto at = reinterpret_cast<uintptr_t>(part.data());
        return !bytes.empty() && at >= from && at - from <= bytes.size() && part.size() <= bytes.size() - (at - from);
    };
    if (built.size() < 8 || bytes.size() < 8)
        return false;
    // Output bytes 0 to 7 are the input's ftyp header; a part may hold them whole, in part, or
    // as a copy of a short stretch.
    const std::string_view type = "ftyp";
    uint64_t pos = 0;
    for (const std::span<const uint8_t> part : built.parts()) {
        const uint64_t head = pos < 8 ? std::min<uint64_t>(8 - pos, part.size()) : 0;
        if (head > 0) {
            ByteBuffer copy(part.begin(), part.begin() + static_cast<std::ptrdiff_t>(head));
            for (uint64_t i = 0; i < head; ++i) {
                if (copy[i] != bytes[pos + i])
                    return false;
                if (pos + i >= 4)
                    copy[i] = static_cast<uint8_t>(type[pos + i - 4]);
            }
            fixed.append(std::move(copy));
        }
        if (part.size() > head) {
            if (inInput(part))
                fixed.appendInput(reinterpret_cast<uintptr_t>(part.data()) - from + head, part.size() - head);
            else
                fixed.append(ByteBuffer(part.begin() + static_cast<std::ptrdiff_t>(head), part.end()));
        }
        pos += part.size();
    }
    return true;
}

// Writes the pieces, with the ftyp's type mended first when the input's is damaged.
bool writeIsoPieces(RepairResult& result, const RepairRequest& request, const OutputPieces& output, ByteView bytes,
                    bool ftypTypeDamaged, const std::string& extension)
{
    if (!ftypTypeDamaged)
        return writeVideoOutput(result, request, output, extension, kVideoMp4Write);
    OutputPieces fixed(bytes);
    if (!restoreOutputFtypType(output, bytes, fixed)) {
        result.setStatus(RepairStatus::failure(kVideoMp4Write, "the MP4/MOV ftyp atom could not be restored"));
        return false;
    }
    result.addAction("restore-ftyp-type", "restored the damaged type bytes of the ftyp atom", 4);
    return writeVideoOutput(result, request, fixed, extension, kVideoMp4Write);
}

// Writes the trimmed file with its own box order: the only safe road for fragmented files,
// several mdats, chunks outside the mdat, or offsets that no longer fit once the moov moves.
RepairResult writeKeptLayout(RepairResult result, const RepairRequest& request, ByteView bytes,
                             const Mp4Layout& layout, const std::string& extension)
{
    OutputPieces output(bytes);
    const IsoBox& box = layout.clamped;
    if (box.valid && box.offset < bytes.size()) {
        // Only the header of the box that overran the file changes.
        ByteBuffer header = isoHeaderWithSize(bytes, box);
        output.appendInput(0, box.offset);
        const uint64_t headerEnd = box.offset + header.size();
        output.append(std::move(header));
        output.appendInput(headerEnd, bytes.size() - std::min<uint64_t>(headerEnd, bytes.size()));
    } else {
        output.appendInput(0, bytes.size());
    }
    result.notes.push_back("kept the original atom layout because the media is not held in a single mdat atom");
    writeIsoPieces(result, request, output, bytes, layout.ftypTypeDamaged, extension);
    return result;
}

// A recording whose first bytes were wiped (a zeroed first sector) lost its ftyp and its mdat
// header, while its moov, written after the media data, survives whole at the end of the file.
// The two headers are written again over the zeros in front, every other byte keeping its place,
// so the chunk offsets still point at their samples. False when the file is not such a one.
bool rebuildZeroedHead(ByteView bytes, bool quickTime, OutputPieces& out, uint64_t& written)
{
    if (bytes.size() < 16 || readBe64(bytes, 0) != 0)
        return false;
    IsoBox moov;
    for (uint64_t at = findBytes(bytes, "moov", 12); at != npos && !moov.valid; at = findBytes(bytes, "moov", at + 1)) {
        const IsoBox box = parseIsoBox(bytes, at - 4, bytes.size());
        if (box.valid && !box.clamped && box.type == "moov" && box.end() == bytes.size() &&
            parseIsoBox(bytes, box.payloadStart(), box.end()).type == "mvhd")
            moov = box;
    }
    if (!moov.valid)
        return false;
    const ByteBuffer index = isoBoxBytes(bytes, moov);
    uint64_t lowest = npos;
    forEachIsoChunkOffset(index, 8, index.size(), [&](uint64_t offset) {
        lowest = std::min(lowest, offset);
        return true;
    });
    // Every sample must lie between the rebuilt headers and the moov.
    if (lowest == npos || lowest < 8 || !isoSampleTablesFit(index, lowest, moov.offset))
        return false;
    ByteBuffer head;
    if (lowest >= 28) {
        appendBe32(head, 20);
        appendString(head, "ftyp");
        appendString(head, quickTime ? "qt  " : "isom");
        appendBe32(head, 0x200);
        appendString(head, quickTime ? "qt  " : "isom");
    }
    const uint64_t mdatSize = moov.offset - head.size();
    if (mdatSize > 0xFFFFFFFFull)
        return false; // a 16-byte header may not fit the zeros
    appendBe32(head, static_cast<uint32_t>(mdatSize));
    appendString(head, "mdat");
    for (uint64_t i = 0; i < head.size(); ++i)
        if (bytes[static_cast<size_t>(i)] != 0)
            return false; // only zeros are written over
    written = head.size();
    out.append(std::move(head));
    out.appendInput(written, bytes.size() - written);
    return true;
}

} // namespace

void noteLostDuration(RepairResult& result, ByteView moov, uint64_t keptDuration)
{
    const IsoBox mvhd = findIsoBoxPath(moov, 0, moov.size(), {"moov", "mvhd"});
    if (!mvhd.valid || mvhd.size < mvhd.headerSize + 32)
        return;
    const uint64_t p = mvhd.payloadStart();
    const bool wide = readU8(moov, p) == 1;
    const uint32_t timescale = readBe32(moov, p + (wide ? 20 : 12));
    const uint64_t described = wide ? readBe64(moov, p + 24) : readBe32(moov, p + 16);
    if (timescale == 0 || described <= keptDuration)
        return;
    const auto seconds = [&](uint64_t ticks) {
        const double value = static_cast<double>(ticks) / timescale;
        char text[32];
        std::snprintf(text, sizeof text, value >= 10 ? "%.0f" : "%.1f", value);
        return std::string(text);
    };
    result.notes.push_back("the recording is shorter than its index said: " + seconds(described - keptDuration) +
                           " s of " + seconds(described) + " s are missing");
}

ByteBuffer isoBoxBytes(ByteView bytes, const IsoBox& box)
{
    if (!box.valid || box.offset >= bytes.size())
        return {};
    return sliceBytes(bytes, box.offset, box.size);
}

ByteBuffer makeDefaultFtyp()
{
    ByteBuffer out;
    appendBe32(out, 24);
    appendString(out, "ftyp");
    appendString(out, "isom");
    appendBe32(out, 512);
    appendString(out, "isom");
    appendString(out, "iso2");
    return out;
}

bool isMp4FamilyFormat(const std::string& format)
{
    return format == "mov" || format == "mp4" || format == "3gp" || format == "insv" || format == "m4v";
}

bool rebaseMoovBeforeMdat(ByteBuffer& moov, uint64_t oldBase, uint64_t bytesBefore, uint64_t mdatHeader,
                          uint64_t& counter)
{
    const IsoBox top = parseIsoBox(moov, 0, moov.size());
    if (!top.valid)
        return false;
    uint64_t patched = 0;
    if (patchIsoChunkOffsets(moov, top.headerSize, moov.size(), oldBase, bytesBefore + moov.size() + mdatHeader,
                             patched) == 0) {
        counter += patched;
        return true;
    }
    // Some 32-bit offsets would pass 4 GiB: turn the tables into co64 and rebase against the
    // grown moov.
    ByteBuffer wide;
    if (!widenIsoChunkOffsets(moov, wide))
        return false;
    patched = 0;
    if (patchIsoChunkOffsets(wide, top.headerSize, wide.size(), oldBase, bytesBefore + wide.size() + mdatHeader,
                             patched) != 0)
        return false;
    moov.swap(wide);
    counter += patched;
    return true;
}

RepairResult repairMp4(RepairResult result, const RepairRequest& request, ByteView bytes, uint64_t prefix,
                       IProgress* progress, const std::optional<Mp4Layout>& known)
{
    if (prefix >= 1 && prefix != npos && prefix <= bytes.size()) {
        bytes = bytes.subspan(static_cast<size_t>(prefix));
        result.addAction("trim-mp4-prefix", "removed bytes before MP4/MOV ftyp atom", prefix);
    }
    const std::string extension = isMp4FamilyFormat(result.format) ? result.format : "mp4";
    Mp4Layout layout = known ? *known : scanMp4Layout(bytes, 0);
    IsoBox mdat = layout.mdat;
    IsoBox moov = layout.moov;
    if (layout.moovInsideMdat) {
        mdat.size = moov.offset - mdat.offset;
        mdat.clamped = false;
        result.addAction("split-clamped-mdat", "split moov atom out of an over-sized mdat range", moov.size);
    }
    // A moov cut short by the end of the file would swallow whatever follows it.
    if (moov.clamped)
        moov = IsoBox{};
    if (!mdat.valid) {
        OutputPieces output(bytes);
        uint64_t written = 0;
        if (!layout.moov.valid && rebuildZeroedHead(bytes, extension == "mov", output, written)) {
            result.addAction("rebuild-zeroed-head", "wrote the zeroed ftyp and mdat headers again in front of the media data",
                             written);
            if (writeVideoOutput(result, request, output, extension, kVideoMp4Write))
                result.confidence = 0.6;
            return result;
        }
        failWithoutPayload(result, bytes);
        return result;
    }
    // A moov the file ends inside (written after the media data) is rebuilt from the sample
    // tables that survive, every track ending at the last sample they still describe.
    ByteBuffer salvagedMoov;
    if (layout.moov.clamped && !layout.moovInsideMdat && !layout.fragmented && layout.mdatCount == 1 &&
        mdat.end() <= layout.moov.offset) {
        CutMoovSalvage salvage;
        // With a sample at hand, a rebuild that had to leave tracks out gives way to the sample's
        // tables, which can bring those tracks back.
        if (salvageCutMoov(bytes, layout.moov, mdat, salvage) &&
            (request.sample.path.empty() || salvage.tracksKept == salvage.tracks)) {
            result.addAction("rebuild-cut-moov", "rebuilt the moov atom from the sample tables that survive the cut",
                             salvage.tracksKept);
            noteLostDuration(result, salvage.closed, salvage.movieDuration);
            if (salvage.tracksKept < salvage.tracks)
                result.notes.push_back("the index of " + std::to_string(salvage.tracks - salvage.tracksKept) +
                                       " track(s) was cut off with the end of the file; they are left out");
            salvagedMoov = std::move(salvage.moov);
        }
    }

    // An index whose offsets all miss their samples by one distance is moved back onto them; one
    // that misses them otherwise cannot be kept (written unchanged it would play nothing).
    const bool haveSample = !request.sample.path.empty();
    IndexPlacement placement;
    if (hasSingleMediaIndex(layout))
        placement = placeIndexOnMedia(isoBoxBytes(bytes, moov), mdat.payloadStart(), bytes, mdat);
    const bool shifted = placement.verdict == IndexPlacement::Shifted;
    if (placement.verdict == IndexPlacement::Misplaced) {
        if (!haveSample) {
            result.setStatus(RepairStatus::failure(
                kVideoMp4SampleNeeded,
                "MP4/MOV chunk offsets do not point at the samples in the media data and could not be moved onto "
                "them; a healthy sample file recorded by the same device is needed to rebuild the index"));
            return result;
        }
        result.notes.push_back("the file's own moov atom does not fit its media data; the sample is used instead");
        moov = IsoBox{};
    }

    VideoCutPlan plan;
    if (OutputPieces output(bytes); !shifted && truncateCorruptVideoPrefix(bytes, layout.ftyp, moov, mdat, output, plan)) {
        if (plan.firstCorruptSample != 0)
            result.addAction("truncate-corrupt-video-prefix",
                             "rewrote MP4 sample tables to stop before the first corrupt video sample",
                             plan.firstCorruptSample);
        else
            result.addAction("truncate-cut-sample-tables",
                             "rewrote MP4 sample tables to end at the last sample inside the file",
                             plan.droppedSamples);
        if (plan.keptEnd < mdat.end())
            result.addAction("trim-corrupt-mdat-tail", "removed media data after the last referenced playable sample",
                             mdat.end() - plan.keptEnd);
        noteLostDuration(result, isoBoxBytes(bytes, moov), plan.movieDuration);
        if (writeIsoPieces(result, request, output, bytes, layout.ftypTypeDamaged, extension))
            result.confidence = 0.86;
        return result;
    }

    // With a sample at hand the file's own moov still wins, unless its tables place samples
    // outside its media data (moved without its offsets, overwritten in part, from another take).
    // Damage inside the frames is no reason to drop it: the truncation above deals with that.
    if (moov.valid && !shifted && haveSample && request.mode == Advanced && !layout.fragmented && layout.mdatCount == 1 &&
        !isoSampleTablesFit(isoBoxBytes(bytes, moov), mdat.payloadStart(), mdat.end())) {
        result.notes.push_back("the file's own moov atom does not fit its media data; the sample is used instead");
        moov = IsoBox{};
    }
    const bool ownMoovUsable = moov.valid && !layout.moovInsideMdat;
    if (ownMoovUsable && !shifted &&
        (layout.fragmented || layout.mdatCount > 1 || !chunksInsideMdat(bytes, moov, mdat))) {
        reportProgress(progress, Video, "rewrite", request.input.path, 1, 2);
        return writeKeptLayout(std::move(result), request, bytes, layout, extension);
    }

    ByteBuffer ftypBytes = isoBoxBytes(bytes, layout.ftyp);
    ByteBuffer moovBytes = salvagedMoov.empty() ? isoBoxBytes(bytes, moov) : std::move(salvagedMoov);
    bool ownMoov = !moovBytes.empty();
    const uint64_t oldBase = shifted ? placement.base : mdat.payloadStart();
    if (layout.ftypTypeDamaged && !ftypBytes.empty()) {
        restoreFtypType(ftypBytes);
        result.addAction("restore-ftyp-type", "restored the damaged type bytes of the ftyp atom", 4);
    }
    if (ftypBytes.empty()) {
        ftypBytes = makeDefaultFtyp();
        result.addAction("inject-ftyp", "injected default MP4 ftyp atom", 24);
    }
    if (moovBytes.empty() && !haveSample && layout.moov.clamped) {
        result.setStatus(RepairStatus::failure(
            kVideoMp4SampleNeeded, "MP4/MOV moov index was cut short by the end of the file and its sample tables "
                                   "did not survive; a healthy sample file recorded by the same device is needed to "
                                   "rebuild it"));
        return result;
    }
    if (moovBytes.empty() && !haveSample) {
        result.setStatus(
            RepairStatus::failure(kVideoMp4SampleNeeded, "MP4/MOV moov index is missing; a healthy sample file "
                                                         "recorded by the same device is needed to rebuild it"));
        return result;
    }
    std::unique_ptr<PictureDecodeCheck> pictureCheck; // of tables rebuilt from the media data
    std::optional<RepairResult> unchecked;            // the result as it was before them
    if (moovBytes.empty()) {
        IsoSampleParts sample = readIsoSampleParts(request.sample.path);
        if (!sample.ftyp.empty() && !layout.ftyp.valid) {
            ftypBytes = std::move(sample.ftyp);
            result.addAction("borrow-sample-ftyp", "borrowed ftyp atom from sample video", ftypBytes.size());
            result.usedReference = true;
        }
        if (layout.fragmented) {
            // The fragments hold the sample tables: they are all kept, or none of this is written.
            FragmentRebuild rebuilt;
            OutputPieces output(bytes);
            if (sample.moov.empty() || !rebuildFragmentedRecording(sample.moov, bytes, ftypBytes, output, rebuilt)) {
                if (sample.moov.empty() && !sample.error.empty())
                    result.notes.push_back(sample.error);
                result.setStatus(RepairStatus::failure(kVideoMp4SampleMismatch, kSampleMismatchText));
                return result;
            }
            result.usedReference = true;
            result.addAction("rebuild-fragment-index",
                             "rebuilt the MP4 moov atom for the movie fragments using the sample's codec settings",
                             rebuilt.fragments);
            if (rebuilt.droppedTail)
                result.notes.push_back("the last movie fragment was cut short by the end of the file and is left out");
            for (const std::string& track : rebuilt.leftOut)
                result.notes.push_back("the sample's " + track + " is not in this recording's fragments and is left out");
            reportProgress(progress, Video, "rewrite", request.input.path, 1, 2);
            if (writeVideoOutput(result, request, output, extension, kVideoMp4Write))
                result.confidence = 0.6;
            return result;
        }
        // Every media box counts: an index of the first of several would leave the others out.
        uint64_t allMedia = mdat.end() - mdat.payloadStart();
        if (layout.mdatCount > 1) {
            allMedia = 0;
            for (const IsoBox& box : scanTopLevelBoxes(bytes))
                if (box.type == "mdat")
                    allMedia += box.size - box.headerSize;
        }
        uint64_t counter = 0, covered = 0;
        SampleTableRebuild rebuilt;
        if (sample.moov.empty()) {
            if (!sample.error.empty())
                result.notes.push_back(sample.error);
        } else if (moovSamplesFitMedia(bytes, sample.moov, sample.mdatPayload, mdat, &covered) &&
                   covered >= allMedia / 10 * 9) {
            // A moov of a shorter take of the same scene can fit the start of the media data
            // and would drop the rest: it must describe nearly all of it.
            if (rebaseMoovBeforeMdat(sample.moov, sample.mdatPayload, ftypBytes.size(), mdat.headerSize, counter)) {
                moovBytes = std::move(sample.moov);
                result.addAction("borrow-sample-moov", "borrowed and patched moov atom from sample video", counter);
                result.confidence = counter != 0 ? 0.78 : 0.64;
            }
        } else if (rebuildSampleTables(sample.moov, bytes, mdat, rebuilt, workingMemoryLimit(), true) &&
                   rebuiltTablesHold(rebuilt, bytes, mdat) && rebuilt.covered >= allMedia / 10 * 9 &&
                   rebaseMoovBeforeMdat(rebuilt.moov, oldBase, ftypBytes.size(), mdat.headerSize, counter)) {
            // The pictures are decoded while the output is written; should they fail, the result
            // is this one with the failure below.
            pictureCheck = std::move(rebuilt.pictureCheck);
            unchecked = result;
            moovBytes = std::move(rebuilt.moov);
            result.addAction("rebuild-sample-tables",
                             "rebuilt MP4 sample tables from the media data using the sample's codec settings",
                             rebuilt.samples);
            noteTracksLeftOut(result, rebuilt);
            result.confidence = 0.6;
        }
        if (moovBytes.empty()) {
            result.setStatus(RepairStatus::failure(kVideoMp4SampleMismatch, kSampleMismatchText));
            return result;
        }
        ownMoov = false;
        result.usedReference = true;
    }
    reportProgress(progress, Video, "rewrite", request.input.path, 1, 2);
    if (ownMoov) {
        uint64_t counter = 0;
        if (!rebaseMoovBeforeMdat(moovBytes, oldBase, ftypBytes.size(), mdat.headerSize, counter)) {
            if (shifted) {
                result.setStatus(RepairStatus::failure(
                    kVideoMp4Write, "MP4/MOV chunk offsets could not be moved onto their samples"));
                return result;
            }
            return writeKeptLayout(std::move(result), request, bytes, layout, extension); // needs no shift
        }
        if (shifted)
            result.addAction("shift-chunk-offsets", "moved every stco/co64 chunk offset onto the start of its samples",
                             counter);
        else if (counter != 0)
            result.addAction("patch-chunk-offsets", "rewrote stco/co64 sample chunk offsets", counter);
    }
    ByteBuffer head = std::move(ftypBytes);
    appendBytes(head, moovBytes);
    ByteBuffer().swap(moovBytes);
    OutputPieces output(bytes);
    appendMdat(head, output, bytes, mdat);
    // Rebuilt tables hold only where their first and last pictures decode: that decoding runs on
    // a helper thread while the output is written, and an output whose pictures fail is taken back.
    const bool written = writeVideoOutput(result, request, output, extension, kVideoMp4Write);
    if (pictureCheck && !pictureCheck->passed()) {
        withdrawRepairedOutput(result);
        result = std::move(*unchecked);
        result.setStatus(RepairStatus::failure(kVideoMp4SampleMismatch, kSampleMismatchText));
        return result;
    }
    if (written && moov.valid && layout.mdat.offset < moov.offset)
        result.addAction("fast-start-reorder", "rewrote atom order as ftyp/moov/mdat", output.size());
    return result;
}

} // namespace data_repair
