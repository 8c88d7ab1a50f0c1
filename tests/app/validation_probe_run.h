#pragma once

// One output check run by the validation probe (a process of its own under a 2 GiB address-space
// limit, which starts the check's own process), read back from the lines the probe prints.

#include "repair_workflow_fixtures.h"

#include <QString>
#include <QStringList>

namespace validation_probe {

inline const QString kBeyondLimits = QStringLiteral("输出无法在限制范围内完成验证");
inline const QString kFailed = QStringLiteral("输出结构验证失败");
inline const QString kPassed = QStringLiteral("输出结构验证通过");
inline const QString kTooLargeInFull = QStringLiteral("输出内容过多，无法完整验证：已检查的部分没有发现问题");

struct ProbeRun {
    bool finished = false;
    bool valid = true;
    QString message;
    qint64 elapsedMs = -1;
    qint64 peakMib = -1;
    qint64 stopLatencyMs = -2;
    int children = -1;
    bool unverified = false;
    qint64 checkPeakMib = -1; // the check process's own peak memory
    // The work the check counted: bytes decoded, streams decoded, pages judged, parts and links visited.
    qint64 decodedBytes = -1;
    qint64 streamsDecoded = -1;
    qint64 pagesDecoded = -1;
    qint64 partsVisited = -1;
    QString output;
};

// Checks `path` in the probe, stopping the check after `stopAfterMs` when that is not negative.
inline ProbeRun probe(const QString& path, int stopAfterMs = -1)
{
    QStringList arguments{path};
    if (stopAfterMs >= 0)
        arguments << QString::number(stopAfterMs);
    // Far longer than any check's own wall-clock limit: the probe always ends by itself, and the
    // bounds are asserted on its own figures, not on this wait.
    const workflow_fixtures::ToolRun run =
        workflow_fixtures::runTool(qEnvironmentVariable("KORVEX_VALIDATION_PROBE"), arguments, 600000);
    ProbeRun result;
    result.output = run.output;
    result.finished = run.exitCode == 0;
    for (const QString& line : run.output.split(u'\n')) {
        const qsizetype space = line.indexOf(u' ');
        const QString key = line.left(space);
        const QString value = line.mid(space + 1);
        if (key == u"valid")
            result.valid = value == u"1";
        else if (key == u"message")
            result.message = value;
        else if (key == u"elapsed-ms")
            result.elapsedMs = value.toLongLong();
        else if (key == u"peak-rss-mib")
            result.peakMib = value.toLongLong();
        else if (key == u"stop-latency-ms")
            result.stopLatencyMs = value.toLongLong();
        else if (key == u"children")
            result.children = value.toInt();
        else if (key == u"unverified")
            result.unverified = value == u"1";
        else if (key == u"check-peak-rss-mib")
            result.checkPeakMib = value.toLongLong();
        else if (key == u"work") {
            const QStringList work = value.split(u' ');
            if (work.size() == 4) {
                result.decodedBytes = work[0].toLongLong();
                result.streamsDecoded = work[1].toLongLong();
                result.pagesDecoded = work[2].toLongLong();
                result.partsVisited = work[3].toLongLong();
            }
        }
    }
    return result;
}

} // namespace validation_probe
