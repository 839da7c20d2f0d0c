// The icons of a real palmtop opened in the editor, changed by every command, changed back
// and saved: byte for byte the file they were, padding bits included. The two real files
// that are 200 bytes but no icon are refused and left as they were.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/editor/editor_runs.h"

namespace editortest
{
namespace
{

namespace fs = std::filesystem;

// Each command followed later by its opposite: a clear and a pen stroke undone (the third
// undo finds nothing left to undo), pixels toggled twice, an invert, the
// shifts both ways, mirror and flip twice each.
const char kThereAndBack[] = "F4 F2 Right Right F2 F2 F7 F7 F7 Down Space Right Space Left Space "
                             "Right Space F3 Ctrl+Left Ctrl+Up F5 F6 F5 F6 Ctrl+Down Ctrl+Right F3 "
                             "F10 Esc";

TEST(EditorRealIcons, OpenedChangedChangedBackAndSavedByteForByte)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(GLYFKEEP_REALDATA_DIR "/icons", ec))
        if (entry.path().extension() == ".icn")
            files.push_back(entry.path());
    if (files.empty())
        GTEST_SKIP() << "no real icons in " GLYFKEEP_REALDATA_DIR "/icons";
    std::sort(files.begin(), files.end());

    int same = 0, refused = 0;
    for (const fs::path& path : files) {
        SCOPED_TRACE(path.filename().string());
        Bytes bytes = *reliability::ReadBytes(path);
        EditorDrives drives;
        reliability::WriteBytes(drives.File("REAL.ICN"), bytes);
        auto outcome = RunEditor(drives, kThereAndBack, "D:\\REAL.ICN");
        bool icon =
            bytes.size() == 200 && bytes.compare(0, 8, Bytes("\1\0\1\0\x2C\0\x20\0", 8)) == 0;
        EXPECT_EQ(outcome.status, icon ? 0 : 1) << outcome.stdErr;
        EXPECT_EQ(reliability::ReadBytes(drives.File("REAL.ICN")), bytes);
        EXPECT_EQ(reliability::Names(drives.d.root), (std::set<std::string>{"REAL.ICN", "_DAT"}));
        (icon ? same : refused)++;
    }
    EXPECT_EQ(refused, 2) << "bat_chconv.icn and bat_do_swp_a.icn have no icon header";
    std::printf("real icons: %d saved byte for byte after the round trip, %d refused\n", same,
                refused);
}

// The same round trip saves a changed file in between: what lands on the disk at the end is
// the original, so the last save wrote the bytes back, not merely left them alone.
TEST(EditorRealIcons, ASavedChangeAndItsUndoWriteTheBytesBack)
{
    fs::path path = GLYFKEEP_REALDATA_DIR "/icons/bat_ec.icn";
    if (!fs::exists(path))
        GTEST_SKIP() << "no real icons in " GLYFKEEP_REALDATA_DIR "/icons";
    Bytes bytes = *reliability::ReadBytes(path);
    EditorDrives drives;
    reliability::WriteBytes(drives.File("REAL.ICN"), bytes);
    auto outcome = RunEditor(drives, "F3 F10", "D:\\REAL.ICN");
    EXPECT_EQ(outcome.status, 3);
    Bytes inverted = *reliability::ReadBytes(drives.File("REAL.ICN"));
    EXPECT_NE(inverted, bytes);
    for (int row = 0; row < 32; ++row)
        EXPECT_EQ(inverted[8 + row * 6 + 5] & 0x0F, bytes[8 + row * 6 + 5] & 0x0F)
            << "padding kept in row " << row;
    outcome = RunEditor(drives, "F3 F10 Esc", "D:\\REAL.ICN");
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(reliability::ReadBytes(drives.File("REAL.ICN")), bytes);
}

} // namespace
} // namespace editortest
