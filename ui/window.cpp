// Pop-up windows: opening draws the shadow, the cleared body, the frame and the title bar
// over whatever is on the screen, after saving the covered area when asked; closing puts
// that area back. There is no window list: each window restores only its own pixels.
#include "ui/window.h"

#include <string.h>

#include "platform/mem.h"
#include "platform/vor.h"

namespace vor
{

namespace
{

const uint8_t kShadowPattern[8] = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};

enum { BITMAP_SIZE_LIMIT = 0xFFFF };

// Saves the window's rectangle, and the shadow's when there is one. The buffer is sized for
// the whole area before the capture is clamped to the screen, so it is never too small.
// A window so wide or tall that this size passes 16 bits (a message box with a very long
// line) would wrap to a small buffer: then the buffer is sized for the clamped capture,
// and nothing is saved when even that is no Bitmap the service can fill.
Bitmap* SaveBackground(uint16_t flags, int16_t left, int16_t top, int16_t right, int16_t bottom)
{
    long w = (long)right - left + 1;
    long h = (long)bottom - top + 1;
    if (flags & WIN_SHADOW) {
        w += WIN_SHADOW_DX;
        h += WIN_SHADOW_DY;
    }
    long x2 = left + w - 1 < GFX_SCREEN_WIDTH - 1 ? left + w - 1 : GFX_SCREEN_WIDTH - 1;
    long y2 = top + h - 1 < GFX_SCREEN_HEIGHT - 1 ? top + h - 1 : GFX_SCREEN_HEIGHT - 1;
    if (w < 1 || h < 1 || x2 < left || y2 < top)
        return nullptr;
    long size = (w + 7) / 8 * h + BITMAP_HEADER_SIZE;
    if (size > BITMAP_SIZE_LIMIT)
        size = (x2 - left + 8) / 8 * (y2 - top + 1) + BITMAP_HEADER_SIZE;
    if (size > BITMAP_SIZE_LIMIT)
        return nullptr;
    Bitmap* buffer = (Bitmap*)MemAlloc((uint16_t)size);
    if (!buffer)
        FatalError("Out of memory", 1);
    Bitmap* saved = GfxGetImage(left, top, (int16_t)x2, (int16_t)y2, buffer);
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
    int16_t charWidth = (int16_t)(window->titleFont >> 8);
    int16_t charHeight = (int16_t)(window->titleFont & 0xFF);
    int16_t bar = (int16_t)(charHeight + 1);
    if (frame > bar)
        bar = frame;

    GfxSetFont(window->titleFont);
    int16_t textWidth = (int16_t)(charWidth * (int16_t)strlen(title));
    // Signed halving: a title wider than the window spreads evenly over both sides of it
    // and stays near the window instead of wrapping far off the screen.
    int16_t tx = (int16_t)(window->left + (int16_t)(window->right - window->left - textWidth) / 2);
    int16_t ty = (int16_t)(window->top + (bar - charHeight) / 2 + 1);

    GfxBox(window->left, window->top, window->right, (int16_t)(window->top + bar - 1), GFX_SOLID);
    window->innerTop = (int16_t)(window->top + bar);
    window->innerHeight = (int16_t)(window->innerHeight - (bar - frame));

    GfxSetRule(GFX_XOR);
    GfxText(tx, ty, title);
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
        GfxPutImage(window->left, window->top, GFX_REPLACE, window->background);
        MemFree(window->background);
    }
    MemFree(window);
}

void WindowText(Window* window, int16_t x, int16_t y, const char* text)
{
    GfxText((int16_t)(window->innerLeft + x), (int16_t)(window->innerTop + y), text);
}

void WindowInset(Window* window, int16_t n)
{
    window->innerLeft = (int16_t)(window->innerLeft + n);
    window->innerTop = (int16_t)(window->innerTop + n);
    window->innerWidth = (int16_t)(window->innerWidth - 2 * n);
    window->innerHeight = (int16_t)(window->innerHeight - 2 * n);
}

} // namespace vor
