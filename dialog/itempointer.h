// The pointer answers of the toolkit's own items, one call for each item, made by its
// handler for the IM_POINTER_... messages (what each does is said in the item's header).
#pragma once
#include "dialog/dialog.h"
#include "dialog/edit.h"
#include "dialog/listview.h"

namespace vor
{

/// The list box's answer to message (an IM_POINTER_...): a left press or a drag selects the
/// line under the pointer (above or below the rows: the line before the first shown or
/// after the last, so that a drag scrolls); a double click selects it and queues an Enter,
/// which the list answers as it answers the key. IK_USED, or IK_IGNORED for the right
/// button and for an empty list.
int16_t ListPointer(ListViewState* state, Dialog* dialog, DialogItem* item, uint16_t message,
                    int16_t button, const ItemPointer* at);
/// The edit field's answer: a left press or a drag puts the cursor at the character under
/// the pointer (after the text's end: at its end), ending the selection of the whole text;
/// a double click selects the whole text. IK_USED, or IK_IGNORED for the right button.
int16_t EditPointer(EditState* state, Dialog* dialog, DialogItem* item, uint16_t message,
                    int16_t button, const ItemPointer* at);

} // namespace vor
