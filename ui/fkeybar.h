// The function-key label bar: ten labelled boxes for F1..F10 across screen rows 190..199.
#pragma once

namespace vor
{

/// The bar's keys and screen rows.
enum {
    FKEY_COUNT = 10,       ///< F1 to F10
    FKEY_BAR_TOP = 190,    ///< the bar's top row
    FKEY_BAR_BOTTOM = 199, ///< its bottom row, the screen's last
};

/// The labels of the bar: element 0 for F1 up to 9 for F10; null gives an empty box.
typedef const char* FKeyLabels[FKEY_COUNT];

/// Draws the bar across rows FKEY_BAR_TOP..FKEY_BAR_BOTTOM: ten solid boxes in groups of
/// four, four and two, each label centred in reverse in FONT_SMALL. The texts are drawn as
/// they are ('&' is no marker here; strip labels with StripLabel first); one of more than
/// seven characters runs past its box. labels holds FKEY_COUNT pointers. Leaves FONT_SMALL
/// and GFX_XOR in force.
void DrawKeyLabels(const char* const* labels);

} // namespace vor
