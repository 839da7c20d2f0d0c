// What the launcher tells its user after a run: one line on what came of it (the icon
// saved, nothing saved and why, or the save failed and why), the reason behind a fatal
// end, and the exit status that goes with it; and the picker's account of its run as it
// reported it, which the page reads too.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "host/launcher.h"
#include "lxsim/machine.h"

namespace glyfkeep
{

enum : int {
    EXIT_SAVE_FAILED = 5, // a save was asked for and failed
};

// The picker's account of its run: the facts it reported (picker/picker.h), in the machine's
// record of the run, as they stand now.
struct PickerRun {
    int stage = 0;         // a picker::PickerStage
    int appCount = 0;      // the applications listed
    bool accepted = false; // the dialog ended with OK
    int saveResult = -1;   // BitmapSave's answer, -1 while no save was made
    std::string name;      // the selected application when the dialog ended
};
PickerRun PickerRunOf(const lxsim::Machine& machine);

// The line for this run, without the program name; empty when there is nothing to say.
// With a screenshot asked for, a script that ends at a key wait is how the picture is
// taken, and the line says where it went.
std::string RunOutcome(const lxsim::Machine& machine, host::RunEnd end,
                       const std::optional<std::filesystem::path>& screenshot = {});
// Lines for after the outcome: each temporary of a save that is left in the icon file's
// folder from an earlier, interrupted run. Named so that the user can remove it; a run
// removes only what it made itself.
std::vector<std::string> RunNotes(const lxsim::Machine& machine);
// Those lines for the temporaries left in hostFolder, the folder that dosFolder ("C:\\_DAT\\",
// with its last backslash) names on the palmtop.
std::vector<std::string> LeftTemporaryNotes(const std::string& dosFolder,
                                            const std::filesystem::path& hostFolder);
// ", but its folder ... could not be synced ...", for a saved line whose folder would not
// sync after the rename; empty when it did.
std::string UnsyncedClause(const lxsim::Machine& machine);
// The verdict of a program that saves a file: its line and notes, status EXIT_SAVE_FAILED
// after a failed save, and the line printed even under --quiet when the saved file's folder
// would not sync (the status is 0 then, so only the line tells).
host::RunVerdict SaveVerdict(const lxsim::Machine& machine, std::string line, bool saveFailed,
                             std::vector<std::string> notes);
// True when the picker asked for a save that failed.
bool SaveFailed(const lxsim::Machine& machine);

} // namespace glyfkeep
