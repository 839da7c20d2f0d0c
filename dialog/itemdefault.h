// The default item handler: what the dialog manager expects of an item for every message
// the item's own handler does not take. Handlers pass such messages on to it.
#pragma once
#include "dialog/dialog.h"

namespace vor
{

/// @brief The answers of an item that has nothing of its own to say to a message.
///
/// An item handler answers the messages it takes itself and hands every other one, with
/// all five arguments unchanged, to IhDefault (the `default:` of its switch), so that a
/// new item keeps the dialog manager working without restating its expectations:
///
/// | Message    | Answer | Why |
/// |------------|--------|-----|
/// | IM_CREATE  | 1      | nothing to create; the item counts as created |
/// | IM_DRAW    | 1      | nothing to draw; DM_DRAW goes on to the next item |
/// | IM_SET     | 0      | no kind taken |
/// | IM_KEY     | IK_IGNORED | the dialog goes on with its own keys |
/// | IM_FOCUS   | 1      | the focus may come (an item that never takes it answers 0 itself) |
/// | IM_BLUR    | 1      | the focus may leave; 0 would keep it on the item for ever |
/// | IM_GET     | 0      | no kind stored |
/// | IM_DESTROY | 1      | nothing owned; a handler with a private record releases it itself |
/// | IM_POINTER_PRESS | IK_USED for the left button, else IK_IGNORED | the press took the focus;
/// the click ends at the release | | IM_POINTER_MOVE | IK_IGNORED | nothing to drag | |
/// IM_POINTER_RELEASE | over the item, left button: the handler's own answer to IM_KEY with Space
/// (3920h); else IK_IGNORED | a click is the item's Space: a push button presses, a check box
/// toggles, and one left before the release does nothing | | IM_POINTER_DOUBLE | the handler's own
/// answer to IM_POINTER_PRESS | a second press, unless the item makes more of it | | above 11   | 0
/// | not a message |
///
/// Apart from the two pointer messages that it hands back to item->handler, it reads and
/// changes nothing (no field of the dialog or the item, no private record, no drawing),
/// so it may also serve alone as the handler of a place-holder item.
/// @param message an item message (IM_CREATE ... IM_DESTROY) or any other value
/// @param argument, pointer, dialog, item as the dialog manager sent them; not used
/// @return the answer of the table above
int16_t IhDefault(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                  DialogItem* item);

} // namespace vor
