// The editor's files: a file that is not one icon refused and untouched, a missing file
// created on the first save, a name of the editor's own without FILE, Esc's question, and
// the save's failures told and costing nothing.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "tests/editor/editor_runs.h"
#include "tests/support/golden.h"

namespace editortest
{
namespace
{

namespace fs = std::filesystem;
using reliability::FileFaults;
using reliability::Names;
using reliability::ReadBytes;
using reliability::WriteBytes;

TEST(EditorFiles, AFileThatIsNotOneIconIsRefusedAndUntouched)
{
    Bytes icon = PaddedIcon(1);
    Bytes header2 = icon;
    header2[0] = 2;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"one byte short", icon.substr(0, 199)},
        {"one byte long", icon + "x"},
        {"another header", header2},
        {"empty", ""},
        {"an APPMGR.DAT", reliability::AppmgrBytes({{"Memo", -1}}, {icon})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorDrives drives;
        WriteBytes(drives.File("ICON.ICN"), c.bytes);
        auto outcome = RunEditor(drives, "Space F10 Esc");
        EXPECT_EQ(outcome.status, 1);
        EXPECT_NE(outcome.stdErr.find("Fatal error: Not an icon file (200 bytes, 44 x 32): "
                                      "D:\\ICON.ICN"),
                  std::string::npos)
            << outcome.stdErr;
        EXPECT_EQ(outcome.keysRead, 0) << "refused before the first key";
        EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")), c.bytes);
        EXPECT_EQ(Names(drives.d.root), (std::set<std::string>{"ICON.ICN", "_DAT"}));
    }
}

TEST(EditorFiles, AMissingFileIsCreatedOnTheFirstSaveOnly)
{
    EditorDrives drives;
    auto outcome = RunEditor(drives, "Space Esc Alt+L", "D:\\NEW\\..\\dice.icn");
    EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
    EXPECT_EQ(Names(drives.d.root), (std::set<std::string>{"_DAT"})) << "left without saving";

    outcome = RunEditor(drives, "Space F10 Esc", "D:\\NEW\\..\\dice.icn");
    EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
    IconModel expected{BlankIcon()};
    expected.Set(0, 0, true);
    EXPECT_EQ(ReadBytes(drives.File("DICE.ICN")), expected.bytes);
    EXPECT_EQ(Names(drives.d.root), (std::set<std::string>{"DICE.ICN", "_DAT"}));
}

TEST(EditorFiles, WithoutAFileTheEditorNamesANewOneInDat)
{
    EditorDrives drives;
    WriteBytes(drives.c.dat() / "ICON01.ICN", PaddedIcon(2));
    auto outcome = RunEditor(drives, "Space F10", nullptr);
    EXPECT_EQ(outcome.status, 3) << "the script ends while the editor waits";
    IconModel expected{BlankIcon()};
    expected.Set(0, 0, true);
    EXPECT_EQ(ReadBytes(drives.c.dat() / "ICON02.ICN"), expected.bytes);
    EXPECT_EQ(ReadBytes(drives.c.dat() / "ICON01.ICN"), PaddedIcon(2)) << "the taken name kept";
    EXPECT_EQ(Names(drives.c.dat()), (std::set<std::string>{"ICON01.ICN", "ICON02.ICN"}));
    EXPECT_TRUE(testsupport::MatchesGolden(outcome.screen, "editor_saved_new_name"));
}

// A name is free only when nothing has it: a folder, a link that names nothing or leads out of
// the drive, a FIFO are no free names, and the search goes on to ICON99.ICN.
TEST(EditorFiles, AFreeNameIsOneThatNothingHas)
{
    IconModel expected{BlankIcon()};
    expected.Set(0, 0, true);
    const struct {
        const char* what;
        std::function<void(const fs::path& dat)> take; // takes ICON01.ICN
    } cases[] = {
        {"a folder", [](const fs::path& dat) { fs::create_directory(dat / "ICON01.ICN"); }},
        {"a link to nothing",
         [](const fs::path& dat) { fs::create_symlink("GONE.ICN", dat / "ICON01.ICN"); }},
        {"a link out of the drive",
         [](const fs::path& dat) { fs::create_symlink("/dev/null", dat / "ICON01.ICN"); }},
        {"a FIFO", [](const fs::path& dat) { mkfifo((dat / "ICON01.ICN").c_str(), 0600); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EditorDrives drives;
        c.take(drives.c.dat());
        auto outcome = RunEditor(drives, "Space F10 Esc", nullptr);
        EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
        EXPECT_EQ(ReadBytes(drives.c.dat() / "ICON02.ICN"), expected.bytes);
        EXPECT_EQ(Names(drives.c.dat()), (std::set<std::string>{"ICON01.ICN", "ICON02.ICN"}));
    }

    EditorDrives drives;
    for (int n = 1; n <= 98; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "ICON%02d.ICN", n);
        WriteBytes(drives.c.dat() / name, PaddedIcon(n));
    }
    auto outcome = RunEditor(drives, "Space F10 Esc", nullptr);
    EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
    EXPECT_EQ(ReadBytes(drives.c.dat() / "ICON99.ICN"), expected.bytes);
    outcome = RunEditor(drives, "Space F10 Esc", nullptr);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(outcome.stdErr.find("No free icon name in C:\\_DAT"), std::string::npos)
        << outcome.stdErr;
    EXPECT_EQ(Names(drives.c.dat()).size(), 99u);
    EXPECT_EQ(ReadBytes(drives.c.dat() / "ICON99.ICN"), expected.bytes);
}

// After Esc's question, a Save that fails keeps the editor and the change: its box closed,
// the editing goes on, and the next Esc asks again.
TEST(EditorFiles, AFailedSaveFromTheLeaveQuestionStaysWithTheChange)
{
    EditorDrives drives;
    const Bytes start = PaddedIcon(8);
    WriteBytes(drives.File("ICON.ICN"), start);
    FileFaults faults;
    faults.refuseWrites = true;
    auto outcome = RunEditor(drives, "Space Esc Enter Enter Esc", "D:\\ICON.ICN", faults);
    EXPECT_EQ(outcome.status, 3) << "the script ends at the question asked again";
    EXPECT_FALSE(outcome.returned);
    EXPECT_EQ(outcome.keysRead, 5);
    EXPECT_TRUE(testsupport::MatchesGolden(outcome.screen, "editor_leave_question_after_failure"));
    // Leave without saving, from that second question.
    outcome = RunEditor(drives, "Space Esc Enter Enter Esc Alt+L", "D:\\ICON.ICN", faults);
    EXPECT_EQ(outcome.status, 5) << "the last save failed";
    EXPECT_TRUE(outcome.returned);
    EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")), start);
}

// The right-hand column of the screen: the status lines (path, pen, save state) and the keys.
std::vector<bool> StatusColumn(const lxsim::Lcd& screen)
{
    std::vector<bool> pixels;
    for (int y = 0; y < 170; ++y)
        for (int x = 302; x < lxsim::Lcd::kWidth; ++x)
            pixels.push_back(screen.Get(x, y));
    return pixels;
}

// The save state after a save and one more key: a move keeps "Saved", a change says
// "Changed since it was saved" as before any save, and its undo shows "Saved" again.
TEST(EditorFiles, TheSaveStateAfterASaveAndOneMoreKey)
{
    const Bytes start = PaddedIcon(9);
    auto column = [&](const std::string& script) {
        EditorDrives drives;
        WriteBytes(drives.File("ICON.ICN"), start);
        auto outcome = RunEditor(drives, script);
        EXPECT_EQ(outcome.status, 3) << script << outcome.stdErr;
        return StatusColumn(outcome.screen);
    };
    auto saved = column("Space F10");
    EXPECT_EQ(column("Space F10 Right"), saved);
    EXPECT_EQ(column("Space F10 Right Left"), saved);
    auto changed = column("Space");
    EXPECT_NE(changed, saved);
    EXPECT_EQ(column("Space F10 Space"), changed);
    EXPECT_EQ(column("Space F10 Space F7"), saved);
    EXPECT_NE(column("Right"), saved) << "\"As in the file\" before any save";
}

// A path longer than its status line shows its end, to the last character: paths that differ
// only there look different, paths that differ only in their hidden start look alike.
TEST(EditorFiles, ALongPathKeepsItsLastCharacterOnTheStatusLine)
{
    auto column = [&](const std::string& path) {
        EditorDrives drives;
        auto outcome = RunEditor(drives, "Right", path.c_str());
        EXPECT_EQ(outcome.status, 3) << path << outcome.stdErr;
        return StatusColumn(outcome.screen);
    };
    // One character over the line's 31, and well over.
    for (std::string folders :
         {"\\FOLDERNAME\\SUBFOLDER\\", "\\FOLDERNAME\\SUBFOLDER\\ANOTHER\\"}) {
        std::string path = "D:" + folders + "ICON.ICN";
        SCOPED_TRACE(path);
        ASSERT_GE(path.size(), 32u);
        auto shown = column(path);
        EXPECT_NE(column("D:" + folders + "ICON.ICM"), shown) << "the last character is cut";
        EXPECT_EQ(column("D:\\X" + folders.substr(1) + "ICON.ICN"), shown)
            << "the start is not shown";
    }
}

// Esc leaves at once when nothing changed since the last save (also after a change undone
// by hand); else it asks: save, leave without saving, or go back.
TEST(EditorFiles, EscapeAsksOnlyAboutChanges)
{
    const Bytes start = PaddedIcon(4);
    IconModel changed{start};
    changed.Set(0, 0, !changed.Get(0, 0));
    const struct {
        const char* script;
        int keysRead;
        Bytes saved;
    } cases[] = {
        {"Esc", 1, start},
        {"Space Space Esc", 3, start},
        {"Space F10 Esc", 3, changed.bytes},
        {"Space Esc Enter", 3, changed.bytes},   // the question's default: save
        {"Space Esc F10", 3, changed.bytes},     // F10 saves there too
        {"Space Esc Alt+L", 3, start},           // leave without saving
        {"Space Esc Alt+B Space Esc", 5, start}, // back, undone by hand: nothing to ask
        {"Space Esc Esc F10 Esc", 5, changed.bytes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        EditorDrives drives;
        WriteBytes(drives.File("ICON.ICN"), start);
        auto outcome = RunEditor(drives, c.script);
        EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
        EXPECT_TRUE(outcome.returned);
        EXPECT_EQ(outcome.keysRead, c.keysRead);
        EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")), c.saved);
    }
    EditorDrives drives;
    WriteBytes(drives.File("ICON.ICN"), start);
    auto outcome = RunEditor(drives, "Space Esc");
    EXPECT_TRUE(testsupport::MatchesGolden(outcome.screen, "editor_leave_question"));
}

FileFaults Faults(void (*set)(FileFaults&))
{
    FileFaults faults;
    set(faults);
    return faults;
}

// A save that fails says why in a message box, keeps the file and the folder as they were,
// lets the user go on, and ends the run with status 5 when no later save worked.
TEST(EditorFiles, AFailedSaveSaysWhyAndLosesNothing)
{
    const Bytes start = PaddedIcon(6);
    const struct {
        const char* name;
        FileFaults faults;
        bool readOnly;
        const char* golden; // the message box, with the reason in it
    } cases[] = {
        {"read-only file", {}, true, "editor_save_failed_read_only"},
        {"full disk", Faults([](FileFaults& f) { f.writeStopsAfter = 100; }), false,
         "editor_save_failed_full_disk"},
        {"unwritable folder", Faults([](FileFaults& f) { f.refuseWrites = true; }), false,
         "editor_save_failed_folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EditorDrives drives;
        fs::path file = drives.File("ICON.ICN");
        WriteBytes(file, start);
        if (c.readOnly)
            fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
        auto shown = RunEditor(drives, "Space F10", "D:\\ICON.ICN", c.faults);
        EXPECT_EQ(shown.status, 3);
        auto outcome = RunEditor(drives, "Space F10 Enter Esc Alt+L", "D:\\ICON.ICN", c.faults);
        EXPECT_EQ(outcome.status, 5) << outcome.stdErr;
        EXPECT_TRUE(outcome.returned);
        EXPECT_EQ(ReadBytes(file), start);
        EXPECT_EQ(Names(drives.d.root), (std::set<std::string>{"ICON.ICN", "_DAT"}))
            << "no temporary left";
        EXPECT_TRUE(testsupport::MatchesGolden(shown.screen, c.golden));
    }
}

// The editor's other screens, each at the key wait after its script: a stroke of the pen
// over a real-looking icon, the help, the question of F9.
TEST(EditorScreens, DrawingHelpAndStartFrom)
{
    const struct {
        const char* golden;
        const char* script;
    } cases[] = {
        {"editor_pen_stroke", "F2 Right Right Down Down Right F2"},
        {"editor_help", "F1"},
        {"editor_start_from", "F9 r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        ExpectScreenOfScript(c.script, c.golden);
    }
}

} // namespace
} // namespace editortest
