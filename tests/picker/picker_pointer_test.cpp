// The picker and the editor with the pointer: the picker driven by pointer words alone
// (what is saved, and screens the same as the keys'), and every program run with a mouse
// and without one (--no-mouse) showing the same screens for the same keys.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "tests/support/launcher_process.h"
#include "tests/support/golden.h"

namespace e2e
{
namespace
{

// The picker's inner area starts at (177, 23); the list's rows at 11 pixels each from
// screen row 41 (Alpha 41..51, Bravo 52..62, ...), OK and Cancel at (370, 122) and
// (370, 152), 90 x 25; the message box's OK around (320, 133).
constexpr const char* kAlpha = "250,46";
// Row 1 of the list covers screen rows 52 to 62, so y = 57 is its middle and leaves five pixels on
// either side. If the list's origin or row height changes, these points must move with it, or a
// click lands on another application.
constexpr const char* kBravo = "250,57";
// Near the middle of the button: 370 + 45 = 415 and 122 + 13 = 135.
constexpr const char* kOk = "415,135";
constexpr const char* kCancel = "415,165";
constexpr const char* kBoxOk = "320,133";

// Builds one pointer word of a key script: Word("Click", kBravo) gives "Click@250,57". Callers
// join words with a space themselves.
std::string Word(const char* word, const char* place)
{
    return std::string(word) + "@" + place;
}

// Gives each test a drive with two applications that both have icon records, so a saved icon tells
// which line was selected.
class PickerPointer : public LauncherTest
{
  protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        // Must be filled before WriteAppmgr, which takes the records from here. Reference -1 names
        // records[0] and -2 names records[1], so Bravo's icon is records[1].
        records = {MakeIcon(1), MakeIcon(2)};
        WriteAppmgr(AppmgrBytes({{"Alpha", -1}, {"Bravo", -2}}, records));
    }
    // The launcher's account of a save, without its "glyfkeep: " prefix and newline, which callers
    // add. Bravo is fixed in the text, so it fits only scripts that save the second line.
    std::string Saved() const
    {
        return "saved the icon of Bravo to " + (drive / "_DAT" / "SAVED.ICN").string() +
               " (200 bytes)";
    }
    // The files of a --shots folder, in order, as bytes.
    std::vector<std::string> Shots(const std::string& folder) const
    {
        std::vector<std::string> shots;
        // Numbering starts at 000 and the first missing file ends the list. A folder without shots
        // therefore gives an empty vector, and two such folders would compare equal, so callers
        // also check a minimum size.
        for (int i = 0;; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%03d.pbm", i);
            std::ifstream in(root / folder / name, std::ios::binary);
            if (!in)
                return shots;
            shots.push_back(std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }
    std::vector<Icon> records;
};

TEST_F(PickerPointer, ThePointerAloneSavesTheIconClickedOrNothing)
{
    struct Case {
        const char* what;
        std::string script;
        // True means the script ends while the message box waits, which gives status 3. False
        // means the dialog was cancelled and the program ended with status 0.
        bool saves;
    } cases[] = {
        {"a double click on the line", Word("DoubleClick", kBravo), true},
        {"a click on the line, then on OK", Word("Click", kBravo) + " " + Word("Click", kOk), true},
        {"a drag down the list, then OK",
         Word("Press", kAlpha) + " " + Word("Move", kBravo) + " " + Word("Release", kBravo) + " " +
             Word("Click", kOk),
         true},
        {"a click on the line, then on Cancel",
         Word("Click", kBravo) + " " + Word("Click", kCancel), false},
        {"OK pressed and left before the release, then Esc",
         Word("Click", kBravo) + " " + Word("Press", kOk) + " Move@300,135 Release@300,135 Esc",
         false},
        {"a right click on OK, then Esc",
         Word("Click", kBravo) + " " + Word("RightClick", kOk) + " Esc", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.script);
        // The saving cases come first, so without this their icon would still be there when a
        // cancelling case checks that no file exists.
        RemoveSavedIcon();
        RunResult run = RunOnDrive(c.script);
        if (c.saves) {
            EXPECT_EQ(run.status, 3); // the message box waits
            EXPECT_EQ(run.stdErr, "glyfkeep: the key script ended while the program waits for a "
                                  "key; " +
                                      Saved() + "\n");
            EXPECT_EQ(SavedIcon(), Bytes(records[1]));
        } else {
            EXPECT_EQ(run.status, 0);
            // In the two cases where OK must not act, the final Esc produces this line. Had OK
            // been taken, the icon would have been saved and this text would not match.
            EXPECT_EQ(run.stdErr, "glyfkeep: nothing saved: cancelled\n");
            EXPECT_FALSE(SavedIcon().has_value());
        }
    }
    // The message box's button closes it, and the run ends as after Enter.
    RunResult run = RunOnDrive(Word("DoubleClick", kBravo) + " " + Word("Click", kBoxOk));
    // The second click answers the box that the saving cases left waiting, so the status is 0
    // instead of 3.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.stdErr, "glyfkeep: " + Saved() + "\n");
}

TEST_F(PickerPointer, AClickShowsWhatTheKeysShow)
{
    // Each pointer script stands beside the keys expected to leave the same picture. In the second
    // pair the button is pressed and not released, so OK held down must look like OK focused by
    // Tab, and nothing is saved.
    const std::pair<std::string, const char*> pairs[] = {
        {Word("Click", kBravo), "Down"},
        {Word("Click", kBravo) + " " + Word("Press", kOk), "Down Tab"},
        {Word("Click", kBravo) + " " + Word("Click", kCancel) + " Esc", "Down Tab Tab Esc"},
    };
    for (const auto& [script, keys] : pairs) {
        SCOPED_TRACE(script);
        // The two runs write different files, so the second cannot replace the picture it is
        // compared with.
        RunOnDrive(script, {"--screenshot", (root / "pointer.pbm").string()});
        RunOnDrive(keys, {"--screenshot", (root / "keys.pbm").string()});
        std::optional<lxsim::Lcd> pointer = Screen("pointer.pbm"), byKeys = Screen("keys.pbm");
        ASSERT_TRUE(pointer && byKeys);
        EXPECT_EQ(pointer->bits, byKeys->bits);
    }
    // The pairs only show that pointer and keys agree, and would still pass if both drew the same
    // wrong screen. The stored picture pins down what that screen is.
    RunOnDrive(Word("Click", kBravo), {"--screenshot", (root / "bravo.pbm").string()});
    std::optional<lxsim::Lcd> screen = Screen("bravo.pbm");
    ASSERT_TRUE(screen.has_value());
    EXPECT_TRUE(testsupport::MatchesGolden(*screen, "picker_pointer_bravo"));
}

TEST_F(PickerPointer, WithoutAMouseEveryWaitShowsTheSameScreen)
{
    // The scripts end differently: "Down Enter" stops at the message box, while "Down Alt+C"
    // cancels. Status and stderr are therefore compared between the two runs and not with
    // constants.
    const char* scripts[] = {"Down Enter", "Down Tab Space", "Down Alt+C", "b z Esc",
                             "Down F10 Enter"};
    for (const char* keys : scripts) {
        SCOPED_TRACE(keys);
        // Shots reads on until a number is missing, so a longer earlier script would leave
        // higher-numbered files that would be taken for shots of this one.
        std::filesystem::remove_all(root / "mouse");
        std::filesystem::remove_all(root / "none");
        std::filesystem::create_directories(root / "mouse");
        std::filesystem::create_directories(root / "none");
        RunResult with =
            RunOnDrive(keys, {"--shots", (root / "mouse").string(), "--shot-format", "pbm"});
        RunResult without = RunOnDrive(
            keys, {"--no-mouse", "--shots", (root / "none").string(), "--shot-format", "pbm"});
        EXPECT_EQ(with.status, without.status);
        EXPECT_EQ(with.stdErr, without.stdErr);
        std::vector<std::string> shots = Shots("mouse");
        // Keeps the comparison below from passing on two empty lists.
        EXPECT_GE(shots.size(), 2u);
        EXPECT_EQ(shots, Shots("none"));
    }
}

TEST_F(PickerPointer, TheEditorShowsTheSameScreensWithoutAMouse)
{
    const char* keys = "Right Down Space F2 Right Right F2 F1 Esc F10 Esc";
    for (const char* folder : {"mouse", "none"}) {
        std::filesystem::create_directories(root / folder);
        std::vector<std::string> args{"edit",
                                      "--drive-c",
                                      drive.string(),
                                      "--keys",
                                      keys,
                                      "--shots",
                                      (root / folder).string(),
                                      "--shot-format",
                                      "pbm",
                                      (root / "ICON.ICN").string()};
        // The option goes in at index 1, after the word "edit", which has to stay first.
        if (std::string(folder) == "none")
            args.insert(args.begin() + 1, "--no-mouse");
        RunResult run = Run(args);
        EXPECT_EQ(run.status, 0) << run.stdErr;
        // Moves the result away so that the second run cannot open the icon the first one drew,
        // and keeps both for the comparison at the end. This rename throws if the editor wrote no
        // file, which fails the test.
        std::filesystem::rename(root / "ICON.ICN", root / (std::string(folder) + ".icn"));
    }
    EXPECT_GE(Shots("mouse").size(), 5u);
    EXPECT_EQ(Shots("mouse"), Shots("none"));
    // The same keys must also draw the same icon, which the screens alone would not prove for the
    // file.
    std::ifstream a(root / "mouse.icn", std::ios::binary), b(root / "none.icn", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
              std::string(std::istreambuf_iterator<char>(b), {}));
}

} // namespace
} // namespace e2e

namespace e2e
{
namespace
{

// The script spells out a drag as press, move and release, so that each event can be found as a
// line of its own, in script order, between the startup and total lines.
TEST_F(PickerPointer, StatisticsGiveEachPointerEventALineOfItsOwn)
{
    std::string stats = (root / "stats.json").string();
    RunOnDrive(Word("Press", kAlpha) + " " + Word("Move", kBravo) + " " + Word("Release", kBravo) +
                   " Down",
               {"--stats", stats});
    std::ifstream in(stats);
    std::vector<std::string> labels;
    // Each line's label: what stands before its first field.
    for (std::string line; std::getline(in, line);)
        labels.push_back(line.substr(0, line.find("\"calls\"")));
    // The "5000" entry is the Down key: scan code 50h with a zero character byte. The pointer
    // entries repeat the script's words with their coordinates. A line without a "calls" field
    // would be kept whole and fail the match.
    const std::vector<std::string> expected = {"{\"startup\": {",
                                               "{\"pointer\": \"Press@250,46\", ",
                                               "{\"pointer\": \"Move@250,57\", ",
                                               "{\"pointer\": \"Release@250,57\", ",
                                               "{\"key\": \"5000\", ",
                                               "{\"total\": {"};
    EXPECT_EQ(labels, expected);
}

} // namespace
} // namespace e2e
