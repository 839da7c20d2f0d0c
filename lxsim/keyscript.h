// Key scripts: blank-separated tokens, each a key name (Enter, Down, F10, Alt+O, Ctrl+X,
// ...), a single printable character, a quoted string, or a code written 0xHHHH.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lxsim
{

struct KeyScriptResult {
    bool ok = false;
    std::vector<uint16_t> keys;
    std::string error; // names the token and its position when ok is false
};

// Names are case-insensitive: Enter Esc Tab ShiftTab Space Backspace Home End PgUp PgDn
// Up Down Left Right ShiftUp ShiftDown ShiftLeft ShiftRight Ins Del F1..F10, Alt+A..Alt+Z,
// Alt+0..Alt+9, Ctrl+A..Ctrl+Z, Ctrl+Left Ctrl+Right Ctrl+Up Ctrl+Down. A single character
// is typed as itself (l, U, ...), its ASCII code in the low byte. A quoted
// string is typed character by character; inside it \" is a quote and \\ a backslash (any
// other backslash is typed as it is). 0xHHHH is exactly four hex digits, not 0000. An
// unknown token or an unterminated string fails the whole script (ok false, no keys).
KeyScriptResult ParseKeyScript(std::string_view script);

// BIOS code of a printable character as a US PC keyboard gives it (scan code high).
uint16_t KeyCodeForChar(char ch);

} // namespace lxsim
