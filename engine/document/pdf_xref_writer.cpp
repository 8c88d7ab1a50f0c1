/*
 * Builds the closing cross-reference section of a repaired PDF as text: either an uncompressed
 * cross-reference stream with binary rows, or a classic table followed by its trailer. Both take
 * maps keyed by object number, and walk them in ascending order so that runs of consecutive
 * numbers become subsections. Both end with startxref pointing at x and %%EOF. paddedOffset
 * supplies the fixed-width offsets of the classic table.
 */
#include "document/pdf_xref_writer.h"

#include <algorithm>
#include <cstdio>

namespace data_repair::pdf {

std::string paddedOffset(uint64_t offset)
{
    char text[32];
    // %010llu zero-pads to ten digits, so 1234 becomes "0000001234". A value of ten billion or
    // more prints wider. The 32-byte buffer holds the 20 digits of any 64-bit value.
    std::snprintf(text, sizeof text, "%010llu", static_cast<unsigned long long>(offset));
    return text;
}

std::string xrefStreamSection(const std::map<uint64_t, uint64_t>& objects, const std::map<uint64_t, StreamSlot>& packed,
                              uint64_t self, uint64_t x, const std::string& trailerKeys)
{
    std::map<uint64_t, XrefEntry> rows;
    // Object 0 is the free-list head, type 0 with generation 65535. Zero from the objects map is
    // skipped below so it cannot replace this row.
    rows[0] = XrefEntry{0, 0, 65535, 0};
    for (const auto& [number, offset] : objects) {
        if (number != 0)
            rows[number] = XrefEntry{1, offset, 0, 0};
    }
    // Packed rows are written after the direct ones, so a number found in both ends up as a type-2
    // row giving its stream and index.
    for (const auto& [number, slot] : packed)
        rows[number] = XrefEntry{2, slot.stream, slot.index, 0};
    // The stream's own row is set last and wins over any entry already under self.
    rows[self] = XrefEntry{1, x, 0, 0};
    uint64_t most2 = 0, most3 = 0;
    for (const auto& row : rows) {
        most2 = std::max(most2, row.second.field2);
        most3 = std::max(most3, row.second.field3);
    }
    // Smallest byte count from 1 to 8 that holds the value. For 70000, both 70000>>8 and 70000>>16
    // are nonzero but >>24 is zero, so w = 3. Zero still takes 1 byte.
    const auto width = [](uint64_t value) {
        uint64_t w = 1;
        while (w < 8 && (value >> (8 * w)) != 0)
            ++w;
        return w;
    };
    const uint64_t w2 = width(most2), w3 = width(most3);
    std::string data, index;
    // Writes big-endian, most significant byte first, padded to w bytes.
    const auto put = [&](uint64_t value, uint64_t w) {
        for (uint64_t k = w; k > 0; --k)
            data += static_cast<char>((value >> (8 * (k - 1))) & 0xFF);
    };
    for (auto it = rows.begin(); it != rows.end();) {
        auto run = it;
        uint64_t count = 0;
        // Rows 0, 1, 2, 5 and 6 give "/Index [0 3 5 2]" with five rows of data.
        while (run != rows.end() && run->first == it->first + count) {
            ++run;
            ++count;
        }
        index += (index.empty() ? "" : " ") + decimal(it->first) + " " + decimal(count);
        for (; it != run; ++it) {
            put(it->second.type, 1);
            put(it->second.field2, w2);
            put(it->second.field3, w3);
        }
    }
    // There is no /Filter, so /Length is the raw byte count. startxref names x, the offset of this
    // stream object.
    return decimal(self) + " 0 obj\n<< /Type /XRef /Size " + decimal(self + 1) + " /W [1 " + decimal(w2) + " " +
           decimal(w3) + "] /Index [" + index + "]" + trailerKeys + " /Length " + decimal(data.size()) +
           " >>\nstream\n" + data + "\nendstream\nendobj\nstartxref\n" + decimal(x) + "\n%%EOF\n";
}

std::string classicXrefSection(const std::map<uint64_t, uint64_t>& objects, uint64_t highest, bool sparse, uint64_t size,
                               const std::string& trailerKeys, uint64_t xrefStreamOffset, uint64_t x)
{
    std::string table = "xref\n";
    if (!sparse) {
        // Every entry is exactly 20 bytes, such as "0000001234 00000 n \n". The extra room covers
        // the header and the trailer.
        table.reserve(32 + 20 * (highest + 1) + 256);
        table += "0 " + decimal(highest + 1) + "\n0000000000 65535 f \n";
        for (uint64_t i = 1; i <= highest; ++i) {
            const auto it = objects.find(i);
            // Numbers with no offset become free entries, so one subsection covers 0 through
            // highest.
            table += it != objects.end() ? paddedOffset(it->second) + " 00000 n \n" : "0000000000 65535 f \n";
        }
    } else {
        // One subsection per run of consecutive numbers: the table stays as large as what was
        // found, and numbers absent from it stay with the cross-reference stream in hybrid files.
        table += "0 1\n0000000000 65535 f \n";
        // upper_bound(0) starts past object 0, whose free entry is already written.
        auto it = objects.upper_bound(0);
        while (it != objects.end()) {
            auto runEnd = it;
            uint64_t count = 0;
            while (runEnd != objects.end() && runEnd->first == it->first + count) {
                ++runEnd;
                ++count;
            }
            table += decimal(it->first) + " " + decimal(count) + "\n";
            for (; it != runEnd; ++it)
                table += paddedOffset(it->second) + " 00000 n \n";
        }
    }
    // /Size is taken from the caller, not counted from the table, so in sparse mode it can exceed
    // the entries listed.
    table += "trailer\n<< /Size " + decimal(size) + trailerKeys;
    if (xrefStreamOffset != npos)
        table += " /XRefStm " + decimal(xrefStreamOffset);
    table += " >>\nstartxref\n" + decimal(x) + "\n%%EOF\n";
    return table;
}

} // namespace data_repair::pdf
