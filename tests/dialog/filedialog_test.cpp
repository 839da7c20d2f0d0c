// The file dialog: a folder listed with its subfolders, its files of the pattern and the
// drives; files chosen from the list or typed, folders entered and left, a pattern typed;
// open refusing a missing file, save-as asking before it replaces one; golden screens of both
// modes; the screen and the heap as it found them.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "dialog/filedialog.h"
#include "dialog/listview.h"
#include "dialog/msgbox.h"
#include "lxsim/heap.h"
#include "platform/mem.h"
#include "tests/dialog/items_support.h"
#include "tests/support/golden.h"
#include "tests/support/refused_request.h"

using namespace vor;

namespace
{

// Scan code in the high byte, character in the low byte: Enter carries 0x0D and Esc 0x1B, while
// the cursor keys and Shift+Tab have no character and leave it 0.
constexpr uint16_t kEnter = 0x1C0D, kEsc = 0x011B, kDown = 0x5000, kUp = 0x4800, kHome = 0x4700,
                   kShiftTab = 0x0F00;

// Turns each character into a key with no scan code. Meant for plain ASCII, as a negative char
// would spread into the high byte.
std::vector<uint16_t> Text(const std::string& text)
{
    return std::vector<uint16_t>(text.begin(), text.end());
}
// Joins key sequences. A braced list cannot be an operand of +, which is why the cases spell out
// std::vector<uint16_t>{...}.
std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// FileDialog returns only when it has ended, so Run queues every key beforehand and looks at the
// dialog from inside its waits for a key. Run also checks, for each case, that the keys were used
// up and that the screen and heap are as before.
class FileDialogTest : public testsupport::DialogTest
{
  protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        WriteFile("ICONS/A.ICN", "a");
        WriteFile("ICONS/B.ICN", "b");
        WriteFile("ICONS/NOTE.TXT", "n");
        WriteFile("ICONS/SUB/C.ICN", "c");
        // Taken before any dialog has been drawn, as the picture that the screen must return to.
        before = Snapshot();
    }

    // Types keys and runs the dialog from start; the screens of its waits for a key, the
    // list's lines at the first, and the path it answered are kept.
    int16_t Run(int16_t mode, const std::vector<uint16_t>& keys,
                const char* start = "C:\\ICONS\\B.ICN", uint16_t room = 80)
    {
        Type(keys);
        shown.reset();
        boxShown.reset();
        firstLines.clear();
        // Called at the waits for a key. The message box is tested first because the early return
        // below ends the call at every wait after the first, and a box opens only later.
        machine->keyboard.onWait = [&] {
            if (MessageDialog.window && !boxShown)
                boxShown = machine->lcd;
            if (shown)
                return;
            // The lines and the label are copied here because the dialog releases its working data
            // before it returns.
            shown = machine->lcd;
            for (int16_t i = 0; i < ListCount(&FileDialogRecord, 1); i++)
                firstLines.push_back(ListText(&FileDialogRecord, 1, i));
            firstLabel = FileDialogRecord.items[1].label;
        };
        // Starts each run from a fresh path, so that one case's choice does not become the next
        // one's start.
        snprintf(path, sizeof path, "%s", start);
        int16_t result = FileDialog(mode, nullptr, "*.icn", path, room);
        // The callback refers to this fixture and to FileDialogRecord, so it must not outlive the
        // run.
        machine->keyboard.onWait = nullptr;
        EXPECT_TRUE(machine->keyboard.ScriptEmpty()) << "the dialog ended before its last key";
        EXPECT_TRUE(Snapshot().bits == before.bits) << "the screen was not put back";
        EXPECT_EQ(HeapInUse(), heapBaseline) << "working data was not released";
        return result;
    }

    lxsim::Lcd before;
    std::optional<lxsim::Lcd> shown;    // at the first wait for a key
    std::optional<lxsim::Lcd> boxShown; // at the first wait in a message box
    std::vector<std::string> firstLines;
    std::string firstLabel; // the list's label at the first wait
    char path[80] = "";
};

// The list has the focus at the start, on B.ICN. Entering a folder selects its first line: in SUB
// that is [..], so one Down reaches C.ICN. From the root, whose first line is [ICONS], Enter leads
// back, and two Downs pass [..] and [SUB] to A.ICN. Shift+Tab goes to the name field, where the
// first character replaces the old name; typed names are answered as full paths in capitals.
TEST_F(FileDialogTest, OpenListsTheFolderAndChoosesAFileFromTheListOrTyped)
{
    const std::vector<std::string> listing = {"[..]", "[SUB]", "A.ICN", "B.ICN", "[-C-]"};
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        const char* chosen;
    } cases[] = {
        {"Enter on the file it started with", {kEnter}, "C:\\ICONS\\B.ICN"},
        {"the line above", {kUp, kEnter}, "C:\\ICONS\\A.ICN"},
        {"into a folder from the list",
         {kHome, kDown, kEnter, kDown, kEnter},
         "C:\\ICONS\\SUB\\C.ICN"},
        {"up to the parent and back in",
         {kHome, kEnter, kEnter, kDown, kDown, kEnter},
         "C:\\ICONS\\A.ICN"},
        {"a name typed",
         std::vector<uint16_t>{kShiftTab} + Text("sub\\c.icn") + std::vector<uint16_t>{kEnter},
         "C:\\ICONS\\SUB\\C.ICN"},
        {"a folder typed with its closing backslash, then the list",
         std::vector<uint16_t>{kShiftTab} + Text("c:\\icons\\sub\\") +
             std::vector<uint16_t>{kEnter, kShiftTab, kDown, kEnter},
         "C:\\ICONS\\SUB\\C.ICN"},
        {"a path from the root",
         std::vector<uint16_t>{kShiftTab} + Text("\\icons\\a.icn") + std::vector<uint16_t>{kEnter},
         "C:\\ICONS\\A.ICN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(FILE_DIALOG_OPEN, c.keys), FILE_DIALOG_CHOSEN);
        EXPECT_STREQ(path, c.chosen);
        // The same for each case, as the lines are those of the first wait, before any key has
        // acted. NOTE.TXT is left out by the pattern.
        EXPECT_EQ(firstLines, listing) << "folders, the pattern's files, the drives";
    }
}

// For a refused name, the first Enter brings up the message, the second closes it, and Esc then
// cancels the dialog. The folder's name needs just one Enter, since it opens the folder without a
// message.
TEST_F(FileDialogTest, OpenRefusesAMissingFileAndEscLeavesThePathAsItWas)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
    } cases[] = {
        {"Esc at once", {kEsc}},
        {"a missing file, told, then Esc", std::vector<uint16_t>{kShiftTab} + Text("none.icn") +
                                               std::vector<uint16_t>{kEnter, kEnter, kEsc}},
        {"a missing drive", std::vector<uint16_t>{kShiftTab} + Text("q:") +
                                std::vector<uint16_t>{kEnter, kEnter, kEsc}},
        {"a folder's name alone is entered, not chosen",
         std::vector<uint16_t>{kShiftTab} + Text("sub") + std::vector<uint16_t>{kEnter, kEsc}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(FILE_DIALOG_OPEN, c.keys), FILE_DIALOG_CANCELLED);
        EXPECT_STREQ(path, "C:\\ICONS\\B.ICN");
    }
    // The refusal is a message box over the dialog, with the path it looked for.
    Run(FILE_DIALOG_OPEN, std::vector<uint16_t>{kShiftTab} + Text("none.icn") +
                              std::vector<uint16_t>{kEnter, kEnter, kEsc});
    ASSERT_TRUE(boxShown);
    EXPECT_TRUE(testsupport::MatchesGolden(*boxShown, "filedialog_no_file"));
}

TEST_F(FileDialogTest, APatternTypedListsItsFiles)
{
    // With the new pattern the lines begin [..], [SUB], NOTE.TXT, so two Downs reach the file.
    Run(FILE_DIALOG_OPEN, std::vector<uint16_t>{kShiftTab} + Text("*.txt") +
                              std::vector<uint16_t>{kEnter, kShiftTab, kDown, kDown, kEnter});
    EXPECT_STREQ(path, "C:\\ICONS\\NOTE.TXT") << "the list, focused again, chooses its file";
}

// In this mode the name field has the focus first, so the names are typed without Shift+Tab. At
// the replace question r replaces, while Enter takes Back and returns to the dialog, where Esc
// cancels and leaves the path as it was. In the last case 0x0F09 is Tab, which goes on to the
// list, and Shift+Tab comes back to the name.
TEST_F(FileDialogTest, SaveAsAsksBeforeItReplacesAFile)
{
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        int16_t result;
        const char* chosen;
    } cases[] = {
        {"a new name", Text("new.icn") + std::vector<uint16_t>{kEnter}, FILE_DIALOG_CHOSEN,
         "C:\\ICONS\\NEW.ICN"},
        {"the file it started with, replaced",
         {kEnter, 'r'},
         FILE_DIALOG_CHOSEN,
         "C:\\ICONS\\B.ICN"},
        {"an existing file, Back, then Esc",
         Text("a.icn") + std::vector<uint16_t>{kEnter, kEnter, kEsc}, FILE_DIALOG_CANCELLED,
         "C:\\ICONS\\B.ICN"},
        {"a folder that does not exist",
         Text("c:\\nope\\x.icn") + std::vector<uint16_t>{kEnter, kEnter, kEsc},
         FILE_DIALOG_CANCELLED, "C:\\ICONS\\B.ICN"},
        {"into a folder from the list, then a name",
         std::vector<uint16_t>{0x0F09, kHome, kDown, kEnter, kShiftTab} + Text("d.icn") +
             std::vector<uint16_t>{kEnter},
         FILE_DIALOG_CHOSEN, "C:\\ICONS\\SUB\\D.ICN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(FILE_DIALOG_SAVE, c.keys), c.result);
        EXPECT_STREQ(path, c.chosen);
    }
    // Checked after a case that answered Replace for this very file: its content must still be
    // there, because writing is left to the caller.
    EXPECT_EQ(ReadFile("ICONS/B.ICN"), "b") << "the dialog only chooses; it writes nothing";
}

TEST_F(FileDialogTest, GoldenScreensOfBothModesAndTheReplaceQuestion)
{
    Run(FILE_DIALOG_OPEN, {kEsc});
    ASSERT_TRUE(shown);
    EXPECT_TRUE(testsupport::MatchesGolden(*shown, "filedialog_open"));
    // One run gives both pictures: the dialog at its first wait, then the question raised by Enter
    // on the existing B.ICN. The second Enter takes Back and Esc ends the dialog.
    Run(FILE_DIALOG_SAVE, {kEnter, kEnter, kEsc});
    ASSERT_TRUE(shown && boxShown);
    EXPECT_TRUE(testsupport::MatchesGolden(*shown, "filedialog_save"));
    EXPECT_TRUE(testsupport::MatchesGolden(*boxShown, "filedialog_replace_question"));
}

TEST_F(FileDialogTest, AStartThatCannotBeListedStartsInTheRootAndAPathTooLongIsRefused)
{
    EXPECT_EQ(Run(FILE_DIALOG_OPEN, {kEsc}, "C:\\NOWHERE\\X.ICN"), FILE_DIALOG_CANCELLED);
    ASSERT_FALSE(firstLines.empty());
    EXPECT_EQ(firstLines.front(), "[ICONS]") << "the root, which has no [..]";
    // The room holds 12 bytes: C:\ICONS\B.ICN does not fit and is told.
    EXPECT_EQ(Run(FILE_DIALOG_OPEN, {kEnter, kEnter, kEsc}, "C:\\ICONS\\B.ICN", 12),
              FILE_DIALOG_CANCELLED);
    EXPECT_STREQ(path, "C:\\ICONS\\B.ICN");
}

TEST_F(FileDialogTest, TheListsLabelKeepsTheEndOfAFolderTooLongForIt)
{
    // The label holds 27 characters after "&Files ": a longer path shows "..." and its last 24.
    struct Case {
        const char* folder;
        const char* label;
    };
    // FOLDER1.X is one character longer than FOLDER01, which takes the path from 27 to 28. The cut
    // then drops the first four, "C:\I", and the remaining 24 follow the dots.
    const Case cases[] = {
        {"ICONS/SUB", "&Files C:\\ICONS\\SUB\\*.ICN"},
        {"ICONS/SUB/FOLDER01", "&Files C:\\ICONS\\SUB\\FOLDER01\\*.ICN"}, // 27: whole
        {"ICONS/SUB/FOLDER1.X", "&Files ...CONS\\SUB\\FOLDER1.X\\*.ICN"}, // 28: cut
        {"ICONS/SUB/FOLDER01/FOLDER02", "&Files ...\\FOLDER01\\FOLDER02\\*.ICN"},
    };
    for (const Case& c : cases) {
        // The file also brings the folder into being; a start in a folder that cannot be listed
        // would fall back to the root and show another label.
        WriteFile(std::string(c.folder) + "/A.ICN", "a");
        std::string start = "C:\\" + std::string(c.folder) + "\\A.ICN";
        // WriteFile takes forward slashes, the dialog's paths use backslashes.
        for (char& ch : start)
            if (ch == '/')
                ch = '\\';
        Run(FILE_DIALOG_OPEN, {kEsc}, start.c_str());
        EXPECT_EQ(firstLabel, c.label) << c.folder;
    }
}

TEST_F(FileDialogTest, WithoutMemoryNothingIsShown)
{
    snprintf(path, sizeof path, "C:\\ICONS\\B.ICN");
    {
        // The inner block ends the refusal right after the call. FileDialog is called directly,
        // since no key is queued and there is no wait to look into.
        testsupport::RefuseNextRequest refused;
        EXPECT_EQ(FileDialog(FILE_DIALOG_OPEN, nullptr, "*.ICN", path, sizeof path),
                  FILE_DIALOG_NO_MEMORY);
    }
    EXPECT_STREQ(path, "C:\\ICONS\\B.ICN");
    EXPECT_TRUE(Snapshot().bits == before.bits);
    EXPECT_EQ(HeapInUse(), heapBaseline);
}

} // namespace
