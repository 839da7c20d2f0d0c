// The application's dialog: four edit fields (name, program, arguments, icon), the icon's
// preview and OK and Cancel. The icon field takes a built-in icon's number, "A" and the number
// of another application in the list, "R" and an icon record's number, or an icon file's DOS
// path; a text left as the dialog showed it keeps the icon as it was.
#include "apps/appdialog.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "dialog/dialogproc.h"
#include "dialog/edit.h"
#include "dialog/msgbox.h"
#include "dialog/picture.h"
#include "dialog/push.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "seam/dos.h"
#include "ui/font.h"
#include "ui/window.h"

namespace vor
{

namespace
{

enum : int16_t {
    ITEM_NAME = 0,
    ITEM_PROGRAM = 1,
    ITEM_ARGUMENTS = 2,
    ITEM_ICON = 3,
    ITEM_PREVIEW = 4,
    ITEM_OK = 5,
    ITEM_CANCEL = 6,
    ITEM_COUNT = 7,
};

enum : int16_t {
    DIALOG_WIDTH = 620,
    DIALOG_HEIGHT = 168,
    ICON_TEXT_MAX = 64,
    HELP_X = 8,
    HELP_Y = 84,
    HELP_STEP = 10,
};

const char* const kHelpLines[] = {
    "Icon: 0 to 20 a built-in icon, A3 the icon of application 3,",
    "R0 icon record 0 of the file, or an icon file (C:\\_DAT\\SAVED.ICN).",
    "F10 or OK accepts, Esc or Cancel leaves the application as it was.",
};

EditInit nameInit = {nullptr, APP_NAME_SIZE - 1, FONT_DEFAULT};
EditInit programInit = {nullptr, APP_TEXT25_SIZE - 1, FONT_DEFAULT};
EditInit argumentsInit = {nullptr, APP_TEXT89_SIZE - 1, FONT_DEFAULT};
EditInit iconInit = {nullptr, ICON_TEXT_MAX, FONT_DEFAULT};
const Bitmap* initialPreview = nullptr;

// clang-format off
DialogItem AppItems[ITEM_COUNT] = {
    // x    y    w    h   flags       label          initData         handler    privateSize
    {  8,   6, 290,  14, 0,          "&Name:",      &nameInit,       IhEdit,    sizeof(EditState),    nullptr},
    {  8,  26, 600,  14, 0,          "&Program:",   &programInit,    IhEdit,    sizeof(EditState),    nullptr},
    {  8,  46, 390,  14, 0,          "A&rguments:", &argumentsInit,  IhEdit,    sizeof(EditState),    nullptr},
    {  8,  66, 490,  14, 0,          "&Icon:",      &iconInit,       IhEdit,    sizeof(EditState),    nullptr},
    {540,  82,  46,  34, 0,          nullptr,       &initialPreview, IhPicture, sizeof(PictureState), nullptr},
    {190, 124,  90,  25, DI_DEFAULT, "&OK",         nullptr,         IhPush,    sizeof(PushState),    nullptr},
    {330, 124,  90,  25, DI_CANCEL,  "&Cancel",     nullptr,         IhPush,    sizeof(PushState),    nullptr},
};
// clang-format on

Dialog AppDialog = {
    DIALOG_WIDTH, DIALOG_HEIGHT, 0,       ITEM_NAME, ITEM_COUNT,
    AppItems,     DialogProc,    nullptr, nullptr,   ITEM_NAME,
};

char iconShown[ICON_TEXT_MAX + 1]; // the icon field's text as the dialog opened
uint8_t fileIcon[ICON_SIZE];       // an icon read from a file

void Tell(const char* text)
{
    MessageBox("Glyfkeep", "|%s|", nullptr, "  OK  ", text);
}

// The icon's text as the field shows it first.
void IconText(const AppList* list, int16_t index, char* text, size_t room)
{
    int16_t number = AppListIconNumber(list, index);
    if (number >= 0)
        snprintf(text, room, "%d", (int)number);
    else
        snprintf(text, room, "R%d", (int)(-1 - number));
}

// A number of decimal digits, or -1.
int16_t Number(const char* text)
{
    if (!*text)
        return -1;
    int16_t value = 0;
    for (; *text; text++) {
        if (*text < '0' || *text > '9' || value > 999)
            return -1;
        value = (int16_t)(value * 10 + (*text - '0'));
    }
    return value;
}

// The icon file at the DOS path into fileIcon: 1 when it is one icon of 200 bytes.
int ReadIconFile(const char* path, char* why, size_t room)
{
    errno = 0;
    DosFile* file = DosOpen(path, "rb");
    if (!file) {
        snprintf(why, room, "There is no icon file %.60s.", path);
        return 0;
    }
    uint8_t bytes[ICON_SIZE + 1];
    size_t length = DosRead(bytes, 1, sizeof bytes, file);
    DosClose(file);
    if (length != ICON_SIZE || !IsIconBitmap((const Bitmap*)bytes)) {
        snprintf(why, room, "%.60s is no icon file (200 bytes, 44 x 32).", path);
        return 0;
    }
    memcpy(fileIcon, bytes, ICON_SIZE);
    return 1;
}

// The icon the field names, set on the entry; 0 with the reason told when there is none or
// it would be one record too many.
int ApplyIcon(AppList* list, int16_t index, char* text)
{
    for (size_t end = strlen(text); end > 0 && text[end - 1] == ' '; end--)
        text[end - 1] = 0;
    while (*text == ' ')
        memmove(text, text + 1, strlen(text));
    if (strcmp(text, iconShown) == 0)
        return 1;
    char why[MSG_TEXT_SIZE / 4];
    int16_t answer = APPLIST_NO_ENTRY;
    char first = text[0];
    int16_t number = Number(text + 1);
    if (Number(text) >= 0) {
        answer = AppListSetBuiltinIcon(list, index, Number(text));
        snprintf(why, sizeof why, "There is no built-in icon %s (0 to 20).", text);
    } else if ((first == 'A' || first == 'a') && number >= 1) {
        answer = AppListShareIcon(list, index, (int16_t)(number - 1));
        snprintf(why, sizeof why, "There is no application %d in the list.", (int)number);
    } else if ((first == 'R' || first == 'r') && number >= 0) {
        if (number < list->recordCount)
            answer = AppListSetIconBytes(list, index, (const Bitmap*)list->records[number].bytes);
        snprintf(why, sizeof why, "There is no icon record %d.", (int)number);
    } else if (*text && ReadIconFile(text, why, sizeof why)) {
        answer = AppListSetIconBytes(list, index, (const Bitmap*)fileIcon);
    } else if (!*text) {
        snprintf(why, sizeof why, "The application needs an icon.");
    }
    if (answer == APPLIST_FULL_RECORDS)
        snprintf(why, sizeof why,
                 "That icon would be a 23rd icon record, and APPMGR.DAT|holds 22: give one "
                 "application a built-in icon|or another one's icon first.");
    if (answer == APPLIST_DONE)
        return 1;
    Tell(why);
    DialogFocusItem(&AppDialog, ITEM_ICON);
    return 0;
}

// OK: the icon first (it may be refused), then the texts. 0 keeps the dialog open.
int Accept(AppList* list, int16_t index)
{
    char name[APP_NAME_SIZE], program[APP_TEXT25_SIZE], arguments[APP_TEXT89_SIZE];
    char icon[ICON_TEXT_MAX + 1];
    DialogGetItem(&AppDialog, ITEM_NAME, EDIT_GET_COPY, name);
    DialogGetItem(&AppDialog, ITEM_PROGRAM, EDIT_GET_COPY, program);
    DialogGetItem(&AppDialog, ITEM_ARGUMENTS, EDIT_GET_COPY, arguments);
    DialogGetItem(&AppDialog, ITEM_ICON, EDIT_GET_COPY, icon);
    if (!name[0] || strcmp(name, "&") == 0) {
        Tell("An application needs a name.");
        DialogFocusItem(&AppDialog, ITEM_NAME);
        return 0;
    }
    if (!ApplyIcon(list, index, icon))
        return 0;
    AppListSetTexts(list, index, name, program, arguments);
    return 1;
}

void DrawHelp()
{
    Window* window = AppDialog.window;
    if (!window)
        return;
    GfxBegin();
    GfxSetFont(FONT_SMALL);
    GfxSetRule(GFX_REPLACE);
    GfxSetColor(GFX_INK);
    for (int16_t i = 0; i < (int16_t)(sizeof kHelpLines / sizeof kHelpLines[0]); i++)
        WindowText(window, HELP_X, (int16_t)(HELP_Y + i * HELP_STEP), kHelpLines[i]);
    GfxEnd();
}

} // namespace

void AppDialogReset()
{
    AppDialog.window = nullptr;
    AppDialog.currentItem = ITEM_NAME;
    for (DialogItem& item : AppItems)
        item.privateData = nullptr;
    initialPreview = nullptr;
}

int AppDialogRun(AppList* list, int16_t index, const char* title)
{
    char name[APP_NAME_SIZE], program[APP_TEXT25_SIZE], arguments[APP_TEXT89_SIZE];
    if (!AppListTexts(list, index, name, program, arguments))
        return 0;
    IconText(list, index, iconShown, sizeof iconShown);
    nameInit.text = name;
    programInit.text = program;
    argumentsInit.text = arguments;
    iconInit.text = iconShown;
    initialPreview = AppListIcon(list, index);
    AppDialog.currentItem = ITEM_NAME;
    if (!DialogCreate(&AppDialog))
        return 0;
    int16_t x = (int16_t)(((int16_t)GFX_SCREEN_WIDTH - DIALOG_WIDTH) / 2);
    DialogShow(&AppDialog, x, 10, title);
    DrawHelp();
    int accepted = 0;
    for (;;) {
        KeyCode key = ReadKey();
        KeyCode reduced = KeyReduce(key);
        if (reduced == KEY_ESC)
            break;
        int16_t result = reduced == KEY_F10
                             ? (int16_t)DR_OK
                             : AppDialog.proc(DM_KEY, (int16_t)key, nullptr, &AppDialog);
        if (result == DR_OK || result == ITEM_OK) {
            if (Accept(list, index)) {
                accepted = 1;
                break;
            }
            continue;
        }
        if (result == DR_CANCEL || result == ITEM_CANCEL)
            break;
    }
    DialogClose(&AppDialog);
    nameInit.text = programInit.text = argumentsInit.text = iconInit.text = nullptr;
    return accepted;
}

} // namespace vor
