/*
 * Undoes the five PNG row filters in place, row by row; each byte is rebuilt from the byte on its
 * left, the one above and the one above-left, each taken as 0 where the image has none.
 */
#include "core/png_predictor.h"

#include <cstdlib>

namespace data_repair {

namespace {

uint8_t paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return static_cast<uint8_t>(pa <= pb && pa <= pc ? a : (pb <= pc ? b : c));
}

} // namespace

bool unfilterPngRow(uint8_t filter, uint8_t* row, const uint8_t* previous, uint64_t size, uint64_t bytesPerPixel)
{
    for (uint64_t i = 0; i < size; ++i) {
        const int a = i >= bytesPerPixel ? row[i - bytesPerPixel] : 0;
        const int up = previous != nullptr ? previous[i] : 0;
        const int c = previous != nullptr && i >= bytesPerPixel ? previous[i - bytesPerPixel] : 0;
        switch (filter) {
        case 0: break;
        case 1: row[i] = static_cast<uint8_t>(row[i] + a); break;
        case 2: row[i] = static_cast<uint8_t>(row[i] + up); break;
        // The sum is formed in int before halving, so a left byte of 200 and an upper byte of 100
        // give 150 rather than a wrapped byte sum.
        case 3: row[i] = static_cast<uint8_t>(row[i] + (a + up) / 2); break;
        case 4: row[i] = static_cast<uint8_t>(row[i] + paeth(a, up, c)); break;
        default: return false;
        }
    }
    return true;
}

} // namespace data_repair
