// Drawing state and primitives over the graphics service: one wrapper per service
// function, the settings they record in gfxState, the compound boxes, the nesting
// bracket that re-sends the whole state, and the mode switches.
#include "platform/gfx.h"

#include <string.h>

#include "seam/int5f.h"

namespace vor
{

GfxState gfxState = {};
int16_t gfxDepth = 0;

void GfxReset()
{
    gfxState = {};
    gfxDepth = 0;
}

namespace
{

// Every call starts from a clean register record so that no operand of an earlier
// call leaks into registers the service does not read.
Regs ServiceRegs(uint8_t function, uint8_t value)
{
    Regs regs;
    memset(&regs, 0, sizeof regs);
    regs.ax = RegsAx(function, value);
    return regs;
}

void CallAtPoint(uint8_t function, uint8_t value, int16_t x, int16_t y)
{
    Regs regs = ServiceRegs(function, value);
    regs.cx = (uint16_t)x;
    regs.dx = (uint16_t)y;
    Int5F(regs);
}

// 10h: the service's far reference to a font, offset in AX and segment in DX.
Regs FontReference(FontId font)
{
    Regs regs = ServiceRegs(GFX_FN_GET_FONT, 0);
    regs.cx = font;
    Int5F(regs);
    return regs;
}

uint16_t SwitchMode(uint8_t mode)
{
    Regs regs = ServiceRegs(GFX_FN_SET_MODE, mode);
    Int5F(regs);
    return regs.ax;
}

} // namespace

void GfxMoveTo(int16_t x, int16_t y)
{
    gfxState.x = x;
    gfxState.y = y;
    CallAtPoint(GFX_FN_MOVE_TO, 0, x, y);
}

void GfxSetFont(FontId font)
{
    gfxState.font = font;
    Regs answer = FontReference(font);
    Regs regs = ServiceRegs(GFX_FN_SELECT_FONT, 0);
    regs.es = answer.dx;
    regs.di = answer.ax;
    Int5F(regs);
}

void GfxSetColor(uint16_t color)
{
    gfxState.color = color;
    Regs regs = ServiceRegs(GFX_FN_SET_COLOR, (uint8_t)color);
    Int5F(regs);
}

void GfxSetRule(uint16_t rule)
{
    gfxState.rule = rule;
    Regs regs = ServiceRegs(GFX_FN_SET_RULE, (uint8_t)rule);
    Int5F(regs);
}

void GfxSetLineStyle(uint16_t style)
{
    gfxState.lineStyle = style;
    Regs regs = ServiceRegs(GFX_FN_SET_LINE_STYLE, 0);
    regs.cx = style;
    Int5F(regs);
}

void GfxSetFillPattern(const uint8_t* pattern)
{
    // memmove: GfxApplyState hands gfxState's own copy back in.
    memmove(gfxState.fillPattern, pattern, sizeof gfxState.fillPattern);
    Regs regs = ServiceRegs(GFX_FN_SET_FILL_PATTERN, 0);
    regs.esdi = const_cast<uint8_t*>(pattern);
    Int5F(regs);
}

void GfxPoint(int16_t x, int16_t y)
{
    CallAtPoint(GFX_FN_POINT, 0, x, y);
}

void GfxLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    GfxMoveTo(x1, y1);
    CallAtPoint(GFX_FN_LINE, 0, x2, y2);
}

void GfxBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t mode)
{
    GfxMoveTo(x1, y1);
    CallAtPoint(GFX_FN_BOX, (uint8_t)mode, x2, y2);
}

void GfxText(int16_t x, int16_t y, const char* text)
{
    Regs regs = ServiceRegs(GFX_FN_TEXT, 0);
    regs.cx = (uint16_t)x;
    regs.dx = (uint16_t)y;
    regs.esdi = const_cast<char*>(text);
    Int5F(regs);
}

void GfxSetClip(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    Regs regs = ServiceRegs(GFX_FN_SET_CLIP, 0);
    regs.cx = (uint16_t)x1;
    regs.dx = (uint16_t)y1;
    regs.si = (uint16_t)x2;
    regs.di = (uint16_t)y2;
    Int5F(regs);
}

void GfxScroll(uint16_t direction, int16_t distance, int16_t extra, int16_t x1, int16_t y1,
               int16_t x2, int16_t y2)
{
    GfxBegin();
    GfxMoveTo(x1, y1);
    Regs regs = ServiceRegs(GFX_FN_SCROLL, (uint8_t)direction);
    regs.cx = (uint16_t)x2;
    regs.dx = (uint16_t)y2;
    regs.di = (uint16_t)distance;
    regs.si = (uint16_t)extra;
    Int5F(regs);
    GfxEnd();
}

void GfxFillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint16_t color)
{
    GfxBegin();
    GfxSetColor(color);
    GfxSetRule(GFX_REPLACE);
    GfxBox(x1, y1, x2, y2, GFX_SOLID);
    GfxSetColor(GFX_INK);
    GfxEnd();
}

void GfxInvertBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2)
{
    GfxBegin();
    GfxSetRule(GFX_XOR);
    GfxSetColor(GFX_INK);
    GfxBox(x1, y1, x2, y2, GFX_SOLID);
    GfxSetRule(GFX_REPLACE);
    GfxEnd();
}

int GfxPresent()
{
    // A missing service leaves AX as loaded (1000h), which is never the answer 8.
    Regs regs = FontReference(FONT_DEFAULT);
    return regs.ax == 8 ? 1 : 0;
}

int GfxEnterGraphics()
{
    if (!GfxPresent())
        return 0;
    SwitchMode(GFX_MODE_GRAPHICS);
    return 1;
}

uint16_t GfxLeaveGraphics()
{
    if (!GfxPresent())
        return 0;
    return SwitchMode(GFX_MODE_TEXT);
}

void GfxBegin()
{
    gfxDepth = (int16_t)(gfxDepth + 1);
}

void GfxEnd()
{
    gfxDepth = (int16_t)(gfxDepth - 1);
    if (gfxDepth == 0)
        GfxApplyState(&gfxState);
}

void GfxApplyState(const GfxState* state)
{
    // Each setter touches only its own field of gfxState, so reading the later fields
    // from state stays correct when state is gfxState itself.
    GfxMoveTo(state->x, state->y);
    GfxSetFont(state->font);
    GfxSetLineStyle(state->lineStyle);
    GfxSetColor(state->color);
    GfxSetFillPattern(state->fillPattern);
    GfxSetRule(state->rule);
}

} // namespace vor
