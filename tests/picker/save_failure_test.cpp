// A save that cannot be made: the drive refuses writes, the save's folder is missing,
// SAVED.ICN is a folder, or the write, flush, close or rename fails part-way through the
// injected file layer. The program ends normally without a confirmation, and the icon
// file is left exactly as it was, with no partial or temporary file beside it.
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/drive_files.h"
#include "tests/support/picker_child.h"

namespace reliability
{
namespace
{

namespace fs = std::filesystem;

struct SaveCase {
    const char* name;
    FileFaults faults;
    bool savedIsFolder = false;
    bool saves = false; // the control case: nothing breaks
};

FileFaults Faults(void (*set)(FileFaults&))
{
    FileFaults faults;
    set(faults);
    return faults;
}

const SaveCase kCases[] = {
    {"no fault", {}, false, true},
    {"write-protected drive", Faults([](FileFaults& f) { f.refuseWrites = true; })},
    {"save folder missing", Faults([](FileFaults& f) { f.saveFolderMissing = true; })},
    {"SAVED.ICN is a folder", {}, true},
    {"write stops half-way", Faults([](FileFaults& f) { f.writeStopsAfter = 100; })},
    {"write stores nothing", Faults([](FileFaults& f) { f.writeStopsAfter = 0; })},
    {"write stops one byte short", Faults([](FileFaults& f) { f.writeStopsAfter = 199; })},
    {"flush fails", Faults([](FileFaults& f) { f.flushFails = true; })},
    {"close fails", Faults([](FileFaults& f) { f.closeFails = true; })},
    {"rename fails", Faults([](FileFaults& f) { f.renameFails = true; })},
};

class SaveFailure : public ::testing::TestWithParam<SaveCase>
{
  protected:
    void SetUp() override
    {
        WriteBytes(drive.dat() / "APPMGR.DAT", AppmgrBytes({{"Memo", -1}}, {chosen}));
    }

    PickerOutcome RunSave(const FileFaults& faults)
    {
        PickerRun run;
        run.drive = drive.root;
        run.keys = Keys("Enter Enter");
        run.faults = faults;
        return RunPicker(run);
    }

    // Status 0 and no confirmation box: the second Enter is never read.
    void ExpectNormalEndWithoutBox(const PickerOutcome& outcome)
    {
        EXPECT_TRUE(outcome.exited && outcome.returned) << outcome.stdErr;
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.stdErr, "");
        EXPECT_EQ(outcome.waits, 1);
        EXPECT_EQ(outcome.keysRead, 1);
        EXPECT_FALSE(outcome.graphicsAtEnd);
    }

    TempDrive drive;
    const Bytes chosen = IconBytes(2), existing = IconBytes(7);
};

TEST_P(SaveFailure, LeavesTheIconFileAsItWas)
{
    const SaveCase& c = GetParam();
    for (bool hadFile : {true, false}) {
        if (c.savedIsFolder && !hadFile)
            continue;
        SCOPED_TRACE(hadFile ? "SAVED.ICN existed" : "no SAVED.ICN before");
        fs::remove_all(drive.dat() / "SAVED.ICN");
        if (c.savedIsFolder)
            fs::create_directory(drive.dat() / "SAVED.ICN");
        else if (hadFile)
            WriteBytes(drive.dat() / "SAVED.ICN", existing);
        std::set<std::string> before = Names(drive.dat());

        PickerOutcome outcome = RunSave(c.faults);
        if (c.saves) {
            EXPECT_EQ(outcome.status, 0);
            EXPECT_EQ(outcome.waits, 2) << "the confirmation waits for its key";
            EXPECT_EQ(ReadBytes(drive.dat() / "SAVED.ICN"), chosen);
            EXPECT_EQ(Names(drive.dat()), (std::set<std::string>{"APPMGR.DAT", "SAVED.ICN"}));
            continue;
        }
        ExpectNormalEndWithoutBox(outcome);
        EXPECT_EQ(Names(drive.dat()), before) << "no partial or temporary file";
        EXPECT_EQ(Names(drive.root), (std::set<std::string>{"_DAT"})) << "nothing elsewhere";
        if (c.savedIsFolder) {
            EXPECT_TRUE(fs::is_directory(drive.dat() / "SAVED.ICN"));
            EXPECT_TRUE(fs::is_empty(drive.dat() / "SAVED.ICN"));
        } else if (hadFile) {
            EXPECT_EQ(ReadBytes(drive.dat() / "SAVED.ICN"), existing);
        } else {
            EXPECT_FALSE(fs::exists(drive.dat() / "SAVED.ICN"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveFailure, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 if (std::isalnum((unsigned char)*p))
                                     name += *p;
                             return name;
                         });

// The same through the host's own permission bits. Root ignores them, so under root (as
// in CI) the run drops to user nobody, for whom the drive is readable and _DAT read-only.
TEST_F(SaveFailure, ReadOnlyFolderOnTheHost)
{
    constexpr unsigned kNobody = 65534;
    WriteBytes(drive.dat() / "SAVED.ICN", existing);
    PickerRun run;
    run.drive = drive.root;
    run.keys = Keys("Enter Enter");
    const fs::perms readable = fs::perms::others_read | fs::perms::others_exec;
    if (geteuid() == 0) {
        run.runAsUser = kNobody;
        fs::permissions(drive.root, readable, fs::perm_options::add);
        for (const char* file : {"APPMGR.DAT", "SAVED.ICN"})
            fs::permissions(drive.dat() / file, fs::perms::others_read, fs::perm_options::add);
        fs::permissions(drive.dat(), fs::perms::owner_all | readable);
    } else {
        fs::permissions(drive.dat(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    PickerOutcome outcome = RunPicker(run);
    fs::permissions(drive.dat(), fs::perms::owner_all);
    if (outcome.status == 126 && !outcome.reported)
        GTEST_SKIP() << "cannot drop root's rights to user nobody here";
    ExpectNormalEndWithoutBox(outcome);
    EXPECT_EQ(ReadBytes(drive.dat() / "SAVED.ICN"), existing);
    EXPECT_EQ(Names(drive.dat()), (std::set<std::string>{"APPMGR.DAT", "SAVED.ICN"}));
}

} // namespace
} // namespace reliability
