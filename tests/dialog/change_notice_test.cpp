// Change notices: DialogChanged names the item whose value the last DialogRun step changed,
// for each kind of item, and -1 after a step that changed nothing, a focus move alone, or
// the program's own DialogSetItem; an exclusive group names the member turned on.
#include <gtest/gtest.h>

#include <vector>

#include "dialog/checkbox.h"
#include "dialog/edit.h"
#include "dialog/listview.h"
#include "dialog/pixelgrid.h"
#include "dialog/push.h"
#include "dialog/radio.h"
#include "platform/sys.h"
#include "tests/dialog/items_support.h"

using namespace vor;

namespace
{

// Each code has the scan code in its high byte and the character in its low byte; kDown, a key
// without a character, has 0 there.
constexpr uint16_t kSpace = 0x3920, kDown = 0x5000, kUp = 0x4800, kRight = 0x4D00, kTab = 0x0F09,
                   kBackspace = 0x0E08, kEsc = 0x011B, kF1 = 0x3B00;

const char* const kChoices[] = {"&Small", "&Large"};
const RadioInit kRadioInit = {kChoices, 2, 0, FONT_DEFAULT};
const EditInit kEditInit = {"abc", 10, FONT_DEFAULT};

// Indices into items, so the order here must match the order of the records in SetUp. Both the
// calls' item argument and the expected DialogChanged results rely on it.
enum { CHECK, LIST, EDIT, GRID, RADIO, BUTTON };

// One dialog with an item of each kind, created, filled and shown before each test, with the focus
// on the check box.
class ChangeNoticeTest : public itemtest::ItemTest
{
  protected:
    void SetUp() override
    {
        ItemTest::SetUp();
        picture = itemtest::MakeBitmap(8, 8, false);
        items = {
            {4, 4, 100, 15, 0, "&Check", nullptr, IhCheckBox, sizeof(CheckBoxState), nullptr},
            {4, 22, 100, 60, 0, "&List", nullptr, IhListView, sizeof(ListViewState), nullptr},
            {4, 86, 120, 14, 0, "&Edit ", &kEditInit, IhEdit, sizeof(EditState), nullptr},
            {130, 4, 60, 60, 0, nullptr, nullptr, IhPixelGrid, sizeof(PixelGridState), nullptr},
            {130, 70, 80, 40, 0, nullptr, &kRadioInit, IhRadio, sizeof(RadioState), nullptr},
            {200, 4, 50, 15, 0, "&OK", nullptr, IhPush, sizeof(PushState), nullptr},
        };
        dialog = testsupport::MakeDialog(items, CHECK, 280, 130);
        ASSERT_EQ(DialogCreate(&dialog), 1);
        // The list's lines and the grid's bitmap go in after DialogCreate and before the dialog is
        // shown, so no DialogRun step is involved and the tests start with no change recorded.
        for (const char* line : {"one", "two", "three"})
            ListInsert(&dialog, LIST, -1, line);
        ASSERT_EQ(DialogSetItem(&dialog, GRID, PIXELGRID_SET_BITMAP, picture.data()), 1);
        ShowCreated(dialog, 10, 10);
    }
    // Focuses index unless it has the focus (a new focus is a fresh start for an edit
    // field), then presses key: DialogChanged after that one step.
    int16_t ChangedBy(int16_t index, uint16_t key)
    {
        if (DialogCurrentItem(&dialog) != index) {
            EXPECT_NE(DialogFocusItem(&dialog, index), 0);
        }
        Press(dialog, key);
        return DialogChanged(&dialog);
    }
    // A member rather than a local of SetUp, so the bytes handed to the grid stay alive for the
    // whole test.
    std::vector<uint8_t> picture;
};

TEST_F(ChangeNoticeTest, EachKindOfItemNamesItselfWhenAKeyChangesItsValue)
{
    EXPECT_EQ(DialogChanged(&dialog), -1) << "before any step";
    // The rows share one dialog and build on each other, so their order matters. Down leaves the
    // first line, Up returns to it, and only then does a second Up have nowhere to go. Likewise
    // 's' turns Small back on after Down chose Large, and the same 's' then changes nothing.
    struct Case {
        const char* what;
        int16_t item;
        uint16_t key;
        int16_t changed;
    } cases[] = {
        {"space toggles the box", CHECK, kSpace, CHECK},
        {"a key the box does not take", CHECK, kF1, -1},
        {"Down moves the list's selection", LIST, kDown, LIST},
        {"Up moves it back", LIST, kUp, LIST},
        {"Up at the first line moves nothing", LIST, kUp, -1},
        {"a letter with no line", LIST, 'q', -1},
        {"typing replaces the text", EDIT, 'x', EDIT},
        {"Esc puts the focus's text back", EDIT, kEsc, EDIT},
        {"Esc again is the dialog's", EDIT, kEsc, -1},
        {"Home moves only the cursor", EDIT, 0x4700, -1},
        {"space toggles the grid's pixel", GRID, kSpace, GRID},
        {"a move with the pen off changes no pixel", GRID, kRight, -1},
        {"Down turns the next choice on", RADIO, kDown, RADIO},
        {"a choice's hot letter", RADIO, 's', RADIO},
        {"the hot letter of the choice already on", RADIO, 's', -1},
        {"a button press changes no value", BUTTON, kSpace, -1},
        {"Tab moves the focus and changes nothing", CHECK, kTab, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChangedBy(c.item, c.key), c.changed);
    }
    EXPECT_EQ(Close(dialog), 1);
}

TEST_F(ChangeNoticeTest, TheProgramsOwnSetsAndAStepWithoutAKeyAreNoNews)
{
    EXPECT_EQ(ChangedBy(CHECK, kSpace), CHECK);
    int16_t line = 2;
    EXPECT_EQ(DialogSetItem(&dialog, LIST, LIST_SET_SELECT, &line), 1);
    // The null pointer is the state 0 itself: it clears the box that the space just turned on. The
    // flag checked below must still come from that key step.
    EXPECT_EQ(DialogSetItem(&dialog, CHECK, CHECK_SET_STATE, nullptr), 1);
    EXPECT_EQ(DialogChanged(&dialog), CHECK) << "still the step's, not the program's";
    EXPECT_NE(items[CHECK].flags & DI_CHANGED, 0u);
    EXPECT_EQ(items[LIST].flags & DI_CHANGED, 0u);

    // With this flag a run returns at once when no key waits, which gives a step that reads
    // nothing. It is cleared again afterwards so that later runs wait for their keys.
    dialog.flags |= DLG_NOWAIT;
    EXPECT_EQ(RunOnce(dialog).key, 0) << "no key waiting";
    EXPECT_EQ(DialogChanged(&dialog), -1) << "a step without a key changed nothing";
    dialog.flags &= ~DLG_NOWAIT;

    // Without a key out-pointer the run's last key is the step: a change before it is gone.
    items[BUTTON].flags |= DI_DEFAULT;
    DialogFocusItem(&dialog, EDIT);
    // The z replaces "abc", two Tabs go from EDIT over GRID to RADIO, and Enter reaches the
    // default button, whose index ends the run. The text read back below proves that the edit did
    // change, although the last step reports -1.
    EXPECT_EQ(RunToEnd(dialog, {'z', kTab, kTab, 0x1C0D}), BUTTON);
    EXPECT_EQ(DialogChanged(&dialog), -1);
    char text[16] = "";
    DialogGetItem(&dialog, EDIT, EDIT_GET_COPY, text);
    EXPECT_STREQ(text, "z");

    // The same records created and shown again bring no news from their last run.
    EXPECT_EQ(ChangedBy(CHECK, kSpace), CHECK);
    EXPECT_EQ(Close(dialog), 1);
    // DialogCreate gets the same item records, whose flags the space step marked, so this checks
    // that a mark does not survive into the next use.
    ASSERT_EQ(DialogCreate(&dialog), 1);
    EXPECT_EQ(DialogChanged(&dialog), -1);
    EXPECT_EQ(Close(dialog), 1);
}

TEST_F(ChangeNoticeTest, TheGridsPenAndTheEditsDeletionsCountOnlyWhatTheyChange)
{
    // The pen value travels in the pointer argument itself. With the pen on, a move inks the pixel
    // it arrives at: right inks the neighbour, left inks the starting pixel, and right again finds
    // its pixel already inked.
    EXPECT_EQ(DialogSetItem(&dialog, GRID, PIXELGRID_SET_PEN, (const void*)PIXELGRID_PEN_INK), 1);
    EXPECT_EQ(ChangedBy(GRID, kRight), GRID) << "the pen inked a clear pixel";
    EXPECT_EQ(ChangedBy(GRID, 0x4B00), GRID) << "and the clear one it comes back to";
    EXPECT_EQ(ChangedBy(GRID, kRight), -1) << "onto the pixel it inked before";
    // Moving the focus to the field selects its whole text, so one Backspace empties it. The
    // second call finds EDIT already current and does not focus it again.
    EXPECT_EQ(ChangedBy(EDIT, kBackspace), EDIT) << "the selected text goes";
    EXPECT_EQ(ChangedBy(EDIT, kBackspace), -1) << "nothing left to delete";
    EXPECT_EQ(Close(dialog), 1);
}

class GroupNoticeTest : public itemtest::ItemTest
{
};

TEST_F(GroupNoticeTest, AGroupNamesTheMemberTurnedOnAndFlagsTheOneTurnedOff)
{
    // The 1 in the flags puts both boxes in group 1, where turning one on turns the other off.
    items = {
        {4, 4, 100, 15, 1, "&A", nullptr, IhCheckBox, sizeof(CheckBoxState), nullptr},
        {4, 24, 100, 15, 1, "&B", nullptr, IhCheckBox, sizeof(CheckBoxState), nullptr},
    };
    dialog = testsupport::MakeDialog(items, 0, 200, 60);
    ASSERT_EQ(DialogCreate(&dialog), 1);
    // A is turned on before the dialog is shown, so the group starts with one member on, and the
    // Down below has something to turn off.
    DialogSetItem(&dialog, 0, CHECK_SET_STATE, (const void*)1);
    ShowCreated(dialog);
    EXPECT_EQ(DialogChanged(&dialog), -1) << "the program turned A on";
    Press(dialog, kDown);
    // Both items changed in this step, yet only one index can be returned. The answer is 1, the
    // member turned on, and not 0, the lower index; A's change shows only in its DI_CHANGED flag.
    EXPECT_EQ(DialogChanged(&dialog), 1) << "B, focused and turned on";
    EXPECT_NE(items[0].flags & DI_CHANGED, 0u) << "A was turned off in the same step";
    Press(dialog, kSpace);
    EXPECT_EQ(DialogChanged(&dialog), -1) << "B stays on: nothing changed";
    EXPECT_EQ(Close(dialog), 1);
}

} // namespace
