#pragma once

// The process an output check runs in: the check program (korvex-output-check, built beside the
// program) started for one output under hard limits that follow the output's size — address space,
// CPU time and a wall-clock limit (past which it goes on only while it still gets CPU time, so a
// loaded machine does not cut short work its CPU limit allows, while a stuck check ends) — with no core file, no file it may write, none of the user's
// settings or keys (its environment is cleared down to what the toolkit needs) and nothing of the
// program's open files. It answers on its standard output: progress records while it works, then
// one answer. A stop kills it at once; so does the end of this program.

#include "app/output_validation_service.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace olm::repair {

// The limits of the check of an output of `size` bytes.
struct CheckProcessLimits {
    qint64 addressSpaceBytes = 0; // 0: none (not applied)
    qint64 cpuSeconds = 0;
    qint64 wallMilliseconds = 0;
};
// `workBytes`: memory a run needs beyond what the output's size accounts for (a page drawn at a
// given size), added to the address space within the same cap.
CheckProcessLimits checkProcessLimits(qint64 size, qint64 workBytes = 0);

// Tests shorten the wall-clock limit of every check to `milliseconds`; 0 restores the default.
void setCheckWallClockOverride(qint64 milliseconds);

// Where the check program is: beside this program. Only a program that named the build tree's
// check program (setBuiltOutputCheckProgram) falls back on it; an installed program never runs
// another than its own.
QString outputCheckProgram();
// Tests point the checks at another program (one that is missing, say); empty restores the default.
void setOutputCheckProgramOverride(const QString& program);
// The check program of the build tree, for the test and benchmark programs that live away from it
// (app/output_check_in_build_tree.cpp, linked into those programs alone).
void setBuiltOutputCheckProgram(const QString& program);

enum class CheckProcessEnd {
    Answered,     // the program ended normally and its answer is in `answer`
    BeyondLimits, // it ran into a limit, crashed, was killed, or answered out of form
    Stopped,      // a stop was asked and it was killed
    NotStarted,   // the check program could not be started (missing, or not executable)
};

struct CheckProcessRun {
    CheckProcessEnd end = CheckProcessEnd::BeyondLimits;
    QByteArray answer;
};

// Runs the check program with `arguments` for an output of `outputSize` bytes and waits for it on
// the calling thread (never the GUI thread), looking at `control` every few milliseconds; an answer
// longer than `answerCap` bytes is out of form.
CheckProcessRun runCheckProcess(const QStringList& arguments, qint64 outputSize, qint64 answerCap,
                                const ValidationControl& control, qint64 workBytes = 0);

// The check program's side of the pipe: the answer goes to the standard output it was started
// with, which it keeps for itself (anything else it prints goes nowhere).
class CheckAnswerChannel {
public:
    // Takes standard output over; standard output then points to /dev/null.
    CheckAnswerChannel();
    ~CheckAnswerChannel();
    CheckAnswerChannel(const CheckAnswerChannel&) = delete;
    CheckAnswerChannel& operator=(const CheckAnswerChannel&) = delete;

    // At most a few times a second; the rest are dropped.
    void progress(qint64 done, qint64 total);
    bool answer(const QByteArray& payload);

private:
    bool write(const QByteArray& bytes);

    int fd_ = -1;
    qint64 lastProgressMs_ = -1;
};

} // namespace olm::repair

#include "app/output_checker.h"

namespace olm::repair {

// The answer of a check: its verdict with its texts.
QByteArray encodeCheckVerdict(const CheckVerdict& verdict);
bool decodeCheckVerdict(QByteArrayView answer, CheckVerdict& verdict);

} // namespace olm::repair
