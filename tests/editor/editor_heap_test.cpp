// The editor's heap over a long session: every key, message box and command included, the
// peak after 100,000 keys is the peak after the first thousand, and nothing is held at the
// end that was not held at the start of the key loop.
#include <gtest/gtest.h>

#include "tests/editor/editor_runs.h"

namespace editortest
{
namespace
{

// One round of keys: every command and tool once (the whole-picture ones redraw the grid, so
// they are few), both message boxes that come and go (the only blocks a key allocates), and
// mostly the moves, toggles and pen strokes of editing.
const char kRound[] = "Right Space Down F2 Right Down Right Down F2 Left F2 Left Up Left Up Space "
                      "Right Space Right Space Down Space Down Space Left Space Left F7 F8 "
                      "F3 F7 F4 F7 F5 F6 F7 F7 Ctrl+Left Ctrl+Up Ctrl+Right Ctrl+Down "
                      "F1 Enter F9 7 Enter F7 F9 Esc Up Left Up Space Space Right Right Space "
                      "Space Down Down Space Space Left Left Space Space Up Up "
                      "l Space ShiftRight Space o Space ShiftDown Space g Space F7 m Space Right "
                      "Space Ctrl+C Ctrl+V Down Space u Space Esc b Home PgUp ";

reliability::PickerOutcome RunRounds(int keys)
{
    std::vector<uint16_t> round = reliability::Keys(kRound);
    std::vector<uint16_t> all;
    while ((int)all.size() + (int)round.size() <= keys)
        all.insert(all.end(), round.begin(), round.end());
    EditorDrives drives;
    reliability::WriteBytes(drives.File("ICON.ICN"), PaddedIcon(8));
    // 100,000 keys take 14 s of processor time under the sanitizers: a limit that only a
    // hung run meets, not a starved one beside a parallel suite on a loaded machine.
    auto outcome = RunEditorKeys(drives, all, "D:\\ICON.ICN", {}, 200, 300);
    EXPECT_EQ(outcome.status, 3) << outcome.stdErr;
    EXPECT_EQ(outcome.keysRead, (int)all.size());
    return outcome;
}

TEST(EditorHeap, PeakStaysFlatOverAHundredThousandKeys)
{
    auto shortRun = RunRounds(1000);
    auto longRun = RunRounds(100000);
    EXPECT_GT(shortRun.heapPeak, 0u);
    EXPECT_EQ(longRun.heapPeak, shortRun.heapPeak);
    EXPECT_EQ(longRun.bytesHeldAtEnd, shortRun.bytesHeldAtEnd);
    std::printf("editor heap: peak %llu bytes after %d and after %d keys; %llu held at a key "
                "wait\n",
                (unsigned long long)longRun.heapPeak, shortRun.keysRead, longRun.keysRead,
                (unsigned long long)longRun.bytesHeldAtEnd);
}

} // namespace
} // namespace editortest
