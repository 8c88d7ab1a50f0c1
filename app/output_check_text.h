#pragma once

// A user text of the output check kept as a recipe that crosses the pipe from the process that runs
// the check: a source text of a translation context with its arguments, or a literal. The process
// that shows it turns it into a UiText, so it is translated there, in the language of the moment.

#include "common/ui_text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace olm::repair {

class CheckText {
public:
    CheckText() = default;
    CheckText(const QString& literal); // NOLINT: a literal text is a CheckText

    static CheckText translated(const char* context, const char* source);

    CheckText arg(const CheckText& value) const;
    CheckText arg(const QString& value) const { return arg(CheckText(value)); }
    CheckText arg(long long value) const { return arg(QString::number(value)); }
    CheckText arg(int value) const { return arg(QString::number(value)); }

    bool isEmpty() const { return context_.isEmpty() && text_.isEmpty(); }
    UiText toUiText() const;

    // Appends the recipe to `out`; reads one from the front of `in`, false when it is not one
    // (cut short, nested deeper or longer than a check's text ever is).
    void writeTo(QByteArray& out) const;
    static bool readFrom(QByteArrayView& in, CheckText& text, int depth = 0);

private:
    QByteArray context_; // empty: a literal
    QString text_;       // the source text, or the literal
    QList<CheckText> args_;
};

} // namespace olm::repair
