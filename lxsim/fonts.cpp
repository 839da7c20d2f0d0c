// The graphics service's font directory: which FontIds the ROM holds, and the reference
// (the offset answered by function 10h) that selects each one through function 11h.
#include "lxsim/fonts.h"

namespace lxsim
{

namespace
{

// The offsets are those of the real ROM's font headers; programs test 0A0Bh's for 8.
const RomFont kRomFonts[] = {
    {0x0808, 4, 8, 8, kRomFont0808Glyphs, 1},
    {0x0A0B, 8, 10, 11, kRomFont0A0BGlyphs, 2},
};

} // namespace

const RomFont* FindRomFont(uint16_t id)
{
    for (const RomFont& font : kRomFonts)
        if (font.id == id)
            return &font;
    return nullptr;
}

const RomFont* FindRomFontByReference(uint16_t reference)
{
    for (const RomFont& font : kRomFonts)
        if (font.reference == reference)
            return &font;
    return nullptr;
}

} // namespace lxsim
