// Reading the edited icon file, and choosing a new file's name.
#include "editor/iconfile.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include "seam/dos.h"

namespace editor
{

using namespace vor;

namespace
{

// Opens path to read; null with *missing set when no entry has the name, null with it clear
// when something is there that cannot be opened (a read error, no descriptor left, a link
// out of the drive, a folder).
DosFile* OpenExisting(const char* path, int* missing)
{
    errno = 0;
    DosFile* file = DosOpen(path, "rb");
    *missing = !file && errno == ENOENT;
    return file;
}

} // namespace

int16_t IconFileRead(const char* path, Bitmap* icon)
{
    int missing = 0;
    DosFile* file = OpenExisting(path, &missing);
    if (!file)
        return missing ? ICONFILE_MISSING : ICONFILE_UNREADABLE;
    uint8_t bytes[ICON_SIZE + 1];
    // One byte more than an icon: a longer file shows as such without reading all of it.
    errno = 0;
    size_t length = DosRead(bytes, 1, sizeof bytes, file);
    int readFailed = length < sizeof bytes && errno != 0;
    DosClose(file);
    if (readFailed)
        return ICONFILE_UNREADABLE;
    if (length != ICON_SIZE || !IsIconBitmap((const Bitmap*)bytes))
        return ICONFILE_NOT_ICON;
    memcpy(icon, bytes, ICON_SIZE);
    return ICONFILE_READ;
}

void IconBlank(Bitmap* icon)
{
    memset(icon, 0, ICON_SIZE);
    BitmapSetHeader(icon, ICON_WIDTH, ICON_HEIGHT);
}

int IconFileFreeName(char* path, size_t room)
{
    for (int16_t n = 1; n <= 99; n++) {
        if (snprintf(path, room, "C:\\_DAT\\ICON%02d.ICN", n) >= (int)room)
            return 0;
        int missing = 0;
        DosFile* file = OpenExisting(path, &missing);
        if (missing)
            return 1;
        if (file)
            DosClose(file);
    }
    return 0;
}

} // namespace editor
