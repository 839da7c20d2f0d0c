// A save killed at each of its system calls: strace lists the calls of one save, then each
// is made the point where a run is killed (strace's fault injection sends SIGKILL as the
// call is entered). After every kill the icon file is the old one whole or the new one
// whole, APPMGR.DAT is untouched, and the next run names the temporary a kill left. An
// ending signal that can be caught removes the temporary; a failed sync is reported; an
// editor's FILE whose open fails is refused, never edited as a new icon.
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "tests/support/launcher_process.h"
#include "tests/support/child_process.h"
#include "tests/support/drive_files.h"
#include "tests/support/fixed_address_layout.h"

namespace e2e
{
namespace
{

namespace fs = std::filesystem;
using testsupport::kUntraceableChecksOff;

struct Call {
    std::string name;
    int occurrence; // 1 for the first call of that name in the run
};

class SaveKill : public LauncherTest
{
  protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        strace = FindInPath("strace");
        if (strace.empty())
            GTEST_SKIP() << "strace is not installed (scripts/setup.sh test installs it)";
        if (RunProgram(strace, {"-qq", "-o", "/dev/null", "true"}).status != 0)
            GTEST_SKIP() << "strace cannot trace here (no ptrace in this sandbox?)";
        appmgr = AppmgrBytes({{"Alpha", -1}}, {MakeIcon(1)});
        WriteAppmgr(appmgr);
    }

    void ResetDrive()
    {
        fs::remove_all(drive / "_DAT");
        fs::create_directory(drive / "_DAT");
        WriteAppmgr(appmgr);
        std::ofstream(IconFile(), std::ios::binary) << oldIcon;
    }

    std::vector<std::string> PickerArgs() const
    {
        if (editor)
            return {Binary(), "edit",          "--drive-c", drive.string(),
                    "--keys", "Space F10 Esc", "--quiet",   IconFile().string()};
        return {Binary(), "--drive-c", drive.string(), "--keys", "Enter Enter", "--quiet"};
    }
    // The file the run saves: the picker's SAVED.ICN, or the editor's FILE (in _DAT too, so
    // that the one drive folder holds everything the runs touch).
    fs::path IconFile() const { return drive / "_DAT" / (editor ? "EDITED.ICN" : "SAVED.ICN"); }
    // The run after a kill, which saves nothing: it names what the killed one left.
    RunResult NextRun()
    {
        if (editor)
            return Run({"edit", "--drive-c", drive.string(), "--keys", "Esc", IconFile().string()});
        return RunOnDrive("Esc");
    }
    bool editor = false;

    // The calls of the save, from the creation of its temporary to the end of the run.
    std::vector<Call> SaveCalls()
    {
        fs::path trace = root / "trace.txt";
        std::vector<std::string> args{"-qq", "-o", trace.string()};
        for (const std::string& arg : PickerArgs())
            args.push_back(arg);
        RunResult run = RunProgram(strace, args, kUntraceableChecksOff);
        if (run.status != 0)
            return {};
        std::ifstream in(trace);
        std::string line;
        std::map<std::string, int> seen;
        std::vector<Call> calls;
        bool inSave = false;
        while (std::getline(in, line)) {
            // A call's line begins with its name and its opening parenthesis.
            size_t open = line.find_first_not_of("abcdefghijklmnopqrstuvwxyz_0123456789");
            if (open == 0 || open == std::string::npos || line[open] != '(')
                continue;
            std::string name = line.substr(0, open);
            int occurrence = ++seen[name];
            if (line.find("O_EXCL") != std::string::npos)
                inSave = true;
            if (inSave && name != "exit_group")
                calls.push_back({name, occurrence});
        }
        return calls;
    }

    // What the kills came to: runs killed, the old icon kept, the new one whole, and the
    // temporaries left and named by the next run.
    struct Tally {
        int killed = 0, oldKept = 0, newWhole = 0, leftovers = 0;
    };
    void KillAtEachCall();
    void KillAt(const Call& call, const std::string& newIcon, Tally& tally);
    int LeftoversNamedByTheNextRun();

    std::string strace;
    std::string appmgr;
    // Every kill point is found by its name and its count from the start of the run, which
    // the listing run and each killed run must agree on.
    testsupport::FixedAddressLayout sameLayoutEveryRun;
    const std::string oldIcon = Bytes(MakeIcon(7)), newIcon = Bytes(MakeIcon(1));
};

void SaveKill::KillAtEachCall()
{
    // The picker saves the table's icon; the editor the old icon with its first pixel toggled.
    std::string newIcon = this->newIcon;
    if (editor) {
        newIcon = oldIcon;
        newIcon[8] = (char)(oldIcon[8] ^ 0x80);
    }
    ResetDrive();
    std::vector<Call> calls = SaveCalls();
    if (calls.empty())
        GTEST_SKIP() << "strace cannot trace here (no ptrace in this sandbox?)";
    ASSERT_GT(calls.size(), 5u);
    if (!sameLayoutEveryRun.Fixed())
        std::printf("note: the address layout is random here (the sandbox refused to fix it): "
                    "under a sanitizer a kill point may fall on another call\n");

    Tally tally;
    for (const Call& call : calls) {
        SCOPED_TRACE(call.name + " #" + std::to_string(call.occurrence));
        KillAt(call, newIcon, tally);
    }
    // Every point was reached and killed the run, and both outcomes occur.
    EXPECT_EQ(tally.killed, (int)calls.size());
    EXPECT_GT(tally.oldKept, 0);
    EXPECT_GT(tally.newWhole, 0);
    EXPECT_GT(tally.leftovers, 0) << "a kill between the temporary and the rename leaves one";
    int lost = (int)calls.size() - tally.oldKept - tally.newWhole;
    std::printf("%s: kill points tried: %zu (old icon kept %d, new icon whole %d, lost %d, "
                "temporaries left and named %d)\n",
                editor ? "editor" : "picker", calls.size(), tally.oldKept, tally.newWhole, lost,
                tally.leftovers);
}

// The run killed at the call: the icon file holds the old icon or the new one whole, and
// APPMGR.DAT is as it was.
void SaveKill::KillAt(const Call& call, const std::string& newIcon, Tally& tally)
{
    ResetDrive();
    std::vector<std::string> args{"-qq",
                                  "-o",
                                  "/dev/null",
                                  "-e",
                                  "trace=" + call.name,
                                  "-e",
                                  "inject=" + call.name +
                                      ":signal=SIGKILL:when=" + std::to_string(call.occurrence)};
    for (const std::string& arg : PickerArgs())
        args.push_back(arg);
    RunResult run = RunProgram(strace, args, kUntraceableChecksOff);
    bool wasKilled = run.status == 128 + 9 || run.status == -1;
    EXPECT_TRUE(wasKilled) << "the run ended with status " << run.status << ": " << run.stdErr;
    tally.killed += wasKilled;

    std::string saved = testsupport::ReadFileBytes(IconFile());
    EXPECT_TRUE(saved == oldIcon || saved == newIcon) << saved.size() << " bytes";
    tally.oldKept += saved == oldIcon;
    tally.newWhole += saved == newIcon;
    EXPECT_EQ(testsupport::ReadFileBytes(drive / "_DAT" / "APPMGR.DAT"), appmgr);
    tally.leftovers += LeftoversNamedByTheNextRun();
}

// The next run (cancelled) removes nothing, but names what the killed one left; how many.
int SaveKill::LeftoversNamedByTheNextRun()
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(drive / "_DAT"))
        names.insert(entry.path().filename().string());
    RunResult next = NextRun();
    EXPECT_EQ(next.status, 0);
    std::set<std::string> namesAfter;
    for (const auto& entry : fs::directory_iterator(drive / "_DAT"))
        namesAfter.insert(entry.path().filename().string());
    EXPECT_EQ(namesAfter, names);
    int leftovers = 0;
    for (const std::string& name : names)
        if (name != "APPMGR.DAT" && name != IconFile().filename().string()) {
            EXPECT_NE(
                next.stdErr.find(std::string("note: ") + (editor ? "D:\\" : "C:\\_DAT\\") + name),
                std::string::npos)
                << next.stdErr;
            ++leftovers;
        }
    return leftovers;
}

TEST_F(SaveKill, AKillAtAnyCallLeavesOneWholeIconAndNothingElse)
{
    KillAtEachCall();
}

// The editor saves through the same calls into its FILE: the same holds for it.
TEST_F(SaveKill, TheEditorsSaveTooLeavesOneWholeIcon)
{
    editor = true;
    KillAtEachCall();
}

// The save syncs twice: the temporary before its rename, then the folder after it. A sync
// that fails is reported: before the rename the save fails and the old icon stays; after it
// the icon is in place, but the line says it may not survive a power loss.
TEST_F(SaveKill, AFailedSyncIsReported)
{
    struct Case {
        int fsync;        // which fsync of the run fails
        bool quiet;       // run with --quiet
        int status;       // of the run
        std::string icon; // SAVED.ICN after it
        std::string says; // the outcome line, empty for none
    };
    const std::string unsynced = "glyfkeep: saved the icon of Alpha to " +
                                 (drive / "_DAT" / "SAVED.ICN").string() +
                                 " (200 bytes), but its folder " + (drive / "_DAT").string() +
                                 " could not be synced to the disk (Input/output error)";
    // --quiet leaves out the line of a failed save (its status tells), never the one that
    // says a save may not last: only the line tells that.
    const Case cases[] = {
        {1, false, 5, oldIcon,
         "glyfkeep: the save failed: " + (drive / "_DAT" / "SAVED.ICN").string() +
             ": Input/output error"},
        {1, true, 5, oldIcon, ""},
        {2, false, 0, newIcon, unsynced},
        {2, true, 0, newIcon, unsynced},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fsync #" + std::to_string(c.fsync) + (c.quiet ? " --quiet" : ""));
        ResetDrive();
        std::vector<std::string> args{"-qq",
                                      "-o",
                                      "/dev/null",
                                      "-e",
                                      "inject=fsync:error=EIO:when=" + std::to_string(c.fsync),
                                      Binary(),
                                      "--drive-c",
                                      drive.string(),
                                      "--keys",
                                      "Enter Enter"};
        if (c.quiet)
            args.push_back("--quiet");
        RunResult run = RunProgram(strace, args, kUntraceableChecksOff);
        EXPECT_EQ(run.status, c.status) << run.stdErr;
        if (c.says.empty())
            EXPECT_EQ(run.stdErr, "");
        else
            EXPECT_EQ(run.stdErr.rfind(c.says, 0), 0u) << run.stdErr;
        EXPECT_EQ(testsupport::ReadFileBytes(drive / "_DAT" / "SAVED.ICN"), c.icon);
    }
}

// Ctrl+C, SIGTERM and SIGHUP in the middle of a save (at the sync of its temporary, made and
// written) end the run as the signal does, and the temporary goes with it: the folder holds
// what it held, the old icon whole.
TEST_F(SaveKill, AnEndingSignalRemovesTheSavesTemporary)
{
    for (bool isEditor : {false, true}) {
        editor = isEditor;
        for (const char* signal : {"SIGINT", "SIGTERM", "SIGHUP"}) {
            SCOPED_TRACE(std::string(editor ? "editor, " : "picker, ") + signal);
            ResetDrive();
            std::vector<std::string> args{"-qq",
                                          "-o",
                                          "/dev/null",
                                          "-e",
                                          "trace=fsync",
                                          "-e",
                                          std::string("inject=fsync:signal=") + signal + ":when=1"};
            for (const std::string& arg : PickerArgs())
                args.push_back(arg);
            RunResult run = RunProgram(strace, args, kUntraceableChecksOff);
            EXPECT_TRUE(run.status > 128 || run.status == -1) << run.status << run.stdErr;
            EXPECT_EQ(testsupport::ReadFileBytes(IconFile()), oldIcon);
            std::set<std::string> names;
            for (const auto& entry : fs::directory_iterator(drive / "_DAT"))
                names.insert(entry.path().filename().string());
            // The editor's change, not yet saved, is kept by a signal that cannot ask (not by
            // Ctrl+C, which a headless run takes as its user's own end).
            std::set<std::string> wanted{"APPMGR.DAT", IconFile().filename().string()};
            const bool keeps = editor && std::string(signal) != "SIGINT";
            const fs::path copy = IconFile().string() + ".save";
            if (keeps)
                wanted.insert(copy.filename().string());
            EXPECT_EQ(names, wanted);
            if (keeps) {
                EXPECT_EQ(testsupport::ReadFileBytes(copy).size(), 200u);
                EXPECT_NE(testsupport::ReadFileBytes(copy), oldIcon);
            }
        }
    }
}

// The editor's FILE is there, but the emulated DOS cannot open it (a disk error, no
// descriptor left, a file made unreadable after the launcher looked): the run is refused with
// the cause and status 1 (the cause said under --quiet too), and a save cannot replace the
// icon with a blank one.
TEST_F(SaveKill, AnEditedFileThatCannotBeOpenedIsRefusedNotStartedBlank)
{
    editor = true;
    ResetDrive();
    // The last open of FILE in a run that saves nothing is the emulated DOS's.
    fs::path trace = root / "opens.txt";
    RunResult listed =
        RunProgram(strace,
                   {"-qq", "-o", trace.string(), "-e", "trace=openat", Binary(), "edit",
                    "--drive-c", drive.string(), "--keys", "Esc", IconFile().string()},
                   kUntraceableChecksOff);
    ASSERT_EQ(listed.status, 0) << listed.stdErr;
    std::ifstream in(trace);
    int occurrence = 0, dosOpen = 0;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("openat(", 0) == 0) {
            ++occurrence;
            if (line.find(IconFile().string() + "\"") != std::string::npos)
                dosOpen = occurrence;
        }
    ASSERT_GT(dosOpen, 0);

    const struct {
        const char* error;
        const char* says;
    } cases[] = {
        {"EIO", "Input/output error"},
        {"EMFILE", "Too many open files"},
        {"EACCES", "Permission denied"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        ResetDrive();
        std::vector<std::string> args{"-qq",
                                      "-o",
                                      "/dev/null",
                                      "-e",
                                      "trace=openat",
                                      "-e",
                                      std::string("inject=openat:error=") + c.error +
                                          ":when=" + std::to_string(dosOpen)};
        for (const std::string& arg : PickerArgs())
            args.push_back(arg);
        RunResult run = RunProgram(strace, args, kUntraceableChecksOff);
        EXPECT_EQ(run.status, 1) << run.stdErr;
        EXPECT_NE(run.stdErr.find("Cannot read the icon file: D:\\EDITED.ICN"), std::string::npos)
            << run.stdErr;
        EXPECT_NE(run.stdErr.find("glyfkeep: cannot read " + IconFile().string() + ": " + c.says +
                                  "; the file is left as it was"),
                  std::string::npos)
            << run.stdErr;
        EXPECT_EQ(testsupport::ReadFileBytes(IconFile()), oldIcon);
    }
}

// Through a symbolic link the temporary is made again beside the file the link names; when the
// rename there fails, neither temporary stays and the line gives the rename's reason.
TEST_F(SaveKill, AFailedRenameThroughALinkLeavesNoTemporary)
{
    ResetDrive();
    fs::remove(IconFile());
    fs::create_directories(drive / "ICONS");
    std::ofstream(drive / "ICONS" / "MINE.ICN", std::ios::binary) << oldIcon;
    fs::create_symlink("../ICONS/MINE.ICN", IconFile());
    std::vector<std::string> args{"-qq",
                                  "-o",
                                  "/dev/null",
                                  "-e",
                                  "trace=rename,renameat,renameat2",
                                  "-e",
                                  "inject=rename,renameat,renameat2:error=EIO:when=1"};
    for (const std::string& arg : PickerArgs())
        args.push_back(arg);
    args.pop_back(); // without --quiet: the line is what is checked
    RunResult run = RunProgram(strace, args, kUntraceableChecksOff);
    EXPECT_EQ(run.status, 5) << run.stdErr;
    EXPECT_NE(run.stdErr.find(": Input/output error"), std::string::npos) << run.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(drive / "ICONS" / "MINE.ICN"), oldIcon);
    EXPECT_EQ(reliability::Names(drive / "ICONS"), (std::set<std::string>{"MINE.ICN"}));
    EXPECT_EQ(reliability::Names(drive / "_DAT"),
              (std::set<std::string>{"APPMGR.DAT", "SAVED.ICN"}));
}

} // namespace
} // namespace e2e
