#pragma once

// ZIP salvage: the reader that walks local headers, the writer that builds a fresh archive, and
// the Office Open XML parts restored in between.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "data_repair/byte_buffer.h"
#include "data_repair/records.h"

namespace data_repair {

class InputWindow;
class OutputPieces;

// One salvaged entry; the writer and the restoration use the same record.
struct ZipEntry {
    std::string name;          // bytes exactly as stored (no character-set conversion)
    uint16_t method = 0;
    uint16_t flags = 0;        // general-purpose flags of the local header
    uint16_t versionNeeded = 20;
    uint32_t crc32 = 0;
    uint64_t compressedSize = 0;
    uint64_t uncompressedSize = 0;
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
    bool encrypted = false;
    ByteBuffer extra;          // local extra field, kept for encrypted entries (AES keeps its keys there)
    ByteBuffer payload;
    // The payload where it stands in the input, for entries read from it: not copied into
    // `payload`, so the archive is written from the input file. The input must outlive the entry.
    std::span<const uint8_t> stored;
    // The local header's bytes as read, for entries read from the input (the header stands right
    // before `stored`): where the writer would write the same bytes, header and payload are copied
    // as one stretch of the input.
    ByteBuffer localHeader;
    // crc32 and uncompressedSize are settled (stored entries the reader checked): the writer need
    // not read the payload again. crc32 is the payload's own, or the recorded one where `damaged`.
    bool crcSettled = false;
    // Deflated entries: the stream was inflated to its end and gave crc32 and uncompressedSize.
    bool streamChecked = false;
    // The payload fails the CRC its records give: the repair leaves the entry out.
    bool damaged = false;
    // The package's own central directory does not list it: the bytes of another file that
    // took the place of the package's (a cluster from elsewhere). The repair leaves it out.
    bool foreign = false;
};

// The entry's payload bytes: the view into the input, or the bytes it holds itself.
inline std::span<const uint8_t> zipPayload(const ZipEntry& entry)
{
    return entry.stored.empty() ? std::span<const uint8_t>(entry.payload) : entry.stored;
}

inline constexpr uint16_t kZipFlagEncrypted = 0x0001;
inline constexpr uint16_t kZipFlagDescriptor = 0x0008;

// zlib CRC-32 (initial value 0) over any length.
uint32_t zipCrc32(const uint8_t* data, uint64_t length);
// The same continued from the CRC of the bytes before.
uint32_t zipCrc32(uint32_t crcSoFar, const uint8_t* data, uint64_t length);

// The CRC of [pos, pos + length) of an input, read through the window at most 1 MiB at a time;
// the last read goes on `readAhead` bytes further, for what the caller reads next.
uint32_t zipCrc32Of(InputWindow& input, uint64_t pos, uint64_t length, uint64_t readAhead = 0);

// CRC-32s of stretches of an input, computed by helper threads while the caller goes on (on one
// processor, at once). The caller waits only when it asks for a CRC not yet known, and is asked
// whether to stop while it waits; the helpers are stopped and joined when this ends.
class BackgroundCrc {
public:
    explicit BackgroundCrc(const InputWindow& input);
    ~BackgroundCrc();
    BackgroundCrc(const BackgroundCrc&) = delete;
    BackgroundCrc& operator=(const BackgroundCrc&) = delete;

    // Starts the CRC of [pos, pos + length), which lies inside the input; returns its ticket.
    size_t add(uint64_t pos, uint64_t length);
    // Whether the ticket's CRC is known, without waiting.
    bool ready(size_t ticket);
    uint32_t crc(size_t ticket);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Salvages the entries from the first local header on, without the central directory. Findings
// go to the report when one is given. The entries' payloads are views into `data`. Each entry is
// handed to `check`, when given, as it is added.
class DeflatedEntryCheck;
std::vector<ZipEntry> readZipEntries(ByteView data, RepairResult* report, DeflatedEntryCheck* check = nullptr);

// How a raw deflate stream streamed through zlib ended.
enum class InflateEnd { StreamEnd, Unreadable, Stopped, NoInflater };
// Streams a raw deflate payload through zlib, handing each piece of output to `sink` with how much
// of the data has been consumed; the sink returns false to stop. Unreadable: the data ended or
// turned invalid before the stream's end.
InflateEnd inflateRawStream(std::span<const uint8_t> data,
                            const std::function<bool(const uint8_t* bytes, size_t length, uint64_t consumed)>& sink);

// Inflates every deflated entry that is not yet known damaged and marks it damaged, with a
// finding, where its data does not inflate to its end or differs from the recorded CRC or size.
// Bounded in total by the package's size; cancellable through the run's checkpoints.
void checkDeflatedEntries(ByteView package, std::vector<ZipEntry>& entries, RepairResult& report);

// The same check while the entries are still being read: each entry is handed over as it is
// added, and helper threads inflate the ones to judge while the walk goes on. `finish` waits for
// them, judges what is left and makes the findings in entry order, as checkDeflatedEntries does.
// The entries' payloads must stay where they are until then; the helpers are stopped and joined
// when this ends.
class DeflatedEntryCheck {
public:
    explicit DeflatedEntryCheck(ByteView package);
    ~DeflatedEntryCheck();
    DeflatedEntryCheck(const DeflatedEntryCheck&) = delete;
    DeflatedEntryCheck& operator=(const DeflatedEntryCheck&) = delete;

    // entries[index], just added.
    void add(size_t index, const ZipEntry& entry);
    void finish(std::vector<ZipEntry>& entries, RepairResult& report);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// One entry as the central directory lists it.
struct ListedZipEntry {
    std::string name;
    uint32_t crc32 = 0;
    uint64_t compressedSize = 0;
    uint64_t offset = 0; // of its local header
};
// The central directory's entries, where the end record near the end of the data leads to a
// directory read whole (every entry the end record counts) whose offsets count from the data's
// first byte; nullopt otherwise.
std::optional<std::vector<ListedZipEntry>> readWholeCentralDirectory(ByteView data);

// Position of the last end-of-central-directory signature at or after `from`, or npos.
uint64_t findLastZipEndRecord(ByteView data, uint64_t from = 0);
// The same among the signatures that start before `before`.
uint64_t findZipEndRecordBefore(ByteView data, uint64_t from, uint64_t before);

// Smallest position at or after start where a local header, central directory header, end
// record or data descriptor signature begins; npos when none.
uint64_t findNextZipRecord(ByteView data, uint64_t start);

// A fresh archive: local headers and payloads, central directory and end record, ZIP64 records
// where sizes, offsets or the count do not fit. Restores missing OOXML parts first.
ByteBuffer writeZipArchive(std::vector<ZipEntry> entries, const std::string& format, RepairResult& report);
// The same laid out as pieces: payloads read from the input stay stretches of it.
void writeZipArchive(std::vector<ZipEntry> entries, const std::string& format, RepairResult& report,
                     OutputPieces& out);

// What salvaging a damaged part gave: whether the entry was rewritten, what was lost in words, and
// how many bytes of the part were kept.
struct PartSalvage {
    bool salvaged = false;
    std::string lost;
    uint64_t keptBytes = 0;
};
// Whether an entry is a part the document cannot be opened without: its main part, a worksheet or
// a slide, an OpenDocument's content.
bool isNeededDocumentPart(const std::string& format, const std::string& name);
// Whether it is the document's main part (the body, the workbook, the presentation, the content):
// without it there is no document; without one sheet or slide the others still are one.
bool isMainDocumentPart(const std::string& format, const std::string& name);
// Whether it is a part the pages read their text from without being a page: a workbook's shared
// strings, which every text cell names by number. Without it every text cell reads empty.
bool isSharedTextPart(const std::string& format, const std::string& name);
// Inflates what can be inflated of a damaged deflated XML part (a stored one: takes its text up to
// where it was blanked), at most `limit` bytes, cuts it after
// its last complete element, closes the elements still open and makes the entry a fresh deflated
// one with its true CRC and sizes. Nothing is changed where not even the root element could be read.
// With `textRequired`, a cut before any of the part's text keeps nothing of the user's and is no
// salvage either.
PartSalvage salvageXmlPart(ZipEntry& entry, uint64_t limit, bool textRequired = false);
// Whether a part's content is its paragraphs or rows: a Word body, an OpenDocument's content, a
// worksheet (not a workbook's or presentation's main part, which only lists the pages).
bool isTextBodyPart(const std::string& format, const std::string& name);

bool hasZipEntry(const std::vector<ZipEntry>& entries, const std::string& name);
// The text an entry holds, inflated where it is deflated; nullopt when it cannot be read whole or
// holds more than `limit` bytes.
std::optional<std::string> zipPartText(const ZipEntry& entry, uint64_t limit);
// A relationship target as a part name: relative to `folder` (the linking part's, with its
// trailing slash), or to the package's root when it starts with '/'; percent escapes decoded.
// Empty when it leads out of the package.
std::string resolvePartName(const std::string& folder, const std::string& target);
// The relationship part of `mainPart` rebuilt from the ids it uses: its sheets, slides and masters
// matched in order with the parts of their kind the package holds, and the parts it uses without
// an id (styles, shared strings, theme, settings) under ids it does not use. nullopt when the
// part cannot be read or links nothing.
// `mainText`, when given, is the main part's text (a part about to be restored).
std::optional<std::string> rebuiltRelationships(const std::vector<ZipEntry>& entries, const std::string& mainPart,
                                                const std::optional<std::string>& mainText = std::nullopt);
// A workbook to stand in for a lost one: it lists the worksheets the workbook's relationship part
// still links, under their ids (linksKept), or else every worksheet the package holds, in the
// order of their numbers, under ids rId1 onwards (its relationships are then to be rebuilt);
// nullopt when the package holds no worksheet.
struct StandIn {
    std::string text;
    bool linksKept = false;
};
std::optional<StandIn> standInWorkbook(const std::vector<ZipEntry>& entries);
// Takes every internal link to a part the package does not hold out of its relationship part,
// with an action and a note naming them.
void removeDanglingLinks(std::vector<ZipEntry>& entries, RepairResult& report);
bool isOpenDocumentExtension(const std::string& format);
// The part without which there is no document of the format (its body, workbook, presentation or
// content); empty for a plain archive.
std::string documentMainPart(const std::string& format);
// Whether any entry holds the user's content rather than what every package of its kind carries
// (manifest, links, properties, thumbnail, styles, settings, themes).
// `besides`, when given, is a part not counted (the main part, where it alone says little).
bool holdsDocumentContent(const std::vector<ZipEntry>& entries, const std::string& besides = {});
ZipEntry makeStoredZipEntry(const std::string& name, const std::string& text);
std::vector<std::string> ooxmlCorePartNames(const std::string& format);
void restoreOoxmlParts(std::vector<ZipEntry>& entries, const std::string& format, RepairResult& report);
// [Content_Types].xml for the given part names and the document's own extension.
std::string buildContentTypes(const std::vector<std::string>& partNames, const std::string& format);

} // namespace data_repair
