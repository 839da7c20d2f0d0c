// Single pixels of a Bitmap, addressed by column and row: read and written through the
// packed rows, so the padding bits beyond the width are never touched.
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
/// The bytes of one row, padding included: (width + 7) / 8.
int16_t BitmapRowBytes(const Bitmap* bitmap);

} // namespace vor
