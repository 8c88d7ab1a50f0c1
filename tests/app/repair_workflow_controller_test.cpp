// The repair workflow driven end to end through the controller's invokables and properties, with
// the real engines on damaged files the tests make, and a scripted engine where a job has to be
// held open (cancellation) or has to answer in a chosen way (validation verdicts).

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

#include <atomic>
#include <memory>

#include <fcntl.h>
#include <sys/time.h>
#include <unistd.h>

#include "app/repair_job.h"
#include "app/repair_workflow_controller.h"
#include "repair_workflow_fixtures.h"
#include "services/session_cache.h"

using namespace olm::repair;
using namespace workflow_fixtures;

namespace {

// Wraps the controller's state in a QString so that each check compares it directly against a
// WorkflowState constant.
QString state(const RepairWorkflowController& c) { return c.state(); }

// Lists every entry, including hidden ones such as ".session.lock", but not "." or "..", sorted by
// name so the result can be compared with a fixed QStringList. For example, "photo_repaired
// (2).jpg" sorts before "photo_repaired.jpg" because a space comes before a dot.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Moves a path's modification time an hour into the past, as if an earlier run had left it.
void age(const QString& path)
{
    // utimes takes two timevals: the access time first, then the modification time. Both are set
    // to one value.
    struct timeval times[2];
    ::gettimeofday(&times[0], nullptr);
    // An hour back from now: for example, 1000000 s becomes 996400 s.
    times[0].tv_sec -= 3600;
    // The modification time gets the same aged value as the access time.
    times[1] = times[0];
    ::utimes(QFile::encodeName(path).constData(), times);
}

// A build without an engine for a kind fails the analysis with this English phrase. Both the
// Failed state and the phrase must be present, so the data-driven test skips only that case and
// still fails on any other failure.
bool engineMissing(const RepairWorkflowController& c)
{
    // A Failed state with any other status text still counts as a real failure here.
    return c.state() == WorkflowState::Failed && c.status().contains(QStringLiteral("not available in this build"));
}

// An unreadable or missing file gives a null document, whose object() is empty, so the key checks
// that follow fail instead of crashing.
QJsonObject readJson(const QString& path) { return QJsonDocument::fromJson(readAll(path)).object(); }

} // namespace

// Drives one controller per test through selection, analysis, repair, preview, save, export and
// cache clean-up. The real engines make and mend damaged files, and scripted engines fix what the
// engine answers.
class RepairWorkflowControllerTest : public QObject {
    Q_OBJECT
private slots:
    // In test mode QStandardPaths points at test-only locations, so the repair cache these tests
    // sweep and list is kept apart from a user's.
    void initTestCase()
    {
        // Must run before any controller is built, because every controller creates its session
        // folder when it is constructed.
        QStandardPaths::setTestModeEnabled(true);
        // The exported report must echo this exact value as applicationVersion.
        QCoreApplication::setApplicationVersion(QStringLiteral("1.0.4.0"));
        // Clears leftovers of an earlier run, so that session listings hold only what these tests
        // create.
        QDir(repairOutputPath()).removeRecursively();
    }
    // Resets the repair factory provider to an empty one after every test function, so no scripted
    // engine answers for the next test.
    void cleanup() { setRepairFactoryProvider({}); }
    // Removes the cache root and every session and task folder left beneath it.
    void cleanupTestCase() { QDir(repairOutputPath()).removeRecursively(); }

    // Follows one photo from selection to a saved file, preview, report, a second save, "repair
    // again" and reset, checking the state and status text at each step.
    void photoFromSelectionToSavedFileAndReport()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(makeDamagedJpeg(input));
        // Records the input before anything runs; the closing unchanged() check proves the whole
        // workflow only read it.
        const InputGuard guard(input);
        const QString saveFolder = dir.filePath(QStringLiteral("saved"));
        QVERIFY(QDir().mkpath(saveFolder));

        RepairWorkflowController c;
        QCOMPARE(state(c), WorkflowState::Idle);
        // The initial status asks the user to choose a file. With no input selected, the size text
        // reads "0 B" and analysis is not offered.
        QCOMPARE(c.status(), QStringLiteral("请选择需要分析的文件"));
        QCOMPARE(c.inputSizeText(), QStringLiteral("0 B"));
        QVERIFY(!c.canAnalyze());
        // The session folder exists as soon as the controller does, before any file is chosen.
        const QString session = c.sessionDirectory();
        QVERIFY(QFileInfo(session).isDir());

        c.selectInput(QUrl::fromLocalFile(input));
        QCOMPARE(state(c), WorkflowState::FileSelected);
        QCOMPARE(c.status(), QStringLiteral("已选择 photo.jpg；原文件将保持只读"));
        QCOMPARE(c.inputName(), QStringLiteral("photo.jpg"));
        QVERIFY(c.canAnalyze());
        QVERIFY(!c.canRepair());

        // A repair out of order only says so.
        c.repair();
        // An early repair changes no state; only the status text reports that analysis must come
        // first.
        QCOMPARE(state(c), WorkflowState::FileSelected);
        QCOMPARE(c.status(), QStringLiteral("请先完成分析，再启动修复"));

        // busyChanged must fire exactly twice per job: true when the job starts and false when it
        // ends.
        QSignalSpy busySpy(&c, &RepairWorkflowController::busyChanged);
        c.analyze();
        // The controller is already busy and Analyzing when analyze() returns, because the work
        // runs in the background.
        QVERIFY(c.busy());
        QCOMPARE(state(c), WorkflowState::Analyzing);
        QVERIFY(!c.canAnalyze());
        QVERIFY(waitIdle(c));
        QCOMPARE(busySpy.count(), 2);
        QCOMPARE(state(c), WorkflowState::AnalysisCompleted);
        QCOMPARE(c.status(), QStringLiteral("分析完成，可以在私有缓存中尝试修复"));
        QCOMPARE(c.category(), QStringLiteral("图片"));
        QCOMPARE(c.repairability(), QStringLiteral("检测到可尝试修复的问题"));
        QVERIFY(!c.findings().isEmpty());
        const QVariantMap finding = c.findings().first().toMap();
        // Severity and message reach the window as QString values rather than enum numbers or byte
        // arrays.
        QCOMPARE(finding.value(QStringLiteral("severity")).metaType(), QMetaType::fromType<QString>());
        QCOMPARE(finding.value(QStringLiteral("message")).metaType(), QMetaType::fromType<QString>());
        QVERIFY(c.canRepair());
        // An analysis leaves no task folder behind.
        QVERIFY(c.taskDirectory().isEmpty());
        QCOMPARE(entries(session), QStringList{QStringLiteral(".session.lock")});

        c.repair();
        QCOMPARE(state(c), WorkflowState::Repairing);
        QVERIFY(waitIdle(c));
        QCOMPARE(state(c), WorkflowState::PreviewReady);
        QCOMPARE(c.status(), QStringLiteral("修复完成并通过独立验证；结果可预览但尚未保存"));
        QCOMPARE(c.progress(), 100);
        QVERIFY(c.formatValid());
        QVERIFY(c.hasUnsavedResult());
        QVERIFY(c.canSave());
        QCOMPARE(c.repairability(), QStringLiteral("检测到可尝试修复的问题"));
        QCOMPARE(c.outputName(), QStringLiteral("photo_repaired.jpg"));

        // Sealed in the task folder; the preview is a decrypted copy inside it.
        const QString task = c.taskDirectory();
        // A task folder is always a direct child of the session folder, which is what lets session
        // clean-up remove it.
        QVERIFY(task.startsWith(session + QLatin1Char('/')));
        // Before saving, outputPath names the sealed cache file, not a plain copy, and no "work"
        // folder remains.
        QCOMPARE(c.outputPath(), QDir(task).filePath(QStringLiteral("result.drcache")));
        QVERIFY(!QFileInfo::exists(QDir(task).filePath(QStringLiteral("work"))));
        QVERIFY(c.previewAvailable());
        QCOMPARE(c.previewKind(), QStringLiteral("image"));
        const QString preview = c.previewUrl().toLocalFile();
        // The preview is a decrypted copy under the task's "preview" folder, so the task folder's
        // removal also removes it.
        QVERIFY(preview.startsWith(QDir(task).filePath(QStringLiteral("preview")) + QLatin1Char('/')));
        // The damaged photo carries 300 junk bytes in front. The repair drops exactly those, so
        // the result equals input.mid(300); a 10000-byte input gives 9700 bytes.
        QCOMPARE(readAll(preview), readAll(input).mid(300));
        // The size text is formatted from the same byte count as the result's length.
        QCOMPARE(c.outputSizeText(), formatByteSize(readAll(input).size() - 300));

        // Releasing the preview deletes only the decrypted copy. The sealed result stays, so the
        // result is still unsaved and saveable.
        c.releasePreview();
        QCOMPARE(c.previewKind(), QStringLiteral("none"));
        QVERIFY(!QFileInfo::exists(preview));
        QVERIFY(c.hasUnsavedResult());
        // Preparing again decrypts to the same path with the same bytes.
        QVERIFY(preparePreviewAndWait(c));
        QCOMPARE(c.previewUrl().toLocalFile(), preview);
        QCOMPARE(readAll(preview), readAll(input).mid(300));

        // Saving takes the name "photo_repaired.jpg" in the chosen folder and removes the task
        // folder.
        QVERIFY(saveAndWait(c, QUrl::fromLocalFile(saveFolder)));
        const QString saved = QDir(saveFolder).filePath(QStringLiteral("photo_repaired.jpg"));
        QCOMPARE(state(c), WorkflowState::Saved);
        QVERIFY(c.saved());
        // The status names the folder the result went into, and its name there.
        QCOMPARE(c.status(), QStringLiteral("已保存到文件夹 %1：photo_repaired.jpg").arg(saveFolder));
        QCOMPARE(c.outputPath(), saved);
        QCOMPARE(c.outputName(), QStringLiteral("photo_repaired.jpg"));
        QCOMPARE(c.previewUrl().toLocalFile(), saved);
        QVERIFY(!QFileInfo::exists(task));
        QVERIFY(c.taskDirectory().isEmpty());
        QCOMPARE(entries(saveFolder), QStringList{QStringLiteral("photo_repaired.jpg")});
        // A second save of the same result is refused: after the first save there is no unsaved
        // result left.
        QVERIFY(!saveAndWait(c, QUrl::fromLocalFile(saveFolder))); // a second save is refused
        // After saving, the preview is the saved file itself, so releasing it must not delete that
        // file.
        c.releasePreview();                                       // the saved file stays the preview
        QVERIFY(c.preparePreview());
        QCOMPARE(c.previewUrl().toLocalFile(), saved);
        {
            WORKFLOW_REQUIRE_TOOL("djpeg");
            // Decoding to /dev/null with an exit code of 0 and no output means djpeg found neither
            // errors nor warnings in the saved file.
            const ToolRun decoded = runTool(QStringLiteral("djpeg"), {QStringLiteral("-outfile"), QStringLiteral("/dev/null"), saved});
            QVERIFY2(decoded.exitCode == 0 && decoded.output.isEmpty(), qPrintable(decoded.output));
        }

        // The report names the input by file name only, keys in order.
        QVERIFY(c.exportReport(QUrl::fromLocalFile(saveFolder)));
        // The report name is built from the input's base name: "photo.jpg" gives
        // "photo_repair_report.json".
        const QString reportPath = QDir(saveFolder).filePath(QStringLiteral("photo_repair_report.json"));
        QCOMPARE(c.status(), QStringLiteral("已导出不含完整文件路径的修复报告：%1").arg(reportPath));
        const QByteArray reportBytes = readAll(reportPath);
        // The raw bytes are searched as well, so no field anywhere may contain the input's folder.
        QVERIFY(!reportBytes.contains(dir.path().toUtf8()));
        const QJsonObject report = readJson(reportPath);
        // QJsonObject::keys() returns keys sorted, so this fixes the exact set of top-level
        // fields: no more and no fewer.
        QCOMPARE(report.keys(), (QStringList{"actions", "applicationVersion", "category", "content", "createdAtUtc", "findings",
                                             "formatValid", "inputName", "inputSize", "previewKind", "repairability",
                                             "schemaVersion", "validation", "warnings", "workflowState"}));
        // What the user's file and the result hold, measured the same way (the photo with junk in
        // front of it decodes to nothing), and nothing was lost.
        const QJsonObject content = report.value("content").toObject();
        // The result decodes to 64 pixel rows, while the input, with junk in front, decodes to
        // nothing and so has an empty object.
        QCOMPARE(content.value("output").toObject().value("pixelRows").toInteger(), 64);
        QVERIFY(content.value("input").toObject().isEmpty());
        // An empty loss text means that no content was counted as lost between input and output.
        QCOMPARE(content.value("loss").toString(), QString());
        QCOMPARE(report.value("schemaVersion").toInt(), 1);
        QCOMPARE(report.value("workflowState").toString(), WorkflowState::Saved);
        QCOMPARE(report.value("inputName").toString(), QStringLiteral("photo.jpg"));
        QCOMPARE(report.value("inputSize").toInteger(), QFileInfo(input).size());
        QCOMPARE(report.value("applicationVersion").toString(), QStringLiteral("1.0.4.0"));
        QCOMPARE(report.value("category").toString(), QStringLiteral("图片"));
        QCOMPARE(report.value("previewKind").toString(), QStringLiteral("image"));
        QVERIFY(report.value("formatValid").toBool());
        // The timestamp is UTC to the second with a trailing Z, for example 2000-01-01T00:00:00Z
        // as a pattern.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                    .match(report.value("createdAtUtc").toString()).hasMatch());
        const QJsonObject reportedFinding = report.value("findings").toArray().first().toObject();
        // The fields of each finding, sorted. technicalMessage carries the engine's own text next
        // to the translated message.
        QCOMPARE(reportedFinding.keys(), (QStringList{"message", "repairable", "severity", "severityCode", "subject", "technicalMessage"}));
        QVERIFY(!report.value("actions").toArray().isEmpty());
        QCOMPARE(report.value("actions").toArray().first().toObject().keys(), (QStringList{"message", "name"}));
        // A second export into the same folder keeps the first file and takes " (2)" before the
        // extension.
        QVERIFY(c.exportReport(QUrl::fromLocalFile(saveFolder)));
        QVERIFY(QFileInfo::exists(QDir(saveFolder).filePath(QStringLiteral("photo_repair_report (2).json"))));
        // A report folder that does not exist is refused and not created.
        QVERIFY(!c.exportReport(QUrl::fromLocalFile(dir.filePath(QStringLiteral("nowhere")))));
        QCOMPARE(c.status(), QStringLiteral("报告目录不存在"));

        // A second repair of the same photo into the same folder takes the next free name.
        QVERIFY(repairToPreview(c, input));
        QVERIFY(saveAndWait(c, QUrl::fromLocalFile(saveFolder)));
        // The same folder already holds "photo_repaired.jpg", so the next free name is
        // "photo_repaired (2).jpg". The bytes match because the same input gives the same repair.
        QCOMPARE(c.outputPath(), QDir(saveFolder).filePath(QStringLiteral("photo_repaired (2).jpg")));
        QCOMPARE(readAll(QDir(saveFolder).filePath(QStringLiteral("photo_repaired (2).jpg"))), readAll(saved));

        // "Repair again" on an unsaved result lets it go and analyses the same photo anew; the
        // files saved before stay.
        QVERIFY(repairToPreview(c, input));
        // "Repair again" drops the unsaved result and starts a fresh analysis of the same input
        // path.
        c.repairAgain();
        QVERIFY(waitIdle(c));
        QCOMPARE(state(c), WorkflowState::AnalysisCompleted);
        QVERIFY(!c.hasUnsavedResult());
        QCOMPARE(c.inputPath(), input);
        QVERIFY(c.canRepair());
        QVERIFY(!c.findings().isEmpty());
        // The earlier saved files are outside the cache, so dropping the result leaves them in
        // place.
        QVERIFY(QFileInfo::exists(saved));
        // A file removed meanwhile cannot be analysed again: the page starts empty.
        QVERIFY(repairToPreview(c, input));
        // The input is moved away so that "repair again" finds no file.
        const QString moved = dir.filePath(QStringLiteral("moved.jpg"));
        QVERIFY(QFile::rename(input, moved));
        // Without an input file, "repair again" starts no job. It returns the page to Idle at once
        // and clears the input.
        c.repairAgain();
        QVERIFY(!c.busy());
        QCOMPARE(state(c), WorkflowState::Idle);
        QVERIFY(c.inputPath().isEmpty());
        // The photo is moved back so the guard's final check can read it.
        QVERIFY(QFile::rename(moved, input));

        // reset() clears the input, findings and status back to the first-launch texts.
        c.reset();
        QCOMPARE(state(c), WorkflowState::Idle);
        QVERIFY(c.inputPath().isEmpty());
        QVERIFY(c.findings().isEmpty());
        QCOMPARE(c.status(), QStringLiteral("请选择需要分析的文件"));
        // With nothing analysed after the reset, there is nothing to report, so the export is
        // refused.
        QVERIFY(!c.exportReport(QUrl::fromLocalFile(saveFolder)));
        QVERIFY(guard.unchanged());
    }

    // Each row names the input file, the expected category and preview kind, and an outside tool
    // with the arguments that check the saved file on its own.
    void documentsAndAudioRepairAndPassAnIndependentCheck_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("previewKind");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QStringList>("checkArguments");
        QTest::newRow("pdf") << "scan.pdf" << "文档" << "pdf" << "qpdf" << QStringList{"--check"};
        QTest::newRow("docx") << "letter.docx" << "文档" << "office" << "unzip" << QStringList{"-tq"};
        QTest::newRow("wav") << "voice.wav" << "音频" << "audio" << "ffprobe" << QStringList{"-v", "error"};
    }
    void documentsAndAudioRepairAndPassAnIndependentCheck()
    {
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(QString, previewKind);
        QFETCH(QString, tool);
        QFETCH(QStringList, checkArguments);
        QTemporaryDir dir;
        const QString input = dir.filePath(name);
        const QString suffix = QFileInfo(name).suffix();
        // The suffix picks the fixture. Any suffix other than pdf or docx makes a damaged WAV.
        QVERIFY(suffix == "pdf" ? makeDamagedPdf(input) : suffix == "docx" ? makeDamagedDocx(input) : makeDamagedWav(input));
        const InputGuard guard(input);

        RepairWorkflowController c;
        c.selectInput(QUrl::fromLocalFile(input));
        c.analyze();
        QVERIFY(waitIdle(c));
        // Builds without an engine for this kind skip the row instead of failing it.
        if (engineMissing(c))
            QSKIP(qPrintable(QStringLiteral("the %1 engine is not in this build yet: %2").arg(category, c.status())));
        QCOMPARE(c.category(), category);
        QVERIFY2(state(c) == WorkflowState::AnalysisCompleted, qPrintable(c.status()));
        c.repair();
        QVERIFY(waitIdle(c));
        QVERIFY2(state(c) == WorkflowState::PreviewReady, qPrintable(c.status()));
        QVERIFY(c.formatValid());
        QCOMPARE(c.previewKind(), previewKind);
        QVERIFY(saveAndWait(c, QUrl::fromLocalFile(dir.path())));
        // The saved name is the base name plus "_repaired." plus the suffix: "letter.docx" becomes
        // "letter_repaired.docx".
        const QString saved = dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral("_repaired.") + suffix);
        QCOMPARE(c.outputPath(), saved);
        QVERIFY(guard.unchanged());

        WORKFLOW_REQUIRE_TOOL(tool);
        // The tool gets its check arguments and then the saved path, for example "qpdf --check
        // <saved>".
        const ToolRun check = runTool(tool, checkArguments + QStringList{saved});
        QVERIFY2(check.exitCode == 0, qPrintable(check.output));
        // ffprobe can exit 0 and still print decode errors at level "error", so its output must
        // also be empty.
        if (tool == QLatin1String("ffprobe"))
            QVERIFY2(check.output.trimmed().isEmpty(), qPrintable(check.output));
    }

    // The MP4 has lost its index in one of two ways: cut off at the end, or overwritten in place.
    void videoWithoutIndexNeedsASampleAndPlaysWithIt_data()
    {
        QTest::addColumn<bool>("overwritten");
        QTest::newRow("moov lost at the end") << false;
        QTest::newRow("moov overwritten") << true;
    }
    void videoWithoutIndexNeedsASampleAndPlaysWithIt()
    {
        QFETCH(bool, overwritten);
        WORKFLOW_REQUIRE_TOOL("ffmpeg");
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("clip.mp4"));
        const QString sample = dir.filePath(QStringLiteral("sample.mp4"));
        // The clip is made without its moov index, either truncated or overwritten, as the row
        // says.
        QVERIFY(makeMp4WithoutIndex(input, overwritten));
        // Same device settings, another scene and length: its index cannot simply be borrowed.
        QVERIFY(makeClip(sample, QStringLiteral("testsrc2=d=3:s=160x120:r=25")));
        const InputGuard inputGuard(input);
        const InputGuard sampleGuard(sample);

        RepairWorkflowController c;
        // Counts each change of sampleRequired, to show that it flips on analysis and back on
        // reselection.
        QSignalSpy sampleRequiredSpy(&c, &RepairWorkflowController::sampleRequiredChanged);
        c.selectInput(QUrl::fromLocalFile(input));
        c.analyze();
        QVERIFY(waitIdle(c));
        QCOMPARE(state(c), WorkflowState::AnalysisCompleted);
        QCOMPARE(c.category(), QStringLiteral("视频"));
        // The analysis itself tells that only a sample can mend it, before any quick repair fails.
        QVERIFY(c.sampleRequired());
        // One emission: sampleRequired went from false to true during the first analysis.
        QCOMPARE(sampleRequiredSpy.count(), 1);
        QCOMPARE(c.status(), QStringLiteral("文件关键头部已缺失，请进入高级修复并选择兼容的正常样本"));
        QCOMPARE(c.repairability(), QStringLiteral("需要同设备、同格式的正常样本才能修复"));
        // Choosing a file again forgets it until that file is analysed.
        c.selectInput(QUrl::fromLocalFile(input));
        QVERIFY(!c.sampleRequired());
        QCOMPARE(sampleRequiredSpy.count(), 2);
        c.analyze();
        QVERIFY(waitIdle(c));
        QVERIFY(c.sampleRequired());
        // At least one finding must mention moov in its technical text, and each such finding must
        // be marked not repairable.
        bool indexFinding = false;
        for (const QVariant& finding : c.findings()) {
            const QVariantMap entry = finding.toMap();
            if (entry.value(QStringLiteral("technicalMessage")).toString().contains(QLatin1String("moov"))) {
                indexFinding = true;
                QVERIFY(!entry.value(QStringLiteral("repairable")).toBool()); // not without a sample
            }
        }
        QVERIFY(indexFinding);

        // The quick repair fails plainly instead of showing an unplayable file as repaired; the
        // failed state is where the page offers the advanced repair.
        c.repair(QStringLiteral("quick"));
        QVERIFY(waitIdle(c));
        QCOMPARE(state(c), WorkflowState::Failed);
        // The status joins the engine's reason with the sample advice. The advice appears only for
        // kinds where a sample can help.
        QCOMPARE(c.status(), QStringLiteral("修复未成功：文件缺少播放所需的索引（moov），需要同一设备录制的正常样本；请进入高级修复并选择样本。"
                                            "原文件未被修改；可以进入高级修复，选择同设备、同格式的正常样本后再试。"));
        QVERIFY(c.outputPath().isEmpty());
        QVERIFY(!c.canSave());

        // The input itself is refused as its own sample, and no sample path is stored.
        c.selectSample(QUrl::fromLocalFile(input));
        QCOMPARE(c.status(), QStringLiteral("样本文件不能与待修复文件相同"));
        QVERIFY(c.samplePath().isEmpty());
        // A missing sample path is refused with a text of its own.
        c.selectSample(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing.mp4"))));
        QCOMPARE(c.status(), QStringLiteral("所选样本文件不存在或不是普通文件"));
        // A valid sample starts a new analysis at once, so the state is Analyzing before waitIdle.
        c.selectSample(QUrl::fromLocalFile(sample));
        QCOMPARE(c.samplePath(), sample);
        QCOMPARE(state(c), WorkflowState::Analyzing);
        QVERIFY(waitIdle(c));
        QCOMPARE(state(c), WorkflowState::AnalysisCompleted);
        QVERIFY(!c.sampleRequired()); // the analysis with the sample can rebuild the index

        c.repair(QStringLiteral("advanced"));
        QVERIFY(waitIdle(c));
        QVERIFY2(state(c) == WorkflowState::PreviewReady, qPrintable(c.status()));
        QCOMPARE(c.previewKind(), QStringLiteral("video"));
        // Collects the names of the repair actions so the failure message can list them all.
        const QStringList actionNames = [&] {
            QStringList names;
            for (const QVariant& action : c.actions())
                names.append(action.toMap().value(QStringLiteral("name")).toString());
            return names;
        }();
        QVERIFY2(actionNames.contains(QStringLiteral("rebuild-sample-tables")), qPrintable(actionNames.join(',')));

        // Discarding keeps the analysis; the advanced repair can run again.
        const QString task = c.taskDirectory();
        QVERIFY(!task.isEmpty());
        // Discarding keeps the analysis and findings, so the advanced repair can be run again
        // without analysing anew.
        c.discardUnsavedResult();
        QCOMPARE(state(c), WorkflowState::AnalysisCompleted);
        QCOMPARE(c.status(), QStringLiteral("已丢弃未保存结果，可以重新选择修复方式"));
        QVERIFY(c.outputPath().isEmpty());
        QVERIFY(!c.findings().isEmpty());
        QVERIFY(c.canRepair());
        // The task left its place at once; its files go in the background.
        QVERIFY(!QFileInfo::exists(task));
        waitForDiscardedCacheEntries();
        QCOMPARE(entries(c.sessionDirectory()), QStringList{QStringLiteral(".session.lock")});
        c.repair(QStringLiteral("advanced"));
        QVERIFY(waitIdle(c));
        QVERIFY2(state(c) == WorkflowState::PreviewReady, qPrintable(c.status()));

        QVERIFY(saveAndWait(c, QUrl::fromLocalFile(dir.path())));
        // csv=p=0 prints one codec type per stream; a single "video" line means exactly one video
        // stream survived.
        const ToolRun probe = runTool(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "stream=codec_type",
                                                                  "-of", "csv=p=0", c.outputPath()});
        QCOMPARE(probe.exitCode, 0);
        QCOMPARE(probe.output.trimmed(), QStringLiteral("video"));
        const ToolRun frames = runTool(QStringLiteral("ffprobe"),
                                       {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                                        "stream=nb_read_frames", "-of", "csv=p=0", c.outputPath()});
        QCOMPARE(frames.exitCode, 0);
        // Counting decoded frames proves the clip plays. At least 45 of the 50 recorded frames
        // must decode.
        QVERIFY2(frames.output.trimmed().toInt() >= 45, qPrintable(frames.output)); // of 50 recorded

        // "Repair again" after the saved advanced repair: the same file with the same sample is
        // analysed anew, and the advanced repair can start again at once.
        const QString savedClip = c.outputPath();
        // "Repair again" after a save keeps both the input and the sample, and analyses them
        // together right away.
        c.repairAgain();
        QCOMPARE(state(c), WorkflowState::Analyzing);
        QVERIFY(waitIdle(c));
        QCOMPARE(state(c), WorkflowState::AnalysisCompleted);
        QCOMPARE(c.inputPath(), input);
        QCOMPARE(c.samplePath(), sample);
        QVERIFY(c.canRepair());
        QVERIFY(c.outputPath().isEmpty());
        QVERIFY(QFileInfo::exists(savedClip));

        // Removing the sample while "Failed" starts nothing.
        c.selectInput(QUrl::fromLocalFile(dir.path())); // a folder
        QCOMPARE(state(c), WorkflowState::Failed);
        // In Failed with an input still set, choosing a sample starts a new analysis, so the test
        // waits for it to end.
        c.selectSample(QUrl::fromLocalFile(sample));
        QVERIFY(waitIdle(c)); // "Failed" with an input re-analyses
        // A missing file puts the page back in Failed before the sample is removed.
        c.selectInput(QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing"))));
        QCOMPARE(state(c), WorkflowState::Failed);
        // Removing the sample in Failed starts no analysis: the controller is not busy and only
        // the status changes.
        c.clearSample();
        QVERIFY(!c.busy());
        QVERIFY(c.samplePath().isEmpty());
        QCOMPARE(c.status(), QStringLiteral("已移除样本文件"));
        QVERIFY(inputGuard.unchanged());
        QVERIFY(sampleGuard.unchanged());
    }

    // A WAV whose header and format chunk were zeroed: the analysis says a sample of the same
    // settings is needed (not "no recoverable data") and offers the advanced repair, which then
    // restores the whole recording, as ffprobe reads it.
    void wavWithoutHeaderNeedsASampleAndPlaysWithIt()
    {
        WORKFLOW_REQUIRE_TOOL("ffmpeg");
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("voice.wav"));
        const QString sample = dir.filePath(QStringLiteral("sample.wav"));
        const QString whole = dir.filePath(QStringLiteral("whole.wav"));
        // Makes a 3-second recording to damage and a 1-second sample, both at 22050 Hz, mono,
        // 16-bit PCM, so their settings match.
        for (const auto& [path, seconds] : {std::pair{whole, QStringLiteral("3")}, std::pair{sample, QStringLiteral("1")}})
            QCOMPARE(runTool(QStringLiteral("ffmpeg"), QStringList{"-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                                                        "sine=f=440:d=" + seconds, "-ar", "22050", "-ac", "1",
                                                        "-c:a", "pcm_s16le"}
                                                           + steadyOutput() + QStringList{path})
                         .exitCode,
                     0);
        QByteArray damaged = readAll(whole);
        // Zeros the first 44 bytes, where the RIFF header and the format chunk sit, and leaves the
        // audio data after them untouched.
        damaged.replace(0, 44, QByteArray(44, '\0'));
        QFile file(input);
        // Writes through QFile and checks that every byte was written, so a short write fails here
        // rather than later.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(damaged) == damaged.size());
        file.close();
        const InputGuard inputGuard(input);

        RepairWorkflowController c;
        c.selectInput(QUrl::fromLocalFile(input));
        c.analyze();
        QVERIFY(waitIdle(c));
        QVERIFY(c.sampleRequired());
        // The status says the audio may be intact and a sample is needed, not that nothing can be
        // recovered.
        QCOMPARE(c.status(),
                 QStringLiteral("文件头已缺失，但音频数据可能仍完整；需要一个以相同设置录制的正常样本，请进入高级修复并选择样本"));
        // Choosing the sample analyses the file again, now with it: the advanced repair can start.
        c.selectSample(QUrl::fromLocalFile(sample));
        QVERIFY(waitIdle(c));
        QCOMPARE(state(c), WorkflowState::AnalysisCompleted);
        c.repair(QStringLiteral("advanced"));
        QVERIFY(waitIdle(c));
        QVERIFY2(state(c) == WorkflowState::PreviewReady, qPrintable(c.status()));
        QVERIFY(saveAndWait(c, QUrl::fromLocalFile(dir.path())));
        const ToolRun probe = runTool(QStringLiteral("ffprobe"), {"-v", "error", "-show_entries", "format=duration",
                                                                  "-of", "csv=p=0", c.outputPath()});
        QCOMPARE(probe.exitCode, 0);
        // A duration within 0.01 s of 3.0 shows that the whole 3-second recording came back, not
        // just the sample's length.
        QVERIFY2(qAbs(probe.output.trimmed().toDouble() - 3.0) < 0.01, qPrintable(probe.output));
        QVERIFY(inputGuard.unchanged());
    }

    // A scripted engine keeps the analysis open until it sees the cancel flag. Cancelling must
    // keep the status text, end in Cancelled, and leave only the lock file.
    void cancelMidJobKeepsItsFeedbackAndLeavesNothing()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("doc.pdf"));
        QVERIFY(makeDamagedPdf(input));
        const InputGuard guard(input);
        // Atomic because the engine sets it from the job's thread while this thread reads it.
        std::atomic<bool> engineSawCancel{false};
        scriptEngine([&](const data_repair::RepairRequest&, data_repair::IProgress* sink, bool) {
                // A total of 0 means the total is unknown. It must not divide by zero or move the
                // bar.
                data_repair::reportProgress(sink, data_repair::Document, "scan", "", 3, 0);   // unknown total
                // 25 of 10 overshoots the total, which must not push the bar past its range.
                data_repair::reportProgress(sink, data_repair::Document, "scan", "", 25, 10); // past the total
                // Runs until cancelled, reporting 5 of 10 each time, so the bar settles at 50.
                while (!sink->isCancelled()) {
                    data_repair::reportProgress(sink, data_repair::Document, "scan", "", 5, 10);
                    QThread::msleep(5);
                }
                engineSawCancel = true;
                data_repair::RepairResult result;
                // Answers cancellation with the cancelled status code, which the controller maps
                // to the Cancelled state.
                result.status = data_repair::RepairStatus::failure(data_repair::kStatusCancelled, "cancelled");
                return result;
            });

        RepairWorkflowController c;
        c.selectInput(QUrl::fromLocalFile(input));
        // Cancelling with no job running changes nothing, not even the status text.
        c.cancel(); // idle: nothing
        QCOMPARE(c.status(), QStringLiteral("已选择 doc.pdf；原文件将保持只读"));
        QSignalSpy progress(&c, &RepairWorkflowController::progressChanged);
        c.analyze();
        // Two progress changes show that the job is running before the test waits for the steady
        // 50.
        QTRY_VERIFY_WITH_TIMEOUT(progress.count() >= 2, 20000);
        QTRY_COMPARE_WITH_TIMEOUT(c.progress(), 50, 20000);
        c.cancel();
        QCOMPARE(c.status(), QStringLiteral("正在安全取消…"));
        // Progress posted before the engine saw the flag does not bring back the working text.
        c.applyProgress(42);
        QCOMPARE(c.progress(), 42);
        QCOMPARE(c.status(), QStringLiteral("正在安全取消…"));
        // The state stays Analyzing until the engine actually returns.
        QCOMPARE(state(c), WorkflowState::Analyzing);
        QVERIFY(waitIdle(c));
        QVERIFY(engineSawCancel);
        QCOMPARE(state(c), WorkflowState::Cancelled);
        QCOMPARE(c.status(), QStringLiteral("任务已取消，原文件未被修改"));
        // The task folder's files go in the background.
        waitForDiscardedCacheEntries();
        QCOMPARE(entries(c.sessionDirectory()), QStringList{QStringLiteral(".session.lock")});
        QVERIFY(c.canAnalyze());
        // A cancelled job can still be reported, and its report records the Cancelled state.
        QVERIFY(c.exportReport(QUrl::fromLocalFile(dir.path())));
        QCOMPARE(readJson(dir.filePath(QStringLiteral("doc_repair_report.json"))).value("workflowState").toString(),
                 WorkflowState::Cancelled);
        QVERIFY(guard.unchanged());
    }

    // A repair that fails keeps its analysis on the page: the category and the findings the user
    // saw stand, and the status says what failed and what can be tried next (the repair with a
    // sample where there is one for the kind).
    void failedRepairKeepsItsFindings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("advice");
        // The document row expects the plain advice to analyse again or fall back on a backup. The
        // photo row expects the advice to use a sample.
        QTest::newRow("document") << "scan.pdf" << QByteArray("%PDF-1.4\n1 0 obj\n<<>>\nendobj\n") << "文档"
                                  << "原文件未被修改；可以重新分析后再试，或从备份中取回此文件。";
        QTest::newRow("photo") << "photo.jpg" << QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01", 18)
                               << "图片" << "原文件未被修改；可以进入高级修复，选择同设备、同格式的正常样本后再试。";
    }

    void failedRepairKeepsItsFindings()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, head);
        QFETCH(QString, category);
        QFETCH(QString, advice);
        QTemporaryDir dir;
        const QString input = dir.filePath(name);
        // A valid file head followed by 4096 filler bytes is enough for the category; the scripted
        // engine decides everything else.
        QVERIFY(writeAll(input, head + QByteArray(4096, '\x5A')));
        // Analysis succeeds with a warning and a note, while any repair fails with code 7.
        scriptEngine([](const data_repair::RepairRequest&, data_repair::IProgress*, bool analyze) {
            data_repair::RepairResult result;
            if (!analyze) {
                result.status = data_repair::RepairStatus::failure(7, "the rebuilt data does not decode");
                return result;
            }
            result.status = data_repair::RepairStatus::success();
            result.addFinding(data_repair::IndexDamaged, data_repair::Warning, "index damaged", 0, 0, true, 0.5);
            result.addFinding(data_repair::IndexDamaged, data_repair::Info, "index at the end", 0, 0, true, 0.5);
            return result;
        });
        RepairWorkflowController c;
        // Returns false because the repair failed, but the category and both findings from the
        // analysis stay on the page.
        QVERIFY(!repairToPreview(c, input));
        QCOMPARE(state(c), WorkflowState::Failed);
        QCOMPARE(c.category(), category);
        QCOMPARE(c.findings().size(), 2);
        // The findings keep the engine's order, so the warning comes first, ahead of the note.
        QCOMPARE(c.findings().first().toMap().value(QStringLiteral("severityCode")).toInt(), int(data_repair::Warning));
        QVERIFY2(c.status().startsWith(QStringLiteral("修复未成功：")), qPrintable(c.status()));
        QVERIFY2(c.status().endsWith(advice), qPrintable(c.status()));
    }

    // A failure says which step failed: the advanced stage names the repair with the sample, not
    // the analysis with it, once the repair is what failed. A new job forgets it.
    void failureNamesTheStepThatFailed()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("clip.mp4"));
        const QString sample = dir.filePath(QStringLiteral("good.mp4"));
        QVERIFY(writeAll(input, QByteArray(4096, '\x5A')));
        QVERIFY(writeAll(sample, QByteArray(4096, '\x33')));
        // Shared with the engine's thread and flipped by the test between jobs.
        auto analysisFails = std::make_shared<std::atomic<bool>>(true);
        scriptEngine([analysisFails](const data_repair::RepairRequest&, data_repair::IProgress*, bool analyze) {
            data_repair::RepairResult result;
            // Only an analysis run while the flag is cleared succeeds. Every repair and every
            // earlier analysis fails.
            if (analyze && !analysisFails->load()) {
                result.status = data_repair::RepairStatus::success();
                result.addFinding(data_repair::IndexDamaged, data_repair::Warning, "index damaged", 0, 0, true, 0.5);
            } else {
                result.status = data_repair::RepairStatus::failure(7, "the sample file does not match this recording");
            }
            return result;
        });
        RepairWorkflowController c;
        QSignalSpy stateSpy(&c, &RepairWorkflowController::stateChanged);
        c.selectInput(QUrl::fromLocalFile(input));
        c.selectSample(QUrl::fromLocalFile(sample));
        c.analyze();
        QVERIFY(waitIdle(c));
        QCOMPARE(state(c), WorkflowState::Failed);
        // A failed analysis does not count as a failed repair.
        QVERIFY(!c.repairFailed());

        analysisFails->store(false);
        c.analyze();
        QVERIFY(waitIdle(c));
        QCOMPARE(state(c), WorkflowState::AnalysisCompleted);
        QVERIFY(!c.repairFailed());
        // Counts state changes so far, to show that the failed repair emitted at least one more.
        const qsizetype before = stateSpy.count();
        c.repair(QStringLiteral("advanced"));
        QVERIFY(waitIdle(c));
        QCOMPARE(state(c), WorkflowState::Failed);
        // Only the advanced repair's failure sets repairFailed.
        QVERIFY(c.repairFailed());
        QVERIFY(stateSpy.count() > before);

        c.analyze();
        // Starting a new job clears repairFailed at once, before that job ends.
        QVERIFY(!c.repairFailed());
        QVERIFY(waitIdle(c));
        QVERIFY(!c.repairFailed());
    }

    // Notes (information findings) are no damage: a file with notes only is called sound, one with
    // a warning or an error is not; a failed analysis is neither.
    void verdictFollowsTheHighestSeverity_data()
    {
        // Each row lists the severities of the findings and the verdict they must give. The
        // highest severity decides, and Info alone counts as sound.
        QTest::addColumn<QList<int>>("severities");
        QTest::addColumn<QString>("repairability");
        QTest::newRow("nothing found") << QList<int>{} << "未发现需要修复的损坏";
        QTest::newRow("notes only") << QList<int>{data_repair::Info, data_repair::Info} << "未发现需要修复的损坏";
        QTest::newRow("a warning") << QList<int>{data_repair::Info, data_repair::Warning} << "检测到可尝试修复的问题";
        QTest::newRow("an error") << QList<int>{data_repair::Error} << "检测到可尝试修复的问题";
    }

    void verdictFollowsTheHighestSeverity()
    {
        QFETCH(QList<int>, severities);
        QFETCH(QString, repairability);
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("clip.pdf"));
        // A PDF head plus filler is enough for the category; the scripted findings decide the
        // verdict.
        QVERIFY(writeAll(input, QByteArray("%PDF-1.4\n") + QByteArray(4096, 'x')));
        scriptEngine([severities](const data_repair::RepairRequest&, data_repair::IProgress*, bool) {
            data_repair::RepairResult result;
            result.status = data_repair::RepairStatus::success();
            // One finding per listed severity, all repairable, so only the severity can change the
            // verdict.
            for (const int severity : severities)
                result.addFinding(data_repair::IndexDamaged, severity, "index", 0, 0, true, 0.5);
            return result;
        });
        RepairWorkflowController c;
        c.selectInput(QUrl::fromLocalFile(input));
        c.analyze();
        QVERIFY(waitIdle(c));
        QCOMPARE(state(c), WorkflowState::AnalysisCompleted);
        QCOMPARE(c.repairability(), repairability);
    }

    // A folder chosen for the save and removed before the save starts is never swapped for another:
    // the save is refused with a clear reason, nothing is written and the result stays unsaved.
    void saveIntoRemovedFolderSavesNothing()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(makeDamagedJpeg(input));
        RepairWorkflowController c;
        QVERIFY2(repairToPreview(c, input), qPrintable(c.status()));
        // The cache's free space was read when the repair started.
        QVERIFY(!c.cacheFreeText().isEmpty());
        QVERIFY(c.cacheSpaceEnough());
        // The parent holds "gone", removed before the save, and "big". The save must fall back
        // into neither the parent nor its sibling.
        const QString parent = dir.filePath(QStringLiteral("out"));
        const QString gone = QDir(parent).filePath(QStringLiteral("gone"));
        QVERIFY(QDir().mkpath(gone));
        QVERIFY(QDir().mkpath(QDir(parent).filePath(QStringLiteral("big"))));
        QVERIFY(QDir(gone).removeRecursively());
        // saveResult refuses synchronously and starts no background job.
        QVERIFY(!c.saveResult(QUrl::fromLocalFile(gone)));
        QCOMPARE(c.status(), QStringLiteral("所选文件夹已不存在：%1；结果未保存").arg(gone));
        QCOMPARE(state(c), WorkflowState::PreviewReady);
        QVERIFY(!c.busy());
        // Nothing was written anywhere: the parent holds only "big", and "big" is empty.
        QCOMPARE(entries(parent), QStringList{QStringLiteral("big")});
        QCOMPARE(entries(QDir(parent).filePath(QStringLiteral("big"))), QStringList());
    }

    void failedVerdictsEndInFailedAndReportWhatTheJobFound()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("scan.pdf"));
        QVERIFY(makeDamagedPdf(input));
        const InputGuard guard(input);
        // Analysis succeeds. The repair writes a truncated PDF that fails the independent format
        // check. Both add the same finding and note.
        scriptEngine([](const data_repair::RepairRequest& request, data_repair::IProgress*, bool analyze) {
                data_repair::RepairResult result;
                if (analyze)
                    result.status = data_repair::RepairStatus::success();
                else
                    result = writtenOutput(request, QStringLiteral("scan_repaired.pdf"), "%PDF-1.4 but cut");
                result.addFinding(data_repair::IndexDamaged, data_repair::Warning, "xref table is damaged", 0, 0, true, 0.5);
                result.notes.push_back("PDF catalog root was not found; output may require manual recovery");
                return result;
            });
        RepairWorkflowController c;
        // The engine reported success, but the independent validation failed, so the job ends in
        // Failed.
        QVERIFY(!repairToPreview(c, input));
        QCOMPARE(state(c), WorkflowState::Failed);
        QCOMPARE(c.status(), QStringLiteral("修复未成功：核心生成了输出，但独立格式验证未通过。原文件未被修改；可以重新分析后再试，或从备份中取回此文件。"));
        QVERIFY(!c.formatValid());
        QVERIFY(!c.validationMessage().isEmpty());
        // The plain output lay in the task folder and was deleted with it.
        QVERIFY(!QFileInfo::exists(c.outputPath())); // the plain output went with the task folder
        QVERIFY(c.taskDirectory().isEmpty());
        waitForDiscardedCacheEntries();
        QCOMPARE(entries(c.sessionDirectory()), QStringList{QStringLiteral(".session.lock")});
        QVERIFY(c.canAnalyze());
        QVERIFY(c.exportReport(QUrl::fromLocalFile(dir.path())));
        const QJsonObject report = readJson(dir.filePath(QStringLiteral("scan_repair_report.json")));
        QCOMPARE(report.value("workflowState").toString(), WorkflowState::Failed);
        // One finding in the report, although both the analysis and the repair added one.
        QCOMPARE(report.value("findings").toArray().size(), 1);
        QCOMPARE(report.value("findings").toArray().first().toObject().value("severity").toString(), QStringLiteral("警告"));
        // The engine's English note reaches the report in the user's words.
        QCOMPARE(report.value("warnings").toArray(), QJsonArray{QStringLiteral("PDF 文档目录（根对象）缺失，输出可能需要手工恢复")});

        // An engine failure without a text reads "操作失败".
        scriptEngine([](const data_repair::RepairRequest&, data_repair::IProgress*, bool) {
                return data_repair::RepairResult();
        });
        c.analyze();
        QVERIFY(waitIdle(c));
        QCOMPARE(state(c), WorkflowState::Failed);
        QCOMPARE(c.status(), QStringLiteral("操作失败"));
        QCOMPARE(c.repairability(), QStringLiteral("分析未完成"));
        QVERIFY(guard.unchanged());
    }

    void unsavedResultSurvivesWrongSelectionsAndCacheFolders()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(makeDamagedJpeg(input));
        const InputGuard guard(input);
        RepairWorkflowController c;
        QVERIFY2(repairToPreview(c, input), qPrintable(c.status()));
        const QString result = c.outputPath();
        const QString task = c.taskDirectory();

        // A folder dropped on a waiting result: only the status says no; the result stays saveable.
        c.selectInput(QUrl::fromLocalFile(dir.path()));
        QCOMPARE(c.status(), QStringLiteral("所选文件不存在或不是普通文件"));
        QCOMPARE(state(c), WorkflowState::PreviewReady);
        QVERIFY(c.canSave());
        QCOMPARE(c.inputPath(), input);
        QCOMPARE(c.outputPath(), result);
        // A non-local URL is also ignored while a result is waiting.
        c.selectInput(QUrl(QStringLiteral("https://example.com/photo.jpg")));
        QCOMPARE(state(c), WorkflowState::PreviewReady);

        // Saving into the cache would lose the file with the task or at the next sweep.
        const QString previewFolder = QDir(task).filePath(QStringLiteral("preview"));
        // Every folder inside the cache is refused as a target: the preview folder, the task
        // folder, the session folder and the cache root.
        for (const QString& folder : {previewFolder, task, c.sessionDirectory(), repairOutputPath()}) {
            QVERIFY2(!saveAndWait(c, QUrl::fromLocalFile(folder)), qPrintable(folder));
            QCOMPARE(c.status(), QStringLiteral("目标目录不存在或不可写"));
        }
        // A missing target gets its own text naming the folder.
        QVERIFY(!saveAndWait(c, QUrl::fromLocalFile(dir.filePath(QStringLiteral("missing")))));
        QCOMPARE(c.status(), QStringLiteral("所选文件夹已不存在：%1；结果未保存").arg(dir.filePath(QStringLiteral("missing"))));
        // A symbolic link that leads into the preview folder is refused as well, so the check must
        // follow the link to where it really points.
        QVERIFY(QFile::link(previewFolder, dir.filePath(QStringLiteral("into-cache"))));
        QVERIFY(!saveAndWait(c, QUrl::fromLocalFile(dir.filePath(QStringLiteral("into-cache")))));
        QCOMPARE(state(c), WorkflowState::PreviewReady);
        QVERIFY(QFileInfo::exists(result));

        // A file that already carries the name is kept; the result takes the next one.
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        QVERIFY(writeAll(QDir(out).filePath(QStringLiteral("photo_repaired.jpg")), "somebody else's"));
        QVERIFY(saveAndWait(c, QUrl::fromLocalFile(out)));
        QCOMPARE(c.outputPath(), QDir(out).filePath(QStringLiteral("photo_repaired (2).jpg")));
        QCOMPARE(readAll(QDir(out).filePath(QStringLiteral("photo_repaired.jpg"))), QByteArray("somebody else's"));
        QCOMPARE(entries(out), (QStringList{QStringLiteral("photo_repaired (2).jpg"), QStringLiteral("photo_repaired.jpg")}));

        // A new valid input drops an unsaved result with its task folder.
        QVERIFY(repairToPreview(c, input));
        const QString secondTask = c.taskDirectory();
        c.selectInput(QUrl::fromLocalFile(input));
        QCOMPARE(state(c), WorkflowState::FileSelected);
        QVERIFY(!QFileInfo::exists(secondTask));
        QVERIFY(c.outputPath().isEmpty());
        QCOMPARE(c.previewKind(), QStringLiteral("none"));
        QVERIFY(guard.unchanged());
    }

    // A name whose bytes are not UTF-8 cannot be opened under the name the window gets: the user
    // is told to rename it, not that the file is missing.
    void nameThatIsNotUtf8IsExplained()
    {
        QTemporaryDir dir;
        // Works with raw bytes because the file name cannot be held faithfully as a QString.
        const QByteArray folder = QFile::encodeName(dir.path());
        // The bytes \xff\xfe are not valid UTF-8 in any position.
        const QByteArray name = QByteArray("bad\xff\xfename.pdf");
        const QByteArray raw = folder + '/' + name;
        // POSIX open takes the byte path unchanged, O_EXCL refuses an existing file, and 0600
        // keeps the file private.
        const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        QVERIFY(fd >= 0);
        QVERIFY(::write(fd, "%PDF-1.4\n", 9) == 9);
        ::close(fd);
        const QString unreadable = QStringLiteral("所选文件的名称包含无法识别的字符；请重命名文件后再试");

        RepairWorkflowController c;
        // As a drop delivers it (the bytes percent-encoded) and as a file dialog's listing does.
        c.selectInput(QUrl::fromEncoded("file://" + folder.toPercentEncoding("/") + '/' + name.toPercentEncoding()));
        QCOMPARE(c.status(), unreadable);
        QCOMPARE(c.state(), WorkflowState::Failed);
        // The path as a file dialog lists it, decoded from the same bytes.
        c.selectInput(QUrl::fromLocalFile(QFile::decodeName(raw)));
        QCOMPARE(c.status(), unreadable);

        // A missing file keeps its own text, and so does a sample with an unreadable name.
        c.selectInput(QUrl::fromLocalFile(dir.filePath(QStringLiteral("gone.pdf"))));
        // A plain missing file keeps the missing-file text, not the rename advice.
        QCOMPARE(c.status(), QStringLiteral("所选文件不存在或不是普通文件"));
        // The sample has its own wording for an unreadable name.
        c.selectSample(QUrl::fromLocalFile(QFile::decodeName(raw)));
        QCOMPARE(c.status(), QStringLiteral("所选样本文件的名称包含无法识别的字符；请重命名文件后再试"));
        ::unlink(raw.constData()); // the temporary folder's clean-up lists names as text and would miss it
    }

    void textsFollowTheLanguage()
    {
        QTemporaryDir dir;
        const QString input = dir.filePath(QStringLiteral("photo.jpg"));
        QVERIFY(makeDamagedJpeg(input));
        RepairWorkflowController c;
        c.selectInput(QUrl::fromLocalFile(input));
        c.analyze();
        QVERIFY(waitIdle(c));
        // Before a translator is installed, severity is already a non-empty text.
        QCOMPARE(c.findings().first().toMap().value(QStringLiteral("severity")).toString().isEmpty(), false);

        // Records the order in which the controller re-emits its change signals.
        QStringList order;
        connect(&c, &RepairWorkflowController::resultChanged, this, [&] { order << "result"; });
        connect(&c, &RepairWorkflowController::statusChanged, this, [&] { order << "status"; });
        connect(&c, &RepairWorkflowController::inputChanged, this, [&] { order << "input"; });
        QTranslator english;
        // Loads the English translation from the resource file.
        QVERIFY(english.load(QStringLiteral(":/i18n/korvex_file_repair_en_US.qm")));
        // The order is checked right after installation, so the controller must answer the
        // language change straight away: results first, then status, then input.
        QVERIFY(QCoreApplication::installTranslator(&english));
        QCOMPARE(order, (QStringList{"result", "status", "input"}));
        QCOMPARE(c.status(), QStringLiteral("Analysis complete; you can try the repair in the private cache"));
        QCOMPARE(c.category(), QStringLiteral("Image"));
        const QString severity = c.findings().first().toMap().value(QStringLiteral("severity")).toString();
        // Any of the three English severity words is accepted; which one depends on the real
        // engine's findings.
        QVERIFY2(QStringList({"Warning", "Error", "Information"}).contains(severity), qPrintable(severity));
        QCoreApplication::removeTranslator(&english);
        // Removing the translator brings back the source texts.
        QCOMPARE(c.category(), QStringLiteral("图片"));
    }

    // Startup sweeps stale cache folders left by crashes, but a held session lock keeps another
    // running instance's session.
    void sessionLockKeepsAnotherInstancesSession()
    {
        const QString root = repairOutputPath();
        QVERIFY(QDir().mkpath(root));
        // Left behind by a crash: a session with an unheld lock, one without a lock, a bare task
        // folder; and a folder of another name that the cache never touches.
        const QString crashed = QDir(root).filePath(QStringLiteral("session-11111111-2222-3333-4444-555555555555"));
        // A session folder with no lock file at all.
        const QString lockless = QDir(root).filePath(QStringLiteral("session-aaaaaaaa-2222-3333-4444-555555555555"));
        // A task folder with a session-shaped name but no "session-" prefix.
        const QString bare = QDir(root).filePath(QStringLiteral("bbbbbbbb-2222-3333-4444-555555555555"));
        // A name of another shape, which the sweep must leave alone.
        const QString keep = QDir(root).filePath(QStringLiteral("keep-me"));
        for (const QString& folder : {crashed, lockless, bare, keep})
            QVERIFY(QDir().mkpath(folder));
        // Writes lock contents that no running instance holds.
        QVERIFY(writeAll(QDir(crashed).filePath(QStringLiteral(".session.lock")), "999999\nghost\nnowhere\n"));
        // Everything is aged an hour, so age alone would let the sweep remove it.
        for (const QString& path : {QDir(crashed).filePath(QStringLiteral(".session.lock")), crashed, lockless, bare, keep})
            age(path);

        // Held in a unique_ptr so it can be destroyed mid-test, which removes its session.
        auto first = std::make_unique<RepairWorkflowController>();
        const QString firstSession = first->sessionDirectory();
        QVERIFY(QFileInfo(firstSession).isDir());
        // Building the first controller swept the crashed, lockless and bare folders but kept
        // "keep-me".
        QVERIFY(!QFileInfo::exists(crashed));
        QVERIFY(!QFileInfo::exists(lockless));
        QVERIFY(!QFileInfo::exists(bare));
        QVERIFY(QFileInfo::exists(keep));

        // Old enough that only its held lock protects it from the second instance's sweep.
        age(QDir(firstSession).filePath(QStringLiteral(".session.lock")));
        age(firstSession);
        RepairWorkflowController second;
        QVERIFY(QFileInfo(second.sessionDirectory()).isDir());
        // The second instance gets its own session and leaves the first one in place.
        QVERIFY(second.sessionDirectory() != firstSession);
        QVERIFY(QFileInfo(firstSession).isDir());

        // Destroying the first controller removes its own session folder and nothing else.
        first.reset();
        QVERIFY(!QFileInfo::exists(firstSession));
        QVERIFY(QFileInfo(second.sessionDirectory()).isDir());
        QVERIFY(QFileInfo::exists(keep));
        // Removes the folder this test made.
        QDir(keep).removeRecursively();
    }
};

// Runs under QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(RepairWorkflowControllerTest)
#include "repair_workflow_controller_test.moc"
