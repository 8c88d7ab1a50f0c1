// JPEG entropy coding: the Huffman table reader, the flat-block DC code and the AC band walk of a
// progressive scan.

#include "photo/jpeg_entropy.h"

namespace data_repair::jpeg {

// The table whose class and number byte sits at pos: 16 counts, then the values.
bool HuffmanTable::read(ByteView b, uint64_t pos, uint64_t end, uint64_t& next)
{
    if (pos + 17 > end)
        return false;
    uint64_t total = 0;
    for (int i = 1; i <= 16; ++i)
        total += b[pos + i];
    if (total > 256 || pos + 17 + total > end)
        return false;
    int32_t code = 0;
    int32_t index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int32_t count = b[pos + length];
        if (count == 0) {
            maxCode[length] = -1;
        } else {
            valueIndex[length] = index - code;
            code += count;
            index += count;
            maxCode[length] = code - 1;
        }
        code <<= 1;
    }
    for (uint64_t i = 0; i < total; ++i)
        values[i] = b[pos + 17 + i];
    // The code of each symbol, for writing: canonical codes in value order.
    lengthOf.fill(0);
    uint32_t next_code = 0;
    uint64_t k = 0;
    for (int length = 1; length <= 16; ++length) {
        for (int j = 0; j < b[pos + length]; ++j, ++k, ++next_code)
            if (lengthOf[values[k]] == 0) {
                codeOf[values[k]] = static_cast<uint16_t>(next_code);
                lengthOf[values[k]] = static_cast<uint8_t>(length);
            }
        next_code <<= 1;
    }
    defined = true;
    next = pos + 17 + total;
    return true;
}

// The DC code of a flat block: the difference that takes the component's DC value `dc` back to 0,
// as decoders show a block whose data is lost, or 0 where the table has no code for it. False
// when the table cannot code even a difference of 0.
bool putFlatDc(BitWriter& out, const HuffmanTable& table, int32_t& dc)
{
    int32_t diff = -dc;
    int size = 0;
    for (int32_t m = diff < 0 ? -diff : diff; m != 0; m >>= 1)
        ++size;
    if (size > 11 || table.lengthOf[size] == 0) {
        diff = 0;
        size = 0;
    }
    if (table.lengthOf[size] == 0)
        return false;
    out.put(table.codeOf[size], table.lengthOf[size]);
    if (size > 0)
        out.put(static_cast<uint32_t>(diff > 0 ? diff : diff + (1 << size) - 1), size);
    dc += diff;
    return true;
}

// Follows one block of an AC scan of the band [ss, se]: a first scan, or a refinement with its
// correction bits for the coefficients `nonzero` (bit k: zig-zag index k) already holds, to which
// the coefficients it adds are added. `eobrun`: the blocks of the end-of-band run still to come.
// False at a code no table defines or a coefficient outside the band.
bool readAcBlock(BitReader& in, const HuffmanTable& table, int ss, int se, bool refine, uint64_t& nonzero,
                 uint64_t& eobrun)
{
    int k = ss;
    if (!refine) {
        if (eobrun > 0) {
            --eobrun;
            return true;
        }
        for (; k <= se; ++k) {
            const int rs = decodeSymbol(in, table);
            if (rs < 0)
                return false;
            const int run = rs >> 4, size = rs & 15;
            if (size != 0) {
                k += run;
                if (k > se)
                    return false;
                in.bits(size);
                nonzero |= 1ull << k;
            } else if (run != 15) {
                eobrun = (1ull << run) - 1 + in.bits(run);
                break;
            } else {
                k += 15;
            }
        }
        return true;
    }
    if (eobrun == 0) {
        for (; k <= se; ++k) {
            const int rs = decodeSymbol(in, table);
            if (rs < 0)
                return false;
            int run = rs >> 4;
            const int size = rs & 15;
            if (size > 1)
                return false;
            if (size == 1) {
                in.bit();
            } else if (run != 15) {
                eobrun = (1ull << run) + in.bits(run);
                break;
            }
            // Past the coefficients already set (a correction bit each) and `run` zero ones.
            for (; k <= se; ++k) {
                if ((nonzero >> k) & 1)
                    in.bit();
                else if (--run < 0)
                    break;
            }
            if (size == 1) {
                if (k > se)
                    return false;
                nonzero |= 1ull << k;
            }
        }
    }
    if (eobrun > 0) {
        for (; k <= se; ++k)
            if ((nonzero >> k) & 1)
                in.bit();
        --eobrun;
    }
    return true;
}

} // namespace data_repair::jpeg
