// The radio group item: draws its caption and its choices' round buttons, moves the choice
// on Up, Down and a hot letter, and answers the choice; the focus and the record's release
// are the item base's.
#include "dialog/radio.h"
#include <ctype.h>
#include "platform/gfx.h"
#include "ui/font.h"

namespace vor
{

namespace
{

int16_t RowHeight(const RadioState* state)
{
    return (int16_t)(fontOps.height(state->font) + RADIO_ROW_GAP);
}

// The top of choice's row, in screen pixels.
int16_t ChoiceTop(const Dialog* dialog, const DialogItem* item, const RadioState* state,
                  int16_t choice)
{
    int16_t rows = (int16_t)(choice + (item->label ? 1 : 0));
    return (int16_t)(dialog->window->innerTop + item->y + rows * RowHeight(state));
}

// A round button of side pixels at (x, y): an octagon, with its centre filled while on.
void DrawButton(int16_t x, int16_t y, int16_t side, bool on)
{
    int16_t r = (int16_t)(x + side - 1), b = (int16_t)(y + side - 1);
    int16_t cut = (int16_t)(side / 3);
    GfxLine((int16_t)(x + cut), y, (int16_t)(r - cut), y);
    GfxLine((int16_t)(x + cut), b, (int16_t)(r - cut), b);
    GfxLine(x, (int16_t)(y + cut), x, (int16_t)(b - cut));
    GfxLine(r, (int16_t)(y + cut), r, (int16_t)(b - cut));
    GfxLine(x, (int16_t)(y + cut), (int16_t)(x + cut), y);
    GfxLine((int16_t)(r - cut), y, r, (int16_t)(y + cut));
    GfxLine(x, (int16_t)(b - cut), (int16_t)(x + cut), b);
    GfxLine((int16_t)(r - cut), b, r, (int16_t)(b - cut));
    if (on)
        GfxFillBox((int16_t)(x + 3), (int16_t)(y + 3), (int16_t)(r - 3), (int16_t)(b - 3), GFX_INK);
}

void RadioDraw(Dialog* dialog, DialogItem* item, const RadioState* state)
{
    int16_t X = ItemScreenLeft(dialog, item);
    int16_t Y = ItemScreenTop(dialog, item);
    int16_t side = fontOps.height(state->font);

    GfxBegin();
    GfxFillBox(X, Y, (int16_t)(X + item->w - 1), (int16_t)(Y + item->h - 1), GFX_BACKGROUND);
    GfxSetColor(GFX_INK);
    GfxSetRule(GFX_REPLACE);
    // Another item may have left a dotted style in force (the edit field's frame).
    GfxSetLineStyle(GFX_LINE_SOLID);
    if (item->label)
        DrawLabel(X, Y, GFX_XOR, state->font, item->label);
    int16_t labelLeft = (int16_t)(X + side + RADIO_LABEL_GAP);
    for (int16_t i = 0; i < state->count; i++) {
        int16_t top = ChoiceTop(dialog, item, state, i);
        DrawButton(X, top, side, i == state->selected);
        const char* label = state->choices[i] ? state->choices[i] : "";
        // Exclusive or shows the label in ink on the cleared row, and light on the band.
        if (state->focused && i == state->selected)
            GfxFillBox((int16_t)(labelLeft - 2), top,
                       (int16_t)(labelLeft + LabelWidth(state->font, label) + 1),
                       (int16_t)(top + side - 1), GFX_INK);
        DrawLabel(labelLeft, top, GFX_XOR, state->font, label);
    }
    GfxEnd();
}

// The choice whose hot letter is key's character; -1 none.
int16_t ChoiceOfLetter(const RadioState* state, KeyCode key)
{
    int want = toupper(key & 0x00FF);
    if (!isalnum(want))
        return -1;
    for (int16_t i = 0; i < state->count; i++) {
        const char* hot = LabelHotMark(state->choices[i]);
        if (hot && toupper((unsigned char)*hot) == want)
            return i;
    }
    return -1;
}

// Turns choice on, telling the dialog of the change when it is one; IK_USED either way.
int16_t Choose(Dialog* dialog, DialogItem* item, RadioState* state, int16_t choice)
{
    if (choice != state->selected) {
        state->selected = choice;
        ItemChanged(dialog, item);
    }
    return IK_USED;
}

int16_t RadioKey(Dialog* dialog, DialogItem* item, RadioState* state, KeyCode typed)
{
    if (!state->focused || state->count == 0)
        return IK_IGNORED;
    KeyCode key = KeyReduce(typed);
    int16_t choice;
    if (key == KEY_DOWN || key == KEY_RIGHT)
        choice = (int16_t)(state->selected + 1);
    else if (key == KEY_UP || key == KEY_LEFT)
        choice = (int16_t)(state->selected - 1);
    else
        choice = ChoiceOfLetter(state, key);
    if (choice < 0 || choice >= state->count)
        return IK_IGNORED; // past either end, the dialog's own arrows move the focus on
    return Choose(dialog, item, state, choice);
}

// A press or a drag over a choice's row turns that choice on.
int16_t RadioPointer(Dialog* dialog, DialogItem* item, RadioState* state, uint16_t message,
                     int16_t button, const ItemPointer* at)
{
    if (button != 0 || state->count == 0 || !at)
        return IK_IGNORED;
    if (message == IM_POINTER_RELEASE || at->y < 0)
        return IK_USED;
    int16_t choice = (int16_t)(at->y / RowHeight(state) - (item->label ? 1 : 0));
    if (choice < 0 || choice >= state->count)
        return IK_USED; // the caption, or below the last choice
    return Choose(dialog, item, state, choice);
}

} // namespace

// Fields used: x, y, w, h, label, initData (null or a RadioInit), privateSize, privateData,
// handler. IM_SET kind RADIO_SET_SELECTION, IM_GET kind RADIO_GET_SELECTION.
int16_t IhRadio(uint16_t message, int16_t argument, void* pointer, Dialog* dialog, DialogItem* item)
{
    int16_t answer = 0;
    RadioState* state = ItemStart<RadioState>(message, argument, item, &answer);
    if (!state)
        return answer;
    if (ItemPointerMessage(message))
        return RadioPointer(dialog, item, state, message, argument, (const ItemPointer*)pointer);
    switch (message) {
    case IM_CREATE: {
        const RadioInit* init = (const RadioInit*)item->initData;
        state->font = init ? init->font : (FontId)FONT_DEFAULT;
        state->choices = init ? init->choices : nullptr;
        state->count = init && init->choices && init->count > 0 ? init->count : (int16_t)0;
        int16_t wanted = init ? init->selected : (int16_t)0;
        state->selected = state->count == 0        ? (int16_t)-1
                          : wanted < 0             ? (int16_t)0
                          : wanted >= state->count ? (int16_t)(state->count - 1)
                                                   : wanted;
        return 1;
    }
    case IM_DRAW:
        RadioDraw(dialog, item, state);
        return 1;
    case IM_SET: {
        if (argument != RADIO_SET_SELECTION || !pointer)
            break;
        int16_t choice = *(const int16_t*)pointer;
        if (choice < 0 || choice >= state->count)
            return 0;
        state->selected = choice;
        return ItemRedraw(dialog, item);
    }
    case IM_KEY:
        return RadioKey(dialog, item, state, (KeyCode)argument);
    case IM_FOCUS:
        if (state->count == 0)
            return 0; // nothing to choose
        break;        // the base marks the focus and draws the group
    case IM_GET:
        return ItemGetValue(argument, pointer, RADIO_GET_SELECTION, state->selected);
    default: // the blur, the release of the record and the rest are the base's
        break;
    }
    return IhDefault(message, argument, pointer, dialog, item);
}

} // namespace vor
