// A PDF counts as repaired when Qt PDF (PDFium) loads it, finds at least one page and renders the
// first, and the content streams of every page decode: a file that only looks like a PDF at its
// ends (no catalog, no page tree) fails here, and so does one whose later page a decoder rejects.
// Qt PDF can be neither stopped nor bounded once it works, so what it would face is judged first:
// a page tree deeper, or a first page drawing more forms, than the limits is not verifiable.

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
        switch (assessment.cost) {
        case PdfRenderCost::TooCostly:
            return beyondLimits();
        case PdfRenderCost::Stopped:
            return structureFailed();
        case PdfRenderCost::DamagedContent: // failed below, once what the file holds is measured
        case PdfRenderCost::Bounded:
            break;
        }
        if (control.isCancelled() || file.overTime())
            return control.isCancelled() ? structureFailed() : beyondLimits();
        QPdfDocument document;
        const QPdfDocument::Error loaded = document.load(file.path);
        if (loaded != QPdfDocument::Error::None || document.pageCount() < 1)
            return structureFailed();
        if (control.isCancelled())
            return structureFailed();
        if (file.overTime())
            return beyondLimits();
        // What the document holds is measured even when its first page or a page's content fails
        // below: a damaged input is still compared with its result.
        const ContentMeasure figures = measure(document, file, control);
        const auto judged = [&figures](CheckVerdict verdict) {
            verdict.measure = figures;
            return verdict;
        };
        if (assessment.cost == PdfRenderCost::DamagedContent)
            return judged({false, uiTr("PDF 第 %1 页的内容数据已损坏，无法解码").arg(assessment.damagedPage + 1)});
        const QSizeF points = document.pagePointSize(0);
        if (points.width() <= 0 || points.height() <= 0)
            return judged(structureFailed());
        const QSize size = points.scaled(kRenderEdge, kRenderEdge, Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
        const QImage page = document.render(0, size);
        control.report(file.size, file.size);
        return judged(page.isNull() ? structureFailed() : structurePassed());
    }

private:
    // The pages that open (a size PDFium can lay out) and the words and characters of their text;
    // the text stays unknown when the check's time runs out before the last page.
    static ContentMeasure measure(QPdfDocument& document, const OutputFile& file, const ValidationControl& control)
    {
        ContentMeasure figures;
        qint64 pages = 0, words = 0, characters = 0;
        bool whole = true;
        for (int i = 0; i < document.pageCount(); ++i) {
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
