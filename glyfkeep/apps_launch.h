// The application list editor as the launcher runs it: the FILE named on the command line
// checked on the host before anything starts (an APPMGR.DAT of a length the application
// manager writes, or a drive folder's), its folder made a drive of the emulated palmtop, and
// the line after the run on what was saved where.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "glyfkeep/file_launch.h"
#include "glyfkeep/run_report.h"
#include "lxsim/machine.h"

namespace glyfkeep
{

// FILE checked: an APPMGR.DAT of 4374 + 200 k bytes (k 0 to 22), or a folder whose
// _DAT\APPMGR.DAT is one; a link is followed. Null and a one-line reason naming the file
// otherwise, the file left as it was.
std::optional<FileOnDrive> CheckAppsFile(const std::filesystem::path& file, std::string& error);

// The list editor's account of its run: the facts it reported (apps/apps.h), in the machine's
// record of the run, as they stand now.
struct AppsRun : FileRun {
    int count = 0;      // applications in the file as last saved or read
    int records = 0;    // and its icon records
    int boxes = 0;      // dialogs and message boxes open over the list now
    std::string backup; // the backup's DOS path, once made
};
AppsRun AppsRunOf(const lxsim::Machine& machine);

// The line after a run, without the program name.
std::string AppsOutcome(const lxsim::Machine& machine, host::RunEnd end,
                        const std::optional<std::filesystem::path>& screenshot = {});
// True when the last save failed: the run's status is EXIT_SAVE_FAILED.
bool AppsSaveFailed(const lxsim::Machine& machine);

// The backup made by the run's first save gets the permissions of the file it keeps (the
// emulated DOS makes a new file as the umask says): a private list stays private. Called at
// each wait for a key and after the run; does nothing once done or while there is no backup.
void KeepBackupPermissions(const lxsim::Machine& machine);

} // namespace glyfkeep
