// The rule behind the list box's partial repaint: after any sequence of changes, what a
// planned repaint leaves on the screen is exactly what a full repaint draws. Seeded random
// sequences of inserts, deletes, replaces, clears, count changes, selections, keys, focus
// changes and redraw switches, on lists of own strings and of a text source, of one, two
// and more rows, with and without spare pixel rows under the last row; after every step
// the screen is compared with a full repaint of the same state. Then the faults this rule
// once caught, each as a small case of its own.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dialog/listplan.h"
#include "dialog/listview.h"
#include "seam/int5f.h"
#include "platform/keys.h"
#include "tests/dialog/list_fixture.h"

using namespace testsupport;
using namespace vor;

namespace
{

// The text source's lines; the source hands them out as the list asks.
std::vector<std::string> sourceLines;
const char* SourceLine(int16_t line)
{
    return sourceLines[(size_t)line].c_str();
}

// The keys a random change types.
const uint16_t kKeys[] = {KEY_UP,  KEY_DOWN, KEY_PGUP, KEY_PGDN, KEY_HOME,
                          KEY_END, 'L',      'x',      KEY_ENTER};

class ListRepaint : public ListTest
{
  public: // open to the case tables' lambdas
    void Open(int16_t height, bool useSource)
    {
        Build(height);
        sourceLines.clear();
        source = useSource;
        ASSERT_NE(DialogCreate(&dialog), 0);
        if (source) {
            ASSERT_EQ(ListSetSource(&dialog, 0, SourceLine), 1);
        }
        ShowCreated(dialog, kDialogX, kDialogY);
        named = 0;
    }

    std::string NewName()
    {
        int number = named++;
        return LineName(number % 100) + (number % 3 ? "" : " long name");
    }

    // What a full repaint of the current state draws, against the screen as it is.
    void ExpectSameAsFullRepaint(const std::string& step)
    {
        if (!State()->redrawOn)
            return;
        lxsim::Lcd planned = Snapshot();
        ListPlanFull(State());
        DialogSend(&dialog, 0, IM_DRAW, 0, nullptr);
        lxsim::Lcd full = Snapshot();
        ASSERT_TRUE(planned.bits == full.bits) << "after " << step;
    }

    void Insert(int16_t at)
    {
        std::string name = NewName();
        if (source) {
            int16_t n = ListCount(&dialog, 0);
            int16_t place = at == LIST_AFTER_LAST ? n : at;
            if (place < 0 || place > n)
                return;
            sourceLines.insert(sourceLines.begin() + place, name);
            ListInsert(&dialog, 0, place, nullptr);
        } else {
            ListInsert(&dialog, 0, at, name.c_str());
        }
    }
    void Delete(int16_t at)
    {
        int16_t n = ListCount(&dialog, 0);
        int16_t place = at == -1 ? (int16_t)(n - 1) : at;
        if (source && place >= 0 && place < n)
            sourceLines.erase(sourceLines.begin() + place);
        ListDelete(&dialog, 0, at);
    }
    void Replace(int16_t at)
    {
        std::string name = NewName();
        if (source && at >= 0 && at < (int16_t)sourceLines.size())
            sourceLines[(size_t)at] = name;
        ListReplace(&dialog, 0, at, source ? nullptr : name.c_str());
    }
    void SetCount(int16_t count)
    {
        sourceLines.resize((size_t)count);
        for (std::string& line : sourceLines)
            if (line.empty())
                line = NewName();
        ListSetCount(&dialog, 0, count);
    }

    // One change drawn from random (on a source list, count changes too); what it was.
    std::string RandomChange(std::mt19937& random, bool useSource)
    {
        auto pick = [&](int bound) { return (int)(random() % (unsigned)bound); };
        int16_t n = ListCount(&dialog, 0);
        int16_t at = (int16_t)(pick(n + 3) - 1); // -1 .. n+1
        std::string what;
        switch (pick(useSource ? 12 : 11)) {
        case 0:
        case 1:
        case 2:
            what = "insert at " + std::to_string(at);
            Insert(!useSource && pick(4) == 0 ? (int16_t)LIST_SORTED : at);
            break;
        case 3:
        case 4:
            what = "delete " + std::to_string(at);
            Delete(at);
            break;
        case 5:
            what = "replace " + std::to_string(at);
            Replace(at);
            break;
        case 6:
            what = "select " + std::to_string(at);
            ListSelect(&dialog, 0, at);
            break;
        case 7:
        case 8: {
            uint16_t key = kKeys[pick(sizeof kKeys / sizeof kKeys[0])];
            what = "key " + std::to_string(key);
            ListKey(key);
            break;
        }
        case 9:
            what = "focus change";
            DialogSend(&dialog, 0, State()->focused ? IM_BLUR : IM_FOCUS, 0, nullptr);
            break;
        case 10:
            if (pick(8) == 0) {
                what = "clear";
                if (useSource)
                    sourceLines.clear();
                ListClear(&dialog, 0);
            } else {
                what = "redraw switch";
                ListSetRedraw(&dialog, 0, State()->redrawOn ? 0 : 1);
            }
            break;
        case 11:
            what = "count " + std::to_string(at + pick(20));
            SetCount((int16_t)std::max(0, at + pick(20)));
            break;
        }
        return what;
    }

    bool source = false;
    int named = 0;
};

TEST_F(ListRepaint, EveryPlannedRepaintEqualsAFullRepaint)
{
    // Heights in the 11-pixel font: 1 row (26), 1 row with spare pixel rows (30), 2 rows
    // (37), 2 rows with spare (40), 5 rows with spare (75), 13 rows (158).
    const int16_t heights[] = {26, 30, 37, 40, 75, 158};
    int steps = 0;
    for (bool useSource : {false, true}) {
        for (int16_t height : heights) {
            for (unsigned seed = 1; seed <= 6; ++seed) {
                SCOPED_TRACE((useSource ? "source, height " : "own strings, height ") +
                             std::to_string(height) + ", seed " + std::to_string(seed));
                Open(height, useSource);
                std::mt19937 random(seed * 7919 + height);
                for (int step = 0; step < 150; ++step, ++steps) {
                    std::string what = RandomChange(random, useSource);
                    ExpectSameAsFullRepaint(what);
                    if (HasFatalFailure())
                        return;
                }
                ListSetRedraw(&dialog, 0, 1);
                ExpectSameAsFullRepaint("the redraw switch on at the end");
                CloseList();
            }
        }
    }
    EXPECT_EQ(steps, 2 * 6 * 6 * 150);
}

// A list of n own strings, and a source list of n lines.
void Fill(ListRepaint& t, int n)
{
    for (int i = 0; i < n; ++i)
        t.Insert(LIST_AFTER_LAST);
}
void FillSource(ListRepaint& t, int n)
{
    t.SetCount((int16_t)n);
}

// The faults the rule caught, each in the smallest list that shows it.
TEST_F(ListRepaint, ChangesThatOnceLeftWrongRows)
{
    struct Case {
        const char* what;
        int16_t height;
        bool source;
        std::function<void(ListRepaint&)> setup, change;
    };
    const Case cases[] = {
        {"deleting the line just above a scrolled view", 158, false,
         [](ListRepaint& t) {
             Fill(t, 30);
             ListSelect(&t.dialog, 0, 20); // the view shows lines 8 to 20
         },
         [](ListRepaint& t) { t.Delete(7); }},
        {"a shown source list shrinking to nothing", 158, true,
         [](ListRepaint& t) { FillSource(t, 30); }, [](ListRepaint& t) { t.SetCount(0); }},
        {"a shown source list shrinking to 5", 158, true,
         [](ListRepaint& t) {
             FillSource(t, 30);
             ListSelect(&t.dialog, 0, 20);
         },
         [](ListRepaint& t) { t.SetCount(5); }},
        {"a shown source list shrinking to 8, the selection on the top row", 158, true,
         [](ListRepaint& t) {
             FillSource(t, 30);
             ListSelect(&t.dialog, 0, 29);
             ListSelect(&t.dialog, 0, 17); // line 17 at the top, after Up from 29
             for (int i = 0; i < 12; ++i)
                 t.ListKey(KEY_UP);
         },
         [](ListRepaint& t) { t.SetCount(8); }},
        {"a one-row list: deleting the selected last line", 26, false,
         [](ListRepaint& t) {
             Fill(t, 3);
             ListSelect(&t.dialog, 0, 2);
         },
         [](ListRepaint& t) { t.Delete(2); }},
        {"a one-row list with spare pixel rows: Up that moves the view", 30, false,
         [](ListRepaint& t) {
             Fill(t, 3);
             ListSelect(&t.dialog, 0, 2);
         },
         [](ListRepaint& t) { t.ListKey(KEY_UP); }},
        {"a one-row list with spare pixel rows: Down that moves the view", 30, false,
         [](ListRepaint& t) { Fill(t, 3); }, [](ListRepaint& t) { t.ListKey(KEY_DOWN); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(c.height, c.source);
        c.setup(*this);
        ExpectSameAsFullRepaint("setting up");
        c.change(*this);
        ExpectSameAsFullRepaint(c.what);
        CloseList();
    }
}

TEST_F(ListRepaint, NothingIsPaintedIntoTheSparePixelRowsUnderTheLastRow)
{
    // 30 pixels high: one row of 11 and four spare pixel rows under it, inside the frame.
    Open(30, false);
    for (int i = 0; i < 3; ++i)
        Insert(LIST_AFTER_LAST);
    int spareTop = RowBottom(0) + 1, spareBottom = ListY2() - 1;
    ASSERT_LT(spareTop, spareBottom);
    for (uint16_t key : {KEY_DOWN, KEY_DOWN, KEY_UP, KEY_UP, KEY_END, KEY_HOME}) {
        ListKey(key);
        EXPECT_EQ(InkCount(AreaLeft(), spareTop, AreaRight(), spareBottom), 0) << key;
    }
    // Replacing the line just below the view draws nothing there either.
    ListReplace(&dialog, 0, 1, "a replaced line");
    EXPECT_EQ(InkCount(AreaLeft(), spareTop, AreaRight(), spareBottom), 0);
    CloseList();
}

TEST_F(ListRepaint, ABandOfOneRowIsRepaintedNotScrolled)
{
    Open(26, false); // one row: an insert into it plans a scroll of rows 0 to 0
    CallRecorder& calls = Record();
    Insert(0);
    int scrolls = 0, texts = 0;
    for (const GfxCall& call : calls.calls()) {
        scrolls += call.function == GFX_FN_SCROLL;
        texts += call.function == GFX_FN_TEXT;
    }
    EXPECT_EQ(scrolls, 0);
    EXPECT_EQ(texts, 1) << "the row is drawn";
    StopRecording();
    ExpectSameAsFullRepaint("insert into a one-row list");
    CloseList();
}

TEST_F(ListRepaint, ALabelWiderThanTheListStaysDrawnAndInsideIt)
{
    items.clear();
    Build(158);
    items[0].w = 40; // "&Apps" is 4 letters of 10 pixels; this label is far wider
    items[0].label = "A &very long label";
    dialog = MakeDialog(items, 0, 300, 170);
    Show(dialog, kDialogX, kDialogY);
    ListInsert(&dialog, 0, -1, "x");
    int labelInk = InkCount(ListX(), ListY(), ListX2(), ListY() + 12);
    EXPECT_GT(labelInk, 0);
    EXPECT_EQ(InkCount(ListX2() + 1, ListY(), ListX2() + 200, ListY() + 12), 0)
        << "nothing of the label beyond the list's width";
    for (int i = 0; i < 3; ++i) {
        DialogSend(&dialog, 0, i % 2 ? IM_FOCUS : IM_BLUR, 0, nullptr);
        ListPlanFull(State());
        DialogSend(&dialog, 0, IM_DRAW, 0, nullptr);
        EXPECT_EQ(InkCount(ListX(), ListY(), ListX2(), ListY() + 12), labelInk) << i;
    }
    CloseList();
}

TEST_F(ListRepaint, RedrawSwitchedOnDrawsTheFrameAndLabelThatWereNeverDrawn)
{
    Build();
    DialogCreate(&dialog);
    ListSetRedraw(&dialog, 0, 0);
    // The window opens, and the list, drawing nothing, stops the dialog's drawing there.
    EXPECT_EQ(DialogShow(&dialog, kDialogX, kDialogY, nullptr), 0);
    ASSERT_NE(dialog.window, nullptr);
    EXPECT_EQ(InkCount(ListX(), ListY(), ListX2(), ListY2()), 0) << "redraw is off";
    for (int i = 0; i < 5; ++i)
        ListInsert(&dialog, 0, -1, LineName(i).c_str());
    ListSetRedraw(&dialog, 0, 1);
    EXPECT_TRUE(Pixel(ListX(), FrameTop())) << "the frame";
    EXPECT_GT(InkCount(ListX(), ListY(), ListX2(), ListY() + 10), 0) << "the label";
    ExpectSameAsFullRepaint("redraw on");
    CloseList();
}

TEST_F(ListRepaint, PageDownNearTheEndOfAVeryLongListGoesToTheEnd)
{
    Open(158, true);
    SetCount(32767);
    ASSERT_EQ(ListCount(&dialog, 0), 32767);
    ListSelect(&dialog, 0, 32760);
    ASSERT_EQ(ListSelection(&dialog, 0), 32760);
    ListKey(KEY_PGDN);
    EXPECT_EQ(ListSelection(&dialog, 0), 32766);
    ListSelect(&dialog, 0, 3);
    ListKey(KEY_PGUP);
    EXPECT_EQ(ListSelection(&dialog, 0), 0);
    ExpectSameAsFullRepaint("PgUp");
    CloseList();
}

TEST_F(ListRepaint, DeletingTheSelectedLineSelectsTheLineThatTakesItsPlace)
{
    Open(158, false);
    for (int i = 0; i < 5; ++i)
        Insert(LIST_AFTER_LAST);
    ListSelect(&dialog, 0, 2);
    std::string next = ListText(&dialog, 0, 3);
    ListDelete(&dialog, 0, 2);
    EXPECT_EQ(ListSelection(&dialog, 0), 2);
    EXPECT_EQ(std::string(ListText(&dialog, 0, 2)), next);
    ExpectSameAsFullRepaint("delete the selected line");
    // A negative count, as a corrupt file could give, is taken as none.
    CloseList();
    Open(158, true);
    SetCount(4);
    ListSetCount(&dialog, 0, -3);
    EXPECT_EQ(ListCount(&dialog, 0), 0);
    EXPECT_EQ(ListSelection(&dialog, 0), -1);
    ExpectSameAsFullRepaint("negative count");
    CloseList();
}

} // namespace
