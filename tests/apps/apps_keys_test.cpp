// The list editor's keys against the bytes they save: rename, program and arguments, add,
// remove, move, every way of changing an icon, the leave question, the 38th entry and the
// 22nd icon record and one past each; every saved file also read by glyfkeep list.
#include <gtest/gtest.h>

#include <functional>

#include "appdata/apptable.h"
#include "tests/apps/apps_runs.h"
#include "tests/support/child_process.h"
#include "tests/support/golden.h"

namespace
{

namespace fs = std::filesystem;
using appstest::AppmgrModel;
using appstest::AppsDrives;
using appstest::Bytes;
using reliability::ReadBytes;
using reliability::WriteBytes;

// Four applications: a built-in one, two that share icon record 0 and one with record 1; the
// words, a text and bytes after a name's end that no edit may touch; two launch letters alike.
Bytes Start()
{
    AppmgrModel file{
        reliability::AppmgrBytes({{"&Memo", 2}, {"&Dice", -1}, {"Star &Gazer", -2}, {"&Dup", -1}},
                                 {reliability::IconBytes(1), reliability::IconBytes(2)})};
    file.SetProgram(1, "C:\\GAMES\\DICE.EXE");
    file.bytes[file.Slot(2) + 10 + 12] = 0x7F; // after "Star &Gazer" and its zero
    file.bytes[file.Slot(2) + 10 + 14] = 0x01;
    for (int i = 0; i < 4; ++i) {
        file.SetWord(file.Slot(i) + 2, (int16_t)(0x1111 * (i + 1)));
        file.SetWord(file.Slot(i) + 4, (int16_t)-i);
        file.SetWord(file.Slot(i) + 6, (int16_t)(0x0100 + i));
    }
    return file.bytes;
}

// The listing of glyfkeep list for a file, without the file's name.
std::string Listing(const fs::path& file)
{
    auto result = testsupport::RunProgram(GLYFKEEP_BINARY_DIR "/glyfkeep", {"list", file.string()});
    std::string out = result.stdOut;
    size_t colon = out.find(": ");
    return result.status == 0 && colon != std::string::npos ? out.substr(colon) : "refused";
}

struct KeyCase {
    const char* name;
    const char* script;
    std::function<void(AppmgrModel&)> change; // from Start() to the bytes expected
};

void Swap(AppmgrModel& m, int a, int b)
{
    Bytes held = m.SlotBytes(a);
    m.SetSlot(a, m.SlotBytes(b));
    m.SetSlot(b, held);
}

void RemoveSlot(AppmgrModel& m, int index, int count)
{
    for (int i = index; i + 1 < count; ++i)
        m.SetSlot(i, m.SlotBytes(i + 1));
    m.SetSlot(count - 1, Bytes(115, '\0'));
    m.SetCount((int16_t)(count - 1));
}

const Bytes kNewIcon = reliability::IconBytes(9);

// The first application's icon: the icon file NEW.ICN (or the PBM of the same pixels), a
// record of its own after the others.
void FirstGetsTheNewIcon(AppmgrModel& m)
{
    m.SetIcon(0, -3);
    m.bytes += kNewIcon;
}

const KeyCase kKeyCases[] = {
    {"rename", "Down F3 \"Dice &Roller\" F10 F10 Esc",
     [](AppmgrModel& m) { m.SetName(1, "Dice &Roller"); }},
    {"the dialog accepted unchanged", "Down Down F3 F10 F10 Esc", [](AppmgrModel&) {}},
    {"the dialog left with Esc", "Down F3 \"Zzz\" Esc F10 Esc", [](AppmgrModel&) {}},
    {"program and arguments", "Down F3 Tab \"C:\\BIN\\ROLL.EXE\" Tab \"-x 3\" Enter F10 Esc",
     [](AppmgrModel& m) {
         m.SetProgram(1, "C:\\BIN\\ROLL.EXE");
         m.SetText(1, 89, 26, "-x 3");
     }},
    {"add after the selected one", "Down F2 \"&New\" Tab \"C:\\NEW.EXE\" F10 F10 Esc",
     [](AppmgrModel& m) {
         for (int i = 4; i > 2; --i)
             m.SetSlot(i, m.SlotBytes(i - 1));
         m.SetSlot(2, Bytes(115, '\0'));
         m.SetName(2, "&New");
         m.SetProgram(2, "C:\\NEW.EXE");
         m.SetCount(5);
     }},
    {"an add left with Esc", "F2 \"&New\" Esc F10 Esc", [](AppmgrModel&) {}},
    {"remove a built-in one", "Del Enter F10 Esc", [](AppmgrModel& m) { RemoveSlot(m, 0, 4); }},
    {"remove with F4, then keep", "F4 Esc F10 Esc", [](AppmgrModel&) {}},
    {"remove the last user of a record", "Down Down Del Enter F10 Esc",
     [](AppmgrModel& m) {
         RemoveSlot(m, 2, 4);
         m.RemoveRecord(1);
     }},
    {"a record nobody uses any more, the references after it renumbered",
     "Down F3 Tab Tab Tab \"7\" F10 End F3 Tab Tab Tab \"8\" F10 F10 Esc",
     [](AppmgrModel& m) {
         m.SetIcon(1, 7);
         m.SetIcon(3, 8);
         m.SetWord(m.Slot(2), -1); // record 1 is record 0 now
         m.RemoveRecord(0);
     }},
    {"move down", "Down Ctrl+Down F10 Esc", [](AppmgrModel& m) { Swap(m, 1, 2); }},
    {"move up, and past the top", "End Ctrl+Up Home Ctrl+Up F10 Esc",
     [](AppmgrModel& m) { Swap(m, 2, 3); }},
    {"a built-in icon", "F3 Tab Tab Tab \"7\" F10 F10 Esc",
     [](AppmgrModel& m) { m.SetIcon(0, 7); }},
    {"another application's icon", "F3 Tab Tab Tab \"A3\" F10 F10 Esc",
     [](AppmgrModel& m) {
         m.SetWord(m.Slot(0), -2);
         m.SetWord(m.Slot(0) + 8, 0); // its alternate reference too, as it is
     }},
    {"an icon record by number", "F3 Tab Tab Tab \"R1\" F10 F10 Esc",
     [](AppmgrModel& m) { m.SetIcon(0, -2); }},
    {"an icon file", "F3 Tab Tab Tab \"D:\\NEW.ICN\" F10 F10 Esc", FirstGetsTheNewIcon},
    {"an icon file chosen in the file dialog",
     "F3 Tab Tab Tab \"D:\\\\\" F5 Down Enter F10 F10 Esc", FirstGetsTheNewIcon},
    {"a PBM of 44 x 32", "F3 Tab Tab Tab \"D:\\NEW.PBM\" F10 F10 Esc", FirstGetsTheNewIcon},
    {"an icon drawn from the built-in one", "F3 F6 Space Right F2 Right F10 F10 F10 Esc",
     [](AppmgrModel& m) {
         Bytes drawn((const char*)vor::BuiltinIcon(2, 200), 200);
         drawn[8] = (char)(drawn[8] ^ 0x80); // Space at (0, 0)
         drawn[8] = (char)(drawn[8] | 0x20); // the pen set at (1, 0) paints (2, 0)
         m.SetIcon(0, -3);
         m.bytes += drawn;
     }},
    {"a drawing left with Esc", "F3 F6 Space Esc F10 F10 Esc", [](AppmgrModel&) {}},
    {"one icon file for two applications is one record",
     "F3 Tab Tab Tab \"D:\\NEW.ICN\" F10 Down Down F3 Tab Tab Tab \"D:\\NEW.ICN\" F10 F10 Esc",
     [](AppmgrModel& m) {
         m.SetIcon(0, -3);
         m.SetIcon(2, -3);
         m.bytes += kNewIcon;
         // record 1 lost its one user and goes; the new one moves up
         m.SetIcon(0, -2);
         m.SetIcon(2, -2);
         m.RemoveRecord(1);
     }},
    {"leave: save", "Down Ctrl+Down Esc Enter", [](AppmgrModel& m) { Swap(m, 1, 2); }},
    {"leave: without saving", "Down Ctrl+Down Esc Alt+L", [](AppmgrModel&) {}},
    {"leave: back", "Down Ctrl+Down Esc Alt+B F10 Esc", [](AppmgrModel& m) { Swap(m, 1, 2); }},
};

// The case's keys on Start() save exactly the bytes its change makes of Start(), with the old
// file kept beside a changed one, and glyfkeep list reads the file as it reads the expected.
void ExpectSavesExactlyItsBytes(const KeyCase& c)
{
    AppsDrives drives;
    const Bytes start = Start();
    WriteBytes(drives.File(), start);
    WriteBytes(drives.File("NEW.ICN"), kNewIcon);
    WriteBytes(drives.File("NEW.PBM"), "P4\n# drawn elsewhere\n44 32\n" + kNewIcon.substr(8));
    auto outcome = appstest::RunApps(drives, c.script);
    ASSERT_TRUE(outcome.returned) << outcome.stdErr;
    EXPECT_EQ(outcome.status, 0);
    AppmgrModel expected{start};
    c.change(expected);
    auto saved = ReadBytes(drives.File());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), expected.bytes.size());
    EXPECT_TRUE(*saved == expected.bytes);
    // A save that changed the file kept the old one beside it; one that did not, nothing.
    auto backup = ReadBytes(drives.File("APPMGR.BAK"));
    if (expected.bytes == start)
        EXPECT_FALSE(backup);
    else
        EXPECT_TRUE(backup && *backup == start);
    fs::path model = drives.c.dat() / "APPMGR.DAT";
    WriteBytes(model, expected.bytes);
    EXPECT_EQ(Listing(drives.File()), Listing(model));
}

TEST(AppsKeys, EachEditSavesExactlyItsBytes)
{
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        ExpectSavesExactlyItsBytes(c);
    }
}

// The 38th application is added, a 39th is refused with a message box; the 22nd icon record
// is made, a 23rd refused in the dialog, which stays open.
TEST(AppsKeys, TheLastSlotAndTheLastRecordAndOnePastEach)
{
    {
        AppsDrives drives;
        const Bytes start = appstest::ListOf(37, 0);
        WriteBytes(drives.File(), start);
        const std::string script = "End F2 \"&Z Last\" F10 F10 End F2";
        auto full = appstest::RunApps(drives, script);
        EXPECT_EQ(full.status, 3);
        EXPECT_TRUE(testsupport::MatchesGolden(full.screen, "apps_slots_full"));
        WriteBytes(drives.File(), start);
        fs::remove(drives.File("APPMGR.BAK"));
        auto outcome = appstest::RunApps(drives, script + " Enter Esc");
        EXPECT_EQ(outcome.status, 0) << "saved before, so Esc leaves at once";
        AppmgrModel expected{start};
        expected.SetName(37, "&Z Last");
        expected.SetCount(38);
        EXPECT_TRUE(ReadBytes(drives.File()) == expected.bytes);
    }
    {
        AppsDrives drives;
        const Bytes start = appstest::ListOf(23, 21);
        WriteBytes(drives.File(), start);
        WriteBytes(drives.File("X1.ICN"), reliability::IconBytes(50));
        WriteBytes(drives.File("X2.ICN"), reliability::IconBytes(51));
        const std::string script = "End Up F3 Tab Tab Tab \"D:\\X1.ICN\" F10 End F3 Tab Tab Tab "
                                   "\"D:\\X2.ICN\" F10";
        auto refused = appstest::RunApps(drives, script);
        EXPECT_EQ(refused.status, 3);
        EXPECT_TRUE(testsupport::MatchesGolden(refused.screen, "apps_records_full"));
        EXPECT_TRUE(ReadBytes(drives.File()) == start);
        auto outcome = appstest::RunApps(drives, script + " Enter Esc F10 Esc");
        EXPECT_EQ(outcome.status, 0);
        AppmgrModel expected{start};
        expected.SetIcon(21, -22);
        expected.bytes += reliability::IconBytes(50);
        EXPECT_EQ(expected.bytes.size(), 8774u);
        EXPECT_TRUE(ReadBytes(drives.File()) == expected.bytes);
    }
}

// The list with its marks of a shared launch letter, the application's dialog, and the list
// once the letter is made unique.
TEST(AppsScreens, TheListTheDialogAndALetterMadeUnique)
{
    const struct {
        const char* golden;
        const char* script;
    } cases[] = {
        {"apps_list", "Down"},
        {"apps_dialog", "Down F3"},
        {"apps_letter_unique", "End F3 \"D&up\" F10"},
        {"apps_remove_question", "Del"},
        {"apps_leave_question", "Ctrl+Down Esc"},
        {"apps_help", "F1"},
        {"apps_draw", "F3 F6 Space Right F2 Down Down"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.golden);
        AppsDrives drives;
        WriteBytes(drives.File(), Start());
        auto outcome = appstest::RunApps(drives, c.script);
        EXPECT_EQ(outcome.status, 3);
        EXPECT_TRUE(testsupport::MatchesGolden(outcome.screen, c.golden));
    }
}

} // namespace
