// The drawing tools by their keys against the bytes they save: every tool, its undo as one
// step and its redo, shapes and pastes at the grid's edges (cut there, never wrapped), the
// fill of the whole icon and of a one-pixel region, the faster moves, Esc that drops what
// is in progress, and the screens of a shape, a selection and a paste in progress.
#include <gtest/gtest.h>

#include "editor/editor.h"
#include "tests/editor/editor_runs.h"
#include "tests/support/golden.h"

namespace editortest
{
namespace
{

using reliability::ReadBytes;
using reliability::WriteBytes;

using Pixels = std::vector<std::pair<int, int>>;

Bytes With(Bytes start, const Pixels& pixels, bool on = true)
{
    IconModel icon{std::move(start)};
    for (auto [x, y] : pixels)
        icon.Set(x, y, on);
    return icon.bytes;
}

Bytes Filled(Bytes start, int left, int top, int right, int bottom, bool on, bool outline)
{
    IconModel icon{std::move(start)};
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            if (!outline || y == top || y == bottom || x == left || x == right)
                icon.Set(x, y, on);
    return icon.bytes;
}

Bytes Saved(const Bytes& start, const std::string& script, int* status = nullptr)
{
    EditorDrives drives;
    WriteBytes(drives.File("ICON.ICN"), start);
    auto outcome = RunEditor(drives, script + " F10 Esc");
    if (status)
        *status = outcome.status;
    EXPECT_EQ(outcome.status, 0) << script << ": " << outcome.stdErr;
    return ReadBytes(drives.File("ICON.ICN")).value_or(Bytes());
}

// The cursor to (x, y) from the top-left, by plain arrows.
std::string To(int x, int y)
{
    std::string keys;
    for (int i = 0; i < x; ++i)
        keys += "Right ";
    for (int i = 0; i < y; ++i)
        keys += "Down ";
    return keys;
}

// Each tool's result, undone by one F7 and brought back by F8. The starts keep padding bits
// set (PaddedIcon), so that a tool writing past the width shows in the bytes.
TEST(EditorTools, EveryToolItsUndoAndItsRedo)
{
    const Bytes blank = BlankIcon();
    const Bytes dots = With(BlankIcon(), {{0, 0}, {1, 1}});
    const Bytes lone = With(BlankIcon(), {{5, 5}});
    const Bytes allButCorner =
        With(Filled(BlankIcon(), 0, 0, 43, 31, true, false), {{0, 0}}, false);
    const struct {
        const char* name;
        Bytes start;
        std::string script;
        Bytes expected;
    } cases[] = {
        {"a line", blank, "l Space Right Right Right Down Space",
         With(blank, {{0, 0}, {1, 0}, {2, 1}, {3, 1}})},
        {"a line drawn backwards is the same line", blank,
         To(3, 1) + "l Space Left Left Left Up Space",
         With(blank, {{0, 0}, {1, 0}, {2, 1}, {3, 1}})},
        {"a rectangle", blank, "u Space ShiftRight Down Down Space",
         Filled(blank, 0, 0, 4, 2, true, true)},
        {"a filled rectangle", blank, "U Space Right Right Down Space",
         Filled(blank, 0, 0, 2, 1, true, false)},
        {"an ellipse", blank, "o Space ShiftRight Down Down Space",
         With(blank, {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {4, 1}, {1, 2}, {2, 2}, {3, 2}})},
        {"the fill of the whole icon", blank, "g Space", Filled(blank, 0, 0, 43, 31, true, false)},
        {"the fill of a one-pixel region of ink", lone, "g " + To(5, 5) + "Space", blank},
        {"the fill of a one-pixel region of paper", allButCorner, "g Space",
         Filled(blank, 0, 0, 43, 31, true, false)},
        {"the fill stops at the other colour, four-way", With(blank, {{1, 0}, {0, 1}}), "g Space",
         With(blank, {{0, 0}, {1, 0}, {0, 1}})},
        {"copy and paste", dots, "m Space Right Down Space Ctrl+C ShiftRight Ctrl+V Space",
         With(dots, {{5, 1}, {6, 2}})},
        {"cut", dots, "m Space Right Down Space Ctrl+X", blank},
        {"the palmtop's Copy and Paste keys, Enter places", dots,
         "m Space Right Down Space 0xD500 Home PgUp " + To(3, 3) + "0xD600 Enter",
         With(dots, {{3, 3}, {4, 4}})},
        {"a paste moved by arrows before it is placed", dots,
         "m Space Right Down Space Ctrl+C Ctrl+V Right Right Down Space",
         With(dots, {{3, 2}, {4, 3}})},
        {"a paste over the right edge is cut there", dots,
         "m Space Right Down Space Ctrl+C End Ctrl+V Space", With(dots, {{43, 1}})},
        {"a paste over the corner is cut at both edges", dots,
         "m Space Right Down Space Ctrl+C End PgDn Ctrl+V Space", With(dots, {{43, 31}})},
        {"a rectangle around the whole icon", blank, "u Space End PgDn Space",
         Filled(blank, 0, 0, 43, 31, true, true)},
        {"a line along the bottom edge", blank, "PgDn l Space End Space",
         Filled(blank, 0, 31, 43, 31, true, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.expected, c.start) << "a case that changes nothing shows nothing";
        EXPECT_EQ(Saved(c.start, c.script), c.expected);
        EXPECT_EQ(Saved(c.start, c.script + " F7"), c.start);
        EXPECT_EQ(Saved(c.start, c.script + " F7 F8"), c.expected);
    }
}

// The ellipse of the whole icon touches all four edges, mirrored both ways, and no pixel of
// it lies past them: the padding bits stay as the file had them.
TEST(EditorTools, TheEllipseOfTheWholeIconStaysInsideIt)
{
    const Bytes start = PaddedIcon(4);
    const Bytes cleared = Saved(start, "F4");
    IconModel ellipse{Saved(start, "F4 o Space End PgDn Space")};
    for (size_t row = 0; row < 32; ++row)
        EXPECT_EQ(ellipse.bytes[8 + row * 6 + 5] & 0x0F, start[8 + row * 6 + 5] & 0x0F) << row;
    bool left = false, right = false, top = false, bottom = false;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 44; ++x) {
            bool on = ellipse.Get(x, y);
            EXPECT_EQ(on, ellipse.Get(43 - x, y)) << x << "," << y;
            EXPECT_EQ(on, ellipse.Get(x, 31 - y)) << x << "," << y;
            left |= on && x == 0;
            right |= on && x == 43;
            top |= on && y == 0;
            bottom |= on && y == 31;
        }
    EXPECT_TRUE(left && right && top && bottom);
    EXPECT_FALSE(ellipse.Get(21, 15)) << "an outline, not a disc";
    EXPECT_NE(ellipse.bytes, cleared);
}

// Shift and an arrow go 4 pixels and stop at the edge; Home, End, PgUp and PgDn go to the
// edges. With the pen down every pixel on the way is painted.
TEST(EditorTools, FasterMovesAndTheEdges)
{
    const Bytes blank = BlankIcon();
    const struct {
        const char* script;
        Bytes expected;
    } cases[] = {
        {"End Space PgDn Space Home Space PgUp ShiftRight Space ShiftDown ShiftLeft Space",
         With(blank, {{43, 0}, {43, 31}, {0, 31}, {4, 0}, {0, 4}})},
        {"ShiftLeft ShiftUp Space", With(blank, {{0, 0}})},
        {"ShiftRight ShiftRight ShiftRight ShiftRight ShiftRight ShiftRight ShiftRight ShiftRight "
         "ShiftRight ShiftRight ShiftRight ShiftRight Space",
         With(blank, {{43, 0}})},
        {"F2 ShiftRight F2 F2", Filled(blank, 0, 0, 4, 0, true, false)},
        {"F2 PgDn F2 F2", Filled(blank, 0, 0, 0, 31, true, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Saved(blank, c.script), c.expected);
    }
}

// Esc drops a first corner, a selection or a paste and stays in the editor; the next Esc
// leaves. A tool chosen drops what was in progress as well.
TEST(EditorTools, EscAndAnotherToolDropWhatIsInProgress)
{
    const Bytes dots = With(BlankIcon(), {{0, 0}, {1, 1}});
    const struct {
        const char* script;
        Bytes expected;
    } cases[] = {
        {"l Space Right Esc b Space", With(dots, {{1, 0}})},
        {"m Space Right Down Space Esc Ctrl+X", dots},
        {"m Space Right Down Space Ctrl+C Down Ctrl+V Esc", dots},
        {"u Space Right Right Down o Space Esc", dots},
        {"Ctrl+V Space", With(dots, {{0, 0}}, false)}, // nothing to paste: the pen toggles
        {"Ctrl+C b Space", With(dots, {{0, 0}}, false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Saved(dots, c.script), c.expected);
    }
}

// The pointer's entry on a cell, called as the grid's pointer messages will call it: here
// from inside the editor's first wait for a key, before the script's keys. A drag with the
// pen is one undo step, and the cursor ends on the last cell touched.
TEST(EditorTools, ThePointerOnCellsTakesTheToolSteps)
{
    const struct {
        const char* name;
        int right; // the button: 0 left, 1 right
        const char* keys;
        Pixels drawn; // on a blank icon the ink drawn; on an inked one, the paper
        bool inked = false;
    } cases[] = {
        {"a drag draws ink from a paper pixel",
         0,
         "F10 Esc",
         {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {6, 4}, {6, 5}}},
        {"the drag is one undo step", 0, "F7 F10 Esc", {}},
        {"the cursor is on the last cell touched",
         0,
         "Space F10 Esc",
         {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {6, 4}}},
        {"the right button draws paper",
         1,
         "F10 Esc",
         {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {6, 4}, {6, 5}},
         true},
        {"a press on ink draws paper",
         0,
         "F10 Esc",
         {{3, 3}, {4, 3}, {5, 3}, {6, 3}, {6, 4}, {6, 5}},
         true},
        {"the right button on paper leaves it", 1, "F10 Esc", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorDrives drives;
        const Bytes inked = Filled(BlankIcon(), 0, 0, 43, 31, true, false);
        const Bytes start = c.inked ? inked : BlankIcon();
        WriteBytes(drives.File("ICON.ICN"), start);
        reliability::PickerRun run;
        run.drive = drives.c.root;
        run.otherDrives['D'] = drives.d.root;
        run.keys = reliability::Keys(c.keys);
        int16_t right = (int16_t)c.right;
        run.onFirstWait = [right](lxsim::Machine&) {
            editor::EditorPointerOnCell(editor::EDITOR_POINTER_PRESS, 3, 3, right);
            editor::EditorPointerOnCell(editor::EDITOR_POINTER_DRAG, 6, 3, right);
            editor::EditorPointerOnCell(editor::EDITOR_POINTER_DRAG, 6, 5, right);
            editor::EditorPointerOnCell(editor::EDITOR_POINTER_RELEASE, 6, 5, right);
        };
        run.program = [] {
            char name[] = "edit", file[] = "D:\\ICON.ICN";
            char* argv[] = {name, file, nullptr};
            return editor::EditorMain(2, argv);
        };
        auto outcome = reliability::RunPicker(run);
        EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
        EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")), With(start, c.drawn, !c.inked));
    }
}

// What is in progress shows on the grid before it is made: a line to the cursor, the
// selection's outline inverted, a paste at the cursor; the tool's lines say what comes next.
// What is drawn and undone shows as the bytes say.
TEST(EditorTools, ScreensOfWorkInProgress)
{
    const char* const kShapes = "PgDn l Space End Space U Home PgUp Space ShiftRight ShiftDown "
                                "Space o ShiftRight Space ShiftRight ShiftDown ShiftDown Space g "
                                "End PgDn Up Up Space";
    const struct {
        const char* golden;
        std::string script;
    } cases[] = {
        {"editor_line_in_progress", "Right Down l Space ShiftRight ShiftRight Down"},
        {"editor_selection", "m Space ShiftRight ShiftDown Space"},
        {"editor_paste_in_progress",
         "m Space ShiftRight ShiftDown Space Ctrl+C End PgDn Up Ctrl+V"},
        // Shapes drawn over the picture, then two of them undone: the grid keeps no stale cell.
        {"editor_shapes_drawn", kShapes},
        {"editor_shapes_undone", kShapes + std::string(" F7 F7")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        ExpectScreenOfScript(c.script, c.golden);
    }
}

} // namespace
} // namespace editortest
