// The edit field under the pointer: the cursor goes to the character clicked (or dragged
// to), and a double click selects the whole text, as the focus does.
#include <string.h>

#include "dialog/itemdefault.h"
#include "dialog/itempointer.h"
#include "ui/font.h"

namespace vor
{

namespace
{

// The character whose cell holds x (from the text area's left), counted from the view's
// first; a place right of the text is its end.
int16_t CharAt(const EditState* state, int16_t x)
{
    int16_t length = (int16_t)strlen(state->buffer);
    if (x < 0)
        return state->firstChar;
    int16_t left = 0;
    for (int16_t i = state->firstChar; i < length; i++) {
        char one[2] = {state->buffer[i], 0};
        int16_t w = fontOps.width(state->font, one);
        // The nearer edge of the cell: a click on a character's right half is after it.
        if (x < left + w / 2)
            return i;
        left = (int16_t)(left + w);
        if (left >= state->textWidth)
            return i; // the view's last column
    }
    return length;
}

} // namespace

int16_t EditPointer(EditState* state, Dialog* dialog, DialogItem* item, uint16_t message,
                    int16_t button, const ItemPointer* at)
{
    if (button != 0 || at == nullptr)
        return IK_IGNORED;
    if (message == IM_POINTER_RELEASE)
        return IK_USED;
    if (message == IM_POINTER_DOUBLE) {
        state->allSelected = state->buffer[0] != 0 ? 1 : 0;
    } else {
        int16_t place = CharAt(state, (int16_t)(at->x - state->labelWidth));
        if (place == state->cursor && !state->allSelected)
            return IK_USED;
        state->cursor = place;
        state->allSelected = 0;
    }
    ItemRedraw(dialog, item); // the text is as it was: no change to tell
    return IK_USED;
}

} // namespace vor
