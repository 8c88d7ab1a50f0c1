/*
 * Checks and repairs RTF by brace balance from the header onwards. The analysis reports a missing
 * header, leading garbage, and an unclosed or over-closed outer group. The repair reuses that
 * analysis, then cuts the bytes before the header and appends as many closing braces as the count
 * is short. rtfUserFileEnd reuses the same brace walk to find where an RTF closes. It gives that
 * end only when another file starts there.
 */
#include "data_repair/checkpoint.h"
#include "data_repair/detection.h"
#include "data_repair/output_writer.h"
#include "document/document_formats.h"

namespace data_repair {

namespace {

// Final brace depth from the header on; a brace right after an unescaped backslash is text.
// 64-bit: a body of nothing but "{" still counts exactly. With `closed`, the walk stops after the
// brace that closes the outer group and says where that is.
int64_t braceDepth(ByteView bytes, uint64_t from, uint64_t* closed = nullptr)
{
    // Signed, so surplus closers drive the depth negative. A leading "}" goes to -1, not 0, so it
    // never stops the walk.
    int64_t depth = 0;
    bool escaped = false;
    for (uint64_t i = from; i < bytes.size(); ++i) {
        checkpointStep(i, bytes.size());
        const uint8_t c = bytes[i];
        if (!escaped) {
            if (c == '{')
                ++depth;
            else if (c == '}' && --depth == 0 && closed != nullptr) {
                *closed = i + 1;
                return depth;
            }
        }
        // An escape lasts one byte: in "\\\\{" the second backslash is escaped text, so the brace
        // after it counts.
        escaped = escaped ? false : c == '\\';
    }
    return depth;
}

} // namespace

RepairResult analyzeRtfDocument(const RepairRequest& request, ByteView bytes)
{
    RepairResult result = baseDocumentResult(request, bytes);
    result.format = "rtf";
    result.kind = Document;
    const uint64_t header = findRtfHeader(bytes);
    if (header == npos) {
        result.addFinding(HeaderMissing, Error, "RTF header was not found", 0, 0, false, 0.95);
        result.setStatus(RepairStatus::failure(kDocRtfNoHeader, "unsupported or severely damaged RTF"));
        return result;
    }
    // The header's offset is also the length of the garbage before it.
    if (header > 0)
        result.addFinding(HeaderDamaged, Warning, "garbage bytes before RTF header", 0, header, true, 0.9);
    // A positive depth is fixable by appending braces. A negative one is reported as not fixable.
    const int64_t depth = braceDepth(bytes, header);
    if (depth > 0)
        result.addFinding(TrailerMissing, Warning, "RTF closing brace is missing", bytes.size(), 0, true, 0.88);
    else if (depth < 0)
        result.addFinding(StructureInvalid, Warning, "RTF brace nesting is inconsistent", bytes.size(), 0, false, 0.72);
    result.confidence = result.findings.empty() ? 1.0 : 0.78;
    return result;
}

RepairResult repairRtfDocument(const RepairRequest& request, ByteView bytes)
{
    // The repair proceeds only if the analysis succeeded and the mode asks for more than analysis.
    RepairResult result = analyzeRtfDocument(request, bytes);
    if (!result.status.ok || request.mode == Analyze)
        return result;
    const uint64_t header = findRtfHeader(bytes);
    // The body starts at the header, so braceDepth(body, 0) repeats the analysis count.
    ByteBuffer body = copyBytes(bytes.subspan(static_cast<size_t>(header)));
    if (header > 0)
        result.addAction("trim-rtf-prefix", "removed bytes before RTF header", header);
    const int64_t depth = braceDepth(body, 0);
    if (depth > 0) {
        // A depth of 2 appends "}}". A negative depth leaves the body unchanged.
        body.insert(body.end(), static_cast<size_t>(depth), '}');
        result.addAction("append-rtf-braces", "appended missing RTF closing braces", static_cast<uint64_t>(depth));
    }
    if (request.writePreview)
        writeDocumentPreview(request, body, "rtf", "document-preview", result);
    // Extract mode stops after the preview and writes no repaired file.
    if (request.mode == Extract)
        return result;
    if (writeRepairedOutput(result, request, body, "rtf", "repaired-document", kDocTextWrite))
        result.confidence = result.actions.empty() ? 0.96 : 0.82;
    return result;
}

uint64_t rtfUserFileEnd(ByteView bytes)
{
    if (!hasRtfSignature(bytes))
        return npos;
    // end stays npos when the outer group never closes.
    uint64_t end = npos;
    braceDepth(bytes, 0, &end);
    // The line ends and padding a writer leaves after the closing brace are the user's.
    while (end < bytes.size() && (bytes[end] == '\r' || bytes[end] == '\n' || bytes[end] == 0))
        ++end;
    // The padding skip above never runs while end is npos. The end counts only if
    // startsAnotherFile, given this file's first five bytes, accepts that position.
    return end != npos && startsAnotherFile(bytes, end, bytes.first(5)) ? end : npos;
}

} // namespace data_repair
