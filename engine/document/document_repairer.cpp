/*
 * Picks one of five document handlers (text, PDF, RTF, OLE, ZIP) for a request and runs its
 * analyze or repair function. Routing walks an ordered rule list over the lower-cased input
 * extension and byte signatures, and the first rule that holds names the format. When no rule
 * holds, a failure result with kDocUnsupported is returned. Both entry points run through runEntry
 * with one shared preamble and then hand the chosen handler the bytes that onUserFile passes on,
 * using the format's own end finder.
 */
#include "document/document_repairer.h"

#include <array>

#include "core/result_start.h"
#include "data_repair/detection.h"
#include "data_repair/dispatch_preamble.h"
#include "data_repair/file_access.h"
#include "data_repair/format_rules.h"
#include "data_repair/output_writer.h"
#include "document/document_formats.h"

namespace data_repair {

namespace {

using namespace extensions;

// Only a ZIP local header at offset 0 counts as the start; findZipLocalHeader finds the first one
// anywhere, or npos when there is none.
bool startsWithZipLocalHeader(ByteView bytes) { return matchesAt(bytes, 0, "PK\x03\x04"); }
uint64_t findZipLocalHeader(ByteView bytes) { return findBytes(bytes, "PK\x03\x04", 0); }

constexpr std::array<ExtensionList, 1> kTextNames{kText};
constexpr std::array<ExtensionList, 1> kPdfNames{kPdf};
constexpr std::array<ExtensionList, 1> kRtfNames{kRtf};
constexpr std::array<ExtensionList, 1> kOleNames{kOfficeBinary};
// ZIP takes both the Office Open XML extensions and the plain ZIP ones.
constexpr std::array<ExtensionList, 2> kZipNames{kOfficeOpenXml, extensions::kZip};

// Text has no start or locate test, so only its extension can route a file to it. PDF has no
// locate test, so only a signature at the start or its extension selects it.
constexpr std::array<DocumentFormat, 5> kFormats{{
    {"text", kTextNames, nullptr, nullptr, analyzeTextDocument, repairTextDocument, nullptr},
    {"pdf", kPdfNames, hasPdfSignature, nullptr, analyzePdfDocument, repairPdfDocument, pdfUserFileEnd},
    {"rtf", kRtfNames, hasRtfSignature, findRtfHeader, analyzeRtfDocument, repairRtfDocument, rtfUserFileEnd},
    {"ole", kOleNames, hasOleSignature, findOleSignature, analyzeOleDocument, repairOleDocument, oleUserFileEnd},
    {"zip", kZipNames, startsWithZipLocalHeader, findZipLocalHeader, analyzeZipDocument, repairZipDocument,
     zipUserFileEnd},
}};
// These pointers index kFormats by position; reordering the table without updating them would
// route files to the wrong handlers.
constexpr const DocumentFormat* kTextFormat = &kFormats[0];
constexpr const DocumentFormat* kPdfFormat = &kFormats[1];
constexpr const DocumentFormat* kRtfFormat = &kFormats[2];
constexpr const DocumentFormat* kOleFormat = &kFormats[3];
constexpr const DocumentFormat* kZipFormat = &kFormats[4];

// The first rule that holds wins. A container that starts the file owns everything inside it:
// an embedded RTF object or a stored OLE object later in a .doc or .docx must not take the
// whole file over.
constexpr std::array<FormatRule<DocumentFormat>, 9> kRules{{
    {Clue::Extension, kTextFormat},
    {Clue::Start, kPdfFormat},
    {Clue::Extension, kPdfFormat},
    {Clue::Start, kOleFormat},
    {Clue::Start, kZipFormat},
    {Clue::AnywhereOrExtension, kRtfFormat},
    {Clue::AnywhereAndExtension, kOleFormat},
    {Clue::AnywhereOrExtension, kZipFormat},
    {Clue::AnywhereOrExtension, kOleFormat},
}};

// Returns nullptr when no rule in kRules holds. A .docx that opens with a ZIP local header and
// contains "{\rtf" reaches the ZIP start rule before RTF's anywhere rule.
const DocumentFormat* route(const RepairRequest& request, ByteView bytes)
{
    const std::string ext = lowerExtension(pathFromUtf8(request.input.path));
    return firstMatch<DocumentFormat>(kRules, ext, bytes).format;
}

// Starts from the normal base result, so format, kind and size are still reported. A single error
// finding with full confidence explains the failure.
RepairResult unsupportedResult(const RepairRequest& request, ByteView bytes)
{
    RepairResult result = baseDocumentResult(request, bytes);
    result.setStatus(RepairStatus::failure(kDocUnsupported, "unsupported document format"));
    result.addFinding(UnsupportedFormat, Error,
                      "supported document repair formats are PDF, RTF, Word, Excel and PowerPoint documents", 0, 0,
                      false, 1.0);
    return result;
}

} // namespace

std::span<const DocumentFormat> documentFormats() { return kFormats; }

bool isTextDocumentExtension(const std::string& ext) { return isListed(kText, ext); }
bool isOfficeBinaryExtension(const std::string& ext) { return isListed(kOfficeBinary, ext); }
bool isOfficeOpenXmlExtension(const std::string& ext) { return isListed(kOfficeOpenXml, ext); }
bool isWordExtension(const std::string& ext) { return isListed(kWord, ext); }
bool isExcelExtension(const std::string& ext) { return isListed(kExcel, ext); }
bool isPowerPointExtension(const std::string& ext) { return isListed(kPowerPoint, ext); }

uint64_t findOleSignature(ByteView bytes) { return findBytes(bytes, oleSignature(), 0); }
uint64_t findRtfHeader(ByteView bytes) { return findBytes(bytes, "{\\rtf", 0); }
bool containsZipLocalHeader(ByteView bytes) { return findZipLocalHeader(bytes) != npos; }

RepairResult baseDocumentResult(const RepairRequest& request, ByteView bytes)
{
    // beginResult fills in the detected format; only the "zip" format changes the kind.
    RepairResult result = beginResult(request, Document, bytes);
    if (result.format == "zip")
        result.kind = Archive;
    return result;
}

bool writeDocumentPreview(const RepairRequest& request, ByteView bytes, const std::string& extension,
                          const std::string& kind, RepairResult& result)
{
    // Shared by the handlers; the "_preview" suffix produces "<stem>_preview.<ext>".
    return writeExtraArtifact(result, request, bytes, extension, kind, "_preview");
}

// Shared by analyze and repair, so both build their early results through baseDocumentResult.
constexpr EntryPreamble kPreamble{Document, baseDocumentResult};

RepairResult DocumentRepairer::analyze(const RepairRequest& request, IProgress* progress) const
{
    return runEntry(request, progress, kPreamble, false, [&](ByteView bytes) {
        const DocumentFormat* format = route(request, bytes);
        if (format == nullptr)
            return unsupportedResult(request, bytes);
        // Analyze differs from repair only in the false flag given to runEntry and onUserFile and
        // in calling format->analyze.
        return onUserFile(bytes, format->end, false, [&](ByteView own) { return format->analyze(request, own); });
    });
}

RepairResult DocumentRepairer::repair(const RepairRequest& request, IProgress* progress) const
{
    return runEntry(request, progress, kPreamble, true, [&](ByteView bytes) {
        const DocumentFormat* format = route(request, bytes);
        if (format == nullptr)
            return unsupportedResult(request, bytes);
        // Repair routes the same way as analyze, so both entry points always pick the same handler
        // for the same input.
        return onUserFile(bytes, format->end, true, [&](ByteView own) { return format->repair(request, own); });
    });
}

} // namespace data_repair
