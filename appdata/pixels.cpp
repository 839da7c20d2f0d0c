// The pixels of a Bitmap: bit 7 - x % 8 of byte x / 8 of row y, as the rows are packed; the
// line by Bresenham's integer steps.
#include "appdata/pixels.h"

namespace vor
{

int16_t BitmapRowBytes(const Bitmap* bitmap)
{
    return (int16_t)((int16_t)(BitmapWidth(bitmap) + 7) / 8);
}

int BitmapHasPixel(const Bitmap* bitmap, int16_t x, int16_t y)
{
    return bitmap && x >= 0 && y >= 0 && x < BitmapWidth(bitmap) && y < BitmapHeight(bitmap);
}

int BitmapPixel(const Bitmap* bitmap, int16_t x, int16_t y)
{
    if (!BitmapHasPixel(bitmap, x, y))
        return 0;
    const uint8_t* row = BitmapRows(bitmap) + (long)y * BitmapRowBytes(bitmap);
    return (row[x / 8] >> (7 - x % 8)) & 1;
}

void BitmapSetPixel(Bitmap* bitmap, int16_t x, int16_t y, int on)
{
    if (!BitmapHasPixel(bitmap, x, y))
        return;
    uint8_t* row = bitmap->header + BITMAP_HEADER_SIZE + (long)y * BitmapRowBytes(bitmap);
    uint8_t bit = (uint8_t)(0x80 >> (x % 8));
    if (on)
        row[x / 8] = (uint8_t)(row[x / 8] | bit);
    else
        row[x / 8] = (uint8_t)(row[x / 8] & ~bit);
}

// Wide arithmetic throughout: a side of a large bitmap doubled passes 16 bits.
void BitmapDrawLine(Bitmap* bitmap, BitmapPoint from, BitmapPoint to, int on)
{
    long dx = (long)to.x - from.x, dy = (long)to.y - from.y;
    long stepX = dx < 0 ? -1 : 1, stepY = dy < 0 ? -1 : 1;
    dx = dx < 0 ? -dx : dx;
    dy = dy < 0 ? dy : -dy; // negative: the error falls as y steps
    long error = dx + dy;
    long x = from.x, y = from.y;
    for (;;) {
        BitmapSetPixel(bitmap, (int16_t)x, (int16_t)y, on);
        if (x == to.x && y == to.y)
            return;
        long twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

} // namespace vor
