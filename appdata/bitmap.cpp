// Bitmaps in memory and in files: the header helpers, the icon test, and loading and
// saving a whole bitmap file. Saving goes through a new temporary file beside the target so
// that a failed save never leaves a half-written or emptied icon file behind.
#include <string.h>

#include "appdata/bitmap.h"
#include "seam/dos.h"
#include "platform/mem.h"
#include "platform/words.h"

namespace vor
{

namespace
{

enum { TEMP_PATH_ROOM = 260 };

// The bytes a header claims, in wide arithmetic so that a huge or negative header cannot
// wrap around to a small number; negative width or height gives -1.
long ClaimedSize(const uint8_t* header)
{
    long width = GetWord(header + 4);
    long height = GetWord(header + 6);
    if (width < 0 || height < 0)
        return -1;
    return BitmapBytes(width, height);
}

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

int16_t BitmapWidth(const Bitmap* bitmap)
{
    return GetWord(bitmap->header + 4);
}
int16_t BitmapHeight(const Bitmap* bitmap)
{
    return GetWord(bitmap->header + 6);
}

uint16_t BitmapSize(const Bitmap* bitmap)
{
    int16_t rowBytes = (int16_t)((int16_t)(BitmapWidth(bitmap) + 7) / 8);
    return (uint16_t)(rowBytes * BitmapHeight(bitmap) + BITMAP_HEADER_SIZE);
}

const uint8_t* BitmapRows(const Bitmap* bitmap)
{
    return bitmap->header + BITMAP_HEADER_SIZE;
}

int IsIconBitmap(const Bitmap* bitmap)
{
    if (!bitmap)
        return 0;
    const uint8_t* h = bitmap->header;
    return GetWord(h) == 1 && GetWord(h + 2) == 1 && GetWord(h + 4) == ICON_WIDTH &&
           GetWord(h + 6) == ICON_HEIGHT;
}

Bitmap* BitmapLoad(const char* path)
{
    DosFile* file = DosOpen(path, "rb");
    if (!file)
        return nullptr;
    long end = -1;
    if (DosSeek(file, 0, DOS_SEEK_END) == 0)
        end = DosTell(file);
    // A bitmap never exceeds 65,535 bytes, so a longer file is none (its low 16 bits would
    // load a piece of it as if it were whole); anything under a header is no bitmap either,
    // and an empty file would otherwise ask the heap for 0 bytes.
    uint16_t length = (uint16_t)end;
    if (end < 0 || end > BITMAP_MAX_SIZE || length < BITMAP_HEADER_SIZE ||
        DosSeek(file, 0, DOS_SEEK_SET) != 0) {
        DosClose(file);
        return nullptr;
    }
    uint8_t* block = (uint8_t*)MemAlloc(length);
    if (!block) {
        DosClose(file);
        return nullptr;
    }
    size_t items = DosRead(block, length, 1, file);
    DosClose(file);
    // Refuse what the header says is more than was loaded: nothing may later draw or save
    // past the block.
    long claimed = ClaimedSize(block);
    if (items != 1 || claimed < 0 || claimed > (long)length) {
        MemFree(block);
        return nullptr;
    }
    return (Bitmap*)block;
}

int BitmapSave(const Bitmap* bitmap, const char* path)
{
    return BitmapSaveStep(bitmap, path) == BITMAP_SAVED;
}

int16_t BitmapSaveStep(const Bitmap* bitmap, const char* path)
{
    if (!bitmap || !path)
        return BITMAP_SAVE_REFUSED;
    long size = ClaimedSize(bitmap->header);
    if (size < 0 || size > BITMAP_MAX_SIZE)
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
    int ok = DosWrite(bitmap, (size_t)size, 1, file) == 1;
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
