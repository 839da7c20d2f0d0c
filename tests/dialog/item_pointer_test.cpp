// Each item's answers to the pointer: the list box selects the line clicked, follows a
// drag and takes a double click as Enter; the edit field puts its cursor at the character
// clicked; the pixel grid moves its cursor to the cell and keeps the event for its program.
#include <gtest/gtest.h>

#include <string>

#include "dialog/edit.h"
#include "dialog/itemdefault.h"
#include "dialog/pixelgrid.h"
#include "tests/dialog/items_support.h"
#include "tests/dialog/list_fixture.h"

using namespace vor;
using namespace testsupport;

namespace
{

PointerEvent Event(uint8_t kind, int x, int y, uint16_t buttons, uint8_t button = 0)
{
    return PointerEvent{kind, button, (int16_t)x, (int16_t)y, buttons};
}

int16_t Route(Dialog& dialog, const PointerEvent& event)
{
    return dialog.proc(DM_POINTER, 0, const_cast<PointerEvent*>(&event), &dialog);
}

// Screen place of a point given from item index's top-left corner.
int ScreenX(const Dialog& dialog, int index, int x)
{
    return dialog.window->innerLeft + dialog.items[index].x + x;
}
int ScreenY(const Dialog& dialog, int index, int y)
{
    return dialog.window->innerTop + dialog.items[index].y + y;
}

class ListPointerTest : public ListTest
{
  protected:
    // The list's row r: below the label strip (11), a gap and the frame line, 11 each.
    int RowY(int row) { return ScreenY(dialog, 0, 14 + 11 * row + 5); }
    int16_t Click(int x, int y, uint8_t kind = POINTER_PRESS)
    {
        Route(dialog, Event(kind, x, y, 1));
        return Route(dialog, Event(POINTER_RELEASE, x, y, 0));
    }
};

TEST_F(ListPointerTest, AClickSelectsTheLineADragFollowsAndScrollsADoubleClickIsEnter)
{
    Open(30);
    int x = ScreenX(dialog, 0, 50);
    DialogFocusItem(&dialog, 1);
    EXPECT_EQ(Click(x, RowY(3)), DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0) << "the press gave the list the focus";
    EXPECT_EQ(ListSelection(&dialog, 0), 3);
    EXPECT_TRUE(items[0].flags & DI_CHANGED) << "the dialog hears of the new selection";
    items[0].flags &= ~DI_CHANGED;
    Click(x, RowY(3));
    EXPECT_FALSE(items[0].flags & DI_CHANGED) << "the same line again is no change";
    // A press on the label strip or on the rows' frame changes nothing.
    Click(x, ScreenY(dialog, 0, 3));
    EXPECT_EQ(ListSelection(&dialog, 0), 3);
    // A drag down past the last row scrolls a line at each step.
    Route(dialog, Event(POINTER_PRESS, x, RowY(12), 1));
    EXPECT_EQ(ListSelection(&dialog, 0), 12);
    Route(dialog, Event(POINTER_MOVE, x, RowY(14), 1));
    Route(dialog, Event(POINTER_MOVE, x, RowY(14) + 1, 1));
    EXPECT_EQ(ListSelection(&dialog, 0), 14);
    EXPECT_EQ(State()->firstLine, 2);
    Route(dialog, Event(POINTER_MOVE, x, ScreenY(dialog, 0, 0), 1)); // above: one line up
    EXPECT_EQ(ListSelection(&dialog, 0), 1);
    Route(dialog, Event(POINTER_RELEASE, x, ScreenY(dialog, 0, 0), 0));
    // The right button chooses nothing; a double click selects and reads an Enter next.
    Route(dialog, Event(POINTER_PRESS, x, RowY(5), 2, 1));
    EXPECT_EQ(ListSelection(&dialog, 0), 1);
    Route(dialog, Event(POINTER_PRESS, x, RowY(6), 1));
    EXPECT_EQ(Route(dialog, Event(POINTER_DOUBLE, x, RowY(6), 1)), DR_CONTINUE);
    EXPECT_EQ(ListSelection(&dialog, 0), State()->firstLine + 6);
    EXPECT_EQ(ReadKey(), 0x1C0D);
    // The screen is what the keys would have drawn: a whole repaint changes nothing.
    lxsim::Lcd shown = machine->lcd;
    DialogSend(&dialog, 0, IM_DRAW, 0, nullptr);
    EXPECT_TRUE(shown.bits == machine->lcd.bits);
    CloseList();
}

TEST_F(ListPointerTest, AnEmptyListAndAClickBelowTheLinesSelectNothing)
{
    Open(2);
    Click(ScreenX(dialog, 0, 50), RowY(5));
    EXPECT_EQ(ListSelection(&dialog, 0), 0) << "no line there";
    ListClear(&dialog, 0);
    DialogFocusItem(&dialog, 1);
    EXPECT_EQ(Route(dialog, Event(POINTER_PRESS, ScreenX(dialog, 0, 50), RowY(0), 1)), DR_IGNORED);
    EXPECT_EQ(DialogCurrentItem(&dialog), 1) << "an empty list refuses the focus";
    Route(dialog, Event(POINTER_RELEASE, ScreenX(dialog, 0, 50), RowY(0), 0));
    CloseList();
}

class EditPointerTest : public itemtest::ItemTest
{
  protected:
    void ShowField(const char* text)
    {
        init = {text, 30, FONT_DEFAULT};
        items = {
            DialogItem{10, 10, -20, 17, 0, "&Name:", &init, IhEdit, sizeof(EditState), nullptr},
            DialogItem{10, 40, 60, 20, 0, nullptr, nullptr, IhDefault, 0, nullptr}};
        dialog = MakeDialog(items, 1);
        Show(dialog);
    }
    EditState* State() { return (EditState*)items[0].privateData; }
    // The screen x of the left edge of character i (the default font's cells are 10 wide).
    int CharX(int i) { return ScreenX(dialog, 0, State()->labelWidth + 10 * i); }
    EditInit init{};
    Dialog dialog{};
    std::vector<DialogItem> items;
};

TEST_F(EditPointerTest, TheCursorGoesToTheCharacterClicked)
{
    ShowField("hello");
    int y = ScreenY(dialog, 0, 5);
    Route(dialog, Event(POINTER_PRESS, CharX(1) + 2, y, 1));
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    EXPECT_EQ(State()->cursor, 1) << "the left half of a character is before it";
    EXPECT_EQ(State()->allSelected, 0) << "the click ends the focus's selection";
    Route(dialog, Event(POINTER_MOVE, CharX(3) + 6, y, 1));
    EXPECT_EQ(State()->cursor, 4) << "its right half is after it";
    Route(dialog, Event(POINTER_MOVE, CharX(15), y, 1));
    EXPECT_EQ(State()->cursor, 5) << "past the text: its end";
    Route(dialog, Event(POINTER_MOVE, CharX(0) - 30, y, 1));
    EXPECT_EQ(State()->cursor, 0) << "on the label: the first character";
    Route(dialog, Event(POINTER_RELEASE, CharX(0) - 30, y, 0));
    EXPECT_EQ(std::string(State()->buffer), "hello") << "a click types no space";
    Route(dialog, Event(POINTER_PRESS, CharX(2), y, 1));
    Route(dialog, Event(POINTER_DOUBLE, CharX(2), y, 1));
    EXPECT_EQ(State()->allSelected, 1) << "a double click selects the whole text";
    Route(dialog, Event(POINTER_RELEASE, CharX(2), y, 0));
    // Typed next, a key goes where the pointer put the cursor.
    Route(dialog, Event(POINTER_PRESS, CharX(2), y, 1));
    Route(dialog, Event(POINTER_RELEASE, CharX(2), y, 0));
    EXPECT_EQ(Press(dialog, 0x2D78).result, DR_CONTINUE); // x
    EXPECT_EQ(std::string(State()->buffer), "hexllo");
    EXPECT_EQ(Close(dialog), 1);
}

class GridPointerTest : public itemtest::ItemTest
{
  protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        bytes = itemtest::MakeBitmap(44, 32, false);
        items = {
            {4, 2, 227, 166, 0, nullptr, nullptr, IhPixelGrid, sizeof(PixelGridState), nullptr},
            {250, 2, 20, 20, 0, nullptr, nullptr, IhDefault, 0, nullptr}};
        dialog = MakeDialog(items, 1, 400, 190);
        ASSERT_EQ(DialogCreate(&dialog), 1);
        ASSERT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_BITMAP, bytes.data()), 1);
        ShowCreated(dialog, 10, 2);
    }
    // Screen place inside cell (x, y), cells of 5 after 3 pixels of ticks and the frame.
    int CellX(int x) { return ScreenX(dialog, 0, 3 + 1 + 5 * x + 2); }
    int CellY(int y) { return ScreenY(dialog, 0, 3 + 1 + 5 * y + 2); }
    PixelGridPointer Taken()
    {
        PixelGridPointer taken{};
        EXPECT_EQ(DialogGetItem(&dialog, 0, PIXELGRID_GET_POINTER, &taken), 1);
        EXPECT_EQ(DialogGetItem(&dialog, 0, PIXELGRID_GET_POINTER, &taken), 0) << "only once";
        return taken;
    }
    BitmapPoint Cursor()
    {
        BitmapPoint point{};
        DialogGetItem(&dialog, 0, PIXELGRID_GET_CURSOR, &point);
        return point;
    }
    std::vector<uint8_t> bytes;
    std::vector<DialogItem> items;
    Dialog dialog{};
};

TEST_F(GridPointerTest, TheCursorGoesToTheCellAndTheProgramLearnsEachEvent)
{
    std::vector<uint8_t> before = bytes;
    EXPECT_EQ(Route(dialog, Event(POINTER_PRESS, CellX(7), CellY(3), 1)), DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    PixelGridPointer press = Taken();
    EXPECT_EQ(press.message, IM_POINTER_PRESS);
    EXPECT_EQ(press.button, 0);
    EXPECT_EQ(press.x, 7);
    EXPECT_EQ(press.y, 3);
    EXPECT_EQ(press.onCell, 1);
    EXPECT_EQ(Cursor().x, 7);
    // A drag past the top-left: cells below 0 for the program, the cursor held to the edge.
    Route(dialog, Event(POINTER_MOVE, ScreenX(dialog, 0, 0), ScreenY(dialog, 0, 0), 1));
    PixelGridPointer drag = Taken();
    EXPECT_EQ(drag.message, IM_POINTER_MOVE);
    EXPECT_EQ(drag.x, -1);
    EXPECT_EQ(drag.y, -1);
    EXPECT_EQ(drag.onCell, 0);
    EXPECT_EQ(Cursor().x, 0);
    EXPECT_EQ(Cursor().y, 0);
    Route(dialog, Event(POINTER_RELEASE, CellX(43), CellY(31), 0));
    PixelGridPointer release = Taken();
    EXPECT_EQ(release.message, IM_POINTER_RELEASE);
    EXPECT_EQ(release.x, 43);
    EXPECT_EQ(release.y, 31);
    EXPECT_EQ(Cursor().x, 43);
    // The right button too; and the grid itself changes no pixel.
    Route(dialog, Event(POINTER_PRESS, CellX(44), CellY(0), 2, 1));
    PixelGridPointer right = Taken();
    EXPECT_EQ(right.button, 1);
    EXPECT_EQ(right.x, 44);
    EXPECT_EQ(right.onCell, 0);
    EXPECT_EQ(right.buttons, POINTER_RIGHT);
    Route(dialog, Event(POINTER_RELEASE, CellX(44), CellY(0), 0, 1));
    EXPECT_EQ(bytes, before);
    // What the screen shows is what a whole drawing shows.
    lxsim::Lcd shown = machine->lcd;
    DialogSend(&dialog, 0, IM_DRAW, 0, nullptr);
    EXPECT_TRUE(shown.bits == machine->lcd.bits);
    EXPECT_EQ(Close(dialog), 1);
}

} // namespace
