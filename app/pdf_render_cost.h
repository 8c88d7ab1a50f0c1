#pragma once

// What rendering the first page of a PDF would cost, judged from its objects before Qt PDF loads it:
// the depth of the page tree (a renderer walks it recursively) and the number of form drawings the
// first page expands to (a form may draw another form many times, and so on down a chain, which
// doubles the work with every level). Qt PDF can be neither bounded nor stopped once it renders.
// The same walk decodes the content streams of every page, not only the one rendered: a page whose
// content a decoder rejects fails the check. What it decodes, and what it lets the renderer face,
// follows the file's size: a stream is decoded once however often pages name it, but a reader
// meets it each time, so the pages judged end where the content they name (counted each time) or
// their number passes the bound on the file's size.

#include "app/output_validation_service.h"

#include <QString>

#include <algorithm>

namespace olm::repair {

enum class PdfRenderCost {
    Bounded,        // within the limits, or nothing found that says otherwise
    TooCostly,      // deeper, or more drawings, than a check renders
    Stopped,        // a stop was asked
    DamagedContent, // a page's content stream does not decode
};

// What the walk found; `damagedPage` (from 0) is the page whose content does not decode. The page
// tree's leaves are counted whole (`pageCount`, 0 when no page tree was found); `coveredPages` are
// the first pages whose content lies within the bounds, and only these are judged; the first page
// is drawn only when its content is within pdfRenderBudget.
struct PdfRenderAssessment {
    PdfRenderCost cost = PdfRenderCost::Bounded;
    int damagedPage = -1;
    qint64 pageCount = 0;
    qint64 coveredPages = 0;
    qint64 firstPageBytes = -1; // the content the first page names, each time, when it is covered
    CheckWork work;
};

inline constexpr int kMaxPageTreeDepth = 128;
inline constexpr qint64 kMaxFormDrawings = 65536;

// The content bytes (decoded, each time a page names them) and the pages a check judges: an
// allowance plus a share of the file's size. Content of real documents takes a few times their
// size; a page of a real document takes far more than a few hundred bytes.
inline constexpr qint64 kContentAllowance = qint64(8) << 20;
inline constexpr qint64 kContentBytesPerByte = 16;
inline constexpr qint64 kPageAllowance = 1024;
inline constexpr qint64 kBytesPerPage = 256;
inline qint64 pdfContentBudget(qint64 size) { return kContentAllowance + kContentBytesPerByte * std::max<qint64>(size, 0); }
inline qint64 pdfPageBudget(qint64 size) { return kPageAllowance + std::max<qint64>(size, 0) / kBytesPerPage; }
// The first page's content the renderer draws: the renderer takes about a microsecond a byte of
// dense drawing, and the check's CPU time grows by a second for every 256 KiB of the file.
inline constexpr qint64 kRenderAllowance = qint64(1) << 20;
inline constexpr qint64 kRenderBytesPerByte = 4;
inline qint64 pdfRenderBudget(qint64 size) { return kRenderAllowance + kRenderBytesPerByte * std::max<qint64>(size, 0); }

PdfRenderAssessment assessPdfRenderCost(const QString& path, qint64 size, const ValidationControl& control);

// The number of pages of the page tree, counted by the same walk without decoding any content;
// 0 when no page tree is found.
qint64 countPdfPages(const QString& path, qint64 size, const ValidationControl& control);

} // namespace olm::repair
