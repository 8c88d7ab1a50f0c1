#pragma once

// The page content a file ends inside: what its data still decodes to, up to its last whole operator,
// written again as a whole stream so its page keeps the text it held up to the cut.

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "data_repair/byte_buffer.h"
#include "data_repair/pdf_objects.h"

namespace data_repair::pdf {

// Where the last operator of a content stream that breaks off ends, outside arrays, dictionaries
// and inline images: what comes after it is a statement the cut left half written. 0 when no
// operator is whole.
uint64_t wholeOperatorsEnd(ByteView b);

// Whether a surviving page object names the object `number` as (one of) its /Contents.
bool contentOfSurvivingPage(ByteView t, std::span<const PdfObjectHeader> headers,
                            const std::map<uint64_t, uint64_t>& objects, uint64_t kept, uint64_t number);

// A page's content stream that the file ends inside, as a whole object again: what its data still
// decodes to, up to its last whole operator, compressed anew. Readers show the text of such a
// stream up to the cut; dropping the object would leave its page blank. Empty when the object is
// no stream a surviving page draws, or nothing of it reads.
std::string salvageCutContent(ByteView t, std::span<const PdfObjectHeader> headers,
                              const std::map<uint64_t, uint64_t>& objects, uint64_t kept, const PdfObjectHeader& cut);

} // namespace data_repair::pdf
