// Pop-up windows: opening draws the shadow, the cleared body, the frame and the title bar
// over whatever is on the screen, after saving the covered area when asked; closing puts
// that area back. There is no window list: each window restores only its own pixels.
#include "ui/window.h"

#include <string.h>

#include "platform/mem.h"
#include "platform/vor.h"
#include "ui/font.h"

namespace vor
{

namespace
{

const uint8_t kShadowPattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};

// The rectangle a window's background is captured from, and the buffer's size. Normally
// the window and its shadow from (left, top), clamped only on the right and at the bottom,
// in a buffer sized for the whole area, which is never smaller than what it captures. A
// window whose area passes what a Bitmap can hold (a message box with a very long line or
// title, whose corners may even have wrapped past each other) keeps only the part on the
// screen instead. WindowClose puts the capture back at the corner this gives.
struct BackgroundArea {
    long x1, y1, x2, y2, size;
};

bool FindBackgroundArea(uint16_t flags, int16_t left, int16_t top, int16_t right, int16_t bottom,
                        BackgroundArea* area)
{
    long shadowX = (flags & WIN_SHADOW) ? WIN_SHADOW_DX : 0;
    long shadowY = (flags & WIN_SHADOW) ? WIN_SHADOW_DY : 0;
    long w = (long)right - left + 1 + shadowX;
    long h = (long)bottom - top + 1 + shadowY;
    area->x1 = left;
    area->y1 = top;
    area->x2 = left + w - 1 < GFX_SCREEN_WIDTH - 1 ? left + w - 1 : GFX_SCREEN_WIDTH - 1;
    area->y2 = top + h - 1 < GFX_SCREEN_HEIGHT - 1 ? top + h - 1 : GFX_SCREEN_HEIGHT - 1;
    area->size = BitmapBytes(w, h);
    if (w >= 1 && h >= 1 && area->x2 >= area->x1 && area->y2 >= area->y1 &&
        area->x2 - area->x1 < BITMAP_MAX_SIDE && area->y2 - area->y1 < BITMAP_MAX_SIDE &&
        area->size <= BITMAP_MAX_SIZE)
        return true;
    long x1 = left < right ? left : right, x2 = (left < right ? right : left) + shadowX;
    long y1 = top < bottom ? top : bottom, y2 = (top < bottom ? bottom : top) + shadowY;
    area->x1 = x1 > 0 ? x1 : 0;
    area->y1 = y1 > 0 ? y1 : 0;
    area->x2 = x2 < GFX_SCREEN_WIDTH - 1 ? x2 : GFX_SCREEN_WIDTH - 1;
    area->y2 = y2 < GFX_SCREEN_HEIGHT - 1 ? y2 : GFX_SCREEN_HEIGHT - 1;
    area->size = BitmapBytes(area->x2 - area->x1 + 1, area->y2 - area->y1 + 1);
    return area->x1 <= area->x2 && area->y1 <= area->y2;
}

// Saves the window's rectangle, and the shadow's when there is one.
Bitmap* SaveBackground(uint16_t flags, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    BackgroundArea area;
    if (!FindBackgroundArea(flags, left, top, right, bottom, &area))
        return nullptr; // nothing of it is on the screen
    Bitmap* buffer = (Bitmap*)MemAlloc((uint16_t)area.size);
    if (!buffer)
        FatalError("Out of memory", 1);
    Bitmap* saved =
        GfxGetImage((int16_t)area.x1, (int16_t)area.y1, (int16_t)area.x2, (int16_t)area.y2, buffer);
    if (!saved)
        MemFree(buffer); // a capture the service cannot make: no background
    return saved;
}

// Two strips right of and below the window, cleared and then patterned in ink. The bottom
// strip's pattern starts one column after its clearing, leaving a background column that
// sets the shadow off from the window's lower left corner.
void DrawShadow(int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    int16_t shadowRight = (int16_t)(right + WIN_SHADOW_DX);
    int16_t shadowBottom = (int16_t)(bottom + WIN_SHADOW_DY);
    int16_t rightStripTop = (int16_t)(top + WIN_SHADOW_DY);
    GfxSetColor(GFX_BACKGROUND);
    GfxBox((int16_t)(right + 1), rightStripTop, shadowRight, shadowBottom, GFX_SOLID);
    GfxBox((int16_t)(left + 5), (int16_t)(bottom + 1), shadowRight, shadowBottom, GFX_SOLID);
    GfxSetColor(GFX_INK);
    GfxBox((int16_t)(right + 1), rightStripTop, shadowRight, shadowBottom, GFX_PATTERN);
    GfxBox((int16_t)(left + 6), (int16_t)(bottom + 1), shadowRight, shadowBottom, GFX_PATTERN);
}

// The ink bar across the top with the title inverted on it; moves the inner area below it.
void DrawTitle(Window* window, int16_t frame, const char* title)
{
    int16_t charWidth = FontCharWidth(window->titleFont);
    int16_t charHeight = FontCharHeight(window->titleFont);
    int16_t bar = (int16_t)(charHeight + 1);
    if (frame > bar)
        bar = frame;

    GfxSetFont(window->titleFont);
    // Wide arithmetic: a title of thousands of characters passes 16-bit coordinates.
    long textWidth = (long)charWidth * (long)strlen(title);
    long windowWidth = (long)window->right - window->left + 1;
    long tx = window->left + ((long)window->right - window->left - textWidth) / 2;
    int16_t ty = (int16_t)(window->top + (bar - charHeight) / 2 + 1);

    GfxBox(window->left, window->top, window->right, (int16_t)(window->top + bar - 1), GFX_SOLID);
    window->innerTop = (int16_t)(window->top + bar);
    window->innerHeight = (int16_t)(window->innerHeight - (bar - frame));

    GfxSetRule(GFX_XOR);
    // A title wider than the window is cut at its edges: drawn past them it would land
    // outside what the window saved and puts back.
    bool wider = textWidth > windowWidth;
    if (wider)
        GfxSetClip(window->left, window->top, window->right, (int16_t)(window->top + bar - 1));
    GfxText((int16_t)(tx < -32768 ? -32768 : tx), ty, title);
    if (wider)
        GfxSetClip(0, 0, GFX_SCREEN_WIDTH - 1, GFX_SCREEN_HEIGHT - 1);
}

} // namespace

Window* WindowOpen(uint16_t flags, int16_t left, int16_t top, int16_t right, int16_t bottom,
                   const char* title)
{
    int16_t frame = (int16_t)(flags & WIN_FRAME);

    GfxBegin();
    Window* window = (Window*)MemAlloc(sizeof(Window));
    if (!window) {
        GfxEnd();
        return nullptr;
    }
    window->background = nullptr;
    window->flags = flags;
    window->titleFont = (flags & WIN_SMALLFONT) ? FONT_SMALL : FONT_DEFAULT;
    window->left = left;
    window->top = top;
    window->right = right;
    window->bottom = bottom;
    window->innerLeft = left;
    window->innerTop = top;
    window->innerWidth = (int16_t)(right - left + 1);
    window->innerHeight = (int16_t)(bottom - top + 1);

    // Before anything is drawn: the capture must hold the screen as it was.
    if (flags & WIN_SAVEBACK)
        window->background = SaveBackground(flags, left, top, right, bottom);

    GfxSetFillPattern(kShadowPattern);
    GfxSetRule(GFX_REPLACE);
    if (flags & WIN_SHADOW)
        DrawShadow(left, top, right, bottom);

    GfxSetColor(GFX_BACKGROUND);
    GfxBox(left, top, right, bottom, GFX_SOLID);
    GfxSetColor(GFX_INK);

    // The frame: one outline per pixel of thickness, innermost first, in the line style in force.
    for (int16_t n = (int16_t)(frame - 1); n >= 0; --n)
        GfxBox((int16_t)(left + n), (int16_t)(top + n), (int16_t)(right - n), (int16_t)(bottom - n),
               GFX_OUTLINE);
    WindowInset(window, frame);

    if (title)
        DrawTitle(window, frame, title);

    GfxEnd();
    return window;
}

void WindowClose(Window* window)
{
    if (!window)
        return;
    if (window->flags & WIN_SAVEBACK) {
        BackgroundArea area;
        FindBackgroundArea(window->flags, window->left, window->top, window->right, window->bottom,
                           &area);
        GfxPutImage((int16_t)area.x1, (int16_t)area.y1, GFX_REPLACE, window->background);
        MemFree(window->background);
    }
    MemFree(window);
}

void WindowText(Window* window, int16_t x, int16_t y, const char* text)
{
    GfxText((int16_t)(window->innerLeft + x), (int16_t)(window->innerTop + y), text);
}

void WindowOutline(Window* window, int16_t x, int16_t y, int16_t w, int16_t h)
{
    GfxSetRule(GFX_REPLACE);
    GfxSetColor(GFX_INK);
    GfxSetLineStyle(GFX_LINE_SOLID);
    int16_t left = (int16_t)(window->innerLeft + x);
    int16_t top = (int16_t)(window->innerTop + y);
    GfxBox((int16_t)(left - 1), (int16_t)(top - 1), (int16_t)(left + w), (int16_t)(top + h),
           GFX_OUTLINE);
}

void WindowTextLine(Window* window, int16_t x, int16_t y, FontId font, const char* text)
{
    int16_t left = (int16_t)(window->innerLeft + x);
    int16_t top = (int16_t)(window->innerTop + y);
    GfxBegin();
    GfxFillBox(left, top, (int16_t)(window->innerLeft + window->innerWidth - 3),
               (int16_t)(top + FontCharHeight(font) - 1), GFX_BACKGROUND);
    GfxSetFont(font);
    GfxSetRule(GFX_REPLACE);
    GfxSetColor(GFX_INK);
    WindowText(window, x, y, text);
    GfxEnd();
}

void WindowInset(Window* window, int16_t n)
{
    window->innerLeft = (int16_t)(window->innerLeft + n);
    window->innerTop = (int16_t)(window->innerTop + n);
    window->innerWidth = (int16_t)(window->innerWidth - 2 * n);
    window->innerHeight = (int16_t)(window->innerHeight - 2 * n);
}

} // namespace vor
