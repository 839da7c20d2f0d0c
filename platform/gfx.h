// Drawing state and primitives: the one global record of the settings last sent to the
// graphics service, one wrapper per service function, the compound boxes, the nesting
// drawing bracket that re-sends the whole state, and the mode switches.
#pragma once
#include <stdint.h>

namespace vor
{

/// A font's name, which is also its cell size in pixels: width in the high byte, height
/// in the low byte (0A0Bh is 10 x 11).
typedef uint16_t FontId;

/// The fonts every palmtop has.
enum : FontId {
    FONT_DEFAULT = 0x0A0B, ///< 10 x 11 cells: labels, lists, titles
    FONT_SMALL = 0x0808,   ///< 8 x 8 cells: the function-key bar, small window titles
};

/// Colours.
enum : uint16_t {
    GFX_BACKGROUND = 0, ///< white: the cleared screen
    GFX_INK = 1,        ///< black
};
/// Replace rules: how a drawn pixel meets the one on the screen.
enum : uint16_t {
    GFX_REPLACE = 0,    ///< the drawn colour replaces the pixel
    GFX_XOR = 3,        ///< the drawn ink inverts the pixel (drawing twice undoes it)
    GFX_FORCE_TEXT = 8, ///< as replace, and text paints its whole cells, background included
};
/// Modes of GfxBox.
enum : uint16_t {
    GFX_OUTLINE = 0, ///< the four edges, in the line style
    GFX_SOLID = 1,   ///< every pixel in the colour
    GFX_PATTERN = 2, ///< the fill pattern's 1 bits in the colour, aligned to the screen
};
/// Line styles: 16 bits repeated along a line, 1 plotted, 0 left alone.
enum : uint16_t {
    GFX_LINE_SOLID = 0xFFFF,    ///< every pixel
    GFX_LINE_DOTS = 0x5555,     ///< every other pixel
    GFX_LINE_DOTS_ODD = 0xAAAA, ///< every other pixel: the gaps of GFX_LINE_DOTS
};
/// Directions of GfxScroll.
enum : uint16_t {
    GFX_SCROLL_UP = 2,   ///< the contents move towards y 0
    GFX_SCROLL_DOWN = 3, ///< the contents move towards y 199
};
/// Screen modes of the mode switch.
enum : uint8_t {
    GFX_MODE_TEXT = 0x03,     ///< the text screen a DOS program returns to
    GFX_MODE_GRAPHICS = 0x06, ///< 640 x 200 pixels, one bit each
};

/// The screen's size in pixels: x runs 0..639, y 0..199.
enum { GFX_SCREEN_WIDTH = 640, GFX_SCREEN_HEIGHT = 200 };

/// @brief The drawing settings last sent to the graphics service.
///
/// The setters below record each value here before they send it, so that GfxEnd and
/// ReadKey can send the whole state again after anything (another program, a nested
/// routine) may have changed the service's own.
struct GfxState {
    int16_t x;              ///< the pen's x
    int16_t y;              ///< the pen's y
    FontId font;            ///< the selected font
    uint16_t rule;          ///< the replace rule (GFX_REPLACE ...)
    uint16_t color;         ///< GFX_BACKGROUND or GFX_INK
    uint16_t lineStyle;     ///< the line style (GFX_LINE_SOLID ...)
    uint8_t fillPattern[8]; ///< eight rows of the fill pattern, most significant bit leftmost
};

/// The settings last sent; all zero at load, until VorInit sends the defaults.
extern GfxState gfxState;
/// The depth of open drawing brackets (GfxBegin without its GfxEnd); 0 at load.
extern int16_t gfxDepth;
/// gfxState and gfxDepth back to their load-time values (for tests).
void GfxReset();

/// Moves the pen to (x, y), recorded in gfxState.
void GfxMoveTo(int16_t x, int16_t y);
/// Selects font for text, recorded in gfxState; a font the service does not have leaves
/// the service's selection as the service decides.
void GfxSetFont(FontId font);
/// Sets the colour of what is drawn next (GFX_BACKGROUND or GFX_INK).
void GfxSetColor(uint16_t color);
/// Sets the replace rule of what is drawn next (GFX_REPLACE, GFX_XOR, GFX_FORCE_TEXT).
void GfxSetRule(uint16_t rule);
/// Sets the line style of lines and outlines (GFX_LINE_SOLID ... or any 16-bit pattern).
void GfxSetLineStyle(uint16_t style);
/// Sets the fill pattern from eight bytes at pattern, one per row, copied.
void GfxSetFillPattern(const uint8_t* pattern);

/// Sets the pixel (x, y) in the colour and rule in force.
void GfxPoint(int16_t x, int16_t y);
/// A line from (x1, y1) to (x2, y2), both ends included, in the line style; gfxState keeps
/// the pen at (x1, y1).
void GfxLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
/// A rectangle with the inclusive corners (x1, y1) and (x2, y2) in mode (GFX_OUTLINE,
/// GFX_SOLID, GFX_PATTERN); gfxState keeps the pen at (x1, y1).
void GfxBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t mode);
/// text (zero-terminated) in the selected font with its first cell's top-left at (x, y).
void GfxText(int16_t x, int16_t y, const char* text);
/// Limits every later drawing call to the inclusive rectangle (x1, y1) to (x2, y2) within
/// the screen; a mode switch puts the whole screen back.
void GfxSetClip(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
/// Moves the inclusive rectangle (x1, y1) to (x2, y2) by distance pixels in direction
/// (GFX_SCROLL_UP or GFX_SCROLL_DOWN), and fills the strip it uncovers with the colour
/// extra. gfxState keeps the pen at (x1, y1).
void GfxScroll(uint16_t direction, int16_t distance, int16_t extra, int16_t x1, int16_t y1,
               int16_t x2, int16_t y2);

/// A solid rectangle in color with the replace rule; leaves GFX_INK and GFX_REPLACE in
/// force.
void GfxFillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t color);
/// Inverts every pixel of the rectangle; leaves GFX_INK and GFX_REPLACE in force.
void GfxInvertBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

/// 1 when the graphics service is there (its font call knows FONT_DEFAULT), else 0.
int GfxPresent();
/// Switches to GFX_MODE_GRAPHICS: 1, or 0 without the service (nothing is sent).
int GfxEnterGraphics();
/// Switches to GFX_MODE_TEXT and answers the service's AX; 0 without the service.
uint16_t GfxLeaveGraphics();

/// Opens a drawing bracket. Brackets nest; they restore nothing, but the outermost
/// GfxEnd sends the whole gfxState again.
void GfxBegin();
/// Closes a drawing bracket; the outermost one sends gfxState again (GfxApplyState).
void GfxEnd();
/// Sends every setting of state (pen, font, line style, colour, fill pattern, rule) and
/// records them in gfxState; state may be &gfxState itself.
void GfxApplyState(const GfxState* state);

} // namespace vor
