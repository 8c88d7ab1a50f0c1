#pragma once

// The still-picture suffixes the application knows: the output check decodes such a file as a
// picture, the window previews it as one and shows it with the picture icon.

#include <QString>
#include <QStringList>

namespace olm::repair {

// jpg, jpeg, png, bmp, gif, tif, tiff, webp: lower case, without the dot.
const QStringList& imageSuffixes();

// True when the path's suffix, in any case, is one of imageSuffixes().
bool isImageSuffix(const QString& path);

} // namespace olm::repair
