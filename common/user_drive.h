// The default drive C: of the launcher: the bundled sample drive, copied once into the
// user's data folder so that runs write there and never into the source tree.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace common
{

struct DriveResult {
    std::optional<std::filesystem::path> folder;
    std::string error;   // one line when folder is null
    bool copied = false; // folder is a copy made for this run alone (see RemoveOpenedCopy)
};

// A program's data folder: $XDG_DATA_HOME/PROGRAM, else $HOME/.local/share/PROGRAM.
// As the XDG rules say, a relative XDG_DATA_HOME is ignored; a HOME that is unset,
// relative or missing is an error (the folder is not made up).
DriveResult DataFolder(const std::string& program = "glyfkeep");

// The user's copy, made from sample on first use (an existing copy is kept as it is).
// The bundled sample drive: in the installed program's data folder when it was installed,
// else the source tree's that the program was built from.
std::filesystem::path SampleDrive();

// In the data folder of the program; without a sample, the copy is an empty folder.
DriveResult PrepareUserDrive(const std::optional<std::filesystem::path>& sample,
                             const std::string& program = "glyfkeep");

// The drive C: for a file or folder the user opened (glyfkeep FILE, a file dropped on the
// window). A folder is the drive itself. An APPMGR.DAT in a folder named _DAT (any case)
// is used where it is, as on the palmtop: the drive is the folder above and SAVED.ICN
// lands beside the file. Any other file (a download, a backup such as APPMGR.ALT) is
// copied to a folder of this run's own, DataFolder()/opened/NAME-XXXXXX/_DAT/APPMGR.DAT
// (NAME the file's), and the icon saved there, so that a folder the user did not point at is
// never written to and two files opened at once stay two files. A file whose length the
// application manager never writes is refused before anything is copied.
DriveResult DriveForFile(const std::filesystem::path& file);

// Removes the copy that DriveForFile made for a run when the run left nothing else in it
// (no SAVED.ICN): the copy of APPMGR.DAT, its _DAT and the folder, and nothing more. A drive
// that is no such copy is left alone.
void RemoveOpenedCopy(const DriveResult& drive);

} // namespace common
