// Keyboard with queued key sequences: ReadKey and KeyReady serve the sequences that the
// program queued itself, newest first, before they go to the keyboard service.
#pragma once
#include <stdint.h>

namespace vor
{

/// A key as the keyboard service delivers it: scan code in the high byte, character in
/// the low byte (Enter 1C0Dh, Alt+O 1800h). 0 is no key, and ends a queued sequence.
typedef uint16_t KeyCode;

/// Keys the toolkit's items and dialogs act on, in the form KeyReduce gives: the character
/// alone when the key has one, else the whole code.
enum : KeyCode {
    KEY_ENTER = 0x000D,     ///< Enter
    KEY_ESC = 0x001B,       ///< Esc
    KEY_TAB = 0x0009,       ///< Tab
    KEY_SPACE = 0x0020,     ///< the space bar
    KEY_BACKSPACE = 0x0008, ///< Backspace
    KEY_HOME = 0x4700,      ///< Home
    KEY_UP = 0x4800,        ///< Up
    KEY_PGUP = 0x4900,      ///< PgUp
    KEY_LEFT = 0x4B00,      ///< Left
    KEY_RIGHT = 0x4D00,     ///< Right
    KEY_END = 0x4F00,       ///< End
    KEY_DOWN = 0x5000,      ///< Down
    KEY_PGDN = 0x5100,      ///< PgDn
    KEY_INS = 0x5200,       ///< Ins
    KEY_DEL = 0x5300,       ///< Del
    KEY_SHIFT_TAB = 0x0F00, ///< Shift+Tab
    KEY_F1 = 0x3B00,        ///< F1
    KEY_F9 = 0x4300,        ///< F9
    KEY_F10 = 0x4400,       ///< F10
    KEY_CUT = 0xD400,       ///< the palmtop's Cut key
    KEY_COPY = 0xD500,      ///< the palmtop's Copy key
    KEY_PASTE = 0xD600,     ///< the palmtop's Paste key
    /// Shift and an arrow. A PC BIOS gives these the plain arrows' codes and tells Shift
    /// only in its flags; the emulated palmtop's keyboard gives them codes of their own,
    /// which no application key of the palmtop uses, so that a program reads them as keys.
    KEY_SHIFT_UP = 0xE800,    ///< Shift+Up
    KEY_SHIFT_DOWN = 0xE900,  ///< Shift+Down
    KEY_SHIFT_LEFT = 0xEA00,  ///< Shift+Left
    KEY_SHIFT_RIGHT = 0xEB00, ///< Shift+Right
};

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
/// 1 when a key can be read without waiting: a queued code, or one the keyboard service
/// has; else 0.
int KeyReady();
/// The next key: the newest queued sequence's next code, else the keyboard service's next
/// key, waiting for it (the identified models' extended read, which delivers application
/// keys). After a keyboard wait the whole gfxState is sent again.
KeyCode ReadKey();

} // namespace vor
