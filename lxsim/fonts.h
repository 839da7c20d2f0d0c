// The ROM fonts of the emulated graphics service, converted from public-domain bitmap
// fonts by tools/fontconv into committed tables.
#pragma once
#include <cstddef>
#include <cstdint>

namespace lxsim
{

struct RomFont {
    uint16_t id;           // FontId: cell width high, height low
    uint16_t reference;    // the offset that function 10h answers in AX
    int width, height;     // cell size in pixels
    const uint8_t* glyphs; // 256 glyphs, height rows each, one byte per row, msb leftmost (width <=
                           // 8) or two bytes per row, big-endian (width > 8)
    int bytesPerRow;

    // Whether the glyph of character code has its pixel (x, y) set; x < width, y < height.
    bool Pixel(uint8_t code, int x, int y) const
    {
        const uint8_t* row = glyphs + ((std::size_t)code * height + y) * bytesPerRow;
        return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
    // Row y of the glyph of character code as 16 bits, column 0 in the most significant bit.
    uint16_t Row(uint8_t code, int y) const
    {
        const uint8_t* row = glyphs + ((std::size_t)code * height + y) * bytesPerRow;
        return (uint16_t)(bytesPerRow == 1 ? row[0] << 8 : row[0] << 8 | row[1]);
    }
};

const RomFont* FindRomFont(uint16_t id); // null when the service has no such font
const RomFont* FindRomFontByReference(uint16_t reference);

// The generated glyph tables (lxsim/font_data.cpp).
extern const uint8_t kRomFont0808Glyphs[256 * 8];
extern const uint8_t kRomFont0A0BGlyphs[256 * 11 * 2];

} // namespace lxsim
