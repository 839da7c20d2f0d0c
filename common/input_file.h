// The workshop's input files: read whole, "-" standing for the standard input as in netpbm's
// tools, and anything but a regular file (a FIFO, a device, a folder) refused before it is
// read, so that no command waits on a pipe nobody writes to. One wording for each refusal.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace host
{

// True for the name that stands for the standard input.
bool IsStandardInput(const std::filesystem::path& file);

// Why the file cannot be read as an input, without its name: "there is no such file", "it is
// a folder", "it is not a regular file", "cannot be read: REASON"; empty when it can be.
std::string InputProblem(const std::filesystem::path& file);

// The whole file (or the standard input), at most limit bytes. Null with the reason in
// error, without the file's name.
std::optional<std::string> ReadInputFile(const std::filesystem::path& file, size_t limit,
                                         std::string& error);

// How an input is named in a message: its path, or "the standard input".
std::string InputName(const std::filesystem::path& file);

} // namespace host
