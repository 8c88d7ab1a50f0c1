#pragma once

// Path queries and output names: what stands at a path, the free name an output takes, and
// case-blind glob matching.

#include <cstdint>
#include <filesystem>
#include <string>

namespace data_repair {

// Error text when every candidate name of an output is taken.
inline constexpr const char* kErrNoFreeName = "no free output file name";

uint64_t regularFileSize(const std::filesystem::path& path);
// True when something (a file, folder or any link, dangling or not) stands at the path, or an
// output of the running operation waits to be moved there.
bool pathTaken(const std::filesystem::path& path);
// True when both paths exist and name the same file.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

std::string outputStem(const std::filesystem::path& path);
// The candidate when overwrite is set or it is free, else the first free "<stem>_<n><ext>"
// (n = 1..9999); an empty path when every name is taken.
std::filesystem::path nextFreeOutputPath(const std::filesystem::path& candidate, bool overwrite);
std::filesystem::path buildOutputPath(const std::string& inputPath, const std::string& outputDirectory,
                                      const std::string& explicitOutputPath, const std::string& suffix,
                                      const std::string& extension, bool overwrite);

bool matchesGlob(const std::string& pattern, const std::string& name);
std::string toLowerAscii(std::string text);

} // namespace data_repair
