// Key scripts: blank-separated tokens, each a key name (Enter, Down, F10, Alt+O, Ctrl+X,
// ...), a single printable character, a quoted string, or a code written 0xHHHH.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lxsim {

struct KeyScriptResult {
    bool ok = false;
    std::vector<uint16_t> keys;
    std::string error; // names the token and its position when ok is false
};

KeyScriptResult ParseKeyScript(std::string_view script);

// BIOS code of a printable character as a US PC keyboard gives it (scan code high).
uint16_t KeyCodeForChar(char ch);

} // namespace lxsim
