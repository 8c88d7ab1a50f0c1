/*
 * Builds the analysis result for a PDF from one scan of the file. scanPdf collects the object
 * headers and the offset of the first "/ObjStm". analyzePdf then checks, in this order, the
 * header, the last "%%EOF", the "startxref" keyword with its cross-reference table, and the object
 * streams, adding a finding for each fault. It sets a failure status when no objects were found.
 * analyzePdfDocument runs both steps for callers outside the pdf namespace.
 */
#include "document/pdf_analysis.h"

#include "document/document_formats.h"
#include "document/pdf_filters.h"

namespace data_repair::pdf {

bool undecodableObjectStreams(ByteView b, const std::vector<PdfObjectHeader>& headers)
{
    // A fresh budget for this one check, sized from the whole file. The result is true when at
    // least one object stream did not decode within it.
    uint64_t budget = decodeBudget(b.size());
    return indexObjectStreams(b, headers, b.size(), budget).undecodable > 0;
}

uint64_t pdfEndAfterMarker(ByteView b, uint64_t eof)
{
    // 5 is the length of "%%EOF". A CR, an LF, or CR then LF right after it belongs to the marker.
    // For example, a marker at 100 followed by "\r\n" gives an end of 107.
    uint64_t end = eof + 5;
    if (end < b.size() && b[end] == '\r')
        ++end;
    if (end < b.size() && b[end] == '\n')
        ++end;
    return end;
}

PdfScan scanPdf(ByteView b)
{
    PdfScan scan;
    scan.headers = scanPdfObjectHeaders(b);
    scan.objectStream = findBytes(b, "/ObjStm", 0);
    return scan;
}

RepairResult analyzePdf(const RepairRequest& request, ByteView bytes, const PdfScan& scan)
{
    RepairResult result = baseDocumentResult(request, bytes);
    result.format = "pdf";
    result.kind = Document;
    const auto& headers = scan.headers;
    const uint64_t m = headers.size();

    // Searched from the start, so the first header wins, and its offset is the number of bytes in
    // front of it.
    const uint64_t header = findBytes(bytes, "%PDF-", 0);
    if (header == npos) {
        // With no header, failure follows only when there are no objects either. When objects
        // exist, the analysis goes on and the missing header stays one finding among others.
        result.addFinding(HeaderMissing, Error, "PDF header was not found", 0, 0, m > 0, m > 0 ? 0.82 : 0.98);
        if (m == 0) {
            result.setStatus(RepairStatus::failure(kDocUnsupported, "PDF header and recoverable objects were not found"));
            return result;
        }
    } else {
        // The finding spans the bytes from offset 0 up to the header.
        if (header > 0)
            result.addFinding(HeaderMissing, Warning, "garbage bytes before PDF header", 0, header, true, 0.95);
        bool readable = false;
        const uint64_t length = headerVersionLength(bytes, header, readable);
        // The version is read just past the 5 bytes of "%PDF-".
        if (!readable)
            result.addFinding(HeaderDamaged, Warning, "PDF header version is unreadable", header + 5, length, true, 0.9);
    }
    // The last "%%EOF" is taken, since an updated file carries one per revision.
    if (const uint64_t eof = rfindBytes(bytes, "%%EOF"); eof == npos) {
        result.addFinding(TrailerMissing, Warning, "PDF EOF marker is missing", bytes.size(), 0, true, 0.9);
    } else if (const uint64_t end = pdfEndAfterMarker(bytes, eof); bytes.size() - eof > kPdfEofWindow) {
        // Readers look for the end marker in the last kilobyte only: beyond that they take the
        // file as broken and rebuild it themselves.
        result.addFinding(StructureInvalid, Warning, kTrailingBytesFinding, end, bytes.size() - end, true, 0.9);
    }
    // The keyword sits near the end: searched from there, a sound file costs no pass over its body.
    if (rfindBytes(bytes, "startxref") == npos) {
        // No "startxref" anywhere, so the finding carries no position.
        result.addFinding(IndexDamaged, Warning, "PDF cross-reference table is missing or damaged", 0, 0, true, 0.92);
    } else if (const uint64_t damage = xrefDamage(bytes, header, headers); damage != npos) {
        result.addFinding(IndexDamaged, Warning, "PDF cross-reference table is missing or damaged", damage, 0, true,
                          0.92);
    }
    // Having no objects is a failure even when the header is sound.
    if (m == 0) {
        result.addFinding(Truncated, Error, "no recoverable PDF objects were found", 0, 0, false, 0.95);
        result.setStatus(RepairStatus::failure(kDocPdfNoObjects, "no recoverable PDF objects"));
    } else if (scan.objectStream != npos && scan.xrefStream(bytes) == npos && undecodableObjectStreams(bytes, headers)) {
        result.addFinding(IndexDamaged, Warning,
                          "PDF object streams have no surviving cross-reference stream; objects inside them cannot be indexed",
                          0, 0, false, 0.7);
    }
    // A failure status pins the confidence at 0.1. Otherwise any finding at all lowers it from 1.0
    // to 0.78.
    if (!result.status.ok)
        result.confidence = 0.1;
    else
        result.confidence = result.findings.empty() ? 1.0 : 0.78;
    return result;
}

} // namespace data_repair::pdf

namespace data_repair {

using namespace pdf;

RepairResult analyzePdfDocument(const RepairRequest& request, ByteView bytes)
{
    return analyzePdf(request, bytes, scanPdf(bytes));
}

} // namespace data_repair
