// The application manager's list as a program edits it: the entries in slot order with their
// slot bytes, the icon records they refer to (shared records stay one), and the file's bytes
// made again from them, changing only what was edited, then saved safely beside a backup.
#pragma once
#include <stdint.h>
#include "appdata/apptable.h"
#include "appdata/bitmap.h"

namespace vor
{

/// Limits of the edited list.
enum {
    APPLIST_MAX_RECORDS = 22, ///< icon records a file holds at most (its longest length)
    APPLIST_RECORD_ROOM = 24, ///< records the pool holds: the file's, and new ones not yet saved
    APPLIST_PATH_ROOM = 128,  ///< a DOS path and its terminator
};

/// @brief One application of the list: its slot's bytes as they will be written.
struct AppListEntry {
    uint8_t slot[APP_SLOT_SIZE]; ///< the slot's bytes; icon words rewritten only on a save
    int16_t record;              ///< the pool's record its icon reference names, or -1
    int16_t altRecord;           ///< the pool's record its alternate reference names, or -1
    int16_t defers;              ///< 1 when its icon comes from the alternate reference
};

/// @brief An icon record of the pool.
struct AppListRecord {
    uint8_t bytes[ICON_SIZE]; ///< the record's 200 bytes, an icon Bitmap
    int16_t orphan;           ///< 1 when no entry referred to it in the file: kept as it was
};

/// @brief The list being edited, with the file as last read or saved. One MemAlloc block
/// (AppListOpen's caller's, released with AppListClose).
struct AppList {
    AppTable* file;                             ///< the file as last read or saved (its own block)
    int16_t count;                              ///< entries in the list, 0..APP_SLOT_COUNT
    int16_t fileCount;                          ///< entries of the file as last read or saved
    int16_t countChanged;                       ///< 1 when entries were added or removed since then
    int16_t recordCount;                        ///< records in the pool
    int16_t backupMade;                         ///< 1 once this run kept the old file beside it
    AppListEntry entries[APP_SLOT_COUNT];       ///< the list, count of them in use
    AppListRecord records[APPLIST_RECORD_ROOM]; ///< the pool, recordCount of them in use
    uint16_t outLength;                         ///< bytes of out after AppListBuild
    uint8_t out[APP_TABLE_ROOM];                ///< the file's bytes as the list makes them
    char backup[APPLIST_PATH_ROOM];             ///< the backup's DOS path once made
};

/// What the edits answer.
enum : int16_t {
    APPLIST_DONE = 0,         ///< changed as asked
    APPLIST_FULL_SLOTS = 1,   ///< the list holds APP_SLOT_COUNT entries already
    APPLIST_FULL_RECORDS = 2, ///< the icon would be a 23rd record
    APPLIST_NO_ENTRY = 3,     ///< no such entry, or no such icon
};
/// The steps of AppListSave beyond the BITMAP_SAVE_... of the file's own save.
enum : int16_t {
    APPLIST_SAVE_BACKUP = 10, ///< the old file could not be kept beside it: nothing written
};

/// Opens the APPMGR.DAT at the DOS path for editing. Null when it cannot be read, when the
/// memory calls give up, or when its length is not one the application manager writes
/// (4374 + 200 k bytes, k from 0 to 22).
AppList* AppListOpen(const char* path);
/// Releases the list and its file; null is let be.
void AppListClose(AppList* list);

/// The entry's name, program path (slot offset 25) and arguments (offset 89) into buffers of
/// APP_NAME_SIZE, APP_TEXT25_SIZE and APP_TEXT89_SIZE bytes (null skips one); 0 when index is
/// no entry.
int AppListTexts(const AppList* list, int16_t index, char* name, char* program, char* arguments);
/// Replaces the entry's texts (null keeps one). A field is written only when its text differs
/// from the one it holds: the text, then zeros to the field's end; longer texts are cut.
int16_t AppListSetTexts(AppList* list, int16_t index, const char* name, const char* program,
                        const char* arguments);
/// The entry's icon as AppIcon finds it (built-in icons as the model shows them); null when
/// its reference names none or what it names is no 44 x 32 icon.
const Bitmap* AppListIcon(const AppList* list, int16_t index);
/// The built-in icon number the entry shows (0..20 and beyond), or -1 - r for pool record r.
int16_t AppListIconNumber(const AppList* list, int16_t index);
/// The entry's icon becomes built-in icon number (0..20).
int16_t AppListSetBuiltinIcon(AppList* list, int16_t index, int16_t number);
/// The entry's icon becomes that of entry from, sharing its record.
int16_t AppListShareIcon(AppList* list, int16_t index, int16_t from);
/// The entry's icon becomes the icon given (a record of its own, or one of the same bytes).
/// APPLIST_FULL_RECORDS when that would make a 23rd record, the entry as it was.
int16_t AppListSetIconBytes(AppList* list, int16_t index, const Bitmap* icon);

/// A new entry after index (-1: first) with name and built-in icon 0; it is then index + 1.
int16_t AppListAdd(AppList* list, int16_t after, const char* name);
/// Removes the entry; the ones after it move up.
int16_t AppListRemove(AppList* list, int16_t index);
/// Swaps the entry with its neighbour before (delta -1) or after (delta 1).
int16_t AppListMove(AppList* list, int16_t index, int16_t delta);

/// The launch letter: the character after the name's '&' in upper case, 0 when none.
char AppListLetter(const AppList* list, int16_t index);
/// 1 when another entry has the same launch letter.
int AppListLetterShared(const AppList* list, int16_t index);
/// The icon records the file would hold if it were saved now.
int16_t AppListRecordsUsed(const AppList* list);

/// Makes the file's bytes from the list into out and outLength: the file as it was where
/// nothing changed, records nobody refers to any more left out and the references after them
/// renumbered.
void AppListBuild(AppList* list);
/// 1 when the list would make other bytes than the file as last read or saved.
int AppListChanged(AppList* list);
/// Saves the list over path: before the first save of the list that changes the file, the file
/// as it was read is
/// kept beside it under a name nothing has (NAME.BAK, else NAME.B01 to NAME.B99; the path in
/// backup); then the safe save. BITMAP_SAVED, a BITMAP_SAVE_... step or APPLIST_SAVE_BACKUP;
/// on any failure the file is as it was.
int16_t AppListSave(AppList* list, const char* path);

} // namespace vor
