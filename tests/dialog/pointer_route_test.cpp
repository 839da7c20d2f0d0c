// The pointer in dialogs: the default item handler's answers to the pointer messages, the
// dialog manager's route (the item under a press, the focus first, the item that holds the
// pointer until the release, the answers taken as keys'), the function-key bar's labels,
// and DialogRun driven by the key script's pointer words, with a mouse and without one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialog/checkbox.h"
#include "dialog/dialogproc.h"
#include "dialog/itemdefault.h"
#include "dialog/push.h"
#include "lxsim/keyscript.h"
#include "platform/pointer.h"
#include "tests/support/dialog_harness.h"
#include "ui/fkeybar.h"

using namespace testsupport;
using namespace vor;

namespace
{

// What the recording items were sent, one line each: "item message [x,y over]".
std::vector<std::string> sent;
// Each recording item's answer to a pointer message and whether it takes the focus.
int16_t pointerAnswer = IK_USED;
// Index of the one recording item that answers 0 to IM_FOCUS. The value -1 equals no item's index,
// so then they all accept.
int16_t refusesFocus = -1;
// The same for IM_BLUR: the item with this index answers 0 and so will not give the focus up.
int16_t keepsFocus = -1;

// Logs focus, blur and pointer messages in sent and answers them from the variables above, so a
// test steers the items by setting those before it routes an event. Other messages go to IhDefault
// and leave no line.
int16_t RecordingItem(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                      DialogItem* item)
{
    // The subtraction gives an index only for an item that lies in the dialog's own items array.
    int16_t index = (int16_t)(item - dialog->items);
    std::string line = std::to_string(index) + " ";
    switch (message) {
    case IM_FOCUS:
        sent.push_back(line + "focus");
        return index == refusesFocus ? 0 : 1;
    case IM_BLUR:
        sent.push_back(line + "blur");
        return index == keepsFocus ? 0 : 1;
    case IM_POINTER_PRESS:
    case IM_POINTER_MOVE:
    case IM_POINTER_RELEASE:
    case IM_POINTER_DOUBLE: {
        // The names are picked by distance from IM_POINTER_PRESS, so the four messages must stay
        // consecutive and in this order.
        const char* names[] = {"press", "move", "release", "double"};
        const ItemPointer* at = static_cast<const ItemPointer*>(pointer);
        sent.push_back(line + names[message - IM_POINTER_PRESS] + " " + std::to_string(argument) +
                       " " + std::to_string(at->x) + "," + std::to_string(at->y) +
                       (at->over ? " over" : " off"));
        return pointerAnswer;
    }
    default:
        return IhDefault(message, argument, pointer, dialog, item);
    }
}

// The arguments follow a different order from the fields: button comes last here so that it can
// default to 0, the left button, while 1 is the right. The buttons argument is what is held after
// the event, as in 1 for a left press and 0 for its release.
PointerEvent Event(uint8_t kind, int16_t x, int16_t y, uint16_t buttons, uint8_t button = 0)
{
    return PointerEvent{kind, button, x, y, buttons};
}

class PointerRouteTest : public DialogTest
{
  protected:
    // The log and the answers are globals that outlive a test, so each test starts by putting them
    // back to an accepting item that uses the pointer.
    void SetUp() override
    {
        DialogTest::SetUp();
        sent.clear();
        pointerAnswer = IK_USED;
        refusesFocus = -1;
        keepsFocus = -1;
    }
    // Hands the event straight to the dialog's procedure, past the event queue, and returns its
    // answer. The cast is there because the message takes a plain void pointer.
    int16_t Route(Dialog& dialog, const PointerEvent& event)
    {
        return dialog.proc(DM_POINTER, 0, const_cast<PointerEvent*>(&event), &dialog);
    }
    // Screen pixels of a place given from the window's inner area.
    int16_t X(const Dialog& dialog, int16_t x) { return (int16_t)(dialog.window->innerLeft + x); }
    int16_t Y(const Dialog& dialog, int16_t y) { return (int16_t)(dialog.window->innerTop + y); }
    // Types a script of pointer words and keys.
    void TypeScript(const char* script)
    {
        lxsim::KeyScriptResult parsed = lxsim::ParseKeyScript(script);
        // A failed assertion leaves only this helper, so after a bad script the calling test
        // carries on with no events queued.
        ASSERT_TRUE(parsed.ok) << parsed.error;
        machine->keyboard.ScriptEvents(parsed.events);
    }
};

TEST_F(PointerRouteTest, TheDefaultAnswersMakeAClickTheItemsSpace)
{
    std::vector<uint16_t> keys;
    // The handler below captures nothing, so it reaches the test's local vector through this
    // static pointer, which is set afresh on each run.
    static std::vector<uint16_t>* seen;
    seen = &keys;
    ItemHandler spy = [](uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                         DialogItem* item) -> int16_t {
        if (message == IM_KEY) {
            seen->push_back((uint16_t)argument);
            return IK_PRESS;
        }
        // 0xFFFF marks a press that reached the item's own handler. The message then goes on to
        // IhDefault, so its answer is still the default one.
        if (message == IM_POINTER_PRESS)
            seen->push_back(0xFFFF);
        return IhDefault(message, argument, pointer, dialog, item);
    };
    DialogItem item = {0, 0, 10, 10, 0, nullptr, nullptr, spy, 0, nullptr};
    Dialog dialog{};
    // The item is 10 by 10, so (3,3) is on it and x = 30 is past its right edge.
    ItemPointer over = {3, 3, 1, 0}, off = {30, 3, 0, 0};
    // These calls enter IhDefault directly, not through the spy, so a press made here adds no
    // mark. The spy sees just what IhDefault sends on to the item.
    EXPECT_EQ(IhDefault(IM_POINTER_PRESS, 0, &over, &dialog, &item), IK_USED);
    EXPECT_EQ(IhDefault(IM_POINTER_PRESS, 1, &over, &dialog, &item), IK_IGNORED) << "right";
    EXPECT_EQ(IhDefault(IM_POINTER_MOVE, 0, &over, &dialog, &item), IK_IGNORED);
    EXPECT_EQ(IhDefault(IM_POINTER_RELEASE, 0, &off, &dialog, &item), IK_IGNORED);
    EXPECT_EQ(IhDefault(IM_POINTER_RELEASE, 1, &over, &dialog, &item), IK_IGNORED);
    EXPECT_TRUE(keys.empty()) << "a release off the item, or of the right button, is no Space";
    // The left release over the item sends it the key 0x3920, and the handler's own answer to that
    // key, IK_PRESS, is what comes back.
    EXPECT_EQ(IhDefault(IM_POINTER_RELEASE, 0, &over, &dialog, &item), IK_PRESS);
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x3920}));
    EXPECT_EQ(IhDefault(IM_POINTER_DOUBLE, 0, &over, &dialog, &item), IK_USED);
    EXPECT_EQ(keys, (std::vector<uint16_t>{0x3920, 0xFFFF})) << "a double click is a press";
    EXPECT_EQ(IhDefault(IM_POINTER_DOUBLE + 1, 0, &over, &dialog, &item), 0);
}

TEST_F(PointerRouteTest, APressFocusesTheItemUnderItWhichThenHoldsThePointer)
{
    std::vector<DialogItem> items = {
        {10, 10, 50, 20, 0, nullptr, nullptr, RecordingItem, 0, nullptr},
        {70, 10, 50, 20, 0, nullptr, nullptr, RecordingItem, 0, nullptr},
        {10, 40, 50, 20, 0, nullptr, nullptr, RecordingItem, 0, nullptr},
    };
    Dialog dialog = MakeDialog(items, 0);
    Show(dialog);
    // Drops whatever showing the dialog logged, so that the list starts with the press.
    sent.clear();
    EXPECT_EQ(Route(dialog, Event(POINTER_PRESS, X(dialog, 75), Y(dialog, 12), 1)), DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 1);
    // This point lies over item 2, but item 1 took the press and gets the move, measured from its
    // own corner: 20 - 70 = -50 and 45 - 10 = 35.
    EXPECT_EQ(Route(dialog, Event(POINTER_MOVE, X(dialog, 20), Y(dialog, 45), 1)), DR_CONTINUE);
    EXPECT_EQ(Route(dialog, Event(POINTER_RELEASE, X(dialog, 20), Y(dialog, 45), 0)), DR_CONTINUE);
    const std::vector<std::string> expected = {"0 blur", "1 focus", "1 press 0 5,2 over",
                                               "1 move 0 -50,35 off", "1 release 0 -50,35 off"};
    EXPECT_EQ(sent, expected);
    sent.clear();
    // The item's last pixel holds a press, the one past it does not; a press on no item,
    // and a release that no press began, are ignored and reach nobody.
    EXPECT_EQ(Route(dialog, Event(POINTER_PRESS, X(dialog, 60), Y(dialog, 12), 1)), DR_IGNORED);
    EXPECT_EQ(Route(dialog, Event(POINTER_RELEASE, X(dialog, 60), Y(dialog, 12), 0)), DR_IGNORED);
    // Item 0 covers x 10 to 59 and y 10 to 29, so its last pixel is 49,19 from its corner.
    EXPECT_EQ(Route(dialog, Event(POINTER_PRESS, X(dialog, 59), Y(dialog, 29), 1)), DR_CONTINUE);
    EXPECT_EQ(Route(dialog, Event(POINTER_DOUBLE, X(dialog, 59), Y(dialog, 29), 1)), DR_CONTINUE);
    // Item 1 still had the focus from the first press, hence its blur. The double click adds no
    // focus lines because item 0 already has the focus.
    const std::vector<std::string> edges = {"1 blur", "0 focus", "0 press 0 49,19 over",
                                            "0 double 0 49,19 over"};
    EXPECT_EQ(sent, edges);
    EXPECT_EQ(Close(dialog), 1);
}

TEST_F(PointerRouteTest, AnItemThatRefusesTheFocusStillGetsThePressAndAnswersCountAsKeys)
{
    std::vector<DialogItem> items = {
        {10, 10, 50, 20, 1, nullptr, nullptr, RecordingItem, 0, nullptr},
        {70, 10, 50, 20, 1, nullptr, nullptr, IhCheckBox, sizeof(CheckBoxState), nullptr},
        {10, 40, 50, 20, 0, nullptr, nullptr, RecordingItem, 0, nullptr},
    };
    Dialog dialog = MakeDialog(items, 0);
    Show(dialog);
    // CHECK_SET_STATE takes the value itself in the pointer argument, not an address. The box
    // starts on so that the later switch to off can be seen.
    DialogSetItem(&dialog, 1, CHECK_SET_STATE, (const void*)1);
    refusesFocus = 2;
    sent.clear();
    EXPECT_EQ(Route(dialog, Event(POINTER_PRESS, X(dialog, 12), Y(dialog, 42), 1)), DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0) << "the focus went back";
    // Just the last line is compared, since the attempt to move the focus logs lines of its own
    // first.
    EXPECT_EQ(sent.back(), "2 press 0 2,2 over");
    // Ends the hold on item 2, so the next press looks for its item anew.
    Route(dialog, Event(POINTER_RELEASE, X(dialog, 12), Y(dialog, 42), 0));
    // An item that keeps the focus keeps the pointer from the others, as it keeps Tab.
    keepsFocus = 0;
    sent.clear();
    EXPECT_EQ(Route(dialog, Event(POINTER_PRESS, X(dialog, 12), Y(dialog, 42), 1)), DR_IGNORED);
    EXPECT_EQ(Route(dialog, Event(POINTER_RELEASE, X(dialog, 12), Y(dialog, 42), 0)), DR_IGNORED);
    EXPECT_EQ(sent, (std::vector<std::string>{"0 blur"}));
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    keepsFocus = -1;
    // IK_SELECT from item 0 turns the check box of its group off; IK_PRESS ends the run.
    pointerAnswer = IK_SELECT;
    Route(dialog, Event(POINTER_PRESS, X(dialog, 12), Y(dialog, 12), 1));
    // -1 is neither state, so a get that wrote nothing would fail the check.
    int16_t on = -1;
    DialogGetItem(&dialog, 1, CHECK_GET_STATE, &on);
    EXPECT_EQ(on, 0);
    pointerAnswer = IK_PRESS;
    // The 0 is the index of the item that answered IK_PRESS.
    EXPECT_EQ(Route(dialog, Event(POINTER_RELEASE, X(dialog, 12), Y(dialog, 12), 0)), 0);
    pointerAnswer = IK_IGNORED;
    Route(dialog, Event(POINTER_PRESS, X(dialog, 12), Y(dialog, 12), 1));
    EXPECT_EQ(Route(dialog, Event(POINTER_RELEASE, X(dialog, 12), Y(dialog, 12), 0)), DR_IGNORED);
    EXPECT_EQ(Close(dialog), 1);
}

TEST_F(PointerRouteTest, TheFunctionKeyBarsLabelsAreTheirKeysWhileShown)
{
    std::vector<DialogItem> items = {
        {10, 10, 50, 20, 0, nullptr, nullptr, RecordingItem, 0, nullptr}};
    Dialog dialog = MakeDialog(items, 0, 200, 60);
    Show(dialog);
    EXPECT_EQ(KeyLabelAt(40, 195), 0) << "no bar yet";
    EXPECT_EQ(Route(dialog, Event(POINTER_PRESS, 40, 195, 1)), DR_IGNORED);
    // Entries without a label still answer as keys: the second is null, yet x = 91 gives 0x3C00
    // below.
    const char* labels[FKEY_COUNT] = {"Help",  nullptr, nullptr, nullptr, nullptr,
                                      nullptr, nullptr, nullptr, nullptr, "Done"};
    DrawKeyLabels(labels);
    // The cases probe the edges: the first label runs from x = 31 to 88, 89 falls in a gap, and y
    // = 189 is just above the bar. Codes rise by 0x100 for each label, so the fifth is 0x3B00 +
    // 0x400 = 0x3F00.
    const struct {
        int16_t x, y;
        KeyCode key;
    } cases[] = {
        {31, 190, 0x3B00}, {88, 199, 0x3B00},  {89, 195, 0},       {91, 195, 0x3C00},
        {271, 195, 0},     {275, 195, 0x3F00}, {519, 195, 0x4300}, {636, 195, 0x4400},
        {637, 195, 0},     {580, 189, 0},      {30, 195, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeyLabelAt(c.x, c.y), c.key) << c.x << "," << c.y;
    EXPECT_EQ(Route(dialog, Event(POINTER_PRESS, 600, 195, 1)), DR_CONTINUE);
    // The press only queues the key; reading it here also takes it out of the queue.
    EXPECT_EQ(ReadKey(), 0x4400) << "the label's key is read next";
    EXPECT_EQ(Route(dialog, Event(POINTER_PRESS, 600, 195, 2, 1)), DR_IGNORED) << "right";
    KeyLabelsRemoved();
    EXPECT_EQ(KeyLabelAt(600, 195), 0);
    EXPECT_EQ(Close(dialog), 1);
}

// Two push buttons and a check box, clicked by the key script's pointer words.
class ClickedItemsTest : public PointerRouteTest
{
  protected:
    void SetUp() override
    {
        PointerRouteTest::SetUp();
        items = {
            {10, 10, 60, 20, 0, "&One", nullptr, IhPush, sizeof(PushState), nullptr},
            {80, 10, 60, 20, 0, "&Two", nullptr, IhPush, sizeof(PushState), nullptr},
            {10, 40, 100, 12, 0, "&Check", nullptr, IhCheckBox, sizeof(CheckBoxState), nullptr},
        };
        dialog = MakeDialog(items, 0, 200, 80);
        Show(dialog);
    }
    void TearDown() override
    {
        // The dialog is still shown after a run has ended, so it is closed here, before the base
        // class takes the machine down.
        EXPECT_EQ(Close(dialog), 1);
        PointerRouteTest::TearDown();
    }
    // A pointer word at a place given from the window's inner area.
    std::string At(const char* word, int x, int y)
    {
        // Needs the dialog to be shown already, because the window supplies the offset to screen
        // pixels.
        return std::string(word) + "@" + std::to_string(X(dialog, (int16_t)x)) + "," +
               std::to_string(Y(dialog, (int16_t)y));
    }
    int16_t Checked()
    {
        int16_t on = -1;
        DialogGetItem(&dialog, 2, CHECK_GET_STATE, &on);
        return on;
    }
    // The dialog works on this vector itself, so it must not be resized while the dialog exists.
    std::vector<DialogItem> items;
    Dialog dialog{};
};

TEST_F(ClickedItemsTest, AButtonPressesOnTheReleaseOverItAndNotWhenLeftFirst)
{
    ASSERT_EQ(PointerPresent(), 1);
    // Pressed on Two, dragged off and let go over One: nothing; then a click on Two.
    std::string script = At("Press", 90, 15) + " " + At("Move", 20, 15) + " " +
                         At("Release", 20, 15) + " " + At("Click", 100, 25);
    TypeScript(script.c_str());
    // Each pass takes one event from the script: the press, then the move, then the release. The
    // click on Two is left for RunToEnd.
    EXPECT_EQ(RunOnce(dialog).result, DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 1) << "the press focused Two";
    EXPECT_EQ(RunOnce(dialog).result, DR_IGNORED) << "a button does nothing with a move";
    EXPECT_EQ(RunOnce(dialog).result, DR_IGNORED) << "let go off the button";
    // No keys are added; the remaining click ends the run with Two's index.
    EXPECT_EQ(RunToEnd(dialog, {}), 1);
}

TEST_F(ClickedItemsTest, ACheckBoxTogglesOnEachClickAndKeysStillWork)
{
    std::string script = At("Click", 50, 45) + " " + At("DoubleClick", 50, 45);
    TypeScript(script.c_str());
    RunOnce(dialog);
    // The click is two events, so the first pass took the press and this one takes the release,
    // which does the toggling.
    RunPass release = RunOnce(dialog);
    EXPECT_EQ(release.key, 0) << "a pointer event stores no key";
    EXPECT_EQ(Checked(), 1);
    EXPECT_EQ(DialogChanged(&dialog), 2) << "the click's release changed the check box";
    EXPECT_EQ(DialogCurrentItem(&dialog), 2);
    // The double click is four events with two releases, so the state goes from 1 to 0 and back to
    // 1.
    for (int i = 0; i < 4; ++i)
        RunOnce(dialog);
    EXPECT_EQ(Checked(), 1) << "a double click is two clicks for a check box";
    EXPECT_EQ(Press(dialog, 0x3920).result, DR_CONTINUE);
    EXPECT_EQ(Checked(), 0);
    // The focus is on item 2; two steps back bring it to item 0, whose index the run returns.
    EXPECT_EQ(RunToEnd(dialog, {0x0F00, 0x0F00, 0x3920}), 0) << "Shift+Tab twice, Space: One";
}

class NoMouseTest : public PointerRouteTest
{
  protected:
    // Set in the constructor because SetUp reads it later and would otherwise boot a machine with
    // the default configuration.
    NoMouseTest() { bootOnSetUp = false; }
};

TEST_F(NoMouseTest, WithoutAMouseTheDialogReadsKeysAsBefore)
{
    lxsim::MachineConfig config;
    config.mouse = false;
    // Does by hand what SetUp left out; the boot comes first, so the toolkit starts on a machine
    // that has no mouse.
    Boot(config);
    StartToolkit();
    EXPECT_EQ(PointerPresent(), 0);
    // The fields start at 7 so that the zeros checked below must have been written by PointerGet.
    PointerState state = {7, 7, 7, 7};
    PointerGet(&state);
    EXPECT_EQ(state.present, 0);
    EXPECT_EQ(state.x, 0);
    PointerEvent event;
    EXPECT_EQ(PointerNext(&event), 0);
    std::vector<DialogItem> items = {
        {10, 10, 60, 20, 0, "&One", nullptr, IhPush, sizeof(PushState), nullptr}};
    Dialog dialog = MakeDialog(items, 0, 200, 80);
    Show(dialog);
    EXPECT_EQ(RunToEnd(dialog, {0x3920}), 0);
    EXPECT_EQ(Close(dialog), 1);
}

} // namespace
