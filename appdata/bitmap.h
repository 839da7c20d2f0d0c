// The packed one-bit image shared by memory, files and the graphics service's image calls:
// four little-endian words (two header words, width, height), then the rows, top first,
// (width + 7) / 8 bytes each, most significant bit leftmost. An icon is 44 x 32, 200 bytes.
#pragma once
#include <stdint.h>

namespace vor
{

// The header of a bitmap; its rows follow it in the same block.
struct Bitmap {
    uint8_t header[8];
};

enum { BITMAP_HEADER_SIZE = 8, ICON_WIDTH = 44, ICON_HEIGHT = 32, ICON_SIZE = 200 };

// What a Bitmap can describe: a side must fit the header's signed word, the whole block
// must fit 16 bits.
enum { BITMAP_MAX_SIDE = 0x7FFF, BITMAP_MAX_SIZE = 0xFFFF };

// The bytes of a width x height Bitmap, header included, in wide arithmetic so that a size
// beyond 16 bits shows as such instead of wrapping to a small number.
inline long BitmapBytes(long width, long height)
{
    return (width + 7) / 8 * height + BITMAP_HEADER_SIZE;
}

int16_t BitmapWidth(const Bitmap* bitmap);
int16_t BitmapHeight(const Bitmap* bitmap);
uint16_t BitmapSize(const Bitmap* bitmap); // (width + 7) / 8 * height + 8, in 16-bit arithmetic
const uint8_t* BitmapRows(const Bitmap* bitmap);

Bitmap* BitmapLoad(const char* path); // null when missing, short or out of memory
int BitmapSave(const Bitmap* bitmap,
               const char* path); // 1 when written whole, else 0 and nothing changed

// The same save, answering which step failed, for a program that tells its user why.
enum : int16_t {
    BITMAP_SAVED = 0,
    BITMAP_SAVE_REFUSED = 1, // no bitmap, a header no file can hold, or a path naming a folder
    BITMAP_SAVE_NO_FILE = 2, // no new file could be made in the target's folder
    BITMAP_SAVE_WRITE = 3,   // the new file could not be written whole (a full disk)
    BITMAP_SAVE_REPLACE = 4, // the new file could not take the target's place (read-only)
};
int16_t BitmapSaveStep(const Bitmap* bitmap, const char* path);
int IsIconBitmap(const Bitmap* bitmap);

Bitmap* GfxGetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Bitmap* buffer);
void GfxPutImage(int16_t x, int16_t y, uint16_t rule, const Bitmap* bitmap);

} // namespace vor
