// DialogProc, the standard dialog function, and its steps: creating, drawing and
// destroying the items, moving the focus, the keys every dialog shares, and the pointer's
// route to the item under it. Its one state beyond the Dialog record's currentItem is
// which item holds the pointer between a press and its release.
#include "dialog/dialogproc.h"
#include <ctype.h>
#include "platform/gfx.h"
#include "platform/mem.h"
#include "ui/fkeybar.h"
#include "ui/font.h"

namespace vor
{

namespace
{

// QueueKeys keeps a pointer to the sequence, so these must outlive any read of them.
const KeyCode EnterKeys[2] = {KEY_ENTER, 0};
const KeyCode SpaceKeys[2] = {KEY_SPACE, 0};

// The item that a press went to, which gets the moves and the release after it.
struct PointerHolder {
    Dialog* dialog; // null: no item holds the pointer
    int16_t item;
};
PointerHolder pointerHolder = {nullptr, -1};

// The keys a click on the function-key bar reads next, one sequence for each label.
const KeyCode FunctionKeys[FKEY_COUNT][2] = {
    {KEY_F1, 0}, {KEY_F2, 0}, {KEY_F3, 0}, {KEY_F4, 0}, {KEY_F5, 0},
    {KEY_F6, 0}, {KEY_F7, 0}, {KEY_F8, 0}, {KEY_F9, 0}, {KEY_F10, 0},
};

int16_t Send(Dialog* dialog, int16_t index, uint16_t message, int16_t argument = 0)
{
    return DialogSend(dialog, index, message, argument, nullptr);
}

int16_t DialogCreateItems(Dialog* dialog)
{
    dialog->currentItem = dialog->initialItem;
    for (int16_t i = 0; i < dialog->itemCount; i++)
        if (Send(dialog, i, IM_CREATE, i == dialog->currentItem ? 1 : 0) == 0)
            return 0;
    return 1;
}

int16_t DialogDrawItems(Dialog* dialog)
{
    for (int16_t i = 0; i < dialog->itemCount; i++)
        if (Send(dialog, i, IM_DRAW) == 0)
            return 0;
    // Items draw themselves unfocused; the focus message puts the focused look on top.
    if (dialog->itemCount > 0 && dialog->currentItem >= 0)
        Send(dialog, dialog->currentItem, IM_FOCUS);
    return 1;
}

int16_t DialogDestroyItems(Dialog* dialog)
{
    if (pointerHolder.dialog == dialog)
        pointerHolder.dialog = nullptr;
    int16_t result = 1;
    for (int16_t i = 0; i < dialog->itemCount; i++) {
        if (Send(dialog, i, IM_DESTROY) == 0) {
            result = 0;
            break;
        }
    }
    // Released in any case, and nulled so that closing the records again frees nothing.
    MemFree(dialog->userData);
    dialog->userData = nullptr;
    return result;
}

int16_t DialogMoveFocus(Dialog* dialog, int16_t index)
{
    int16_t old = dialog->currentItem;
    if (old >= 0 && Send(dialog, old, IM_BLUR) == 0)
        return 0;
    int16_t taken = Send(dialog, index, IM_FOCUS);
    if (taken == 0) {
        // The old item gave the focus up already; hand it back so it shows it again.
        if (old >= 0)
            Send(dialog, old, IM_FOCUS);
    } else {
        dialog->currentItem = index;
    }
    return taken;
}

void DialogStepFocus(Dialog* dialog, int16_t step)
{
    int16_t count = dialog->itemCount;
    if (count == 0)
        return;
    int16_t c = dialog->currentItem;
    if (c >= 0 && Send(dialog, c, IM_BLUR) == 0)
        return;
    // Without a focus, currentItem marks where the search ends, so that every item is
    // tried once: from the first going forward, from the last going back.
    if (c < 0)
        dialog->currentItem = step > 0 ? (int16_t)(count - 1) : (int16_t)0;
    int16_t taken;
    do {
        c = (int16_t)(c + step);
        if (c < 0)
            c = (int16_t)(count - 1);
        c = (int16_t)(c % count);
        taken = Send(dialog, c, IM_FOCUS);
    } while (taken == 0 && c != dialog->currentItem);
    dialog->currentItem = taken != 0 ? c : (int16_t)-1;
}

int16_t DialogDefaultKey(Dialog* dialog, KeyCode key)
{
    bool isEsc = key == KEY_ESC;
    uint32_t wanted = isEsc ? DI_CANCEL : DI_DEFAULT;
    int16_t found = -1;
    for (int16_t i = 0; i < dialog->itemCount; i++) {
        if (dialog->items[i].flags & wanted) {
            found = i;
            break;
        }
    }
    if (found < 0)
        return isEsc ? DR_CANCEL : DR_OK;
    // The focused item saw this Enter first and declined it: a queued Enter would only
    // reach it again, and again, until the key queue overflows and ends the program.
    if (!isEsc && found == dialog->currentItem)
        return DR_IGNORED;
    if (DialogMoveFocus(dialog, found) == 0)
        return DR_IGNORED;
    // The item is pressed by the Enter read next, as if the user had typed it on it; so
    // Esc over a cancel button ends with the button's index.
    QueueKeys(EnterKeys);
    return DR_CONTINUE;
}

// One member's group state, in a drawing bracket of its own as DialogSetItem sends it.
void SetGroupState(Dialog* dialog, int16_t index, intptr_t on)
{
    GfxBegin();
    DialogSend(dialog, index, IM_SET, ITEM_SET_GROUP_STATE, (void*)on);
    GfxEnd();
}

void DialogGroupSelect(Dialog* dialog, int16_t index)
{
    if (index < 0)
        return;
    uint32_t group = dialog->items[index].flags & DI_GROUP;
    if (group == 0)
        return;
    // Sent as the user's step, not as the program's DialogSetItem, so that the members
    // whose state this turns keep their change marks.
    for (int16_t j = 0; j < dialog->itemCount; j++)
        if (j != index && (dialog->items[j].flags & DI_GROUP) == group)
            SetGroupState(dialog, j, 0);
    SetGroupState(dialog, index, 1);
}

int16_t DialogHotKey(Dialog* dialog, KeyCode key)
{
    KeyCode want = (key & 0x00FF) ? (KeyCode)toupper(key & 0x00FF) : key;
    int16_t match = -1;
    for (int16_t i = 0; i < dialog->itemCount && match < 0; i++) {
        const char* hot = LabelHotMark(dialog->items[i].label);
        if (hot == nullptr)
            continue;
        unsigned char c = (unsigned char)*hot;
        if ((KeyCode)toupper(c) == want || HotKeyCode((char)c) == key)
            match = i;
    }
    if (match < 0)
        return 0;
    // A space is queued to press the item, unless the item has the focus and has just
    // declined this very space: it would decline the queued one as well, for ever.
    bool declinedSpace = match == dialog->currentItem && key == KEY_SPACE;
    int16_t taken = DialogMoveFocus(dialog, match);
    if (taken != 0 && (dialog->items[match].flags & DI_HOTPRESS) && !declinedSpace)
        QueueKeys(SpaceKeys);
    return taken;
}

// The key to the focused item first, and the plain arrow of a Shift+arrow it ignored: true
// with *result when the item took it (DR_CONTINUE, or the item's index for a press).
bool FocusedItemKey(Dialog* dialog, KeyCode key, KeyCode plain, int16_t* result)
{
    int16_t cur = dialog->currentItem;
    if (cur < 0)
        return false;
    int16_t answer = Send(dialog, cur, IM_KEY, (int16_t)key);
    if (answer == IK_IGNORED && plain != key)
        answer = Send(dialog, cur, IM_KEY, (int16_t)plain);
    if (answer == IK_IGNORED)
        return false;
    if (answer == IK_SELECT)
        DialogGroupSelect(dialog, cur);
    *result = answer == IK_PRESS ? cur : (int16_t)DR_CONTINUE;
    return true;
}

// Enter: the default item's, or with items but no default item a step on like Tab, as in a
// form.
int16_t EnterKey(Dialog* dialog)
{
    int16_t result = DialogDefaultKey(dialog, KEY_ENTER);
    if (result == DR_OK && dialog->itemCount > 0) {
        DialogStepFocus(dialog, 1);
        return DR_CONTINUE;
    }
    return result;
}

int16_t DialogKey(Dialog* dialog, KeyCode key)
{
    // A Shift+arrow that the item has no use for is the plain arrow, to the item and then
    // to the dialog: the keyboard gives Shift+arrows codes of their own, which a list or an
    // edit field would otherwise ignore.
    KeyCode plain = KeyWithoutShift(key);
    int16_t taken = DR_CONTINUE;
    if (FocusedItemKey(dialog, key, plain, &taken))
        return taken;
    key = plain;
    switch (KeyReduce(key)) {
    case KEY_TAB:
        DialogStepFocus(dialog, 1);
        return DR_CONTINUE;
    case KEY_RIGHT:
    case KEY_DOWN:
        DialogStepFocus(dialog, 1);
        DialogGroupSelect(dialog, dialog->currentItem);
        return DR_CONTINUE;
    case KEY_SHIFT_TAB:
        DialogStepFocus(dialog, -1);
        return DR_CONTINUE;
    case KEY_UP:
    case KEY_LEFT:
        DialogStepFocus(dialog, -1);
        DialogGroupSelect(dialog, dialog->currentItem);
        return DR_CONTINUE;
    case KEY_ENTER:
        return EnterKey(dialog);
    case KEY_ESC:
        return DialogDefaultKey(dialog, KEY_ESC);
    case KEY_F9:
        return DR_CANCEL;
    case KEY_F10:
        return DR_OK;
    default:
        if (DialogHotKey(dialog, KeyReduce(key)) != 0) {
            DialogGroupSelect(dialog, dialog->currentItem);
            return DR_CONTINUE;
        }
        return DR_IGNORED;
    }
}

// The item's rectangle from the inner area, as the route tests it.
bool ItemHolds(const Dialog* dialog, const DialogItem* item, int16_t x, int16_t y)
{
    int16_t right = item->w >= 0 ? (int16_t)(item->x + item->w) : dialog->window->innerWidth;
    return x >= item->x && x < right && y >= item->y && y < item->y + item->h;
}

int16_t ItemAt(const Dialog* dialog, int16_t x, int16_t y)
{
    for (int16_t i = 0; i < dialog->itemCount; i++)
        if (ItemHolds(dialog, &dialog->items[i], x, y))
            return i;
    return -1;
}

// An item's answer to a pointer message, taken as its answer to a key would be.
int16_t PointerAnswer(Dialog* dialog, int16_t index, int16_t answer)
{
    if (answer == IK_SELECT) {
        DialogGroupSelect(dialog, index);
        return DR_CONTINUE;
    }
    if (answer == IK_PRESS)
        return index;
    return answer == IK_IGNORED ? DR_IGNORED : DR_CONTINUE;
}

int16_t DialogPointer(Dialog* dialog, const PointerEvent* event)
{
    if (event == nullptr || dialog->window == nullptr)
        return DR_IGNORED;
    int16_t x = (int16_t)(event->x - dialog->window->innerLeft);
    int16_t y = (int16_t)(event->y - dialog->window->innerTop);
    int16_t index;
    if (event->kind == POINTER_PRESS || event->kind == POINTER_DOUBLE) {
        index = ItemAt(dialog, x, y);
        pointerHolder.dialog = nullptr;
        if (index < 0) {
            KeyCode key = event->button == 0 ? KeyLabelAt(event->x, event->y) : 0;
            if (key == 0)
                return DR_IGNORED;
            QueueKeys(FunctionKeys[(key - KEY_F1) >> 8]);
            return DR_CONTINUE;
        }
        // An item that keeps the focus (IM_BLUR 0) keeps the pointer from the others too, as
        // it keeps Tab; an item that refuses the focus (a picture) still gets the press.
        int16_t old = dialog->currentItem;
        if (index != old) {
            if (old >= 0 && Send(dialog, old, IM_BLUR) == 0)
                return DR_IGNORED;
            if (Send(dialog, index, IM_FOCUS) != 0)
                dialog->currentItem = index;
            else if (old >= 0)
                Send(dialog, old, IM_FOCUS); // it gave the focus up already: back to it
        }
        pointerHolder.dialog = dialog;
        pointerHolder.item = index;
    } else {
        if (pointerHolder.dialog != dialog)
            return DR_IGNORED;
        index = pointerHolder.item;
        if (event->kind == POINTER_RELEASE && event->buttons == 0)
            pointerHolder.dialog = nullptr;
    }
    const DialogItem* item = &dialog->items[index];
    ItemPointer at;
    at.x = (int16_t)(x - item->x);
    at.y = (int16_t)(y - item->y);
    at.over = ItemHolds(dialog, item, x, y) ? 1 : 0;
    at.buttons = event->buttons;
    uint16_t message = event->kind == POINTER_PRESS    ? IM_POINTER_PRESS
                       : event->kind == POINTER_DOUBLE ? IM_POINTER_DOUBLE
                       : event->kind == POINTER_MOVE   ? IM_POINTER_MOVE
                                                       : IM_POINTER_RELEASE;
    int16_t answer = DialogSend(dialog, index, message, event->button, &at);
    return PointerAnswer(dialog, index, answer);
}

} // namespace

void DialogPointerReset()
{
    pointerHolder.dialog = nullptr;
    pointerHolder.item = -1;
}

int16_t DialogProc(uint16_t message, int16_t argument, void* pointer, Dialog* dialog)
{
    switch (message) {
    case DM_CREATE:
        return DialogCreateItems(dialog);
    case DM_DRAW:
        return DialogDrawItems(dialog);
    case DM_FOCUS:
        return DialogMoveFocus(dialog, argument);
    case DM_KEY:
        return DialogKey(dialog, (KeyCode)argument);
    case DM_DESTROY:
        return DialogDestroyItems(dialog);
    case DM_POINTER:
        return DialogPointer(dialog, static_cast<const PointerEvent*>(pointer));
    default:
        return 0;
    }
}

} // namespace vor
