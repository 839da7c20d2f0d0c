// The icon editor's description for the launcher: its entry, its help, FILE's folder made
// drive D: before the machine is built, and the line after the run from the editor's account
// of its saves and the emulated DOS's record (glyfkeep/editor_launch.h).
#include "glyfkeep/editor_program.h"

#include <cctype>

#include "editor/editor.h"
#include "glyfkeep/editor_launch.h"
#include "glyfkeep/editor_recovery.h"
#include "glyfkeep/file_program.h"

namespace glyfkeep
{

namespace
{

const char kDescription[] =
    R"(The icon editor of Glyfkeep on an emulated HP 95LX/100LX/200LX palmtop: one
44 x 32 icon drawn large with a cursor cell, and beside it at its own size.
FILE is an icon file (200 bytes, as the picker saves it); its folder becomes
drive D: of the palmtop. A FILE that does not exist is made on the first save,
named in upper case as DOS names files; without FILE the icon is new as
C:\_DAT\ICON01.ICN (the first free of ICON01 to ICON99) on drive C:.
Without a key script it opens a window (a display is needed); with one it runs
headless.)";

const char kFooter[] = R"(Keys:
  Up, Down, Left, Right   move the cursor a pixel (it stops at the edges)
  Shift+arrows            move it 4 pixels
  Home, End, PgUp, PgDn   go to the left, right, top, bottom edge
  Space                   apply the tool at the cursor (the pen: a toggle)
  b pen   l line   u rectangle   U filled rectangle   o ellipse
     (a shape's first Space sets its first corner, the next draws it)
  g fill (the region of one colour around the cursor takes the other)
  m select (two Spaces), then Ctrl+C copy, Ctrl+X cut; Ctrl+V paste at the
     cursor (arrows move it, Space or Enter places it, Esc drops it)
  F1 help   F2 pen (off, draws, erases: it paints the pixel it goes down on
     and each pixel it moves onto)
  F3 invert   F4 clear   F5 mirror   F6 flip
  Ctrl+Left, Ctrl+Right, Ctrl+Up, Ctrl+Down   shift the picture a pixel
  F7 undo   F8 redo (the last 64 changes; a stroke, shape or fill is one)
  F9 start from a built-in icon (0 to 20) or an icon record of
     C:\_DAT\APPMGR.DAT (R0, R1, ...)
  F10 save into FILE (after a save as, into the file saved as)
  Ctrl+S save as, into a file chosen in the file dialog (it asks before it
     replaces one)
  Ctrl+O open another icon file, chosen in the file dialog, in this one's place
     (a changed icon asks first, as Esc does; a file that is no icon is refused)
  Esc drop a shape, selection or paste in progress; else leave (it asks
     first when the icon changed since the last save)
  The mouse on the grid: a press on paper draws ink along the drag, on ink
     paper, the right button always paper (one undo step); with a tool, the
     press and the release are a shape's corners, a click fills; the cursor
     stays on the last pixel touched. A click on a key label is its key.
  The window's close button is Esc; so is a file dropped on the window, which
  opens once the editor has left (saved or not), not after Back. SIGTERM and
  SIGHUP keep a changed icon in FILE.save (else FILE.save.1, ...: a new file,
  never one replaced) and say where.

After the run one line on stderr says what was saved where, or why a save
failed.

Exit status: 0 after a normal run, saved or not; 1 when FILE is not an icon file
(it is left as it was) or on a fatal error; 2 on a usage error, without a
display for the window, or when a --screenshot, --shots or --stats file could
not be written; 3 when the key script ran out while the editor waits for a key;
4 when the window was closed; 5 when the last save failed; 6 when --timeout
ended the run; 99 when the emulated heap ran out.)";

// The file's name, marked while it has unsaved changes: "* DICE.ICN - Glyfkeep".
std::string EditorTitle(const lxsim::Machine& machine)
{
    editor::EditorScreen screen{};
    if (!editor::EditorScreenNow(&screen))
        return "";
    std::string path = EditorRunOf(machine).path;
    size_t slash = path.find_last_of("\\:");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char& ch : name) // as DOS lists it
        ch = (char)std::toupper((unsigned char)ch);
    return (screen.changed ? "* " : "") + name + " - Glyfkeep";
}

host::RunVerdict EditorVerdict(const host::RunEnding& ending)
{
    host::RunVerdict verdict =
        SaveVerdict(ending.machine, EditorOutcome(ending.machine, ending.end, ending.screenshot),
                    EditorSaveFailed(ending.machine), EditorNotes(ending.machine));
    // Why a FILE that is there was refused is the error's own words: said under --quiet too.
    verdict.always = verdict.always || EditorRunOf(ending.machine).unreadable;
    return verdict;
}

// The close button with unsaved changes is the Esc that asks (Save, Leave without saving,
// Back); a message box that is up (the keys, F9's question) is closed by an Esc first, and
// a tool's work in progress (a first corner, a selection, a paste) is dropped by one. An
// icon as it was saved needs no question: the run ends at once.
std::vector<uint16_t> EditorCloseKeys(const lxsim::Machine&)
{
    constexpr uint16_t kEsc = 0x011B;
    editor::EditorScreen screen{};
    if (!editor::EditorScreenNow(&screen) || !screen.changed)
        return {};
    std::vector<uint16_t> keys;
    if (screen.boxTitle)
        keys.push_back(kEsc);
    if (screen.inProgress)
        keys.push_back(kEsc);
    keys.push_back(kEsc);
    return keys;
}

// A message box is up: the question of a drop (or of the close button) waits for its answer.
bool EditorAsksUser(const lxsim::Machine&)
{
    editor::EditorScreen screen{};
    return editor::EditorScreenNow(&screen) && screen.boxTitle;
}

} // namespace

host::Program EditorProgram()
{
    // A look at the icon that saves nothing: the script ends at a key wait.
    host::Program program = FileProgram({"edit", editor::EditorMain, CheckEditorFile, "Right Down",
                                         kDescription, kFooter, EditorVerdict, EditorCloseKeys,
                                         PrepareEditorRecovery, KeepEditorRecovery});
    program.title = "Glyfkeep";
    program.windowTitle = EditorTitle;
    program.asksUser = EditorAsksUser;
    // An icon file dropped on the editor opens the editor on it (after the question of
    // unsaved changes); an APPMGR.DAT or a drive folder opens the picker.
    program.dropCommand = DropCommandFor;
    return program;
}

int EditorCommand(int argc, char** argv)
{
    return FileCommand(argc, argv, CheckEditorFile, EditorProgram());
}

} // namespace glyfkeep
