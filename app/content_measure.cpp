/*
 * Compares the content measured in a repaired output against its input, stores a measure as bytes
 * and reads it back, and turns a measure or a shortfall into report JSON or user text. comparable
 * decides which figures were measured the same way on both files. findShortfall and holdsSame both
 * rely on it, walking the figures in enum order, so the earliest figure that falls short names the
 * loss. The byte form is one flag byte, one figure-count byte, then each value as 8 little-endian
 * bytes.
 */
#include "app/content_measure.h"

#include <QtEndian>

#include <algorithm>

#define KORVEX_TR_CONTEXT "olm::repair::OutputValidationService"
#include "common/ui_tr.h"

namespace olm::repair {

namespace {

// Flag byte for a whole decode; readFrom rejects any first byte above it.
constexpr quint8 kWholeDecode = 1;

bool isWholeDecodeFigure(ContentFigure figure)
{
    return figure == ContentFigure::VideoFrames || figure == ContentFigure::AudioMicroseconds;
}

bool isStreamFigure(ContentFigure figure)
{
    return figure == ContentFigure::DurationMicroseconds || figure == ContentFigure::Packets;
}

// Decoded frames and sound compare only when both files were decoded whole, sampled points only
// when both were sampled; what the demuxer saw always compares, but when both were decoded whole
// the decoded figures say more (junk a damaged file's demuxer returns as packets is no content).
bool comparable(ContentFigure figure, const ContentMeasure& input, const ContentMeasure& output)
{
    // An input figure its decoders could not read (kUnknown) compares with nothing, whatever the
    // output holds.
    if (input.value(figure) < 0)
        return false;
    const bool bothWhole = input.wholeDecode && output.wholeDecode;
    if (isWholeDecodeFigure(figure))
        return bothWhole;
    if (figure == ContentFigure::DecodePoints)
        return !input.wholeDecode && !output.wholeDecode;
    if (isStreamFigure(figure))
        return !bothWhole;
    // Rows, pages, words, characters and entries compare whatever the decode mode.
    return true;
}

// Seconds with as many decimals (1 to 3) as it takes to tell the two apart.
QString seconds(qint64 microseconds, qint64 other)
{
    // Example: 7.21 s against 7.24 s both print 7.2 with one decimal, but differ at two, giving
    // "7.21". If they still match at two decimals, three are used even when equal.
    for (int decimals = 1; decimals < 3; ++decimals) {
        const QString a = QString::number(double(microseconds) / 1e6, 'f', decimals);
        if (a != QString::number(double(other) / 1e6, 'f', decimals))
            return a;
    }
    return QString::number(double(microseconds) / 1e6, 'f', 3);
}

} // namespace

bool ContentMeasure::isEmpty() const
{
    for (const qint64 value : values)
        if (value >= 0)
            return false;
    return true;
}

void ContentMeasure::writeTo(QByteArray& out) const
{
    // Writes 2 + 8 × kFigures bytes, which is 82 for the ten figures.
    out.append(char(wholeDecode ? kWholeDecode : 0));
    out.append(char(kFigures));
    for (const qint64 value : values) {
        char bytes[8];
        qToLittleEndian<qint64>(value, bytes);
        out.append(bytes, sizeof bytes);
    }
}

bool ContentMeasure::readFrom(QByteArrayView& in, ContentMeasure& measure)
{
    // The count byte must equal this build's kFigures, so a record written with a different figure
    // count is refused.
    if (in.size() < 2 || quint8(in[0]) > kWholeDecode || quint8(in[1]) != kFigures || in.size() < 2 + 8 * kFigures)
        return false;
    // On failure `in` is not advanced, though `measure` may already hold the flag and some values.
    // On success it moves past the record, so records can be read one after another.
    measure.wholeDecode = quint8(in[0]) == kWholeDecode;
    for (int i = 0; i < kFigures; ++i) {
        const qint64 value = qFromLittleEndian<qint64>(in.constData() + 2 + 8 * i);
        // Only kUnknown (-1) and non-negative values are accepted; anything lower rejects the
        // whole record.
        if (value < kUnknown)
            return false;
        measure.values[size_t(i)] = value;
    }
    in = in.sliced(2 + 8 * kFigures);
    return true;
}

ContentShortfall findShortfall(const ContentMeasure& input, const ContentMeasure& output)
{
    for (int i = 0; i < ContentMeasure::kFigures; ++i) {
        const auto figure = ContentFigure(i);
        // What the output's check did not reach counts as nothing there.
        const qint64 held = std::max<qint64>(output.value(figure), 0);
        // Example: input has 200 frames and the output's frames are unknown. Held becomes 0,
        // giving a shortfall of 0 against 200.
        if (comparable(figure, input, output) && held < input.value(figure))
            return {true, figure, held, input.value(figure)};
    }
    return {};
}

bool holdsSame(const ContentMeasure& input, const ContentMeasure& output)
{
    bool any = false;
    for (int i = 0; i < ContentMeasure::kFigures; ++i) {
        const auto figure = ContentFigure(i);
        // Unlike findShortfall, an output figure not reached is skipped here rather than counted
        // as 0.
        if (!comparable(figure, input, output) || output.value(figure) < 0)
            continue;
        if (output.value(figure) != input.value(figure))
            return false;
        any = true;
    }
    // False when no figure was compared, so two measures with nothing in common are never called
    // the same.
    return any;
}

UiText shortfallText(const ContentShortfall& shortfall)
{
    const long long output = shortfall.output;
    const long long input = shortfall.input;
    switch (shortfall.figure) {
    case ContentFigure::VideoFrames: return uiTr("%1 帧（原文件 %2 帧）").arg(output).arg(input);
    case ContentFigure::AudioMicroseconds:
    case ContentFigure::DurationMicroseconds:
        return uiTr("%1 秒（原文件 %2 秒）").arg(seconds(output, input)).arg(seconds(input, output));
    case ContentFigure::Packets: return uiTr("%1 个数据包（原文件 %2 个）").arg(output).arg(input);
    case ContentFigure::DecodePoints: return uiTr("%1 个抽样点可解码（原文件 %2 个）").arg(output).arg(input);
    case ContentFigure::Rows: return uiTr("%1 行像素可无错解码（原文件 %2 行）").arg(output).arg(input);
    case ContentFigure::Pages: return uiTr("%1 页（原文件 %2 页）").arg(output).arg(input);
    case ContentFigure::Words: return uiTr("%1 个词（原文件 %2 个）").arg(output).arg(input);
    case ContentFigure::Characters: return uiTr("%1 个字符（原文件 %2 个）").arg(output).arg(input);
    case ContentFigure::Entries: return uiTr("%1 个完好条目（原文件 %2 个）").arg(output).arg(input);
    // A default ContentShortfall carries Count, so a shortfall not found yields empty text.
    case ContentFigure::Count: break;
    }
    return {};
}

QJsonObject measureFigures(const ContentMeasure& measure)
{
    // Indexed by ContentFigure order; these names must stay aligned with the enum.
    static constexpr const char* kNames[ContentMeasure::kFigures] = {
        "videoFrames", "audioMicroseconds", "durationMicroseconds", "packets", "decodePoints",
        "pixelRows",   "pages",             "words",                "characters", "intactEntries"};
    QJsonObject figures;
    for (int i = 0; i < ContentMeasure::kFigures; ++i)
        if (measure.values[size_t(i)] >= 0)
            figures.insert(QLatin1String(kNames[i]), measure.values[size_t(i)]);
    // decodedWhole is added only when a packet or video-frame count is known.
    if (!figures.isEmpty() && (measure.value(ContentFigure::Packets) >= 0 || measure.value(ContentFigure::VideoFrames) >= 0))
        figures.insert(QStringLiteral("decodedWhole"), measure.wholeDecode);
    return figures;
}

} // namespace olm::repair
