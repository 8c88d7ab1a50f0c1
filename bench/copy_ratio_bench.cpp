// Repairs of large files next to `cp` of the same file: for each input the analysis, the repair
// (asked as the application asks: a preview only where the engine can extract one), `cat` and
// `cp` run in a child process of their own (so that the peak memory of each is its own); the
// repair and `cp` take turns, run after run. The analysis is printed as a ratio to `cat`, the
// repair's time as a ratio to `cp`, beside the engine's own memory: the peak of its anonymous
// pages (what it allocated; the mapped input and the page cache are the kernel's), and its peak
// resident memory over the input size. "alone" is the same repair without any preview copy.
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
// printed as our repair alone over the peer's time.
// Usage: copy_ratio_bench [--runs N] [--peers] FILE... (outputs go to a scratch folder beside the
// first file and are removed after each run).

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
    std::printf("%-22s %6s %6s %8s %6s %6s %7s %9s %7s %7s %8s %7s %10s %8s %8s %s\n", "input", "MiB", "cat s",
                "analyze", "/cat", "cp s", "repair", "repair/cp", "own MiB", "alone", "alone/cp", "peer s", "alone/peer",
                "peak/in", "result", "output sha256");
    for (int i = first; i < argc; ++i) {
        const fs::path input = argv[i];
        if (input.stem().extension() == ".sample")
            continue; // the sample of another input
        const double inMiB = static_cast<double>(regularFileSize(input)) / (1024.0 * 1024.0);
        const Run cat = median(runs, [&] {
            return inChild([&] { return std::system(("cat '" + input.string() + "' > /dev/null").c_str()) == 0; });
        });
        const Run analysis = median(runs, [&] {
            clear(outDir);
            return inChild([&] { return runEngine(input, outDir, Analyze).status.ok; });
        });
        // cp and the repair take turns, so that both meet the same load on a shared machine.
        std::vector<Run> copies;
        std::vector<Run> repairs;
        std::string digest;
        for (int r = 0; r < runs; ++r) {
            clear(outDir);
            copies.push_back(inChild([&] {
                const std::string command = "cp '" + input.string() + "' '" + (outDir / "copy").string() + "'";
                return std::system(command.c_str()) == 0;
            }));
            clear(outDir);
            repairs.push_back(inChild([&] {
                const RepairResult result = runEngine(input, outDir, Repair);
                if (!result.outputWritten)
                    std::fprintf(stderr, "%s: %s\n", input.filename().c_str(), result.status.message.c_str());
                return result.outputWritten;
            }));
            if (r == 0)
                digest = repairedDigest(outDir); // once: hashing 1 GiB costs more than the repair
        }
        const Run copy = median(copies);
        const Run repair = median(repairs);
        const Run alone = median(runs, [&] {
            clear(outDir);
            return inChild([&] { return runEngine(input, outDir, Repair, false).outputWritten; });
        });
        Run peer;
        const std::string peerRun = peers ? peerCommand(input, outDir) : std::string();
        if (!peerRun.empty()) {
            peer = median(runs, [&] {
                clear(outDir);
                return inChild([&] { return std::system(peerRun.c_str()) == 0; });
            });
        }
        clear(outDir);
        char peerText[2][32] = {"-", "-"};
        if (peer.ok && peer.seconds > 0) {
            std::snprintf(peerText[0], sizeof peerText[0], "%.2f", peer.seconds);
            std::snprintf(peerText[1], sizeof peerText[1], "%.2f", alone.seconds / peer.seconds);
        }
        std::printf("%-22s %6.0f %6.2f %8.2f %6.1f %6.2f %7.2f %9.2f %7.1f %7.2f %8.2f %7s %10s %8.2f %8s %s\n",
                    input.filename().c_str(), inMiB, cat.seconds, analysis.seconds, analysis.seconds / cat.seconds,
                    copy.seconds, repair.seconds, repair.seconds / copy.seconds, repair.ownMiB, alone.seconds,
                    alone.seconds / copy.seconds, peerText[0], peerText[1], repair.peakMiB / inMiB,
                    repair.ok && alone.ok ? "written" : "FAILED", digest.c_str());
        std::fflush(stdout);
    }
    std::error_code ec;
    fs::remove_all(outDir, ec);
    return 0;
}
