// The links between the parts of an Office Open XML package: relationship parts rebuilt from the
// ids the part they belong to uses, and links to parts the package no longer holds taken out, so
// that no reader refuses the package for a missing target. Also what counts as the user's content
// of a package, as against the parts every package of its kind carries.

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "data_repair/checkpoint.h"
#include "document/document_formats.h"
#include "document/zip_archive.h"

namespace data_repair {

namespace {

// The XML declaration that begins each part this file writes, both the workbook made by
// standInWorkbook and the relationship part made by rebuiltRelationships.
constexpr const char* kXmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>";
constexpr const char* kPackageRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
// The value ends in '/' so that a relationship's short type ("worksheet", "styles") can be
// appended to it. standInWorkbook drops that slash and uses the rest as the r: namespace.
constexpr const char* kRelTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// Relationship parts and the main parts whose ids are read are small; a larger one is not read.
constexpr uint64_t kMaxLinkPartBytes = uint64_t{16} << 20;
// Links named one by one in the action's description; the rest are counted.
constexpr size_t kListedLinks = 10;
// What all relationship parts of a package may inflate to while their links are followed: a
// package of many parts that each claim megabytes is not read past it.
constexpr uint64_t kLinkReadingBudget = uint64_t{64} << 20;

// The four characters XML allows between the tokens of a tag.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Keeps what follows the last colon: "r:id" gives "id", "p:sldId" gives "sldId", and a name
// without a prefix is returned whole.
std::string_view localName(std::string_view name)
{
    const size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Only the five predefined entities are decoded. Numeric references and unknown names are copied
// as written, so "a&amp;b&x;" becomes "a&b&x;".
std::string decodeEntities(std::string_view value)
{
    static const std::pair<std::string_view, char> entities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    for (size_t i = 0; i < value.size();) {
        bool replaced = false;
        if (value[i] == '&') {
            for (const auto& [entity, c] : entities) {
                if (value.substr(i, entity.size()) == entity) {
                    out += c;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            out += value[i++];
    }
    return out;
}

// Only the characters that could break a double-quoted attribute value or start markup are
// escaped. Apostrophes and '>' pass unchanged, so values must be written inside double quotes.
std::string escapeAttribute(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// One start tag of a part: its name, its attributes and where it stands in the text.
struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    // The offset of the tag's '<' in the text. removeDanglingLinks cuts from here.
    size_t begin = 0;
    size_t end = 0; // past its '>'
    // True for a self-closing "/>" tag. removeDanglingLinks uses it to decide whether an end tag
    // must be cut as well.
    bool empty = false;

    // Matches the full key, prefix included. The first match wins, and a missing attribute gives
    // "", so callers cannot tell it apart from an empty value.
    std::string attribute(std::string_view wanted) const
    {
        for (const auto& [key, value] : attributes) {
            if (key == wanted)
                return value;
        }
        return {};
    }
    // The value of the first attribute with a prefix whose local name is `wanted` (r:id).
    std::string prefixedAttribute(std::string_view wanted) const
    {
        for (const auto& [key, value] : attributes) {
            // An unprefixed key never matches. For <p:sldId id="256" r:id="rId2"/>, asking for
            // "id" gives "rId2".
            if (key.find(':') != std::string::npos && localName(key) == wanted)
                return value;
        }
        return {};
    }
};

// The start tags of an XML text in order, read as far as the text is well formed enough.
std::vector<Tag> startTags(std::string_view text)
{
    std::vector<Tag> tags;
    size_t i = 0;
    // Each pass finds the next '<' and reads one start tag from it.
    while ((i = text.find('<', i)) != std::string_view::npos) {
        const std::string_view rest = text.substr(i);
        // Declarations, comments and end tags are skipped by moving one character past their '<'.
        // The search then resumes inside them.
        if (rest.starts_with("<?") || rest.starts_with("<!") || rest.starts_with("</")) {
            ++i;
            continue;
        }
        size_t p = 1;
        // The tag name runs up to the first whitespace, '>' or '/'.
        while (p < rest.size() && !isSpace(rest[p]) && rest[p] != '>' && rest[p] != '/')
            ++p;
        Tag tag;
        tag.name.assign(rest.substr(1, p - 1));
        tag.begin = i;
        bool closed = false;
        // Each turn of this loop reads one attribute, or stops at '>' or "/>".
        while (p < rest.size()) {
            while (p < rest.size() && isSpace(rest[p]))
                ++p;
            if (p < rest.size() && rest[p] == '>') {
                closed = true;
                break;
            }
            if (p + 1 < rest.size() && rest[p] == '/' && rest[p + 1] == '>') {
                tag.empty = closed = true;
                // This leaves p on the '>' of "/>", so the end offset computed below is past it.
                ++p;
                break;
            }
            const size_t nameStart = p;
            while (p < rest.size() && !isSpace(rest[p]) && rest[p] != '=' && rest[p] != '>' && rest[p] != '/')
                ++p;
            const std::string_view key = rest.substr(nameStart, p - nameStart);
            while (p < rest.size() && isSpace(rest[p]))
                ++p;
            // A key without '=' leaves `closed` false, which ends the whole read below.
            if (key.empty() || p >= rest.size() || rest[p] != '=')
                break;
            ++p;
            while (p < rest.size() && isSpace(rest[p]))
                ++p;
            if (p >= rest.size() || (rest[p] != '"' && rest[p] != '\''))
                break;
            // The value ends at the next occurrence of the quote that opened it. A '>' inside a
            // quoted value therefore does not end the tag.
            const size_t close = rest.find(rest[p], p + 1);
            if (close == std::string_view::npos)
                break;
            tag.attributes.emplace_back(std::string(key), decodeEntities(rest.substr(p + 1, close - p - 1)));
            p = close + 1;
        }
        // The first tag that cannot be read ends the result. The tags before it are still
        // returned.
        if (!closed)
            break;
        // p counts from the '<' at i and stands on the closing '>', so end is one past it.
        tag.end = i + p + 1;
        tags.push_back(std::move(tag));
        // Scanning resumes after the tag, so a '<' inside an attribute value is not taken for a
        // new tag.
        i = tags.back().end;
    }
    return tags;
}

size_t hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<size_t>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<size_t>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<size_t>(c - 'A' + 10);
    // 16 means "not a hex digit". Callers test for a result below 16.
    return 16;
}

// Only ASCII letters are folded. Part names are compared in this form so that case does not
// matter.
std::string lowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// "http:", "mailto:", "file:": a link out of the package, whatever its TargetMode says.
bool hasUriScheme(std::string_view target)
{
    const size_t colon = target.find(':');
    if (colon == std::string_view::npos || colon < 2 || target.substr(0, colon).find('/') != std::string_view::npos)
        return false;
    return std::all_of(target.begin(), target.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
    });
}

// The folder of the part a relationship part belongs to ("word/" for word/_rels/document.xml.rels,
// "" for _rels/.rels) and that part's name; nullopt when the name is no relationship part's.
std::optional<std::pair<std::string, std::string>> relationshipSource(const std::string& name)
{
    // For "word/_rels/document.xml.rels", "/_rels/" is found at 4, so the folder is "word/" and
    // the source part is "word/document.xml". "_rels/.rels" gives folder "" and source "".
    if (!name.ends_with(".rels"))
        return std::nullopt;
    size_t folderEnd = 0;
    if (name.starts_with("_rels/"))
        folderEnd = 0;
    else if (const size_t at = name.rfind("/_rels/"); at != std::string::npos)
        folderEnd = at + 1;
    else
        return std::nullopt;
    const std::string folder = name.substr(0, folderEnd);
    // folderEnd + 6 skips "_rels/", which is six characters long.
    const std::string file = name.substr(folderEnd + 6);
    // A file nested deeper below _rels is not a relationship part.
    if (file.find('/') != std::string::npos)
        return std::nullopt;
    return std::make_pair(folder, folder + file.substr(0, file.size() - 5));
}

// "<prefix><digits><suffix>" parts present, by their number.
std::vector<std::string> numberedParts(const std::vector<ZipEntry>& entries, std::string_view prefix,
                                       std::string_view suffix)
{
    std::vector<std::pair<uint64_t, std::string>> found;
    for (const ZipEntry& e : entries) {
        const std::string& n = e.name;
        // The name must hold at least one character between prefix and suffix.
        if (n.size() <= prefix.size() + suffix.size() || !n.starts_with(prefix) || !n.ends_with(suffix))
            continue;
        const std::string_view digits = std::string_view(n).substr(prefix.size(), n.size() - prefix.size() - suffix.size());
        // With at most nine digits, stoull below cannot overflow.
        if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        found.emplace_back(std::stoull(std::string(digits)), n);
    }
    // Parts are sorted by number, and then by name, so sheet2 comes before sheet10. "sheet01" and
    // "sheet1" share the number 1 and are both kept.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& [number, name] : found)
        names.push_back(std::move(name));
    return names;
}

// A part inside the folder is given relative to it, and any other part from the root. For "xl/",
// "xl/worksheets/sheet1.xml" becomes "worksheets/sheet1.xml" and "docProps/app.xml" becomes
// "/docProps/app.xml".
std::string relativeTo(const std::string& folder, const std::string& name)
{
    return name.starts_with(folder) ? name.substr(folder.size()) : "/" + name;
}

} // namespace

std::optional<std::string> zipPartText(const ZipEntry& entry, uint64_t limit)
{
    // Only stored (0) and deflated (8) entries are read. Encrypted or damaged ones give nullopt.
    if (entry.encrypted || entry.damaged || (entry.method != 0 && entry.method != 8))
        return std::nullopt;
    const std::span<const uint8_t> data = zipPayload(entry);
    if (entry.method == 0) {
        if (data.size() > limit)
            return std::nullopt;
        return std::string(reinterpret_cast<const char*>(data.data()), data.size());
    }
    std::string text;
    bool within = true;
    const InflateEnd end = inflateRawStream(data, [&](const uint8_t* bytes, size_t length, uint64_t) {
        // The check comes before the append, so the text never grows past limit. Returning false
        // stops inflation, and `within` then turns the result into nullopt whatever end was
        // reached.
        if (text.size() + length > limit) {
            within = false;
            return false;
        }
        text.append(reinterpret_cast<const char*>(bytes), length);
        return true;
    });
    // A stream that stops before its end marker counts as unreadable, even if some text came out.
    if (end != InflateEnd::StreamEnd || !within)
        return std::nullopt;
    return text;
}

// Resolves a relationship target to a part name. A "#" fragment is dropped and %XX escapes are
// decoded. A leading '/' reads from the package root; otherwise the target is read from folder.
// For example, "word/" with "../media/a%20b.png#x" gives "media/a b.png".
std::string resolvePartName(const std::string& folder, const std::string& target)
{
    std::string path;
    const std::string_view raw = std::string_view(target).substr(0, target.find('#'));
    for (size_t i = 0; i < raw.size(); ++i) {
        // A '%' that is not followed by two hex digits is kept as it stands.
        if (raw[i] == '%' && i + 2 < raw.size() && hexValue(raw[i + 1]) < 16 && hexValue(raw[i + 2]) < 16) {
            path += static_cast<char>(hexValue(raw[i + 1]) * 16 + hexValue(raw[i + 2]));
            i += 2;
        } else {
            path += raw[i];
        }
    }
    // An empty result means "unresolved". removeDanglingLinks treats it as a target the package
    // does not hold.
    if (path.empty())
        return {};
    path = path.front() == '/' ? path.substr(1) : folder + path;
    std::vector<std::string> segments;
    size_t start = 0;
    // The condition `<=` lets the segment after the last slash be read. The final empty segment is
    // then skipped.
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string segment = path.substr(start, slash - start);
        start = slash + 1;
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..") {
            // A ".." that would climb above the package root makes the whole name unresolvable.
            if (segments.empty())
                return {};
            segments.pop_back();
            continue;
        }
        segments.push_back(segment);
    }
    std::string name;
    for (const std::string& segment : segments)
        name += (name.empty() ? "" : "/") + segment;
    return name;
}

// Builds the text of a minimal workbook part that lists one sheet for each id found. Ids come from
// worksheet links in xl/_rels/workbook.xml.rels whose target is present, and then linksKept is
// true. Otherwise one id, rId1..rIdN, is made for each numbered sheet part.
std::optional<StandIn> standInWorkbook(const std::vector<ZipEntry>& entries)
{
    // The sheets the workbook's own relationship part still links, under their ids.
    std::vector<std::string> ids;
    const auto rels = std::find_if(entries.begin(), entries.end(),
                                   [](const ZipEntry& e) { return e.name == "xl/_rels/workbook.xml.rels"; });
    if (rels != entries.end()) {
        if (const std::optional<std::string> text = zipPartText(*rels, kMaxLinkPartBytes)) {
            for (const Tag& tag : startTags(*text)) {
                // The type is matched by its ending, and the target is resolved against "xl/" and
                // must be present in the package.
                if (localName(tag.name) == "Relationship" && tag.attribute("Type").ends_with("/worksheet") &&
                    hasZipEntry(entries, resolvePartName("xl/", tag.attribute("Target"))) && !tag.attribute("Id").empty())
                    ids.push_back(tag.attribute("Id"));
            }
        }
    }
    StandIn standIn;
    standIn.linksKept = !ids.empty();
    if (ids.empty()) {
        // Ids follow the sheets' positions, not their numbers. With sheet1.xml and sheet3.xml
        // present, the ids are rId1 and rId2.
        const std::vector<std::string> sheets = numberedParts(entries, "xl/worksheets/sheet", ".xml");
        for (size_t k = 1; k <= sheets.size(); ++k)
            ids.push_back("rId" + std::to_string(k));
    }
    // Neither source gave a sheet, so there is nothing to list.
    if (ids.empty())
        return std::nullopt;
    std::string list;
    for (size_t k = 0; k < ids.size(); ++k) {
        const std::string n = std::to_string(k + 1);
        // Sheets are named Sheet1, Sheet2… with matching sheetIds, in the order of the ids.
        list += "<sheet name=\"Sheet" + n + "\" sheetId=\"" + n + "\" r:id=\"" + escapeAttribute(ids[k]) + "\"/>";
    }
    standIn.text = std::string(kXmlDecl) + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
                   std::string(kRelTypes).substr(0, std::string_view(kRelTypes).size() - 1) + "\"><sheets>" + list +
                   "</sheets></workbook>";
    return standIn;
}

// Builds a relationship part for mainPart. List elements (sheets, slides, masters) keep their own
// r:ids and are paired, in document order, with the numbered parts of their kind in numeric order.
// Known side parts that are present get fresh ids. The result is nullopt when the main part cannot
// be read or no link results.
std::optional<std::string> rebuiltRelationships(const std::vector<ZipEntry>& entries, const std::string& mainPart,
                                                const std::optional<std::string>& mainText)
{
    std::optional<std::string> text = mainText;
    if (!text) {
        const auto part =
            std::find_if(entries.begin(), entries.end(), [&](const ZipEntry& e) { return e.name == mainPart; });
        if (part == entries.end())
            return std::nullopt;
        text = zipPartText(*part, kMaxLinkPartBytes);
    }
    if (!text)
        return std::nullopt;
    // Keeps the folder with its trailing slash: "ppt/presentation.xml" gives "ppt/". A name
    // without a slash gives "".
    const std::string folder = mainPart.substr(0, mainPart.rfind('/') + 1);
    struct Link {
        std::string id;
        std::string type;
        std::string target;
    };
    std::vector<Link> links;
    std::set<std::string> usedIds;
    std::set<std::string> linked;
    // Elements that name a part by id, each kind matched in order with the parts of its kind.
    struct Kind {
        std::string_view element;
        std::string_view type;
        std::string_view prefix;
        std::string_view suffix;
    };
    static const std::vector<Kind> kinds = {
        {"sheet", "worksheet", "worksheets/sheet", ".xml"},
        {"sldId", "slide", "slides/slide", ".xml"},
        {"sldMasterId", "slideMaster", "slideMasters/slideMaster", ".xml"},
        {"notesMasterId", "notesMaster", "notesMasters/notesMaster", ".xml"},
        {"handoutMasterId", "handoutMaster", "handoutMasters/handoutMaster", ".xml"},
    };
    // For each element kind, the numbered parts of that kind and the index of the next one to hand
    // out. The index carries across all elements of that kind.
    std::map<std::string_view, std::pair<std::vector<std::string>, size_t>> available;
    const std::vector<Tag> tags = startTags(*text);
    // Every prefixed id in the whole part is collected first, so the fresh ids made below never
    // clash with one the part uses anywhere.
    for (const Tag& tag : tags) {
        const std::string id = tag.prefixedAttribute("id");
        if (!id.empty())
            usedIds.insert(id);
    }
    for (const Tag& tag : tags) {
        const std::string_view local = localName(tag.name);
        for (const Kind& kind : kinds) {
            if (local != kind.element)
                continue;
            const std::string id = tag.prefixedAttribute("id");
            auto& [parts, next] = available.try_emplace(kind.element, numberedParts(entries, folder + std::string(kind.prefix),
                                                                                    kind.suffix), 0)
                                      .first->second;
            // An element without an r:id, or beyond the parts present, gets no link. With two
            // slide parts, a third sldId is left unlinked.
            if (id.empty() || next >= parts.size())
                break;
            // The first sldId, with r:id="rId7" in "ppt/presentation.xml", gives rId7 →
            // "slides/slide1.xml".
            links.push_back(Link{id, std::string(kind.type), relativeTo(folder, parts[next])});
            linked.insert(parts[next++]);
            break;
        }
    }
    // The parts the main part uses without naming them, under ids it does not use.
    static const std::vector<std::pair<std::string_view, std::string_view>> implied = {
        {"styles.xml", "styles"},
        {"sharedStrings.xml", "sharedStrings"},
        {"theme/theme1.xml", "theme"},
        {"settings.xml", "settings"},
        {"webSettings.xml", "webSettings"},
        {"fontTable.xml", "fontTable"},
        {"numbering.xml", "numbering"},
        {"footnotes.xml", "footnotes"},
        {"endnotes.xml", "endnotes"},
        {"comments.xml", "comments"},
        {"calcChain.xml", "calcChain"},
        {"presProps.xml", "presProps"},
        {"viewProps.xml", "viewProps"},
        {"tableStyles.xml", "tableStyles"},
    };
    // One counter serves all side parts. Each new id takes the next "rIdR<n>" that the main part
    // does not already use.
    uint64_t fresh = 1;
    for (const auto& [file, type] : implied) {
        const std::string name = folder + std::string(file);
        // A side part is linked only when it is present and has not already been paired with a
        // list element.
        if (!hasZipEntry(entries, name) || linked.count(name) != 0)
            continue;
        std::string id;
        do {
            id = "rIdR" + std::to_string(fresh++);
        } while (usedIds.count(id) != 0);
        links.push_back(Link{id, std::string(type), std::string(file)});
    }
    // No links means no part: the caller is given nullopt rather than an empty Relationships
    // element.
    if (links.empty())
        return std::nullopt;
    std::string out = std::string(kXmlDecl) + "<Relationships xmlns=\"" + kPackageRelsNs + "\">";
    for (const Link& link : links)
        out += "<Relationship Id=\"" + escapeAttribute(link.id) + "\" Type=\"" + kRelTypes + link.type + "\" Target=\"" +
               escapeAttribute(link.target) + "\"/>";
    return out + "</Relationships>";
}

// Cuts the package-internal links whose targets the package does not hold, in two passes over the
// entries. The first pass rewrites each relationship part and records, for each source part, the
// ids it removed. The second pass cuts the self-closing list elements in those source parts that
// still name one of those ids. Both passes draw on one shared reading budget.
void removeDanglingLinks(std::vector<ZipEntry>& entries, RepairResult& report)
{
    // Names are held lowercased, so "Word/Media/Image1.PNG" matches the entry
    // "word/media/image1.png".
    std::set<std::string> present;
    for (const ZipEntry& e : entries)
        present.insert(lowerAscii(e.name));
    std::vector<std::string> removed;
    std::map<std::string, std::set<std::string>> removedIds; // by the part that used them
    uint64_t budget = kLinkReadingBudget;
    for (ZipEntry& entry : entries) {
        const auto source = relationshipSource(entry.name);
        // The links of a part the package does not hold are read by no one.
        if (!source || (entry.name != "_rels/.rels" && present.count(lowerAscii(source->second)) == 0))
            continue;
        // Reports the share of the reading budget spent so far before each part is read.
        checkpoint(kLinkReadingBudget - budget, kLinkReadingBudget);
        // No part may read past the smaller of the per-part limit and what is left of the budget.
        // A part that would is left as it is.
        const std::optional<std::string> text = zipPartText(entry, std::min(kMaxLinkPartBytes, budget));
        if (!text)
            continue;
        budget -= text->size();
        std::string kept;
        size_t from = 0;
        bool changed = false;
        for (const Tag& tag : startTags(*text)) {
            // Links marked External in any case, and targets with a URI scheme, are never removed.
            if (localName(tag.name) != "Relationship" || lowerAscii(tag.attribute("TargetMode")) == "external" ||
                hasUriScheme(tag.attribute("Target")))
                continue;
            const std::string target = resolvePartName(source->first, tag.attribute("Target"));
            // An empty (unresolvable) target fails this test and is removed.
            if (!target.empty() && present.count(lowerAscii(target)) != 0)
                continue;
            // The element with its end tag, when it has one.
            size_t end = tag.end;
            // A Relationship with content ends at the first "</…>" after it. If none is found, the
            // element is kept.
            if (!tag.empty) {
                const size_t close = text->find("</", end);
                const size_t gt = close == std::string::npos ? close : text->find('>', close);
                if (gt == std::string::npos)
                    continue;
                end = gt + 1;
            }
            // Text between cuts is copied. For "A<R1/>B<R2/>C" with only R1 cut, "A" is copied
            // here and "B<R2/>C" after the loop.
            kept.append(*text, from, tag.begin - from);
            from = end;
            changed = true;
            // When the target cannot be resolved, it is reported as written in the part.
            removed.push_back(entry.name + " -> " + (target.empty() ? tag.attribute("Target") : target));
            removedIds[source->second].insert(tag.attribute("Id"));
        }
        if (!changed)
            continue;
        kept.append(*text, from, std::string::npos);
        const std::string name = entry.name;
        // The name is copied before the entry is replaced by one built from the kept text.
        entry = makeStoredZipEntry(name, kept);
    }
    // Nothing was cut, so there is no second pass and no report.
    if (removed.empty())
        return;
    // The elements that named a removed link by its id go too: a slide, sheet or master list
    // entry without its part is refused as readily as the link itself.
    static const std::set<std::string_view> listElements = {
        "sldId", "sldMasterId", "notesMasterId", "handoutMasterId", "sheet",
        "embedRegular", "embedBold", "embedItalic", "embedBoldItalic"};
    // Only parts whose links were cut are read again. The package's own relationship part has the
    // empty name and matches no entry.
    for (ZipEntry& entry : entries) {
        const auto ids = removedIds.find(entry.name);
        if (ids == removedIds.end())
            continue;
        const std::optional<std::string> text = zipPartText(entry, std::min(kMaxLinkPartBytes, budget));
        if (!text)
            continue;
        std::string kept;
        size_t from = 0;
        for (const Tag& tag : startTags(*text)) {
            // Only self-closing elements of the listed kinds are cut. An element with content that
            // uses a removed id stays.
            if (!tag.empty || listElements.count(localName(tag.name)) == 0 ||
                ids->second.count(tag.prefixedAttribute("id")) == 0)
                continue;
            kept.append(*text, from, tag.begin - from);
            from = tag.end;
        }
        budget -= text->size();
        // Each cut moves `from` past a tag, so 0 means nothing was cut in this part.
        if (from == 0)
            continue;
        kept.append(*text, from, std::string::npos);
        const std::string name = entry.name;
        entry = makeStoredZipEntry(name, kept);
    }
    std::string listed;
    // At most kListedLinks links are named, each shortened by readableText to 120. With 13
    // removed, ten are named and " and 3 more" follows.
    for (size_t i = 0; i < removed.size() && i < kListedLinks; ++i)
        listed += (i == 0 ? "" : ", ") + readableText(removed[i], 120);
    if (removed.size() > kListedLinks)
        listed += " and " + std::to_string(removed.size() - kListedLinks) + " more";
    // The count is the number of links removed, not the number of parts rewritten.
    report.addAction("remove-dangling-links", "removed links to parts the package does not hold: " + listed,
                     removed.size());
    report.notes.push_back("links to parts that could not be recovered were removed: " + listed);
}

bool isOpenDocumentExtension(const std::string& format)
{
    return format == "odt" || format == "ods" || format == "odp" || format == "odg";
}

// OpenDocument formats use content.xml. Other formats use the first core part name for the format,
// or "" when there is none.
std::string documentMainPart(const std::string& format)
{
    if (isOpenDocumentExtension(format))
        return "content.xml";
    const std::vector<std::string> core = ooxmlCorePartNames(format);
    return core.empty() ? std::string() : core.front();
}

// True when some file entry other than `besides` is neither a relationship part nor under a listed
// folder or name. A package holding only [Content_Types].xml, _rels/.rels and word/document.xml,
// with that part as `besides`, gives false. Adding word/media/image1.png gives true.
bool holdsDocumentContent(const std::vector<ZipEntry>& entries, const std::string& besides)
{
    // What every package of its kind carries around the user's content: its manifest, links,
    // properties, thumbnail, styles, settings and themes.
    static const std::vector<std::string_view> plumbingFolders = {
        "docProps/", "META-INF/", "Thumbnails/", "Configurations2/", "_xmlsignatures/", "customXml/",
        "word/theme/", "xl/theme/", "ppt/theme/", "ppt/slideMasters/", "ppt/slideLayouts/"};
    static const std::vector<std::string_view> plumbingParts = {
        "[Content_Types].xml", "mimetype", "styles.xml", "settings.xml", "meta.xml", "manifest.rdf",
        "word/styles.xml", "word/stylesWithEffects.xml", "word/settings.xml", "word/webSettings.xml",
        "word/fontTable.xml", "xl/styles.xml", "xl/calcChain.xml", "ppt/presProps.xml", "ppt/viewProps.xml",
        "ppt/tableStyles.xml"};
    return std::any_of(entries.begin(), entries.end(), [&](const ZipEntry& e) {
        const std::string& n = e.name;
        // Folder entries, relationship parts and the named part never count as content.
        if (n.empty() || n.back() == '/' || n.ends_with(".rels") || n == besides)
            return false;
        for (const std::string_view folder : plumbingFolders) {
            if (n.starts_with(folder))
                return false;
        }
        // Names are compared exactly, with case. The top-level styles.xml and settings.xml of
        // OpenDocument are therefore listed apart from the word/ ones.
        return std::find(plumbingParts.begin(), plumbingParts.end(), n) == plumbingParts.end();
    });
}

} // namespace data_repair
