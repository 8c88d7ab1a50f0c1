/*
 * Decides whether a byte text is already a well-formed XML document or a single valid JSON value.
 * It walks the text once with a cursor and refuses at the first construct it cannot account for.
 * XmlCheck and JsonCheck each keep the text, its length and a position that every parsing helper
 * reads and advances. A helper either consumes a whole construct and returns true or returns
 * false, and run turns the first false into a refusal. XML elements and JSON containers are
 * tracked on explicit stacks limited to kMaxMarkupDepth, and the two free functions at the end
 * build a fresh checker for each call.
 */
#include "document/text_wellformed.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "data_repair/checkpoint.h"

namespace data_repair {

namespace {

// Returns how many bytes a leading UTF-8 byte-order mark takes (3), or 0, so both checkers start
// their cursor past it.
uint64_t skipByteOrderMark(ByteView b)
{
    return b.size() >= 3 && b[0] == 0xEF && b[1] == 0xBB && b[2] == 0xBF ? 3 : 0;
}

bool isXmlSpace(uint8_t c) { return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0D; }
bool isNameStart(uint8_t c)
{
    // Any byte from 0x80 up counts, so a name in multibyte UTF-8 passes byte by byte without being
    // decoded; digits, '-' and '.' may only follow the first byte (isNameChar).
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}
bool isNameChar(uint8_t c) { return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

bool equalsIgnoringCase(std::string_view a, std::string_view b)
{
    // Folds only ASCII capitals, by adding 32, which is enough for encoding names; the lengths
    // must match first so std::equal never reads past b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
           });
}

// Encodings in which a reader takes bytes 00-7F as the ASCII characters they are: a declaration of
// one of them over a text of ASCII bytes reads the text exactly as these bytes hold it. UTF-7 (whose
// "+" starts an escape), UTF-16/32 and EBCDIC are not among them.
bool readsAsciiAsIs(std::string_view encoding)
{
    static constexpr std::string_view kNames[] = {
        "US-ASCII", "ASCII", "ISO646-US", "ANSI_X3.4-1968", "ANSI_X3.4-1986", "CP367", "IBM367", "US",
        "macintosh", "MacRoman", "Shift_JIS", "SJIS", "CP932", "CP936", "CP949", "CP950", "GBK", "GB2312",
        "GB18030", "Big5", "Big5-HKSCS", "TIS-620", "ISO-2022-JP", "ISO-2022-KR", "ISO-2022-CN"};
    static constexpr std::string_view kFamilies[] = {"ISO-8859-", "ISO8859-", "ISO_8859-", "latin", "windows-",
                                                     "CP125", "KOI8-", "EUC-"};
    for (const std::string_view name : kNames)
        if (equalsIgnoringCase(encoding, name))
            return true;
    // A family prefix matches only with at least one character after it: "ISO-8859-1" and "latin1"
    // pass, a bare "ISO-8859-" does not.
    for (const std::string_view family : kFamilies)
        if (encoding.size() > family.size() && equalsIgnoringCase(encoding.substr(0, family.size()), family))
            return true;
    return false;
}

// Checks one XML document with a single cursor shared by every helper: run reads the optional
// declaration, then loops over prolog and epilog items (comments, processing instructions, one
// document type, one root element) until the text ends.
class XmlCheck {
public:
    XmlCheck(ByteView b, bool fromUtf16, bool bigEndian)
        : b_(b), n_(b.size()), fromUtf16_(fromUtf16), bigEndian_(bigEndian)
    {
    }

    bool run()
    {
        pos_ = skipByteOrderMark(b_);
        // The declaration is parsed only when "<?xml" is followed by white space; otherwise the
        // loop below meets it as a processing instruction, where the reserved target decides.
        if (startsWith("<?xml") && pos_ + 5 < n_ && isXmlSpace(b_[pos_ + 5]) && !declaration())
            return false;
        bool doctype = false;
        bool root = false;
        while (true) {
            skipSpace();
            // Reaching the end is success only once a root element has been read, so an empty text
            // or one holding only comments fails.
            if (pos_ >= n_)
                return root;
            checkpointStep(pos_, n_);
            if (startsWith("<!--")) {
                if (!comment())
                    return false;
            } else if (startsWith("<?")) {
                if (!processingInstruction())
                    return false;
            } else if (startsWith("<!DOCTYPE")) {
                // A document type is taken once and only before the root; a second one, or one
                // after the root, refuses the text.
                if (doctype || root || !documentType())
                    return false;
                doctype = true;
            } else if (!root && pos_ + 1 < n_ && b_[pos_] == '<' && isNameStart(b_[pos_ + 1])) {
                if (!element())
                    return false;
                root = true;
            } else {
                return false;
            }
        }
    }

private:
    bool startsWith(std::string_view s) const
    {
        return fitsIn(n_, pos_, s.size()) && std::equal(s.begin(), s.end(), b_.begin() + static_cast<std::ptrdiff_t>(pos_));
    }
    // Moves past the first occurrence of `s` at or after pos_; false when there is none.
    bool skipPast(std::string_view s)
    {
        const auto from = b_.begin() + static_cast<std::ptrdiff_t>(pos_);
        // The cursor ends just after the match: "--" found at 10 leaves pos_ at 12.
        const auto hit = std::search(from, b_.end(), s.begin(), s.end());
        if (hit == b_.end())
            return false;
        pos_ = static_cast<uint64_t>(hit - b_.begin()) + s.size();
        return true;
    }
    void skipSpace()
    {
        while (pos_ < n_ && isXmlSpace(b_[pos_]))
            ++pos_;
    }
    // Reads a name greedily and, when asked, hands back a view into b_ itself, valid as long as
    // the text is.
    bool name(std::string_view* out = nullptr)
    {
        if (pos_ >= n_ || !isNameStart(b_[pos_]))
            return false;
        const uint64_t start = pos_;
        while (pos_ < n_ && isNameChar(b_[pos_]))
            ++pos_;
        if (out != nullptr)
            *out = std::string_view(reinterpret_cast<const char*>(b_.data()) + start, pos_ - start);
        return true;
    }
    // One pseudo-attribute of the declaration: S name S? = S? quoted value. Returns false and
    // leaves pos_ where it was when the name does not follow.
    bool pseudoAttribute(std::string_view key, std::string_view& value)
    {
        const uint64_t start = pos_;
        skipSpace();
        // Leading white space is required, so a key glued to "<?xml" or to the previous value does
        // not count; every failure puts pos_ back so the caller can try the next key.
        if (pos_ == start || !startsWith(key)) {
            pos_ = start;
            return false;
        }
        pos_ += key.size();
        skipSpace();
        if (pos_ >= n_ || b_[pos_] != '=')
            return pos_ = start, false;
        ++pos_;
        skipSpace();
        if (pos_ >= n_ || (b_[pos_] != '"' && b_[pos_] != '\''))
            return pos_ = start, false;
        const uint8_t quote = b_[pos_++];
        const uint64_t from = pos_;
        // The value may not hold '<' or '>': a closing quote missing before either makes the
        // attribute fail.
        while (pos_ < n_ && b_[pos_] != quote && b_[pos_] != '<' && b_[pos_] != '>')
            ++pos_;
        if (pos_ >= n_ || b_[pos_] != quote)
            return pos_ = start, false;
        value = std::string_view(reinterpret_cast<const char*>(b_.data()) + from, pos_ - from);
        ++pos_;
        return true;
    }
    // The XML declaration: a version 1.x, an encoding that reads these bytes as they are, an
    // optional standalone flag, in that order.
    bool declaration()
    {
        pos_ += 5;
        std::string_view version;
        // The version must be "1." and at least one digit: "1.0" and "1.10" pass, "1." and "2.0"
        // fail.
        if (!pseudoAttribute("version", version) || version.size() < 3 || version.substr(0, 2) != "1." ||
            !std::all_of(version.begin() + 2, version.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        std::string_view encoding;
        if (pseudoAttribute("encoding", encoding)) {
            // Whether the whole text, not just the declaration, is ASCII: only then does an
            // ASCII-compatible encoding read these bytes the same as UTF-8.
            const bool ascii = std::all_of(b_.begin(), b_.end(), [](uint8_t c) { return c < 0x80; });
            // UTF-16 may name its byte order, which must then be the byte-order mark's.
            const bool readsAsIs = fromUtf16_ ? equalsIgnoringCase(encoding, "UTF-16") ||
                                                    equalsIgnoringCase(encoding, bigEndian_ ? "UTF-16BE" : "UTF-16LE")
                                              : equalsIgnoringCase(encoding, "UTF-8") ||
                                                    (ascii && readsAsciiAsIs(encoding));
            if (!readsAsIs)
                return false;
        }
        std::string_view standalone;
        if (pseudoAttribute("standalone", standalone) && standalone != "yes" && standalone != "no")
            return false;
        skipSpace();
        // Each pseudo-attribute is tried once, in order, so one out of order is left unread and
        // fails here: with standalone before encoding, the encoding attempt backs off, standalone
        // is read, and "encoding=" then stands where "?>" must.
        if (!startsWith("?>"))
            return false;
        pos_ += 2;
        return true;
    }
    bool comment()
    {
        pos_ += 4;
        if (!skipPast("--"))
            return false;
        // The first "--" must be followed by '>', so a comment holding "--" inside, as in "<!-- a
        // -- b -->", is refused.
        return pos_ < n_ && b_[pos_++] == '>';
    }
    bool processingInstruction()
    {
        pos_ += 2;
        std::string_view target;
        if (!name(&target))
            return false;
        // "xml" in any case is reserved for the declaration, which only the very start may hold.
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l' &&
            pos_ - 5 != skipByteOrderMark(b_))
            return false;
        if (startsWith("?>")) {
            pos_ += 2;
            return true;
        }
        // A target must be followed by "?>" or white space: "<?pi?>" and "<?pi data?>" pass,
        // "<?pi/x?>" fails.
        if (pos_ >= n_ || !isXmlSpace(b_[pos_]))
            return false;
        return skipPast("?>");
    }
    // A quoted literal; `publicId` limits it to the characters a public identifier may hold.
    bool literal(bool publicId)
    {
        if (pos_ >= n_ || (b_[pos_] != '"' && b_[pos_] != '\''))
            return false;
        const uint8_t quote = b_[pos_++];
        static constexpr std::string_view kPublic = " \r\n-'()+,./:=?;!*#@$_%";
        // Without publicId any byte up to the matching quote is taken; the opening quote cannot
        // appear inside.
        for (; pos_ < n_ && b_[pos_] != quote; ++pos_) {
            const uint8_t c = b_[pos_];
            const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
            if (publicId && !alnum && kPublic.find(static_cast<char>(c)) == std::string_view::npos)
                return false;
        }
        if (pos_ >= n_)
            return false;
        ++pos_;
        return true;
    }
    // The document type: a name and an external identifier. An internal subset is not followed
    // (it may declare entities, whose references would have to be expanded to be read).
    bool documentType()
    {
        // Skips "<!DOCTYPE" (9 bytes); white space and a name must follow.
        pos_ += 9;
        uint64_t before = pos_;
        skipSpace();
        if (pos_ == before || !name())
            return false;
        before = pos_;
        skipSpace();
        // An external identifier needs white space before its keyword; PUBLIC takes a public
        // literal, white space and a system literal, SYSTEM only the system literal.
        if (pos_ > before && (startsWith("SYSTEM") || startsWith("PUBLIC"))) {
            const bool isPublic = startsWith("PUBLIC");
            pos_ += 6;
            before = pos_;
            skipSpace();
            if (pos_ == before || (isPublic && !literal(true)))
                return false;
            if (isPublic) {
                before = pos_;
                skipSpace();
                if (pos_ == before)
                    return false;
            }
            if (!literal(false))
                return false;
            skipSpace();
        }
        // Anything other than '>' here fails, including the '[' that would open an internal
        // subset.
        if (pos_ >= n_ || b_[pos_] != '>')
            return false;
        ++pos_;
        return true;
    }
    // One reference after '&': a predefined entity or a character reference to an XML character.
    bool reference()
    {
        ++pos_;
        // Decimal digits, or hex only after a lowercase 'x': "&#X41;" fails on 'X'.
        if (pos_ < n_ && b_[pos_] == '#') {
            ++pos_;
            const bool hex = pos_ < n_ && b_[pos_] == 'x';
            pos_ += hex ? 1 : 0;
            uint64_t value = 0;
            uint64_t digits = 0;
            for (; pos_ < n_ && b_[pos_] != ';'; ++pos_, ++digits) {
                const uint8_t c = b_[pos_];
                uint64_t d = 0;
                if (c >= '0' && c <= '9')
                    d = c - '0';
                else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f')
                    d = (c | 0x20) - 'a' + 10;
                else
                    return false;
                value = value * (hex ? 16 : 10) + d;
                // Checking after each digit keeps value small and refuses anything past the last
                // code point: "&#x110000;" fails at its sixth digit.
                if (value > 0x10FFFF)
                    return false;
            }
            if (pos_ >= n_ || digits == 0)
                return false;
            ++pos_;
            // Only code points XML allows as characters: "&#65;" passes, "&#0;", "&#xFFFE;" and
            // "&#xD800;" fail.
            const bool character = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
                                   (value >= 0xE000 && value <= 0xFFFD) || value >= 0x10000;
            return character;
        }
        std::string_view entity;
        if (!name(&entity) || pos_ >= n_ || b_[pos_] != ';')
            return false;
        ++pos_;
        // Only the five predefined entities; any other name fails, since no declaration is read
        // that could define it.
        return entity == "lt" || entity == "gt" || entity == "amp" || entity == "apos" || entity == "quot";
    }
    // A start tag at '<' with its attributes; sets `empty` for "/>".
    bool startTag(std::string_view& tag, bool& empty)
    {
        ++pos_;
        if (!name(&tag))
            return false;
        // attributes_ is one buffer reused by every start tag, cleared here so names from an
        // earlier tag do not count as duplicates.
        attributes_.clear();
        while (true) {
            const uint64_t before = pos_;
            skipSpace();
            if (pos_ >= n_)
                return false;
            if (b_[pos_] == '>' || startsWith("/>")) {
                // '/' here can only begin "/>", tested just above.
                empty = b_[pos_] == '/';
                pos_ += empty ? 2 : 1;
                break;
            }
            std::string_view attribute;
            // pos_ == before means no white space separated this name from the tag name or the
            // previous value, as in <a b="1"c="2">, which fails.
            if (pos_ == before || !name(&attribute))
                return false;
            attributes_.push_back(attribute);
            skipSpace();
            if (pos_ >= n_ || b_[pos_] != '=')
                return false;
            ++pos_;
            skipSpace();
            if (pos_ >= n_ || (b_[pos_] != '"' && b_[pos_] != '\''))
                return false;
            const uint8_t quote = b_[pos_++];
            // Values may not hold '<', and every '&' must start a valid reference; other bytes,
            // the other quote included, are taken as they are.
            while (pos_ < n_ && b_[pos_] != quote) {
                if (b_[pos_] == '<')
                    return false;
                if (b_[pos_] == '&') {
                    if (!reference())
                        return false;
                } else {
                    ++pos_;
                }
            }
            if (pos_ >= n_)
                return false;
            ++pos_;
        }
        // Sorting the views puts equal names side by side, so one adjacent_find finds a repeated
        // attribute: <a x="1" x="2"> fails.
        std::sort(attributes_.begin(), attributes_.end());
        return std::adjacent_find(attributes_.begin(), attributes_.end()) == attributes_.end();
    }
    // The root element and everything inside it, with an explicit stack of open elements.
    bool element()
    {
        // Names of the elements still open, innermost last; each is a view into the text, so end
        // tags compare bytes in place.
        std::vector<std::string_view> open;
        std::string_view tag;
        bool empty = false;
        if (!startTag(tag, empty))
            return false;
        // An empty root such as <r/> is the whole element.
        if (empty)
            return true;
        open.push_back(tag);
        // Ends when the root's end tag pops the last name; what follows goes back to run's loop.
        while (!open.empty()) {
            checkpointStep(pos_, n_);
            if (pos_ >= n_)
                return false;
            const uint8_t c = b_[pos_];
            if (c == '&') {
                if (!reference())
                    return false;
            } else if (c != '<') {
                // "]]>" may not appear in character data; any other byte, '>' included, is taken
                // as text.
                if (startsWith("]]>"))
                    return false;
                ++pos_;
            } else if (startsWith("</")) {
                pos_ += 2;
                std::string_view closing;
                // The end tag must name the innermost open element: <a><b></a> fails at </a>.
                if (!name(&closing) || closing != open.back())
                    return false;
                skipSpace();
                if (pos_ >= n_ || b_[pos_] != '>')
                    return false;
                ++pos_;
                open.pop_back();
            } else if (startsWith("<!--")) {
                if (!comment())
                    return false;
            } else if (startsWith("<![CDATA[")) {
                pos_ += 9;
                // CDATA content is skipped unchecked up to the first "]]>", so '&' and '<' inside
                // need no escape.
                if (!skipPast("]]>"))
                    return false;
            } else if (startsWith("<?")) {
                if (!processingInstruction())
                    return false;
            } else {
                // Whatever else starts with '<' must be a start tag; "<!" or a stray '<' fails in
                // startTag because no name follows.
                if (!startTag(tag, empty))
                    return false;
                if (!empty) {
                    // The root counts, so at most kMaxMarkupDepth elements are open at once; one
                    // more refuses the text instead of growing the stack.
                    if (open.size() >= kMaxMarkupDepth)
                        return false;
                    open.push_back(tag);
                }
            }
        }
        return true;
    }

    // The text as a view: the checker holds no copy, so the bytes must outlive it.
    ByteView b_;
    uint64_t n_;
    bool fromUtf16_;
    bool bigEndian_;
    // The cursor every helper reads and advances; run sets it past any byte-order mark.
    uint64_t pos_ = 0;
    std::vector<std::string_view> attributes_;
};

bool isJsonSpace(uint8_t c) { return c == 0x20 || c == 0x09 || c == 0x0A || c == 0x0D; }
bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool isHex(uint8_t c) { return isDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// Checks one JSON value as a loop with two states: wanting a value, or, after one, wanting ',' or
// the close of the innermost container.
class JsonCheck {
public:
    explicit JsonCheck(ByteView b) : b_(b), n_(b.size()) {}

    bool run()
    {
        pos_ = skipByteOrderMark(b_);
        // Each open container: '{' or '['. After a value, a container wants ',' or its end.
        std::vector<uint8_t> open;
        bool wantValue = true;
        while (true) {
            checkpointStep(pos_, n_);
            skipSpace();
            if (wantValue) {
                // Text ending where a value is due fails: an empty input, or "[1," at its end.
                if (pos_ >= n_)
                    return false;
                const uint8_t c = b_[pos_];
                if (c == '{' || c == '[') {
                    if (open.size() >= kMaxMarkupDepth)
                        return false;
                    open.push_back(c);
                    ++pos_;
                    skipSpace();
                    // An empty container closes at once and counts as a finished value, e.g. "{}"
                    // or "[ ]".
                    if (pos_ < n_ && b_[pos_] == (c == '{' ? '}' : ']')) {
                        ++pos_;
                        open.pop_back();
                        wantValue = false;
                        if (open.empty())
                            break;
                        continue;
                    }
                    // Inside an object the first name and colon are read here, so the next pass
                    // reads the member's value.
                    if (c == '{' && !member())
                        return false;
                    continue;
                }
                if (!scalar())
                    return false;
                wantValue = false;
                // A finished value at top level ends the walk; only white space may follow.
                if (open.empty())
                    break;
                continue;
            }
            // open is never empty here: every path that empties it breaks out of the loop.
            if (pos_ >= n_)
                return false;
            const uint8_t c = b_[pos_++];
            if (c == ',') {
                wantValue = true;
                // After a comma an array wants a value, an object a name and colon first: "[1,]"
                // fails because ']' is no value, {"a":1,} because '}' is no string.
                if (open.back() == '{' && (skipSpace(), !member()))
                    return false;
            } else if (c == (open.back() == '{' ? '}' : ']')) {
                open.pop_back();
                if (open.empty())
                    break;
            } else {
                return false;
            }
        }
        skipSpace();
        return pos_ == n_;
    }

private:
    void skipSpace()
    {
        while (pos_ < n_ && isJsonSpace(b_[pos_]))
            ++pos_;
    }
    bool literal(std::string_view word)
    {
        if (!fitsIn(n_, pos_, word.size()) ||
            !std::equal(word.begin(), word.end(), b_.begin() + static_cast<std::ptrdiff_t>(pos_)))
            return false;
        pos_ += word.size();
        return true;
    }
    // A member's name and colon; the value follows.
    bool member()
    {
        if (!string())
            return false;
        skipSpace();
        if (pos_ >= n_ || b_[pos_] != ':')
            return false;
        ++pos_;
        return true;
    }
    bool string()
    {
        if (pos_ >= n_ || b_[pos_] != '"')
            return false;
        ++pos_;
        while (pos_ < n_) {
            const uint8_t c = b_[pos_++];
            if (c == '"')
                return true;
            // Raw control characters must be escaped: a literal tab or newline inside the quotes
            // fails.
            if (c < 0x20)
                return false;
            if (c != '\\')
                continue;
            if (pos_ >= n_)
                return false;
            const uint8_t e = b_[pos_++];
            if (e == 'u') {
                for (int k = 0; k < 4; ++k)
                    if (pos_ >= n_ || !isHex(b_[pos_++]))
                        return false;
            } else if (std::string_view("\"\\/bfnrt").find(static_cast<char>(e)) == std::string_view::npos) {
                return false;
            }
        }
        return false;
    }
    bool number()
    {
        if (pos_ < n_ && b_[pos_] == '-')
            ++pos_;
        if (pos_ >= n_ || !isDigit(b_[pos_]))
            return false;
        // A leading zero ends the integer part, so "01" reads only "0" and the stray '1' then
        // fails in run.
        if (b_[pos_] == '0')
            ++pos_;
        else
            while (pos_ < n_ && isDigit(b_[pos_]))
                ++pos_;
        if (pos_ < n_ && b_[pos_] == '.') {
            ++pos_;
            // A fraction or exponent needs at least one digit: "1." and "1e" fail, "1.5e-3"
            // passes.
            if (pos_ >= n_ || !isDigit(b_[pos_]))
                return false;
            while (pos_ < n_ && isDigit(b_[pos_]))
                ++pos_;
        }
        if (pos_ < n_ && (b_[pos_] == 'e' || b_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < n_ && (b_[pos_] == '+' || b_[pos_] == '-'))
                ++pos_;
            if (pos_ >= n_ || !isDigit(b_[pos_]))
                return false;
            while (pos_ < n_ && isDigit(b_[pos_]))
                ++pos_;
        }
        return true;
    }
    bool scalar()
    {
        // Callers have already checked pos_ < n_; any byte but a quote, t, f or n goes to number,
        // which refuses what is not a number.
        const uint8_t c = b_[pos_];
        if (c == '"')
            return string();
        if (c == 't')
            return literal("true");
        if (c == 'f')
            return literal("false");
        if (c == 'n')
            return literal("null");
        return number();
    }

    ByteView b_;
    uint64_t n_;
    uint64_t pos_ = 0;
};

} // namespace

bool isWellFormedXml(ByteView text, bool fromUtf16, bool bigEndian)
{
    // A fresh checker per call, so no state carries from one text to the next.
    return XmlCheck(text, fromUtf16, bigEndian).run();
}

bool isValidJson(ByteView text) { return JsonCheck(text).run(); }

} // namespace data_repair
