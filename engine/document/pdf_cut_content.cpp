/*
 * Rebuilds a page content stream that the file ends inside. salvageCutContent first locates the
 * stream after the cut object's header. It keeps the stream only when the dictionary has neither
 * /Type nor /Subtype and a current page object names it in /Contents, which contentOfSurvivingPage
 * decides. It then decodes what is left of the data within a budget and trims the result to the
 * last whole operator found by wholeOperatorsEnd. That prefix is deflated into a new object with
 * an exact /Length. An empty string means the object is not salvaged.
 */
#include "document/pdf_cut_content.h"

#include <algorithm>
#include <string_view>

#include <zlib.h>

#include "data_repair/checkpoint.h"
#include "document/pdf_filters.h"
#include "document/pdf_syntax.h"

namespace data_repair::pdf {

uint64_t wholeOperatorsEnd(ByteView b)
{
    // whole moves forward only after an operator token seen at depth 0, or after a complete inline
    // image.
    uint64_t whole = 0;
    int depth = 0;
    uint64_t pos = 0;
    while (pos < b.size()) {
        const uint8_t c = b[pos];
        // NUL bytes are skipped like white space.
        if (isPdfSpace(c) || c == 0) {
            ++pos;
        } else if (c == '%') {
            // A comment runs to the end of its line; the line break itself is skipped on the next
            // pass.
            while (pos < b.size() && b[pos] != '\n' && b[pos] != '\r')
                ++pos;
        } else if (c == '(' || (c == '<' && !matchesAt(b, pos, "<<"))) {
            pos = skipValue(b, pos, b.size(), 0);
            if (pos == npos)
                return whole; // the string breaks off
        } else if (c == '[' || c == '<' || c == '{') {
            // Brackets, dictionaries and braces only raise the depth, so the tokens inside them
            // never count as operators.
            ++depth;
            pos += c == '<' ? 2 : 1;
        } else if (c == ']' || c == '>' || c == '}') {
            // A stray closer cannot push the depth below 0. A lone '>' is treated as a closer too.
            depth = std::max(0, depth - 1);
            pos += c == '>' && matchesAt(b, pos, ">>") ? 2 : 1;
        } else if (c == ')') {
            ++pos;
        } else {
            // A name's '/' is left out of its token text, so "/true" reads as "true" but still
            // counts as an operand through c == '/'.
            const uint64_t start = c == '/' ? pos + 1 : pos;
            uint64_t end = start;
            while (end < b.size() && isRegular(b[end]))
                ++end;
            // A token touching the end of the data may be an operator cut short, for example "ET"
            // cut to "E", so it does not move whole.
            if (end == b.size())
                return whole; // a token the cut may have shortened
            const std::string_view token(reinterpret_cast<const char*>(b.data() + start), end - start);
            pos = end;
            // Any token made only of digits, signs and dots counts as a number, so "1.5" and "-2"
            // are operands.
            const bool operand = c == '/' || token == "true" || token == "false" || token == "null" ||
                                 token.find_first_not_of("0123456789+-.") == std::string_view::npos;
            if (operand || depth > 0)
                continue;
            // After "BI" the image bytes may hold anything, so the scan jumps to the matching "EI"
            // instead of reading tokens.
            if (token == "BI") {
                // An inline image counts once its "EI" follows its data.
                uint64_t ei = pos;
                for (;;) {
                    ei = findBytes(b, "EI", ei);
                    // There must be a byte after "EI" to check. If no such "EI" exists, the image
                    // is cut and whole stays before "BI".
                    if (ei == npos || ei + 2 >= b.size())
                        return whole;
                    // "EI" counts only as a separate token: white space before it and a
                    // non-regular byte after it. Otherwise the search resumes two bytes on.
                    if (isPdfSpace(b[ei - 1]) && !isRegular(b[ei + 2]))
                        break;
                    ei += 2;
                }
                pos = ei + 2;
            }
            whole = pos;
        }
    }
    return whole;
}

bool contentOfSurvivingPage(ByteView t, std::span<const PdfObjectHeader> headers,
                            const std::map<uint64_t, uint64_t>& objects, uint64_t kept, uint64_t number)
{
    // Only the first `kept` bytes are searched, so page objects past the cut are never asked.
    const ByteView within = t.first(kept);
    size_t lastOwner = headers.size();
    // Each "/Contents" is traced to the object that holds it; 9 is the length of "/Contents".
    for (uint64_t hit = findBytes(within, "/Contents", 0); hit != npos; hit = findBytes(within, "/Contents", hit + 9)) {
        checkpoint(hit, kept);
        const size_t owner = objectHoldingName(within, headers, hit, 9, lastOwner);
        if (owner == headers.size())
            continue;
        const PdfObjectHeader& h = headers[owner];
        const auto current = objects.find(h.number);
        // Skipped when the header is not the copy the objects map records for its number, such as
        // an older revision of it.
        if (current == objects.end() || current->second != h.offset)
            continue;
        const auto keys = dictionaryAt(t, headers, h.offset, kept);
        const auto type = keys.find("/Type");
        const auto contents = keys.find("/Contents");
        // Only /Type /Page dictionaries count; page tree nodes and other objects with /Contents
        // are passed over.
        if (type == keys.end() || type->second != "/Page" || contents == keys.end())
            continue;
        uint64_t n = 0, g = 0;
        // /Contents may be a single reference or an array of them, and either form naming `number`
        // is enough.
        if (parseReference(contents->second, n, g) && n == number)
            return true;
        for (const auto& reference : parseReferenceArray(contents->second)) {
            if (reference.first == number)
                return true;
        }
    }
    return false;
}

std::string salvageCutContent(ByteView t, std::span<const PdfObjectHeader> headers,
                              const std::map<uint64_t, uint64_t>& objects, uint64_t kept, const PdfObjectHeader& cut)
{
    // Object 0 and numbers above kPdfMaxObjectNumber are not rebuilt. cut.end must lie inside t so
    // the stream can be looked for from there.
    if (cut.number == 0 || cut.number > kPdfMaxObjectNumber || cut.end >= t.size())
        return {};
    // A file cut between "endstream" and "endobj" still has all the data.
    PdfStream stream;
    // The search runs to the end of the whole file, past `kept`.
    if (!locateStream(t, cut.end, t.size(), stream, true))
        return {};
    const auto& dict = stream.dict;
    if (dict.count("/Type") != 0 || dict.count("/Subtype") != 0 ||
        !contentOfSurvivingPage(t, headers, objects, kept, cut.number))
        return {}; // an image, font or other stream: a part of one is no use
    const uint64_t data = stream.data;
    // The data range as locateStream found it in t; this is what the decoder reads.
    const uint64_t dataEnd = stream.data + stream.length;
    // Sized from the whole file, the same way as the analysis budget.
    uint64_t budget = decodeBudget(t.size());
    ByteBuffer decoded;
    if (!decodeCutStream(t.subspan(data, dataEnd - data), dict, budget, decoded))
        return {};
    // Decoded bytes past this point are dropped, so a half-written statement such as "(Hel" is
    // never packed.
    const uint64_t whole = wholeOperatorsEnd(decoded);
    // Nothing whole means no page text is left to keep.
    if (whole == 0)
        return {};
    // Compressed in pieces into a buffer that grows with what comes out: a stream that inflated
    // to a great deal (repeated operators) packs small again, and no room is set aside for it.
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        return {};
    std::string packed;
    z.next_in = decoded.data();
    z.avail_in = static_cast<uInt>(whole); // within the decode budget, below 4 GiB
    int status = Z_OK;
    // Each round adds 64 KiB of room and trims off what deflate left unused. Z_FINISH goes with
    // every call because all input is given at once. The loop ends on Z_STREAM_END or on any
    // status other than Z_OK.
    while (status == Z_OK) {
        const size_t at = packed.size();
        packed.resize(at + (64 << 10));
        z.next_out = reinterpret_cast<Bytef*>(packed.data() + at);
        z.avail_out = 64 << 10;
        status = deflate(&z, Z_FINISH);
        packed.resize(packed.size() - z.avail_out);
    }
    deflateEnd(&z);
    // Anything but a finished stream yields no object.
    if (status != Z_STREAM_END)
        return {};
    // Written with generation 0 under the cut object's number, so the page's reference to it
    // resolves. /Length is the exact packed size.
    return decimal(cut.number) + " 0 obj\n<< /Length " + decimal(packed.size()) +
           " /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream\nendobj\n";
}

} // namespace data_repair::pdf
