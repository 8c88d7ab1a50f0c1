/*
 * Runs the PDF preview's work in the separate check process and carries its results back into the
 * program. describePdfPages and renderPdfPage run in that process and write a little-endian page
 * list or rows of pixels; decodePageList and decodePage check and read those answers on the
 * program's side. PdfPreviewDocument::load asks for the page list on a two-thread pool and posts
 * the result back to the application's thread, where a generation number drops answers for an
 * earlier source. Each page image comes through the image provider it registers, and each
 * PageResponse starts one pdf-page run. Every run is cancelled by its owner's flag or by the
 * pool's ending flag.
 */
#include "app/output_pdf_pages.h"

#include "app/output_check_process.h"
#include "app/pdf_render_cost.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPdfDocument>
#include <QPointer>
#include <QQmlEngine>
#include <QtQml/qqml.h>
#include <QQuickAsyncImageProvider>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>
#include <QRunnable>
#include <QThreadPool>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace olm::repair {

namespace {

// Pages whose sizes are listed; a longer document's further pages take the last listed size.
constexpr int kMaxListedPages = 65536;
// The count must fit the int that decodePageList stores it in: describePdfPages clamps to this,
// and a larger count in an answer is refused.
constexpr quint32 kMaxCountedPages = 0x7fffffff;
// The edge used when no valid size is asked for: boundedSize gives a square of it, and
// renderPdfPage fits the page's shape inside it.
constexpr int kDefaultPageEdge = 1024;
// Copies of a drawn page's pixels a page-render run may hold at once.
constexpr qint64 kPageRenderCopies = 6;
// The largest page-list answer is the four-byte count plus two doubles (16 bytes) per listed page:
// 4 + 65536 * 16 = 1,048,580 bytes. load passes this as the run's answer bound.
constexpr qint64 kPageListBytes = 4 + qint64(kMaxListedPages) * 16;
// The same name registers the provider and starts every URL that pageSource builds.
const QString kProviderName = QStringLiteral("korvexpdfpage");

// The runs of the check process for previews: two at a time, never on the repair's pool. When the
// program ends they are stopped (their processes killed) before it waits for them.
class PreviewRuns final : public QObject {
public:
    // Parented to the application, so it is destroyed with it. The pool is capped at two threads.
    // Setting ending at aboutToQuit makes every control from previewControl report cancelled while
    // the pool still exists.
    explicit PreviewRuns(QObject* parent) : QObject(parent)
    {
        pool.setMaxThreadCount(2);
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] { ending = true; });
    }
    ~PreviewRuns() override
    {
        // Set before the wait, so runs still in the pool see themselves cancelled instead of the
        // wait lasting until each of them finishes.
        ending = true;
        pool.waitForDone();
    }

    QThreadPool pool;
    std::atomic<bool> ending{false};
};

PreviewRuns& previewRuns()
{
    // Made once, with thread-safe static initialisation, and never deleted except by its parent.
    // registerProvider makes the first call on the application's thread, so the parent is set from
    // that thread.
    static PreviewRuns* runs = new PreviewRuns(QCoreApplication::instance());
    return *runs;
}

// Stopped by its own flag or by the end of the program.
ValidationControl previewControl(const std::shared_ptr<std::atomic<bool>>& stop)
{
    ValidationControl control;
    PreviewRuns* runs = &previewRuns();
    // The lambda holds the flag by shared_ptr, so it stays valid after the response or document
    // that raised it is gone. The runs object lives as long as the application.
    control.cancelled = [stop, runs] { return stop->load() || runs->ending.load(); };
    return control;
}

// Writes the double's bits as eight little-endian bytes, so the layout does not depend on the
// machine's byte order; takeDouble reverses it.
void putDouble(QByteArray& out, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char bytes[8];
    qToLittleEndian<quint64>(bits, bytes);
    out.append(bytes, 8);
}

double takeDouble(const char* at)
{
    const quint64 bits = qFromLittleEndian<quint64>(at);
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The answer: the page count, then the sizes of the first pages (up to kMaxListedPages).
bool decodePageList(const QByteArray& answer, int& count, QVector<QSizeF>& pages)
{
    if (answer.size() < 4)
        return false;
    const quint32 counted = qFromLittleEndian<quint32>(answer.constData());
    // Only the first kMaxListedPages sizes are sent, so the length must follow exactly from the
    // count. A count of 3 needs 4 + 3 * 16 = 52 bytes; a count of 100000 needs 4 + 65536 * 16. Any
    // other length is refused.
    const quint32 listed = std::min(counted, quint32(kMaxListedPages));
    if (counted > kMaxCountedPages || answer.size() != 4 + qsizetype(listed) * 16)
        return false;
    count = int(counted);
    pages.clear();
    for (quint32 i = 0; i < listed; ++i) {
        const double width = takeDouble(answer.constData() + 4 + i * 16);
        const double height = takeDouble(answer.constData() + 12 + i * 16);
        if (!(width >= 0 && height >= 0 && width < 1e7 && height < 1e7)) // NaN fails too
            return false;
        pages.append(QSizeF(width, height));
    }
    return true;
}

QImage decodePage(const QByteArray& answer, QSize asked)
{
    if (answer.size() < 8)
        return {};
    const quint32 width = qFromLittleEndian<quint32>(answer.constData());
    const quint32 height = qFromLittleEndian<quint32>(answer.constData() + 4);
    // The image may not exceed the size asked for, and the answer must hold exactly four bytes per
    // pixel: 100 by 50 needs 8 + 100 * 50 * 4 = 20008 bytes. Both sides are bounded by that size,
    // so the product cannot overflow.
    if (width == 0 || height == 0 || width > quint32(asked.width()) || height > quint32(asked.height())
        || answer.size() != 8 + qsizetype(width) * height * 4)
        return {};
    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    // A null image here means its pixels could not be allocated.
    if (image.isNull())
        return {};
    for (quint32 row = 0; row < height; ++row)
        std::memcpy(image.scanLine(int(row)), answer.constData() + 8 + qsizetype(row) * width * 4, size_t(width) * 4);
    return image;
}

QSize boundedSize(QSize size)
{
    // An invalid or empty size (no source size given) becomes a kDefaultPageEdge square. Otherwise
    // each side is clamped into 1..kMaxPdfPagePixels, so 20000 by 600 becomes 8192 by 600. Both
    // processes bound the size this way, which keeps decodePage's check consistent with what
    // renderPdfPage draws.
    if (!size.isValid() || size.isEmpty())
        return {kDefaultPageEdge, kDefaultPageEdge};
    return size.boundedTo(QSize(kMaxPdfPagePixels, kMaxPdfPagePixels)).expandedTo(QSize(1, 1));
}

// One page, drawn by the check process on the preview pool.
class PageResponse final : public QQuickImageResponse {
public:
    PageResponse(const QString& path, int page, QSize size) : stop_(std::make_shared<std::atomic<bool>>(false))
    {
        // The control holds its own reference to the same flag, so cancel() reaches the run
        // through it.
        const auto stop = stop_;
        const ValidationControl control = previewControl(stop);
        previewRuns().pool.start([this, path, page, size, control] {
            const QSize bounded = boundedSize(size);
            // Four bytes per pixel: at 8192 by 8192 that is 268,435,456 bytes. The answer bound is
            // 8 bytes more, and the memory bound is six times the pixel bytes.
            const qint64 pixelBytes = qint64(bounded.width()) * bounded.height() * 4;
            // A large zoom needs room for the page's pixels several times over: the renderer's
            // bitmap, the image made of it, its conversion and the answer sent back.
            const CheckProcessRun run = runCheckProcess(
                {QStringLiteral("pdf-page"), path, QString::number(page), QString::number(bounded.width()),
                 QString::number(bounded.height())},
                QFileInfo(path).size(), 8 + pixelBytes, control, kPageRenderCopies * pixelBytes);
            // Any other end of the run, or an answer decodePage refuses, leaves image_ null, and
            // the error below is set.
            if (run.end == CheckProcessEnd::Answered)
                image_ = decodePage(run.answer, bounded);
            if (image_.isNull())
                error_ = QStringLiteral("the page could not be drawn");
            // The engine keeps the response until it hears this, even after a cancel.
            emit finished();
        });
    }

    QQuickTextureFactory* textureFactory() const override { return QQuickTextureFactory::textureFactoryForImage(image_); }
    QString errorString() const override { return error_; }
    // Only raises the flag; the run's control then reports cancelled, and the run still ends by
    // emitting finished.
    void cancel() override { stop_->store(true); }

private:
    std::shared_ptr<std::atomic<bool>> stop_;
    QImage image_;
    QString error_;
};

// Ids are "<page>/<path in base64url>".
class PageProvider final : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override
    {
        const qsizetype slash = id.indexOf(u'/');
        bool ok = false;
        // The page number is whatever comes before the first slash. A missing slash, or a number
        // that does not parse, gives an empty path or page -1 rather than a guess.
        const int page = id.left(slash).toInt(&ok);
        const QString path = QString::fromUtf8(QByteArray::fromBase64(id.mid(slash + 1).toLatin1(),
                                                                      QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        return new PageResponse(ok && slash > 0 ? path : QString(), ok ? page : -1, requestedSize);
    }
};

} // namespace

// --- The check process's side ---

bool describePdfPages(const QString& path, QByteArray& answer)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || document.pageCount() < 0)
        return false;
    // The count is the page tree's, walked without decoding (the renderer's own count may stop
    // short of a large tree); the renderer gives the sizes of the pages it has.
    const qint64 walked = countPdfPages(path, QFileInfo(path).size(), ValidationControl());
    // When the tree walk finds pages its count is used, otherwise the renderer's. Sizes exist only
    // for pages the renderer has: a page past its count gets QSizeF(), -1 by -1, which std::max
    // writes as 0 by 0. decodePageList accepts that.
    const quint32 count = quint32(std::min<qint64>(walked > 0 ? walked : document.pageCount(), kMaxCountedPages));
    const int listed = int(std::min(count, quint32(kMaxListedPages)));
    answer.resize(4);
    qToLittleEndian<quint32>(count, answer.data());
    for (int page = 0; page < listed; ++page) {
        const QSizeF points = page < document.pageCount() ? document.pagePointSize(page) : QSizeF();
        putDouble(answer, std::max(0.0, points.width()));
        putDouble(answer, std::max(0.0, points.height()));
    }
    return true;
}

bool renderPdfPage(const QString& path, int page, QSize size, QByteArray& answer)
{
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None || page < 0 || page >= document.pageCount())
        return false;
    if (!size.isValid() || size.isEmpty())
        size = document.pagePointSize(page).scaled(kDefaultPageEdge, kDefaultPageEdge, Qt::KeepAspectRatio).toSize();
    size = boundedSize(size);
    // Converted to the one format decodePage builds, so the rows can be sent as they are.
    const QImage image = document.render(page, size).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return false;
    answer.resize(8);
    qToLittleEndian<quint32>(quint32(image.width()), answer.data());
    qToLittleEndian<quint32>(quint32(image.height()), answer.data() + 4);
    // Reserved once, so appending the rows does not reallocate a large answer again and again.
    answer.reserve(8 + qsizetype(image.width()) * image.height() * 4);
    for (int row = 0; row < image.height(); ++row)
        answer.append(reinterpret_cast<const char*>(image.constScanLine(row)), qsizetype(image.width()) * 4);
    return true;
}

// --- The program's side ---

PdfPreviewDocument::PdfPreviewDocument(QObject* parent) : QObject(parent) {}

PdfPreviewDocument::~PdfPreviewDocument()
{
    // Stops a page-list run still going; its late result is dropped by the QPointer check in load.
    if (stop_)
        stop_->store(true);
}

// The QML engine is only known once the component is complete, so the provider is registered here,
// and again on each load.
void PdfPreviewDocument::componentComplete() { registerProvider(); }

void PdfPreviewDocument::registerProvider()
{
    previewRuns(); // made here, on the application's thread, before any page asks for it
    QQmlEngine* engine = qmlEngine(this);
    // Registered once per engine; later documents find it already there.
    if (engine != nullptr && engine->imageProvider(kProviderName) == nullptr)
        engine->addImageProvider(kProviderName, new PageProvider);
}

void PdfPreviewDocument::setSource(const QUrl& source)
{
    if (source == source_)
        return;
    source_ = source;
    emit sourceChanged();
    load();
}

QSizeF PdfPreviewDocument::pagePointSize(int page) const
{
    // A page past the listed sizes takes the last one: with a count of 70000 and 65536 sizes, page
    // 69999 gets the size of page 65535.
    if (page < 0 || page >= count_ || pages_.isEmpty())
        return {};
    return page < pages_.size() ? pages_.at(page) : pages_.last();
}

QUrl PdfPreviewDocument::pageSource(int page) const
{
    if (status_ != Ready || page < 0 || page >= count_)
        return {};
    // The path travels as base64url without padding, so its slashes cannot be confused with the
    // one PageProvider splits the id at.
    const QByteArray path = source_.toLocalFile().toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QUrl(QStringLiteral("image://%1/%2/%3").arg(kProviderName).arg(page).arg(QString::fromLatin1(path)));
}

void PdfPreviewDocument::load()
{
    // The run for the old source is stopped and forgotten. Raising generation_ makes its answer
    // ignored even if that answer has already been posted.
    if (stop_)
        stop_->store(true);
    stop_.reset();
    pages_.clear();
    count_ = 0;
    ++generation_;
    const QString path = source_.isLocalFile() ? source_.toLocalFile() : QString();
    if (path.isEmpty()) {
        // No source at all is Null; a URL that is not a local file is Error.
        status_ = source_.isEmpty() ? Null : Error;
        emit statusChanged();
        return;
    }
    registerProvider();
    status_ = Loading;
    emit statusChanged();
    stop_ = std::make_shared<std::atomic<bool>>(false);
    const auto stop = stop_;
    const quint64 generation = generation_;
    const QPointer<PdfPreviewDocument> self(this);
    const ValidationControl control = previewControl(stop);
    previewRuns().pool.start([self, control, generation, path] {
        const CheckProcessRun run = runCheckProcess({QStringLiteral("pdf-pages"), path}, QFileInfo(path).size(), kPageListBytes, control);
        QVector<QSizeF> pages;
        int count = 0;
        const bool loaded = run.end == CheckProcessEnd::Answered && decodePageList(run.answer, count, pages);
        // Posted to the application object, so the members are written, and statusChanged is
        // emitted, on the application's thread. The pool thread never touches the document.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, generation, loaded, count, pages] {
                // The document may have been destroyed, or given a new source, since this run
                // began.
                if (!self || self->generation_ != generation)
                    return;
                self->pages_ = loaded ? pages : QVector<QSizeF>();
                self->count_ = loaded ? count : 0;
                self->status_ = loaded ? Ready : Error;
                emit self->statusChanged();
            },
            Qt::QueuedConnection);
    });
}

} // namespace olm::repair
