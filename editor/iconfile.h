// The icon file the editor works on: read only when it is exactly one icon, and a name of
// its own for a new icon when the user named none.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "appdata/bitmap.h"

namespace vor
{

enum : int16_t {
    ICONFILE_READ = 0,     // the file's 200 bytes are in the icon
    ICONFILE_MISSING = 1,  // no file to open: a new icon
    ICONFILE_NOT_ICON = 2, // a file that is not one icon (another length or header); untouched
};

// Reads path into icon (ICON_SIZE bytes); the icon is left as it was unless the answer is
// ICONFILE_READ.
int16_t IconFileRead(const char* path, Bitmap* icon);
// A blank icon: the icon header, every pixel and padding bit clear.
void IconBlank(Bitmap* icon);
// The first of C:\_DAT\ICON01.ICN .. ICON99.ICN that names no file, into path (room bytes);
// 0 when all are taken.
int IconFileFreeName(char* path, size_t room);

} // namespace vor
