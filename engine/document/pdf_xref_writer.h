#pragma once

// Writing the new index a repaired PDF ends with: a classic cross-reference table and trailer, or a
// cross-reference stream when objects live inside object streams.

#include <cstdint>
#include <map>
#include <string>

#include "document/pdf_xref_reader.h"

namespace data_repair::pdf {

// An offset as a cross-reference table entry writes it: ten digits.
std::string paddedOffset(uint64_t offset);

// A cross-reference stream, stored plainly, that indexes the direct objects by offset and the
// objects of object streams by stream and index; numbered `self` and written at offset x.
std::string xrefStreamSection(const std::map<uint64_t, uint64_t>& objects, const std::map<uint64_t, StreamSlot>& packed,
                              uint64_t self, uint64_t x, const std::string& trailerKeys);

// A classic cross-reference table and its trailer, written at offset x. All numbers up to
// `highest` in one subsection, or with `sparse` one subsection per run of consecutive numbers (the
// table stays as large as what was found); a hybrid file's trailer keeps its /XRefStm (npos: none).
std::string classicXrefSection(const std::map<uint64_t, uint64_t>& objects, uint64_t highest, bool sparse, uint64_t size,
                               const std::string& trailerKeys, uint64_t xrefStreamOffset, uint64_t x);

} // namespace data_repair::pdf
