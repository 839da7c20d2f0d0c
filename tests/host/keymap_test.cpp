// The window's key mapping: physical keys with modifiers to the BIOS codes the program
// reads, agreeing with the key script's names for the same keys.
#include <gtest/gtest.h>

#include "host/keymap.h"
#include "lxsim/keyscript.h"

namespace e2e
{
namespace
{

struct KeyCase {
    SDL_Scancode scancode;
    uint16_t mods;
    uint16_t code;
    const char* script; // the same key in a key script; null when scripts have no name
};

const KeyCase kKeys[] = {
    {SDL_SCANCODE_DOWN, 0, 0x5000, "Down"},
    {SDL_SCANCODE_RETURN, 0, 0x1C0D, "Enter"},
    {SDL_SCANCODE_KP_ENTER, 0, 0x1C0D, "Enter"},
    {SDL_SCANCODE_ESCAPE, 0, 0x011B, "Esc"},
    {SDL_SCANCODE_TAB, 0, 0x0F09, "Tab"},
    {SDL_SCANCODE_TAB, KMOD_LSHIFT, 0x0F00, "ShiftTab"},
    {SDL_SCANCODE_SPACE, 0, 0x3920, "Space"},
    {SDL_SCANCODE_F9, 0, 0x4300, "F9"},
    {SDL_SCANCODE_F10, 0, 0x4400, "F10"},
    {SDL_SCANCODE_F1, KMOD_RSHIFT, 0x5400, nullptr},
    {SDL_SCANCODE_O, KMOD_LALT, 0x1800, "Alt+O"},
    {SDL_SCANCODE_C, KMOD_RALT, 0x2E00, "Alt+C"},
    {SDL_SCANCODE_A, 0, 0x1E61, "a"},
    {SDL_SCANCODE_A, KMOD_LSHIFT, 0x1E41, "A"},
    {SDL_SCANCODE_A, KMOD_CAPS, 0x1E41, "A"},
    {SDL_SCANCODE_A, KMOD_CAPS | KMOD_LSHIFT, 0x1E61, "a"},
    {SDL_SCANCODE_A, KMOD_LCTRL, 0x1E01, "Ctrl+A"},
    {SDL_SCANCODE_1, KMOD_LSHIFT, 0x0221, "!"},
    {SDL_SCANCODE_BACKSLASH, 0, 0x2B5C, "\\"},
    // The palmtop's cut, copy and paste.
    {SDL_SCANCODE_X, KMOD_LCTRL, 0xD400, "0xD400"},
    {SDL_SCANCODE_C, KMOD_RCTRL, 0xD500, "0xD500"},
    {SDL_SCANCODE_V, KMOD_LCTRL, 0xD600, "0xD600"},
    // Shift and an arrow, the editor's faster moves.
    {SDL_SCANCODE_UP, KMOD_LSHIFT, 0xE800, "ShiftUp"},
    {SDL_SCANCODE_DOWN, KMOD_RSHIFT, 0xE900, "ShiftDown"},
    {SDL_SCANCODE_LEFT, KMOD_LSHIFT, 0xEA00, "ShiftLeft"},
    {SDL_SCANCODE_RIGHT, KMOD_LSHIFT, 0xEB00, "ShiftRight"},
    {SDL_SCANCODE_U, KMOD_LSHIFT, 0x1655, "U"},
    // The keypad: navigation without Num Lock, digits with it.
    {SDL_SCANCODE_KP_2, 0, 0x5000, "Down"},
    {SDL_SCANCODE_KP_2, KMOD_NUM, 0x5032, nullptr},
    {SDL_SCANCODE_KP_7, 0, 0x4700, "Home"},
    // Keys that type nothing.
    {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 0, nullptr},
    {SDL_SCANCODE_LCTRL, 0, 0, nullptr},
};

TEST(WindowKeys, PhysicalKeysGiveBiosCodes)
{
    for (const KeyCase& k : kKeys) {
        SCOPED_TRACE("scancode " + std::to_string(k.scancode) + " mods " + std::to_string(k.mods));
        EXPECT_EQ(host::BiosKeyFor(k.scancode, k.mods), k.code);
        if (k.script) {
            lxsim::KeyScriptResult parsed = lxsim::ParseKeyScript(k.script);
            ASSERT_TRUE(parsed.ok) << parsed.error;
            EXPECT_EQ(parsed.keys, std::vector<uint16_t>{k.code});
        }
    }
}

} // namespace
} // namespace e2e
