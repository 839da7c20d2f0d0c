// Labels on the emulated screen: the glyphs drawn for a label with its marker hidden, and
// the one-cell underline on the row below the character cells.
#include <string>

#include "tests/ui/ui_screen.h"
#include "ui/font.h"

namespace
{

using namespace vor;
using LabelScreen = uitest::UiScreenTest;

TEST_F(LabelScreen, GlyphsAndUnderlineOnABlankScreen)
{
    // The literal is split after \x13 because B is a hex digit and would otherwise be read as part
    // of the escape.
    struct Case {
        const char* label;
        std::string shown;
        int underlineFrom; // -1: none
    } cases[] = {
        {"&OK", "OK", 100},
        {"Save &as", "Save as", 150},
        {"a&&b", "a&b", 110},
        {"A\x13"
         "B",
         "A&B", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        lcd().Clear();
        DrawLabel(100, 50, GFX_REPLACE, FONT_DEFAULT, c.label);
        EXPECT_TRUE(TextCells(100, 50, c.shown, FONT_DEFAULT, false));
        // Last column of the 10-pixel cells: "OK" ends at 100 + 20 - 1 = 119.
        int right = 100 + 10 * (int)c.shown.size() - 1;
        int underline = c.underlineFrom < 0 ? 0 : 10;
        // The cells are 11 rows high and cover rows 50 to 60, so row 61 holds nothing but the
        // underline.
        EXPECT_EQ(InkCount(0, 61, 639, 61), underline);
        if (c.underlineFrom >= 0) {
            EXPECT_EQ(InkCount(c.underlineFrom, 61, c.underlineFrom + 9, 61), 10);
        }
        EXPECT_EQ(InkCount(0, 0, 639, 199), InkCount(100, 50, right, 60) + underline)
            << "ink outside the label's cells and underline";
    }
}

TEST_F(LabelScreen, ExclusiveOrInvertsTextAndUnderlineOverInk)
{
    // The ink reaches past the cells and the underline on every side, so both are drawn wholly
    // over ink.
    GfxFillBox(90, 45, 150, 70, GFX_INK);
    DrawLabel(100, 50, GFX_XOR, FONT_DEFAULT, "&OK");
    EXPECT_TRUE(TextCells(100, 50, "OK", FONT_DEFAULT, true));
    // Exclusive or clears the ten underlined pixels; columns 99 and 110 staying ink shows that the
    // line is exactly one cell long.
    EXPECT_EQ(InkCount(100, 61, 109, 61), 0);
    EXPECT_TRUE(Pixel(99, 61));
    EXPECT_TRUE(Pixel(110, 61));
}

TEST_F(LabelScreen, EightyCharactersDrawNothing)
{
    // 80 cells of 8 pixels are exactly the 640 columns of the screen, so the text would fit; it is
    // the length limit of 79 that stops it.
    std::string label(80, 'M');
    DrawLabel(0, 0, GFX_REPLACE, FONT_SMALL, label.c_str());
    EXPECT_EQ(InkCount(0, 0, 639, 199), 0);
}

} // namespace
