#pragma once

// PDF stream filters the repair decodes: Flate with its PNG row predictors for cross-reference and
// object streams, and ASCII85 before Flate for the page content a file ends inside. Every decode
// draws on one budget, so a small file cannot make the engine inflate gigabytes.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data_repair/byte_buffer.h"
#include "document/pdf_syntax.h"

namespace data_repair::pdf {

// What one call may inflate from cross-reference and object streams, all of them together: a
// small file cannot make the engine decode gigabytes.
uint64_t decodeBudget(uint64_t inputSize);

// The zlib stream `raw` holds, appended to `out` up to what is left of the budget; true when the
// stream ends within it.
bool inflateWhole(ByteView raw, uint64_t& budget, ByteBuffer& out);

// Undoes the PNG row predictors (/Predictor 10-15) writers put before Flate.
bool undoPngPredictor(ByteBuffer& data, uint64_t columns, uint64_t colors, uint64_t bits);

// The decoded data of a stream that is stored plainly or with FlateDecode (and a PNG predictor),
// the filters cross-reference and object streams are written with.
bool decodeStream(ByteView b, const PdfStream& stream, uint64_t& budget, ByteBuffer& out);

// ASCII85 data decoded up to its end marker or the first byte that is no part of it; a group
// left short there is read as a final group, as readers do.
ByteBuffer decodeAscii85Prefix(ByteView data, uint64_t& budget);

// The names of a /Filter value ("/FlateDecode" or "[/ASCII85Decode /FlateDecode]"); empty when
// it is anything else.
std::vector<std::string> filterNames(const std::string& value);

// The bytes a stream that the file ends inside still decodes to: stored plainly, with Flate, or
// with ASCII85 and then Flate, and without parameters. False for other filters.
bool decodeCutStream(ByteView raw, const std::map<std::string, std::string>& dict, uint64_t& budget, ByteBuffer& out);

} // namespace data_repair::pdf
