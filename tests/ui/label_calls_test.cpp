// Font routines and hot-key labels at the level of the graphics-service calls they make:
// what text is drawn where, where the hot-key underline goes, and what is measured.
#include <cstring>
#include <string>

#include "ui/font.h"
#include "tests/ui/ui_calls.h"

namespace
{

using uitest::UiCallTest;
using namespace vor;

using FontCalls = UiCallTest;

TEST_F(FontCalls, DefaultsMeasureByCellSizeIn16Bits)
{
    EXPECT_EQ(fontOps.width, &FontTextWidth);
    EXPECT_EQ(fontOps.height, &FontHeight);
    EXPECT_EQ(fontOps.draw, &FontDrawText);
    EXPECT_EQ(FontTextWidth(FONT_DEFAULT, "&Cancel"), 70);
    EXPECT_EQ(FontTextWidth(FONT_SMALL, "&Cancel"), 56);
    EXPECT_EQ(FontTextWidth(FONT_DEFAULT, ""), 0);
    EXPECT_EQ(FontHeight(FONT_DEFAULT), 11);
    EXPECT_EQ(FontHeight(0x0610), 16);
    // 7000 cells of 10 pixels wrap around in 16-bit arithmetic: 70000 - 65536.
    std::string longText(7000, 'x');
    EXPECT_EQ(FontTextWidth(FONT_DEFAULT, longText.c_str()), 4464);
}

TEST_F(FontCalls, DrawTextSetsRuleAndFontButNotColourAndReturnsWidth)
{
    gfxDepth = 1; // inside a caller's bracket: nothing is re-sent at the end
    EXPECT_EQ(FontDrawText(30, 40, GFX_XOR, FONT_SMALL, "Hello"), 40);
    gfxDepth = 0;
    std::vector<uitest::Call> expected = {
        {0x0A, 3, 0, 0}, {0x10, 0, 0x0808, 0}, {0x11, 0, 0, 0}, {0x0F, 0, 30, 40}};
    EXPECT_EQ(uitest::Brief(recorder.calls()), expected);
    EXPECT_EQ(recorder.calls().back().text, "Hello");
    EXPECT_EQ(gfxState.rule, GFX_XOR);
    EXPECT_EQ(gfxState.font, FONT_SMALL);
}

TEST_F(FontCalls, DrawTextAtDepthZeroResendsTheStateAfterTheText)
{
    FontDrawText(0, 0, GFX_REPLACE, FONT_DEFAULT, "x");
    std::vector<uint8_t> expected = {0x0A, 0x10, 0x11, 0x0F, 0x08, 0x10,
                                     0x11, 0x0B, 0x09, 0x01, 0x0A};
    EXPECT_EQ(recorder.Functions(), expected);
}

TEST_F(FontCalls, LabelWidthHidesOneMarker)
{
    struct Case {
        const char* label;
        int16_t width;
    } cases[] = {
        {"&Cancel", 60},
        {"Cancel", 60},
        {"a&&b", 30}, // only one marker is taken off
        {"A\x13"
         "B",
         30}, // a literal ampersand is shown
        {"&", 0},
        {"", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LabelWidth(FONT_DEFAULT, c.label), c.width) << '"' << c.label << '"';
    EXPECT_EQ(LabelWidth(FONT_SMALL, "&Cancel"), 48);
}

// DrawLabel at (100, 50): the text handed to the service and the underline on row 61.
TEST_F(FontCalls, DrawLabelDrawsTheTextWithoutMarkerAndUnderlinesTheHotKey)
{
    struct Case {
        const char* label;
        const char* drawn;
        int16_t underlineFrom; // -1: no underline
    } cases[] = {
        {"&OK", "OK", 100},
        {"Save &as", "Save as", 150},
        {"a&&b", "a&b", 110}, // the second '&' is the hot key
        {"A\x13"
         "B",
         "A&B", -1},
        {"x\x13&y", "x&y", 120}, // 13h before the marker neither marks nor shifts it
        {"OK&", "OK", 120},      // a marker at the end underlines the empty cell after
        {"plain", "plain", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        recorder.Clear();
        DrawLabel(100, 50, GFX_XOR, FONT_DEFAULT, c.label);
        auto texts = CallsOf(0x0F);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.drawn);
        EXPECT_EQ(texts[0].cx, 100);
        EXPECT_EQ(texts[0].dx, 50);
        auto lines = CallsOf(0x06);
        if (c.underlineFrom < 0) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        const auto& calls = recorder.calls();
        const auto& move = calls[calls.size() - 2];
        EXPECT_EQ(uitest::Brief({move, calls.back()}),
                  (std::vector<uitest::Call>{{0x08, 0, (uint16_t)c.underlineFrom, 61},
                                             {0x06, 0, (uint16_t)(c.underlineFrom + 9), 61}}));
    }
}

TEST_F(FontCalls, DrawLabelUnderlinesWithTheRuleItSetAndTheColourInForce)
{
    gfxDepth = 1; // inside a caller's bracket, so that no re-send hides a colour change
    DrawLabel(0, 0, GFX_XOR, FONT_SMALL, "&OK");
    gfxDepth = 0;
    EXPECT_EQ(recorder.Count(0x09), 0u) << "DrawLabel must not set the colour";
    EXPECT_EQ(CallsOf(0x0A).front().al, GFX_XOR);
    EXPECT_EQ(gfxState.rule, GFX_XOR);
    auto line = CallsOf(0x06);
    ASSERT_EQ(line.size(), 1u);
    EXPECT_EQ(line[0].cx, 7); // one 8-pixel cell
    EXPECT_EQ(line[0].dx, 8); // the row below the 8-pixel cells
}

TEST_F(FontCalls, DrawLabelTakesAtMost79Characters)
{
    std::string tooLong = "&" + std::string(78, 'x') + "y"; // 80 with the marker: too long
    DrawLabel(0, 0, GFX_REPLACE, FONT_DEFAULT, tooLong.c_str());
    EXPECT_TRUE(recorder.calls().empty());

    std::string fits(79, 'x');
    DrawLabel(0, 0, GFX_REPLACE, FONT_DEFAULT, fits.c_str());
    auto texts = CallsOf(0x0F);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, fits);
}

TEST(StripLabel, DropsEveryMarkerShowsLiteralAmpersandsAndTrimsTrailingBlanks)
{
    struct Case {
        const char* label;
        const char* stripped;
    } cases[] = {
        {"&OK  ", "OK"},
        {"   ", "   "},
        {"", ""},
        {"a&&b", "ab"},
        {"A\x13"
         "B",
         "A&B"},
        {" &Yes ", " Yes"},
        {"& ", " "}, // only blanks left: kept
        {"a \x13 ", "a &"},
    };
    for (const Case& c : cases) {
        char out[16];
        memset(out, '#', sizeof out);
        EXPECT_EQ(StripLabel(out, c.label), out);
        EXPECT_STREQ(out, c.stripped) << '"' << c.label << '"';
    }
    char inPlace[] = "Sa&ve &as ";
    EXPECT_STREQ(StripLabel(inPlace, inPlace), "Save as");
}

// Every letter, checked against the keyboard's rows: the scan codes run left to right
// from Q (10h), from A (1Eh) and from Z (2Ch).
TEST(HotKeyCode, LettersFollowTheKeyboardRows)
{
    struct Row {
        const char* keys;
        KeyCode first;
    } rows[] = {{"QWERTYUIOP", 0x1000}, {"ASDFGHJKL", 0x1E00}, {"ZXCVBNM", 0x2C00}};
    int letters = 0;
    for (const Row& row : rows)
        for (int i = 0; row.keys[i]; ++i, ++letters) {
            EXPECT_EQ(HotKeyCode(row.keys[i]), row.first + 0x100 * i) << row.keys[i];
            EXPECT_EQ(HotKeyCode((char)(row.keys[i] - 'A' + 'a')), row.first + 0x100 * i);
        }
    EXPECT_EQ(letters, 26);
}

TEST(HotKeyCode, GivesAltCodesForLettersAndDigitsOnly)
{
    struct Case {
        char ch;
        KeyCode code;
    } cases[] = {
        {'a', 0x1E00},
        {'A', 0x1E00},
        {'z', 0x2C00},
        {'Z', 0x2C00},
        {'o', 0x1800},
        {'c', 0x2E00},
        {'m', 0x3200},
        {'n', 0x3100},
        {'q', 0x1000},
        {'s', 0x1F00},
        {'0', 0x8100},
        {'1', 0x7800},
        {'5', 0x7C00},
        {'9', 0x8000},
        // the neighbours of each range, and characters outside ASCII
        {'-', 0},
        {'/', 0},
        {':', 0},
        {'@', 0},
        {'[', 0},
        {'`', 0},
        {'{', 0},
        {' ', 0},
        {'\0', 0},
        {(char)0xE1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HotKeyCode(c.ch), c.code) << "character " << int((unsigned char)c.ch);
}

} // namespace
