// The ROM fonts of the emulated graphics service, converted from public-domain bitmap
// fonts by tools/fontconv into committed tables.
#pragma once
#include <cstdint>

namespace lxsim {

struct RomFont {
    uint16_t id;          // FontId: cell width high, height low
    uint16_t reference;   // the offset that function 10h answers in AX
    int width, height;    // cell size in pixels
    const uint8_t* glyphs; // 256 glyphs, height rows each, one byte per row, msb leftmost (width <= 8)
                           // or two bytes per row, big-endian (width > 8)
    int bytesPerRow;
};

const RomFont* FindRomFont(uint16_t id);            // null when the service has no such font
const RomFont* FindRomFontByReference(uint16_t reference);

} // namespace lxsim
