// A program of the glyfkeep command on one FILE, as the editor and the application list are:
// the checks of FILE that every such program shares, FILE's folder made drive D: of the
// emulated palmtop with the DOS path the program is given, the facts each such program
// reports of its run alike, and the words of the line after the run that they share.
#pragma once
#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "host/launcher.h"
#include "lxsim/machine.h"

namespace glyfkeep
{

// The letter of the drive that holds FILE's folder.
constexpr char kFileDrive = 'D';

struct FileOnDrive {
    std::filesystem::path folder; // the host folder that becomes the drive
    std::string dosPath;          // FILE as the program opens it: "D:\NAME"
};

// Why the existing file (info its stat) cannot be FILE whatever it holds: a folder, not a
// regular file, or not readable. Empty when it can: in is then open on it, from its start.
std::string NotAReadableFile(const std::filesystem::path& file, const struct stat& info,
                             std::ifstream& in);

// Empty when resolved's name (FILE as named, resolved as the program will edit it) can be a
// palmtop file name: no '\' and no ':' in it. Else the one-line reason.
std::string DosNameProblem(const std::filesystem::path& file,
                           const std::filesystem::path& resolved);

// resolved placed on drive D: in its folder, FILE as named. Null and a one-line reason when
// the drive would open another file of the name in another case (the palmtop's names ignore
// case, and the drive prefers the upper-case spelling), or the DOS path does not fit in room
// characters and its terminator.
std::optional<FileOnDrive> PlaceOnFileDrive(const std::filesystem::path& file,
                                            const std::filesystem::path& resolved, size_t room,
                                            std::string& error);

// The host path of a DOS path on the machine's drives; the DOS path itself when it maps to
// none.
std::string HostPathOf(const lxsim::Machine& machine, const std::string& dosPath);

// The facts that such a program reports of its run alike (editor/editor.h, apps/apps.h), as
// they stand in the machine's record of the run.
struct FileRun {
    int stage = 0;             // the program's STARTING (0), EDITING, DONE
    int saves = 0;             // saves that succeeded
    int lastSave = -1;         // the answer to the last save, -1 when none was made
    bool changedAtEnd = false; // the work differed from the file at the end
    std::string path;          // the DOS path edited
    bool SaveFailed() const;   // the last save failed: the run's status is EXIT_SAVE_FAILED
};
// Reads run's shared facts from the machine's record of the run.
void ReadFileRun(const lxsim::Machine& machine, FileRun& run);

// What a program that saves its FILE says of a run, for FileRunOutcome.
struct FileRunWords {
    std::string saves;   // the last save's failure, else what was saved; empty: no save made
    std::string nothing; // the line of a run that came to its end without a save
    std::string fatal;   // the line after a fatal end (through DOS); empty: the fatal line says it
};

// The words of run: failedLine's after a failed last save, else savedLine's after a save;
// nothing saved, and whether what (the icon, the list) was changed, after none.
FileRunWords FileWordsOf(const FileRun& run, const std::string& what,
                         const std::function<std::string()>& failedLine,
                         const std::function<std::string()>& savedLine);

// The line after the run, without the program name: what was saved so far after an end
// from outside (the window closed, the key script ran out), else the program's own words.
std::string FileRunOutcome(host::RunEnd end, const std::optional<std::filesystem::path>& screenshot,
                           const FileRunWords& words);

} // namespace glyfkeep
