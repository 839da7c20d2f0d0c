// The icon file the editor works on: read only when it is exactly one icon, and a name of
// its own for a new icon when the user named none.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "appdata/bitmap.h"

namespace editor
{

enum : int16_t {
    ICONFILE_READ = 0,       // the file's 200 bytes are in the icon
    ICONFILE_MISSING = 1,    // no file to open: a new icon
    ICONFILE_NOT_ICON = 2,   // a file that is not one icon (another length or header); untouched
    ICONFILE_UNREADABLE = 3, // something has the name but cannot be opened or read; untouched
};

// Reads path into icon (ICON_SIZE bytes); the icon is left as it was unless the answer is
// ICONFILE_READ. Only an open that fails with ENOENT (no entry has the name) is
// ICONFILE_MISSING: any other failure, or none said, is ICONFILE_UNREADABLE, so that a file
// that is there is never taken for a new one and replaced.
int16_t IconFileRead(const char* path, vor::Bitmap* icon);
// A blank icon: the icon header, every pixel and padding bit clear.
void IconBlank(vor::Bitmap* icon);
// The first of C:\_DAT\ICON01.ICN .. ICON99.ICN that nothing has (its open fails with ENOENT),
// into path (room bytes); 0 when all are taken.
int IconFileFreeName(char* path, size_t room);

} // namespace editor
