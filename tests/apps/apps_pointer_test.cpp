// The list editor by the pointer: each click, double click and drag saves the bytes its keys
// save (the list, the function-key bar, the message boxes, the application's dialog), the icon
// drawn on the pixel grid by presses and drags, its golden screen, and the same screens by
// keys with a mouse and without one.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "appdata/apptable.h"
#include "common/image_io.h"
#include "tests/apps/apps_runs.h"
#include "tests/support/child_process.h"
#include "tests/support/golden.h"

namespace
{

namespace fs = std::filesystem;
using appstest::AppmgrModel;
using appstest::Bytes;
using reliability::ReadBytes;
using reliability::WriteBytes;

const char kGlyfkeep[] = GLYFKEEP_BINARY_DIR "/glyfkeep";

// Where things are on the screen. The list's rows are 8 pixels high from row 27; the
// function-key bar's labels; the remove question's buttons; the application's dialog's fields
// (the name's first character at column 70, 8 pixels each) and buttons; the drawing grid's
// cells, 5 pixels each way, cell (0, 0) centred at (97, 22).
std::string Row(int line)
{
    return "100," + std::to_string(31 + 8 * line);
}
const char* const kBar[] = {"60,195",  "118,195", "178,195", "240,195", "302,195",
                            "362,195", "420,195", "480,195", "545,195", "605,195"};
const char kRemoveButton[] = "290,125";
const char kKeepButton[] = "360,125";
const char kSaveButton[] = "180,125";
const char kNameField[] = "200,33";
const char kArgumentsField[] = "200,73";
const char kOkButton[] = "247,167";
const char kCancelButton[] = "387,167";
std::string Cell(int x, int y)
{
    return std::to_string(97 + 5 * x) + "," + std::to_string(22 + 5 * y);
}
std::string At(const char* word, const std::string& place)
{
    return std::string(word) + "@" + place;
}
std::string Bar(int key)
{
    return At("Click", kBar[key - 1]);
}

// Three applications: a built-in icon, a record, and a program with its path.
Bytes Start()
{
    AppmgrModel file{reliability::AppmgrBytes({{"&Memo", 2}, {"&Dice", -1}, {"&Tide", 5}},
                                              {reliability::IconBytes(1)})};
    file.SetProgram(1, "C:\\GAMES\\DICE.EXE");
    return file.bytes;
}

struct Outcome {
    int status;
    std::string stdErr;
    std::optional<Bytes> saved;
};

// The program on a fresh copy of Start() in its own folder, with the script and more options.
Outcome RunApps(const std::string& script, std::vector<std::string> options = {})
{
    fs::path dir = testsupport::MakeTempDir("apps-pointer");
    WriteBytes(dir / "APPMGR.DAT", Start());
    std::vector<std::string> args{"apps", (dir / "APPMGR.DAT").string(), "--keys", script};
    for (std::string& option : options) {
        size_t at = option.find("{dir}");
        if (at != std::string::npos)
            option.replace(at, 5, dir.string());
        args.push_back(option);
    }
    auto result =
        testsupport::RunProgram(kGlyfkeep, args, {{"XDG_DATA_HOME", (dir / "data").string()}});
    Outcome run{result.status, result.stdErr, ReadBytes(dir / "APPMGR.DAT")};
    fs::remove_all(dir);
    return run;
}

TEST(AppsPointer, EachClickSavesWhatItsKeysSave)
{
    const struct {
        const char* what;
        std::string pointer;
        const char* keys;
        bool changes;
    } cases[] = {
        {"a line clicked, Edit on the bar, renamed, OK clicked, Save on the bar",
         At("Click", Row(1)) + " " + Bar(3) + " \"Dice &Roller\" " + At("Click", kOkButton) + " " +
             Bar(10) + " Esc",
         "Down F3 \"Dice &Roller\" F10 F10 Esc", true},
        {"a double click edits as Enter does",
         At("DoubleClick", Row(2)) + " \"&Tides\" " + At("Click", kOkButton) + " F10 Esc",
         "Down Down Enter \"&Tides\" F10 F10 Esc", true},
        {"Remove on the bar and the box's Remove clicked",
         At("Click", Row(1)) + " " + Bar(4) + " " + At("Click", kRemoveButton) + " F10 Esc",
         "Down Del Enter F10 Esc", true},
        {"the box's Keep clicked", Bar(4) + " " + At("Click", kKeepButton) + " F10 Esc",
         "F4 Esc F10 Esc", false},
        {"Add on the bar", Bar(2) + " \"&New\" " + At("Click", kOkButton) + " F10 Esc",
         "F2 \"&New\" F10 F10 Esc", true},
        {"the arguments field clicked",
         Bar(3) + " " + At("Click", kArgumentsField) + " \"-x 3\" " + Bar(10) + " F10 Esc",
         "F3 Tab Tab \"-x 3\" F10 F10 Esc", true},
        {"the caret put after the name's second character",
         Bar(3) + " Click@86,33 \"x\" " + At("Click", kOkButton) + " F10 Esc",
         "F3 End Left Left Left \"x\" F10 F10 Esc", true},
        {"Cancel clicked leaves the application as it was",
         Bar(3) + " \"Zzz\" " + At("Click", kCancelButton) + " F10 Esc", "F3 \"Zzz\" Esc F10 Esc",
         false},
        {"Cancel on the bar", Bar(3) + " \"Zzz\" " + Bar(9) + " F10 Esc", "F3 \"Zzz\" Esc F10 Esc",
         false},
        {"OK pressed and left before the release does nothing",
         Bar(3) + " \"Zzz\" " + At("Press", kOkButton) +
             " Move@100,100 Release@100,100 Esc F10 Esc",
         "F3 \"Zzz\" Esc F10 Esc", false},
        {"a right click on OK does nothing",
         Bar(3) + " \"Zzz\" " + At("RightClick", kOkButton) + " Esc F10 Esc",
         "F3 \"Zzz\" Esc F10 Esc", false},
        {"Cancel on the bar under the drawing leaves it as it was",
         Bar(3) + " " + Bar(6) + " " + At("Click", Cell(0, 0)) + " " + Bar(9) + " " + Bar(10) +
             " F10 Esc",
         "F3 F6 Space Esc F10 F10 Esc", false},
        {"the leave question's Save clicked", "Down Ctrl+Down Esc " + At("Click", kSaveButton),
         "Down Ctrl+Down Esc Enter", true},
    };
    const Bytes start = Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ": " + c.pointer);
        Outcome byPointer = RunApps(c.pointer);
        Outcome byKeys = RunApps(c.keys);
        EXPECT_EQ(byPointer.status, 0) << byPointer.stdErr;
        EXPECT_EQ(byKeys.status, 0) << byKeys.stdErr;
        ASSERT_TRUE(byPointer.saved && byKeys.saved);
        EXPECT_TRUE(*byPointer.saved == *byKeys.saved);
        EXPECT_EQ(*byPointer.saved != start, c.changes);
    }
}

// The screen after a click is the screen after its keys: the preview and the counts follow the
// line clicked, and the bar's labels and the dialog's fields open what their keys open.
TEST(AppsPointer, AClickShowsWhatItsKeysShow)
{
    const std::pair<std::string, const char*> pairs[] = {
        {At("Click", Row(1)), "Down"},
        {At("Press", Row(0)) + " " + At("Move", Row(2)) + " " + At("Release", Row(2)), "End"},
        {At("DoubleClick", Row(1)), "Down Enter"},
        {At("Click", Row(2)) + " " + Bar(4), "End Del"},
        {Bar(1), "F1"},
        {Bar(3) + " " + At("Click", kArgumentsField), "F3 Tab Tab"},
        {Bar(3) + " " + Bar(6), "F3 F6"},
    };
    fs::path dir = testsupport::MakeTempDir("apps-screens");
    for (const auto& [pointer, keys] : pairs) {
        SCOPED_TRACE(pointer);
        Outcome byPointer = RunApps(pointer, {"--screenshot", (dir / "pointer.pbm").string()});
        Outcome byKeys = RunApps(keys, {"--screenshot", (dir / "keys.pbm").string()});
        EXPECT_EQ(byPointer.status, 3);
        std::optional<lxsim::Lcd> a = common::ReadPbm(dir / "pointer.pbm"),
                                  b = common::ReadPbm(dir / "keys.pbm");
        ASSERT_TRUE(a && b);
        EXPECT_EQ(a->bits, b->bits);
    }
    fs::remove_all(dir);
}

// A press on a paper cell draws ink along the drag (the cells between two far reports too), a
// press on ink draws paper, the right button paper; a drag past the grid's edge stops there.
TEST(AppsPointer, PressesAndDragsDrawTheIcon)
{
    const std::string drawing = Bar(3) + " " + Bar(6) + " " + At("Press", Cell(0, 0)) + " " +
                                At("Move", Cell(4, 2)) + " " + At("Release", Cell(4, 2)) + " " +
                                At("RightClick", Cell(0, 0)) + " " + At("Press", Cell(20, 10)) +
                                " " + At("Move", Cell(20, 12)) + " " + At("Release", Cell(20, 12)) +
                                " " + At("Press", Cell(42, 30)) + " " + "Move@330,172 " +
                                "Release@330,172";
    fs::path shot = testsupport::MakeTempDir("apps-draw") / "draw.pbm";
    Outcome shown = RunApps(drawing, {"--screenshot", shot.string()});
    EXPECT_EQ(shown.status, 3) << shown.stdErr;
    std::optional<lxsim::Lcd> screen = common::ReadPbm(shot);
    ASSERT_TRUE(screen.has_value());
    EXPECT_TRUE(testsupport::MatchesGolden(*screen, "apps_draw_pointer"));
    fs::remove_all(shot.parent_path());

    Outcome kept = RunApps(drawing + " " + Bar(10) + " " + At("Click", kOkButton) + " F10 Esc");
    EXPECT_EQ(kept.status, 0) << kept.stdErr;
    Bytes drawn((const char*)vor::BuiltinIcon(2, 200), 200);
    auto set = [&drawn](int x, int y, bool ink) {
        char& byte = drawn[8 + 6 * y + x / 8];
        byte = (char)(ink ? byte | 0x80 >> x % 8 : byte & ~(0x80 >> x % 8));
    };
    auto pixel = [&drawn](int x, int y) {
        return (drawn[8 + 6 * y + x / 8] >> (7 - x % 8) & 1) != 0;
    };
    ASSERT_FALSE(pixel(0, 0));
    for (auto [x, y] : {std::pair{1, 0}, {2, 1}, {3, 1}, {4, 2}})
        set(x, y, true);
    const bool ink = !pixel(20, 10);
    for (int y = 10; y <= 12; ++y)
        set(20, y, ink);
    const bool corner = !pixel(42, 30);
    for (auto [x, y] : {std::pair{42, 30}, {43, 30}})
        set(x, y, corner);
    AppmgrModel expected{Start()};
    expected.SetIcon(0, -2);
    expected.bytes += drawn;
    ASSERT_TRUE(kept.saved);
    EXPECT_TRUE(*kept.saved == expected.bytes);
}

// Without a mouse (--no-mouse) the program shows at every wait what it shows with one, for the
// same keys.
TEST(AppsPointer, WithoutAMouseEveryWaitShowsTheSameScreen)
{
    const char* keys = "Down F3 Tab \"C:\\X.EXE\" F6 Space Right F10 F10 Del Esc F1 Esc F10 Esc";
    auto shots = [](const fs::path& folder) {
        std::vector<std::string> files;
        for (int i = 0;; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, "%03d.pbm", i);
            std::ifstream in(folder / name, std::ios::binary);
            if (!in)
                return files;
            files.push_back(std::string(std::istreambuf_iterator<char>(in), {}));
        }
    };
    fs::path dir = testsupport::MakeTempDir("apps-no-mouse");
    fs::create_directories(dir / "mouse");
    fs::create_directories(dir / "none");
    Outcome with = RunApps(keys, {"--shots", (dir / "mouse").string(), "--shot-format", "pbm"});
    Outcome without =
        RunApps(keys, {"--no-mouse", "--shots", (dir / "none").string(), "--shot-format", "pbm"});
    EXPECT_EQ(with.status, 0) << with.stdErr;
    EXPECT_EQ(without.status, 0) << without.stdErr;
    EXPECT_TRUE(with.saved && without.saved && *with.saved == *without.saved);
    EXPECT_GE(shots(dir / "mouse").size(), 10u);
    EXPECT_EQ(shots(dir / "mouse"), shots(dir / "none"));
    fs::remove_all(dir);
}

} // namespace
