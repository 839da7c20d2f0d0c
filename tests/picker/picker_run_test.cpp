// The picker run end to end through the launcher: how the dialog ends and what is saved,
// the preview as the selection moves, applications without icons, the load failures, the
// start-up keys for the task manager, the models' built-in icons and repeated saves.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "tests/support/launcher_process.h"
#include "tests/support/golden.h"

namespace e2e
{
namespace
{

// The picker's window is centred at (175, 11) with a frame of 2 and a 12-pixel title bar,
// so its inner area starts at (177, 23); the preview box is at (198, 9) in it and centres
// a 44 x 32 icon 18 pixels right and 9 pixels down in its 80 x 50 box.
constexpr int kIconX = 177 + 198 + 18;
constexpr int kIconY = 23 + 9 + 9;
constexpr int kBoxX = 177 + 198, kBoxY = 23 + 9; // the preview box, 80 x 50

const std::string kScriptEnded = "glyfkeep: the key script ended while the program waits for a key";
const std::string kCancelled = "glyfkeep: nothing saved: cancelled\n";

class PickerRun : public LauncherTest
{
  protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        records = {MakeIcon(1), MakeIcon(2), MakeIcon(3)};
        // Four applications: two with icon records, one with a built-in icon, and one whose
        // reference names a fourth record that the file does not have.
        WriteAppmgr(
            AppmgrBytes({{"Alpha", -1}, {"Bravo", -2}, {"Charlie", 5}, {"Delta", -4}}, records));
    }
    std::vector<Icon> records;

    // The launcher's account of a save of this application's icon.
    std::string Saved(const std::string& name) const
    {
        return "saved the icon of " + name + " to " + (drive / "_DAT" / "SAVED.ICN").string() +
               " (200 bytes)";
    }

    // Runs keys that accept with nothing to save: the program ends normally, writes no icon,
    // says why, and its last screen shows the preview box empty.
    void ExpectNothingSavedAndAnEmptyPreview(const char* keys, const std::string& why)
    {
        SCOPED_TRACE(keys);
        RunResult run = RunOnDrive(keys, {"--screenshot", (root / "last.pbm").string()});
        EXPECT_EQ(run.status, 0); // no message box waited for the script's end
        EXPECT_EQ(run.stdErr, "glyfkeep: nothing saved: " + why + "\n");
        EXPECT_FALSE(SavedIcon().has_value());
        std::optional<lxsim::Lcd> screen = Screen("last.pbm");
        ASSERT_TRUE(screen.has_value());
        EXPECT_EQ(InkCount(*screen, kBoxX, kBoxY, kBoxX + 79, kBoxY + 49), 0);
    }
};

struct Ending {
    const char* what;
    const char* keys;
    bool saves;
};

// Every way the dialog ends, after Down has selected the second application (icon record
// 1). A save leaves the message box waiting, so the script ends there (status 3); a
// dialog that ends without saving ends the program (status 0).
const Ending kEndings[] = {
    {"Enter on the list", "Down Enter", true},
    {"F10", "Down F10", true},
    {"Enter on OK", "Down Tab Enter", true},
    {"space on OK", "Down Tab Space", true},
    {"hot key of OK", "Down Alt+O", true},
    {"letters the list cannot find, then Enter", "Down b z Enter", true},
    {"F9", "Down F9", false},
    {"Esc", "Down Esc", false},
    {"Esc with OK focused", "Down Tab Esc", false},
    {"Enter on Cancel", "Down Tab Tab Enter", false},
    {"space on Cancel", "Down Tab Tab Space", false},
    {"hot key of Cancel", "Down Alt+C", false},
};

TEST_F(PickerRun, EveryEndingSavesTheSelectedIconOrNothing)
{
    for (const Ending& ending : kEndings) {
        SCOPED_TRACE(std::string(ending.what) + ": " + ending.keys);
        RemoveSavedIcon();
        RunResult run = RunOnDrive(ending.keys);
        std::optional<std::string> saved = SavedIcon();
        if (ending.saves) {
            EXPECT_EQ(run.status, 3);
            EXPECT_EQ(run.stdErr, kScriptEnded + "; " + Saved("Bravo") + "\n");
            ASSERT_TRUE(saved.has_value());
            EXPECT_EQ(*saved, Bytes(records[1]));
        } else {
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.stdErr, kCancelled);
            EXPECT_FALSE(saved.has_value());
        }
    }
}

TEST_F(PickerRun, ClosingTheMessageBoxEndsTheRunNormally)
{
    RunResult run = RunOnDrive("Enter Enter", {"--screenshot", (root / "box.pbm").string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.stdErr, "glyfkeep: " + Saved("Alpha") + "\n");
    EXPECT_EQ(SavedIcon(), Bytes(records[0]));
    // The last wait for a key was the message box's.
    std::optional<lxsim::Lcd> box = Screen("box.pbm");
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(testsupport::MatchesGolden(*box, "picker_saved_box"));
}

// A script that saves and then ends at a key wait for its screenshot: the line names the
// screenshot and still says what was saved where, for the picker and for the editor.
TEST_F(PickerRun, AScriptEndingForAScreenshotAfterASaveSaysWhatWasSaved)
{
    const std::filesystem::path shot = root / "after.pbm", icon = root / "EDITED.ICN";
    std::ofstream(icon, std::ios::binary) << Bytes(MakeIcon(7));
    struct Case {
        std::vector<std::string> args;
        std::string saved;
    };
    const Case cases[] = {
        {{"--drive-c", drive.string(), "--keys", "Enter"}, Saved("Alpha")},
        {{"edit", "--drive-c", drive.string(), "--keys", "Space F10", icon.string()},
         "saved the icon to " + icon.string() + " (200 bytes)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--screenshot", shot.string()});
        RunResult run = Run(args);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.stdErr, "glyfkeep: the key script ended at a key wait, whose screen is in " +
                                  shot.string() + "; " + c.saved + "\n");
    }
}

TEST_F(PickerRun, FirstWaitAlreadyShowsTheFirstIcon)
{
    RunResult run = RunOnDrive("", {"--screenshot", (root / "first.pbm").string()});
    EXPECT_EQ(run.status, 3);
    // Taking a screenshot is the normal reason for a script to end at a key wait.
    EXPECT_EQ(run.stdErr, "glyfkeep: the key script ended at a key wait, whose screen is in " +
                              (root / "first.pbm").string() + "\n");
    std::optional<lxsim::Lcd> screen = Screen("first.pbm");
    ASSERT_TRUE(screen.has_value());
    EXPECT_TRUE(IconShownAt(*screen, records[0], kIconX, kIconY));
    EXPECT_TRUE(testsupport::MatchesGolden(*screen, "picker_first_wait"));
    EXPECT_FALSE(SavedIcon().has_value());
}

TEST_F(PickerRun, PreviewFollowsEveryMoveAndStaysWhenTheFocusLeaves)
{
    const Icon builtin5 = BuiltinIconBytes(5, 200);
    RunResult run =
        RunOnDrive("Down Down Tab", {"--shots", (root / "shots").string(), "--shot-format", "pbm"});
    EXPECT_EQ(run.status, 3);
    // Waits: at start, after each Down, and after Tab has moved the focus to OK.
    struct Expect {
        const char* shot;
        const Icon* icon;
    };
    const Expect expected[] = {
        {"shots/000.pbm", &records[0]},
        {"shots/001.pbm", &records[1]},
        {"shots/002.pbm", &builtin5},
        {"shots/003.pbm", &builtin5},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.shot);
        std::optional<lxsim::Lcd> screen = Screen(e.shot);
        ASSERT_TRUE(screen.has_value());
        EXPECT_TRUE(IconShownAt(*screen, *e.icon, kIconX, kIconY));
    }

    // OK then saves the icon the preview kept.
    RunResult save = RunOnDrive("Down Down Tab Enter");
    EXPECT_EQ(save.status, 3);
    EXPECT_EQ(SavedIcon(), Bytes(builtin5));
}

TEST_F(PickerRun, ApplicationWithoutIconShowsAnEmptyPreviewAndSavesNothing)
{
    // Delta's reference names icon record 3 of a file with three.
    ExpectNothingSavedAndAnEmptyPreview("End Enter", "Delta has no icon");
}

TEST_F(PickerRun, SecondSaveOverwritesTheFirst)
{
    ASSERT_EQ(RunOnDrive("Down Enter Enter").status, 0);
    ASSERT_EQ(SavedIcon(), Bytes(records[1]));
    ASSERT_EQ(RunOnDrive("Enter Enter").status, 0);
    std::optional<std::string> saved = SavedIcon();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->size(), 200u);
    EXPECT_EQ(*saved, Bytes(records[0]));
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(drive / "_DAT"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 2); // APPMGR.DAT and one icon file, whatever the spelling
}

TEST_F(PickerRun, ActiveTaskManagerGetsItsKeysAndTheirEscapeCancels)
{
    const std::vector<std::string> pbmShots{"--shot-format", "pbm", "--shots"};
    auto shotsIn = [&](const char* folder) {
        std::vector<std::string> args = pbmShots;
        args.push_back((root / folder).string());
        return args;
    };
    auto screenInk = [&](const std::string& shot) {
        std::optional<lxsim::Lcd> screen = Screen(shot);
        return screen ? InkCount(*screen, 0, 0, 639, 199) : -1;
    };

    // Without the task on A400h nothing is stored and no key is read at start: the first
    // wait is the dialog's, and the script's keys save.
    std::vector<std::string> args = shotsIn("none");
    args.insert(args.end(), {"--task", "B000"});
    RunResult without = RunOnDrive("Down Enter", args);
    EXPECT_EQ(without.status, 3);
    EXPECT_EQ(SavedIcon(), Bytes(records[1]));
    EXPECT_GT(screenInk("none/000.pbm"), 0);
    RemoveSavedIcon();

    // With it, the first wait reads A400h back before the dialog is drawn, and the first
    // Escape left in the buffer reaches the dialog before any scripted key and cancels it.
    args = shotsIn("task");
    args.insert(args.end(), {"--task", "A400"});
    RunResult with = RunOnDrive("Down Enter", args);
    EXPECT_EQ(with.status, 0);
    EXPECT_EQ(with.stdErr, kCancelled);
    EXPECT_FALSE(SavedIcon().has_value());
    EXPECT_EQ(screenInk("task/000.pbm"), 0);
    EXPECT_GT(screenInk("task/001.pbm"), 0);
    EXPECT_FALSE(std::filesystem::exists(root / "task" / "002.pbm"));
}

TEST_F(PickerRun, ModelChoosesTheBuiltInIcon)
{
    // Built-in icon 8 is remapped to stored icon 16 on the 100LX only.
    WriteAppmgr(AppmgrBytes({{"Eight", 8}}, {}));
    ASSERT_NE(Bytes(BuiltinIconBytes(8, 100)), Bytes(BuiltinIconBytes(8, 200)));
    for (int model : {100, 200, 95}) {
        SCOPED_TRACE(model);
        RunResult run = RunOnDrive("Enter", {"--model", std::to_string(model)});
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(SavedIcon(), Bytes(BuiltinIconBytes(8, model)));
    }
}

TEST_F(PickerRun, EmptyApplicationListSavesNothing)
{
    WriteAppmgr(AppmgrBytes({}, {MakeIcon(1)}));
    for (const char* keys : {"Enter", "F10", "Tab Enter"})
        ExpectNothingSavedAndAnEmptyPreview(keys, "the list of applications is empty");
}

TEST_F(PickerRun, UnloadableAppmgrIsFatalAndTheLauncherSaysWhy)
{
    enum class Kind { File, Missing, Folder, Fifo };
    struct Case {
        const char* what;
        Kind kind;
        std::string bytes;
        std::string reason; // after the host path
    };
    const std::string valid = AppmgrBytes({{"Alpha", -1}}, {MakeIcon(1)});
    const std::string lengths = " bytes; an APPMGR.DAT is 4374 bytes and 200 more for each icon "
                                "record, at most 22 (4374, 4574, ... 8774 bytes)";
    const Case cases[] = {
        {"missing", Kind::Missing, "", "there is no such file"},
        {"one byte too long", Kind::File, valid + "x", "its length is 4575" + lengths},
        {"cut inside an icon record", Kind::File, valid.substr(0, valid.size() - 1),
         "its length is 4573" + lengths},
        {"empty", Kind::File, "", "its length is 0" + lengths},
        {"a folder", Kind::Folder, "", "it is a folder"},
        {"a FIFO, which must not block the run", Kind::Fifo, "", "it is not a regular file"},
    };
    const std::filesystem::path appmgr = drive / "_DAT" / "APPMGR.DAT";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(appmgr);
        if (c.kind == Kind::File)
            WriteAppmgr(c.bytes);
        else if (c.kind == Kind::Folder)
            std::filesystem::create_directory(appmgr);
        else if (c.kind == Kind::Fifo) {
            ASSERT_EQ(mkfifo(appmgr.c_str(), 0600), 0);
        }
        std::filesystem::path shot = root / "fatal.pbm";
        std::filesystem::remove(shot);
        RunResult run = RunOnDrive("Enter", {"--screenshot", shot.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.stdErr, "Fatal error: Could not load APPMGR.DAT\nglyfkeep: " +
                                  appmgr.string() + ": " + c.reason + "\n");
        // The program never waited for a key: the screenshot shows the screen at the exit.
        EXPECT_TRUE(std::filesystem::exists(shot));
        EXPECT_FALSE(SavedIcon().has_value());
    }
    std::filesystem::remove_all(appmgr);
}

} // namespace
} // namespace e2e
