#pragma once

// What rendering the first page of a PDF would cost, judged from its objects before Qt PDF loads it:
// the depth of the page tree (a renderer walks it recursively) and the number of form drawings the
// first page expands to (a form may draw another form many times, and so on down a chain, which
// doubles the work with every level). Qt PDF can be neither bounded nor stopped once it renders.
// The same walk decodes the content streams of every page, not only the one rendered: a page whose
// content a decoder rejects fails the check (within bounds on the pages and bytes decoded).

#include "app/output_validation_service.h"

#include <QString>

namespace olm::repair {

enum class PdfRenderCost {
    Bounded,        // within the limits, or nothing found that says otherwise
    TooCostly,      // deeper, or more drawings, than a check renders
    Stopped,        // a stop was asked
    DamagedContent, // a page's content stream does not decode
};

// What the walk found; `damagedPage` (from 0) is the page whose content does not decode.
struct PdfRenderAssessment {
    PdfRenderCost cost = PdfRenderCost::Bounded;
    int damagedPage = -1;
};

inline constexpr int kMaxPageTreeDepth = 128;
inline constexpr qint64 kMaxFormDrawings = 65536;

// Pages whose content streams are decoded, and the bytes they may decode to in all: the pages
// beyond either are left to the renderer.
inline constexpr int kMaxContentPages = 65536;
inline constexpr qint64 kMaxContentBytes = qint64(256) << 20;

PdfRenderAssessment assessPdfRenderCost(const QString& path, qint64 size, const ValidationControl& control);

} // namespace olm::repair
