// The drawing tools' shapes on a bitmap: a line, a rectangle (outline or filled) and an
// ellipse between two corners, and the four-way fill of a region of one colour. Every shape
// is drawn pixel by pixel through the bitmap's own pixel calls, so that what lies past its
// edges is cut off (never wrapped) and the padding bits stay as they were.
#pragma once
#include <stdint.h>
#include "appdata/bitmap.h"
#include "appdata/pixels.h"

namespace editor
{

enum ShapeKind : int16_t {
    SHAPE_LINE,
    SHAPE_RECTANGLE,
    SHAPE_FILLED_RECTANGLE,
    SHAPE_ELLIPSE, // the largest that fits the rectangle of the two corners
};

// The shape from one corner (or end) to the other in the colour on (1 ink, 0 paper).
void DrawShape(vor::Bitmap* bitmap, int16_t kind, vor::BitmapPoint from, vor::BitmapPoint to,
               int on);

// Room for the fill's pending pixels: one entry per pixel of the largest bitmap filled.
enum { FILL_MAX_PIXELS = vor::ICON_WIDTH * vor::ICON_HEIGHT };

// The region of start's colour around start, joined through its four neighbours, given the
// other colour. Answers the pixels changed: 0 when start lies outside the bitmap or the
// bitmap has more than FILL_MAX_PIXELS pixels (nothing is changed then).
int16_t FillRegion(vor::Bitmap* bitmap, vor::BitmapPoint start);

} // namespace editor
