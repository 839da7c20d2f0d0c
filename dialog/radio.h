// The radio group item: a column of choices, each with a round button, of which exactly one
// is on; Up and Down move the choice, a choice's hot letter picks it, and the dialog hears
// of every move (DialogChanged).
#pragma once
#include "dialog/itemdefault.h"

namespace vor
{

/// What a radio group's initData points at (null: no choices, which refuses the focus).
struct RadioInit {
    const char* const* choices; ///< count labels ('&' before a hot letter); the caller's, kept
    int16_t count;              ///< how many choices; negative counts as 0
    int16_t selected;           ///< the choice on at creation; kept within 0 .. count - 1
    FontId font;                ///< font of the caption and the choices
};

/// The radio group's private record, made at IM_CREATE and released by the item base; the
/// focus (ItemBase::focused) shows the choice that is on reversed.
struct RadioState : ItemBase {
    const char* const* choices; ///< the caller's labels, from RadioInit
    int16_t count;              ///< how many choices, 0 or more
    int16_t selected;           ///< the choice that is on; -1 exactly when there are none
    FontId font;                ///< of the caption and the choices
};

/// IM_SET kinds of the radio group.
enum : int16_t {
    RADIO_SET_SELECTION =
        0, ///< pointer to an int16_t: the choice to turn on; refused outside 0 .. count - 1
};
/// IM_GET kinds of the radio group.
enum : int16_t {
    RADIO_GET_SELECTION =
        0, ///< pointer to an int16_t that receives the choice that is on (-1: none)
};

/// Pixels between a choice's button and its label, and between two choices' rows.
enum { RADIO_LABEL_GAP = 4, RADIO_ROW_GAP = 2 };

/// @brief The radio group's item handler.
///
/// Fields used: x, y, w, h, label (a caption above the choices, whose hot key focuses the
/// group; null: none), initData (null or a RadioInit), privateSize, privateData, handler.
///
/// Drawing: the item's rectangle is cleared; the caption, if any, takes the first row; each
/// choice then has a row as tall as the font's cells plus RADIO_ROW_GAP: a round button
/// (an octagon as tall as the cells) with a solid centre while it is on, and its label
/// RADIO_LABEL_GAP pixels to the right, reversed for the choice that is on while the group
/// has the focus. Nothing is clipped: the declaration gives the item room for its rows.
///
/// Keys while focused: Down and Right turn the next choice on, Up and Left the one before
/// (at the last or the first choice the key is IK_IGNORED, so the dialog moves the focus on);
/// a letter or digit that is a choice's hot letter turns it on. A key that turns another
/// choice on redraws the group, marks it changed and answers IK_USED; one that picks the
/// choice already on answers IK_USED. Every other key is IK_IGNORED. A left press on a
/// choice's row, or a drag over it, turns that choice on as its key would (IK_USED; the
/// caption's row and the release change nothing; the right button is IK_IGNORED).
///
/// @return IM_CREATE 0 only when the record cannot be allocated; IM_FOCUS 0 while there are
/// no choices; IM_SET RADIO_SET_SELECTION and IM_GET RADIO_GET_SELECTION answer 1 (with a
/// pointer, and a choice in range), 0 otherwise; every other message as IhDefault.
int16_t IhRadio(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                DialogItem* item);

} // namespace vor
