// The application list editor's description for the launcher: its entry, its help, FILE's
// folder made drive D: before the machine is built, and the line after the run.
#include "glyfkeep/apps_program.h"

#include "apps/apps.h"
#include "glyfkeep/apps_launch.h"
#include "glyfkeep/apps_recovery.h"
#include "glyfkeep/file_program.h"

namespace glyfkeep
{

namespace
{

// The file lengths and the drive folder rule told here are the ones CheckAppsFile enforces, so the
// two must change together. In a raw string line breaks and spaces stay as typed, and a closing
// parenthesis followed by a quote would end it.
const char kDescription[] =
    R"(The application manager's list of Glyfkeep on an emulated HP 95LX/100LX/200LX
palmtop: the applications of an APPMGR.DAT in slot order, each with its launch
letter, name, icon and program, the selected one's icon beside the list, and
how many of the 38 slots and 22 icon records are used.
FILE is an APPMGR.DAT (or a drive folder, whose _DAT\APPMGR.DAT it is), edited
where it is: its folder becomes drive D: of the palmtop. Without FILE it is
C:\_DAT\APPMGR.DAT of drive C:. A FILE of a length the application manager never
writes is refused, untouched. A save writes only what changed; before the first
save of a run that changes the file, the file as it was is kept beside it as
APPMGR.BAK (else APPMGR.B01, ...), never over another file. Through a link the
file it names is edited, the link kept.
Without a key script it opens a window (a display is needed); with one it runs
headless.)";

// Several lines restate behaviour coded elsewhere and must follow it: the Esc for each open box
// comes from AppsCloseKeys, the copy in FILE.save from KeepAppsRecovery, status 5 from
// AppsSaveFailed, and status 1 for a refused FILE from CheckAppsFile.
const char kFooter[] = R"(Keys:
  Up, Down, PgUp, PgDn, Home, End   move through the list
  Enter, F3   edit the selected application: name (15 characters, an & before
              the launch letter), program (64), arguments (26) and icon
              (0 to 20 a built-in icon, A3 the icon of application 3, R0 icon
              record 0, or an icon file's DOS path: 200 bytes, or a PBM of
              44 x 32); F5 chooses the file, F6 draws the icon; F10 or OK
              accepts, Esc or Cancel leaves it as it was
  F2          add an application after the selected one
  Del, F4     remove it (a message box asks; Enter removes)
  Ctrl+Up, Ctrl+Down   move it one place up or down
  F1 help     F10 save into FILE
  Esc         leave (it asks Save / Leave without saving / Back when the list
              changed since the last save)
The window's close button is Esc (after one for each box open). SIGTERM and
SIGHUP keep a changed list in FILE.save (else FILE.save.1, ...: a new file,
never one replaced) and say where.
A * before a launch letter marks one that another application shares (the
first of them wins on the palmtop).

After the run one line on stderr says what was saved where, or why a save
failed.

Exit status: 0 after a normal run, saved or not; 1 when FILE is not an
APPMGR.DAT (it is left as it was) or on a fatal error; 2 on a usage error,
without a display for the window, or when a --screenshot, --shots or --stats
file could not be written; 3 when the key script ran out while the program
waits for a key; 4 when the window was closed; 5 when the last save failed;
6 when --timeout ended the run; 99 when the emulated heap ran out.)";

host::RunVerdict AppsVerdict(const host::RunEnding& ending)
{
    // A save made after the last key wait may have created the backup since PrepareAppsRecovery
    // last ran, so its permissions are settled once more before the verdict.
    KeepBackupPermissions(ending.machine);
    return SaveVerdict(ending.machine, AppsOutcome(ending.machine, ending.end, ending.screenshot),
                       AppsSaveFailed(ending.machine), {});
}

} // namespace

host::Program AppsProgram()
{
    // The values go by position; kDescription and kFooter are both character arrays, so swapping
    // them would still compile. The last three cover an early end: AppsCloseKeys answers the close
    // button, PrepareAppsRecovery readies the path at a key wait, and KeepAppsRecovery relies on
    // it in the signal handler.
    return FileProgram({"apps", apps::AppsMain, CheckAppsFile, "Down Down", kDescription, kFooter,
                        AppsVerdict, AppsCloseKeys, PrepareAppsRecovery, KeepAppsRecovery});
}

int AppsCommand(int argc, char** argv)
{
    // CheckAppsFile goes in here as well as inside the program's description, so one rule decides
    // on FILE in both places.
    return FileCommand(argc, argv, CheckAppsFile, AppsProgram());
}

} // namespace glyfkeep
