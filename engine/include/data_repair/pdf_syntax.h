#pragma once

// The PDF lexer: character classes, the filler between tokens and the extent of one token or value.
// The repair reads every PDF with it; the application's output check reads objects with it too.

#include <cstdint>

#include "data_repair/byte_buffer.h"

namespace data_repair::pdf {

bool isPdfSpace(uint8_t c);
bool isDigit(uint8_t c);
bool isDelimiter(uint8_t c);
// Neither white space, NUL nor a delimiter: a byte of a name, number or keyword.
bool isRegular(uint8_t c);

// White space, NUL and comments between tokens, from pos up to limit; where the next token starts.
uint64_t skipFiller(ByteView b, uint64_t pos, uint64_t limit);

// The end of the regular bytes from pos (a keyword, number or the rest of a name), up to limit.
uint64_t tokenEnd(ByteView b, uint64_t pos, uint64_t limit);

// End of the value that starts at pos (a dictionary, array, string, name, number or keyword), or
// npos when it is malformed, nests deeper than 64 or leaves the window [pos, limit).
uint64_t skipValue(ByteView b, uint64_t pos, uint64_t limit, int depth = 0);

} // namespace data_repair::pdf
