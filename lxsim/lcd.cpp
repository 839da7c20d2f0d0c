// The palmtop's 640 x 200 one-bit framebuffer: bounds-checked pixel access and clearing.
#include "lxsim/lcd.h"

namespace lxsim
{

bool Lcd::Get(int x, int y) const
{
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight)
        return false;
    return (bits[y * kRowBytes + (x >> 3)] >> (7 - (x & 7))) & 1;
}

void Lcd::Set(int x, int y, bool ink)
{
    if (x < 0 || x >= kWidth || y < 0 || y >= kHeight)
        return;
    uint8_t& byte = bits[y * kRowBytes + (x >> 3)];
    const uint8_t mask = (uint8_t)(0x80 >> (x & 7));
    byte = ink ? (uint8_t)(byte | mask) : (uint8_t)(byte & ~mask);
}

void Lcd::Clear()
{
    bits.fill(0);
}

} // namespace lxsim
