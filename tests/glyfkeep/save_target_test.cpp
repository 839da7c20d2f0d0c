// What a save of the picker or the editor does to the file it replaces: the permissions of
// the replaced file are kept and a new file's come from the umask; a symbolic link is kept
// and the file it names written, the temporary beside that file; the editor's refusals and
// failures name the real cause, and the outcome line shows a control byte of a path escaped.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/launcher_process.h"
#include "tests/support/drive_files.h"

namespace e2e
{
namespace
{

namespace fs = std::filesystem;

class SaveTarget : public LauncherTest
{
  protected:
    void SetUp() override
    {
        LauncherTest::SetUp();
        WriteAppmgr(AppmgrBytes({{"Alpha", -1}}, {MakeIcon(1)}));
    }
    RunResult Pick() { return RunOnDrive("Enter Enter"); }
    RunResult Edit(const fs::path& file, const std::string& keys = "Space F10 Esc")
    {
        return Run({"edit", "--drive-c", drive.string(), "--keys", keys, file.string()});
    }
    static mode_t ModeOf(const fs::path& file)
    {
        struct stat info;
        return lstat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
    }
    static void WriteWithMode(const fs::path& file, const std::string& bytes, mode_t mode)
    {
        fs::create_directories(file.parent_path());
        reliability::WriteBytes(file, bytes);
        chmod(file.c_str(), mode);
    }
    fs::path Saved() const { return drive / "_DAT" / "SAVED.ICN"; }
    const std::string old = Bytes(MakeIcon(7)), chosen = Bytes(MakeIcon(1));
};

TEST_F(SaveTarget, AReplacedFileKeepsItsPermissionsAndANewOneFollowsTheUmask)
{
    for (mode_t mode : {0600, 0640, 0604}) {
        SCOPED_TRACE(mode);
        WriteWithMode(Saved(), old, mode);
        RunResult run = Pick();
        EXPECT_EQ(run.status, 0) << run.stdErr;
        EXPECT_EQ(testsupport::ReadFileBytes(Saved()), chosen);
        EXPECT_EQ(ModeOf(Saved()), mode) << "the picker's save";

        fs::path file = root / "icons" / "MINE.ICN";
        WriteWithMode(file, old, mode);
        run = Edit(file);
        EXPECT_EQ(run.status, 0) << run.stdErr;
        EXPECT_NE(testsupport::ReadFileBytes(file), old);
        EXPECT_EQ(ModeOf(file), mode) << "the editor's save";
    }
    // New files: 0666 less the umask, which the runs inherit.
    fs::remove(Saved());
    fs::remove(root / "icons" / "NEW.ICN");
    mode_t before = umask(027);
    RunResult picked = Pick();
    RunResult edited = Edit(root / "icons" / "NEW.ICN");
    umask(before);
    EXPECT_EQ(picked.status, 0) << picked.stdErr;
    EXPECT_EQ(edited.status, 0) << edited.stdErr;
    EXPECT_EQ(ModeOf(Saved()), 0640u);
    EXPECT_EQ(ModeOf(root / "icons" / "NEW.ICN"), 0640u);
}

TEST_F(SaveTarget, ASaveThroughASymbolicLinkWritesTheFileItNamesAndKeepsTheLink)
{
    // The picker's SAVED.ICN a link to an icon in another folder of the drive.
    fs::path mine = drive / "ICONS" / "MINE.ICN";
    WriteWithMode(mine, old, 0600);
    fs::create_symlink("../ICONS/MINE.ICN", Saved());
    RunResult run = Pick();
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_TRUE(fs::is_symlink(Saved()));
    EXPECT_EQ(fs::read_symlink(Saved()), "../ICONS/MINE.ICN");
    EXPECT_EQ(testsupport::ReadFileBytes(mine), chosen);
    EXPECT_EQ(ModeOf(mine), 0600u);
    EXPECT_EQ(reliability::Names(drive / "_DAT"),
              (std::set<std::string>{"APPMGR.DAT", "SAVED.ICN"}));
    EXPECT_EQ(reliability::Names(drive / "ICONS"), (std::set<std::string>{"MINE.ICN"}))
        << "no temporary left beside the target";

    // A read-only file through the link is not replaced, and nothing is left anywhere.
    chmod(mine.c_str(), 0400);
    run = Pick();
    EXPECT_EQ(run.status, 5) << run.stdErr;
    EXPECT_NE(run.stdErr.find(": Permission denied"), std::string::npos) << run.stdErr;
    EXPECT_EQ(testsupport::ReadFileBytes(mine), chosen);
    EXPECT_TRUE(fs::is_symlink(Saved()));
    EXPECT_EQ(reliability::Names(drive / "_DAT"),
              (std::set<std::string>{"APPMGR.DAT", "SAVED.ICN"}));
    EXPECT_EQ(reliability::Names(drive / "ICONS"), (std::set<std::string>{"MINE.ICN"}));

    // The editor's FILE a link into another folder: that folder is where the save happens.
    fs::path real = root / "icons" / "REAL.ICN", link = root / "links" / "EDIT.ICN";
    WriteWithMode(real, old, 0600);
    fs::create_directories(link.parent_path());
    fs::create_symlink(real, link);
    run = Edit(link);
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_TRUE(fs::is_symlink(link));
    std::string saved = testsupport::ReadFileBytes(real);
    EXPECT_EQ(saved.size(), 200u);
    EXPECT_NE(saved, old);
    EXPECT_EQ(ModeOf(real), 0600u);
    EXPECT_EQ(reliability::Names(root / "links"), (std::set<std::string>{"EDIT.ICN"}));
    EXPECT_EQ(reliability::Names(root / "icons"), (std::set<std::string>{"REAL.ICN"}));
    EXPECT_NE(run.stdErr.find("saved the icon to " + real.string()), std::string::npos)
        << run.stdErr;
}

// The editor refuses up front what it could never save, saying why.
TEST_F(SaveTarget, TheEditorsRefusalsNameTheRealCause)
{
    fs::path icons = root / "icons";
    fs::create_directories(icons);
    fs::create_symlink("GONE.ICN", icons / "DANGLING.ICN");
    const struct {
        std::string name;
        std::string says;
    } cases[] = {
        {"DANGLING.ICN", "it is a symbolic link to GONE.ICN, which names nothing"},
        {"A\\B.ICN", "the name holds a \\ or a :, which a palmtop file name cannot"},
        {"C:ICON.ICN", "the name holds a \\ or a :, which a palmtop file name cannot"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunResult run = Edit(icons / c.name);
        EXPECT_EQ(run.status, 1) << run.stdErr;
        EXPECT_EQ(run.stdErr, "glyfkeep: " + (icons / c.name).string() + ": " + c.says + "\n");
    }
    EXPECT_EQ(reliability::Names(icons), (std::set<std::string>{"DANGLING.ICN"}));
}

// A folder that cannot be listed is refused up front; one that is not writable fails the save
// naming the folder, not the file. Root's rights ignore both, so the runs drop to nobody.
TEST_F(SaveTarget, AFolderThatCannotBeListedOrWrittenIsNamed)
{
    std::string setpriv = FindInPath("setpriv");
    if (getuid() == 0 && setpriv.empty())
        GTEST_SKIP() << "no setpriv to drop root's rights";
    auto asNobody = [&](std::vector<std::string> args) {
        args.insert(args.begin(), {"edit", "--drive-c", drive.string()});
        if (getuid() != 0)
            return Run(args);
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", Binary()});
        return RunProgram(setpriv, args,
                          {{"XDG_DATA_HOME", dataHome.string()}, {"DISPLAY", std::nullopt}});
    };
    fs::path unlisted = root / "unlisted", locked = root / "locked";
    fs::create_directories(unlisted);
    fs::create_directories(locked);
    reliability::WriteBytes(unlisted / "ICON.ICN", old);
    for (const fs::path& path : {root, drive, drive / "_DAT"})
        chmod(path.c_str(), 0755);
    chmod((drive / "_DAT" / "APPMGR.DAT").c_str(), 0644);
    chmod((unlisted / "ICON.ICN").c_str(), 0644);
    chmod(unlisted.c_str(), 0711); // entered, not listed
    chmod(locked.c_str(), 0555);   // listed, not written

    RunResult run = asNobody({"--keys", "Space F10 Esc", (unlisted / "ICON.ICN").string()});
    if (run.status == 126 || run.status == 127)
        GTEST_SKIP() << "cannot run as another user here";
    EXPECT_EQ(run.status, 1) << run.stdErr;
    EXPECT_EQ(run.stdErr, "glyfkeep: " + (unlisted / "ICON.ICN").string() + ": its folder " +
                              unlisted.string() + " cannot be listed: Permission denied\n");

    run = asNobody({"--keys", "Space F10 Enter Esc Alt+L", (locked / "NEW.ICN").string()});
    EXPECT_EQ(run.status, 5) << run.stdErr;
    EXPECT_EQ(run.stdErr, "glyfkeep: the save failed: " + (locked / "NEW.ICN").string() +
                              ": no new file can be made in its folder " + locked.string() +
                              ": Permission denied\n");
    chmod(unlisted.c_str(), 0755);
    chmod(locked.c_str(), 0755);
    EXPECT_EQ(reliability::Names(locked), (std::set<std::string>{}));
}

// A control byte in a path reaches the terminal escaped, from the picker and from the editor.
TEST_F(SaveTarget, ControlBytesOfAPathAreEscapedOnTheOutcomeLine)
{
    fs::path odd = root / "esc\x1b[31mred";
    fs::create_directories(odd);
    RunResult edited = Edit(odd / "ICON.ICN");
    EXPECT_EQ(edited.status, 0) << edited.stdErr;
    EXPECT_EQ(edited.stdErr, "glyfkeep: saved the icon to " + (root / "esc\\x1B[31mred").string() +
                                 "/ICON.ICN (200 bytes)\n");

    fs::path oddDrive = odd / "drive";
    fs::create_directories(oddDrive / "_DAT");
    reliability::WriteBytes(oddDrive / "_DAT" / "APPMGR.DAT",
                            AppmgrBytes({{"Alpha", -1}}, {MakeIcon(1)}));
    RunResult picked = Run({"--drive-c", oddDrive.string(), "--keys", "Enter Enter"});
    EXPECT_EQ(picked.status, 0) << picked.stdErr;
    EXPECT_EQ(picked.stdErr.find('\x1b'), std::string::npos) << picked.stdErr;
    EXPECT_NE(picked.stdErr.find("esc\\x1B[31mred/drive/_DAT/SAVED.ICN"), std::string::npos)
        << picked.stdErr;
}

} // namespace
} // namespace e2e
