/*
 * Routes an audio analysis or repair request to one of six format handlers and runs the chosen
 * handler inside runEntry and onUserFile. The format is the one the content sniffing names if it
 * is in the table; otherwise the file extension decides. An M4A whose container lacks media data
 * is retried as an AAC, then an MP3, frame stream in the same mode. Shared helpers let format
 * handlers report a missing or displaced stream start, decide whether to write, write output
 * labelled "repaired-audio", clamp byte ranges and open an optional sample file.
 */
#include "media/audio_repairer.h"

#include <algorithm>
#include <array>

#include "core/result_start.h"
#include "data_repair/detection.h"
#include "data_repair/dispatch_preamble.h"
#include "data_repair/file_access.h"
#include "data_repair/iso_box.h"
#include "data_repair/output_writer.h"
#include "media/container_support.h"
#include "media/audio_formats.h"

namespace data_repair {

namespace {

// An M4A whose container cannot be used may still hold a bare frame stream. Only a container
// without media data qualifies: a failed write or a refused layout is the M4A's own answer.
RepairResult m4aOrFrameStream(const RepairRequest& request, ByteView buffer, bool repairing)
{
    RepairResult m4a = repairing ? repairM4a(request, buffer) : analyzeM4a(request, buffer);
    // A success, or any failure other than missing media data, is returned unchanged, so a refused
    // layout or failed write is never hidden by a fallback attempt.
    if (m4a.status.ok || m4a.status.code != kAudioM4aMdatNotFound)
        return m4a;
    // AAC is tried before MP3, and the first success wins with a note explaining the substitution.
    RepairResult aac = repairing ? repairAac(request, buffer) : analyzeAac(request, buffer);
    if (aac.status.ok) {
        aac.notes.push_back("M4A container metadata was not recoverable; repaired as an AAC ADTS frame stream");
        return aac;
    }
    RepairResult mp3 = repairing ? repairMp3(request, buffer) : analyzeMp3(request, buffer);
    if (mp3.status.ok) {
        mp3.notes.push_back("M4A container metadata was not recoverable; repaired as an MP3 frame stream");
        return mp3;
    }
    // When neither frame stream works, the M4A's own failure is reported rather than the last
    // fallback's.
    return m4a;
}

RepairResult analyzeM4aOrFrames(const RepairRequest& r, ByteView b) { return m4aOrFrameStream(r, b, false); }
RepairResult repairM4aOrFrames(const RepairRequest& r, ByteView b) { return m4aOrFrameStream(r, b, true); }

using namespace extensions;

constexpr std::array<ExtensionList, 1> kMp3Names{kMp3};
constexpr std::array<ExtensionList, 1> kAacNames{kAac};
constexpr std::array<ExtensionList, 1> kFlacNames{kFlac};
constexpr std::array<ExtensionList, 1> kOggNames{kOgg};
constexpr std::array<ExtensionList, 1> kWavNames{kWav};
constexpr std::array<ExtensionList, 1> kM4aNames{kM4a};

// route takes the first entry whose name or extension list matches, so the order decides ties
// between entries.
constexpr std::array<AudioFormat, 6> kFormats{{
    {"mp3", kMp3Names, isMpegAudioStart, analyzeMp3, repairMp3, mp3UserFileEnd},
    {"aac", kAacNames, isAdtsStart, analyzeAac, repairAac, adtsUserFileEnd},
    {"flac", kFlacNames, isFlacStart, analyzeFlac, repairFlac, flacUserFileEnd},
    {"ogg", kOggNames, isOggStart, analyzeOgg, repairOgg, oggUserFileEnd},
    {"wav", kWavNames, isWaveStart, analyzeWav, repairWav, riffUserFileEnd},
    {"m4a", kM4aNames, hasM4aBrand, analyzeM4aOrFrames, repairM4aOrFrames, isoUserFileEnd},
}};

// The format detection names from the content, else the one the extension names.
const AudioFormat* route(const RepairRequest& request, ByteView buffer)
{
    const std::filesystem::path input = pathFromUtf8(request.input.path);
    // For example, content sniffed as a name absent from the table with extension "wav" routes to
    // the wav entry; a string matching no entry yields null and an unsupported-format result.
    const std::string format = chooseAudioFormat(detectFormatName(input, buffer), lowerExtension(input));
    for (const AudioFormat& entry : kFormats)
        if (entry.name == format || isListedIn(entry.extensions, format))
            return &entry;
    return nullptr;
}

constexpr EntryPreamble kPreamble{Audio, prepareAudioResult};

} // namespace

std::span<const AudioFormat> audioFormats() { return kFormats; }

std::string chooseAudioFormat(const std::string& sniffedName, const std::string& extension)
{
    // Only a sniffed name equal to an entry's name overrides the extension; any other sniffed name
    // is ignored.
    for (const AudioFormat& entry : kFormats) {
        if (sniffedName == entry.name)
            return sniffedName;
    }
    return extension;
}

RepairResult prepareAudioResult(const RepairRequest& request, ByteView buffer)
{
    return beginResult(request, Audio, buffer);
}

RepairResult reportUnsupportedAudio(const RepairRequest& request, ByteView buffer)
{
    RepairResult result = prepareAudioResult(request, buffer);
    result.addFinding(UnsupportedFormat, Error, "audio repair supports MP3, M4A, FLAC, AAC, WAV and OGG", 0, 0, false,
                      1.0);
    result.setStatus(RepairStatus::failure(kAudioUnsupported, "unsupported audio format"));
    return result;
}

bool reportAudioStart(RepairResult& result, uint64_t start, const AudioStartTexts& texts)
{
    // npos means no stream start was found: an error finding and a failure status are set, and
    // false tells the caller to stop.
    if (start == npos) {
        result.addFinding(HeaderMissing, Error, texts.missingFinding, 0, 0, false, texts.missingConfidence);
        result.setStatus(RepairStatus::failure(texts.missingCode, texts.missingStatus));
        return false;
    }
    // Bytes before a later start are reported as a warning finding spanning them, and processing
    // continues.
    if (start > 0)
        result.addFinding(HeaderDamaged, Warning, texts.garbageFinding, 0, start, true, 0.9);
    return true;
}

bool audioRepairShouldWrite(const RepairResult& analysis, const RepairRequest& request)
{
    // Output is written only when the analysis succeeded and the request's mode writes repaired
    // output.
    return analysis.status.ok && modeWritesRepairedOutput(request.mode, ExtractWrites::RepairedOutput);
}

bool writeAudioOutput(RepairResult& result, const RepairRequest& request, ByteView bytes,
                      const std::string& extension, int32_t writeCode)
{
    // A single view is wrapped as one part so all overloads share the same writer.
    return writeAudioOutput(result, request, ByteParts{std::span<const uint8_t>(bytes)}, extension, writeCode);
}

bool writeAudioOutput(RepairResult& result, const RepairRequest& request, const ByteParts& parts,
                      const std::string& extension, int32_t writeCode)
{
    return writeRepairedOutputAndSucceed(result, request, parts, extension, "repaired-audio", writeCode);
}

bool writeAudioOutput(RepairResult& result, const RepairRequest& request, const OutputPieces& pieces,
                      const std::string& extension, int32_t writeCode)
{
    return writeRepairedOutputAndSucceed(result, request, pieces, extension, "repaired-audio", writeCode);
}

std::span<const uint8_t> inputRange(ByteView buffer, uint64_t pos, uint64_t length)
{
    // Example: with a 100-byte buffer, pos 90 and length 50 give 10 bytes, while pos 100 gives an
    // empty span.
    if (pos >= buffer.size())
        return {};
    return {buffer.data() + pos, static_cast<size_t>(std::min<uint64_t>(length, buffer.size() - pos))};
}

InputFile readAudioSample(const RepairRequest& request)
{
    // Without a sample path a default InputFile is returned; any error text from opening is
    // dropped.
    if (request.sample.path.empty())
        return {};
    std::string error;
    return openInputFile(pathFromUtf8(request.sample.path), &error);
}

RepairResult AudioRepairer::analyze(const RepairRequest& request, IProgress* progress) const
{
    // analyze and repair differ only in the flag passed to runEntry and onUserFile (false here)
    // and in calling the handler's analyze or repair function.
    return runEntry(request, progress, kPreamble, false, [&](ByteView buffer) {
        const AudioFormat* format = route(request, buffer);
        // A request that routes to no format still gets a prepared audio result carrying the
        // unsupported-format finding.
        if (format == nullptr)
            return reportUnsupportedAudio(request, buffer);
        return onUserFile(buffer, format->end, false, [&](ByteView own) { return format->analyze(request, own); });
    });
}

RepairResult AudioRepairer::repair(const RepairRequest& request, IProgress* progress) const
{
    return runEntry(request, progress, kPreamble, true, [&](ByteView buffer) {
        const AudioFormat* format = route(request, buffer);
        if (format == nullptr)
            return reportUnsupportedAudio(request, buffer);
        return onUserFile(buffer, format->end, true, [&](ByteView own) { return format->repair(request, own); });
    });
}

} // namespace data_repair
