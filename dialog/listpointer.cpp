// The list box under the pointer: the line clicked is selected, a drag carries the
// selection along (and scrolls past the rows' ends), a double click is Enter on the line.
#include "dialog/itemdefault.h"
#include "dialog/itempointer.h"
#include "ui/font.h"

namespace vor
{

namespace
{

// QueueKeys keeps the pointer: the sequence lives for the run.
const KeyCode ListEnterKeys[2] = {KEY_ENTER_WHOLE, 0};

// Where the rows start, from the item's top: below the label strip, a gap and the frame's
// top line.
int16_t RowsTop(const ListViewState* state)
{
    return (int16_t)(fontOps.height(state->font) + 3);
}

// The line under the pointer: one line beyond the view above or below the rows.
int16_t LineAt(const ListViewState* state, const ItemPointer* at)
{
    int16_t fh = fontOps.height(state->font);
    int16_t rowsTop = RowsTop(state);
    if (fh <= 0)
        return state->selection;
    if (at->y < rowsTop)
        return (int16_t)(state->firstLine - 1);
    int16_t row = (int16_t)((at->y - rowsTop) / fh);
    if (row >= state->visibleLines)
        return (int16_t)(state->firstLine + state->visibleLines);
    return (int16_t)(state->firstLine + row);
}

} // namespace

int16_t ListPointer(ListViewState* state, Dialog* dialog, DialogItem* item, uint16_t message,
                    int16_t button, const ItemPointer* at)
{
    if (button != 0 || state->lineCount == 0 || at == nullptr)
        return IK_IGNORED;
    if (message == IM_POINTER_RELEASE)
        return IK_USED; // the press chose the line already
    int16_t line = LineAt(state, at);
    // A press on the label strip chooses nothing; a drag there scrolls up.
    if (message != IM_POINTER_MOVE && (at->y < RowsTop(state) || line >= state->lineCount))
        return IK_USED;
    if (line < 0)
        line = 0;
    if (line >= state->lineCount)
        line = (int16_t)(state->lineCount - 1);
    if (line != state->selection) {
        int16_t oldFirst = state->firstLine, oldSelection = state->selection;
        state->selection = line;
        ListFollowSelection(state, oldFirst, oldSelection);
        ItemChanged(dialog, item); // the selection is the list's value: the dialog hears of it
    }
    if (message == IM_POINTER_DOUBLE)
        QueueKeys(ListEnterKeys);
    return IK_USED;
}

} // namespace vor
