// The dialog calls and DialogProc driven through the harness: keys typed on the emulated
// keyboard or queued, the focus moves and key routing observed in the test items' logs.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "dialog/dialog.h"
#include "dialog/dialogproc.h"
#include "lxsim/heap.h"
#include "platform/keys.h"
#include "platform/mem.h"
#include "tests/support/child_process.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/test_item.h"

using namespace testsupport;
using namespace vor;

namespace
{

// Codes as the keyboard delivers them.
constexpr uint16_t kTab = 0x0F09, kShiftTab = 0x0F00, kEnter = 0x1C0D, kEsc = 0x011B;
// The high byte is the scan code and the low byte the character, or 0 where there is none: space
// is 0x39 with 0x20, Down is 0x50 with 0.
constexpr uint16_t kDown = 0x5000, kUp = 0x4800, kLeft = 0x4B00, kRight = 0x4D00;
constexpr uint16_t kF1 = 0x3B00, kF9 = 0x4300, kF10 = 0x4400, kSpace = 0x3920;

// Builds a dialog over test items that log each message they get. A test calls Build, adjusts
// items and answers, shows the dialog, feeds it keys and reads the logs.
class DialogManagerTest : public DialogTest
{
  protected:
    // n test items in a row, 40 x 20 each, 50 pixels apart.
    void Build(int n, int16_t initialItem = 0, uint32_t dialogFlags = 0)
    {
        // Starting from empty lets a test call Build again in a loop without old answers or log
        // entries.
        tests.clear();
        items.clear();
        for (int i = 0; i < n; i++) {
            TestItem& test = tests.emplace_back();
            items.push_back(MakeTestItem(test, (int16_t)(10 + 50 * i), 10, 40, 20));
        }
        // The dialog works on the vector's own records, which is why tests can edit items after
        // Build. It is made last because push_back may move those records.
        dialog = MakeDialog(items, initialItem, 300, 150, dialogFlags);
    }
    // Only the logs are emptied. Refusals and answers set earlier stay in force, and several tests
    // count on that.
    void ClearLogs()
    {
        for (TestItem& test : tests)
            test.ClearLog();
    }

    // A deque, because adding at its end leaves references to earlier elements valid, so the
    // records made from them can go on referring to them.
    std::deque<TestItem> tests;
    std::vector<DialogItem> items;
    Dialog dialog{};
};

TEST_F(DialogManagerTest, DialogWithoutItemsEndsOnEnterF10EscF9AndIgnoresOtherKeys)
{
    struct Case {
        uint16_t key;
        int16_t result;
    } cases[] = {
        {kEnter, DR_OK},   {kF10, DR_OK},       {kEsc, DR_CANCEL},    {kF9, DR_CANCEL},
        {kF1, DR_IGNORED}, {kTab, DR_CONTINUE}, {kDown, DR_CONTINUE}, {0x1E61, DR_IGNORED},
    };
    Build(0, -1);
    Show(dialog);
    // An ending result is only returned and leaves the dialog open, so one dialog can take all the
    // keys in turn.
    for (const Case& c : cases) {
        RunPass pass = Press(dialog, c.key);
        EXPECT_EQ(pass.result, c.result) << "key " << std::hex << c.key;
        EXPECT_EQ(pass.key, c.key);
    }
    EXPECT_EQ(DialogCurrentItem(&dialog), -1);
    EXPECT_EQ(keyStack.top, -1) << "no item, so nothing may be queued";
    Close(dialog);
}

TEST_F(DialogManagerTest, WithoutKeyOutRunReadsUntilAnEndingResult)
{
    Build(0, -1);
    Show(dialog);
    // F1, Tab and the letter give ignored or continue, which do not end the run, so Esc is the
    // fourth key read.
    EXPECT_EQ(RunToEnd(dialog, {kF1, kTab, 0x1E61, kEsc, kF10}), DR_CANCEL);
    // F10 stays unread: Esc ended the run.
    EXPECT_TRUE(KeyReady());
    EXPECT_EQ(ReadKey(), kF10);
    Close(dialog);
}

TEST_F(DialogManagerTest, NoWaitAnswersContinueAtOnceWhenNoKeyIsWaiting)
{
    Build(1, 0, DLG_NOWAIT);
    Show(dialog);
    // Preset to a nonzero value so that a stored 0 can be told from a variable left untouched.
    KeyCode key = 0xFFFF;
    EXPECT_EQ(DialogRun(&dialog, &key), DR_CONTINUE);
    EXPECT_EQ(key, 0) << "no key read, so 0 is stored";
    EXPECT_EQ(DialogRun(&dialog, nullptr), DR_CONTINUE);
    EXPECT_EQ(tests[0].Count(IM_KEY), 0);
    EXPECT_FALSE(keyboardRanDry);

    // A waiting key is read and dispatched as without the flag.
    Type({kF9});
    EXPECT_EQ(DialogRun(&dialog, nullptr), DR_CANCEL);
    // The item was asked about F9 first and let it pass; only then did the dialog cancel.
    ASSERT_EQ(tests[0].Count(IM_KEY), 1);
    Close(dialog);
}

TEST_F(DialogManagerTest, CreateShowAndCloseSendTheItemMessagesInOrder)
{
    Build(3, 1);
    // The block comes from the program's heap because closing the dialog releases it, as the null
    // pointer and the heap check at the end show.
    dialog.userData = MemAlloc(32);
    Show(dialog);
    EXPECT_EQ(DialogCurrentItem(&dialog), 1);
    for (int i = 0; i < 3; i++) {
        std::vector<uint16_t> expected = {IM_CREATE, IM_DRAW};
        if (i == 1)
            expected.push_back(IM_FOCUS);
        EXPECT_EQ(tests[i].Messages(), expected) << "item " << i;
        EXPECT_EQ(tests[i].log[0].argument, i == 1 ? 1 : 0) << "initial focus state of " << i;
        EXPECT_FALSE(tests[i].log[0].shown) << "IM_CREATE comes before the window";
        EXPECT_TRUE(tests[i].log[1].shown);
    }
    // The focused item is drawn in the item's rectangle of the window's inner area.
    Window* window = dialog.window;
    ASSERT_NE(window, nullptr);
    // Build places item 1 at 10 + 50 * 1 = 60 from the inner left edge.
    EXPECT_EQ(ItemLeft(dialog, 1), window->innerLeft + 60);
    // The far corner is inclusive, hence 39 and 19. A focused test item is solid ink, so all 800
    // pixels count.
    EXPECT_EQ(InkCount(ItemLeft(dialog, 1), ItemTop(dialog, 1), ItemLeft(dialog, 1) + 39,
                       ItemTop(dialog, 1) + 19),
              40 * 20);
    EXPECT_EQ(Close(dialog), 1);
    EXPECT_EQ(dialog.window, nullptr);
    EXPECT_EQ(dialog.userData, nullptr);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(tests[i].Messages().back(), IM_DESTROY);
    EXPECT_EQ(HeapInUse(), heapBaseline) << "items, window and userData all released";
}

TEST_F(DialogManagerTest, NoInitialItemCreatesAllUnfocusedAndFocusesNothing)
{
    Build(2, -1);
    Show(dialog);
    EXPECT_EQ(DialogCurrentItem(&dialog), -1);
    for (const TestItem& test : tests) {
        // The first message is IM_CREATE, whose argument tells the item whether it starts with the
        // focus.
        EXPECT_EQ(test.log[0].argument, 0);
        EXPECT_EQ(test.Count(IM_FOCUS), 0);
    }
    Close(dialog);
}

TEST_F(DialogManagerTest, ShowingAShownDialogDrawsAgainWithoutASecondWindow)
{
    Build(2);
    Show(dialog);
    Window* first = dialog.window;
    ClearLogs();
    // Recording starts after the first show, so the counts belong to the second one alone.
    CallRecorder& calls = Record();
    EXPECT_EQ(DialogShow(&dialog, 200, 50, "moved?"), 1);
    EXPECT_EQ(dialog.window, first);
    // 0x0D is the image capture call, which a new window makes to save the screen beneath it.
    EXPECT_EQ(calls.Count(0x0D), 0u) << "no background captured again";
    // The item that has the focus is told so again after the redraw, with no IM_BLUR before it.
    EXPECT_EQ(tests[0].Messages(), (std::vector<uint16_t>{IM_DRAW, IM_FOCUS}));
    EXPECT_EQ(tests[1].Messages(), (std::vector<uint16_t>{IM_DRAW}));
    StopRecording();
    Close(dialog);
}

TEST_F(DialogManagerTest, SetItemBeforeShowStoresAndDrawsNothingAfterShowDrawsAtOnce)
{
    Build(1);
    ASSERT_EQ(DialogCreate(&dialog), 1);
    CallRecorder& calls = Record();
    // The value travels in the pointer itself, 1 for on and 0 for off; it is not an address to
    // read from.
    EXPECT_EQ(DialogSetItem(&dialog, 0, 1, (const void*)1), 1);
    EXPECT_EQ(tests[0].on, 1);
    // 0x05 is the box call and 0x0F the text call.
    EXPECT_EQ(calls.Count(0x05), 0u) << "nothing drawn while not shown";
    EXPECT_EQ(calls.Count(0x0F), 0u);
    ShowCreated(dialog);
    // Showing the dialog draws the item too, so those calls are dropped before the redraw is
    // counted.
    calls.Clear();
    EXPECT_EQ(DialogSetItem(&dialog, 0, 1, (const void*)0), 1);
    EXPECT_GT(calls.Count(0x05), 0u) << "the shown item redraws at once";
    // The item is focused (solid ink); the on-mark would be a 3 x 3 clear spot.
    int x = ItemLeft(dialog, 0) + 3, y = ItemTop(dialog, 0) + 3;
    // The item was on when it was first shown, so ink here proves that the redraw painted over the
    // mark.
    EXPECT_TRUE(Pixel(x, y));
    StopRecording();
    Close(dialog);
}

TEST_F(DialogManagerTest, CloseOfADialogNeverShownDestroysItemsAndClosesNoWindow)
{
    Build(2);
    // Created but not shown: the items have had IM_CREATE, yet there is no window to close.
    ASSERT_EQ(DialogCreate(&dialog), 1);
    lxsim::Lcd before = Snapshot();
    EXPECT_EQ(Close(dialog), 1);
    EXPECT_EQ(tests[0].Count(IM_DESTROY), 1);
    EXPECT_EQ(tests[1].Count(IM_DESTROY), 1);
    // With no window there is no saved background to put back, so not one pixel may change.
    EXPECT_EQ(Snapshot().bits, before.bits);
    EXPECT_EQ(HeapInUse(), heapBaseline);
}

TEST_F(DialogManagerTest, RecordsAreReusableAfterCloseWithNewContents)
{
    lxsim::Lcd before = Snapshot();
    Build(3, 2);
    Show(dialog, 50, 30, "First");
    Close(dialog);
    EXPECT_EQ(Snapshot().bits, before.bits) << "the window put the screen back";

    // Same records, rewritten: fewer items, another initial item, another size.
    dialog.itemCount = 2;
    // Build is not called again here: only these fields change, so whatever the first run left in
    // the records must not disturb the second.
    dialog.initialItem = 0;
    dialog.width = 200;
    for (TestItem& test : tests)
        test.ClearLog();
    Show(dialog, 10, 10);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    EXPECT_EQ(tests[0].Messages(), (std::vector<uint16_t>{IM_CREATE, IM_DRAW, IM_FOCUS}));
    // Item 2 is still in the vector but lies beyond itemCount, so it gets no message at all, not
    // even IM_CREATE.
    EXPECT_TRUE(tests[2].log.empty());
    EXPECT_EQ(Press(dialog, kTab).result, DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 1);
    Close(dialog);
    EXPECT_EQ(Snapshot().bits, before.bits);
    EXPECT_EQ(HeapInUse(), heapBaseline);
}

TEST_F(DialogManagerTest, TabAndShiftTabStepWithWrapPassingOverRefusals)
{
    Build(4);
    // With 1 and 3 refusing, only 0 and 2 can hold the focus, so each step lands on the other one.
    // Tab from 0 is refused by 1 and reaches 2; Tab from 2 is refused by 3 and wraps to 0.
    tests[1].refuseFocus = true;
    tests[3].refuseFocus = true;
    Show(dialog);
    struct Step {
        uint16_t key;
        int16_t current;
    } steps[] = {
        {kTab, 2},  {kTab, 0}, {kShiftTab, 2}, {kShiftTab, 0}, {kEnter, 2}, // Enter as Tab
        {kDown, 0}, {kUp, 2},  {kRight, 0},    {kLeft, 2},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(Press(dialog, s.key).result, DR_CONTINUE) << std::hex << s.key;
        EXPECT_EQ(DialogCurrentItem(&dialog), s.current) << "after key " << std::hex << s.key;
    }
    // Nine steps that each change sides, starting from item 0, end on item 2.
    EXPECT_TRUE(tests[2].focused);
    EXPECT_FALSE(tests[0].focused);
    Close(dialog);
}

TEST_F(DialogManagerTest, SingleFocusableItemIsBlurredAndFocusedAgainByTab)
{
    Build(3);
    tests[1].refuseFocus = true;
    tests[2].refuseFocus = true;
    Show(dialog);
    ClearLogs();
    Press(dialog, kTab);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    // The item sees Tab first and lets it pass. It is then blurred, items 1 and 2 refuse, and the
    // wrap comes round to item 0 itself.
    EXPECT_EQ(tests[0].Messages(), (std::vector<uint16_t>{IM_KEY, IM_BLUR, IM_FOCUS}));
    EXPECT_EQ(tests[1].Count(IM_FOCUS), 1);
    EXPECT_EQ(tests[2].Count(IM_FOCUS), 1);
    Close(dialog);
}

TEST_F(DialogManagerTest, WhenEveryItemRefusesNoneIsFocusedAndTheNextStepTriesAllAgain)
{
    Build(3, -1);
    for (TestItem& test : tests)
        test.refuseFocus = true;
    Show(dialog);
    // With nothing focused, a forward step starts at item 0. It stops after one round, which is
    // why each item counts a single IM_FOCUS.
    Press(dialog, kTab);
    EXPECT_EQ(DialogCurrentItem(&dialog), -1);
    for (TestItem& test : tests)
        EXPECT_EQ(test.Count(IM_FOCUS), 1);

    // Forward from the first, back from the last: each tries every item once.
    tests[0].refuseFocus = false;
    tests[2].refuseFocus = false;
    ClearLogs();
    // With nothing focused, a backward step starts at the last item. Item 2 accepts at once, so
    // the others are not asked.
    Press(dialog, kShiftTab);
    EXPECT_EQ(DialogCurrentItem(&dialog), 2);
    EXPECT_EQ(tests[0].Count(IM_FOCUS), 0);
    EXPECT_EQ(tests[1].Count(IM_FOCUS), 0);

    for (TestItem& test : tests)
        test.refuseFocus = true;
    Press(dialog, kTab); // blurs 2, tries 0, 1, then 2 itself
    EXPECT_EQ(DialogCurrentItem(&dialog), -1);
    tests[1].refuseFocus = false;
    ClearLogs();
    Press(dialog, kTab);
    // The failed step left no current item, so this Tab starts again at item 0 rather than after
    // item 2. Item 1 accepts before item 2 is reached.
    EXPECT_EQ(DialogCurrentItem(&dialog), 1);
    EXPECT_EQ(tests[0].Count(IM_FOCUS), 1) << "item 0 is tried first";
    EXPECT_EQ(tests[2].Count(IM_FOCUS), 0);
    Close(dialog);
}

TEST_F(DialogManagerTest, AnItemThatKeepsTheFocusBlocksEveryMove)
{
    Build(3);
    tests[0].refuseBlur = true;
    tests[2].Answer(0x0061, IK_IGNORED);
    items[2].label = "&apply";
    Show(dialog);
    ClearLogs();
    // Three steps and one hot key: the last code is the letter a, which matches the label of item
    // 2.
    for (uint16_t key : {kTab, kShiftTab, kDown, (uint16_t)0x1E61})
        Press(dialog, key);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    // The blur comes before any new item is asked, so a refused blur means that no other item sees
    // IM_FOCUS.
    EXPECT_EQ(tests[1].Count(IM_FOCUS) + tests[2].Count(IM_FOCUS), 0);
    // A direct call is bound by the same refusal as a key and reports it with 0.
    EXPECT_EQ(DialogFocusItem(&dialog, 2), 0);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    Close(dialog);
}

TEST_F(DialogManagerTest, FocusItemRefusedGivesTheFocusBackAndSameIndexRefocuses)
{
    Build(3);
    tests[2].refuseFocus = true;
    Show(dialog);
    ClearLogs();
    EXPECT_EQ(DialogFocusItem(&dialog, 2), 0);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    // The order is to blur the current item, ask the new one, and on its refusal focus the old one
    // again. The old item therefore sees both messages although the current index does not change.
    EXPECT_EQ(tests[0].Messages(), (std::vector<uint16_t>{IM_BLUR, IM_FOCUS}));
    EXPECT_TRUE(tests[0].focused);

    ClearLogs();
    // Asking for the item that already has the focus is not skipped: it is blurred and focused
    // like any other.
    EXPECT_EQ(DialogFocusItem(&dialog, 0), 1);
    EXPECT_EQ(tests[0].Messages(), (std::vector<uint16_t>{IM_BLUR, IM_FOCUS}));
    EXPECT_EQ(DialogFocusItem(&dialog, 1), 1);
    EXPECT_EQ(DialogCurrentItem(&dialog), 1);
    Close(dialog);
}

TEST_F(DialogManagerTest, TheCurrentItemSeesEveryKeyFirst)
{
    Build(2);
    // Item 1 holds both roles, so an Enter or Esc that item 0 let pass would move the focus there
    // and show up below.
    items[1].flags = DI_DEFAULT | DI_CANCEL;
    tests[0].Answer(kDown, IK_USED);
    // Left unanswered, F10 would end the dialog with DR_OK.
    tests[0].Answer(KEY_F10, IK_USED);
    tests[0].Answer(KEY_ENTER, IK_PRESS); // by the reduced code
    tests[0].Answer(KEY_ESC, 7);          // any other nonzero answer counts as used
    Show(dialog);
    EXPECT_EQ(Press(dialog, kDown).result, DR_CONTINUE);
    EXPECT_EQ(Press(dialog, kF10).result, DR_CONTINUE);
    EXPECT_EQ(Press(dialog, kEsc).result, DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    // An Esc handed on to the cancel item would have left an Enter waiting here.
    EXPECT_EQ(keyStack.top, -1);
    // Enter presses the focused item although another one is the default.
    EXPECT_EQ(Press(dialog, kEnter).result, 0);
    ASSERT_EQ(tests[0].Count(IM_KEY), 4);
    // The answer was looked up by KEY_ENTER, but the item is handed the full code 0x1C0D.
    EXPECT_EQ(tests[0].log.back().argument, (int16_t)kEnter) << "the key as read, both bytes";
    // Keys it does not answer go on to the dialog.
    EXPECT_EQ(Press(dialog, kF9).result, DR_CANCEL);
    Close(dialog);
}

// A Shift+arrow goes to the item first as it is; one the item ignores is offered to it again
// as the plain arrow, and one ignored that way too is the dialog's plain arrow (a focus step).
TEST_F(DialogManagerTest, AShiftArrowTheItemIgnoresIsThePlainArrow)
{
    struct Case {
        KeyCode shifted, plain;
        int16_t itemAfter; // the focus once the dialog had the plain arrow
    } cases[] = {
        {KEY_SHIFT_DOWN, KEY_DOWN, 1},
        {KEY_SHIFT_RIGHT, KEY_RIGHT, 1},
        {KEY_SHIFT_UP, KEY_UP, 2},
        {KEY_SHIFT_LEFT, KEY_LEFT, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shifted);
        Build(3);
        Show(dialog);
        // Taken as it is: the item sees it once, and nothing else happens.
        tests[0].Answer(c.shifted, IK_USED);
        EXPECT_EQ(Press(dialog, c.shifted).result, DR_CONTINUE);
        ASSERT_EQ(tests[0].Count(IM_KEY), 1);
        EXPECT_EQ((KeyCode)tests[0].log.back().argument, c.shifted);
        // Ignored: the plain arrow, which the item takes.
        tests[0].keyAnswers.clear();
        tests[0].Answer(c.plain, IK_USED);
        tests[0].ClearLog();
        EXPECT_EQ(Press(dialog, c.shifted).result, DR_CONTINUE);
        std::vector<KeyCode> seen;
        for (const TestMessage& m : tests[0].log)
            if (m.message == IM_KEY)
                seen.push_back((KeyCode)m.argument);
        EXPECT_EQ(seen, (std::vector<KeyCode>{c.shifted, c.plain}));
        EXPECT_EQ(DialogCurrentItem(&dialog), 0);
        // Ignored both ways: the dialog steps the focus as for the plain arrow.
        tests[0].keyAnswers.clear();
        EXPECT_EQ(Press(dialog, c.shifted).result, DR_CONTINUE);
        EXPECT_EQ(DialogCurrentItem(&dialog), c.itemAfter);
        Close(dialog);
    }
}

TEST_F(DialogManagerTest, EnterAndEscPressTheDefaultAndCancelItemsThroughAQueuedEnter)
{
    struct Case {
        uint16_t key;
        uint32_t flag;
    } cases[] = {{kEnter, DI_DEFAULT}, {kEsc, DI_CANCEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Build(4);
        items[2].flags = c.flag;
        items[3].flags = c.flag; // the lower index wins
        tests[2].Answer(KEY_ENTER, IK_PRESS);
        Show(dialog);
        // The press takes two passes. The first moves the focus to item 2 and queues an Enter; the
        // second reads that Enter, item 2 answers IK_PRESS, and its index becomes the result.
        RunPass first = Press(dialog, c.key);
        EXPECT_EQ(first.result, DR_CONTINUE);
        EXPECT_EQ(first.key, c.key);
        EXPECT_EQ(DialogCurrentItem(&dialog), 2);
        RunPass second = RunOnce(dialog); // nothing typed: the queued Enter
        EXPECT_EQ(second.result, 2);
        // Enter is queued in both cases: a cancel item is pressed by Enter as well, not by the Esc
        // that led to it.
        EXPECT_EQ(second.key, KEY_ENTER);
        EXPECT_FALSE(keyboardRanDry);
        EXPECT_EQ(tests[3].Count(IM_FOCUS), 0);
        Close(dialog);
    }
}

TEST_F(DialogManagerTest, EnterAndEscWhoseItemRefusesTheFocusAreIgnoredAndQueueNothing)
{
    Build(2);
    items[1].flags = DI_DEFAULT | DI_CANCEL;
    tests[1].refuseFocus = true;
    Show(dialog);
    // Without the focus the queued Enter would go to item 0 instead, so nothing is queued. Esc is
    // ignored too and does not cancel, because a cancel item exists.
    EXPECT_EQ(Press(dialog, kEnter).result, DR_IGNORED);
    EXPECT_EQ(Press(dialog, kEsc).result, DR_IGNORED);
    EXPECT_EQ(keyStack.top, -1);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    EXPECT_TRUE(tests[0].focused) << "the focus went back to the item that had it";
    Close(dialog);
}

// An item that declines a key the dialog would queue to press it (Enter for the default
// item, space for a hot-press item) must not get that key queued again and again: the
// run would go on until the eleventh sequence ends the program with status 255. The run
// without a key out-pointer happens in a child, so that the old fault ends only the child.
TEST_F(DialogManagerTest, AFocusedItemThatDeclinesThePressKeyGetsNoneQueued)
{
    struct Case {
        const char* what;
        uint32_t flags;
        const char* label;
        uint16_t key;
    } cases[] = {
        {"Enter on the default item", DI_DEFAULT, nullptr, kEnter},
        {"Esc, then the queued Enter, on a default and cancel item", DI_DEFAULT | DI_CANCEL,
         nullptr, kEsc},
        {"its hot key, space, on a hot-press item", DI_HOTPRESS, "& go", kSpace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Build(2);
        items[0].flags = c.flags; // focused, and declines every key
        // In the third case the character after the ampersand is a space, so the hot key is the
        // very key that a hot-press item gets queued. Once declined, it would match the same label
        // again.
        items[0].label = c.label;
        Show(dialog);
        RunPass pass = Press(dialog, c.key);
        if (pass.result == DR_CONTINUE && c.key == kEsc)
            pass = RunOnce(dialog); // Esc queues the Enter that presses the default item
        EXPECT_FALSE(KeyReady()) << "nothing left queued";
        EXPECT_EQ(DialogCurrentItem(&dialog), 0);
        KeysReset(); // a key left queued by the fault would only confuse the child's run

        // The child works on its own copy of the dialog and the keyboard, so the parent's dialog
        // stays open and is closed below.
        Child child = StartForked([&] {
            // F9 ends the run once the first key has been declined, so status 0 means that the run
            // got past that key and read F9.
            int16_t result = RunToEnd(dialog, {c.key, kF9});
            // _exit leaves without the exit handlers and test teardown that the child inherited
            // from the parent.
            _exit(result == DR_CANCEL && !keyboardRanDry ? 0 : 1);
        });
        ChildResult ended = WaitChild(child, 20);
        EXPECT_EQ(ended.status, 0) << "255 is the key queue's overflow";
        Close(dialog);
    }
}

TEST_F(DialogManagerTest, EscWithoutCancelItemCancelsAtOnce)
{
    Build(2);
    // The item is the default but not the cancel item, so Esc has no item to press and must not
    // queue an Enter for this one.
    items[0].flags = DI_DEFAULT;
    Show(dialog);
    EXPECT_EQ(Press(dialog, kEsc).result, DR_CANCEL);
    EXPECT_EQ(keyStack.top, -1);
    Close(dialog);
}

TEST_F(DialogManagerTest, HotKeysFocusByLetterInEitherCaseOrByAltCode)
{
    // A typed letter is matched by its low byte in either case, 0x6F or 0x4F. With Alt the low
    // byte is 0 and the high byte decides. For digits the high bytes differ: 0x78 with Alt, 0x02
    // without.
    struct Case {
        uint16_t key;
        int16_t item;
    } cases[] = {
        {0x186F, 0}, // o
        {0x184F, 0}, // O
        {0x1800, 0}, // Alt-O
        {0x2E63, 1}, // c
        {0x2E00, 1}, // Alt-C
        {0x7800, 3}, // Alt-1
        {0x0231, 3}, // 1
    };
    // Item 4 starts with the focus because its label has no hot key, so each case must really move
    // the focus.
    Build(5, 4);
    items[0].label = "&OK";
    items[1].label = "&Cancel";
    items[2].label = "Also &o"; // same hot key as item 0, higher index
    items[3].label = "&1st";
    items[4].label = "no hot key";
    Show(dialog);
    for (const Case& c : cases) {
        EXPECT_EQ(Press(dialog, c.key).result, DR_CONTINUE) << std::hex << c.key;
        EXPECT_EQ(DialogCurrentItem(&dialog), c.item) << std::hex << c.key;
        DialogFocusItem(&dialog, 4);
    }
    // Items 0 and 2 share the letter o, and the lower index wins without item 2 being asked.
    EXPECT_EQ(tests[2].Count(IM_FOCUS), 0);
    // No label matches: ignored, nothing changes.
    ClearLogs();
    EXPECT_EQ(Press(dialog, 0x2D78).result, DR_IGNORED); // x
    EXPECT_EQ(Press(dialog, kF1).result, DR_IGNORED);
    EXPECT_EQ(DialogCurrentItem(&dialog), 4);
    // The item sees both keys and no IM_BLUR: a label has to match before the focus is touched.
    EXPECT_EQ(tests[4].Messages(), (std::vector<uint16_t>{IM_KEY, IM_KEY}));
    Close(dialog);
}

TEST_F(DialogManagerTest, HotKeyOfAHotPressItemQueuesASpaceThatPressesIt)
{
    Build(2);
    items[1].label = "&Go";
    items[1].flags = DI_HOTPRESS;
    tests[1].Answer(KEY_SPACE, IK_PRESS);
    Show(dialog);
    // The letter g only moves the focus and queues a space. The press itself comes in the next
    // pass.
    EXPECT_EQ(Press(dialog, 0x2267).result, DR_CONTINUE);
    RunPass queued = RunOnce(dialog);
    EXPECT_EQ(queued.key, KEY_SPACE);
    EXPECT_EQ(queued.result, 1);

    // Already focused: blurred, focused again and pressed again.
    tests[1].ClearLog();
    // The focused item sees its own hot key first and has to let it pass for the dialog to match
    // it against the labels.
    tests[1].Answer(0x0067, IK_IGNORED);
    EXPECT_EQ(Press(dialog, 0x2267).result, DR_CONTINUE);
    EXPECT_EQ(tests[1].Messages(), (std::vector<uint16_t>{IM_KEY, IM_BLUR, IM_FOCUS}));
    // Clearing the log kept the earlier answer to KEY_SPACE, so the queued space presses the item
    // once more.
    EXPECT_EQ(RunOnce(dialog).result, 1);
    Close(dialog);
}

TEST_F(DialogManagerTest, HotKeyWhoseItemRefusesIsIgnoredAndQueuesNothing)
{
    Build(2);
    items[1].label = "&Go";
    items[1].flags = DI_HOTPRESS;
    tests[1].refuseFocus = true;
    Show(dialog);
    // A space queued after the refusal would reach item 0, which still has the focus, and act on
    // the wrong item.
    EXPECT_EQ(Press(dialog, 0x2267).result, DR_IGNORED);
    EXPECT_EQ(keyStack.top, -1);
    Close(dialog);
}

TEST_F(DialogManagerTest, ArrowsAndHotKeysSelectInAGroupWhileTabOnlyMoves)
{
    Build(5);
    // The plain number in the flags is the group: 1 for items 0 to 2, 2 for item 3, and 0, meaning
    // none, for item 4.
    items[0].flags = 1;
    items[1].flags = 1;
    items[2].flags = 1;
    items[3].flags = 2;
    items[2].label = "&Third";
    Show(dialog);

    ClearLogs();
    Press(dialog, kTab);
    EXPECT_EQ(DialogCurrentItem(&dialog), 1);
    for (const TestItem& test : tests)
        EXPECT_EQ(test.Count(IM_SET), 0) << "Tab only moves";

    Press(dialog, kDown);
    EXPECT_EQ(DialogCurrentItem(&dialog), 2);
    // An item that has had no IM_SET shows -1. Down turned on the item it reached and turned off
    // the other two of group 1, while items 3 and 4 were not touched.
    EXPECT_EQ((std::vector<int>{tests[0].on, tests[1].on, tests[2].on, tests[3].on, tests[4].on}),
              (std::vector<int>{0, 0, 1, -1, -1}));

    Press(dialog, kDown); // into group 2, alone in it
    EXPECT_EQ(tests[3].on, 1);
    EXPECT_EQ(tests[2].on, 1) << "another group is left alone";

    Press(dialog, kDown); // item 4 has no group
    // Without a group the arrow just moves the focus, and no IM_SET is sent.
    EXPECT_EQ(tests[4].on, -1);

    ClearLogs();
    Press(dialog, 0x1474); // t: hot key into group 1
    EXPECT_EQ(DialogCurrentItem(&dialog), 2);
    EXPECT_EQ(tests[2].on, 1);
    // The chosen item is switched on, and never off first.
    ASSERT_EQ(tests[2].Count(IM_SET), 1);
    for (const TestMessage& m : tests[2].log) {
        if (m.message == IM_SET) {
            EXPECT_EQ(m.pointer, 1);
        }
    }
    // Item 0 is already off at this point and still gets its IM_SET, since the members are not
    // compared with their old state first.
    ASSERT_EQ(tests[0].Count(IM_SET), 1);
    EXPECT_EQ(tests[0].log.back().argument, 1) << "kind 1";
    EXPECT_EQ(tests[0].log.back().pointer, 0) << "off";

    // An item answering IK_SELECT brings its group in line without moving.
    tests[2].Answer(kSpace, IK_SELECT);
    // Item 2 is the one that is on here. After the space item 0 must be on and item 2 off, with
    // the focus still on item 0.
    DialogFocusItem(&dialog, 0);
    tests[0].Answer(kSpace, IK_SELECT);
    EXPECT_EQ(Press(dialog, kSpace).result, DR_CONTINUE);
    EXPECT_EQ(DialogCurrentItem(&dialog), 0);
    EXPECT_EQ((std::vector<int>{tests[0].on, tests[1].on, tests[2].on}),
              (std::vector<int>{1, 0, 0}));
    Close(dialog);
}

TEST_F(DialogManagerTest, CreateDrawAndDestroyStopAtTheFirstItemThatFails)
{
    Build(3);
    tests[1].failCreate = true;
    // Items are created in index order and the first failure ends the loop: item 0 exists, and
    // item 2 has not been asked.
    EXPECT_EQ(DialogCreate(&dialog), 0);
    EXPECT_EQ(tests[0].Count(IM_CREATE), 1);
    EXPECT_EQ(tests[2].Count(IM_CREATE), 0);
    tests[1].failCreate = false;
    // A failed create leaves the items made so far as they are, so they have to be destroyed
    // before the dialog is created again.
    EXPECT_EQ(DialogProc(DM_DESTROY, 0, nullptr, &dialog), 1); // undo what was created
    ClearLogs();

    tests[1].failDraw = true;
    ASSERT_EQ(DialogCreate(&dialog), 1);
    // Item 0 is drawn and item 1 fails, so the show reports 0 and neither draws item 2 nor gives
    // out the focus.
    EXPECT_EQ(DialogShow(&dialog, 100, 20, nullptr), 0);
    EXPECT_EQ(tests[2].Count(IM_DRAW), 0);
    EXPECT_EQ(tests[0].Count(IM_FOCUS), 0) << "no focus message after a failed draw";

    tests[0].failDestroy = true;
    dialog.userData = MemAlloc(8);
    // The refusal of item 0 stops the destroying, so items 1 and 2 are left over. The window and
    // userData are released even so.
    EXPECT_EQ(Close(dialog), 0);
    EXPECT_EQ(tests[1].Count(IM_DESTROY), 0);
    EXPECT_EQ(dialog.userData, nullptr) << "userData released all the same";
    EXPECT_EQ(dialog.window, nullptr);
    // A message number that DialogProc does not handle is answered with 0.
    EXPECT_EQ(DialogProc(9, 0, nullptr, &dialog), 0);
    tests[0].failDestroy = false;
    EXPECT_EQ(DialogProc(DM_DESTROY, 0, nullptr, &dialog), 1); // the items left over
    EXPECT_EQ(HeapInUse(), heapBaseline);
}

// Installed as the memory failure hook, this lets a refused allocation come back to the caller as
// a failure.
int GiveUp(uint16_t)
{
    return 0;
}

TEST_F(DialogManagerTest, ShowWithoutMemoryForTheWindowDrawsNothing)
{
    Build(1);
    // The items are created first, while memory is still granted, so that the refusal below hits
    // the show and not the create.
    ASSERT_EQ(DialogCreate(&dialog), 1);
    SetMemFailHook(GiveUp);
    // The counter holds the requests made so far, so the next one fails: after 5 requests, failAt
    // is 6. failAfter makes the later ones fail as well.
    lxsim::Heap().failAt = (int64_t)lxsim::Heap().requests + 1;
    lxsim::Heap().failAfter = true;
    lxsim::Lcd before = Snapshot();
    EXPECT_EQ(DialogShow(&dialog, 100, 20, nullptr), 0);
    EXPECT_EQ(dialog.window, nullptr);
    EXPECT_EQ(tests[0].Count(IM_DRAW), 0);
    EXPECT_EQ(Snapshot().bits, before.bits);
    // The heap's failure settings outlive the dialog, so they are switched off before the items
    // are closed.
    lxsim::Heap().failAt = -1;
    lxsim::Heap().failAfter = false;
    Close(dialog);
}

// Whoever runs a program learns which dialog waits for the key (null between two runs of
// the program's own loop) and which letters Alt reaches in it: each hot key once, in upper
// case, only letters and digits, cut to the room given.
TEST_F(DialogManagerTest, RunningNamesTheWaitingDialogAndHotKeysItsLetters)
{
    Build(7);
    const char* labels[] = {"&Open", "Sa&ve", "&open again", "no mark", "50&%", "&3d", nullptr};
    for (int i = 0; i < 7; i++)
        items[(size_t)i].label = labels[i];
    char letters[8] = "xxxxxxx";
    EXPECT_EQ(DialogHotKeys(&dialog, letters, sizeof letters), 3);
    EXPECT_STREQ(letters, "OV3");
    EXPECT_EQ(DialogHotKeys(&dialog, letters, 2), 1);
    EXPECT_STREQ(letters, "O");
    EXPECT_EQ(DialogHotKeys(&dialog, letters, 1), 0);
    EXPECT_STREQ(letters, "");

    Show(dialog);
    std::vector<const Dialog*> waiting;
    machine->keyboard.onWait = [&waiting] { waiting.push_back(DialogRunning()); };
    EXPECT_EQ(DialogRunning(), nullptr);
    Press(dialog, kTab);
    machine->keyboard.onWait = nullptr;
    ASSERT_FALSE(waiting.empty());
    for (const Dialog* running : waiting)
        EXPECT_EQ(running, &dialog);
    EXPECT_EQ(DialogRunning(), nullptr);
    Close(dialog);
}

} // namespace
