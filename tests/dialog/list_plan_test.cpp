// The list box's partial repaint, checked on the recorded graphics calls: which rows are
// repainted, which band is scrolled, and whether the label and frame are drawn again.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialog/listview.h"
#include "tests/dialog/list_fixture.h"

using namespace testsupport;
using namespace vor;

namespace
{

// Rows count from 0 at the top of the view, and both ends are included. An end that matches no row
// is stored as -99, so it fails the comparison with a planned scroll.
struct Scroll {
    int dir, firstRow, lastRow;
    bool operator==(const Scroll&) const = default;
};

// What one IM_DRAW did, read back from the calls.
struct Repaint {
    // The tests compare this as a vector, so the order of repainting counts as well as the set of
    // rows.
    std::vector<int> rows; // rows cleared or filled, in order
    std::vector<Scroll> scrolls;
    bool label = false, frame = false;
    int texts = 0;      // 0Fh calls
    int otherBoxes = 0; // solid or outlined boxes that are neither a row nor the frame
};

class ListPlanTest : public ListTest
{
  protected:
    // Replays the recorded calls in order. Function 08h sets the pen position, and the box and
    // scroll calls give only their far corner, so x and y must be carried from one call to the
    // next.
    Repaint Analyse(const CallRecorder& calls)
    {
        Repaint r;
        int x = 0, y = 0;
        auto rowOf = [&](int top, int bottom) -> std::optional<int> {
            // Rows -1 and 13 lie just outside the 13 visible ones. Trying them too makes a box
            // painted there show up as a row number that no case expects.
            for (int row = -1; row <= 13; row++)
                if (top == RowTop(row) && bottom == RowBottom(row))
                    return row;
            return std::nullopt;
        };
        for (const GfxCall& call : calls.calls()) {
            // The registers are unsigned; the cast brings a negative coordinate back before it is
            // compared with the signed geometry.
            int16_t cx = (int16_t)call.cx, dx = (int16_t)call.dx;
            switch (call.function) {
            case 0x08:
                x = cx;
                y = dx;
                break;
            case 0x05: {
                auto row = rowOf(y, dx);
                // A row counts only if the box spans the full inner width and exactly one row's
                // height. Row 2, for example, runs from FrameTop() + 23 to FrameTop() + 33.
                if (x == AreaLeft() && cx == AreaRight() && row && call.al == GFX_SOLID)
                    r.rows.push_back(*row);
                else if (x == AreaLeft() && cx == AreaRight() && row && call.al == GFX_OUTLINE)
                    ; // the dotted outline of an unfocused selection, on its row
                else if (call.al == GFX_OUTLINE && x == ListX() && y == FrameTop() &&
                         cx == ListX2() && dx == ListY2())
                    r.frame = true;
                else if (!(call.al == GFX_SOLID && x == ListX() && y == ListY()))
                    r.otherBoxes++; // the label strip's clearing is told by the label
                break;
            }
            case 0x12: {
                // The band's end rows are found from its top 11 and bottom 11 pixel lines. A band
                // ending at FrameTop() + 132 has its last row start at FrameTop() + 122, which is
                // row 11.
                auto first = rowOf(y, y + 10);
                auto last = rowOf(dx - 10, dx);
                EXPECT_EQ((int16_t)call.di, 11) << "scrolled by one line height";
                EXPECT_EQ(x, AreaLeft());
                EXPECT_EQ(cx, AreaRight());
                r.scrolls.push_back({call.al, first.value_or(-99), last.value_or(-99)});
                break;
            }
            case 0x0F:
                // Text calls carry their own position. Text at the list's top left corner is the
                // label, and any other text is taken as a row's.
                if (cx == ListX() && dx == ListY())
                    r.label = true;
                else
                    r.texts++;
                break;
            default:
                break;
            }
        }
        return r;
    }

    // Runs action on a shown, focused list of n lines after setup, recording its calls.
    Repaint Measure(int n, const std::function<void()>& setup, const std::function<void()>& action)
    {
        // Opening and setup draw as well, so recording starts only after them. The list is left
        // open for the caller, who must call CloseList() before the next Measure().
        Open(n);
        setup();
        CallRecorder& calls = Record();
        action();
        Repaint r = Analyse(calls);
        StopRecording();
        return r;
    }
};

std::vector<int> AllRows()
{
    // The default height of 158 leaves 13 rows: 13 pixels lie above the frame and 2 go to its
    // lines, and the remaining 143 are 13 times 11.
    std::vector<int> rows;
    for (int r = 0; r < 13; r++)
        rows.push_back(r);
    return rows;
}

struct PlanCase {
    const char* name;
    int lines;
    std::function<void(ListPlanTest&)> setup;
    std::function<void(ListPlanTest&)> action;
    std::vector<int> rows;
    std::vector<Scroll> scrolls;
    // Label and frame are expected together: either both are drawn or neither is.
    bool full; // label and frame drawn too
    // Row texts only, without the label. It can be lower than the number of rows, since an empty
    // row is cleared but gets no text: "clear" repaints 13 rows with 0 texts.
    int texts;
};

// The cases' set-ups and changes, each a step on the shown list.
using Step = std::function<void(ListPlanTest&)>;
const Step Nothing = [](ListPlanTest&) {};
Step Selected(int line)
{
    return [line](ListPlanTest& t) { t.Select(line); };
}
Step Pressed(uint16_t k)
{
    return [k](ListPlanTest& t) { t.Key(k); };
}
Step Replaced(int line)
{
    return [line](ListPlanTest& t) { ListReplace(&t.dialog, 0, line, "new"); };
}
Step Inserted(int line, const char* text = "new")
{
    return [line, text](ListPlanTest& t) { ListInsert(&t.dialog, 0, line, text); };
}
Step Deleted(int line)
{
    return [line](ListPlanTest& t) { ListDelete(&t.dialog, 0, line); };
}
const Step Cleared = [](ListPlanTest& t) { ListClear(&t.dialog, 0); };
// Line 8 at the top of the view: scrolled down to 20, then up to 8.
const Step ScrolledTo8 = [](ListPlanTest& t) {
    t.Select(20);
    t.Select(8);
};

TEST_F(ListPlanTest, EachChangeRepaintsOnlyWhatItsPlanNames)
{
    const int16_t up = GFX_SCROLL_UP, down = GFX_SCROLL_DOWN;
    // clang-format off
    const PlanCase cases[] = {
        {"down inside the view", 30, Nothing, Pressed(KEY_DOWN), {0, 1}, {}, false, 2},
        {"up inside the view", 30, Selected(5), Pressed(KEY_UP), {4, 5}, {}, false, 2},
        {"down on the bottom row",
         30, Selected(12), Pressed(KEY_DOWN), {11, 12}, {{up, 0, 11}}, false, 2},
        {"up on the top row", 30, ScrolledTo8, Pressed(KEY_UP), {0, 1}, {{down, 1, 12}}, false, 2},
        {"select one down", 30, Selected(3), Selected(4), {3, 4}, {}, false, 2},
        {"up on line 0", 30, Nothing, Pressed(KEY_UP), AllRows(), {}, true, 13},
        {"down on the last line", 30, Selected(29), Pressed(KEY_DOWN), AllRows(), {}, true, 13},
        // A jump within a view that stays: the old selection's row and the new one's alone.
        {"page down", 30, Nothing, Pressed(KEY_PGDN), {0, 12}, {}, false, 2},
        {"home from far down", 30, Selected(25), Pressed(KEY_HOME), AllRows(), {}, true, 13},
        {"jump by two", 30, Nothing, Selected(2), {0, 2}, {}, false, 2},
        {"jump up in the view", 30, Selected(9), Selected(1), {9, 1}, {}, false, 2},
        {"replace a visible line", 30, Nothing, Replaced(4), {4}, {}, false, 1},
        {"replace a line out of view", 30, Nothing, Replaced(20), {}, {}, false, 0},
        {"insert a visible line", 30, Nothing, Inserted(5), {5}, {{down, 5, 12}}, false, 1},
        {"insert above a bottom-row selection",
         30, Selected(12), Inserted(5), {4}, {{up, 0, 4}}, false, 1},
        {"insert into an empty list",
         0, Nothing, Inserted(-1, "first"), {0}, {{down, 0, 12}}, false, 1},
        {"insert at the top line of a scrolled view",
         30, Selected(20), Inserted(8), {}, {}, false, 0},
        {"insert below the view", 30, Nothing, Inserted(20), {}, {}, false, 0},
        {"delete a visible line", 30, Nothing, Deleted(5), {4, 5, 12}, {{up, 5, 12}}, false, 3},
        {"delete the top visible line", 30, Nothing, Deleted(0), {0, 12}, {{up, 0, 12}}, false, 2},
        {"delete below the view", 30, Nothing, Deleted(25), {}, {}, false, 0},
        {"delete the line just below the view", 30, Nothing, Deleted(13), {}, {}, false, 0},
        {"delete the line just above a scrolled view",
         30, Selected(20), Deleted(7), {}, {}, false, 0},
        {"delete the only line", 1, Nothing, Deleted(0), {0}, {}, false, 0},
        {"Cleared", 30, Nothing, Cleared, AllRows(), {}, true, 0},
        {"letter without a match", 30, Nothing, Pressed(0x0837), AllRows(), {}, true, 13},
    };
    // clang-format on
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        Repaint r = Measure(
            c.lines, [&] { c.setup(*this); }, [&] { c.action(*this); });
        EXPECT_EQ(r.rows, c.rows);
        EXPECT_EQ(r.scrolls, c.scrolls);
        EXPECT_EQ(r.label, c.full);
        EXPECT_EQ(r.frame, c.full);
        EXPECT_EQ(r.texts, c.texts);
        EXPECT_EQ(r.otherBoxes, 0);
        CloseList();
    }
}

TEST_F(ListPlanTest, FocusChangesRepaintTheSelectedRowAndTheFramingOnly)
{
    Open(30);
    Select(3);
    CallRecorder& calls = Record();
    ASSERT_EQ(DialogFocusItem(&dialog, 1), 1); // the list is blurred
    Repaint r = Analyse(calls);
    EXPECT_EQ(r.rows, (std::vector<int>{3}));
    EXPECT_TRUE(r.frame) << "a focus change keeps the full-plan flag the last draw left";
    // Without this the second analysis would count the rows of the blur again.
    calls.Clear();
    ASSERT_EQ(DialogFocusItem(&dialog, 0), 1);
    r = Analyse(calls);
    EXPECT_EQ(r.rows, (std::vector<int>{3}));
    StopRecording();
    CloseList();
}

TEST_F(ListPlanTest, ChangesBeforeShowLeaveTheFullPlanForTheFirstDraw)
{
    Build();
    ASSERT_EQ(DialogCreate(&dialog), 1);
    // The list has no window yet. On a shown list an insert or a step of one line would plan a
    // partial repaint; here that must not replace the full plan, or the first draw would leave out
    // the label, the frame and most rows.
    for (int i = 0; i < 20; i++)
        ListInsert(&dialog, 0, -1, LineName(i).c_str());
    ListDelete(&dialog, 0, 3);
    ListSelect(&dialog, 0, 1);
    // Recording starts after the changes, so the analysis covers only what showing the dialog
    // draws.
    CallRecorder& calls = Record();
    ASSERT_NE(DialogShow(&dialog, kDialogX, kDialogY, nullptr), 0);
    Repaint r = Analyse(calls);
    EXPECT_TRUE(r.label);
    EXPECT_TRUE(r.frame);
    EXPECT_EQ(r.rows, AllRows());
    EXPECT_TRUE(r.scrolls.empty());
    StopRecording();
    CloseList();
}

TEST_F(ListPlanTest, RedrawSwitchOffDrawsNothingAndOnRepaintsTheWholeList)
{
    Open(30);
    CallRecorder& calls = Record();
    ASSERT_EQ(ListSetRedraw(&dialog, 0, 0), 1);
    for (int i = 0; i < 5; i++)
        Key(KEY_DOWN);
    ListInsert(&dialog, 0, 2, "hidden");
    // A draw message sent straight to the list is refused with 0 as well, so the switch holds for
    // more than the list's own repaints.
    EXPECT_EQ(DialogSend(&dialog, 0, IM_DRAW, 0, nullptr), 0);
    Repaint r = Analyse(calls);
    EXPECT_TRUE(r.rows.empty());
    EXPECT_EQ(r.texts, 0);

    calls.Clear();
    ASSERT_EQ(ListSetRedraw(&dialog, 0, 1), 1);
    r = Analyse(calls);
    EXPECT_EQ(r.rows, AllRows());
    EXPECT_EQ(r.texts, 13);
    StopRecording();
    EXPECT_EQ(ListSelection(&dialog, 0), 6);

    // Off while shown also stops the dialog's drawing at the list.
    ListSetRedraw(&dialog, 0, 0);
    // The item beside the list was drawn when the dialog first opened, so its log is emptied to
    // count only the second show.
    other.ClearLog();
    // The list's answer of 0 to the draw message makes the show fail, and item 1, which comes
    // after it, is not reached.
    EXPECT_EQ(DialogShow(&dialog, kDialogX, kDialogY, nullptr), 0);
    EXPECT_EQ(other.Count(IM_DRAW), 0);
    CloseList();
}

} // namespace

namespace
{

class ListPartialPixelsTest : public ListTest
{
  protected:
    // The screen after the partial repaints must equal a full repaint of the same state:
    // switching drawing off and on repaints label, frame and every row from scratch.
    void ExpectSameAsFullRepaint(const char* after)
    {
        SCOPED_TRACE(after);
        // The copy must be taken before the switch, because turning drawing on paints over the
        // result under test. That repaint also gives the next step a fresh screen, so one wrong
        // step does not spoil the comparisons after it.
        lxsim::Lcd partial = Snapshot();
        ListSetRedraw(&dialog, 0, 0);
        ListSetRedraw(&dialog, 0, 1);
        lxsim::Lcd full = Snapshot();
        int differing = 0, firstX = -1, firstY = -1;
        // The counter goes up only for pixels that differ, and its old value is 0 just once, so
        // the coordinates kept are those of the first difference.
        for (int y = 0; y < lxsim::Lcd::kHeight; y++)
            for (int x = 0; x < lxsim::Lcd::kWidth; x++)
                if (partial.Get(x, y) != full.Get(x, y) && differing++ == 0) {
                    firstX = x;
                    firstY = y;
                }
        EXPECT_EQ(differing, 0) << "first difference at (" << firstX << ", " << firstY << ")";
    }
};

TEST_F(ListPartialPixelsTest, KeyMovesLeaveWhatAFullRepaintDraws)
{
    Open(40);
    for (int i = 0; i < 15; i++)
        Key(KEY_DOWN); // scrolls twice at the bottom
    ExpectSameAsFullRepaint("down through the bottom row");
    // From line 15 with line 3 at the top: twelve Ups reach the top row, two more scroll.
    for (int i = 0; i < 14; i++)
        Key(KEY_UP);
    // This makes sure the Ups really scrolled; if the view had stayed put, the comparison below
    // would not test scrolling down at all.
    ASSERT_EQ(State()->firstLine, 1) << "the view went up";
    ExpectSameAsFullRepaint("up through the top row");
    Key(KEY_PGDN);
    Key(KEY_DOWN);
    Key(KEY_UP);
    Key(0x264C); // L: the next line, all begin with it
    ExpectSameAsFullRepaint("page, steps and a letter");
    CloseList();
}

TEST_F(ListPartialPixelsTest, LineChangesLeaveWhatAFullRepaintDraws)
{
    Open(30);
    ListInsert(&dialog, 0, 4, "inserted");
    ExpectSameAsFullRepaint("insert in view");
    Select(12);
    ListInsert(&dialog, 0, 6, "pushes the view");
    ExpectSameAsFullRepaint("insert above a bottom-row selection");
    ListDelete(&dialog, 0, 3);
    // The top line is read after the delete before it, so this removes the first visible line
    // wherever the view stands.
    ListDelete(&dialog, 0, State()->firstLine);
    ExpectSameAsFullRepaint("deletes in view");
    // Two lines below the top of the view is sure to be visible, so the replacement has to repaint
    // a row.
    ListReplace(&dialog, 0, State()->firstLine + 2, "replaced");
    ExpectSameAsFullRepaint("replace");
    CloseList();
}

TEST_F(ListPartialPixelsTest, UnfocusedMovesLeaveWhatAFullRepaintDraws)
{
    Open(30);
    ASSERT_EQ(DialogFocusItem(&dialog, 1), 1);
    for (int line = 1; line <= 14; line++)
        Select(line); // one line at a time: the dotted outline moves, the view scrolls
    // These two steps go back up inside the view, so the outline has to move without a scroll.
    Select(13);
    Select(12);
    ListDelete(&dialog, 0, State()->selection);
    ExpectSameAsFullRepaint("unfocused moves and a delete");
    CloseList();
}

} // namespace
