// The emulated graphics service: decodes one interrupt 5Fh call and draws it on the Lcd.
// Owns the service's own drawing state (pen, clip, colour, rule, line style, pattern, font).
// Every primitive loops over its area already clipped to the screen and the clip rectangle,
// so no 16-bit operand, however far outside, costs more than the visible pixels.
#include "lxsim/graphics.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include "lxsim/fonts.h"
#include "seam/int5f.h"

namespace lxsim
{

namespace
{

enum Rule { kForce = 0, kAnd = 1, kOr = 2, kXor = 3, kForceText = 8 };
enum BoxMode { kOutline = 0, kSolid = 1, kPattern = 2 };
enum ScrollDirection { kScrollUp = 2, kScrollDown = 3 };
constexpr uint8_t kGraphicsMode = 0x06, kTextMode = 0x03;
constexpr uint16_t kDefaultFont = 0x0A0B;
constexpr long kMaxBitmapBytes = 65535; // a Bitmap's size must fit its 16-bit arithmetic

int Signed(uint16_t reg)
{
    return (int16_t)reg;
}

uint16_t ReadWord(const uint8_t* p)
{
    return (uint16_t)(p[0] | p[1] << 8);
}
void WriteWord(uint8_t* p, uint16_t value)
{
    p[0] = (uint8_t)(value & 0xFF);
    p[1] = (uint8_t)(value >> 8);
}

// Eight bits of a picture row from bit `from` on (which may lie before the row's start or
// past its end; those bits read as 0).
uint8_t PictureBits(const uint8_t* row, long rowBytes, long from)
{
    long byte = from >= 0 ? from / 8 : (from - 7) / 8;
    int shift = (int)(from - byte * 8);
    unsigned high = byte >= 0 && byte < rowBytes ? row[byte] : 0;
    unsigned low = byte + 1 >= 0 && byte + 1 < rowBytes ? row[byte + 1] : 0;
    return (uint8_t)(((high << 8) | low) >> (8 - shift));
}

// Eight screen bits of a row from column `from` on; columns off the screen read as 0.
uint8_t ScreenBits(const uint8_t* screenRow, long from)
{
    return PictureBits(screenRow, lxsim::Lcd::kRowBytes, from);
}

// The set bits of each byte value (a table: the portable count is a library call here).
constexpr std::array<uint8_t, 256> kBitCount = [] {
    std::array<uint8_t, 256> table{};
    for (int value = 0; value < 256; ++value)
        for (int bit = 0; bit < 8; ++bit)
            table[value] = (uint8_t)(table[value] + ((value >> bit) & 1));
    return table;
}();

// The mask of the pixels from..to (screen columns, inclusive) inside screen byte b.
uint8_t SpanMask(int b, int from, int to)
{
    int first = std::max(from - b * 8, 0), last = std::min(to - b * 8, 7);
    if (first > last)
        return 0;
    return (uint8_t)((0xFF >> first) & (0xFF << (7 - last)));
}

// A screen byte after the pixels selected by mask took the bits of value by the rule.
uint8_t Combine(uint8_t byte, uint8_t mask, uint8_t value, int rule)
{
    switch (rule) {
    case kAnd:
        return (uint8_t)(byte & (~mask | value));
    case kOr:
        return (uint8_t)(byte | (mask & value));
    case kXor:
        return (uint8_t)(byte ^ (mask & value));
    default: // force, force text, and rules the service does not know
        return (uint8_t)((byte & ~mask) | (value & mask));
    }
}

} // namespace

GraphicsService::GraphicsService(Lcd& lcd) : lcd_(lcd) {}

void GraphicsService::Call(vor::Regs& regs)
{
    const uint8_t function = (uint8_t)(regs.ax >> 8);
    const uint8_t al = (uint8_t)(regs.ax & 0xFF);
    ++calls;
    ++callsByFunction[function];
    const int cx = Signed(regs.cx), dx = Signed(regs.dx);
    switch (function) {
    case vor::GFX_FN_SET_MODE:
        SetMode(regs, al);
        break;
    case vor::GFX_FN_SET_FILL_PATTERN:
        if (regs.esdi)
            std::memcpy(pattern_.data(), regs.esdi, pattern_.size());
        break;
    case vor::GFX_FN_SET_CLIP:
        SetClip(cx, dx, Signed(regs.si), Signed(regs.di));
        break;
    case vor::GFX_FN_BOX:
        Box(al, cx, dx);
        break;
    case vor::GFX_FN_LINE:
        Line(x_, y_, cx, dx, 0); // the pen stays at the line's first point
        break;
    case vor::GFX_FN_POINT:
        if (InClip(cx, dx))
            Store(cx, dx, color_ != 0, rule_);
        break;
    case vor::GFX_FN_MOVE_TO:
        x_ = cx;
        y_ = dx;
        break;
    case vor::GFX_FN_SET_COLOR:
        color_ = al;
        break;
    case vor::GFX_FN_SET_RULE:
        rule_ = al;
        break;
    case vor::GFX_FN_SET_LINE_STYLE:
        lineStyle_ = regs.cx;
        break;
    case vor::GFX_FN_GET_IMAGE:
        GetImage(cx, dx, Signed(regs.si), Signed(regs.bp), static_cast<uint8_t*>(regs.esdi));
        break;
    case vor::GFX_FN_PUT_IMAGE:
        PutImage(al, cx, dx, static_cast<const uint8_t*>(regs.esdi));
        break;
    case vor::GFX_FN_TEXT:
        Text(cx, dx, static_cast<const uint8_t*>(regs.esdi));
        break;
    case vor::GFX_FN_GET_FONT: {
        const RomFont* font = FindRomFont(regs.cx);
        regs.ax = font ? font->reference : 0;
        regs.dx = font ? kFontSegment : 0;
        break;
    }
    case vor::GFX_FN_SELECT_FONT:
        // The reference arrives as ES = 10h's DX, DI = 10h's AX; the offset alone names the font.
        if (const RomFont* font = FindRomFontByReference(regs.di))
            font_ = font->id;
        break;
    case vor::GFX_FN_SCROLL:
        Scroll(al, cx, dx, regs.di, regs.si != 0);
        break;
    default:
        break;
    }
}

void GraphicsService::SetMode(vor::Regs& regs, uint8_t mode)
{
    if (mode != kGraphicsMode && mode != kTextMode)
        return;
    lcd_.graphicsMode = mode == kGraphicsMode;
    lcd_.Clear();
    ResetState();
    regs.ax = 0;
}

void GraphicsService::ResetState()
{
    x_ = y_ = 0;
    clipX1_ = clipY1_ = 0;
    clipX2_ = Lcd::kWidth - 1;
    clipY2_ = Lcd::kHeight - 1;
    color_ = 1;
    rule_ = kForce;
    lineStyle_ = 0xFFFF;
    pattern_.fill(0xFF);
    font_ = kDefaultFont;
}

void GraphicsService::SetClip(int x1, int y1, int x2, int y2)
{
    // Inverted corners stay inverted after the intersection, which leaves the clip empty.
    clipX1_ = std::max(x1, 0);
    clipY1_ = std::max(y1, 0);
    clipX2_ = std::min(x2, Lcd::kWidth - 1);
    clipY2_ = std::min(y2, Lcd::kHeight - 1);
}

void GraphicsService::Store(int x, int y, bool value, int rule)
{
    uint8_t& byte = lcd_.bits[y * Lcd::kRowBytes + (x >> 3)];
    const uint8_t mask = (uint8_t)(0x80 >> (x & 7));
    const bool old = byte & mask;
    bool pixel;
    switch (rule) {
    case kAnd:
        pixel = old && value;
        break;
    case kOr:
        pixel = old || value;
        break;
    case kXor:
        pixel = old != value;
        break;
    default: // force, force text, and rules the service does not know
        pixel = value;
        break;
    }
    byte = pixel ? (uint8_t)(byte | mask) : (uint8_t)(byte & ~mask);
    ++pixelsWritten;
}

void GraphicsService::StoreByte(int index, uint8_t mask, uint8_t value, int rule)
{
    if (!mask)
        return;
    uint8_t& byte = lcd_.bits[(size_t)index];
    byte = Combine(byte, mask, value, rule);
    pixelsWritten += kBitCount[mask];
}

// A Bresenham line, both ends inclusive. Point i of the line (i = 0 at (x1, y1)) is plotted
// when bit 15 - (stylePhase + i) % 16 of the line style is set. The minor coordinate of each
// point is the ideal line's value rounded half up in screen coordinates, computed directly
// from i, so a line covers the same pixels in either direction and the loop can start and
// stop at the clip's edges on the major axis instead of walking the invisible part.
void GraphicsService::Line(int x1, int y1, int x2, int y2, int stylePhase)
{
    if (ClipEmpty())
        return;
    const int dx = x2 - x1, dy = y2 - y1;
    const bool xMajor = std::abs(dx) >= std::abs(dy);
    const int major0 = xMajor ? x1 : y1, minor0 = xMajor ? y1 : x1;
    const int majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const bool minorDown = (xMajor ? dy : dx) < 0;
    const long long steps = std::abs(xMajor ? dx : dy);
    const long long minorSpan = std::abs(xMajor ? dy : dx);
    const int clipLo = xMajor ? clipX1_ : clipY1_, clipHi = xMajor ? clipX2_ : clipY2_;
    const int minorLo = xMajor ? clipY1_ : clipX1_, minorHi = xMajor ? clipY2_ : clipX2_;

    long long first = majorStep > 0 ? clipLo - major0 : major0 - clipHi;
    long long last = majorStep > 0 ? clipHi - major0 : major0 - clipLo;
    first = std::max(first, 0LL);
    last = std::min(last, steps);
    for (long long i = first; i <= last; ++i) {
        const int bit = (int)((stylePhase + i) & 15);
        if (!((lineStyle_ >> (15 - bit)) & 1))
            continue;
        // Distance t = i * minorSpan / steps from minor0; rounding minor0 +- t half up.
        int minor = minor0;
        if (steps != 0) {
            const long long twice = 2 * i * minorSpan; // 2 t, over 2 * steps
            if (!minorDown)
                minor += (int)((twice + steps) / (2 * steps)); // floor(t + 1/2)
            else if (twice > steps)
                minor -= (int)((twice - steps + 2 * steps - 1) / (2 * steps)); // ceil(t - 1/2)
        }
        if (minor < minorLo || minor > minorHi)
            continue;
        const int major = major0 + majorStep * (int)i;
        if (xMajor)
            Store(major, minor, color_ != 0, rule_);
        else
            Store(minor, major, color_ != 0, rule_);
    }
}

// Rectangle from the pen to (x2, y2), corners in any order. The outline's line style runs
// clockwise from the top-left corner (top edge rightwards, right edge down, bottom edge
// leftwards, left edge up) as one sequence, each pixel of the outline visited once, so an
// exclusive-or outline inverts its corners exactly once too.
void GraphicsService::Box(uint8_t mode, int x2, int y2)
{
    const int left = std::min(x_, x2), right = std::max(x_, x2);
    const int top = std::min(y_, y2), bottom = std::max(y_, y2);
    const bool ink = color_ != 0;

    if (mode == kOutline) {
        const int w = right - left, h = bottom - top;
        Line(left, top, right, top, 0);
        if (h == 0)
            return;
        Line(right, top + 1, right, bottom, w + 1);
        if (w == 0)
            return;
        Line(right - 1, bottom, left, bottom, w + h + 1);
        if (h >= 2)
            Line(left, bottom - 1, left, top + 1, 2 * w + h + 1);
        return;
    }
    if (mode != kSolid && mode != kPattern)
        return;
    const int x1c = std::max(left, clipX1_), x2c = std::min(right, clipX2_);
    const int y1c = std::max(top, clipY1_), y2c = std::min(bottom, clipY2_);
    if (x1c > x2c)
        return;
    for (int y = y1c; y <= y2c; ++y) {
        // The pattern is aligned to the screen, not to the rectangle: a pattern row is the
        // mask of the pixels it draws in every screen byte.
        const uint8_t drawn = mode == kPattern ? pattern_[y & 7] : 0xFF;
        StoreSpan(y, x1c, x2c, drawn, ink ? 0xFF : 0x00, rule_);
    }
}

void GraphicsService::StoreSpan(int y, int from, int to, uint8_t drawn, uint8_t value, int rule)
{
    const int first = from >> 3, last = to >> 3, rowStart = y * Lcd::kRowBytes;
    const uint8_t leftMask = (uint8_t)(0xFF >> (from & 7));
    const uint8_t rightMask = (uint8_t)(0xFF << (7 - (to & 7)));
    if (first == last) {
        StoreByte(rowStart + first, (uint8_t)(leftMask & rightMask & drawn), value, rule);
        return;
    }
    StoreByte(rowStart + first, (uint8_t)(leftMask & drawn), value, rule);
    // The bytes between the two edges take the whole pattern row: every rule is an and with
    // one byte and an exclusive or with another, the same for each of them.
    uint8_t* row = lcd_.bits.data() + rowStart;
    const uint8_t keep = Combine(0xFF, drawn, value, rule),
                  flip = Combine(0x00, drawn, value, rule);
    for (int b = first + 1; b < last; ++b)
        row[b] = (uint8_t)((row[b] & (keep ^ flip)) ^ flip);
    pixelsWritten += (uint64_t)kBitCount[drawn] * (uint64_t)std::max(last - first - 1, 0);
    StoreByte(rowStart + last, (uint8_t)(rightMask & drawn), value, rule);
}

// Copies the rectangle into a Bitmap: header 1, 1, width, height, then the rows. Pixels
// outside the screen read as 0; the clip rectangle limits drawing only, not reading.
void GraphicsService::GetImage(int x1, int y1, int x2, int y2, uint8_t* buffer)
{
    if (!buffer || x2 < x1 || y2 < y1)
        return;
    const long width = (long)x2 - x1 + 1, height = (long)y2 - y1 + 1;
    const long rowBytes = (width + 7) / 8;
    // A rectangle whose Bitmap could not be sized in 16 bits has no buffer that holds it.
    if (width > INT16_MAX || rowBytes * height + 8 > kMaxBitmapBytes)
        return;
    WriteWord(buffer + 0, 1);
    WriteWord(buffer + 2, 1);
    WriteWord(buffer + 4, (uint16_t)width);
    WriteWord(buffer + 6, (uint16_t)height);
    const int xFrom = std::max(x1, 0), xTo = std::min(x2, Lcd::kWidth - 1);
    for (long row = 0; row < height; ++row) {
        uint8_t* out = buffer + 8 + row * rowBytes;
        std::memset(out, 0, (size_t)rowBytes);
        const int y = y1 + (int)row;
        if (y < 0 || y >= Lcd::kHeight || xFrom > xTo)
            continue;
        // Eight picture bits at a time: the screen bits from column x1 + 8 * i on.
        const uint8_t* screen = &lcd_.bits[(size_t)y * Lcd::kRowBytes];
        for (long i = (xFrom - x1) / 8; i <= (xTo - x1) / 8; ++i) {
            const long from = x1 + 8 * i;
            uint8_t bits = ScreenBits(screen, from);
            // Only columns on the screen count; the rest reads as 0.
            int first = (int)std::max(0L, xFrom - from), last = (int)std::min(7L, xTo - from);
            out[i] = (uint8_t)(bits & (0xFF >> first) & (0xFF << (7 - last)));
        }
    }
}

// Draws a Bitmap with its top-left at (x, y); the padding bits of each row are never read
// into the picture. Rule 0 stores the bits, 1, 2 and 3 combine them with the screen.
void GraphicsService::PutImage(uint8_t rule, int x, int y, const uint8_t* bitmap)
{
    if (!bitmap || ClipEmpty())
        return;
    const int width = Signed(ReadWord(bitmap + 4)), height = Signed(ReadWord(bitmap + 6));
    if (width <= 0 || height <= 0)
        return;
    const long rowBytes = (width + 7) / 8;
    const int x1c = std::max(x, clipX1_), x2c = std::min(x + width - 1, clipX2_);
    const int y1c = std::max(y, clipY1_), y2c = std::min(y + height - 1, clipY2_);
    if (x1c > x2c)
        return;
    for (int py = y1c; py <= y2c; ++py) {
        const uint8_t* row = bitmap + 8 + (long)(py - y) * rowBytes;
        // A screen byte at a time: the picture's bits that fall into it, from the picture
        // column of its first pixel on; the mask keeps to the clip (and so to the picture).
        for (int b = x1c >> 3; b <= x2c >> 3; ++b)
            StoreByte(py * Lcd::kRowBytes + b, SpanMask(b, x1c, x2c),
                      PictureBits(row, rowBytes, (long)b * 8 - x), rule);
    }
}

// Draws a zero-terminated text, one glyph per byte, cells side by side from (x, y). Rules
// 0-3 draw the glyph pixels only; rule 8 paints the whole cell, the glyph in the colour and
// the rest in the other colour. Reading stops at the terminator or once the cells have left
// the clip rectangle on the right. A glyph row (at most 16 pixels) is drawn a screen byte at
// a time: shifted to the cell's place it covers at most three bytes of the screen row.
void GraphicsService::Text(int x, int y, const uint8_t* text)
{
    const RomFont* font = FindRomFont(font_);
    if (!text || !font || ClipEmpty())
        return;
    if (y > clipY2_ || y + font->height - 1 < clipY1_)
        return;
    const bool forceText = rule_ == kForceText;
    const int rule = forceText ? kForce : rule_;
    const uint16_t ink = color_ != 0 ? 0xFFFF : 0x0000;
    const int rowFrom = std::max(0, clipY1_ - y), rowTo = std::min(font->height - 1, clipY2_ - y);
    long cellX = x;
    for (const uint8_t* p = text; *p && cellX <= clipX2_; ++p, cellX += font->width) {
        if (cellX + font->width - 1 < clipX1_)
            continue;
        const int colFrom = (int)std::max(0L, clipX1_ - cellX);
        const int colTo = (int)std::min((long)font->width - 1, clipX2_ - cellX);
        // The cell's visible columns, column 0 in bit 15 as in a glyph row.
        const uint16_t visible = (uint16_t)((0xFFFFu >> colFrom) & (0xFFFFu << (15 - colTo)));
        // The screen byte that holds the cell's column 0 (the cell may begin left of the
        // screen: the bytes there get no visible bit), and where in it column 0 falls.
        const long firstByte = cellX >> 3;
        const int shift = (int)(cellX & 7);
        for (int r = rowFrom; r <= rowTo; ++r) {
            const uint16_t glyph = font->Row(*p, r);
            const uint16_t mask = forceText ? visible : (uint16_t)(visible & glyph);
            const uint16_t value = forceText ? (uint16_t)(glyph ^ ~ink) : ink;
            // Bits 23..16 of the shifted row go to firstByte, 15..8 to the next, 7..0 to the third.
            const uint32_t maskBits = (uint32_t)mask << (8 - shift);
            const uint32_t valueBits = (uint32_t)value << (8 - shift);
            const long rowStart = (long)(y + r) * Lcd::kRowBytes;
            for (int k = 0; k < 3; ++k)
                StoreByte((int)(rowStart + firstByte + k), (uint8_t)(maskBits >> (16 - 8 * k)),
                          (uint8_t)(valueBits >> (16 - 8 * k)), rule);
        }
    }
}

// Moves the pixels of the rectangle from the pen to (x2, y2), limited to the clip and the
// screen, up or down by the distance; the strip left behind is filled with the given colour.
void GraphicsService::Scroll(uint8_t direction, int x2, int y2, uint16_t distance, bool fillInk)
{
    if (direction != kScrollUp && direction != kScrollDown)
        return;
    ++scrolls;
    const int left = std::max(std::min(x_, x2), clipX1_);
    const int right = std::min(std::max(x_, x2), clipX2_);
    const int top = std::max(std::min(y_, y2), clipY1_);
    const int bottom = std::min(std::max(y_, y2), clipY2_);
    if (left > right || top > bottom)
        return;
    // Source and destination share their columns, so each row moves byte by byte, the two
    // edge bytes masked to the rectangle's columns.
    const int firstByte = left >> 3, lastByte = right >> 3;
    const uint8_t leftMask = (uint8_t)(0xFF >> (left & 7));
    const uint8_t rightMask = (uint8_t)(0xFF << (7 - (right & 7)));
    const uint8_t fill = fillInk ? 0xFF : 0x00;
    const int rows = bottom - top + 1;
    for (int i = 0; i < rows; ++i) {
        // Up: fill rows top to bottom from below; down: bottom to top from above, so every
        // source row is read before it is overwritten.
        const int y = direction == kScrollUp ? top + i : bottom - i;
        const long source = direction == kScrollUp ? (long)y + distance : (long)y - distance;
        const bool inside = source >= top && source <= bottom;
        uint8_t* to = lcd_.bits.data() + y * Lcd::kRowBytes;
        const uint8_t* from = inside ? lcd_.bits.data() + source * Lcd::kRowBytes : nullptr;
        for (int b = firstByte; b <= lastByte; ++b) {
            uint8_t mask = 0xFF;
            if (b == firstByte)
                mask &= leftMask;
            if (b == lastByte)
                mask &= rightMask;
            const uint8_t value = from ? from[b] : fill;
            to[b] = (uint8_t)((to[b] & ~mask) | (value & mask));
        }
    }
    pixelsWritten += (uint64_t)rows * (uint64_t)(right - left + 1);
}

} // namespace lxsim
