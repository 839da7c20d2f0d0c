// The configurable test item handler: behaviour from the TestItem its initData points at,
// a private record allocated like a real handler's, and a log of every message.
#include "tests/support/test_item.h"

#include <algorithm>

#include "platform/gfx.h"
#include "platform/mem.h"

namespace testsupport
{

// Counts refused messages too, because IhTest logs each message before it answers.
int TestItem::Count(uint16_t message) const
{
    return (int)std::count_if(log.begin(), log.end(),
                              [message](const TestMessage& m) { return m.message == message; });
}

std::vector<uint16_t> TestItem::Messages() const
{
    std::vector<uint16_t> messages;
    for (const TestMessage& m : log)
        messages.push_back(m.message);
    return messages;
}

namespace
{

void Draw(const TestItem& test, vor::Dialog* dialog, vor::DialogItem* item)
{
    int16_t x = (int16_t)(dialog->window->innerLeft + item->x);
    int16_t y = (int16_t)(dialog->window->innerTop + item->y);
    // The corners are inclusive: x = 10 with w = 20 ends at 29.
    int16_t x2 = (int16_t)(x + item->w - 1), y2 = (int16_t)(y + item->h - 1);
    vor::GfxBegin();
    // Fills the whole box first, which wipes the old mark and the old focus colour.
    vor::GfxFillBox(x, y, x2, y2, test.focused ? vor::GFX_INK : vor::GFX_BACKGROUND);
    vor::GfxSetRule(vor::GFX_REPLACE);
    vor::GfxSetColor(vor::GFX_INK);
    vor::GfxBox(x, y, x2, y2, vor::GFX_OUTLINE);
    // The on mark is a 3 x 3 square in the colour opposite to the fill, so it shows with and
    // without focus.
    if (test.on == 1)
        vor::GfxFillBox((int16_t)(x + 2), (int16_t)(y + 2), (int16_t)(x + 4), (int16_t)(y + 4),
                        test.focused ? vor::GFX_BACKGROUND : vor::GFX_INK);
    vor::GfxEnd();
}

// Drawn directly rather than through the handler, so the log holds only the messages
// that others sent.
void Redraw(const TestItem& test, vor::Dialog* dialog, vor::DialogItem* item)
{
    // State can change while the dialog has no window; the next IM_DRAW then shows it.
    if (dialog->window != nullptr)
        Draw(test, dialog, item);
}

} // namespace

// Fields used: x, y, w, h, initData (the TestItem), privateSize, privateData, handler.
// IM_SET kinds 0 (any value) and 1 (on/off); IM_GET kinds 0 (on) and 1 (focused).
int16_t IhTest(uint16_t message, int16_t argument, void* pointer, vor::Dialog* dialog,
               vor::DialogItem* item)
{
    // initData holds the address of the test's own object, not a copy, so that object must outlive
    // the item. MakeTestItem takes it as non-const, which is why const may be cast away here.
    TestItem& test = *const_cast<TestItem*>(static_cast<const TestItem*>(item->initData));
    // Logged before the switch, so messages that are refused or unknown appear as well, together
    // with whether a window was there.
    test.log.push_back(
        {message, argument, reinterpret_cast<intptr_t>(pointer), dialog->window != nullptr});
    switch (message) {
    case vor::IM_CREATE:
        // Refuses before allocating, so a failed create leaves nothing to free.
        if (test.failCreate)
            return 0;
        // A size of 0 asks for one byte, so that a null result can be read as a failed allocation.
        item->privateData = vor::MemAlloc(item->privateSize ? item->privateSize : 1);
        if (item->privateData == nullptr)
            return 0;
        test.created = true;
        test.focused = argument != 0;
        return 1;
    case vor::IM_DRAW:
        if (test.failDraw)
            return 0;
        Draw(test, dialog, item);
        return 1;
    case vor::IM_SET:
        if (argument == 0) {
            // The pointer's value is kept as a plain number and is not followed.
            test.value = reinterpret_cast<intptr_t>(pointer);
        } else if (argument == vor::ITEM_SET_GROUP_STATE) {
            // Here the pointer carries the state itself; any nonzero value becomes 1, the value
            // Draw tests for.
            test.on = reinterpret_cast<intptr_t>(pointer) != 0 ? 1 : 0;
        } else {
            return 0;
        }
        Redraw(test, dialog, item);
        return 1;
    case vor::IM_KEY: {
        // An answer for the exact key wins over one for its reduced form; with neither, the key is
        // reported as ignored.
        auto exact = test.keyAnswers.find((vor::KeyCode)argument);
        if (exact != test.keyAnswers.end())
            return exact->second;
        auto reduced = test.keyAnswers.find(vor::KeyReduce((vor::KeyCode)argument));
        return reduced != test.keyAnswers.end() ? reduced->second : (int16_t)vor::IK_IGNORED;
    }
    case vor::IM_FOCUS:
        // A refusal leaves both the state and the picture as they were.
        if (test.refuseFocus)
            return 0;
        test.focused = true;
        Redraw(test, dialog, item);
        return 1;
    case vor::IM_BLUR:
        if (test.refuseBlur)
            return 0;
        test.focused = false;
        Redraw(test, dialog, item);
        return 1;
    case vor::IM_GET:
        // Checked before the write below, so a refused request leaves the caller's variable
        // untouched.
        if (pointer == nullptr || argument < 0 || argument > 1)
            return 0;
        *static_cast<int16_t*>(pointer) = argument == 0 ? (int16_t)test.on : (int16_t)test.focused;
        return 1;
    case vor::IM_DESTROY:
        // The record is freed before failDestroy is looked at, so even a destroy that reports
        // failure releases the memory. Clearing the pointer keeps the freed address from being
        // used again.
        vor::MemFree(item->privateData);
        item->privateData = nullptr;
        test.created = false;
        return test.failDestroy ? 0 : 1;
    default:
        return 0;
    }
}

vor::DialogItem MakeTestItem(TestItem& test, int16_t x, int16_t y, int16_t w, int16_t h,
                             uint32_t flags, const char* label)
{
    // The braces zero every field that is not set below.
    vor::DialogItem item{};
    item.x = x;
    item.y = y;
    item.w = w;
    item.h = h;
    item.flags = flags;
    item.label = label;
    item.initData = &test;
    item.handler = IhTest;
    item.privateSize = TEST_ITEM_PRIVATE_SIZE;
    item.privateData = nullptr;
    return item;
}

} // namespace testsupport
