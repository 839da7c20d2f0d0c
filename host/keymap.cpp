// Physical keys to BIOS codes with a US layout. Alt wins over Ctrl, Ctrl over Shift, as on
// a PC BIOS; characters are taken from the key script's own table so the two agree.
#include "host/keymap.h"

#include "lxsim/keyscript.h"

namespace host
{

namespace
{

// The modifiers as plain flags, left and right keys not told apart. caps and num are the lock
// states, not keys held down.
struct Mods {
    bool shift, ctrl, alt, caps, num;
};

// Keys whose codes do not follow from a character: plain, Shift, Ctrl, Alt.
struct SpecialKey {
    // In each code the high byte is the scan code and the low byte the character: Enter's 0x1C0D
    // is scan code 0x1C with character 0x0D. A low byte of 0 means the key gives no character.
    SDL_Scancode scancode;
    uint16_t plain, shift, ctrl, alt;
};

constexpr SpecialKey kSpecialKeys[] = {
    {SDL_SCANCODE_RETURN, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {SDL_SCANCODE_KP_ENTER, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
    {SDL_SCANCODE_ESCAPE, 0x011B, 0x011B, 0x011B, 0x0100},
    {SDL_SCANCODE_TAB, 0x0F09, 0x0F00, 0x9400, 0xA500},
    {SDL_SCANCODE_BACKSPACE, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
    {SDL_SCANCODE_SPACE, 0x3920, 0x3920, 0x3920, 0x3920},
    {SDL_SCANCODE_HOME, 0x4700, 0x4700, 0x7700, 0x9700},
    {SDL_SCANCODE_END, 0x4F00, 0x4F00, 0x7500, 0x9F00},
    {SDL_SCANCODE_PAGEUP, 0x4900, 0x4900, 0x8400, 0x9900},
    {SDL_SCANCODE_PAGEDOWN, 0x5100, 0x5100, 0x7600, 0xA100},
    // Shift and an arrow: the emulated keyboard's own codes (platform/keys.h).
    {SDL_SCANCODE_UP, 0x4800, 0xE800, 0x8D00, 0x9800},
    {SDL_SCANCODE_DOWN, 0x5000, 0xE900, 0x9100, 0xA000},
    {SDL_SCANCODE_LEFT, 0x4B00, 0xEA00, 0x7300, 0x9B00},
    {SDL_SCANCODE_RIGHT, 0x4D00, 0xEB00, 0x7400, 0x9D00},
    {SDL_SCANCODE_INSERT, 0x5200, 0x5200, 0x9200, 0xA200},
    {SDL_SCANCODE_DELETE, 0x5300, 0x5300, 0x9300, 0xA300},
    {SDL_SCANCODE_F11, 0x8500, 0x8700, 0x8900, 0x8B00},
    {SDL_SCANCODE_F12, 0x8600, 0x8800, 0x8A00, 0x8C00},
};

// The keypad without Num Lock: the navigation keys it doubles as.
struct KeypadKey {
    // navigation must have a row in kSpecialKeys, because BiosKeyFor looks the code up there, even
    // for the digit.
    SDL_Scancode scancode;
    char digit;
    SDL_Scancode navigation;
};

constexpr KeypadKey kKeypad[] = {
    {SDL_SCANCODE_KP_7, '7', SDL_SCANCODE_HOME},
    {SDL_SCANCODE_KP_8, '8', SDL_SCANCODE_UP},
    {SDL_SCANCODE_KP_9, '9', SDL_SCANCODE_PAGEUP},
    {SDL_SCANCODE_KP_4, '4', SDL_SCANCODE_LEFT},
    {SDL_SCANCODE_KP_6, '6', SDL_SCANCODE_RIGHT},
    {SDL_SCANCODE_KP_1, '1', SDL_SCANCODE_END},
    {SDL_SCANCODE_KP_2, '2', SDL_SCANCODE_DOWN},
    {SDL_SCANCODE_KP_3, '3', SDL_SCANCODE_PAGEDOWN},
    {SDL_SCANCODE_KP_0, '0', SDL_SCANCODE_INSERT},
    {SDL_SCANCODE_KP_PERIOD, '.', SDL_SCANCODE_DELETE},
};

// The character keys of the US layout: unshifted and shifted character.
struct CharKey {
    // plain is also what CharacterKey tests to find a key's Alt or Ctrl code, so it names the key
    // as well as its character.
    SDL_Scancode scancode;
    char plain, shifted;
};

constexpr CharKey kCharKeys[] = {
    {SDL_SCANCODE_1, '1', '!'},           {SDL_SCANCODE_2, '2', '@'},
    {SDL_SCANCODE_3, '3', '#'},           {SDL_SCANCODE_4, '4', '$'},
    {SDL_SCANCODE_5, '5', '%'},           {SDL_SCANCODE_6, '6', '^'},
    {SDL_SCANCODE_7, '7', '&'},           {SDL_SCANCODE_8, '8', '*'},
    {SDL_SCANCODE_9, '9', '('},           {SDL_SCANCODE_0, '0', ')'},
    {SDL_SCANCODE_MINUS, '-', '_'},       {SDL_SCANCODE_EQUALS, '=', '+'},
    {SDL_SCANCODE_LEFTBRACKET, '[', '{'}, {SDL_SCANCODE_RIGHTBRACKET, ']', '}'},
    {SDL_SCANCODE_SEMICOLON, ';', ':'},   {SDL_SCANCODE_APOSTROPHE, '\'', '"'},
    {SDL_SCANCODE_GRAVE, '`', '~'},       {SDL_SCANCODE_BACKSLASH, '\\', '|'},
    {SDL_SCANCODE_COMMA, ',', '<'},       {SDL_SCANCODE_PERIOD, '.', '>'},
    {SDL_SCANCODE_SLASH, '/', '?'},
};

uint16_t Pick(const SpecialKey& key, const Mods& m)
{
    if (m.alt)
        return key.alt;
    if (m.ctrl)
        return key.ctrl;
    return m.shift ? key.shift : key.plain;
}

// Keeps the scan code and clears the character, which gives an Alt code as it is and lets a
// control character be put in with a plain OR.
uint16_t ScanOf(char ch)
{
    return (uint16_t)(lxsim::KeyCodeForChar(ch) & 0xFF00);
}

uint16_t LetterKey(char lower, const Mods& m)
{
    uint16_t scan = ScanOf(lower);
    if (m.alt)
        return scan;
    if (m.ctrl) {
        // The palmtop's own editing keys, which the edit field takes.
        if (lower == 'x')
            return 0xD400;
        if (lower == 'c')
            return 0xD500;
        if (lower == 'v')
            return 0xD600;
        // Ctrl and a letter give the control characters 1 to 26: for 's' the low byte is 19
        // (0x13).
        return (uint16_t)(scan | (lower - 'a' + 1));
    }
    // Shift and Caps Lock cancel each other, so both together give a lower-case letter. Caps Lock
    // counts for letters only; CharacterKey does not look at it.
    bool upper = m.shift != m.caps;
    return lxsim::KeyCodeForChar(upper ? (char)(lower - 'a' + 'A') : lower);
}

uint16_t CharacterKey(const CharKey& key, const Mods& m)
{
    if (m.alt) {
        // Alt and the top row have a run of codes of their own, not the keys' scan codes: '1'
        // gives 0x7800, '9' gives 0x8000, and '0', '-' and '=' go on with 0x81 to 0x83 in the
        // order of the keys.
        if (key.plain >= '1' && key.plain <= '9')
            return (uint16_t)((0x78 + key.plain - '1') << 8);
        if (key.plain == '0')
            return 0x8100;
        if (key.plain == '-')
            return 0x8200;
        if (key.plain == '=')
            return 0x8300;
        return ScanOf(key.plain);
    }
    if (m.ctrl) {
        // Only these six keys have a Ctrl code; for the others 0 says that there is no key to
        // deliver. Ctrl+2 stands for the NUL character, so only its scan code tells it from no
        // key.
        switch (key.plain) {
        case '[':
            return 0x1A1B;
        case ']':
            return 0x1B1D;
        case '\\':
            return 0x2B1C;
        case '-':
            return 0x0C1F;
        case '2':
            return 0x0300;
        case '6':
            return 0x071E;
        default:
            return 0;
        }
    }
    return lxsim::KeyCodeForChar(m.shift ? key.shifted : key.plain);
}

uint16_t FunctionKey(int n, const Mods& m) // n 0..9 for F1..F10
{
    // Each modifier has a block of ten scan codes in a row: F1 is 0x3B00, Shift+F3 is 0x5600 (0x54
    // + 2). The blocks for Shift, Ctrl and Alt adjoin, so n = 10 with Shift would come out as
    // Ctrl+F1; F11 and F12 are therefore in kSpecialKeys.
    int scan = m.alt ? 0x68 : m.ctrl ? 0x5E : m.shift ? 0x54 : 0x3B;
    return (uint16_t)((scan + n) << 8);
}

} // namespace

// Gives the BIOS code of one key press, or 0 when the key has none. Letters and F1 to F10 are
// worked out from their place in SDL's consecutive scancodes; the other keys are looked up in the
// tables.
uint16_t BiosKeyFor(SDL_Scancode scancode, uint16_t modifiers)
{
    Mods m{(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0, (modifiers & KMOD_ALT) != 0,
           (modifiers & KMOD_CAPS) != 0, (modifiers & KMOD_NUM) != 0};

    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return LetterKey((char)('a' + (scancode - SDL_SCANCODE_A)), m);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10)
        return FunctionKey(scancode - SDL_SCANCODE_F1, m);
    for (const CharKey& key : kCharKeys)
        if (key.scancode == scancode)
            return CharacterKey(key, m);
    for (const SpecialKey& key : kSpecialKeys)
        if (key.scancode == scancode)
            return Pick(key, m);
    for (const KeypadKey& key : kKeypad) {
        if (key.scancode != scancode)
            continue;
        // Num Lock and Shift cancel each other, as on a PC.
        if (m.num != m.shift && !m.ctrl && !m.alt) {
            // Looked up without modifiers, since a held Shift would give the arrows their own
            // Shift codes. Only the scan code is kept and the digit put in: keypad 7 becomes
            // 0x4700 and then 0x4737.
            uint16_t navigation = BiosKeyFor(key.navigation, 0);
            return (uint16_t)((navigation & 0xFF00) | (uint8_t)key.digit);
        }
        // Shift is taken out because it has already been used up against Num Lock: with both on,
        // keypad 8 is a plain Up (0x4800), not Shift+Up (0xE800). Ctrl and Alt are passed on, so
        // Ctrl and keypad 7 give 0x7700. The call goes one level deep, as no navigation key is
        // itself in kKeypad.
        return BiosKeyFor(key.navigation, (uint16_t)(modifiers & ~KMOD_SHIFT));
    }
    // The keypad's operators give the same code whatever modifiers are held; the low byte is the
    // character, such as 0x2B for '+'.
    switch (scancode) {
    case SDL_SCANCODE_KP_PLUS:
        return 0x4E2B;
    case SDL_SCANCODE_KP_MINUS:
        return 0x4A2D;
    case SDL_SCANCODE_KP_MULTIPLY:
        return 0x372A;
    case SDL_SCANCODE_KP_DIVIDE:
        return 0xE02F;
    default:
        return 0;
    }
}

} // namespace host
