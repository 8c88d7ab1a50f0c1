#pragma once

// The PDF preview's pages, drawn by the check's own process (app/output_check_process.h) under the
// same limits as the check: the program learns a document's page count and page sizes from one run
// of it and receives each page as pixels from another, on demand as the user pages through. Qt PDF
// never runs inside the program; a page whose run fails or runs into a limit stays empty.

#include <QByteArray>
#include <QObject>
#include <QQmlParserStatus>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <QVector>
#include <QtQml/qqmlregistration.h>

#include <atomic>
#include <memory>

namespace olm::repair {

// The check process's side: the page list, and one page as pixels (its width, height and rows of
// premultiplied ARGB32). False when the document does not load or the page does not render.
bool describePdfPages(const QString& path, QByteArray& answer);
bool renderPdfPage(const QString& path, int page, QSize size, QByteArray& answer);

// The largest side, in pixels, a page is drawn at.
inline constexpr int kMaxPdfPagePixels = 8192;

// A PDF document for the preview: its page count and page sizes, and the image source of each page.
class PdfPreviewDocument : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY statusChanged)

public:
    enum Status { Null, Loading, Ready, Error };
    Q_ENUM(Status)

    explicit PdfPreviewDocument(QObject* parent = nullptr);
    ~PdfPreviewDocument() override;

    QUrl source() const { return source_; }
    void setSource(const QUrl& source);
    Status status() const { return status_; }
    int pageCount() const { return count_; }

    // In points; empty for a page that is not there.
    Q_INVOKABLE QSizeF pagePointSize(int page) const;
    // The image source that draws `page` (at the Image's source size); empty while not ready.
    Q_INVOKABLE QUrl pageSource(int page) const;

    void classBegin() override {}
    void componentComplete() override;

signals:
    void sourceChanged();
    void statusChanged();

private:
    void registerProvider();
    void load();

    QUrl source_;
    Status status_ = Null;
    QVector<QSizeF> pages_; // the sizes of the first pages; later ones take the last of them
    int count_ = 0;
    std::shared_ptr<std::atomic<bool>> stop_;
    quint64 generation_ = 0;
};

} // namespace olm::repair
