// The icon editor's run: start-up and the icon read, the editor's dialog (the pixel grid,
// the preview, the status lines and the function-key bar), the key loop with its commands
// and tools, the save, and the questions of the message boxes.
#include "editor/editor.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "appdata/apptable.h"
#include "appdata/pixels.h"
#include "dialog/dialogproc.h"
#include "dialog/edit.h"
#include "dialog/filedialog.h"
#include "dialog/iconitems.h"
#include "dialog/msgbox.h"
#include "dialog/picture.h"
#include "dialog/pixelgrid.h"
#include "editor/history.h"
#include "editor/iconfile.h"
#include "editor/tools.h"
#include "editor/transform.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/mem.h"
#include "platform/pointer.h"
#include "platform/program.h"
#include "platform/vor.h"
#include "ui/fkeybar.h"
#include "ui/pathtail.h"
#include "ui/window.h"

namespace editor
{

using namespace vor;

namespace
{

// How the run went, kept as it goes and reported as the run's facts (editor/editor.h).
struct EditorRun {
    int16_t stage;
    int16_t saves;
    int16_t lastSave;
    int16_t changedAtEnd;
    int16_t unreadable;
    char path[EDITOR_PATH_ROOM];
};
const EditorRun kRunAtStart = {EDITOR_STARTING, 0, -1, 0, 0, ""};
EditorRun run = kRunAtStart;

// The run's facts as they stand, for a front end that reads them at the next wait.
void ReportRun()
{
    VorReportFact("stage", run.stage);
    VorReportFact("saves", run.saves);
    VorReportFact("lastSave", run.lastSave);
    VorReportFact("changedAtEnd", run.changedAtEnd);
    VorReportFact("unreadable", run.unreadable);
    VorReportText("path", run.path);
}

// The window fills the screen above the function-key bar; the status lines stand beside the
// icon's preview.
enum : int16_t {
    STATUS_X = 306,
    STATUS_Y = 4,
    LINE_STEP = 15,
    STATUS_CHARS = 31, // the characters a status line holds
};

enum : int16_t { LINE_PATH = 0, LINE_TOOL = 1, LINE_SAVED = 2, LINE_NEXT = 3, LINE_KEYS = 4 };

enum : int16_t { SHIFT_STEP = 4 }; // pixels a Shift+arrow moves, the ticks' spacing

// The tools' letters, as pixel editors have made them familiar.
const struct {
    KeyCode key;
    int16_t tool;
} kToolKeys[] = {
    {'b', TOOL_PEN},     {'l', TOOL_LINE}, {'u', TOOL_RECTANGLE}, {'U', TOOL_FILLED_RECTANGLE},
    {'o', TOOL_ELLIPSE}, {'g', TOOL_FILL}, {'m', TOOL_SELECT},
};

const char* const kToolNames[TOOL_COUNT] = {
    "Pen",           "Tool: line", "Tool: rectangle", "Tool: filled rectangle",
    "Tool: ellipse", "Tool: fill", "Tool: select",    "Tool: paste",
};

const char* const kBarLabels[FKEY_COUNT] = {"Help", "Pen",  "Invert", "Clear", "Mirror",
                                            "Flip", "Undo", "Redo",   "Icon",  "Save"};

const char* const kKeyLines[] = {
    "Arrows move, Shift+arrows by 4", "Space applies the tool",
    "l line u U rectangle o ellipse", "g fill, m select, b pen",
    "Ctrl+C X V copy, cut, paste",    "Ctrl+arrows shift the picture",
    "F1 all the keys, Esc leaves",
};

const char* const kPenNames[3] = {"Pen: off", "Pen: draws", "Pen: erases"};

// The edited icon, the file's bytes as last read or saved, and what the preview shows.
uint8_t iconBytes[ICON_SIZE];
uint8_t savedBytes[ICON_SIZE];
uint8_t previewBytes[ICON_SIZE];
uint8_t gridBytes[ICON_SIZE]; // what the grid shows: the icon and what a tool has in progress
History history;
Tools tools;
int16_t fileExisted = 0;
int16_t strokeOpen = 0;         // the last change was a pen stroke's that the next move carries on
int16_t pointerHeld = 0;        // a press on the grid was not released yet
BitmapPoint pointerAt = {0, 0}; // where the pointer last was on the grid, in cells
const char* shownSaveState = nullptr; // the text of the status line last drawn
char fatalText[EDITOR_PATH_ROOM + 32];
// The open message box's title and text, for EditorScreenNow; null while none is up.
const char* boxTitle = nullptr;
const char* boxText = nullptr;
char boxFormatted[MSG_TEXT_SIZE]; // the text of a box made from a format

// The picture item copies the pointer held here at creation: the preview starts empty and
// gets the icon once the dialog is made.
const Bitmap* initialPreview = nullptr;

Bitmap* Icon()
{
    return (Bitmap*)iconBytes;
}

Bitmap* Shown()
{
    return (Bitmap*)gridBytes;
}

DialogItem EditorItems[ICON_ITEM_COUNT] = {
    IconGridItem(),
    IconPreviewItem(ICON_PREVIEW_X, ICON_PREVIEW_Y, &initialPreview),
};

Dialog EditorDialog = IconDialog(DIALOG_FULL_WIDTH, EditorItems);

int Changed()
{
    return memcmp(iconBytes, savedBytes, ICON_SIZE) != 0;
}

// The pixels in which two icons differ, and the last of them.
int16_t DifferentPixels(const Bitmap* a, const Bitmap* b, BitmapPoint* last)
{
    int16_t count = 0;
    const uint8_t* rowsA = BitmapRows(a);
    const uint8_t* rowsB = BitmapRows(b);
    int16_t rowBytes = BitmapRowBytes(a);
    for (int16_t y = 0; y < ICON_HEIGHT; y++)
        for (int16_t byte = 0; byte < rowBytes; byte++) {
            int16_t at = (int16_t)(y * rowBytes + byte);
            if (rowsA[at] == rowsB[at])
                continue;
            for (int16_t x = (int16_t)(byte * 8); x < byte * 8 + 8 && x < ICON_WIDTH; x++)
                if (BitmapPixel(a, x, y) != BitmapPixel(b, x, y)) {
                    count++;
                    last->x = x;
                    last->y = y;
                }
        }
    return count;
}

void StatusLine(int16_t line, const char* text)
{
    if (EditorDialog.window)
        WindowTextLine(EditorDialog.window, STATUS_X, (int16_t)(STATUS_Y + line * LINE_STEP),
                       FONT_DEFAULT, text);
}

const char* SaveState()
{
    if (Changed())
        return "Changed since it was saved";
    if (run.saves > 0)
        return "Saved";
    return fileExisted ? "As in the file" : "New icon, not saved yet";
}

void ShowSaveState()
{
    const char* text = SaveState();
    if (text == shownSaveState)
        return;
    shownSaveState = text;
    StatusLine(LINE_SAVED, text);
}

void ShowPath()
{
    char text[STATUS_CHARS + 1];
    PathTail(text, sizeof text, run.path);
    StatusLine(LINE_PATH, text);
}

// The tool's line: the pen's mode, or the tool chosen.
const char* ToolText()
{
    return tools.tool == TOOL_PEN ? kPenNames[tools.pen] : kToolNames[tools.tool];
}

BitmapPoint Cursor()
{
    BitmapPoint cursor = {0, 0};
    DialogGetItem(&EditorDialog, ICON_ITEM_GRID, PIXELGRID_GET_CURSOR, &cursor);
    return cursor;
}

// The line under the saved state: what the tool's next Space does, or what it did.
char stepText[STATUS_CHARS + 16];  // room for any number the format is given
char shownStep[STATUS_CHARS + 16]; // the text last drawn there
const char* shownTool = nullptr;   // the tool's line as last drawn
const char* noteText = nullptr;    // a word after a command (nothing to paste, copied)

const char* StepText()
{
    if (noteText)
        return noteText;
    if (tools.tool == TOOL_PASTE)
        return "Space places it, Esc drops it";
    if (tools.anchored) {
        const char* verb = tools.tool == TOOL_SELECT ? "selects" : "draws it";
        snprintf(stepText, sizeof stepText, "From %d,%d: Space %s", tools.anchor.x, tools.anchor.y,
                 verb);
        return stepText;
    }
    if (tools.selected) {
        snprintf(stepText, sizeof stepText, "%d x %d: Ctrl+C, Ctrl+X",
                 tools.selectionTo.x - tools.selectionFrom.x + 1,
                 tools.selectionTo.y - tools.selectionFrom.y + 1);
        return stepText;
    }
    switch (tools.tool) {
    case TOOL_PEN:
        return "";
    case TOOL_FILL:
        return "Space fills around the cursor";
    default:
        return "Space sets the first corner";
    }
}

void ShowStep(bool always)
{
    const char* text = StepText();
    if (!always && strcmp(text, shownStep) == 0)
        return;
    snprintf(shownStep, sizeof shownStep, "%s", text);
    StatusLine(LINE_NEXT, text);
}

void ShowTool()
{
    if (ToolText() == shownTool)
        return;
    shownTool = ToolText();
    StatusLine(LINE_TOOL, shownTool);
}

// The parts of the screen that no item draws: the preview's frame, the status lines, the keys.
void DrawSurroundings()
{
    Window* window = EditorDialog.window;
    if (!window)
        return;
    GfxBegin();
    IconPreviewFrame(window, ICON_PREVIEW_X, ICON_PREVIEW_Y);
    ShowPath();
    shownTool = ToolText();
    StatusLine(LINE_TOOL, shownTool);
    shownSaveState = nullptr;
    ShowSaveState();
    ShowStep(true);
    for (int16_t i = 0; i < (int16_t)(sizeof kKeyLines / sizeof kKeyLines[0]); i++)
        StatusLine((int16_t)((int16_t)LINE_KEYS + i), kKeyLines[i]);
    DrawKeyLabels(kBarLabels);
    GfxEnd();
}

void ShowEditor()
{
    memcpy(gridBytes, iconBytes, ICON_SIZE);
    DialogCreate(&EditorDialog);
    DialogSetItem(&EditorDialog, ICON_ITEM_GRID, PIXELGRID_SET_BITMAP, Shown());
    DialogSetItem(&EditorDialog, ICON_ITEM_PREVIEW, PICTURE_SET_BITMAP, Icon());
    memcpy(previewBytes, iconBytes, ICON_SIZE);
    DialogShowCentred(&EditorDialog, DIALOG_FULL_TOP, "Icon editor");
    DrawSurroundings();
}

// The grid's picture made again from the icon and the tool's work in progress at the cursor;
// 1 when it differs from what the grid shows.
int Compose(BitmapPoint cursor)
{
    uint8_t composed[ICON_SIZE];
    ToolCompose(&tools, Icon(), cursor, (Bitmap*)composed);
    if (memcmp(composed, gridBytes, ICON_SIZE) == 0)
        return 0;
    memcpy(gridBytes, composed, ICON_SIZE);
    return 1;
}

// How a step counts in the undo ring: a change of its own, a part of the pen's stroke (the
// stroke's first change starts it), or a move through the ring itself.
enum HistoryStep : int16_t { STEP_CHANGE, STEP_STROKE, STEP_UNDO };

// After every step: the grid drawn again where its picture changed (only the cells that
// did), the preview's one pixel or its whole picture, the change kept for undo, the status
// lines.
void Sync(int16_t step)
{
    if (Compose(Cursor()))
        DialogSetItem(&EditorDialog, ICON_ITEM_GRID, PIXELGRID_SET_CHANGED, nullptr);
    BitmapPoint pixel = {0, 0};
    int16_t changed = DifferentPixels(Icon(), (const Bitmap*)previewBytes, &pixel);
    if (changed > 0) {
        if (changed == 1)
            DialogSetItem(&EditorDialog, ICON_ITEM_PREVIEW, PICTURE_REDRAW_PIXEL, &pixel);
        else
            DialogSetItem(&EditorDialog, ICON_ITEM_PREVIEW, PICTURE_SET_BITMAP, Icon());
        memcpy(previewBytes, iconBytes, ICON_SIZE);
    }
    bool stroke = step == STEP_STROKE;
    if (step != STEP_UNDO && HistoryDiffers(&history, Icon())) {
        if (stroke && strokeOpen)
            HistoryAmend(&history, Icon());
        else
            HistoryCommit(&history, Icon());
        strokeOpen = stroke;
    } else if (!stroke) {
        strokeOpen = 0; // anything but a move of the pen ends the stroke
    }
    ShowSaveState();
    ShowStep(false);
}

// value kept to 0 .. size - 1.
int16_t Within(int16_t value, int16_t size)
{
    return value < 0 ? (int16_t)0 : value >= size ? (int16_t)(size - 1) : value;
}

// The icon's pixel nearest to (x, y).
BitmapPoint NearestPixel(int16_t x, int16_t y)
{
    BitmapPoint pixel = {Within(x, ICON_WIDTH), Within(y, ICON_HEIGHT)};
    return pixel;
}

// The cursor to a cell (kept inside the icon), the pen painting on its way; the grid draws
// the move and what it changed at once.
void MoveCursor(int16_t x, int16_t y)
{
    BitmapPoint from = Cursor();
    BitmapPoint to = NearestPixel(x, y);
    ToolMove(&tools, Icon(), from, to);
    Compose(to);
    if (to.x != from.x || to.y != from.y) // at the edge the grid has nothing to draw
        DialogSetItem(&EditorDialog, ICON_ITEM_GRID, PIXELGRID_SET_CURSOR, &to);
    Sync(tools.tool == TOOL_PEN && tools.pen != PEN_OFF ? STEP_STROKE : STEP_CHANGE);
}

// A message box whose title and text stay known while it is up.
int16_t Ask(const char* title, const char* text, char* input, const char* buttons)
{
    boxTitle = title;
    boxText = text;
    int16_t answer = MessageBox(title, "%s", input, buttons, text);
    boxTitle = boxText = nullptr;
    return answer;
}

// The safe save over the file; a failure is told in a message box and the icon stays as
// it is, unsaved. 1 when saved.
int Save()
{
    int16_t step = BitmapSaveStep(Icon(), run.path);
    run.lastSave = step;
    run.saves = (int16_t)(run.saves + (step == BITMAP_SAVED ? 1 : 0));
    ReportRun();
    if (step == BITMAP_SAVED) {
        memcpy(savedBytes, iconBytes, ICON_SIZE);
        StatusLine(LINE_SAVED, "Saved");
        shownSaveState = "Saved";
        return 1;
    }
    char path[MSG_PATH_CHARS + 1];
    PathTail(path, sizeof path, run.path);
    snprintf(boxFormatted, sizeof boxFormatted, "|Could not save %s:|%s.|", path,
             BitmapSaveFailureText(step));
    Ask("Glyfkeep", boxFormatted, nullptr, "  OK  ");
    return 0;
}

// 1 to let the icon go (Esc, Ctrl+O). A changed icon asks first: save (and go on when that
// worked), go on without saving (the second of buttons), or go back.
int LetGo(const char* buttons)
{
    if (!Changed())
        return 1;
    int16_t answer =
        Ask("Glyfkeep", "|The icon has changed since it was saved.|", nullptr, buttons);
    if (answer == 0 || answer == DR_OK)
        return Save();
    return answer == 1;
}

int Leave()
{
    return LetGo("!&Save|&Leave|&Back");
}

// Ctrl+O: another icon file in this one's place, chosen in the file dialog; the question of
// Esc first when the icon has changed. A file that is not one icon is refused and the icon
// stays as it is.
void OpenAnother()
{
    if (!LetGo("!&Save|&Discard|&Back"))
        return;
    char path[EDITOR_PATH_ROOM];
    strcpy(path, run.path);
    if (FileDialog(FILE_DIALOG_OPEN, "Open an icon", "*.ICN", path, sizeof path) !=
        FILE_DIALOG_CHOSEN)
        return;
    uint8_t bytes[ICON_SIZE];
    memcpy(bytes, iconBytes, ICON_SIZE);
    if (IconFileRead(path, (Bitmap*)bytes) != ICONFILE_READ) {
        char shown[MSG_PATH_CHARS + 1];
        size_t length = strlen(path);
        snprintf(shown, sizeof shown, "%.*s", (int)MSG_PATH_CHARS,
                 length <= MSG_PATH_CHARS ? path : path + length - MSG_PATH_CHARS);
        snprintf(boxFormatted, sizeof boxFormatted,
                 "|%s is not an icon file|(200 bytes, 44 x 32).|", shown);
        Ask("Glyfkeep", boxFormatted, nullptr, "  OK  ");
        return;
    }
    memcpy(iconBytes, bytes, ICON_SIZE);
    memcpy(savedBytes, bytes, ICON_SIZE);
    strcpy(run.path, path);
    run.saves = 0; // the report speaks of the file edited now
    run.lastSave = -1;
    ReportRun();
    fileExisted = 1;
    // The history's block is the same size again, just released.
    HistoryClose(&history);
    if (!HistoryOpen(&history, Icon()))
        FatalError("Out of memory", 1);
    strokeOpen = 0;
    ToolCancel(&tools); // a shape or a paste in progress was the other file's; the clipboard stays
    ShowTool();
    ShowPath();
}

// Ctrl+S: the icon saved under a name chosen in the file dialog, which asks before it
// replaces a file; from then on that file is the one edited.
void SaveAs()
{
    char path[EDITOR_PATH_ROOM];
    strcpy(path, run.path);
    if (FileDialog(FILE_DIALOG_SAVE, "Save the icon as", "*.ICN", path, sizeof path) !=
        FILE_DIALOG_CHOSEN)
        return;
    strcpy(run.path, path);
    ReportRun();
    ShowPath();
    Save();
}

void Help()
{
    Ask("Icon editor keys",
        "Arrows move, Shift+arrows by 4, Home End PgUp PgDn edges|"
        "Space applies the tool: the pen toggles the pixel|"
        "l line   u rectangle   U filled   o ellipse   g fill|"
        "m select, then Ctrl+C copy, Ctrl+X cut; Ctrl+V pastes|"
        "b pen   F2 the pen down: draws, erases, off|"
        "F3 invert  F4 clear  F5 mirror  F6 flip  Ctrl+arrows shift|"
        "F7 undo   F8 redo   F9 start from an icon   F10 save|"
        "Ctrl+S save as   Ctrl+O open another|"
        "Esc drops a shape, selection or paste, else leaves",
        nullptr, "  OK  ");
}

// F9: the icon replaced by a built-in icon (as the picker shows it on this model) or by an
// icon record of APPMGR.DAT; one change, undone like any other.
void StartFrom()
{
    char input[80] = "";
    int16_t answer = Ask("Start from an icon",
                         "Built-in icon: 0 to 20|Icon record of APPMGR.DAT: R0, R1, ...|Icon:|",
                         input, "!&OK|&Cancel");
    if (answer != 0 && answer != DR_OK)
        return;
    for (size_t end = strlen(input); end > 0 && input[end - 1] == ' '; end--)
        input[end - 1] = 0;
    const char* text = input;
    while (*text == ' ')
        text++;
    bool record = *text == 'R' || *text == 'r';
    // "7" a built-in icon, "R3" icon record 3 of the drive's APPMGR.DAT.
    int16_t number = EditDigits(record ? text + 1 : text);
    const Bitmap* source = nullptr;
    AppTable* table = nullptr;
    if (record && number >= 0) {
        table = AppTableLoad(nullptr);
        if (!table) {
            Ask("Glyfkeep", "|Could not load C:\\_DAT\\APPMGR.DAT.|", nullptr, "  OK  ");
            return;
        }
        source = AppIcon(table, number, nullptr);
    } else if (number >= 0) {
        source = BuiltinIcon(number, HandheldModel);
    }
    if (source)
        memcpy(iconBytes, source, ICON_SIZE);
    else {
        snprintf(boxFormatted, sizeof boxFormatted, "|There is no icon \"%s\".|", text);
        Ask("Glyfkeep", boxFormatted, nullptr, "  OK  ");
    }
    MemFree(table);
}

// F2: the pen's next mode (the pen chosen first when another tool was). The pen put down
// paints the pixel under the cursor at once, the first pixel of its stroke; turned to erasing
// it starts a new stroke from the next move, so that F2 F2 lifts the pen and keeps the last
// pixel drawn.
void StepPen()
{
    int16_t mode = tools.tool == TOOL_PEN ? (int16_t)((tools.pen + 1) % 3) : (int16_t)PEN_INK;
    ToolChoose(&tools, TOOL_PEN);
    tools.pen = mode;
    ShowTool();
    strokeOpen = 0;
    if (mode != PEN_INK) {
        Sync(STEP_CHANGE);
        return;
    }
    BitmapPoint cursor = Cursor();
    BitmapSetPixel(Icon(), cursor.x, cursor.y, 1);
    Sync(STEP_STROKE);
}

// The cursor keys: the arrows a pixel, Shift and an arrow SHIFT_STEP, Home and End to the
// left and right edges, PgUp and PgDn to the top and bottom.
const KeyStep kMoves[] = {
    {KEY_LEFT, -1, 0},
    {KEY_RIGHT, 1, 0},
    {KEY_UP, 0, -1},
    {KEY_DOWN, 0, 1},
    {KEY_SHIFT_LEFT, -SHIFT_STEP, 0},
    {KEY_SHIFT_RIGHT, SHIFT_STEP, 0},
    {KEY_SHIFT_UP, 0, -SHIFT_STEP},
    {KEY_SHIFT_DOWN, 0, SHIFT_STEP},
    {KEY_HOME, -ICON_WIDTH, 0},
    {KEY_END, ICON_WIDTH, 0},
    {KEY_PGUP, 0, -ICON_HEIGHT},
    {KEY_PGDN, 0, ICON_HEIGHT},
};

// Ctrl and an arrow shift the picture a pixel that way.
const KeyStep kShifts[] = {
    {KEY_CTRL_LEFT, -1, 0},
    {KEY_CTRL_RIGHT, 1, 0},
    {KEY_CTRL_UP, 0, -1},
    {KEY_CTRL_DOWN, 0, 1},
};

// A cursor key moves the cursor (kMoves); 0 for any other key.
int Move(KeyCode key)
{
    BitmapPoint at = Cursor();
    const KeyStep* move = KeyStepFor(kMoves, key);
    if (!move)
        return 0;
    MoveCursor((int16_t)(at.x + move->dx), (int16_t)(at.y + move->dy));
    return 1;
}

// A tool's letter, Space, Enter (places a paste), copy, cut and paste; 0 for another key.
int ToolKey(KeyCode key)
{
    for (const auto& toolKey : kToolKeys)
        if (toolKey.key == key) {
            ToolChoose(&tools, toolKey.tool);
            ShowTool();
            Sync(STEP_CHANGE);
            return 1;
        }
    if (key == KEY_SPACE || (key == KEY_ENTER && tools.tool == TOOL_PASTE)) {
        ToolApply(&tools, Icon(), Cursor());
    } else if (key == KEY_CTRL_C || key == KEY_COPY || key == KEY_CTRL_X || key == KEY_CUT) {
        bool cut = key == KEY_CTRL_X || key == KEY_CUT;
        if (ToolCopy(&tools, Icon(), cut) == TOOL_NOTHING)
            noteText = "Nothing selected: m selects";
        else if (!cut)
            noteText = "Copied: Ctrl+V pastes";
    } else if (key == KEY_CTRL_V || key == KEY_PASTE) {
        if (!ToolPaste(&tools))
            noteText = "Nothing copied yet";
    } else {
        return 0;
    }
    ShowTool();
    Sync(STEP_CHANGE);
    noteText = nullptr;
    return 1;
}

// Ctrl and an arrow shift the picture (kShifts); 0 for any other key.
int Shift(KeyCode key)
{
    const KeyStep* shift = KeyStepFor(kShifts, key);
    if (!shift)
        return 0;
    PictureShift(Icon(), shift->dx, shift->dy);
    return 1;
}

// The editor's own keys; 0 for a key that goes to the dialog.
int Command(KeyCode key)
{
    int16_t step = STEP_CHANGE;
    switch (key) {
    case KEY_F1:
        Help();
        return 1;
    case KEY_F2:
        StepPen();
        return 1;
    case KEY_F3:
        PictureInvert(Icon());
        break;
    case KEY_F4:
        PictureClear(Icon());
        break;
    case KEY_F5:
        PictureMirror(Icon());
        break;
    case KEY_F6:
        PictureFlip(Icon());
        break;
    case KEY_F7:
        HistoryUndo(&history, Icon());
        step = STEP_UNDO;
        break;
    case KEY_F8:
        HistoryRedo(&history, Icon());
        step = STEP_UNDO;
        break;
    case KEY_F9:
        StartFrom();
        break;
    case KEY_F10:
        Save();
        return 1;
    case KEY_CTRL_O: // open another
        OpenAnother();
        step = STEP_UNDO; // a fresh history, or the icon as it was
        break;
    case KEY_CTRL_S: // save as
        SaveAs();
        return 1;
    default:
        if (Move(key) || ToolKey(key))
            return 1;
        if (!Shift(key))
            return 0;
    }
    Sync(step);
    return 1;
}

// What the pointer did, through the dialog: a label of the function-key bar queues its key,
// and an event on the grid (which has moved its cursor to the cell) is a step of the tool.
void PointerStep(const PointerEvent* event)
{
    EditorDialog.proc(DM_POINTER, 0, (void*)event, &EditorDialog);
    PixelGridPointer onGrid;
    if (!DialogGetItem(&EditorDialog, ICON_ITEM_GRID, PIXELGRID_GET_POINTER, &onGrid))
        return;
    int16_t step = onGrid.message == IM_POINTER_MOVE      ? (int16_t)EDITOR_POINTER_DRAG
                   : onGrid.message == IM_POINTER_RELEASE ? (int16_t)EDITOR_POINTER_RELEASE
                                                          : (int16_t)EDITOR_POINTER_PRESS;
    EditorPointerOnCell(step, onGrid.x, onGrid.y, (int16_t)(onGrid.button == 1));
}

void RunKeys()
{
    for (;;) {
        KeyCode key = 0;
        PointerEvent event;
        if (ReadInput(&key, &event) == INPUT_POINTER) {
            PointerStep(&event);
            continue;
        }
        KeyCode reduced = KeyReduce(key);
        if (reduced == KEY_ESC) {
            // Esc drops a shape, a selection or a paste in progress before it leaves.
            if (ToolCancel(&tools)) {
                ShowTool();
                Sync(STEP_CHANGE);
                continue;
            }
            if (Leave())
                return;
            continue;
        }
        if (Command(reduced))
            continue;
        EditorDialog.proc(DM_KEY, (int16_t)key, nullptr, &EditorDialog);
        Sync(STEP_CHANGE);
    }
}

[[noreturn]] void Refuse(const char* format, const char* path)
{
    snprintf(fatalText, sizeof fatalText, format, path);
    FatalError(fatalText, 1);
}

// The file named on the command line, or a new name in C:\_DAT; its icon, or a blank one.
void OpenIcon(int argc, char** argv)
{
    char* path = run.path;
    if (argc > 1 && argv[1]) {
        if (strlen(argv[1]) >= EDITOR_PATH_ROOM)
            Refuse("The icon file's path is too long: %.60s...", argv[1]);
        strcpy(path, argv[1]);
    } else if (!IconFileFreeName(path, EDITOR_PATH_ROOM)) {
        Refuse("No free icon name in %s", "C:\\_DAT (ICON01.ICN to ICON99.ICN are taken)");
    }
    ReportRun();
    IconBlank(Icon());
    int16_t read = IconFileRead(path, Icon());
    if (read == ICONFILE_NOT_ICON)
        Refuse("Not an icon file (200 bytes, 44 x 32): %s", path);
    // A file that is there but cannot be read is never edited as a new one, which a save
    // would put in its place.
    run.unreadable = (int16_t)(read == ICONFILE_UNREADABLE);
    ReportRun();
    if (read == ICONFILE_UNREADABLE)
        Refuse("Cannot read the icon file: %s", path);
    fileExisted = read == ICONFILE_READ;
    memcpy(savedBytes, iconBytes, ICON_SIZE);
}

} // namespace

void EditorPointerOnCell(int16_t event, int16_t x, int16_t y, int16_t rightButton)
{
    if (run.stage != EDITOR_EDITING || !EditorDialog.window)
        return;
    bool onIcon = x >= 0 && y >= 0 && x < ICON_WIDTH && y < ICON_HEIGHT;
    if (event == EDITOR_POINTER_PRESS ? !onIcon : !pointerHeld)
        return; // a press off the icon, or a drag or a release of one
    BitmapPoint cell = {x, y};
    // Past the edges the cursor and a shape's corner stay at the nearest pixel; the pen's
    // line goes to the place itself, cut at the edge.
    BitmapPoint held = NearestPixel(x, y);
    int16_t step = STEP_CHANGE;
    if (event == EDITOR_POINTER_PRESS) {
        strokeOpen = 0; // a press starts a stroke of its own
        pointerHeld = 1;
        if (ToolPress(&tools, Icon(), cell, rightButton) == TOOL_DREW && tools.tool == TOOL_PEN)
            step = STEP_STROKE;
    } else if (event == EDITOR_POINTER_DRAG) {
        // From the last place the pointer was, which the grid's cursor no longer tells.
        ToolDrag(&tools, Icon(), pointerAt, cell);
        step = tools.tool == TOOL_PEN ? (int16_t)STEP_STROKE : (int16_t)STEP_CHANGE;
    } else if (event == EDITOR_POINTER_RELEASE) {
        pointerHeld = 0;
        ToolRelease(&tools, Icon(), held);
    }
    pointerAt = cell;
    // The cursor goes to the last cell touched, so that keys go on from there.
    Compose(held);
    DialogSetItem(&EditorDialog, ICON_ITEM_GRID, PIXELGRID_SET_CURSOR, &held);
    ShowTool();
    Sync(step);
}

void EditorReset()
{
    run = kRunAtStart;
    ReportRun();
    memset(iconBytes, 0, sizeof iconBytes);
    memset(savedBytes, 0, sizeof savedBytes);
    memset(previewBytes, 0, sizeof previewBytes);
    history = History{nullptr, 0, 0, -1};
    ToolsReset(&tools);
    memset(gridBytes, 0, sizeof gridBytes);
    shownTool = nullptr;
    shownStep[0] = 0;
    noteText = nullptr;
    fileExisted = 0;
    strokeOpen = 0;
    pointerHeld = 0;
    pointerAt = BitmapPoint{0, 0};
    shownSaveState = nullptr;
    boxTitle = boxText = nullptr;
    DialogForget(&EditorDialog);
}

int16_t EditorScreenNow(EditorScreen* screen)
{
    if (run.stage != EDITOR_EDITING || !EditorDialog.window)
        return 0;
    BitmapPoint cursor = Cursor();
    screen->cursorX = cursor.x;
    screen->cursorY = cursor.y;
    screen->ink = (int16_t)(BitmapPixel(Icon(), cursor.x, cursor.y) != 0);
    screen->pen = tools.tool == TOOL_PEN ? tools.pen : (int16_t)PEN_OFF;
    screen->tool = tools.tool == TOOL_PEN ? nullptr : kToolNames[tools.tool];
    screen->next = shownStep;
    screen->inProgress = (int16_t)(tools.anchored || tools.selected || tools.tool == TOOL_PASTE);
    screen->changed = (int16_t)Changed();
    screen->boxTitle = boxTitle;
    screen->boxText = boxText;
    return 1;
}

const uint8_t* EditorUnsavedIcon()
{
    if (run.stage != EDITOR_EDITING || !Changed())
        return nullptr;
    return iconBytes;
}

int EditorMain(int argc, char** argv)
{
    EditorReset();
    OpenIcon(argc, argv);
    if (!VorInit(1))
        FatalError("VorInit failed", 1);
    if (!HistoryOpen(&history, Icon()))
        FatalError("Out of memory", 1);
    ShowEditor();
    run.stage = EDITOR_EDITING;
    ReportRun();
    RunKeys();
    DialogClose(&EditorDialog);
    run.changedAtEnd = (int16_t)Changed();
    HistoryClose(&history);
    run.stage = EDITOR_DONE;
    ReportRun();
    int status = VorShutdown(1);
    bool saveFailed = run.lastSave > BITMAP_SAVED;
    return saveFailed ? EDITOR_SAVE_FAILED_STATUS : status;
}

} // namespace editor
