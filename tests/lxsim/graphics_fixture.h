// Test fixture for the emulated graphics service: a fresh screen and service per test, the
// service's functions as small helpers with the registers the toolkit loads, and pixel reads.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "lxsim/graphics.h"
#include "lxsim/lcd.h"

namespace testsupport
{

class GraphicsTest : public ::testing::Test
{
  protected:
    // Must stay declared before gfx: members are built in declaration order, and gfx is
    // constructed from this screen.
    lxsim::Lcd lcd;
    lxsim::GraphicsService gfx{lcd};

    // Plain ints let tests write negative or oversized coordinates; Call keeps the low 16 bits, so
    // -2 is passed as 0xFFFE.
    struct Operands {
        int cx = 0, dx = 0, si = 0, di = 0, bp = 0;
        const void* esdi = nullptr;
    };

    vor::Regs Call(uint8_t ah, uint8_t al, Operands o)
    {
        vor::Regs regs{};
        regs.ax = vor::RegsAx(ah, al);
        regs.cx = (uint16_t)o.cx;
        regs.dx = (uint16_t)o.dx;
        regs.si = (uint16_t)o.si;
        regs.di = (uint16_t)o.di;
        regs.bp = (uint16_t)o.bp;
        regs.esdi = const_cast<void*>(o.esdi);
        gfx.Call(regs);
        return regs;
    }
    vor::Regs Call(uint8_t ah, uint8_t al = 0) { return Call(ah, al, Operands{}); }

    void Graphics() { Call(0x00, 0x06); }
    void MoveTo(int x, int y) { Call(0x08, 0, {.cx = x, .dx = y}); }
    void Color(int c) { Call(0x09, (uint8_t)c); }
    void Rule(int r) { Call(0x0A, (uint8_t)r); }
    void Style(uint16_t s) { Call(0x0B, 0, {.cx = s}); }
    // No length is passed, so p must hold every byte the service reads.
    void Pattern(const std::vector<uint8_t>& p) { Call(0x01, 0, {.esdi = p.data()}); }
    // Both corners belong to the rectangle: 101, 51, 101, 51 leaves a single pixel.
    void Clip(int x1, int y1, int x2, int y2)
    {
        Call(0x04, 0, {.cx = x1, .dx = y1, .si = x2, .di = y2});
    }
    void Point(int x, int y) { Call(0x07, 0, {.cx = x, .dx = y}); }
    void Line(int x1, int y1, int x2, int y2)
    {
        MoveTo(x1, y1);
        Call(0x06, 0, {.cx = x2, .dx = y2});
    }
    void Box(int mode, int x1, int y1, int x2, int y2)
    {
        MoveTo(x1, y1);
        Call(0x05, (uint8_t)mode, {.cx = x2, .dx = y2});
    }
    // Two steps: 10h answers the font's address in DX:AX, and 11h takes it in ES:DI. The second
    // call goes to gfx directly because Operands has no ES.
    void Font(uint16_t id)
    {
        vor::Regs r = Call(0x10, 0, {.cx = id});
        vor::Regs select{};
        select.ax = vor::RegsAx(0x11, 0);
        select.es = r.dx;
        select.di = r.ax;
        gfx.Call(select);
    }
    void Text(int x, int y, const char* text) { Call(0x0F, 0, {.cx = x, .dx = y, .esdi = text}); }
    // The service gets no buffer size, so the caller must make room for 8 header bytes plus (width
    // + 7) / 8 bytes a row: 11 x 2 takes 8 + 2 * 2 = 12. y2 travels in BP because DI is part of
    // the buffer's address.
    void GetImage(int x1, int y1, int x2, int y2, std::vector<uint8_t>& buffer)
    {
        Call(0x0D, 0, {.cx = x1, .dx = y1, .si = x2, .bp = y2, .esdi = buffer.data()});
    }
    void PutImage(int rule, int x, int y, const std::vector<uint8_t>& bitmap)
    {
        Call(0x0E, (uint8_t)rule, {.cx = x, .dx = y, .esdi = bitmap.data()});
    }
    // Direction 2 moves the pixels up and 3 down. MoveTo supplies the first corner, replacing any
    // current position the test had set.
    void Scroll(int direction, int x1, int y1, int x2, int y2, int distance, int fill = 0)
    {
        MoveTo(x1, y1);
        Call(0x12, (uint8_t)direction, {.cx = x2, .dx = y2, .si = fill, .di = distance});
    }

    bool Pixel(int x, int y) const { return lcd.Get(x, y); }
    // Pixels x1..x2 of row y as '#' (ink) and '.' (paper).
    std::string Row(int y, int x1, int x2) const
    {
        std::string s;
        for (int x = x1; x <= x2; ++x)
            s += lcd.Get(x, y) ? '#' : '.';
        return s;
    }
    // Both corners count, so Ink(0, 0, 9, 10) covers 10 * 11 = 110 pixels; an inverted rectangle
    // gives 0.
    int Ink(int x1 = 0, int y1 = 0, int x2 = lxsim::Lcd::kWidth - 1,
            int y2 = lxsim::Lcd::kHeight - 1) const
    {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                n += lcd.Get(x, y);
        return n;
    }
    // Writes the screen's bytes directly, so clip, colour and rule play no part.
    void FillScreen(bool ink) { lcd.bits.fill(ink ? 0xFF : 0x00); }
};

// A Bitmap: header 1, 1, width, height, then the given row bytes.
inline std::vector<uint8_t> MakeBitmap(int width, int height, std::vector<uint8_t> rows)
{
    // Words go low byte first: width 616 (0x268) becomes 0x68, 0x02, and -8 becomes 0xF8, 0xFF.
    // The length of rows is not checked against the size.
    std::vector<uint8_t> b = {1,
                              0,
                              1,
                              0,
                              (uint8_t)(width & 0xFF),
                              (uint8_t)((width >> 8) & 0xFF),
                              (uint8_t)(height & 0xFF),
                              (uint8_t)((height >> 8) & 0xFF)};
    b.insert(b.end(), rows.begin(), rows.end());
    return b;
}

} // namespace testsupport
