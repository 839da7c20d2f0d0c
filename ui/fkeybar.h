// The function-key label bar: ten labelled boxes for F1..F10 across screen rows 190..199.
#pragma once
#include <stdint.h>
#include "platform/keys.h"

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

/// 1 from DrawKeyLabels until KeyLabelsRemoved: the bar is on the screen, and a click on
/// a label stands for its key.
int16_t KeyLabelsShown();
/// Whoever put back what the bar covered says so: a click there is no key any more.
void KeyLabelsRemoved();
/// The key (F1 3B00h .. F10 4400h) of the label box at screen pixel (x, y) while the bar
/// is shown; 0 off the boxes (the gaps too) or while it is not.
KeyCode KeyLabelAt(int16_t x, int16_t y);
/// Back to the load-time state: no bar shown (for tests).
void KeyLabelsReset();

} // namespace vor
