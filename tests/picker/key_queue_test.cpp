// Queueing one key sequence too many while the picker runs ends the program at once with
// status 255: graphics mode is kept, nothing is written to stderr and nothing is saved.
#include <gtest/gtest.h>

#include "platform/keys.h"
#include "tests/support/drive_files.h"
#include "tests/support/picker_child.h"

namespace reliability
{
namespace
{

TEST(KeyQueue, OverflowEndsTheRunWithStatus255InGraphicsMode)
{
    TempDrive drive;
    const Bytes existing = IconBytes(4);
    WriteBytes(drive.dat() / "APPMGR.DAT", AppmgrBytes({{"Memo", -1}}, {IconBytes(5)}));
    WriteBytes(drive.dat() / "SAVED.ICN", existing);

    static const vor::KeyCode downKeys[] = {vor::KEY_DOWN, 0};
    PickerRun run;
    run.drive = drive.root;
    run.keys = Keys("Enter Enter");
    int queued = 0;
    // Ten sequences fit; the eleventh must end the program before this returns.
    run.onFirstWait = [&queued](lxsim::Machine&) {
        for (queued = 0; queued < vor::KEY_STACK_SIZE + 1; ++queued)
            vor::QueueKeys(downKeys);
        std::fputs("the queue took eleven sequences\n", stderr);
    };
    PickerOutcome outcome = RunPicker(run);
    EXPECT_TRUE(outcome.exited && outcome.reported && !outcome.returned);
    EXPECT_EQ(outcome.status, 255);
    EXPECT_TRUE(outcome.graphicsAtEnd);
    EXPECT_EQ(outcome.stdErr, "");
    EXPECT_EQ(outcome.keysRead, 0);
    EXPECT_EQ(ReadBytes(drive.dat() / "SAVED.ICN"), existing);
}

} // namespace
} // namespace reliability
