// glyfkeep's command line as a user meets it around the commands themselves: a mistyped
// command, --version and --help on every command (the help within 80 columns), list --json's
// one shape, counts in words, the hint without a display, convert to the standard output
// and a folder of icon files given in place of the files.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/support/launcher_process.h"
#include "tests/support/child_process.h"
#include "tests/support/command_fixture.h"

namespace
{

namespace fs = std::filesystem;
using testsupport::ChildResult;

const std::string& kProgram = testsupport::kGlyfkeepBinary;
using testsupport::kSampleDat;
const std::string& kDice = testsupport::kSampleDice;
const std::string& kStars = testsupport::kSampleStars;

// Every command, "" the picker.
const char* const kCommands[] = {"",      "edit",    "list", "export",
                                 "sheet", "convert", "pack", "unpack"};

class CommandLine : public testsupport::CommandTest
{
  protected:
    CommandLine() : CommandTest("glyfkeep-command-line") {}
    // Through the shell in the test's folder, for redirections and relative names; the
    // program is $G.
    ChildResult Shell(const std::string& command, testsupport::EnvChanges env = {})
    {
        env["G"] = kProgram;
        env["ROOT"] = root.string();
        env["XDG_DATA_HOME"] = (root / "data").string();
        return testsupport::RunProgram("/bin/sh", {"-c", "cd \"$ROOT\" && " + command}, env);
    }
    std::vector<std::string> Words(const char* command, std::vector<std::string> rest)
    {
        if (*command)
            rest.insert(rest.begin(), command);
        return rest;
    }
};

TEST_F(CommandLine, AMistypedCommandIsNamedUnlessAFileHasThatName)
{
    const struct {
        const char* word;
        const char* meant;
    } cases[] = {
        {"lst", "list"},   {"lsit", "list"},    {"exprot", "export"},
        {"shet", "sheet"}, {"conv", "convert"}, {"eidt", "edit"},
        {"LIST", "list"},  {"unpak", "unpack"}, {"upack", "pack or unpack"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word);
        ChildResult run = Shell("\"$G\" " + std::string(c.word));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.stdOut, "");
        EXPECT_EQ(run.stdErr, "glyfkeep: " + std::string(c.word) +
                                  ": no such command, file or folder; did you mean " + c.meant +
                                  "?\n");
    }
    // Far from every command: the picker's FILE, refused as a missing file (a usage error).
    ChildResult far = Shell("\"$G\" xyzzy");
    EXPECT_EQ(far.status, 2);
    EXPECT_EQ(far.stdErr.find("did you mean"), std::string::npos) << far.stdErr;
    EXPECT_NE(far.stdErr.find("xyzzy: there is no such file or folder"), std::string::npos)
        << far.stdErr;
    // A file of a command-like name is a file: opened (and here refused for its length).
    std::ofstream(root / "lst") << "not an APPMGR.DAT";
    ChildResult file = Shell("\"$G\" lst --keys Esc");
    EXPECT_EQ(file.status, 1) << file.stdErr;
    EXPECT_EQ(file.stdErr.find("did you mean"), std::string::npos) << file.stdErr;
    EXPECT_NE(file.stdErr.find("lst: its length is 17 bytes"), std::string::npos) << file.stdErr;
}

TEST_F(CommandLine, EveryCommandTakesVersionAndHelpWithinEightyColumns)
{
    for (const char* command : kCommands) {
        SCOPED_TRACE(command);
        // export, sheet and the others need -o: --version does not.
        ChildResult version = Run(Words(command, {"--version"}));
        EXPECT_EQ(version.status, 0) << version.stdErr;
        EXPECT_EQ(version.stdOut, "glyfkeep " GLYFKEEP_VERSION "\n");
        ChildResult help = Run(Words(command, {"--help"}));
        ASSERT_EQ(help.status, 0) << help.stdErr;
        std::istringstream lines(help.stdOut);
        int wide = 0;
        for (std::string line; std::getline(lines, line);) {
            size_t characters = 0;
            for (unsigned char c : line)
                characters += (c & 0xC0) != 0x80;
            if (characters > 80) {
                ++wide;
                ADD_FAILURE() << characters << " characters: " << line;
            }
        }
        EXPECT_EQ(wide, 0);
        EXPECT_NE(help.stdOut.find("--version"), std::string::npos);
    }
    // A program of one's own on the launcher, with the launcher's own texts.
    ChildResult probe = testsupport::RunProgram(GLYFKEEP_LAUNCHER_PROBE, {"--help"});
    ASSERT_EQ(probe.status, 0);
    std::istringstream lines(probe.stdOut);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
}

TEST_F(CommandLine, ListJsonIsAnArrayOfDocumentsHoweverManyFilesAreGiven)
{
    const struct {
        std::vector<std::string> files;
        int documents; // APPMGR.DAT files, and one for the loose icon files
    } cases[] = {
        {{}, 1}, // the drive's
        {{kSampleDat}, 1}, {{kDice}, 1}, {{kDice, kStars}, 1}, {{kSampleDat, kDice, kSampleDat}, 3},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{"list", "--json"};
        args.insert(args.end(), c.files.begin(), c.files.end());
        SCOPED_TRACE(testing::PrintToString(args));
        ChildResult run = Run(args);
        ASSERT_EQ(run.status, 0) << run.stdErr;
        EXPECT_EQ(run.stdOut.rfind("[{\"", 0), 0u) << run.stdOut;
        ASSERT_GE(run.stdOut.size(), 3u);
        EXPECT_EQ(run.stdOut.substr(run.stdOut.size() - 3), "}]\n");
        int documents = 0;
        for (const char* start : {"{\"file\": ", "{\"loose_icons\": "})
            for (size_t at = run.stdOut.find(start); at != std::string::npos;
                 at = run.stdOut.find(start, at + 1))
                ++documents;
        EXPECT_EQ(documents, c.documents) << run.stdOut;
    }
}

TEST_F(CommandLine, OneOfAThingIsCountedInTheSingular)
{
    const fs::path dat = root / "ONE.DAT";
    std::ofstream(dat, std::ios::binary) << e2e::AppmgrBytes({{"&Only", 0}}, {e2e::MakeIcon(1)});
    const struct {
        std::vector<std::string> args;
        const char* says;
        bool onStdout;
    } cases[] = {
        {{"list", dat.string()}, ": 1 application, 1 icon record\n", true},
        {{"export", dat.string(), "-o", (root / "out").string()},
         "\nglyfkeep export: 1 file in ",
         false},
        {{"sheet", dat.string(), "-o", (root / "s.png").string()}, " (1 icon)\n", false},
        {{"unpack", dat.string(), "-o", (root / "u").string()},
         " (1 application, 1 icon file)\n",
         false},
        {{"pack", (root / "u" / "apps.manifest").string(), "-o", (root / "P.DAT").string()},
         " (1 application, 1 icon record, 4574 bytes)\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        ChildResult run = Run(c.args);
        ASSERT_EQ(run.status, 0) << run.stdErr;
        const std::string& told = c.onStdout ? run.stdOut : run.stdErr;
        EXPECT_NE(told.find(c.says), std::string::npos) << told;
    }
}

TEST_F(CommandLine, TheHintWithoutADisplayRunsTheProgramThatWasAskedFor)
{
    const testsupport::EnvChanges noDisplay{{"DISPLAY", std::nullopt},
                                            {"WAYLAND_DISPLAY", std::nullopt}};
    const struct {
        const char* command;
        const char* hint; // what the example starts with
        int status;       // of the example as printed
    } cases[] = {
        {"", "glyfkeep --keys ", 0},          // the picker saves the icon
        {"edit", "glyfkeep edit --keys ", 3}, // the editor saves nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ChildResult run = Run(Words(c.command, {}), noDisplay);
        EXPECT_EQ(run.status, 2);
        const std::string lead = "glyfkeep: no display for the window; run headless instead, e.g. ";
        ASSERT_EQ(run.stdErr.rfind(lead, 0), 0u) << run.stdErr;
        std::string example = run.stdErr.substr(lead.size());
        ASSERT_FALSE(example.empty());
        example.pop_back(); // the new line
        EXPECT_EQ(example.rfind(c.hint, 0), 0u) << example;
        // The example as a user pastes it.
        ChildResult pasted =
            Shell("\"$G\"" + example.substr(std::string("glyfkeep").size()), noDisplay);
        EXPECT_EQ(pasted.status, c.status) << example << "\n" << pasted.stdErr;
        EXPECT_TRUE(fs::exists(root / "shot.png")) << example;
        fs::remove(root / "shot.png");
    }
}

// A display named but not there (no X server on it, no compositor named): one line that says
// the window could not open, and nothing from a driver that was never asked for.
TEST_F(CommandLine, ADisplayThatRefusesIsOneLine)
{
    // The D-Bus library under SDL keeps blocks of a failed start until the process ends, which
    // a sanitizer build would report as leaks of ours (as the window tests say).
    const testsupport::EnvChanges refusing{{"DISPLAY", ":9731"},
                                           {"WAYLAND_DISPLAY", std::nullopt},
                                           {"XDG_RUNTIME_DIR", std::nullopt},
                                           {"ASAN_OPTIONS", "detect_leaks=0"}};
    ChildResult run = Run({"--drive-c", root.string()}, refusing);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.stdErr, "glyfkeep: cannot open the window: x11 not available\n");
}

TEST_F(CommandLine, ConvertWritesTheStandardOutputInTheFormatAskedFor)
{
    const std::string dice = testsupport::ReadFileBytes(kDice);
    const struct {
        std::string command;
        std::string starts; // the bytes written
        bool whole;         // starts is all of them
    } cases[] = {
        {"\"$G\" convert " + kDice + " - --format icn", dice, true},
        {"\"$G\" convert - - --format icn < " + kDice, dice, true},
        {"\"$G\" convert " + kDice + " - --format pbm", "P4\n44 32\n", false},
        {"\"$G\" convert " + kDice + " -", "\x89PNG\r\n\x1A\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ChildResult run = Shell(c.command);
        EXPECT_EQ(run.status, 0) << run.stdErr;
        if (c.whole)
            EXPECT_EQ(run.stdOut, c.starts);
        else
            EXPECT_EQ(run.stdOut.substr(0, c.starts.size()), c.starts);
        EXPECT_EQ(run.stdErr, "glyfkeep convert: wrote the standard output (44 x 32, an icon)\n");
        EXPECT_FALSE(fs::exists(root / "-")) << "no file named -";
    }
    // What went to the standard output reads back as the icon.
    ChildResult back = Shell("\"$G\" convert " + kDice + " - --quiet | \"$G\" convert - - " +
                             "--format icn --quiet");
    EXPECT_EQ(back.status, 0) << back.stdErr;
    EXPECT_EQ(back.stdOut, dice);
    ChildResult full = Shell("\"$G\" convert " + kDice + " - > /dev/full");
    EXPECT_EQ(full.status, 1);
}

TEST_F(CommandLine, AFolderStandsForItsIconFilesInNameOrder)
{
    const fs::path folder = root / "icons";
    fs::create_directories(folder / "sub.icn");
    fs::copy_file(kDice, folder / "b.icn");
    fs::copy_file(kStars, folder / "C.ICN");
    ASSERT_EQ(Run({"convert", kDice, (folder / "a.pbm").string()}).status, 0);
    std::ofstream(folder / "notes.txt") << "not an icon";
    fs::copy_file(kDice, folder / ".hidden.icn");

    ChildResult list = Run({"list", folder.string()});
    ASSERT_EQ(list.status, 0) << list.stdErr;
    const std::string in = folder.string() + "/";
    size_t first = list.stdOut.find(" 0  " + in + "C.ICN");
    size_t second = list.stdOut.find(" 1  " + in + "a.pbm");
    size_t third = list.stdOut.find(" 2  " + in + "b.icn");
    EXPECT_EQ(list.stdOut.rfind("loose icon files: 3\n", 0), 0u) << list.stdOut;
    EXPECT_TRUE(first < second && second < third && third != std::string::npos) << list.stdOut;

    // Beside an APPMGR.DAT, in its place among the files; on a sheet, as the files would be.
    ChildResult mixed = Run({"list", kSampleDat, folder.string()});
    EXPECT_NE(mixed.stdOut.find("\nloose icon files: 3\n"), std::string::npos) << mixed.stdOut;
    ChildResult sheet = Run({"sheet", folder.string(), "-o", (root / "f.png").string()});
    EXPECT_EQ(sheet.status, 0) << sheet.stdErr;
    ASSERT_EQ(Run({"sheet", in + "C.ICN", in + "a.pbm", in + "b.icn", "-o",
                   (root / "files.png").string()})
                  .status,
              0);
    EXPECT_EQ(testsupport::ReadFileBytes(root / "f.png"),
              testsupport::ReadFileBytes(root / "files.png"));

    // A folder with no icon file is refused, and nothing written.
    fs::create_directories(root / "empty");
    ChildResult empty = Run({"sheet", (root / "empty").string(), "-o", (root / "e.png").string()});
    EXPECT_EQ(empty.status, 1);
    EXPECT_EQ(empty.stdErr, "glyfkeep sheet: " + (root / "empty").string() +
                                ": the folder holds no .icn, .png or .pbm file\n");
    EXPECT_FALSE(fs::exists(root / "e.png"));
}

} // namespace
