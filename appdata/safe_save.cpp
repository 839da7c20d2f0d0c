// The safe save of a whole file: a temporary beside the target, written, flushed and renamed
// over it. A failed save never leaves a half-written or emptied file behind.
#include "appdata/safe_save.h"

#include <string.h>

#include "appdata/bitmap.h"
#include "seam/dos.h"

namespace vor
{

namespace
{

enum { TEMP_PATH_ROOM = 260 };

// The folder part of a file path (up to and with its last separator) into folder; 0 when
// the path names a folder, not a file, or its folder does not fit.
int FolderOf(const char* path, char* folder)
{
    size_t length = strlen(path);
    size_t nameStart = 0;
    for (size_t i = 0; i < length; i++)
        if (path[i] == '\\' || path[i] == '/' || path[i] == ':')
            nameStart = i + 1;
    if (nameStart == length || nameStart >= TEMP_PATH_ROOM)
        return 0;
    memcpy(folder, path, nameStart);
    folder[nameStart] = 0;
    return 1;
}

// Whether path opens as a file for reading. DOS opens no folder or device so, which tells a
// rename refused because the target is a folder from one refused because it is read-only.
int TargetIsAFile(const char* path)
{
    DosFile* file = DosOpen(path, "rb");
    if (!file)
        return 0;
    DosClose(file);
    return 1;
}

} // namespace

int16_t SafeSaveStep(const void* bytes, size_t size, const char* path)
{
    if (!bytes || !path)
        return BITMAP_SAVE_REFUSED;
    // The temporary is a new file of its own in the target's folder, so the save never
    // writes into an existing entry (a user's file, a link, another run's temporary) and
    // never removes anything it did not make.
    char folder[TEMP_PATH_ROOM];
    char temp[TEMP_PATH_ROOM];
    if (!FolderOf(path, folder))
        return BITMAP_SAVE_REFUSED;
    DosFile* file = DosCreateTemp(folder, temp, sizeof temp);
    if (!file)
        return BITMAP_SAVE_NO_FILE;
    int ok = size == 0 || DosWrite(bytes, size, 1, file) == 1;
    ok = DosFlush(file) == 0 && ok; // on the disk before it takes the target's place
    ok = DosClose(file) == 0 && ok;
    // Only a complete temporary file takes the target's place; the rename replaces it.
    int16_t step = BITMAP_SAVE_WRITE;
    if (ok) {
        if (DosRename(temp, path) == 0)
            return BITMAP_SAVED;
        step = TargetIsAFile(path) ? BITMAP_SAVE_REPLACE : BITMAP_SAVE_REFUSED;
    }
    DosRemove(temp);
    return step;
}

} // namespace vor
