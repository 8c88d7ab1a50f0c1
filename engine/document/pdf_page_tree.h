#pragma once

// The catalog and the page tree as the repair finds them by scanning: the catalog among the objects,
// the page tree nodes and the pages that survive, the tree pruned to what the new index holds.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "data_repair/byte_buffer.h"
#include "document/pdf_syntax.h"

namespace data_repair::pdf {

// An object looks like the catalog when its body (up to the first "endobj", or 512 bytes) holds
// both "/Type" and "/Catalog"; the last such object is the root. Only the first `size` bytes of t
// count.
//
// Object by object: forward searches whose positions only grow keep this linear even when bodies
// overlap. Used for the objects after the last "endobj" (whose bodies end after 512 bytes).
int64_t findCatalogByObject(ByteView t, std::span<const PdfObjectHeader> headers, uint64_t size);

// The same answer, led by the "/Catalog" words: apart from that one search, only the bytes around
// each of them are read, where the object by object walk reads the file once per word.
int64_t findCatalog(ByteView t, std::span<const PdfObjectHeader> headers, uint64_t size);

// A node of the page tree: an object whose dictionary (closed within the window) says /Pages.
struct PagesNode {
    std::map<std::string, std::string> keys;
    std::vector<std::pair<uint64_t, std::string>> kids;
};

// The page tree node whose dictionary opens at `open` (closed within the window); false when the
// dictionary is no /Pages node with a readable /Kids array.
bool readPagesNode(ByteView b, uint64_t open, uint64_t limit, PagesNode& node);

// Every page tree node among the objects [0, count) of headers whose bodies end by `kept`. Only
// objects that hold "/Kids" are read: one forward search finds them.
std::map<uint64_t, PagesNode> findPagesNodes(ByteView t, std::span<const PdfObjectHeader> headers,
                                              const std::map<uint64_t, uint64_t>& objects, uint64_t kept);

// The page tree as the new table will hold it: kids that are not in the table leave their
// /Kids, and each /Count becomes the pages below it. Returns each node that changed as a new
// revision of its object, ready to append; `counts` gets each node's pages.
std::map<uint64_t, std::string> prunePageTree(std::map<uint64_t, PagesNode>& nodes,
                                              const std::map<uint64_t, uint64_t>& objects,
                                              std::map<uint64_t, uint64_t>& counts);

// The number of the page tree root the catalog names when that object did not survive; 0 when
// it did, or when the catalog names none that could be rebuilt.
uint64_t lostPageTreeRoot(ByteView t, std::span<const PdfObjectHeader> headers,
                          const std::map<uint64_t, uint64_t>& objects, uint64_t root, uint64_t kept);

// The page objects (dictionaries of /Type /Page) the new table holds, in the order the file
// gives them: the order in which their first copies stand in the file (the order they were
// written in; a linearized file writes its first page first but numbers it last), except that
// the pages surviving page tree nodes name keep the order of those nodes' /Kids among themselves.
std::vector<uint64_t> survivingPages(ByteView t, std::span<const PdfObjectHeader> headers,
                                     const std::map<uint64_t, uint64_t>& objects, uint64_t kept,
                                     const std::map<uint64_t, PagesNode>& nodes);

} // namespace data_repair::pdf
