// Capturing a screen rectangle into a bitmap and drawing a bitmap back, each one call of
// the graphics service's image functions. Neither reads nor changes the drawing state.
#include "appdata/bitmap.h"
#include "seam/int5f.h"
#include "platform/mem.h"
#include "seam/regs.h"

namespace vor
{

namespace
{

// Every register is loaded, as the routine that issues the call on the palmtop must: the
// bottom edge travels in BP, which no general interrupt call can set.
Regs ImageRegs(uint8_t function, uint8_t al, int16_t cx, int16_t dx, void* bitmap)
{
    Regs regs = {};
    regs.ax = RegsAx(function, al);
    regs.cx = (uint16_t)cx;
    regs.dx = (uint16_t)dx;
    regs.esdi = bitmap;
    return regs;
}

} // namespace

Bitmap* GfxGetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Bitmap* buffer)
{
    // Refuse what the size formula cannot describe (reversed corners, a width or height
    // beyond a header word, a block beyond 16 bits): the service would write past it.
    long width = (long)x2 - x1 + 1;
    long height = (long)y2 - y1 + 1;
    if (width < 1 || height < 1 || width > BITMAP_MAX_SIDE || height > BITMAP_MAX_SIDE)
        return nullptr;
    long size = BitmapBytes(width, height);
    if (size > BITMAP_MAX_SIZE)
        return nullptr;
    if (!buffer) {
        buffer = (Bitmap*)MemAlloc((uint16_t)size);
        if (!buffer)
            return nullptr;
    }
    Regs regs = ImageRegs(GFX_FN_GET_IMAGE, 0, x1, y1, buffer);
    regs.si = (uint16_t)x2;
    regs.bp = (uint16_t)y2;
    Int5F(regs);
    return buffer;
}

void GfxPutImage(int16_t x, int16_t y, uint16_t rule, const Bitmap* bitmap)
{
    if (!bitmap)
        return;
    Regs regs = ImageRegs(GFX_FN_PUT_IMAGE, (uint8_t)rule, x, y, (void*)bitmap);
    Int5F(regs);
}

} // namespace vor
