#pragma once

// The ISO box reader is public (data_repair/iso_box.h): the application reads index claims with it.
#include "data_repair/iso_box.h"

#include <string>
#include <vector>

namespace data_repair {

// The box reached by following the types from [start, end) ("meta" children start 4 bytes in).
IsoBox findIsoBoxPath(ByteView bytes, uint64_t start, uint64_t end,
                      const std::vector<std::string>& types);

// A 32-bit field of a full box whose place depends on its version (mvhd, mdhd and tkhd widen
// their times to 64 bits in version 1): at payload offset `v1Offset` in version 1, else
// `v0Offset`. 0 when the box is invalid or the field does not lie wholly inside the box.
uint32_t readIsoVersionedField(ByteView bytes, const IsoBox& box, uint64_t v1Offset, uint64_t v0Offset);

// The header of a box whose size was clamped to the end of its range, its size field saying so:
// the 64-bit largesize, or a 32-bit size (0, "to the end", when the size does not fit).
ByteBuffer isoHeaderWithSize(ByteView bytes, const IsoBox& box);

} // namespace data_repair
