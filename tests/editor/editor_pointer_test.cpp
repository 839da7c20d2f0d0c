// The editor drawn on with pointer words, headless: what a press, a drag and a release on the
// grid save (ink along a drag begun on paper, paper along one begun on ink or with the right
// button, the line between two far drag steps, a drag past the edge cut there), one drag one
// undo step, the cursor left on the last pixel touched, a shape's two corners by a press and a
// release, and the screen after a drag.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

#include "tests/support/launcher_process.h"
#include "tests/support/golden.h"

namespace e2e
{
namespace
{

namespace fs = std::filesystem;

// The grid's cells are 5 pixels square, the first one's top-left at screen pixel (17, 20).
std::string At(const char* word, int column, int row)
{
    return std::string(word) + "@" + std::to_string(19 + 5 * column) + "," +
           std::to_string(22 + 5 * row);
}

using Pixels = std::vector<std::pair<int, int>>;

// A 44 x 32 icon file's bytes: every pixel paper, or ink, and these pixels the other colour.
std::string IconWith(bool inked, const Pixels& others)
{
    Icon icon{};
    const uint8_t header[8] = {1, 0, 1, 0, 44, 0, 32, 0};
    std::copy(header, header + 8, icon.begin());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 44; ++x)
            if (inked)
                icon[8 + y * 6 + x / 8] |= (uint8_t)(0x80 >> (x % 8));
    for (auto [x, y] : others)
        icon[8 + y * 6 + x / 8] ^= (uint8_t)(0x80 >> (x % 8));
    return Bytes(icon);
}

// Pixels (x, y) for x from one to the other on a row, and the same down a column.
Pixels Row(int y, int fromX, int toX)
{
    Pixels pixels;
    for (int x = fromX; x <= toX; ++x)
        pixels.push_back({x, y});
    return pixels;
}
Pixels Column(int x, int fromY, int toY)
{
    Pixels pixels;
    for (int y = fromY; y <= toY; ++y)
        pixels.push_back({x, y});
    return pixels;
}
// The pointer words of a stroke through cells: the press on the first, a move to each one
// between, the release on the last.
std::string Stroke(const Pixels& cells, const char* press = "Press",
                   const char* release = "Release")
{
    std::string words = At(press, cells.front().first, cells.front().second);
    for (size_t i = 1; i + 1 < cells.size(); ++i)
        words += " " + At("Move", cells[i].first, cells[i].second);
    return words + " " + At(release, cells.back().first, cells.back().second);
}

// Every pixel of the icon.
Pixels AllPixels()
{
    Pixels all;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 44; ++x)
            all.push_back({x, y});
    return all;
}

Pixels Join(Pixels a, const Pixels& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class EditorPointer : public LauncherTest
{
  protected:
    // The editor on an icon file of these bytes with the script; the file's bytes after it.
    std::string Edit(const std::string& start, const std::string& script,
                     std::vector<std::string> extra = {})
    {
        fs::create_directories(root / "icons");
        const fs::path file = root / "icons" / "ICON.ICN";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << start;
        std::vector<std::string> args{"edit", "--drive-c", drive.string(), "--keys", script};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back(file.string());
        last = Run(args);
        return testsupport::ReadFileBytes(file);
    }
    RunResult last;
};

TEST_F(EditorPointer, APressAndADragDrawWhatThePressedPixelIsNot)
{
    // Press on (3, 3), drag to (6, 3) and down to (6, 5), release there.
    const Pixels cells = {{3, 3}, {6, 3}, {6, 5}, {6, 5}};
    const std::string drag = Stroke(cells), rightDrag = Stroke(cells, "RightPress", "RightRelease");
    const Pixels path = Join(Row(3, 3, 6), Column(6, 4, 5));
    struct Case {
        const char* what;
        bool inked; // the icon starts all ink, else all paper
        std::string script;
        Pixels changed; // the pixels that end the other colour
    } cases[] = {
        {"a drag begun on paper draws ink", false, drag + " F10 Esc", path},
        {"a drag begun on ink draws paper", true, drag + " F10 Esc", path},
        {"the right button draws paper", true, rightDrag + " F10 Esc", path},
        {"the right button on paper changes nothing", false, rightDrag + " F10 Esc", {}},
        {"a click toggles one pixel", false, At("Click", 10, 20) + " F10 Esc", {{10, 20}}},
        {"a second click toggles it back",
         false,
         At("Click", 10, 20) + " " + At("Click", 10, 20) + " F10 Esc",
         {}},
        {"the whole drag is one undo step", false, drag + " F7 F10 Esc", {}},
        {"undo takes back the second drag alone", false,
         drag + " " + At("Click", 20, 20) + " F7 F10 Esc", path},
        {"the cursor is on the last pixel touched", false, drag + " Space F10 Esc",
         Join(Row(3, 3, 6), {{6, 4}})},
        {"keys go on from there", false, drag + " Right Space F10 Esc", Join(path, {{7, 5}})},
        // Two drag steps far apart: the line between them, not two dots.
        {"a fast drag draws the line between its steps", false,
         Stroke({{2, 10}, {30, 10}, {30, 10}}) + " F10 Esc", Row(10, 2, 30)},
        // Past the right edge the line is cut at it, nothing wraps onto the next row, and the
        // cursor stays on the edge's pixel (Space toggles it back).
        {"a drag past the edge is cut there", false,
         Stroke({{40, 7}, {48, 7}, {48, 9}, {48, 9}}) + " F10 Esc", Row(7, 40, 43)},
        {"the cursor past the edge stays on it", false,
         Stroke({{40, 7}, {48, 7}, {48, 7}}) + " Space F10 Esc", Row(7, 40, 42)},
        // A press off the grid draws nothing, nor does the drag after it onto the grid.
        {"a press off the grid draws nothing",
         false,
         "Press@5,100 " + At("Move", 3, 3) + " " + At("Release", 3, 3) + " F10 Esc",
         {}},
        // The line tool: the press is its first corner, the release the other.
        {"a shape's corners are the press and the release", false,
         "l " + Stroke({{5, 2}, {8, 2}, {12, 2}}) + " F10 Esc", Row(2, 5, 12)},
        {"the fill fills at the press", false, "g " + At("Click", 5, 5) + " F10 Esc", AllPixels()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.script);
        const std::string start = IconWith(c.inked, {});
        EXPECT_EQ(Edit(start, c.script), IconWith(c.inked, c.changed));
        EXPECT_EQ(last.status, 0) << last.stdErr;
    }
}

// The screen in the middle of a drag (its pixels drawn, the cursor on the last one) and after
// the release, as the keys that draw the same pixels show it.
TEST_F(EditorPointer, TheScreenOfADragIsTheKeysScreen)
{
    const std::string blank = IconWith(false, {});
    const std::string drag = At("Press", 3, 3) + " " + At("Move", 6, 3) + " " + At("Move", 6, 5);
    Edit(blank, drag, {"--screenshot", (root / "drag.pbm").string()});
    EXPECT_EQ(last.status, 3) << last.stdErr;
    std::optional<lxsim::Lcd> dragging = Screen("drag.pbm");
    ASSERT_TRUE(dragging.has_value());
    EXPECT_TRUE(testsupport::MatchesGolden(*dragging, "editor_pointer_drag"));

    Edit(blank, drag + " " + At("Release", 6, 5),
         {"--screenshot", (root / "pointer.pbm").string()});
    // The same pixels by keys, a Space on each, the cursor ending on (6, 5).
    Edit(blank,
         "Right Right Right Down Down Down Space Right Space Right Space Right Space Down Space "
         "Down Space",
         {"--screenshot", (root / "keys.pbm").string()});
    std::optional<lxsim::Lcd> pointer = Screen("pointer.pbm"), keys = Screen("keys.pbm");
    ASSERT_TRUE(pointer && keys);
    EXPECT_EQ(pointer->bits, keys->bits);
}

} // namespace
} // namespace e2e
