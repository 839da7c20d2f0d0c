// The pointer: whether the palmtop has a mouse, where its pointer is and which buttons are
// held, what it did since the program last asked, and the one wait for a key or the
// pointer. Without a mouse driver every call answers "no mouse" and ReadInput is ReadKey.
#pragma once
#include <stdint.h>
#include "platform/keys.h"

namespace vor
{

/// The buttons' bits in PointerState::buttons and PointerEvent::buttons.
enum : uint16_t { POINTER_LEFT = 0x0001, POINTER_RIGHT = 0x0002 };

/// @brief Where the pointer is and which buttons are held, in the 640 x 200 screen's pixels.
struct PointerState {
    int16_t present;  ///< 1 when the palmtop has a mouse; else 0 and the rest 0
    int16_t x;        ///< 0 .. 639
    int16_t y;        ///< 0 .. 199
    uint16_t buttons; ///< POINTER_LEFT, POINTER_RIGHT held
};

/// What a PointerEvent tells.
enum : uint8_t {
    POINTER_PRESS = 1,   ///< a button went down
    POINTER_MOVE = 2,    ///< the pointer moved while a button is held
    POINTER_RELEASE = 3, ///< a button went up
    POINTER_DOUBLE = 4,  ///< the left button went down again soon after a press at that place
};

/// The most time between the presses of a double click, in clock ticks (about 0.5 s).
enum { POINTER_DOUBLE_TICKS = 9 };
/// How far apart, in pixels either way, the presses of a double click may be.
enum { POINTER_DOUBLE_SLACK = 4 };

/// @brief One thing the pointer did, in the screen's pixels.
struct PointerEvent {
    uint8_t kind;     ///< POINTER_PRESS ... POINTER_DOUBLE
    uint8_t button;   ///< 0 the left button, 1 the right (for a move: the lowest one held)
    int16_t x;        ///< where it happened
    int16_t y;        ///< where it happened
    uint16_t buttons; ///< the buttons held after it
};

/// Resets the mouse driver, finds whether there is one and shows its pointer (VorInit
/// calls it). Answers 1 with a mouse, else 0; PointerPresent answers the same after it.
int16_t PointerInit();
/// 1 when the last PointerInit found a mouse; 0 before it.
int16_t PointerPresent();
/// The pointer's place and buttons now (present 0 and the rest 0 without a mouse).
void PointerGet(PointerState* state);
/// The next thing the pointer did that the program has not had yet (presses, releases,
/// moves with a button held, in the order they came): 1 and event filled, or 0.
int16_t PointerNext(PointerEvent* event);

/// What ReadInput delivered.
enum : uint8_t { INPUT_KEY = 1, INPUT_POINTER = 2 };
/// Waits for a key or, with a mouse, for the pointer: INPUT_KEY with the key in *key (as
/// ReadKey reads it, queued keys first), or INPUT_POINTER with *event filled. Between
/// polls it gives its time away (interrupt 2Fh, 1680h). Without a mouse it is ReadKey.
uint8_t ReadInput(KeyCode* key, PointerEvent* event);

/// Back to the load-time state: no mouse, nothing pending (for tests).
void PointerReset();

} // namespace vor
