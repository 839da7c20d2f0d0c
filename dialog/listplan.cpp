// Repaint planning of the list box: the plan fields of the list's record, written only
// here, and the view that follows the selection, where a move of exactly one line is
// planned as two rows (and one scroll when the view moved), and a jump within a view that
// stays as the two rows alone, so walking through a long list stays cheap on a slow screen.
#include "dialog/listplan.h"

namespace vor
{

void ListPlanFull(ListViewState* state)
{
    state->fullRedraw = 1;
    ListPlanRowsOnly(state);
}

void ListPlanAllRows(ListViewState* state)
{
    state->dirtyFirst = 0;
    state->dirtyLast = (int16_t)(state->visibleLines - 1);
}

void ListPlanRowsOnly(ListViewState* state)
{
    ListPlanAllRows(state);
    state->dirtyExtra = -1;
    state->scrollDir = -1;
}

void ListPlanRows(ListViewState* state, int16_t first, int16_t last, int16_t extra,
                  int16_t direction, int16_t scrollFirst, int16_t scrollLast)
{
    state->fullRedraw = 0;
    state->dirtyFirst = first;
    state->dirtyLast = last;
    state->dirtyExtra = extra;
    state->scrollDir = direction;
    if (direction >= 0) {
        state->scrollFirst = scrollFirst;
        state->scrollLast = scrollLast;
    }
}

void ListPlanSelectionRow(ListViewState* state)
{
    state->dirtyFirst = state->dirtyLast = (int16_t)(state->selection - state->firstLine);
}

void ListFollowSelection(ListViewState* state, int16_t oldFirst, int16_t oldSelection, bool plan)
{
    int16_t v = state->visibleLines;
    if (state->selection < 0)
        state->selection = 0;
    if (state->selection >= state->lineCount)
        state->selection = (int16_t)(state->lineCount - 1);
    if (state->selection < state->firstLine) {
        // An empty list has no selection (-1) but still shows its top row as line 0.
        state->firstLine = state->selection < 0 ? (int16_t)0 : state->selection;
    }
    if (state->selection >= state->firstLine + v) {
        int16_t first = (int16_t)(state->selection - v + 1);
        state->firstLine = first < 0 ? (int16_t)0 : first;
    }
    if (!plan)
        return;

    // Every row, keeping whatever label/frame, extra row and scroll were asked for.
    ListPlanAllRows(state);

    int16_t first = state->firstLine;
    int16_t sel = state->selection;
    if (first == oldFirst + 1 && sel == oldSelection + 1) {
        // The view went down a line: move the band up and draw the old selection's row
        // (now second to last) and the row that came into view.
        ListPlanRows(state, (int16_t)(v - 2), (int16_t)(v - 1), -1, GFX_SCROLL_UP, 0,
                     (int16_t)(v - 2));
    } else if (first == oldFirst - 1 && sel == oldSelection - 1) {
        ListPlanRows(state, 0, 1, -1, GFX_SCROLL_DOWN, 1, (int16_t)(v - 1));
    } else if (first == oldFirst && (sel == oldSelection - 1 || sel == oldSelection + 1)) {
        // The view stayed: the rows of the old and the new selection, the upper one first.
        int16_t upper = (int16_t)((sel < oldSelection ? sel : oldSelection) - first);
        ListPlanRows(state, upper, (int16_t)(upper + 1));
    } else if (first == oldFirst && sel != oldSelection && oldSelection >= first &&
               oldSelection < first + v) {
        // A jump within the view (a click on a line, a letter, Home or End on a short list):
        // the old selection's row and the new one's, nothing between them.
        ListPlanRows(state, (int16_t)(oldSelection - first), (int16_t)(oldSelection - first),
                     (int16_t)(sel - first));
    }
}

} // namespace vor
