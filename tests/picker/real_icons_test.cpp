// The icons of a real palmtop as the icon records of an APPMGR.DAT made here: the picker
// saves each real icon byte for byte, padding bits included, and saves nothing (and
// shows no confirmation) for the two files that are 200 bytes but no icon.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/drive_files.h"
#include "tests/support/picker_child.h"

namespace reliability
{
namespace
{

namespace fs = std::filesystem;

// The name decides the order of the icons and, cut to 15 characters, is the application's name in
// the table.
struct RealIcon {
    std::string name;
    Bytes bytes;
};

// Returns the icons sorted by name, or an empty vector when there are none, which makes the test
// skip.
std::vector<RealIcon> LoadRealIcons()
{
    std::vector<RealIcon> icons;
    // With an error code, a missing folder gives an empty iteration instead of an exception.
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(GLYFKEEP_REALDATA_DIR "/icons", ec))
        if (entry.path().extension() == ".icn")
            icons.push_back({entry.path().filename().string(), *ReadBytes(entry.path())});
    // Directory order is unspecified; sorting keeps the groups and list positions the same from
    // run to run.
    std::sort(icons.begin(), icons.end(),
              [](const RealIcon& a, const RealIcon& b) { return a.name < b.name; });
    return icons;
}

// The size is checked too, so a caller may index all 200 bytes after a true result.
bool HasIconHeader(const Bytes& bytes)
{
    // The length is given because the header contains zero bytes, at which a plain C string would
    // end.
    static const Bytes header("\x01\x00\x01\x00\x2C\x00\x20\x00", 8);
    return bytes.size() == 200 && bytes.compare(0, 8, header) == 0;
}

TEST(RealIcons, EachIconIsSavedByteForByteAndNonIconsAreNot)
{
    std::vector<RealIcon> icons = LoadRealIcons();
    if (icons.empty())
        GTEST_SKIP() << "no real icons in " GLYFKEEP_REALDATA_DIR "/icons";
    std::set<std::string> notIcons;
    // Counts rows, not icons. A row is 6 bytes, 48 bits for 44 columns, so the low four bits of
    // its last byte are padding. The last index used is 8 + 31 * 6 + 5 = 199.
    int paddingSet = 0;
    for (const RealIcon& icon : icons) {
        if (!HasIconHeader(icon.bytes))
            notIcons.insert(icon.name);
        else
            for (int row = 0; row < 32; ++row)
                paddingSet += ((uint8_t)icon.bytes[8 + row * 6 + 5] & 0x0F) != 0;
    }
    ASSERT_EQ(notIcons, (std::set<std::string>{"bat_chconv.icn", "bat_do_swp_a.icn"}));
    ASSERT_GT(paddingSet, 0) << "some real icons carry bits in their padding columns";

    TempDrive drive;
    int saved = 0, skipped = 0;
    // At most 22 icon records fit in one file: a table per group of 22.
    for (size_t first = 0; first < icons.size(); first += 22) {
        // The last group may be shorter: 50 icons would make groups of 22, 22 and 6.
        size_t last = std::min(icons.size(), first + 22);
        std::vector<App> apps;
        std::vector<Bytes> records;
        for (size_t i = first; i < last; ++i) {
            // References count from the start of the group, since each table has its own records:
            // the first icon gets -1 and the twenty-second -22.
            apps.push_back({icons[i].name.substr(0, 15), (int16_t)(-1 - (int)(i - first))});
            records.push_back(icons[i].bytes);
        }
        WriteBytes(drive.dat() / "APPMGR.DAT", AppmgrBytes(apps, records));
        for (size_t i = first; i < last; ++i) {
            SCOPED_TRACE(icons[i].name);
            // A file found after the run must come from that run, not from the icon before.
            fs::remove(drive.dat() / "SAVED.ICN");
            PickerRun run;
            run.drive = drive.root;
            std::string keys;
            for (size_t down = first; down < i; ++down)
                keys += "Down ";
            // One Down for each line above the icon: the third of a group gets "Down Down Enter
            // Enter". The first Enter accepts and the second closes the confirmation.
            run.keys = Keys(keys + "Enter Enter");
            PickerOutcome outcome = RunPicker(run);
            EXPECT_TRUE(outcome.exited && outcome.returned) << outcome.stdErr;
            EXPECT_EQ(outcome.status, 0);
            EXPECT_EQ(outcome.stdErr, "");
            if (notIcons.count(icons[i].name)) {
                ++skipped;
                EXPECT_FALSE(fs::exists(drive.dat() / "SAVED.ICN"));
                // For the first line two keys are queued and only one is read.
                EXPECT_EQ(outcome.keysRead, (int)run.keys.size() - 1)
                    << "no confirmation takes the last Enter";
            } else {
                ++saved;
                EXPECT_EQ(ReadBytes(drive.dat() / "SAVED.ICN"), icons[i].bytes);
                EXPECT_EQ(outcome.keysRead, (int)run.keys.size());
            }
        }
    }
    EXPECT_EQ(saved + skipped, (int)icons.size());
    std::printf("real icons: %d saved byte for byte, %d non-icons not saved\n", saved, skipped);
}

} // namespace
} // namespace reliability
