// The pixels of a Bitmap, addressed by column and row, one at a time or along a straight
// line: read and written through the packed rows, so the padding bits beyond the width are
// never touched.
#pragma once
#include <stdint.h>
#include "appdata/bitmap.h"

namespace vor
{

/// A pixel position in a Bitmap's own coordinates, (0, 0) the top-left pixel.
struct BitmapPoint {
    int16_t x; ///< the column, 0 at the left
    int16_t y; ///< the row, 0 at the top
};

/// 1 when (x, y) lies inside the bitmap's width and height, else 0 (also for a null bitmap).
int BitmapHasPixel(const Bitmap* bitmap, int16_t x, int16_t y);
/// The pixel at (x, y): 1 set, 0 clear; 0 outside the bitmap.
int BitmapPixel(const Bitmap* bitmap, int16_t x, int16_t y);
/// Sets (on nonzero) or clears the pixel at (x, y); nothing outside the bitmap. The other
/// bits of its byte, padding bits included, stay as they are.
void BitmapSetPixel(Bitmap* bitmap, int16_t x, int16_t y, int on);
/// Sets (on nonzero) or clears every pixel of the straight line from from to to, both ends
/// included, as Bresenham's line steps (a step that the line's error leaves even goes
/// sideways first); the pixels outside the bitmap are left out, as BitmapSetPixel leaves
/// them. Wide arithmetic: any two points of 16 bits.
void BitmapDrawLine(Bitmap* bitmap, BitmapPoint from, BitmapPoint to, int on);
/// The bytes of one row, padding included: (width + 7) / 8.
int16_t BitmapRowBytes(const Bitmap* bitmap);

} // namespace vor
