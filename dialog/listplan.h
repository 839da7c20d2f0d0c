// The list box's repaint plan: what the next IM_DRAW of a list scrolls and repaints.
// Shared by the list handler and its planning steps; not part of the public list calls.
#pragma once
#include "dialog/listview.h"

namespace vor
{

// The plan IM_DRAW leaves behind: label, frame and every row, no extra row, no scroll.
void ListPlanFull(ListViewState* state);
// Rows first..last only (label and frame left alone), an extra row (-1 none), and a scroll
// of rows scrollFirst..scrollLast by one line in direction (-1 none).
void ListPlanRows(ListViewState* state, int16_t first, int16_t last, int16_t extra = -1,
                  int16_t direction = -1, int16_t scrollFirst = 0, int16_t scrollLast = 0);
// ListFollowSelection; with plan false it brings the selection and the view in line but
// leaves the plan alone (a list whose dialog is not shown keeps the full plan).
void ListFollow(ListViewState* state, int16_t oldFirst, int16_t oldSelection, bool plan);

} // namespace vor
