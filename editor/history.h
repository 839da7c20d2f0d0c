// The editor's undo and redo: the icon's rows after each change, kept in one block of a
// fixed size allocated at start, so that a long session never asks the heap for more.
#pragma once
#include <stdint.h>
#include "appdata/bitmap.h"

namespace editor
{

enum {
    HISTORY_UNDO_STEPS = 64, // changes that can be undone; the oldest is forgotten beyond
    HISTORY_STATE_SIZE =
        vor::ICON_SIZE - vor::BITMAP_HEADER_SIZE, // the rows of an icon, padding included
    HISTORY_BLOCK_SIZE = (HISTORY_UNDO_STEPS + 1) * HISTORY_STATE_SIZE,
};

// A ring of states: the oldest at first, count of them, current the one the icon shows.
struct History {
    uint8_t* states; // HISTORY_BLOCK_SIZE bytes
    int16_t first;
    int16_t count;
    int16_t current; // 0 .. count - 1, counted from first
};

int HistoryOpen(History* history, const vor::Bitmap* icon); // 0 when the heap refuses the block
void HistoryClose(History* history);
// The icon differs from the current state.
int HistoryDiffers(const History* history, const vor::Bitmap* icon);
// The icon as it is now becomes the state after the current one; the states that could be
// redone are dropped, and the oldest when the ring is full.
void HistoryCommit(History* history, const vor::Bitmap* icon);
// The icon as it is now replaces the current state, so that several keys make one change
// (a pen stroke); the same as HistoryCommit when the current state is the first one.
void HistoryAmend(History* history, const vor::Bitmap* icon);
// The state before (after) the current one written into the icon; 0 when there is none.
int HistoryUndo(History* history, vor::Bitmap* icon);
int HistoryRedo(History* history, vor::Bitmap* icon);

} // namespace editor
