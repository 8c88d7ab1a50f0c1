#pragma once

// What the surviving pages draw with and the new index no longer holds, and the stand-ins written
// in its place: a standard font for a lost font, a form that draws nothing for a lost image or form,
// null for anything else.

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "data_repair/byte_buffer.h"
#include "data_repair/pdf_objects.h"
#include "document/pdf_page_tree.h"
#include "document/pdf_xref_reader.h"

namespace data_repair::pdf {

// The objects the surviving pages draw with that the new table does not hold. Readers draw no
// text without its font (and some give up on the whole file looking for a number the table does
// not list), so the repair puts a standard font in place of each lost font and an empty object in
// place of every other lost object; the findings tell what the pages lost.
struct PageLosses {
    std::set<uint64_t> fonts;          // lost fonts the pages name
    std::set<uint64_t> drawings;       // lost images and forms the pages draw
    std::set<uint64_t> others;         // every lost object the pages or their resources name but fonts
    uint64_t pagesWithoutContent = 0;  // pages with a lost content stream
    uint64_t pagesWithoutFonts = 0;    // pages that name a lost font
    uint64_t pagesWithoutDrawings = 0; // pages that name a lost image or form
};

// What the surviving pages (in `pages`, and those kept inside object streams, by body in
// `packedPages`) name that is neither among `objects` nor among `packedObjects`.
PageLosses findPageLosses(ByteView t, std::span<const PdfObjectHeader> headers, const std::map<uint64_t, uint64_t>& objects,
                          uint64_t kept, const std::map<uint64_t, PagesNode>& nodes,
                          const std::map<uint64_t, StreamSlot>& packedObjects,
                          const std::map<uint64_t, std::string>& packedPages, const std::vector<uint64_t>& pages);

// The object `number` as a standard font that draws a lost font's text.
std::string standInFont(uint64_t number);

// The object `number` in place of another lost object: a form that draws nothing for a lost image
// or form (readers take a drawing that is not one for an error on the page), else null.
std::string standInObject(uint64_t number, bool drawing);

} // namespace data_repair::pdf
