#pragma once

// Whether a text is already a sound XML or JSON document, so that it can be kept as it is. Both
// checks run in one pass over the bytes with an explicit stack of bounded depth; anything they
// cannot vouch for (a document type's internal subset, unknown entities, nesting deeper than
// kMaxMarkupDepth) counts as not sound.

#include "data_repair/byte_buffer.h"

namespace data_repair {

inline constexpr uint64_t kMaxMarkupDepth = 1024;

// A well-formed XML 1.0 document, given as valid UTF-8 (a leading byte-order mark allowed); with
// `fromUtf16` the text was read from UTF-16 (big-endian with `bigEndian`), which its declaration
// must then name. A document type with an internal subset is refused: it may declare entities,
// whose references would have to be expanded to be read.
bool isWellFormedXml(ByteView text, bool fromUtf16 = false, bool bigEndian = false);

// One JSON value (RFC 8259), given as valid UTF-8, surrounded by white space only (a leading
// byte-order mark allowed).
bool isValidJson(ByteView text);

} // namespace data_repair
