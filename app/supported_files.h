#pragma once

// The file names the program offers to repair, from the engine's own extension lists, for the
// input dialog's "supported files" filter: a file the engine repairs is never hidden there.

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <string_view>

namespace olm::repair {

// Names no extension list of the engine holds, whose content the engine still recognises and
// repairs: WebM (Matroska), 3GPP2 (ISO media), MPEG-2 transport and DVD program streams, and Opus
// and Ogg audio (Ogg pages, whatever codec).
inline constexpr std::array<std::string_view, 6> kContentRoutedMediaSuffixes{"webm", "3g2", "m2t", "vob", "opus", "oga"};

class SupportedFiles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // "*.jpg", "*.jpeg", … : every supported suffix, in lower case as the filter shows them. The
    // page has the dialog's listing match them in any case (cameras name their files in upper
    // case, people in any case).
    Q_PROPERTY(QStringList patterns READ patterns CONSTANT)
    // The still-picture suffixes (app/image_suffixes.h), for the page's file icon.
    Q_PROPERTY(QStringList imageSuffixes READ imageSuffixes CONSTANT)

public:
    using QObject::QObject;

    // Lower-case suffixes without the dot, photo, audio, video and document kinds in that order,
    // each once.
    static QStringList suffixes();
    static QStringList patterns();
    static QStringList imageSuffixes();
};

} // namespace olm::repair
