/*
 * CheckText holds a translation context, a source text and argument texts, and becomes a UiText
 * only when toUiText is called. writeTo and readFrom serialise it as two parts, each with a 16-bit
 * little-endian length of at most 16384 bytes, then one argument-count byte, then each argument in
 * the same form. Reading checks the lengths, the argument count and the nesting depth.
 */
#include "app/output_check_text.h"

#include <QtEndian>

#include <algorithm>

namespace olm::repair {

namespace {

constexpr int kMaxDepth = 4;
constexpr int kMaxArguments = 9;
constexpr qsizetype kMaxPartBytes = 16384;

void putPart(QByteArray& out, const QByteArray& bytes)
{
    // Truncating to 16384 bytes keeps the length within the quint16 prefix and within what
    // takePart accepts.
    const QByteArray part = bytes.left(kMaxPartBytes);
    char length[2];
    qToLittleEndian<quint16>(quint16(part.size()), length);
    out.append(length, 2);
    out.append(part);
}

bool takePart(QByteArrayView& in, QByteArray& part)
{
    if (in.size() < 2)
        return false;
    const quint16 length = qFromLittleEndian<quint16>(in.data());
    // A claimed length over the limit, or one longer than the remaining input, fails without
    // consuming anything.
    if (length > kMaxPartBytes || in.size() - 2 < length)
        return false;
    part = in.sliced(2, length).toByteArray();
    in = in.sliced(2 + length);
    return true;
}

} // namespace

CheckText::CheckText(const QString& literal) : text_(literal) {}

CheckText CheckText::translated(const char* context, const char* source)
{
    CheckText text;
    text.context_ = context;
    text.text_ = QString::fromUtf8(source);
    return text;
}

CheckText CheckText::arg(const CheckText& value) const
{
    CheckText text = *this;
    text.args_.append(value);
    return text;
}

UiText CheckText::toUiText() const
{
    // Without a context, the text is used as a literal and its arguments are not applied.
    if (context_.isEmpty())
        return text_.isEmpty() ? UiText() : UiText(text_);
    UiText text = UiText::translated(context_.constData(), text_.toUtf8().constData());
    for (const CheckText& argument : args_)
        text = text.arg(argument.toUiText());
    return text;
}

void CheckText::writeTo(QByteArray& out) const
{
    putPart(out, context_);
    putPart(out, text_.toUtf8());
    // Arguments past the ninth are dropped, matching the limit that readFrom enforces.
    const qsizetype count = std::min<qsizetype>(args_.size(), kMaxArguments);
    out.append(char(count));
    for (qsizetype i = 0; i < count; ++i)
        args_[i].writeTo(out);
}

bool CheckText::readFrom(QByteArrayView& in, CheckText& text, int depth)
{
    // Each nested argument reads at depth + 1, so a chain nested deeper than kMaxDepth fails.
    if (depth > kMaxDepth)
        return false;
    QByteArray body;
    if (!takePart(in, text.context_) || !takePart(in, body) || in.isEmpty())
        return false;
    text.text_ = QString::fromUtf8(body);
    const int count = quint8(in.front());
    in = in.sliced(1);
    if (count > kMaxArguments)
        return false;
    text.args_.clear();
    for (int i = 0; i < count; ++i) {
        CheckText argument;
        if (!readFrom(in, argument, depth + 1))
            return false;
        text.args_.append(argument);
    }
    return true;
}

} // namespace olm::repair
