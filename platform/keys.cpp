// Keyboard with queued key sequences: the sequences the program queued itself are read
// out newest first before the keyboard service is asked; every wait on the keyboard is
// followed by a full re-send of the drawing state. And the lookup in a table of key steps.
#include "platform/keys.h"

#include <string.h>

#include "seam/dos.h"
#include "platform/gfx.h"
#include "seam/int16.h"
#include "platform/vor.h"

namespace vor
{

KeyStack keyStack = {{}, -1};

void KeysReset()
{
    keyStack.top = -1;
}

namespace
{

Regs KeyboardRegs(uint8_t function)
{
    Regs regs;
    memset(&regs, 0, sizeof regs);
    // The identified models' extended functions: only these deliver A400h and the like.
    if (HandheldModel != 0)
        function = function == KEYBOARD_READ ? KEYBOARD_READ_EXTENDED : KEYBOARD_TEST_EXTENDED;
    regs.ax = RegsAx(function, 0);
    return regs;
}

// Drops the newest entries that have nothing more to deliver: a sequence leaves the stack
// with the read of its last key, so that a program queueing one sequence for each key it
// reads never fills it.
void DropExhausted()
{
    while (keyStack.top >= 0 && *keyStack.cursor[keyStack.top] == 0)
        keyStack.top = (int16_t)(keyStack.top - 1);
}

} // namespace

void QueueKeys(const KeyCode* sequence)
{
    // Overflow is a programming error with no way to report it: stop at once, leaving
    // the screen as it is.
    if (keyStack.top >= KEY_STACK_SIZE - 1)
        DosExit(255);
    keyStack.top = (int16_t)(keyStack.top + 1);
    keyStack.cursor[keyStack.top] = sequence;
}

int QueuedKeyWaiting()
{
    // An empty sequence queued since the last read is only skipped here; ReadKey drops it.
    for (int16_t i = keyStack.top; i >= 0; --i)
        if (*keyStack.cursor[i] != 0)
            return 1;
    return 0;
}

int KeyReady()
{
    if (QueuedKeyWaiting())
        return 1;
    Regs regs = KeyboardRegs(KEYBOARD_TEST);
    regs.flags = FLAG_ZERO; // a missing service leaves it set: no key
    Int16(regs);
    return (regs.flags & FLAG_ZERO) == 0 ? 1 : 0;
}

KeyCode ReadKey()
{
    DropExhausted(); // an empty sequence {0} queued since the last read
    if (keyStack.top >= 0) {
        KeyCode key = *keyStack.cursor[keyStack.top]++;
        DropExhausted();
        return key;
    }
    Regs regs = KeyboardRegs(KEYBOARD_READ);
    Int16(regs);
    // The wait may have let another program draw: put the service back in our state.
    GfxApplyState(&gfxState);
    return regs.ax;
}

const KeyStep* KeyStepFor(const KeyStep* steps, int16_t count, KeyCode key)
{
    for (int16_t i = 0; i < count; i++)
        if (steps[i].key == key)
            return &steps[i];
    return nullptr;
}

} // namespace vor
