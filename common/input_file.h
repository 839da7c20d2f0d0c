// The input files of the workshop and the launcher: read whole and bounded, "-" standing for
// the standard input as in netpbm's tools, and anything but a regular file (a FIFO, a device,
// a folder) refused before it is read, so that no command waits on a pipe nobody writes to,
// unless the reader means to take a pipe (pack <(...)). One wording for each refusal.
#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace common
{

// True for the name that stands for the standard input.
bool IsStandardInput(const std::filesystem::path& file);

// Why the file cannot be read as an input, without its name: "there is no such file", "it is
// a folder", "it is not a regular file", "cannot be read: REASON"; empty when it can be.
std::string InputProblem(const std::filesystem::path& file);

// Whether a FIFO or a pipe (bash's <(...)) is read to its end, as a manifest that a command
// writes may be, or refused as "it is not a regular file".
enum class Pipes { Refused, Read };

// The whole file (or the standard input), at most limit bytes. Null with the reason in
// error, without the file's name: one of InputProblem's, or "it is larger than N bytes".
// The standard input is read once: every later read of "-" gives the same bytes (or the
// same reason).
std::optional<std::string> ReadInputFile(const std::filesystem::path& file, size_t limit,
                                         std::string& error, Pipes pipes = Pipes::Refused);

// How an input is named in a message: its path, or "the standard input".
std::string InputName(const std::filesystem::path& file);

} // namespace common
