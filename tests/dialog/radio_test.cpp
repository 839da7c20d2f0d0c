// The radio group: its choice moved by the arrows and the hot letters, the ends handing the
// arrows to the dialog, its settings kept in range, its kinds, its pixels, a golden screen,
// and a heap that refuses its record.
#include <gtest/gtest.h>

#include "dialog/push.h"
#include "dialog/radio.h"
#include "lxsim/heap.h"
#include "platform/mem.h"
#include "tests/dialog/items_support.h"
#include "tests/support/golden.h"
#include "tests/support/refused_request.h"

using namespace vor;

namespace
{

// Each value is a PC key code with the scan code in the high byte and a zero character in the low
// byte. The hot letters are pressed as plain characters such as 'l' instead.
constexpr uint16_t kDown = 0x5000, kUp = 0x4800, kLeft = 0x4B00, kRight = 0x4D00;

const char* const kSizes[] = {"&Small", "&Medium", "&Large"};

class RadioTest : public itemtest::ItemTest
{
  protected:
    // The group (item 0, caption "&Size") above a push button (item 1).
    void Build(const RadioInit* init)
    {
        // The item keeps a pointer to its settings, so they are copied into a member that outlives
        // this call and a caller may pass a local. With a null init the item gets null initData,
        // and the default settings placed here go unused.
        init_ = init ? *init : RadioInit{};
        items = {
            DialogItem{10, 6, 100, 52, 0, "Si&ze", init ? &init_ : nullptr, IhRadio,
                       sizeof(RadioState), nullptr},
            DialogItem{130, 10, 60, 20, 0, "&OK", nullptr, IhPush, sizeof(PushState), nullptr}};
        dialog = testsupport::MakeDialog(items, 0, 210, 70);
    }
    // Fills init_ in place and passes its own address, so the copy inside Build is a harmless
    // self-assignment.
    void BuildSizes(int16_t selected = 0) { Build(&(init_ = {kSizes, 3, selected, FONT_DEFAULT})); }
    int16_t Selected()
    {
        // No test expects -9, so a get that answers 1 without writing a choice still shows up as a
        // mismatch.
        int16_t choice = -9;
        EXPECT_EQ(DialogGetItem(&dialog, 0, RADIO_GET_SELECTION, &choice), 1);
        return choice;
    }
    RadioInit init_{};
};

TEST_F(RadioTest, ArrowsAndHotLettersMoveTheChoiceAndTheEndsLetTheFocusGo)
{
    BuildSizes();
    Show(dialog);
    struct Step {
        uint16_t key;
        int16_t focus, selected, result = DR_CONTINUE;
    } steps[] = {
        {kDown, 0, 1}, {kRight, 0, 2},
        {kDown, 1, 2}, // past the last: the focus moves on
        {kUp, 0, 2},   // the dialog's Up brings it back
        {kLeft, 0, 1}, {'l', 0, 2},
        {'S', 0, 0},   {'x', 0, 0, DR_IGNORED}, // no such letter, and no hot key of the dialog
        {kUp, 1, 0},                            // past the first: the focus wraps
    };
    // The steps share one open dialog and each starts from the state the row before left, so their
    // order matters. Down takes choice 0 to 1, Right takes it to 2, and the next Down moves the
    // focus to item 1 while the choice stays 2.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key);
        EXPECT_EQ(Press(dialog, s.key).result, s.result);
        EXPECT_EQ(DialogCurrentItem(&dialog), s.focus);
        EXPECT_EQ(Selected(), s.selected);
    }
    // The last step left the focus on the button, so this key has to bring it back to the group
    // from another item.
    EXPECT_EQ(Press(dialog, 'z').result, DR_CONTINUE) << "the caption's hot key";
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    EXPECT_EQ(Close(dialog), 1);
    EXPECT_EQ(HeapInUse(), heapBaseline);
}

TEST_F(RadioTest, SettingsAndKindsStayInRange)
{
    struct Case {
        // A selected value outside the choices is clamped to the nearest one: with three choices 7
        // becomes 2 and -4 becomes 0. With a count of zero or below the selection is -1, whatever
        // was asked for.
        int16_t count, selected, wanted;
    } cases[] = {{3, 7, 2}, {3, -4, 0}, {0, 0, -1}, {-2, 1, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        RadioInit init = {kSizes, c.count, c.selected, FONT_DEFAULT};
        Build(&init);
        Show(dialog);
        EXPECT_EQ(Selected(), c.wanted);
        EXPECT_EQ(DialogFocusItem(&dialog, 0), c.wanted >= 0 ? 1 : 0)
            << "a group without choices refuses the focus";
        // The dialog is closed before the next Build, which replaces items and with them the
        // privateData pointers of the old ones.
        Close(dialog);
    }
    Build(nullptr);
    Show(dialog);
    EXPECT_EQ(Selected(), -1) << "no initData: no choices";
    Close(dialog);

    BuildSizes();
    ASSERT_EQ(DialogCreate(&dialog), 1);
    int16_t choice = 2;
    EXPECT_EQ(DialogSetItem(&dialog, 0, RADIO_SET_SELECTION, &choice), 1);
    EXPECT_EQ(Selected(), 2);
    // These are the nearest values outside 0 to 2. Unlike the initial setting, a later set is not
    // clamped: it is refused and the choice stays 2.
    for (int16_t bad : {-1, 3}) {
        EXPECT_EQ(DialogSetItem(&dialog, 0, RADIO_SET_SELECTION, &bad), 0);
        EXPECT_EQ(Selected(), 2);
    }
    EXPECT_EQ(DialogSetItem(&dialog, 0, RADIO_SET_SELECTION, nullptr), 0);
    EXPECT_EQ(DialogSetItem(&dialog, 0, 5, &choice), 0) << "no such kind";
    EXPECT_EQ(DialogGetItem(&dialog, 0, 1, &choice), 0);
    EXPECT_EQ(DialogGetItem(&dialog, 0, RADIO_GET_SELECTION, nullptr), 0);
    EXPECT_EQ(Close(dialog), 1);
}

TEST_F(RadioTest, TheChoiceOnHasASolidCentreAndTheFocusReversesItsLabel)
{
    BuildSizes(1);
    Show(dialog);
    int left = ItemLeft(dialog, 0), top = ItemTop(dialog, 0);
    int row = 11 + RADIO_ROW_GAP; // the default font's cells are 11 pixels tall
    // The caption takes the first row, so choice n is drawn on row n + 1, and the offset of 5 is
    // the middle of an 11-pixel cell. With a gap of 2, choice 1 has its centre at top + 13 * 2 +
    // 5, which is top + 31.
    auto centre = [&](int choice) { return Pixel(left + 5, top + row * (choice + 1) + 5); };
    EXPECT_FALSE(centre(0));
    EXPECT_TRUE(centre(1));
    EXPECT_FALSE(centre(2));
    int labelLeft = left + 11 + RADIO_LABEL_GAP;
    // This copy must be taken before Tab moves the focus. Both copies cover the same 40 by 11
    // pixels in the row of choice 1, so only the focus band can make their ink differ.
    itemtest::Block focusedRow = itemtest::CopyBlock(lcd(), labelLeft, top + row * 2, 40, 11);
    Press(dialog, 0x0F09); // Tab: the focus goes to the button
    itemtest::Block blurredRow = itemtest::CopyBlock(lcd(), labelLeft, top + row * 2, 40, 11);
    EXPECT_GT(focusedRow.Ink(), blurredRow.Ink()) << "the band is gone with the focus";
    EXPECT_EQ(Close(dialog), 1);
}

TEST_F(RadioTest, GoldenScreen)
{
    BuildSizes(2);
    Show(dialog, 100, 20, "Radio");
    EXPECT_TRUE(testsupport::MatchesGolden(lcd(), "items_radio"));
    EXPECT_EQ(Close(dialog), 1);
}

TEST_F(RadioTest, WithoutMemoryTheCreateFailsAndTheItemAnswersWithoutARecord)
{
    BuildSizes();
    {
        // The inner braces limit the guard's life to the create, so the calls below run outside
        // it.
        testsupport::RefuseNextRequest refused;
        EXPECT_EQ(DialogCreate(&dialog), 0);
    }
    EXPECT_EQ(items[0].privateData, nullptr);
    EXPECT_EQ(items[0].flags & DI_BASE_RECORD, 0u);
    // 5 is no valid choice here, so finding it unchanged afterwards proves that the refused get
    // wrote nothing.
    int16_t choice = 5;
    EXPECT_EQ(DialogGetItem(&dialog, 0, RADIO_GET_SELECTION, &choice), 0);
    EXPECT_EQ(choice, 5);
    EXPECT_EQ(Close(dialog), 1);
    EXPECT_EQ(HeapInUse(), heapBaseline);
}

} // namespace

namespace
{

TEST_F(RadioTest, AClickOnAChoiceTurnsItOnAndADragFollows)
{
    BuildSizes();
    Show(dialog);
    // The focus is put on the button first, otherwise the check after the press would hold even if
    // the press did not move it.
    DialogFocusItem(&dialog, 1);
    // Rows of 11 + 2 pixels: the caption's, then Small, Medium, Large.
    auto at = [&](int row, uint8_t kind, uint16_t buttons, uint8_t button = 0) {
        // The first 6 is the group's y in Build and the last 6 is the middle of a 13-pixel row.
        // Row 3 gives 6 + 39 + 6 = 51 below the window's inner top, which is on Large, choice 2.
        PointerEvent event = {kind, button, (int16_t)(dialog.window->innerLeft + 20),
                              (int16_t)(dialog.window->innerTop + 6 + 13 * row + 6), buttons};
        return dialog.proc(DM_POINTER, 0, &event, &dialog);
    };
    EXPECT_EQ(at(3, POINTER_PRESS, 1), DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0) << "the press focused the group";
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(items[0].flags & DI_CHANGED);
    // Row 2 is Medium, so the choice follows the held button from 2 to 1 without a new press.
    at(2, POINTER_MOVE, 1);
    EXPECT_EQ(Selected(), 1);
    at(0, POINTER_MOVE, 1); // over the caption: no choice
    EXPECT_EQ(Selected(), 1);
    at(0, POINTER_RELEASE, 0);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(at(1, POINTER_PRESS, 2, 1), DR_IGNORED) << "the right button";
    EXPECT_EQ(Selected(), 1);
    at(1, POINTER_RELEASE, 0, 1);
    EXPECT_EQ(Close(dialog), 1);
}

} // namespace
