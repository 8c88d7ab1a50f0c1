// The output check in a process of its own: hostile outputs that get around every estimate of the
// work a file claims (a form chain reached through an escaped name, filters, stale objects, a decoy
// catalog, a Type 3 glyph or a tiling pattern; an XML entity referred to a million times; index
// claims behind a PCM track, an edit list or a compressed movie box) end not verified, with the
// program's own memory low and no check process left behind, also when stopped. A check process
// that is killed gives "could not be verified within the limits"; sound outputs still pass through
// it; legacy Office files are judged by their compound file structure and RTF by its groups.

#include "app/output_check_process.h"
#include "app/output_validation_service.h"
#include "hostile_outputs.h"
#include "repair_workflow_fixtures.h"
#include "validation_probe_run.h"

#include "data_repair/engine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <limits>
#include <thread>

using namespace olm::repair;
using namespace hostile_outputs;
using namespace workflow_fixtures;
using namespace validation_probe;

namespace {

const QString kEntities = QStringLiteral("XML 解析失败：文档类型声明了实体，验证不展开实体");

// The processes this one started that are still running.
QList<int> childProcesses()
{
    QList<int> children;
    for (const QString& task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile list(QStringLiteral("/proc/self/task/%1/children").arg(task));
        if (list.open(QIODevice::ReadOnly))
            for (const QByteArray& pid : list.readAll().split(' '))
                if (!pid.trimmed().isEmpty())
                    children.append(pid.trimmed().toInt());
    }
    return children;
}

// Sends `signal` to `pid` only while it is a child of this process. Process numbers are reused
// (32768 of them on a busy machine): a child that ended since it was listed may have left its
// number to anything, a thread of this very test included. The pidfd holds on to the process
// found, so the signal reaches it or nothing.
void signalChild(int pid, int signal)
{
    const int pidfd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (pidfd < 0)
        return; // gone, or a thread rather than a process
    bool child = false;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("PPid:"))
                child = line.mid(5).trimmed().toInt() == ::getpid();
    }
    if (child)
        ::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0);
    ::close(pidfd);
}

// One run of the check program on `path` under a CPU-time limit of `cpuSeconds`, with the CPU time
// and peak memory it took as the system counted them.
struct MeasuredCheck {
    bool answered = false;
    CheckVerdict verdict;
    double cpuSeconds = -1;
    qint64 peakBytes = -1;
};

MeasuredCheck checkUnderCpuLimit(const QString& path, int cpuSeconds)
{
    MeasuredCheck measured;
    const QByteArray program = QFile::encodeName(outputCheckProgram());
    const QByteArray file = QFile::encodeName(path);
    char* const arguments[] = {const_cast<char*>(program.constData()), const_cast<char*>("check"), const_cast<char*>(file.constData()), nullptr};
    char* const environment[] = {const_cast<char*>("QT_QPA_PLATFORM=offscreen"), nullptr};
    int channel[2];
    if (pipe2(channel, O_CLOEXEC) != 0)
        return measured;
    const pid_t child = fork();
    if (child == 0) {
        dup2(channel[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        const rlimit cpu{rlim_t(cpuSeconds), rlim_t(cpuSeconds + 1)};
        setrlimit(RLIMIT_CPU, &cpu);
        execve(arguments[0], arguments, environment);
        _exit(127);
    }
    close(channel[1]);
    QByteArray out;
    char buffer[65536];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            out.append(buffer, n);
        else if (errno != EINTR)
            break;
    close(channel[0]);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return measured;
    measured.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    measured.peakBytes = qint64(usage.ru_maxrss) * 1024;
    // Progress records, then the answer.
    qsizetype at = 0;
    while (at < out.size() && out[at] == 'P')
        at += 17;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at + 5 > out.size() || out[at] != 'A')
        return measured;
    const quint32 length = qFromLittleEndian<quint32>(out.constData() + at + 1);
    measured.answered = decodeCheckVerdict(QByteArrayView(out).sliced(at + 5).first(std::min<qsizetype>(length, out.size() - at - 5)), measured.verdict)
        && at + 5 + qsizetype(length) == out.size();
    return measured;
}

// A validation running on a thread of its own, stoppable.
class RunningCheck {
public:
    explicit RunningCheck(const QString& path)
    {
        control_.cancelled = [this] { return stop_.load(); };
        thread_ = std::thread([this, path] {
            result_ = OutputValidationService::validateOutput(path, control_);
            done_ = true;
        });
    }
    ~RunningCheck() { finish(); }

    bool done() const { return done_; }
    void stop() { stop_ = true; }
    OutputValidationResult finish()
    {
        if (thread_.joinable())
            thread_.join();
        return result_;
    }

private:
    ValidationControl control_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> done_{false};
    OutputValidationResult result_;
    std::thread thread_;
};

} // namespace

class OutputCheckProcessTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir_;

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir_.filePath(name);
        if (!writeAll(path, bytes))
            qFatal("cannot write %s", qPrintable(name));
        return path;
    }

    QString ffmpeg(const QString& name, const QStringList& arguments)
    {
        const QString path = dir_.filePath(name);
        const ToolRun made = runTool(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y"} + arguments + steadyOutput()
                                         + QStringList{path});
        if (made.exitCode != 0)
            qFatal("ffmpeg cannot make %s: %s", qPrintable(name), qPrintable(made.output));
        return path;
    }

    QString hostileFixture(const QString& kind, const QString& name, int amount)
    {
        const QString path = dir_.filePath(name);
        const QString script = qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/tests/app/hostile_fixtures.py");
        const ToolRun made = runTool(QStringLiteral("/usr/bin/python3"), {script, kind, path, QString::number(amount)});
        if (made.exitCode != 0)
            qFatal("cannot make %s: %s", qPrintable(name), qPrintable(made.output));
        return path;
    }

    // A PCM sound track (or `tracks` of them) whose sample-to-chunk table claims 2^31 samples in
    // its one chunk.
    QString pcmChunkClaim(int tracks)
    {
        QStringList arguments{"-f", "lavfi", "-i", "sine=d=0.2"};
        for (int i = 0; i < tracks; ++i)
            arguments << "-map" << "0:a";
        arguments << "-c:a" << "pcm_s16le";
        QByteArray bytes = readAll(ffmpeg(QStringLiteral("pcm-%1.mov").arg(tracks), arguments));
        if (patchBoxes(bytes, "stsc", 12, 0x80000000u) != tracks)
            qFatal("the sample-to-chunk tables were not found");
        return write(QStringLiteral("pcm-claim-%1.mov").arg(tracks), bytes);
    }

    // The engine's quick repair of a damaged file, written beside it.
    QString repaired(const QString& damaged)
    {
        data_repair::RepairRequest request;
        request.input.path = damaged.toStdString();
        request.mode = data_repair::Repair;
        request.outputDirectory = QFileInfo(damaged).absolutePath().toStdString();
        const data_repair::RepairResult result =
            data_repair::createFileRepairFactory()->createDocumentRepair()->repair(request, nullptr);
        if (!result.status.ok || result.output.path.empty())
            qFatal("the repair failed: %s", result.status.message.c_str());
        return QString::fromStdString(result.output.path);
    }

    QString clip(const QString& name)
    {
        return ffmpeg(name, {"-f", "lavfi", "-i", "testsrc=s=64x64:r=25:d=1", "-c:v", "libx264", "-preset", "ultrafast"});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        QVERIFY2(QFileInfo(qEnvironmentVariable("KORVEX_VALIDATION_PROBE")).isExecutable(), "the validation probe is missing");
        QVERIFY2(QFileInfo(outputCheckProgram()).isExecutable(), qPrintable(outputCheckProgram()));
    }

    // The limits follow the output's size, never past half the machine's memory.
    void limitsFollowTheOutputSize()
    {
        const CheckProcessLimits small = checkProcessLimits(4096);
        const CheckProcessLimits large = checkProcessLimits(qint64(1) << 30);
        QVERIFY(small.addressSpaceBytes >= qint64(1) << 30);
        QVERIFY(large.addressSpaceBytes >= small.addressSpaceBytes);
        QVERIFY(large.cpuSeconds > small.cpuSeconds);
        QVERIFY(large.wallMilliseconds > small.wallMilliseconds);
        const qint64 memory = qint64(sysconf(_SC_PHYS_PAGES)) * sysconf(_SC_PAGESIZE);
        QVERIFY(checkProcessLimits(std::numeric_limits<qint64>::max() / 2).addressSpaceBytes <= std::max(memory / 2, qint64(1) << 30));
    }

    // The wall-clock limit ends a check that is stuck, not one that still works: a loaded machine
    // spreads the work its CPU limit allows over more time. Driven by a shortened limit and stand-in
    // check programs.
    void wallClockLimitEndsOnlyAStuckCheck()
    {
        const auto script = [this](const QString& name, const QByteArray& body) {
            const QString path = dir_.filePath(name);
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write("#!/bin/sh\n" + body) < 0)
                return QString();
            file.close();
            file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            return path;
        };
        // Works for a while (about half a CPU second here) and then answers "ok".
        const QString working = script(QStringLiteral("working.sh"),
            "i=0; while [ $i -lt 400000 ]; do i=$((i+1)); done; printf 'A\\002\\000\\000\\000ok'\n");
        const QString stuck = script(QStringLiteral("stuck.sh"), "exec sleep 600\n");
        QVERIFY(!working.isEmpty() && !stuck.isEmpty());
        ValidationControl control;
        setCheckWallClockOverride(50);
        setOutputCheckProgramOverride(working);
        const CheckProcessRun worked = runCheckProcess({}, 4096, 64, control);
        setOutputCheckProgramOverride(stuck);
        const CheckProcessRun waited = runCheckProcess({}, 4096, 64, control);
        setOutputCheckProgramOverride(QString());
        setCheckWallClockOverride(0);
        QCOMPARE(int(worked.end), int(CheckProcessEnd::Answered));
        QCOMPARE(worked.answer, QByteArray("ok"));
        QCOMPARE(int(waited.end), int(CheckProcessEnd::BeyondLimits));
        QVERIFY(childProcesses().isEmpty());
    }

    // The answer crosses the pipe whole or not at all: anything out of form is no verdict (the check
    // then gives "could not be verified within the limits").
    void answersOutOfFormAreRefused()
    {
        const CheckVerdict sent{false, CheckText::translated("olm::repair::OutputValidationService", "XML 解析失败：%1")
                                           .arg(CheckText::translated("olm::repair::OutputValidationService", "元素嵌套超过 %1 层").arg(1024)),
                                CheckText(QStringLiteral("lost"))};
        const QByteArray answer = encodeCheckVerdict(sent);
        CheckVerdict received;
        QVERIFY(decodeCheckVerdict(answer, received));
        QCOMPARE(received.valid, false);
        QCOMPARE(received.message.toUiText().toString(), QStringLiteral("XML 解析失败：元素嵌套超过 1024 层"));
        QCOMPARE(received.loss.toUiText().toString(), QStringLiteral("lost"));
        for (qsizetype cut = 0; cut < answer.size(); ++cut)
            QVERIFY(!decodeCheckVerdict(answer.left(cut), received));
        QVERIFY(!decodeCheckVerdict(answer + "x", received));
        QVERIFY(!decodeCheckVerdict(QByteArray("\3") + answer.mid(1), received));
        // A verdict neither passed nor failed, and the work counted, cross as they were.
        CheckVerdict unverified = tooLargeToCheckInFull();
        unverified.work = {1 << 20, 3, 2, 1};
        QVERIFY(decodeCheckVerdict(encodeCheckVerdict(unverified), received));
        QVERIFY(received.unverified && !received.valid);
        QCOMPARE(received.work.decodedBytes, qint64(1 << 20));
        QCOMPARE(received.work.partsVisited, qint64(1));
        // Arguments nested deeper than any check writes.
        CheckText deep(QStringLiteral("x"));
        for (int i = 0; i < 8; ++i)
            deep = CheckText::translated("c", "%1").arg(deep);
        QVERIFY(!decodeCheckVerdict(encodeCheckVerdict({true, deep, {}}), received));
    }

    void hostileOutputsEndNotVerified_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("verdict");

        // 21 levels of forms, each drawing the next twice, the name of each written with a #-escape.
        const QString escaped = write(QStringLiteral("escaped-21.pdf"), routedChainPdf(21, ChainRoute::EscapedName));
        const QString deeper = write(QStringLiteral("escaped-22.pdf"), routedChainPdf(22, ChainRoute::EscapedName));
        QTest::newRow("pdf escaped name") << escaped << kBeyondLimits;
        QTest::newRow("pdf escaped name, one level deeper") << deeper << kBeyondLimits;
        // The same chain with its cross-reference table and trailer lost, as the repair writes it
        // again: the output the check is handed is the engine's.
        QByteArray lost = readAll(escaped);
        lost.truncate(lost.lastIndexOf("xref"));
        QDir(dir_.path()).mkdir(QStringLiteral("repair")); // not among the sound files checked below
        QTest::newRow("pdf escaped name, xref lost and repaired") << repaired(write(QStringLiteral("repair/xref-lost.pdf"), lost))
                                                                 << kBeyondLimits;
        const QList<std::pair<const char*, ChainRoute>> routes{
            {"two-filters", ChainRoute::TwoFilters},      {"escaped-filter", ChainRoute::EscapedFilter},
            {"stale-duplicates", ChainRoute::StaleDuplicates}, {"decoy-root", ChainRoute::DecoyRoot},
            {"type3-glyph", ChainRoute::Type3Glyph},      {"tiling-pattern", ChainRoute::TilingPattern}};
        for (const auto& [name, route] : routes)
            QTest::newRow(name) << write(QString::fromLatin1(name) + QStringLiteral(".pdf"), routedChainPdf(21, route)) << kBeyondLimits;
        // Every one is a sound PDF of one page to a reader that does not draw it.
        for (const QString& pdf : QDir(dir_.path()).entryList({QStringLiteral("*.pdf")})) {
            const ToolRun check = runTool(QStringLiteral("qpdf"), {"--check", dir_.filePath(pdf)});
            QVERIFY2(check.exitCode == 0, qPrintable(pdf + u'\n' + check.output));
        }

        // One internal entity, referred to a million times, in 4 KB.
        const QString entities = hostileFixture(QStringLiteral("entity-docx"), QStringLiteral("entities.docx"), 1000000);
        QVERIFY(QFileInfo(entities).size() < 16384);
        QTest::newRow("docx entity references") << entities << kEntities;

        // A PCM track claiming 2^31 samples in one chunk, and three of them.
        // (The file's length claims too little for a recording to stop early: its chunks hold what the
        // file cannot.)
        QTest::newRow("mov pcm chunk claim") << pcmChunkClaim(1) << kFailed;
        QTest::newRow("mov pcm chunk claim, 3 tracks") << pcmChunkClaim(3) << kFailed;

        // 2000 edits in the first track's edit list, each playing all its 250 frames again.
        const QString source = ffmpeg(QStringLiteral("edits-source.mp4"), {"-f", "lavfi", "-i", "testsrc=s=32x32:r=25:d=10", "-c:v",
                                                                          "libx264", "-preset", "ultrafast"});
        const QByteArray edited = withEditList(readAll(source), 2000, 10 * 1000);
        QVERIFY(!edited.isEmpty());
        QTest::newRow("mp4 2000 edits") << write(QStringLiteral("edits.mp4"), edited) << kBeyondLimits;

        // A compressed movie box whose tables claim 60 million one-byte samples.
        QByteArray claimed = readAll(ffmpeg(QStringLiteral("cmov-source.mp4"), {"-f", "lavfi", "-i", "testsrc=s=64x64:r=25:d=0.04",
                                                                                "-c:v", "libx264", "-preset", "ultrafast", "-frames:v", "1"}));
        const quint32 samples = 60000000;
        QVERIFY(patchBoxes(claimed, "stsz", 4, 1) == 1 && patchBoxes(claimed, "stsz", 8, samples) == 1
                && patchBoxes(claimed, "stts", 8, samples) == 1 && patchBoxes(claimed, "stsc", 12, samples) == 1);
        const QByteArray compressed = withCompressedMovie(claimed);
        QVERIFY(!compressed.isEmpty() && compressed.contains("cmov"));
        QTest::newRow("mp4 compressed movie claims") << write(QStringLiteral("cmov.mp4"), compressed) << kFailed;
    }

    void hostileOutputsEndNotVerified()
    {
        QFETCH(QString, path);
        QFETCH(QString, verdict);
        const ProbeRun run = probe(path);
        qInfo("%s", qPrintable(QString(run.output).replace(u'\n', u' ')));
        QVERIFY2(run.finished, qPrintable(run.output));
        QVERIFY(!run.valid);
        QCOMPARE(run.message, verdict);
        // The decoders ran in the check's process: the program's own memory stays low.
        QVERIFY2(run.peakMib > 0 && run.peakMib <= 256, qPrintable(run.output));
        QCOMPARE(run.children, 0);

        // A stop while it works ends it, and its process with it.
        const ProbeRun stopped = probe(path, 300);
        qInfo("stopped: %s", qPrintable(QString(stopped.output).replace(u'\n', u' ')));
        QVERIFY2(stopped.finished, qPrintable(stopped.output));
        QVERIFY(!stopped.valid);
        QCOMPARE(stopped.children, 0);
    }

    // A check process killed by a signal while it works: never verified, never a crash here.
    void killedCheckIsNotVerified()
    {
        const QString path = write(QStringLiteral("killed.pdf"), routedChainPdf(22, ChainRoute::EscapedName));
        RunningCheck check(path);
        QList<int> children;
        QTRY_VERIFY_WITH_TIMEOUT(!(children = childProcesses()).isEmpty() || check.done(), 60000);
        QVERIFY2(!check.done(), "the check ended before its process could be killed");
        for (const int pid : children)
            signalChild(pid, SIGSEGV);
        const OutputValidationResult result = check.finish();
        QVERIFY(!result.valid);
        QCOMPARE(result.message.toString(), kBeyondLimits);
        QVERIFY(childProcesses().isEmpty());
    }

    // A stop kills the check process; the check returns the stopped result.
    void stopKillsTheCheckProcess()
    {
        const QString path = write(QStringLiteral("stopped.pdf"), routedChainPdf(22, ChainRoute::EscapedName));
        RunningCheck check(path);
        QTRY_VERIFY_WITH_TIMEOUT(!childProcesses().isEmpty() || check.done(), 60000);
        QVERIFY2(!check.done(), "the check ended before it could be stopped");
        check.stop();
        const OutputValidationResult result = check.finish();
        QVERIFY(!result.valid);
        QCOMPARE(result.message.toString(), kFailed);
        QVERIFY(childProcesses().isEmpty());
    }

    // Sound outputs of each decoder still pass, through the check process.
    void soundOutputsPass_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("pdf") << write(QStringLiteral("sound.pdf"), formChainPdf(4)) << kPassed;
        QTest::newRow("mp4") << clip(QStringLiteral("sound.mp4")) << kPassed;
        QTest::newRow("docx") << hostileFixture(QStringLiteral("comment-docx"), QStringLiteral("sound.docx"), 0) << kPassed;
        QTest::newRow("jpeg") << ffmpeg(QStringLiteral("sound.jpg"), {"-f", "lavfi", "-i", "testsrc=s=64x48", "-frames:v", "1"})
                              << QStringLiteral("图片可由独立解码器读取");
    }

    void soundOutputsPass()
    {
        QFETCH(QString, path);
        QFETCH(QString, verdict);
        const OutputValidationResult result = OutputValidationService::validateOutput(path);
        QCOMPARE(result.message.toString(), verdict);
        QVERIFY(result.valid);
        QVERIFY(childProcesses().isEmpty());
    }

    // Legacy Word, Excel and PowerPoint files: the compound file is walked, not its signature read.
    // A main stream that reads whole from its tables but holds no records of its kind (bytes of a
    // pattern) is no document either.
    void compoundFiles_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stream");
        QTest::addColumn<bool>("loop");
        QTest::addColumn<QString>("verdict");
        QTest::newRow("doc of no text") << "a.doc" << "WordDocument" << false << kFailed;
        QTest::newRow("xls of no records") << "a.xls" << "Workbook" << false << kFailed;
        QTest::newRow("xls, old name, of no records") << "b.xls" << "Book" << false << kFailed;
        QTest::newRow("ppt of no records") << "a.ppt" << "PowerPoint Document" << false << kFailed;
        QTest::newRow("doc without its stream") << "c.doc" << "Workbook" << false << kFailed;
        QTest::newRow("doc whose chain loops") << "d.doc" << "WordDocument" << true << kFailed;
        QTest::newRow("xls whose chain loops") << "e.xls" << "Workbook" << true << kFailed;
    }

    void compoundFiles()
    {
        QFETCH(QString, name);
        QFETCH(QString, stream);
        QFETCH(bool, loop);
        QFETCH(QString, verdict);
        QByteArray data(5000, Qt::Uninitialized);
        for (qsizetype i = 0; i < data.size(); ++i)
            data[i] = char(1 + i * 7);
        const QString path = write(name, compoundFile({{stream, data}, {QStringLiteral("\x05SummaryInformation"), QByteArray(4096, 's')}}, loop));
        if (!loop) {
            // A sound one is read back whole by olefile.
            const ToolRun read = python(QStringLiteral("import sys, olefile\n"
                                                       "o = olefile.OleFileIO(sys.argv[1])\n"
                                                       "d = o.openstream(sys.argv[2]).read()\n"
                                                       "assert d == bytes((1 + i * 7) % 256 for i in range(5000)), len(d)\n"),
                                        {path, stream});
            QVERIFY2(read.exitCode == 0, qPrintable(read.output));
        }
        const OutputValidationResult result = OutputValidationService::validateOutput(path);
        QCOMPARE(result.message.toString(), verdict);
        QCOMPARE(result.valid, verdict == kPassed);
        // What a reader gets of it, to compare with the file it came from: the streams that read whole.
        QCOMPARE(result.measure.value(ContentFigure::Entries), loop ? 1 : 2);
    }

    // Legacy Office documents are read to the end of their main stream, as their applications
    // read them: the originals pass with the text a reader gets of them, and a stream whose last
    // 40 % were zeroed, whose blocks were swapped or whose first 4 KiB came from another file of
    // its kind fails.
    void legacyOfficeContent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("text");
        QTest::newRow("word 97") << "doc97" << "doc" << true;
        QTest::newRow("excel biff8") << "xls8" << "xls" << false;
        QTest::newRow("powerpoint 97") << "ppt97" << "ppt" << true;
        QTest::newRow("powerpoint 95") << "ppt95" << "ppt" << true;
    }

    void legacyOfficeContent()
    {
        QFETCH(QString, kind);
        QFETCH(QString, suffix);
        QFETCH(bool, text);
        const QString writer = qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/tests/engine/document/ole_files.py");
        const QString original = dir_.filePath(kind + QStringLiteral("-1.") + suffix);
        const QString other = dir_.filePath(kind + QStringLiteral("-2.") + suffix);
        QCOMPARE(runTool(QStringLiteral("/usr/bin/python3"), {writer, original, kind, QStringLiteral("1")}).exitCode, 0);
        QCOMPARE(runTool(QStringLiteral("/usr/bin/python3"), {writer, other, kind, QStringLiteral("2")}).exitCode, 0);
        const ToolRun read = python(QStringLiteral("import sys, olefile\n"
                                                   "o = olefile.OleFileIO(sys.argv[1])\n"
                                                   "assert all(len(o.openstream(p).read()) == o.get_size(p) for p in o.listdir())\n"),
                                    {original});
        QVERIFY2(read.exitCode == 0, qPrintable(read.output));
        const OutputValidationResult sound = OutputValidationService::validateOutput(original);
        QCOMPARE(sound.message.toString(), kPassed);
        QVERIFY(sound.valid);
        QCOMPARE(sound.measure.value(ContentFigure::Characters) > 5000, text);

        const QByteArray bytes = readAll(original);
        const qsizetype block = std::min<qsizetype>(65536, bytes.size() / 8 / 512 * 512);
        QByteArray zeroed = bytes;
        zeroed.replace(bytes.size() * 6 / 10, bytes.size() - bytes.size() * 6 / 10, QByteArray(bytes.size() - bytes.size() * 6 / 10, '\0'));
        QByteArray swapped = bytes;
        const qsizetype last = (bytes.size() / block - 1) * block;
        swapped.replace(block, block, bytes.mid(last, block));
        swapped.replace(last, block, bytes.mid(block, block));
        const QByteArray foreign = readAll(other).left(4096) + bytes.mid(4096);
        for (const auto& [name, damaged] : {std::pair{"zeroed", zeroed}, std::pair{"swapped", swapped}, std::pair{"foreign", foreign}}) {
            const OutputValidationResult result = OutputValidationService::validateOutput(
                write(QStringLiteral("%1-%2.%3").arg(kind, QLatin1String(name), suffix), damaged));
            QVERIFY2(!result.valid, name);
            QCOMPARE(result.message.toString(), kFailed);
        }
        QVERIFY(childProcesses().isEmpty());
    }

    // Camera RAW: LibRaw unpacks the sensor data of a sound DNG; one whose LF bytes became CR LF is
    // refused, as dcraw_emu refuses it, though its directory still places whole strips of sensor
    // data.
    void cameraRawSensorData_data()
    {
        QTest::addColumn<bool>("crlf");
        QTest::newRow("sound") << false;
        QTest::newRow("LF became CR LF") << true;
    }

    void cameraRawSensorData()
    {
        QFETCH(bool, crlf);
        const QString writer = qEnvironmentVariable("KORVEX_SOURCE_DIR") + QStringLiteral("/tests/app/sensor_dng_fixture.py");
        const QString made = dir_.filePath(QStringLiteral("sensor.dng"));
        QCOMPARE(runTool(QStringLiteral("/usr/bin/python3"), {writer, made}).exitCode, 0);
        QByteArray bytes = readAll(made);
        if (crlf)
            bytes.replace("\n", "\r\n");
        const QString path = write(crlf ? QStringLiteral("crlf.dng") : QStringLiteral("sound.dng"), bytes);
        // The independent decoder: it writes the picture only when it decodes the sensor data.
        const QString decoded = path + QStringLiteral(".tiff");
        QFile::remove(decoded);
        runTool(QStringLiteral("dcraw_emu"), {QStringLiteral("-Z"), decoded, path});
        QCOMPARE(QFileInfo(decoded).size() > 0, !crlf);
        const OutputValidationResult result = OutputValidationService::validateOutput(path);
        QCOMPARE(result.valid, !crlf);
        QCOMPARE(result.message.toString(), crlf ? QStringLiteral("图片解码验证失败：未找到可解码的图像或内嵌预览")
                                                 : QStringLiteral("图片可由独立解码器读取"));
        QVERIFY(childProcesses().isEmpty());
    }

    // RTF: the header, and groups that all close, the outermost at the end.
    void rtfStructure_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("plain") << QByteArray("{\\rtf1\\ansi {\\b bold} text}\r\n") << true;
        QTest::newRow("escaped braces") << QByteArray("{\\rtf1 \\{ not a group \\} \\\\}") << true;
        QTest::newRow("binary run") << QByteArray("{\\rtf1 {\\*\\blip\\bin4 {{}{}}") << true;
        QTest::newRow("padding") << (QByteArray("{\\rtf1 x}") + QByteArray(16, '\0')) << true;
        QTest::newRow("group left open") << QByteArray("{\\rtf1 {\\b bold text}") << false;
        QTest::newRow("closes too often") << QByteArray("{\\rtf1 text}}") << false;
        QTest::newRow("text after the end") << QByteArray("{\\rtf1 text} more") << false;
        QTest::newRow("closes before it opens") << QByteArray("{\\rtf1 }{\\b x}") << false;
        QTest::newRow("no header") << QByteArray("{\\pict x}") << false;
        QTest::newRow("binary run past the end") << QByteArray("{\\rtf1 \\bin100 }") << false;
    }

    void rtfStructure()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        const OutputValidationResult result = OutputValidationService::validateOutput(write(QStringLiteral("doc.rtf"), bytes));
        QCOMPARE(result.valid, valid);
        QCOMPARE(result.message.toString(), valid ? kPassed : kFailed);
    }

    // Pictures are held to the work their bytes can stand for: a progressive JPEG of thousands of
    // scans (120 KB) that each end one band over every block, and one that claims 65500 x 65500 pixels with
    // 100 bytes of scan data (behind an EXIF directory that names itself as the next one), each get
    // their verdict within 2 CPU seconds and 300 MB, neither verified; the second by the few rows its
    // data can hold. A sound progressive photo still passes.
    void picturesAreHeldToTheWorkTheirBytesStandFor()
    {
        const QString scans = write(QStringLiteral("scans.jpg"), manyEmptyScansJpeg(2500));
        const QString vast = write(QStringLiteral("vast.jpg"), vastFrameJpeg());
        QVERIFY(QFileInfo(scans).size() < 131072);
        QVERIFY(QFileInfo(vast).size() < 61440);
        // Both are what they claim to be to an independent reader.
        const ToolRun sizes = python(QStringLiteral("import sys, warnings\nwarnings.simplefilter('ignore')\n"
                                                    "from PIL import Image\nImage.MAX_IMAGE_PIXELS = None\n"
                                                    "for p in sys.argv[1:]: print(Image.open(p).size)\n"),
                                     {scans, vast});
        QCOMPARE(sizes.output.trimmed(), QStringLiteral("(4096, 4096)\n(65500, 65500)"));

        for (const QString& path : {scans, vast}) {
            const MeasuredCheck check = checkUnderCpuLimit(path, 2);
            QVERIFY2(check.answered, qPrintable(path));
            QVERIFY2(check.cpuSeconds <= 2.0, qPrintable(QString::number(check.cpuSeconds)));
            QVERIFY2(check.peakBytes <= 300ll << 20, qPrintable(QString::number(check.peakBytes)));
            QVERIFY(!check.verdict.valid);
            QCOMPARE(check.verdict.message.toUiText().toString(),
                     QStringLiteral("图片解码验证失败：图片声明的画面远超其数据所能容纳的内容，未予解码"));
            const qint64 rows = check.verdict.measure.value(ContentFigure::Rows);
            QVERIFY(rows >= 0);
            QVERIFY2(rows < (path == vast ? 65500 : 4096) / 10, qPrintable(QString::number(rows)));
        }

        QImage photo(1600, 1200, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb(x % 256, y % 256, (x * y) % 256));
        const QString sound = dir_.filePath(QStringLiteral("sound-progressive.jpg"));
        QImageWriter writer(sound, "jpeg");
        writer.setProgressiveScanWrite(true);
        QVERIFY(writer.write(photo));
        QCOMPARE(runTool(QStringLiteral("jpeginfo"), {QStringLiteral("-c"), sound}).exitCode, 0);
        const MeasuredCheck passed = checkUnderCpuLimit(sound, 20);
        QVERIFY(passed.answered);
        QVERIFY(passed.verdict.valid);
        QCOMPARE(passed.verdict.measure.value(ContentFigure::Rows), 1200);
    }

    // A plain XML output that declares an entity is refused as such, before anything expands.
    void xmlEntitiesAreRefused()
    {
        QByteArray xml = "<?xml version=\"1.0\"?><!DOCTYPE a [<!ENTITY e \"" + QByteArray(100, 'x') + "\">]><a>";
        for (int i = 0; i < 100000; ++i)
            xml += "&e;";
        xml += "</a>";
        const OutputValidationResult result = OutputValidationService::validateOutput(write(QStringLiteral("entities.xml"), xml));
        QVERIFY(!result.valid);
        QCOMPARE(result.message.toString(), kEntities);
        const OutputValidationResult plain = OutputValidationService::validateOutput(write(QStringLiteral("plain.xml"), "<a>&amp;é</a>"));
        QVERIFY(plain.valid);
        // Its characters are what a comparison with the file it came from counts.
        QCOMPARE(plain.measure.value(ContentFigure::Characters), 13);
    }
};

QTEST_GUILESS_MAIN(OutputCheckProcessTest)
#include "output_check_process_test.moc"
