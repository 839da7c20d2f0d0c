// The check box item: draws the square, its cross and the label, toggles on space, and
// answers its state; everything else is the default item's.
#include "dialog/checkbox.h"
#include "platform/gfx.h"
#include "ui/font.h"

namespace vor
{

namespace
{

void CheckBoxDraw(Dialog* dialog, DialogItem* item, const CheckBoxState* state)
{
    int16_t X = ItemScreenLeft(dialog, item);
    int16_t Y = ItemScreenTop(dialog, item);
    int16_t side = fontOps.height(state->font);
    int16_t top = (int16_t)(Y + (item->h - side) / 2);
    int16_t right = (int16_t)(X + side - 1);
    int16_t bottom = (int16_t)(top + side - 1);

    GfxBegin();
    GfxFillBox(X, Y, (int16_t)(X + item->w - 1), (int16_t)(Y + item->h - 1), GFX_BACKGROUND);
    GfxSetColor(GFX_INK);
    GfxSetRule(GFX_REPLACE);
    // Another item may have left a dotted style in force (the edit field's frame).
    GfxSetLineStyle(GFX_LINE_SOLID);
    GfxBox(X, top, right, bottom, GFX_OUTLINE);
    if (state->on) {
        GfxLine((int16_t)(X + 2), (int16_t)(top + 2), (int16_t)(right - 2), (int16_t)(bottom - 2));
        GfxLine((int16_t)(right - 2), (int16_t)(top + 2), (int16_t)(X + 2), (int16_t)(bottom - 2));
    }
    if (item->label) {
        int16_t labelLeft = (int16_t)(right + 1 + CHECK_LABEL_GAP);
        // Exclusive or shows the label in ink on the cleared item, and light on the band.
        if (state->focused)
            GfxFillBox((int16_t)(labelLeft - 2), top,
                       (int16_t)(labelLeft + LabelWidth(state->font, item->label) + 1), bottom,
                       GFX_INK);
        DrawLabel(labelLeft, top, GFX_XOR, state->font, item->label);
    }
    GfxEnd();
}

// Turns the box on or off and draws it again; a turn is news to the dialog.
int16_t CheckBoxSet(Dialog* dialog, DialogItem* item, CheckBoxState* state, int16_t on)
{
    bool turned = on != state->on;
    state->on = on;
    return turned ? ItemChanged(dialog, item) : ItemRedraw(dialog, item);
}

} // namespace

// Fields used: x, y, w, h, flags, label, initData (null or a FontId), privateSize,
// privateData, handler. IM_SET kind CHECK_SET_STATE, IM_GET kind CHECK_GET_STATE.
int16_t IhCheckBox(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                   DialogItem* item)
{
    int16_t answer = 0;
    CheckBoxState* state = ItemStart<CheckBoxState>(message, argument, item, &answer);
    if (!state)
        return answer;
    switch (message) {
    case IM_CREATE:
        return ItemCreatePressed(item, &state->font);
    case IM_DRAW:
        CheckBoxDraw(dialog, item, state);
        return 1;
    case IM_SET:
        if (argument != CHECK_SET_STATE)
            break;
        return CheckBoxSet(dialog, item, state, pointer ? 1 : 0);
    case IM_KEY:
        if (KeyReduce((KeyCode)argument) != KEY_SPACE)
            return IK_IGNORED;
        if ((item->flags & DI_GROUP) && state->on) {
            // The group turns the box on again at once (IK_SELECT): it is drawn off, then
            // on, but its value never changes.
            state->on = 0;
            ItemRedraw(dialog, item);
            state->on = 1;
        } else {
            CheckBoxSet(dialog, item, state, state->on ? 0 : 1);
        }
        return IK_SELECT;
    case IM_GET:
        return ItemGetValue(argument, pointer, CHECK_GET_STATE, state->on);
    default: // the focus, the release of the record and the rest are the base's
        break;
    }
    return IhDefault(message, argument, pointer, dialog, item);
}

} // namespace vor
