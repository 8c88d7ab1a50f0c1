/*
 * Runs one output check in a separate program under limits derived from the output's size, and
 * reads the program's standard output as a stream of records: a progress record ('P' and two
 * little-endian 64-bit counts) or one answer record ('A', a little-endian 32-bit length, then that
 * many bytes). CheckAnswerChannel is the writing side of the same format in the child.
 * runCheckProcess polls the child, passes progress on to the control, and ends it on a stop, a
 * stall or a malformed stream. outputCheckProgram chooses the program from a test override, a file
 * beside the application, or the build-tree path, all guarded by one mutex. Verdicts travel as the
 * answer payload through encodeCheckVerdict and decodeCheckVerdict.
 */
#include "app/output_check_process.h"

#include "app/output_checker.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>
#include <QProcessEnvironment>
#include <QtEndian>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <limits>

namespace olm::repair {

namespace {

constexpr qint64 kBaseAddressSpace = qint64(1) << 30; // 1 GiB
constexpr qint64 kAddressSpacePerByte = 4;            // and four times the output
constexpr qint64 kBaseCpuSeconds = 20;
// Worked example for a 100 MiB output: the address space is 1 GiB + 400 MiB, and the CPU limit is
// 20 + 104857600 / 262144 = 420 seconds.
constexpr qint64 kCpuBytesPerSecond = 262144; // a quarter of a megabyte a CPU second
constexpr int kPollMilliseconds = 20;
// Past its wall-clock limit a check that still gets CPU time goes on (its CPU limit bounds that
// work, and a loaded machine only spreads it out); one that got none in this long is stuck.
constexpr qint64 kStallMilliseconds = 5000;
constexpr qint64 kProgressIntervalMs = 100;

constexpr char kProgressRecord = 'P';
constexpr char kAnswerRecord = 'A';
// The type byte is followed by `done` and then `total`, at offsets 1 and 9.
constexpr qsizetype kProgressRecordSize = 1 + 16;
// The type byte is followed by the payload length as a little-endian quint32 at offset 1.
constexpr qsizetype kAnswerHeaderSize = 1 + 4;

// Dividing the page count before multiplying keeps the product small. For example, 4,000,000 pages
// of 4096 bytes gives 2,000,000 × 4096 ≈ 8.2 GB. It returns 0 when sysconf cannot report, and
// checkProcessLimits then applies no memory cap.
qint64 halfTheMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return qint64(pages) / 2 * qint64(pageSize);
}

// What the check program needs of the environment: the toolkit's platform (offscreen, no display
// of the user's), the locale and the library path; nothing that leads to the user's files.
QProcessEnvironment checkEnvironment()
{
    const QProcessEnvironment parent = QProcessEnvironment::systemEnvironment();
    // The environment starts empty, so only the variables listed below reach the child.
    QProcessEnvironment environment;
    for (const QString& name : {QStringLiteral("LANG"), QStringLiteral("LC_ALL"), QStringLiteral("LC_CTYPE"),
                                QStringLiteral("LD_LIBRARY_PATH"), QStringLiteral("QT_PLUGIN_PATH")})
        if (parent.contains(name))
            environment.insert(name, parent.value(name));
    // This is set after the copy, so it overrides whatever platform the parent had.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// Reads the records that have come; false when they are out of form. Takes progress records as
// they come and leaves an answer whole in `answer`.
bool takeRecords(QByteArray& pending, QByteArray& answer, bool& answered, qint64 answerCap, const ValidationControl& control)
{
    // A record that has not fully arrived returns true and stays in `pending`. The next read
    // appends to it, and parsing resumes at the same type byte.
    while (!pending.isEmpty()) {
        if (answered)
            return false; // nothing may follow the answer
        if (pending.front() == kProgressRecord) {
            if (pending.size() < kProgressRecordSize)
                return true;
            const qint64 done = qFromLittleEndian<qint64>(pending.constData() + 1);
            const qint64 total = qFromLittleEndian<qint64>(pending.constData() + 9);
            pending.remove(0, kProgressRecordSize);
            control.report(done, total);
        } else if (pending.front() == kAnswerRecord) {
            if (pending.size() < kAnswerHeaderSize)
                return true;
            const quint32 length = qFromLittleEndian<quint32>(pending.constData() + 1);
            // The length is checked against the cap before waiting for the body, so an oversized
            // answer is refused without buffering it.
            if (qint64(length) > answerCap)
                return false;
            if (pending.size() < kAnswerHeaderSize + qsizetype(length))
                return true;
            answer = pending.mid(kAnswerHeaderSize, qsizetype(length));
            pending.remove(0, kAnswerHeaderSize + qsizetype(length));
            answered = true;
        } else {
            // A leading byte that is neither record type means the stream cannot be
            // resynchronised.
            return false;
        }
    }
    return true;
}

// The CPU time a process has used, in clock ticks; -1 when it cannot be read.
qint64 processCpuTicks(qint64 pid)
{
    // It reads /proc/<pid>/stat. Only the first 4096 bytes are read, which is enough for the
    // fields used here.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.read(4096);
    // The command name stands in parentheses and may hold anything: the fields follow the last one.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return -1;
    // `close + 2` skips the ')' and the following space. fields[0] is whole-line field 3, so utime
    // (field 14) is fields[11] and stime (field 15) is fields[12].
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // After the name: state is field 3 of the whole line, utime 14 and stime 15.
    if (fields.size() < 13)
        return -1;
    bool userOk = false;
    bool systemOk = false;
    const qint64 user = fields[11].toLongLong(&userOk);
    const qint64 system = fields[12].toLongLong(&systemOk);
    return userOk && systemOk ? user + system : -1;
}

std::atomic<qint64>& wallClockOverride()
{
    // 0 means no override, and checkProcessLimits then uses checkTimeBudget.
    static std::atomic<qint64> milliseconds{0};
    return milliseconds;
}

} // namespace

void setCheckWallClockOverride(qint64 milliseconds)
{
    wallClockOverride() = milliseconds;
}

CheckProcessLimits checkProcessLimits(qint64 size, qint64 workBytes)
{
    // Negative inputs count as 0, so the base limits always apply.
    size = std::max<qint64>(size, 0);
    workBytes = std::max<qint64>(workBytes, 0);
    CheckProcessLimits limits;
    // This saturates instead of overflowing when size × 4 would pass the largest qint64 less the 1
    // GiB base.
    const qint64 share = size > (std::numeric_limits<qint64>::max() - kBaseAddressSpace) / kAddressSpacePerByte
        ? std::numeric_limits<qint64>::max() - kBaseAddressSpace : size * kAddressSpacePerByte;
    limits.addressSpaceBytes = kBaseAddressSpace + share;
    // `workBytes` is added only up to what is left below the qint64 maximum.
    limits.addressSpaceBytes += std::min(workBytes, std::numeric_limits<qint64>::max() - limits.addressSpaceBytes);
    const qint64 half = halfTheMemory();
    if (half > 0)
        limits.addressSpaceBytes = std::min(limits.addressSpaceBytes, std::max(half, kBaseAddressSpace));
    limits.cpuSeconds = kBaseCpuSeconds + size / kCpuBytesPerSecond;
    const qint64 wall = wallClockOverride().load();
    limits.wallMilliseconds = wall > 0 ? wall : checkTimeBudget(size);
    return limits;
}

namespace {
// A single mutex guards both stored program paths.
QMutex overrideMutex;
QString& programOverride()
{
    static QString program;
    return program;
}
// Set only in the build tree's test and benchmark programs, never in the program itself.
QString& builtProgram()
{
    static QString program;
    return program;
}
} // namespace

void setOutputCheckProgramOverride(const QString& program)
{
    const QMutexLocker locker(&overrideMutex);
    programOverride() = program;
}

void setBuiltOutputCheckProgram(const QString& program)
{
    const QMutexLocker locker(&overrideMutex);
    builtProgram() = program;
}

// The lookup order is the test override, then the program beside the application if it is
// executable, then the build-tree path. If none applies, it returns the path beside the
// application, and the start then fails as NotStarted.
QString outputCheckProgram()
{
    {
        const QMutexLocker locker(&overrideMutex);
        if (!programOverride().isEmpty())
            return programOverride();
    }
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/korvex-output-check");
    if (QFileInfo(beside).isExecutable())
        return beside;
    const QMutexLocker locker(&overrideMutex);
    return builtProgram().isEmpty() ? beside : builtProgram();
}

CheckProcessRun runCheckProcess(const QStringList& arguments, qint64 outputSize, qint64 answerCap, const ValidationControl& control,
                                qint64 workBytes)
{
    CheckProcessRun run;
    // A stop asked before the start never spawns the child.
    if (control.isCancelled()) {
        run.end = CheckProcessEnd::Stopped;
        return run;
    }
    const CheckProcessLimits limits = checkProcessLimits(outputSize, workBytes);
    const rlim_t space = rlim_t(limits.addressSpaceBytes);
    const rlim_t cpu = rlim_t(limits.cpuSeconds);

    QProcess process;
    process.setProgram(outputCheckProgram());
    process.setArguments(arguments);
    process.setProcessEnvironment(checkEnvironment());
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setWorkingDirectory(QStringLiteral("/"));
    // Between fork and exec only calls that are safe there: the limits, death with this thread's
    // process, and every inherited descriptor but the three standard ones closed at exec.
    process.setChildProcessModifier([space, cpu] {
        const rlimit addressSpace{space, space};
        const rlimit cpuTime{cpu, cpu + 2}; // SIGXCPU at the limit, SIGKILL two seconds later
        const rlimit none{0, 0};
        setrlimit(RLIMIT_AS, &addressSpace);
        setrlimit(RLIMIT_CPU, &cpuTime);
        setrlimit(RLIMIT_CORE, &none);
        setrlimit(RLIMIT_FSIZE, &none);
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigaction(SIGXFSZ, &ignore, nullptr); // a write to a file fails instead of killing it
        prctl(PR_SET_PDEATHSIG, SIGKILL);
#ifdef SYS_close_range
        syscall(SYS_close_range, 3U, ~0U, 4U /* CLOSE_RANGE_CLOEXEC */);
#endif
    });
    // ReadOnly leaves no write channel, and standard input is already the null device.
    process.start(QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        run.end = CheckProcessEnd::NotStarted; // no check program beside this one, or not executable
        return run;
    }

    // After the first expiry, the deadline is renewed in 5-second steps for as long as the child's
    // CPU ticks keep rising. If the ticks cannot be read (-1), they never rise, so the first
    // expiry kills the child.
    QDeadlineTimer deadline(limits.wallMilliseconds);
    qint64 cpuTicks = -1;
    QByteArray pending;
    bool answered = false;
    bool inForm = true;
    // The wait after the kill reaps the child before the run returns.
    const auto kill = [&process] {
        process.kill();
        process.waitForFinished(-1);
    };
    while (process.state() != QProcess::NotRunning) {
        if (control.isCancelled()) {
            kill();
            run.end = CheckProcessEnd::Stopped;
            return run;
        }
        if (deadline.hasExpired() && inForm) {
            const qint64 now = processCpuTicks(process.processId());
            if (now > cpuTicks) {
                cpuTicks = now;
                deadline = QDeadlineTimer(kStallMilliseconds);
            }
        }
        // `run.end` keeps its default, BeyondLimits, both on a timeout and on a malformed stream.
        if (deadline.hasExpired() || !inForm) {
            kill();
            return run;
        }
        // This wait is at most 20 ms, so a stop is noticed within about that long.
        process.waitForReadyRead(kPollMilliseconds);
        pending += process.readAllStandardOutput();
        inForm = takeRecords(pending, run.answer, answered, answerCap, control);
    }
    // Output written just before exit may still be unread, so it is drained once more here.
    pending += process.readAllStandardOutput();
    inForm = inForm && takeRecords(pending, run.answer, answered, answerCap, control);
    if (control.isCancelled()) {
        run.end = CheckProcessEnd::Stopped;
        return run;
    }
    // Answered needs all of the following: a well-formed stream, an answer, no leftover partial
    // record, a normal exit and exit code 0. Otherwise the answer is discarded, and the end stays
    // BeyondLimits unless a stop was seen.
    if (inForm && answered && pending.isEmpty() && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        run.end = CheckProcessEnd::Answered;
    else
        run.answer.clear();
    return run;
}

CheckAnswerChannel::CheckAnswerChannel()
{
    // The duplicate is placed at descriptor 3 or higher and closed on exec. If this fails, `fd_`
    // stays -1 and every write reports false.
    fd_ = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (null >= 0) {
        // Pointing descriptor 1 at /dev/null keeps stray prints from libraries out of the record
        // stream.
        dup2(null, STDOUT_FILENO);
        close(null);
    }
}

CheckAnswerChannel::~CheckAnswerChannel()
{
    if (fd_ >= 0)
        close(fd_);
}

bool CheckAnswerChannel::write(const QByteArray& bytes)
{
    qsizetype written = 0;
    // The loop handles partial writes by advancing `written`, and retries when a signal interrupts
    // the call.
    while (fd_ >= 0 && written < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return fd_ >= 0;
}

void CheckAnswerChannel::progress(qint64 done, qint64 total)
{
    // The clock is static, so it is shared by every channel in the process. Only `lastProgressMs_`
    // is per instance.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    const qint64 now = clock.elapsed();
    // The first call always goes out. For example, calls at 0, 50 and 120 ms send the records at 0
    // and 120.
    if (lastProgressMs_ >= 0 && now - lastProgressMs_ < kProgressIntervalMs)
        return;
    lastProgressMs_ = now;
    QByteArray record(kProgressRecordSize, Qt::Uninitialized);
    record[0] = kProgressRecord;
    qToLittleEndian<qint64>(done, record.data() + 1);
    qToLittleEndian<qint64>(total, record.data() + 9);
    // A failed progress write is ignored; only the answer's result reaches the caller.
    write(record);
}

bool CheckAnswerChannel::answer(const QByteArray& payload)
{
    QByteArray record(kAnswerHeaderSize, Qt::Uninitialized);
    record[0] = kAnswerRecord;
    qToLittleEndian<quint32>(quint32(payload.size()), record.data() + 1);
    // The header and payload are joined, so they go out through one write loop.
    return write(record + payload);
}

} // namespace olm::repair

namespace olm::repair {

namespace {
// These values are the first byte of the answer. decodeCheckVerdict rejects anything above 2.
constexpr char kVerdictFailed = 0;
constexpr char kVerdictPassed = 1;
constexpr char kVerdictUnverified = 2;
constexpr qsizetype kWorkBytes = 4 * 8;
} // namespace

QByteArray encodeCheckVerdict(const CheckVerdict& verdict)
{
    // `valid` takes precedence over `unverified` when both are set.
    QByteArray answer(1, verdict.valid ? kVerdictPassed : verdict.unverified ? kVerdictUnverified : kVerdictFailed);
    verdict.message.writeTo(answer);
    verdict.loss.writeTo(answer);
    verdict.measure.writeTo(answer);
    char work[kWorkBytes];
    qToLittleEndian<qint64>(verdict.work.decodedBytes, work);
    qToLittleEndian<qint64>(verdict.work.streamsDecoded, work + 8);
    qToLittleEndian<qint64>(verdict.work.pagesDecoded, work + 16);
    qToLittleEndian<qint64>(verdict.work.partsVisited, work + 24);
    answer.append(work, kWorkBytes);
    return answer;
}

bool decodeCheckVerdict(QByteArrayView answer, CheckVerdict& verdict)
{
    // The byte is compared unsigned, so a negative char value cannot slip through as a small
    // number.
    if (answer.isEmpty() || quint8(answer.front()) > quint8(kVerdictUnverified))
        return false;
    verdict.valid = answer.front() == kVerdictPassed;
    verdict.unverified = answer.front() == kVerdictUnverified;
    answer = answer.sliced(1);
    // After the two texts and the measure, exactly the 32 work bytes must remain. A verdict with
    // an empty message is also refused.
    if (!CheckText::readFrom(answer, verdict.message) || !CheckText::readFrom(answer, verdict.loss)
        || !ContentMeasure::readFrom(answer, verdict.measure) || answer.size() != kWorkBytes || verdict.message.isEmpty())
        return false;
    verdict.work.decodedBytes = qFromLittleEndian<qint64>(answer.data());
    verdict.work.streamsDecoded = qFromLittleEndian<qint64>(answer.data() + 8);
    verdict.work.pagesDecoded = qFromLittleEndian<qint64>(answer.data() + 16);
    verdict.work.partsVisited = qFromLittleEndian<qint64>(answer.data() + 24);
    return true;
}

} // namespace olm::repair
