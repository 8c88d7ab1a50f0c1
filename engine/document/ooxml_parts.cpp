/*
 * Rebuilds the structure of an OOXML package whose zip entries survived damage. restoreOoxmlParts
 * picks the document family from the format and queues minimal XML for each absent required part:
 * the root relationships, the main part, its relationships and, per family, a first sheet or
 * slide. It then writes a [Content_Types].xml typed from every part the package will hold, appends
 * the queued parts, and finally calls removeDanglingLinks. buildContentTypes gives Override
 * entries to parts that fit the numbered-name patterns in knownPartType, and one Default entry per
 * remaining extension from defaultType. New entries are built uncompressed by makeStoredZipEntry.
 */
#include <algorithm>
#include <set>
#include <string_view>

#include "data_repair/file_access.h"
#include "document/document_formats.h"
#include "document/zip_archive.h"

namespace data_repair {

namespace {

// Every generated XML part starts with this declaration; the namespace and relationship-type URIs
// below are spliced into attribute values as they stand.
constexpr const char* kXmlDecl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
constexpr const char* kContentTypesNs = "http://schemas.openxmlformats.org/package/2006/content-types";
constexpr const char* kPackageRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
constexpr const char* kOfficeDocumentRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
constexpr const char* kRelationshipsNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr const char* kWorksheetRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char* kSlideRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/slide";
constexpr const char* kWordNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
constexpr const char* kSheetNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kPresentationNs = "http://schemas.openxmlformats.org/presentationml/2006/main";
constexpr const char* kDrawingNs = "http://schemas.openxmlformats.org/drawingml/2006/main";

// Shared start of most content types; knownPartType and mainContentType append a tail, so
// "theme+xml" becomes application/vnd.openxmlformats-officedocument.theme+xml.
constexpr const char* kOfficeType = "application/vnd.openxmlformats-officedocument.";

// Maps a format to one of three family keys through the is*Extension checks, tested in word,
// excel, powerpoint order; any other format yields an empty key, which restoreOoxmlParts treats as
// nothing to do.
std::string familyKey(const std::string& format)
{
    if (isWordExtension(format))
        return "docx";
    if (isExcelExtension(format))
        return "xlsx";
    if (isPowerPointExtension(format))
        return "pptx";
    return {};
}

// Any key other than docx or xlsx, the empty key included, falls through to ppt/presentation.xml,
// so an unrecognised format passed to buildContentTypes gets the presentation path.
std::string corePart(const std::string& key)
{
    if (key == "docx")
        return "word/document.xml";
    if (key == "xlsx")
        return "xl/workbook.xml";
    return "ppt/presentation.xml";
}

// The main part's content type differs for macro-enabled, template and show files.
std::string mainContentType(const std::string& format)
{
    // An exact, case-sensitive match on the format is tried first, so "xlsm" gets the
    // macro-enabled type. "xlsx" misses this table and reaches the family branch below, giving
    // application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml.
    static const std::vector<std::pair<std::string_view, std::string_view>> types = {
        {"docm", "application/vnd.ms-word.document.macroEnabled.main+xml"},
        {"dotx", "application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml"},
        {"dotm", "application/vnd.ms-word.template.macroEnabledTemplate.main+xml"},
        {"xlsm", "application/vnd.ms-excel.sheet.macroEnabled.main+xml"},
        {"xltx", "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml"},
        {"xltm", "application/vnd.ms-excel.template.macroEnabled.main+xml"},
        {"pptm", "application/vnd.ms-powerpoint.presentation.macroEnabled.main+xml"},
        {"ppsx", "application/vnd.openxmlformats-officedocument.presentationml.slideshow.main+xml"},
        {"potx", "application/vnd.openxmlformats-officedocument.presentationml.template.main+xml"},
        {"potm", "application/vnd.ms-powerpoint.template.macroEnabled.main+xml"},
    };
    for (const auto& [ext, type] : types) {
        if (format == ext)
            return std::string(type);
    }
    const std::string key = familyKey(format);
    if (key == "docx")
        return std::string(kOfficeType) + "wordprocessingml.document.main+xml";
    if (key == "xlsx")
        return std::string(kOfficeType) + "spreadsheetml.sheet.main+xml";
    // Reached by the presentation family and also by any format familyKey does not recognise.
    return std::string(kOfficeType) + "presentationml.presentation.main+xml";
}

// name = prefix + optional digits + suffix
bool matchesNumbered(const std::string& name, std::string_view prefix, std::string_view suffix)
{
    // The length test rejects names too short to hold both ends, and also keeps the suffix offset
    // below from wrapping around.
    if (name.size() < prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    // Every character between prefix and suffix must be a digit, and an empty middle passes. So
    // "word/styles.xml" and "xl/worksheets/sheet12.xml" match their patterns, while
    // "xl/worksheets/sheetA.xml" does not.
    for (size_t i = prefix.size(); i < name.size() - suffix.size(); ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
    }
    return true;
}

// Content types of the well-known parts; empty when the extension's default applies.
std::string knownPartType(const std::string& name)
{
    struct Pattern {
        std::string_view prefix;
        std::string_view suffix;
        std::string_view type; // after "application/vnd.openxmlformats-officedocument." unless it has a '/'
    };
    // The first matching pattern wins. Only digits may sit between prefix and suffix, so
    // "ppt/slides/slide3.xml" maps to the slide type, but "ppt/slides/slide3.xml.rels" matches
    // nothing.
    static const std::vector<Pattern> patterns = {
        {"docProps/core", ".xml", "application/vnd.openxmlformats-package.core-properties+xml"},
        {"docProps/app", ".xml", "extended-properties+xml"},
        {"docProps/custom", ".xml", "custom-properties+xml"},
        {"word/styles", ".xml", "wordprocessingml.styles+xml"},
        {"word/settings", ".xml", "wordprocessingml.settings+xml"},
        {"word/webSettings", ".xml", "wordprocessingml.webSettings+xml"},
        {"word/fontTable", ".xml", "wordprocessingml.fontTable+xml"},
        {"word/numbering", ".xml", "wordprocessingml.numbering+xml"},
        {"word/footnotes", ".xml", "wordprocessingml.footnotes+xml"},
        {"word/endnotes", ".xml", "wordprocessingml.endnotes+xml"},
        {"word/comments", ".xml", "wordprocessingml.comments+xml"},
        {"word/header", ".xml", "wordprocessingml.header+xml"},
        {"word/footer", ".xml", "wordprocessingml.footer+xml"},
        {"word/theme/theme", ".xml", "theme+xml"},
        {"xl/worksheets/sheet", ".xml", "spreadsheetml.worksheet+xml"},
        {"xl/chartsheets/sheet", ".xml", "spreadsheetml.chartsheet+xml"},
        {"xl/styles", ".xml", "spreadsheetml.styles+xml"},
        {"xl/sharedStrings", ".xml", "spreadsheetml.sharedStrings+xml"},
        {"xl/calcChain", ".xml", "spreadsheetml.calcChain+xml"},
        {"xl/tables/table", ".xml", "spreadsheetml.table+xml"},
        {"xl/comments", ".xml", "spreadsheetml.comments+xml"},
        {"xl/drawings/drawing", ".xml", "drawing+xml"},
        {"xl/theme/theme", ".xml", "theme+xml"},
        {"xl/charts/chart", ".xml", "drawingml.chart+xml"},
        {"word/charts/chart", ".xml", "drawingml.chart+xml"},
        {"ppt/charts/chart", ".xml", "drawingml.chart+xml"},
        {"ppt/slides/slide", ".xml", "presentationml.slide+xml"},
        {"ppt/slideLayouts/slideLayout", ".xml", "presentationml.slideLayout+xml"},
        {"ppt/slideMasters/slideMaster", ".xml", "presentationml.slideMaster+xml"},
        {"ppt/notesSlides/notesSlide", ".xml", "presentationml.notesSlide+xml"},
        {"ppt/notesMasters/notesMaster", ".xml", "presentationml.notesMaster+xml"},
        {"ppt/handoutMasters/handoutMaster", ".xml", "presentationml.handoutMaster+xml"},
        {"ppt/presProps", ".xml", "presentationml.presProps+xml"},
        {"ppt/viewProps", ".xml", "presentationml.viewProps+xml"},
        {"ppt/tableStyles", ".xml", "presentationml.tableStyles+xml"},
        {"ppt/theme/theme", ".xml", "theme+xml"},
    };
    for (const auto& pattern : patterns) {
        if (matchesNumbered(name, pattern.prefix, pattern.suffix)) {
            // For example "docProps/app.xml" has no slash in its type and takes the next line,
            // becoming application/vnd.openxmlformats-officedocument.extended-properties+xml.
            if (pattern.type.find('/') != std::string_view::npos)
                return std::string(pattern.type);
            return std::string(kOfficeType) + std::string(pattern.type);
        }
    }
    // Empty tells buildContentTypes to fall back to a Default entry keyed by the part's extension.
    return {};
}

// Finds a Default content type by an exact, linear match on the extension; any extension not
// listed, and not "bin", gets application/octet-stream.
std::string defaultType(const std::string& ext, bool hasVbaProject)
{
    static const std::vector<std::pair<std::string_view, std::string_view>> types = {
        {"rels", "application/vnd.openxmlformats-package.relationships+xml"},
        {"xml", "application/xml"},
        {"png", "image/png"},
        {"jpeg", "image/jpeg"},
        {"jpg", "image/jpeg"},
        {"gif", "image/gif"},
        {"bmp", "image/bmp"},
        {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
        {"svg", "image/svg+xml"},
        {"emf", "image/x-emf"},
        {"wmf", "image/x-wmf"},
        {"vml", "application/vnd.openxmlformats-officedocument.vmlDrawing"},
        {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
        {"docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
        {"pptx", "application/vnd.openxmlformats-officedocument.presentationml.presentation"},
        {"odttf", "application/vnd.openxmlformats-officedocument.obfuscatedFont"},
        {"mp4", "video/mp4"},
        {"wav", "audio/wav"},
        {"mp3", "audio/mpeg"},
    };
    // "bin" is decided by the flag rather than the table: the VBA project type when hasVbaProject
    // is true, otherwise the OLE object type.
    if (ext == "bin")
        return hasVbaProject ? "application/vnd.ms-office.vbaProject"
                             : "application/vnd.openxmlformats-officedocument.oleObject";
    for (const auto& [e, type] : types) {
        if (ext == e)
            return std::string(type);
    }
    return "application/octet-stream";
}

// Replaces the characters that would end or break a double-quoted attribute value, since part
// names and extensions are placed inside such attributes.
std::string escapeXml(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c; break;
        }
    }
    return out;
}

// Returns the text after the last dot of the final path segment, passed through toLowerAscii. It
// is empty when there is no dot, when the last dot sits in a directory name, or when the name ends
// in a dot. E.g. "word/media/image1.PNG" gives "png", while "xl/a.d/file" gives empty.
std::string partExtension(const std::string& name)
{
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == name.size())
        return {};
    return toLowerAscii(name.substr(dot + 1));
}

// Part names in [Content_Types].xml begin with a slash, while zip entry names do not, hence the
// added "/". The name is escaped; the type is inserted as given.
std::string override(const std::string& name, const std::string& type)
{
    return "<Override PartName=\"/" + escapeXml(name) + "\" ContentType=\"" + type + "\"/>";
}

// Root relationships: a single rId1 of the officeDocument type pointing at the family's main part,
// e.g. word/document.xml for docx.
std::string packageRelationships(const std::string& key)
{
    return std::string(kXmlDecl) + "<Relationships xmlns=\"" + kPackageRelsNs + "\"><Relationship Id=\"rId1\" Type=\"" +
           kOfficeDocumentRel + "\" Target=\"" + corePart(key) + "\"/></Relationships>";
}

// A relationships file with one rId1 to the given target. It is used as the fallback when
// relationships cannot be rebuilt. The target is relative to the owning part's folder, e.g.
// worksheets/sheet1.xml from xl/.
std::string partRelationships(const char* type, const char* target)
{
    return std::string(kXmlDecl) + "<Relationships xmlns=\"" + kPackageRelsNs + "\"><Relationship Id=\"rId1\" Type=\"" +
           type + "\" Target=\"" + target + "\"/></Relationships>";
}

} // namespace

// Compares names exactly and case-sensitively, scanning every entry.
bool hasZipEntry(const std::vector<ZipEntry>& entries, const std::string& name)
{
    return std::any_of(entries.begin(), entries.end(), [&](const ZipEntry& e) { return e.name == name; });
}

// The payload holds the text bytes unchanged, so the compressed and uncompressed sizes are equal
// and the CRC is taken over that same payload.
ZipEntry makeStoredZipEntry(const std::string& name, const std::string& text)
{
    ZipEntry entry;
    entry.name = name;
    entry.payload.assign(text.begin(), text.end());
    entry.compressedSize = entry.uncompressedSize = entry.payload.size();
    entry.crc32 = zipCrc32(entry.payload.data(), entry.payload.size());
    return entry;
}

// Names the core parts per family: the main part, plus the first sheet or slide for xlsx and pptx.
// An unrecognised format gives an empty list.
std::vector<std::string> ooxmlCorePartNames(const std::string& format)
{
    const std::string key = familyKey(format);
    if (key == "docx")
        return {"word/document.xml"};
    if (key == "xlsx")
        return {"xl/workbook.xml", "xl/worksheets/sheet1.xml"};
    if (key == "pptx")
        return {"ppt/presentation.xml", "ppt/slides/slide1.xml"};
    return {};
}

// The main part always gets an Override with the format's main content type, whether or not
// partNames contains it.
std::string buildContentTypes(const std::vector<std::string>& partNames, const std::string& format)
{
    const std::string core = corePart(familyKey(format));
    const bool hasVba = std::any_of(partNames.begin(), partNames.end(), [](const std::string& name) {
        return name.size() >= 15 && name.compare(name.size() - 15, 15, "vbaProject.bin") == 0;
    });
    // The rels and xml Defaults are written first and seeded into typedExtensions, so later parts
    // with those extensions add nothing. A .xml part that knownPartType does not know is thereby
    // typed application/xml.
    std::string defaults = "<Default Extension=\"rels\" ContentType=\"" + defaultType("rels", false) +
                           "\"/><Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    std::set<std::string> typedExtensions{"rels", "xml"};
    std::string overrides = override(core, mainContentType(format));
    for (const auto& name : partNames) {
        // Skips directory entries, the content-types file itself and the main part, which already
        // has its Override.
        if (name.empty() || name.back() == '/' || name == "[Content_Types].xml" || name == core)
            continue;
        const std::string known = knownPartType(name);
        const std::string ext = partExtension(name);
        // Known parts get an Override. A name with no extension cannot be covered by a Default, so
        // it gets an octet-stream Override. Any other extension gets one Default the first time it
        // is seen, e.g. two .png images yield a single png Default.
        if (!known.empty())
            overrides += override(name, known);
        else if (ext.empty())
            overrides += override(name, "application/octet-stream");
        else if (typedExtensions.insert(ext).second)
            defaults += "<Default Extension=\"" + escapeXml(ext) + "\" ContentType=\"" + defaultType(ext, hasVba) + "\"/>";
    }
    // All Default elements come before all Override elements inside Types.
    return std::string(kXmlDecl) + "<Types xmlns=\"" + kContentTypesNs + "\">" + defaults + overrides + "</Types>";
}

void restoreOoxmlParts(std::vector<ZipEntry>& entries, const std::string& format, RepairResult& report)
{
    const std::string key = familyKey(format);
    // Formats outside the three families leave both entries and report untouched.
    if (key.empty())
        return;
    // Parts are queued rather than appended at once. Every missing check and relationship rebuild
    // below therefore sees only the entries actually present, plus the erase done for the
    // spreadsheet case.
    struct Restored {
        std::string name;
        std::string text;
        const char* action;
        const char* description;
    };
    std::vector<Restored> parts;
    const auto missing = [&](const std::string& name) { return !hasZipEntry(entries, name); };
    // Queues a part only when no entry of that name exists. The check is against entries, not the
    // queue.
    auto add = [&](std::string name, std::string text, const char* action, const char* description) {
        if (!hasZipEntry(entries, name))
            parts.push_back(Restored{std::move(name), std::move(text), action, description});
    };
    add("_rels/.rels", packageRelationships(key), "restore-relationships", "restored minimal OOXML package relationships");
    if (key == "docx") {
        add("word/document.xml",
            std::string(kXmlDecl) + "<w:document xmlns:w=\"" + kWordNs +
                "\"><w:body><w:p><w:r><w:t>Recovered Word document shell</w:t></w:r></w:p></w:body></w:document>",
            "restore-word-root", "restored minimal Word document body");
        // Relationships are rebuilt only when absent, and this family has no fallback: if
        // rebuiltRelationships yields nothing, no relationships part is queued.
        if (const auto rebuilt = missing("word/_rels/document.xml.rels") ? rebuiltRelationships(entries, "word/document.xml") : std::nullopt)
            add("word/_rels/document.xml.rels", *rebuilt, "restore-word-relationships",
                "rebuilt Word document relationships to the parts it uses");
    } else if (key == "xlsx") {
        // A lost workbook gives the sheets that remain a home, each under its number.
        const std::optional<StandIn> standIn = missing("xl/workbook.xml") ? standInWorkbook(entries) : std::nullopt;
        // The workbook text from standInWorkbook, when one was made, replaces the minimal workbook
        // below. It is also handed to rebuiltRelationships, because it is not yet in entries.
        const std::optional<std::string> workbook = standIn ? std::optional<std::string>(standIn->text) : std::nullopt;
        // Links that name none of the sheets that remain are made again for the ones that do.
        if (standIn && !standIn->linksKept)
            std::erase_if(entries, [](const ZipEntry& e) { return e.name == "xl/_rels/workbook.xml.rels"; });
        // When xl/workbook.xml already exists, add does nothing, whichever text is offered.
        add("xl/workbook.xml",
            workbook ? *workbook
                     : std::string(kXmlDecl) + "<workbook xmlns=\"" + kSheetNs + "\" xmlns:r=\"" + kRelationshipsNs +
                           "\"><sheets><sheet name=\"Recovered\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>",
            "restore-excel-workbook", "restored minimal Excel workbook");
        // The erase above must come first: it makes the relationships count as missing, so they
        // are rebuilt against the new workbook. If they exist, the else branch runs but add skips
        // it. If rebuilding yields nothing, a single rId1 to worksheets/sheet1.xml is written,
        // matching the r:id in the minimal workbook.
        if (const auto rebuilt = missing("xl/_rels/workbook.xml.rels")
                                     ? rebuiltRelationships(entries, "xl/workbook.xml", workbook)
                                     : std::nullopt)
            add("xl/_rels/workbook.xml.rels", *rebuilt, "restore-excel-relationships",
                "rebuilt Excel workbook relationships from the ids the workbook uses");
        else
            add("xl/_rels/workbook.xml.rels", partRelationships(kWorksheetRel, "worksheets/sheet1.xml"),
                "restore-excel-relationships", "restored minimal Excel workbook relationships");
        // An empty first sheet stands in only where a workbook of the user's links it, or where no
        // sheet is left at all: beside the user's other sheets it would be made up.
        if (!standIn)
            add("xl/worksheets/sheet1.xml",
                std::string(kXmlDecl) + "<worksheet xmlns=\"" + kSheetNs + "\"><sheetData/></worksheet>",
                "restore-excel-sheet", "restored minimal Excel worksheet");
    } else {
        // notesSz and the group-shape properties are required by the PresentationML schema.
        add("ppt/presentation.xml",
            std::string(kXmlDecl) + "<p:presentation xmlns:p=\"" + kPresentationNs + "\" xmlns:r=\"" + kRelationshipsNs +
                "\"><p:sldIdLst><p:sldId id=\"256\" r:id=\"rId1\"/></p:sldIdLst>"
                "<p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>",
            "restore-ppt-presentation", "restored minimal PowerPoint presentation");
        // Follows the same pattern as the workbook: rebuild when absent, otherwise a single rId1
        // to slides/slide1.xml, which is the r:id the minimal presentation's sldId uses.
        if (const auto rebuilt = missing("ppt/_rels/presentation.xml.rels") ? rebuiltRelationships(entries, "ppt/presentation.xml") : std::nullopt)
            add("ppt/_rels/presentation.xml.rels", *rebuilt, "restore-ppt-relationships",
                "rebuilt PowerPoint relationships from the ids the presentation uses");
        else
            add("ppt/_rels/presentation.xml.rels", partRelationships(kSlideRel, "slides/slide1.xml"),
                "restore-ppt-relationships", "restored minimal PowerPoint relationships");
        // Queued whenever slide1.xml is absent, even when other slides remain.
        add("ppt/slides/slide1.xml",
            std::string(kXmlDecl) + "<p:sld xmlns:p=\"" + kPresentationNs + "\" xmlns:a=\"" + kDrawingNs +
                "\"><p:cSld><p:spTree><p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
                "</p:nvGrpSpPr><p:grpSpPr/></p:spTree></p:cSld></p:sld>",
            "restore-ppt-slide", "restored minimal PowerPoint slide");
    }

    // Built only when the package has none; an existing content-types part is left as it is.
    if (!hasZipEntry(entries, "[Content_Types].xml")) {
        // Typed from every part the package will hold, restored ones included: a part without a
        // content type makes the whole package unreadable to Office.
        std::vector<std::string> names;
        // Queued part names are added because they are not in entries yet.
        names.reserve(entries.size() + parts.size());
        for (const auto& e : entries)
            names.push_back(e.name);
        for (const auto& part : parts)
            names.push_back(part.name);
        // Appended before the restored parts, so it comes ahead of them in the entry list.
        entries.push_back(makeStoredZipEntry("[Content_Types].xml", buildContentTypes(names, format)));
        report.addAction("restore-content-types", "restored minimal OOXML [Content_Types].xml", 1);
    }
    // Each queued part becomes an uncompressed entry and one report action carrying its own action
    // name and description.
    for (auto& part : parts) {
        entries.push_back(makeStoredZipEntry(part.name, part.text));
        report.addAction(part.action, part.description, 1);
    }
    // A link to a part that was lost (left out as damaged, or never found) makes office suites
    // refuse the whole package.
    removeDanglingLinks(entries, report);
}

} // namespace data_repair
