// The palmtop's code page 437 texts on the host: every byte back from its UTF-8, the
// terminal's forms with every control byte escaped, JSON strings, and UTF-8 that is no
// code page 437 text refused at the character where it stands.
#include <gtest/gtest.h>

#include <string>

#include "common/dos_text.h"

namespace
{

using namespace std::string_literals;

TEST(DosText, EveryByteButNulComesBackFromItsUtf8)
{
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all += (char)byte;
    size_t bad = 0;
    std::string why;
    EXPECT_EQ(common::DosFromUtf8(common::Utf8FromDos(all), bad, why), all) << why;
    EXPECT_EQ(common::Utf8FromDos("\x82\x9B\xE1\xFE\x01\x7F"), "é¢ß■☺⌂");
}

TEST(DosText, TerminalLinesEscapeEveryControlCharacter)
{
    const struct {
        std::string in;
        std::string dos, utf8; // TerminalText, TerminalUtf8
    } cases[] = {
        {"Caf\x82", "Café", "Caf\\x82"}, // a letter in the code page, not UTF-8
        {"\x1B[31mRed\x07", "\\x1B[31mRed\\x07", "\\x1B[31mRed\\x07"},
        {"\x9B"
         "2J",
         "¢2J", "\\x9B2J"}, // 9Bh: a C1 control as a lone byte
        {"\xC2\x9B"
         "2J",
         "┬¢2J", "\\xC2\\x9B2J"}, // ... and as UTF-8
        {"a\x7F\n", "a\\x7F\\x0A", "a\\x7F\\x0A"},
        {"é", "├⌐", "é"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common::TerminalText(c.in), c.dos) << c.in;
        EXPECT_EQ(common::TerminalUtf8(c.in), c.utf8) << c.in;
    }
    EXPECT_EQ(common::PrintedName("&&A&b\x1B"), "&Ab\\x1B");
    EXPECT_EQ(common::PrintedName(""), "(no name)");
    EXPECT_EQ(common::JsonDosText("\x82\"\\\x01"), "\"é\\\"\\\\\\u0001\"");
    EXPECT_EQ(common::JsonUtf8("a\xFF"
                               "b"),
              "\"a\xEF\xBF\xBD"
              "b\"");
}

TEST(DosText, Utf8ThatIsNoCodePage437IsRefusedWhereItStands)
{
    const struct {
        std::string in;
        size_t at;
        const char* why;
    } cases[] = {
        {"ab\xE2\x82\xAC", 2, "U+20AC"}, // the euro sign: not in the code page
        {"é\xC2\x80", 1, "U+0080"},      // a C1 control
        {"a\0b"s, 1, "a NUL byte"},           {"a\xC3", 1, "not UTF-8"}, // cut short
        {"a\xC0\xAF", 1, "not UTF-8"},                                   // overlong
        {"\xED\xA0\x80", 0, "not UTF-8"},                                // a surrogate
        {"\xF4\x90\x80\x80", 0, "not UTF-8"},                            // past U+10FFFF
    };
    for (const auto& c : cases) {
        size_t bad = 99;
        std::string why;
        EXPECT_FALSE(common::DosFromUtf8(c.in, bad, why)) << c.in;
        EXPECT_EQ(bad, c.at) << c.in;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
}

} // namespace
