#pragma once

// How much of a file's content its decoders give back without error, in figures a user knows
// (frames, seconds, pixel rows, pages, words...). The output check measures the repaired output and
// the user's own file the same way, with the same decoders and limits; a result that holds less
// than the file it came from is never called a verified repair.

#include "common/ui_text.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>

#include <array>

namespace olm::repair {

// In the order a shortfall is reported: the first figure that falls short names the loss.
enum class ContentFigure : quint8 {
    VideoFrames,          // recordings decoded whole: video frames decoded without error
    AudioMicroseconds,    // recordings decoded whole: sound decoded without error
    DurationMicroseconds, // recordings: the time the demuxed packets cover
    Packets,              // recordings: packets demuxed
    DecodePoints,         // recordings too large to decode whole: sampled points that decode
    Rows,                 // pictures: pixel rows decoded before the decoder's first error
    Pages,                // PDF: pages that open
    Words,                // PDF text; the main part of an office package
    Characters,           // PDF text; plain text other than replacement characters
    Entries,              // ZIP packages: entries whose data inflates to its CRC-32
    Count
};

struct ContentMeasure {
    static constexpr qint64 kUnknown = -1;
    static constexpr int kFigures = int(ContentFigure::Count);

    ContentMeasure() { values.fill(kUnknown); }

    qint64 value(ContentFigure figure) const { return values[size_t(figure)]; }
    void set(ContentFigure figure, qint64 value) { values[size_t(figure)] = value < 0 ? kUnknown : value; }
    bool isEmpty() const;

    // A recording decoded whole (false: sampled at its edges and at spread key frames).
    bool wholeDecode = true;
    std::array<qint64, kFigures> values;

    void writeTo(QByteArray& out) const;
    static bool readFrom(QByteArrayView& in, ContentMeasure& measure);
};

// Where the output holds less than the input: the first figure, measured the same way on both,
// by which it falls short. `found` is false when it holds at least as much by every such figure.
// A figure of the input that is unknown (its decoders could not read it) compares with nothing;
// one the output's check did not reach counts as 0 there.
struct ContentShortfall {
    bool found = false;
    ContentFigure figure = ContentFigure::Count;
    qint64 output = 0;
    qint64 input = 0;
};
ContentShortfall findShortfall(const ContentMeasure& input, const ContentMeasure& output);

// True when both hold the same by every figure measured the same way on both (and there is one).
bool holdsSame(const ContentMeasure& input, const ContentMeasure& output);

// "7.2 s of 8.0 s", "0 of 175 words": the output's figure next to the input's.
UiText shortfallText(const ContentShortfall& shortfall);

// The figures measured, by name ("videoFrames": 200, ...), for the report.
QJsonObject measureFigures(const ContentMeasure& measure);

} // namespace olm::repair
