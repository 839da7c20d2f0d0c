// The icon picker: one straight run from graphics mode through the picker dialog to the
// optional save of the chosen icon. Owns the loaded application table, the start-up keys,
// the list's line buffer and the picker's static dialog records.
#include "picker/picker.h"

#include <stdio.h>

#include "appdata/bitmap.h"
#include "dialog/dialogproc.h"
#include "dialog/listview.h"
#include "dialog/msgbox.h"
#include "dialog/picture.h"
#include "dialog/push.h"
#include "platform/gfx.h"
#include "seam/int16.h"
#include "platform/mem.h"
#include "platform/program.h"
#include "platform/sys.h"
#include "platform/vor.h"

namespace picker
{

using namespace vor;

namespace
{

enum : int16_t {
    ITEM_LIST = 0,
    ITEM_PREVIEW = 1,
    ITEM_OK = 2,
    ITEM_CANCEL = 3,
};

enum { LINE_TEXT_SIZE = 17 }; // one blank, 15 name characters, the terminator

// How the run is going, kept as it goes and reported as the run's facts (picker/picker.h).
struct PickerRun {
    int16_t stage;
    int16_t appCount;
    int16_t accepted;
    int16_t saveResult;
    char name[APP_NAME_SIZE];
};
const PickerRun kRunAtStart = {PICKER_STARTING, 0, 0, -1, ""};
PickerRun run = kRunAtStart;

// The run's facts as they stand, for a front end that reads them at the next wait.
void ReportRun()
{
    VorReportFact("stage", run.stage);
    VorReportFact("appCount", run.appCount);
    VorReportFact("accepted", run.accepted);
    VorReportFact("saveResult", run.saveResult);
    VorReportText("name", run.name);
}

// The picture item copies the pointer held here at creation, so the preview starts empty.
const Bitmap* initialPreview = nullptr;

char lineText[LINE_TEXT_SIZE];

// The key loop's ending results: OK, Cancel, and the two buttons' indexes.
bool EndsPicker(int16_t result)
{
    return result == DR_OK || result == DR_CANCEL || result == ITEM_OK || result == ITEM_CANCEL;
}

// The icon of the application under the list's cursor, or null when there is none.
const Bitmap* SelectedIcon()
{
    int16_t selection = ListSelection(&PickerDialog, ITEM_LIST);
    int16_t iconNumber = 0;
    if (!AppEntryInfo(PickerTable, selection, nullptr, nullptr, nullptr, nullptr, nullptr,
                      &iconNumber))
        return nullptr;
    return AppIcon(PickerTable, iconNumber, BuiltinIcon);
}

} // namespace

// Home first: it makes the list select its first line, which fills the preview on the
// first pass of the key loop. QueueKeys keeps only this address, so it lives for the run.
const KeyCode StartKeys[2] = {KEY_HOME, 0};

AppTable* PickerTable = nullptr;
const char PickerIconPath[] = "c:\\_dat\\saved.icn";

void PickerReportReset()
{
    run = kRunAtStart;
    ReportRun();
}

// clang-format off
DialogItem PickerItems[4] = {
    // x    y    w    h    flags       label            initData         handler     privateSize
    {  2,   4, 188, 158, 0,          "&Applications", nullptr,         IhListView, sizeof(ListViewState), nullptr},
    {198,   9,  80,  50, 0,          "",              &initialPreview, IhPicture,  sizeof(PictureState),  nullptr},
    {193,  99,  90,  25, DI_DEFAULT, "&OK",           nullptr,         IhPush,     sizeof(PushState),     nullptr},
    {193, 129,  90,  25, DI_CANCEL,  "&Cancel",       nullptr,         IhPush,     sizeof(PushState),     nullptr},
};
// clang-format on

Dialog PickerDialog = {
    290,         // width
    177,         // height
    0,           // flags: DialogRun waits for a key
    ITEM_LIST,   // initialItem
    4,           // itemCount
    PickerItems, // items
    DialogProc,  // proc
    nullptr,     // window
    nullptr,     // userData
    ITEM_LIST,   // currentItem
};

// The list's text source. Every call overwrites the one buffer it returns; the list copies
// or draws the line before it asks for the next.
const char* ListLineText(int16_t line)
{
    char name[APP_NAME_SIZE] = "";
    AppEntryInfo(PickerTable, line, name, nullptr, nullptr, nullptr, nullptr, nullptr);
    snprintf(lineText, sizeof lineText, " %-15.15s", name);
    return lineText;
}

// When the task manager is active, hand it its own hot key and two Escapes through the
// BIOS buffer, then take back the first of them so that the program's own keys come next.
void StuffTaskKeys()
{
    if (!TaskActive(KEY_TASK_MANAGER))
        return;
    static const KeyCode taskKeys[3] = {KEY_TASK_MANAGER, KEY_ESC_WHOLE, KEY_ESC_WHOLE};
    for (KeyCode code : taskKeys) {
        Regs regs = {};
        regs.ax = RegsAx(KEYBOARD_STORE, 0x00);
        regs.cx = code;
        Int16(regs); // a full buffer drops the key; nothing to be done about it here
    }
    if (KeyReady())
        ReadKey();
}

int16_t PickerScreenNow(PickerScreen* screen)
{
    if (run.stage != PICKER_CHOOSING || !PickerTable || !PickerDialog.window)
        return 0;
    screen->count = AppCount(PickerTable);
    screen->selected = -1;
    screen->name[0] = 0;
    screen->hasIcon = 0;
    if (screen->count > 0) {
        screen->selected = ListSelection(&PickerDialog, ITEM_LIST);
        int16_t icon = 0;
        AppEntryInfo(PickerTable, screen->selected, screen->name, nullptr, nullptr, nullptr,
                     nullptr, &icon);
        screen->hasIcon = (int16_t)(AppIcon(PickerTable, icon, BuiltinIcon) != nullptr);
    }
    screen->focusLabel = PickerItems[DialogCurrentItem(&PickerDialog)].label;
    return 1;
}

void PickerReset()
{
    PickerReportReset();
    PickerTable = nullptr;
    DialogForget(&PickerDialog);
}

void PickerOpen()
{
    PickerReportReset();
    if (!VorInit(1))
        FatalError("VorInit failed", 1);
    run.stage = PICKER_LOADING;
    ReportRun();
    StuffTaskKeys();

    PickerTable = AppTableLoad(nullptr);
    if (!PickerTable)
        FatalError("Could not load APPMGR.DAT", 1);

    DialogCreate(&PickerDialog);
    ListSetSource(&PickerDialog, ITEM_LIST, ListLineText);
    ListSetCount(&PickerDialog, ITEM_LIST, AppCount(PickerTable));
    int16_t y = (int16_t)((GFX_SCREEN_HEIGHT - PickerDialog.height) / 2);
    DialogShowCentred(&PickerDialog, y, "Select icon to save");
    QueueKeys(StartKeys);
    run.stage = PICKER_CHOOSING;
    run.appCount = AppCount(PickerTable);
    ReportRun();
}

int16_t PickerPass(const Bitmap** preview)
{
    KeyCode key = 0;
    int16_t result = DialogRun(&PickerDialog, &key);
    key = KeyReduce(key);
    // The preview follows the list only while the list holds the focus, so a button that
    // takes the focus keeps the icon of the line that was selected then.
    if (DialogCurrentItem(&PickerDialog) == ITEM_LIST) {
        *preview = SelectedIcon();
        DialogSetItem(&PickerDialog, ITEM_PREVIEW, PICTURE_SET_BITMAP, *preview);
        // The list answers Enter with a press of itself; for the picker that is OK.
        if (key == KEY_ENTER)
            result = DR_OK;
    }
    return result;
}

int PickerClose(int16_t result, const Bitmap* preview)
{
    bool accepted = result == DR_OK || result == ITEM_OK;
    run.stage = PICKER_CLOSING;
    run.accepted = accepted;
    AppEntryInfo(PickerTable, ListSelection(&PickerDialog, ITEM_LIST), run.name, nullptr, nullptr,
                 nullptr, nullptr, nullptr);
    ReportRun();
    DialogClose(&PickerDialog);

    if (accepted && preview && IsIconBitmap(preview)) {
        run.saveResult = (int16_t)BitmapSave(preview, PickerIconPath);
        ReportRun();
        if (run.saveResult)
            MessageBox("Glyfkeep", "|Saved your icon as | C:\\_DAT\\SAVED.ICN|", nullptr, "  OK  ");
    }

    // The preview pointed into the table or at a built-in icon: both outlive the save.
    MemFree(PickerTable);
    PickerTable = nullptr;
    run.stage = PICKER_DONE;
    ReportRun();
    return VorShutdown(1);
}

int PickerMain()
{
    PickerOpen();
    const Bitmap* preview = nullptr;
    int16_t result;
    do {
        result = PickerPass(&preview);
    } while (!EndsPicker(result));
    return PickerClose(result, preview);
}

} // namespace picker
