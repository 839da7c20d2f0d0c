// The application manager's data file in memory: entry slots with names and icon
// references, the file's icon records, and the resolution of an application's icon to
// a record of the file or one of the 21 built-in icons.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "appdata/bitmap.h"

namespace vor
{

/// The layout of APPMGR.DAT, in bytes, and the buffers AppEntryInfo fills.
enum {
    APP_SLOT_COUNT = 38,     ///< entry slots in the file, used or not
    APP_SLOT_SIZE = 115,     ///< bytes of one slot
    APP_SLOTS_OFFSET = 4,    ///< file offset of slot 0 (after two words)
    APP_ICONS_OFFSET = 4374, ///< file offset of icon record 0: 4 + 38 * 115
    APP_TABLE_ROOM = 8776,   ///< the most bytes read from the file
    APP_NAME_SIZE = 16,      ///< name buffer: 15 characters and the terminator
    APP_TEXT25_SIZE = 65,    ///< buffer of the slot's text at offset 25: 64 and the terminator
    APP_TEXT89_SIZE = 27,    ///< buffer of the slot's text at offset 89: 26 and the terminator
};

/// Where the file counts its used slots, and where a slot's fields lie from the slot's start.
enum {
    APP_COUNT_OFFSET = 2,                   ///< file offset of the word that counts the used slots
    APP_SLOT_ICON_REF = 0,                  ///< the word that refers to the application's icon
    APP_SLOT_ALT_ICON_REF = 8,              ///< the alternate reference to it
    APP_SLOT_NAME = 10,                     ///< the name, APP_NAME_SIZE - 1 bytes
    APP_SLOT_TEXT25 = 25,                   ///< the program's path, APP_TEXT25_SIZE - 1 bytes
    APP_SLOT_TEXT89 = 89,                   ///< the arguments, APP_TEXT89_SIZE - 1 bytes
    APP_NAME_FIELD = APP_NAME_SIZE - 1,     ///< bytes of the name's field
    APP_TEXT25_FIELD = APP_TEXT25_SIZE - 1, ///< bytes of the path's field
    APP_TEXT89_FIELD = APP_TEXT89_SIZE - 1, ///< bytes of the arguments' field
};

/// Copies the text of a slot's field of size bytes (APP_NAME_FIELD, APP_TEXT25_FIELD or
/// APP_TEXT89_FIELD) into out, which needs size + 1 bytes: the text ends at its first zero
/// byte or the field's end, and out is always terminated.
void AppFieldText(const uint8_t* field, size_t size, char* out);

/// @brief The application manager's data file in memory, from AppTableLoad.
///
/// One MemAlloc block, the loader's caller's until MemFree. The icon Bitmaps that AppIcon
/// answers lie inside it and go with it.
struct AppTable {
    int16_t iconCount;             ///< icon records at the file's end, from its length
    uint16_t length;               ///< bytes read from the file
    uint8_t bytes[APP_TABLE_ROOM]; ///< the file as read, addressed by file offset
};

/// One application's slot, addressed inside the table's bytes.
struct AppEntry {
    const uint8_t* slot; ///< the slot's APP_SLOT_SIZE bytes inside AppTable::bytes
};

/// Where AppIcon finds built-in icon number (0..20) for model (HandheldModel's values);
/// null when there is none. BuiltinIcon is the toolkit's.
typedef const Bitmap* (*BuiltinIconSource)(int16_t number, int16_t model);

/// Loads the application manager's file at the DOS path (null: C:\_DAT\APPMGR.DAT).
/// Null when it cannot be opened, when the memory calls give up, or when its length is
/// not 4374 + 200 k bytes for some k (a file the application manager never writes).
AppTable* AppTableLoad(const char* path);
/// The entry count stored in the file: how many slots the list uses. Not checked against
/// the 38 slots: AppEntryInfo refuses the slots that do not exist. 0 for a null table.
int16_t AppCount(const AppTable* table);
/// Copies what slot index holds into the buffers given; a null pointer skips its field.
/// name needs APP_NAME_SIZE bytes, text25 APP_TEXT25_SIZE, text89 APP_TEXT89_SIZE; the
/// texts end at their first zero byte or the field's end and are always terminated.
/// word6 and word2 receive the slot's words at offsets 6 and 2, uninterpreted. iconNumber
/// receives the application's icon number for AppIcon: n >= 0 names the file's icon
/// record n, n < 0 the built-in icon -1 - n.
/// @return 1; 0 with nothing stored when index is outside 0..AppCount - 1 or the slot
/// lies beyond the bytes read
int AppEntryInfo(const AppTable* table, int16_t index, char* name, char* text25, char* text89,
                 int16_t* word6, int16_t* word2, int16_t* iconNumber);
/// The icon of iconNumber (see AppEntryInfo): the file's record inside the table, or the
/// built-in icon that source gives for the model DetectModel finds. Null when the table is
/// null, the record does not exist, source is null for a built-in number, or what was
/// found is not a 44 x 32 icon Bitmap. The Bitmap is never the caller's to release.
const Bitmap* AppIcon(const AppTable* table, int16_t iconNumber, BuiltinIconSource source);
/// The toolkit's BuiltinIconSource: built-in icon number 0..20, drawn as model shows it
/// (model 100 remaps some numbers, Model100IconRemap); null for any other number.
const Bitmap* BuiltinIcon(int16_t number, int16_t model);

} // namespace vor
