// The edited application list: read from the file, changed entry by entry, and made into the
// file's bytes again so that what was not edited keeps every byte; the backup and the save.
#include "appdata/applist.h"

#include <errno.h>
#include <string.h>

#include "appdata/safe_save.h"
#include "platform/mem.h"
#include "platform/vor.h"
#include "platform/words.h"
#include "seam/dos.h"

namespace vor
{

namespace
{

enum { NEW_ICON = 0 }; // a new application's built-in icon until one is chosen

// The pool's record a stored reference names in a file of recordCount records, or -1.
int16_t RecordOf(int16_t reference, int16_t recordCount)
{
    if (reference >= 0)
        return -1;
    int16_t record = (int16_t)(-1 - reference);
    return record < recordCount ? record : -1;
}

// The reference that defers to the alternate one in a file of recordCount records.
int16_t DeferringReference(int16_t recordCount)
{
    return (int16_t)(APP_SLOT_COUNT - recordCount);
}

// The pool's record the entry's icon is, or -1 when its reference names none (a built-in
// icon): an entry that defers shows its alternate reference's icon.
int16_t ShownRecord(const AppListEntry& entry)
{
    return entry.defers ? entry.altRecord : entry.record;
}

int ValidIndex(const AppList* list, int16_t index)
{
    return list && index >= 0 && index < list->count;
}

// Which pool records a save would write: those an entry refers to, and those no entry referred
// to in the file. skip's references are replaced by record extra (-1: none), so that a change
// can be weighed before it is made. Answers how many.
int16_t KeptRecords(const AppList* list, uint8_t* kept, int16_t skip, int16_t extra)
{
    for (int16_t j = 0; j < list->recordCount; j++)
        kept[j] = (uint8_t)list->records[j].orphan;
    for (int16_t i = 0; i < list->count; i++) {
        const AppListEntry& entry = list->entries[i];
        if (i == skip)
            continue;
        if (entry.record >= 0)
            kept[entry.record] = 1;
        if (entry.altRecord >= 0)
            kept[entry.altRecord] = 1;
    }
    if (extra >= 0)
        kept[extra] = 1;
    int16_t used = 0;
    for (int16_t j = 0; j < list->recordCount; j++)
        used = (int16_t)(used + kept[j]);
    return used;
}

// The records a save would write, as KeptRecords with nothing weighed, and the number each
// would have among them (-1 for one dropped). Answers how many.
int16_t KeptNumbers(const AppList* list, uint8_t* kept, int16_t* renumbered)
{
    KeptRecords(list, kept, -1, -1);
    int16_t next = 0;
    for (int16_t j = 0; j < list->recordCount; j++) {
        renumbered[j] = kept[j] ? next : -1;
        next = (int16_t)(next + kept[j]);
    }
    return next;
}

// Whether the bytes AppListBuild made are the file's as last read or saved.
int OutIsFile(const AppList* list)
{
    return list->outLength == list->file->length &&
           memcmp(list->out, list->file->bytes, list->outLength) == 0;
}

// The list made again from the file as last read or saved.
void Adopt(AppList* list)
{
    const AppTable* file = list->file;
    int16_t records = file->iconCount;
    int16_t count = AppCount(file);
    if (count < 0)
        count = 0;
    if (count > APP_SLOT_COUNT)
        count = APP_SLOT_COUNT;
    list->count = list->fileCount = count;
    list->countChanged = 0;
    list->recordCount = records;
    for (int16_t j = 0; j < records; j++) {
        memcpy(list->records[j].bytes, file->bytes + APP_ICONS_OFFSET + ICON_SIZE * j, ICON_SIZE);
        list->records[j].orphan = 1;
    }
    for (int16_t i = 0; i < count; i++) {
        AppListEntry& entry = list->entries[i];
        memcpy(entry.slot, file->bytes + APP_SLOTS_OFFSET + APP_SLOT_SIZE * i, APP_SLOT_SIZE);
        int16_t reference = GetWord(entry.slot + APP_SLOT_ICON_REF);
        entry.defers = (int16_t)(reference == DeferringReference(records));
        entry.record = RecordOf(reference, records);
        entry.altRecord = RecordOf(GetWord(entry.slot + APP_SLOT_ALT_ICON_REF), records);
        if (entry.record >= 0)
            list->records[entry.record].orphan = 0;
        if (entry.altRecord >= 0)
            list->records[entry.altRecord].orphan = 0;
    }
}

// Drops the pool's records a save would not write, renumbering the entries' records.
void Compact(AppList* list)
{
    uint8_t kept[APPLIST_RECORD_ROOM];
    int16_t renumbered[APPLIST_RECORD_ROOM];
    int16_t next = KeptNumbers(list, kept, renumbered);
    for (int16_t j = 0; j < list->recordCount; j++)
        if (kept[j] && renumbered[j] != j)
            list->records[renumbered[j]] = list->records[j];
    list->recordCount = next;
    for (int16_t i = 0; i < list->count; i++) {
        AppListEntry& entry = list->entries[i];
        if (entry.record >= 0)
            entry.record = renumbered[entry.record];
        if (entry.altRecord >= 0)
            entry.altRecord = renumbered[entry.altRecord];
    }
}

void SetIconReference(AppListEntry* entry, int16_t reference, int16_t record)
{
    PutWord(entry->slot + APP_SLOT_ICON_REF, reference);
    PutWord(entry->slot + APP_SLOT_ALT_ICON_REF, reference);
    entry->record = entry->altRecord = record;
    entry->defers = 0;
}

// Writes text into the field when it differs from the field's text: the bytes after a text's
// end stay as they were otherwise.
void SetField(uint8_t* field, size_t size, const char* text)
{
    char old[APP_TEXT25_SIZE];
    AppFieldText(field, size, old);
    size_t length = strlen(text);
    if (length > size)
        length = size;
    if (strlen(old) == length && memcmp(old, text, length) == 0)
        return;
    memset(field, 0, size);
    memcpy(field, text, length);
}

// The backup's name beside path: its name with .BAK, else .B01 to .B99, the first that nothing
// there has; 0 when none is free or the name does not fit.
int FreeBackupName(const char* path, char* backup, size_t room)
{
    size_t length = strlen(path);
    size_t stem = length;
    for (size_t i = length; i > 0; i--) {
        char c = path[i - 1];
        if (c == '\\' || c == ':' || c == '/')
            break;
        if (c == '.') {
            stem = i - 1;
            break;
        }
    }
    for (int16_t n = 0; n < 100; n++) {
        // .BAK, then .B01 to .B99
        char extension[5] = {'.', 'B', 'A', 'K', 0};
        if (n > 0) {
            extension[2] = (char)('0' + n / 10);
            extension[3] = (char)('0' + n % 10);
        }
        if (stem + 5 > room)
            return 0;
        memcpy(backup, path, stem);
        strcpy(backup + stem, extension);
        // A folder or a hidden entry is found by the listing; a long name the listing leaves
        // out still opens. Only a name neither finds is free.
        DosFindData found;
        int listed = DosFindFirst(
            backup, DOS_ATTR_FOLDER | DOS_ATTR_HIDDEN | DOS_ATTR_SYSTEM | DOS_ATTR_READ_ONLY,
            &found);
        if (listed == DOS_NO_PATH)
            return 0;
        if (listed == DOS_FOUND)
            continue;
        errno = 0;
        DosFile* file = DosOpen(backup, "rb");
        if (file) {
            DosClose(file);
            continue;
        }
        if (errno == ENOENT)
            return 1;
    }
    return 0;
}

} // namespace

AppList* AppListOpen(const char* path)
{
    AppTable* file = AppTableLoad(path);
    if (!file)
        return nullptr;
    if (file->iconCount < 0 || file->iconCount > APPLIST_MAX_RECORDS) {
        MemFree(file);
        return nullptr;
    }
    AppList* list = (AppList*)MemAlloc(sizeof(AppList));
    if (!list) {
        MemFree(file);
        return nullptr;
    }
    memset(list, 0, sizeof(AppList));
    list->file = file;
    Adopt(list);
    return list;
}

void AppListClose(AppList* list)
{
    if (!list)
        return;
    MemFree(list->file);
    MemFree(list);
}

int AppListTexts(const AppList* list, int16_t index, char* name, char* program, char* arguments)
{
    if (!ValidIndex(list, index))
        return 0;
    const uint8_t* slot = list->entries[index].slot;
    if (name)
        AppFieldText(slot + APP_SLOT_NAME, APP_NAME_FIELD, name);
    if (program)
        AppFieldText(slot + APP_SLOT_TEXT25, APP_TEXT25_FIELD, program);
    if (arguments)
        AppFieldText(slot + APP_SLOT_TEXT89, APP_TEXT89_FIELD, arguments);
    return 1;
}

int16_t AppListSetTexts(AppList* list, int16_t index, const char* name, const char* program,
                        const char* arguments)
{
    if (!ValidIndex(list, index))
        return APPLIST_NO_ENTRY;
    uint8_t* slot = list->entries[index].slot;
    if (name)
        SetField(slot + APP_SLOT_NAME, APP_NAME_FIELD, name);
    if (program)
        SetField(slot + APP_SLOT_TEXT25, APP_TEXT25_FIELD, program);
    if (arguments)
        SetField(slot + APP_SLOT_TEXT89, APP_TEXT89_FIELD, arguments);
    return APPLIST_DONE;
}

int16_t AppListIconNumber(const AppList* list, int16_t index)
{
    if (!ValidIndex(list, index))
        return 0;
    const AppListEntry& entry = list->entries[index];
    int16_t record = ShownRecord(entry);
    if (record >= 0)
        return (int16_t)(-1 - record);
    return GetWord(entry.slot + (entry.defers ? APP_SLOT_ALT_ICON_REF : APP_SLOT_ICON_REF));
}

const Bitmap* AppListIcon(const AppList* list, int16_t index)
{
    if (!ValidIndex(list, index))
        return nullptr;
    int16_t record = ShownRecord(list->entries[index]);
    if (record >= 0) {
        // A record as found may be no icon at all; it is shown as none, never drawn.
        const Bitmap* icon = (const Bitmap*)list->records[record].bytes;
        return IsIconBitmap(icon) ? icon : nullptr;
    }
    int16_t number = AppListIconNumber(list, index);
    if (number < 0)
        return nullptr; // a reference to a record the file does not have
    const Bitmap* icon = BuiltinIcon(number, DetectModel());
    return icon && IsIconBitmap(icon) ? icon : nullptr;
}

int16_t AppListSetBuiltinIcon(AppList* list, int16_t index, int16_t number)
{
    if (!ValidIndex(list, index) || number < 0 || number > 20)
        return APPLIST_NO_ENTRY;
    SetIconReference(&list->entries[index], number, -1);
    return APPLIST_DONE;
}

int16_t AppListShareIcon(AppList* list, int16_t index, int16_t from)
{
    if (!ValidIndex(list, index) || !ValidIndex(list, from))
        return APPLIST_NO_ENTRY;
    if (index == from)
        return APPLIST_DONE;
    const AppListEntry& source = list->entries[from];
    AppListEntry& entry = list->entries[index];
    memcpy(entry.slot + APP_SLOT_ICON_REF, source.slot + APP_SLOT_ICON_REF, 2);
    memcpy(entry.slot + APP_SLOT_ALT_ICON_REF, source.slot + APP_SLOT_ALT_ICON_REF, 2);
    entry.record = source.record;
    entry.altRecord = source.altRecord;
    entry.defers = source.defers;
    return APPLIST_DONE;
}

int16_t AppListSetIconBytes(AppList* list, int16_t index, const Bitmap* icon)
{
    if (!ValidIndex(list, index) || !IsIconBitmap(icon))
        return APPLIST_NO_ENTRY;
    int16_t record = -1;
    for (int16_t j = 0; j < list->recordCount && record < 0; j++)
        if (memcmp(list->records[j].bytes, icon, ICON_SIZE) == 0)
            record = j;
    if (record < 0 && list->recordCount == APPLIST_RECORD_ROOM)
        Compact(list);
    uint8_t kept[APPLIST_RECORD_ROOM];
    int16_t used = KeptRecords(list, kept, index, record);
    if (record < 0)
        used = (int16_t)(used + 1);
    if (used > APPLIST_MAX_RECORDS || (record < 0 && list->recordCount == APPLIST_RECORD_ROOM))
        return APPLIST_FULL_RECORDS;
    if (record < 0) {
        record = list->recordCount;
        memcpy(list->records[record].bytes, icon, ICON_SIZE);
        list->records[record].orphan = 0;
        list->recordCount = (int16_t)(record + 1);
    }
    SetIconReference(&list->entries[index], (int16_t)(-1 - record), record);
    return APPLIST_DONE;
}

int16_t AppListAdd(AppList* list, int16_t after, const char* name)
{
    if (!list || after < -1 || after >= list->count)
        return APPLIST_NO_ENTRY;
    if (list->count == APP_SLOT_COUNT)
        return APPLIST_FULL_SLOTS;
    int16_t at = (int16_t)(after + 1);
    for (int16_t i = list->count; i > at; i--)
        list->entries[i] = list->entries[i - 1];
    AppListEntry& entry = list->entries[at];
    memset(&entry, 0, sizeof entry);
    SetIconReference(&entry, NEW_ICON, -1);
    SetField(entry.slot + APP_SLOT_NAME, APP_NAME_FIELD, name ? name : "");
    list->count = (int16_t)(list->count + 1);
    list->countChanged = 1;
    return APPLIST_DONE;
}

int16_t AppListRemove(AppList* list, int16_t index)
{
    if (!ValidIndex(list, index))
        return APPLIST_NO_ENTRY;
    for (int16_t i = index; i + 1 < list->count; i++)
        list->entries[i] = list->entries[i + 1];
    list->count = (int16_t)(list->count - 1);
    list->countChanged = 1;
    return APPLIST_DONE;
}

int16_t AppListMove(AppList* list, int16_t index, int16_t delta)
{
    int16_t other = (int16_t)(index + delta);
    if (!ValidIndex(list, index) || !ValidIndex(list, other) || (delta != 1 && delta != -1))
        return APPLIST_NO_ENTRY;
    AppListEntry held = list->entries[index];
    list->entries[index] = list->entries[other];
    list->entries[other] = held;
    return APPLIST_DONE;
}

char AppListLetter(const AppList* list, int16_t index)
{
    char name[APP_NAME_SIZE];
    if (!AppListTexts(list, index, name, nullptr, nullptr))
        return 0;
    const char* amp = strchr(name, '&');
    if (!amp || !amp[1])
        return 0;
    char letter = amp[1];
    if (letter >= 'a' && letter <= 'z')
        letter = (char)(letter - 'a' + 'A');
    return letter;
}

int AppListLetterShared(const AppList* list, int16_t index)
{
    char letter = AppListLetter(list, index);
    if (!letter)
        return 0;
    for (int16_t i = 0; i < list->count; i++)
        if (i != index && AppListLetter(list, i) == letter)
            return 1;
    return 0;
}

int16_t AppListRecordsUsed(const AppList* list)
{
    uint8_t kept[APPLIST_RECORD_ROOM];
    return list ? KeptRecords(list, kept, -1, -1) : 0;
}

void AppListBuild(AppList* list)
{
    uint8_t kept[APPLIST_RECORD_ROOM];
    int16_t renumbered[APPLIST_RECORD_ROOM];
    int16_t records = KeptNumbers(list, kept, renumbered);
    const uint8_t* file = list->file->bytes;
    uint8_t* out = list->out;
    memcpy(out, file, APP_SLOTS_OFFSET);
    if (list->countChanged)
        PutWord(out + APP_COUNT_OFFSET, list->count);
    int16_t deferring = DeferringReference(records);
    for (int16_t i = 0; i < APP_SLOT_COUNT; i++) {
        uint8_t* slot = out + APP_SLOTS_OFFSET + APP_SLOT_SIZE * i;
        if (i >= list->count) {
            // A slot that held an entry is emptied, as the application manager leaves one;
            // a slot past the file's entries keeps whatever it held.
            if (i < list->fileCount)
                memset(slot, 0, APP_SLOT_SIZE);
            else
                memcpy(slot, file + APP_SLOTS_OFFSET + APP_SLOT_SIZE * i, APP_SLOT_SIZE);
            continue;
        }
        const AppListEntry& entry = list->entries[i];
        memcpy(slot, entry.slot, APP_SLOT_SIZE);
        if (entry.record >= 0)
            PutWord(slot + APP_SLOT_ICON_REF, (int16_t)(-1 - renumbered[entry.record]));
        if (entry.altRecord >= 0)
            PutWord(slot + APP_SLOT_ALT_ICON_REF, (int16_t)(-1 - renumbered[entry.altRecord]));
        // The reference that defers to the alternate one follows the record count: an entry
        // keeps the icon it had when the count changes.
        int16_t reference = GetWord(slot + APP_SLOT_ICON_REF);
        if (entry.defers && reference != deferring)
            PutWord(slot + APP_SLOT_ICON_REF, deferring);
        else if (!entry.defers && reference == deferring &&
                 GetWord(slot + APP_SLOT_ALT_ICON_REF) != reference)
            PutWord(slot + APP_SLOT_ALT_ICON_REF, reference);
    }
    uint8_t* record = out + APP_ICONS_OFFSET;
    for (int16_t j = 0; j < list->recordCount; j++)
        if (kept[j]) {
            memcpy(record, list->records[j].bytes, ICON_SIZE);
            record += ICON_SIZE;
        }
    list->outLength = (uint16_t)(APP_ICONS_OFFSET + ICON_SIZE * records);
}

int AppListChanged(AppList* list)
{
    if (!list)
        return 0;
    AppListBuild(list);
    return !OutIsFile(list);
}

int16_t AppListSave(AppList* list, const char* path)
{
    if (!list || !path)
        return BITMAP_SAVE_REFUSED;
    AppListBuild(list);
    int madeNow = 0;
    // A save that changes nothing needs no way back.
    if (!list->backupMade && !OutIsFile(list)) {
        if (!FreeBackupName(path, list->backup, sizeof list->backup) ||
            SafeSaveStep(list->file->bytes, list->file->length, list->backup) != BITMAP_SAVED) {
            list->backup[0] = 0;
            return APPLIST_SAVE_BACKUP;
        }
        madeNow = 1;
    }
    int16_t step = SafeSaveStep(list->out, list->outLength, path);
    if (step != BITMAP_SAVED) {
        // The backup of a save that did not happen is this run's own: it goes, so that a
        // refused save leaves the folder as it was.
        if (madeNow) {
            DosRemove(list->backup);
            list->backup[0] = 0;
        }
        return step;
    }
    list->backupMade = (int16_t)(list->backupMade || madeNow);
    memcpy(list->file->bytes, list->out, list->outLength);
    list->file->length = list->outLength;
    list->file->iconCount = (int16_t)((list->outLength - APP_ICONS_OFFSET) / ICON_SIZE);
    Adopt(list);
    return BITMAP_SAVED;
}

} // namespace vor
