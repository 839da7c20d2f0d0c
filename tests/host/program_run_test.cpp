// What the launcher does with any program: the program's own status and outcome line (its
// control characters escaped), its own arguments after "--", and every end of a run (the
// entry returns, the fatal exit, the script running out at a key wait) coming back to the
// launcher, which finishes the screenshot and says how the run ended.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/launcher_process.h"

namespace e2e
{
namespace
{

namespace fs = std::filesystem;

class ProgramRun : public LauncherTest
{
  protected:
    // Builds the command line as launcher options, then "--", then the steps the probe program
    // carries out. Because the first "--" ends the launcher's part, steps may hold words that look
    // like options, or another "--". DISPLAY is emptied so that no run can reach a real screen.
    RunResult Probe(std::vector<std::string> launcher, const std::vector<std::string>& steps)
    {
        std::vector<std::string> args{"--drive-c", drive.string(), "--headless"};
        args.insert(args.end(), launcher.begin(), launcher.end());
        args.push_back("--");
        args.insert(args.end(), steps.begin(), steps.end());
        return RunProgram(GLYFKEEP_LAUNCHER_PROBE, args, {{"DISPLAY", ""}});
    }
};

TEST_F(ProgramRun, StatusAndOutcomeAreTheProgramsOwnUnlessTheLauncherEndedTheRun)
{
    struct Case {
        const char* name;
        std::vector<std::string> launcher, steps;
        int status;
        std::string stdErr;
    };
    // What the launcher says when the program asks for a key and none is left. A line the program
    // reported earlier is not lost but follows after a semicolon, as in "; half".
    const std::string script = "the key script ended while the program waits for a key";
    // The launcher ends runs with low statuses of its own, such as 3 when the script runs out.
    // When the program itself ends with 2, 3 or 4 the line therefore says whose status it is; 7
    // and 9 in the table get no such remark.
    const std::string own = "the program's own (not the launcher's)";
    // clang-format off
    const Case cases[] = {
        {"its line, escaped", {}, {"report", "saved\x01 it", "return", "7"}, 7,
         "launcher_probe: saved\\x01 it\n"},
        {"the last line counts", {}, {"report", "one", "report", "two"}, 0,
         "launcher_probe: two\n"},
        {"no line of its own", {}, {"return", "0"}, 0, "launcher_probe: ended with status 0\n"},
        {"quiet", {"--quiet"}, {"report", "x", "return", "0"}, 0, ""},
        {"its arguments", {}, {"args", "x y", "--"}, 0,
         "launcher_probe: launcher_probe|args|x y|--\n"},
        {"the fatal exit", {}, {"fatal", "9"}, 9,
         "Fatal error: probe\nlauncher_probe: ended with status 9\n"},
        {"quiet: the status alone tells", {"--quiet", "--keys", "a"}, {"key", "key"}, 3, ""},
        {"the script ends at a key wait", {"--keys", "a"},
         {"key", "report", "half", "key", "return", "0"}, 3,
         "launcher_probe: " + script + "; half\n"},
        {"the keys last", {"--keys", "a b"}, {"key", "key", "return", "6"}, 6,
         "launcher_probe: ended with status 6\n"},
        {"its own status 3, told from the launcher's", {}, {"return", "3"}, 3,
         "launcher_probe: ended with status 3, " + own + "\n"},
        {"its own status 2 beside its line", {}, {"report", "x", "return", "2"}, 2,
         "launcher_probe: x (status 2: the program's own, not the launcher's)\n"},
        {"its own status 4 through DOS's exit", {}, {"exit", "4"}, 4,
         "launcher_probe: ended with status 4, " + own + "\n"},
        {"a statistics file that could not be written whole", {"--stats", "/dev/full"},
         {"return", "0"}, 2,
         "launcher_probe: cannot write /dev/full\nlauncher_probe: ended with status 0\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // On Linux each write to /dev/full fails for lack of space, so the last case reaches the
        // end of the program normally and still gets status 2, with the complaint ahead of the
        // outcome line.
        RunResult run = Probe(c.launcher, c.steps);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.stdErr, c.stdErr);
    }
}

TEST_F(ProgramRun, AnEndAtAKeyWaitStillWritesTheScreenshotAndTheStatistics)
{
    fs::path shot = root / "shot.pbm", stats = root / "stats.jsonl";
    // No --keys is given, so the very first key step finds nothing to read and the run ends there
    // with status 3. The "return" step is not reached.
    RunResult run =
        Probe({"--screenshot", shot.string(), "--stats", stats.string()}, {"key", "return", "0"});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.stdErr,
              "launcher_probe: the key script ended at a key wait, whose screen is in " +
                  shot.string() + "\n");
    EXPECT_TRUE(Screen("shot.pbm").has_value());
    // The total is the closing line of the statistics, so finding it shows that the file was
    // finished and not just begun.
    std::string lines = testsupport::ReadFileBytes(stats);
    EXPECT_NE(lines.find("\"total\""), std::string::npos) << lines;
}

// The probe prints the number of its first heap request, a colon, and one sign for each request:
// "+" granted, "-" refused. Requests made before the probe's own are counted too, so the number is
// read from a plain run first and not written into the test.
TEST_F(ProgramRun, TheHeapRefusesTheRequestsAskedForAndHoldsItsSize)
{
    RunResult plain = Probe({}, {"allocs", "4"});
    ASSERT_EQ(plain.status, 0) << plain.stdErr;
    std::string line = plain.stdErr.substr(std::string("launcher_probe: ").size());
    // stoul stops at the colon, so "12:++++" gives 12. The option then names request 13, the
    // probe's second, and the signs become "+-++" when it fails once or "+---" when the later ones
    // fail too.
    unsigned long first = std::stoul(line);
    EXPECT_EQ(line, std::to_string(first) + ":++++\n");
    const std::string second = std::to_string(first + 1);
    EXPECT_EQ(Probe({"--fail-alloc-once", second}, {"allocs", "4"}).stdErr,
              "launcher_probe: " + std::to_string(first) + ":+-++\n");
    EXPECT_EQ(Probe({"--fail-alloc", second}, {"allocs", "4"}).stdErr,
              "launcher_probe: " + std::to_string(first) + ":+---\n");

    // The heap holds 640 KiB, or what --heap says, besides what the toolkit took at start.
    for (auto [options, kib] :
         {std::pair<std::vector<std::string>, long>{{}, 640}, {{"--heap", "64"}, 64}}) {
        RunResult fill = Probe(options, {"fill", "1000"});
        long blocks = std::stol(fill.stdErr.substr(std::string("launcher_probe: ").size()));
        // The count of 1000-byte blocks is bracketed from both sides. For 64 KiB, 65536 bytes, it
        // may be at most 65 and must be at least 58; the 8000 bytes of slack cover what the
        // toolkit holds and the heap's own overhead.
        EXPECT_LE(blocks * 1000, kib * 1024) << fill.stdErr;
        EXPECT_GT(blocks * 1000, kib * 1024 - 8000) << fill.stdErr;
    }
    // A runaway program meets the toolkit's out-of-memory end, not the host's.
    RunResult runaway = Probe({}, {"runaway"});
    EXPECT_EQ(runaway.status, 99);
    EXPECT_EQ(runaway.stdErr,
              "Fatal error: VorMemFail: Out of memory !\nlauncher_probe: ended with status 99\n");
}

// The busy step asks for no key, so the end of the script cannot stop it and only the clock can.
TEST_F(ProgramRun, ATimeoutEndsARunThatNeverWaitsForAKeyWithStatus6)
{
    auto start = std::chrono::steady_clock::now();
    RunResult busy = Probe({"--timeout", "0.3"}, {"busy"});
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(busy.status, 6);
    EXPECT_EQ(busy.stdErr,
              "launcher_probe: timed out: the run was ended after 0.3 s (--timeout), status 6\n");
    // The bound is far above 0.3 s so that a loaded machine does not fail the test, yet it still
    // catches a timeout that takes hold much too late.
    EXPECT_LT(seconds, 10);
    // A run that ends in time is the program's as before.
    RunResult quick = Probe({"--timeout", "30"}, {"return", "7"});
    EXPECT_EQ(quick.status, 7);
    EXPECT_EQ(quick.stdErr, "launcher_probe: ended with status 7\n");
}

TEST_F(ProgramRun, AHostFileNamedLikeAPalmtopPathIsWarnedOfOnce)
{
    const std::string warning =
        "launcher_probe: warning: the program opened the host file \"C:\\PHONE.TXT\" with "
        "the C library, in the current folder; a file on the palmtop's drive is opened with "
        "DosOpen (seam/dos_files.h)\n";
    // Three files are opened but one warning is expected, and it comes before the outcome line.
    // The warning does not change the status.
    RunResult run = Probe({}, {"fopen", "plain.txt", "fopen", "C:\\PHONE.TXT", "fopen", "d:x"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.stdErr, warning + "launcher_probe: ended with status 0\n");
    // --quiet takes away the outcome line but not the warning.
    EXPECT_EQ(Probe({"--quiet"}, {"fopen", "C:\\PHONE.TXT"}).stdErr, warning);
    // A letter and colon further along a path, as in /tmp/C:x, are not taken for a drive.
    EXPECT_EQ(Probe({}, {"fopen", "plain.txt", "fopen", "/tmp/C:x"}).stdErr,
              "launcher_probe: ended with status 0\n");
}

TEST_F(ProgramRun, HelpAndVersionNameTheProgram)
{
    RunResult help = RunProgram(GLYFKEEP_LAUNCHER_PROBE, {"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.stdOut.rfind("launcher_probe, a program on the Glyfkeep toolkit", 0), 0u)
        << help.stdOut;
    // The data folder carries the program's own name, so programs on the same launcher do not
    // share a drive.
    EXPECT_NE(help.stdOut.find("$XDG_DATA_HOME/launcher_probe/drive-c"), std::string::npos);
    RunResult version = RunProgram(GLYFKEEP_LAUNCHER_PROBE, {"--version"});
    EXPECT_EQ(version.stdOut,
              std::string("launcher_probe (Glyfkeep launcher ") + GLYFKEEP_VERSION + ")\n");
}

TEST_F(ProgramRun, EachProgramsHelpHasItsOwnUsageLine)
{
    const struct {
        std::string program;
        std::vector<std::string> args;
        std::string usage;
        bool listsFile; // the launcher's FILE (a drive or APPMGR.DAT to open)
    } cases[] = {
        {Binary(), {"--help"}, "Usage: glyfkeep [OPTIONS] [FILE]\n", true},
        {Binary(), {"edit", "--help"}, "Usage: glyfkeep edit [OPTIONS] [FILE]\n", false},
        {GLYFKEEP_LAUNCHER_PROBE,
         {"--help"},
         "Usage: launcher_probe [OPTIONS] [FILE] [-- ARGUMENTS]\n",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.usage);
        RunResult help = RunProgram(c.program, c.args);
        ASSERT_EQ(help.status, 0) << help.stdErr;
        size_t at = help.stdOut.find(c.usage);
        EXPECT_NE(at, std::string::npos) << help.stdOut;
        // The last "Usage:" has to be at the place where the expected line was found. A second
        // usage line further down would move it, and one higher up would be missed by this check
        // alone.
        EXPECT_EQ(help.stdOut.rfind("Usage:"), at) << "one usage line: " << help.stdOut;
        // The leading newline ties the heading to the start of a line. Comparing with listsFile
        // tests both ways: "edit" shows [FILE] in its usage line but must not carry the launcher's
        // description of FILE.
        EXPECT_EQ(help.stdOut.find("\nPositionals:\n  FILE ") != std::string::npos, c.listsFile)
            << help.stdOut;
    }
}

} // namespace
} // namespace e2e
