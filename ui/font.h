// Fixed-cell fonts and hot-key labels: the FontOps table through which items draw and
// measure text, and labels with an '&' before the hot-key character (13h shows as '&').
#pragma once
#include <stdint.h>
#include "platform/gfx.h"
#include "platform/keys.h"

namespace vor
{

struct FontOps {
    int16_t (*draw)(int16_t x, int16_t y, uint16_t rule, FontId font,
                    const char* text); // width drawn
    int16_t (*width)(FontId font, const char* text);
    int16_t (*height)(FontId font);
};

extern FontOps fontOps; // the defaults below, from load on
void FontReset();       // the defaults installed again (for tests)

int16_t FontDrawText(int16_t x, int16_t y, uint16_t rule, FontId font, const char* text);
int16_t FontTextWidth(FontId font, const char* text);
int16_t FontHeight(FontId font);

inline int16_t FontCharWidth(FontId font)
{
    return (int16_t)(font >> 8);
}
inline int16_t FontCharHeight(FontId font)
{
    return (int16_t)(font & 0xFF);
}

enum { LABEL_MAX = 79, LABEL_AMPERSAND = 0x13 };

int16_t LabelWidth(FontId font, const char* label);
void DrawLabel(int16_t x, int16_t y, uint16_t rule, FontId font, const char* label);
char* StripLabel(char* destination, const char* label);
KeyCode HotKeyCode(char ch);

} // namespace vor
