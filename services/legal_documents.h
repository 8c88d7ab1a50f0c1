#pragma once

// The legal documents the settings page shows: the third-party notices (in the interface language
// where a translation of them exists), the LGPL licence and where to get the matching Qt sources.
// The files are read from the "licenses" folder beside the executable. GUI thread only.

#include "common/ui_text.h"

#include <QObject>
#include <QString>

namespace olm::repair {

class LegalDocuments : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The legal documents' folder beside the executable, and one document's path in it.
    static QString licenseFilePath(const QString& name);
    // A legal file's text; empty when it is missing, not a regular file, unreadable, empty or larger
    // than kLegalFileLimit.
    static QString readLegalFile(const QString& path);

    static constexpr qint64 kLegalFileLimit = 2097152;

    QString title() const { return title_.toString(); }
    QString text() const { return text_.toString(); }

    // Each loads one document into title and text.
    void showThirdPartyNotices(const QString& language);
    void showQtSourceInstructions();
    void showLgplLicense();
    // The interface language is now `language`: the notices, which exist per language, are loaded
    // again when they are the document shown.
    void reloadForLanguage(const QString& language);

signals:
    // The title or text shown changed.
    void documentChanged();

private:
    void loadNotices(const QString& language);
    void setDocument(const UiText& title, const UiText& text);

    UiText title_;
    UiText text_;
    bool noticesShown_ = false;
};

} // namespace olm::repair
