// The function-key bar on the emulated screen: ten ink boxes in rows 190..199, texts
// inverted on them at their offsets, and nothing else touched.
#include <string>

#include "tests/ui/ui_screen.h"
#include "ui/fkeybar.h"

namespace
{

using namespace vor;
using KeyBarScreen = uitest::UiScreenTest;

struct Span {
    int from, to;
};
const Span kBoxes[FKEY_COUNT] = {{31, 88},   {91, 148},  {151, 208}, {211, 268}, {275, 332},
                                 {335, 392}, {395, 452}, {455, 512}, {519, 576}, {579, 636}};
// The band's columns outside every box: the margins and the gaps.
const Span kUncovered[] = {{0, 30},    {89, 90},   {149, 150}, {209, 210}, {269, 274}, {333, 334},
                           {393, 394}, {453, 454}, {513, 518}, {577, 578}, {637, 639}};

TEST_F(KeyBarScreen, EmptyLabelsGiveTenFilledBoxesAndTouchNothingElse)
{
    PaintBackground();
    const lxsim::Lcd before = lcd();
    FKeyLabels none = {};
    DrawKeyLabels(none);
    for (const Span& box : kBoxes)
        EXPECT_EQ(InkCount(box.from, 190, box.to, 199), Area(box.from, 190, box.to, 199))
            << "box from " << box.from;
    for (const Span& gap : kUncovered)
        EXPECT_EQ(ChangedInside(before, gap.from, 190, gap.to, 199), 0) << "columns " << gap.from;
    EXPECT_EQ(ChangedOutside(before, 0, 190, 639, 199), 0);
}

TEST_F(KeyBarScreen, TextsAreInvertedAtTheirOffsets)
{
    FKeyLabels labels = {"OK", "Cancel", "Replace", "Continue"};
    DrawKeyLabels(labels);
    EXPECT_TRUE(TextCells(51, 191, "OK", FONT_SMALL, true, 31, 88));
    EXPECT_TRUE(TextCells(95, 191, "Cancel", FONT_SMALL, true, 91, 148));
    EXPECT_TRUE(TextCells(151, 191, "Replace", FONT_SMALL, true, 151, 208));
    // 8 characters start 3 pixels before the box: over F3's last column and the gap
    EXPECT_TRUE(TextCells(208, 191, "Continue", FONT_SMALL, true, 208, 208));
    EXPECT_TRUE(TextCells(208, 191, "Continue", FONT_SMALL, false, 209, 210));
    EXPECT_TRUE(TextCells(208, 191, "Continue", FONT_SMALL, true, 211, 268));
    EXPECT_TRUE(TextCells(208, 191, "Continue", FONT_SMALL, false, 269, 271));
    // rows 190 and 199 hold no text: the boxes stay whole there
    for (const Span& box : kBoxes) {
        EXPECT_EQ(InkCount(box.from, 190, box.to, 190), box.to - box.from + 1);
        EXPECT_EQ(InkCount(box.from, 199, box.to, 199), box.to - box.from + 1);
    }
}

} // namespace
