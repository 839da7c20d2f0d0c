// The files the workshop writes, as a user meets them: every form of output path, --force
// against entries that are not regular files, "-" as the standard output, and writes that
// fail or are killed part way (strace's fault injection at the system call), after which the
// old file is whole, the new name holds nothing cut, and no temporary is left.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>

#include "tests/support/child_process.h"
#include "tests/support/command_fixture.h"
#include "tests/support/drive_files.h"

namespace
{

namespace fs = std::filesystem;
using reliability::Names;
using testsupport::ChildResult;

const fs::path kDice = testsupport::kSampleDice;
const std::string kSampleDrive = GLYFKEEP_SOURCE_DIR "/sample/drive-c";

class WorkshopFiles : public testsupport::CommandTest
{
  protected:
    WorkshopFiles() : CommandTest("glyfkeep-files") {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(CommandTest::SetUp());
        dice = testsupport::ReadFileBytes(kDice);
        ASSERT_EQ(dice.size(), 200u);
    }

    // The workshop run in a folder of its own choosing, as a shell user would run it there.
    ChildResult RunIn(const fs::path& folder, const std::vector<std::string>& args,
                      const testsupport::EnvChanges& env = {})
    {
        std::vector<std::string> all{"-c", "cd \"$0\" && exec \"$@\"", folder.string(),
                                     testsupport::kGlyfkeepBinary};
        all.insert(all.end(), args.begin(), args.end());
        return testsupport::RunProgram(testsupport::FindInPath("sh"), all, env);
    }

    std::string dice;
};

TEST_F(WorkshopFiles, EveryFormOfOutputPathIsWrittenAndNothingElseIsTouched)
{
    // A user's own file named as the palmtop's temporaries are: never removed.
    std::ofstream(root / "~NOTOURS.$$$") << "mine";
    const std::string longFolder(250, 'f');
    fs::create_directories(root / "sub");
    fs::create_directories(root / longFolder);
    struct Case {
        std::string given; // as typed, in root
        fs::path landsAt;  // relative to root
    };
    const Case cases[] = {
        {"DICE.ICN", "DICE.ICN"},
        {"./DOT.ICN", "DOT.ICN"},
        {"sub/SUB.ICN", "sub/SUB.ICN"},
        {(root / "ABS.ICN").string(), "ABS.ICN"},
        {"a:b.icn", "a:b.icn"},
        {longFolder + "/LONG.ICN", fs::path(longFolder) / "LONG.ICN"},
        {"bare.png", "bare.png"},
        {"sub/sub.pbm", "sub/sub.pbm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        ChildResult run = RunIn(root, {"convert", kDice.string(), c.given});
        EXPECT_EQ(run.status, 0) << run.stdErr;
        EXPECT_EQ(run.stdErr.rfind("glyfkeep convert: wrote " + c.given, 0), 0u) << run.stdErr;
        if (c.landsAt.extension() == ".ICN" || c.landsAt.extension() == ".icn") {
            EXPECT_EQ(testsupport::ReadFileBytes(root / c.landsAt), dice);
        } else {
            EXPECT_GT(fs::file_size(root / c.landsAt), 8u);
        }
    }
    EXPECT_EQ(testsupport::ReadFileBytes(root / "~NOTOURS.$$$"), "mine");
    // Only the files asked for: no temporary left anywhere.
    EXPECT_EQ(Names(root), (std::set<std::string>{"~NOTOURS.$$$", "DICE.ICN", "DOT.ICN", "sub",
                                                  "ABS.ICN", "a:b.icn", longFolder, "bare.png"}));
    EXPECT_EQ(Names(root / "sub"), (std::set<std::string>{"SUB.ICN", "sub.pbm"}));
    EXPECT_EQ(Names(root / longFolder), (std::set<std::string>{"LONG.ICN"}));
}

TEST_F(WorkshopFiles, ForceReplacesOnlyARegularFile)
{
    std::ofstream(root / "kept.png") << "the link's target";
    std::ofstream(root / "old.icn") << "old";
    fs::permissions(root / "old.icn", fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* kind; // what --force refuses to replace; null: a file it replaces
    };
    const Case cases[] = {
        {"link.icn", [&](const fs::path& p) { fs::create_symlink(root / "kept.png", p); },
         "a symbolic link"},
        {"dangling.icn", [](const fs::path& p) { fs::create_symlink("nowhere", p); },
         "a symbolic link"},
        {"fifo.icn", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }, "a FIFO"},
        {"folder.icn", [](const fs::path& p) { fs::create_directory(p); }, "a folder"},
        {"device.icn",
         [](const fs::path& p) {
             // A copy of /dev/null's device number, where this test may make one (as root).
             if (mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                 std::ofstream(p) << "old";
         },
         "a character device"},
        {"old.icn", [](const fs::path&) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::path target = root / c.name;
        c.make(target);
        struct stat before;
        ASSERT_EQ(lstat(target.c_str(), &before), 0);
        if (c.kind && S_ISREG(before.st_mode))
            continue; // no device could be made here
        ChildResult plain = RunIn(root, {"convert", kDice.string(), c.name});
        EXPECT_EQ(plain.status, 1);
        EXPECT_NE(plain.stdErr.find("it exists already (--force replaces it)"), std::string::npos)
            << plain.stdErr;
        ChildResult forced = RunIn(root, {"convert", kDice.string(), c.name, "--force"});
        struct stat after;
        ASSERT_EQ(lstat(target.c_str(), &after), 0);
        if (!c.kind) {
            EXPECT_EQ(forced.status, 0) << forced.stdErr;
            EXPECT_EQ(testsupport::ReadFileBytes(target), dice);
            EXPECT_EQ(after.st_mode & 07777, 0600u) << "a private file stays private";
            continue;
        }
        EXPECT_EQ(forced.status, 1);
        EXPECT_EQ(forced.stdErr, std::string("glyfkeep convert: ") + c.name + ": it is " + c.kind +
                                     "; --force replaces only a regular file\n");
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino) << "the entry is the one that was there";
    }
    EXPECT_EQ(testsupport::ReadFileBytes(root / "kept.png"), "the link's target");
    for (const std::string& name : Names(root))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << name;
}

TEST_F(WorkshopFiles, DashIsTheStandardOutput)
{
    std::ofstream(root / "apps.manifest") << "Dice | C:\\DICE.EXE | " << kDice.string() << "\n";
    struct Case {
        std::vector<std::string> toFile, toOutput; // the same command, -o FILE and -o -
    };
    const Case cases[] = {
        {{"sheet", "--drive-c", kSampleDrive, "-o", "sheet.png"},
         {"sheet", "--drive-c", kSampleDrive, "-o", "-"}},
        {{"pack", "apps.manifest", "-o", "APPMGR.DAT"}, {"pack", "apps.manifest", "-o", "-"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.toFile[0]);
        ChildResult file = RunIn(root, c.toFile);
        ASSERT_EQ(file.status, 0) << file.stdErr;
        ChildResult out = RunIn(root, c.toOutput);
        EXPECT_EQ(out.status, 0) << out.stdErr;
        EXPECT_EQ(out.stdOut, testsupport::ReadFileBytes(root / c.toFile.back()));
        EXPECT_NE(out.stdErr.find("wrote the standard output"), std::string::npos) << out.stdErr;
    }
    // An export writes many files: -o - is refused, and no folder named "-" is made.
    ChildResult many = RunIn(root, {"export", "--drive-c", kSampleDrive, "-o", "-"});
    EXPECT_EQ(many.status, 2);
    EXPECT_NE(many.stdErr.find("-o names a folder"), std::string::npos) << many.stdErr;
    EXPECT_FALSE(fs::exists(root / "-"));
}

// A standard output that cannot take the data (a full disk) is one failure and one line,
// status 1, whatever writes it: the file's writer, libpng under it, the help's text.
TEST_F(WorkshopFiles, AFullStandardOutputIsOneLineAndStatusOne)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    std::ofstream(root / "apps.manifest") << "Dice | C:\\DICE.EXE | " << kDice.string() << "\n";
    const std::vector<std::vector<std::string>> commands = {
        {"pack", "apps.manifest", "-o", "-"},
        {"sheet", "--drive-c", kSampleDrive, "-o", "-"},
        {"list", "--drive-c", kSampleDrive},
        {"list", "--json", "--drive-c", kSampleDrive},
        {"--help"},
        {"edit", "--help"},
        {"export", "--help"},
        {"unpack", "--help"},
    };
    for (const std::vector<std::string>& args : commands) {
        std::string command;
        for (const std::string& arg : args)
            command += arg + " ";
        SCOPED_TRACE(command);
        std::vector<std::string> all{"-c", "cd \"$0\" && exec \"$@\" > /dev/full", root.string(),
                                     testsupport::kGlyfkeepBinary};
        all.insert(all.end(), args.begin(), args.end());
        ChildResult run = testsupport::RunProgram(testsupport::FindInPath("sh"), all);
        EXPECT_EQ(run.status, 1) << run.stdErr;
        EXPECT_EQ(std::count(run.stdErr.begin(), run.stdErr.end(), '\n'), 1) << run.stdErr;
        EXPECT_NE(run.stdErr.find("No space left on device"), std::string::npos) << run.stdErr;
        EXPECT_EQ(run.stdErr.find("libpng"), std::string::npos) << run.stdErr;
    }
}

// A refused export writes none of its files and removes the folders it made; convert keeps
// its folder only for a file it wrote.
TEST_F(WorkshopFiles, ARefusalLeavesTheFileSystemAsItWas)
{
    const std::string sample = kSampleDrive + "/_DAT/APPMGR.DAT";
    fs::copy_file(sample, root / "B.DAT");
    fs::create_directories(root / "out" / "1-APPMGR.DAT");
    std::ofstream(root / "out" / "1-APPMGR.DAT" / "05-Lotus_1-2-3.png") << "mine";
    fs::create_directories(root / "forced" / "1-APPMGR.DAT" / "05-Lotus_1-2-3.png");
    const std::set<std::string> before = Names(root);
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"export", sample, "--slot", "99", "-o", "new/deep"}, "no application in slot 99"},
        {{"export", sample, "B.DAT", "-o", "out"}, "05-Lotus_1-2-3.png: it exists already"},
        {{"export", sample, "B.DAT", "-o", "forced", "--force"}, "05-Lotus_1-2-3.png: it is a"},
        {{"export", sample, "-o", "B.DAT/icons"}, "B.DAT: it is not a folder"},
        {{"convert", "none.png", "gone.icn", "-o", "new"}, "none.png: there is no such file"},
    };
    for (const auto& c : cases) {
        std::string command;
        for (const std::string& arg : c.args)
            command += arg + " ";
        SCOPED_TRACE(command);
        ChildResult run = RunIn(root, c.args);
        EXPECT_EQ(run.status, 1) << run.stdErr;
        EXPECT_NE(run.stdErr.find(c.says), std::string::npos) << run.stdErr;
        EXPECT_EQ(Names(root), before);
        EXPECT_EQ(Names(root / "out"), std::set<std::string>{"1-APPMGR.DAT"});
        EXPECT_EQ(Names(root / "out" / "1-APPMGR.DAT"),
                  std::set<std::string>{"05-Lotus_1-2-3.png"});
        EXPECT_EQ(Names(root / "forced"), std::set<std::string>{"1-APPMGR.DAT"});
        EXPECT_EQ(Names(root / "forced" / "1-APPMGR.DAT"),
                  std::set<std::string>{"05-Lotus_1-2-3.png"});
    }
    EXPECT_EQ(testsupport::ReadFileBytes(root / "out" / "1-APPMGR.DAT" / "05-Lotus_1-2-3.png"),
              "mine");
    // One input of two refused: neither is written, and no folder is made.
    ChildResult half = RunIn(root, {"convert", kDice.string(), "none.png", "-o", "half"});
    EXPECT_EQ(half.status, 1);
    EXPECT_NE(half.stdErr.find("nothing was written into half"), std::string::npos) << half.stdErr;
    EXPECT_FALSE(fs::exists(root / "half"));
}

// A write that fails: the call and its error injected (FIRST: the first write to a
// temporary), whether the run replaces a file with --force, and what the error line says.
struct WriteFault {
    const char* what;
    std::string inject;
    bool force;
    std::string says;
    bool writesNone = false; // refused before any file takes its name
};

// Writes that fail and runs that are killed, at a chosen system call of the write.
class WorkshopFaults : public WorkshopFiles
{
  protected:
    void SetUp() override
    {
        WorkshopFiles::SetUp();
        if (HasFatalFailure())
            return;
        strace = testsupport::FindInPath("strace");
        if (strace.empty())
            GTEST_SKIP() << "strace is not installed (scripts/setup.sh test installs it)";
        ChildResult probe = testsupport::RunProgram(strace, {"-qq", "-o", "/dev/null", "true"});
        if (probe.status != 0)
            GTEST_SKIP() << "strace cannot trace here (no ptrace in this sandbox?)";
        fs::create_directory(root / "out");
    }

    ChildResult Injected(const std::string& inject, const std::vector<std::string>& args)
    {
        std::vector<std::string> all{
            "-qq", "-f", "-o", "/dev/null", "-e", "inject=" + inject, testsupport::kGlyfkeepBinary};
        all.insert(all.end(), args.begin(), args.end());
        return testsupport::RunProgram(strace, all, testsupport::kUntraceableChecksOff);
    }

    // Which write(2) of the run is the first into a temporary of the writer: a sanitizer's
    // runtime makes writes of its own before main. 0 when none is.
    int FirstWriteToTemporary(const std::vector<std::string>& args)
    {
        fs::path trace = root / "trace.txt";
        std::vector<std::string> all{
            "-qq", "-y", "-e", "trace=write", "-o", trace.string(), testsupport::kGlyfkeepBinary};
        all.insert(all.end(), args.begin(), args.end());
        testsupport::RunProgram(strace, all, testsupport::kUntraceableChecksOff);
        std::ifstream in(trace);
        std::string line;
        for (int count = 0; std::getline(in, line);)
            if (line.rfind("write(", 0) == 0 && ++count &&
                line.find("/.glyfkeep-") != std::string::npos)
                return count;
        return 0;
    }

    // An empty out/, with the first file the export makes there already (when the case
    // replaces it).
    void FreshOut(const WriteFault& c, const fs::path& first, const std::string& old)
    {
        fs::remove_all(root / "out");
        fs::create_directory(root / "out");
        if (c.force)
            std::ofstream(first) << old;
    }
    void ExpectFailedExport(const WriteFault& c, const std::string& format);

    std::string strace;
};

// The export of the sample with the fault injected fails with status 1, names the file and
// the cause, writes nothing it says it wrote, and leaves the replaced file, or no file, and no
// temporary.
void WorkshopFaults::ExpectFailedExport(const WriteFault& c, const std::string& format)
{
    // A failure at the third file's sync or name comes after two files were synced or named:
    // their names are taken back (the replaced file comes back), so none of the run's files
    // is placed.
    const std::string third = "02-Memo"; // the sample's third file
    std::string old = "the file that was there";
    fs::path first = root / "out" / ("00-Appointments." + format);
    FreshOut(c, first, old);
    std::vector<std::string> args{
        "export", "--drive-c", kSampleDrive, "-o", (root / "out").string(), "--format", format};
    if (c.force)
        args.push_back("--force");
    std::string inject = c.inject;
    if (size_t mark = inject.find("FIRST"); mark != std::string::npos) {
        int write = FirstWriteToTemporary(args);
        ASSERT_GT(write, 0);
        FreshOut(c, first, old);
        inject.replace(mark, 5, std::to_string(write));
    }
    ChildResult run = Injected(inject, args);
    EXPECT_EQ(run.status, 1) << run.stdErr;
    const bool atThird = c.inject.find("when=3") != std::string::npos;
    fs::path named = atThird ? root / "out" / (third + "." + format) : first;
    EXPECT_NE(run.stdErr.find(named.string() + ": " + c.says), std::string::npos) << run.stdErr;
    EXPECT_EQ(run.stdErr.find(": wrote "), std::string::npos) << run.stdErr;
    if (c.force) {
        EXPECT_EQ(testsupport::ReadFileBytes(first), old);
    } else {
        EXPECT_FALSE(fs::exists(first));
    }
    if (c.writesNone) {
        EXPECT_EQ(Names(root / "out"),
                  c.force ? std::set<std::string>{first.filename()} : std::set<std::string>{});
    }
    for (const std::string& name : Names(root / "out"))
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << "left behind: " << name;
}

TEST_F(WorkshopFaults, AFailedWriteNamesItsCauseAndLeavesEveryFileAsItWas)
{
    const WriteFault cases[] = {
        {"the disk full", "write:error=ENOSPC:when=FIRST", false,
         "cannot be written: No space left on device", true},
        {"the disk failing at the file's sync", "fsync:error=EIO:when=1", true,
         "cannot be written: Input/output error", true},
        {"the disk failing at the third file's sync", "fsync:error=EIO:when=3", true,
         "cannot be written: Input/output error", true},
        {"the rename refused", "renameat2:error=EXDEV:when=1", true,
         "cannot take its name: Invalid cross-device link", true},
        {"the rename refused, no --force", "renameat2:error=EXDEV:when=1", false,
         "cannot take its name: Invalid cross-device link", true},
        {"the third rename refused", "renameat2:error=EXDEV:when=3", true,
         "cannot take its name: Invalid cross-device link", true},
        {"the third rename refused, no --force", "renameat2:error=EACCES:when=3", false,
         "cannot take its name: Permission denied", true},
    };
    for (const char* format : {"icn", "png"}) {
        for (const WriteFault& c : cases) {
            SCOPED_TRACE(std::string(format) + ": " + c.what);
            ExpectFailedExport(c, format);
        }
    }
}

TEST_F(WorkshopFaults, AFolderThatWillNotSyncIsReported)
{
    // One file: its own sync, then the folder's.
    ChildResult run = Injected("fsync:error=EIO:when=2",
                               {"convert", kDice.string(), (root / "out" / "DICE.ICN").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.stdErr.find((root / "out").string() +
                              ": the folder cannot be synced to the disk (Input/output error)"),
              std::string::npos)
        << run.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(root / "out" / "DICE.ICN"), dice) << "but it is there";
}

// A file system without the rename that never replaces: the name is claimed by a hard link,
// which never replaces either, and the temporary's name goes.
TEST_F(WorkshopFaults, WithoutANoReplaceRenameTheNameIsClaimedByALink)
{
    fs::path out = root / "out" / "DICE.ICN";
    ChildResult run = Injected("renameat2:error=EINVAL", {"convert", kDice.string(), out.string()});
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(out), dice);
    EXPECT_EQ(Names(root / "out"), std::set<std::string>{"DICE.ICN"});
    EXPECT_EQ(fs::hard_link_count(out), 1u);
}

TEST_F(WorkshopFaults, ASignalAtAnyWriteLeavesNoCutFileAndNoTemporary)
{
    const std::string old = "the file that was there";
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        for (bool force : {false, true}) {
            SCOPED_TRACE(std::string(sigabbrev_np(signal)) + (force ? " --force" : ""));
            fs::remove_all(root / "out");
            fs::create_directory(root / "out");
            fs::path target = root / "out" / "sheet.png";
            if (force)
                std::ofstream(target) << old;
            std::vector<std::string> args{"sheet", "--drive-c", kSampleDrive, "-o",
                                          target.string()};
            if (force)
                args.push_back("--force");
            ChildResult run =
                Injected("write:signal=SIG" + std::string(sigabbrev_np(signal)) + ":when=1", args);
            EXPECT_EQ(run.signal, signal) << run.status << " " << run.stdErr;
            EXPECT_EQ(Names(root / "out"),
                      force ? std::set<std::string>{"sheet.png"} : std::set<std::string>{});
            if (force) {
                EXPECT_EQ(testsupport::ReadFileBytes(target), old);
            }
        }
    }
}

// An export's files wait, written, for one sync of them all: a signal there removes every
// one of its temporaries, and no file has taken its name.
TEST_F(WorkshopFaults, ASignalBeforeTheExportsSyncLeavesNoneOfItsTemporaries)
{
    ChildResult run = Injected("fsync:signal=SIGTERM:when=1", {"export", "--drive-c", kSampleDrive,
                                                               "-o", (root / "out").string()});
    EXPECT_EQ(run.signal, SIGTERM) << run.status << " " << run.stdErr;
    EXPECT_EQ(Names(root / "out"), std::set<std::string>{});
    // Unkilled, the same export writes its files.
    ChildResult whole =
        testsupport::RunProgram(testsupport::kGlyfkeepBinary, {"export", "--drive-c", kSampleDrive,
                                                               "-o", (root / "out").string()});
    EXPECT_EQ(whole.status, 0) << whole.stdErr;
    EXPECT_EQ(Names(root / "out").size(), 15u);
}

// A signal while --force gives the names, after one or two files were exchanged with the
// files they replace: every replaced file survives (under its name or the temporary's), none
// is removed as though it were the run's own.
TEST_F(WorkshopFaults, ASignalWhileForceGivesTheNamesLosesNoReplacedFile)
{
    for (int when : {1, 2}) {
        SCOPED_TRACE("signal at exchange " + std::to_string(when));
        fs::remove_all(root / "out");
        std::vector<std::string> args{"export", "--drive-c", kSampleDrive, "-o",
                                      (root / "out").string()};
        ASSERT_EQ(testsupport::RunProgram(testsupport::kGlyfkeepBinary, args).status, 0);
        std::set<std::string> old;
        for (const std::string& name : Names(root / "out")) {
            std::ofstream(root / "out" / name) << "old " << name;
            old.insert("old " + name);
        }
        args.push_back("--force");
        ChildResult run = Injected("renameat2:signal=SIGTERM:when=" + std::to_string(when), args);
        EXPECT_EQ(run.signal, SIGTERM) << run.status << " " << run.stdErr;
        std::set<std::string> kept;
        for (const std::string& name : Names(root / "out"))
            if (std::string bytes = testsupport::ReadFileBytes(root / "out" / name);
                old.count(bytes))
                kept.insert(bytes);
        EXPECT_EQ(kept, old);
    }
}

} // namespace
