// The shapes by integer steps alone: Bresenham's line (the bitmap's own), and the ellipse of a
// rectangle by the error of its equation, so that each stays symmetric in a box of any width and
// height; the fill by a stack of the pixels still to visit, each pushed once (it is recoloured
// then).
#include "editor/shapes.h"

namespace editor
{

using namespace vor;

namespace
{

// The fill's pixels still to visit, each as y * width + x: static, so that a fill never asks
// the heap, and as large as the largest bitmap filled.
uint16_t pending[FILL_MAX_PIXELS];

const int8_t kNeighbours[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

int16_t Smaller(int16_t a, int16_t b)
{
    return a < b ? a : b;
}
int16_t Larger(int16_t a, int16_t b)
{
    return a > b ? a : b;
}

void DrawRectangle(Bitmap* bitmap, int16_t left, int16_t top, int16_t right, int16_t bottom,
                   bool filled, int on)
{
    for (int16_t y = top; y <= bottom; y++)
        for (int16_t x = left; x <= right; x++)
            if (filled || y == top || y == bottom || x == left || x == right)
                BitmapSetPixel(bitmap, x, y, on);
}

// The four pixels mirrored about the rectangle's centre.
void FourPixels(Bitmap* bitmap, long left, long right, long top, long bottom, int on)
{
    BitmapSetPixel(bitmap, (int16_t)right, (int16_t)top, on);
    BitmapSetPixel(bitmap, (int16_t)left, (int16_t)top, on);
    BitmapSetPixel(bitmap, (int16_t)left, (int16_t)bottom, on);
    BitmapSetPixel(bitmap, (int16_t)right, (int16_t)bottom, on);
}

// The ellipse that touches all four sides of the rectangle: both halves are stepped from
// the widest row inwards, the error of the ellipse's equation choosing each step.
void DrawEllipse(Bitmap* bitmap, int16_t left, int16_t top, int16_t right, int16_t bottom, int on)
{
    long a = (long)right - left, b = (long)bottom - top, oddHeight = b & 1;
    long dx = 4 * (1 - a) * b * b, dy = 4 * (oddHeight + 1) * a * a;
    long error = dx + dy + oddHeight * a * a;
    long x0 = left, x1 = right;
    long y0 = top + (b + 1) / 2, y1 = y0 - oddHeight;
    long stepA = 8 * a * a, stepB = 8 * b * b;
    do {
        FourPixels(bitmap, x0, x1, y0, y1, on);
        long twice = 2 * error;
        if (twice <= dy) {
            y0++;
            y1--;
            dy += stepA;
            error += dy;
        }
        if (twice >= dx || 2 * error > dy) {
            x0++;
            x1--;
            dx += stepB;
            error += dx;
        }
    } while (x0 <= x1);
    while (y0 - y1 < b) { // a flat ellipse ends early: its tips go on to the sides
        BitmapSetPixel(bitmap, (int16_t)(x0 - 1), (int16_t)y0, on);
        BitmapSetPixel(bitmap, (int16_t)(x1 + 1), (int16_t)y0, on);
        BitmapSetPixel(bitmap, (int16_t)(x0 - 1), (int16_t)y1, on);
        BitmapSetPixel(bitmap, (int16_t)(x1 + 1), (int16_t)y1, on);
        y0++;
        y1--;
    }
}

} // namespace

void DrawShape(Bitmap* bitmap, int16_t kind, BitmapPoint from, BitmapPoint to, int on)
{
    int16_t left = Smaller(from.x, to.x), right = Larger(from.x, to.x);
    int16_t top = Smaller(from.y, to.y), bottom = Larger(from.y, to.y);
    switch (kind) {
    case SHAPE_LINE:
        BitmapDrawLine(bitmap, from, to, on);
        break;
    case SHAPE_RECTANGLE:
    case SHAPE_FILLED_RECTANGLE:
        DrawRectangle(bitmap, left, top, right, bottom, kind == SHAPE_FILLED_RECTANGLE, on);
        break;
    case SHAPE_ELLIPSE:
        DrawEllipse(bitmap, left, top, right, bottom, on);
        break;
    default:
        break;
    }
}

int16_t FillRegion(Bitmap* bitmap, BitmapPoint start)
{
    int16_t width = BitmapWidth(bitmap), height = BitmapHeight(bitmap);
    if (!BitmapHasPixel(bitmap, start.x, start.y) || (long)width * height > FILL_MAX_PIXELS)
        return 0;
    int from = BitmapPixel(bitmap, start.x, start.y);
    int16_t count = 0, changed = 0;
    BitmapSetPixel(bitmap, start.x, start.y, !from);
    pending[count++] = (uint16_t)(start.y * width + start.x);
    changed++;
    while (count > 0) {
        uint16_t at = pending[--count];
        int16_t x = (int16_t)(at % (uint16_t)width), y = (int16_t)(at / (uint16_t)width);
        for (const auto& step : kNeighbours) {
            int16_t nx = (int16_t)(x + step[0]), ny = (int16_t)(y + step[1]);
            if (!BitmapHasPixel(bitmap, nx, ny) || BitmapPixel(bitmap, nx, ny) != from)
                continue;
            BitmapSetPixel(bitmap, nx, ny, !from);
            pending[count++] = (uint16_t)(ny * width + nx);
            changed++;
        }
    }
    return changed;
}

} // namespace editor
