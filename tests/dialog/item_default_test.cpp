// The default item handler: its answers to each message, and a dialog of items that hand
// everything to it, which the dialog manager creates, draws, moves the focus through and
// closes as it would any other.
#include <gtest/gtest.h>

#include <vector>

#include "dialog/dialogproc.h"
#include "dialog/itemdefault.h"
#include "tests/support/dialog_harness.h"

using namespace testsupport;
using namespace vor;

namespace
{

class ItemDefaultTest : public DialogTest
{
};

TEST_F(ItemDefaultTest, AnswersLetTheDialogManagerGoOn)
{
    struct Case {
        uint16_t message;
        int16_t answer;
    } cases[] = {
        {IM_CREATE, 1}, {IM_DRAW, 1}, {IM_SET, 0},     {IM_KEY, IK_IGNORED},       {IM_FOCUS, 1},
        {IM_BLUR, 1},   {IM_GET, 0},  {IM_DESTROY, 1}, {IM_POINTER_DOUBLE + 1, 0}, {0xFFFF, 0},
    };
    DialogItem item = {0, 0, 10, 10, 0, "&x", nullptr, IhDefault, 0, nullptr};
    DialogItem before = item;
    int16_t value = 77;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(IhDefault(c.message, 0x1C0D, &value, nullptr, &item), c.answer);
    }
    EXPECT_EQ(value, 77) << "IM_GET stores nothing";
    EXPECT_EQ(item.privateData, before.privateData);
    EXPECT_EQ(item.flags, before.flags);
}

TEST_F(ItemDefaultTest, PlaceHolderItemsTakeAndGiveUpTheFocus)
{
    std::vector<DialogItem> items(
        3, DialogItem{0, 0, 20, 10, 0, nullptr, nullptr, IhDefault, 0, nullptr});
    Dialog dialog = MakeDialog(items, 0);
    Show(dialog);
    CallRecorder& calls = Record();
    EXPECT_EQ(Press(dialog, 0x0F09).result, DR_CONTINUE); // Tab
    EXPECT_EQ(DialogCurrentItem(&dialog), 1) << "the focus left item 0";
    EXPECT_EQ(Press(dialog, 0x0F00).result, DR_CONTINUE); // Shift-Tab
    EXPECT_EQ(Press(dialog, 0x0F00).result, DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 2) << "and wraps to the last";
    EXPECT_EQ(DialogFocusItem(&dialog, 0), 1);
    EXPECT_EQ(Press(dialog, 0x3B00).result, DR_IGNORED); // F1: nothing takes it
    EXPECT_EQ(calls.Count(0x05), 0u) << "nothing drawn";
    StopRecording();
    EXPECT_EQ(Close(dialog), 1);
}

} // namespace
