// A PDF counts as repaired when Qt PDF (PDFium) loads it, finds at least one page and renders the
// first, and the content streams of every page decode: a file that only looks like a PDF at its
// ends (no catalog, no page tree) fails here, and so does one whose later page a decoder rejects.
// Qt PDF can be neither stopped nor bounded once it works, so what it would face is judged first:
// a page tree deeper, or a first page drawing more forms, than the limits is not verifiable, and a
// document that names more content or has more pages than its size accounts for is judged on the
// pages within those bounds and said to be too large to check in full.

#define KORVEX_TR_CONTEXT "olm::repair::OutputValidationService"
#include "app/output_check_tr.h"

#include "app/output_checker.h"
#include "app/pdf_render_cost.h"

#include "data_repair/detection.h"

#include <QImage>
#include <QPdfDocument>
#include <QPdfSelection>
#include <QSizeF>

namespace olm::repair {

namespace {

constexpr int kRenderEdge = 256; // the first page is rendered this wide (or high) at most

class PdfOutputChecker final : public OutputChecker {
public:
    bool claimsSuffix(const QString& suffix) const override { return suffix == u"pdf"; }

    bool claimsContent(const QByteArray& head) const override
    {
        return data_repair::hasPdfSignature(data_repair::ByteBuffer(head.begin(), head.end()));
    }

    CheckVerdict check(const OutputFile& file, const ValidationControl& control) const override
    {
        if (!data_repair::hasPdfSignature(data_repair::ByteBuffer(file.head.begin(), file.head.end())))
            return structureFailed();
        const PdfRenderAssessment assessment = assessPdfRenderCost(file.path, file.size, control);
        const auto withWork = [&assessment](CheckVerdict verdict) {
            verdict.work = assessment.work;
            return verdict;
        };
        switch (assessment.cost) {
        case PdfRenderCost::TooCostly:
            return withWork(beyondLimits());
        case PdfRenderCost::Stopped:
            return structureFailed();
        case PdfRenderCost::DamagedContent: // failed below, once what the file holds is measured
        case PdfRenderCost::Bounded:
            break;
        }
        if (control.isCancelled() || file.overTime())
            return control.isCancelled() ? structureFailed() : withWork(beyondLimits());
        QPdfDocument document;
        const QPdfDocument::Error loaded = document.load(file.path);
        if (loaded != QPdfDocument::Error::None || document.pageCount() < 1)
            return withWork(structureFailed());
        if (control.isCancelled())
            return structureFailed();
        if (file.overTime())
            return withWork(beyondLimits());
        // The renderer reads the pages whose content the walk judged within the bounds; pages the
        // walk did not find (no page tree it could follow) only up to the page bound.
        const qint64 pages = document.pageCount();
        const qint64 pageBound = pdfPageBudget(file.size);
        const bool walkedWhole = assessment.pageCount > 0 && assessment.coveredPages >= assessment.pageCount;
        const qint64 covered = assessment.pageCount == 0 ? std::min(pages, pageBound)
                             : walkedWhole              ? std::min(pages, std::max(assessment.coveredPages, pageBound))
                                                        : std::min(pages, assessment.coveredPages);
        const bool inFull = covered >= pages && (assessment.pageCount == 0 || walkedWhole);
        // What the document holds is measured even when its first page or a page's content fails
        // below: a damaged input is still compared with its result. A document judged in part has
        // no figures (the result's bounds differ from the input's).
        const ContentMeasure figures = inFull ? measure(document, file, control, covered) : ContentMeasure();
        const auto judged = [&](CheckVerdict verdict) {
            verdict.measure = figures;
            verdict.work = assessment.work;
            verdict.work.pagesDecoded = covered;
            return verdict;
        };
        if (assessment.cost == PdfRenderCost::DamagedContent)
            return judged({false, uiTr("PDF 第 %1 页的内容数据已损坏，无法解码").arg(assessment.damagedPage + 1)});
        // The first page alone names more content than the bounds let the renderer draw.
        const bool firstPageTooLarge = assessment.pageCount > 0
            && (assessment.coveredPages < 1 || assessment.firstPageBytes > pdfRenderBudget(file.size));
        if (covered < 1 || firstPageTooLarge)
            return judged(tooLargeToCheckInFull());
        const QSizeF points = document.pagePointSize(0);
        if (points.width() <= 0 || points.height() <= 0)
            return judged(structureFailed());
        const QSize size = points.scaled(kRenderEdge, kRenderEdge, Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
        const QImage page = document.render(0, size);
        control.report(file.size, file.size);
        if (page.isNull())
            return judged(structureFailed());
        return judged(inFull ? structurePassed() : tooLargeToCheckInFull());
    }

private:
    // The pages that open (a size PDFium can lay out) and the words and characters of their text,
    // over the first `count` pages; the text stays unknown when the check's time runs out before
    // the last page.
    static ContentMeasure measure(QPdfDocument& document, const OutputFile& file, const ValidationControl& control, qint64 count)
    {
        ContentMeasure figures;
        qint64 pages = 0, words = 0, characters = 0;
        bool whole = true;
        for (int i = 0; i < int(count); ++i) {
            if (control.isCancelled() || file.overTime()) {
                whole = false;
                break;
            }
            const QSizeF points = document.pagePointSize(i);
            if (points.width() <= 0 || points.height() <= 0)
                continue;
            ++pages;
            const QString text = document.getAllText(i).text();
            bool inWord = false;
            for (const QChar c : text) {
                const bool space = c.isSpace() || c.unicode() == 0 || c == QChar::ReplacementCharacter;
                if (!space)
                    ++characters;
                if (!space && !inWord)
                    ++words;
                inWord = !space;
            }
        }
        if (!whole)
            return figures;
        figures.set(ContentFigure::Pages, pages);
        figures.set(ContentFigure::Words, words);
        figures.set(ContentFigure::Characters, characters);
        return figures;
    }
};

} // namespace

std::unique_ptr<OutputChecker> makePdfOutputChecker() { return std::make_unique<PdfOutputChecker>(); }

} // namespace olm::repair
