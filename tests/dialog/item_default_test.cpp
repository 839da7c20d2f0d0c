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

// Checks IhDefault in two ways: by calling it directly with a bare item, and by letting a dialog
// send it messages as keys are pressed. The direct calls need no dialog, so they pass null for it
// and look only at the answer and at what was left unchanged. IhCounting sits between the two,
// keeping creation and drawing to itself and passing focus, blur and destroy on to IhDefault.
// DI_BASE_RECORD in the item's flags separates a record made by ItemCreate from a handler's own,
// and the last two tests cover one kind each.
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
    // Starts at a value no answer in the table has, so a store through the pointer by any message
    // would show up below.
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
    // The first Shift-Tab went from item 1 back to item 0, so this one has to wrap round to item
    // 2.
    EXPECT_EQ(Press(dialog, 0x0F00).result, DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 2) << "and wraps to the last";
    EXPECT_EQ(DialogFocusItem(&dialog, 0), 1);
    EXPECT_EQ(Press(dialog, 0x3B00).result, DR_IGNORED); // F1: nothing takes it
    EXPECT_EQ(calls.Count(0x05), 0u) << "nothing drawn";
    StopRecording();
    EXPECT_EQ(Close(dialog), 1);
}

// A minimal item on the item base: it makes its record with ItemCreate, counts its draws and
// hands everything else to IhDefault.
struct CountingState : ItemBase {
    int16_t draws;
};

// The record is made with the size of CountingState, not of ItemBase, so that draws has room
// behind the base's fields. On IM_CREATE the state pointer is read before any record exists, so
// that case must not use it. IM_DRAW never reaches IhDefault.
int16_t IhCounting(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                   DialogItem* item)
{
    CountingState* state = (CountingState*)item->privateData;
    switch (message) {
    case IM_CREATE:
        return ItemCreate(item, sizeof(CountingState), argument) ? 1 : 0;
    case IM_DRAW:
        state->draws++;
        return 1;
    default:
        return IhDefault(message, argument, pointer, dialog, item);
    }
}

TEST_F(ItemDefaultTest, ARecordOfTheBaseIsFocusedDrawnAndReleasedByIt)
{
    std::vector<DialogItem> items(
        2, DialogItem{0, 0, 20, 10, 0, nullptr, nullptr, IhCounting, 0, nullptr});
    Dialog dialog = MakeDialog(items, 0);
    Show(dialog);
    // These pointers are good only until Close releases the records, so the checks after it go
    // through items instead.
    auto* first = (CountingState*)items[0].privateData;
    auto* second = (CountingState*)items[1].privateData;
    ASSERT_NE(first, nullptr);
    EXPECT_NE(items[0].flags & DI_BASE_RECORD, 0u);
    EXPECT_EQ(first->focused, 1) << "created focused, and focused by DM_DRAW";
    EXPECT_EQ(second->focused, 0);
    // Showing the dialog has already drawn the items, so the counts are taken here and Tab is
    // measured against them.
    int16_t firstDraws = first->draws, secondDraws = second->draws;
    EXPECT_EQ(Press(dialog, 0x0F09).result, DR_CONTINUE); // Tab
    EXPECT_EQ(first->focused, 0);
    EXPECT_EQ(second->focused, 1);
    EXPECT_EQ(first->draws, firstDraws + 1) << "drawn again without the focus";
    EXPECT_EQ(second->draws, secondDraws + 1) << "and with it";
    EXPECT_EQ(Close(dialog), 1);
    for (const DialogItem& item : items) {
        EXPECT_EQ(item.privateData, nullptr);
        EXPECT_EQ(item.flags & DI_BASE_RECORD, 0u);
    }
    EXPECT_EQ(HeapInUse(), heapBaseline) << "the base released both records";
}

TEST_F(ItemDefaultTest, ARecordNotMadeByTheBaseIsLeftToItsHandler)
{
    int16_t record[2] = {7, 7};
    // The record is a local array and flags is 0, without DI_BASE_RECORD, so IhDefault may neither
    // write to it as an ItemBase nor free it on IM_DESTROY.
    DialogItem item = {0, 0, 10, 10, 0, nullptr, nullptr, IhDefault, 0, record};
    for (uint16_t message : {IM_FOCUS, IM_BLUR, IM_DESTROY})
        EXPECT_EQ(IhDefault(message, 0, nullptr, nullptr, &item), 1);
    EXPECT_EQ(item.privateData, record);
    EXPECT_EQ(record[0], 7);
    EXPECT_EQ(record[1], 7);
}

} // namespace
