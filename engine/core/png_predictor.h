#pragma once

// The PNG row filters, undone for PNG image data and for PDF streams written with a PNG predictor
// (/Predictor 10-15).

#include <cstdint>

namespace data_repair {

// Undoes the filter of one row of `size` bytes in place; `previous` is the row above, already
// unfiltered (null for the first row), and `bytesPerPixel` the distance to the byte on the left
// (at least 1). False for an unknown filter type.
bool unfilterPngRow(uint8_t filter, uint8_t* row, const uint8_t* previous, uint64_t size, uint64_t bytesPerPixel);

} // namespace data_repair
