// glyfkeep edit end to end: the launcher's FILE made a drive and refused when it is no icon,
// the editor's run on it headless, the outcome line and the status of each way a run ends,
// a screenshot and statistics through the launcher's options, and a save killed at each of
// its system calls.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "tests/support/launcher_process.h"
#include "tests/support/drive_files.h"

namespace e2e
{
namespace
{

namespace fs = std::filesystem;

// Drives the launcher's edit command with scripted keys in place of a keyboard, and judges each
// run by its exit status, its messages and the bytes left on disk. Each test makes the folder that
// Icons() only names, puts a file there when it needs one, and calls Edit, which hands the
// arguments to the fixture's Run. The statuses expected are 0 for a normal end, 1 for a refused
// FILE, 3 for keys that ran out and 5 for a failed save.
class EditorRun : public LauncherTest
{
  protected:
    // A headless editor run on the test's drive C:, FILE as given (relative to the folder).
    RunResult Edit(const std::string& keys, std::vector<std::string> tail,
                   std::vector<std::string> options = {})
    {
        // The tail goes last, after the options; an empty tail is a run with no FILE.
        std::vector<std::string> args{"edit", "--drive-c", drive.string(), "--keys", keys};
        args.insert(args.end(), options.begin(), options.end());
        args.insert(args.end(), tail.begin(), tail.end());
        return Run(args);
    }
    fs::path Icons() const { return root / "icons"; }
};

TEST_F(EditorRun, SavesIntoFileAndSaysWhere)
{
    fs::create_directory(Icons());
    fs::path file = Icons() / "dice.icn";
    std::string start = reliability::IconBytes(2);
    reliability::WriteBytes(file, start);
    // Space flips the pixel under the cursor, F10 saves and Esc leaves. The size is a header of 8
    // bytes and 32 rows of 6: 8 + 32 * 6 = 200.
    RunResult result = Edit("Space F10 Esc", {file.string()});
    EXPECT_EQ(result.status, 0) << result.stdErr;
    EXPECT_EQ(result.stdErr, "glyfkeep: saved the icon to " + file.string() + " (200 bytes)\n");
    std::string saved = testsupport::ReadFileBytes(file);
    ASSERT_EQ(saved.size(), 200u);
    EXPECT_NE(saved, start);
    // The save keeps the existing name's lower case and leaves no second file beside it.
    EXPECT_EQ(reliability::Names(Icons()), (std::set<std::string>{"dice.icn"}));

    result = Edit("Esc", {file.string()});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdErr, "glyfkeep: nothing saved: the icon was not changed\n");
    // Alt+L after Esc gives up the changed pixel, so the file still holds the first run's bytes;
    // --quiet drops the outcome line.
    result = Edit("Space Esc Alt+L", {file.string()}, {"--quiet"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.stdErr, "");
    EXPECT_EQ(testsupport::ReadFileBytes(file), saved);
}

TEST_F(EditorRun, ANewFileAndNoFile)
{
    fs::create_directory(Icons());
    RunResult result = Edit("Space F10 Esc", {(Icons() / "new.icn").string()});
    EXPECT_EQ(result.status, 0) << result.stdErr;
    EXPECT_EQ(result.stdErr,
              "glyfkeep: saved the icon to " + (Icons() / "NEW.ICN").string() + " (200 bytes)\n")
        << "made as DOS names a new file";
    EXPECT_EQ(testsupport::ReadFileBytes(Icons() / "NEW.ICN").size(), 200u);

    // Without FILE the editor picks the name itself, on the test's drive.
    result = Edit("Space F10 Esc", {});
    EXPECT_EQ(result.status, 0) << result.stdErr;
    fs::path made = drive / "_DAT" / "ICON01.ICN";
    EXPECT_EQ(result.stdErr, "glyfkeep: saved the icon to " + made.string() + " (200 bytes)\n");
    EXPECT_EQ(testsupport::ReadFileBytes(made).size(), 200u);
}

TEST_F(EditorRun, AFileThatIsNoIconIsRefusedWithStatusOne)
{
    fs::create_directory(Icons());
    fs::path file = Icons() / "notes.txt";
    reliability::WriteBytes(file, "not an icon at all\n");
    RunResult result = Edit("Space F10 Esc", {file.string()});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.stdErr, "glyfkeep: " + file.string() +
                                 ": not an icon file: it is 19 bytes, and an icon file is 200\n");
    EXPECT_EQ(result.stdOut, "");
    EXPECT_EQ(testsupport::ReadFileBytes(file), "not an icon at all\n");
    EXPECT_EQ(reliability::Names(Icons()), (std::set<std::string>{"notes.txt"}));
}

TEST_F(EditorRun, AFailedSaveEndsWithStatusFiveAndItsReason)
{
    fs::create_directory(Icons());
    fs::path file = Icons() / "LOCKED.ICN";
    std::string start = reliability::IconBytes(3);
    reliability::WriteBytes(file, start);
    fs::permissions(file, fs::perms::owner_read);
    // After the failed F10, Enter comes before the Esc and Alt+L that leave without saving; the
    // status still tells of the failed save.
    RunResult result = Edit("Space F10 Enter Esc Alt+L", {file.string()});
    EXPECT_EQ(result.status, 5);
    EXPECT_EQ(result.stdErr,
              "glyfkeep: the save failed: " + file.string() + ": the file is read-only\n");
    EXPECT_EQ(testsupport::ReadFileBytes(file), start);
    EXPECT_EQ(reliability::Names(Icons()), (std::set<std::string>{"LOCKED.ICN"}));
}

TEST_F(EditorRun, ScreenshotAndStatisticsThroughTheLauncher)
{
    fs::create_directory(Icons());
    fs::path file = Icons() / "dice.icn";
    reliability::WriteBytes(file, reliability::IconBytes(4));
    fs::path shot = root / "editor.pbm", stats = root / "stats.jsonl";
    // There is no F10 or Esc here: the keys run out while the editor waits for another, so the run
    // ends with status 3.
    RunResult result = Edit("Right Space F3 F7", {file.string()},
                            {"--screenshot", shot.string(), "--stats", stats.string()});
    EXPECT_EQ(result.status, 3) << result.stdErr;
    EXPECT_NE(result.stdErr.find("whose screen is in " + shot.string() + "; nothing was saved"),
              std::string::npos)
        << result.stdErr;
    EXPECT_TRUE(fs::exists(shot));
    std::string lines = testsupport::ReadFileBytes(stats);
    // A code is the scan code, then the character: Space is 39 and 20, while Right, F3 and F7 have
    // no character and end in 00.
    for (const char* key :
         {"\"key\": \"4D00\"", "\"key\": \"3920\"", "\"key\": \"3D00\"", "\"key\": \"4100\""})
        EXPECT_NE(lines.find(key), std::string::npos) << key;
}

} // namespace
} // namespace e2e
