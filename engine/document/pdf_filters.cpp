/*
 * Decoders for PDF stream data that share a budget held by the caller, which each decode lowers by
 * what it produces. decodeStream takes whole streams that are stored or Flate-compressed and then
 * undoes a PNG predictor named in /DecodeParms. decodeCutStream takes a stream the file ends
 * inside and accepts at most ASCII85 followed by Flate. It keeps whatever inflated before the data
 * stopped. It reads /Filter through filterNames and ASCII85 through decodeAscii85Prefix.
 * decodeBudget sizes the allowance from the input length.
 */
#include "document/pdf_filters.h"

#include <algorithm>
#include <cstdlib>

#include "core/png_predictor.h"
#include "core/zlib_inflate.h"

namespace data_repair::pdf {

uint64_t decodeBudget(uint64_t inputSize)
{
    // 16 bytes out per byte in, capped at 1 GiB, plus a fixed 16 MiB. For example, a 1 MiB file
    // may decode 32 MiB. An overflowing product becomes npos and so lands on the cap.
    uint64_t budget = 0;
    if (!checkedMul(inputSize, 16, budget))
        budget = npos;
    return std::min<uint64_t>(budget, uint64_t{1} << 30) + (uint64_t{16} << 20);
}

bool inflateWhole(ByteView raw, uint64_t& budget, ByteBuffer& out)
{
    // One range covers all of raw. Every piece the inflater yields is appended, and the callback
    // never stops it.
    const InflateOutcome outcome = inflateRanges(raw, {{0, raw.size()}}, budget, [&](const uint8_t* data, uint64_t size) {
        out.insert(out.end(), data, data + size);
        return true;
    });
    // Clamped so the unsigned budget cannot wrap below 0.
    budget -= std::min(outcome.produced, budget);
    // Only a stream that reached its end counts, though out still keeps what inflated before the
    // failure.
    return outcome.state == InflateState::Complete;
}

bool undoPngPredictor(ByteBuffer& data, uint64_t columns, uint64_t colors, uint64_t bits)
{
    // The bounds limit a row to at most 2^20 × 32 × 16 bits, that is 64 MiB.
    if (columns == 0 || colors == 0 || bits == 0 || columns > (1u << 20) || colors > 32 || bits > 16)
        return false;
    // Bits per row are rounded up to bytes, and step is the bytes per pixel, at least 1. For
    // example, 5 columns, 1 colour and 8 bits give rowBytes 5 and step 1.
    const uint64_t rowBytes = (columns * colors * bits + 7) / 8;
    const uint64_t step = std::max<uint64_t>(1, (colors * bits + 7) / 8);
    // Each row is a filter type byte followed by rowBytes, so data no longer than rowBytes holds
    // no full row.
    if (rowBytes >= data.size()) {
        data.clear(); // not one whole row: nothing to allocate rows for
        return true;
    }
    ByteBuffer out;
    out.reserve(data.size());
    // Rows lie 1+rowBytes apart and a partial last row is dropped. For example, with rowBytes 5,
    // 14 bytes give rows at 0 and 6, and bytes 12-13 are lost.
    for (uint64_t pos = 0; pos + 1 + rowBytes <= data.size(); pos += 1 + rowBytes) {
        const auto from = data.begin() + static_cast<std::ptrdiff_t>(pos + 1);
        out.insert(out.end(), from, from + static_cast<std::ptrdiff_t>(rowBytes));
        // The row is unfiltered in place, with the previous unfiltered row as its upper neighbour.
        // The reserve above means the inserts never reallocate, so both pointers stay valid.
        uint8_t* row = out.data() + out.size() - rowBytes;
        if (!unfilterPngRow(data[pos], row, pos == 0 ? nullptr : row - rowBytes, rowBytes, step))
            return false;
    }
    // The result no longer has the type bytes.
    data.swap(out);
    return true;
}

bool decodeStream(ByteView b, const PdfStream& stream, uint64_t& budget, ByteBuffer& out)
{
    const ByteView raw = b.subspan(stream.data, stream.length);
    const auto filter = stream.dict.find("/Filter");
    // Only a single filter name is accepted below; an empty name means the data is stored plainly.
    const std::string name = filter != stream.dict.end() ? singleValue(filter->second) : std::string();
    if (name.empty()) {
        // Plain data still draws on the budget, so copying is limited too.
        if (raw.size() > budget)
            return false;
        budget -= raw.size();
        out.assign(raw.begin(), raw.end());
        return true;
    }
    // Only /FlateDecode and its short form /Fl pass, and an inflate that stops early fails the
    // whole stream.
    if ((name != "/FlateDecode" && name != "/Fl") || !inflateWhole(raw, budget, out))
        return false;
    const auto parms = stream.dict.find("/DecodeParms");
    if (parms == stream.dict.end())
        return true;
    const std::string parmsText = singleValue(parms->second);
    // The parameters text is parsed as a dictionary of its own, starting at offset 0.
    const auto p = readPdfDictionary(ByteView(reinterpret_cast<const uint8_t*>(parmsText.data()), parmsText.size()), 0);
    const auto number = [&](const char* key, uint64_t fallback) {
        const auto it = p.find(key);
        // Missing keys take the defaults passed in: Predictor 1, Columns 1, Colors 1,
        // BitsPerComponent 8.
        return it != p.end() ? parseSmallNumber(it->second) : fallback;
    };
    const uint64_t predictor = number("/Predictor", 1);
    // A predictor of 0 or 1 leaves the data as inflated.
    if (predictor <= 1)
        return true;
    if (predictor < 10)
        return false; // TIFF predictor: not used for these streams
    return undoPngPredictor(out, number("/Columns", 1), number("/Colors", 1), number("/BitsPerComponent", 8));
}

ByteBuffer decodeAscii85Prefix(ByteView data, uint64_t& budget)
{
    ByteBuffer out;
    // group accumulates the base-85 digits of the current group of five.
    uint32_t group = 0;
    int digits = 0;
    const auto finish = [&] {
        // A last group of 2 to 4 digits is padded with digit 84 ('u') up to five and gives
        // digits-1 bytes. For example, 3 digits give 2 bytes. A single digit gives nothing.
        if (digits < 2 || budget < 4)
            return;
        uint64_t value = group;
        for (int k = digits; k < 5; ++k)
            value = value * 85 + 84;
        // A padded value above 2^32-1 is no valid group, so its bytes are left out.
        if (value > 0xFFFFFFFFu)
            return;
        budget -= static_cast<uint64_t>(digits - 1);
        for (int k = 0; k < digits - 1; ++k)
            out.push_back(static_cast<uint8_t>(value >> (24 - 8 * k)));
    };
    for (const uint8_t c : data) {
        if (isPdfSpace(c) || c == 0)
            continue;
        // 'z' stands for four zero bytes, but only between groups.
        if (c == 'z' && digits == 0) {
            if (budget < 4)
                break;
            budget -= 4;
            out.insert(out.end(), 4, 0);
            continue;
        }
        if (c < '!' || c > 'u')
            break; // "~>" or a stray byte
        const uint64_t value = uint64_t{group} * 85 + static_cast<uint64_t>(c - '!');
        // A full group above 2^32-1 ends the decoding.
        if (value > 0xFFFFFFFFu)
            break;
        group = static_cast<uint32_t>(value);
        if (++digits == 5) {
            // With no room for four more bytes, decoding stops. finish() then sees the same low
            // budget and adds nothing.
            if (budget < 4)
                break;
            budget -= 4;
            for (int shift = 24; shift >= 0; shift -= 8)
                out.push_back(static_cast<uint8_t>(group >> shift));
            group = 0;
            digits = 0;
        }
    }
    // Runs after every exit from the loop, a break included, so a group left short is still
    // emitted.
    finish();
    return out;
}

std::vector<std::string> filterNames(const std::string& value)
{
    std::vector<std::string> names;
    const ByteView b(reinterpret_cast<const uint8_t*>(value.data()), value.size());
    uint64_t pos = skipFiller(b, 0, b.size());
    // Either a single name or an array; an array collects every name up to its ']'.
    const bool array = pos < b.size() && b[pos] == '[';
    if (array)
        pos = skipFiller(b, pos + 1, b.size());
    while (pos < b.size() && b[pos] == '/') {
        // The name is kept with its leading '/'.
        const uint64_t end = skipValue(b, pos, b.size(), 0);
        names.push_back(bytesToString(b, pos, end - pos));
        pos = skipFiller(b, end, b.size());
        if (!array)
            break;
    }
    // Anything else in the value empties the result, so callers reject the filter. For example,
    // "[/A85 /Fl]" gives two names, but "[/Fl 1]" stops at '1' and gives none.
    const bool closed = array ? pos < b.size() && b[pos] == ']' && skipFiller(b, pos + 1, b.size()) == b.size()
                              : pos == b.size();
    return closed ? names : std::vector<std::string>{};
}

bool decodeCutStream(ByteView raw, const std::map<std::string, std::string>& dict, uint64_t& budget, ByteBuffer& out)
{
    // Decode parameters of any kind reject the stream, under the long key or the short one.
    if (dict.count("/DecodeParms") != 0 || dict.count("/DP") != 0)
        return false;
    std::vector<std::string> filters;
    if (const auto filter = dict.find("/Filter"); filter != dict.end()) {
        filters = filterNames(filter->second);
        // A /Filter that filterNames cannot read fails. A missing /Filter means the data is stored
        // plainly.
        if (filters.empty())
            return false;
    }
    ByteBuffer ascii;
    if (!filters.empty() && (filters.front() == "/ASCII85Decode" || filters.front() == "/A85")) {
        // ASCII85 is accepted only as the first filter, and its output becomes raw for the rest.
        ascii = decodeAscii85Prefix(raw, budget);
        raw = ByteView(ascii);
        filters.erase(filters.begin());
    }
    if (filters.empty()) {
        // Plain data is clipped to the budget instead of failing, since a cut stream is used as
        // far as it goes.
        const uint64_t size = std::min<uint64_t>(raw.size(), budget);
        budget -= size;
        out.assign(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(size));
        return true;
    }
    // At most one Flate filter may remain. For example, [/A85 /Fl] passes, while [/Fl /A85] and
    // [/LZWDecode] fail.
    if (filters.size() != 1 || (filters.front() != "/FlateDecode" && filters.front() != "/Fl"))
        return false;
    inflateWhole(raw, budget, out); // a cut stream never ends: what it gave up to the cut counts
    return true;
}

} // namespace data_repair::pdf
