// Keyboard with queued key sequences: ReadKey and KeyReady serve the sequences that the
// program queued itself, newest first, before they go to the keyboard service.
#pragma once
#include <stdint.h>

namespace vor
{

typedef uint16_t KeyCode; // scan code high, character low; 0 ends a sequence

enum : KeyCode {
    KEY_ENTER = 0x000D,
    KEY_ESC = 0x001B,
    KEY_TAB = 0x0009,
    KEY_SPACE = 0x0020,
    KEY_BACKSPACE = 0x0008,
    KEY_HOME = 0x4700,
    KEY_UP = 0x4800,
    KEY_PGUP = 0x4900,
    KEY_LEFT = 0x4B00,
    KEY_RIGHT = 0x4D00,
    KEY_END = 0x4F00,
    KEY_DOWN = 0x5000,
    KEY_PGDN = 0x5100,
    KEY_INS = 0x5200,
    KEY_DEL = 0x5300,
    KEY_SHIFT_TAB = 0x0F00,
    KEY_F1 = 0x3B00,
    KEY_F9 = 0x4300,
    KEY_F10 = 0x4400,
    KEY_CUT = 0xD400,
    KEY_COPY = 0xD500,
    KEY_PASTE = 0xD600,
};

// The consumers' rule: a nonzero low byte alone counts, else the whole code.
inline KeyCode KeyReduce(KeyCode key)
{
    return (key & 0x00FF) ? (KeyCode)(key & 0x00FF) : key;
}

enum { KEY_STACK_SIZE = 10 };

struct KeyStack {
    const KeyCode* cursor[KEY_STACK_SIZE]; // next code of each queued sequence
    int16_t top;                           // newest entry; -1 when empty
};

extern KeyStack keyStack; // empty at load
void KeysReset();         // empties it again (for tests)

void QueueKeys(const KeyCode* sequence); // an eleventh sequence ends the program with status 255
int KeyReady();
KeyCode ReadKey();

} // namespace vor
