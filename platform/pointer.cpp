// The pointer through the DOS mouse interface (interrupt 33h): presence, state, the events
// made of its press and release counts and its moves, double clicks told by the BIOS
// clock, and the wait that polls the keyboard and the mouse in turn.
#include "platform/pointer.h"

#include <string.h>

#include "platform/gfx.h"
#include "seam/int1a.h"
#include "seam/int2f.h"
#include "seam/int33.h"

namespace vor
{

namespace
{

// Events of one poll beyond the first wait here: a press and a release of both buttons.
enum { PENDING_SIZE = 4 };

struct PointerModule {
    int16_t present;
    int16_t lastX, lastY;
    PointerEvent pending[PENDING_SIZE];
    int16_t pendingCount;
    // The last left press that may start a double click; pressTicks valid when hasPress.
    int16_t hasPress;
    uint32_t pressTicks;
    int16_t pressX, pressY;
};

PointerModule pointer;

Regs MouseCall(uint16_t function, uint16_t bx)
{
    Regs regs;
    memset(&regs, 0, sizeof regs);
    regs.ax = function;
    regs.bx = bx;
    Int33(regs);
    return regs;
}

uint32_t ClockTicks()
{
    Regs regs;
    memset(&regs, 0, sizeof regs);
    regs.ax = RegsAx(CLOCK_READ_TICKS, 0);
    Int1A(regs);
    return ((uint32_t)regs.cx << 16) | regs.dx;
}

int16_t Distance(int16_t a, int16_t b)
{
    return (int16_t)(a > b ? a - b : b - a);
}

void Push(uint8_t kind, uint8_t button, int16_t x, int16_t y, uint16_t buttons)
{
    if (pointer.pendingCount >= PENDING_SIZE)
        return; // more than one poll can hold: the mouse is far ahead; drop the rest
    if (kind == POINTER_PRESS && button == 0) {
        uint32_t now = ClockTicks();
        if (pointer.hasPress && now - pointer.pressTicks <= POINTER_DOUBLE_TICKS &&
            Distance(x, pointer.pressX) <= POINTER_DOUBLE_SLACK &&
            Distance(y, pointer.pressY) <= POINTER_DOUBLE_SLACK) {
            kind = POINTER_DOUBLE;
            pointer.hasPress = 0; // a third press starts afresh
        } else {
            pointer.hasPress = 1;
            pointer.pressTicks = now;
            pointer.pressX = x;
            pointer.pressY = y;
        }
    }
    PointerEvent& event = pointer.pending[pointer.pendingCount++];
    event.kind = kind;
    event.button = button;
    event.x = x;
    event.y = y;
    event.buttons = buttons;
}

// Asks the driver what happened since the last poll and queues it in order.
void Poll()
{
    Regs state = MouseCall(MOUSE_GET_STATE, 0);
    uint16_t buttons = state.bx;
    bool any = false;
    for (uint16_t b = 0; b < 2; b++) {
        Regs press = MouseCall(MOUSE_PRESS_INFO, b);
        Regs release = MouseCall(MOUSE_RELEASE_INFO, b);
        uint16_t bit = (uint16_t)(1u << b);
        bool held = (buttons & bit) != 0;
        // Both since the last poll: a button held now was released first.
        if (press.bx != 0 && release.bx != 0 && held) {
            Push(POINTER_RELEASE, (uint8_t)b, (int16_t)release.cx, (int16_t)release.dx,
                 (uint16_t)(buttons & ~bit));
            Push(POINTER_PRESS, (uint8_t)b, (int16_t)press.cx, (int16_t)press.dx, buttons);
        } else {
            if (press.bx != 0)
                Push(POINTER_PRESS, (uint8_t)b, (int16_t)press.cx, (int16_t)press.dx,
                     release.bx != 0 ? (uint16_t)(buttons | bit) : buttons);
            if (release.bx != 0)
                Push(POINTER_RELEASE, (uint8_t)b, (int16_t)release.cx, (int16_t)release.dx,
                     buttons);
        }
        any = any || press.bx != 0 || release.bx != 0;
    }
    int16_t x = (int16_t)state.cx, y = (int16_t)state.dx;
    if (!any && buttons != 0 && (x != pointer.lastX || y != pointer.lastY))
        Push(POINTER_MOVE, (buttons & POINTER_LEFT) ? 0 : 1, x, y, buttons);
    pointer.lastX = x;
    pointer.lastY = y;
}

void Idle()
{
    Regs regs;
    memset(&regs, 0, sizeof regs);
    regs.ax = MULTIPLEX_IDLE;
    Int2F(regs);
}

} // namespace

void PointerReset()
{
    memset(&pointer, 0, sizeof pointer);
}

int16_t PointerInit()
{
    PointerReset();
    Regs reset = MouseCall(MOUSE_RESET, 0);
    if (reset.ax != MOUSE_PRESENT)
        return 0;
    pointer.present = 1;
    MouseCall(MOUSE_SHOW, 0);
    Regs state = MouseCall(MOUSE_GET_STATE, 0);
    pointer.lastX = (int16_t)state.cx;
    pointer.lastY = (int16_t)state.dx;
    return 1;
}

int16_t PointerPresent()
{
    return pointer.present;
}

void PointerGet(PointerState* state)
{
    memset(state, 0, sizeof *state);
    if (!pointer.present)
        return;
    Regs regs = MouseCall(MOUSE_GET_STATE, 0);
    state->present = 1;
    state->x = (int16_t)regs.cx;
    state->y = (int16_t)regs.dx;
    state->buttons = regs.bx;
}

int16_t PointerNext(PointerEvent* event)
{
    if (!pointer.present)
        return 0;
    if (pointer.pendingCount == 0)
        Poll();
    if (pointer.pendingCount == 0)
        return 0;
    *event = pointer.pending[0];
    pointer.pendingCount = (int16_t)(pointer.pendingCount - 1);
    memmove(&pointer.pending[0], &pointer.pending[1],
            (size_t)pointer.pendingCount * sizeof pointer.pending[0]);
    return 1;
}

uint8_t ReadInput(KeyCode* key, PointerEvent* event)
{
    if (!pointer.present) {
        *key = ReadKey();
        return INPUT_KEY;
    }
    // The program's own queued keys first, then what the mouse did, then the keyboard:
    // the keyboard's test may type the next key of a script, which must not overtake a
    // pointer event that came before it.
    bool idled = false;
    for (;;) {
        if (QueuedKeyWaiting()) {
            *key = ReadKey();
            return INPUT_KEY;
        }
        if (PointerNext(event)) {
            // The wait may have let another program draw, as after a key wait.
            if (idled)
                GfxApplyState(&gfxState);
            return INPUT_POINTER;
        }
        if (KeyReady()) {
            *key = ReadKey();
            return INPUT_KEY;
        }
        Idle();
        idled = true;
    }
}

} // namespace vor
