/*
 * Scans and tokenizes raw PDF bytes in a way that tolerates damage: byte classes and skipValue
 * walk one value at a time, and they are the basis for readPdfDictionary, stream location and
 * object-body checks. Every walk is bounded by a caller's limit, a nesting cap or
 * kDictionaryWindow, and reports failure as npos or an empty result instead of reading past the
 * limit. scanPdfObjectHeaders builds the list of headers in ascending offset order.
 * nextHeaderAfter, dictionaryAt, objectHoldingName and objectLimit binary-search that list, so
 * they need it kept in that order. The only state carried between calls is lastOwner, which the
 * caller owns.
 */
#include "document/pdf_syntax.h"

#include <algorithm>
#include <cstdio>

namespace data_repair::pdf {

bool isPdfSpace(uint8_t c) { return c == 0x09 || c == 0x0A || c == 0x0B || c == 0x0C || c == 0x0D || c == 0x20; }

bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

bool isDelimiter(uint8_t c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' ||
           c == '/' || c == '%';
}

// NUL is excluded as well as spaces and delimiters, which matches skipFiller treating NUL as
// filler.
bool isRegular(uint8_t c) { return c != 0 && !isPdfSpace(c) && !isDelimiter(c); }

uint64_t skipRun(ByteView b, uint64_t pos, bool (*predicate)(uint8_t), uint64_t maxRun)
{
    const uint64_t start = pos;
    // The test runs before the step, so up to maxRun + 1 bytes are passed. readNumber relies on
    // that extra byte to spot a run that is too long.
    while (pos < b.size() && predicate(b[pos]) && pos - start <= maxRun)
        ++pos;
    return pos;
}

uint64_t skipFiller(ByteView b, uint64_t pos, uint64_t limit)
{
    limit = std::min<uint64_t>(limit, b.size());
    while (pos < limit) {
        // NUL bytes are skipped along with white space. A '%' comment runs to the next CR or LF,
        // and the loop then skips that end-of-line as space.
        if (isPdfSpace(b[pos]) || b[pos] == 0) {
            ++pos;
        } else if (b[pos] == '%') {
            while (pos < limit && b[pos] != '\n' && b[pos] != '\r')
                ++pos;
        } else {
            break;
        }
    }
    return pos;
}

uint64_t skipValue(ByteView b, uint64_t pos, uint64_t limit, int depth)
{
    limit = std::min<uint64_t>(limit, b.size());
    // The depth cap stops deeply nested arrays or dictionaries from recursing without bound. Any
    // value that is cut off or unreadable returns npos, and callers give up on it.
    if (pos >= limit || depth > kMaxNesting)
        return npos;
    const uint8_t c = b[pos];
    if (c == '<' && pos + 1 < limit && b[pos + 1] == '<') {
        pos += 2;
        for (;;) {
            pos = skipFiller(b, pos, limit);
            if (pos + 1 < limit && b[pos] == '>' && b[pos + 1] == '>')
                return pos + 2;
            pos = skipValue(b, pos, limit, depth + 1);
            if (pos == npos)
                return npos;
        }
    }
    if (c == '[') {
        ++pos;
        for (;;) {
            pos = skipFiller(b, pos, limit);
            if (pos < limit && b[pos] == ']')
                return pos + 1;
            pos = skipValue(b, pos, limit, depth + 1);
            if (pos == npos)
                return npos;
        }
    }
    // A hex string ends at the first '>' with no check of its contents, so "<0A1>" returns the
    // offset just past the '>'.
    if (c == '<') {
        while (pos < limit && b[pos] != '>')
            ++pos;
        return pos < limit ? pos + 1 : npos;
    }
    if (c == '(') {
        // The opening '(' is counted when the loop reaches it, so open becomes 1 first. A
        // backslash skips the next byte, which keeps an escaped "\)" from closing the string.
        int open = 0;
        for (; pos < limit; ++pos) {
            if (b[pos] == '\\') {
                ++pos;
            } else if (b[pos] == '(') {
                ++open;
            } else if (b[pos] == ')' && --open == 0) {
                return pos + 1;
            }
        }
        return npos;
    }
    if (c == '/')
        ++pos;
    const uint64_t start = pos;
    pos = tokenEnd(b, pos, limit);
    // A name may be only "/", but any other value must be at least one regular byte long. A stray
    // ')' or '>' therefore yields npos, not an empty token.
    return (pos == start && c != '/') ? npos : pos;
}

uint64_t tokenEnd(ByteView b, uint64_t pos, uint64_t limit)
{
    limit = std::min<uint64_t>(limit, b.size());
    while (pos < limit && isRegular(b[pos]))
        ++pos;
    return pos;
}

bool isUnsignedToken(ByteView b, uint64_t from, uint64_t to)
{
    if (from >= to)
        return false;
    for (uint64_t i = from; i < to; ++i) {
        if (!isDigit(b[i]))
            return false;
    }
    return true;
}

uint64_t headerVersionLength(ByteView b, uint64_t pos, bool& readable)
{
    // Reads the token that starts five bytes past pos, up to 16 regular bytes. For example "1.7"
    // gives length 3 and readable true, while "1.10" gives 4 and false.
    const uint64_t start = pos + 5;
    uint64_t end = start;
    while (end < b.size() && end - start < 16 && isRegular(b[end]))
        ++end;
    readable = end - start == 3 && isDigit(b[start]) && b[start + 1] == '.' && isDigit(b[start + 2]);
    return end - start;
}

std::string decimal(uint64_t value) { return std::to_string(value); }

bool parseReference(const std::string& text, uint64_t& number, uint64_t& generation)
{
    unsigned long long n = 0, g = 0;
    char r = 0;
    // The space before %c skips white space, so "12 0 R" gives 12 and 0. Any text after the R is
    // ignored.
    if (std::sscanf(text.c_str(), "%llu %llu %c", &n, &g, &r) != 3 || r != 'R')
        return false;
    number = n;
    generation = g;
    return true;
}

uint64_t parseSmallNumber(const std::string& text)
{
    // Anything that is not 1 to 9 digits gives 0, so a failure looks the same as a written "0".
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), [](char c) { return isDigit(static_cast<uint8_t>(c)); }))
        return 0;
    return std::stoull(text);
}

uint64_t readNumber(ByteView b, uint64_t pos, uint64_t maxDigits, uint64_t& value)
{
    const uint64_t end = skipRun(b, pos, isDigit, maxDigits);
    // With maxDigits 10, an 11-digit run makes skipRun stop at 11 bytes, and the size test rejects
    // it. It never returns a value cut short.
    if (end == pos || end - pos > maxDigits)
        return npos;
    value = 0;
    for (uint64_t k = pos; k < end; ++k)
        value = value * 10 + (b[k] - '0');
    return end;
}

uint64_t skipSpaces(ByteView b, uint64_t pos) { return skipRun(b, pos, isPdfSpace, 16); }

bool objectHeaderAt(ByteView b, uint64_t pos, uint64_t number, uint64_t generation)
{
    uint64_t n = 0, g = 0;
    pos = readNumber(b, skipSpaces(b, pos), 10, n);
    // npos for number or generation matches any value. Each number must be followed directly by a
    // white-space byte, and "obj" must follow the generation.
    if (pos == npos || (number != npos && n != number) || !fits(b, pos, 1) || !isPdfSpace(b[pos]))
        return false;
    pos = readNumber(b, skipSpaces(b, pos), 5, g);
    if (pos == npos || (generation != npos && g != generation) || !fits(b, pos, 1) || !isPdfSpace(b[pos]))
        return false;
    return matchesAt(b, skipSpaces(b, pos), "obj");
}

std::vector<uint64_t> parseNumberArray(const std::string& text)
{
    const ByteView b(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    std::vector<uint64_t> numbers;
    uint64_t pos = skipFiller(b, 0, b.size());
    if (pos >= b.size() || b[pos] != '[')
        return {};
    for (pos = skipFiller(b, pos + 1, b.size()); pos < b.size() && b[pos] != ']'; pos = skipFiller(b, pos, b.size())) {
        uint64_t value = 0;
        pos = readNumber(b, pos, 19, value);
        // "[1 2 3]" gives {1, 2, 3}. A number with a regular byte right after it, such as "12a",
        // or a missing ']' gives an empty vector, which looks the same as "[]".
        if (pos == npos || (pos < b.size() && isRegular(b[pos])))
            return {};
        numbers.push_back(value);
    }
    return pos < b.size() ? numbers : std::vector<uint64_t>{};
}

uint64_t parseOffset(const std::string& text)
{
    // Up to 19 digits always fits in uint64_t, so stoull cannot overflow here. Failure is npos, so
    // a written 0 stays a valid offset.
    if (text.empty() || text.size() > 19 || !std::all_of(text.begin(), text.end(), [](char c) { return isDigit(static_cast<uint8_t>(c)); }))
        return npos;
    return std::stoull(text);
}

std::vector<std::pair<uint64_t, std::string>> parseReferenceArray(const std::string& text)
{
    std::vector<std::pair<uint64_t, std::string>> references;
    const ByteView b(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    uint64_t pos = skipFiller(b, 0, b.size());
    if (pos >= b.size() || b[pos] != '[')
        return {};
    for (pos = skipFiller(b, pos + 1, b.size()); pos < b.size() && b[pos] != ']'; pos = skipFiller(b, pos, b.size())) {
        uint64_t number = 0, generation = 0;
        const uint64_t start = pos;
        pos = readNumber(b, pos, 10, number);
        if (pos == npos)
            return {};
        pos = readNumber(b, skipFiller(b, pos, b.size()), 5, generation);
        if (pos == npos)
            return {};
        pos = skipFiller(b, pos, b.size());
        if (pos >= b.size() || b[pos] != 'R')
            return {};
        ++pos;
        // "[3 0 R 5 0 R]" gives (3, "3 0 R") and (5, "5 0 R"). Each pair keeps the reference as
        // written, filler between its tokens included.
        references.emplace_back(number, text.substr(start, pos - start));
    }
    if (pos >= b.size())
        return {};
    return references;
}

std::string singleValue(const std::string& value)
{
    std::string text = value;
    // Removes one pair of outer brackets and then trims the ends, so "[ 4 0 R ]" becomes "4 0 R",
    // and a bracketed list "[1 2]" becomes "1 2".
    if (!text.empty() && text.front() == '[' && text.back() == ']')
        text = text.substr(1, text.size() - 2);
    const auto first = text.find_first_not_of(" \t\r\n\f");
    const auto last = text.find_last_not_of(" \t\r\n\f");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

bool locateStream(ByteView b, uint64_t afterObj, uint64_t limit, PdfStream& stream, bool toLimit)
{
    limit = std::min<uint64_t>(limit, b.size());
    const uint64_t open = skipFiller(b, afterObj, std::min(limit, afterObj + kDictionaryWindow));
    if (!matchesAt(b, open, "<<"))
        return false;
    const uint64_t close = skipValue(b, open, std::min(limit, open + kDictionaryWindow), 0);
    if (close == npos)
        return false;
    // The "stream" keyword must come within 256 bytes of the dictionary's close.
    const uint64_t keyword = skipFiller(b, close, std::min(limit, close + 256));
    if (keyword + 6 > limit || !matchesAt(b, keyword, "stream"))
        return false;
    uint64_t data = keyword + 6;
    // Only one end-of-line after the keyword is skipped: CRLF, or a single CR or LF.
    if (matchesAt(b, data, "\r\n"))
        data += 2;
    else if (data < limit && (b[data] == '\n' || b[data] == '\r'))
        ++data;
    stream.dict = readPdfDictionary(b, open, close);
    const auto stated = stream.dict.find("/Length");
    const uint64_t length = stated != stream.dict.end() ? parseOffset(stated->second) : npos;
    // The stated /Length is used only when "endstream" follows it after white space. Otherwise the
    // length is worked out from the data.
    if (length != npos && length <= limit - data && matchesAt(b, skipSpaces(b, data + length), "endstream")) {
        stream.data = data;
        stream.length = length;
        return true;
    }
    const uint64_t end = findBytes(b.first(limit), "endstream", data);
    // If no "endstream" is found, the stream is accepted only when toLimit is set, and it then
    // runs to limit.
    if (end == npos && (!toLimit || data > limit))
        return false;
    if (end == npos) {
        stream.data = data;
        stream.length = limit - data;
        return true;
    }
    uint64_t size = end - data;
    // One LF, then one CR, are trimmed from before "endstream". Data at 100 with "\r\nendstream"
    // at 110 gives length 8.
    if (size > 0 && b[data + size - 1] == '\n')
        --size;
    if (size > 0 && b[data + size - 1] == '\r')
        --size;
    stream.data = data;
    stream.length = size;
    return true;
}

uint64_t nextHeaderAfter(const std::vector<PdfObjectHeader>& headers, uint64_t pos, uint64_t size)
{
    // Gives the offset of the first header that starts strictly after pos, or size when there is
    // none.
    const auto after = std::upper_bound(headers.begin(), headers.end(), pos,
                                        [](uint64_t p, const PdfObjectHeader& h) { return p < h.offset; });
    return after != headers.end() ? after->offset : size;
}

std::map<std::string, std::string> dictionaryAt(ByteView t, std::span<const PdfObjectHeader> headers, uint64_t offset,
                                                uint64_t kept)
{
    const auto at = std::lower_bound(headers.begin(), headers.end(), offset,
                                     [](const PdfObjectHeader& h, uint64_t pos) { return h.offset < pos; });
    // Only a header starting exactly at offset counts. The dictionary is read between that
    // header's "obj" and the next header or kept, whichever comes first.
    if (at == headers.end() || at->offset != offset)
        return {};
    const uint64_t limit = std::min(kept, at + 1 != headers.end() ? (at + 1)->offset : kept);
    const uint64_t open = skipFiller(t, at->end, limit);
    // The whole dictionary must close within the window before any key is kept. This differs from
    // readPdfDictionary, which would otherwise return the keys read before a cut-off.
    if (open >= limit || skipValue(t, open, std::min(limit, open + kDictionaryWindow), 0) == npos)
        return {};
    return readPdfDictionary(t, open, limit);
}

size_t objectHoldingName(ByteView within, std::span<const PdfObjectHeader> headers, uint64_t hit, uint64_t length,
                         size_t& lastOwner)
{
    // A regular byte right after the match means the hit is only the prefix of a longer name, so
    // it is not counted.
    if (fits(within, hit + length, 1) && isRegular(within[hit + length]))
        return headers.size();
    const auto after = std::upper_bound(headers.begin(), headers.end(), hit,
                                        [](uint64_t pos, const PdfObjectHeader& h) { return pos < h.offset; });
    if (after == headers.begin())
        return headers.size();
    const size_t owner = static_cast<size_t>(after - headers.begin()) - 1;
    // headers.size() means no owner. A hit in the same object as the previous one is reported only
    // once, through the lastOwner value the caller keeps.
    if (owner == lastOwner)
        return headers.size();
    lastOwner = owner;
    return owner;
}

uint64_t objectLimit(std::span<const PdfObjectHeader> headers, size_t owner, uint64_t kept)
{
    return owner + 1 < headers.size() ? headers[owner + 1].offset : kept;
}

bool bodyReads(ByteView t, uint64_t from, uint64_t limit)
{
    const uint64_t window = std::min(limit, from + kDictionaryWindow);
    for (uint64_t pos = skipFiller(t, from, window); pos < window; pos = skipFiller(t, pos, window)) {
        if (matchesAt(t, pos, "endobj") || matchesAt(t, pos, "stream"))
            return true;
        pos = skipValue(t, pos, window, 0);
        // When a value cannot be skipped, the body still counts as readable if the window was cut
        // short of limit, since the value may continue past it. Reaching endobj, stream or the end
        // of the window also counts as readable.
        if (pos == npos)
            return window < limit;
    }
    return true;
}

} // namespace data_repair::pdf

namespace data_repair {

using namespace pdf;

std::vector<PdfObjectHeader> scanPdfObjectHeaders(ByteView b, uint64_t maxHeaders)
{
    // Every header ends in "obj": those are found by the fast search, and the numbers before each
    // are read backwards. The walk back stops at the first byte that is neither white space nor
    // a digit, so it never reaches into the previous "obj" and each byte is read a bounded
    // number of times.
    std::vector<PdfObjectHeader> headers;
    // findBytes moves forward from k + 3, so headers come out in ascending offset order, which the
    // binary searches above rely on. The maxHeaders cap stops the scan early.
    for (uint64_t k = findBytes(b, "obj", 0); k != npos && headers.size() < maxHeaders;
         k = findBytes(b, "obj", k + 3)) {
        uint64_t p = k;
        const auto back = [&](bool (*predicate)(uint8_t), uint64_t most) {
            uint64_t count = 0;
            while (p > 0 && count < most && predicate(b[p - 1])) {
                --p;
                ++count;
            }
            return count;
        };
        // A longer run than allowed leaves a digit before it, which fails the test after it.
        if (back(isPdfSpace, npos) == 0 || back(isDigit, 5) == 0 || p == 0 || !isPdfSpace(b[p - 1]) ||
            back(isPdfSpace, npos) == 0)
            continue;
        const uint64_t numberEnd = p;
        // The object number may have up to 10 digits and must not have a digit before it, so an
        // 11-digit run is rejected and the sum below cannot overflow.
        if (back(isDigit, 10) == 0 || (p > 0 && isDigit(b[p - 1])))
            continue;
        uint64_t number = 0;
        for (uint64_t d = p; d < numberEnd; ++d)
            number = number * 10 + (b[d] - '0');
        // Stores the object number, the offset of its first digit, and the offset just past "obj".
        headers.push_back(PdfObjectHeader{number, p, k + 3});
    }
    return headers;
}

std::map<std::string, std::string> readPdfDictionary(ByteView b, uint64_t pos, uint64_t end)
{
    std::map<std::string, std::string> keys;
    // The window starts at pos. A pos past the end gives a limit of 0, and an empty map is
    // returned.
    const uint64_t limit = std::min({b.size(), end, pos > b.size() ? 0 : pos + kDictionaryWindow});
    pos = skipFiller(b, pos, limit);
    if (!(pos + 1 < limit && b[pos] == '<' && b[pos + 1] == '<'))
        return keys;
    pos += 2;
    for (;;) {
        pos = skipFiller(b, pos, limit);
        // Reading stops quietly at the first token that is not a name, or at the closing ">>".
        // Keys read up to that point are kept, so a damaged dictionary still gives a partial map.
        if (pos >= limit || b[pos] != '/')
            return keys;
        const uint64_t keyEnd = skipValue(b, pos, limit, 0);
        if (keyEnd == npos)
            return keys;
        // The key keeps its slash, as in "/Length".
        const std::string key = bytesToString(b, pos, keyEnd - pos);
        const uint64_t valueStart = skipFiller(b, keyEnd, limit);
        uint64_t valueEnd = skipValue(b, valueStart, limit, 0);
        if (valueEnd == npos)
            return keys;
        if (isUnsignedToken(b, valueStart, valueEnd)) {
            // An indirect reference is three tokens: "n g R".
            const uint64_t genStart = skipFiller(b, valueEnd, limit);
            const uint64_t genEnd = skipValue(b, genStart, limit, 0);
            if (genEnd != npos && isUnsignedToken(b, genStart, genEnd)) {
                const uint64_t rStart = skipFiller(b, genEnd, limit);
                const uint64_t rEnd = skipValue(b, rStart, limit, 0);
                // The third token must be exactly "R". Otherwise the value is only the first
                // number, and the next pass stops at the generation token because it is not a
                // name.
                if (rEnd == rStart + 1 && b[rStart] == 'R')
                    valueEnd = rEnd;
            }
        }
        // A repeated key keeps its last value.
        keys[key] = bytesToString(b, valueStart, valueEnd - valueStart);
        pos = valueEnd;
    }
}

} // namespace data_repair
