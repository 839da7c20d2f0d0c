// The edit field: its sizing, select-all on focus, Esc undo, insert and overwrite typing
// with their cursors, sideways scrolling, a full field, clipboard cut, copy and paste, and
// the values IM_GET hands out.
#include <gtest/gtest.h>
#include <string>
#include "dialog/edit.h"
#include "lxsim/machine.h"
#include "tests/dialog/items_support.h"
#include "tests/support/dialog_harness.h"

using namespace vor;
using itemtest::Block;
using itemtest::CopyBlock;

namespace
{

// Builds a field at x 10 and 17 high. The sign of w picks the unit: -20 means 20 characters, while
// 150 is pixels and includes the label. The item stores the init pointer as given, so the EditInit
// must still exist when the dialog is created.
DialogItem EditItem(int16_t w, const char* label = nullptr, const EditInit* init = nullptr,
                    int16_t y = 10)
{
    return DialogItem{10, y, w, 17, 0, label, init, IhEdit, sizeof(EditState), nullptr};
}

// The dialog works on the fixture's own items vector, and State() reads the field's data back
// through it. Replace the vector only while no dialog is open on it.
class EditTest : public itemtest::ItemTest
{
  protected:
    // Shows one field, unfocused unless initial is 0.
    void ShowField(int16_t w, const EditInit* init = nullptr, int16_t initial = 0,
                   const char* label = nullptr)
    {
        items = {EditItem(w, label, init)};
        dialog = testsupport::MakeDialog(items, initial);
        Show(dialog);
        // Read after Show, because labelWidth lives in the field's private data. TX is the left
        // edge of the text itself, so column n of the view starts at TX + 10 * n.
        TX = ItemLeft(dialog, 0) + State()->labelWidth;
        Y = ItemTop(dialog, 0);
    }
    EditState* State(int index = 0) { return (EditState*)items[index].privateData; }
    std::string Text(int index = 0) { return State(index)->buffer; }
    // Hands the key straight to the field, past the dialog's own key handling, so a test can see
    // whether the field used or ignored it. Press and RunToEnd go through the dialog instead.
    int16_t Key(KeyCode key, int index = 0)
    {
        return DialogSend(&dialog, (int16_t)index, IM_KEY, (int16_t)key, nullptr);
    }
    void Keys(const std::string& chars)
    {
        // The cast through uint8_t keeps a character above 127 from being sign-extended into the
        // high byte, where a scan code would sit. A failed assertion leaves only this helper; the
        // calling test goes on.
        for (char c : chars)
            ASSERT_EQ(Key((KeyCode)(uint8_t)c), IK_USED) << "typing " << c;
    }
    // Blurs and focuses again: the whole text selected and saved once more.
    void Refocus() { ASSERT_EQ(DialogFocusItem(&dialog, 0), 1); }
    // Columns count from the left of the view, not from the start of the text: after scrolling,
    // column 0 shows the character at firstChar.
    Block Cell(int column) const { return CopyBlock(machine->lcd, TX + 10 * column, Y, 10, 11); }

    int TX = 0, Y = 0;
};

// Characters are 10 pixels wide, so -20 gives 200 pixels. In pixel widths the label comes off
// first: 155 - 50 leaves 105, which shows 10 characters. Without an init the text may be one
// shorter than the visible count, leaving a column for the cursor; with one, its own limit of 30
// holds.
TEST_F(EditTest, SizeFromPixelsOrCharacters)
{
    const EditInit thirty = {"", 30, FONT_DEFAULT};
    const struct {
        int16_t w;
        const char* label;
        const EditInit* init;
        int16_t visible, textWidth, maxLength, labelWidth;
    } cases[] = {
        {-20, nullptr, nullptr, 20, 200, 19, 0},
        {150, "&Find:", nullptr, 10, 100, 9, 50},
        {155, "&Find:", nullptr, 10, 105, 9, 50}, // the spare pixels stay part of the area
        {-10, "&Find:", &thirty, 10, 100, 30, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "w " << c.w << (c.init ? " with init" : ""));
        items = {EditItem(c.w, c.label, c.init)};
        // With -1 no item has the focus, and DialogCreate alone is enough to compute the sizes;
        // nothing needs to be shown.
        dialog = testsupport::MakeDialog(items, -1);
        ASSERT_EQ(DialogCreate(&dialog), 1);
        EXPECT_EQ(State()->visibleChars, c.visible);
        EXPECT_EQ(State()->textWidth, c.textWidth);
        EXPECT_EQ(State()->maxLength, c.maxLength);
        EXPECT_EQ(State()->labelWidth, c.labelWidth);
        EXPECT_EQ(State()->font, FONT_DEFAULT);
        EXPECT_EQ(Text(), "");
        Close(dialog);
    }
    EXPECT_EQ(HeapInUse(), heapBaseline);
}

// Typing or deleting while everything is selected acts on the whole text, but cursor keys only
// drop the selection and then move from the end: Left takes the cursor from 5 to 4. 0x2C7A carries
// a scan code in its high byte, and the character typed is the low byte, 'z'.
TEST_F(EditTest, FirstKeyAfterFocusActsOnTheWholeSelectedText)
{
    const EditInit init = {"hello", 20, FONT_DEFAULT};
    ShowField(-20, &init);
    const struct {
        KeyCode key;
        const char* text;
        int16_t cursor;
    } cases[] = {
        {'x', "x", 1},        {0x0E08, "", 0},      // Backspace
        {0x5300, "", 0},      {0x4B00, "hello", 4}, // Del; Left only drops the selection
        {0x4700, "hello", 0}, {0x2C7A, "z", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "key " << c.key);
        // The previous key changed the text and dropped the selection, so each case puts the text
        // back first and then refocuses to select it.
        ASSERT_EQ(DialogSetItem(&dialog, 0, 0, "hello"), 1);
        Refocus();
        ASSERT_EQ(State()->allSelected, 1);
        ASSERT_EQ(State()->cursor, 5);
        EXPECT_EQ(Key(c.key), IK_USED);
        EXPECT_EQ(Text(), c.text);
        EXPECT_EQ(State()->cursor, c.cursor);
        EXPECT_EQ(State()->allSelected, 0);
    }
}

TEST_F(EditTest, SelectionInvertsTheVisibleTextAndOneColumnMore)
{
    const EditInit init = {"hello", 20, FONT_DEFAULT};
    ShowField(-20, &init, -1);
    // Taken before the field gets the focus, so it holds neither selection nor cursor. The 60
    // pixels are the five characters plus the column where the cursor will stand.
    Block plain = CopyBlock(lcd(), TX, Y, 60, 11);
    EXPECT_EQ(CopyBlock(lcd(), TX + 50, Y, 150, 11).Ink(), 0) << "area after the text not clear";

    Refocus();
    Block selected = CopyBlock(lcd(), TX, Y, 60, 11);
    // Only the 50 text pixels are compared one by one; the sixth column belongs to the cursor and
    // is counted below.
    for (int y = 0; y < 11; y++)
        for (int x = 0; x < 50; x++)
            ASSERT_EQ(selected.At(x, y), !plain.At(x, y)) << "text pixel " << x << "," << y;
    // Clearing the rest of the area takes the selection's extra column back, and the block
    // cursor after the text is one whole inverted cell.
    EXPECT_EQ(InkCount(TX + 50, Y, TX + 59, Y + 10), 110);
    EXPECT_EQ(InkCount(TX + 60, Y, TX + 199, Y + 10), 0);

    // Leaving the field must remove both the inversion and the cursor, and drop the copy of the
    // text that was kept for Esc.
    ASSERT_EQ(DialogSend(&dialog, 0, IM_BLUR, 0, nullptr), 1);
    EXPECT_EQ(CopyBlock(lcd(), TX, Y, 60, 11), plain);
    EXPECT_EQ(State()->savedText, nullptr);
}

TEST_F(EditTest, EscRestoresTheTextOfTheFocusThenLeavesEscToTheDialog)
{
    const EditInit init = {"abc", 20, FONT_DEFAULT};
    ShowField(-20, &init);
    // Nothing has changed since the focus, so there is nothing to undo and the key is left to the
    // dialog.
    EXPECT_EQ(Key(0x011B), IK_IGNORED) << "Esc right after focusing";
    EXPECT_EQ(Text(), "abc");

    Keys("xy");
    ASSERT_EQ(Text(), "xy");
    EXPECT_EQ(Key(0x011B), IK_USED);
    EXPECT_EQ(Text(), "abc");
    // The undo brings back the state of a fresh focus as well as the text: all selected, with the
    // cursor behind the last character.
    EXPECT_EQ(State()->allSelected, 1);
    EXPECT_EQ(State()->cursor, 3);
    EXPECT_EQ(Key(0x011B), IK_IGNORED);
    EXPECT_EQ(Text(), "abc");

    // Through the dialog: the second Esc cancels it, with the restored text in the field.
    Keys("q");
    // The typed q gives the first Esc something to undo, so the field uses that one up and only
    // the second reaches the dialog.
    EXPECT_EQ(RunToEnd(dialog, {0x011B, 0x011B}), DR_CANCEL);
    EXPECT_EQ(Text(), "abc");
    Close(dialog);
    EXPECT_EQ(HeapInUse(), heapBaseline);
}

// Starts in insert mode. Home and Right put the cursor at 1, so X goes between a and b. In
// overwrite mode Y and Z then replace b and c; of the last two characters, 1 replaces d and 2
// finds no character under the cursor and lengthens the text to six.
TEST_F(EditTest, InsertAndOverwriteTyping)
{
    const EditInit init = {"abcd", 20, FONT_DEFAULT};
    ShowField(-20, &init);
    ASSERT_EQ(Key(0x4700), IK_USED); // Home keeps the text
    ASSERT_EQ(Key(0x4D00), IK_USED);
    Keys("X");
    EXPECT_EQ(Text(), "aXbcd");
    EXPECT_EQ(State()->cursor, 2);

    // The Ins key flips EditInsertMode, a global and not part of EditState, so the change outlasts
    // this field.
    ASSERT_EQ(Key(0x5200), IK_USED);
    EXPECT_EQ(EditInsertMode, 0);
    Keys("YZ");
    EXPECT_EQ(Text(), "aXYZd") << "overwrite keeps the length";
    EXPECT_EQ(State()->cursor, 4);
    Keys("12");
    EXPECT_EQ(Text(), "aXYZ12") << "overwrite at the end appends";
    EXPECT_EQ(State()->cursor, 6);
}

TEST_F(EditTest, FullFieldDropsCharactersInBothModes)
{
    const EditInit init = {"abc", 3, FONT_DEFAULT};
    ShowField(-20, &init);
    // Home drops the selection made by the focus; otherwise x would replace the whole text and the
    // limit of 3 would not come into play.
    ASSERT_EQ(Key(0x4700), IK_USED);
    // Overwriting is dropped too, although replacing a character would not lengthen the text. The
    // key still counts as used, so it does not go on to the dialog.
    for (int16_t mode : {1, 0}) {
        EditInsertMode = mode;
        EXPECT_EQ(Key('x'), IK_USED);
        EXPECT_EQ(Text(), "abc");
        EXPECT_EQ(State()->cursor, 0);
    }
    // The loop ended in overwrite mode, where typing at the end would append; the full field
    // refuses that as well.
    ASSERT_EQ(Key(0x4F00), IK_USED);
    EXPECT_EQ(Key('x'), IK_USED);
    EXPECT_EQ(Text(), "abc");
}

TEST_F(EditTest, CursorHeightShowsTheModeOfEveryField)
{
    const EditInit first = {"ab", 20, FONT_DEFAULT};
    const EditInit second = {"cd", 20, FONT_DEFAULT};
    items = {EditItem(-20, nullptr, &first, 10), EditItem(-20, nullptr, &second, 40)};
    dialog = testsupport::MakeDialog(items, -1);
    Show(dialog);
    TX = ItemLeft(dialog, 0);
    Y = ItemTop(dialog, 0);
    // Both cells are copied while no field has the focus, as the plain pictures that the cursor
    // shapes are compared with.
    Block a = Cell(0), b = Cell(1);

    Refocus();
    ASSERT_EQ(Key(0x4B00), IK_USED); // cursor on the b, selection gone
    EXPECT_EQ(Cell(0), a);
    EXPECT_EQ(Cell(1), b.Inverted()) << "the insert cursor covers rows Y to Y + 10";

    ASSERT_EQ(Key(0x5200), IK_USED);
    EXPECT_EQ(Cell(0), a);
    EXPECT_EQ(Cell(1).Rows(0, 4), b.Rows(0, 4));
    EXPECT_EQ(Cell(1).Rows(5, 10), b.Rows(5, 10).Inverted()) << "overwrite: rows Y + 5 to Y + 10";

    // The other field shows the same mode once it has the focus.
    ASSERT_EQ(DialogFocusItem(&dialog, 1), 1);
    Y = ItemTop(dialog, 1);
    ASSERT_EQ(Key(0x4B00, 1), IK_USED);
    // This picture already contains the overwrite cursor in rows 5 to 10. Switching to insert
    // therefore changes only rows 0 to 4, and the lower rows stay as they are.
    Block d = CopyBlock(lcd(), TX + 10, Y, 10, 11);
    ASSERT_EQ(Key(0x5200, 1), IK_USED);
    EXPECT_EQ(EditInsertMode, 1);
    Block full = CopyBlock(lcd(), TX + 10, Y, 10, 11);
    EXPECT_EQ(full.Rows(0, 4), d.Rows(0, 4).Inverted());
    EXPECT_EQ(full.Rows(5, 10), d.Rows(5, 10));
}

TEST_F(EditTest, ViewScrollsOneCharacterAtATime)
{
    const EditInit init = {"", 30, FONT_DEFAULT};
    ShowField(-10, &init);
    // Ten columns show characters firstChar to firstChar + 9, and the cursor must stay among them.
    // After nine characters it stands at 9, in the last column; the tenth moves it to 10, so
    // firstChar becomes 1.
    Keys("123456789");
    EXPECT_EQ(State()->firstChar, 0);
    Keys("0");
    EXPECT_EQ(State()->cursor, 10);
    EXPECT_EQ(State()->firstChar, 1) << "the tenth character scrolls the view";

    ASSERT_EQ(DialogSetItem(&dialog, 0, 0, "ABCDEFGHIJKLMNOPQRSTUVWXY"), 1);
    ASSERT_EQ(Key(0x4700), IK_USED);
    EXPECT_EQ(State()->cursor, 0);
    EXPECT_EQ(State()->firstChar, 0);
    ASSERT_EQ(Key(0x4F00), IK_USED);
    EXPECT_EQ(State()->cursor, 25);
    // The cursor behind 25 characters needs the last column: 25 - 9 = 16.
    EXPECT_EQ(State()->firstChar, 16);
    // Characters 16..24 fill nine columns; the cursor is the inverted blank in the tenth.
    EXPECT_EQ(InkCount(TX + 90, Y, TX + 99, Y + 10), 110);

    EXPECT_EQ(Key(0x4D00), IK_USED) << "Right at the end";
    EXPECT_EQ(State()->cursor, 25);
    // Nine steps left only cross the view, from 25 to 16. The next step would leave it, so from
    // there firstChar moves along with the cursor.
    for (int i = 0; i < 9; i++)
        ASSERT_EQ(Key(0x4B00), IK_USED);
    EXPECT_EQ(State()->cursor, 16);
    EXPECT_EQ(State()->firstChar, 16);
    ASSERT_EQ(Key(0x4B00), IK_USED);
    EXPECT_EQ(State()->cursor, 15);
    EXPECT_EQ(State()->firstChar, 15);
    // Backspace at 15 removes character 14, the O, and the view follows the cursor to 14.
    ASSERT_EQ(Key(0x0E08), IK_USED);
    EXPECT_EQ(State()->cursor, 14);
    EXPECT_EQ(State()->firstChar, 14);
    EXPECT_EQ(Text(), "ABCDEFGHIJKLMNPQRSTUVWXY");

    ASSERT_EQ(Key(0x4700), IK_USED);
    EXPECT_EQ(Key(0x4B00), IK_USED) << "Left at the start";
    EXPECT_EQ(State()->cursor, 0);
}

// Through the dialog, Shift+Left and Shift+Right move the caret as Left and Right do (the
// field has no use for their own codes); the text stays as it was.
TEST_F(EditTest, ShiftArrowsInTheDialogMoveTheCaretAsThePlainArrows)
{
    const EditInit init = {"ABCD", 30, FONT_DEFAULT};
    ShowField(-10, &init);
    // From the end at 4, two steps left give 2 and one step right gives 3.
    ASSERT_EQ(Key(KEY_END), IK_USED);
    EXPECT_EQ(Press(dialog, KEY_SHIFT_LEFT).result, DR_CONTINUE);
    EXPECT_EQ(Press(dialog, KEY_SHIFT_LEFT).result, DR_CONTINUE);
    EXPECT_EQ(State()->cursor, 2);
    EXPECT_EQ(Press(dialog, KEY_SHIFT_RIGHT).result, DR_CONTINUE);
    EXPECT_EQ(State()->cursor, 3);
    EXPECT_EQ(Text(), "ABCD");
}

TEST_F(EditTest, CutCopyAndPasteTakeTheWholeText)
{
    const EditInit init = {"hello", 10, FONT_DEFAULT};
    ShowField(-20, &init);
    auto& clipboard = machine->services.clipboard;

    EXPECT_EQ(Key(KEY_COPY), IK_USED);
    EXPECT_EQ(clipboard.Text(), std::optional<std::string>("hello"));
    EXPECT_EQ(clipboard.owner, "IhEdit");
    EXPECT_EQ(State()->allSelected, 1) << "copy keeps the selection";
    EXPECT_EQ(Text(), "hello");

    EXPECT_EQ(Key(KEY_CUT), IK_USED);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(State()->cursor, 0);
    EXPECT_EQ(State()->firstChar, 0);
    // Overwrite mode runs first because it writes over the terminator of the emptied text. If cut
    // had cleared only the first byte, typing a would show "aello".
    for (int16_t mode : {0, 1}) {
        EditInsertMode = mode;
        Keys("a");
        EXPECT_EQ(Text(), "a") << "typing brought back cut characters";
        ASSERT_EQ(Key(0x0E08), IK_USED);
    }

    // The limit is 10, yet a paste keeps only 9 characters, one fewer than setting the text
    // allows. In the last row the empty clipboard leaves the text alone, but the cursor still goes
    // to its end.
    const struct {
        const char* old;
        const char* clip;
        const char* text;
    } pastes[] = {
        {"abc", "0123456789ABC", "012345678"}, // cut to maxLength - 1
        {"abcdefgh", "xy", "xy"},              // nothing of the longer old text remains
        {"abc", "", "abc"},                    // nothing stored: the text stays
    };
    for (const auto& p : pastes) {
        SCOPED_TRACE(p.clip);
        ASSERT_EQ(DialogSetItem(&dialog, 0, 0, p.old), 1);
        clipboard.SetText(p.clip);
        ASSERT_EQ(Key(KEY_PASTE), IK_USED);
        EXPECT_EQ(Text(), p.text);
        EXPECT_EQ(State()->cursor, (int16_t)strlen(p.text));
    }

    // Without system services cut still empties the field and paste keeps the text.
    machine->services.vectors = lxsim::VectorState::Absent;
    clipboard.SetText("unchanged");
    ASSERT_EQ(DialogSetItem(&dialog, 0, 0, "abc"), 1);
    // Puts the cursor at 0, so the 3 expected below shows that even a paste that brings nothing
    // moves it to the end.
    ASSERT_EQ(Key(0x4700), IK_USED);
    EXPECT_EQ(Key(KEY_PASTE), IK_USED);
    EXPECT_EQ(Text(), "abc");
    EXPECT_EQ(State()->cursor, 3);
    EXPECT_EQ(Key(KEY_CUT), IK_USED);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(clipboard.Text(), std::optional<std::string>("unchanged"));
}

TEST_F(EditTest, APasteLongerThanOneClipboardReadMixesInNoOldText)
{
    // A field of 1,500 holding 1,400 'o'; 2,000 'A' on the clipboard. The clipboard moves
    // 1,024 bytes per read: the field holds exactly those, and nothing of the old text.
    static const std::string old(1400, 'o');
    // The limit of 1,500 lies above the 1,024 bytes of one read, so it does not shorten the paste.
    // The old text is longer than that too: if the new text were not terminated, 376 of its
    // characters would show behind it.
    const EditInit init = {old.c_str(), 1500, FONT_DEFAULT};
    ShowField(-20, &init);
    machine->services.clipboard.SetText(std::string(2000, 'A'));
    ASSERT_EQ(Key(KEY_PASTE), IK_USED);
    EXPECT_EQ(Text(), std::string(1024, 'A'));
    EXPECT_EQ(State()->cursor, 1024);
}

TEST_F(EditTest, SetAndGetTheText)
{
    const EditInit init = {"", 5, FONT_DEFAULT};
    ShowField(-20, &init, -1);
    // The text is cut to the limit of 5 and the cursor goes behind it, even with the field
    // unfocused. Only selector 0 sets the text; selector 1 below is refused and changes nothing.
    ASSERT_EQ(DialogSetItem(&dialog, 0, 0, "abcdefgh"), 1);
    EXPECT_EQ(Text(), "abcde");
    EXPECT_EQ(State()->cursor, 5);
    EXPECT_EQ(DialogSetItem(&dialog, 0, 1, "zz"), 0);
    EXPECT_EQ(Text(), "abcde");

    char copy[8] = "#######";
    ASSERT_EQ(DialogGetItem(&dialog, 0, EDIT_GET_COPY, copy), 1);
    EXPECT_STREQ(copy, "abcde");
    // This selector hands out the address of the field's own buffer, not a copy, so the pointer is
    // of use only while the dialog exists.
    char* address = nullptr;
    ASSERT_EQ(DialogGetItem(&dialog, 0, EDIT_GET_BUFFER, &address), 1);
    EXPECT_EQ(address, State()->buffer);
    int16_t unused = 0;
    EXPECT_EQ(DialogGetItem(&dialog, 0, 3, &unused), 0);

    // Leading white space and one sign are accepted, then digits up to the first other character;
    // no digits give 0. The result wraps to 16 bits: 70000 - 65536 = 4464.
    const struct {
        const char* text;
        int16_t value;
    } numbers[] = {{"  -12abc", -12}, {"70000", 4464}, {"", 0},    {"+7", 7},
                   {"\t\n42x", 42},   {"-", 0},        {"x12", 0}, {"-32768", -32768}};
    for (const auto& n : numbers) {
        const EditInit wide = {n.text, 10, FONT_DEFAULT};
        // A vector of its own, since the fixture's items still belong to the dialog shown above.
        std::vector<DialogItem> numberItems = {EditItem(-20, nullptr, &wide)};
        Dialog field = testsupport::MakeDialog(numberItems, -1);
        ASSERT_EQ(DialogCreate(&field), 1);
        // Starts at a value no row expects, so a result of 0 proves that the call stored it.
        int16_t value = 99;
        ASSERT_EQ(DialogGetItem(&field, 0, EDIT_GET_NUMBER, &value), 1);
        EXPECT_EQ(value, n.value) << '"' << n.text << '"';
        DialogClose(&field);
    }
}

} // namespace
