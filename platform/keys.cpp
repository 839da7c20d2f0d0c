// Keyboard with queued key sequences: the sequences the program queued itself are read
// out newest first before the keyboard service is asked; every wait on the keyboard is
// followed by a full re-send of the drawing state.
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

int KeyReady()
{
    // Exhausted entries are only skipped here; ReadKey drops them when it meets them.
    for (int16_t i = keyStack.top; i >= 0; --i)
        if (*keyStack.cursor[i] != 0)
            return 1;
    Regs regs = KeyboardRegs(KEYBOARD_TEST);
    regs.flags = FLAG_ZERO; // a missing service leaves it set: no key
    Int16(regs);
    return (regs.flags & FLAG_ZERO) == 0 ? 1 : 0;
}

KeyCode ReadKey()
{
    while (keyStack.top >= 0) {
        const KeyCode*& cursor = keyStack.cursor[keyStack.top];
        KeyCode key = *cursor;
        if (key != 0) {
            ++cursor;
            return key;
        }
        keyStack.top = (int16_t)(keyStack.top - 1);
    }
    Regs regs = KeyboardRegs(KEYBOARD_READ);
    Int16(regs);
    // The wait may have let another program draw: put the service back in our state.
    GfxApplyState(&gfxState);
    return regs.ax;
}

} // namespace vor
