// Bitmaps in memory and in files: the header helpers, the icon test, and loading and
// saving a whole bitmap file (safely, through appdata/safe_save.h), and a failed save's
// reason in words.
#include <string.h>

#include "appdata/bitmap.h"
#include "appdata/safe_save.h"
#include "seam/dos.h"
#include "platform/mem.h"
#include "platform/words.h"

namespace vor
{

namespace
{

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

} // namespace

void BitmapSetHeader(Bitmap* bitmap, int16_t width, int16_t height)
{
    PutWord(bitmap->header, 1);
    PutWord(bitmap->header + 2, 1);
    PutWord(bitmap->header + 4, width);
    PutWord(bitmap->header + 6, height);
}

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
    return SafeSaveStep(bitmap, (size_t)size, path);
}

const char* BitmapSaveFailureText(int16_t step)
{
    switch (step) {
    case BITMAP_SAVE_NO_FILE:
        return "no new file can be made in its folder";
    case BITMAP_SAVE_WRITE:
        return "the disk is full or failed while writing";
    case BITMAP_SAVE_REPLACE:
        return "the old file cannot be replaced (read-only?)";
    default:
        return "the path names no file";
    }
}

} // namespace vor
