// The launcher's own behaviour: usage errors stop before anything runs, the window needs a
// display, the sample drive is copied to the user's data folder and used from there, and
// the options are parsed into the machine configuration they name, and the command line of
// the run a dropped file starts.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "host/options.h"
#include "tests/support/launcher_process.h"

namespace e2e
{
namespace
{

namespace fs = std::filesystem;

// The first newline has to be the last character, so "a\nb\n" fails: find gives 1 while size() - 1
// is 3. Text without a final newline fails as well. The empty test comes first because back() on
// an empty string is undefined.
bool IsOneLine(const std::string& text)
{
    return !text.empty() && text.back() == '\n' && text.find('\n') == text.size() - 1;
}

class Launcher : public LauncherTest
{
  protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        // The name Alpha comes back in the outcome line that
        // WithoutGraphicsServiceTheDisplayProgramDecides compares whole, so a change here has to
        // be made there too.
        WriteAppmgr(AppmgrBytes({{"Alpha", -1}}, {MakeIcon(1)}));
    }
};

// Each bad command line is run as a real process with a screenshot requested as well. A launcher
// that got past its argument check would leave the picture or the data folder behind, and the last
// two checks look for those.
TEST_F(Launcher, UsageErrorIsOneLineWithStatus2BeforeAnythingRuns)
{
    struct Case {
        std::vector<std::string> args;
        const char* named; // what the line must name
    };
    const Case cases[] = {
        {{"--keys", "Down Bogus Enter"}, "\"Bogus\""},
        {{"--keys", "Enter \"open"}, "\"open"},
        {{"--model", "300", "--keys", "Enter"}, "300"},
        {{"--frobnicate"}, "--frobnicate"},
        {{"SAVED.ICN"}, "SAVED.ICN"},
        {{"--keys-file", "/nonexistent/keys.txt"}, "/nonexistent/keys.txt"},
        {{"--drive-c", "/nonexistent/drive", "--keys", "Enter"}, "/nonexistent/drive"},
        {{"--window", "--headless"}, "--headless"},
    };
    fs::path shot = root / "shot.png";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " ... " + c.named);
        // The case's words go after the screenshot option, so a case that ends in an unfinished or
        // unknown option cannot swallow it as a value.
        std::vector<std::string> args{"--screenshot", shot.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        RunResult run = Run(args);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(IsOneLine(run.stdErr)) << run.stdErr;
        EXPECT_NE(run.stdErr.find(c.named), std::string::npos) << run.stdErr;
        // rfind with position 0 can match only at the very start, so this is a prefix test: it
        // gives 0 when the line begins with the program's name and npos otherwise.
        EXPECT_EQ(run.stdErr.rfind("glyfkeep: ", 0), 0u) << run.stdErr;
        // Nothing ran: no screenshot, no copy of the sample drive.
        EXPECT_FALSE(fs::exists(shot));
        // This relies on the fixture not creating dataHome itself; a SetUp that made the folder
        // would fail the first case already.
        EXPECT_FALSE(fs::exists(dataHome));
    }
}

// With neither --keys nor --headless the launcher goes for its window. The drive is valid, so the
// missing display is what gives status 2, and the message has to offer --keys as the other way to
// run.
TEST_F(Launcher, WindowWithoutDisplaySaysHowToRunHeadless)
{
    RunResult run = Run({"--drive-c", drive.string()});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(IsOneLine(run.stdErr)) << run.stdErr;
    EXPECT_NE(run.stdErr.find("--keys"), std::string::npos) << run.stdErr;
    EXPECT_FALSE(SavedIcon().has_value());
}

TEST_F(Launcher, HelpAndVersion)
{
    RunResult help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    // Help that was asked for goes to standard output with status 0, unlike a usage error, which
    // goes to standard error with status 2. An option that is renamed has to be renamed in this
    // list too.
    for (const char* option :
         {"--drive-c", "--model", "--keys", "--keys-file", "--shots", "--shot-format",
          "--screenshot", "--no-gfx-service", "--env", "--task", "--clipboard", "--window",
          "--headless", "--scale", "--version", "--help"})
        EXPECT_NE(help.stdOut.find(option), std::string::npos) << option;
    RunResult version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.stdOut, std::string("glyfkeep ") + GLYFKEEP_VERSION + "\n");
}

TEST_F(Launcher, DefaultDriveIsACopyOfTheSampleInTheDataFolder)
{
    const fs::path sample = fs::path(GLYFKEEP_SOURCE_DIR) / "sample" / "drive-c";
    const fs::path copy = dataHome / "glyfkeep" / "drive-c";
    // The read helper below gives an empty string for a file it cannot open. Without this check a
    // missing sample and a missing copy would compare equal.
    ASSERT_TRUE(fs::exists(sample / "_DAT" / "APPMGR.DAT"));
    auto read = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };

    // No --drive-c is passed, which is what sends the launcher to its default drive. The first
    // Enter saves the icon and the second one confirms the message box, so the script is used up
    // exactly when the run ends.
    RunResult run = Run({"--keys", "Enter Enter", "--shots", (root / "shots").string()});
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_EQ(read(copy / "_DAT" / "APPMGR.DAT"), read(sample / "_DAT" / "APPMGR.DAT"));
    drive = copy; // SavedIcon looks in the copy now
    std::optional<std::string> saved = SavedIcon();
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->size(), 200u);
    for (const auto& entry : fs::directory_iterator(sample / "_DAT"))
        EXPECT_EQ(entry.path().filename(), "APPMGR.DAT") << "the run wrote into the sample";
    // The shots are PNG unless asked otherwise: the picker, then the message box.
    EXPECT_EQ(read(root / "shots" / "000.png").substr(1, 3), "PNG");
    // Shots are numbered from 000, so the message box, the second screen, is 001.
    EXPECT_TRUE(fs::exists(root / "shots" / "001.png"));

    // A second run keeps the copy as it is, saved icon included.
    std::ofstream(copy / "_DAT" / "MARK") << "kept";
    // The temporary stream that wrote MARK is closed at the end of its statement, so the file is
    // complete before this run starts. Replacing the copy instead of reusing it would lose MARK.
    EXPECT_EQ(Run({"--keys", "Esc"}).status, 0);
    EXPECT_TRUE(fs::exists(copy / "_DAT" / "MARK"));
}

// A first run that finds half-made copies of the sample drive (first runs that were killed,
// or are copying now) removes only those whose run is gone: a live run's copy is its own.
TEST_F(Launcher, AFirstRunRemovesOnlyTheHalfMadeCopiesOfRunsThatAreGone)
{
    const fs::path data = dataHome / "glyfkeep";
    // A child that exits at once supplies a process id that did belong to a process and no longer
    // does. It leaves with _exit so that it runs none of the exit handlers and flushes none of the
    // buffered output inherited from the test.
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_GT(gone, 0);
    // Until it is waited for, an ended child stays in the process table as a zombie and its id
    // still counts as existing. Reaping it here is what makes the id one of a run that is gone.
    waitpid(gone, nullptr, 0);
    // The test's own id stands for the live run, since this process exists for as long as the
    // launcher it starts.
    const fs::path live = data / ("drive-c.partial-" + std::to_string(getpid()));
    const fs::path dead = data / ("drive-c.partial-" + std::to_string(gone));
    const fs::path other = data / "drive-c.partial-12x"; // not a run's name
    // The three folders have the same content, so only the suffix of the name can decide which one
    // is removed: a living id, a dead id, or text that is not wholly a number.
    for (const fs::path& partial : {live, dead, other}) {
        fs::create_directories(partial / "_DAT");
        std::ofstream(partial / "_DAT" / "HALF") << "copying";
    }
    RunResult run = Run({"--keys", "Esc"});
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_TRUE(fs::exists(data / "drive-c" / "_DAT" / "APPMGR.DAT"));
    EXPECT_TRUE(fs::exists(live / "_DAT" / "HALF")) << "a live run's copy was removed";
    EXPECT_TRUE(fs::exists(other / "_DAT" / "HALF"));
    EXPECT_FALSE(fs::exists(dead)) << "a gone run's copy was left";
}

// A file of the user's where the copy of the sample drive would go is named and kept: the
// copy never takes its place.
TEST_F(Launcher, AFileWhereTheDriveWouldGoIsKept)
{
    // Only the parent folder is created. The plain file then takes the exact path where the
    // launcher wants its drive folder.
    const fs::path mine = dataHome / "glyfkeep" / "drive-c";
    fs::create_directories(mine.parent_path());
    std::ofstream(mine) << "mine";
    RunResult run = Run({"--keys", "Esc"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.stdErr.find("cannot copy the sample drive to " + mine.string()),
              std::string::npos)
        << run.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(mine), "mine");
    // The refused copy has to clean up after itself: a partial folder left beside the user's file
    // would show up here as a second entry.
    for (const auto& entry : fs::directory_iterator(mine.parent_path()))
        EXPECT_EQ(entry.path().filename(), "drive-c") << "left behind";
}

// Runs in the test's own process, in two steps: ParseOptions turns words into LaunchOptions, then
// MachineConfigFor turns those and a drive path into the machine's configuration. Both results are
// checked, so a value lost in either step shows.
TEST(LauncherOptions, MachineConfigurationFromOptions)
{
    // clang-format off
    host::ParseResult parsed = host::ParseOptions({
        "--model", "100", "--no-gfx-service",
        "--env", "CGAGRAPH=C:\\BIN\\CGA.EXE", "--env", "EMPTY=",
        "--task", "A400", "--task", "0xb000",
        "--clipboard", "line one",
        "--keys=Down", "--keys", "Enter \"ab\"",
        "--shot-format", "pbm", "--scale", "3",
        "--heap", "64", "--fail-alloc-once", "5", "--timeout", "0.5"});
    // clang-format on
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const host::LaunchOptions& o = parsed.options;
    // Repeated --keys options add up in order, in both the "=" form and the two-word form. Down
    // gives 5000, Enter gives 1C0D, and the quoted "ab" is typed as two keys, 1E61 and 3062.
    EXPECT_EQ(o.keys, (std::vector<uint16_t>{0x5000, 0x1C0D, 0x1E61, 0x3062}));
    EXPECT_TRUE(o.hasScript);
    EXPECT_EQ(o.shotFormat, host::ShotFormat::Pbm);
    EXPECT_EQ(o.scale, 3);

    lxsim::MachineConfig config = host::MachineConfigFor(o, "/drive");
    EXPECT_EQ(config.model, 100);
    EXPECT_FALSE(config.graphicsService);
    EXPECT_EQ(config.driveC, "/drive");
    EXPECT_EQ(config.environment.at("CGAGRAPH"), "C:\\BIN\\CGA.EXE");
    EXPECT_EQ(config.environment.at("EMPTY"), "");
    ASSERT_EQ(config.tasks.size(), 2u);
    // Hot keys are hexadecimal with or without the 0x prefix, in either letter case, and keep the
    // order of the command line.
    EXPECT_EQ(config.tasks[0].hotKey, 0xA400);
    EXPECT_EQ(config.tasks[1].hotKey, 0xB000);
    EXPECT_EQ(config.tasks[0].state, 1); // active
    EXPECT_EQ(config.clipboardText, "line one");
    // --heap counts in KiB and the configuration in bytes, so 64 becomes 65536.
    EXPECT_EQ(config.heapLimit, 64u * 1024);
    EXPECT_EQ(config.heapFailAt, 5);
    // Both failure options set heapFailAt; heapFailAfter tells them apart. It is false for
    // --fail-alloc-once, where one request is refused, and true for --fail-alloc, where the later
    // ones are refused too.
    EXPECT_FALSE(config.heapFailAfter);
    EXPECT_EQ(o.timeoutSeconds, 0.5);
    lxsim::MachineConfig from =
        host::MachineConfigFor(host::ParseOptions({"--fail-alloc", "7"}).options, "/d");
    EXPECT_EQ(from.heapFailAt, 7);
    EXPECT_TRUE(from.heapFailAfter);

    // With no options at all the defaults apply; a heapFailAt of -1 means that no request is
    // refused, as request numbers given on the command line start at 1.
    host::ParseResult none = host::ParseOptions({});
    ASSERT_TRUE(none.ok);
    EXPECT_FALSE(none.options.hasScript);
    EXPECT_EQ(host::MachineConfigFor(none.options, "/d").model, 200);
    EXPECT_EQ(host::MachineConfigFor(none.options, "/d").heapLimit, 640u * 1024);
    EXPECT_EQ(host::MachineConfigFor(none.options, "/d").heapFailAt, -1);
    EXPECT_FALSE(none.options.timeoutSeconds);
    EXPECT_TRUE(host::ParseOptions({"--keys", ""}).options.hasScript);
}

TEST(LauncherOptions, TheProgramsArgumentsFollowTheFirstDoubleDashThatIsNoValueOrAreItsWords)
{
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> programArgs;
        int model;
        std::optional<std::string> clipboard;
        bool words = false; // the words before "--" are the program's too
    };
    // In the first case the model stays 95, because the second --model comes after the separator
    // and belongs to the program. In the second case the first "--" is the value of --clipboard,
    // so the next one separates. With words set, "a" before the separator and "b" after it are
    // joined in that order.
    const Case cases[] = {
        {{"--model", "95", "--", "--model", "100", "x"}, {"--model", "100", "x"}, 95, {}},
        {{"--clipboard", "--", "--", "a"}, {"a"}, 200, "--"},
        {{"--"}, {}, 200, {}},
        {{"--quiet"}, {}, 200, {}},
        {{"--model", "95", "--clipboard", "w", "a", "--", "b"}, {"a", "b"}, 95, "w", true},
        {{"--", "a"}, {"a"}, 200, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.size());
        host::ParseResult parsed = host::ParseOptions(c.args, c.words);
        ASSERT_TRUE(parsed.ok) << parsed.error;
        EXPECT_EQ(parsed.options.programArgs, c.programArgs);
        EXPECT_EQ(parsed.options.model, c.model);
        EXPECT_EQ(parsed.options.clipboardText, c.clipboard);
    }
    // Without the second argument, loose words are not accepted, so the same kind of word that
    // passes in the table is an error here.
    EXPECT_FALSE(host::ParseOptions({"--quiet", "a"}).ok) << "a word of a program that takes none";
}

TEST(LauncherOptions, BadValuesAreRefusedNamingThem)
{
    // Several entries sit just outside a range: 1048577 is 1024 * 1024 + 1. The two failure
    // options are each valid alone but refused together. "nan" needs its own refusal, since every
    // ordered comparison with it is false and a plain "not above zero" test would behave unlike
    // the other bad values.
    const std::vector<std::vector<std::string>> bad = {
        {"--model", "95x"},
        {"--task", "A40000"},
        {"--task", "0"},
        {"--task", "XYZ"},
        {"--env", "=1"},
        {"--env", "NOEQUALS"},
        {"--scale", "0"},
        {"--scale", "9"},
        {"--shot-format", "gif"},
        {"--screenshot"},
        {"--fail-alloc", "0"},
        {"--fail-alloc", "-1"},
        {"--fail-alloc-once", "2x"},
        {"--fail-alloc", "3", "--fail-alloc-once", "4"},
        {"--heap", "0"},
        {"--heap", "1048577"},
        {"--timeout", "0"},
        {"--timeout", "-1"},
        {"--timeout", "1s"},
        {"--timeout", "nan"},
    };
    for (const auto& args : bad) {
        SCOPED_TRACE(args[0]);
        host::ParseResult parsed = host::ParseOptions(args);
        EXPECT_FALSE(parsed.ok);
        // Only the option's name is required in the message; for the pair of failure options that
        // is the first one given.
        EXPECT_NE(parsed.error.find(args[0]), std::string::npos) << parsed.error;
    }
}

TEST(OpenFileArguments, TheDroppedFileRunKeepsTheMachineAndDropsTheFirstRunsOutputs)
{
    host::ParseResult first =
        host::ParseOptions({"--model", "100", "--env", "A=b=c", "--task", "a400", "--scale", "3",
                            "--clipboard", "clip", "--no-gfx-service", "--keys", "Down",
                            "--screenshot", "x.png", "--quiet", "--drive-c", "."});
    ASSERT_TRUE(first.ok) << first.error;
    fs::path dropped = fs::temp_directory_path();
    // The options make a round trip: ArgumentsForFile writes them out as words and ParseOptions
    // reads them back. A setting that is not written out, or is written in a form the parser
    // refuses, fails here.
    host::ParseResult again =
        host::ParseOptions(host::ArgumentsForFile(first.options, dropped), false, false);
    ASSERT_TRUE(again.ok) << again.error;
    const host::LaunchOptions& o = again.options;
    EXPECT_EQ(o.openFile, dropped);
    // The dropped path takes the place of the first run's drive, so --drive-c must not be carried
    // over beside it.
    EXPECT_FALSE(o.driveC);
    EXPECT_EQ(o.model, 100);
    EXPECT_FALSE(o.graphicsService);
    ASSERT_EQ(o.environment.size(), 1u);
    // The variable is split at its first "=", so A=b=c has the name A and the value b=c, and it
    // has to survive being written out and split again.
    EXPECT_EQ(o.environment[0].second, "b=c");
    EXPECT_EQ(o.taskHotKeys, std::vector<uint16_t>{0xA400});
    EXPECT_EQ(o.clipboardText, "clip");
    EXPECT_EQ(o.scale, 3);
    EXPECT_TRUE(o.quiet);
    EXPECT_EQ(o.frontEnd, host::FrontEnd::Window);
    EXPECT_FALSE(o.hasScript);
    EXPECT_FALSE(o.screenshot);
}

TEST_F(Launcher, WithoutGraphicsServiceTheDisplayProgramDecides)
{
    // A display program that succeeds with "x" and ends with status 7 without it: the
    // launcher passes the program's exit status on unchanged.
    const fs::path display = root / "display.sh";
    std::ofstream(display) << "#!/bin/sh\n[ \"$1\" = x ] && exit 0\nexit 7\n";
    // The launcher can start the script only if it has execute permission, which a newly written
    // file lacks.
    fs::permissions(display, fs::perms::owner_all);
    struct Case {
        std::vector<std::string> env;
        int status;
        std::string stdErr;
        bool saves;
    };
    // The first two cases stop before the picker saves: no display program is named, or the named
    // one reports failure. In the third the icon is saved and the status is still 7, so a nonzero
    // status alone does not mean that nothing was written.
    const Case cases[] = {
        {{}, 1, "Fatal error: VorInit failed\n", false},
        {{"--env", "CGAGRAPH=/bin/false"}, 1, "Fatal error: VorInit failed\n", false},
        {{"--env", "CGAGRAPH=" + display.string()},
         7,
         "glyfkeep: saved the icon of Alpha to " + (drive / "_DAT" / "SAVED.ICN").string() +
             " (200 bytes)\n",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.empty() ? "no CGAGRAPH" : c.env[1]);
        // The cases share one drive, so an icon left by one of them would be taken for the work of
        // the next.
        RemoveSavedIcon();
        std::vector<std::string> extra{"--no-gfx-service"};
        extra.insert(extra.end(), c.env.begin(), c.env.end());
        RunResult run = RunOnDrive("Enter Enter", extra);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.stdErr, c.stdErr);
        EXPECT_EQ(SavedIcon().has_value(), c.saves);
    }
}

} // namespace
} // namespace e2e
