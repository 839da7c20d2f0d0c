// notes: a small note list on the Glyfkeep toolkit, kept in a file of its own on drive C:
// (C:\NOTES.TXT, or the DOS path of its first argument). The list shows the notes, each done
// or not; the edit field adds one, the check box marks the selected one done, Del removes it;
// Save, Save as and Open keep the list in files (the file dialog chooses them), and leaving or
// opening another file over unsaved changes asks first: the window's close button types Esc,
// so it asks too, and the page in a browser asks before it is left over unsaved notes. A note
// that finds no memory is not added, and the program says so and goes on with nothing lost.
// Status 0 at a normal end, 5 when the last save failed (with the reason in the last line).
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "dialog/checkbox.h"
#include "dialog/dialogproc.h"
#include "dialog/edit.h"
#include "dialog/filedialog.h"
#include "dialog/listview.h"
#include "dialog/msgbox.h"
#include "dialog/push.h"
#include "platform/gfx.h"
#include "platform/mem.h"
#include "platform/program.h"
#include "platform/vor.h"
#include "seam/dos_files.h"
#include "ui/font.h"

using namespace vor;

namespace
{

// A note is one line of the list: its mark and NOTE_TEXT_MAX characters fill the list's width.
enum { MAX_NOTES = 100, NOTE_TEXT_MAX = 40 };
// A file line is "[x] TEXT" and CR LF; a note list's file is never longer than this.
enum { FILE_LINE_MAX = NOTE_TEXT_MAX + 6, FILE_BYTES_MAX = MAX_NOTES * FILE_LINE_MAX };
enum { PATH_ROOM = FILE_DIALOG_PATH_MAX };
enum { STATUS_NORMAL = 0, STATUS_BAD_ARGUMENT = 1, STATUS_SAVE_FAILED = 5 };

struct Note {
    char* text;   // a MemStrdup block of the program's own
    int16_t done; // 1 when done
};

// The notes in memory, and where they are kept: notePath "" when there is no file to save
// into without asking (the start file was refused, so Save asks for a name and it stays).
Note notes[MAX_NOTES];
int16_t noteCount = 0;
bool notesChanged = false;
char notePath[PATH_ROOM] = "";
// What the last save did, for the line after the run: "saved 3 notes to C:\NOTES.TXT", or
// the path and the reason of a save that failed.
char lastSave[PATH_ROOM + 60] = "";
bool lastSaveFailed = false;

// ---- The notes' copies ----

// Under the failure hook installed at start (VorMemFail) an allocation never answers null:
// the program ends. That is right for the toolkit's small records, but a note is the user's,
// and when its copy cannot be had the program says so and keeps everything it has. So around
// its own copies it installs a hook that gives up, which makes MemStrdup answer null.
int GiveUp(uint16_t)
{
    return 0;
}

char* NoteCopy(const char* text)
{
    MemFailHook before = SetMemFailHook(GiveUp);
    char* copy = MemStrdup(text);
    SetMemFailHook(before);
    return copy;
}

void FreeNotes(Note* list, int16_t count)
{
    for (int16_t i = 0; i < count; ++i)
        MemFree(list[i].text);
}

// ---- The file: "[x] TEXT" or "[ ] TEXT" a line, CR LF, through the DOS file calls ----

// The words of a refusal that names a line or a limit.
char reason[80];

// The line that starts at bytes[*start] with its LF or CR LF cut off (the buffer has room for
// the last line's end); *start moves on to the next line.
char* NextLine(char* bytes, size_t length, size_t* start)
{
    size_t end = *start;
    while (end < length && bytes[end] != '\n')
        ++end;
    size_t next = end + 1;
    if (end > *start && bytes[end - 1] == '\r')
        --end;
    bytes[end] = 0;
    char* line = bytes + *start;
    *start = next;
    return line;
}

// A line of the file taken as the note list[made]; answers null, or why it is no note.
const char* TakeNoteLine(char* line, int16_t lineNumber, Note* list, int16_t made)
{
    for (const char* c = line; *c; ++c)
        if ((unsigned char)*c < 0x20) {
            snprintf(reason, sizeof reason, "line %d holds a control character", lineNumber);
            return reason;
        }
    int16_t done = 0;
    if (strncmp(line, "[x] ", 4) == 0 || strncmp(line, "[X] ", 4) == 0) {
        done = 1;
        line += 4;
    } else if (strncmp(line, "[ ] ", 4) == 0) {
        line += 4;
    }
    if (made == MAX_NOTES) {
        snprintf(reason, sizeof reason, "it has more than %d notes", (int)MAX_NOTES);
        return reason;
    }
    if (strlen(line) > NOTE_TEXT_MAX) {
        snprintf(reason, sizeof reason, "line %d is longer than %d characters", lineNumber,
                 (int)NOTE_TEXT_MAX);
        return reason;
    }
    list[made].text = NoteCopy(line);
    if (!list[made].text)
        return "there is not enough memory for it";
    list[made].done = done;
    return nullptr;
}

// Reads the note list at path into list; answers null and the count, or why the file is not
// a note list (and then nothing of it is kept).
const char* ReadNotes(const char* path, Note* list, int16_t* count)
{
    static char bytes[FILE_BYTES_MAX + 1];
    DosFile* file = DosOpen(path, "rb");
    if (!file)
        return "it cannot be opened";
    size_t length = DosRead(bytes, 1, sizeof bytes, file);
    DosClose(file);
    if (length > FILE_BYTES_MAX) {
        snprintf(reason, sizeof reason, "it is longer than a note list (%u bytes at most)",
                 (unsigned)FILE_BYTES_MAX);
        return reason;
    }
    int16_t made = 0;
    int16_t lineNumber = 0;
    size_t start = 0;
    while (start < length) {
        char* line = NextLine(bytes, length, &start);
        ++lineNumber;
        if (!line[0])
            continue; // blank lines are no notes
        const char* refusal = TakeNoteLine(line, lineNumber, list, made);
        if (refusal) {
            FreeNotes(list, made);
            return refusal;
        }
        ++made;
    }
    *count = made;
    return nullptr;
}

// The folder of a DOS path as DosCreateTemp takes it: "C:\\" for a file in the root,
// "C:\\A" for one in C:\A, "" for a bare name (the root of C:).
void FolderOf(const char* path, char* folder)
{
    const char* slash = strrchr(path, '\\');
    size_t length = slash ? (size_t)(slash - path) : 0;
    if (slash && (length == 0 || path[length - 1] == ':'))
        ++length; // the root keeps its backslash
    memcpy(folder, path, length);
    folder[length] = 0;
}

// Writes the notes to path whole or not at all: a temporary beside it, put on the disk, then
// renamed over the file, which stays as it was when anything fails. Answers null, or why the
// save failed.
const char* WriteNotes(const char* path)
{
    char folder[PATH_ROOM];
    FolderOf(path, folder);
    char temporary[PATH_ROOM];
    DosFile* file = DosCreateTemp(folder, temporary, sizeof temporary);
    if (!file)
        return "its folder takes no new file";
    bool written = true;
    for (int16_t i = 0; i < noteCount && written; ++i) {
        char line[FILE_LINE_MAX + 1];
        int length =
            snprintf(line, sizeof line, "[%c] %s\r\n", notes[i].done ? 'x' : ' ', notes[i].text);
        written = DosWrite(line, 1, (size_t)length, file) == (size_t)length;
    }
    written = written && DosFlush(file) == 0;
    if (DosClose(file) != 0 || !written) {
        DosRemove(temporary);
        return "the disk did not take all of it (is it full?)";
    }
    if (DosRename(temporary, path) != 0) {
        DosRemove(temporary);
        DosFindData found;
        if (DosFindFirst(path, DOS_ATTR_FOLDER, &found) == DOS_FOUND) {
            if (found.attributes & DOS_ATTR_FOLDER)
                return "a folder has that name";
            if (found.attributes & DOS_ATTR_READ_ONLY)
                return "it is read-only";
        }
        return "it could not be replaced";
    }
    return nullptr;
}

// ---- The dialog ----

enum : int16_t {
    ITEM_LIST,
    ITEM_DONE,
    ITEM_TEXT,
    ITEM_ADD,
    ITEM_SAVE,
    ITEM_SAVE_AS,
    ITEM_OPEN,
    ITEM_QUIT,
    ITEM_COUNT
};

// The status line under the items, drawn by the program itself: it needs no memory, so it
// can say that memory ran out.
enum { STATUS_X = 4, STATUS_Y = 148, STATUS_RIGHT = 470 };

char listLabel[PATH_ROOM + 16] = "&Notes";
const EditInit textInit = {nullptr, NOTE_TEXT_MAX, FONT_DEFAULT};

// clang-format off
DialogItem items[] = {
    // x    y    w    h   flags       label        initData   handler     privateSize
    {  4,   2, 456, 114, 0,          listLabel,   nullptr,   IhListView, sizeof(ListViewState), nullptr},
    {480,  14, 120,  13, 0,          "&Done",     nullptr,   IhCheckBox, sizeof(CheckBoxState), nullptr},
    {  4, 124, -42,  17, 0,          "N&ew: ",    &textInit, IhEdit,     sizeof(EditState),     nullptr},
    {480,  36, 120,  16, DI_DEFAULT, "&Add",      nullptr,   IhPush,     sizeof(PushState),     nullptr},
    {480,  58, 120,  16, 0,          "&Save",     nullptr,   IhPush,     sizeof(PushState),     nullptr},
    {480,  80, 120,  16, 0,          "Sa&ve as",  nullptr,   IhPush,     sizeof(PushState),     nullptr},
    {480, 102, 120,  16, 0,          "&Open",     nullptr,   IhPush,     sizeof(PushState),     nullptr},
    {480, 124, 120,  16, DI_CANCEL,  "&Quit",     nullptr,   IhPush,     sizeof(PushState),     nullptr},
};
// clang-format on

Dialog notesDialog = {630, 182, 0, ITEM_TEXT, ITEM_COUNT, items, DialogProc, nullptr, nullptr, -1};

// The list's lines come from the notes themselves, so the list holds no copies of its own.
const char* NoteLine(int16_t line)
{
    static char text[NOTE_TEXT_MAX + 5];
    snprintf(text, sizeof text, "[%c] %s", notes[line].done ? 'x' : ' ', notes[line].text);
    return text;
}

const char* Plural(int16_t count)
{
    return count == 1 ? "" : "s";
}

// The line's text is cut at the list's right edge, where the buttons are.
void ShowStatus(const char* format, ...)
{
    char text[(STATUS_RIGHT - STATUS_X) / 10 + 1]; // FONT_DEFAULT's cells are 10 wide
    va_list arguments;
    va_start(arguments, format);
    vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    const Window* window = notesDialog.window;
    int16_t x = (int16_t)(window->innerLeft + STATUS_X);
    int16_t y = (int16_t)(window->innerTop + STATUS_Y);
    GfxBegin();
    GfxFillBox(x, y, (int16_t)(window->innerLeft + STATUS_RIGHT),
               (int16_t)(y + FontHeight(FONT_DEFAULT) - 1), GFX_BACKGROUND);
    GfxSetColor(GFX_INK);
    FontDrawText(x, y, GFX_REPLACE, FONT_DEFAULT, text);
    GfxEnd();
}

// The check box shows the selected note's mark.
void ShowDone()
{
    int16_t selected = ListSelection(&notesDialog, ITEM_LIST);
    intptr_t on = selected >= 0 && notes[selected].done;
    DialogSetItem(&notesDialog, ITEM_DONE, CHECK_SET_STATE, (const void*)on);
}

// The list again from the notes, all of it, and its label naming the file.
void ShowNotes()
{
    snprintf(listLabel, sizeof listLabel, "&Notes of %s", notePath[0] ? notePath : "no file yet");
    ListSetRedraw(&notesDialog, ITEM_LIST, 0);
    ListSetCount(&notesDialog, ITEM_LIST, noteCount);
    ListSelect(&notesDialog, ITEM_LIST, 0);
    ListSetRedraw(&notesDialog, ITEM_LIST, 1);
    ShowDone();
}

// ---- What the buttons and keys do ----

void AddNote()
{
    char text[NOTE_TEXT_MAX + 1];
    DialogGetItem(&notesDialog, ITEM_TEXT, EDIT_GET_COPY, text);
    DialogFocusItem(&notesDialog, ITEM_TEXT);
    const char* first = text;
    while (*first == ' ')
        ++first;
    if (!*first) {
        ShowStatus("Type the note first, then Enter.");
        return;
    }
    if (noteCount == MAX_NOTES) {
        ShowStatus("The list holds %d notes: remove one first.", MAX_NOTES);
        return;
    }
    char* copy = NoteCopy(first);
    if (!copy) {
        // The text stays in the field and every note stays: nothing is lost.
        ShowStatus("Out of memory: the note was not added.");
        return;
    }
    notes[noteCount].text = copy;
    notes[noteCount].done = 0;
    ++noteCount;
    notesChanged = true;
    ListSetCount(&notesDialog, ITEM_LIST, noteCount);
    ListSelect(&notesDialog, ITEM_LIST, LIST_AFTER_LAST);
    ShowDone();
    DialogSetItem(&notesDialog, ITEM_TEXT, EDIT_SET_TEXT, "");
    ShowStatus("Added: %d note%s, not saved yet.", noteCount, Plural(noteCount));
}

// The check box was toggled: the selected note takes its state.
void MarkDone()
{
    int16_t selected = ListSelection(&notesDialog, ITEM_LIST);
    int16_t on = 0;
    DialogGetItem(&notesDialog, ITEM_DONE, CHECK_GET_STATE, &on);
    if (selected < 0) {
        ShowDone(); // no note to mark: the box goes back
        ShowStatus("There is no note to mark.");
        return;
    }
    notes[selected].done = on;
    notesChanged = true;
    ListReplace(&notesDialog, ITEM_LIST, selected, nullptr); // the source's line again
    ShowStatus(on ? "Marked done." : "Marked not done.");
}

void RemoveSelected()
{
    int16_t selected = ListSelection(&notesDialog, ITEM_LIST);
    if (selected < 0)
        return;
    MemFree(notes[selected].text);
    memmove(&notes[selected], &notes[selected + 1],
            (size_t)(noteCount - selected - 1) * sizeof notes[0]);
    --noteCount;
    notesChanged = true;
    ListSetRedraw(&notesDialog, ITEM_LIST, 0);
    ListSetCount(&notesDialog, ITEM_LIST, noteCount);
    ListSetRedraw(&notesDialog, ITEM_LIST, 1);
    ShowDone();
    if (noteCount == 0)
        DialogFocusItem(&notesDialog, ITEM_TEXT); // an empty list takes no focus
    ShowStatus("Removed: %d note%s left, not saved yet.", noteCount, Plural(noteCount));
}

// Saves into the note file, or first asks for a name (Save as, or no file yet). Answers
// whether the notes are saved.
bool Save(bool askName)
{
    char path[PATH_ROOM];
    strcpy(path, notePath[0] ? notePath : "C:\\NOTES.TXT");
    if (askName || !notePath[0]) {
        int16_t answer =
            FileDialog(FILE_DIALOG_SAVE, "Save the notes as", "*.TXT", path, sizeof path);
        if (answer == FILE_DIALOG_NO_MEMORY)
            ShowStatus("Out of memory: no file dialog, nothing saved.");
        if (answer != FILE_DIALOG_CHOSEN)
            return false;
    }
    const char* why = WriteNotes(path);
    if (why) {
        lastSaveFailed = true;
        snprintf(lastSave, sizeof lastSave, "the save failed: %s: %s", path, why);
        MessageBox("Notes", "|The notes were not saved as %s:|%s.|They are all still here.|",
                   nullptr, "  OK  ", path, why);
        ShowStatus("Not saved.");
        return false;
    }
    lastSaveFailed = false;
    snprintf(lastSave, sizeof lastSave, "saved %d note%s to %s", noteCount, Plural(noteCount),
             path);
    notesChanged = false;
    if (strcmp(path, notePath) != 0) {
        strcpy(notePath, path);
        ShowNotes(); // the label names the new file
    }
    ShowStatus("Saved %d note%s.", noteCount, Plural(noteCount));
    return true;
}

// Answers whether the notes may be let go: nothing changed since the last save, the user
// saved them now, or chose to let them go (discard is that button's face).
bool MayLetGo(const char* discard)
{
    if (!notesChanged)
        return true;
    char buttons[60];
    snprintf(buttons, sizeof buttons, "!&Save|%s|&Back", discard);
    int16_t answer =
        MessageBox("Notes", "|The notes have changed since they were saved.|", nullptr, buttons);
    if (answer == 0)
        return Save(false);
    return answer == 1;
}

void Open()
{
    if (!MayLetGo("&Discard"))
        return;
    char path[PATH_ROOM];
    strcpy(path, notePath[0] ? notePath : "C:\\");
    int16_t answer = FileDialog(FILE_DIALOG_OPEN, "Open a note list", "*.TXT", path, sizeof path);
    if (answer == FILE_DIALOG_NO_MEMORY)
        ShowStatus("Out of memory: no file dialog.");
    if (answer != FILE_DIALOG_CHOSEN)
        return;
    static Note opened[MAX_NOTES];
    int16_t count = 0;
    const char* why = ReadNotes(path, opened, &count);
    if (why) {
        MessageBox("Notes", "|%s was not opened:|%s.|The notes shown stay as they are.|", nullptr,
                   "  OK  ", path, why);
        return;
    }
    FreeNotes(notes, noteCount);
    memcpy(notes, opened, (size_t)count * sizeof notes[0]);
    noteCount = count;
    notesChanged = false;
    strcpy(notePath, path);
    ShowNotes();
    ShowStatus("Opened: %d note%s.", noteCount, Plural(noteCount));
}

void ReportOutcome()
{
    char line[PATH_ROOM + 60];
    if (!lastSaveFailed && notesChanged)
        snprintf(line, sizeof line, "left without saving the changes to %s",
                 notePath[0] ? notePath : "the notes");
    else if (lastSave[0])
        snprintf(line, sizeof line, "%s", lastSave);
    else
        snprintf(line, sizeof line, "nothing saved: the notes were not changed");
    VorReportOutcome(line);
}

} // namespace

int PalmtopMain(int argc, char** argv)
{
    if (!VorInit(1))
        FatalError("VorInit failed", 1);
    const char* start = argc > 1 ? argv[1] : "C:\\NOTES.TXT";
    if (strlen(start) >= PATH_ROOM) {
        VorReportOutcome("the note file's path is longer than 79 characters");
        VorShutdown(1);
        return STATUS_BAD_ARGUMENT;
    }
    // A start file that is there but no note list is left alone: the list starts empty with
    // no file, so that a save asks for a name instead of writing over it.
    const char* refused = nullptr;
    DosFindData found;
    if (DosFindFirst(start, 0, &found) == DOS_FOUND)
        refused = ReadNotes(start, notes, &noteCount);
    if (!refused)
        strcpy(notePath, start);
    if (!DialogCreate(&notesDialog))
        FatalError("Out of memory", 1);
    ListSetSource(&notesDialog, ITEM_LIST, NoteLine);
    ShowNotes();
    DialogShow(&notesDialog, 2, 2, "Notes");
    // The window's close button is Esc, whose Quit asks about unsaved notes before it leaves.
    static const KeyCode closeKeys[] = {KEY_ESC};
    VorSetCloseKeys(closeKeys, 1);
    ShowStatus("%d note%s. Del removes the selected one.", noteCount, Plural(noteCount));
    if (refused)
        MessageBox("Notes", "|%s was not opened:|%s.|It stays as it is; the list starts empty.|",
                   nullptr, "  OK  ", start, refused);

    for (;;) {
        VorSetUnsavedWork(notesChanged); // a page left over unsaved notes asks first
        KeyCode key = 0;
        int16_t result = DialogRun(&notesDialog, &key);
        // Only the item that changed in this step is read back.
        int16_t changed = DialogChanged(&notesDialog);
        if (changed == ITEM_LIST)
            ShowDone();
        else if (changed == ITEM_DONE)
            MarkDone();
        if (KeyReduce(key) == KEY_DEL && DialogCurrentItem(&notesDialog) == ITEM_LIST)
            RemoveSelected();
        else if (result == ITEM_ADD)
            AddNote();
        else if (result == ITEM_SAVE || result == DR_OK)
            Save(false);
        else if (result == ITEM_SAVE_AS)
            Save(true);
        else if (result == ITEM_OPEN)
            Open();
        else if ((result == ITEM_QUIT || result == DR_CANCEL) && MayLetGo("&Leave without saving"))
            break;
    }
    DialogClose(&notesDialog);
    FreeNotes(notes, noteCount);
    ReportOutcome();
    VorShutdown(1);
    return lastSaveFailed ? STATUS_SAVE_FAILED : STATUS_NORMAL;
}
