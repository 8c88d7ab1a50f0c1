// A damaged XML part a document cannot be opened without (its body, a sheet, a slide): what
// inflates of it is kept up to its last complete element, the elements still open are closed, and
// the part is written as a fresh deflated entry. The text after the damage is lost, and said so.

#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "data_repair/checkpoint.h"
#include "document/zip_archive.h"

namespace data_repair {

namespace {

bool startsWith(const std::string& text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::string_view(text).substr(0, prefix.size()) == prefix;
}

// "<prefix><digits>.xml"
bool isNumberedPart(const std::string& name, std::string_view prefix)
{
    if (!startsWith(name, prefix) || name.size() <= prefix.size() + 4 || !name.ends_with(".xml"))
        return false;
    const std::string_view digits = std::string_view(name).substr(prefix.size(), name.size() - prefix.size() - 4);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isNameStart(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool isNameChar(uint8_t c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool isSpace(uint8_t c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Bytes of well-formed UTF-8 without control characters starting at text[i], or 0.
size_t characterLength(std::string_view text, size_t i)
{
    const auto c = static_cast<uint8_t>(text[i]);
    if (c < 0x80)
        return c >= 0x20 || isSpace(c) ? 1 : 0;
    size_t length = 0;
    if (c >= 0xC2 && c <= 0xDF)
        length = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        length = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        length = 4;
    if (length == 0 || text.size() - i < length)
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80)
            return 0;
    }
    return length;
}

// The local name of a qualified element name.
std::string_view localName(std::string_view name)
{
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Where a part can be cut so that what stands before it, its open elements closed, is well-formed.
struct Cut {
    size_t at = 0;
    size_t depth = 0;              // elements open at the cut
    std::vector<std::string> open; // their names, outermost first (filled in once, at the end)
    uint64_t paragraphs = 0;       // complete paragraphs and rows before it
    uint64_t rows = 0;
    bool text = false;             // any character data other than whitespace before it
    bool afterElement = false;     // after a complete element (else after a start tag)
    bool whole = false;            // after the root element's end: the part reads to its end
};

// Reads the part from its start while it stays well-formed, and gives the last place after a
// complete element (or, before the first one closes, after the last start tag) at which it can
// be cut, or the end of its root element where it reads whole. No cut: not even the root
// element's start tag could be read.
std::optional<Cut> lastCut(std::string_view text)
{
    std::optional<Cut> cut;
    std::vector<std::string> open;
    uint64_t paragraphs = 0;
    uint64_t rows = 0;
    bool hasText = false;
    bool rootClosed = false;
    const auto mark = [&](size_t at, bool afterElement) {
        // Only the depth is kept here: copying the open elements at every cut would cost their
        // number squared in a deeply nested part.
        if (afterElement || !cut || !cut->afterElement)
            cut = Cut{at, open.size(), {}, paragraphs, rows, hasText, afterElement};
    };
    const auto count = [&](std::string_view name) {
        const std::string_view local = localName(name);
        if (local == "p")
            ++paragraphs;
        else if (local == "row" || local == "table-row")
            ++rows;
    };
    size_t i = 0;
    const size_t n = text.size();
    while (i < n && !rootClosed) {
        checkpointStep(i, n);
        if (text[i] != '<') {
            // Character data, only inside the root (whitespace only outside it).
            const size_t length = characterLength(text, i);
            if (length == 0 || (open.empty() && !isSpace(static_cast<uint8_t>(text[i]))))
                break;
            hasText = hasText || !isSpace(static_cast<uint8_t>(text[i]));
            i += length;
            continue;
        }
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<?") || rest.starts_with("<!--") || rest.starts_with("<![CDATA[")) {
            const std::string_view close = rest.starts_with("<?") ? "?>" : rest.starts_with("<!--") ? "-->" : "]]>";
            if (rest.starts_with("<![CDATA[") && open.empty())
                break;
            const size_t end = rest.find(close);
            if (end == std::string_view::npos)
                break;
            i += end + close.size();
            continue;
        }
        if (rest.starts_with("<!"))
            break; // no document type declaration in a package part
        const bool closing = rest.starts_with("</");
        size_t p = closing ? 2 : 1;
        if (p >= rest.size() || !isNameStart(static_cast<uint8_t>(rest[p])))
            break;
        const size_t nameStart = p;
        while (p < rest.size() && isNameChar(static_cast<uint8_t>(rest[p])))
            ++p;
        const std::string_view name = rest.substr(nameStart, p - nameStart);
        if (closing) {
            while (p < rest.size() && isSpace(static_cast<uint8_t>(rest[p])))
                ++p;
            if (p >= rest.size() || rest[p] != '>' || open.empty() || open.back() != name)
                break;
            open.pop_back();
            count(name);
            i += p + 1;
            if (open.empty())
                rootClosed = true;
            mark(i, true);
            continue;
        }
        // Attributes: name="value" or name='value', then > or />.
        bool ok = false;
        bool empty = false;
        while (p < rest.size()) {
            const size_t before = p;
            while (p < rest.size() && isSpace(static_cast<uint8_t>(rest[p])))
                ++p;
            if (p < rest.size() && rest[p] == '>') {
                ok = true;
                break;
            }
            if (p + 1 < rest.size() && rest[p] == '/' && rest[p + 1] == '>') {
                ok = empty = true;
                ++p;
                break;
            }
            if (p == before || p >= rest.size() || !isNameStart(static_cast<uint8_t>(rest[p])))
                break;
            while (p < rest.size() && isNameChar(static_cast<uint8_t>(rest[p])))
                ++p;
            while (p < rest.size() && isSpace(static_cast<uint8_t>(rest[p])))
                ++p;
            if (p + 1 >= rest.size() || rest[p] != '=')
                break;
            ++p;
            while (p < rest.size() && isSpace(static_cast<uint8_t>(rest[p])))
                ++p;
            if (p >= rest.size() || (rest[p] != '"' && rest[p] != '\''))
                break;
            const char quote = rest[p];
            const size_t valueEnd = rest.find(quote, p + 1);
            if (valueEnd == std::string_view::npos || rest.substr(p + 1, valueEnd - p - 1).find('<') != std::string_view::npos)
                break;
            p = valueEnd + 1;
        }
        if (!ok)
            break;
        i += p + 1;
        if (empty) {
            if (open.empty())
                rootClosed = true; // an empty root
            count(name);
            mark(i, true);
        } else {
            open.emplace_back(name);
            mark(i, false);
        }
    }
    if (rootClosed && cut)
        cut->whole = true;
    // Nothing closes after the last cut without making a later one, so the elements open at it
    // are the first of those open now.
    if (cut)
        cut->open.assign(open.begin(), open.begin() + static_cast<std::ptrdiff_t>(std::min(cut->depth, open.size())));
    return cut;
}

// Where the data of a damaged deflated entry was blanked: the first run of 8 bytes all 0x00 or all
// 0xFF (zeroed or erased sectors), or its end. Coded data never holds such a run (deflate codes a
// run of one character as a match, and a part's text has no such bytes to store), and zlib reads
// blanked bits as codes: it goes on inflating copies of earlier text, which reads as sound XML,
// until the codes happen to be invalid. Only the data before the run inflates to the part's text.
uint64_t blankedFrom(std::span<const uint8_t> data)
{
    constexpr uint64_t kRun = 8;
    uint64_t run = 0;
    for (uint64_t i = 0; i < data.size(); ++i) {
        const uint8_t b = data[i];
        run = (b == 0x00 || b == 0xFF) && run > 0 && data[i - 1] == b ? run + 1 : (b == 0x00 || b == 0xFF ? 1 : 0);
        if (run == kRun)
            return i + 1 - kRun;
    }
    return data.size();
}

// Inflates as much of a deflated payload as zlib can, up to `limit` bytes, stopping where the data
// was blanked. zlib decodes no code before all of its bits are there, so what the data up to that
// point inflates to is the part's own text.
std::string inflateReadable(std::span<const uint8_t> whole, uint64_t limit)
{
    const std::span<const uint8_t> data = whole.first(static_cast<size_t>(blankedFrom(whole)));
    std::string text;
    inflateRawStream(data, [&](const uint8_t* bytes, size_t length, uint64_t consumed) {
        const uint64_t take = std::min<uint64_t>(length, limit - text.size());
        // The part's text is held whole: within the working memory, whatever its records claim.
        requireWorkingMemory(text.size() + take);
        text.append(reinterpret_cast<const char*>(bytes), static_cast<size_t>(take));
        checkpoint(consumed, data.size());
        return text.size() < limit;
    });
    return text;
}

ByteBuffer deflateText(std::string_view text)
{
    ByteBuffer out;
    z_stream stream{};
    if (deflateInit2(&stream, 6, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return out;
    std::array<uint8_t, 64 * 1024> chunk{};
    uint64_t offset = 0;
    int status = Z_OK;
    while (status != Z_STREAM_END) {
        if (stream.avail_in == 0 && offset < text.size()) {
            const uint64_t piece = std::min<uint64_t>(text.size() - offset, 1u << 30);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data() + offset));
            stream.avail_in = static_cast<uInt>(piece);
            offset += piece;
        }
        stream.next_out = chunk.data();
        stream.avail_out = static_cast<uInt>(chunk.size());
        status = deflate(&stream, offset >= text.size() ? Z_FINISH : Z_NO_FLUSH);
        if (status == Z_STREAM_ERROR)
            break;
        out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
        checkpointStep(offset, text.size());
    }
    deflateEnd(&stream);
    if (status != Z_STREAM_END)
        out.clear();
    return out;
}

} // namespace

bool isMainDocumentPart(const std::string& format, const std::string& name)
{
    if (isOpenDocumentExtension(format))
        return name == "content.xml";
    const std::vector<std::string> core = ooxmlCorePartNames(format);
    return !core.empty() && name == core.front();
}

bool isNeededDocumentPart(const std::string& format, const std::string& name)
{
    if (isOpenDocumentExtension(format))
        return name == "content.xml";
    const std::vector<std::string> core = ooxmlCorePartNames(format);
    if (core.empty())
        return false;
    return name == core.front() || isNumberedPart(name, "xl/worksheets/sheet") ||
           isNumberedPart(name, "ppt/slides/slide");
}

bool isSharedTextPart(const std::string& format, const std::string& name)
{
    const std::vector<std::string> core = ooxmlCorePartNames(format);
    return name == "xl/sharedStrings.xml" && !core.empty() && core.front() == "xl/workbook.xml";
}

bool isTextBodyPart(const std::string& format, const std::string& name)
{
    if (isOpenDocumentExtension(format))
        return name == "content.xml";
    return name == "word/document.xml" || isNumberedPart(name, "xl/worksheets/sheet");
}

PartSalvage salvageXmlPart(ZipEntry& entry, uint64_t limit, bool textRequired)
{
    PartSalvage salvage;
    if ((entry.method != 8 && entry.method != 0) || entry.encrypted)
        return salvage;
    // No more than the records say the part holds, where they say it.
    if (entry.uncompressedSize != 0)
        limit = std::min(limit, entry.uncompressedSize);
    std::string text;
    if (entry.method == 8) {
        text = inflateReadable(zipPayload(entry), limit);
    } else {
        // Stored: the text itself, up to where it was blanked.
        const std::span<const uint8_t> data = zipPayload(entry);
        text.assign(reinterpret_cast<const char*>(data.data()), static_cast<size_t>(std::min(blankedFrom(data), limit)));
    }
    const std::optional<Cut> cut = lastCut(text);
    if (!cut || (textRequired && !cut->whole && !cut->text))
        return salvage;
    text.resize(cut->at);
    for (auto it = cut->open.rbegin(); it != cut->open.rend(); ++it)
        text += "</" + *it + ">";
    ByteBuffer deflated = deflateText(text);
    if (deflated.empty())
        return salvage;
    salvage.salvaged = true;
    salvage.keptBytes = cut->at;
    if (cut->whole)
        salvage.lost = entry.name + " was read to its end, but some of its text may be damaged";
    else if (cut->rows > 0)
        salvage.lost = "the rows after row " + std::to_string(cut->rows) + " of " + entry.name + " could not be read";
    else if (cut->paragraphs > 0)
        salvage.lost =
            "the text after paragraph " + std::to_string(cut->paragraphs) + " of " + entry.name + " could not be read";
    else
        salvage.lost = "the end of " + entry.name + " could not be read";
    entry.crc32 = zipCrc32(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    entry.uncompressedSize = text.size();
    entry.method = 8;
    entry.payload = std::move(deflated);
    entry.compressedSize = entry.payload.size();
    entry.stored = {};
    entry.localHeader.clear();
    entry.extra.clear();
    entry.flags = static_cast<uint16_t>(entry.flags & ~kZipFlagDescriptor);
    entry.crcSettled = true;
    entry.streamChecked = true;
    entry.damaged = false;
    return salvage;
}

} // namespace data_repair
