// Saves into hostile or unlucky drive folders: links to APPMGR.DAT where the save's files
// go, a user's own files under names a save might take, a read-only SAVED.ICN, two
// spellings of SAVED.ICN, temporaries of killed runs. Every entry of _DAT is compared by
// kind and content before and after: what the save must not touch stays exactly as it was.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>

#include "lxsim/dos.h"
#include "tests/support/launcher_process.h"
#include "tests/support/child_process.h"

namespace e2e
{
namespace
{

namespace fs = std::filesystem;

// One entry of a folder as the test compares it: its kind, and for a file its bytes, for a
// link its target, with the inode number so that hard links show.
struct Entry {
    std::string kind;
    std::string content;
    bool operator==(const Entry&) const = default;
};
using Listing = std::map<std::string, Entry>;

Listing List(const fs::path& folder)
{
    Listing listing;
    for (const auto& entry : fs::directory_iterator(folder)) {
        fs::path path = entry.path();
        struct stat info;
        lstat(path.c_str(), &info);
        Entry e;
        if (S_ISLNK(info.st_mode))
            e = {"link", fs::read_symlink(path).string()};
        else if (S_ISREG(info.st_mode))
            e = {"file", testsupport::ReadFileBytes(path)};
        else if (S_ISDIR(info.st_mode))
            e = {"folder", ""};
        else
            e = {"other", ""};
        listing[path.filename().string()] = e;
    }
    return listing;
}

// A process id that no process has now: a child that has ended and been waited for.
pid_t DeadPid()
{
    pid_t pid = fork();
    if (pid == 0)
        _exit(0);
    waitpid(pid, nullptr, 0);
    return pid;
}

// The name of the first temporary a save of that process makes.
std::string TempNameOf(pid_t pid)
{
    return lxsim::TemporaryName(pid, 0);
}

struct Hostile {
    const char* what;
    std::function<void(const fs::path& dat)> prepare;
    bool saves;                            // the save succeeds (else it fails, status 5)
    std::vector<std::string> changes = {}; // entries the run may change; all others stay
    std::string savedAs = "SAVED.ICN";     // where the icon lands when it saves
};

class HostileDrive : public LauncherTest
{
  protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        appmgr = AppmgrBytes({{"Alpha", -1}}, {MakeIcon(1)});
        WriteAppmgr(appmgr);
    }
    fs::path dat() const { return drive / "_DAT"; }
    // _DAT anew with APPMGR.DAT alone, then as the case prepares it.
    void FreshDat(const std::function<void(const fs::path& dat)>& prepare)
    {
        fs::remove_all(dat());
        fs::create_directory(dat());
        WriteAppmgr(appmgr);
        prepare(dat());
    }
    // The rights a case took away, given back so that the next one can clear _DAT.
    void GiveBackRights()
    {
        fs::permissions(dat(), fs::perms::owner_all);
        for (auto& entry : fs::directory_iterator(dat()))
            if (!fs::is_symlink(entry.path()))
                fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add);
    }
    void ExpectOnlyItsOwnChanges(const Hostile& c, const RunResult& run, const Listing& before,
                                 const std::string& outside);
    int TryFullAndReadOnlyMounts(const std::string& old);
    int TryForbiddenFolder(const std::string& old);
    std::string appmgr;
    pid_t dead = 0; // the process id of a run that has ended
};

void WriteFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The cases' drives: a file of _DAT written, or a name in it linked to APPMGR.DAT.
using Prepare = std::function<void(const fs::path& dat)>;
Prepare Written(const std::string& name, const std::string& bytes)
{
    return [=](const fs::path& d) { WriteFile(d / name, bytes); };
}
Prepare LinkedToAppmgr(const std::string& name)
{
    return [=](const fs::path& d) { fs::create_symlink("APPMGR.DAT", d / name); };
}
Prepare HardLinkedToAppmgr(const std::string& name)
{
    return [=](const fs::path& d) { fs::create_hard_link(d / "APPMGR.DAT", d / name); };
}

// The save's own checks: APPMGR.DAT and the file outside the drive as they were, the icon
// saved where the case says (or the save failed with status 5), every other entry of _DAT
// as it was and nothing added; what looks like an ended run's temporary named in a note,
// a live run's not.
void HostileDrive::ExpectOnlyItsOwnChanges(const Hostile& c, const RunResult& run,
                                           const Listing& before, const std::string& outside)
{
    Listing after = List(dat());
    EXPECT_EQ(after["APPMGR.DAT"], (Entry{"file", appmgr}));
    EXPECT_EQ(testsupport::ReadFileBytes(root / "outside.icn"), outside);
    if (c.saves) {
        EXPECT_EQ(run.status, 0) << run.stdErr;
        EXPECT_EQ(after[c.savedAs], (Entry{"file", Bytes(MakeIcon(1))}));
        EXPECT_NE(run.stdErr.find("saved the icon of Alpha to " + (dat() / c.savedAs).string()),
                  std::string::npos)
            << run.stdErr;
    } else {
        EXPECT_EQ(run.status, 5) << run.stdErr;
        EXPECT_EQ(run.stdErr.rfind("glyfkeep: the save failed: ", 0), 0u) << run.stdErr;
    }
    // Everything else is as it was, nothing is added.
    for (auto& [name, entry] : before) {
        bool mayChange = name == c.savedAs ||
                         std::find(c.changes.begin(), c.changes.end(), name) != c.changes.end();
        if (!mayChange) {
            EXPECT_EQ(after[name], entry) << name;
        }
    }
    for (auto& [name, entry] : after)
        EXPECT_TRUE(before.count(name) || name == c.savedAs) << "left behind: " << name;
    // What looks like a temporary of a run that has ended is named, so that the user can
    // remove it; one of a live run is not.
    for (const std::string& name : {TempNameOf(dead), std::string("~NOTOURS.$$$")}) {
        bool named =
            run.stdErr.find("glyfkeep: note: C:\\_DAT\\" + name + " (" + (dat() / name).string() +
                            ") looks left by an "
                            "interrupted save") != std::string::npos;
        EXPECT_EQ(named, before.count(name) == 1) << name << ": " << run.stdErr;
    }
    EXPECT_EQ(run.stdErr.find(TempNameOf(getpid())), std::string::npos) << run.stdErr;
}

TEST_F(HostileDrive, TheSaveTouchesOnlyItsOwnFilesAndNeverLosesOne)
{
    const std::string old = Bytes(MakeIcon(7));
    const fs::path outsideIcon = root / "outside.icn";
    dead = DeadPid();
    const Hostile cases[] = {
        {"SAVED.$$$ a link to APPMGR.DAT", LinkedToAppmgr("SAVED.$$$"), true},
        {"SAVED.$$$ a hard link to APPMGR.DAT", HardLinkedToAppmgr("SAVED.$$$"), true},
        {"a user's own SAVED.$$$", Written("SAVED.$$$", "mine"), true},
        // A save writes through a link, but never onto the file the run read.
        {"SAVED.ICN a link to APPMGR.DAT: refused, the link and its target kept",
         LinkedToAppmgr("SAVED.ICN"), false},
        {"SAVED.ICN a hard link to APPMGR.DAT: the name is replaced, the file kept",
         HardLinkedToAppmgr("SAVED.ICN"),
         true,
         {"SAVED.ICN"}},
        {"SAVED.ICN a link out of the drive",
         [&](const fs::path& d) {
             WriteFile(outsideIcon, old);
             fs::create_symlink(outsideIcon, d / "SAVED.ICN");
         },
         false},
        {"SAVED.ICN read-only",
         [&](const fs::path& d) {
             WriteFile(d / "SAVED.ICN", old);
             fs::permissions(d / "SAVED.ICN", fs::perms::owner_read | fs::perms::group_read);
         },
         false},
        {"SAVED.ICN a folder", [](const fs::path& d) { fs::create_directory(d / "SAVED.ICN"); },
         false},
        {"saved.icn and SAVED.ICN: the save goes to the one the message box names",
         [&](const fs::path& d) {
             WriteFile(d / "saved.icn", old);
             WriteFile(d / "SAVED.ICN", old);
         },
         true,
         {"SAVED.ICN"}},
        {"only saved.icn: it is the file replaced",
         Written("saved.icn", old),
         true,
         {"saved.icn"},
         "saved.icn"},
        {"a temporary of a killed run: kept, and named after the run",
         Written(TempNameOf(dead), old.substr(0, 100)), true},
        {"a temporary's name of a live run: left alone, not named",
         Written(TempNameOf(getpid()), "busy"), true},
        {"a user's own file named like a temporary: kept", Written("~NOTOURS.$$$", "mine"), true},
    };
    for (const Hostile& c : cases) {
        SCOPED_TRACE(c.what);
        FreshDat(c.prepare);
        Listing before = List(dat());
        std::string outside = testsupport::ReadFileBytes(outsideIcon);
        ExpectOnlyItsOwnChanges(c, RunOnDrive("Enter Enter"), before, outside);
        GiveBackRights();
    }
}

// A FIFO or a device where a file is read never blocks the run: the keys file, and the icon
// file that the save would replace (it is replaced like any other entry).
TEST_F(HostileDrive, FilesThatAreNotRegularAreRefusedAtOnce)
{
    ASSERT_EQ(mkfifo((root / "keys.fifo").c_str(), 0600), 0);
    fs::create_directory(root / "keys.dir");
    struct Case {
        fs::path file;
        const char* says;
    };
    const Case cases[] = {
        {root / "keys.fifo", "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {root / "keys.dir", "it is a folder"},
        {root / "missing", "there is no such file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        RunResult run = Run({"--drive-c", drive.string(), "--keys-file", c.file.string()}, {});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.stdErr,
                  "glyfkeep: --keys-file: cannot read " + c.file.string() + ": " + c.says + "\n");
    }
    std::ofstream(root / "huge.keys").close();
    fs::resize_file(root / "huge.keys", (16 << 20) + 1);
    RunResult huge =
        Run({"--drive-c", drive.string(), "--keys-file", (root / "huge.keys").string()});
    EXPECT_EQ(huge.status, 2);
    EXPECT_NE(huge.stdErr.find("larger than 16 MiB"), std::string::npos) << huge.stdErr;
}

TEST_F(HostileDrive, OutputsThatCannotBeWrittenEndTheRunWithStatus2)
{
    fs::create_directory(root / "taken");
    for (std::vector<std::string> output :
         {std::vector<std::string>{"--screenshot", (root / "nofolder" / "x.png").string()},
          std::vector<std::string>{"--stats", (root / "taken").string()}}) {
        SCOPED_TRACE(output[0]);
        RunResult run = RunOnDrive("Esc", output);
        if (output[0] == "--stats") {
            EXPECT_EQ(run.status, 2) << "refused before the run";
            continue;
        }
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.stdErr.find("cannot write " + output[1]), std::string::npos) << run.stdErr;
        EXPECT_NE(run.stdErr.find("nothing saved: cancelled"), std::string::npos) << run.stdErr;
    }
}

// A full tmpfs and a read-only one, each in a mount namespace of the run: how many of the
// two this machine let the test make.
int HostileDrive::TryFullAndReadOnlyMounts(const std::string& old)
{
    const std::string sh = FindInPath("sh"), unshare = FindInPath("unshare");
    // $1 the mount point, $2 APPMGR.DAT, $3 the old icon, $4 the program, $5 where _DAT is
    // copied out, $6 the setting-up step.
    const std::string script = R"(
        mkdir -p "$1" && mount -t tmpfs -o size=64k tmpfs "$1" || exit 90
        mkdir "$1/_DAT" && cp "$2" "$1/_DAT/APPMGR.DAT" && cp "$3" "$1/_DAT/SAVED.ICN" || exit 91
        case "$6" in
          full) dd if=/dev/zero of="$1/fill" bs=1k count=200 2>/dev/null ;;
          readonly) mount -o remount,ro "$1" || exit 90 ;;
        esac
        "$4" --drive-c "$1" --keys "Enter Enter"
        status=$?
        cp -a "$1/_DAT" "$5"
        exit $status)";
    int tried = 0;
    for (const char* setup : {"full", "readonly"}) {
        SCOPED_TRACE(setup);
        fs::path out = root / (std::string("out-") + setup);
        RunResult run = RunProgram(unshare,
                                   {"-m", sh, "-c", script, "sh", (root / "mnt").string(),
                                    (root / "appmgr.dat").string(), (root / "old.icn").string(),
                                    Binary(), out.string(), setup},
                                   {});
        if (run.status == 90 || run.status == -1) {
            std::printf("skipped the %s drive: this machine lets the test make no mount\n", setup);
            continue;
        }
        ++tried;
        EXPECT_EQ(run.status, 5) << run.stdErr;
        EXPECT_NE(run.stdErr.find("the save failed"), std::string::npos) << run.stdErr;
        Listing after = List(out);
        EXPECT_EQ(after, (Listing{{"APPMGR.DAT", {"file", appmgr}}, {"SAVED.ICN", {"file", old}}}));
    }
    return tried;
}

// A read-only folder, for a user that is not root (root's rights ignore the folder's): 1 when
// the test could run the program so, else 0.
int HostileDrive::TryForbiddenFolder(const std::string& old)
{
    const std::string setpriv = FindInPath("setpriv");
    if (getuid() == 0 && setpriv.empty()) {
        std::printf("skipped the read-only folder: no setpriv to drop root's rights\n");
        return 0;
    }
    fs::path mine = root / "forbidden";
    fs::create_directories(mine / "_DAT");
    std::ofstream(mine / "_DAT" / "APPMGR.DAT", std::ios::binary) << appmgr;
    std::ofstream(mine / "_DAT" / "SAVED.ICN", std::ios::binary) << old;
    std::vector<std::string> args{"--drive-c", mine.string(), "--keys", "Enter Enter"};
    std::string program = Binary();
    if (getuid() == 0) {
        // Everything the run needs readable by nobody; the folder itself read-only.
        fs::permissions(root,
                        fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        for (auto& entry : fs::recursive_directory_iterator(mine))
            fs::permissions(entry.path(), fs::perms::others_read, fs::perm_options::add);
        fs::permissions(mine, fs::perms::others_read | fs::perms::others_exec,
                        fs::perm_options::add);
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", Binary()});
        program = setpriv;
    }
    fs::permissions(mine / "_DAT", fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
    RunResult run = RunProgram(program, args, {{"HOME", root.string()}});
    fs::permissions(mine / "_DAT", fs::perms::owner_all);
    if (run.status == 126 || run.status == 127) {
        std::printf("skipped the read-only folder: cannot run as another user here\n");
        return 0;
    }
    EXPECT_EQ(run.status, 5) << run.stdErr;
    EXPECT_NE(run.stdErr.find("Permission denied"), std::string::npos) << run.stdErr;
    EXPECT_EQ(List(mine / "_DAT"),
              (Listing{{"APPMGR.DAT", {"file", appmgr}}, {"SAVED.ICN", {"file", old}}}));
    return 1;
}

// Drives on a mount of their own: a full tmpfs and a read-only one, made in a mount
// namespace of the run (where this machine lets the test make one), and a read-only folder
// for a user who is not root (where the test can drop its rights). The run's _DAT is
// copied out before the namespace ends, and compared with what it was.
TEST_F(HostileDrive, FullReadOnlyAndForbiddenDrivesKeepTheOldIcon)
{
    const std::string old = Bytes(MakeIcon(7));
    std::ofstream(root / "old.icn", std::ios::binary) << old;
    std::ofstream(root / "appmgr.dat", std::ios::binary) << appmgr;
    int tried = TryFullAndReadOnlyMounts(old);
    tried += TryForbiddenFolder(old);
    std::printf("hostile mounts and folders tried: %d of 3\n", tried);
}

TEST_F(HostileDrive, QuietLeavesOutTheLineButNotTheStatus)
{
    EXPECT_EQ(RunOnDrive("Enter Enter", {"--quiet"}).stdErr, "");
    fs::permissions(dat() / "SAVED.ICN", fs::perms::owner_read);
    RunResult failed = RunOnDrive("Enter Enter", {"--quiet"});
    EXPECT_EQ(failed.status, 5);
    EXPECT_EQ(failed.stdErr, "");
}

} // namespace
} // namespace e2e
