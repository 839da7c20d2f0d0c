// Seam: the key codes the keyboard service (seam/int16.h) delivers, named once for the
// toolkit, the programs on it and the emulated keyboard's key scripts alike.
// A code holds the scan code in its high byte and the character in its low byte. Keys
// without a character (the arrows, the function keys) have 0 there; a key with one is
// named twice: as a program compares it (the character alone, KeyReduce of platform/keys.h)
// and whole, as the keyboard delivers it (..._WHOLE).
#pragma once
#include <stdint.h>

namespace vor
{

/// Keys as a program compares them: the character alone when the key has one, else the
/// whole code.
enum : uint16_t {
    KEY_ENTER = 0x000D,      ///< Enter
    KEY_ESC = 0x001B,        ///< Esc
    KEY_TAB = 0x0009,        ///< Tab
    KEY_SPACE = 0x0020,      ///< the space bar
    KEY_BACKSPACE = 0x0008,  ///< Backspace
    KEY_CTRL_C = 0x0003,     ///< Ctrl+C
    KEY_CTRL_O = 0x000F,     ///< Ctrl+O
    KEY_CTRL_S = 0x0013,     ///< Ctrl+S
    KEY_CTRL_V = 0x0016,     ///< Ctrl+V
    KEY_CTRL_X = 0x0018,     ///< Ctrl+X
    KEY_HOME = 0x4700,       ///< Home
    KEY_UP = 0x4800,         ///< Up
    KEY_PGUP = 0x4900,       ///< PgUp
    KEY_LEFT = 0x4B00,       ///< Left
    KEY_RIGHT = 0x4D00,      ///< Right
    KEY_END = 0x4F00,        ///< End
    KEY_DOWN = 0x5000,       ///< Down
    KEY_PGDN = 0x5100,       ///< PgDn
    KEY_INS = 0x5200,        ///< Ins
    KEY_DEL = 0x5300,        ///< Del
    KEY_SHIFT_TAB = 0x0F00,  ///< Shift+Tab
    KEY_F1 = 0x3B00,         ///< F1
    KEY_F2 = 0x3C00,         ///< F2
    KEY_F3 = 0x3D00,         ///< F3
    KEY_F4 = 0x3E00,         ///< F4
    KEY_F5 = 0x3F00,         ///< F5
    KEY_F6 = 0x4000,         ///< F6
    KEY_F7 = 0x4100,         ///< F7
    KEY_F8 = 0x4200,         ///< F8
    KEY_F9 = 0x4300,         ///< F9
    KEY_F10 = 0x4400,        ///< F10
    KEY_CTRL_LEFT = 0x7300,  ///< Ctrl+Left
    KEY_CTRL_RIGHT = 0x7400, ///< Ctrl+Right
    KEY_CTRL_UP = 0x8D00,    ///< Ctrl+Up
    KEY_CTRL_DOWN = 0x9100,  ///< Ctrl+Down
    KEY_ALT_1 = 0x7800,      ///< Alt+1; Alt+2 to Alt+9 follow it, a scan code each
    KEY_ALT_0 = 0x8100,      ///< Alt+0
    KEY_CUT = 0xD400,        ///< the palmtop's Cut key
    KEY_COPY = 0xD500,       ///< the palmtop's Copy key
    KEY_PASTE = 0xD600,      ///< the palmtop's Paste key
    /// The task manager's hot key, an application key of the palmtop that only the
    /// extended read delivers.
    KEY_TASK_MANAGER = 0xA400,
    /// Shift and an arrow. A PC BIOS gives these the plain arrows' codes and tells Shift
    /// only in its flags; the emulated palmtop's keyboard gives them codes of their own,
    /// which no application key of the palmtop uses, so that a program reads them as keys.
    KEY_SHIFT_UP = 0xE800,    ///< Shift+Up
    KEY_SHIFT_DOWN = 0xE900,  ///< Shift+Down
    KEY_SHIFT_LEFT = 0xEA00,  ///< Shift+Left
    KEY_SHIFT_RIGHT = 0xEB00, ///< Shift+Right
};

/// The keys with a character as the keyboard delivers them, scan code and character: what a
/// program queues to stand for the key, and what a key script types.
enum : uint16_t {
    KEY_ENTER_WHOLE = 0x1C0D,     ///< Enter
    KEY_ESC_WHOLE = 0x011B,       ///< Esc
    KEY_TAB_WHOLE = 0x0F09,       ///< Tab
    KEY_SPACE_WHOLE = 0x3920,     ///< the space bar
    KEY_BACKSPACE_WHOLE = 0x0E08, ///< Backspace
};

} // namespace vor
