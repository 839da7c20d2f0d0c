// The list editor's files: a file opened and saved without a change keeps every byte (the
// sample, hostile files, real icon records), an edit touches only its field, a failed save
// loses nothing and leaves the backups alone, the backup's name is one nothing has; and the
// command on the host: a FILE that is no APPMGR.DAT refused, a drive folder, the outcome line,
// the saved file read by the picker.
#include <gtest/gtest.h>

#include <random>

#include "appdata/apptable.h"
#include "tests/apps/apps_runs.h"
#include "tests/support/child_process.h"

namespace
{

namespace fs = std::filesystem;
using appstest::AppmgrModel;
using appstest::AppsDrives;
using appstest::Bytes;
using reliability::FileFaults;
using reliability::Names;
using reliability::ReadBytes;
using reliability::WriteBytes;

const char kGlyfkeep[] = GLYFKEEP_BINARY_DIR "/glyfkeep";

// Random bytes in every field and between them, as the workshop's round trip has them: names
// without a terminator, references to missing records, counts below zero and above 38.
std::vector<Bytes> HostileFiles()
{
    std::vector<Bytes> files;
    std::mt19937 random(95);
    const int16_t counts[] = {0, 1, 15, 38, 39, -3, 1000};
    const int records[] = {0, 1, 7, 22};
    for (int16_t count : counts)
        for (int k : records) {
            Bytes bytes(vor::APP_ICONS_OFFSET + vor::ICON_SIZE * k, '\0');
            for (char& byte : bytes)
                byte = (char)random();
            bytes[2] = (char)(count & 0xFF), bytes[3] = (char)(count >> 8);
            for (int slot = 0; slot < 38 && k; slot += 3) {
                char* at = &bytes[vor::APP_SLOTS_OFFSET + vor::APP_SLOT_SIZE * slot];
                at[0] = (char)(-1 - slot % k), at[1] = (char)0xFF;
            }
            files.push_back(bytes);
        }
    return files;
}

// Up to 22 real icon records as found, shared by the 38 slots, one named only by an
// alternate reference; empty when the real icons are not there.
Bytes RealRecordsFile()
{
    std::vector<Bytes> records;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(GLYFKEEP_REALDATA_DIR "/icons", ec))
        if (entry.path().extension() == ".icn" && records.size() < 22)
            records.push_back(testsupport::ReadFileBytes(entry.path()));
    if (records.empty())
        return {};
    AppmgrModel file{Bytes(vor::APP_ICONS_OFFSET, '\0')};
    file.SetCount(38);
    for (int slot = 0; slot < 38; ++slot) {
        file.SetWord(file.Slot(slot), (int16_t)(-1 - slot % (int)records.size()));
        file.SetWord(file.Slot(slot) + 8,
                     slot == 5 ? (int16_t) - (int)records.size() : file.Word(file.Slot(slot)));
        file.SetName(slot, "Real &" + std::to_string(slot));
    }
    for (const Bytes& record : records)
        file.bytes += record;
    return file.bytes;
}

void ExpectOpenAndSaveKeepsEveryByte(const Bytes& start)
{
    AppsDrives drives;
    WriteBytes(drives.File(), start);
    auto outcome = appstest::RunApps(drives, "F10 Esc");
    EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
    EXPECT_TRUE(ReadBytes(drives.File()) == start);
    EXPECT_EQ(Names(drives.d.root), (std::set<std::string>{"APPMGR.DAT", "_DAT"}))
        << "no backup of a save that changed nothing, no temporary";
}

TEST(AppsFiles, OpenAndSaveWithoutAChangeKeepsEveryByte)
{
    {
        SCOPED_TRACE("the sample");
        ExpectOpenAndSaveKeepsEveryByte(
            testsupport::ReadFileBytes(GLYFKEEP_SOURCE_DIR "/sample/drive-c/_DAT/APPMGR.DAT"));
    }
    int n = 0;
    for (const Bytes& file : HostileFiles()) {
        SCOPED_TRACE("hostile file " + std::to_string(n++));
        ExpectOpenAndSaveKeepsEveryByte(file);
    }
    {
        SCOPED_TRACE("the picker's files");
        ExpectOpenAndSaveKeepsEveryByte(appstest::ListOf(38, 22));
        ExpectOpenAndSaveKeepsEveryByte(appstest::ListOf(0, 0));
    }
    Bytes real = RealRecordsFile();
    if (real.empty())
        GTEST_SKIP() << "no real icons in " GLYFKEEP_REALDATA_DIR "/icons";
    SCOPED_TRACE("22 real icon records");
    EXPECT_EQ(real.size(), 8774u);
    ExpectOpenAndSaveKeepsEveryByte(real);
}

// A rename in a hostile file changes the name's 15 bytes and nothing else: not the count word,
// not the words, references and texts of any slot, not the bytes past the count.
TEST(AppsFiles, AnEditChangesOnlyTheFieldEdited)
{
    int n = 0;
    for (const Bytes& start : HostileFiles()) {
        SCOPED_TRACE("hostile file " + std::to_string(n++));
        AppsDrives drives;
        WriteBytes(drives.File(), start);
        auto outcome = appstest::RunApps(drives, "F3 \"&Zed\" F10 F10 Esc");
        EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
        auto saved = ReadBytes(drives.File());
        ASSERT_TRUE(saved && saved->size() == start.size());
        int16_t count = (int16_t)((uint8_t)start[2] | (uint8_t)start[3] << 8);
        for (size_t i = 0; i < start.size(); ++i)
            if ((*saved)[i] != start[i]) {
                ASSERT_GT(count, 0) << "an empty list has nothing to edit";
                ASSERT_TRUE(i >= 14 && i < 29) << "byte " << i << " changed";
            }
        EXPECT_TRUE(count <= 0 || saved->substr(14, 4) == "&Zed");
    }
}

FileFaults Faults(void (*set)(FileFaults&))
{
    FileFaults faults;
    set(faults);
    return faults;
}

// A save that fails says so, keeps the file, the user's backups and the folder as they were,
// lets the user leave without saving, and ends the run with status 5.
TEST(AppsFiles, AFailedSaveLosesNothingAndLeavesTheBackupsAlone)
{
    const struct {
        const char* name;
        FileFaults faults;
        bool readOnly;
    } cases[] = {
        {"read-only file", {}, true},
        {"full disk", Faults([](FileFaults& f) { f.writeStopsAfter = 100; }), false},
        {"unwritable folder", Faults([](FileFaults& f) { f.refuseWrites = true; }), false},
    };
    const Bytes start = appstest::ListOf(5, 2);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppsDrives drives;
        fs::path file = drives.File();
        WriteBytes(file, start);
        WriteBytes(drives.File("APPMGR.BAK"), "the user's own backup");
        if (c.readOnly)
            fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
        auto outcome = appstest::RunApps(drives, "Down Ctrl+Down F10 Enter Esc Alt+L", c.faults);
        EXPECT_EQ(outcome.status, 5) << outcome.stdErr;
        EXPECT_TRUE(outcome.returned);
        EXPECT_TRUE(ReadBytes(file) == start);
        EXPECT_EQ(ReadBytes(drives.File("APPMGR.BAK")), "the user's own backup");
        EXPECT_EQ(Names(drives.d.root), (std::set<std::string>{"APPMGR.BAK", "APPMGR.DAT", "_DAT"}))
            << "no temporary and no backup of a save that did not happen";
    }
}

// The backup takes the first name nothing has, once per run, never over a file or a folder.
TEST(AppsFiles, TheBackupIsMadeOnceUnderANameNothingHas)
{
    AppsDrives drives;
    const Bytes start = appstest::ListOf(5, 2);
    WriteBytes(drives.File(), start);
    WriteBytes(drives.File("APPMGR.BAK"), "older");
    fs::create_directory(drives.File("APPMGR.B01"));
    auto outcome = appstest::RunApps(drives, "Down Ctrl+Down F10 Ctrl+Down F10 Esc");
    EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
    EXPECT_EQ(ReadBytes(drives.File("APPMGR.BAK")), "older");
    EXPECT_TRUE(fs::is_directory(drives.File("APPMGR.B01")));
    EXPECT_TRUE(ReadBytes(drives.File("APPMGR.B02")) == start) << "the file as it was at the start";
    EXPECT_EQ(Names(drives.d.root), (std::set<std::string>{"APPMGR.B01", "APPMGR.B02", "APPMGR.BAK",
                                                           "APPMGR.DAT", "_DAT"}));
}

// glyfkeep apps FILE on the host: what is no APPMGR.DAT of a length the application manager
// writes is refused with status 1 before anything runs, and left as it was.
TEST(AppsCommand, AFileThatIsNoAppmgrIsRefusedUntouched)
{
    fs::path dir = testsupport::MakeTempDir("apps-refused");
    const struct {
        const char* name;
        Bytes bytes;
        const char* why;
    } cases[] = {
        {"ONE.DAT", Bytes(4375, 'x'), "4375 bytes"},
        {"SHORT.DAT", Bytes(4174, '\0'), "4174 bytes"},
        {"LONG.DAT", Bytes(8974, '\0'), "8974 bytes"},
        {"EMPTY.DAT", Bytes(), "0 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(dir / c.name, c.bytes);
        auto result = testsupport::RunProgram(
            kGlyfkeep, {"apps", (dir / c.name).string(), "--keys", "F10 Esc"},
            {{"XDG_DATA_HOME", (dir / "data").string()}});
        EXPECT_EQ(result.status, 1);
        EXPECT_NE(result.stdErr.find("not an APPMGR.DAT"), std::string::npos) << result.stdErr;
        EXPECT_NE(result.stdErr.find(c.why), std::string::npos) << result.stdErr;
        EXPECT_TRUE(ReadBytes(dir / c.name) == c.bytes);
    }
    auto missing = testsupport::RunProgram(kGlyfkeep, {"apps", (dir / "NONE.DAT").string()});
    EXPECT_EQ(missing.status, 1);
    auto folder = testsupport::RunProgram(kGlyfkeep, {"apps", dir.string(), "--keys", "Esc"});
    EXPECT_EQ(folder.status, 1);
    EXPECT_NE(folder.stdErr.find("without _DAT\\APPMGR.DAT"), std::string::npos) << folder.stdErr;
    EXPECT_EQ(Names(dir), (std::set<std::string>{"EMPTY.DAT", "LONG.DAT", "ONE.DAT", "SHORT.DAT"}));
    fs::remove_all(dir);
}

// A drive folder's _DAT\APPMGR.DAT is edited where it is; the outcome line says what was saved
// where and names the backup, which has the file's permissions; glyfkeep list and the picker
// read the saved file.
TEST(AppsCommand, ADriveFolderIsEditedWhereItIsAndTheLineSaysWhere)
{
    fs::path dir = testsupport::MakeTempDir("apps-drive");
    fs::create_directories(dir / "drive" / "_DAT");
    fs::path file = dir / "drive" / "_DAT" / "APPMGR.DAT";
    const Bytes start = appstest::ListOf(4, 2);
    WriteBytes(file, start);
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    testsupport::EnvChanges env = {{"XDG_DATA_HOME", (dir / "data").string()}};
    auto result = testsupport::RunProgram(
        kGlyfkeep, {"apps", (dir / "drive").string(), "--keys", "Ctrl+Down F10 Esc"}, env);
    EXPECT_EQ(result.status, 0) << result.stdErr;
    EXPECT_NE(result.stdErr.find("glyfkeep: saved 4 applications and 2 icon records to " +
                                 file.string() + " (4774 bytes); the file as it was is kept as " +
                                 (dir / "drive" / "_DAT" / "APPMGR.BAK").string()),
              std::string::npos)
        << result.stdErr;
    EXPECT_TRUE(ReadBytes(file.parent_path() / "APPMGR.BAK") == start);
    const auto privateFile = fs::perms::owner_read | fs::perms::owner_write;
    EXPECT_EQ(fs::status(file).permissions(), privateFile);
    EXPECT_EQ(fs::status(file.parent_path() / "APPMGR.BAK").permissions(), privateFile)
        << "a private list stays private in its backup";
    auto listed = testsupport::RunProgram(kGlyfkeep, {"list", file.string()});
    EXPECT_NE(listed.stdOut.find(" 0  [B] App 2"), std::string::npos) << listed.stdOut;
    EXPECT_NE(listed.stdOut.find(" 1  [A] App 1"), std::string::npos) << listed.stdOut;
    // The picker saves the first application's icon, now App 2's record 1.
    auto picked = testsupport::RunProgram(kGlyfkeep, {file.string(), "--keys", "Enter Enter"}, env);
    EXPECT_EQ(picked.status, 0) << picked.stdErr;
    EXPECT_TRUE(ReadBytes(file.parent_path() / "SAVED.ICN") == reliability::IconBytes(2));
    auto unchanged =
        testsupport::RunProgram(kGlyfkeep, {"apps", file.string(), "--keys", "Esc"}, env);
    EXPECT_EQ(unchanged.status, 0);
    EXPECT_NE(unchanged.stdErr.find("nothing saved: the list was not changed"), std::string::npos)
        << unchanged.stdErr;
    fs::remove_all(dir);
}

// SIGTERM and SIGHUP cannot ask: a signal in the middle of a save (at the first sync) ends the
// run as the signal does, the file and the folder as they were but for the unsaved list kept
// beside it as APPMGR.DAT.save, a new file of its own; and a list as saved keeps nothing.
TEST(AppsCommand, ASignalThatCannotAskKeepsTheUnsavedList)
{
    std::string strace = testsupport::FindInPath("strace");
    if (strace.empty())
        GTEST_SKIP() << "strace is not installed (scripts/setup.sh test installs it)";
    if (testsupport::RunProgram(strace, {"-qq", "-o", "/dev/null", "true"}).status != 0)
        GTEST_SKIP() << "strace cannot trace here (no ptrace in this sandbox?)";
    fs::path dir = testsupport::MakeTempDir("apps-signal");
    fs::path file = dir / "APPMGR.DAT";
    const Bytes start = appstest::ListOf(4, 2);
    AppmgrModel moved{start};
    Bytes held = moved.SlotBytes(0);
    moved.SetSlot(0, moved.SlotBytes(1));
    moved.SetSlot(1, held);
    for (const char* signal : {"SIGTERM", "SIGHUP"}) {
        SCOPED_TRACE(signal);
        WriteBytes(file, start);
        fs::remove(dir / "APPMGR.DAT.save");
        auto run = testsupport::RunProgram(
            strace,
            {"-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e",
             std::string("inject=fsync:signal=") + signal + ":when=1", kGlyfkeep, "apps",
             file.string(), "--keys", "Ctrl+Down F10 Esc"},
            {{"XDG_DATA_HOME", (dir / "data").string()}, {"ASAN_OPTIONS", "detect_leaks=0"}});
        EXPECT_TRUE(run.status > 128 || run.status == -1) << run.status << run.stdErr;
        EXPECT_TRUE(ReadBytes(file) == start);
        EXPECT_TRUE(ReadBytes(dir / "APPMGR.DAT.save") == moved.bytes);
        EXPECT_NE(
            run.stdErr.find("the unsaved list is kept in " + (dir / "APPMGR.DAT.save").string()),
            std::string::npos)
            << run.stdErr;
        std::set<std::string> names = Names(dir);
        names.erase("data");
        EXPECT_EQ(names, (std::set<std::string>{"APPMGR.DAT", "APPMGR.DAT.save"}))
            << "no temporary, no backup of a save that did not happen";
    }
    fs::remove(dir / "APPMGR.DAT.save");
    auto unchanged = testsupport::RunProgram(
        strace,
        {"-qq", "-o", "/dev/null", "-e", "trace=fsync", "-e", "inject=fsync:signal=SIGTERM:when=1",
         kGlyfkeep, "apps", file.string(), "--keys", "F10 Esc"},
        {{"XDG_DATA_HOME", (dir / "data").string()}, {"ASAN_OPTIONS", "detect_leaks=0"}});
    EXPECT_TRUE(unchanged.status > 128 || unchanged.status == -1) << unchanged.stdErr;
    EXPECT_FALSE(fs::exists(dir / "APPMGR.DAT.save"));
    EXPECT_TRUE(ReadBytes(file) == start);
    fs::remove_all(dir);
}

// Through a symbolic link the file it names is edited and its backup kept beside it; the link
// stays a link.
TEST(AppsCommand, ALinkIsFollowedAndKept)
{
    fs::path dir = testsupport::MakeTempDir("apps-link");
    fs::create_directories(dir / "real");
    const Bytes start = appstest::ListOf(3, 1);
    WriteBytes(dir / "real" / "APPMGR.DAT", start);
    fs::create_symlink("real/APPMGR.DAT", dir / "LIST.DAT");
    auto run = testsupport::RunProgram(
        kGlyfkeep, {"apps", (dir / "LIST.DAT").string(), "--keys", "Del Enter F10 Esc"},
        {{"XDG_DATA_HOME", (dir / "data").string()}});
    EXPECT_EQ(run.status, 0) << run.stdErr;
    EXPECT_TRUE(fs::is_symlink(dir / "LIST.DAT"));
    EXPECT_TRUE(ReadBytes(dir / "real" / "APPMGR.BAK") == start);
    auto saved = ReadBytes(dir / "real" / "APPMGR.DAT");
    ASSERT_TRUE(saved);
    EXPECT_EQ((*saved)[2], 2) << "one application removed";
    EXPECT_EQ(Names(dir / "real"), (std::set<std::string>{"APPMGR.BAK", "APPMGR.DAT"}));
    fs::remove_all(dir);
}

} // namespace
