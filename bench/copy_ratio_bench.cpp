// Repairs of large files next to `cp` of the same file: for each input the analysis, the repair
// (asked as the application asks: a preview only where the engine can extract one) and the
// window's whole road run in a child process of their own (so that the peak memory of each is its
// own), each run beside a `cp` of the same file made in the same round, so that both meet the same
// load on a shared machine; every time is printed with its ratio to that `cp`. The engine's own
// memory is given beside the repair: the peak of its anonymous pages (what it allocated; the
// mapped input and the page cache are the kernel's), and its peak resident memory over the input
// size. The road is what the window does from Repair to a result ready to preview: the engine's
// repair, the check of the output (and of an extracted preview) in the check program while the
// input is measured by the same program, and the sealing of the result into the encrypted store.
//
// The family is the one the application would choose from the file's first bytes. An input with
// a healthy sample beside it, named "<stem>.sample<ext>", is repaired in the advanced mode with
// that sample.
//
// Each figure is the median of RUNS runs (default 3); the digest of the repaired output lets two
// builds be checked for identical outputs. Inputs come from make_ratio_inputs.sh.
// The figures hold still only while the machine has memory to spare for each output: with the
// page cache full (the inputs just written, or the whole set cached), every output first waits for
// room to be made, and cp of the same 1 GiB took from 0.3 s to 1.5 s from one run to the next.
// For steady figures give each input a run of its own after emptying the cache (as root:
// `sync; echo 3 > /proc/sys/vm/drop_caches`), once the inputs' writing has settled.
// With --peers, the tool a user would otherwise reach for runs too where it is installed (ffmpeg
// stream copy for MP4/TS, `zip -FF`, `qpdf`, and mp3val on a copy, its time including that copy),
// printed as our repair over the peer's time.
// Usage: copy_ratio_bench [--runs N] [--peers] FILE... (outputs go to a scratch folder beside the
// first file and are removed after each run; the road's sealed results go to a test-mode store).

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "data_repair/detection.h"
#include "data_repair/engine.h"
#include "data_repair/file_access.h"

#if defined(KORVEX_RATIO_ROAD)
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <future>

#include "app/encrypted_file_store.h"
#include "app/output_validation_service.h"
#endif

using namespace data_repair;
namespace fs = std::filesystem;

namespace {

struct Run {
    double seconds = -1;
    double peakMiB = 0; // resident: the mapped input counts
    double ownMiB = 0;  // anonymous pages: what the process allocated itself
    bool ok = false;
};

// The anonymous resident memory of a process (RssAnon), in KiB; -1 once it is gone.
long anonymousKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("RssAnon:", 0) == 0)
            return std::atol(line.c_str() + 8);
    return -1;
}

// Runs `work` in a child; its exit status says whether it succeeded. The child's anonymous memory
// is sampled every millisecond while it runs: its peak is the engine's own memory.
template <typename Work>
Run inChild(Work work)
{
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(work() ? 0 : 1);
    if (pid < 0)
        return {};
    int status = 0;
    struct rusage usage {};
    long ownKiB = 0;
    for (;;) {
        const pid_t done = ::wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (done < 0)
            return {};
        ownKiB = std::max(ownKiB, anonymousKiB(pid));
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Run run;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.ownMiB = static_cast<double>(ownKiB) / 1024.0;
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// The healthy sample beside an input, "<stem>.sample<ext>"; empty when there is none.
fs::path sampleOf(const fs::path& input)
{
    const fs::path sample = input.parent_path() / (input.stem().string() + ".sample" + input.extension().string());
    std::error_code ec;
    return fs::is_regular_file(sample, ec) ? sample : fs::path();
}

RepairResult runEngine(const fs::path& input, const fs::path& outDir, int32_t mode, bool preview = true)
{
    const auto factory = createFileRepairFactory();
    RepairRequest request;
    request.input = makeSourceInfo(input.string());
    if (const fs::path sample = sampleOf(input); !sample.empty()) {
        request.sample = makeSourceInfo(sample.string());
        if (mode != Analyze)
            mode = Advanced;
    }
    request.mode = mode;
    request.outputDirectory = outDir.string();
    request.overwrite = true;
    std::string error;
    const FileKind kind = detectFileKind(input, readFileHead(input, 1 << 20, &error));
    // As the application asks: only a photo's preview can be another file than the result.
    request.writePreview = preview && mode != Analyze && kind == Photo;
    const auto run = [&](const auto& engine) {
        return mode == Analyze ? engine->analyze(request, nullptr) : engine->repair(request, nullptr);
    };
    switch (kind) {
    case Video:
        return run(factory->createVideoRepair());
    case Audio:
        return run(factory->createAudioRepair());
    case Photo:
        return run(factory->createPhotoRepair());
    default:
        return run(factory->createDocumentRepair());
    }
}

// The run of median time, its memory the highest of all runs; ok only when every run was.
Run median(std::vector<Run> all)
{
    std::sort(all.begin(), all.end(), [](const Run& a, const Run& b) { return a.seconds < b.seconds; });
    Run mid = all[all.size() / 2];
    for (const Run& r : all) {
        mid.ok = mid.ok && r.ok;
        mid.ownMiB = std::max(mid.ownMiB, r.ownMiB);
        mid.peakMiB = std::max(mid.peakMiB, r.peakMiB);
    }
    return mid;
}

template <typename Work>
Run median(int runs, Work work)
{
    std::vector<Run> all;
    for (int i = 0; i < runs; ++i)
        all.push_back(work());
    return median(std::move(all));
}

// The peer's command for an input, or empty where there is none (or it is not installed).
std::string peerCommand(const fs::path& input, const fs::path& outDir)
{
    const std::string ext = toLowerAscii(input.extension().string());
    const auto quoted = [](const fs::path& path) {
        std::string text = "'";
        text += path.string();
        return text + "'";
    };
    const std::string in = quoted(input);
    const std::string out = quoted(outDir / ("peer" + ext));
    const auto have = [](const char* tool) {
        return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
    };
    if ((ext == ".mp4" || ext == ".ts") && have("ffmpeg"))
        return "ffmpeg -v quiet -nostdin -y -i " + in + " -map 0 -c copy " + out;
    if (ext == ".zip" && have("zip"))
        // A cut archive makes it ask whether the archive is on one disk: it is.
        return "echo y | zip -FF " + in + " --out " + out + " > /dev/null";
    if (ext == ".pdf" && have("qpdf"))
        return "qpdf " + in + " " + out + "; test $? -ne 2";
    if (ext == ".mp3" && have("mp3val"))
        return "cp " + in + " " + out + " && mp3val " + out + " -f -nb > /dev/null";
    return {};
}

std::string repairedDigest(const fs::path& dir)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().filename().string().find("_repaired") != std::string::npos)
            return sha256HexOfFile(entry.path()).substr(0, 16);
    }
    return "-";
}

void clear(const fs::path& dir)
{
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
}

#if defined(KORVEX_RATIO_ROAD)
// The window's road in the child: the input measured from the start, the engine's repair, the
// check of its output (and of a preview it extracted), then the result sealed. True when the
// result was written, checked without a failure and sealed.
bool runRoad(const fs::path& input, const fs::path& outDir)
{
    int argc = 1;
    char name[] = "copy_ratio_bench";
    char* argv[] = {name, nullptr};
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("KorvexBench"));
    QCoreApplication::setApplicationName(QStringLiteral("copy-ratio-bench"));
    const QString inputPath = QString::fromStdString(input.string());
    auto measured = std::async(std::launch::async,
                               [&inputPath] { return olm::repair::OutputValidationService::measureInput(inputPath); });
    const RepairResult result = runEngine(input, outDir, Repair);
    measured.wait();
    if (!result.outputWritten)
        return false;
    const QString output = QString::fromStdString(result.output.path);
    const olm::repair::OutputValidationResult verdict = olm::repair::OutputValidationService::validateOutput(output);
    if (!verdict.valid && !verdict.unverified) {
        std::fprintf(stderr, "%s: %s\n", input.filename().c_str(), qPrintable(verdict.message.toString()));
        return false;
    }
    const QDir store(QString::fromStdString(outDir.string()));
    bool sealed = olm::repair::EncryptedFileStore::encryptFile(output, store.filePath(QStringLiteral("result.drcache")));
    // An image the engine extracted beside the result is checked and sealed as well.
    for (const OutputArtifact& artifact : result.artifacts) {
        const QString preview = QString::fromStdString(artifact.path);
        if (preview.isEmpty() || preview == output || !QFileInfo::exists(preview))
            continue;
        if (olm::repair::OutputValidationService::validateOutput(preview).valid)
            sealed = olm::repair::EncryptedFileStore::encryptFile(preview, store.filePath(QStringLiteral("preview.drcache"))) &&
                     sealed;
        break;
    }
    return sealed;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    int runs = 3;
    int first = 1;
    bool peers = false;
    for (;;) {
        if (argc > first + 1 && std::string(argv[first]) == "--runs") {
            runs = std::max(1, std::atoi(argv[first + 1]));
            first += 2;
        } else if (argc > first && std::string(argv[first]) == "--peers") {
            peers = true;
            ++first;
        } else {
            break;
        }
    }
    if (argc <= first) {
        std::fprintf(stderr, "usage: %s [--runs N] [--peers] FILE...\n", argv[0]);
        return 2;
    }
    const fs::path outDir = fs::path(argv[first]).parent_path() / "ratio-out";
    std::printf("%-22s %6s %6s %8s %6s %7s %9s %7s %8s %8s %8s %7s %9s %8s %s\n", "input", "MiB", "cp s", "analyze",
                "/cp", "repair", "repair/cp", "own MiB", "peak/in", "road", "road/cp", "peer s", "repair/peer",
                "result", "output sha256");
    for (int i = first; i < argc; ++i) {
        const fs::path input = argv[i];
        if (input.stem().extension() == ".sample")
            continue; // the sample of another input
        const double inMiB = static_cast<double>(regularFileSize(input)) / (1024.0 * 1024.0);
        const std::string peerRun = peers ? peerCommand(input, outDir) : std::string();
        const auto copyOnce = [&] {
            clear(outDir);
            return inChild([&] {
                const std::string command = "cp '" + input.string() + "' '" + (outDir / "copy").string() + "'";
                return std::system(command.c_str()) == 0;
            });
        };
        // Each round copies the file, then runs every column once: all of them meet the load the
        // copy met, and each time is set against the median copy of the same rounds.
        std::vector<Run> copies, analyses, repairs, roads, peerRuns;
        std::string digest;
        for (int r = 0; r < runs; ++r) {
            copies.push_back(copyOnce());
            clear(outDir);
            analyses.push_back(inChild([&] { return runEngine(input, outDir, Analyze).status.ok; }));
            clear(outDir);
            repairs.push_back(inChild([&] {
                const RepairResult result = runEngine(input, outDir, Repair);
                if (!result.outputWritten)
                    std::fprintf(stderr, "%s: %s\n", input.filename().c_str(), result.status.message.c_str());
                return result.outputWritten;
            }));
            if (r == 0)
                digest = repairedDigest(outDir); // once: hashing 1 GiB costs more than the repair
#if defined(KORVEX_RATIO_ROAD)
            clear(outDir);
            roads.push_back(inChild([&] { return runRoad(input, outDir); }));
#endif
            if (!peerRun.empty()) {
                clear(outDir);
                peerRuns.push_back(inChild([&] { return std::system(peerRun.c_str()) == 0; }));
            }
        }
        const Run copy = median(copies);
        const Run analysis = median(analyses);
        const Run repair = median(repairs);
        clear(outDir);
        // "-" where a column did not run or failed.
        char roadText[2][32] = {"-", "-"};
        char peerText[2][32] = {"-", "-"};
        const Run road = roads.empty() ? Run{} : median(roads);
        if (road.ok && road.seconds > 0) {
            std::snprintf(roadText[0], sizeof roadText[0], "%.2f", road.seconds);
            std::snprintf(roadText[1], sizeof roadText[1], "%.2f", road.seconds / copy.seconds);
        }
        const Run peer = peerRuns.empty() ? Run{} : median(peerRuns);
        if (peer.ok && peer.seconds > 0) {
            std::snprintf(peerText[0], sizeof peerText[0], "%.2f", peer.seconds);
            std::snprintf(peerText[1], sizeof peerText[1], "%.2f", repair.seconds / peer.seconds);
        }
        const bool roadOk = roads.empty() || road.ok;
        std::printf("%-22s %6.0f %6.2f %8.2f %6.1f %7.2f %9.2f %7.1f %8.2f %8s %8s %7s %9s %8s %s\n",
                    input.filename().c_str(), inMiB, copy.seconds, analysis.seconds, analysis.seconds / copy.seconds,
                    repair.seconds, repair.seconds / copy.seconds, repair.ownMiB, repair.peakMiB / inMiB, roadText[0],
                    roadText[1], peerText[0], peerText[1], repair.ok && analysis.ok && roadOk ? "written" : "FAILED",
                    digest.c_str());
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(outDir, ec);
    return 0;
}
