// The whole-picture commands, pixel by pixel through the bitmap's own pixel calls.
#include "editor/transform.h"

#include "appdata/pixels.h"

namespace editor
{

using namespace vor;

namespace
{

void Swap(Bitmap* bitmap, int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    int a = BitmapPixel(bitmap, x1, y1);
    BitmapSetPixel(bitmap, x1, y1, BitmapPixel(bitmap, x2, y2));
    BitmapSetPixel(bitmap, x2, y2, a);
}

// Rotates one row (dy 0) or one column (dx 0) by one place, with wrap.
void RotateLine(Bitmap* bitmap, int16_t fixed, int16_t length, int16_t step, bool row)
{
    // A line of one pixel wraps onto itself, so there is nothing to move.
    if (length < 2)
        return;
    // The walk starts at the edge where a pixel leaves and goes against the movement, so each
    // source is read before it is overwritten. With length 4 and step 1, pixel 3 is carried, 2
    // goes to 3, 1 to 2, 0 to 1, and the carried one lands in 0.
    int16_t from = step > 0 ? (int16_t)(length - 1) : (int16_t)0;
    int16_t to = step > 0 ? (int16_t)0 : (int16_t)(length - 1);
    int carried = row ? BitmapPixel(bitmap, from, fixed) : BitmapPixel(bitmap, fixed, from);
    for (int16_t i = from; i != to; i = (int16_t)(i - step)) {
        int16_t source = (int16_t)(i - step);
        if (row)
            BitmapSetPixel(bitmap, i, fixed, BitmapPixel(bitmap, source, fixed));
        else
            BitmapSetPixel(bitmap, fixed, i, BitmapPixel(bitmap, fixed, source));
    }
    if (row)
        BitmapSetPixel(bitmap, to, fixed, carried);
    else
        BitmapSetPixel(bitmap, fixed, to, carried);
}

} // namespace

void PictureInvert(Bitmap* bitmap)
{
    for (int16_t y = 0; y < BitmapHeight(bitmap); y++)
        for (int16_t x = 0; x < BitmapWidth(bitmap); x++)
            BitmapSetPixel(bitmap, x, y, !BitmapPixel(bitmap, x, y));
}

void PictureClear(Bitmap* bitmap)
{
    for (int16_t y = 0; y < BitmapHeight(bitmap); y++)
        for (int16_t x = 0; x < BitmapWidth(bitmap); x++)
            BitmapSetPixel(bitmap, x, y, 0);
}

void PictureMirror(Bitmap* bitmap)
{
    // Stops at half the width, since going on would swap every pair back. With width 5, columns 0
    // and 4 and columns 1 and 3 change places, and column 2 stays.
    int16_t w = BitmapWidth(bitmap);
    for (int16_t y = 0; y < BitmapHeight(bitmap); y++)
        for (int16_t x = 0; x < w / 2; x++)
            Swap(bitmap, x, y, (int16_t)(w - 1 - x), y);
}

void PictureFlip(Bitmap* bitmap)
{
    // With an odd height the middle row stays where it is.
    int16_t h = BitmapHeight(bitmap);
    for (int16_t y = 0; y < h / 2; y++)
        for (int16_t x = 0; x < BitmapWidth(bitmap); x++)
            Swap(bitmap, x, y, x, (int16_t)(h - 1 - y));
}

void PictureShift(Bitmap* bitmap, int16_t dx, int16_t dy)
{
    // A zero must not reach RotateLine: its index would never advance and the loop would not end.
    // A diagonal shift turns the rows first, then the columns.
    if (dx)
        for (int16_t y = 0; y < BitmapHeight(bitmap); y++)
            RotateLine(bitmap, y, BitmapWidth(bitmap), dx, true);
    if (dy)
        for (int16_t x = 0; x < BitmapWidth(bitmap); x++)
            RotateLine(bitmap, x, BitmapHeight(bitmap), dy, false);
}

} // namespace editor
