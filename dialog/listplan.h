// The list box's repaint plan: what the next IM_DRAW of a list scrolls and repaints. Every
// write to the plan fields of a ListViewState goes through these calls; the list handler
// decides when, this module how. Not part of the public list calls.
#pragma once
#include "dialog/listview.h"

namespace vor
{

/// Label, frame and every row, no extra row, no scroll: what IM_DRAW leaves behind, and what
/// a change that cannot be planned more cheaply asks for.
void ListPlanFull(ListViewState* state);
/// Every row; the label and frame, the extra row and the scroll as already planned.
void ListPlanAllRows(ListViewState* state);
/// Every row, no extra row and no scroll; the label and frame as already planned.
void ListPlanRowsOnly(ListViewState* state);
/// Rows first..last only (label and frame left alone), an extra row (-1 none), and a scroll
/// of rows scrollFirst..scrollLast by one line in direction (GFX_SCROLL_UP or
/// GFX_SCROLL_DOWN; -1 none). Rows are places in the view, 0 the top one.
void ListPlanRows(ListViewState* state, int16_t first, int16_t last, int16_t extra = -1,
                  int16_t direction = -1, int16_t scrollFirst = 0, int16_t scrollLast = 0);
/// The selected line's row alone, the label and frame as already planned.
void ListPlanSelectionRow(ListViewState* state);

} // namespace vor
