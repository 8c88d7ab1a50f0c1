// Runs output validation of one file in a process of its own, under an address-space limit, and
// prints what it found: the verdict, the time the check took, this process's peak memory (the
// decoders run in the check's own process, started from here), how many processes it still has
// once the check returned and, when asked to stop the check after a while, how long the stop took
// to end it, with what the check's own process cost (its CPU time and peak memory) and the work
// the check counted.
// Usage: validation_probe <path> [stop-after-ms]; KORVEX_PROBE_ADDRESS_SPACE_MIB sets the limit
// (2048 by default).

#include "app/output_validation_service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace olm::repair;

int main(int argc, char** argv)
{
    const QByteArray limit = qgetenv("KORVEX_PROBE_ADDRESS_SPACE_MIB");
    const rlim_t mib = limit.isEmpty() ? 2048 : rlim_t(limit.toULongLong());
    const rlimit space{mib << 20, mib << 20};
    if (setrlimit(RLIMIT_AS, &space) != 0) {
        std::perror("setrlimit");
        return 2;
    }
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 2)
        return 2;
    const QString path = arguments.at(1);
    const int stopAfter = arguments.size() > 2 ? arguments.at(2).toInt() : -1;

    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    ValidationControl control;
    control.cancelled = [&stop] { return stop.load(); };
    OutputValidationResult verdict;
    QElapsedTimer clock;
    clock.start();
    qint64 finishedAt = 0;
    std::thread check([&] {
        verdict = OutputValidationService::validateOutput(path, control);
        finishedAt = clock.elapsed();
        done = true;
    });
    qint64 stoppedAt = -1;
    if (stopAfter >= 0) {
        while (!done && clock.elapsed() < stopAfter)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (!done) {
            stoppedAt = clock.elapsed();
            stop = true;
        }
    }
    check.join();

    // The processes this one started that are still there (the kernel lists them per thread).
    int children = 0;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (list.open(QIODevice::ReadOnly))
            for (const QByteArray& pid : list.readAll().split(' '))
                children += pid.trimmed().isEmpty() ? 0 : 1;
    }

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("valid %d\n", verdict.valid ? 1 : 0);
    std::printf("message %s\n", qPrintable(verdict.message.toString()));
    std::printf("elapsed-ms %lld\n", static_cast<long long>(finishedAt));
    std::printf("peak-rss-mib %ld\n", usage.ru_maxrss / 1024);
    std::printf("children %d\n", children);
    std::printf("unverified %d\n", verdict.unverified ? 1 : 0);
    // The check processes waited for: their CPU time in all, and the largest one's peak memory.
    rusage checks{};
    getrusage(RUSAGE_CHILDREN, &checks);
    const long long cpuMs = (checks.ru_utime.tv_sec + checks.ru_stime.tv_sec) * 1000LL
        + (checks.ru_utime.tv_usec + checks.ru_stime.tv_usec) / 1000;
    std::printf("check-cpu-ms %lld\n", cpuMs);
    std::printf("check-peak-rss-mib %ld\n", checks.ru_maxrss / 1024);
    std::printf("work %lld %lld %lld %lld\n", static_cast<long long>(verdict.work.decodedBytes),
                static_cast<long long>(verdict.work.streamsDecoded), static_cast<long long>(verdict.work.pagesDecoded),
                static_cast<long long>(verdict.work.partsVisited));
    if (stopAfter >= 0)
        std::printf("stop-latency-ms %lld\n", static_cast<long long>(stoppedAt < 0 ? -1 : finishedAt - stoppedAt));
    return 0;
}
