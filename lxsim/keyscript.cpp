// Key scripts for headless runs and tests: blank-separated tokens turned into BIOS key
// codes as a US PC keyboard gives them. A bad script is refused whole, naming the token.
#include "lxsim/keyscript.h"

#include "lxsim/ascii.h"
#include "seam/keycodes.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <optional>

namespace lxsim
{

namespace
{

struct NamedKey {
    const char* name;
    uint16_t code;
};

constexpr NamedKey kNamedKeys[] = {
    {"Enter", vor::KEY_ENTER_WHOLE},
    {"Esc", vor::KEY_ESC_WHOLE},
    {"Tab", vor::KEY_TAB_WHOLE},
    {"ShiftTab", vor::KEY_SHIFT_TAB},
    {"Space", vor::KEY_SPACE_WHOLE},
    {"Backspace", vor::KEY_BACKSPACE_WHOLE},
    {"Home", vor::KEY_HOME},
    {"End", vor::KEY_END},
    {"PgUp", vor::KEY_PGUP},
    {"PgDn", vor::KEY_PGDN},
    {"Up", vor::KEY_UP},
    {"Down", vor::KEY_DOWN},
    {"Left", vor::KEY_LEFT},
    {"Right", vor::KEY_RIGHT},
    {"Ins", vor::KEY_INS},
    {"Del", vor::KEY_DEL},
    {"F1", vor::KEY_F1},
    {"F2", vor::KEY_F2},
    {"F3", vor::KEY_F3},
    {"F4", vor::KEY_F4},
    {"F5", vor::KEY_F5},
    {"F6", vor::KEY_F6},
    {"F7", vor::KEY_F7},
    {"F8", vor::KEY_F8},
    {"F9", vor::KEY_F9},
    {"F10", vor::KEY_F10},
    {"Ctrl+Left", vor::KEY_CTRL_LEFT},
    {"Ctrl+Right", vor::KEY_CTRL_RIGHT},
    {"Ctrl+Up", vor::KEY_CTRL_UP},
    {"Ctrl+Down", vor::KEY_CTRL_DOWN},
    // Shift and an arrow, in the codes the emulated keyboard gives them.
    {"ShiftUp", vor::KEY_SHIFT_UP},
    {"ShiftDown", vor::KEY_SHIFT_DOWN},
    {"ShiftLeft", vor::KEY_SHIFT_LEFT},
    {"ShiftRight", vor::KEY_SHIFT_RIGHT},
};

// PC scan codes of the letter keys, A to Z.
constexpr std::array<uint8_t, 26> kLetterScan = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// The printable characters that are not letters, with the scan code of their key.
struct CharKey {
    char ch;
    uint8_t scan;
};
constexpr CharKey kCharKeys[] = {
    {'1', 0x02}, {'2', 0x03},  {'3', 0x04}, {'4', 0x05},  {'5', 0x06}, {'6', 0x07}, {'7', 0x08},
    {'8', 0x09}, {'9', 0x0A},  {'0', 0x0B}, {'-', 0x0C},  {'=', 0x0D}, {'[', 0x1A}, {']', 0x1B},
    {';', 0x27}, {'\'', 0x28}, {'`', 0x29}, {'\\', 0x2B}, {',', 0x33}, {'.', 0x34}, {'/', 0x35},
    {' ', 0x39}, {'!', 0x02},  {'@', 0x03}, {'#', 0x04},  {'$', 0x05}, {'%', 0x06}, {'^', 0x07},
    {'&', 0x08}, {'*', 0x09},  {'(', 0x0A}, {')', 0x0B},  {'_', 0x0C}, {'+', 0x0D}, {'{', 0x1A},
    {'}', 0x1B}, {':', 0x27},  {'"', 0x28}, {'~', 0x29},  {'|', 0x2B}, {'<', 0x33}, {'>', 0x34},
    {'?', 0x35},
};

bool StartsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

int HexDigit(char ch)
{
    if (ch >= '0' && ch <= '9')
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

// One unquoted token: a key name, a modifier combination, 0xHHHH, or a single character.
std::optional<uint16_t> KeyForToken(std::string_view token)
{
    for (const NamedKey& key : kNamedKeys)
        if (EqualNoCase(token, key.name))
            return key.code;
    if (token.size() == 5 && StartsWithNoCase(token, "Alt+")) {
        char ch = (char)std::toupper((unsigned char)token[4]);
        if (ch >= 'A' && ch <= 'Z')
            return (uint16_t)(kLetterScan[ch - 'A'] << 8);
        if (ch == '0')
            return vor::KEY_ALT_0;
        if (ch >= '1' && ch <= '9')
            return (uint16_t)(vor::KEY_ALT_1 + ((ch - '1') << 8));
    }
    if (token.size() == 6 && StartsWithNoCase(token, "Ctrl+")) {
        char ch = (char)std::toupper((unsigned char)token[5]);
        if (ch >= 'A' && ch <= 'Z')
            return (uint16_t)((kLetterScan[ch - 'A'] << 8) | (ch - 'A' + 1));
    }
    if (token.size() == 6 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
        uint16_t code = 0;
        for (size_t i = 2; i < 6; ++i) {
            int digit = HexDigit(token[i]);
            if (digit < 0)
                return std::nullopt;
            code = (uint16_t)((code << 4) | digit);
        }
        if (code == 0)
            return std::nullopt; // 0 is no key: it ends a queued sequence
        return code;
    }
    if (token.size() == 1 && KeyCodeForChar(token[0]) != 0)
        return KeyCodeForChar(token[0]);
    return std::nullopt;
}

bool IsBlank(char ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r';
}

KeyScriptResult Fail(std::string message, int tokenNumber)
{
    KeyScriptResult result;
    result.error = message + " (token " + std::to_string(tokenNumber) + ")";
    return result;
}

// Text as it can be shown on one line: bytes that are not printable ASCII as \xHH.
std::string Escaped(std::string_view text)
{
    std::string shown;
    for (char ch : text) {
        unsigned char byte = (unsigned char)ch;
        if (byte >= 0x20 && byte < 0x7F) {
            shown += ch;
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", byte);
            shown += hex;
        }
    }
    return shown;
}

// A control byte or a byte-order mark in the token that starts at script[start]: the
// refusal names it with its line and column, escaped, and the token it is in. Such bytes
// come from a file saved by an editor or from binary data, never from a key name.
std::optional<KeyScriptResult> RefuseStrayBytes(std::string_view script, size_t start,
                                                std::string_view token, int tokenNumber)
{
    for (size_t i = 0; i < token.size(); ++i) {
        unsigned char byte = (unsigned char)token[i];
        bool mark = token.substr(i, 3) == "\xEF\xBB\xBF";
        if (!mark && byte >= 0x20 && byte != 0x7F)
            continue;
        if (!mark && IsBlank(token[i]))
            continue; // inside quotes: typed, or refused as a character that cannot be
        size_t at = start + i;
        int line = 1;
        size_t lineStart = 0;
        for (size_t j = 0; j < at; ++j)
            if (script[j] == '\n') {
                ++line;
                lineStart = j + 1;
            }
        std::string what =
            mark ? "a byte-order mark" : "a control byte " + Escaped(token.substr(i, 1));
        return Fail(what + " at line " + std::to_string(line) + ", column " +
                        std::to_string(at - lineStart + 1) + " in \"" + Escaped(token) + "\"",
                    tokenNumber);
    }
    return std::nullopt;
}

struct PointerWord {
    const char* name;
    // What the word does, as up to four events at its place: a press, a release, a move.
    PointerEvent::Kind kinds[4];
    int count;
    PointerEvent::Button button;
};

constexpr PointerEvent::Kind kPress = PointerEvent::Kind::Press;
constexpr PointerEvent::Kind kRelease = PointerEvent::Kind::Release;
constexpr PointerWord kPointerWords[] = {
    {"Click", {kPress, kRelease}, 2, PointerEvent::Left},
    {"DoubleClick", {kPress, kRelease, kPress, kRelease}, 4, PointerEvent::Left},
    {"RightClick", {kPress, kRelease}, 2, PointerEvent::Right},
    {"Press", {kPress}, 1, PointerEvent::Left},
    {"Release", {kRelease}, 1, PointerEvent::Left},
    {"Move", {PointerEvent::Kind::Move}, 1, PointerEvent::Left},
    {"RightPress", {kPress}, 1, PointerEvent::Right},
    {"RightRelease", {kRelease}, 1, PointerEvent::Right},
};

constexpr int kLcdWidth = 640, kLcdHeight = 200;

// A decimal number of one to three digits below limit; nullopt otherwise.
std::optional<int> Coordinate(std::string_view text, int limit)
{
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    int value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9')
            return std::nullopt;
        value = value * 10 + (ch - '0');
    }
    return value < limit ? std::optional<int>(value) : std::nullopt;
}

// A token with an '@' is a pointer word: its events, or an error that says what is wrong.
std::optional<std::string> PointerEventsForToken(std::string_view token,
                                                 std::vector<ScriptEvent>& events)
{
    size_t at = token.find('@');
    std::string_view name = token.substr(0, at);
    const PointerWord* word = nullptr;
    for (const PointerWord& candidate : kPointerWords)
        if (EqualNoCase(name, candidate.name))
            word = &candidate;
    if (!word)
        return "unknown pointer word \"" + std::string(token) +
               "\" (Click, DoubleClick, RightClick, Press, Move, Release, RightPress, "
               "RightRelease, each @X,Y)";
    std::string_view place = token.substr(at + 1);
    size_t comma = place.find(',');
    std::optional<int> x, y;
    if (comma != std::string_view::npos) {
        x = Coordinate(place.substr(0, comma), kLcdWidth);
        y = Coordinate(place.substr(comma + 1), kLcdHeight);
    }
    if (!x || !y)
        return "pointer word \"" + std::string(token) +
               "\" needs a place X,Y on the screen, X 0 to 639 and Y 0 to 199";
    for (int i = 0; i < word->count; ++i) {
        ScriptEvent event;
        event.isPointer = true;
        event.pointer.kind = word->kinds[i];
        event.pointer.button = word->button;
        event.pointer.x = *x;
        event.pointer.y = *y;
        event.pointer.atOnce = i > 0; // the parts of one word come at once
        events.push_back(event);
    }
    return std::nullopt;
}

} // namespace

uint16_t KeyCodeForChar(char ch)
{
    if (ch >= 'a' && ch <= 'z')
        return (uint16_t)((kLetterScan[ch - 'a'] << 8) | (unsigned char)ch);
    if (ch >= 'A' && ch <= 'Z')
        return (uint16_t)((kLetterScan[ch - 'A'] << 8) | (unsigned char)ch);
    for (const CharKey& key : kCharKeys)
        if (key.ch == ch)
            return (uint16_t)((key.scan << 8) | (unsigned char)ch);
    return 0;
}

namespace
{

// Each step reads one token at script[pos], moves pos past it and adds what it types to
// result; a refusal comes back instead, naming the token.
using Refusal = std::optional<KeyScriptResult>;

// A quoted token types its characters one by one. Inside the quotes \" stands for a quote
// and \\ for a backslash; a backslash before any other character is typed as it is, so
// that DOS paths ("C:\_DAT") need no doubling.
Refusal ReadQuotedToken(std::string_view script, size_t& pos, int tokenNumber,
                        KeyScriptResult& result)
{
    size_t start = pos++;
    bool closed = false;
    std::string text;
    while (pos < script.size()) {
        char ch = script[pos++];
        if (ch == '"') {
            closed = true;
            break;
        }
        if (ch == '\\' && pos < script.size() && (script[pos] == '"' || script[pos] == '\\'))
            ch = script[pos++];
        text += ch;
    }
    std::string_view token = script.substr(start, pos - start);
    if (auto refused = RefuseStrayBytes(script, start, token, tokenNumber))
        return refused;
    if (!closed)
        return Fail("unterminated quoted string " + std::string(token), tokenNumber);
    if (pos < script.size() && !IsBlank(script[pos]))
        return Fail("a blank must follow the quoted string " + std::string(token), tokenNumber);
    for (char ch : text) {
        uint16_t code = KeyCodeForChar(ch);
        if (code == 0) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%02X", (unsigned char)ch);
            return Fail("cannot type character " + std::string(hex) + "h in " + std::string(token),
                        tokenNumber);
        }
        result.keys.push_back(code);
        result.events.push_back(ScriptEvent{false, code, {}});
    }
    return std::nullopt;
}

// An unquoted token: a pointer word (it has an '@') or one key.
Refusal ReadPlainToken(std::string_view script, size_t& pos, int tokenNumber,
                       KeyScriptResult& result)
{
    size_t start = pos;
    while (pos < script.size() && !IsBlank(script[pos]))
        ++pos;
    std::string_view token = script.substr(start, pos - start);
    if (auto refused = RefuseStrayBytes(script, start, token, tokenNumber))
        return refused;
    if (token.size() > 1 && token.find('@') != std::string_view::npos) {
        if (auto error = PointerEventsForToken(token, result.events))
            return Fail(*error, tokenNumber);
        result.hasPointer = true;
        return std::nullopt;
    }
    std::optional<uint16_t> code = KeyForToken(token);
    if (!code)
        return Fail("unknown key \"" + std::string(token) + "\"", tokenNumber);
    result.keys.push_back(*code);
    result.events.push_back(ScriptEvent{false, *code, {}});
    return std::nullopt;
}

} // namespace

KeyScriptResult ParseKeyScript(std::string_view script)
{
    KeyScriptResult result;
    size_t pos = 0;
    int tokenNumber = 0;
    for (;;) {
        while (pos < script.size() && IsBlank(script[pos]))
            ++pos;
        if (pos >= script.size())
            break;
        ++tokenNumber;
        Refusal refused = script[pos] == '"' ? ReadQuotedToken(script, pos, tokenNumber, result)
                                             : ReadPlainToken(script, pos, tokenNumber, result);
        if (refused)
            return *refused;
    }
    result.ok = true;
    return result;
}

} // namespace lxsim
