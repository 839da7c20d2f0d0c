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
/// DM_CREATE, DM_DRAW, DM_FOCUS and DM_DESTROY are answered as their descriptions say; a
/// message above 4 answers 0. pointer is not used.
int16_t DialogProc(uint16_t message, int16_t argument, void* pointer, Dialog* dialog);

} // namespace vor
