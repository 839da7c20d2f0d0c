// The push button on the emulated screen: its pixel extent, frame and face for the ordinary
// and the default look, the focused look, the label's place, label overrides, and its keys.
#include <gtest/gtest.h>
#include "dialog/push.h"
#include "platform/gfx.h"
#include "tests/dialog/items_support.h"
#include "tests/support/dialog_harness.h"
#include "ui/font.h"

using namespace vor;
using itemtest::Block;
using itemtest::CopyBlock;

namespace
{

DialogItem PushItem(int16_t x, int16_t y, int16_t w, int16_t h, const char* label,
                    uint32_t flags = 0)
{
    return DialogItem{x, y, w, h, flags, label, nullptr, IhPush, sizeof(PushState), nullptr};
}

class PushTest : public itemtest::ItemTest
{
  protected:
    // The label as DrawLabel draws it with rule 3 on a clear background, cells and the
    // underline row: what the button must show on its cleared face.
    Block ReferenceLabel(const char* label)
    {
        int w = LabelWidth(FONT_DEFAULT, label);
        GfxFillBox(0, 170, 639, 199, GFX_BACKGROUND);
        DrawLabel(10, 180, GFX_XOR, FONT_DEFAULT, label);
        Block block = CopyBlock(lcd(), 10, 180, w, 12);
        GfxFillBox(0, 170, 639, 199, GFX_BACKGROUND);
        return block;
    }

    // Shows a 90 x 25 button at (193, 99); X, Y, R, B are its drawn corners.
    void ShowButton(uint32_t flags, const char* label, int16_t initial = -1)
    {
        items = {PushItem(193, 99, 90, 25, label, flags)};
        dialog = testsupport::MakeDialog(items, initial);
        Show(dialog);
        X = ItemLeft(dialog, 0);
        Y = ItemTop(dialog, 0);
        R = X + 91;
        B = Y + 27;
    }

    int X = 0, Y = 0, R = 0, B = 0;
};

struct Look {
    const char* name;
    uint32_t flags;
    int m; // frame inset of the face: 2 for the default button
};

class PushLookTest : public PushTest, public ::testing::WithParamInterface<Look>
{
};

TEST_P(PushLookTest, DrawsWithinItsExtentWithCutCornersFrameAndFace)
{
    const Look look = GetParam();
    Block label = ReferenceLabel("&OK");
    ShowButton(look.flags, "&OK");
    const int m = look.m;
    int x0 = dialog.window->innerLeft, y0 = dialog.window->innerTop;
    ASSERT_EQ(X, x0 + 193);
    EXPECT_EQ(R, x0 + 284);
    EXPECT_EQ(B, y0 + 126);

    // Nothing around the extent, every outer edge inside it.
    EXPECT_EQ(InkCount(X - 1, Y - 1, R + 1, Y - 1), 0);
    EXPECT_EQ(InkCount(X - 1, B + 1, R + 1, B + 1), 0);
    EXPECT_EQ(InkCount(X - 1, Y, X - 1, B), 0);
    EXPECT_EQ(InkCount(R + 1, Y, R + 1, B), 0);
    EXPECT_EQ(InkCount(X + 3, Y, R - 3, Y), R - X - 5);
    EXPECT_EQ(InkCount(X + 3, B, R - 3, B), R - X - 5);
    EXPECT_EQ(InkCount(X, Y + 3, X, B - 3), B - Y - 5);
    EXPECT_EQ(InkCount(R, Y + 3, R, B - 3), B - Y - 5);

    // Each corner loses a triangle of three pixels.
    const int corners[][2] = {{X, Y}, {X + 1, Y}, {X, Y + 1}, {R, Y}, {R - 1, Y}, {R, Y + 1},
                              {X, B}, {X + 1, B}, {X, B - 1}, {R, B}, {R - 1, B}, {R, B - 1}};
    for (const auto& c : corners)
        EXPECT_FALSE(Pixel(c[0], c[1])) << "corner pixel " << c[0] - X << "," << c[1] - Y;
    EXPECT_TRUE(Pixel(X + 2, Y));
    EXPECT_TRUE(Pixel(R, B - 2));

    // Frame profile across the middle: left and top m + 1 pixels, right and bottom three.
    int midY = Y + 13, midX = X + 20;
    for (int i = 0; i <= m; i++) {
        EXPECT_TRUE(Pixel(X + i, midY)) << "left column " << i;
        EXPECT_TRUE(Pixel(midX, Y + i)) << "top row " << i;
    }
    EXPECT_FALSE(Pixel(X + m + 1, midY)) << "the face starts at X + " << m + 1;
    EXPECT_FALSE(Pixel(midX, Y + m + 1));
    for (int i = 0; i < 3; i++) {
        EXPECT_TRUE(Pixel(R - i, midY)) << "right column " << i;
        EXPECT_TRUE(Pixel(midX, B - i)) << "bottom row " << i;
    }
    EXPECT_FALSE(Pixel(R - 3, midY));
    EXPECT_FALSE(Pixel(midX, B - 3));

    // The cleared face holds only the bevel, the three corner dots and the label at
    // (X + 35, Y + 8), whatever the frame.
    const int marks[][2] = {{X + m + 1, Y + m + 1}, {X + m + 2, Y + m + 1}, {X + m + 1, Y + m + 2},
                            {X + m + 1, B - 3},     {R - 3, B - 3},         {R - 3, Y + m + 1}};
    for (const auto& p : marks)
        EXPECT_TRUE(Pixel(p[0], p[1])) << "mark " << p[0] - X << "," << p[1] - Y;
    EXPECT_FALSE(Pixel(X + m + 2, Y + m + 2));
    EXPECT_EQ(CopyBlock(lcd(), X + 35, Y + 8, 20, 12), label);
    EXPECT_EQ(InkCount(X + m + 1, Y + m + 1, R - 3, B - 3), 6 + label.Ink());
    // The underline marks the O: one cell wide on the row below the cells.
    EXPECT_EQ(InkCount(X + 35, Y + 19, X + 54, Y + 19), 10);
    EXPECT_TRUE(Pixel(X + 35, Y + 19));
    EXPECT_TRUE(Pixel(X + 44, Y + 19));
}

INSTANTIATE_TEST_SUITE_P(Looks, PushLookTest,
                         ::testing::Values(Look{"Ordinary", 0, 0}, Look{"Default", DI_DEFAULT, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PushTest, FocusedButtonIsSolidWithReversedLabelAndBlurRestoresTheClearedFace)
{
    Block label = ReferenceLabel("&OK");
    ShowButton(DI_DEFAULT, "&OK");
    Block cleared = CopyBlock(lcd(), X, Y, R - X + 1, B - Y + 1);

    ASSERT_EQ(DialogFocusItem(&dialog, 0), 1);
    int area = (R - X + 1) * (B - Y + 1);
    EXPECT_EQ(InkCount(X, Y, R, B), area - 12 - label.Ink());
    EXPECT_FALSE(Pixel(X, Y));
    EXPECT_FALSE(Pixel(R, B - 1));
    EXPECT_EQ(CopyBlock(lcd(), X + 35, Y + 8, 20, 12), label.Inverted());

    ASSERT_EQ(DialogSend(&dialog, 0, IM_BLUR, 0, nullptr), 1);
    EXPECT_EQ(CopyBlock(lcd(), X, Y, R - X + 1, B - Y + 1), cleared);
}

TEST_F(PushTest, WithoutLabelDrawsFrameAndFaceOnly)
{
    ShowButton(0, nullptr);
    EXPECT_EQ(InkCount(X + 1, Y + 1, R - 3, B - 3), 6);
}

TEST_F(PushTest, EnterAndSpacePressByTheirLowByteOtherKeysAreIgnored)
{
    ShowButton(0, "&OK", 0);
    const struct {
        KeyCode key;
        int16_t answer;
    } cases[] = {
        {0x000D, IK_PRESS},   {0x1C0D, IK_PRESS},   {0x0020, IK_PRESS},   {0x3920, IK_PRESS},
        {0x011B, IK_IGNORED}, {0x0F09, IK_IGNORED}, {0x1E61, IK_IGNORED}, {'o', IK_IGNORED},
        {0x1C00, IK_IGNORED}, {0x4400, IK_IGNORED}, {0x5000, IK_IGNORED},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DialogSend(&dialog, 0, IM_KEY, (int16_t)c.key, nullptr), c.answer)
            << std::hex << "key " << c.key;
}

TEST_F(PushTest, LabelOverrideRedrawsWhileShownAndIsReleased)
{
    Block cancel = ReferenceLabel("Cancel");
    ShowButton(0, "&OK");
    int X0 = X;

    ASSERT_EQ(DialogSetItem(&dialog, 0, 0, "Cancel"), 1);
    // 60 pixels wide: centred at X + 15, with no underline below it.
    EXPECT_EQ(CopyBlock(lcd(), X0 + 15, Y + 8, 60, 12), cancel);
    EXPECT_EQ(InkCount(X + 1, Y + 1, R - 3, B - 3), 6 + cancel.Ink());

    lxsim::Lcd before = Snapshot();
    EXPECT_EQ(DialogSetItem(&dialog, 0, 1, "Other"), 0);
    EXPECT_EQ(DialogGetItem(&dialog, 0, 0, nullptr), 0);
    EXPECT_TRUE(Snapshot().bits == before.bits);

    ASSERT_EQ(DialogSetItem(&dialog, 0, 0, "&OK"), 1);
    Close(dialog);
    EXPECT_EQ(HeapInUse(), heapBaseline) << "a label copy or the record was not released";
}

TEST_F(PushTest, LabelSetBeforeShowIsDrawnByShow)
{
    Block cancel = ReferenceLabel("Cancel");
    items = {PushItem(193, 99, 90, 25, "&OK")};
    dialog = testsupport::MakeDialog(items, -1);
    ASSERT_EQ(DialogCreate(&dialog), 1);
    lxsim::Lcd before = Snapshot();
    ASSERT_EQ(DialogSetItem(&dialog, 0, 0, "Cancel"), 1);
    EXPECT_TRUE(Snapshot().bits == before.bits) << "drew while not shown";
    ASSERT_NE(DialogShow(&dialog, 100, 20, nullptr), 0);
    EXPECT_EQ(CopyBlock(lcd(), ItemLeft(dialog, 0) + 15, ItemTop(dialog, 0) + 8, 60, 12), cancel);
    Close(dialog);
}

TEST_F(PushTest, EveryButtonIsPressedByItsHotKey)
{
    items = {PushItem(10, 10, 40, 19, "&OK"), PushItem(60, 10, 80, 19, "&Cancel")};
    dialog = testsupport::MakeDialog(items, 0);
    Show(dialog);
    EXPECT_TRUE(items[0].flags & DI_HOTPRESS);
    EXPECT_TRUE(items[1].flags & DI_HOTPRESS);
    EXPECT_EQ(RunToEnd(dialog, {'c'}), 1);
}

} // namespace
