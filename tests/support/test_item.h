// A configurable item handler for dialog tests: refuses focus or blur on request, has an
// on/off state for exclusive groups (IM_SET kind 1), answers chosen keys, and logs every
// message it receives so tests can assert the order the dialog manager sends them in.
#pragma once
#include <cstdint>
#include <map>
#include <vector>
#include "dialog/dialog.h"

namespace testsupport
{

struct TestMessage {
    uint16_t message;
    int16_t argument;
    intptr_t pointer; // the pointer argument as an integer (IM_SET kind 1 carries 0 or 1)
    bool shown;       // the dialog's window was open when the message arrived
    bool operator==(const TestMessage&) const = default;
};

// One item's behaviour and what it saw. The item's initData points at this object; it
// must outlive the dialog.
struct TestItem {
    // Behaviour.
    bool refuseFocus = false; // IM_FOCUS answers 0
    bool refuseBlur = false;  // IM_BLUR answers 0
    bool failCreate = false;  // IM_CREATE answers 0 (allocates nothing)
    bool failDraw = false;    // IM_DRAW answers 0
    bool failDestroy = false; // IM_DESTROY answers 0 (still releases its record)
    // IM_KEY answers: looked up by the key as read, then by its reduced form (low byte
    // alone when nonzero); any other key gives IK_IGNORED.
    std::map<vor::KeyCode, int16_t> keyAnswers;

    // State, kept as the handler's own record would keep it.
    bool created = false;
    bool focused = false; // the focused state (IM_CREATE argument, IM_FOCUS, IM_BLUR)
    int on = -1;          // IM_SET kind 1 value; -1 = never set
    intptr_t value = 0;   // IM_SET kind 0 value
    std::vector<TestMessage> log;

    void Answer(vor::KeyCode key, int16_t result) { keyAnswers[key] = result; }
    int Count(uint16_t message) const;      // messages of that kind in the log
    std::vector<uint16_t> Messages() const; // the message numbers in order
    void ClearLog() { log.clear(); }
};

// Size of the private record the handler allocates at IM_CREATE.
enum { TEST_ITEM_PRIVATE_SIZE = 16 };

// The handler. It answers IM_SET kinds 0 (any value) and 1 (on/off), IM_GET kind 0 (the
// on state into an int16_t) and kind 1 (the focused state). Drawing: an ink outline of
// the item's rectangle, the inside solid ink while focused and clear otherwise, and a
// 3 x 3 mark at (2, 2) inside while on, in the colour opposite the inside.
int16_t IhTest(uint16_t message, int16_t argument, void* pointer, vor::Dialog* dialog,
               vor::DialogItem* item);

// A DialogItem driven by IhTest with test as its initData.
vor::DialogItem MakeTestItem(TestItem& test, int16_t x, int16_t y, int16_t w, int16_t h,
                             uint32_t flags = 0, const char* label = nullptr);

} // namespace testsupport
