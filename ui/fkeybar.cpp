// The function-key label bar: ten ink boxes for F1..F10 across the bottom rows of the
// screen, each with its text inverted on it. Drawn straight onto the screen; whoever shows
// the bar saves and restores what it covers.
#include "ui/fkeybar.h"

#include <string.h>

#include "platform/gfx.h"
#include "ui/font.h"

namespace vor
{

namespace
{

enum {
    FKEY_FIRST_X = 31,
    FKEY_BOX_SPAN = 57,   // right edge minus left edge: boxes are 58 pixels wide
    FKEY_STEP = 60,       // a 2-pixel gap inside a group of four keys
    FKEY_GROUP_STEP = 64, // a 6-pixel gap after F4 and after F8
    FKEY_TEXT_TOP = 191,
};

int16_t labelsShown = 0;

// The left edge of label i's box.
int16_t LabelLeft(int i)
{
    return (int16_t)(FKEY_FIRST_X + i * FKEY_STEP + (i / 4) * (FKEY_GROUP_STEP - FKEY_STEP));
}

} // namespace

int16_t KeyLabelsShown()
{
    return labelsShown;
}

void KeyLabelsRemoved()
{
    labelsShown = 0;
}

void KeyLabelsReset()
{
    labelsShown = 0;
}

KeyCode KeyLabelAt(int16_t x, int16_t y)
{
    if (!labelsShown || y < FKEY_BAR_TOP || y > FKEY_BAR_BOTTOM)
        return 0;
    for (int i = 0; i < FKEY_COUNT; ++i)
        if (x >= LabelLeft(i) && x <= LabelLeft(i) + FKEY_BOX_SPAN)
            return (KeyCode)(KEY_F1 + (KeyCode)(i << 8));
    return 0;
}

void DrawKeyLabels(const char* const* labels)
{
    labelsShown = 1;
    GfxBegin();
    GfxSetColor(GFX_INK);
    int16_t x = FKEY_FIRST_X;
    for (int i = 0; i < FKEY_COUNT; ++i) {
        GfxSetRule(GFX_REPLACE);
        GfxBox(x, FKEY_BAR_TOP, (int16_t)(x + FKEY_BOX_SPAN), FKEY_BAR_BOTTOM, GFX_SOLID);
        GfxSetRule(GFX_XOR);
        GfxSetFont(FONT_SMALL);
        if (labels[i]) {
            // Centred for the small font's cells; a text longer than 7 characters starts left
            // of its box (truncating division), and a very long one runs over the neighbours.
            int16_t n = (int16_t)strlen(labels[i]);
            int16_t offset = (int16_t)((FKEY_BOX_SPAN - FontCharWidth(FONT_SMALL) * n) / 2);
            GfxText((int16_t)(x + offset), FKEY_TEXT_TOP, labels[i]);
        }
        x = (int16_t)(x + ((i == 3 || i == 7) ? FKEY_GROUP_STEP : FKEY_STEP));
    }
    GfxEnd();
}

} // namespace vor
