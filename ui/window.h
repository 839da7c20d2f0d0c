// Pop-up windows: a framed rectangle with an optional drop shadow, title bar and saved
// background that WindowClose puts back.
#pragma once
#include <stdint.h>
#include "appdata/bitmap.h"
#include "platform/gfx.h"

namespace vor
{

/// Flags of WindowOpen, combined with |.
enum : uint16_t {
    WIN_FRAME = 0x000F,     ///< mask of the frame's thickness in pixels, 0..15
    WIN_SHADOW = 0x0010,    ///< a patterned drop shadow WIN_SHADOW_DX right and WIN_SHADOW_DY down
    WIN_SMALLFONT = 0x0020, ///< the title in FONT_SMALL instead of FONT_DEFAULT
    WIN_SAVEBACK = 0x0040,  ///< save the area covered (shadow included), put back at close
};

/// The shadow's offset from the window, in pixels.
enum {
    WIN_SHADOW_DX = 6, ///< to the right
    WIN_SHADOW_DY = 4, ///< downwards
};

/// @brief An open pop-up window, from WindowOpen until WindowClose releases it.
///
/// Corners are inclusive screen pixels. The inner area is what the frame and the title bar
/// leave; dialog items are placed relative to its top-left corner.
struct Window {
    Bitmap* background;  ///< the saved screen under the window and its shadow; null: none
    uint16_t flags;      ///< the flags it was opened with (WIN_...)
    FontId titleFont;    ///< the title's font: FONT_DEFAULT, or FONT_SMALL with WIN_SMALLFONT
    int16_t left;        ///< outer left edge
    int16_t top;         ///< outer top edge
    int16_t right;       ///< outer right edge
    int16_t bottom;      ///< outer bottom edge
    int16_t innerLeft;   ///< the inner area's left edge: left plus the frame
    int16_t innerTop;    ///< the inner area's top edge: below the frame and the title bar
    int16_t innerWidth;  ///< the inner area's width in pixels
    int16_t innerHeight; ///< the inner area's height in pixels
};

/// Opens a window over the inclusive rectangle (left, top) to (right, bottom): saves what
/// it covers (WIN_SAVEBACK; an area partly off the screen is saved as far as it is on it),
/// draws the shadow (WIN_SHADOW), clears the rectangle, draws the frame (WIN_FRAME pixels
/// thick, in the line style in force) and, when title is not null, a solid title bar
/// across the top with the title centred in reverse (cut at the window's edges). Leaves
/// GFX_INK in force and the rule as the title left it.
/// @return a MemAlloc record, owned by the caller until WindowClose; null, with nothing
/// drawn, when the memory calls give up on the record. When they give up on the background
/// of a WIN_SAVEBACK window, the program ends through FatalError("Out of memory", 1): the
/// window would cover pixels that nothing puts back. A window wholly off the screen, or
/// one whose area the graphics service cannot capture, opens with background null, and its
/// close puts nothing back.
Window* WindowOpen(uint16_t flags, int16_t left, int16_t top, int16_t right, int16_t bottom,
                   const char* title);
/// Puts the saved background back (WIN_SAVEBACK) and releases the window and the
/// background; window is invalid afterwards. Null is ignored.
void WindowClose(Window* window);
/// Draws text with GfxText at (x, y) relative to the inner area's top-left, in the font,
/// colour and rule in force; nothing clips it to the window.
void WindowText(Window* window, int16_t x, int16_t y, const char* text);
/// Draws a solid one-pixel outline in ink around the box of w x h pixels at (x, y) of the
/// inner area, one pixel out from it on every side (the frame of a picture, say); sets the
/// rule to GFX_REPLACE and the line style to solid. Inside the caller's drawing bracket.
void WindowOutline(Window* window, int16_t x, int16_t y, int16_t w, int16_t h);
/// A line of text at (x, y) of the inner area in font, drawn in its own drawing bracket
/// over what the line showed before: the cells' height cleared from x to three pixels short
/// of the inner area's right edge, then text in ink (rule GFX_REPLACE and font left in
/// force). For a status line that changes in place.
void WindowTextLine(Window* window, int16_t x, int16_t y, FontId font, const char* text);
/// Shrinks the inner area by n pixels on every side (a negative n widens it).
void WindowInset(Window* window, int16_t n);

} // namespace vor
