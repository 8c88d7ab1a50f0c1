// Prints, for every file given, what each engine makes of it: the status, findings, actions, notes
// and the SHA-256 of every file written, by analysis and by repair. Two builds that print the same
// lines treat those files the same, byte for byte: run it before and after a change that should
// alter nothing (code moved between files, say) and compare.
//
// Usage: engine_output_digest [--fuzz] PATH...   (a folder stands for every file below it, in
// name order). With --fuzz the files after it are engine fuzzer inputs (byte 0 picks the engine
// and mode, then an extension up to a 0x00 byte, then the content; see fuzz/engine_fuzzer.cpp);
// otherwise a file is given to the engine its kind names, under its own name, in quick and
// analysis mode.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data_repair/consensus.h"
#include "data_repair/detection.h"
#include "data_repair/engine.h"

namespace fs = std::filesystem;
using namespace data_repair;

namespace {

class QuietProgress : public IProgress {
public:
    bool onProgress(const ProgressEvent&) override { return true; }
    bool isCancelled() override { return false; }
};

std::vector<fs::path> filesBelow(const fs::path& path)
{
    std::vector<fs::path> files;
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(path, ec))
            if (entry.is_regular_file(ec))
                files.push_back(entry.path());
    } else {
        files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

ByteBuffer readAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return ByteBuffer(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Paths inside the work folder are printed relative to it, so that runs in two folders compare.
std::string relative(const std::string& path, const fs::path& work)
{
    const std::string prefix = work.string() + "/";
    return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}

void print(const char* label, const RepairResult& r, const fs::path& work)
{
    std::printf("  %s: ok=%d code=%d \"%s\" kind=%d format=%s in=%llu out=%llu conf=%.3f ref=%d sample=%d written=%d preview=%d\n",
                label, r.status.ok, r.status.code, r.status.message.c_str(), r.kind, r.format.c_str(),
                static_cast<unsigned long long>(r.inputSize), static_cast<unsigned long long>(r.outputSize), r.confidence,
                r.usedReference, r.sampleRequired, r.outputWritten, r.previewWritten);
    for (const Finding& f : r.findings)
        std::printf("    finding %d/%d @%llu+%llu %.3f %d \"%s\"\n", f.category, f.severity,
                    static_cast<unsigned long long>(f.offset), static_cast<unsigned long long>(f.length), f.confidence,
                    f.repairable, f.message.c_str());
    for (const RepairAction& a : r.actions)
        std::printf("    action %s %llu \"%s\"\n", a.id.c_str(), static_cast<unsigned long long>(a.amount),
                    a.description.c_str());
    for (const std::string& note : r.notes)
        std::printf("    note \"%s\"\n", note.c_str());
    std::vector<OutputArtifact> written = r.artifacts;
    if (!r.output.path.empty())
        written.push_back(r.output);
    for (const OutputArtifact& a : written) {
        std::error_code ec;
        const std::string digest = fs::is_regular_file(pathFromUtf8(a.path), ec) ? sha256HexOfFile(pathFromUtf8(a.path)) : "-";
        std::printf("    artifact %s %s \"%s\" %llu %s\n", relative(a.path, work).c_str(), a.kind.c_str(), a.note.c_str(),
                    static_cast<unsigned long long>(a.size), digest.c_str());
    }
}

template <typename Engine>
void runEngine(Engine& engine, RepairRequest request, const fs::path& work)
{
    QuietProgress progress;
    const int32_t mode = request.mode;
    request.mode = Analyze;
    print("analyze", engine.analyze(request, &progress), work);
    request.mode = mode;
    print("repair", engine.repair(request, &progress), work);
}

void runKind(int kind, const RepairRequest& request, const fs::path& work)
{
    const auto factory = createFileRepairFactory();
    switch (kind) {
    case Document: runEngine(*factory->createDocumentRepair(), request, work); break;
    case Photo: runEngine(*factory->createPhotoRepair(), request, work); break;
    case Audio: runEngine(*factory->createAudioRepair(), request, work); break;
    case Video: runEngine(*factory->createVideoRepair(), request, work); break;
    default: std::printf("  no engine (kind %d)\n", kind); break;
    }
}

} // namespace

int main(int argc, char** argv)
{
    const fs::path work = fs::temp_directory_path() / ("korvex-digest-" + std::to_string(::getpid()));
    bool fuzzLayout = false;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--fuzz") {
            fuzzLayout = true;
            continue;
        }
        for (const fs::path& file : filesBelow(argv[i])) {
            std::error_code ec;
            fs::remove_all(work, ec);
            fs::create_directories(work / "out", ec);
            const ByteBuffer bytes = readAll(file);
            std::printf("%s\n", file.string().c_str());
            RepairRequest request;
            request.outputDirectory = (work / "out").string();
            request.writePreview = true;
            int kind = Unknown;
            std::string error;
            if (fuzzLayout) {
                if (bytes.empty())
                    continue;
                const uint8_t selector = bytes[0];
                size_t at = 1;
                std::string ext;
                while (at < bytes.size() && at < 9 && bytes[at] != 0) {
                    const char c = static_cast<char>(bytes[at++]);
                    ext += (c == '/' || c == '\\') ? '_' : c;
                }
                if (at < bytes.size() && bytes[at] == 0)
                    ++at;
                ByteBuffer input(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.end());
                if ((selector & 0x40) != 0) {
                    const size_t half = input.size() / 2;
                    const ByteBuffer sample(input.begin() + static_cast<std::ptrdiff_t>(half), input.end());
                    input.resize(half);
                    writeFile(work / ("sample." + ext), sample, &error);
                    request.sample = makeSourceInfo((work / ("sample." + ext)).string());
                }
                writeFile(work / ("input." + ext), input, &error);
                request.input = makeSourceInfo((work / ("input." + ext)).string());
                request.writePreview = (selector & 0x20) != 0;
                request.mode = (selector >> 2) & 3;
                static const int kinds[] = {Document, Photo, Audio, Video};
                kind = kinds[selector & 3];
            } else {
                const fs::path copy = work / file.filename();
                writeFile(copy, bytes, &error);
                request.input = makeSourceInfo(copy.string());
                request.mode = Repair;
                kind = detectFileKind(copy, bytes);
            }
            runKind(kind, request, work);
        }
    }
    std::error_code ec;
    fs::remove_all(work, ec);
    return 0;
}
