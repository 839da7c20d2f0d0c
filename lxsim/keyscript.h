// Key scripts: blank-separated tokens, each a key name (Enter, Down, F10, Alt+O, Ctrl+X,
// ...), a single printable character, a quoted string, a code written 0xHHHH, or a
// pointer word (Click@X,Y and the like) in the LCD's pixels.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "lxsim/pointer_event.h"

namespace lxsim
{

// One step of a script: a key, or something the pointer does.
struct ScriptEvent {
    bool isPointer = false;
    uint16_t key = 0;     // when not isPointer
    PointerEvent pointer; // when isPointer
};

struct KeyScriptResult {
    bool ok = false;
    std::vector<uint16_t> keys;      // the keys alone, in order
    std::vector<ScriptEvent> events; // keys and pointer events, in order
    bool hasPointer = false;         // a pointer word is among the tokens
    std::string error;               // names the token and its position when ok is false
};

// Names are case-insensitive: Enter Esc Tab ShiftTab Space Backspace Home End PgUp PgDn
// Up Down Left Right ShiftUp ShiftDown ShiftLeft ShiftRight Ins Del F1..F10, Alt+A..Alt+Z,
// Alt+0..Alt+9, Ctrl+A..Ctrl+Z, Ctrl+Left Ctrl+Right Ctrl+Up Ctrl+Down. A single character
// is typed as itself (l, U, ...), its ASCII code in the low byte. A quoted
// string is typed character by character; inside it \" is a quote and \\ a backslash (any
// other backslash is typed as it is). 0xHHHH is exactly four hex digits, not 0000. An
// unknown token or an unterminated string fails the whole script (ok false, no keys).
// Pointer words, case-insensitive, X 0..639 and Y 0..199 in decimal: Press@X,Y,
// Release@X,Y and Move@X,Y (the left button), RightPress@X,Y and RightRelease@X,Y,
// Click@X,Y (a press and a release there), RightClick@X,Y, DoubleClick@X,Y (two clicks at
// once). A word with a place off the screen, or not of this form, fails the script.
KeyScriptResult ParseKeyScript(std::string_view script);

// BIOS code of a printable character as a US PC keyboard gives it (scan code high).
uint16_t KeyCodeForChar(char ch);

} // namespace lxsim
