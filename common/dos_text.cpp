// Code page 437 to and from UTF-8, and the escapes of terminal lines and JSON strings.
#include "common/dos_text.h"

#include <cstdint>
#include <cstdio>

namespace common
{

namespace
{

// The characters of bytes 80h-FFh.
constexpr char16_t kUpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// The pictures the code page shows for the control bytes 01h-1Fh (index 0 unused).
constexpr char16_t kControlPictures[32] = {
    0,      0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
    0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
    0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};
// The picture for byte 7Fh, which neither table covers: one ends at 1Fh, the other begins at 80h.
constexpr char16_t kDeletePicture = 0x2302;

// Takes a Unicode value, not a code page byte: 80h-9Fh are C1 controls here but letters and signs
// in code page 437.
bool IsControl(uint32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Expects c to be at most U+10FFFF. U+2302 takes the three-byte branch and becomes E2 8C 82.
void AppendUtf8(std::string& out, uint32_t c)
{
    if (c < 0x80) {
        out += (char)c;
    } else if (c < 0x800) {
        out += (char)(0xC0 | c >> 6);
        out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += (char)(0xE0 | c >> 12);
        out += (char)(0x80 | (c >> 6 & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    } else {
        out += (char)(0xF0 | c >> 18);
        out += (char)(0x80 | (c >> 12 & 0x3F));
        out += (char)(0x80 | (c >> 6 & 0x3F));
        out += (char)(0x80 | (c & 0x3F));
    }
}

void AppendEscape(std::string& out, const char* format, unsigned value)
{
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, format, value);
    out += escaped;
}

// The character of a code page 437 byte; bytes below 80h are ASCII, controls included.
uint32_t DosCharacter(unsigned char byte)
{
    return byte < 0x80 ? byte : kUpperHalf[byte - 0x80];
}

// The next UTF-8 character of text at at, or null for a byte that does not begin one (an
// overlong form, a surrogate or a value past U+10FFFF included); length is set either way.
std::optional<uint32_t> NextUtf8(std::string_view text, size_t at, size_t& length)
{
    unsigned char lead = (unsigned char)text[at];
    // Stays 1 on every failure, so a caller's loop steps over just the bad byte and tries again at
    // the next one.
    length = 1;
    if (lead < 0x80)
        return lead;
    // The number of bytes that must follow. Continuation bytes (80h-BFh), C0h and C1h (overlong
    // forms only) and F5h upwards (past U+10FFFF) cannot lead, so they get 0.
    size_t more = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (more == 0 || at + more >= text.size())
        return std::nullopt;
    // The mask keeps the lead's payload bits: 1Fh, 0Fh or 07h for 1, 2 or 3 further bytes. E2 8C
    // 82 gives 2, then 8Ch, then 2302h.
    uint32_t c = lead & (0x3F >> more);
    for (size_t i = 1; i <= more; ++i) {
        unsigned char next = (unsigned char)text[at + i];
        if ((next & 0xC0) != 0x80)
            return std::nullopt;
        c = c << 6 | (next & 0x3F);
    }
    // The least value that needs each length, indexed by more: E0 80 80 decodes to 0, below 800h,
    // and is refused as overlong.
    static constexpr uint32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[more] || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        return std::nullopt;
    length = more + 1;
    return c;
}

// Accepts a control character and its picture alike: U+000A and U+25D9 both give byte 0Ah. U+0000
// has no byte.
std::optional<unsigned char> DosByteOf(uint32_t c)
{
    if (c > 0 && c < 0x80)
        return (unsigned char)c;
    // Starts at 1 so that U+0000 does not match the unused entry 0.
    for (int i = 1; i < 32; ++i)
        if (kControlPictures[i] == c)
            return (unsigned char)i;
    if (c == kDeletePicture)
        return (unsigned char)0x7F;
    for (int i = 0; i < 128; ++i)
        if (kUpperHalf[i] == c)
            return (unsigned char)(0x80 + i);
    return std::nullopt;
}

// Writes one character of a string's inside; the callers add the surrounding quotes.
void AppendJson(std::string& out, uint32_t c)
{
    if (c == '"' || c == '\\') {
        out += '\\';
        out += (char)c;
    } else if (c < 0x20 || c == 0x7F) {
        AppendEscape(out, "\\u%04X", c);
    } else {
        AppendUtf8(out, c);
    }
}

} // namespace

std::string ShownName(std::string_view raw)
{
    std::string shown;
    // Drops each & that is not followed by another: "App &3" becomes "App 3", "A&&B" becomes
    // "A&B", and a & at the end disappears.
    for (size_t i = 0; i < raw.size(); ++i)
        if (raw[i] != '&' || (i + 1 < raw.size() && raw[i + 1] == '&'))
            shown += raw[i];
    return shown;
}

std::string TerminalText(std::string_view dos)
{
    std::string out;
    for (unsigned char byte : dos)
        if (byte < 0x20 || byte == 0x7F) // 80h-9Fh are letters here, not C1 controls
            AppendEscape(out, "\\x%02X", byte);
        else
            AppendUtf8(out, DosCharacter(byte));
    return out;
}

// The & marks go before the test for empty, so a name of a single & also prints as "(no name)".
std::string PrintedName(std::string_view raw)
{
    std::string shown = TerminalText(ShownName(raw));
    return shown.empty() ? "(no name)" : shown;
}

std::string TerminalUtf8(std::string_view utf8)
{
    std::string out;
    for (size_t at = 0, length = 1; at < utf8.size(); at += length) {
        std::optional<uint32_t> c = NextUtf8(utf8, at, length);
        // Escapes every byte of a control character, so U+0085 appears as \xC2\x85; an undecodable
        // byte has length 1 and gives one escape.
        if (!c || IsControl(*c))
            for (size_t i = 0; i < length; ++i)
                AppendEscape(out, "\\x%02X", (unsigned char)utf8[at + i]);
        else
            out.append(utf8.substr(at, length));
    }
    return out;
}

std::string JsonDosText(std::string_view dos)
{
    std::string out = "\"";
    for (unsigned char byte : dos)
        AppendJson(out, DosCharacter(byte));
    return out + "\"";
}

std::string JsonUtf8(std::string_view utf8)
{
    std::string out = "\"";
    // Each undecodable byte becomes its own U+FFFD: a text ending in the cut-off sequence E2 8C
    // gets two.
    for (size_t at = 0, length = 1; at < utf8.size(); at += length)
        AppendJson(out, NextUtf8(utf8, at, length).value_or(0xFFFD));
    return out + "\"";
}

// Two capital digits a byte with no separator: bytes 41h 0Ah give "410A".
std::string HexBytes(std::string_view bytes)
{
    std::string out;
    for (unsigned char byte : bytes)
        AppendEscape(out, "%02X", byte);
    return out;
}

// Control bytes become their pictures, except NUL, which stays U+0000. DosFromUtf8 turns the
// result back into the same bytes unless it holds a NUL, which it refuses.
std::string Utf8FromDos(std::string_view dos)
{
    std::string out;
    for (unsigned char byte : dos)
        AppendUtf8(out, byte > 0 && byte < 0x20 ? kControlPictures[byte]
                        : byte == 0x7F          ? kDeletePicture
                                                : DosCharacter(byte));
    return out;
}

std::optional<std::string> DosFromUtf8(std::string_view utf8, size_t& badCharacter,
                                       std::string& why)
{
    std::string out;
    badCharacter = 0;
    // badCharacter counts characters from 0, not bytes: in "aé€" the euro sign fails with
    // badCharacter 2, though it begins at byte 3. After a success it holds the number of
    // characters, and why is left untouched.
    for (size_t at = 0, length = 1; at < utf8.size(); at += length, ++badCharacter) {
        std::optional<uint32_t> c = NextUtf8(utf8, at, length);
        if (!c) {
            why = "a byte that is not UTF-8 (" + HexBytes(utf8.substr(at, 1)) + "h)";
            return std::nullopt;
        }
        std::optional<unsigned char> byte = DosByteOf(*c);
        if (!byte) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", (unsigned)*c);
            // NUL gets its own wording because quoting the character would put a null byte into
            // the message.
            why = *c == 0 ? std::string("a NUL byte")
                          : "the character " + std::string(utf8.substr(at, length)) + " (" + code +
                                "), which the palmtop's code page 437 lacks";
            return std::nullopt;
        }
        out += (char)*byte;
    }
    return out;
}

} // namespace common
