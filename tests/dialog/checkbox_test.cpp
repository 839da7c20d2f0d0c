// The check box: toggling by space and by its hot key with the dialog told of each
// toggle, exclusive groups, the calls of a redraw, its pixels, a golden screen, and a
// heap that refuses its record.
#include <gtest/gtest.h>

#include "dialog/checkbox.h"
#include "dialog/edit.h"
#include "dialog/push.h"
#include "lxsim/heap.h"
#include "platform/mem.h"
#include "tests/dialog/items_support.h"
#include "tests/support/golden.h"
#include "tests/support/refused_request.h"
#include "ui/font.h"

using namespace vor;
using itemtest::CopyBlock;

namespace
{

constexpr uint16_t kSpace = 0x3920, kEnter = 0x1C0D, kDown = 0x5000;

DialogItem CheckItem(int16_t x, int16_t y, const char* label, uint32_t flags = 0)
{
    return DialogItem{x,      y, 120, 15, flags, label, nullptr, IhCheckBox, sizeof(CheckBoxState),
                      nullptr};
}

class CheckBoxTest : public itemtest::ItemTest
{
  protected:
    // Two check boxes and a default OK button; the first box has the focus.
    void Build(uint32_t groupFlags = 0)
    {
        items = {CheckItem(10, 10, "&Sound", groupFlags), CheckItem(10, 30, "&Music", groupFlags),
                 DialogItem{150, 10, 60, 20, DI_DEFAULT, "OK", nullptr, IhPush, sizeof(PushState),
                            nullptr}};
        dialog = testsupport::MakeDialog(items, 0, 230, 70);
    }
    int16_t On(int16_t index)
    {
        int16_t on = -1;
        EXPECT_EQ(DialogGetItem(&dialog, index, CHECK_GET_STATE, &on), 1);
        return on;
    }
    // The square of item index: left, top, and its side (the default font's height, 11).
    int Left(int index) { return ItemLeft(dialog, index); }
    int Top(int index) { return ItemTop(dialog, index) + (15 - 11) / 2; }
    static constexpr int kSide = 11;
};

TEST_F(CheckBoxTest, SpaceAndTheHotKeyToggleAndOtherKeysGoToTheDialog)
{
    Build();
    Show(dialog);
    EXPECT_EQ(DialogSend(&dialog, 0, IM_KEY, kSpace, nullptr), IK_SELECT)
        << "the dialog hears of it";
    EXPECT_EQ(On(0), 1);
    EXPECT_EQ(DialogSend(&dialog, 0, IM_KEY, 0x2D78, nullptr), IK_IGNORED); // x

    struct Step {
        uint16_t key;
        int16_t result;
        int16_t focus, sound, music;
    } steps[] = {
        {kSpace, DR_CONTINUE, 0, 0, 0}, // off again
        {'m', DR_CONTINUE, 1, 0, 0},    // hot key: focused, and a space queued ...
        {0, DR_CONTINUE, 1, 0, 1},      // ... which toggles it
        {0x3200, DR_CONTINUE, 1, 0, 1}, // Alt+M, the same
        {0, DR_CONTINUE, 1, 0, 0},
        {kEnter, DR_CONTINUE, 2, 0, 0}, // Enter is the default button's
        {0, 2, 2, 0, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        testsupport::RunPass pass = s.key ? Press(dialog, s.key) : RunOnce(dialog);
        EXPECT_EQ(pass.result, s.result);
        EXPECT_EQ(DialogCurrentItem(&dialog), s.focus);
        EXPECT_EQ(On(0), s.sound);
        EXPECT_EQ(On(1), s.music);
    }
    EXPECT_FALSE(keyboardRanDry);
}

TEST_F(CheckBoxTest, InAGroupExactlyOneIsOn)
{
    Build(1);
    Show(dialog);
    EXPECT_EQ(Press(dialog, kDown).result, DR_CONTINUE);
    EXPECT_EQ(On(0), 0);
    EXPECT_EQ(On(1), 1) << "moving into a group member turns it on";
    EXPECT_EQ(Press(dialog, kSpace).result, DR_CONTINUE);
    EXPECT_EQ(On(1), 1) << "space cannot leave the group without one on";
    EXPECT_EQ(Press(dialog, 's').result, DR_CONTINUE);
    RunOnce(dialog); // the queued space
    EXPECT_EQ(On(0), 1);
    EXPECT_EQ(On(1), 0);
}

TEST_F(CheckBoxTest, ARedrawIsOneClearedRectangleTheSquareTheCrossAndTheLabel)
{
    Build();
    ASSERT_EQ(DialogCreate(&dialog), 1);
    testsupport::CallRecorder& calls = Record();
    EXPECT_EQ(DialogSetItem(&dialog, 1, CHECK_SET_STATE, (const void*)1), 1);
    EXPECT_EQ(calls.Count(0x05) + calls.Count(0x06) + calls.Count(0x0F), 0u)
        << "not shown: stored, nothing drawn";
    EXPECT_EQ(On(1), 1);
    ShowCreated(dialog);
    EXPECT_EQ(DialogSetItem(&dialog, 1, 9, nullptr), 0) << "no such kind";
    // Item 1 has no focus, so no band: boxes are the cleared rectangle and the square;
    // lines are the cross and the hot key's underline.
    for (int on : {0, 1}) {
        SCOPED_TRACE(on);
        calls.Clear();
        EXPECT_EQ(DialogSetItem(&dialog, 1, CHECK_SET_STATE, (const void*)(intptr_t)on), 1);
        EXPECT_EQ(calls.Count(0x05), 2u);
        EXPECT_EQ(calls.Count(0x06), on ? 3u : 1u);
        ASSERT_EQ(calls.Count(0x0F), 1u);
        for (const testsupport::GfxCall& call : calls.calls())
            EXPECT_TRUE(call.function != 0x0F || call.text == "Music") << "the label, no marker";
    }
    calls.Clear();
    ASSERT_EQ(DialogFocusItem(&dialog, 1), 1);
    EXPECT_EQ(calls.Count(0x05), 2u + 3u) << "item 0 without, item 1 with the band";
    StopRecording();
}

TEST_F(CheckBoxTest, PixelsOfTheSquareTheCrossAndTheFocusBand)
{
    Build();
    Show(dialog); // item 0 focused, both clear
    DialogSetItem(&dialog, 0, CHECK_SET_STATE, (const void*)1);
    for (int i : {0, 1}) {
        SCOPED_TRACE(i);
        int x = Left(i), y = Top(i), r = x + kSide - 1, b = y + kSide - 1;
        EXPECT_TRUE(Pixel(x, y) && Pixel(r, y) && Pixel(x, b) && Pixel(r, b)) << "corners";
        EXPECT_EQ(InkCount(x + 1, y + 1, r - 1, b - 1) > 0, i == 0) << "crossed only while on";
        EXPECT_EQ(Pixel(x + 5, y + 5), i == 0) << "the cross's middle";
        EXPECT_FALSE(Pixel(x + 1, y + 1)) << "the cross keeps off the frame";
        EXPECT_FALSE(Pixel(x - 1, y)) << "nothing left of the item";
        int labelLeft = r + 1 + CHECK_LABEL_GAP;
        EXPECT_EQ(Pixel(labelLeft - 2, y), i == 0) << "the focus band";
        EXPECT_FALSE(Pixel(labelLeft - 3, y));
        EXPECT_GT(InkCount(labelLeft, y, labelLeft + LabelWidth(FONT_DEFAULT, "&Sound"), b), 0);
    }
    // The band goes with the focus, and the cross with the state: item 0 then shows what
    // item 1 showed.
    itemtest::Block clear = CopyBlock(lcd(), Left(1), ItemTop(dialog, 1), 14, 15);
    ASSERT_EQ(DialogFocusItem(&dialog, 2), 1);
    DialogSetItem(&dialog, 0, CHECK_SET_STATE, nullptr);
    EXPECT_EQ(CopyBlock(lcd(), Left(0), ItemTop(dialog, 0), 14, 15), clear);
}

// The square's four sides in ink whatever line style was in force before it was drawn: an
// edit field's dotted frame drawn first, or a dotted style a program left.
TEST_F(CheckBoxTest, ItsSquareIsSolidWhateverLineStyleWasInForce)
{
    static const EditInit name = {"Player", 12, FONT_DEFAULT};
    const struct {
        const char* name;
        bool editFirst;
    } cases[] = {{"after an edit field", true}, {"after a dotted style", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        items = {
            DialogItem{10, 4, 150, 17, 0, "&Name: ", &name, IhEdit, sizeof(EditState), nullptr},
            CheckItem(10, 30, "&Sound")};
        dialog = testsupport::MakeDialog(items, 0, 230, 70);
        Show(dialog);
        if (!c.editFirst) {
            GfxSetLineStyle(GFX_LINE_DOTS);
            ASSERT_EQ(DialogSetItem(&dialog, 1, CHECK_SET_STATE, (const void*)1), 1);
        }
        int x = Left(1), y = Top(1), r = x + kSide - 1, b = y + kSide - 1;
        EXPECT_EQ(InkCount(x, y, r, y), kSide) << "top";
        EXPECT_EQ(InkCount(x, b, r, b), kSide) << "bottom";
        EXPECT_EQ(InkCount(x, y, x, b), kSide) << "left";
        EXPECT_EQ(InkCount(r, y, r, b), kSide) << "right";
        GfxSetLineStyle(GFX_LINE_SOLID);
        Close(dialog);
    }
}

// Only its own kinds are answered: any other kind of IM_SET or IM_GET answers 0 and changes,
// draws and writes nothing.
TEST_F(CheckBoxTest, AnswersOnlyTheKindsItKnows)
{
    Build();
    Show(dialog);
    ASSERT_EQ(DialogSetItem(&dialog, 1, CHECK_SET_STATE, (const void*)1), 1);
    testsupport::CallRecorder& calls = Record();
    for (int16_t kind : {0, 2, 9, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(DialogSetItem(&dialog, 1, kind, nullptr), 0);
        EXPECT_EQ(On(1), 1);
        EXPECT_EQ(DialogSetItem(&dialog, 0, kind, (const void*)1), 0);
        EXPECT_EQ(On(0), 0);
    }
    for (int16_t kind : {1, 2, 9, -1}) {
        SCOPED_TRACE(kind);
        int16_t out = 7;
        EXPECT_EQ(DialogGetItem(&dialog, 1, kind, &out), 0);
        EXPECT_EQ(out, 7);
    }
    EXPECT_EQ(DialogGetItem(&dialog, 1, CHECK_GET_STATE, nullptr), 0) << "nowhere to write";
    EXPECT_EQ(calls.Count(0x05) + calls.Count(0x06) + calls.Count(0x0F), 0u) << "nothing drawn";
    StopRecording();
}

TEST_F(CheckBoxTest, GoldenScreen)
{
    Build();
    ASSERT_EQ(DialogCreate(&dialog), 1);
    DialogSetItem(&dialog, 0, CHECK_SET_STATE, (const void*)1);
    ShowCreated(dialog, 100, 20, "Options");
    EXPECT_TRUE(testsupport::MatchesGolden(lcd(), "items_checkbox"));
}

TEST_F(CheckBoxTest, WithoutMemoryTheCreateFailsAndTheItemAnswersWithoutARecord)
{
    Build();
    {
        testsupport::RefuseNextRequest refused;
        EXPECT_EQ(DialogCreate(&dialog), 0);
    }
    EXPECT_EQ(items[0].privateData, nullptr);
    EXPECT_EQ(items[0].flags & DI_HOTPRESS, 0u) << "nothing of the item changed";
    int16_t on = 5;
    EXPECT_EQ(DialogGetItem(&dialog, 0, CHECK_GET_STATE, &on), 0);
    EXPECT_EQ(on, 5);
    EXPECT_EQ(DialogSetItem(&dialog, 0, CHECK_SET_STATE, (const void*)1), 0);
    EXPECT_EQ(Close(dialog), 1);
    EXPECT_EQ(HeapInUse(), heapBaseline);
}

} // namespace
