// The default drive C: of the launcher: the bundled sample drive, copied once into the
// user's data folder so that runs write there and never into the source tree.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace host
{

// $XDG_DATA_HOME/PROGRAM/drive-c, else $HOME/.local/share/PROGRAM/drive-c; null when
// neither variable is set.
std::optional<std::filesystem::path> UserDriveFolder(const std::string& program = "glyfkeep");

struct DriveResult {
    std::optional<std::filesystem::path> folder;
    std::string error; // one line when folder is null
};

// The user's copy, made from sample on first use (an existing copy is kept as it is).
// The bundled sample drive: in the installed program's data folder when it was installed,
// else the source tree's that the program was built from.
std::filesystem::path SampleDrive();

// Without a sample, the copy is an empty folder.
DriveResult PrepareUserDrive(const std::optional<std::filesystem::path>& sample,
                             const std::string& program = "glyfkeep");

} // namespace host
