// The standard file dialog: its static records, the listing of a folder through DOS's find
// first / find next, the paths typed or chosen, and the questions of its message boxes.
#include "dialog/filedialog.h"

#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "dialog/dialogproc.h"
#include "dialog/edit.h"
#include "dialog/listview.h"
#include "dialog/msgbox.h"
#include "dialog/push.h"
#include "platform/gfx.h"
#include "seam/dos.h"
#include "ui/pathtail.h"

namespace vor
{

namespace
{

enum : int16_t { ITEM_PATH = 0, ITEM_LIST = 1, ITEM_CHOOSE = 2, ITEM_CANCEL = 3, ITEM_COUNT = 4 };

enum : int16_t {
    DIALOG_WIDTH = 360,
    DIALOG_HEIGHT = 168,
    LIST_LABEL_CHARS = 34, // the characters of the list's label that fit above it
};

typedef char PathText[FILE_DIALOG_PATH_MAX];

// What the dialog works on while it runs: the folder listed ("C:\" or "C:\ICONS"), the
// pattern, and the list's label.
PathText folder = "";
char filePattern[13] = "";
char listLabel[LIST_LABEL_CHARS + 8] = "";
char pathText[FILE_DIALOG_PATH_MAX] = "";

EditInit pathInit = {pathText, FILE_DIALOG_PATH_MAX - 1, FONT_DEFAULT};

// clang-format off
DialogItem FileItems[ITEM_COUNT] = {
    // x    y    w    h    flags       label       initData   handler     privateSize
    {  6,   4, 340,  14, 0,          "&Path ",   &pathInit, IhEdit,     sizeof(EditState),     nullptr},
    {  6,  24, 236, 126, 0,          listLabel,  nullptr,   IhListView, sizeof(ListViewState), nullptr},
    {254,  50,  86,  20, DI_DEFAULT, "&Open",    nullptr,   IhPush,     sizeof(PushState),     nullptr},
    {254,  90,  86,  20, DI_CANCEL,  "&Cancel",  nullptr,   IhPush,     sizeof(PushState),     nullptr},
};
// clang-format on

bool IsRoot(const char* path)
{
    return path[0] && path[1] == ':' && path[2] == '\\' && !path[3];
}

bool HasWildcards(const char* text)
{
    return strchr(text, '*') || strchr(text, '?');
}

void Upper(char* text)
{
    for (; *text; text++)
        *text = (char)toupper((unsigned char)*text);
}

// folder and name as one path, in room bytes; false when it does not fit.
bool Join(char* out, size_t room, const char* base, const char* name)
{
    const char* between = IsRoot(base) ? "" : "\\";
    int written = snprintf(out, room, "%s%s%s", base, between, name);
    return written >= 0 && (size_t)written < room;
}

// The folder above path; a drive's root stays itself.
void Parent(char* path)
{
    char* last = strrchr(path, '\\');
    if (!last || IsRoot(path))
        return;
    if (last == path + 2) // "C:\ICONS": the root is left
        last[1] = 0;
    else
        *last = 0;
}

// A drive can be listed: its root answers a search, found or not.
bool DriveExists(char letter)
{
    char pattern[] = "C:\\*.*";
    pattern[0] = letter;
    DosFindData found;
    return DosFindFirst(pattern, DOS_ATTR_FOLDER, &found) != DOS_NO_PATH;
}

// True when path names a folder (a drive's root included).
bool IsFolder(const char* path)
{
    if (IsRoot(path))
        return DriveExists(path[0]);
    if (HasWildcards(path))
        return false;
    DosFindData found;
    return DosFindFirst(path, DOS_ATTR_FOLDER, &found) == DOS_FOUND &&
           (found.attributes & DOS_ATTR_FOLDER);
}

// True when path names a file (no folder).
bool IsFile(const char* path)
{
    if (HasWildcards(path) || IsRoot(path))
        return false;
    DosFindData found;
    return DosFindFirst(path, 0, &found) == DOS_FOUND && !(found.attributes & DOS_ATTR_FOLDER);
}

int16_t LineCount()
{
    return ListCount(&FileDialogRecord, ITEM_LIST);
}

void AddLine(const char* text)
{
    if (LineCount() < FILE_DIALOG_MAX_LINES)
        ListInsert(&FileDialogRecord, ITEM_LIST, LIST_AFTER_LAST, text);
}

void ShowLabel()
{
    char shown[FILE_DIALOG_PATH_MAX + 16];
    snprintf(shown, sizeof shown, "%s%s%s", folder, IsRoot(folder) ? "" : "\\", filePattern);
    char tail[LIST_LABEL_CHARS - 6]; // what fits after "&Files ", and the terminator
    PathTail(tail, sizeof tail, shown);
    snprintf(listLabel, sizeof listLabel, "&Files %s", tail);
}

// The line that shows name, else the first.
int16_t LineOf(const char* name)
{
    for (int16_t line = 0; line < LineCount(); line++) {
        const char* text = ListText(&FileDialogRecord, ITEM_LIST, line);
        if (text && strcmp(text, name) == 0)
            return line;
    }
    return 0;
}

// The list filled again from the folder: its subfolders, its files, the drives; the line of
// selectName selected, when there is one.
void FillList(const char* selectName)
{
    ListSetRedraw(&FileDialogRecord, ITEM_LIST, 0);
    ListClear(&FileDialogRecord, ITEM_LIST);
    PathText search;
    DosFindData found;
    char line[16];
    if (Join(search, sizeof search, folder, "*.*")) {
        for (int answer = DosFindFirst(search, DOS_ATTR_FOLDER, &found); answer == DOS_FOUND;
             answer = DosFindNext(&found)) {
            if ((found.attributes & DOS_ATTR_FOLDER) && strcmp(found.name, ".") != 0) {
                snprintf(line, sizeof line, "[%s]", found.name);
                AddLine(line);
            }
        }
    }
    if (Join(search, sizeof search, folder, filePattern)) {
        for (int answer = DosFindFirst(search, 0, &found); answer == DOS_FOUND;
             answer = DosFindNext(&found))
            if (!(found.attributes & DOS_ATTR_FOLDER))
                AddLine(found.name);
    }
    for (char letter = 'A'; letter <= 'Z'; letter++) {
        if (DriveExists(letter)) {
            snprintf(line, sizeof line, "[-%c-]", letter);
            AddLine(line);
        }
    }
    ShowLabel();
    ListSelect(&FileDialogRecord, ITEM_LIST, LineOf(selectName));
    ListSetRedraw(&FileDialogRecord, ITEM_LIST, 1);
}

// pathText is what the field shows: written through here, read back by ReadField.
void SetPathText(const char* text)
{
    snprintf(pathText, sizeof pathText, "%s", text);
    DialogSetItem(&FileDialogRecord, ITEM_PATH, EDIT_SET_TEXT, pathText);
}

void ReadField()
{
    DialogGetItem(&FileDialogRecord, ITEM_PATH, EDIT_GET_COPY, pathText);
}

// The folder and pattern as the edit field shows them after a move.
void ShowFolderInField(int16_t mode, const char* name)
{
    PathText text;
    if (!Join(text, sizeof text, folder, mode == FILE_DIALOG_SAVE && *name ? name : filePattern))
        snprintf(text, sizeof text, "%s", folder);
    SetPathText(text);
}

// The name part of the edit field's path (after its last '\' or ':').
void NameOf(const char* path, char* name, size_t room)
{
    const char* start = path;
    for (const char* at = path; *at; at++)
        if (*at == '\\' || *at == ':')
            start = at + 1;
    snprintf(name, room, "%s", start);
}

// Leaves the folder part of path: what stands before its name, without the closing '\'
// unless it is a root's ("C:\").
void CutName(char* path)
{
    char* name = path;
    for (char* at = path; *at; at++)
        if (*at == '\\' || *at == ':')
            name = at + 1;
    *name = 0;
    size_t length = strlen(path);
    if (length > 3 && path[length - 1] == '\\')
        path[length - 1] = 0;
}

// The list shows newFolder, its line selectLine selected (null: the field's name's line);
// the field shows the folder with the name kept (save-as) or the pattern (open).
void GoTo(int16_t mode, const char* newFolder, const char* selectLine = nullptr)
{
    ReadField();
    char name[FILE_DIALOG_PATH_MAX];
    NameOf(pathText, name, sizeof name);
    if (HasWildcards(name))
        name[0] = 0;
    snprintf(folder, sizeof folder, "%s", newFolder);
    FillList(selectLine ? selectLine : name);
    ShowFolderInField(mode, name);
}

// The text typed as a whole path: a drive's path as it is, a path from the root on the
// folder's drive, a name in the folder. False when it does not fit.
bool Resolve(const char* typed, char* out, size_t room)
{
    while (*typed == ' ')
        typed++;
    PathText text;
    snprintf(text, sizeof text, "%s", typed);
    for (size_t end = strlen(text); end > 0 && text[end - 1] == ' '; end--)
        text[end - 1] = 0;
    // A folder typed with its closing '\' is the folder ("C:\" stays the root).
    size_t length = strlen(text);
    if (length > 1 && text[length - 1] == '\\' && text[length - 2] != ':')
        text[length - 1] = 0;
    Upper(text);
    int written;
    if (text[0] && text[1] == ':')
        written = snprintf(out, room, "%s%s", text, text[2] ? "" : "\\");
    else if (text[0] == '\\')
        written = snprintf(out, room, "%c:%s", folder[0], text);
    else if (strcmp(text, "..") != 0)
        return Join(out, room, folder, text);
    else {
        written = snprintf(out, room, "%s", folder);
        Parent(out);
    }
    return written >= 0 && (size_t)written < room;
}

void Tell(const char* format, const char* path)
{
    char shown[MSG_PATH_CHARS + 1];
    PathTail(shown, sizeof shown, path);
    MessageBox("Glyfkeep", format, nullptr, "  OK  ", shown);
}

bool AskToReplace(const char* path)
{
    char shown[MSG_PATH_CHARS + 1];
    PathTail(shown, sizeof shown, path);
    int16_t answer = MessageBox("Save as", "|%s exists already.|Replace it?|", nullptr,
                                "&Replace|!&Back", shown);
    return answer == 0;
}

enum : int16_t { STAY = 0, DONE = 1 };

// The path chosen (a file) or gone to (a folder, a drive, a pattern); DONE with the file's
// path in out when one is chosen.
int16_t Take(int16_t mode, const char* whole, char* out, uint16_t room)
{
    char name[FILE_DIALOG_PATH_MAX];
    NameOf(whole, name, sizeof name);
    if (HasWildcards(name)) {
        PathText where;
        snprintf(where, sizeof where, "%s", whole);
        CutName(where);
        if (*where && !IsFolder(where)) {
            Tell("|There is no folder %s.|", where);
            return STAY;
        }
        snprintf(filePattern, sizeof filePattern, "%.12s", name);
        GoTo(mode, *where ? where : folder);
        return STAY;
    }
    if (IsFolder(whole)) {
        GoTo(mode, whole);
        return STAY;
    }
    if (!*name) {
        Tell("|There is no folder %s.|", whole);
        return STAY;
    }
    bool exists = IsFile(whole);
    if (mode == FILE_DIALOG_OPEN && !exists) {
        Tell("|There is no file %s.|", whole);
        return STAY;
    }
    if (mode == FILE_DIALOG_SAVE && !exists) {
        PathText parent;
        snprintf(parent, sizeof parent, "%s", whole);
        parent[strlen(whole) - strlen(name)] = 0;
        if (strlen(parent) > 3)
            parent[strlen(parent) - 1] = 0;
        if (!IsFolder(parent)) {
            Tell("|There is no folder %s.|", parent);
            return STAY;
        }
    }
    if (strlen(whole) >= room) {
        Tell("|The path is too long for the program:|%s|", whole);
        return STAY;
    }
    if (mode == FILE_DIALOG_SAVE && exists && !AskToReplace(whole))
        return STAY;
    memcpy(out, whole, strlen(whole) + 1);
    return DONE;
}

// Enter on a list line: a folder or a drive gone to, a file chosen.
int16_t TakeLine(int16_t mode, char* out, uint16_t room)
{
    const char* line =
        ListText(&FileDialogRecord, ITEM_LIST, ListSelection(&FileDialogRecord, ITEM_LIST));
    if (!line)
        return STAY;
    PathText whole;
    size_t length = strlen(line);
    if (line[0] == '[' && line[1] == '-' && length == 5) {
        snprintf(whole, sizeof whole, "%c:\\", line[2]);
        GoTo(mode, whole);
        return STAY;
    }
    if (line[0] == '[') {
        if (strcmp(line, "[..]") == 0) {
            // Up a folder, with the folder just left selected there.
            snprintf(whole, sizeof whole, "%s", folder);
            Parent(whole);
            char left[16];
            const char* last = strrchr(folder, '\\');
            snprintf(left, sizeof left, "[%.12s]", last ? last + 1 : "");
            GoTo(mode, whole, left);
            return STAY;
        } else {
            char name[16];
            snprintf(name, sizeof name, "%.*s", (int)(length - 2), line + 1);
            if (!Join(whole, sizeof whole, folder, name))
                return STAY;
        }
        GoTo(mode, whole);
        return STAY;
    }
    if (!Join(whole, sizeof whole, folder, line))
        return STAY;
    return Take(mode, whole, out, room);
}

// A file selected in the list shows as the path in the field; a folder's line leaves it.
void FollowSelection()
{
    const char* line =
        ListText(&FileDialogRecord, ITEM_LIST, ListSelection(&FileDialogRecord, ITEM_LIST));
    PathText whole;
    if (line && line[0] != '[' && Join(whole, sizeof whole, folder, line))
        SetPathText(whole);
}

// The starting folder and the name in the field, from the caller's path.
void Start(const char* pattern, const char* path)
{
    snprintf(filePattern, sizeof filePattern, "%.12s", pattern && *pattern ? pattern : "*.*");
    Upper(filePattern);
    PathText start;
    snprintf(start, sizeof start, "%s", path ? path : "");
    Upper(start);
    char name[FILE_DIALOG_PATH_MAX];
    NameOf(start, name, sizeof name);
    CutName(start);
    if (strlen(start) == 2 && start[1] == ':')
        start[2] = '\\', start[3] = 0;
    if (!*start || !IsFolder(start))
        snprintf(start, sizeof start, "C:\\");
    snprintf(folder, sizeof folder, "%s", start);
    if (!Join(pathText, sizeof pathText, folder, *name ? name : filePattern))
        snprintf(pathText, sizeof pathText, "%s", folder);
}

} // namespace

Dialog FileDialogRecord = {DIALOG_WIDTH, DIALOG_HEIGHT, 0,       ITEM_LIST, ITEM_COUNT,
                           FileItems,    DialogProc,    nullptr, nullptr,   ITEM_LIST};

void FileDialogReset()
{
    folder[0] = filePattern[0] = listLabel[0] = pathText[0] = 0;
    FileDialogRecord.window = nullptr;
    FileDialogRecord.userData = nullptr;
    FileDialogRecord.currentItem = ITEM_LIST;
    for (DialogItem& item : FileItems) {
        item.privateData = nullptr;
        item.flags &= DI_DEFAULT | DI_CANCEL;
    }
    FileItems[ITEM_CHOOSE].label = "&Open";
}

int16_t FileDialog(int16_t mode, const char* title, const char* pattern, char* path, uint16_t room)
{
    bool saving = mode == FILE_DIALOG_SAVE;
    Start(pattern, path);
    ShowLabel();
    FileItems[ITEM_CHOOSE].label = saving ? "&Save" : "&Open";
    FileDialogRecord.initialItem = saving ? ITEM_PATH : ITEM_LIST;
    if (!DialogCreate(&FileDialogRecord)) {
        DialogClose(&FileDialogRecord);
        return FILE_DIALOG_NO_MEMORY;
    }
    char name[FILE_DIALOG_PATH_MAX];
    NameOf(pathText, name, sizeof name);
    FillList(name);
    int16_t y = (int16_t)(((int16_t)GFX_SCREEN_HEIGHT - DIALOG_HEIGHT) / 2 - 6);
    if (!DialogShowCentred(&FileDialogRecord, y, title ? title : saving ? "Save as" : "Open")) {
        DialogClose(&FileDialogRecord);
        return FILE_DIALOG_NO_MEMORY;
    }
    int16_t outcome = FILE_DIALOG_CANCELLED;
    for (;;) {
        KeyCode key = 0;
        int16_t result = DialogRun(&FileDialogRecord, &key);
        if (DialogChanged(&FileDialogRecord) == ITEM_LIST)
            FollowSelection();
        if (result == DR_CANCEL || result == ITEM_CANCEL)
            break;
        PathText whole;
        int16_t step = STAY;
        if (result == ITEM_LIST)
            step = TakeLine(mode, path, room);
        else if (result == ITEM_CHOOSE || result == DR_OK) {
            ReadField();
            if (Resolve(pathText, whole, sizeof whole))
                step = Take(mode, whole, path, room);
            else
                Tell("|The path is too long:|%s|", pathText);
        }
        if (step == DONE) {
            outcome = FILE_DIALOG_CHOSEN;
            break;
        }
    }
    DialogClose(&FileDialogRecord);
    return outcome;
}

} // namespace vor
