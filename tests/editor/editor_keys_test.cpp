// Key scripts against the bytes they save: a pattern drawn by keys, the cursor at the edges,
// the pen, every command with its undo and redo, the depth of the undo ring, and the start
// from a built-in icon or an icon record.
#include <gtest/gtest.h>

#include <functional>

#include "appdata/apptable.h"
#include "tests/editor/editor_runs.h"

namespace editortest
{
namespace
{

using reliability::ReadBytes;
using reliability::WriteBytes;

std::string Repeat(const std::string& key, int times)
{
    std::string script;
    for (int i = 0; i < times; ++i)
        script += key + " ";
    return script;
}

Bytes WithPixels(Bytes start, std::initializer_list<std::pair<int, int>> pixels)
{
    IconModel icon{std::move(start)};
    for (auto [x, y] : pixels)
        icon.Set(x, y, !icon.Get(x, y));
    return icon.bytes;
}

// Each pixel of the result taken from the start's pixel at from(x, y).
Bytes Moved(const Bytes& start, std::function<std::pair<int, int>(int, int)> from)
{
    IconModel source{start}, result{start};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 44; ++x) {
            auto [fx, fy] = from(x, y);
            result.Set(x, y, fx >= 0 && source.Get(fx, fy)); // -1: a clear pixel
        }
    return result.bytes;
}

Bytes Inverted(const Bytes& start)
{
    IconModel icon{start};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 44; ++x)
            icon.Set(x, y, !icon.Get(x, y));
    return icon.bytes;
}

Bytes Cleared(const Bytes& start)
{
    return Moved(start, [](int, int) { return std::pair(-1, -1); });
}

// True when the screen shows the icon's 44 x 32 pixels 1:1 somewhere (only the preview does;
// the grid draws each pixel as a cell), framed by paper or the preview's outline.
bool PreviewShows(const lxsim::Lcd& screen, const Bytes& icon)
{
    IconModel model{icon};
    for (int top = 0; top + 32 <= lxsim::Lcd::kHeight; ++top)
        for (int left = 0; left + 44 <= lxsim::Lcd::kWidth; ++left) {
            bool same = true;
            for (int y = 0; same && y < 32; ++y)
                for (int x = 0; same && x < 44; ++x)
                    same = screen.Get(left + x, top + y) == model.Get(x, y);
            if (same)
                return true;
        }
    return false;
}

Bytes BuiltinBytes(int number)
{
    const uint8_t* icon = vor::BuiltinIcon((int16_t)number, 200)->header;
    return Bytes(icon, icon + 200);
}

TEST(EditorKeys, PatternsDrawnByKeysAndTheEdges)
{
    const struct {
        const char* name;
        std::string script;
        Bytes expected;
    } cases[] = {
        {"a pattern", "Space Right Right Space Down Space Down Left Space",
         WithPixels(BlankIcon(), {{0, 0}, {2, 0}, {2, 1}, {1, 2}})},
        {"the cursor stops at every edge",
         "Left Up Space " + Repeat("Right", 50) + "Space " + Repeat("Down", 40) + "Space " +
             Repeat("Left", 50) + "Space " + Repeat("Up", 40) + "Right Space",
         WithPixels(BlankIcon(), {{0, 0}, {43, 0}, {43, 31}, {0, 31}, {1, 0}})},
        // The pen paints the pixel under it as it goes down; erasing starts at the next move.
        {"the pen draws, erases and lifts", "F2 Right Right Down F2 Left Up F2 Right Right",
         WithPixels(BlankIcon(), {{0, 0}, {2, 0}, {2, 1}})},
        {"the pen goes down on the pixel under the cursor", "Right Down F2 F2 F2",
         WithPixels(BlankIcon(), {{1, 1}})},
        {"space twice gives the pixel back", "Right Space Space Down Space",
         WithPixels(BlankIcon(), {{1, 1}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorDrives drives;
        auto outcome = RunEditor(drives, c.script + " F10 Esc");
        EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
        EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")), c.expected);
    }
}

// Every command changes the icon as it should, undo gives the file's bytes back (padding
// included), and redo the command's result again.
TEST(EditorKeys, EveryCommandItsUndoAndItsRedo)
{
    const Bytes start = PaddedIcon(3);
    Bytes record = PaddedIcon(9);
    const struct {
        const char* keys;
        Bytes expected;
    } cases[] = {
        {"Space", WithPixels(start, {{0, 0}})},
        {"F3", Inverted(start)},
        {"F4", Cleared(start)},
        {"F5", Moved(start, [](int x, int y) { return std::pair(43 - x, y); })},
        {"F6", Moved(start, [](int x, int y) { return std::pair(x, 31 - y); })},
        {"Ctrl+Left", Moved(start, [](int x, int y) { return std::pair((x + 1) % 44, y); })},
        {"Ctrl+Right", Moved(start, [](int x, int y) { return std::pair((x + 43) % 44, y); })},
        {"Ctrl+Up", Moved(start, [](int x, int y) { return std::pair(x, (y + 1) % 32); })},
        {"Ctrl+Down", Moved(start, [](int x, int y) { return std::pair(x, (y + 31) % 32); })},
        {"F9 7 Enter", BuiltinBytes(7)},
        {"F9 \" r1 \" Enter", record},
        // The pen draws where it goes down (pixel (0, 0) is ink in the start) and where it
        // moves: pixel (1, 0) is clear in the start.
        {"F2 Right", WithPixels(start, {{1, 0}})},
        {"Right F2", WithPixels(start, {{1, 0}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        ASSERT_NE(c.expected, start) << "a case that changes nothing shows nothing";
        for (const char* after : {"", "F7", "F7 F8"}) {
            SCOPED_TRACE(after);
            EditorDrives drives;
            WriteBytes(drives.File("ICON.ICN"), start);
            WriteBytes(drives.c.dat() / "APPMGR.DAT",
                       reliability::AppmgrBytes({{"Memo", -1}}, {PaddedIcon(5), record}));
            std::string script = std::string(c.keys) + " " + after + " F10 Esc";
            // A pen left down keeps painting where the cursor is: lift it before saving.
            if (std::string(c.keys).find("F2") != std::string::npos)
                script = std::string(c.keys) + " " + after + " F2 F2 F10 Esc";
            auto outcome = RunEditor(drives, script);
            EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
            bool undone = std::string(after) == "F7";
            EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")), undone ? start : c.expected);
        }
    }
}

// 70 toggles, 70 undos: the ring keeps the last 64 changes, so the first 6 stay. A change
// after an undo drops what could have been redone.
TEST(EditorKeys, UndoKeepsSixtyFourStepsAndANewChangeEndsRedo)
{
    std::string seventy = Repeat("Space Right", 44) + "Down " + Repeat("Space Left", 26);
    EditorDrives drives;
    auto outcome = RunEditor(drives, seventy + Repeat("F7", 70) + "F10 Esc");
    EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
    EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")),
              WithPixels(BlankIcon(), {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));

    EditorDrives again;
    outcome = RunEditor(again, "Space F7 Right Space F8 F10 Esc");
    EXPECT_EQ(ReadBytes(again.File("ICON.ICN")), WithPixels(BlankIcon(), {{1, 0}}));
}

// A pen stroke, from the pen put down to its next other key, is one change to undo; a move
// the stroke makes over pixels already drawn counts in it all the same.
TEST(EditorKeys, APenStrokeIsUndoneWhole)
{
    const struct {
        const char* script;
        Bytes expected;
    } cases[] = {
        {"Space F2 Right Right Down Left Left F2 F2 F7", WithPixels(BlankIcon(), {{0, 0}})},
        {"F2 Right Right F2 F2 F2 Down F2 F2 F7",
         WithPixels(BlankIcon(), {{0, 0}, {1, 0}, {2, 0}})},
        {"F2 Right Right F2 F2 Space F7", WithPixels(BlankIcon(), {{0, 0}, {1, 0}, {2, 0}})},
        {"F2 Right Right F2 F2 Space F7 F7", BlankIcon()},
        {"F2 Right Right F2 F2 F7 F8", WithPixels(BlankIcon(), {{0, 0}, {1, 0}, {2, 0}})},
        // The first pixel is the stroke's: one undo takes the whole stroke.
        {"Right F2 F2 F2 F7", BlankIcon()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EditorDrives drives;
        auto outcome = RunEditor(drives, std::string(c.script) + " F10 Esc");
        EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
        EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")), c.expected);
    }
}

// A change after an undo ends the branch that was undone: A, B, undo, C, undo is A again.
TEST(EditorKeys, AChangeAfterAnUndoAndItsUndoComeBackToTheFirst)
{
    EditorDrives drives;
    Bytes start = PaddedIcon(3);
    WriteBytes(drives.File("ICON.ICN"), start);
    // A: the pixel (0, 0); B: (1, 0); C: (0, 1).
    auto outcome = RunEditor(drives, "Space Right Space F7 Left Down Space F7 F10 Esc");
    EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
    EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")), WithPixels(start, {{0, 0}}));
    // And redo after it brings C back, not B.
    WriteBytes(drives.File("ICON.ICN"), start);
    outcome = RunEditor(drives, "Space Right Space F7 Left Down Space F7 F8 F10 Esc");
    EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")), WithPixels(start, {{0, 0}, {0, 1}}));
}

// F9's number is read as typed: one too long for the palmtop's 16-bit number is no icon,
// however it would wrap (65543 is 7 past 65536); leading zeros are still the number.
TEST(EditorKeys, StartFromTakesOnlyNumbersItCanRead)
{
    const struct {
        const char* typed;
        int builtin; // the icon it starts from, -1: none (the icon stays, a box says so)
    } cases[] = {
        {"65543", -1}, {"10007", -1}, {"R65536", -1}, {"00007", 7}, {"7", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EditorDrives drives;
        Bytes start = PaddedIcon(5);
        WriteBytes(drives.File("ICON.ICN"), start);
        // The box that says there is no such icon takes the second Enter.
        std::string script = std::string("F9 \"") + c.typed + "\" Enter" +
                             (c.builtin < 0 ? " Enter" : "") + " F10 Esc";
        auto outcome = RunEditor(drives, script);
        EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
        EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")),
                  c.builtin < 0 ? start : BuiltinBytes(c.builtin));
    }
}

// The preview shows the icon after every change, whatever the number of pixels it changed:
// one is redrawn alone, two or more as the whole picture.
TEST(EditorKeys, ThePreviewFollowsChangesOfOneTwoAndManyPixels)
{
    IconModel one{BlankIcon()};
    one.Set(10, 10, true);
    const struct {
        const char* script;
        Bytes shown;
    } cases[] = {
        {"Space", WithPixels(one.bytes, {{0, 0}})},
        // Shifting a lone pixel changes exactly two: where it was and where it goes.
        {"Ctrl+Right", WithPixels(one.bytes, {{10, 10}, {11, 10}})},
        {"Ctrl+Right Ctrl+Down", WithPixels(one.bytes, {{10, 10}, {11, 11}})},
        {"F3", Inverted(one.bytes)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EditorDrives drives;
        WriteBytes(drives.File("ICON.ICN"), one.bytes);
        auto outcome = RunEditor(drives, c.script);
        EXPECT_EQ(outcome.status, 3) << outcome.stdErr;
        EXPECT_TRUE(PreviewShows(outcome.screen, c.shown));
    }
}

// The built-in icons come as the picker shows them: remapped on the 100LX.
TEST(EditorKeys, BuiltinIconsFollowTheModel)
{
    for (int model : {100, 200}) {
        SCOPED_TRACE(model);
        EditorDrives drives;
        auto outcome = RunEditor(drives, "F9 8 Enter F10 Esc", "D:\\B.ICN", {}, model);
        EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
        const uint8_t* icon = vor::BuiltinIcon(8, (int16_t)model)->header;
        EXPECT_EQ(ReadBytes(drives.File("B.ICN")), Bytes(icon, icon + 200));
    }
    EXPECT_NE(BuiltinBytes(8), [] {
        const uint8_t* icon = vor::BuiltinIcon(8, 100)->header;
        return Bytes(icon, icon + 200);
    }()) << "built-in 8 is one the 100LX shows differently";
}

} // namespace
} // namespace editortest
