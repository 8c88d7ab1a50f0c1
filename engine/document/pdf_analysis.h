#pragma once

// What a PDF's analysis finds: the header and its version, the end marker and bytes behind it,
// whether the index reached from the last "startxref" leads to every object, and objects no
// surviving index can reach. The repair starts from the same scan and findings.

#include <cstdint>
#include <vector>

#include "data_repair/byte_buffer.h"
#include "data_repair/pdf_objects.h"
#include "data_repair/repair_interfaces.h"
#include "document/pdf_xref_reader.h"

namespace data_repair::pdf {

// Object streams that do not decode here: without a cross-reference stream, what they hold
// cannot be indexed.
bool undecodableObjectStreams(ByteView b, const std::vector<PdfObjectHeader>& headers);

// What the analysis and the repair both look for in the whole file, found once for both.
struct PdfScan {
    std::vector<PdfObjectHeader> headers;
    uint64_t objectStream = npos; // the first "/ObjStm"
    // The last cross-reference stream object, looked for once when first asked.
    uint64_t xrefStream(ByteView b) const
    {
        if (!xrefStreamKnown_) {
            xrefStream_ = lastXrefStreamObject(b, headers);
            xrefStreamKnown_ = true;
        }
        return xrefStream_;
    }

private:
    mutable uint64_t xrefStream_ = npos;
    mutable bool xrefStreamKnown_ = false;
};

// Readers search the end marker in the last 1024 bytes of the file.
inline constexpr uint64_t kPdfEofWindow = 1024;

inline constexpr const char* kTrailingBytesFinding = "trailing bytes after PDF EOF marker";

// Where the file ends behind the "%%EOF" at `eof`: after the marker and its end of line.
uint64_t pdfEndAfterMarker(ByteView b, uint64_t eof);

// The object headers and the first "/ObjStm" of the file.
PdfScan scanPdf(ByteView b);

// The analysis of a PDF from its scan: the findings the repair starts from.
RepairResult analyzePdf(const RepairRequest& request, ByteView bytes, const PdfScan& scan);

} // namespace data_repair::pdf
