#pragma once

// PDF pieces the repair is built from, visible to the tests.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data_repair/byte_buffer.h"
#include "data_repair/pdf_objects.h"

namespace data_repair {

// The top-level keys of the dictionary that starts at the first "<<" at or after pos (within a
// bounded window that also stops at end), each with its value as written (an indirect reference
// "n g R" whole).
std::map<std::string, std::string> readPdfDictionary(ByteView bytes, uint64_t pos, uint64_t end = npos);

} // namespace data_repair
