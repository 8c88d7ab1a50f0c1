/*
 * Writes repair outputs and records them in a RepairResult. OutputPieces builds an output as a
 * list of spans: stretches of the input used in place, and bytes it owns in blocks or whole
 * buffers. The writeOutputFile overloads choose a name with buildOutputPath, refuse the input or
 * sample, and ask for a new name when one is taken meanwhile. writeRepairedOutput turns a written
 * file into result.output, while writeExtraArtifact adds side files and turns failure into a note.
 * When an OutputStage is active, files sit under temporary names; the main output is marked on the
 * stage and withdrawals go through it.
 */
#include "data_repair/output_writer.h"

#include <unistd.h>

#include <algorithm>

#include "data_repair/file_access.h"
#include "data_repair/output_stage.h"

namespace fs = std::filesystem;

namespace data_repair {

namespace {

bool recordRepairedOutput(RepairResult& result, const WrittenFile& written, const std::string& extension,
                          const std::string& artifactKind, int32_t writeCode)
{
    // On failure the status carries writeCode and the write's error text, and result.output is
    // left as it was.
    if (!written.ok) {
        result.setStatus(RepairStatus::failure(writeCode, written.error));
        return false;
    }
    // Marking lets OutputStage::commit place this entry first and fail the whole result if it
    // cannot be placed.
    if (OutputStage* stage = activeOutputStage())
        stage->markMainOutput(written.path, writeCode);
    result.output = makeArtifact(written.path, artifactKind, extension);
    result.outputSize = result.output.size;
    result.outputWritten = true;
    return true;
}

// Whether `path` is the request's input or sample: an output never takes their place.
bool isRequestSource(const RepairRequest& request, const fs::path& path)
{
    return sameFile(path, pathFromUtf8(request.input.path)) ||
           (!request.sample.path.empty() && sameFile(path, pathFromUtf8(request.sample.path)));
}

// Notes where the pieces' bytes now are: a file still waiting for its run to end is under its
// temporary name.
void noteWrittenTo(const OutputPieces& pieces, const fs::path& path)
{
    const OutputStage* stage = activeOutputStage();
    // stagedAt returns an empty path when the file is not staged, so the final path is noted
    // instead.
    const fs::path staged = stage != nullptr ? stage->stagedAt(path) : fs::path();
    pieces.setWrittenTo(staged.empty() ? path : staged);
}

} // namespace

bool OutputPieces::isInputPart(std::span<const uint8_t> part) const
{
    // A part counts as input only if its pointer falls inside the input view; with no input, no
    // part does.
    return !input_.empty() && part.data() >= input_.data() && part.data() < input_.data() + input_.size();
}

void OutputPieces::appendToBlock(const uint8_t* data, uint64_t length)
{
    // A new block is started when none exists or the current one lacks room, reserving at least
    // kBlock, so an append larger than kBlock gets a block of exactly its size.
    if (block_ == nullptr || block_->capacity() - block_->size() < length) {
        block_ = &owned_.emplace_back();
        block_->reserve(static_cast<size_t>(std::max(kBlock, length)));
    }
    // Where the new bytes will land, taken before insert; spans already in parts_ point into this
    // block, which is why insert must stay within capacity.
    const uint8_t* at = block_->data() + block_->size();
    block_->insert(block_->end(), data, data + length); // within its capacity: nothing moves
    // Bytes that go on where the last part ended in the same block join it.
    if (!parts_.empty() && !isInputPart(parts_.back()) && parts_.back().data() + parts_.back().size() == at &&
        parts_.back().data() >= block_->data()) {
        // Joining needs the last part to be owned, to end exactly at the new bytes and to start in
        // this same block, so a part from another block that happens to end at that address is not
        // stretched.
        parts_.back() = std::span<const uint8_t>(parts_.back().data(), parts_.back().size() + static_cast<size_t>(length));
        return;
    }
    parts_.push_back(std::span<const uint8_t>(at, static_cast<size_t>(length)));
}

// A tiny stretch of the input stays a part of its own only while a following stretch may still
// join it; once something else follows, its bytes are copied beside the new bytes.
void OutputPieces::gatherTinyLastPart()
{
    // Only a trailing input part shorter than kTinyStretch is moved; it is re-appended as owned
    // bytes, so a few input bytes between new ones cost no separate part.
    if (parts_.empty() || !isInputPart(parts_.back()) || parts_.back().size() >= kTinyStretch)
        return;
    const std::span<const uint8_t> last = parts_.back();
    parts_.pop_back();
    appendToBlock(last.data(), last.size());
}

void OutputPieces::append(ByteBuffer bytes)
{
    if (bytes.empty())
        return;
    gatherTinyLastPart();
    size_ += bytes.size();
    // Small buffers are copied into a shared block; larger ones are moved whole into owned_ and
    // become a part of their own without a copy.
    if (bytes.size() < kSmallNew) {
        appendToBlock(bytes.data(), bytes.size());
        return;
    }
    parts_.emplace_back(owned_.emplace_back(std::move(bytes)));
}

void OutputPieces::appendInput(uint64_t pos, uint64_t length)
{
    // Out-of-range starts and zero lengths are ignored, and the length is clipped to the input:
    // with 100 input bytes, pos 90 and length 50 add 10 bytes.
    if (pos >= input_.size() || length == 0)
        return;
    const uint64_t n = std::min<uint64_t>(length, input_.size() - pos);
    size_ += n;
    const uint8_t* at = input_.data() + pos;
    // A stretch that goes on where the last one ended joins it: one copy, one part.
    if (!parts_.empty() && isInputPart(parts_.back()) && parts_.back().data() + parts_.back().size() == at) {
        parts_.back() = std::span<const uint8_t>(parts_.back().data(), parts_.back().size() + static_cast<size_t>(n));
        return;
    }
    // Reached only when the new stretch does not continue the last part, so a tiny stretch
    // followed by an adjacent one still joins rather than being copied.
    gatherTinyLastPart();
    parts_.push_back(std::span<const uint8_t>(at, static_cast<size_t>(n)));
}

ByteBuffer OutputPieces::joined() const
{
    ByteBuffer out;
    // size_ counts every appended byte, so one reservation covers the whole concatenation.
    out.reserve(static_cast<size_t>(size_));
    for (const std::span<const uint8_t> part : parts_)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

WrittenFile writeOutputFile(const RepairRequest& request, ByteView bytes, const std::string& suffix,
                            const std::string& extension, const std::string& explicitPath)
{
    return writeOutputFile(request, ByteParts{std::span<const uint8_t>(bytes)}, suffix, extension, explicitPath);
}

namespace {

// Names the output and writes it with `write` (path, error text; false on failure); a name taken
// between choosing it and creating it moves on to the next free one.
template <typename Write>
WrittenFile writeNamedOutput(const RepairRequest& request, const std::string& suffix, const std::string& extension,
                             const std::string& explicitPath, Write write)
{
    WrittenFile written;
    // buildOutputPath is asked again on each attempt. Only kErrOutputExists leads to another try;
    // after 16 such failures the result is kErrNoFreeName.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const fs::path path = buildOutputPath(request.input.path, request.outputDirectory, explicitPath, suffix,
                                              extension, request.overwrite);
        if (path.empty()) {
            written.error = kErrNoFreeName;
            return written;
        }
        // The check comes before any write, so the input or sample is never opened for writing
        // under this name.
        if (isRequestSource(request, path)) {
            written.error = kErrOutputIsSource;
            return written;
        }
        std::string error;
        if (write(path, &error)) {
            written.ok = true;
            written.path = path;
            return written;
        }
        if (error != kErrOutputExists) {
            written.error = error;
            return written;
        }
    }
    written.error = kErrNoFreeName;
    return written;
}

} // namespace

WrittenFile writeOutputFile(const RepairRequest& request, const ByteParts& bytes, const std::string& suffix,
                            const std::string& extension, const std::string& explicitPath, ByteView input,
                            const std::filesystem::path& sameBytes, InputCopyAhead* ahead)
{
    const InputSource source{pathFromUtf8(request.input.path), input, sameBytes, ahead};
    return writeNamedOutput(request, suffix, extension, explicitPath, [&](const fs::path& path, std::string* error) {
        // An InputSource is passed only when there is input, a file holding the same bytes, or a
        // copy-ahead to draw from; otherwise writeFile gets nullptr.
        return writeFile(path, bytes, error, request.overwrite,
                         !input.empty() || !sameBytes.empty() || ahead != nullptr ? &source : nullptr);
    });
}

WrittenFile writeOutputFile(const RepairRequest& request, const PartStream& stream, const std::string& suffix,
                            const std::string& extension, const std::string& explicitPath, ByteView input)
{
    // A stream write has no file holding the same bytes and no copy-ahead.
    const InputSource source{pathFromUtf8(request.input.path), input, {}};
    return writeNamedOutput(request, suffix, extension, explicitPath, [&](const fs::path& path, std::string* error) {
        return writeFile(path, stream, error, request.overwrite, !input.empty() ? &source : nullptr);
    });
}

WrittenFile writeOutputFile(const RepairRequest& request, const OutputPieces& pieces, const std::string& suffix,
                            const std::string& extension, const std::string& explicitPath)
{
    // The pieces' input, the file last written from them and their copy-ahead are handed on.
    // Recording the new file afterwards lets the next write of the same pieces name it as
    // sameBytes.
    WrittenFile written = writeOutputFile(request, pieces.parts(), suffix, extension, explicitPath, pieces.input(),
                                          pieces.writtenTo(), pieces.copyAhead());
    if (written.ok)
        noteWrittenTo(pieces, written.path);
    return written;
}

bool writeRepairedOutput(RepairResult& result, const RepairRequest& request, const PartStream& stream,
                         const std::string& extension, const std::string& artifactKind, int32_t writeCode,
                         ByteView input)
{
    // The main output uses the "_repaired" suffix and request.outputPath as its explicit name.
    const WrittenFile written = writeOutputFile(request, stream, "_repaired", extension, request.outputPath, input);
    return recordRepairedOutput(result, written, extension, artifactKind, writeCode);
}

bool writeRepairedOutput(RepairResult& result, const RepairRequest& request, const OutputPieces& pieces,
                         const std::string& extension, const std::string& artifactKind, int32_t writeCode,
                         const std::string& suffix)
{
    const WrittenFile written = writeOutputFile(request, pieces, suffix, extension, request.outputPath);
    return recordRepairedOutput(result, written, extension, artifactKind, writeCode);
}

void withdrawRepairedOutput(RepairResult& result)
{
    // A staged file is withdrawn from the stage, which unlinks its temporary; otherwise, or when
    // the stage does not know it, the written path itself is unlinked.
    if (!result.outputWritten)
        return;
    const fs::path path = pathFromUtf8(result.output.path);
    OutputStage* stage = activeOutputStage();
    if (stage == nullptr || !stage->withdraw(path))
        ::unlink(path.c_str());
    result.output = OutputArtifact{};
    result.outputSize = 0;
    result.outputWritten = false;
}

std::unique_ptr<InputCopyAhead> startInputCopyAhead(const RepairRequest& request, ByteView input, uint64_t from)
{
    // Inputs under kCopyAheadMinimum, or a start at or past the end, get no copy-ahead, and
    // callers then write without one.
    if (input.size() < kCopyAheadMinimum || from >= input.size())
        return nullptr;
    // The folder the main output will be written in, whatever name it then gets there.
    const fs::path output = buildOutputPath(request.input.path, request.outputDirectory, request.outputPath,
                                            "_repaired", "out", request.overwrite);
    if (output.empty())
        return nullptr;
    // The copy-ahead is given the folder of the main output, or an empty path when that output has
    // no parent, and is returned only if it started.
    auto ahead = std::make_unique<InputCopyAhead>(pathFromUtf8(request.input.path), input, from, input.size(),
                                                  output.has_parent_path() ? output.parent_path() : fs::path());
    return ahead->started() ? std::move(ahead) : nullptr;
}

bool writeRepairedOutputWithPreview(RepairResult& result, const RepairRequest& request, const OutputPieces& pieces,
                                    const std::string& extension, const std::string& artifactKind, int32_t writeCode,
                                    const std::string& previewKind)
{
    // The fallback writes the preview first and then the main output, each naming itself
    // separately.
    const auto oneAfterTheOther = [&] {
        if (!previewKind.empty())
            writeExtraArtifact(result, request, pieces, extension, previewKind);
        return writeRepairedOutput(result, request, pieces, extension, artifactKind, writeCode);
    };
    if (previewKind.empty())
        return oneAfterTheOther();
    // The names as the writes one after the other would choose them. Anything out of the way (no
    // free name, a name that is the input or the sample, both on one name) goes that way instead.
    const fs::path inputPath = pathFromUtf8(request.input.path);
    const fs::path preview =
        buildOutputPath(request.input.path, request.outputDirectory, std::string(), "_preview", extension, request.overwrite);
    const fs::path output = buildOutputPath(request.input.path, request.outputDirectory, request.outputPath, "_repaired",
                                            extension, request.overwrite);
    if (preview.empty() || output.empty() || preview == output || isRequestSource(request, preview) ||
        isRequestSource(request, output))
        return oneAfterTheOther();
    const InputSource source{inputPath, pieces.input(), pieces.writtenTo(), pieces.copyAhead()};
    // errors[0] belongs to the preview and errors[1] to the main output, following the order of
    // the names passed.
    const std::vector<std::string> errors =
        writeFileCopies({preview, output}, pieces.parts(), request.overwrite, &source);
    // A name taken since it was chosen: that file alone is written again under the next free one.
    if (errors[0] == kErrOutputExists) {
        writeExtraArtifact(result, request, pieces, extension, previewKind);
    } else if (errors[0].empty()) {
        noteWrittenTo(pieces, preview);
        result.artifacts.push_back(makeArtifact(preview, previewKind, extension));
        result.previewWritten = true;
    } else {
        result.notes.push_back(errors[0]);
    }
    // If the main name was taken, writeRepairedOutput chooses a fresh one; otherwise the result of
    // the shared write is recorded as if written alone.
    if (errors[1] == kErrOutputExists)
        return writeRepairedOutput(result, request, pieces, extension, artifactKind, writeCode);
    WrittenFile written;
    written.ok = errors[1].empty();
    written.path = output;
    written.error = errors[1];
    if (written.ok)
        noteWrittenTo(pieces, output);
    return recordRepairedOutput(result, written, extension, artifactKind, writeCode);
}

bool writeRepairedOutput(RepairResult& result, const RepairRequest& request, ByteView bytes,
                         const std::string& extension, const std::string& artifactKind, int32_t writeCode,
                         const std::string& suffix)
{
    return writeRepairedOutput(result, request, ByteParts{std::span<const uint8_t>(bytes)}, extension, artifactKind,
                               writeCode, suffix);
}

bool writeRepairedOutput(RepairResult& result, const RepairRequest& request, const ByteParts& bytes,
                         const std::string& extension, const std::string& artifactKind, int32_t writeCode,
                         const std::string& suffix, ByteView input)
{
    const WrittenFile written = writeOutputFile(request, bytes, suffix, extension, request.outputPath, input);
    return recordRepairedOutput(result, written, extension, artifactKind, writeCode);
}

namespace {

template <typename Bytes>
bool writeExtra(RepairResult& result, const RepairRequest& request, const Bytes& bytes, const std::string& extension,
                const std::string& artifactKind, const std::string& suffix)
{
    // Extra artifacts never use request.outputPath. A failed extra becomes a note, not a failure
    // status, and any success sets previewWritten.
    const WrittenFile written = writeOutputFile(request, bytes, suffix, extension, std::string());
    if (!written.ok) {
        result.notes.push_back(written.error);
        return false;
    }
    result.artifacts.push_back(makeArtifact(written.path, artifactKind, extension));
    result.previewWritten = true;
    return true;
}

} // namespace

bool writeExtraArtifact(RepairResult& result, const RepairRequest& request, ByteView bytes,
                        const std::string& extension, const std::string& artifactKind, const std::string& suffix)
{
    return writeExtra(result, request, bytes, extension, artifactKind, suffix);
}

bool writeExtraArtifact(RepairResult& result, const RepairRequest& request, const OutputPieces& pieces,
                        const std::string& extension, const std::string& artifactKind, const std::string& suffix)
{
    return writeExtra(result, request, pieces, extension, artifactKind, suffix);
}

// Copies the request's input, sample and mode into a fresh result, with the given kind, format and
// input size.
RepairResult startResult(const RepairRequest& request, int32_t kind, const std::string& format, uint64_t inputSize)
{
    RepairResult result;
    result.input = request.input;
    result.sample = request.sample;
    result.kind = kind;
    result.mode = request.mode;
    result.format = format;
    result.inputSize = inputSize;
    return result;
}

std::string cancelledMessage(int32_t kind)
{
    // Any kind other than Video, Audio or Photo gets the document message.
    switch (kind) {
    case Video: return "video repair cancelled";
    case Audio: return "audio repair cancelled";
    case Photo: return "photo repair cancelled";
    default: return "document repair cancelled";
    }
}

// Unlike startResult, this copies no sample, format or input size, and takes the mode from the
// caller rather than from the request.
RepairResult entryFailure(const RepairRequest& request, int32_t kind, int32_t mode, int32_t code,
                          const std::string& message)
{
    RepairResult result;
    result.input = request.input;
    result.kind = kind;
    result.mode = mode;
    result.setStatus(RepairStatus::failure(code, message));
    return result;
}

} // namespace data_repair
