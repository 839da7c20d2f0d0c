// The heap refusing one request of a whole saving run, for every request the run makes:
// each run ends with the out-of-memory line alone on stderr, status 99, the screen back in
// text mode, and the icon file either as it was or, once the save is past, the new icon.
#include <gtest/gtest.h>

#include "tests/support/drive_files.h"
#include "tests/support/picker_child.h"

namespace reliability
{
namespace
{

TEST(HeapFailure, EveryRequestOfASavingRunEndsTheProgramCleanly)
{
    TempDrive drive;
    const Bytes chosen = IconBytes(1), existing = IconBytes(9);
    WriteBytes(drive.dat() / "APPMGR.DAT", AppmgrBytes({{"Memo", -1}, {"Calc", 3}}, {chosen}));
    WriteBytes(drive.dat() / "SAVED.ICN", existing);
    const std::set<std::string> files = {"APPMGR.DAT", "SAVED.ICN"};

    PickerRun run;
    run.drive = drive.root;
    run.keys = Keys("Enter Enter"); // OK on the first line, then the confirmation's button

    // A run that does not fail counts the requests and says when the save began.
    PickerOutcome whole = RunPicker(run);
    ASSERT_TRUE(whole.exited && whole.returned) << whole.stdErr;
    ASSERT_EQ(whole.status, 0);
    ASSERT_EQ(whole.stdErr, "");
    ASSERT_EQ(whole.waits, 2) << "the confirmation box waits for the second Enter";
    ASSERT_EQ(whole.keysRead, 2);
    ASSERT_EQ(ReadBytes(drive.dat() / "SAVED.ICN"), chosen);
    EXPECT_EQ(whole.bytesHeldAtEnd, 0u) << "a completed run releases every block";
    const int64_t total = (int64_t)whole.heapRequests;
    const int64_t beforeSave = whole.requestsBeforeSave;
    ASSERT_GT(beforeSave, 0);
    ASSERT_GT(total, beforeSave) << "the confirmation box allocates after the save";

    int runs = 0;
    for (int64_t n = 1; n <= total; ++n) {
        SCOPED_TRACE("heap request " + std::to_string(n) + " of " + std::to_string(total));
        WriteBytes(drive.dat() / "SAVED.ICN", existing);
        run.failRequest = n;
        PickerOutcome failed = RunPicker(run);
        ++runs;
        EXPECT_TRUE(failed.exited && failed.reported && !failed.returned);
        EXPECT_EQ(failed.status, 99);
        EXPECT_EQ(failed.stdErr, "Fatal error: VorMemFail: Out of memory !\n");
        EXPECT_EQ(failed.stdOut, "");
        EXPECT_FALSE(failed.graphicsAtEnd) << "the fatal exit leaves graphics mode";
        // Before the save the old icon stays; a failure in the confirmation box comes after
        // a complete save, so the file then holds the whole new icon.
        EXPECT_EQ(ReadBytes(drive.dat() / "SAVED.ICN"), n <= beforeSave ? existing : chosen);
        EXPECT_EQ(Names(drive.dat()), files) << "nothing partial or temporary is left";
        if (::testing::Test::HasFailure())
            break; // the first failing request says enough
    }
    EXPECT_EQ(runs, total);
    RecordProperty("heap_requests", (int)total);
    RecordProperty("requests_before_save", (int)beforeSave);
    std::printf("heap failure: %lld runs, each failing one of %lld requests (%lld before the "
                "save)\n",
                (long long)runs, (long long)total, (long long)beforeSave);
}

} // namespace
} // namespace reliability
