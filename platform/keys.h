// Keyboard with queued key sequences: ReadKey and KeyReady serve the sequences that the
// program queued itself, newest first, before they go to the keyboard service. Beside them
// the form in which keys are compared, and the lookup in a table of keys' steps.
#pragma once
#include <stddef.h>
#include <stdint.h>
#include "seam/keycodes.h"

namespace vor
{

/// A key as the keyboard service delivers it: scan code in the high byte, character in
/// the low byte (Enter 1C0Dh, Alt+O 1800h). 0 is no key, and ends a queued sequence. The
/// keys the toolkit and its programs act on are named in seam/keycodes.h (KEY_ENTER, KEY_F2,
/// ...), in the form KeyReduce gives, and whole as delivered (KEY_ENTER_WHOLE).
typedef uint16_t KeyCode;

/// The form in which a key is compared: its low byte when that is nonzero (1C0Dh becomes
/// 000Dh), else the whole code (4800h stays).
inline KeyCode KeyReduce(KeyCode key)
{
    return (key & 0x00FF) ? (KeyCode)(key & 0x00FF) : key;
}

/// The plain arrow of a Shift+arrow (KEY_SHIFT_UP becomes KEY_UP, ...); any other key as it
/// is. For a program or an item that gives Shift no meaning of its own with an arrow.
inline KeyCode KeyWithoutShift(KeyCode key)
{
    switch (key) {
    case KEY_SHIFT_UP:
        return KEY_UP;
    case KEY_SHIFT_DOWN:
        return KEY_DOWN;
    case KEY_SHIFT_LEFT:
        return KEY_LEFT;
    case KEY_SHIFT_RIGHT:
        return KEY_RIGHT;
    default:
        return key;
    }
}

/// @brief A key and the step it stands for (a cursor's move, a picture's shift): an entry of
/// a program's table of such keys, which KeyStepFor reads.
struct KeyStep {
    KeyCode key; ///< the key, in the form KeyReduce gives
    int16_t dx;  ///< the step across, positive to the right
    int16_t dy;  ///< the step down, positive downwards
};

/// The entry of steps (count entries) whose key is key; null when none is.
const KeyStep* KeyStepFor(const KeyStep* steps, int16_t count, KeyCode key);

/// KeyStepFor over a whole array of steps.
template <size_t N> const KeyStep* KeyStepFor(const KeyStep (&steps)[N], KeyCode key)
{
    return KeyStepFor(steps, (int16_t)N, key);
}

/// How many queued sequences the key stack holds at once.
enum { KEY_STACK_SIZE = 10 };

/// @brief The sequences the program queued, read newest first before the keyboard.
struct KeyStack {
    /// The next code of each queued sequence, oldest first; the sequences stay the
    /// program's and must live until their last key is read.
    const KeyCode* cursor[KEY_STACK_SIZE];
    /// The newest entry's index; -1 when empty. ReadKey drops an entry with the read of its
    /// last key; an empty sequence {0} stays until the next ReadKey.
    int16_t top;
};

/// The key stack; empty at load.
extern KeyStack keyStack;
/// Empties the key stack again (for tests).
void KeysReset();

/// Queues sequence, a 0-terminated array of KeyCodes, to be read before anything queued
/// earlier and before the keyboard. The array is not copied: make it static. A sequence
/// leaves the queue when its last key is read (an empty one at the next ReadKey), and
/// at most KEY_STACK_SIZE wait at once: an eleventh ends the program at once with exit
/// status 255 (the screen left as it is). So a program that queues one sequence of a
/// single key for each key it reads never fills the queue; longer sequences count while
/// any key of theirs is unread.
void QueueKeys(const KeyCode* sequence);
/// 1 when a queued sequence still has a code to deliver, without asking the keyboard; else 0.
int QueuedKeyWaiting();
/// 1 when a key can be read without waiting: a queued code, or one the keyboard service
/// has; else 0.
int KeyReady();
/// The next key: the newest queued sequence's next code, else the keyboard service's next
/// key, waiting for it (the identified models' extended read, which delivers application
/// keys). After a keyboard wait the whole gfxState is sent again.
KeyCode ReadKey();

} // namespace vor
