/*
 * Prepares each repair or analysis entry and checks what a repair produced. readEntryInput opens
 * the input. An open failure or a pending cancellation becomes a finished result in `stop`;
 * otherwise it reports the next stage. inputChangedFailure builds the short-read failure for an
 * input that changed while in use. After a repair has staged its output, refuseUnchangedCopy
 * compares the staged file with the input. When a result that reports damage staged a
 * byte-for-byte copy, it turns that result into a per-format failure and discards the stage.
 */
#include "data_repair/dispatch_preamble.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/scoped_fd.h"
#include "data_repair/file_access.h"
#include "data_repair/format_extensions.h"

namespace data_repair {

EntryInput readEntryInput(const RepairRequest& request, IProgress* progress, const EntryPreamble& preamble,
                          bool repairing)
{
    EntryInput input;
    reportProgress(progress, preamble.kind, "read", request.input.path, 0, 1);
    std::string error;
    input.file = openInputFile(pathFromUtf8(request.input.path), &error);
    // Only an empty input that comes with an error text fails here; a zero-length file opens with
    // no error and goes on.
    if (input.file.bytes().empty() && !error.empty()) {
        // The failure carries the request's own mode when repairing and Analyze otherwise.
        input.stop = entryFailure(request, preamble.kind, repairing ? request.mode : static_cast<int32_t>(Analyze),
                                  kStatusReadFailed, error);
        return input;
    }
    // A mapped input is there at once, with no read to notice a cancellation on the way.
    if (!repairing && cancellationRequested(progress)) {
        input.stop = entryFailure(request, preamble.kind, Analyze, kStatusCancelled, cancelledMessage(preamble.kind));
        return input;
    }
    if (repairing && cancellationRequested(progress)) {
        // The cancelled result is first built by preamble.start from the input, so it holds what
        // start fills in; only its status is then replaced.
        RepairResult cancelled = preamble.start(request, input.file.bytes());
        cancelled.setStatus(RepairStatus::failure(kStatusCancelled, cancelledMessage(preamble.kind)));
        input.stop = std::move(cancelled);
        return input;
    }
    // Stage 1 of 2: analysis always reports it, while a repair reports it only when the preamble
    // asks.
    if (!repairing)
        reportProgress(progress, preamble.kind, "analyze", request.input.path, 1, 2);
    else if (preamble.announceRepairStage)
        reportProgress(progress, preamble.kind, "repair", request.input.path, 1, 2);
    return input;
}

RepairResult inputChangedFailure(const RepairRequest& request, const EntryPreamble& preamble, bool repairing)
{
    return entryFailure(request, preamble.kind, repairing ? request.mode : static_cast<int32_t>(Analyze),
                        kStatusReadFailed, kErrShortRead);
}

namespace {

// A Warning or Error finding about the file itself. Whether a photo carries an embedded preview
// says nothing about damage: a sound TIFF without one is copied as it is.
bool reportsDamage(const RepairResult& result)
{
    return std::any_of(result.findings.begin(), result.findings.end(), [](const Finding& finding) {
        return finding.severity >= Warning && finding.category != PreviewMissing && finding.category != PreviewFound;
    });
}

// True when the file holds exactly `bytes`: its size first, then its content in blocks.
bool holdsExactly(const std::filesystem::path& file, ByteView bytes)
{
    const ScopedFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat st {};
    // The size is compared first, so a file of another length fails without being read.
    if (!fd.isOpen() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) != bytes.size())
        return false;
    std::vector<uint8_t> block(uint64_t{1} << 20);
    uint64_t done = 0;
    while (done < bytes.size()) {
        const uint64_t want = std::min<uint64_t>(block.size(), bytes.size() - done);
        // Reads go in blocks of at most 1 MiB.
        const ssize_t got = ::read(fd.get(), block.data(), want);
        // A read error, or an end of file before `bytes.size()` is reached, counts as a
        // difference.
        if (got <= 0)
            return false;
        if (std::memcmp(block.data(), bytes.data() + done, static_cast<size_t>(got)) != 0)
            return false;
        done += static_cast<uint64_t>(got);
    }
    return true;
}

} // namespace

// Returns the code to report when a repair produced only an unchanged copy. The same number can
// stand for different things under different kinds: 41 is PDF for a document and program stream
// for a video. A photo whose format is in none of the photo lists gets 24.
int32_t unchangedCopyCode(int32_t kind, const std::string& format)
{
    using namespace extensions;
    // Each format's own "nothing recoverable" code; a code is read together with the kind.
    switch (kind) {
    case Document:
    case Archive:
        if (isListed(kPdf, format))
            return 41;
        if (isListed(kRtf, format))
            return 49;
        if (isListed(kOfficeBinary, format))
            return 46;
        if (isListed(kText, format))
            return 40;
        return 44;
    case Photo:
        if (isListed(kJpeg, format))
            return 20;
        if (isListed(kGif, format))
            return 25;
        if (isListed(kBmp, format))
            return 27;
        return 24;
    case Audio:
        if (isListed(kMp3, format))
            return 70;
        if (isListed(kAac, format))
            return 72;
        if (isListed(kWav, format))
            return 75;
        if (isListed(kFlac, format))
            return 79;
        if (isListed(kM4a, format))
            return 81;
        if (isListed(kOgg, format))
            return 74;
        return 83;
    case Video:
        if (isListed(kTransportStream, format))
            return 33;
        if (isListed(kFlv, format))
            return 35;
        // "webm" is matched by name as well as through the Matroska list.
        if (isListed(kMatroska, format) || format == "webm")
            return 37;
        if (isListed(kAsf, format))
            return 39;
        if (isListed(kProgramStream, format))
            return 41;
        if (isListed(kKlv, format))
            return 43;
        return 30;
    default:
        // A kind outside these four has no such code and gets the internal-failure status.
        return kStatusInternalFailure;
    }
}

void refuseUnchangedCopy(RepairResult& result, ByteView input, OutputStage& outputs)
{
    // Only a successful result that wrote an output, names its path and reports damage is checked;
    // every other result is left as it is.
    if (!result.status.ok || !result.outputWritten || result.output.path.empty() || !reportsDamage(result))
        return;
    const std::filesystem::path staged = outputs.stagedAt(pathFromUtf8(result.output.path));
    // A missing staged file, or any difference from the input, keeps the result.
    if (staged.empty() || !holdsExactly(staged, input))
        return;
    // The sample text is chosen only when a sample is required and none was given.
    const bool sampleWouldHelp = result.sampleRequired && result.sample.path.empty();
    result.setStatus(RepairStatus::failure(unchangedCopyCode(result.kind, result.format),
                                           sampleWouldHelp ? kErrNothingRepairedSample : kErrNothingRepaired));
    // Every output field is cleared, so the failed result names no file, and the staged files are
    // then dropped.
    result.output = OutputArtifact{};
    result.outputSize = 0;
    result.outputWritten = false;
    result.artifacts.clear();
    result.previewWritten = false;
    outputs.discard();
}

} // namespace data_repair
