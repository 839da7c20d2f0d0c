// Undo and redo over a ring of icon states in one fixed block.
#include "editor/history.h"

#include <string.h>

#include "platform/mem.h"

namespace editor
{

using namespace vor;

namespace
{

// The state the icon shows takes a slot too, so 64 undo steps need 65 states.
enum { RING_STATES = HISTORY_UNDO_STEPS + 1 };

// Turns an index counted from the oldest state into its place in the block: with first at 3, index
// 63 lies in slot 66 % 65 = 1.
uint8_t* State(const History* history, int16_t index)
{
    int16_t slot = (int16_t)((history->first + index) % RING_STATES);
    return history->states + (long)slot * HISTORY_STATE_SIZE;
}

uint8_t* Rows(Bitmap* icon)
{
    return icon->header + BITMAP_HEADER_SIZE;
}

} // namespace

int HistoryOpen(History* history, const Bitmap* icon)
{
    history->states = (uint8_t*)MemAlloc(HISTORY_BLOCK_SIZE);
    history->first = 0;
    history->count = 0;
    // With current at -1, the commit below stores the icon as state 0, which undo cannot go
    // behind.
    history->current = -1;
    if (!history->states)
        return 0;
    HistoryCommit(history, icon);
    return 1;
}

void HistoryClose(History* history)
{
    MemFree(history->states);
    history->states = nullptr;
    history->count = 0;
    // Count 0 and current -1 make undo and redo answer 0 before they reach the freed block.
    history->current = -1;
}

int HistoryDiffers(const History* history, const Bitmap* icon)
{
    if (history->current < 0)
        return 1;
    return memcmp(State(history, history->current), BitmapRows(icon), HISTORY_STATE_SIZE) != 0;
}

void HistoryCommit(History* history, Bitmap const* icon)
{
    history->count = (int16_t)(history->current + 1); // what could be redone is gone
    // When full, the new state takes the oldest one's slot: first goes from 0 to 1, count from 65
    // to 64, and index 64 lands in slot 0.
    if (history->count == RING_STATES) {
        history->first = (int16_t)((history->first + 1) % RING_STATES);
        history->count = (int16_t)(history->count - 1);
    }
    memcpy(State(history, history->count), BitmapRows(icon), HISTORY_STATE_SIZE);
    history->current = history->count;
    history->count = (int16_t)(history->count + 1);
}

void HistoryAmend(History* history, const Bitmap* icon)
{
    if (history->current <= 0) {
        HistoryCommit(history, icon); // the file's own state is never overwritten
        return;
    }
    // States ahead followed from the one being replaced, so they can no longer be redone.
    history->count = (int16_t)(history->current + 1);
    memcpy(State(history, history->current), BitmapRows(icon), HISTORY_STATE_SIZE);
}

int HistoryUndo(History* history, Bitmap* icon)
{
    if (history->current <= 0)
        return 0;
    history->current = (int16_t)(history->current - 1);
    // Only the rows are copied; the icon's header stays as it is.
    memcpy(Rows(icon), State(history, history->current), HISTORY_STATE_SIZE);
    return 1;
}

int HistoryRedo(History* history, Bitmap* icon)
{
    // Undo lowers current but leaves count, so the states past current remain here until a commit
    // or amend drops them.
    if (history->current + 1 >= history->count)
        return 0;
    history->current = (int16_t)(history->current + 1);
    memcpy(Rows(icon), State(history, history->current), HISTORY_STATE_SIZE);
    return 1;
}

} // namespace editor
