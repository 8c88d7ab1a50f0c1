#pragma once

// A second opinion on a repaired output, independent of the engine that wrote it: does a real
// decoder open it as the kind its suffix and content declare? The decoders run in a process of
// their own under hard limits (app/output_check_process.h), which reads only the file and writes
// nothing but its answer.

#include "app/content_measure.h"
#include "common/ui_text.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <utility>

namespace olm::repair {

// The work a check did, as its checkers count it: bytes decoded (inflated content, parts), streams
// decoded, pages whose content was judged and package parts and links visited. Not shown; it tells
// what a hostile file cost.
struct CheckWork {
    qint64 decodedBytes = 0;
    qint64 streamsDecoded = 0;
    qint64 pagesDecoded = 0;
    qint64 partsVisited = 0;
};

struct OutputValidationResult {
    OutputValidationResult(bool valid = false, UiText message = {}, UiText loss = {})
        : valid(valid), message(std::move(message)), loss(std::move(loss))
    {
    }

    bool valid = false;
    UiText message;
    // Set on an invalid picture that still decodes to its declared size with its missing part
    // filled in: what of it was lost. The job accepts such a picture when the engine reported the
    // input cut short.
    UiText loss;
    // What of the file's content its decoders gave back without error.
    ContentMeasure measure;
    // The check program could not be started at all (not beside the program, or not executable).
    bool checkNotStarted = false;
    // Neither passed nor failed: the check ran into its limits, or the file holds more than its
    // bounds let it judge (what they covered showed no fault). The result is offered unverified.
    bool unverified = false;
    CheckWork work;
};

// How a running validation hears of a stop and tells how far it got; both may be empty. A stopped
// validation returns an invalid result (the job then reports the cancellation).
struct ValidationControl {
    std::function<bool()> cancelled;
    std::function<void(qint64 done, qint64 total)> progress;

    bool isCancelled() const { return cancelled && cancelled(); }
    void report(qint64 done, qint64 total) const
    {
        if (progress)
            progress(done, total);
    }
};

namespace OutputValidationService {

inline constexpr qint64 kTextLimit = 67108864;   // 64 MiB, inclusive
inline constexpr qint64 kWindowSize = 1048576;   // head and tail windows
inline constexpr qint64 kScanBlockSize = 1048576;

// Checks the output in the check's own process and waits for it (on a worker thread). A process that
// runs into a limit, crashes or is killed gives "could not be verified within the limits"; a stop
// kills it at once.
OutputValidationResult validateOutput(const QString& path, const ValidationControl& control = {});

// Measures a file the user has (a repair's input) by the same check, in the same kind of process,
// under limits that follow that file's size. A file the decoders cannot read at all is no error:
// its figures are simply unknown (the usual case for a damaged file).
OutputValidationResult measureInput(const QString& path, const ValidationControl& control = {});

bool startsWithBytes(const QByteArray& bytes, const QByteArray& prefix);
// True when every marker occurs somewhere in the file; streams it in 1 MiB blocks with an overlap,
// so a marker across a block boundary is found too.
bool fileContainsAllMarkers(const QString& path, const QList<QByteArray>& markers);

} // namespace OutputValidationService

} // namespace olm::repair
