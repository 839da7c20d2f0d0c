// Pop-up windows: a framed rectangle with an optional drop shadow, title bar and saved
// background that WindowClose puts back.
#pragma once
#include <stdint.h>
#include "appdata/bitmap.h"
#include "platform/gfx.h"

namespace vor
{

enum : uint16_t {
    WIN_FRAME = 0x000F,     // frame thickness 0..15
    WIN_SHADOW = 0x0010,    // drop shadow 6 right, 4 down
    WIN_SMALLFONT = 0x0020, // title in 0808h
    WIN_SAVEBACK = 0x0040,  // save the covered area, restore it on close
};

enum { WIN_SHADOW_DX = 6, WIN_SHADOW_DY = 4 };

struct Window {
    Bitmap* background;
    uint16_t flags;
    FontId titleFont;
    int16_t left, top, right, bottom;
    int16_t innerLeft, innerTop;
    int16_t innerWidth, innerHeight;
};

Window* WindowOpen(uint16_t flags, int16_t left, int16_t top, int16_t right, int16_t bottom,
                   const char* title);
void WindowClose(Window* window);
void WindowText(Window* window, int16_t x, int16_t y, const char* text);
void WindowInset(Window* window, int16_t n);

} // namespace vor
