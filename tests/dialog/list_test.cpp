// The list box's lines, selection, keys and drawing: own strings and a text source, the
// array's growth in steps of 50, sorted inserts, selection bounds, paging, letter search,
// memory failures, and what the rows look like on the emulated screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialog/listview.h"
#include "lxsim/heap.h"
#include "platform/mem.h"
#include "tests/dialog/list_fixture.h"

using namespace testsupport;
using namespace vor;

namespace
{

// Drives the list box through its public calls, its key handling and its pixels, reading internal
// state through State(). Most tests use Open to get a shown list that already holds lines, or call
// Build and then DialogCreate when the creation itself or an empty start matters; both kinds end
// by closing the dialog. Line changes are checked in the count, the array, the selection and the
// first visible line together, since one insert or delete can touch them all. The two text sources
// record the range of lines asked for in a shared pair of variables, which a test resets before
// the part it measures.
class ListBoxTest : public ListTest
{
};

TEST_F(ListBoxTest, VisibleRowsComeFromTheHeightAndTheFont)
{
    // 157 and 158 lie on either side of a boundary: one pixel more gives the thirteenth row. The
    // two further pixels of 160 do not make another row.
    struct Case {
        int16_t height;
        FontId font;
        int16_t rows;
    } cases[] = {{158, 0x0A0B, 13}, {160, 0x0A0B, 13}, {157, 0x0A0B, 12}, {158, 0x0808, 18}};
    for (const Case& c : cases) {
        Build(c.height, &c.font);
        ASSERT_EQ(DialogCreate(&dialog), 1);
        EXPECT_EQ(State()->visibleLines, c.rows) << "height " << c.height;
        EXPECT_EQ(State()->font, c.font);
        Close(dialog);
    }
    Build(158, nullptr);
    ASSERT_EQ(DialogCreate(&dialog), 1);
    EXPECT_EQ(State()->font, 0x0A0B) << "no initData: the default font";
    Close(dialog);
}

TEST_F(ListBoxTest, OwnStringsAreCopiesAndComeBackByIndex)
{
    Build();
    ASSERT_EQ(DialogCreate(&dialog), 1);
    // An array rather than a literal, because the test writes into it after the insert to see
    // whether the list still refers to the caller's memory.
    char text[] = "mutable";
    EXPECT_EQ(ListInsert(&dialog, 0, -1, text), 1);
    EXPECT_EQ(ListInsert(&dialog, 0, 0, "zero"), 1);
    text[0] = 'X';
    EXPECT_STREQ(ListText(&dialog, 0, 1), "mutable") << "the list keeps its own copy";
    EXPECT_STREQ(ListText(&dialog, 0, 0), "zero");
    EXPECT_EQ(ListText(&dialog, 0, 2), nullptr);
    // Reading does not take -1 as "the last line", although insert, delete and select do.
    EXPECT_EQ(ListText(&dialog, 0, -1), nullptr);
    // Replacing a line with its own text is safe.
    EXPECT_EQ(ListReplace(&dialog, 0, 1, ListText(&dialog, 0, 1)), 1);
    EXPECT_STREQ(ListText(&dialog, 0, 1), "mutable");
    EXPECT_EQ(ListReplace(&dialog, 0, 1, "other"), 1);
    EXPECT_STREQ(ListText(&dialog, 0, 1), "other");
    EXPECT_EQ(ListReplace(&dialog, 0, 5, "nowhere"), 1) << "out of range: nothing, still 1";
    EXPECT_EQ(ListCount(&dialog, 0), 2);
    EXPECT_EQ(ListSelection(&dialog, 0), 1) << "the first line selected stays on its line";
    CloseList();
}

// A null text changes nothing and is taken like any other line change (only the kinds'
// refusals answer 0), whether the line exists or not, and draws nothing.
TEST_F(ListBoxTest, ANullTextChangesNothingAndIsStillTaken)
{
    Open(3);
    // A copy by value, so that the later comparison sets the old count and array pointer against
    // the live state.
    ListViewState before = *State();
    CallRecorder& calls = Record();
    // With three lines, 1 is an existing line, 7 lies past the end and -1 is the index that
    // appends.
    for (int16_t line : {1, 7, -1}) {
        SCOPED_TRACE(line);
        EXPECT_EQ(ListReplace(&dialog, 0, line, nullptr), 1);
        EXPECT_EQ(ListInsert(&dialog, 0, line, nullptr), 1);
    }
    EXPECT_EQ(ListInsert(&dialog, 0, LIST_SORTED, nullptr), 1);
    EXPECT_EQ(calls.Count(0x05), 0u) << "nothing drawn";
    StopRecording();
    EXPECT_EQ(State()->lineCount, before.lineCount);
    EXPECT_EQ(State()->lines, before.lines);
    EXPECT_STREQ(ListText(&dialog, 0, 1), "Line 01");
    CloseList();
}

TEST_F(ListBoxTest, TheArrayGrowsAndShrinksInStepsOfFifty)
{
    Build();
    ASSERT_EQ(DialogCreate(&dialog), 1);
    // No array exists until the first line needs one.
    EXPECT_EQ(State()->lines, nullptr);
    for (int i = 0; i < 50; i++)
        ListInsert(&dialog, 0, -1, LineName(i).c_str());
    EXPECT_EQ(State()->capacity, 50);
    ListInsert(&dialog, 0, -1, "fifty-one");
    EXPECT_EQ(State()->capacity, 100);
    EXPECT_EQ(ListCount(&dialog, 0), 51);
    // 51 lines in 100 entries leave 49 spare. Deleting the last line makes that 50, a whole step,
    // so the array goes back to 50 entries.
    ListDelete(&dialog, 0, -1);
    EXPECT_EQ(State()->capacity, 50) << "50 spare entries: shrunk";
    for (int i = 0; i < 49; i++)
        ListDelete(&dialog, 0, 0);
    EXPECT_EQ(State()->capacity, 50);
    EXPECT_STREQ(ListText(&dialog, 0, 0), "Line 49");
    ListDelete(&dialog, 0, 0);
    EXPECT_EQ(State()->capacity, 0);
    EXPECT_EQ(State()->lines, nullptr) << "the last delete releases the array";
    EXPECT_EQ(ListSelection(&dialog, 0), -1);
    EXPECT_EQ(ListDelete(&dialog, 0, -1), 1) << "delete from an empty list does nothing";
    EXPECT_EQ(ListCount(&dialog, 0), 0);
    CloseList();
}

TEST_F(ListBoxTest, SortedInsertUsesByteOrderAndPutsEqualTextsAfter)
{
    // "B" (42h) goes before "a" (61h) because case is not folded. The byte E9h has to be compared
    // as unsigned: as a signed char it would be negative and sort first.
    struct Case {
        std::vector<std::string> lines;
        const char* text;
        int16_t place;
    } cases[] = {
        {{}, "x", 0},
        {{"a", "c"}, "b", 1},
        {{"a", "c"}, "a", 1},
        {{"a", "c"}, "B", 0},
        {{"a", "c"}, "d", 2},
        {{"a", "a", "a"}, "a", 3},
        {{"a", "b", "c", "d", "e"}, "\xE9t\xE9", 5}, // a byte above 7Fh sorts last
    };
    for (const Case& c : cases) {
        Build();
        ASSERT_EQ(DialogCreate(&dialog), 1);
        for (const std::string& line : c.lines)
            ListInsert(&dialog, 0, -1, line.c_str());
        // The selection stays on its line: it tells the place among equal texts too.
        int16_t selected = (int16_t)c.lines.size() - 1;
        // Selects the last of the existing lines; for the empty case the value is -1 and there is
        // nothing to select.
        Select(selected);
        EXPECT_EQ(ListInsert(&dialog, 0, LIST_SORTED, c.text), 1);
        EXPECT_STREQ(ListText(&dialog, 0, c.place), c.text) << "into " << c.lines.size();
        if (selected >= 0) {
            EXPECT_EQ(ListSelection(&dialog, 0), c.place <= selected ? selected + 1 : selected)
                << c.text << " into " << c.lines.size();
        }
        EXPECT_EQ(ListCount(&dialog, 0), (int16_t)c.lines.size() + 1);
        CloseList();
    }
}

TEST_F(ListBoxTest, InsertOutOfRangeDoesNothing)
{
    Build();
    ASSERT_EQ(DialogCreate(&dialog), 1);
    ListInsert(&dialog, 0, -1, "one");
    // 2 lies past the end of a list of one line, and -3 shows that a negative index is not taken
    // as an append just for being negative.
    for (int16_t index : {(int16_t)2, (int16_t)-3, (int16_t)100})
        EXPECT_EQ(ListInsert(&dialog, 0, index, "bad"), 1);
    EXPECT_EQ(ListCount(&dialog, 0), 1);
    CloseList();
}

const char* kFruit[] = {"Apple", "banana", "Avocado", "cherry", "#hash", " blank"};
// The start values are reversed extremes, so the first line asked for replaces both. If the source
// is never called, low stays above high.
int16_t sourceLow = 32767, sourceHigh = -32768;
// Does no range check of its own: the recorded lowest and highest line show whether the list kept
// its requests within the array.
const char* Fruit(int16_t line)
{
    sourceLow = std::min(sourceLow, line);
    sourceHigh = std::max(sourceHigh, line);
    return kFruit[line];
}

TEST_F(ListBoxTest, ATextSourceSuppliesEveryLineAndIsCalledOnlyInRange)
{
    Build();
    ASSERT_EQ(DialogCreate(&dialog), 1);
    EXPECT_EQ(ListSetCount(&dialog, 0, 3), 0) << "no source yet";
    EXPECT_EQ(ListSetSource(&dialog, 0, Fruit), 1);
    // Forgets earlier requests, so that the range checked below comes from setting the count and
    // showing the list.
    sourceLow = 32767;
    sourceHigh = -32768;
    EXPECT_EQ(ListSetCount(&dialog, 0, 6), 1);
    EXPECT_EQ(ListSelection(&dialog, 0), 0) << "a count brings the selection into range";
    ShowCreated(dialog, kDialogX, kDialogY);
    EXPECT_EQ(sourceLow, 0);
    EXPECT_EQ(sourceHigh, 5);
    // Compares pointers, not characters: the list hands on the source's own string without copying
    // it.
    EXPECT_EQ(ListText(&dialog, 0, 1), kFruit[1]);
    EXPECT_EQ(ListText(&dialog, 0, 6), nullptr);
    EXPECT_EQ(ListSetSource(&dialog, 0, nullptr), 0) << "refused while the list has lines";
    // With a source the list keeps no pointer array, even with six lines.
    EXPECT_EQ(State()->lines, nullptr);
    EXPECT_EQ(State()->capacity, 0);

    // Line changes only adjust the count and view; a sorted insert is refused quietly.
    EXPECT_EQ(ListInsert(&dialog, 0, LIST_SORTED, "x"), 1);
    EXPECT_EQ(ListCount(&dialog, 0), 6);
    EXPECT_EQ(ListDelete(&dialog, 0, 5), 1);
    EXPECT_EQ(ListCount(&dialog, 0), 5);
    EXPECT_EQ(ListClear(&dialog, 0), 1);
    EXPECT_EQ(State()->source, Fruit) << "clearing keeps the source";
    EXPECT_EQ(ListSetCount(&dialog, 0, 2), 1);
    EXPECT_EQ(ListCount(&dialog, 0), 2);
    EXPECT_EQ(ListSetCount(&dialog, 0, 0), 1);
    EXPECT_EQ(ListSelection(&dialog, 0), -1);
    EXPECT_EQ(State()->firstLine, 0);
    EXPECT_EQ(ListSetSource(&dialog, 0, nullptr), 1) << "empty again: back to own strings";
    EXPECT_EQ(ListSetCount(&dialog, 0, 3), 0);
    EXPECT_EQ(ListInsert(&dialog, 0, -1, "own"), 1);
    EXPECT_STREQ(ListText(&dialog, 0, 0), "own");
    CloseList();
}

// Each call overwrites the same static buffer, so a returned text holds only until the next call.
// The list must use one line's text before it asks for another.
const char* NumberedLine(int16_t line)
{
    static char text[16];
    sourceLow = std::min(sourceLow, line);
    sourceHigh = std::max(sourceHigh, line);
    std::snprintf(text, sizeof text, "Line %d", line);
    return text;
}

// The most lines a 16-bit count holds: the keys reach the last line and stay inside, the
// view's arithmetic does not wrap, the source is asked only for lines that exist, and a line
// more is not taken.
TEST_F(ListBoxTest, ThirtyTwoThousandSevenHundredSixtySevenLinesStayInRange)
{
    Build();
    ASSERT_EQ(DialogCreate(&dialog), 1);
    ASSERT_EQ(ListSetSource(&dialog, 0, NumberedLine), 1);
    ASSERT_EQ(ListSetCount(&dialog, 0, 32767), 1);
    sourceLow = 32767;
    sourceHigh = -32768;
    ShowCreated(dialog, kDialogX, kDialogY);
    // With 13 visible rows a page is 12 lines, and the last view starts at 32766 - 12 = 32754.
    // PgUp lands on 32754, still the top row, so the view stays; Up then pulls it to 32753. PgDn
    // from there gives 32765, the bottom row. The next would give 32777, which a signed 16-bit
    // value cannot hold, so the sum must be limited before it is stored.
    struct Step {
        uint16_t key;
        int16_t selection, first;
    } steps[] = {
        {0x4F00, 32766, 32754}, // End
        {0x5000, 32766, 32754}, // Down on the last line
        {0x5100, 32766, 32754}, // PgDn on the last line
        {0x4900, 32754, 32754}, // PgUp
        {0x4800, 32753, 32753}, // Up
        {0x5100, 32765, 32753}, // PgDn
        {0x5100, 32766, 32754}, // PgDn: cut at the last line
        {0x4700, 0, 0},         // Home
    };
    for (const Step& s : steps) {
        EXPECT_EQ(ListKey(s.key), IK_USED) << std::hex << s.key;
        EXPECT_EQ(State()->selection, s.selection) << std::hex << s.key;
        EXPECT_EQ(State()->firstLine, s.first) << std::hex << s.key;
    }
    // -1 stands for the last line here, which makes the list draw the far end again after Home.
    Select(-1);
    EXPECT_EQ(ListSelection(&dialog, 0), 32766);
    EXPECT_GE(sourceLow, 0);
    EXPECT_EQ(sourceHigh, 32766);
    EXPECT_STREQ(ListText(&dialog, 0, 32766), "Line 32766");
    EXPECT_EQ(ListText(&dialog, 0, 32767), nullptr);
    // With a source an insert only raises the count, and 32767 + 1 would turn a 16-bit count
    // negative.
    ListInsert(&dialog, 0, -1, "one more");
    EXPECT_EQ(ListCount(&dialog, 0), 32767) << "the count cannot pass 32,767";
    CloseList();
}

TEST_F(ListBoxTest, SelectBringsAnyIndexIntoRange)
{
    struct Case {
        // Only -1 means the last line. Other values are clamped to the nearest end, so 1000 gives
        // 9 and -5 gives 0.
        int16_t line, selected;
    } cases[] = {{-1, 9}, {1000, 9}, {-5, 0}, {4, 4}, {0, 0}};
    Open(10);
    for (const Case& c : cases) {
        EXPECT_EQ(ListSelect(&dialog, 0, c.line), 1);
        EXPECT_EQ(ListSelection(&dialog, 0), c.selected) << "select " << c.line;
    }
    ListClear(&dialog, 0);
    EXPECT_EQ(ListSelect(&dialog, 0, 3), 1);
    EXPECT_EQ(ListSelection(&dialog, 0), -1) << "select on an empty list does nothing";
    CloseList();
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndTheViewFollows)
{
    struct Step {
        uint16_t key;
        int16_t selection, first;
    } steps[] = {
        {0x5100, 12, 0},  // PgDn: V - 1 lines
        {0x5100, 24, 12}, //
        {0x5000, 25, 13}, // Down
        {0x4F00, 39, 27}, // End
        {0x5000, 39, 27}, // past the end: brought back
        {0x4900, 27, 27}, // PgUp
        {0x4800, 26, 26}, // Up
        {0x4700, 0, 0},   // Home
        {0x4800, 0, 0},   // Up on line 0
    };
    Open(40);
    for (const Step& s : steps) {
        EXPECT_EQ(ListKey(s.key), IK_USED) << std::hex << s.key;
        EXPECT_EQ(State()->selection, s.selection) << std::hex << s.key;
        EXPECT_EQ(State()->firstLine, s.first) << std::hex << s.key;
    }
    Select(5);
    EXPECT_EQ(ListKey(0x4900), IK_USED);
    EXPECT_EQ(ListSelection(&dialog, 0), 0) << "PgUp from line 5";
    // Up on the first line never reaches the dialog's focus step.
    EXPECT_EQ(Key(0x4800), DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    CloseList();
}

// Shift+arrows have codes of their own, which the list has no use for: through the dialog
// they move the selection as the plain arrows do.
TEST_F(ListBoxTest, ShiftArrowsInTheDialogMoveTheSelectionAsThePlainArrows)
{
    Open(40);
    Select(5);
    EXPECT_EQ(Key(KEY_SHIFT_DOWN), DR_CONTINUE);
    EXPECT_EQ(ListSelection(&dialog, 0), 6);
    EXPECT_EQ(Key(KEY_SHIFT_UP), DR_CONTINUE);
    EXPECT_EQ(Key(KEY_SHIFT_UP), DR_CONTINUE);
    EXPECT_EQ(ListSelection(&dialog, 0), 4);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    CloseList();
}

TEST_F(ListBoxTest, LetterSearchCyclesThroughLinesStartingWithTheKey)
{
    struct Step {
        uint16_t key;
        int16_t answer, selection;
    } steps[] = {
        {0x1E61, IK_USED, 2},    // a: Avocado
        {0x1E61, IK_USED, 0},    // a again: Apple (wrapped)
        {0x3042, IK_USED, 1},    // B: banana
        {0x0837, IK_USED, 1},    // 7: no line, used, nothing moves
        {0x0423, IK_IGNORED, 1}, // #: not a letter or digit
        {0x1E00, IK_IGNORED, 1}, // Alt-A: not a character
        {0x3062, IK_USED, 1},    // b: only banana itself, never its own match
        {0x2E63, IK_USED, 3},    // c: cherry
    };
    Build();
    ASSERT_EQ(DialogCreate(&dialog), 1);
    ListSetSource(&dialog, 0, Fruit);
    ListSetCount(&dialog, 0, 6);
    ShowCreated(dialog, kDialogX, kDialogY);
    for (const Step& s : steps) {
        EXPECT_EQ(ListKey(s.key), s.answer) << std::hex << s.key;
        EXPECT_EQ(ListSelection(&dialog, 0), s.selection) << std::hex << s.key;
    }
    CloseList();

    Open(1);
    EXPECT_EQ(ListKey(0x264C), IK_IGNORED) << "a list of one line ignores letters";
    CloseList();
}

TEST_F(ListBoxTest, EnterPressesAListWithLinesAndAnEmptyListIgnoresEverything)
{
    Open(3);
    // The list itself only reports a press and the dialog stays open. The same key sent through
    // the dialog below is what turns the press into a result.
    EXPECT_EQ(ListKey(0x1C0D), IK_PRESS);
    EXPECT_EQ(Key(0x1C0D), 0) << "the dialog ends with the list's index";
    CloseList();

    Open(0);
    for (uint16_t key : {0x1C0D, 0x5000, 0x4700, 0x1E61})
        EXPECT_EQ(ListKey(key), IK_IGNORED) << std::hex << key;
    CloseList();

    // Unfocused, a list ignores keys even with lines.
    Open(3);
    DialogFocusItem(&dialog, 1);
    EXPECT_EQ(ListKey(0x5000), IK_IGNORED);
    CloseList();
}

TEST_F(ListBoxTest, AnEmptyListRefusesTheFocusSoTabPassesOverIt)
{
    Build(158, nullptr, 1);
    Show(dialog, kDialogX, kDialogY);
    EXPECT_EQ(DialogFocusItem(&dialog, 0), 0);
    EXPECT_EQ(DialogCurrentItem(&dialog), 1);
    EXPECT_EQ(Key(0x0F09), DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 1) << "Tab tried the list and came back";
    ListInsert(&dialog, 0, -1, "now");
    EXPECT_EQ(Key(0x0F09), DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    EXPECT_EQ(DialogSend(&dialog, 0, IM_BLUR, 0, nullptr), 1);
    EXPECT_EQ(DialogSend(&dialog, 0, IM_POINTER_DOUBLE + 1, 0, nullptr), 0)
        << "no message above IM_POINTER_DOUBLE";
    EXPECT_EQ(DialogSend(&dialog, 0, IM_SET, 8, nullptr), 0) << "no kind above 7";
    EXPECT_EQ(DialogGetItem(&dialog, 0, 3, nullptr), 0);
    CloseList();
}

TEST_F(ListBoxTest, DeletingMovesTheSelectionBackAndTheLastDeleteClearsRowZero)
{
    Open(3);
    Select(2);
    ListDelete(&dialog, 0, 2);
    EXPECT_EQ(ListSelection(&dialog, 0), 1);
    ListDelete(&dialog, 0, 0);
    EXPECT_EQ(ListSelection(&dialog, 0), 0);
    EXPECT_STREQ(ListText(&dialog, 0, 0), "Line 01");
    // Shows that row 0 holds ink before the last delete; without this the zero count below would
    // prove nothing.
    EXPECT_GT(InkCount(AreaLeft(), RowTop(0), AreaRight(), RowBottom(0)), 0);
    ListDelete(&dialog, 0, 0);
    EXPECT_EQ(ListSelection(&dialog, 0), -1);
    EXPECT_EQ(InkCount(AreaLeft(), RowTop(0), AreaRight(), RowBottom(0)), 0);
    CloseList();
}

// Accepts only creating, drawing and destroying, which is enough for the dialog to run. A query
// gets 0 and its result is never written.
int16_t StoresNothing(uint16_t message, int16_t, void*, Dialog*, DialogItem*)
{
    return message == IM_CREATE || message == IM_DRAW || message == IM_DESTROY ? 1 : 0;
}

TEST_F(ListBoxTest, CountAndSelectionOfAnItemThatStoresNothingAreMinusOne)
{
    Build();
    // The handler has to be replaced before DialogCreate, so that the creation message already
    // goes to it.
    items[1].handler = StoresNothing;
    ASSERT_EQ(DialogCreate(&dialog), 1);
    // The query must start from a defined value, because this item writes none; -1 is what the
    // caller sees.
    EXPECT_EQ(ListCount(&dialog, 1), -1);
    EXPECT_EQ(ListSelection(&dialog, 1), -1);
    EXPECT_EQ(ListText(&dialog, 1, 0), nullptr);
    Close(dialog);
}

int GiveUp(uint16_t)
{
    return 0;
}

// Makes allocation fail for as long as the object lives. Use it in an inner scope, so that the
// destructor gives memory back before the test inserts again.
struct Failing {
    Failing()
    {
        SetMemFailHook(GiveUp);
        // The count so far plus one is the very next request; failAfter extends the failure to
        // those that follow.
        lxsim::Heap().failAt = (int64_t)lxsim::Heap().requests + 1;
        lxsim::Heap().failAfter = true;
    }
    ~Failing()
    {
        lxsim::Heap().failAt = -1;
        lxsim::Heap().failAfter = false;
    }
};

TEST_F(ListBoxTest, InsertAndReplaceWithoutMemoryChangeNothing)
{
    // 50 lines fill the array exactly, so the next insert must grow it.
    for (int lines : {10, 50}) {
        SCOPED_TRACE(lines);
        Open(lines);
        // The last line is selected because an insert at 3 that went halfway would shift it and
        // show up in the selection.
        Select(lines - 1);
        ListViewState before = *State();
        // Measured once the list is filled, so any difference later comes from the failed calls
        // alone.
        size_t heap = HeapInUse();
        CallRecorder& calls = Record();
        {
            Failing failing;
            EXPECT_EQ(ListInsert(&dialog, 0, 3, "no room"), 1);
            EXPECT_EQ(ListInsert(&dialog, 0, LIST_SORTED, "no room"), 1);
            EXPECT_EQ(ListReplace(&dialog, 0, 2, "no room either"), 1);
        }
        EXPECT_EQ(calls.Count(0x05), 0u) << "nothing drawn";
        StopRecording();
        ListViewState& after = *State();
        EXPECT_EQ(after.lineCount, before.lineCount);
        EXPECT_EQ(after.capacity, before.capacity);
        EXPECT_EQ(after.lines, before.lines);
        EXPECT_EQ(after.selection, before.selection);
        EXPECT_EQ(after.firstLine, before.firstLine);
        EXPECT_STREQ(ListText(&dialog, 0, 2), "Line 02");
        EXPECT_STREQ(ListText(&dialog, 0, 3), "Line 03");
        EXPECT_EQ(HeapInUse(), heap) << "no block kept from the failed attempts";
        // Memory back: the same insert works.
        EXPECT_EQ(ListInsert(&dialog, 0, 3, "room"), 1);
        EXPECT_STREQ(ListText(&dialog, 0, 3), "room");
        CloseList();
    }
}

TEST_F(ListBoxTest, AnArrayBeyondOneMemoryBlockIsRefusedLikeAFailedAllocation)
{
    // The memory calls take 16-bit sizes: 8,150 pointers of 8 bytes fit, 8,200 do not.
    Build();
    ASSERT_EQ(DialogCreate(&dialog), 1);
    // The integer divisions round down to a whole step: with 8-byte pointers 65535 / 8 = 8191, and
    // 8191 / 50 * 50 = 8150. Using sizeof keeps the limit right for another pointer size.
    const int16_t most = (int16_t)(0xFFFF / sizeof(char*) / 50 * 50);
    for (int i = 0; i < most; i++)
        ASSERT_EQ(ListInsert(&dialog, 0, -1, "x"), 1);
    size_t heap = HeapInUse();
    // Inserting at 0 would move every line, so "x" still at index 0 afterwards shows that nothing
    // was shifted before the refusal.
    EXPECT_EQ(ListInsert(&dialog, 0, 0, "one too many"), 1);
    EXPECT_EQ(ListCount(&dialog, 0), most);
    EXPECT_EQ(State()->capacity, most);
    EXPECT_EQ(HeapInUse(), heap);
    EXPECT_STREQ(ListText(&dialog, 0, 0), "x");
    CloseList();
}

TEST_F(ListBoxTest, GrowthRefusedAfterTheCopyReleasesTheCopy)
{
    Open(50); // full: the next insert copies the text, then must grow the array
    SetMemFailHook(GiveUp);
    size_t heap = HeapInUse();
    // The text copy is request + 1 and must succeed; the array's growth is request + 2 and fails.
    // failAfter stays off, so just this one request is refused.
    lxsim::Heap().failAt = (int64_t)lxsim::Heap().requests + 2;
    EXPECT_EQ(ListInsert(&dialog, 0, 0, "copied, then no room"), 1);
    lxsim::Heap().failAt = -1;
    EXPECT_EQ(lxsim::Heap().failures, 1u) << "the growth was the request that failed";
    EXPECT_EQ(HeapInUse(), heap);
    EXPECT_EQ(ListCount(&dialog, 0), 50);
    EXPECT_EQ(State()->capacity, 50);
    EXPECT_STREQ(ListText(&dialog, 0, 0), "Line 00");
    CloseList();
}

TEST_F(ListBoxTest, FocusedSelectionIsSolidWithInvertedTextUnfocusedADottedOutline)
{
    Open(5);
    Select(2);
    // Rows 1 and 2 hold "Line 01" and "Line 02": the first six cells carry the same glyphs.
    int textLeft = AreaLeft(), textRight = AreaLeft() + 6 * 10 - 1;
    // Counts the pixels where row 2 differs from row 1, with row 1 flipped first when inverted is
    // true. The inset leaves out the top, bottom and left edges, where the unfocused outline lies;
    // the right edge of the outline is beyond the six compared cells.
    auto compareRows = [&](bool inverted, int inset) {
        int mismatches = 0;
        for (int dy = inset; dy < 11 - inset; dy++)
            for (int x = textLeft + inset; x <= textRight; x++)
                mismatches += Pixel(x, RowTop(2) + dy) != (Pixel(x, RowTop(1) + dy) != inverted);
        return mismatches;
    };
    // Focused: row 2 solid ink with the text in background; row 1 clear with ink text.
    // The right end of a row holds no glyph in these tests.
    EXPECT_EQ(InkCount(AreaRight() - 20, RowTop(2), AreaRight(), RowBottom(2)), 21 * 11);
    EXPECT_EQ(InkCount(AreaRight() - 20, RowTop(1), AreaRight(), RowBottom(1)), 0);
    EXPECT_GT(InkCount(textLeft, RowTop(1), textRight, RowBottom(1)), 30) << "text is drawn";
    EXPECT_EQ(compareRows(true, 0), 0) << "the selected row is the plain row inverted";

    // Moving the focus to the other item makes the list redraw its selected row in the unfocused
    // form.
    ASSERT_EQ(DialogFocusItem(&dialog, 1), 1);
    // Unfocused: the row cleared and outlined with dots, the text in ink as on row 1.
    std::string top;
    for (int x = AreaRight() - 7; x <= AreaRight(); x++)
        top += Pixel(x, RowTop(2)) ? '#' : '.';
    // Both phases are accepted: the dots must alternate, but whether the corner pixel itself is
    // set does not matter.
    EXPECT_TRUE(top == "#.#.#.#." || top == ".#.#.#.#") << top;
    EXPECT_EQ(InkCount(AreaRight() - 20, RowTop(2) + 1, AreaRight() - 1, RowBottom(2) - 1), 0)
        << "inside the outline the row is clear";
    EXPECT_EQ(compareRows(false, 1), 0) << "inside the outline the text is as on a plain row";
    // The label with its underlined hot key, and the frame's corners.
    EXPECT_TRUE(Pixel(ListX(), FrameTop()));
    // The opposite corners of the frame, top left and bottom right.
    EXPECT_TRUE(Pixel(ListX2(), ListY2()));
    // The ten pixels are one character cell wide, just below the label's first character.
    EXPECT_EQ(InkCount(ListX(), ListY() + 11, ListX() + 9, ListY() + 11), 10) << "underline";
    CloseList();
}

} // namespace
