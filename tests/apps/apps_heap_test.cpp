// The list editor when the heap refuses a request: every request of a run that edits and
// saves, refused in turn, ends the run with the toolkit's out-of-memory status and leaves the
// file either as it was or wholly saved, with no temporary beside it; and the built-in icons
// shown as the model shows them.
#include <gtest/gtest.h>

#include "tests/apps/apps_runs.h"

namespace
{

using appstest::AppmgrModel;
using appstest::AppsDrives;
using appstest::Bytes;
using reliability::Names;
using reliability::ReadBytes;
using reliability::WriteBytes;

TEST(AppsHeap, EveryRefusedRequestEndsTheRunAndLosesNothing)
{
    const Bytes start = appstest::ListOf(6, 3);
    AppmgrModel saved{start};
    Bytes held = saved.SlotBytes(1);
    saved.SetSlot(1, saved.SlotBytes(2));
    saved.SetSlot(2, held);
    const std::string script = "Down Ctrl+Down F3 F10 F10 Del Esc F1 Enter Esc";
    uint64_t requests = 0;
    {
        AppsDrives drives;
        WriteBytes(drives.File(), start);
        auto outcome = appstest::RunApps(drives, script);
        ASSERT_EQ(outcome.status, 0) << outcome.stdErr;
        EXPECT_TRUE(ReadBytes(drives.File()) == saved.bytes);
        EXPECT_EQ(outcome.bytesHeldAtEnd, 0u);
        requests = outcome.heapRequests;
    }
    ASSERT_GT(requests, 3u);
    for (uint64_t n = 1; n <= requests; ++n) {
        SCOPED_TRACE("request " + std::to_string(n) + " of " + std::to_string(requests));
        AppsDrives drives;
        WriteBytes(drives.File(), start);
        auto outcome = appstest::RunApps(drives, script, {}, "D:\\APPMGR.DAT", 200, (int64_t)n);
        EXPECT_EQ(outcome.status, 99) << outcome.stdErr;
        auto now = ReadBytes(drives.File());
        EXPECT_TRUE(now == start || now == saved.bytes);
        std::set<std::string> names = Names(drives.d.root);
        names.erase("APPMGR.BAK");
        EXPECT_EQ(names, (std::set<std::string>{"APPMGR.DAT", "_DAT"})) << "no temporary";
    }
}

// Built-in icon 8 shows stored icon 16 on the 100LX, as the picker shows it: the preview of
// an application with icon 8 on model 100 is that of one with icon 16 on model 200.
TEST(AppsScreens, ThePreviewRemapsTheBuiltInIconsOnModel100)
{
    auto preview = [](int16_t icon, int model) {
        AppsDrives drives;
        WriteBytes(drives.File(), reliability::AppmgrBytes({{"&Icon", icon}}, {}));
        auto outcome = appstest::RunApps(drives, "Home", {}, "D:\\APPMGR.DAT", model);
        EXPECT_EQ(outcome.status, 3);
        std::string pixels;
        for (int y = 8; y < 50; ++y)
            for (int x = 530; x < 590; ++x)
                pixels += outcome.screen.Get(x, y) ? '#' : '.';
        return pixels;
    };
    EXPECT_EQ(preview(8, 100), preview(16, 200));
    EXPECT_NE(preview(8, 100), preview(8, 200));
}

} // namespace
