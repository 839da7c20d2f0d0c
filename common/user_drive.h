// The default drive C: of the launcher: the bundled sample drive, copied once into the
// user's data folder so that runs write there and never into the source tree.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace host
{

// $XDG_DATA_HOME/glyfkeep/drive-c, else $HOME/.local/share/glyfkeep/drive-c; null when
// neither variable is set.
std::optional<std::filesystem::path> UserDriveFolder();

struct DriveResult {
    std::optional<std::filesystem::path> folder;
    std::string error; // one line when folder is null
};

// The user's copy, made from sample on first use (an existing copy is kept as it is).
// The bundled sample drive: in the installed program's data folder when it was installed,
// else the source tree's that the program was built from.
std::filesystem::path SampleDrive();

DriveResult PrepareUserDrive(const std::filesystem::path& sample);

} // namespace host
