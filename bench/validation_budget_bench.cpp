// Output validation of hostile outputs: the time each check takes, the peak memory of the check's
// own process (korvex-output-check) and of the program that started it, and how long a stop asked
// while the check works takes to end it (the check process killed and the check returned; the bound
// is a second). Each check runs from a child process (this program started again with --check or
// --stop) under a 2 GiB address-space limit, so every shape's figures are its own. The fixtures are
// made once in a scratch folder, by the generators the validation tests use.
// Run by hand: build/bench/validation_budget_bench

#include <benchmark/benchmark.h>

#include "app/output_validation_service.h"

#include "hostile_outputs.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

QTemporaryDir* scratch = nullptr;
QString self;

// True only when the program started, exited on its own rather than crashing or being killed, and
// returned 0. The -1 waits with no timeout, and a program that never starts makes waitForFinished
// return false.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// The flags keep ffmpeg quiet, keep it from reading the terminal and let it overwrite a file of
// the same name.
bool ffmpeg(const QStringList& arguments) { return run(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y"} + arguments); }

// Opening for writing truncates any earlier file. A short write counts as failure, so a
// half-written fixture is reported as not made.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, the same as an empty file.
QByteArray read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The shape's file, made on first use; empty when it could not be made.
QString fixture(const char* shape)
{
    const QString name = QString::fromLatin1(shape);
    const QString dir = scratch->path() + u'/';
    // The script path is fixed when the program is built, so the Python fixtures need the source
    // tree present at run time.
    const QString script = QStringLiteral(KORVEX_SOURCE_DIR "/tests/app/hostile_fixtures.py");
    // Six maps of one input give six video tracks, each held to one frame by -frames:v. patchBoxes
    // is then given the stsz, stts and stsc boxes with the offsets shown and the value 85000000.
    if (name == u"mp4-index-claims") {
        QStringList arguments{"-f", "lavfi", "-i", "testsrc=s=64x64:r=25:d=0.04"};
        for (int i = 0; i < 6; ++i)
            arguments << "-map" << "0:v";
        const QString source = dir + QStringLiteral("index-source.mp4");
        if (!ffmpeg(arguments + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-frames:v", "1", source}))
            return {};
        QByteArray bytes = read(source);
        hostile_outputs::patchBoxes(bytes, "stsz", 4, 1);
        for (const auto& [type, at] : {std::pair{"stsz", 8}, std::pair{"stts", 8}, std::pair{"stsc", 12}})
            hostile_outputs::patchBoxes(bytes, type, at, 85000000);
        // The patched bytes go to a new file under the shape's name, and the unpatched source
        // stays beside it.
        return write(dir + name + QStringLiteral(".mp4"), bytes) ? dir + name + QStringLiteral(".mp4") : QString();
    }
    if (name == u"1000-tracks") {
        QStringList arguments{"-f", "lavfi", "-i", "testsrc=s=32x32:r=25:d=0.04"};
        // One thousand maps of the same input give a file of 1000 video tracks of one frame each.
        for (int i = 0; i < 1000; ++i)
            arguments << "-map" << "0:v";
        const QString path = dir + name + QStringLiteral(".mp4");
        return ffmpeg(arguments + QStringList{"-c:v", "mpeg4", "-frames:v", "1", path}) ? path : QString();
    }
    if (name == u"skip-frames") {
        const QString raw = dir + QStringLiteral("skip.h264");
        const QString path = dir + name + QStringLiteral(".mp4");
        // The raw stream is written, then copied into MP4 at 25 fps without re-encoding, so its
        // frames reach the container as generated.
        if (!write(raw, hostile_outputs::skipFrameStream(512, 272, 80000)))
            return {};
        return ffmpeg({"-f", "h264", "-r", "25", "-i", raw, "-c", "copy", path}) ? path : QString();
    }
    if (name == u"form-chain-23") {
        const QString path = dir + name + QStringLiteral(".pdf");
        return write(path, hostile_outputs::formChainPdf(23)) ? path : QString();
    }
    if (name == u"deep-page-tree") {
        const QString path = dir + name + QStringLiteral(".pdf");
        return write(path, hostile_outputs::deepPageTreePdf(1100)) ? path : QString();
    }
    if (name == u"xml-comment-128m") {
        const QString path = dir + name + QStringLiteral(".docx");
        return run(QStringLiteral("/usr/bin/python3"), {script, "comment-docx", path, "128"}) ? path : QString();
    }
    // All three shapes come from routedChainPdf. Only pdf-escaped-22 gets 22 forms, and only
    // pdf-tiling-21 takes the tiling-pattern route.
    if (name == u"pdf-escaped-21" || name == u"pdf-escaped-22" || name == u"pdf-tiling-21") {
        const QString path = dir + name + QStringLiteral(".pdf");
        const int forms = name == u"pdf-escaped-22" ? 22 : 21;
        const auto route = name == u"pdf-tiling-21" ? hostile_outputs::ChainRoute::TilingPattern : hostile_outputs::ChainRoute::EscapedName;
        return write(path, hostile_outputs::routedChainPdf(forms, route)) ? path : QString();
    }
    if (name == u"docx-entities") {
        const QString path = dir + name + QStringLiteral(".docx");
        return run(QStringLiteral("/usr/bin/python3"), {script, "entity-docx", path, "1000000"}) ? path : QString();
    }
    if (name == u"mov-pcm-chunk") {
        const QString source = dir + QStringLiteral("pcm-source.mov");
        // Three PCM tracks of the same 0.2-second tone, before stsc is patched at offset 12.
        if (!ffmpeg({"-f", "lavfi", "-i", "sine=d=0.2", "-map", "0:a", "-map", "0:a", "-map", "0:a", "-c:a", "pcm_s16le", source}))
            return {};
        QByteArray bytes = read(source);
        hostile_outputs::patchBoxes(bytes, "stsc", 12, 0x80000000u);
        return write(dir + name + QStringLiteral(".mov"), bytes) ? dir + name + QStringLiteral(".mov") : QString();
    }
    if (name == u"zip-8g") {
        const QString path = dir + name + QStringLiteral(".zip");
        return run(QStringLiteral("/usr/bin/python3"), {script, "inflation-zip", path, "4000"}) ? path : QString();
    }
    // An unknown shape yields an empty path, which measure reports as a skipped benchmark.
    return {};
}

void measure(benchmark::State& state, const char* shape, bool stopping)
{
    QString path;
    {
        // The cache is keyed by shape, so the check and stop benchmarks of one shape share a
        // single fixture. A failed build is cached as empty too and is not retried.
        static QMap<QString, QString> made;
        const QString key = QString::fromLatin1(shape);
        if (!made.contains(key))
            made.insert(key, fixture(shape));
        path = made.value(key);
    }
    if (path.isEmpty()) {
        state.SkipWithError("the fixture could not be made");
        return;
    }
    double peakMib = 0;
    double checkPeakMib = 0;
    // Starts at -1 so that a child which prints no stop-ms line leaves the marker meaning no stop
    // was sent.
    double stopMs = -1;
    QString verdict;
    // Each iteration starts a fresh child, so the address-space limit and the peak memory belong
    // to this shape alone.
    for (auto _ : state) {
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        // Exactly two arguments follow the program name, which is what main's argc == 3 test
        // expects.
        child.start(self, {QString::fromLatin1(stopping ? "--stop" : "--check"), path});
        // The exit status is not checked. A child that dies, for example at the address-space
        // limit, prints nothing, and the counters keep their starting values.
        child.waitForFinished(-1);
        // The time reported covers the whole child, from process start and Qt setup through the
        // check to exit.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // The mid offsets are the prefix lengths: 13 for "peak-rss-mib ", 19 for
        // "check-peak-rss-mib ", 8 for the other two.
        const QStringList lines = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
        for (const QString& line : lines) {
            if (line.startsWith(u"peak-rss-mib "))
                peakMib = std::max(peakMib, line.mid(13).toDouble());
            else if (line.startsWith(u"check-peak-rss-mib "))
                checkPeakMib = std::max(checkPeakMib, line.mid(19).toDouble());
            else if (line.startsWith(u"stop-ms "))
                stopMs = std::max(stopMs, line.mid(8).toDouble());
            else if (line.startsWith(u"message "))
                verdict = line.mid(8);
        }
    }
    state.counters["file_KiB"] = double(QFileInfo(path).size()) / 1024;
    state.counters["peak_MiB"] = peakMib;
    state.counters["check_peak_MiB"] = checkPeakMib;
    if (stopping)
        state.counters["stop_ms"] = stopMs; // -1: the check was over before the stop
    // The label shows the verdict message of the last iteration, or nothing if no child printed
    // one.
    state.SetLabel(verdict.toStdString());
}

void check(benchmark::State& state, const char* shape) { measure(state, shape, false); }
// A stop asked 300 ms into the check.
void stop(benchmark::State& state, const char* shape) { measure(state, shape, true); }

// Each shape runs once, and UseManualTime makes the time set by SetIterationTime the reported
// figure.
BENCHMARK_CAPTURE(check, mp4_index_claims, "mp4-index-claims")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(check, tracks_1000, "1000-tracks")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(check, skip_frames, "skip-frames")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(check, form_chain_23, "form-chain-23")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(check, deep_page_tree, "deep-page-tree")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(check, xml_comment_128m, "xml-comment-128m")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(check, zip_8g, "zip-8g")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(check, pdf_escaped_21, "pdf-escaped-21")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(check, pdf_escaped_22, "pdf-escaped-22")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(check, pdf_tiling_21, "pdf-tiling-21")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(check, docx_entities, "docx-entities")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(check, mov_pcm_chunk, "mov-pcm-chunk")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
// Only these five shapes are also measured under a stop.
BENCHMARK_CAPTURE(stop, skip_frames, "skip-frames")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(stop, pdf_escaped_22, "pdf-escaped-22")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(stop, pdf_tiling_21, "pdf-tiling-21")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(stop, mov_pcm_chunk, "mov-pcm-chunk")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(stop, zip_8g, "zip-8g")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The child: one check under the address-space limit (stopped after 300 ms with --stop), its verdict,
// its peak memory and its check process's printed.
int checkOne(int argc, char** argv, bool stopping)
{
    // 2048 << 20 is 2 GiB, used as both the soft and the hard limit. It is set before
    // QGuiApplication so that Qt's own allocations count against it too. The result of setrlimit
    // is not checked.
    const rlimit space{rlim_t(2048) << 20, rlim_t(2048) << 20};
    setrlimit(RLIMIT_AS, &space);
    // Without a display, QGuiApplication could not start; a platform the caller already set is
    // kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
    // The check receives this control, and its cancelled callback reports the stop flag set below.
    olm::repair::ValidationControl control;
    control.cancelled = [&stop] { return stop.load(); };
    olm::repair::OutputValidationResult verdict;
    QElapsedTimer clock;
    clock.start();
    qint64 finishedAt = 0;
    // verdict and finishedAt are written on the worker and read only after join, which makes those
    // writes visible to this thread.
    std::thread worker([&] {
        verdict = olm::repair::OutputValidationService::validateOutput(QString::fromLocal8Bit(argv[2]), control);
        finishedAt = clock.elapsed();
        done = true;
    });
    qint64 stoppedAt = -1;
    // Polls every 2 ms until the worker ends or 300 ms pass. The stop flag is raised, and its time
    // noted, only if the check is still running.
    if (stopping) {
        while (!done && clock.elapsed() < 300)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (!done) {
            stoppedAt = clock.elapsed();
            stop = true;
        }
    }
    // Waits however long the check needs after the stop, so stop-ms is the gap between the stop
    // and the worker's end.
    worker.join();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    rusage children{};
    // RUSAGE_CHILDREN covers only child processes that have ended and been waited for. On Linux
    // ru_maxrss is in KiB, so dividing by 1024 gives whole MiB rounded down.
    getrusage(RUSAGE_CHILDREN, &children);
    std::printf("message %s\npeak-rss-mib %ld\ncheck-peak-rss-mib %ld\n", qPrintable(verdict.message.toString()),
                usage.ru_maxrss / 1024, children.ru_maxrss / 1024);
    if (stopping)
        std::printf("stop-ms %lld\n", static_cast<long long>(stoppedAt < 0 ? -1 : finishedAt - stoppedAt));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Child mode is chosen before any Qt application exists, because checkOne builds its own
    // QGuiApplication after setting the limit.
    if (argc == 3 && (std::strcmp(argv[1], "--check") == 0 || std::strcmp(argv[1], "--stop") == 0))
        return checkOne(argc, argv, std::strcmp(argv[1], "--stop") == 0);
    QCoreApplication application(argc, argv);
    // applicationFilePath needs the QCoreApplication built on the line before; measure uses this
    // path to start the children.
    self = QCoreApplication::applicationFilePath();
    // The folder lives until main returns, so every fixture is removed when the run ends.
    QTemporaryDir dir;
    scratch = &dir;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
