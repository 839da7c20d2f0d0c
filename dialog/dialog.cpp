// The public dialog calls: create, fill, show, focus, run, read what changed and which
// dialog runs, read and close a dialog.
// They are thin: everything a dialog does goes through its dialog function (proc), so a
// dialog may bring its own behaviour; the toolkit's dialogs all use DialogProc.
#include "dialog/dialog.h"

#include <ctype.h>
#include <string.h>

#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "ui/font.h"
#include "ui/window.h"

namespace vor
{

namespace
{

// The dialog whose DialogRun reads the keys now; the one under it is kept on the run's
// own stack, so a dialog run over another hands the keys back when it ends.
const Dialog* runningDialog = nullptr;

// Each step starts with no item changed, so DialogChanged speaks of that step alone.
void ForgetChanges(Dialog* dialog)
{
    for (int16_t i = 0; i < dialog->itemCount; i++)
        dialog->items[i].flags &= ~DI_CHANGED;
}

} // namespace

int16_t DialogCreate(Dialog* dialog)
{
    // Records shown again start with no news from their last run.
    ForgetChanges(dialog);
    return dialog->proc(DM_CREATE, 0, nullptr, dialog);
}

int16_t DialogSetItem(Dialog* dialog, int16_t index, int16_t kind, const void* value)
{
    // The bracket makes whatever the handler draws end with the full drawing state sent
    // again, so the caller finds the service as GfxState says.
    // The program's own changes are no news to it: the item's change mark is kept as the
    // last step left it.
    DialogItem* item = &dialog->items[index];
    uint32_t mark = item->flags & DI_CHANGED;
    GfxBegin();
    int16_t result = DialogSend(dialog, index, IM_SET, kind, const_cast<void*>(value));
    GfxEnd();
    item->flags = (item->flags & ~DI_CHANGED) | mark;
    return result;
}

int16_t DialogShowCentred(Dialog* dialog, int16_t y, const char* title)
{
    return DialogShow(dialog, (int16_t)((GFX_SCREEN_WIDTH - dialog->width) / 2), y, title);
}

int16_t DialogShow(Dialog* dialog, int16_t x, int16_t y, const char* title)
{
    GfxBegin();
    if (dialog->window == nullptr) {
        dialog->window = WindowOpen(DIALOG_WINDOW_FLAGS, x, y, (int16_t)(x + dialog->width),
                                    (int16_t)(y + dialog->height), title);
    }
    int16_t result = 0;
    if (dialog->window != nullptr)
        result = dialog->proc(DM_DRAW, 0, nullptr, dialog);
    GfxEnd();
    return result;
}

int16_t DialogFocusItem(Dialog* dialog, int16_t index)
{
    return dialog->proc(DM_FOCUS, index, nullptr, dialog);
}

int16_t DialogCurrentItem(const Dialog* dialog)
{
    return dialog->currentItem;
}

int16_t DialogRun(Dialog* dialog, KeyCode* keyOut)
{
    KeyCode key;
    int16_t result;
    const Dialog* under = runningDialog;
    runningDialog = dialog;
    PointerEvent event;
    for (;;) {
        key = 0;
        result = DR_CONTINUE;
        uint8_t input;
        if (dialog->flags & DLG_NOWAIT) {
            if (KeyReady()) {
                key = ReadKey();
                input = INPUT_KEY;
            } else if (PointerNext(&event)) {
                input = INPUT_POINTER;
            } else {
                ForgetChanges(dialog); // a step without a key changes nothing
                break;
            }
        } else {
            input = ReadInput(&key, &event);
        }
        ForgetChanges(dialog);
        if (input == INPUT_KEY)
            result = dialog->proc(DM_KEY, (int16_t)key, nullptr, dialog);
        else
            result = dialog->proc(DM_POINTER, 0, &event, dialog);
        // Without an out-pointer the caller wants an ending result; with one, every key
        // goes back so the caller can react to it (the picker refreshes its preview).
        if (result >= DR_CANCEL || keyOut != nullptr)
            break;
    }
    runningDialog = under;
    if (keyOut != nullptr)
        *keyOut = key;
    return result;
}

const Dialog* DialogRunning()
{
    return runningDialog;
}

int16_t DialogHotKeys(const Dialog* dialog, char* letters, int16_t room)
{
    int16_t count = 0;
    for (int16_t i = 0; i < dialog->itemCount && count + 1 < room; i++) {
        const char* hot = LabelHotMark(dialog->items[i].label);
        if (!hot || !isalnum((unsigned char)*hot))
            continue;
        char letter = (char)toupper((unsigned char)*hot);
        if (!memchr(letters, letter, (size_t)count))
            letters[count++] = letter;
    }
    if (room > 0)
        letters[count] = 0;
    return count;
}

void DialogReset()
{
    runningDialog = nullptr;
}

void DialogForget(Dialog* dialog)
{
    dialog->window = nullptr;
    dialog->currentItem = dialog->initialItem;
    for (int16_t i = 0; i < dialog->itemCount; i++)
        dialog->items[i].privateData = nullptr;
}

int16_t DialogChanged(const Dialog* dialog)
{
    int16_t current = dialog->currentItem;
    if (current >= 0 && current < dialog->itemCount && (dialog->items[current].flags & DI_CHANGED))
        return current;
    for (int16_t i = 0; i < dialog->itemCount; i++)
        if (dialog->items[i].flags & DI_CHANGED)
            return i;
    return -1;
}

int16_t DialogGetItem(Dialog* dialog, int16_t index, int16_t kind, void* out)
{
    return DialogSend(dialog, index, IM_GET, kind, out);
}

int16_t DialogClose(Dialog* dialog)
{
    int16_t result = dialog->proc(DM_DESTROY, 0, nullptr, dialog);
    if (dialog->window != nullptr)
        WindowClose(dialog->window);
    dialog->window = nullptr;
    return result;
}

} // namespace vor
