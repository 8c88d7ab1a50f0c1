/*
 * Keeps one fixed list of still-picture suffixes and tests a path's last suffix against it,
 * lower-cased first.
 */
#include "app/image_suffixes.h"

#include <QFileInfo>

namespace olm::repair {

const QStringList& imageSuffixes()
{
    // A function-local static is built once, on first call, and the returned reference stays
    // valid.
    static const QStringList suffixes = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                         QStringLiteral("bmp"), QStringLiteral("gif"),  QStringLiteral("tif"),
                                         QStringLiteral("tiff"), QStringLiteral("webp")};
    return suffixes;
}

// QFileInfo takes the text after the last dot, so "a.tar.PNG" gives "png" and matches, while a
// dotless path matches nothing.
bool isImageSuffix(const QString& path) { return imageSuffixes().contains(QFileInfo(path).suffix().toLower()); }

} // namespace olm::repair
