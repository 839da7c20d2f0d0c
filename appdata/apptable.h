// The application manager's data file in memory: entry slots with names and icon
// references, the file's icon records, and the resolution of an application's icon to
// a record of the file or one of the 21 built-in icons.
#pragma once
#include <stdint.h>
#include "appdata/bitmap.h"

namespace vor
{

enum {
    APP_SLOT_COUNT = 38,
    APP_SLOT_SIZE = 115,
    APP_SLOTS_OFFSET = 4,
    APP_ICONS_OFFSET = 4374, // 4 + 38 * 115
    APP_TABLE_ROOM = 8776,   // the most bytes read from the file
    APP_NAME_SIZE = 16,      // name buffer: 15 characters and the terminator
    APP_TEXT25_SIZE = 65,
    APP_TEXT89_SIZE = 27,
};

struct AppTable {
    int16_t iconCount;             // icon records k, computed at load (negative for short files)
    uint16_t length;               // bytes read from the file
    uint8_t bytes[APP_TABLE_ROOM]; // the file as read, addressed by file offset
};

// One application's slot, addressed inside the table's bytes.
struct AppEntry {
    const uint8_t* slot; // APP_SLOT_SIZE bytes
};

typedef const Bitmap* (*BuiltinIconSource)(int16_t number, int16_t model);

AppTable* AppTableLoad(const char* path); // null path: "C:\_DAT\APPMGR.DAT"
int16_t AppCount(const AppTable* table);
int AppEntryInfo(const AppTable* table, int16_t index, char* name, char* text25, char* text89,
                 int16_t* word6, int16_t* word2, int16_t* iconNumber);
const Bitmap* AppIcon(const AppTable* table, int16_t iconNumber, BuiltinIconSource source);
const Bitmap* BuiltinIcon(int16_t number, int16_t model);

} // namespace vor
