#include "document/pdf_repair.h"

#include <algorithm>
#include <map>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data_repair/file_after.h"
#include "data_repair/output_writer.h"
#include "document/document_formats.h"
#include "document/pdf_analysis.h"
#include "document/pdf_cut_content.h"
#include "document/pdf_filters.h"
#include "document/pdf_lost_objects.h"
#include "document/pdf_page_tree.h"
#include "document/pdf_syntax.h"
#include "document/pdf_xref_reader.h"
#include "document/pdf_xref_writer.h"

namespace data_repair {

using namespace pdf;

namespace {

constexpr const char* kNoRootNote = "PDF catalog root was not found; output may require manual recovery";

// What the rebuild of a damaged PDF works on, filled in step by step: the file from its header on,
// the part of it that is kept, the objects the new index names and what is written after them.
struct PdfRebuild {
    // The file from its header on: the input itself, or `copy` when the file is given a new start
    // (bytes before the header dropped, a header put before the first object, its version mended).
    ByteBuffer copy;
    bool copied = false;
    ByteView file;
    uint64_t keptEnd = 0; // the damaged tail after the last object is left out

    PdfScan ownScan; // the scan of `copy`; the input's scan otherwise
    const PdfScan* scan = nullptr;
    OldTrailer oldTrailer;
    std::span<const PdfObjectHeader> wholeObjects; // headers of the objects the file holds whole
    size_t wholeCount = 0;
    bool objectStreams = false; // an "/ObjStm" within the kept bytes

    std::map<uint64_t, uint64_t> objects; // number -> offset of the copy the new index names
    uint64_t highest = 0;
    int64_t root = 0;
    uint64_t rootGeneration = 0;

    // Objects inside object streams: each by its stream and place, with the bodies of those that
    // name /Kids (page tree nodes) and /Contents (pages).
    std::map<uint64_t, StreamSlot> packedObjects;
    std::map<uint64_t, std::string> packedKids;
    std::map<uint64_t, std::string> packedPages;
    bool listedOnly = false;  // some of them are known only from the old index
    bool streamIndex = false; // the new index is a cross-reference stream
    bool hybrid = false;      // object streams stay indexed by the old cross-reference stream

    std::map<uint64_t, PagesNode> nodes;
    std::map<uint64_t, uint64_t> pageCounts;          // pages below each node once pruned
    std::map<uint64_t, std::string> revisedNodes;     // nodes that lost kids, as new revisions
    std::vector<std::pair<uint64_t, std::string>> patches; // in place over the kept bytes, in order
    std::string appended; // new objects after the kept bytes; they replace earlier copies

    uint64_t appendAt() const { return keptEnd + appended.size(); }
    void append(uint64_t number, const std::string& object)
    {
        objects[number] = appendAt();
        appended += object;
    }
};

bool fail(RepairResult& result, const char* message)
{
    result.setStatus(RepairStatus::failure(kDocPdfNoObjects, message));
    return false;
}

// A sound file: every revision's index leads to its objects. A copy rebuilt by scanning could only
// lose what the revisions and object streams hold, so the bytes stay as they are; bytes behind the
// end marker belong to no revision, and only they go.
RepairResult keepSoundFile(const RepairRequest& request, ByteView bytes, bool onlyTrailingBytes, RepairResult result)
{
    const uint64_t end = onlyTrailingBytes ? result.findings.front().offset : bytes.size();
    OutputPieces output(bytes);
    output.appendInput(0, end);
    if (onlyTrailingBytes)
        result.addAction("drop-trailing-bytes", "removed bytes after the PDF EOF marker", bytes.size() - end);
    if (request.writePreview)
        writeExtraArtifact(result, request, output, "pdf", "document-preview");
    if (modeWritesNoOutput(request.mode))
        return result;
    if (writeRepairedOutput(result, request, output, "pdf", "repaired-document", kDocPdfWrite))
        result.confidence = 0.84;
    return result;
}

// The file from its header on, or with a new header before the first surviving object. A file
// that starts with a readable header is used as it stands and is not copied.
bool startAtHeader(ByteView bytes, PdfRebuild& rebuild, RepairResult& result)
{
    const uint64_t header = findBytes(bytes, "%PDF-", 0);
    bool readable = false;
    if (header == 0)
        headerVersionLength(bytes, 0, readable);
    rebuild.copied = header != 0 || !readable;
    ByteBuffer& copy = rebuild.copy;
    if (rebuild.copied) {
        if (header == npos) {
            const auto first = scanPdfObjectHeaders(bytes, 1);
            if (first.empty())
                return fail(result, "no recoverable PDF objects");
            const uint64_t firstObject = first.front().offset;
            requireWorkingMemory(bytes.size() - firstObject + 9);
            copy.reserve(bytes.size() - firstObject + 9);
            appendString(copy, "%PDF-1.7\n");
            appendRange(copy, bytes, firstObject, bytes.size() - firstObject);
            result.addAction("rebuild-header", "reconstructed a PDF header before the first surviving object",
                             firstObject);
        } else if (header > 0) {
            copy = copyBytes(bytes.subspan(static_cast<size_t>(header)));
            result.addAction("trim-prefix", "removed bytes before PDF header", header);
        } else {
            copy = copyBytes(bytes);
        }
        const uint64_t versionLength = headerVersionLength(copy, 0, readable);
        if (!readable) {
            // Readers refuse a header whose version they cannot parse ("%PDF-14", "%PDF-").
            ByteBuffer fixed = bytesOf("%PDF-1.7");
            appendRange(fixed, copy, 5 + versionLength, copy.size());
            copy.swap(fixed);
            result.addAction("rebuild-header", "replaced an unreadable PDF header version", versionLength);
        }
    }
    rebuild.file = rebuild.copied ? ByteView(copy) : bytes;
    rebuild.keptEnd = rebuild.file.size();
    return true;
}

// The file as it stands is searched once (by the analysis); a file given a new start is searched
// again.
void scanFile(const PdfScan& inputScan, PdfRebuild& rebuild)
{
    if (rebuild.copied)
        rebuild.ownScan = scanPdf(rebuild.file);
    rebuild.scan = rebuild.copied ? &rebuild.ownScan : &inputScan;
    rebuild.oldTrailer =
        readOldTrailer(rebuild.file, rebuild.scan->headers, rebuild.scan->xrefStream(rebuild.file));
}

// Only the final tail after the last object may go (old table, trailer, startxref): earlier
// tables of linearized or incrementally updated files sit between objects that must stay. A file
// cut inside its last object ends with a header and no "endobj" after it: that object goes with
// the tail instead of being indexed half.
void dropDamagedTail(PdfRebuild& rebuild, RepairResult& result)
{
    const ByteView file = rebuild.file;
    const auto& headers = rebuild.scan->headers;
    size_t wholeCount = headers.size();
    if (!headers.empty()) {
        const uint64_t lastEndobj = rfindBytes(file, "endobj");
        while (lastEndobj != npos && wholeCount > 0 && headers[wholeCount - 1].offset > lastEndobj)
            --wholeCount;
        if (wholeCount < headers.size() && wholeCount > 0) {
            rebuild.keptEnd = headers[wholeCount].offset;
            result.addAction("drop-incomplete-object", "removed the incomplete PDF object the file ends inside",
                             file.size() - rebuild.keptEnd);
        } else if (wholeCount < headers.size()) {
            wholeCount = headers.size(); // no object is whole: each is indexed as it stands
        } else if (lastEndobj != npos && lastEndobj > headers.back().offset) {
            const uint64_t tail = lastEndobj + 6;
            uint64_t cut = npos;
            for (uint64_t word = findBytes(file, "xref", tail); word != npos; word = findBytes(file, "xref", word + 4)) {
                if (word > tail && isPdfSpace(file[word - 1])) {
                    cut = word;
                    break;
                }
            }
            if (cut != npos) {
                rebuild.keptEnd = cut;
                result.addAction("drop-old-xref", "removed damaged PDF cross-reference tail", 0);
            } else {
                const uint64_t startxref = findBytes(file, "startxref", tail);
                if (startxref != npos) {
                    rebuild.keptEnd = startxref;
                    result.addAction("drop-old-startxref", "removed damaged PDF startxref tail", 0);
                }
            }
        }
    }
    rebuild.wholeCount = wholeCount;
    rebuild.wholeObjects = std::span(headers).first(wholeCount);
    const uint64_t objectStream = rebuild.scan->objectStream;
    rebuild.objectStreams = objectStream != npos && objectStream + 7 <= rebuild.keptEnd;
}

// Every whole object written directly, each number at its last copy whose body reads, and the
// catalog among them.
bool indexDirectObjects(PdfRebuild& rebuild, RepairResult& result)
{
    const auto whole = rebuild.wholeObjects;
    uint64_t unreadable = 0;
    bool ignoredNumbers = false;
    for (size_t i = 0; i < whole.size(); ++i) {
        const PdfObjectHeader& h = whole[i];
        if (h.number > kPdfMaxObjectNumber) {
            ignoredNumbers = true;
            continue;
        }
        // A damaged copy leaves the table (an earlier revision of the object, if any, stays);
        // files with object streams are indexed as they stand.
        if (!rebuild.objectStreams &&
            !bodyReads(rebuild.file, h.end, i + 1 < whole.size() ? whole[i + 1].offset : rebuild.keptEnd)) {
            ++unreadable;
            continue;
        }
        rebuild.objects[h.number] = h.offset;
        rebuild.highest = std::max(rebuild.highest, h.number);
    }
    if (rebuild.objects.empty())
        return fail(result, "no recoverable PDF objects");
    if (ignoredNumbers)
        result.notes.push_back("PDF object numbers above 8388607 were ignored");
    if (unreadable > 0)
        result.addAction("drop-damaged-objects", "left PDF objects whose contents do not read out of the table",
                         unreadable);

    rebuild.root = findCatalog(rebuild.file, whole, rebuild.keptEnd);
    if (rebuild.root >= 1 && rebuild.objects.count(static_cast<uint64_t>(rebuild.root)) == 0)
        rebuild.root = 0; // the catalog itself is damaged
    return true;
}

// Objects inside object streams, read from the streams: each number keeps its newest definition
// in file order, written directly or inside a stream. When every stream decodes, the new index is
// a cross-reference stream that lists them.
void indexPackedObjects(PdfRebuild& rebuild)
{
    if (rebuild.objectStreams) {
        auto& objects = rebuild.objects;
        uint64_t rootAt = rebuild.root >= 1 ? objects.at(static_cast<uint64_t>(rebuild.root)) : 0;
        uint64_t budget = decodeBudget(rebuild.file.size());
        const PackedObjects packed = indexObjectStreams(rebuild.file, rebuild.wholeObjects, rebuild.keptEnd, budget);
        std::vector<PackedObject> candidates = packed.objects;
        if (!packed.undecodableStreams.empty()) {
            for (const auto& listed : listedInXrefStreams(rebuild.file, rebuild.wholeObjects, rebuild.keptEnd, budget)) {
                if (packed.undecodableStreams.count(listed.slot.stream) != 0)
                    candidates.push_back(listed);
            }
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const PackedObject& a, const PackedObject& b) { return a.position < b.position; });
        }
        std::map<uint64_t, PackedObject> newest;
        for (const auto& candidate : candidates) {
            const auto stream = objects.find(candidate.slot.stream);
            // A stream whose number a later object took no longer holds what it held.
            if (candidate.number == 0 || candidate.number == candidate.slot.stream ||
                candidate.number > kPdfMaxObjectNumber || stream == objects.end() ||
                (!candidate.listed && stream->second != candidate.position))
                continue;
            const auto direct = objects.find(candidate.number);
            if (direct == objects.end() || direct->second < candidate.position)
                newest[candidate.number] = candidate;
        }
        std::set<uint64_t> holders; // a number that holds an object stream stays the stream
        for (const auto& entry : newest)
            holders.insert(entry.second.slot.stream);
        for (const auto& [number, packedObject] : newest) {
            if (holders.count(number) != 0)
                continue;
            rebuild.packedObjects[number] = packedObject.slot;
            if (!packedObject.kidsBody.empty())
                rebuild.packedKids[number] = packedObject.kidsBody;
            if (!packedObject.pageBody.empty())
                rebuild.packedPages[number] = packedObject.pageBody;
            objects.erase(number);
            rebuild.highest = std::max(rebuild.highest, number);
            rebuild.listedOnly = rebuild.listedOnly || packedObject.listed;
            if (packedObject.catalog && (rebuild.root < 1 || packedObject.position > rootAt)) {
                rebuild.root = static_cast<int64_t>(number);
                rootAt = packedObject.position;
            }
        }
    }
    rebuild.streamIndex = !rebuild.packedObjects.empty();
    rebuild.hybrid = rebuild.objectStreams && !rebuild.streamIndex && rebuild.oldTrailer.xrefStreamOffset != npos;
    if (rebuild.root < 1 && rebuild.objectStreams) {
        // The catalog often lives inside an object stream: the old trailer still names it.
        const auto oldRoot = rebuild.oldTrailer.keys.find("/Root");
        uint64_t number = 0, generation = 0;
        if (oldRoot != rebuild.oldTrailer.keys.end() && parseReference(oldRoot->second, number, generation) &&
            number >= 1 && number <= kPdfMaxObjectNumber &&
            (!rebuild.streamIndex || rebuild.objects.count(number) != 0 || rebuild.packedObjects.count(number) != 0)) {
            rebuild.root = static_cast<int64_t>(number);
            rebuild.rootGeneration = generation;
        }
    }
}

// The object the file ends inside was left out with the tail; when it is a page's content, the
// text it still holds comes back as a whole stream.
void keepCutPageContent(PdfRebuild& rebuild, RepairResult& result)
{
    const auto& headers = rebuild.scan->headers;
    if (rebuild.wholeCount >= headers.size() || rebuild.keptEnd != headers[rebuild.wholeCount].offset)
        return;
    const PdfObjectHeader& cut = headers[rebuild.wholeCount];
    const std::string content =
        salvageCutContent(rebuild.file, rebuild.wholeObjects, rebuild.objects, rebuild.keptEnd, cut);
    if (content.empty())
        return;
    rebuild.append(cut.number, content);
    rebuild.packedObjects.erase(cut.number);
    rebuild.highest = std::max(rebuild.highest, cut.number);
    result.addAction("keep-cut-page-content", "kept the readable part of the page content the file ends inside", 1);
}

// Page tree nodes that name lost kids, written again without them and with their /Count. Nodes
// inside object streams are read from their bodies; a node is rewritten in either kind of file,
// its kids counted present when the new index holds them directly or inside a stream.
void prunePages(PdfRebuild& rebuild, RepairResult& result)
{
    rebuild.nodes = findPagesNodes(rebuild.file, rebuild.wholeObjects, rebuild.objects, rebuild.keptEnd);
    for (const auto& [number, body] : rebuild.packedKids) {
        const ByteView b(reinterpret_cast<const uint8_t*>(body.data()), body.size());
        const uint64_t open = skipFiller(b, 0, b.size());
        PagesNode node;
        if (skipValue(b, open, std::min<uint64_t>(b.size(), open + kDictionaryWindow), 0) != npos &&
            readPagesNode(b, open, b.size(), node))
            rebuild.nodes[number] = std::move(node);
    }
    std::map<uint64_t, uint64_t> indexed = rebuild.objects;
    for (const auto& entry : rebuild.packedObjects)
        indexed.emplace(entry.first, 0);
    rebuild.revisedNodes = prunePageTree(rebuild.nodes, indexed, rebuild.pageCounts);
    for (const auto& [number, text] : rebuild.revisedNodes) {
        rebuild.append(number, text);
        rebuild.packedObjects.erase(number); // the new revision is written directly
    }
    if (!rebuild.revisedNodes.empty())
        result.addAction("prune-page-tree", "removed page tree entries whose objects were lost",
                         rebuild.revisedNodes.size());
}

// In a file without object streams: stream lengths set to where their data ends, a catalog over
// the surviving page tree when the catalog is lost, and a page tree over the surviving pages when
// the catalog's is lost. False when no page survives.
bool mendDirectObjects(PdfRebuild& rebuild, RepairResult& result)
{
    if (rebuild.objectStreams)
        return true;
    StreamLengths lengths = fixStreamLengths(rebuild.file, rebuild.wholeObjects, rebuild.objects, rebuild.keptEnd);
    for (const auto& [number, text] : lengths.revised)
        rebuild.append(number, text);
    rebuild.patches = std::move(lengths.patches);
    if (lengths.fixed > 0)
        result.addAction("fix-stream-length", "set PDF stream lengths to where their data ends", lengths.fixed);
    if (rebuild.root < 1 && rebuild.highest < kPdfMaxObjectNumber) {
        // The catalog is lost: the page tree node without a parent that holds the most pages
        // becomes the root of a new one.
        uint64_t treeRoot = 0;
        for (const auto& [number, node] : rebuild.nodes) {
            if (node.keys.count("/Parent") == 0 &&
                (treeRoot == 0 || rebuild.pageCounts[number] >= rebuild.pageCounts[treeRoot]))
                treeRoot = number;
        }
        if (treeRoot != 0) {
            ++rebuild.highest;
            rebuild.append(rebuild.highest, decimal(rebuild.highest) + " 0 obj\n<< /Type /Catalog /Pages " +
                                                decimal(treeRoot) + " 0 R >>\nendobj\n");
            rebuild.root = static_cast<int64_t>(rebuild.highest);
            result.addAction("rebuild-catalog", "rebuilt the PDF catalog over the surviving page tree", 1);
        }
    }
    const uint64_t lostTree = rebuild.root >= 1 ? lostPageTreeRoot(rebuild.file, rebuild.wholeObjects, rebuild.objects,
                                                                   static_cast<uint64_t>(rebuild.root), rebuild.keptEnd)
                                                : 0;
    if (lostTree == 0)
        return true;
    // The catalog names a page tree that is lost (a linearized file keeps it near its end): a new
    // one under the same number holds the surviving pages, whose /Parent already points there.
    const std::vector<uint64_t> pageObjects =
        survivingPages(rebuild.file, rebuild.wholeObjects, rebuild.objects, rebuild.keptEnd, rebuild.nodes);
    if (pageObjects.empty()) {
        fail(result, "no recoverable PDF pages: the page tree and every page are lost");
        result.confidence = 0.1;
        return false;
    }
    std::string kids;
    for (const uint64_t page : pageObjects)
        kids += (kids.empty() ? "" : " ") + decimal(page) + " 0 R";
    rebuild.append(lostTree, decimal(lostTree) + " 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count " +
                                 decimal(pageObjects.size()) + " >>\nendobj\n");
    rebuild.highest = std::max(rebuild.highest, lostTree);
    result.addAction("rebuild-page-tree", "rebuilt the PDF page tree from the surviving pages", pageObjects.size());
    return true;
}

// What the surviving pages draw with and is lost: a standard font stands in for a lost font, an
// empty object for anything else, and the findings say what the pages lack (the numbers stood in
// for also keep the new cross-reference stream from taking a number a page names). Files whose
// object streams do not decode are left as they are.
void standInLostObjects(PdfRebuild& rebuild, RepairResult& result)
{
    if (rebuild.objectStreams && !rebuild.streamIndex)
        return;
    // Pages lost: what the tree's root said it held, less what it holds once lost kids left it.
    uint64_t declaredPages = 0, lostPages = 0;
    if (const auto catalog = rebuild.objects.find(static_cast<uint64_t>(rebuild.root));
        !rebuild.revisedNodes.empty() && catalog != rebuild.objects.end()) {
        const auto keys = dictionaryAt(rebuild.file, rebuild.wholeObjects, catalog->second, rebuild.keptEnd);
        const auto tree = keys.find("/Pages");
        uint64_t number = 0, generation = 0;
        if (tree != keys.end() && parseReference(tree->second, number, generation) &&
            rebuild.nodes.count(number) != 0 && rebuild.pageCounts.count(number) != 0) {
            const auto& treeKeys = rebuild.nodes.at(number).keys;
            const auto declared = treeKeys.find("/Count");
            declaredPages = declared != treeKeys.end() ? parseSmallNumber(declared->second) : 0;
            const uint64_t counted = rebuild.pageCounts.at(number);
            lostPages = declaredPages > counted ? declaredPages - counted : 0;
        }
    }
    const PageLosses losses =
        findPageLosses(rebuild.file, rebuild.wholeObjects, rebuild.objects, rebuild.keptEnd, rebuild.nodes,
                       rebuild.packedObjects, rebuild.packedPages,
                       survivingPages(rebuild.file, rebuild.wholeObjects, rebuild.objects, rebuild.keptEnd, rebuild.nodes));
    for (const uint64_t number : losses.fonts) {
        rebuild.append(number, standInFont(number));
        rebuild.highest = std::max(rebuild.highest, number);
    }
    uint64_t empty = 0;
    for (const uint64_t number : losses.others) {
        if (losses.fonts.count(number) != 0)
            continue;
        rebuild.append(number, standInObject(number, losses.drawings.count(number) != 0));
        rebuild.highest = std::max(rebuild.highest, number);
        ++empty;
    }
    if (!losses.fonts.empty())
        result.addAction("stand-in-fonts", "put a standard font in place of lost PDF fonts", losses.fonts.size());
    if (empty > 0)
        result.addAction("stand-in-objects", "put empty objects in place of lost PDF objects the pages name", empty);
    if (lostPages > 0)
        result.addFinding(Truncated, Warning,
                          "PDF page contents are missing; " + decimal(lostPages) + " of " + decimal(declaredPages) +
                              " pages were lost",
                          0, 0, false, 0.9);
    if (losses.pagesWithoutContent > 0)
        result.addFinding(Truncated, Warning,
                          "PDF page contents are missing; the content streams of " +
                              decimal(losses.pagesWithoutContent) + " pages were lost",
                          0, 0, false, 0.9);
    if (losses.pagesWithoutDrawings > 0)
        result.addFinding(Truncated, Warning,
                          "PDF page contents are missing; the images or drawings of " +
                              decimal(losses.pagesWithoutDrawings) + " pages were lost",
                          0, 0, false, 0.9);
    if (losses.pagesWithoutFonts > 0)
        result.addFinding(StructureInvalid, Warning,
                          "PDF page contents are missing; the fonts of " + decimal(losses.pagesWithoutFonts) +
                              " pages were lost, a standard font draws their text",
                          0, 0, false, 0.9);
}

// The new index after the appended objects: a cross-reference stream when objects live in object
// streams that decode, else a classic table whose trailer keeps the old /Info, /Encrypt and /ID.
std::string newIndex(const PdfRebuild& rebuild)
{
    uint64_t size = rebuild.highest + 1;
    const auto& oldKeys = rebuild.oldTrailer.keys;
    if (rebuild.hybrid) {
        const auto streamSize = oldKeys.find("/Size");
        if (streamSize != oldKeys.end())
            size = std::max(size, std::min(parseSmallNumber(streamSize->second), kPdfMaxObjectNumber + 1));
    }
    std::string trailerKeys =
        " /Root " + decimal(static_cast<uint64_t>(rebuild.root)) + " " + decimal(rebuild.rootGeneration) + " R";
    for (const char* key : {"/Info", "/Encrypt", "/ID"}) {
        const auto value = oldKeys.find(key);
        if (value != oldKeys.end() && !value->second.empty())
            trailerKeys += std::string(" ") + key + " " + value->second;
    }
    const uint64_t indexOffset = rebuild.appendAt();
    const uint64_t used = rebuild.objects.size() + rebuild.packedObjects.size();
    const bool sparse = rebuild.hybrid || rebuild.highest + 1 > 8 * used + 65536;
    return rebuild.streamIndex
               ? xrefStreamSection(rebuild.objects, rebuild.packedObjects, rebuild.highest + 1, indexOffset, trailerKeys)
               : classicXrefSection(rebuild.objects, rebuild.highest, sparse, size, trailerKeys,
                                    rebuild.hybrid ? rebuild.oldTrailer.xrefStreamOffset : npos, indexOffset);
}

// The kept bytes with the patches in place, the appended objects and the new index. A file used as
// it stands is not copied: the output takes its bytes around the patches.
void assembleOutput(PdfRebuild& rebuild, const std::string& index, OutputPieces& output)
{
    if (rebuild.copied) {
        ByteBuffer& copy = rebuild.copy;
        copy.resize(rebuild.keptEnd);
        for (const auto& [at, text] : rebuild.patches)
            std::copy(text.begin(), text.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
        output.append(std::move(copy));
    } else {
        uint64_t from = 0;
        for (const auto& [at, text] : rebuild.patches) {
            output.appendInput(from, at - from);
            output.append(ByteBuffer(text.begin(), text.end()));
            from = at + text.size();
        }
        output.appendInput(from, rebuild.keptEnd - from);
    }
    output.append(ByteBuffer(rebuild.appended.begin(), rebuild.appended.end()));
    output.append(ByteBuffer(index.begin(), index.end()));
}

} // namespace

RepairResult repairPdfDocument(const RepairRequest& request, ByteView bytes)
{
    const PdfScan scan = scanPdf(bytes);
    RepairResult result = analyzePdf(request, bytes, scan);
    if (!result.status.ok)
        return result;
    // Bytes after the end marker that hold no object are no part of the document; objects there
    // (a linearized file cut short ends behind its first section's marker) call for the rebuild.
    const bool onlyTrailingBytes = result.findings.size() == 1 &&
                                   result.findings.front().message == kTrailingBytesFinding &&
                                   (scan.headers.empty() || scan.headers.back().offset < result.findings.front().offset);
    if (result.findings.empty() || onlyTrailingBytes)
        return keepSoundFile(request, bytes, onlyTrailingBytes, std::move(result));

    PdfRebuild rebuild;
    if (!startAtHeader(bytes, rebuild, result))
        return result;
    scanFile(scan, rebuild);
    dropDamagedTail(rebuild, result);
    if (!indexDirectObjects(rebuild, result))
        return result;
    indexPackedObjects(rebuild);

    // Objects appended after the kept bytes replace the earlier copies in the new index.
    if (rebuild.keptEnd > 0 && !isPdfSpace(rebuild.file[rebuild.keptEnd - 1]))
        rebuild.appended = "\n";
    keepCutPageContent(rebuild, result);
    prunePages(rebuild, result);
    if (!mendDirectObjects(rebuild, result))
        return result;
    // The "xref" keyword of a new table starts a line; the stream object's header may follow any
    // white space.
    if (!rebuild.streamIndex && rebuild.appended.empty() && rebuild.keptEnd > 0 &&
        rebuild.file[rebuild.keptEnd - 1] != '\n' && rebuild.file[rebuild.keptEnd - 1] != '\r')
        rebuild.appended = "\n";
    if (rebuild.root < 1) {
        // A PDF without a catalog opens as no document at all: that is no repair.
        result.notes.push_back(kNoRootNote);
        fail(result, "no recoverable PDF objects");
        result.confidence = 0.1;
        return result;
    }
    standInLostObjects(rebuild, result);

    const std::string index = newIndex(rebuild);
    const uint64_t used = rebuild.objects.size() + rebuild.packedObjects.size();
    OutputPieces output(bytes);
    assembleOutput(rebuild, index, output);
    result.addAction("rebuild-xref", "rebuilt PDF xref table, trailer and startxref", used);

    double confidence = 0.84;
    if (rebuild.hybrid || rebuild.listedOnly) {
        result.notes.push_back("objects inside PDF object streams stay indexed by the original cross-reference stream");
        confidence = std::min(confidence, 0.72);
    } else if (rebuild.objectStreams && !rebuild.streamIndex) {
        result.notes.push_back("objects inside PDF object streams could not be indexed; output may require manual recovery");
        confidence = 0.45;
    }

    // Written as writeDocumentPreview would, but from the pieces; beside the output when both are
    // written.
    const std::string previewKind = request.writePreview ? "document-preview" : std::string();
    if (modeWritesNoOutput(request.mode)) {
        if (!previewKind.empty())
            writeExtraArtifact(result, request, output, "pdf", previewKind);
        return result;
    }
    if (writeRepairedOutputWithPreview(result, request, output, "pdf", "repaired-document", kDocPdfWrite, previewKind))
        result.confidence = confidence;
    return result;
}

uint64_t pdfUserFileEnd(ByteView bytes)
{
    // An update appended to the file follows an end-of-file marker too; only a marker that another
    // file follows (a second header, or any file the detection knows) ends the user's document.
    for (uint64_t at = findBytes(bytes, "%%EOF", 0); at != npos; at = findBytes(bytes, "%%EOF", at + 5)) {
        uint64_t end = at + 5;
        while (end < bytes.size() && (bytes[end] == '\r' || bytes[end] == '\n'))
            ++end;
        if (startsAnotherFile(bytes, end, bytesOf("%PDF-")))
            return end;
    }
    return npos;
}

} // namespace data_repair
