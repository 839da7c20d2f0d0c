// The look of the palmtop's reflective LCD, shared by the window and the PNG screenshots so
// that both show the screen alike: a light grey-green paper and a dark ink.
#pragma once
#include <cstdint>

namespace common
{

struct LcdColor {
    uint8_t red, green, blue;
};

constexpr LcdColor kLcdPaper = {0xC6, 0xCC, 0xB4};
constexpr LcdColor kLcdInk = {0x22, 0x2A, 0x22};

// As a 32-bit ARGB pixel, opaque.
constexpr uint32_t ToArgb(LcdColor c)
{
    return 0xFF000000u | (uint32_t)c.red << 16 | (uint32_t)c.green << 8 | c.blue;
}

} // namespace common
