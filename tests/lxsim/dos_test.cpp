// The DOS table of the emulated palmtop: files by DOS path, the machine's environment,
// and programs started without a shell.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>

#include "seam/dos.h"
#include "platform/gfx.h"
#include "seam/int5f.h"
#include "tests/support/palmtop.h"

namespace fs = std::filesystem;

namespace
{

// Started by the run tests as the program to run, this very binary records the arguments
// it was given (argument zero included, read back from the kernel) in the file that the
// environment names, and exits with the chosen status before any test starts.
const bool startedAsRecorder = [] {
    const char* out = std::getenv("LXSIM_TEST_ARGS_FILE");
    if (!out)
        return false;
    std::ifstream cmdline("/proc/self/cmdline", std::ios::binary);
    std::vector<std::string> args;
    for (std::string arg; std::getline(cmdline, arg, '\0');)
        args.push_back(arg);
    std::ofstream record(out, std::ios::binary);
    record << args.size() - 1 << "\n";
    for (const std::string& arg : args)
        record << arg << "\n";
    record.close();
    const char* status = std::getenv("LXSIM_TEST_EXIT_STATUS");
    _exit(status ? std::atoi(status) : 0);
}();

class DosTest : public testsupport::PalmtopTest
{
  protected:
    void TearDown() override
    {
        unsetenv("LXSIM_TEST_ARGS_FILE");
        unsetenv("LXSIM_TEST_EXIT_STATUS");
        PalmtopTest::TearDown();
    }
    // A copy of this binary on drive C: that records its arguments and exits with status.
    fs::path MakeRecorder(const std::string& relative, int status)
    {
        fs::path path = driveDir / relative;
        fs::create_directories(path.parent_path());
        fs::copy_file(fs::read_symlink("/proc/self/exe"), path);
        setenv("LXSIM_TEST_ARGS_FILE", (driveDir / "args.txt").c_str(), 1);
        SetStatus(status);
        return path;
    }
    void SetStatus(int status)
    {
        setenv("LXSIM_TEST_EXIT_STATUS", std::to_string(status).c_str(), 1);
    }
    std::string Args() { return ReadFile("args.txt"); }
};

TEST_F(DosTest, FilesOpenReadWriteSeekAndClose)
{
    vor::DosFile* out = vor::DosOpen("c:\\_dat\\saved.icn", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(vor::DosWrite("ABCDEF", 1, 6, out), 6u);
    EXPECT_EQ(vor::DosFlush(out), 0);
    EXPECT_EQ(vor::DosClose(out), 0);
    EXPECT_EQ(ReadFile("_DAT/SAVED.ICN"), "ABCDEF");

    vor::DosFile* in = vor::DosOpen("C:\\_DAT\\SAVED.ICN", "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(vor::DosSeek(in, 0, vor::DOS_SEEK_END), 0);
    EXPECT_EQ(vor::DosTell(in), 6);
    EXPECT_EQ(vor::DosSeek(in, 2, vor::DOS_SEEK_SET), 0);
    char bytes[8] = {};
    EXPECT_EQ(vor::DosRead(bytes, 1, 8, in), 4u);
    EXPECT_STREQ(bytes, "CDEF");
    EXPECT_EQ(vor::DosSeek(in, 0, 7), -1) << "unknown origin";
    EXPECT_EQ(vor::DosClose(in), 0);

    EXPECT_EQ(vor::DosOpen("C:\\_DAT\\MISSING", "rb"), nullptr);
    EXPECT_EQ(vor::DosOpen("D:\\X", "wb"), nullptr);
    EXPECT_EQ(vor::DosOpen("C:\\..\\X", "wb"), nullptr);
    EXPECT_FALSE(fs::exists(driveDir.parent_path() / "X"));
}

// A file opened for writing starts empty, whatever it held: a shorter icon written over a
// longer file leaves none of the old bytes after it.
TEST_F(DosTest, AFileOpenedForWritingIsCutToZeroFirst)
{
    std::ofstream(driveDir / "_DAT" / "OLD.ICN", std::ios::binary) << "a longer old content";
    vor::DosFile* out = vor::DosOpen("C:\\_DAT\\OLD.ICN", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(vor::DosWrite("new", 1, 3, out), 3u);
    EXPECT_EQ(vor::DosClose(out), 0);
    EXPECT_EQ(ReadFile("_DAT/OLD.ICN"), "new");
    // Opened and closed with nothing written: empty.
    out = vor::DosOpen("C:\\_DAT\\OLD.ICN", "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(vor::DosClose(out), 0);
    EXPECT_EQ(ReadFile("_DAT/OLD.ICN"), "");
}

TEST_F(DosTest, RenameReplacesAndRemoveDeletes)
{
    WriteFile("_DAT/NEW.TMP", "new");
    WriteFile("_DAT/Saved.Icn", "old");
    EXPECT_EQ(vor::DosRename("c:\\_dat\\new.tmp", "C:\\_DAT\\SAVED.ICN"), 0);
    EXPECT_EQ(ReadFile("_DAT/Saved.Icn"), "new");
    EXPECT_FALSE(fs::exists(driveDir / "_DAT/NEW.TMP"));
    EXPECT_EQ(vor::DosRename("C:\\_DAT\\NONE", "C:\\_DAT\\OTHER"), -1);
    EXPECT_EQ(vor::DosRename("C:\\_DAT\\SAVED.ICN", "C:\\..\\ESCAPED"), -1);
    EXPECT_EQ(vor::DosRemove("c:/_DAT/saved.ICN"), 0);
    EXPECT_FALSE(fs::exists(driveDir / "_DAT/Saved.Icn"));
    EXPECT_EQ(vor::DosRemove("c:/_DAT/saved.ICN"), -1);
}

TEST_F(DosTest, EnvironmentComesFromTheConfigurationOnly)
{
    ASSERT_NE(getenv("PATH"), nullptr);
    EXPECT_EQ(vor::DosGetEnv("PATH"), nullptr) << "the host's environment stays out";
    lxsim::MachineConfig config;
    config.environment["CGAGRAPH"] = "C:\\BIN\\CGA.EXE";
    Boot(config);
    EXPECT_STREQ(vor::DosGetEnv("CGAGRAPH"), "C:\\BIN\\CGA.EXE");
    machine->config.environment.erase("CGAGRAPH");
    EXPECT_EQ(vor::DosGetEnv("CGAGRAPH"), nullptr) << "looked up afresh each time";
}

TEST_F(DosTest, ProgramsRunWithoutAShellAndAnswerTheirStatus)
{
    fs::path program = MakeRecorder("BIN/rec", 7);
    const char* tricky = "two words; $HOME `id` 'q' \"dq\" *";
    EXPECT_EQ(vor::DosRun(program.c_str(), tricky), 7);
    EXPECT_EQ(Args(), "1\n" + program.string() + "\n" + tricky + "\n");

    // A DOS path maps through the drive; argument zero is the path as the caller gave it.
    EXPECT_EQ(vor::DosRun("c:\\bin\\REC", nullptr), 7);
    EXPECT_EQ(Args(), "0\nc:\\bin\\REC\n");

    EXPECT_EQ(vor::DosRun("C:\\BIN\\NOTHERE", "x"), -1);
    EXPECT_EQ(vor::DosRun((driveDir / "nothere").c_str(), "x"), -1);
    WriteFile("BIN/plain", "not a program");
    EXPECT_EQ(vor::DosRun("C:\\BIN\\PLAIN", "x"), -1) << "not executable";

    const std::vector<std::vector<std::string>> expected = {{program.string(), tricky},
                                                            {"c:\\bin\\REC"},
                                                            {"C:\\BIN\\NOTHERE", "x"},
                                                            {(driveDir / "nothere").string(), "x"},
                                                            {"C:\\BIN\\PLAIN", "x"}};
    EXPECT_EQ(machine->programsRun, expected);
    EXPECT_TRUE(machine->graphicsInstalled()) << "already there: nothing changes";
}

TEST_F(DosTest, ADisplayProgramThatSucceedsInstallsTheGraphicsService)
{
    lxsim::MachineConfig config;
    config.graphicsService = false;
    Boot(config);
    MakeRecorder("BIN/cga", 1);

    EXPECT_EQ(vor::GfxPresent(), 0);
    EXPECT_EQ(vor::DosRun("C:\\BIN\\CGA", "x"), 1);
    EXPECT_FALSE(machine->graphicsInstalled());
    EXPECT_EQ(vor::GfxPresent(), 0);

    SetStatus(0);
    EXPECT_EQ(vor::DosRun("C:\\BIN\\CGA", "x"), 0);
    EXPECT_TRUE(machine->graphicsInstalled());
    EXPECT_EQ(vor::GfxPresent(), 1);
}

TEST_F(DosTest, ExitRunsTheFrontEndsHookThenEnds)
{
    // The hook's output is still buffered when it returns: the exit must flush it.
    machine->onExit = [](int status) { std::printf("onExit %d", status); };
    std::string out = (driveDir / "out.txt").string();
    EXPECT_EXIT(
        {
            if (!std::freopen(out.c_str(), "w", stdout))
                std::_Exit(100);
            vor::DosExit(5);
        },
        ::testing::ExitedWithCode(5), "");
    EXPECT_EQ(ReadFile("out.txt"), "onExit 5");
}

TEST_F(DosTest, TemporariesAreNewFilesThatNeverOpenAnExistingEntry)
{
    WriteFile("_DAT/APPMGR.DAT", "keep me");
    const vor::DosBinding dos = vor::GetDosOps();
    char first[260], second[260];
    vor::DosFile* a = dos.ops->createTemp(dos.context, "C:\\_DAT", first, sizeof first);
    ASSERT_NE(a, nullptr);
    // The name the first one took, now a link to APPMGR.DAT: the next temporary of this run
    // is made beside it, and the link and its target stay as they are.
    std::string taken = fs::path(std::string(first).substr(8)).string();
    dos.ops->close(dos.context, a);
    fs::remove(driveDir / "_DAT" / taken);
    fs::create_symlink("APPMGR.DAT", driveDir / "_DAT" / taken);
    vor::DosFile* b = dos.ops->createTemp(dos.context, "C:\\_DAT\\", second, sizeof second);
    ASSERT_NE(b, nullptr);
    EXPECT_STRNE(first, second);
    EXPECT_EQ(std::string(second).rfind("C:\\_DAT\\~", 0), 0u) << second;
    EXPECT_EQ(dos.ops->write(dos.context, "new", 3, 1, b), 1u);
    EXPECT_EQ(dos.ops->close(dos.context, b), 0);
    EXPECT_TRUE(fs::is_symlink(driveDir / "_DAT" / taken));
    EXPECT_EQ(ReadFile("_DAT/APPMGR.DAT"), "keep me");
    EXPECT_EQ(ReadFile("_DAT/" + std::string(second).substr(8)), "new");

    // A path that ends on the buffer's last byte fits (a buffer of exactly that size, so
    // that a write past it is caught); one byte less and nothing is made. A folder that is
    // not there makes nothing either.
    const size_t exact = std::strlen("C:\\_DAT\\~PPPPPNN.$$$") + 1;
    size_t entries = std::distance(fs::directory_iterator(driveDir / "_DAT"), {});
    std::vector<char> room(exact);
    EXPECT_EQ(dos.ops->createTemp(dos.context, "C:\\_DAT", room.data(), exact - 1), nullptr);
    EXPECT_EQ(std::distance(fs::directory_iterator(driveDir / "_DAT"), {}), (long)entries);
    vor::DosFile* last = dos.ops->createTemp(dos.context, "C:\\_DAT", room.data(), exact);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(std::strlen(room.data()), exact - 1);
    EXPECT_EQ(dos.ops->close(dos.context, last), 0);
    EXPECT_TRUE(fs::exists(driveDir / "_DAT" / std::string(room.data()).substr(8)));
    EXPECT_EQ(dos.ops->createTemp(dos.context, "C:\\NOWHERE", second, sizeof second), nullptr);
}

TEST_F(DosTest, OnlyRegularFilesOpenAndReadOnlyFilesAreNotReplaced)
{
    ASSERT_EQ(mkfifo((driveDir / "PIPE").c_str(), 0600), 0);
    fs::create_directory(driveDir / "DIR");
    const vor::DosBinding dos = vor::GetDosOps();
    for (const char* mode : {"rb", "wb"}) {
        EXPECT_EQ(dos.ops->open(dos.context, "C:\\PIPE", mode), nullptr)
            << mode << ": a FIFO would block";
        EXPECT_EQ(dos.ops->open(dos.context, "C:\\DIR", mode), nullptr) << mode;
    }
    WriteFile("LOCKED.ICN", "old");
    WriteFile("NEW.ICN", "new");
    fs::permissions(driveDir / "LOCKED.ICN", fs::perms::owner_read);
    EXPECT_EQ(dos.ops->rename(dos.context, "C:\\NEW.ICN", "C:\\LOCKED.ICN"), -1);
    EXPECT_EQ(ReadFile("LOCKED.ICN"), "old");
    EXPECT_EQ(ReadFile("NEW.ICN"), "new");
    ASSERT_TRUE(machine->dosRecord.lastFailure.has_value());
    EXPECT_EQ(machine->dosRecord.lastFailure->error, EACCES);
    fs::permissions(driveDir / "LOCKED.ICN", fs::perms::owner_all);
}

} // namespace
