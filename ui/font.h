// Fixed-cell fonts and hot-key labels: the FontOps table through which items draw and
// measure text, and labels with an '&' before the hot-key character (13h shows as '&').
#pragma once
#include <stdint.h>
#include "platform/gfx.h"
#include "platform/keys.h"

namespace vor
{

/// @brief The three text routines through which every item draws and measures text.
///
/// A program may install its own (a proportional font, say); the items then follow it.
struct FontOps {
    /// Draws text with its first cell's top-left at (x, y) under rule; answers the width
    /// drawn in pixels.
    int16_t (*draw)(int16_t x, int16_t y, uint16_t rule, FontId font, const char* text);
    /// The width of text in pixels.
    int16_t (*width)(FontId font, const char* text);
    /// The height of a line of the font in pixels.
    int16_t (*height)(FontId font);
};

/// The text routines in use; FontDrawText, FontTextWidth and FontHeight from load on.
extern FontOps fontOps;
/// The default routines installed again (for tests).
void FontReset();

/// The default draw routine: selects font, sets rule and draws text with GfxText inside a
/// drawing bracket (the rule and font stay in force). Answers FontTextWidth's width.
int16_t FontDrawText(int16_t x, int16_t y, uint16_t rule, FontId font, const char* text);
/// The default width: characters times the font's cell width, in 16-bit arithmetic.
int16_t FontTextWidth(FontId font, const char* text);
/// The default height: the font's cell height.
int16_t FontHeight(FontId font);

/// The cell width of font in pixels (its high byte).
inline int16_t FontCharWidth(FontId font)
{
    return (int16_t)(font >> 8);
}
/// The cell height of font in pixels (its low byte).
inline int16_t FontCharHeight(FontId font)
{
    return (int16_t)(font & 0xFF);
}

/// Labels: text with an '&' before the hot-key character, which is drawn underlined.
enum {
    LABEL_MAX = 79,         ///< the longest label DrawLabel draws, in characters
    LABEL_AMPERSAND = 0x13, ///< stands in a label for a plain '&', which is then no marker
};

/// The label's width in pixels as DrawLabel shows it: the marker's cell taken off.
int16_t LabelWidth(FontId font, const char* label);
/// Draws label through fontOps with its top-left at (x, y) under rule: the text without
/// its first '&', 13h shown as '&', and a line under the hot-key character one row below
/// the cells (at y + the font's height). A label longer than LABEL_MAX is not drawn.
void DrawLabel(int16_t x, int16_t y, uint16_t rule, FontId font, const char* label);
/// Copies label into destination without its '&' markers, 13h as '&', and without
/// trailing blanks (unless it is all blanks). destination needs strlen(label) + 1 bytes;
/// answers destination.
char* StripLabel(char* destination, const char* label);
/// The hot-key character of label: the one after its first '&' (its terminator when the
/// '&' ends it), as it is written; null for a null label or one with no '&'.
const char* LabelHotMark(const char* label);
/// The key code of Alt with hot-key character ch: Alt+letter (either case) or Alt+digit as
/// the keyboard gives them (Alt+O 1800h, Alt+1 7800h, Alt+0 8100h); 0 for any other ch.
KeyCode HotKeyCode(char ch);

} // namespace vor
