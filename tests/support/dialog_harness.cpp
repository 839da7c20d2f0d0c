// The DialogTest fixture: toolkit started on the emulated palmtop, dialogs shown and
// driven by typed or queued keys, graphics calls recorded, and a guard that turns a
// keyboard running dry into a test failure instead of a wait or an exit.
#include "tests/support/dialog_harness.h"

#include <cstdio>
#include <cstdlib>

#include "dialog/dialogproc.h"
#include "lxsim/heap.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/vor.h"

namespace testsupport
{

namespace
{

constexpr uint16_t kEscape = 0x011B;
constexpr int kEscapesBeforeGivingUp = 20;

} // namespace

vor::Dialog MakeDialog(std::vector<vor::DialogItem>& items, int16_t initialItem, int16_t width,
                       int16_t height, uint32_t flags)
{
    vor::Dialog dialog{};
    dialog.width = width;
    dialog.height = height;
    dialog.flags = flags;
    dialog.initialItem = initialItem;
    dialog.itemCount = (int16_t)items.size();
    dialog.items = items.empty() ? nullptr : items.data();
    dialog.proc = vor::DialogProc;
    dialog.window = nullptr;
    dialog.userData = nullptr;
    dialog.currentItem = -1;
    return dialog;
}

void DialogTest::SetUp()
{
    PalmtopTest::SetUp();
    if (machine)
        StartToolkit();
}

void DialogTest::StartToolkit()
{
    ASSERT_TRUE(machine) << "boot the palmtop first";
    ASSERT_EQ(vor::VorInit(1), 1) << "VorInit(1) failed on the emulated palmtop";
    // A dialog that waits for a key no one typed fails the test and is then ended the way
    // a user would end it, by Escape, rather than by unwinding through toolkit frames that
    // are built without exceptions. One that will not end by Escape ends the test program.
    machine->keyboard.onEmpty = [this] {
        if (!keyboardRanDry)
            ADD_FAILURE() << "the dialog waited for a key and none was typed or queued";
        keyboardRanDry = true;
        if (++escapesTyped > kEscapesBeforeGivingUp) {
            std::fprintf(stderr, "the dialog did not end after %d Escapes\n",
                         kEscapesBeforeGivingUp);
            std::abort();
        }
        machine->keyboard.Script({kEscape});
    };
    heapBaseline = HeapInUse();
}

void DialogTest::TearDown()
{
    recorder_.reset();
    // Every drawing bracket opened by the code under test must have been closed.
    EXPECT_EQ(vor::gfxDepth, 0) << "a GfxBegin was left without its GfxEnd";
    if (machine)
        machine->keyboard.onEmpty = nullptr;
    PalmtopTest::TearDown();
}

void DialogTest::Show(vor::Dialog& dialog, int16_t x, int16_t y, const char* title)
{
    ASSERT_EQ(vor::DialogCreate(&dialog), 1) << "DialogCreate failed";
    ShowCreated(dialog, x, y, title);
}

void DialogTest::ShowCreated(vor::Dialog& dialog, int16_t x, int16_t y, const char* title)
{
    ASSERT_NE(vor::DialogShow(&dialog, x, y, title), 0) << "DialogShow failed";
}

void DialogTest::Type(const std::vector<uint16_t>& keys)
{
    machine->keyboard.Script(keys);
}

RunPass DialogTest::RunOnce(vor::Dialog& dialog)
{
    RunPass pass{vor::DR_CONTINUE, 0};
    pass.result = vor::DialogRun(&dialog, &pass.key);
    return pass;
}

RunPass DialogTest::Press(vor::Dialog& dialog, vor::KeyCode key)
{
    Type({key});
    return RunOnce(dialog);
}

int16_t DialogTest::RunToEnd(vor::Dialog& dialog, const std::vector<uint16_t>& keys)
{
    Type(keys);
    return vor::DialogRun(&dialog, nullptr);
}

CallRecorder& DialogTest::Record()
{
    recorder_.reset();
    recorder_ = std::make_unique<CallRecorder>();
    return *recorder_;
}

int16_t DialogTest::ItemLeft(const vor::Dialog& dialog, int index) const
{
    return (int16_t)(dialog.window->innerLeft + dialog.items[index].x);
}

int16_t DialogTest::ItemTop(const vor::Dialog& dialog, int index) const
{
    return (int16_t)(dialog.window->innerTop + dialog.items[index].y);
}

size_t DialogTest::HeapInUse() const
{
    return lxsim::Heap().inUse;
}

} // namespace testsupport
