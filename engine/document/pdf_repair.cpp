#include "document/pdf_repair.h"
#include "document/pdf_analysis.h"
#include "document/pdf_lost_objects.h"
#include "document/pdf_cut_content.h"
#include "document/pdf_page_tree.h"
#include "document/pdf_xref_writer.h"
#include "document/pdf_xref_reader.h"
#include "document/pdf_filters.h"
#include "document/pdf_syntax.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <set>
#include <string_view>

#include <zlib.h>

#include "data_repair/checkpoint.h"
#include "data_repair/output_writer.h"
#include "document/document_formats.h"

namespace data_repair {

using namespace pdf;

namespace {

constexpr const char* kNoRootNote = "PDF catalog root was not found; output may require manual recovery";

} // namespace

namespace {

// ---- What the surviving pages lost ----------------------------------------------------------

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
    if (result.findings.empty() || onlyTrailingBytes) {
        // Sound: every revision's index leads to its objects. A copy rebuilt by scanning could
        // only lose what the revisions and object streams hold, so the bytes stay as they are.
        // Bytes behind the end marker belong to no revision: only they go.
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

    // T: the file from its header on (or a new header before the first surviving object). A file
    // that starts with a readable header is T itself and is not copied.
    const uint64_t header = findBytes(bytes, "%PDF-", 0);
    bool readable = false;
    if (header == 0)
        headerVersionLength(bytes, 0, readable);
    const bool copied = header != 0 || !readable;
    ByteBuffer changed;
    if (copied) {
        if (header == npos) {
            const auto first = scanPdfObjectHeaders(bytes, 1);
            if (first.empty()) {
                result.setStatus(RepairStatus::failure(kDocPdfNoObjects, "no recoverable PDF objects"));
                return result;
            }
            const uint64_t q = first.front().offset;
            requireWorkingMemory(bytes.size() - q + 9);
            changed.reserve(bytes.size() - q + 9);
            appendString(changed, "%PDF-1.7\n");
            appendRange(changed, bytes, q, bytes.size() - q);
            result.addAction("rebuild-header", "reconstructed a PDF header before the first surviving object", q);
        } else if (header > 0) {
            changed = copyBytes(bytes.subspan(static_cast<size_t>(header)));
            result.addAction("trim-prefix", "removed bytes before PDF header", header);
        } else {
            changed = copyBytes(bytes);
        }
        const uint64_t versionLength = headerVersionLength(changed, 0, readable);
        if (!readable) {
            // Readers refuse a header whose version they cannot parse ("%PDF-14", "%PDF-").
            ByteBuffer fixed = bytesOf("%PDF-1.7");
            appendRange(fixed, changed, 5 + versionLength, changed.size());
            changed.swap(fixed);
            result.addAction("rebuild-header", "replaced an unreadable PDF header version", versionLength);
        }
    }
    ByteView t = copied ? ByteView(changed) : bytes;
    // The end of T that is kept: the damaged tail after the last object is left out.
    uint64_t kept = t.size();

    // The file as it stands is searched once; a file given a new start is searched again.
    const PdfScan changedScan = copied ? scanPdf(t) : PdfScan{};
    const PdfScan& found = copied ? changedScan : scan;
    const auto& headers = found.headers;
    const OldTrailer old = readOldTrailer(t, headers, found.xrefStream(t));

    // Only the final tail after the last object may go (old table, trailer, startxref): earlier
    // tables of linearized or incrementally updated files sit between objects that must stay.
    // A file cut inside its last object ends with a header and no "endobj" after it: that object
    // goes with the tail instead of being indexed half.
    size_t complete = headers.size();
    if (!headers.empty()) {
        const uint64_t lastEndobj = rfindBytes(t, "endobj");
        while (lastEndobj != npos && complete > 0 && headers[complete - 1].offset > lastEndobj)
            --complete;
        if (complete < headers.size() && complete > 0) {
            kept = headers[complete].offset;
            result.addAction("drop-incomplete-object", "removed the incomplete PDF object the file ends inside",
                             t.size() - kept);
        } else if (complete < headers.size()) {
            complete = headers.size(); // no object is whole: each is indexed as it stands
        } else if (lastEndobj != npos && lastEndobj > headers.back().offset) {
            const uint64_t tail = lastEndobj + 6;
            uint64_t cut = npos;
            for (uint64_t x = findBytes(t, "xref", tail); x != npos; x = findBytes(t, "xref", x + 4)) {
                if (x > tail && isPdfSpace(t[x - 1])) {
                    cut = x;
                    break;
                }
            }
            if (cut != npos) {
                kept = cut;
                result.addAction("drop-old-xref", "removed damaged PDF cross-reference tail", 0);
            } else {
                const uint64_t startxref = findBytes(t, "startxref", tail);
                if (startxref != npos) {
                    kept = startxref;
                    result.addAction("drop-old-startxref", "removed damaged PDF startxref tail", 0);
                }
            }
        }
    }

    const std::span<const PdfObjectHeader> whole = std::span(headers).first(complete);
    const uint64_t objectStream = found.objectStream;
    const bool objectStreams = objectStream != npos && objectStream + 7 <= kept;
    std::map<uint64_t, uint64_t> objects;
    uint64_t highest = 0;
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
        if (!objectStreams && !bodyReads(t, h.end, i + 1 < whole.size() ? whole[i + 1].offset : kept)) {
            ++unreadable;
            continue;
        }
        objects[h.number] = h.offset;
        highest = std::max(highest, h.number);
    }
    if (objects.empty()) {
        result.setStatus(RepairStatus::failure(kDocPdfNoObjects, "no recoverable PDF objects"));
        return result;
    }
    if (ignoredNumbers)
        result.notes.push_back("PDF object numbers above 8388607 were ignored");

    if (unreadable > 0)
        result.addAction("drop-damaged-objects", "left PDF objects whose contents do not read out of the table",
                         unreadable);

    int64_t root = findCatalog(t, whole, kept);
    if (root >= 1 && objects.count(static_cast<uint64_t>(root)) == 0)
        root = 0; // the catalog itself is damaged

    // Objects inside object streams, read from the streams: each number keeps its newest
    // definition in file order, written directly or inside a stream. When every stream decodes,
    // the new index is a cross-reference stream that lists them.
    std::map<uint64_t, StreamSlot> packedObjects;
    std::map<uint64_t, std::string> packedKids;  // bodies of packed objects that name /Kids
    std::map<uint64_t, std::string> packedPages; // and of those that name /Contents
    bool listedOnly = false; // some of them are known only from the old index
    if (objectStreams) {
        uint64_t rootAt = root >= 1 ? objects.at(static_cast<uint64_t>(root)) : 0;
        uint64_t budget = decodeBudget(t.size());
        const PackedObjects packed = indexObjectStreams(t, whole, kept, budget);
        std::vector<PackedObject> candidates = packed.objects;
        if (!packed.undecodableStreams.empty()) {
            for (const auto& p : listedInXrefStreams(t, whole, kept, budget)) {
                if (packed.undecodableStreams.count(p.slot.stream) != 0)
                    candidates.push_back(p);
            }
            std::stable_sort(candidates.begin(), candidates.end(),
                             [](const PackedObject& a, const PackedObject& b) { return a.position < b.position; });
        }
        std::map<uint64_t, PackedObject> newest;
        for (const auto& p : candidates) {
            const auto stream = objects.find(p.slot.stream);
            // A stream whose number a later object took no longer holds what it held.
            if (p.number == 0 || p.number == p.slot.stream || p.number > kPdfMaxObjectNumber ||
                stream == objects.end() || (!p.listed && stream->second != p.position))
                continue;
            const auto direct = objects.find(p.number);
            if (direct == objects.end() || direct->second < p.position)
                newest[p.number] = p;
        }
        std::set<uint64_t> holders; // a number that holds an object stream stays the stream
        for (const auto& entry : newest)
            holders.insert(entry.second.slot.stream);
        for (const auto& [number, p] : newest) {
            if (holders.count(number) != 0)
                continue;
            packedObjects[number] = p.slot;
            if (!p.kidsBody.empty())
                packedKids[number] = p.kidsBody;
            if (!p.pageBody.empty())
                packedPages[number] = p.pageBody;
            objects.erase(number);
            highest = std::max(highest, number);
            listedOnly = listedOnly || p.listed;
            if (p.catalog && (root < 1 || p.position > rootAt)) {
                root = static_cast<int64_t>(number);
                rootAt = p.position;
            }
        }
    }
    const bool streamIndex = !packedObjects.empty();
    uint64_t rootGeneration = 0;
    const bool hybrid = objectStreams && !streamIndex && old.xrefStreamOffset != npos;
    if (root < 1 && objectStreams) {
        // The catalog often lives inside an object stream: the old trailer still names it.
        const auto oldRoot = old.keys.find("/Root");
        uint64_t number = 0, generation = 0;
        if (oldRoot != old.keys.end() && parseReference(oldRoot->second, number, generation) && number >= 1 &&
            number <= kPdfMaxObjectNumber &&
            (!streamIndex || objects.count(number) != 0 || packedObjects.count(number) != 0)) {
            root = static_cast<int64_t>(number);
            rootGeneration = generation;
        }
    }

    // Objects appended after the kept bytes: page tree nodes that named lost kids, and a catalog
    // rebuilt over the surviving page tree. They replace the earlier copies in the new table.
    // Page tree nodes inside object streams are not seen here and stay as they are; a node
    // written directly is pruned in either kind of file, its kids counted present when the new
    // index holds them directly or inside a stream.
    std::string appended;
    if (kept > 0 && !isPdfSpace(t[kept - 1]))
        appended = "\n";
    std::vector<std::pair<uint64_t, std::string>> patches; // in place over the kept bytes, in order
    if (complete < headers.size() && kept == headers[complete].offset) {
        // The object the file ends inside was left out above; when it is a page's content, the
        // text it still holds comes back as a whole stream.
        const std::string content = salvageCutContent(t, whole, objects, kept, headers[complete]);
        if (!content.empty()) {
            const uint64_t number = headers[complete].number;
            objects[number] = kept + appended.size();
            packedObjects.erase(number);
            highest = std::max(highest, number);
            appended += content;
            result.addAction("keep-cut-page-content", "kept the readable part of the page content the file ends inside",
                             1);
        }
    }
    auto nodes = findPagesNodes(t, whole, objects, kept);
    for (const auto& [number, body] : packedKids) {
        const ByteView b(reinterpret_cast<const uint8_t*>(body.data()), body.size());
        const uint64_t open = skipFiller(b, 0, b.size());
        PagesNode node;
        if (skipValue(b, open, std::min<uint64_t>(b.size(), open + kDictionaryWindow), 0) != npos &&
            readPagesNode(b, open, b.size(), node))
            nodes[number] = std::move(node);
    }
    std::map<uint64_t, uint64_t> pages;
    std::map<uint64_t, uint64_t> indexed = objects;
    for (const auto& entry : packedObjects)
        indexed.emplace(entry.first, 0);
    const auto revised = prunePageTree(nodes, indexed, pages);
    for (const auto& [number, text] : revised) {
        objects[number] = kept + appended.size();
        packedObjects.erase(number); // the new revision is written directly
        appended += text;
    }
    if (!revised.empty())
        result.addAction("prune-page-tree", "removed page tree entries whose objects were lost", revised.size());
    if (!objectStreams) {
        StreamLengths lengths = fixStreamLengths(t, whole, objects, kept);
        for (const auto& [number, text] : lengths.revised) {
            objects[number] = kept + appended.size();
            appended += text;
        }
        patches = std::move(lengths.patches);
        if (lengths.fixed > 0)
            result.addAction("fix-stream-length", "set PDF stream lengths to where their data ends", lengths.fixed);
        if (root < 1 && highest < kPdfMaxObjectNumber) {
            // The catalog is lost: the page tree node without a parent that holds the most pages
            // becomes the root of a new one.
            uint64_t treeRoot = 0;
            for (const auto& [number, node] : nodes) {
                if (node.keys.count("/Parent") == 0 && (treeRoot == 0 || pages[number] >= pages[treeRoot]))
                    treeRoot = number;
            }
            if (treeRoot != 0) {
                ++highest;
                objects[highest] = kept + appended.size();
                appended += decimal(highest) + " 0 obj\n<< /Type /Catalog /Pages " + decimal(treeRoot) +
                            " 0 R >>\nendobj\n";
                root = static_cast<int64_t>(highest);
                result.addAction("rebuild-catalog", "rebuilt the PDF catalog over the surviving page tree", 1);
            }
        }
        if (const uint64_t lostTree = root >= 1 ? lostPageTreeRoot(t, whole, objects, static_cast<uint64_t>(root), kept)
                                                : 0;
            lostTree != 0) {
            // The catalog names a page tree that is lost (a linearized file keeps it near its
            // end): a new one under the same number holds the surviving pages, whose /Parent
            // already points there.
            const std::vector<uint64_t> pageObjects = survivingPages(t, whole, objects, kept, nodes);
            if (pageObjects.empty()) {
                result.setStatus(RepairStatus::failure(kDocPdfNoObjects, "no recoverable PDF pages: the page tree and every page are lost"));
                result.confidence = 0.1;
                return result;
            }
            std::string kids;
            for (const uint64_t page : pageObjects)
                kids += (kids.empty() ? "" : " ") + decimal(page) + " 0 R";
            objects[lostTree] = kept + appended.size();
            appended += decimal(lostTree) + " 0 obj\n<< /Type /Pages /Kids [" + kids + "] /Count " +
                        decimal(pageObjects.size()) + " >>\nendobj\n";
            highest = std::max(highest, lostTree);
            result.addAction("rebuild-page-tree", "rebuilt the PDF page tree from the surviving pages",
                             pageObjects.size());
        }
    }
    // The "xref" keyword of a new table starts a line; the stream object's header may follow
    // any white space.
    if (!streamIndex && appended.empty() && kept > 0 && t[kept - 1] != '\n' && t[kept - 1] != '\r')
        appended = "\n";
    if (root < 1) {
        // A PDF without a catalog opens as no document at all: that is no repair.
        result.notes.push_back(kNoRootNote);
        result.setStatus(RepairStatus::failure(kDocPdfNoObjects, "no recoverable PDF objects"));
        result.confidence = 0.1;
        return result;
    }

    // What the surviving pages draw with and is lost: a standard font stands in for a lost font,
    // an empty object for anything else, and the findings say what the pages lack (the numbers
    // stood in for also keep the new cross-reference stream from taking a number a page names).
    // Files whose object streams do not decode are left as they are.
    if (!objectStreams || streamIndex) {
        // Pages lost: what the tree's root said it held, less what it holds once lost kids left it.
        uint64_t declaredPages = 0, lostPages = 0;
        if (const auto catalog = objects.find(static_cast<uint64_t>(root));
            !revised.empty() && catalog != objects.end()) {
            const auto keys = dictionaryAt(t, whole, catalog->second, kept);
            const auto tree = keys.find("/Pages");
            uint64_t number = 0, generation = 0;
            if (tree != keys.end() && parseReference(tree->second, number, generation) && nodes.count(number) != 0 &&
                pages.count(number) != 0) {
                const auto declared = nodes.at(number).keys.find("/Count");
                declaredPages = declared != nodes.at(number).keys.end() ? parseSmallNumber(declared->second) : 0;
                lostPages = declaredPages > pages.at(number) ? declaredPages - pages.at(number) : 0;
            }
        }
        const PageLosses losses = findPageLosses(t, whole, objects, kept, nodes, packedObjects, packedPages,
                                                 survivingPages(t, whole, objects, kept, nodes));
        for (const uint64_t number : losses.fonts) {
            objects[number] = kept + appended.size();
            appended += standInFont(number);
            highest = std::max(highest, number);
        }
        uint64_t empty = 0;
        for (const uint64_t number : losses.others) {
            if (losses.fonts.count(number) != 0)
                continue;
            objects[number] = kept + appended.size();
            appended += standInObject(number, losses.drawings.count(number) != 0);
            highest = std::max(highest, number);
            ++empty;
        }
        if (!losses.fonts.empty())
            result.addAction("stand-in-fonts", "put a standard font in place of lost PDF fonts", losses.fonts.size());
        if (empty > 0)
            result.addAction("stand-in-objects", "put empty objects in place of lost PDF objects the pages name",
                             empty);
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

    uint64_t size = highest + 1;
    if (hybrid) {
        const auto streamSize = old.keys.find("/Size");
        if (streamSize != old.keys.end())
            size = std::max(size, std::min(parseSmallNumber(streamSize->second), kPdfMaxObjectNumber + 1));
    }

    std::string keys = " /Root " + decimal(static_cast<uint64_t>(root)) + " " + decimal(rootGeneration) + " R";
    for (const char* key : {"/Info", "/Encrypt", "/ID"}) {
        const auto value = old.keys.find(key);
        if (value != old.keys.end() && !value->second.empty())
            keys += std::string(" ") + key + " " + value->second;
    }
    const uint64_t x = kept + appended.size();
    const uint64_t used = objects.size() + packedObjects.size();
    const bool sparse = hybrid || highest + 1 > 8 * used + 65536;
    const std::string table = streamIndex ? xrefStreamSection(objects, packedObjects, highest + 1, x, keys)
                                          : classicXrefSection(objects, highest, sparse, size, keys,
                                                               hybrid ? old.xrefStreamOffset : npos, x);
    OutputPieces output(bytes);
    if (copied) {
        changed.resize(kept);
        for (const auto& [at, text] : patches)
            std::copy(text.begin(), text.end(), changed.begin() + static_cast<std::ptrdiff_t>(at));
        output.append(std::move(changed));
    } else {
        uint64_t from = 0;
        for (const auto& [at, text] : patches) {
            output.appendInput(from, at - from);
            output.append(ByteBuffer(text.begin(), text.end()));
            from = at + text.size();
        }
        output.appendInput(from, kept - from);
    }
    output.append(ByteBuffer(appended.begin(), appended.end()));
    output.append(ByteBuffer(table.begin(), table.end()));
    result.addAction("rebuild-xref", "rebuilt PDF xref table, trailer and startxref", used);

    double confidence = 0.84;
    if (hybrid || listedOnly) {
        result.notes.push_back("objects inside PDF object streams stay indexed by the original cross-reference stream");
        confidence = std::min(confidence, 0.72);
    } else if (objectStreams && !streamIndex) {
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

} // namespace data_repair
