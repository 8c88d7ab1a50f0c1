// Output names and path queries: what stands at a path, the free name an output takes beside the
// input or in a chosen folder, and the case-blind globs that name which files a rule covers.

#include <filesystem>
#include <string>
#include <system_error>

#include "data_repair/file_names.h"
#include "data_repair/output_stage.h"
#include "data_repair/records.h"

namespace fs = std::filesystem;

namespace data_repair {

// Returns 0 for a missing path, anything that is not a regular file, or a failed size query, so 0
// cannot tell an empty file from a failure.
uint64_t regularFileSize(const fs::path& path)
{
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return 0;
    const auto size = fs::file_size(path, ec);
    return ec ? 0 : static_cast<uint64_t>(size);
}

// symlink_status does not follow links, so a dangling link still counts as taken.
bool pathTaken(const fs::path& path)
{
    // A name an output of the running operation waits for is taken as well.
    if (const OutputStage* stage = activeOutputStage(); stage != nullptr && !stage->stagedAt(path).empty())
        return true;
    std::error_code ec;
    const auto status = fs::symlink_status(path, ec);
    // Anything the query cannot rule out (access denied, ...) counts as taken.
    return status.type() != fs::file_type::not_found;
}

bool sameFile(const fs::path& a, const fs::path& b)
{
    // An empty path is never the same file, and a failed comparison (e.g. one side missing) counts
    // as different.
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

std::string outputStem(const fs::path& path)
{
    // A path with no stem, such as "/data/", yields "repaired".
    const std::string stem = pathToUtf8(path.stem());
    return stem.empty() ? std::string("repaired") : stem;
}

// An empty path back means every numbered name was taken; callers must check for it.
fs::path nextFreeOutputPath(const fs::path& candidate, bool overwrite)
{
    if (overwrite || !pathTaken(candidate))
        return candidate;
    const std::string stem = pathToUtf8(candidate.stem());
    const std::string ext = pathToUtf8(candidate.extension());
    const fs::path folder = candidate.parent_path();
    // E.g. "out.csv" taken tries "out_1.csv", "out_2.csv", … up to "out_9999.csv" in the same
    // folder.
    for (int n = 1; n <= 9999; ++n) {
        const fs::path next = folder / pathFromUtf8(stem + "_" + std::to_string(n) + ext);
        if (!pathTaken(next))
            return next;
    }
    return {};
}

fs::path buildOutputPath(const std::string& inputPath, const std::string& outputDirectory,
                         const std::string& explicitOutputPath, const std::string& suffix,
                         const std::string& extension, bool overwrite)
{
    // An explicit output path ignores folder, suffix and extension.
    if (!explicitOutputPath.empty())
        return nextFreeOutputPath(pathFromUtf8(explicitOutputPath), overwrite);
    const fs::path input = pathFromUtf8(inputPath);
    const fs::path folder = outputDirectory.empty() ? input.parent_path() : pathFromUtf8(outputDirectory);
    // `extension` comes without its dot: input "/in/data.csv", suffix "_fixed", extension "json"
    // gives "/in/data_fixed.json"; an empty extension keeps ".csv".
    const std::string extText = extension.empty() ? pathToUtf8(input.extension()) : "." + extension;
    const std::string name = outputStem(input) + suffix + extText;
    return nextFreeOutputPath(folder / pathFromUtf8(name), overwrite);
}

// Greedy match with one backtrack point: '*' takes any run, '?' one character, both sides lowered
// first.
bool matchesGlob(const std::string& patternIn, const std::string& nameIn)
{
    const std::string pattern = toLowerAscii(patternIn);
    const std::string name = toLowerAscii(nameIn);
    size_t p = 0;
    size_t n = 0;
    size_t starPattern = std::string::npos;
    size_t starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (starPattern != std::string::npos) {
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Trailing stars match the empty rest, so "a*" matches "a".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// Only A–Z change; UTF-8 bytes above ASCII pass through untouched.
std::string toLowerAscii(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace data_repair
