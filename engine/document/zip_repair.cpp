#include <algorithm>
#include <map>
#include <optional>
#include <string_view>
#include <vector>

#include "data_repair/output_writer.h"
#include "document/document_formats.h"
#include "document/zip_archive.h"

namespace data_repair {

namespace {

// Damaged entries named in the note; the rest are counted.
constexpr size_t kListedDamaged = 20;
// A name read from damaged data can run into kilobytes of compressed bytes: the note shows its
// start.
constexpr size_t kListedNameLength = 80;

// Leaves out the entries `leftOut` holds for, counted in the action `id`; returns their names (the
// first kListedDamaged, then how many more), for the note.
template <typename LeftOut>
std::string dropEntries(std::vector<ZipEntry>& entries, RepairResult& result, LeftOut leftOut, const char* id,
                        const char* description)
{
    std::string names;
    size_t count = 0;
    for (const ZipEntry& entry : entries) {
        if (leftOut(entry) && ++count <= kListedDamaged)
            names += (names.empty() ? "" : ", ") + readableText(entry.name, kListedNameLength);
    }
    if (count == 0)
        return {};
    if (count > kListedDamaged)
        names += " and " + std::to_string(count - kListedDamaged) + " more";
    std::erase_if(entries, leftOut);
    result.addAction(id, description, count);
    return names;
}

// Leaves out every entry whose data fails its CRC: written with either CRC, readers refuse it or
// take damaged data for sound.
std::string dropDamagedEntries(std::vector<ZipEntry>& entries, RepairResult& result)
{
    return dropEntries(entries, result, [](const ZipEntry& entry) { return entry.damaged; }, "drop-damaged-entries",
                       "left out ZIP entries whose data fails its CRC");
}

// Where an entry's local header stands in the input; npos for an entry not read from it.
uint64_t headerOffset(ByteView bytes, const ZipEntry& entry)
{
    if (entry.localHeader.empty() || entry.stored.data() == nullptr)
        return npos;
    const auto dataStart = static_cast<uint64_t>(entry.stored.data() - bytes.data());
    return dataStart >= entry.localHeader.size() ? dataStart - entry.localHeader.size() : npos;
}

// A package's central directory, read whole where its end record places it and counting from the
// file's first byte, lists the package's own entries: an entry it does not list (by name and CRC)
// holds another file's bytes that took the place of the package's own (a cluster from elsewhere,
// or the file's start with every local header in it), and an entry it lists that no salvaged
// entry matches was lost. Parts every package of a kind holds alike (its manifest, its links) match
// wherever they stand. An entry whose name alone was damaged keeps the name
// the directory gives the entry at its place; one whose data fails its records is the package's
// own where the directory lists its name and size at its place.
void markForeignEntries(ByteView bytes, std::vector<ZipEntry>& entries, RepairResult& result)
{
    const std::optional<std::vector<ListedZipEntry>> listing = readWholeCentralDirectory(bytes);
    if (!listing)
        return;
    std::vector<bool> found(listing->size(), false);
    std::vector<size_t> unlisted;
    std::multimap<std::pair<std::string_view, uint32_t>, size_t> byName;
    std::multimap<std::pair<uint64_t, uint32_t>, size_t> byPlace;
    std::multimap<uint64_t, size_t> byOffset;
    for (size_t k = 0; k < listing->size(); ++k) {
        const ListedZipEntry& listed = (*listing)[k];
        byName.emplace(std::make_pair(std::string_view(listed.name), listed.crc32), k);
        byPlace.emplace(std::make_pair(listed.offset, listed.crc32), k);
        byOffset.emplace(listed.offset, k);
    }
    const auto take = [&](auto& index, const auto& key) -> std::optional<size_t> {
        for (auto [it, end] = index.equal_range(key); it != end; ++it) {
            if (!found[it->second])
                return it->second;
        }
        return std::nullopt;
    };
    const auto match = [&](const ZipEntry& entry, uint64_t at, bool place) {
        return place ? take(byPlace, std::make_pair(at, entry.crc32))
                     : take(byName, std::make_pair(std::string_view(entry.name), entry.crc32));
    };
    for (size_t i = 0; i < entries.size(); ++i) {
        ZipEntry& entry = entries[i];
        const uint64_t at = headerOffset(bytes, entry);
        std::optional<size_t> k = match(entry, at, false);
        if (!k && at != npos) {
            k = match(entry, at, true);
            if (k) {
                result.addFinding(HeaderDamaged, Warning,
                                  "ZIP entry name was damaged; the central directory names it: " + (*listing)[*k].name, at,
                                  entry.localHeader.size(), true, 0.85);
                entry.name = (*listing)[*k].name;
            }
        }
        // Data that fails its own record at the place, name and size the directory gives: the
        // package's own entry, damaged (a record's CRC or the data), not another file's.
        if (!k && at != npos && entry.damaged) {
            for (auto [it, end] = byOffset.equal_range(at); it != end && !k; ++it) {
                const ListedZipEntry& listed = (*listing)[it->second];
                if (!found[it->second] && listed.name == entry.name && listed.compressedSize == entry.compressedSize)
                    k = it->second;
            }
        }
        if (!k) {
            unlisted.push_back(i);
            continue;
        }
        found[*k] = true;
    }
    for (const size_t i : unlisted) {
        ZipEntry& entry = entries[i];
        entry.foreign = true;
        const uint64_t at = headerOffset(bytes, entry);
        result.addFinding(StructureInvalid, Warning,
                          "ZIP entry is not part of this package (its central directory does not list it): " + entry.name,
                          at == npos ? 0 : at, at == npos ? 0 : entry.localHeader.size() + entry.stored.size(), false, 0.9);
    }
    for (size_t k = 0; k < listing->size(); ++k) {
        if (!found[k])
            result.addFinding(Truncated, Warning,
                              "ZIP entry the central directory lists was not found: " + (*listing)[k].name,
                              (*listing)[k].offset, 0, false, 0.9);
    }
}

// Leaves out the entries of another file; returns their names, for the note.
std::string dropForeignEntries(std::vector<ZipEntry>& entries, RepairResult& result)
{
    return dropEntries(entries, result, [](const ZipEntry& entry) { return entry.foreign; }, "drop-foreign-entries",
                       "left out ZIP entries that hold another file's data");
}

// The analysis, keeping the salvaged entries for the repair: reading them twice would hold two
// copies of every payload next to the input.
RepairResult analyzeZip(const RepairRequest& request, ByteView bytes, std::vector<ZipEntry>& entries)
{
    RepairResult result = baseDocumentResult(request, bytes);
    const uint64_t first = findBytes(bytes, "PK\x03\x04", 0);
    if (first == npos) {
        result.addFinding(HeaderMissing, Error, "ZIP local file headers were not found", 0, 0, false, 0.95);
        result.setStatus(RepairStatus::failure(kDocZipNoHeaders, "unsupported or severely damaged ZIP/OOXML document"));
        return result;
    }
    // Bytes before the first entry are no part of the package (readers call them extra bytes).
    if (first > 0)
        result.addFinding(HeaderDamaged, Warning, "garbage bytes before ZIP local file header", 0, first, true, 0.9);
    // Readers check each entry's data against its CRC when they open it: deflated data is
    // inflated here to find the damage they would find, on helper threads while the walk goes on.
    DeflatedEntryCheck check(bytes);
    entries = readZipEntries(bytes, &result, &check);
    if (entries.empty()) {
        result.addFinding(Truncated, Error, "no recoverable ZIP entries were found", 0, 0, false, 0.95);
        result.setStatus(RepairStatus::failure(kDocZipNoEntries, "no recoverable ZIP entries"));
        return result;
    }
    check.finish(entries, result);
    markForeignEntries(bytes, entries, result);
    // The end record follows the entries: a signature inside an entry's data is not one.
    const std::span<const uint8_t> last = entries.back().stored;
    const uint64_t afterEntries = static_cast<uint64_t>(last.data() + last.size() - bytes.data());
    if (findLastZipEndRecord(bytes, afterEntries) == npos)
        result.addFinding(IndexDamaged, Warning, "ZIP EOCD record is missing", bytes.size(), 0, true, 0.92);
    // Another file's entries are no part of this package.
    const auto hasEntry = [&](const std::string& name) {
        return std::any_of(entries.begin(), entries.end(), [&](const ZipEntry& e) { return !e.foreign && e.name == name; });
    };
    if (isOfficeOpenXmlExtension(result.format)) {
        if (!hasEntry("[Content_Types].xml"))
            result.addFinding(MetadataMissing, Warning, "OOXML package content types are missing", 0, 0, true, 0.85);
        if (!hasEntry("_rels/.rels"))
            result.addFinding(MetadataMissing, Warning, "OOXML package root relationships are missing", 0, 0, true, 0.85);
    }
    for (const auto& part : ooxmlCorePartNames(result.format)) {
        if (!hasEntry(part))
            result.addFinding(MetadataMissing, Warning, "OOXML core part is missing: " + part, 0, 0, true, 0.78);
    }
    if (isOpenDocumentExtension(result.format) && !hasEntry("content.xml"))
        result.addFinding(MetadataMissing, Warning, "OpenDocument content part is missing: content.xml", 0, 0, false, 0.78);
    result.confidence = result.findings.empty() ? 1.0 : 0.76;
    return result;
}

} // namespace

RepairResult analyzeZipDocument(const RepairRequest& request, ByteView bytes)
{
    std::vector<ZipEntry> entries;
    return analyzeZip(request, bytes, entries);
}

RepairResult repairZipDocument(const RepairRequest& request, ByteView bytes)
{
    // The archive is written in its own order from its first entry on: while the entries are
    // checked, the input is already copied to where the output will want it.
    const uint64_t first = findBytes(bytes, "PK\x03\x04", 0);
    const std::unique_ptr<InputCopyAhead> ahead =
        modeWritesNoOutput(request.mode) || first == npos ? nullptr : startInputCopyAhead(request, bytes, first);
    std::vector<ZipEntry> entries;
    RepairResult result = analyzeZip(request, bytes, entries);
    if (!result.status.ok)
        return result;
    const std::string foreign = dropForeignEntries(entries, result);
    if (!foreign.empty())
        result.notes.push_back("ZIP entries that hold another file's data were left out: " + foreign);
    // A damaged part the document cannot be opened without, or the shared strings its sheets read
    // their text from, keeps what can be read of it. A main part of which nothing can be read fails
    // the repair: an empty stand-in would be no repair of it; a sheet or slide of which nothing
    // reads is left out, as before.
    const uint64_t salvageBudget = std::min<uint64_t>(bytes.size(), uint64_t{1} << 40) * 32 + (uint64_t{64} << 20);
    std::vector<std::string> losses;
    for (ZipEntry& entry : entries) {
        const bool sharedText = isSharedTextPart(result.format, entry.name);
        if (!entry.damaged || !(sharedText || isNeededDocumentPart(result.format, entry.name)))
            continue;
        const PartSalvage salvage = salvageXmlPart(entry, salvageBudget, isTextBodyPart(result.format, entry.name));
        // The strings before the damage still fill their cells; where none reads, the part goes
        // with the other damaged entries and the sheets keep their numbers.
        if (sharedText && !salvage.salvaged)
            continue;
        // One sheet or slide of which nothing reads is left out with the other damaged entries
        // while sound ones of its kind remain; the only one fails like a main part.
        const auto soundSibling = [&](const ZipEntry& other) {
            return &other != &entry && !other.damaged && isNeededDocumentPart(result.format, other.name) &&
                   !isMainDocumentPart(result.format, other.name);
        };
        if (!salvage.salvaged && !isMainDocumentPart(result.format, entry.name) &&
            std::any_of(entries.begin(), entries.end(), soundSibling))
            continue;
        if (!salvage.salvaged) {
            result.setStatus(RepairStatus::failure(
                kDocZipNoEntries, "the document body is damaged and cannot be recovered: " + entry.name));
            return result;
        }
        result.addAction("salvage-damaged-part", "kept the readable start of a damaged part: " + entry.name,
                         salvage.keptBytes);
        losses.push_back(salvage.lost);
    }
    const std::string dropped = dropDamagedEntries(entries, result);
    // Only another file's entries read whole: the result would hold none of this file's content.
    if (entries.empty() && !foreign.empty()) {
        result.setStatus(RepairStatus::failure(
            kDocZipNoEntries, "none of the file's own ZIP entries could be read; the entries found hold another "
                              "file's data: " + foreign));
        return result;
    }
    if (entries.empty()) {
        result.setStatus(RepairStatus::failure(kDocZipNoEntries, "no recoverable ZIP entries"));
        return result;
    }
    // A package without its main part and without anything else of the user's (only its manifest,
    // links, properties, styles) would be an empty shell: no repair of the document.
    const std::string mainPart = documentMainPart(result.format);
    if (!mainPart.empty() && !hasZipEntry(entries, mainPart) && !holdsDocumentContent(entries)) {
        result.setStatus(RepairStatus::failure(
            kDocZipNoEntries, "the document's content could not be found or read: " + mainPart +
                                  (foreign.empty() ? "" : "; the entries left out hold another file's data: " + foreign)));
        return result;
    }
    // A workbook without a sheet, a presentation without a slide, once damaged or foreign parts went:
    // its main part lists pages none of which is left, and empty ones would stand in for them all.
    const std::vector<std::string> core = ooxmlCorePartNames(result.format);
    const auto page = [&](const ZipEntry& e) {
        return isNeededDocumentPart(result.format, e.name) && !isMainDocumentPart(result.format, e.name);
    };
    if (core.size() > 1 && (!foreign.empty() || !dropped.empty()) && std::none_of(entries.begin(), entries.end(), page) &&
        !holdsDocumentContent(entries, mainPart)) {
        result.setStatus(RepairStatus::failure(
            kDocZipNoEntries, "the document's content could not be found or read: " + core[1] +
                                  (foreign.empty() ? "" : "; the entries left out hold another file's data: " + foreign)));
        return result;
    }
    if (!dropped.empty())
        result.notes.push_back("damaged ZIP entries were left out, their content is lost: " + dropped);
    result.notes.insert(result.notes.end(), losses.begin(), losses.end());
    // The archive is written from its entries on: what stood before the first is left out.
    if (first > 0)
        result.addAction("trim-prefix", "removed bytes before ZIP local file header", first);
    OutputPieces archive(bytes);
    archive.setCopyAhead(ahead.get());
    writeZipArchive(std::move(entries), result.format, result, archive);
    const std::string extension = (result.format.empty() || result.format == "unknown") ? "zip" : result.format;
    const bool archiveKind = result.kind == Archive;
    // Parts lost or taken by another file's: what is left is the user's, but not all of it.
    double confidence = losses.empty() && foreign.empty() ? 0.82 : 0.6;
    // A main part no entry held at all stands in empty: the document's content is not in it.
    bool presentationRestored = false;
    for (const auto& action : result.actions) {
        for (const char* shell : {"restore-word-root", "restore-excel-workbook", "restore-excel-sheet",
                                  "restore-ppt-presentation", "restore-ppt-slide"}) {
            if (action.id != shell)
                continue;
            result.notes.push_back("a main part of the document was missing and an empty one stands in its place: " +
                                   action.description);
            confidence = std::min(confidence, 0.5);
            presentationRestored = presentationRestored || action.id.starts_with("restore-ppt-");
        }
    }
    if (presentationRestored)
        result.notes.push_back("restored presentation has no slide master; PowerPoint may still offer to repair it");
    // Written as writeDocumentPreview would, but from the pieces; beside the output when both are
    // written.
    const std::string previewKind =
        request.writePreview ? (archiveKind ? "archive-preview" : "document-preview") : std::string();
    if (modeWritesNoOutput(request.mode)) {
        if (!previewKind.empty())
            writeExtraArtifact(result, request, archive, extension, previewKind);
        return result;
    }
    if (writeRepairedOutputWithPreview(result, request, archive, extension,
                                       archiveKind ? "repaired-archive" : "repaired-document", kDocZipWrite,
                                       previewKind))
        result.confidence = confidence;
    return result;
}

} // namespace data_repair
