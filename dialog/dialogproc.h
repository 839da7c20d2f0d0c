// The standard dialog function: item creation, drawing and destruction, focus moves,
// and the keys every dialog shares (Tab and arrows, Enter and Esc, F9, F10, hot keys).
#pragma once
#include "dialog/dialog.h"

namespace vor
{

/// @brief The standard dialog function: the keys and focus rules every dialog shares.
///
/// DM_KEY offers the key to the focused item first (IM_KEY). When the item ignores it:
/// Tab and Shift+Tab move the focus to the next or previous item that takes it, with wrap;
/// Down and Right, Up and Left do the same and turn on the item reached when it has a
/// group number (DI_GROUP); Enter presses the DI_DEFAULT item (by focusing it and queuing
/// an Enter for it), or without one moves on like Tab, or ends the dialog with DR_OK when
/// it has no items; Esc presses the DI_CANCEL item likewise, else answers DR_CANCEL; F9
/// answers DR_CANCEL and F10 DR_OK; any other key is a hot key: the first item whose
/// label's '&' character matches it (either case, or Alt with it) gets the focus, and one
/// with DI_HOTPRESS a queued space. No key is queued to an item that has just declined it.
/// An item answering IK_PRESS ends the dialog with its index; IK_SELECT turns it on in
/// its group and the other members off (ITEM_SET_GROUP_STATE).
///
/// DM_POINTER routes the pointer to one item. A press, or the second press of a double
/// click, goes to the first item whose rectangle (x, y, w by h from the window's inner
/// area; an edit field of -w characters reaches to the inner area's right edge) holds it:
/// the item gets the focus first when it is not focused and takes it, then
/// IM_POINTER_PRESS or IM_POINTER_DOUBLE (while the focused item keeps the focus, answering
/// IM_BLUR 0, a press on another item is ignored, as Tab is). That item has the pointer until the
/// button goes up: the moves with the button held go to it as IM_POINTER_MOVE and the release as
/// IM_POINTER_RELEASE, wherever the pointer is then, so that a push button pressed and
/// left before the release is not pressed. A press on no item, or outside the window, is
/// ignored, except a left press on the function-key bar while it is shown
/// (KeyLabelsShown): the key of its label is read next, as if typed. The answers count as
/// IM_KEY's: IK_SELECT turns the item on in its group, IK_PRESS ends the dialog with its
/// index, IK_IGNORED answers DR_IGNORED.
///
/// DM_CREATE, DM_DRAW, DM_FOCUS and DM_DESTROY are answered as their descriptions say; a
/// message above 5 answers 0. pointer is the DM_POINTER's PointerEvent, else not used.
int16_t DialogProc(uint16_t message, int16_t argument, void* pointer, Dialog* dialog);

/// Forgets which item has the pointer (for tests; DialogClose forgets its own dialog's).
void DialogPointerReset();

} // namespace vor
