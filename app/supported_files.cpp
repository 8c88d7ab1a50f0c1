/*
 * Merges the engine's extension lists into one ordered, duplicate-free suffix list and turns it
 * into the "*.suffix" patterns the QML singleton exposes; imageSuffixes only forwards to the
 * shared image list.
 */
#include "app/supported_files.h"

#include "app/image_suffixes.h"

#include "data_repair/format_extensions.h"

namespace olm::repair {

namespace {

void appendAll(QStringList& out, data_repair::ExtensionList list)
{
    for (const std::string_view ext : list) {
        const QString suffix = QString::fromLatin1(ext.data(), static_cast<qsizetype>(ext.size()));
        // A suffix listed under several kinds keeps the place of its first appearance, so each
        // shows once in the filter.
        if (!out.contains(suffix))
            out.append(suffix);
    }
}

} // namespace

QStringList SupportedFiles::suffixes()
{
    namespace ext = data_repair::extensions;
    QStringList out;
    for (const data_repair::ExtensionList list : ext::kPhotoKind)
        appendAll(out, list);
    for (const data_repair::ExtensionList list : ext::kAudioKind)
        appendAll(out, list);
    for (const data_repair::ExtensionList list : ext::kVideoKind)
        appendAll(out, list);
    // Content-routed media suffixes sit after the video kinds and before the documents.
    appendAll(out, kContentRoutedMediaSuffixes);
    for (const data_repair::ExtensionList list : ext::kDocumentKind)
        appendAll(out, list);
    appendAll(out, ext::kText);
    return out;
}

QStringList SupportedFiles::patterns()
{
    QStringList out;
    const QStringList all = suffixes();
    for (const QString& suffix : all)
        out << QStringLiteral("*.") + suffix;
    return out;
}

QStringList SupportedFiles::imageSuffixes() { return olm::repair::imageSuffixes(); }

} // namespace olm::repair
