#pragma once

// The ISO box reader is public (data_repair/iso_box.h): the application reads index claims with it.
#include "data_repair/iso_box.h"

#include <string>
#include <vector>

namespace data_repair {

// The box reached by following the types from [start, end) ("meta" children start 4 bytes in).
IsoBox findIsoBoxPath(ByteView bytes, uint64_t start, uint64_t end,
                      const std::vector<std::string>& types);

} // namespace data_repair
