// The icon editor: one 44 x 32 icon file drawn large with a cursor cell and beside it at its
// own size, edited by keys (the pixel under the cursor, a pen, whole-picture commands, undo
// and redo, a start from a built-in icon or an icon record) and saved safely in place.
#pragma once
#include <stdint.h>

namespace editor
{

enum { EDITOR_PATH_ROOM = 128 }; // a DOS path and its terminator

// The facts of its run that the editor reports as it goes (platform/program.h's
// VorReportFact and VorReportText), from which a front end says what was saved where:
//   "stage"         EDITOR_STARTING, then EDITOR_EDITING, then EDITOR_DONE
//   "saves"         the saves that succeeded (of the file edited now)
//   "lastSave"      BitmapSaveStep's answer to the last save, -1 while none was made
//   "changedAtEnd"  1 when the icon differed from the file at the end
//   "unreadable"    1 when the run was refused: the file is there but cannot be read
//   "path"          the DOS path edited (chosen by the editor without FILE)
enum EditorStage : int16_t {
    EDITOR_STARTING, // until the graphics mode is on and the icon is read
    EDITOR_EDITING,
    EDITOR_DONE,
};

// What the editor's screen shows at a wait for a key, for a host that puts it in words (a
// screen reader's text): the cursor's pixel, the pen, the save state and an open message box.
struct EditorScreen {
    int16_t cursorX;      // the cursor's pixel, 0-based, of vor::ICON_WIDTH
    int16_t cursorY;      // and of vor::ICON_HEIGHT
    int16_t ink;          // 1 when that pixel is ink, 0 when paper
    int16_t pen;          // PIXELGRID_PEN_OFF, _INK or _ERASE (off while another tool is chosen)
    const char* tool;     // null for the pen, else the tool's line ("Tool: line")
    const char* next;     // what the tool's next step does ("From 3,4: Space draws it"), or ""
    int16_t inProgress;   // 1 while a first corner, a selection or a paste waits: Esc drops it
    int16_t changed;      // 1 when the icon differs from the file as last read or saved
    const char* boxTitle; // the open message box's title, null while none is up
    const char* boxText;  // and its text, its lines cut at '|'
};

// Fills screen and answers 1 while the editor edits (its message boxes included); 0 before
// its screen is up and after it closed.
int16_t EditorScreenNow(EditorScreen* screen);

// The pointer on the grid: a press, a drag onto another cell and a release, on the cell of
// the icon's column x and row y, take the same tool steps as the keys (editor/tools.h): the
// pen draws the colour the pressed pixel is not (paper for the right button) along the drag,
// one undo step; a shape's press and release are its two corners; a press fills. The cursor
// goes to the cell. A press off the icon does nothing, nor do the drag and release after
// it; a drag past the edges draws the pen's line up to them, the cursor and a shape's corner
// held to the nearest pixel. Nothing happens while the editor is not editing. The editor's
// own loop calls it for the pointer events on its grid (PIXELGRID_GET_POINTER).
enum EditorPointerEvent : int16_t {
    EDITOR_POINTER_PRESS,
    EDITOR_POINTER_DRAG,
    EDITOR_POINTER_RELEASE,
};
void EditorPointerOnCell(int16_t event, int16_t x, int16_t y, int16_t rightButton);

// The edited icon's ICON_SIZE bytes while the editor edits and they differ from the file as
// last read or saved; null otherwise. It only reads memory, so that a signal handler may keep
// the unsaved icon before the process ends.
const uint8_t* EditorUnsavedIcon();

// The status of a run whose last save failed: the user was told, and so is the front end.
enum { EDITOR_SAVE_FAILED_STATUS = 5 };

// The editor's records back at their load-time values, as before any run (for tests).
void EditorReset();

// The entry routine. argv[1], when given, is the DOS path of the icon file: read when it
// exists (refused with FatalError, status 1, when it is not one icon or cannot be read), else
// created on the first save. Without it the icon starts blank under a new name in C:\_DAT. The
// result is the exit status: 0, or EDITOR_SAVE_FAILED_STATUS when the last save failed.
int EditorMain(int argc, char** argv);

} // namespace editor
