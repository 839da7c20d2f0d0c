// The push button item: a bevelled box with cut corners and a shadow, its label centred;
// Enter or space presses it, and its hot key presses it as well as focusing it.
#pragma once
#include "dialog/itemdefault.h"

namespace vor
{

/// The push button's private record, made at IM_CREATE and released at IM_DESTROY.
/// The focus (ItemBase::focused) draws the face solid and the label reversed.
struct PushState : ItemBase {
    FontId font;         ///< font of the label; from initData, else FONT_DEFAULT
    char* labelOverride; ///< the button's own copy of a label set with PUSH_SET_LABEL; null: the
                         ///< item's
};

/// IM_SET kinds of the push button.
enum : int16_t {
    PUSH_SET_LABEL = 0, ///< pointer: a label (with its '&'), copied; shown from then on
};

/// @brief The push button's item handler.
///
/// Fields used: x, y, w, h, flags (DI_DEFAULT read for the heavier frame, DI_HOTPRESS set
/// at IM_CREATE), label, initData (null or the address of a FontId), privateSize,
/// privateData, handler.
/// The button is drawn 2 pixels wider and 3 taller than w and h, for its frame and shadow.
///
/// Keys: Enter and space answer IK_PRESS, so DialogRun answers the button's index; every
/// other key is IK_IGNORED. Its hot key presses it too, through DI_HOTPRESS.
///
/// @return IM_CREATE 0 only when the memory calls give up; IM_SET PUSH_SET_LABEL 1 with a
/// pointer, 0 without; every other message as IhDefault (no IM_GET kinds).
int16_t IhPush(uint16_t message, int16_t argument, void* pointer, Dialog* dialog, DialogItem* item);

} // namespace vor
