/*
 * Builds the records the engine reports, which are statuses, actions and findings, and describes
 * input and output files. Finding messages pass through readableText, which keeps only
 * well-formed, printable UTF-8, marks every other byte with '?' and shortens long text with "..."
 * at a character boundary. addFinding keeps at most kMaxFindings findings and folds the rest into
 * one summary entry. makeArtifact measures an output where an active OutputStage holds it, when
 * one does.
 */
#include "data_repair/records.h"

#include <algorithm>
#include <system_error>

#include "data_repair/output_stage.h"

namespace data_repair {

RepairStatus RepairStatus::success() { return RepairStatus{true, 0, {}}; }

RepairStatus RepairStatus::failure(int32_t code, std::string message)
{
    return RepairStatus{false, code, std::move(message)};
}

void RepairResult::setStatus(const RepairStatus& value) { status = value; }

void RepairResult::addAction(std::string id, std::string description, uint64_t amount)
{
    actions.push_back(RepairAction{std::move(id), std::move(description), amount});
}

namespace {

// Length of the well-formed UTF-8 character at text[i] that is no control character, or 0.
size_t printableCharacter(std::string_view text, size_t i)
{
    const auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x80)
        return c >= 0x20 && c != 0x7F ? 1 : 0;
    size_t length = 0;
    uint8_t low = 0x80;
    uint8_t high = 0xBF;
    // Only lead bytes C2 to F4 are accepted: C0 and C1 could only start overlong forms, and F5 and
    // above go past U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        // After E0 the second byte must be A0 or more, which rules out overlong forms. After ED it
        // must be 9F or less, which rules out surrogates.
        low = c == 0xE0 ? 0xA0 : 0x80;
        high = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        // After F0 the second byte must be at least 90, which rules out overlong forms. After F4
        // it must be at most 8F, so nothing above U+10FFFF.
        low = c == 0xF0 ? 0x90 : 0x80;
        high = c == 0xF4 ? 0x8F : 0xBF;
    }
    // A lone continuation byte, or a sequence cut off by the end of the text, gives 0.
    if (length == 0 || text.size() - i < length)
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const auto b = static_cast<uint8_t>(text[i + k]);
        if (b < (k == 1 ? low : 0x80) || b > (k == 1 ? high : 0xBF))
            return 0;
    }
    // C1 control characters (U+0080 to U+009F).
    if (c == 0xC2 && static_cast<uint8_t>(text[i + 1]) < 0xA0)
        return 0;
    return length;
}

} // namespace

std::string messageNaming(std::string_view message, std::string_view name, bool known)
{
    std::string out(message);
    // The name is added only when known and non-empty; for example "cannot open" with "a.pdf"
    // gives "cannot open: a.pdf".
    if (known && !name.empty())
        out.append(": ").append(name);
    return out;
}

std::string readableText(std::string_view text, size_t limit)
{
    constexpr std::string_view kEllipsis = "...";
    std::string out;
    // Read no further than one character past the limit: that is enough to know it is crossed.
    for (size_t i = 0; i < text.size() && out.size() <= limit;) {
        const size_t length = printableCharacter(text, i);
        if (length == 0) {
            // Each rejected byte becomes one '?' and the scan moves on one byte, so a broken
            // three-byte sequence can give up to three marks.
            out += '?';
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    if (out.size() <= limit)
        return out;
    // Example with a limit of 10: an 11-byte result is cut to 7 bytes and gets "...", 10 bytes in
    // all. A limit of 3 or less leaves only the ellipsis.
    size_t cut = limit > kEllipsis.size() ? limit - kEllipsis.size() : 0;
    // The cut moves back over continuation bytes, so a multi-byte character is never split before
    // the ellipsis.
    while (cut > 0 && (static_cast<uint8_t>(out[cut]) & 0xC0) == 0x80)
        --cut;
    out.resize(cut);
    out += kEllipsis;
    return out;
}

void RepairResult::addFinding(int32_t category, int32_t severity, std::string message, uint64_t offset,
                              uint64_t length, bool repairable, double findingConfidence)
{
    if (findings.size() < kMaxFindings) {
        findings.push_back(
            Finding{category, severity, readableText(message), offset, length, findingConfidence, repairable});
        return;
    }
    // The summary starts as the first finding left out and then takes the worst severity, and
    // repairable when any left-out finding is, so the verdict over the whole file stays right.
    ++omittedFindings;
    // The first omitted finding becomes the summary and keeps its own offset, length and
    // confidence. Later ones only raise its severity and its repairable flag.
    if (omittedFindings == 1) {
        findings.push_back(Finding{category, severity, {}, offset, length, findingConfidence, repairable});
    } else {
        Finding& summary = findings.back();
        summary.severity = std::max(summary.severity, severity);
        summary.repairable = summary.repairable || repairable;
    }
    findings.back().message = std::to_string(omittedFindings) + " more findings not listed";
}

void RepairResult::addGeneralFinding(int32_t category, int32_t severity, std::string message, bool repairable,
                                     double findingConfidence)
{
    addFinding(category, severity, std::move(message), 0, 0, repairable, findingConfidence);
}

std::filesystem::path pathFromUtf8(const std::string& utf8) { return std::filesystem::path(utf8); }

std::string pathToUtf8(const std::filesystem::path& path) { return path.string(); }

SourceInfo makeSourceInfo(const std::string& utf8Path)
{
    SourceInfo info;
    info.path = utf8Path;
    info.fileName = pathToUtf8(pathFromUtf8(utf8Path).filename());
    return info;
}

OutputArtifact makeArtifact(const std::filesystem::path& path, std::string kind, std::string note)
{
    OutputArtifact artifact;
    artifact.path = pathToUtf8(path);
    artifact.kind = std::move(kind);
    artifact.note = std::move(note);
    // An output still waiting for its operation to end is measured where it waits.
    const OutputStage* stage = activeOutputStage();
    // With no active stage, or an empty path from stagedAt, the output is measured at its own
    // path.
    const std::filesystem::path staged = stage != nullptr ? stage->stagedAt(path) : std::filesystem::path();
    const std::filesystem::path& file = staged.empty() ? path : staged;
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) {
        const auto size = std::filesystem::file_size(file, ec);
        if (!ec)
            artifact.size = size;
    }
    return artifact;
}

} // namespace data_repair
