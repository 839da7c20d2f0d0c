// The check box item: a small square, crossed while the box is on, and its label beside
// it; space or the label's hot key toggles it, and the dialog hears of every toggle.
#pragma once
#include "dialog/itemdefault.h"

namespace vor
{

/// The check box's private record, made at IM_CREATE and released at IM_DESTROY.
/// The focus is the base's (ItemBase::focused).
struct CheckBoxState : ItemBase {
    FontId font; ///< font of the label, which also sizes the square; from initData
    int16_t on;  ///< 1 while the box is checked, 0 while it is clear; 0 at creation
};

/// IM_SET kinds of the check box. The state is the kind DialogGroupSelect sends, so that
/// check boxes given a group number behave as a set of which exactly one is on.
enum : int16_t {
    CHECK_SET_STATE = ITEM_SET_GROUP_STATE, ///< pointer value 0 clears the box, any other checks it
};
/// IM_GET kinds of the check box.
enum : int16_t {
    CHECK_GET_STATE = 0, ///< pointer to an int16_t that receives 1 (checked) or 0 (clear)
};

/// Pixels between the square and the label.
enum { CHECK_LABEL_GAP = 4 };

/// @brief The check box's item handler.
///
/// Fields used: x, y, w, h, flags (DI_HOTPRESS set at IM_CREATE), label, initData (null or
/// the address of a FontId; null gives FONT_DEFAULT), privateSize, privateData, handler.
///
/// Drawing: the item's rectangle is cleared; a square as tall as the font's cells stands at
/// its left, vertically centred, with both diagonals drawn inside while the box is on; the
/// label follows CHECK_LABEL_GAP pixels to the right, reversed (light on a solid band)
/// while the item has the focus. The label is not clipped: the declaration gives the item
/// room for it.
///
/// Keys: space toggles the box, redraws it, marks it changed (DialogChanged) and answers
/// IK_SELECT, so the dialog brings an
/// exclusive group in line and a program running the dialog with a key out-pointer sees
/// the key and can read the new state; every other key is IK_IGNORED. The hot key focuses
/// the item and, through DI_HOTPRESS, queues the space that toggles it.
///
/// @return for IM_CREATE 0 only when the record cannot be allocated; IM_SET kind
/// CHECK_SET_STATE and IM_GET kind CHECK_GET_STATE (with a pointer) answer 1; every other
/// message is answered by IhDefault.
int16_t IhCheckBox(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                   DialogItem* item);

} // namespace vor
