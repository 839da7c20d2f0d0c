// Fixture for dialog and item tests: a booted emulated palmtop in graphics mode with the
// drawing defaults (VorInit(1)), helpers to build, show, drive and close a dialog, to type
// or queue keys, to record the graphics-service calls and to read pixels back.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>
#include "dialog/dialog.h"
#include "lxsim/lcd.h"
#include "tests/support/palmtop.h"
#include "tests/support/recorder.h"

namespace testsupport
{

// One DialogRun pass with a key out-pointer: the result and the key it stored.
struct RunPass {
    int16_t result;
    vor::KeyCode key;
};

// A dialog record over caller-owned items, with DialogProc as its dialog function.
vor::Dialog MakeDialog(std::vector<vor::DialogItem>& items, int16_t initialItem = 0,
                       int16_t width = 300, int16_t height = 150, uint32_t flags = 0);

class DialogTest : public PalmtopTest
{
  protected:
    // Boots (unless bootOnSetUp is false), runs VorInit(1) and makes a keyboard that runs
    // dry fail the test and type Escape instead of waiting for ever.
    void SetUp() override;
    // Checks that every drawing bracket was closed. Dialogs are the test's own (usually
    // locals of the test body), so the fixture closes none of them.
    void TearDown() override;
    // For tests that boot themselves: VorInit(1) and the keyboard guard.
    void StartToolkit();

    // DialogCreate, then DialogShow at (x, y); expects both to succeed.
    void Show(vor::Dialog& dialog, int16_t x = 100, int16_t y = 20, const char* title = nullptr);
    // DialogShow alone, for a dialog the test created (and filled) itself.
    void ShowCreated(vor::Dialog& dialog, int16_t x = 100, int16_t y = 20,
                     const char* title = nullptr);
    int16_t Close(vor::Dialog& dialog) { return vor::DialogClose(&dialog); }

    // Typed keys: appended to the keyboard's script, read one at a time.
    void Type(const std::vector<uint16_t>& keys);

    // Types key, then one DialogRun pass with a key out-pointer.
    RunPass Press(vor::Dialog& dialog, vor::KeyCode key);
    // One DialogRun pass with a key out-pointer on whatever is queued or typed already.
    RunPass RunOnce(vor::Dialog& dialog);
    // Types keys, then DialogRun without a key out-pointer: runs to a result of -2 or more.
    int16_t RunToEnd(vor::Dialog& dialog, const std::vector<uint16_t>& keys);

    // Starts a fresh recording of graphics-service calls (the previous one ends).
    CallRecorder& Record();
    void StopRecording() { recorder_.reset(); }
    CallRecorder* recorder() { return recorder_.get(); }

    // The screen as it is now; compare the bits of two snapshots with ==.
    lxsim::Lcd Snapshot() const { return machine->lcd; }
    // Screen position of an item's top-left corner in a shown dialog.
    int16_t ItemLeft(const vor::Dialog& dialog, int index) const;
    int16_t ItemTop(const vor::Dialog& dialog, int index) const;

    // Heap bytes in use now, and after StartToolkit (for leak checks after DialogClose).
    size_t HeapInUse() const;
    size_t heapBaseline = 0;

    // True once the keyboard ran dry during a read (the test has already failed then, and
    // Escapes are typed until the dialog ends).
    bool keyboardRanDry = false;
    int escapesTyped = 0;

  private:
    std::unique_ptr<CallRecorder> recorder_;
};

} // namespace testsupport
