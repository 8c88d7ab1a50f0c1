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

struct ProbeRun {
    bool finished = false;
    bool valid = true;
    QString message;
    qint64 elapsedMs = -1;
    qint64 peakMib = -1;
    qint64 stopLatencyMs = -2;
    int children = -1;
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
    }
    return result;
}

} // namespace validation_probe
