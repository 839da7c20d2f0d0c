// The application's dialog: four edit fields (name, program, arguments, icon), the icon's
// preview and OK and Cancel. The icon field takes a built-in icon's number, "A" and the number
// of another application in the list, "R" and an icon record's number, or an icon file's DOS
// path (an .ICN, or a PBM of 44 x 32), chosen with the file dialog (F5) or typed; F6 draws the
// icon on the pixel grid. A text left as the dialog showed it keeps the icon as it was.
#include "apps/appdialog.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "appdata/bitmap.h"
#include "apps/apps_run.h"
#include "apps/drawdialog.h"
#include "dialog/dialogproc.h"
#include "dialog/edit.h"
#include "dialog/filedialog.h"
#include "dialog/iconitems.h"
#include "dialog/msgbox.h"
#include "dialog/picture.h"
#include "dialog/push.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "seam/dos.h"
#include "ui/fkeybar.h"
#include "ui/window.h"

namespace apps
{

using namespace vor;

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
    "R0 icon record 0, or an icon file (.ICN, a PBM of 44 x 32).",
    "F5 chooses a file, F6 draws the icon. F10 or OK accepts,",
    "Esc or Cancel leaves the application as it was.",
};

const char* const kBarLabels[FKEY_COUNT] = {nullptr, nullptr, nullptr, nullptr,  "Browse",
                                            "Draw",  nullptr, nullptr, "Cancel", "OK"};

const char kDrawnText[] = "(drawn)"; // the icon field's text for an icon drawn with F6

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
    IconPreviewItem(540, 82, &initialPreview),
    {190, 132,  90,  25, DI_DEFAULT, "&OK",         nullptr,         IhPush,    sizeof(PushState),    nullptr},
    {330, 132,  90,  25, DI_CANCEL,  "&Cancel",     nullptr,         IhPush,    sizeof(PushState),    nullptr},
};
// clang-format on

Dialog AppDialog = {
    DIALOG_WIDTH, DIALOG_HEIGHT, 0,       ITEM_NAME, ITEM_COUNT,
    AppItems,     DialogProc,    nullptr, nullptr,   ITEM_NAME,
};

char iconShown[ICON_TEXT_MAX + 1]; // the icon field's text as the dialog opened
uint8_t fileIcon[ICON_SIZE];       // an icon read from a file
uint8_t drawnIcon[ICON_SIZE];      // the icon drawn with F6, once drawnValid
int16_t drawnValid = 0;

void Tell(const char* text)
{
    AppsBoxOpened(1);
    MessageBox("Glyfkeep", "|%s|", nullptr, "  OK  ", text);
    AppsBoxOpened(-1);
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

// A decimal number of a PBM header at *at, after blanks and comments; -1 when none.
int16_t PbmNumber(const uint8_t* bytes, size_t length, size_t* at)
{
    while (*at < length) {
        uint8_t c = bytes[*at];
        if (c == '#')
            while (*at < length && bytes[*at] != '\n')
                (*at)++;
        else if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            (*at)++;
        else
            break;
    }
    int16_t value = -1;
    while (*at < length && bytes[*at] >= '0' && bytes[*at] <= '9' && value < 1000) {
        value = (int16_t)((value < 0 ? 0 : value * 10) + (bytes[*at] - '0'));
        (*at)++;
    }
    return value;
}

// A binary PBM (P4) of 44 x 32 into fileIcon, 1 = ink as on the screen; 1 when it is one.
int PbmIcon(const uint8_t* bytes, size_t length)
{
    if (length < 2 || bytes[0] != 'P' || bytes[1] != '4')
        return 0;
    size_t at = 2;
    int16_t width = PbmNumber(bytes, length, &at);
    int16_t height = PbmNumber(bytes, length, &at);
    enum { ROWS = ICON_SIZE - BITMAP_HEADER_SIZE };
    if (width != ICON_WIDTH || height != ICON_HEIGHT || at >= length || length - at - 1 != ROWS)
        return 0;
    memset(fileIcon, 0, ICON_SIZE);
    BitmapSetHeader((Bitmap*)fileIcon, ICON_WIDTH, ICON_HEIGHT);
    memcpy(fileIcon + BITMAP_HEADER_SIZE, bytes + at + 1, ROWS);
    for (int16_t row = 0; row < ICON_HEIGHT; row++)
        fileIcon[BITMAP_HEADER_SIZE + row * 6 + 5] &= 0xF0; // the padding bits past 44
    return 1;
}

// The icon file at the DOS path into fileIcon: 1 when it is one icon of 200 bytes or a PBM of
// 44 x 32.
int ReadIconFile(const char* path, char* why, size_t room)
{
    errno = 0;
    DosFile* file = DosOpen(path, "rb");
    if (!file) {
        snprintf(why, room, "There is no icon file %.60s.", path);
        return 0;
    }
    enum { PBM_ROOM = 320 }; // a P4 header with a comment or two, and 192 bytes of rows
    uint8_t bytes[PBM_ROOM + 1];
    size_t length = DosRead(bytes, 1, sizeof bytes, file);
    DosClose(file);
    if (length == ICON_SIZE && IsIconBitmap((const Bitmap*)bytes)) {
        memcpy(fileIcon, bytes, ICON_SIZE);
        return 1;
    }
    if (length <= PBM_ROOM && PbmIcon(bytes, length))
        return 1;
    snprintf(why, room, "%.60s is no icon file|(200 bytes, or a PBM of 44 x 32).", path);
    return 0;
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
    int16_t number = EditDigits(text + 1);
    if (EditDigits(text) >= 0) {
        answer = AppListSetBuiltinIcon(list, index, EditDigits(text));
        snprintf(why, sizeof why, "There is no built-in icon %s (0 to 20).", text);
    } else if ((first == 'A' || first == 'a') && number >= 1) {
        answer = AppListShareIcon(list, index, (int16_t)(number - 1));
        snprintf(why, sizeof why, "There is no application %d in the list.", (int)number);
    } else if ((first == 'R' || first == 'r') && number >= 0) {
        if (number < list->recordCount)
            answer = AppListSetIconBytes(list, index, (const Bitmap*)list->records[number].bytes);
        snprintf(why, sizeof why, "There is no icon record %d.", (int)number);
    } else if (drawnValid && strcmp(text, kDrawnText) == 0) {
        answer = AppListSetIconBytes(list, index, (const Bitmap*)drawnIcon);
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

// F5: an icon file chosen with the file dialog, its path into the icon field.
void Browse()
{
    char path[FILE_DIALOG_PATH_MAX + 1];
    DialogGetItem(&AppDialog, ITEM_ICON, EDIT_GET_COPY, path);
    if (!strchr(path, '\\'))
        strcpy(path, "C:\\_DAT\\");
    if (FileDialog(FILE_DIALOG_OPEN, "Icon file", "*.ICN", path, sizeof path) != FILE_DIALOG_CHOSEN)
        return;
    DialogSetItem(&AppDialog, ITEM_ICON, EDIT_SET_TEXT, path);
    char why[MSG_TEXT_SIZE / 4];
    if (ReadIconFile(path, why, sizeof why))
        DialogSetItem(&AppDialog, ITEM_PREVIEW, PICTURE_SET_BITMAP, fileIcon);
}

// F6: the icon drawn on the pixel grid, from the one the application has (or a blank one).
void Draw(const AppList* list, int16_t index)
{
    if (!drawnValid) {
        const Bitmap* icon = AppListIcon(list, index);
        if (icon)
            memcpy(drawnIcon, icon, ICON_SIZE);
        else {
            memset(drawnIcon, 0, ICON_SIZE);
            BitmapSetHeader((Bitmap*)drawnIcon, ICON_WIDTH, ICON_HEIGHT);
        }
    }
    AppsBoxOpened(1);
    int kept = IconDrawRun((Bitmap*)drawnIcon);
    AppsBoxOpened(-1);
    if (!kept)
        return;
    drawnValid = 1;
    DialogSetItem(&AppDialog, ITEM_ICON, EDIT_SET_TEXT, kDrawnText);
    DialogSetItem(&AppDialog, ITEM_PREVIEW, PICTURE_SET_BITMAP, drawnIcon);
}

} // namespace

void AppDialogReset()
{
    DialogForget(&AppDialog);
    initialPreview = nullptr;
    drawnValid = 0;
    IconDrawReset();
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
    DialogShowCentred(&AppDialog, 10, title);
    DrawHelp();
    DrawKeyLabels(kBarLabels);
    drawnValid = 0;
    int accepted = 0;
    for (;;) {
        KeyCode key = 0;
        PointerEvent event;
        uint8_t input = ReadInput(&key, &event);
        KeyCode reduced = KeyReduce(key);
        if (input == INPUT_KEY && reduced == KEY_ESC)
            break;
        if (reduced == KEY_F5) {
            Browse();
            continue;
        }
        if (reduced == KEY_F6) {
            Draw(list, index);
            continue;
        }
        // The pointer goes to the field or button under it (a click on a label of the bar is
        // its key, read next); OK and Cancel press on their release.
        int16_t result = input == INPUT_POINTER ? AppDialog.proc(DM_POINTER, 0, &event, &AppDialog)
                         : reduced == KEY_F10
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

} // namespace apps
