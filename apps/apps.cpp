// The list editor's run: start-up and the file read, the list's dialog (the list, the icon's
// preview, the counts, the function-key bar), the key loop with its commands, the save, and
// the questions of its message boxes.
#include "apps/apps.h"

#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "appdata/applist.h"
#include "apps/appdialog.h"
#include "apps/apps_run.h"
#include "dialog/dialogproc.h"
#include "dialog/iconitems.h"
#include "dialog/listview.h"
#include "dialog/msgbox.h"
#include "dialog/picture.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "platform/program.h"
#include "platform/vor.h"
#include "ui/fkeybar.h"
#include "ui/pathtail.h"
#include "ui/window.h"

namespace apps
{

using namespace vor;

namespace
{

// The list editor's own account of its run, kept as it goes by the list and by the dialogs
// over it, and reported after each change as the run's facts (apps/apps.h names them).
struct AppsRun {
    int16_t stage;
    int16_t saves;
    int16_t lastSave;
    int16_t changedAtEnd;
    int16_t count;
    int16_t records;
    int16_t boxes;
    char path[APPS_PATH_ROOM];
    char backup[APPS_PATH_ROOM];
};
const AppsRun kRunAtStart = {APPS_STARTING, 0, -1, 0, 0, 0, 0, "", ""};
AppsRun run = kRunAtStart;

// The run's facts as they stand, for a front end that reads them at the next wait.
void AppsReportRun()
{
    VorReportFact("stage", run.stage);
    VorReportFact("saves", run.saves);
    VorReportFact("lastSave", run.lastSave);
    VorReportFact("changedAtEnd", run.changedAtEnd);
    VorReportFact("count", run.count);
    VorReportFact("records", run.records);
    VorReportFact("boxes", run.boxes);
    VorReportText("path", run.path);
    VorReportText("backup", run.backup);
}

enum : int16_t { ITEM_LIST = 0, ITEM_PREVIEW = 1, ITEM_COUNT = 2 };

// The window fills the screen above the function-key bar: the list, and beside it the
// selected application's icon over the status lines.
enum : int16_t {
    LIST_W = 476,
    PREVIEW_X = 530,
    PREVIEW_Y = 8,
    STATUS_X = 486,
    STATUS_Y = 52,
    LINE_STEP = 11,
    STATUS_CHARS = 16, // the small font's characters a status line holds
    LINE_PROGRAM_CHARS = 29,
};

enum : int16_t {
    LINE_SLOTS = 0,
    LINE_RECORDS = 1,
    LINE_SHARED = 2,
    LINE_SAVED = 4,
    LINE_PATH = 5,
    LINE_KEYS = 7,
};

const char* const kBarLabels[FKEY_COUNT] = {"Help",  "Add",   "Edit",  "Remove", nullptr,
                                            nullptr, nullptr, nullptr, nullptr,  "Save"};

const char* const kKeyLines[] = {
    "Ctrl+Up/Down move",
    "Esc leaves",
};

AppList* list = nullptr;
const FontId listFont = FONT_SMALL;
const Bitmap* initialPreview = nullptr;
char lineText[80];
char fatalText[APPS_PATH_ROOM + 48];
char boxFormatted[MSG_TEXT_SIZE];

DialogItem AppsItems[ITEM_COUNT] = {
    {4, 2, LIST_W, 166, 0, "&Applications", &listFont, IhListView, sizeof(ListViewState), nullptr},
    IconPreviewItem(PREVIEW_X, PREVIEW_Y, &initialPreview),
};

Dialog AppsDialog = {
    DIALOG_FULL_WIDTH, DIALOG_FULL_HEIGHT, 0,       ITEM_LIST, ITEM_COUNT,
    AppsItems,         DialogProc,         nullptr, nullptr,   ITEM_LIST,
};

// The name as the list shows it, into shown (APP_NAME_SIZE bytes): without the '&' that marks
// its launch letter.
void NameAsShown(const char* name, char* shown)
{
    int16_t to = 0;
    for (int16_t from = 0; name[from] && to < APP_NAME_SIZE - 1; from++)
        if (name[from] != '&')
            shown[to++] = name[from];
    shown[to] = '\0';
}

// The list's text source: "12 *R Name            B13 C:\PROGRAM": the place, the mark of a
// launch letter another application shares, the letter, the name without its '&', the icon
// (a built-in number or a record) and the program.
const char* ListLine(int16_t line)
{
    char name[APP_NAME_SIZE], program[APP_TEXT25_SIZE], shown[APP_NAME_SIZE];
    if (!AppListTexts(list, line, name, program, nullptr)) {
        lineText[0] = 0;
        return lineText;
    }
    NameAsShown(name, shown);
    char letter = AppListLetter(list, line);
    int16_t number = AppListIconNumber(list, line);
    char icon[8];
    if (number >= 0)
        snprintf(icon, sizeof icon, "B%d", (int)number);
    else
        snprintf(icon, sizeof icon, "R%d", (int)(-1 - number));
    snprintf(lineText, sizeof lineText, "%2d %c%c %-15.15s %-4.4s %.*s", (int)(line + 1),
             AppListLetterShared(list, line) ? '*' : ' ', letter ? letter : ' ', shown, icon,
             (int)LINE_PROGRAM_CHARS, program);
    return lineText;
}

// What each status line shows now, so that a key that changes none draws none.
enum { STATUS_LINES = LINE_KEYS + 2 };
char shownStatus[STATUS_LINES][STATUS_CHARS + 8];
const Bitmap* shownIcon = nullptr;
int16_t changedShown = 0; // the list differed from the file when the state was last shown

void ForgetShown()
{
    for (int16_t i = 0; i < STATUS_LINES; i++)
        strcpy(shownStatus[i], "\x01"); // no line shows that
    shownIcon = nullptr;
}

void StatusLine(int16_t line, const char* text)
{
    Window* window = AppsDialog.window;
    if (!window || strcmp(shownStatus[line], text) == 0)
        return;
    snprintf(shownStatus[line], sizeof shownStatus[line], "%s", text);
    WindowTextLine(window, STATUS_X, (int16_t)(STATUS_Y + line * LINE_STEP), FONT_SMALL, text);
}

int16_t Selection()
{
    return ListSelection(&AppsDialog, ITEM_LIST);
}

// The counts, the save state and the selected application's icon.
void ShowState()
{
    char text[STATUS_CHARS + 8];
    snprintf(text, sizeof text, "%d of 38 slots", (int)list->count);
    StatusLine(LINE_SLOTS, text);
    snprintf(text, sizeof text, "%d of 22 records", (int)AppListRecordsUsed(list));
    StatusLine(LINE_RECORDS, text);
    int shared = 0;
    for (int16_t i = 0; i < list->count && !shared; i++)
        shared = AppListLetterShared(list, i);
    StatusLine(LINE_SHARED, shared ? "* letter shared" : "");
    changedShown = (int16_t)AppListChanged(list);
    const char* state = changedShown ? "Changed" : run.saves > 0 ? "Saved" : "As in the file";
    StatusLine(LINE_SAVED, state);
    const Bitmap* icon = AppListIcon(list, Selection());
    if (icon != shownIcon || !icon) {
        shownIcon = icon;
        DialogSetItem(&AppsDialog, ITEM_PREVIEW, PICTURE_SET_BITMAP, icon);
    }
}

// The whole list drawn again after a change, line selected.
void ShowList(int16_t line)
{
    ListSetRedraw(&AppsDialog, ITEM_LIST, 0);
    ListSetCount(&AppsDialog, ITEM_LIST, list->count);
    ListSelect(&AppsDialog, ITEM_LIST, line);
    ListSetRedraw(&AppsDialog, ITEM_LIST, 1);
    ShowState();
}

// The function-key bar, also again after a dialog drew its own.
void DrawBar()
{
    GfxBegin();
    DrawKeyLabels(kBarLabels);
    GfxEnd();
}

void DrawSurroundings()
{
    Window* window = AppsDialog.window;
    if (!window)
        return;
    GfxBegin();
    IconPreviewFrame(window, PREVIEW_X, PREVIEW_Y);
    GfxEnd();
    ForgetShown();
    char path[STATUS_CHARS + 1];
    PathTail(path, sizeof path, run.path);
    StatusLine(LINE_PATH, path);
    for (int16_t i = 0; i < (int16_t)(sizeof kKeyLines / sizeof kKeyLines[0]); i++)
        StatusLine((int16_t)((int16_t)LINE_KEYS + i), kKeyLines[i]);
    DrawBar();
}

int16_t Ask(const char* title, const char* text, const char* buttons)
{
    AppsBoxOpened(1);
    int16_t answer = MessageBox(title, "%s", nullptr, buttons, text);
    AppsBoxOpened(-1);
    return answer;
}

void Tell(const char* text)
{
    Ask("Glyfkeep", text, "  OK  ");
}

const char* SaveFailureText(int16_t step)
{
    if (step == APPLIST_SAVE_BACKUP)
        return "the old file could not be kept beside it";
    return BitmapSaveFailureText(step);
}

// F10: the list saved over the file; a failure is told and the list stays as it is. 1 when
// saved.
int Save()
{
    int16_t step = AppListSave(list, run.path);
    run.lastSave = step;
    if (step == BITMAP_SAVED) {
        run.saves = (int16_t)(run.saves + 1);
        run.count = list->count;
        run.records = list->recordCount;
        snprintf(run.backup, sizeof run.backup, "%s", list->backup);
        AppsReportRun();
        ShowState();
        return 1;
    }
    AppsReportRun();
    char path[MSG_PATH_CHARS + 1];
    PathTail(path, sizeof path, run.path);
    snprintf(boxFormatted, sizeof boxFormatted, "|Could not save %s:|%s.|", path,
             SaveFailureText(step));
    Tell(boxFormatted);
    return 0;
}

// Esc: 1 to leave. A changed list asks first: save (and leave when that worked), leave
// without saving, or go back.
int Leave()
{
    if (!AppListChanged(list))
        return 1;
    int16_t answer = Ask("Glyfkeep", "|The list has changed since it was saved.|",
                         "!&Save|&Leave without saving|&Back");
    if (answer == 0 || answer == DR_OK)
        return Save();
    return answer == 1;
}

void Help()
{
    Ask("Application list keys",
        "Up, Down, PgUp, PgDn, Home, End   move|"
        "Enter, F3   edit the application (F5 an icon file,|"
        "            F6 draw the icon)|"
        "F2   add one after it|"
        "Del, F4   remove it (asks first)|"
        "Ctrl+Up, Ctrl+Down   move it up or down|"
        "F10   save   Esc   leave (asks when changed)|"
        "* marks a launch letter another one shares",
        "  OK  ");
}

void Edit()
{
    int16_t line = Selection();
    if (line < 0)
        return;
    AppsBoxOpened(1);
    int accepted = AppDialogRun(list, line, "Application");
    AppsBoxOpened(-1);
    if (accepted)
        ShowList(line);
    DrawBar();
}

void Add()
{
    if (list->count >= APP_SLOT_COUNT) {
        Tell("|The list holds 38 applications, all the slots|APPMGR.DAT has: remove one "
             "first.|");
        return;
    }
    int16_t after = Selection();
    int16_t countChanged = list->countChanged;
    AppListAdd(list, after, "");
    int16_t line = (int16_t)(after + 1);
    ShowList(line);
    AppsBoxOpened(1);
    int added = AppDialogRun(list, line, "New application");
    AppsBoxOpened(-1);
    DrawBar();
    if (added) {
        ShowList(line);
        return;
    }
    AppListRemove(list, line);
    list->countChanged = countChanged;
    ShowList(after < 0 ? 0 : after);
}

void Remove()
{
    int16_t line = Selection();
    char name[APP_NAME_SIZE];
    if (line < 0 || !AppListTexts(list, line, name, nullptr, nullptr))
        return;
    char shown[APP_NAME_SIZE];
    NameAsShown(name, shown);
    snprintf(boxFormatted, sizeof boxFormatted, "|Remove %s from the list?|", shown);
    int16_t answer = Ask("Remove", boxFormatted, "!&Remove|&Keep");
    if (answer != 0 && answer != DR_OK)
        return;
    AppListRemove(list, line);
    ShowList(line < list->count ? line : (int16_t)(list->count - 1));
}

void Move(int16_t delta)
{
    int16_t line = Selection();
    if (AppListMove(list, line, delta) == APPLIST_DONE)
        ShowList((int16_t)(line + delta));
}

// The program's own keys; 0 for a key that goes to the list.
int Command(KeyCode key)
{
    switch (key) {
    case KEY_F1:
        Help();
        return 1;
    case KEY_F2:
        Add();
        return 1;
    case KEY_F3:
    case KEY_ENTER:
        Edit();
        return 1;
    case KEY_F4:
    case KEY_DEL:
        Remove();
        return 1;
    case KEY_CTRL_UP:
        Move(-1);
        return 1;
    case KEY_CTRL_DOWN:
        Move(1);
        return 1;
    case KEY_F10:
        Save();
        return 1;
    default:
        return 0;
    }
}

// Keys and, with a mouse, the pointer: a click on a line selects it, a double click is the
// list's Enter (queued, so it edits as the key does), a click on a function-key label is that
// key, read next.
void RunKeys()
{
    for (;;) {
        KeyCode key = 0;
        PointerEvent event;
        if (ReadInput(&key, &event) == INPUT_POINTER) {
            AppsDialog.proc(DM_POINTER, 0, &event, &AppsDialog);
            ShowState();
            continue;
        }
        KeyCode reduced = KeyReduce(key);
        if (reduced == KEY_ESC) {
            if (Leave())
                return;
            continue;
        }
        if (Command(reduced))
            continue;
        AppsDialog.proc(DM_KEY, (int16_t)key, nullptr, &AppsDialog);
        ShowState();
    }
}

[[noreturn]] void Refuse(const char* format, const char* path)
{
    snprintf(fatalText, sizeof fatalText, format, path);
    FatalError(fatalText, 1);
}

void ShowApps()
{
    DialogCreate(&AppsDialog);
    ListSetSource(&AppsDialog, ITEM_LIST, ListLine);
    ListSetCount(&AppsDialog, ITEM_LIST, list->count);
    DialogShowCentred(&AppsDialog, DIALOG_FULL_TOP, "Application manager list");
    DrawSurroundings();
    ShowState();
}

} // namespace

void AppsBoxOpened(int16_t delta)
{
    run.boxes = (int16_t)(run.boxes + delta);
    AppsReportRun();
}

int AppsUnsavedFile(const uint8_t** bytes, uint16_t* length)
{
    if (run.stage != APPS_EDITING || !list || !changedShown)
        return 0;
    *bytes = list->out;
    *length = list->outLength;
    return 1;
}

int16_t AppsSelection()
{
    if (run.stage != APPS_EDITING || !list || !AppsDialog.window)
        return -1;
    return Selection();
}

const AppList* AppsEditedList()
{
    return run.stage == APPS_EDITING ? list : nullptr;
}

void AppsReset()
{
    changedShown = 0;
    run = kRunAtStart;
    AppsReportRun();
    list = nullptr;
    initialPreview = nullptr;
    ForgetShown();
    DialogForget(&AppsDialog);
    AppDialogReset();
}

int AppsMain(int argc, char** argv)
{
    AppsReset();
    const char* path = argc > 1 && argv[1] ? argv[1] : "C:\\_DAT\\APPMGR.DAT";
    if (strlen(path) >= APPS_PATH_ROOM)
        Refuse("The file's path is too long: %.60s...", path);
    strcpy(run.path, path);
    AppsReportRun();
    list = AppListOpen(path);
    if (!list)
        Refuse("Could not load %s", path);
    run.count = list->count;
    run.records = list->recordCount;
    AppsReportRun();
    if (!VorInit(1))
        FatalError("VorInit failed", 1);
    ShowApps();
    run.stage = APPS_EDITING;
    AppsReportRun();
    RunKeys();
    DialogClose(&AppsDialog);
    run.changedAtEnd = (int16_t)AppListChanged(list);
    AppListClose(list);
    list = nullptr;
    run.stage = APPS_DONE;
    AppsReportRun();
    int status = VorShutdown(1);
    bool saveFailed = run.lastSave > BITMAP_SAVED;
    return saveFailed ? APPS_SAVE_FAILED_STATUS : status;
}

} // namespace apps
