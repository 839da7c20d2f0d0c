// Drawing state and primitives: the one global record of the settings last sent to the
// graphics service, one wrapper per service function, the compound boxes, the nesting
// drawing bracket that re-sends the whole state, and the mode switches.
#pragma once
#include <stdint.h>

namespace vor
{

// Font name that is also the cell size: high byte width, low byte height, in pixels.
typedef uint16_t FontId;

enum : FontId { FONT_DEFAULT = 0x0A0B, FONT_SMALL = 0x0808 };

enum : uint16_t { GFX_BACKGROUND = 0, GFX_INK = 1 };                  // colours
enum : uint16_t { GFX_REPLACE = 0, GFX_XOR = 3, GFX_FORCE_TEXT = 8 }; // rules
enum : uint16_t { GFX_OUTLINE = 0, GFX_SOLID = 1, GFX_PATTERN = 2 };  // box modes
enum : uint16_t { GFX_LINE_SOLID = 0xFFFF, GFX_LINE_DOTS = 0x5555, GFX_LINE_DOTS_ODD = 0xAAAA };
enum : uint16_t { GFX_SCROLL_UP = 2, GFX_SCROLL_DOWN = 3 }; // scroll directions
enum : uint8_t { GFX_MODE_TEXT = 0x03, GFX_MODE_GRAPHICS = 0x06 };

enum { GFX_SCREEN_WIDTH = 640, GFX_SCREEN_HEIGHT = 200 };

struct GfxState {
    int16_t x;
    int16_t y;
    FontId font;
    uint16_t rule;
    uint16_t color;
    uint16_t lineStyle;
    uint8_t fillPattern[8];
};

extern GfxState gfxState; // the settings last sent; zero at load
extern int16_t gfxDepth;  // drawing-bracket depth; 0 at load
void GfxReset();          // both back to their load-time values (for tests)

// Setters: record the value in gfxState, then send it.
void GfxMoveTo(int16_t x, int16_t y);
void GfxSetFont(FontId font);
void GfxSetColor(uint16_t color);
void GfxSetRule(uint16_t rule);
void GfxSetLineStyle(uint16_t style);
void GfxSetFillPattern(const uint8_t* pattern);

// Drawing with the settings in force.
void GfxPoint(int16_t x, int16_t y);
void GfxLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void GfxBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t mode);
void GfxText(int16_t x, int16_t y, const char* text);
void GfxSetClip(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
void GfxScroll(uint16_t direction, int16_t distance, int16_t extra, int16_t x1, int16_t y1,
               int16_t x2, int16_t y2);

void GfxFillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t color);
void GfxInvertBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);

int GfxPresent();            // 1 when 10h for 0A0Bh answers AX = 8
int GfxEnterGraphics();      // 0 without the service, else 1
uint16_t GfxLeaveGraphics(); // 0 without the service, else the service's AX

void GfxBegin();
void GfxEnd();
void GfxApplyState(const GfxState* state);

} // namespace vor
