/*
 * Finds the catalog and the page tree of a PDF by scanning its bytes, not by reading its index.
 * The two catalog searches walk the headers in file order with forward-only NextWord searchers, so
 * the last matching object wins. findPagesNodes and survivingPages read an object only when its
 * indexed offset in `objects` equals its header offset, so each number is judged by the copy the
 * new index keeps. prunePageTree then rewrites the nodes found so that their /Kids and /Count
 * match `objects`. lostPageTreeRoot and survivingPages give what a replacement tree is built from.
 */
#include "document/pdf_page_tree.h"

#include <algorithm>
#include <set>

namespace data_repair::pdf {

// Each header is tested on its own: a later match overwrites `root`, and numbers above
// kPdfMaxObjectNumber never count.
int64_t findCatalogByObject(ByteView t, std::span<const PdfObjectHeader> headers, uint64_t size)
{
    NextWord endobjs(t, "endobj", size);
    NextWord types(t, "/Type", size);
    NextWord catalogs(t, "/Catalog", size);
    int64_t root = 0;
    for (const auto& header : headers) {
        if (header.number > kPdfMaxObjectNumber)
            continue;
        const uint64_t endobj = endobjs.atOrAfter(header.offset);
        // With no "endobj" left, the body is taken as at most 512 bytes, clipped to `size`.
        const uint64_t bodyEnd = endobj != npos ? endobj : std::min<uint64_t>(size, header.offset + 512);
        if (bodyEnd - header.offset < 5)
            continue;
        const uint64_t type = types.atOrAfter(header.offset);
        const uint64_t catalog = catalogs.atOrAfter(header.offset);
        // Both words must end inside the body, so a "/Catalog" that starts in this body but runs
        // past its "endobj" makes no catalog.
        if (type != npos && type + 5 <= bodyEnd && catalog != npos && catalog + 8 <= bodyEnd)
            root = static_cast<int64_t>(header.number);
    }
    return root;
}

int64_t findCatalog(ByteView t, std::span<const PdfObjectHeader> headers, uint64_t size)
{
    NextWord catalogs(t, "/Catalog", size);
    NextWord endobjs(t, "endobj", size);
    NextWord types(t, "/Type", size);
    const auto byOffset = [](uint64_t pos, const PdfObjectHeader& h) { return pos < h.offset; };
    int64_t root = 0;
    for (size_t first = 0; first < headers.size();) {
        // The objects whose first "/Catalog" at or after their header is this one.
        const uint64_t catalog = catalogs.atOrAfter(headers[first].offset);
        if (catalog == npos)
            break;
        // `end` is the first header past the word, so headers [first, end) all stand before it,
        // and the next pass starts at `end`.
        const size_t end = static_cast<size_t>(
            std::upper_bound(headers.begin() + static_cast<std::ptrdiff_t>(first), headers.end(), catalog, byOffset) -
            headers.begin());
        // Its body holds it only where no "endobj" lies between header and word: those after the
        // last such "endobj". All of them end at the first "endobj" after the word.
        const uint64_t from = headers[first].offset;
        const uint64_t closed = rfindBytes(t.subspan(from, catalog - from), "endobj");
        // `open` skips the headers whose bodies close before the word. For example, headers at 100
        // and 200, an "endobj" at 150 and the word at 250 leave only the header at 200.
        size_t open = first;
        if (closed != npos) {
            open = static_cast<size_t>(std::upper_bound(headers.begin() + static_cast<std::ptrdiff_t>(first),
                                                        headers.begin() + static_cast<std::ptrdiff_t>(end),
                                                        from + closed, byOffset) -
                                       headers.begin());
        }
        const uint64_t bodyEnd = endobjs.atOrAfter(catalog);
        // Earlier groups have already set `root`, and the walk over the remaining headers
        // overrides it only when that walk finds a catalog.
        if (bodyEnd == npos) {
            // No "endobj" follows: these bodies and every later one end after 512 bytes.
            const int64_t tail = findCatalogByObject(t, headers.subspan(first), size);
            return tail != 0 ? tail : root;
        }
        if (open < end) {
            // The last "/Type" these bodies hold: the one after the last of them, else the last
            // one between their headers (each object's first "/Type" lies at or before it).
            uint64_t lastType = npos;
            const uint64_t lastHeader = headers[end - 1].offset;
            const uint64_t type = types.atOrAfter(lastHeader);
            if (type != npos && type + 5 <= bodyEnd) {
                lastType = type;
            } else {
                const uint64_t lo = headers[open].offset;
                // The window ends four bytes past the last header. It holds every "/Type" that
                // starts before that header and none that starts at it, since atOrAfter already
                // covered those.
                const uint64_t hit = rfindBytes(t.subspan(lo, std::min<uint64_t>(lastHeader + 4, t.size()) - lo), "/Type");
                if (hit != npos)
                    lastType = lo + hit;
            }
            // The catalog is the last open header at or before that "/Type". For example, headers
            // at 100 (object 3) and 200 (object 4), with "/Type" only at 150, give object 3.
            for (size_t k = end; lastType != npos && k > open; --k) {
                const PdfObjectHeader& h = headers[k - 1];
                if (h.offset <= lastType && h.number <= kPdfMaxObjectNumber) {
                    root = static_cast<int64_t>(h.number);
                    break;
                }
            }
        }
        first = end;
    }
    return root;
}

bool readPagesNode(ByteView b, uint64_t open, uint64_t limit, PagesNode& node)
{
    node.keys = readPdfDictionary(b, open, limit);
    const auto type = node.keys.find("/Type");
    const auto kidsValue = node.keys.find("/Kids");
    if (type == node.keys.end() || type->second != "/Pages" || kidsValue == node.keys.end())
        return false;
    node.kids = parseReferenceArray(kidsValue->second);
    // An empty array such as "[]" still makes a node, but a /Kids value with no references and no
    // closing bracket does not.
    return !node.kids.empty() || kidsValue->second.find(']') != std::string::npos;
}

std::map<uint64_t, PagesNode> findPagesNodes(ByteView t, std::span<const PdfObjectHeader> headers,
                                              const std::map<uint64_t, uint64_t>& objects, uint64_t kept)
{
    std::map<uint64_t, PagesNode> nodes;
    NextWord kidsWords(t, "/Kids", kept);
    for (size_t i = 0; i < headers.size(); ++i) {
        const PdfObjectHeader& h = headers[i];
        const uint64_t limit = std::min(kept, i + 1 < headers.size() ? headers[i + 1].offset : kept);
        const uint64_t kids = kidsWords.atOrAfter(h.end);
        // No later header can reach a "/Kids" either, so the scan stops here.
        if (kids == npos)
            break;
        // The word must lie in this object's own bytes, and the header must be the copy the index
        // keeps, or an older revision would be read.
        if (kids + 5 > limit || objects.count(h.number) == 0 || objects.at(h.number) != h.offset)
            continue;
        const uint64_t open = skipFiller(t, h.end, limit);
        if (skipValue(t, open, std::min(limit, open + kDictionaryWindow), 0) == npos)
            continue; // not a dictionary closed within the window: left as it is
        PagesNode node;
        if (readPagesNode(t, open, limit, node))
            nodes[h.number] = std::move(node);
    }
    return nodes;
}

std::map<uint64_t, std::string> prunePageTree(std::map<uint64_t, PagesNode>& nodes,
                                              const std::map<uint64_t, uint64_t>& objects,
                                              std::map<uint64_t, uint64_t>& counts)
{
    std::map<uint64_t, std::string> revised;
    // Depth-first with a bound: a tree that loops back counts the repeated node as empty.
    const auto count = [&](auto& self, uint64_t number, int depth) -> uint64_t {
        if (const auto done = counts.find(number); done != counts.end())
            return done->second;
        PagesNode& node = nodes.at(number);
        // Set before the kids are walked, so a node reached again through a loop reads as 0 pages
        // instead of recursing.
        counts[number] = 0;
        // Beyond the depth bound the node stays at 0 pages and is not rewritten.
        if (depth > kMaxNesting)
            return 0;
        uint64_t pages = 0;
        std::vector<std::pair<uint64_t, std::string>> kept;
        for (const auto& kid : node.kids) {
            if (objects.count(kid.first) == 0)
                continue;
            // A kid that is no known node counts as one page; kids missing from `objects` count
            // nothing and leave /Kids.
            pages += nodes.count(kid.first) != 0 ? self(self, kid.first, depth + 1) : 1;
            kept.push_back(kid);
        }
        counts[number] = pages;
        const auto declared = node.keys.find("/Count");
        // /Count is compared as text, so "03" for 3 pages is rewritten too. For example, kids 5 (a
        // node of 2 pages), 6 (lost) and 7 give /Kids [5 7] and /Count 3; the other keys follow in
        // the map's key order.
        if (kept.size() != node.kids.size() || declared == node.keys.end() || declared->second != decimal(pages)) {
            std::string text = decimal(number) + " 0 obj\n<< /Type /Pages /Kids [";
            for (size_t k = 0; k < kept.size(); ++k)
                text += (k == 0 ? "" : " ") + kept[k].second;
            text += "] /Count " + decimal(pages);
            for (const auto& [key, value] : node.keys) {
                if (key != "/Type" && key != "/Kids" && key != "/Count")
                    text += " " + key + " " + value;
            }
            text += " >>\nendobj\n";
            revised[number] = std::move(text);
        }
        return pages;
    };
    for (const auto& entry : nodes)
        count(count, entry.first, 0);
    return revised;
}

uint64_t lostPageTreeRoot(ByteView t, std::span<const PdfObjectHeader> headers,
                          const std::map<uint64_t, uint64_t>& objects, uint64_t root, uint64_t kept)
{
    const auto catalog = objects.find(root);
    if (catalog == objects.end())
        return 0;
    const auto keys = dictionaryAt(t, headers, catalog->second, kept);
    const auto pages = keys.find("/Pages");
    uint64_t number = 0, generation = 0;
    // Only a generation-0 reference inside the number range that is absent from `objects` is
    // returned; a missing or unparsable /Pages gives 0.
    if (pages == keys.end() || !parseReference(pages->second, number, generation) || generation != 0 ||
        number < 1 || number > kPdfMaxObjectNumber || objects.count(number) != 0)
        return 0;
    return number;
}

std::vector<uint64_t> survivingPages(ByteView t, std::span<const PdfObjectHeader> headers,
                                     const std::map<uint64_t, uint64_t>& objects, uint64_t kept,
                                     const std::map<uint64_t, PagesNode>& nodes)
{
    std::set<uint64_t> pages;
    NextWord pageWords(t, "/Page", kept);
    for (size_t i = 0; i < headers.size(); ++i) {
        const PdfObjectHeader& h = headers[i];
        const uint64_t limit = std::min(kept, i + 1 < headers.size() ? headers[i + 1].offset : kept);
        // "/Page" also matches "/Pages", so the dictionary's /Type decides below. When no word is
        // left, no later object can be a page.
        const uint64_t word = pageWords.atOrAfter(h.end);
        if (word == npos)
            break;
        const auto current = objects.find(h.number);
        if (word >= limit || current == objects.end() || current->second != h.offset)
            continue;
        const auto keys = dictionaryAt(t, headers, h.offset, kept);
        const auto type = keys.find("/Type");
        if (type != keys.end() && type->second == "/Page")
            pages.insert(h.number);
    }

    // Every header counts, superseded copies included, so a page written again later keeps the
    // place of its first copy.
    std::map<uint64_t, uint64_t> firstAt; // number -> offset of its first copy
    for (const PdfObjectHeader& h : headers) {
        if (pages.count(h.number) != 0 || nodes.count(h.number) != 0)
            firstAt.emplace(h.number, h.offset);
    }
    const auto byPosition = [&](uint64_t a, uint64_t b) { return firstAt[a] < firstAt[b]; };
    std::vector<uint64_t> ordered(pages.begin(), pages.end());
    std::stable_sort(ordered.begin(), ordered.end(), byPosition);

    // The pages the surviving nodes name, depth-first from each node whose parent is not among
    // them (in file order); a page named twice keeps its first place, a loop is walked once.
    std::vector<uint64_t> tops;
    // A node whose /Parent is missing, unreadable or no known node starts a walk of its own.
    for (const auto& [number, node] : nodes) {
        const auto parent = node.keys.find("/Parent");
        uint64_t parentNumber = 0, generation = 0;
        if (parent == node.keys.end() || !parseReference(parent->second, parentNumber, generation) ||
            nodes.count(parentNumber) == 0)
            tops.push_back(number);
    }
    std::stable_sort(tops.begin(), tops.end(), byPosition);
    std::vector<uint64_t> named;
    std::set<uint64_t> placed, walked;
    // `walked` visits each node once, and `placed` keeps a page named by several nodes at its
    // first place.
    const auto walk = [&](auto& self, uint64_t number, int depth) -> void {
        if (depth > kMaxNesting || !walked.insert(number).second)
            return;
        for (const auto& kid : nodes.at(number).kids) {
            if (nodes.count(kid.first) != 0)
                self(self, kid.first, depth + 1);
            else if (pages.count(kid.first) != 0 && placed.insert(kid.first).second)
                named.push_back(kid.first);
        }
    };
    for (const uint64_t top : tops)
        walk(walk, top, 0);
    // The named pages take the places the named pages hold in file order, in their /Kids order.
    auto next = named.begin();
    // Pages that no node names stay where file order put them, and the named ones fill the
    // remaining slots in /Kids order. For example, file order [8, 4, 9] with kids [9, 4] gives [8,
    // 9, 4]. The slots equal the named pages in number, since each comes from `pages` and is
    // placed once.
    for (uint64_t& page : ordered) {
        if (placed.count(page) != 0)
            page = *next++;
    }
    return ordered;
}

} // namespace data_repair::pdf
