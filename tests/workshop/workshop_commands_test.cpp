// The workshop's command line as a user meets it: output that cannot be written, --quiet and
// which stream gets what, -h, one wording for a missing or device file, the help's commands,
// several files at once (loose icon files among APPMGR.DAT files), the standard input read
// once however often it is named, convert's statuses, and --builtin, --scale, --mono.
#include <gtest/gtest.h>

#include <fstream>

#include "workshop/icon_files.h"
#include "workshop/workshop.h"
#include "workshop/workshop_table.h"
#include "tests/support/child_process.h"
#include "tests/support/command_fixture.h"

namespace
{

namespace fs = std::filesystem;
using testsupport::ChildResult;
using workshop::BitmapBytes;

using testsupport::kSampleDat;
const std::string& kDice = testsupport::kSampleDice;
const std::string& kStars = testsupport::kSampleStars;

bool InkAt(const BitmapBytes& bitmap, int x, int y)
{
    int rowBytes = (workshop::BitmapWidthOf(bitmap) + 7) / 8;
    return bitmap[8 + (size_t)y * rowBytes + x / 8] & (0x80 >> (x % 8));
}

BitmapBytes Load(const fs::path& file)
{
    std::string error;
    std::optional<BitmapBytes> bitmap = workshop::LoadBitmapFile(file, std::nullopt, error);
    EXPECT_TRUE(bitmap) << error;
    return bitmap.value_or(BitmapBytes{});
}

class WorkshopCommands : public testsupport::CommandTest
{
  protected:
    WorkshopCommands() : CommandTest("glyfkeep-commands") {}
    // Through the shell, for redirections; the program is $G.
    ChildResult Shell(const std::string& command)
    {
        return testsupport::RunProgram(
            "/bin/sh", {"-c", command},
            {{"G", GLYFKEEP_BINARY_DIR "/glyfkeep"}, {"XDG_DATA_HOME", (root / "data").string()}});
    }
    std::string In(const char* name) const { return (root / name).string(); }
};

TEST_F(WorkshopCommands, OutputThatCannotBeWrittenIsAFailure)
{
    const struct {
        std::string command;
        const char* says; // on stderr, when stderr is what was full it cannot say
    } cases[] = {
        {"\"$G\" list " + kSampleDat + " > /dev/full", "cannot write the standard output"},
        {"\"$G\" list --json " + kSampleDat + " > /dev/full", "cannot write the standard output"},
        {"\"$G\" list --help > /dev/full", "cannot write the standard output"},
        {"\"$G\" convert " + kDice + " " + In("x.png") + " 2> /dev/full", nullptr},
        {"\"$G\" export " + kSampleDat + " -o " + In("out") + " 2> /dev/full", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ChildResult run = Shell(c.command);
        EXPECT_EQ(run.status, 1) << run.stdErr;
        if (c.says) {
            EXPECT_NE(run.stdErr.find(c.says), std::string::npos) << run.stdErr;
        }
    }
}

TEST_F(WorkshopCommands, DataGoesToStdoutReportsToStderrAndQuietLeavesOutReports)
{
    ChildResult convert = Run({"convert", kDice, In("a.png")});
    EXPECT_EQ(convert.status, 0);
    EXPECT_EQ(convert.stdOut, "");
    EXPECT_EQ(convert.stdErr, "glyfkeep convert: wrote " + In("a.png") + " (44 x 32, an icon)\n");
    for (std::vector<std::string> args : {
             std::vector<std::string>{"convert", kDice, In("b.png"), "--quiet"},
             {"export", kSampleDat, "-o", In("out"), "--quiet", "--builtin"},
             {"sheet", kSampleDat, "-o", In("s.png"), "--quiet"},
         }) {
        ChildResult quiet = Run(args);
        EXPECT_EQ(quiet.status, 0) << args[0];
        EXPECT_EQ(quiet.stdOut + quiet.stdErr, "") << args[0];
    }
    ChildResult list = Run({"list", kSampleDat, "--quiet"});
    EXPECT_NE(list.stdOut.find("15 applications"), std::string::npos) << list.stdOut;
    EXPECT_EQ(list.stdErr, "");
    // A refusal is no report: it is told with --quiet too.
    ChildResult refused = Run({"convert", In("none.png"), In("c.icn"), "--quiet"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.stdErr.find("none.png: there is no such file"), std::string::npos);

    // The launcher: no line at all, even for a script that ends at a key wait.
    ChildResult picker = Run({"--keys", "Down", "--quiet"});
    EXPECT_EQ(picker.status, 3);
    EXPECT_EQ(picker.stdErr, "");
    for (const char* help : {"-h", "--help"}) {
        ChildResult run = Run({help});
        EXPECT_EQ(run.status, 0) << help << run.stdErr;
        EXPECT_NE(run.stdOut.find("--keys"), std::string::npos) << help;
    }
}

TEST_F(WorkshopCommands, AMissingOrADeviceFileIsWordedAlikeByEveryCommand)
{
    // "gone.*" do not exist; "zero.*" are links to a device.
    for (const char* ending : {".dat", ".icn", ".png", ".manifest"})
        fs::create_symlink("/dev/zero", root / ("zero" + std::string(ending)));
    for (const auto& [name, why] : {std::pair{"gone", "there is no such file"},
                                    std::pair{"zero", "it is not a regular file"}}) {
        std::string stem = name; // clang 14's lambdas cannot capture a structured binding
        auto in = [&](const char* ending) {
            return (root / (stem + std::string(ending))).string();
        };
        for (std::vector<std::string> args : {
                 std::vector<std::string>{"list", in(".dat")},
                 {"list", kSampleDat, in(".icn")},
                 {"export", in(".dat"), "-o", In("out")},
                 {"sheet", in(".icn"), "-o", In("s.png")},
                 {"convert", in(".png"), In("x.icn")},
                 {"pack", in(".manifest"), "-o", In("X.DAT")},
                 {"unpack", in(".dat"), "-o", In("u")},
             }) {
            ChildResult run = Run(args);
            EXPECT_EQ(run.status, 1) << args[0];
            EXPECT_EQ(run.stdErr, "glyfkeep " + args[0] + ": " +
                                      (args[0] == "list" ? args.back() : args[1]) + ": " + why +
                                      "\n");
        }
    }
    EXPECT_FALSE(fs::exists(root / "s.png"));
    EXPECT_FALSE(fs::exists(root / "X.DAT"));
    EXPECT_FALSE(fs::exists(root / "u"));
}

TEST_F(WorkshopCommands, TheHelpListsEveryCommandOfTheWorkshopsTable)
{
    ChildResult help = Run({"--help"});
    ASSERT_EQ(help.status, 0);
    for (const workshop::WorkshopCommand& command : workshop::WorkshopCommands()) {
        SCOPED_TRACE(command.name);
        const std::string line = "\n  glyfkeep " + std::string(command.name) + " " + command.usage;
        EXPECT_NE(help.stdOut.find(line), std::string::npos) << help.stdOut;
        // Its own help, not the workshop's: the table names a command that is there.
        ChildResult own = Run({command.name, "--help"});
        EXPECT_EQ(own.status, 0);
        EXPECT_NE(own.stdOut.find("\nUsage: glyfkeep " + std::string(command.name) + " [OPTIONS]"),
                  std::string::npos)
            << own.stdOut;
    }
}

TEST_F(WorkshopCommands, SeveralFilesAtOnceLooseIconsAmongThem)
{
    fs::copy_file(kSampleDat, root / "B.DAT");
    std::ofstream(root / "junk.icn") << "not a bitmap";
    const std::string junk = In("junk.icn"), other = In("B.DAT");

    ChildResult list = Run({"list", kDice, kSampleDat, junk, kStars, other});
    ASSERT_EQ(list.status, 0) << list.stdErr;
    // The loose files as one table where the first of them stood, in their order.
    size_t loose = list.stdOut.find("loose icon files: 3\n");
    size_t first = list.stdOut.find(kSampleDat + ": 15 applications");
    size_t second = list.stdOut.find(other + ": 15 applications");
    EXPECT_EQ(loose, 0u) << list.stdOut;
    EXPECT_TRUE(loose < first && first < second && second != std::string::npos) << list.stdOut;
    for (std::string line : {" 0  " + kDice, " 1  " + junk, " 2  " + kStars})
        EXPECT_NE(list.stdOut.find(line), std::string::npos) << line;
    EXPECT_NE(list.stdOut.find("none: not a bitmap file (12 bytes"), std::string::npos);
    ChildResult json = Run({"list", "--json", kDice, other});
    EXPECT_EQ(json.stdOut.rfind("[{\"loose_icons\": 1, ", 0), 0u) << json.stdOut;
    EXPECT_NE(json.stdOut.find("]},\n{\"file\": "), std::string::npos) << json.stdOut;
    EXPECT_EQ(json.stdOut.substr(json.stdOut.size() - 4), "]}]\n");

    // Two APPMGR.DAT files share slot names: each gets a folder; loose icons keep their name.
    ChildResult exported =
        Run({"export", kSampleDat, kDice, other, "-o", In("out"), "--format", "icn"});
    EXPECT_EQ(exported.status, 0) << exported.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(root / "out" / "dice.icn"),
              testsupport::ReadFileBytes(kDice));
    for (const char* folder : {"1-APPMGR.DAT", "2-B.DAT"})
        EXPECT_EQ(testsupport::ReadFileBytes(root / "out" / folder / "11-Dice_Roller.icn"),
                  testsupport::ReadFileBytes(kDice))
            << folder;

    // The loose icons on one sheet: each where its cell puts it, at scale 2.
    ChildResult sheet = Run({"sheet", kDice, junk, kStars, "-o", In("loose.png")});
    ASSERT_EQ(sheet.status, 0) << sheet.stdErr;
    BitmapBytes picture = Load(root / "loose.png");
    const int cellWidth = 18 * 8 + 8, top = 8 + 3 * 10;
    EXPECT_EQ(workshop::BitmapHeightOf(picture), top + 64 + 30 + 8);
    for (int i : {0, 2}) {
        BitmapBytes icon = Load(i == 0 ? kDice : kStars);
        int left = 8 + i * cellWidth + (cellWidth - 8 - 88) / 2, wrong = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 88; ++x)
                wrong += InkAt(picture, left + x, top + y) != InkAt(icon, x / 2, y / 2);
        EXPECT_EQ(wrong, 0) << "icon " << i;
    }

    // Convert: any number of inputs into a folder, in one format.
    ASSERT_EQ(Run({"convert", kDice, In("d.pbm")}).status, 0);
    ASSERT_EQ(Run({"convert", kStars, In("s.png")}).status, 0);
    ChildResult many =
        Run({"convert", In("d.pbm"), In("s.png"), "-o", In("icons"), "--format", "icn"});
    EXPECT_EQ(many.status, 0) << many.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(root / "icons" / "d.icn"),
              testsupport::ReadFileBytes(kDice));
    EXPECT_EQ(testsupport::ReadFileBytes(root / "icons" / "s.icn"),
              testsupport::ReadFileBytes(kStars));
}

TEST_F(WorkshopCommands, TheStandardInputIsReadOnceHoweverOftenItIsLookedAt)
{
    // unpack loads the table and then compares the bytes it read; list, export and sheet
    // take "-" twice. Each look at the standard input sees the whole file.
    const struct {
        std::string command;
        const char* says; // on stderr, or on stdout for list
        const char* made; // a file the run leaves
    } cases[] = {
        {"\"$G\" unpack - -o " + In("u"), "wrote", "u/apps.manifest"},
        {"\"$G\" list - -", "15 applications, 4 icon records\n", nullptr},
        {"\"$G\" export - - --format icn -o " + In("e"), "30 files",
         "e/2-stdin/11-Dice_Roller.icn"},
        {"\"$G\" sheet - - -o " + In("s.png"), "(30 icons)", "s.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ChildResult run = Shell(c.command + " < " + kSampleDat);
        EXPECT_EQ(run.status, 0) << run.stdErr;
        const std::string& told = c.made ? run.stdErr : run.stdOut;
        EXPECT_NE(told.find(c.says), std::string::npos) << told;
        if (c.made)
            EXPECT_TRUE(fs::exists(root / c.made));
        else
            EXPECT_NE(told.find(c.says), told.rfind(c.says)) << "the table twice: " << told;
    }
    // What unpack made of the standard input packs back into the same bytes.
    ASSERT_EQ(Run({"pack", In("u/apps.manifest"), "-o", In("U.DAT")}).status, 0);
    EXPECT_EQ(testsupport::ReadFileBytes(root / "U.DAT"), testsupport::ReadFileBytes(kSampleDat));
}

TEST_F(WorkshopCommands, ConvertsStatusesAndTheOptionsThatShapeWhatIsWritten)
{
    const struct {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"convert", kDice}, 2, "IN OUT, or several inputs with -o FOLDER"},
        {{"convert", kDice, kStars, In("x.png")}, 2, "IN OUT, or several inputs with -o FOLDER"},
        {{"convert", kDice, In("x.gif")}, 2, "x.gif: not a .icn, .png or .pbm file"},
        {{"convert", kDice, In("x.png"), "--scale", "17"}, 2, "--scale"},
        {{"convert", kDice, "-o", In("f"), "--format", "gif"}, 2, "gif"},
        {{"convert", In("x.txt"), In("x.png")}, 1, "x.txt: not a .icn, .png or .pbm file"},
    };
    for (const auto& c : cases) {
        ChildResult run = Run(c.args);
        EXPECT_EQ(run.status, c.status) << c.says << run.stdErr;
        EXPECT_NE(run.stdErr.find(c.says), std::string::npos) << run.stdErr;
        EXPECT_FALSE(fs::exists(root / "x.png"));
    }

    // --scale: every icon pixel a block of whole pixels.
    ASSERT_EQ(Run({"convert", kDice, In("big.png"), "--scale", "3"}).status, 0);
    BitmapBytes big = Load(root / "big.png"), dice = Load(kDice);
    ASSERT_EQ(workshop::BitmapWidthOf(big), 132);
    ASSERT_EQ(workshop::BitmapHeightOf(big), 96);
    int wrong = 0;
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 132; ++x)
            wrong += InkAt(big, x, y) != InkAt(dice, x / 3, y / 3);
    EXPECT_EQ(wrong, 0);

    // --builtin: the 21 built-in icons of the model asked for, beside the table's.
    ASSERT_EQ(Run({"export", kSampleDat, "-o", In("out"), "--builtin", "--format", "icn", "--model",
                   "100"})
                  .status,
              0);
    for (int n = 0; n < 21; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "builtin-%02d.icn", n);
        BitmapBytes expected = workshop::BuiltinIconBytes(n, 100);
        EXPECT_EQ(testsupport::ReadFileBytes(root / "out" / name),
                  std::string(expected.begin(), expected.end()))
            << name;
    }

    // --mono: black on white; without it, the LCD's paper and ink.
    ASSERT_EQ(Run({"sheet", kSampleDat, "-o", In("mono.png"), "--mono"}).status, 0);
    ASSERT_EQ(Run({"sheet", kSampleDat, "-o", In("lcd.png")}).status, 0);
    auto palette = [](const fs::path& file) {
        std::string bytes = testsupport::ReadFileBytes(file);
        size_t at = bytes.find("PLTE");
        return at == std::string::npos ? std::string() : bytes.substr(at + 4, 6);
    };
    EXPECT_EQ(palette(root / "mono.png"), std::string("\xFF\xFF\xFF\0\0\0", 6));
    EXPECT_EQ(palette(root / "lcd.png").substr(0, 3), "\xC6\xCC\xB4");
    EXPECT_EQ(Load(root / "mono.png"), Load(root / "lcd.png"));
}

} // namespace
