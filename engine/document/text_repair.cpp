#include "document/text_repair.h"

#include <algorithm>

#include "data_repair/checkpoint.h"
#include "data_repair/detection.h"
#include "data_repair/output_writer.h"
#include "document/document_formats.h"
#include "document/text_wellformed.h"

namespace data_repair {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";

enum class TextEncoding { Utf8, Utf16, Legacy };

// Length of the allowed character at i (1-4), or 0 when the byte must be replaced.
unsigned allowedLength(const uint8_t* b, uint64_t n, uint64_t i)
{
    const uint8_t c = b[i];
    if (c == 0x09 || c == 0x0A || c == 0x0D || (c >= 0x20 && c <= 0x7F))
        return 1;
    unsigned length = 0;
    uint32_t value = 0;
    uint32_t minimum = 0;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2, value = c & 0x1F, minimum = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3, value = c & 0x0F, minimum = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4, value = c & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (!fitsIn(n, i, length))
        return 0;
    for (unsigned k = 1; k < length; ++k) {
        if ((b[i + k] & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (b[i + k] & 0x3F);
    }
    if (value < minimum || (value >= 0xD800 && value < 0xE000) || value > 0x10FFFF)
        return 0;
    return length;
}

void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool hasUtf16Bom(ByteView b)
{
    return b.size() >= 2 && ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF));
}

// Control bytes that text in any code page holds only as damage. NUL is left out: a zero-filled
// block says nothing about the encoding of the text around it.
bool isStrayControl(uint8_t c)
{
    return (c < 0x20 && c != 0x00 && c != 0x09 && c != 0x0A && c != 0x0C && c != 0x0D && c != 0x1A) || c == 0x7F;
}

bool isAsciiLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Places where the bytes break the shape of a single-byte code page: accented letters stand alone
// or in pairs inside Latin words, and Cyrillic, Greek or Hebrew words are whole runs of high bytes
// between spaces and punctuation. A long high run glued to a Latin letter breaks both.
uint64_t singleByteViolations(ByteView b)
{
    uint64_t violations = 0;
    for (uint64_t i = 0; i < b.size();) {
        if (b[i] < 0x80) {
            ++i;
            continue;
        }
        uint64_t end = i;
        while (end < b.size() && b[end] >= 0x80)
            ++end;
        if (end - i > 3 && ((i > 0 && isAsciiLetter(b[i - 1])) || (end < b.size() && isAsciiLetter(b[end]))))
            ++violations;
        i = end;
    }
    return violations;
}

// Places where the bytes break the shape of a double-byte code page (GBK, Big5, Shift-JIS, EUC):
// every high byte leads a pair whose second byte is 40-7E or 80-FE.
uint64_t doubleByteViolations(ByteView b)
{
    uint64_t violations = 0;
    for (uint64_t i = 0; i < b.size();) {
        const uint8_t c = b[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        const bool lead = c != 0x80 && c != 0xFF && i + 1 < b.size();
        const uint8_t trail = lead ? b[i + 1] : 0;
        if (lead && ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFE))) {
            i += 2;
        } else {
            ++violations;
            ++i;
        }
    }
    return violations;
}

// Text in a legacy code page (GBK, Windows-1252...) is not damaged UTF-8: replacing its bytes
// would destroy it. It is told apart by most of its non-ASCII bytes failing to decode while the
// file as a whole keeps the shape of one single- or double-byte code page. A block of random
// bytes in UTF-8 or ASCII text fails to decode too, but brings control bytes and breaks both
// shapes; a little such damage inside real legacy text is tolerated.
bool looksLikeLegacyEncoding(ByteView b)
{
    uint64_t nonAscii = 0;
    uint64_t invalid = 0;
    uint64_t controls = 0;
    for (uint64_t i = 0; i < b.size();) {
        checkpointStep(i, b.size());
        if (b[i] < 0x80) {
            controls += isStrayControl(b[i]) ? 1 : 0;
            ++i;
            continue;
        }
        const unsigned length = allowedLength(b.data(), b.size(), i);
        if (length == 0) {
            ++nonAscii;
            ++invalid;
            ++i;
        } else {
            nonAscii += length;
            i += length;
        }
    }
    if (invalid <= 3 || 2 * invalid <= nonAscii)
        return false;
    constexpr uint64_t kTolerance = 32; // one fault per this many undecodable bytes
    if (controls * kTolerance > invalid)
        return false;
    return std::min(singleByteViolations(b), doubleByteViolations(b)) * kTolerance <= invalid;
}

// Accented letters of Windows-1252 or Latin-1 inside Latin words ("Caf\xE9", "M\xFCller"): every
// high byte stands alone or in a pair beside an ASCII letter, none starts a UTF-8 sequence, and
// there is no control byte. That is the single-byte shape however few such letters a file holds;
// a damaged UTF-8 text brings sequences, controls or longer runs with it.
bool accentsInLatinWords(ByteView b)
{
    uint64_t accents = 0;
    for (uint64_t i = 0; i < b.size();) {
        checkpointStep(i, b.size());
        if (b[i] < 0x80) {
            if (b[i] == 0x00 || isStrayControl(b[i]))
                return false;
            ++i;
            continue;
        }
        uint64_t end = i;
        while (end < b.size() && b[end] >= 0x80) {
            if (allowedLength(b.data(), b.size(), end) != 0)
                return false;
            ++end;
        }
        const bool letterBefore = i > 0 && isAsciiLetter(b[i - 1]);
        const bool letterAfter = end < b.size() && isAsciiLetter(b[end]);
        if (end - i > 2 || !(letterBefore || letterAfter))
            return false;
        ++accents;
        i = end;
    }
    return accents > 0;
}

// What sanitising makes of some bytes, without making it: the size of the text, the bytes it
// replaces, and the U+FFFE and U+FFFF it keeps (which XML forbids).
struct SanitizedSize {
    uint64_t bytes = 0;
    uint64_t replacements = 0;
    uint64_t xmlNonCharacters = 0;
};

SanitizedSize measureSanitized(ByteView bytes)
{
    SanitizedSize size;
    const uint64_t n = bytes.size();
    for (uint64_t i = 0; i < n;) {
        checkpointStep(i, n);
        const unsigned length = allowedLength(bytes.data(), n, i);
        if (length == 0) {
            size.bytes += 3;
            ++size.replacements;
            ++i;
            continue;
        }
        if (length == 3 && bytes[i] == 0xEF && bytes[i + 1] == 0xBF && (bytes[i + 2] == 0xBE || bytes[i + 2] == 0xBF))
            ++size.xmlNonCharacters;
        size.bytes += length;
        i += length;
    }
    return size;
}

// A run of NUL bytes this long is a zero-filled block (a disk block never written, a file padded
// to a size), not text; so is a run that follows the text to the end of the file. Shorter runs
// inside the text keep their replacement characters, which mark where a stray byte stood.
constexpr uint64_t kZeroBlock = 16;

struct ZeroRuns {
    uint64_t removed = 0; // NUL bytes left out
    uint64_t first = 0;   // where the first run left out starts
};

// Copies `text` into `kept` without the zero-filled runs; copies nothing when there are none.
ZeroRuns dropZeroRuns(ByteView text, ByteBuffer& kept)
{
    ZeroRuns runs;
    const uint64_t n = text.size();
    const auto runEnd = [&](uint64_t i) {
        while (i < n && text[i] == 0)
            ++i;
        return i;
    };
    bool any = false;
    for (uint64_t i = 0; i < n && !any;) {
        checkpointStep(i, n);
        if (text[i] != 0) {
            ++i;
            continue;
        }
        const uint64_t end = runEnd(i);
        any = end - i >= kZeroBlock || (end == n && i > 0);
        i = end;
    }
    if (!any)
        return runs;
    requireWorkingMemory(n);
    kept.clear();
    kept.reserve(static_cast<size_t>(n));
    for (uint64_t i = 0; i < n;) {
        checkpointStep(i, n);
        if (text[i] != 0) {
            kept.push_back(text[i]);
            ++i;
            continue;
        }
        const uint64_t end = runEnd(i);
        if (end - i >= kZeroBlock || (end == n && i > 0)) {
            if (runs.removed == 0)
                runs.first = i;
            runs.removed += end - i;
        } else {
            kept.insert(kept.end(), text.begin() + static_cast<std::ptrdiff_t>(i),
                        text.begin() + static_cast<std::ptrdiff_t>(end));
        }
        i = end;
    }
    return runs;
}

ByteView viewOf(const std::string& text)
{
    return ByteView(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// True when the text is already a document of its kind that a reader accepts as it is.
bool soundMarkup(const std::string& format, ByteView text, bool fromUtf16, bool bigEndian = false)
{
    if (format == "xml")
        return isWellFormedXml(text, fromUtf16, bigEndian);
    // JSON is exchanged as UTF-8: a UTF-16 one is converted, not kept as it is.
    if (format == "json")
        return !fromUtf16 && isValidJson(text);
    return false;
}

struct TextReading {
    TextEncoding encoding = TextEncoding::Utf8;
    std::string text;
    uint64_t replacements = 0;
    uint64_t zeroBytes = 0;     // input bytes of zero-filled runs left out
    uint64_t firstZeroRun = 0;  // input offset of the first, where known
    bool onlyZeros = false;     // nothing but zero-filled runs: there is no text at all
    ByteBuffer legacyKept;      // a legacy-encoded text without its zero-filled runs
    bool sound = false;         // XML or JSON that is kept byte for byte
};

// The text as it will be written (building it only when `build` is set; an analysis needs only
// the counts).
TextReading readText(ByteView bytes, const std::string& format, bool build)
{
    TextReading reading;
    if (hasUtf16Bom(bytes)) {
        reading.encoding = TextEncoding::Utf16;
        uint64_t lost = 0;
        std::string utf8 = transcodeUtf16(bytes, &lost);
        ByteBuffer kept;
        const ZeroRuns runs = dropZeroRuns(viewOf(utf8), kept);
        if (runs.removed > 0) {
            utf8.assign(kept.begin(), kept.end());
            reading.zeroBytes = 2 * runs.removed; // one zero code unit is two bytes
            reading.onlyZeros = utf8.empty();
        }
        reading.text = sanitizeUtf8(viewOf(utf8), &reading.replacements);
        reading.replacements += lost;
        if (format == "xml")
            reading.replacements += replaceXmlNonCharacters(reading.text);
        reading.sound = reading.replacements == 0 && reading.zeroBytes == 0 &&
                        soundMarkup(format, viewOf(reading.text), true, bytes[0] == 0xFE);
        return reading;
    }
    ByteBuffer kept;
    const ZeroRuns runs = dropZeroRuns(bytes, kept);
    reading.zeroBytes = runs.removed;
    reading.firstZeroRun = runs.first;
    reading.onlyZeros = runs.removed > 0 && kept.empty();
    const ByteView text = runs.removed > 0 ? ByteView(kept) : bytes;
    if (looksLikeLegacyEncoding(text) || accentsInLatinWords(text)) {
        reading.encoding = TextEncoding::Legacy;
        reading.legacyKept = std::move(kept);
        return reading;
    }
    if (!build) {
        const SanitizedSize size = measureSanitized(text);
        reading.replacements = size.replacements + (format == "xml" ? size.xmlNonCharacters : 0);
    } else {
        reading.text = sanitizeUtf8(text, &reading.replacements);
        if (format == "xml")
            reading.replacements += replaceXmlNonCharacters(reading.text);
    }
    // Without replacements the text is the bytes themselves.
    reading.sound = reading.replacements == 0 && reading.zeroBytes == 0 && soundMarkup(format, text, false);
    return reading;
}

} // namespace

std::string sanitizeUtf8(ByteView bytes, uint64_t* replacements)
{
    // Measured first: a damaged text can grow to three times its size (one U+FFFD per byte), and
    // the whole of it is held once, in a buffer of its final size, or refused.
    const SanitizedSize size = measureSanitized(bytes);
    requireWorkingMemory(size.bytes);
    std::string out;
    out.reserve(static_cast<size_t>(size.bytes));
    const uint64_t n = bytes.size();
    for (uint64_t i = 0; i < n;) {
        // Counted by the bytes written, which may be three times the bytes read.
        checkpointStep(out.size(), size.bytes);
        const unsigned length = allowedLength(bytes.data(), n, i);
        if (length == 0) {
            out += kReplacement;
            ++i;
        } else {
            out.append(reinterpret_cast<const char*>(bytes.data()) + i, length);
            i += length;
        }
    }
    if (replacements != nullptr)
        *replacements = size.replacements;
    return out;
}

std::string transcodeUtf16(ByteView b, uint64_t* replacements)
{
    std::string out;
    uint64_t count = 0;
    if (!hasUtf16Bom(b)) {
        if (replacements != nullptr)
            *replacements = 0;
        return out;
    }
    const bool little = b[0] == 0xFF;
    const uint64_t n = b.size();
    requireWorkingMemory(n + n / 2);
    out.reserve(n + n / 2);
    auto unit = [&](uint64_t i) -> uint32_t {
        return little ? (b[i] | (static_cast<uint32_t>(b[i + 1]) << 8)) : ((static_cast<uint32_t>(b[i]) << 8) | b[i + 1]);
    };
    uint64_t i = 2;
    while (i + 1 < n) {
        checkpointStep(i, n);
        const uint32_t u = unit(i);
        i += 2;
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < n && unit(i) >= 0xDC00 && unit(i) <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i) - 0xDC00));
            i += 2;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            out += kReplacement;
            ++count;
        } else {
            appendUtf8(out, u);
        }
    }
    if (i < n) {
        out += kReplacement;
        ++count;
    }
    if (replacements != nullptr)
        *replacements = count;
    return out;
}

uint64_t replaceXmlNonCharacters(std::string& text)
{
    uint64_t count = 0;
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        if (static_cast<uint8_t>(text[i]) == 0xEF && static_cast<uint8_t>(text[i + 1]) == 0xBF &&
            (static_cast<uint8_t>(text[i + 2]) == 0xBE || static_cast<uint8_t>(text[i + 2]) == 0xBF)) {
            text[i + 2] = static_cast<char>(0xBD);
            ++count;
            i += 2;
        }
    }
    return count;
}

std::string wrapRecoveredXml(std::string text)
{
    static const std::string prefix =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<korvex-recovered format=\"xml\"><![CDATA[";
    static const std::string suffix = "]]></korvex-recovered>\n";
    // One pass into a new string: replacing in place would shift the tail once per "]]>".
    std::string out;
    out.reserve(prefix.size() + text.size() + suffix.size());
    out += prefix;
    size_t from = 0;
    for (size_t hit = text.find("]]>"); hit != std::string::npos; hit = text.find("]]>", from)) {
        out.append(text, from, hit - from);
        out += "]]]]><![CDATA[>";
        from = hit + 3;
    }
    out.append(text, from, std::string::npos);
    out += suffix;
    return out;
}

std::string wrapRecoveredJson(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size() + 64);
    for (char c : text) {
        switch (c) {
        case '\b': escaped += "\\b"; break;
        case '\t': escaped += "\\t"; break;
        case '\n': escaped += "\\n"; break;
        case '\f': escaped += "\\f"; break;
        case '\r': escaped += "\\r"; break;
        case '"': escaped += "\\\""; break;
        case '\\': escaped += "\\\\"; break;
        default: escaped += c; break;
        }
    }
    return "{\n  \"korvexRecovered\": true,\n  \"sourceText\": \"" + escaped + "\"\n}\n";
}

RepairResult analyzeTextDocument(const RepairRequest& request, ByteView bytes)
{
    RepairResult result = baseDocumentResult(request, bytes);
    // The file's own extension names the output and picks the envelope: a text that merely
    // begins like another format (a UTF-16 "H" looks like MPEG audio) stays what it is.
    const std::string ext = lowerExtension(pathFromUtf8(request.input.path));
    // The format the first bytes name by signature alone: asked under a name that no signature
    // rule knows, which comes back unchanged when no signature matched.
    const std::string detected = detectFormatName(pathFromUtf8("content.bin"), bytes);
    result.format = ext;
    result.kind = Document;
    if (detected != "bin" && !hasUtf16Bom(bytes))
        result.addFinding(StructureInvalid, Warning, "content is not text: it begins with a " + detected + " signature", 0,
                          0, false, 0.7);

    const TextReading reading = readText(bytes, ext, false);
    if (reading.onlyZeros) {
        // Written out, it would be an empty file: there is nothing to give back.
        result.addFinding(StructureInvalid, Error, "zero-filled blocks are not text: the file holds no text at all", 0,
                          bytes.size(), false, 0.95);
        result.setStatus(RepairStatus::failure(kDocUnsupported, "no recoverable text: the file holds only zero-filled blocks"));
        return result;
    }
    if (reading.zeroBytes > 0)
        result.addFinding(StructureInvalid, Warning, "zero-filled blocks are not text: their bytes will be left out",
                          reading.firstZeroRun, reading.zeroBytes, true, 0.9);
    if (reading.encoding == TextEncoding::Legacy) {
        // A legacy code page is no damage: the note says why the bytes stay as they are.
        result.addFinding(StructureInvalid, Info, "text is not UTF-8 (legacy encoding); its bytes are kept unchanged", 0,
                          bytes.size(), false, 0.85);
        result.confidence = 0.78;
        return result;
    }
    if (reading.sound) {
        // A document its readers accept as it is stays exactly as it is.
        if (ext == "xml")
            result.addFinding(StructureInvalid, Info, "XML document is well-formed and is kept unchanged", 0,
                              bytes.size(), false, 0.95);
        else
            result.addFinding(StructureInvalid, Info, "JSON document is valid and is kept unchanged", 0, bytes.size(),
                              false, 0.95);
        result.confidence = 0.92;
        return result;
    }
    if (reading.encoding == TextEncoding::Utf16)
        result.addFinding(StructureInvalid, Info, "UTF-16 text will be converted to UTF-8", 0, bytes.size(), true, 0.9);
    if (reading.replacements > 0)
        result.addFinding(StructureInvalid, Warning, "invalid UTF-8 or NUL bytes can be replaced safely", 0,
                          reading.replacements, true, 0.92);
    if (ext == "xml")
        result.addFinding(HeaderDamaged, Info, "XML content will be preserved in a well-formed recovery envelope", 0, 0,
                          true, 0.82);
    else if (ext == "json")
        result.addFinding(StructureInvalid, Info, "JSON content will be preserved in a valid recovery envelope", 0, 0,
                          true, 0.8);
    result.confidence = reading.replacements > 0 || reading.zeroBytes > 0 ? 0.78 : 0.92;
    return result;
}

RepairResult repairTextDocument(const RepairRequest& request, ByteView bytes)
{
    RepairResult result = analyzeTextDocument(request, bytes);
    if (!result.status.ok)
        return result;
    const std::string format = result.format;
    TextReading reading = readText(bytes, format, true);
    double confidence = 0.92;
    std::string text;
    ByteView output = bytes; // a text kept in its own encoding is written as it is
    if (reading.zeroBytes > 0)
        result.addAction("drop-zero-runs", "left out zero-filled blocks", reading.zeroBytes);
    if (reading.encoding == TextEncoding::Legacy) {
        result.notes.push_back("text is kept in its original encoding; no bytes were replaced");
        confidence = 0.7;
        if (reading.zeroBytes > 0)
            output = reading.legacyKept;
    } else if (reading.sound) {
        confidence = 0.92; // the bytes as they came
    } else {
        if (reading.encoding == TextEncoding::Utf16)
            result.addAction("transcode-utf16", "converted UTF-16 text to UTF-8", bytes.size());
        const uint64_t c = reading.replacements;
        if (c > 0)
            result.addAction("sanitize-utf8", "replaced invalid UTF-8 and NUL bytes", c);
        text = std::move(reading.text);
        if (format == "xml") {
            text = wrapRecoveredXml(std::move(text));
            result.addAction("wrap-recovered-xml", "preserved damaged XML text inside a well-formed recovery document",
                             text.size());
            result.notes.push_back("XML element semantics may be partial; original bytes are preserved as recovery text");
        } else if (format == "json") {
            text = wrapRecoveredJson(text);
            result.addAction("wrap-recovered-json", "preserved damaged JSON text inside a valid recovery document",
                             text.size());
            result.notes.push_back("JSON object semantics may be partial; original bytes are preserved in sourceText");
        }
        confidence = (format == "xml" || format == "json") ? 0.68 : (c > 0 || reading.zeroBytes > 0 ? 0.76 : 0.92);
        output = viewOf(text);
    }
    if (modeWritesNoOutput(request.mode))
        return result;
    if (writeRepairedOutput(result, request, output, format, "repaired-text-document", kDocTextWrite))
        result.confidence = confidence;
    return result;
}

} // namespace data_repair
