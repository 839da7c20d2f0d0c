// The editor's file dialog: Ctrl+O opens another icon (after the question Esc asks when the
// icon has changed; a file that is no icon refused), Ctrl+S saves as (asking before it
// replaces a file); the bytes each leaves on the drive.
#include <gtest/gtest.h>

#include "tests/editor/editor_runs.h"
#include "tests/support/golden.h"

namespace editortest
{
namespace
{

using reliability::ReadBytes;
using reliability::WriteBytes;

// D: holds ICON.ICN, edited, and OTHER.ICN; the list of D:\ is [_DAT], ICON.ICN, OTHER.ICN
// and the drives, ICON.ICN selected at first.
struct TwoIcons : EditorDrives {
    TwoIcons()
    {
        WriteBytes(File("ICON.ICN"), PaddedIcon(1));
        WriteBytes(File("OTHER.ICN"), PaddedIcon(2));
    }
};

// bytes with the pixel (0, 0) toggled, as Space leaves it at the start.
Bytes Toggled(const Bytes& bytes)
{
    IconModel icon{bytes};
    icon.Set(0, 0, !icon.Get(0, 0));
    return icon.bytes;
}

// The script on fresh TwoIcons ends the run normally, leaving ICON.ICN and OTHER.ICN so.
void ExpectIconsAfter(const char* script, const Bytes& icon, const Bytes& other)
{
    TwoIcons run;
    auto outcome = RunEditor(run, script);
    EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
    EXPECT_TRUE(outcome.returned);
    EXPECT_EQ(ReadBytes(run.File("ICON.ICN")), icon);
    EXPECT_EQ(ReadBytes(run.File("OTHER.ICN")), other);
}

TEST(EditorFileDialog, CtrlOOpensAnotherIconAndItsSavesGoToIt)
{
    TwoIcons drives;
    auto outcome = RunEditor(drives, "Ctrl+O Down Enter Space F10 Esc");
    EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
    EXPECT_EQ(ReadBytes(drives.File("OTHER.ICN")), Toggled(PaddedIcon(2)));
    EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")), PaddedIcon(1));

    // The history starts again with the icon opened: F7 has nothing of the icon before.
    TwoIcons fresh;
    outcome = RunEditor(fresh, "Space Ctrl+O d Down Enter F7 F10 Esc");
    EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
    EXPECT_EQ(ReadBytes(fresh.File("OTHER.ICN")), PaddedIcon(2));
    EXPECT_EQ(ReadBytes(fresh.File("ICON.ICN")), PaddedIcon(1)) << "its change discarded";
}

TEST(EditorFileDialog, CtrlOAsksFirstWhenTheIconHasChanged)
{
    TwoIcons drives;
    auto outcome = RunEditor(drives, "Space Ctrl+O");
    EXPECT_EQ(outcome.status, 3);
    EXPECT_TRUE(testsupport::MatchesGolden(outcome.screen, "editor_open_question"));

    struct Case {
        const char* what;
        const char* script;
        Bytes icon, other;
    } cases[] = {
        {"Back keeps the change", "Space Ctrl+O b Esc Alt+L", PaddedIcon(1), PaddedIcon(2)},
        {"Save saves it, then the dialog", "Space Ctrl+O Enter Esc Esc", Toggled(PaddedIcon(1)),
         PaddedIcon(2)},
        {"Discard, and the other saved", "Space Ctrl+O d Down Enter Space F10 Esc", PaddedIcon(1),
         Toggled(PaddedIcon(2))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectIconsAfter(c.script, c.icon, c.other);
    }
}

TEST(EditorFileDialog, AFileThatIsNoIconIsRefusedAndTheIconStays)
{
    TwoIcons drives;
    WriteBytes(drives.File("BAD.ICN"), "not an icon");
    // BAD.ICN stands above ICON.ICN in the list.
    auto outcome = RunEditor(drives, "Space Ctrl+O d Up Enter");
    EXPECT_EQ(outcome.status, 3);
    EXPECT_TRUE(testsupport::MatchesGolden(outcome.screen, "editor_open_not_an_icon"));
    outcome = RunEditor(drives, "Space Ctrl+O d Up Enter Enter F10 Esc");
    EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
    EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")), Toggled(PaddedIcon(1)))
        << "the icon and its file stayed the ones edited";
    EXPECT_EQ(ReadBytes(drives.File("BAD.ICN")), "not an icon");
}

TEST(EditorFileDialog, CtrlSSavesAsANewFileAndAsksBeforeItReplacesOne)
{
    TwoIcons drives;
    auto outcome = RunEditor(drives, "Space Ctrl+S \"copy.icn\" Enter Space F10 Esc");
    EXPECT_EQ(outcome.status, 0) << outcome.stdErr;
    EXPECT_EQ(ReadBytes(drives.File("COPY.ICN")), PaddedIcon(1))
        << "saved as, then toggled back and saved to the same new file";
    EXPECT_EQ(ReadBytes(drives.File("ICON.ICN")), PaddedIcon(1));

    outcome = RunEditor(drives, "Space Ctrl+S \"other.icn\" Enter");
    EXPECT_EQ(outcome.status, 3);
    EXPECT_TRUE(testsupport::MatchesGolden(outcome.screen, "editor_save_as_replace"));

    struct Case {
        const char* what;
        const char* script;
        Bytes other;
    } cases[] = {
        {"Back, then the dialog cancelled and the editor left without saving",
         "Space Ctrl+S \"other.icn\" Enter Enter Esc Esc Alt+L", PaddedIcon(2)},
        {"Replace", "Space Ctrl+S \"other.icn\" Enter r Esc", Toggled(PaddedIcon(1))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectIconsAfter(c.script, PaddedIcon(1), c.other);
    }
}

} // namespace
} // namespace editortest
