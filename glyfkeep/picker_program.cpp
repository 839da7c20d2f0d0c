// The picker's description for the launcher. The picker says nothing of its run itself
// (it would not on the palmtop); its line after the run is made on the host from its
// account of the run and the emulated DOS's record (glyfkeep/run_report.h).
#include "glyfkeep/picker_program.h"

#include "picker/picker.h"
#include "common/user_drive.h"
#include "glyfkeep/commands.h"
#include "glyfkeep/editor_launch.h"
#include "glyfkeep/run_report.h"
#include "workshop/workshop.h"

namespace glyfkeep
{

namespace
{

const char kDescription[] =
    R"(Glyfkeep, the icon picker of the HP 95LX/100LX/200LX palmtops, on an emulated
palmtop. Pick an application, press Enter, and its icon is saved as
C:\_DAT\SAVED.ICN (beside FILE when FILE is an APPMGR.DAT in a folder _DAT).
Without a key script it opens a window (a display is needed); with one it runs
headless.)";

const char kProgramsHead[] =
    "The icon editor and the application list, on the launcher with these options:\n";

const char kWorkshopHead[] =
    "\nThe icon workshop, on the same files (glyfkeep COMMAND --help for each):\n";

const char kFooterTail[] =
    R"(A FILE may be an APPMGR.DAT or a loose icon file (.icn, .png, .pbm), for list,
export and sheet a folder of icon files too; '-' is stdin.

After the run one line on stderr says what came of it: the icon saved (whose,
where), nothing saved (and why), or the save failed (and why); after a fatal
error, why. --quiet leaves it out.

Exit status: the program's own (0 after a normal run, saved or not); 1 on a
fatal error (such as a missing APPMGR.DAT); 2 on a usage error, without a
display for the window, or when a --screenshot, --shots or --stats file could
not be written; 3 when the key script ran out while the program waits for a key
(the normal end of a run that takes a --screenshot); 4 when the window was
closed; 5 when the save was asked for and failed; 6 when --timeout ended the
run; 99 when the emulated heap ran out.)";

int PickerEntry(int, char**)
{
    return picker::PickerMain();
}

host::RunVerdict PickerVerdict(const host::RunEnding& ending)
{
    return SaveVerdict(ending.machine, RunOutcome(ending.machine, ending.end, ending.screenshot),
                       SaveFailed(ending.machine), RunNotes(ending.machine));
}

// Once the save is made (the message box is up), the title says where it went.
std::string PickerTitle(const lxsim::Machine& machine)
{
    if (PickerRunOf(machine).saveResult == -1)
        return "";
    return "Glyfkeep: " + RunOutcome(machine, host::RunEnd::Returned);
}

} // namespace

host::Program PickerProgram()
{
    host::Program program;
    program.name = "glyfkeep";
    program.entry = PickerEntry;
    program.version = GLYFKEEP_VERSION;
    program.description = kDescription;
    program.headlessExample = "glyfkeep --keys \"Down Enter Enter\" --screenshot shot.png";
    // The commands from glyfkeep's table and the workshop's, so that the help lists every one.
    program.footer = kProgramsHead + ProgramCommandLines() + kWorkshopHead +
                     workshop::WorkshopCommandLines() + kFooterTail;
    program.sampleDrive = common::SampleDrive();
    program.outcome = PickerVerdict;
    program.title = "Glyfkeep";
    program.takesArguments = false; // its one word is the FILE to open
    program.windowTitle = PickerTitle;
    // An icon file dropped on the picker is one to edit: the picker has no use for it.
    program.dropCommand = DropCommandFor;
    return program;
}

} // namespace glyfkeep
