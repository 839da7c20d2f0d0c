// Key scripts: scripts to BIOS codes, and the refusals that name the bad token.
#include <gtest/gtest.h>

#include "lxsim/keyscript.h"

namespace
{

// Feeds whole key scripts to ParseKeyScript and compares the 16-bit key codes, or the exact error
// text, with tables of expected results. The accepted and the refused scripts have one table and
// one loop apiece, so a new case is one more row. The last test goes past the parser and asks
// KeyCodeForChar directly, checking the character in the low byte and the scan code in the high
// byte.
struct ScriptCase {
    const char* script;
    std::vector<uint16_t> keys;
};

TEST(KeyScript, ScriptsBecomeBiosCodes)
{
    // Quotes turn a run of characters into one key apiece: "Hi 2" gives 2348h, 1769h, 3920h,
    // 0332h, while the bare token ab is refused in the next test. A hexadecimal token passes
    // through unchanged, so 0x001B stays 001Bh although Esc gives 011Bh. Empty and blank scripts
    // succeed with no keys.
    const ScriptCase cases[] = {
        {"", {}},
        {"  \t\n ", {}},
        {"Enter Esc Tab ShiftTab Space Backspace",
         {0x1C0D, 0x011B, 0x0F09, 0x0F00, 0x3920, 0x0E08}},
        {"home END pgup PgDn up DOWN Left right ins Del",
         {0x4700, 0x4F00, 0x4900, 0x5100, 0x4800, 0x5000, 0x4B00, 0x4D00, 0x5200, 0x5300}},
        {"F1 F9 f10", {0x3B00, 0x4300, 0x4400}},
        {"Alt+O alt+a Alt+Z Alt+m", {0x1800, 0x1E00, 0x2C00, 0x3200}},
        {"Alt+1 Alt+9 Alt+0", {0x7800, 0x8000, 0x8100}},
        {"Ctrl+A ctrl+x Ctrl+Z", {0x1E01, 0x2D18, 0x2C1A}},
        {"Ctrl+Left Ctrl+Right ctrl+up Ctrl+Down", {0x7300, 0x7400, 0x8D00, 0x9100}},
        {"ShiftUp shiftdown ShiftLeft ShiftRight", {0xE800, 0xE900, 0xEA00, 0xEB00}},
        // The editor's tools: each letter as typed, its character in the low byte.
        {"l u U o g m b", {0x266C, 0x1675, 0x1655, 0x186F, 0x2267, 0x326D, 0x3062}},
        {"a A 1 ! - _ / ? \\",
         {0x1E61, 0x1E41, 0x0231, 0x0221, 0x0C2D, 0x0C5F, 0x352F, 0x353F, 0x2B5C}},
        {"0xA400 0xd600 0x001B", {0xA400, 0xD600, 0x001B}},
        {"\"Hi 2\"", {0x2348, 0x1769, 0x3920, 0x0332}},
        {"\"\"", {}},
        {"\"a\\\"b\" \"c\\\\d\"", {0x1E61, 0x2822, 0x3062, 0x2E63, 0x2B5C, 0x2064}},
        {"\"C:\\_DAT\"", {0x2E43, 0x273A, 0x2B5C, 0x0C5F, 0x2044, 0x1E41, 0x1454}},
        {"Down \"x\" Enter", {0x5000, 0x2D78, 0x1C0D}},
    };
    for (const ScriptCase& c : cases) {
        lxsim::KeyScriptResult result = lxsim::ParseKeyScript(c.script);
        EXPECT_TRUE(result.ok) << c.script << ": " << result.error;
        EXPECT_EQ(result.keys, c.keys) << c.script;
    }
}

TEST(KeyScript, BadScriptsNameTheToken)
{
    // The script is a string_view because one row holds a zero byte, which would end a C string
    // early; its length of 15 is 4 + 1 + 5 + 1 + 4. Columns count from 1, so that byte, at offset
    // 10, is reported at column 11. The byte-order mark's literal is split because the D of Down
    // would otherwise be read as another hex digit of \xBF.
    const struct {
        std::string_view script;
        const char* error;
    } cases[] = {
        {"Enter Down Foo", "unknown key \"Foo\" (token 3)"},
        {"F11", "unknown key \"F11\" (token 1)"},
        {"Alt+", "unknown key \"Alt+\" (token 1)"},
        {"Alt+AB", "unknown key \"Alt+AB\" (token 1)"},
        {"Ctrl+1", "unknown key \"Ctrl+1\" (token 1)"},
        {"0xA40", "unknown key \"0xA40\" (token 1)"},
        {"0xA4000", "unknown key \"0xA4000\" (token 1)"},
        {"0xG400", "unknown key \"0xG400\" (token 1)"},
        {"0x0000", "unknown key \"0x0000\" (token 1)"},
        {"Enter ab", "unknown key \"ab\" (token 2)"},
        {"Enter \"abc", "unterminated quoted string \"abc (token 2)"},
        {"\"ab\\\"", "unterminated quoted string \"ab\\\" (token 1)"},
        {"\"ab\"c", "a blank must follow the quoted string \"ab\" (token 1)"},
        {"\"tab\there\"", "cannot type character 09h in \"tab\there\" (token 1)"},
        // Bytes from a binary file or an editor: named escaped, where they are.
        {std::string_view("Down Enter\0Down", 15),
         "a control byte \\x00 at line 1, column 11 in \"Enter\\x00Down\" (token 2)"},
        {"\xEF\xBB\xBF"
         "Down Enter",
         "a byte-order mark at line 1, column 1 in \"\\xEF\\xBB\\xBFDown\" (token 1)"},
        {"Down\nUp\nEnd\x1B", "a control byte \\x1B at line 3, column 4 in \"End\\x1B\" (token 3)"},
        {"Up \"a\x7F\"", "a control byte \\x7F at line 1, column 6 in \"\"a\\x7F\"\" (token 2)"},
    };
    for (const auto& c : cases) {
        lxsim::KeyScriptResult result = lxsim::ParseKeyScript(c.script);
        EXPECT_FALSE(result.ok) << c.script;
        // A refusal hands back no partial result: "Enter Down Foo" fails at token 3 and the two
        // good keys before it are dropped.
        EXPECT_TRUE(result.keys.empty()) << c.script;
        EXPECT_EQ(result.error, c.error) << c.script;
    }
}

TEST(KeyScript, EveryPrintableCharacterHasAKeyAndOthersNone)
{
    // The character travels in the low byte and the key's scan code is one of the main
    // block's (02h..39h), for each of the 95 printable characters.
    for (int ch = 0x20; ch <= 0x7E; ++ch) {
        uint16_t code = lxsim::KeyCodeForChar((char)ch);
        // Both bounds below are reached: '1' is 0231h, at the lowest scan code, and the space is
        // 3920h, at the highest.
        EXPECT_EQ(code & 0xFF, ch) << ch;
        EXPECT_GE(code >> 8, 0x02) << ch;
        EXPECT_LE(code >> 8, 0x39) << ch;
    }
    // Zero means that no key types the character. A newline gets none, although the Enter token
    // has a code. Where char is signed, '\xE9' is a negative value, so the lookup must cope with
    // that too.
    EXPECT_EQ(lxsim::KeyCodeForChar('\n'), 0);
    EXPECT_EQ(lxsim::KeyCodeForChar('\x7F'), 0);
    EXPECT_EQ(lxsim::KeyCodeForChar('\xE9'), 0);
    // Shifted characters share their key's scan code.
    const std::pair<char, char> pairs[] = {{'1', '!'}, {'=', '+'}, {';', ':'}, {'\'', '"'},
                                           {'`', '~'}, {'[', '{'}, {',', '<'}, {'.', '>'}};
    // For example '1' is 0231h and '!' is 0221h: the low bytes differ and both shift down to 02h.
    for (auto [plain, shifted] : pairs)
        EXPECT_EQ(lxsim::KeyCodeForChar(plain) >> 8, lxsim::KeyCodeForChar(shifted) >> 8)
            << shifted;
}

} // namespace
