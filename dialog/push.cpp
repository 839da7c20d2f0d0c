// The push button item: draws the bevelled, shadowed box with cut corners and its centred
// label, answers Enter and space with a press, and owns the copy of a label set at run time.
#include "dialog/push.h"
#include "platform/mem.h"
#include "ui/font.h"

namespace vor
{

namespace
{

// Draws the whole button, so a focus or label change never needs the area cleared first.
void PushDraw(Dialog* dialog, DialogItem* item, const PushState* state)
{
    int16_t X = ItemScreenLeft(dialog, item);
    int16_t Y = ItemScreenTop(dialog, item);
    int16_t R = (int16_t)(X + item->w + 1);
    int16_t B = (int16_t)(Y + item->h + 2);
    int16_t isDefault = (item->flags & DI_DEFAULT) ? 1 : 0;
    int16_t m = isDefault ? 2 : 0;
    uint16_t face = state->focused ? GFX_INK : GFX_BACKGROUND;

    GfxSetColor(GFX_INK);
    GfxSetRule(GFX_REPLACE);

    // An ordinary button gets its shadow from three outlines sharing the top-left corner;
    // the default button nests them for an even three-pixel frame.
    for (int16_t i = 0; i < 3; i++) {
        int16_t d = isDefault ? i : 0;
        GfxBox((int16_t)(X + d), (int16_t)(Y + d), (int16_t)(R - i), (int16_t)(B - i), GFX_OUTLINE);
    }

    GfxLine((int16_t)(X + m), (int16_t)(Y + m + 2), (int16_t)(X + m + 2), (int16_t)(Y + m));
    GfxLine((int16_t)(X + m + 1), (int16_t)(Y + m + 2), (int16_t)(X + m + 3), (int16_t)(Y + m));
    GfxPoint((int16_t)(X + m + 1), (int16_t)(B - 3));
    GfxPoint((int16_t)(R - 3), (int16_t)(B - 3));
    GfxPoint((int16_t)(R - 3), (int16_t)(Y + m + 1));

    GfxSetColor(GFX_BACKGROUND);
    GfxPoint(X, Y);
    GfxPoint(R, Y);
    GfxPoint(X, B);
    GfxPoint(R, B);
    GfxLine(X, (int16_t)(Y + 1), (int16_t)(X + 1), Y);
    GfxLine((int16_t)(R - 1), Y, R, (int16_t)(Y + 1));
    GfxLine((int16_t)(R - 1), B, R, (int16_t)(B - 1));
    GfxLine(X, (int16_t)(B - 1), (int16_t)(X + 1), B);
    GfxSetColor(GFX_INK);

    const char* label = state->labelOverride ? state->labelOverride : item->label;
    int16_t lw = 0, lh = 0;
    if (label) {
        lw = LabelWidth(state->font, label);
        lh = fontOps.height(state->font);
    }

    // The face leaves the bevel and corner dots standing in ink.
    GfxFillBox((int16_t)(X + m + 2), (int16_t)(Y + m + 2), (int16_t)(R - 4), (int16_t)(B - 4),
               face);
    GfxFillBox((int16_t)(X + m + 1), (int16_t)(Y + m + 3), (int16_t)(X + m + 1), (int16_t)(B - 4),
               face);
    GfxFillBox((int16_t)(X + m + 3), (int16_t)(Y + m + 1), (int16_t)(R - 4), (int16_t)(Y + m + 1),
               face);
    GfxFillBox((int16_t)(X + m + 2), (int16_t)(B - 3), (int16_t)(R - 4), (int16_t)(B - 3), face);
    GfxFillBox((int16_t)(R - 3), (int16_t)(Y + m + 2), (int16_t)(R - 3), (int16_t)(B - 4), face);

    // Exclusive or shows the label in ink on the cleared face and reversed on the solid one.
    if (label)
        DrawLabel((int16_t)(X + (int16_t)(item->w - lw) / 2),
                  (int16_t)(Y + (int16_t)(item->h - lh) / 2 + 1), GFX_XOR, state->font, label);
}

} // namespace

// Fields used: x, y, w, h, flags (DI_DEFAULT read, DI_HOTPRESS set), label, initData (null
// or a FontId), privateSize, privateData. IM_SET kind 0: a label string the button copies; no
// IM_GET.
int16_t IhPush(uint16_t message, int16_t argument, void* pointer, Dialog* dialog, DialogItem* item)
{
    int16_t answer = 0;
    PushState* state = ItemStart<PushState>(message, argument, item, &answer);
    if (!state)
        return answer;
    switch (message) {
    case IM_CREATE:
        return ItemCreatePressed(item, &state->font);
    case IM_DRAW:
        PushDraw(dialog, item, state);
        return 1;
    case IM_SET:
        if (argument != PUSH_SET_LABEL || !pointer)
            return 0;
        MemFree(state->labelOverride);
        state->labelOverride = MemStrdup((const char*)pointer);
        return ItemRedraw(dialog, item);
    case IM_KEY: {
        KeyCode key = KeyReduce((KeyCode)argument);
        return (key == KEY_ENTER || key == KEY_SPACE) ? IK_PRESS : IK_IGNORED;
    }
    case IM_DESTROY:
        MemFree(state->labelOverride);
        break; // the base releases the record
    default:   // the focus is the base's; IM_GET: nothing to read
        break;
    }
    return IhDefault(message, argument, pointer, dialog, item);
}

} // namespace vor
