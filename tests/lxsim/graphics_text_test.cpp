// The graphics service's text, drawn a screen byte at a time, against a plain reference that
// draws it a pixel at a time: every font, rule, colour, clip and cell alignment gives the same
// screen and the same count of pixels written.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>
#include "lxsim/fonts.h"
#include "tests/lxsim/graphics_fixture.h"

namespace
{

using testsupport::GraphicsTest;

struct ClipRect {
    int x1, y1, x2, y2;
};

// The service's text as its description reads, one pixel at a time: rules 0-3 (and unknown
// ones, as force) on the glyph's pixels, rule 8 on the whole cell. Counts each pixel stored.
uint64_t ReferenceText(lxsim::Lcd& lcd, const lxsim::RomFont& font, ClipRect clip, int rule,
                       bool ink, int x, int y, const std::string& text)
{
    uint64_t stored = 0;
    const int left = std::max(clip.x1, 0), right = std::min(clip.x2, lxsim::Lcd::kWidth - 1);
    const int top = std::max(clip.y1, 0), bottom = std::min(clip.y2, lxsim::Lcd::kHeight - 1);
    for (size_t i = 0; i < text.size(); ++i) {
        const long cellX = x + (long)i * font.width;
        for (int r = 0; r < font.height; ++r)
            for (int c = 0; c < font.width; ++c) {
                const long px = cellX + c, py = y + r;
                if (px < left || px > right || py < top || py > bottom)
                    continue;
                const bool glyph = font.Pixel((uint8_t)text[i], c, r);
                const bool old = lcd.Get((int)px, (int)py);
                bool pixel;
                if (rule == 8)
                    pixel = glyph ? ink : !ink;
                else if (!glyph)
                    continue;
                else if (rule == 1)
                    pixel = old && ink;
                else if (rule == 2)
                    pixel = old || ink;
                else if (rule == 3)
                    pixel = old != ink;
                else
                    pixel = ink;
                lcd.Set((int)px, (int)py, pixel);
                ++stored;
            }
    }
    return stored;
}

class GraphicsTextTest : public GraphicsTest
{
  protected:
    void SetUp() override { Graphics(); }

    // Draws through the service and through the reference on the same start screen and
    // compares both the screens and the pixels written.
    void ExpectAsReference(uint16_t fontId, ClipRect clip, int rule, int color, int x, int y,
                           const std::string& text)
    {
        const lxsim::RomFont* font = lxsim::FindRomFont(fontId);
        ASSERT_NE(font, nullptr);
        lxsim::Lcd expected = lcd;
        const uint64_t expectedStored =
            ReferenceText(expected, *font, clip, rule, color != 0, x, y, text);
        Font(fontId);
        Clip(clip.x1, clip.y1, clip.x2, clip.y2);
        Rule(rule);
        Color(color);
        const uint64_t before = gfx.pixelsWritten;
        Text(x, y, text.c_str());
        const std::string where = "font " + std::to_string(fontId) + " rule " +
                                  std::to_string(rule) + " colour " + std::to_string(color) +
                                  " at " + std::to_string(x) + "," + std::to_string(y) + " clip " +
                                  std::to_string(clip.x1) + "," + std::to_string(clip.y1) + ".." +
                                  std::to_string(clip.x2) + "," + std::to_string(clip.y2) +
                                  " text of " + std::to_string(text.size());
        ASSERT_EQ(gfx.pixelsWritten - before, expectedStored) << where;
        if (lcd.bits == expected.bits)
            return;
        for (int py = 0; py < lxsim::Lcd::kHeight; ++py)
            for (int px = 0; px < lxsim::Lcd::kWidth; ++px)
                ASSERT_EQ(lcd.Get(px, py), expected.Get(px, py))
                    << where << ": first difference at " << px << "," << py;
    }

    // A screen of random pixels, so that every rule's reading of the old pixels shows.
    void NoiseScreen(std::mt19937& random)
    {
        for (uint8_t& byte : lcd.bits)
            byte = (uint8_t)random();
    }
};

const uint16_t kFonts[] = {0x0808, 0x0A0B};
const int kRules[] = {0, 1, 2, 3, 8, 5}; // 5: a rule the service does not know, drawn as force

// The cases that matter by name: cells at every alignment in a byte, cut by the clip on
// either side, starting exactly at the clip's or the screen's edges, and rows cut at the top
// and the bottom.
TEST_F(GraphicsTextTest, NamedCasesDrawAsThePixelReference)
{
    struct Case {
        const char* what;
        ClipRect clip;
        int x, y;
    };
    const Case cases[] = {
        {"whole screen, byte aligned", {0, 0, 639, 199}, 8, 0},
        {"whole screen, last column of a byte", {0, 0, 639, 199}, 7, 3},
        {"cell starts exactly at the clip's right edge", {0, 0, 100, 199}, 100, 10},
        {"cell starts exactly at the screen's right edge", {0, 0, 639, 199}, 639, 10},
        {"cell ends exactly at the clip's left edge", {50, 0, 639, 199}, 41, 10},
        {"clip cuts a cell on both sides", {43, 0, 46, 199}, 40, 20},
        {"text begins left of the screen", {0, 0, 639, 199}, -13, 30},
        {"text runs past the screen's right edge", {0, 0, 639, 199}, 621, 40},
        {"rows cut at the clip's top and bottom", {0, 52, 639, 55}, 5, 50},
        {"rows cut at the screen's bottom", {0, 0, 639, 199}, 3, 195},
        {"rows above the screen", {0, 0, 639, 199}, 3, -5},
        {"one-pixel clip", {101, 61, 101, 61}, 99, 58},
    };
    std::mt19937 random(23);
    for (const Case& c : cases)
        for (uint16_t font : kFonts)
            for (int rule : kRules)
                for (int color : {0, 1}) {
                    SCOPED_TRACE(c.what);
                    NoiseScreen(random);
                    ExpectAsReference(font, c.clip, rule, color, c.x, c.y, "Wg|\x01\xDB\xFF");
                }
}

// Random clips, positions, texts and settings (a fixed seed: the same cases every run).
TEST_F(GraphicsTextTest, RandomCasesDrawAsThePixelReference)
{
    std::mt19937 random(1995);
    auto between = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    for (int n = 0; n < 400; ++n) {
        NoiseScreen(random);
        const int x1 = between(-20, 660), y1 = between(-20, 220);
        const ClipRect clip{x1, y1, x1 + between(-2, 300), y1 + between(-2, 40)};
        std::string text((size_t)between(1, 12), ' ');
        for (char& ch : text)
            ch = (char)between(1, 255);
        ExpectAsReference(kFonts[between(0, 1)], clip, kRules[between(0, 5)], between(0, 1),
                          between(-40, 660), between(-15, 205), text);
    }
}

// The cell that starts on the clip's right edge shows its first column only, whatever the
// font, and the pixels right of the clip stay as they were.
TEST_F(GraphicsTextTest, CellAtTheClipsRightEdgeShowsItsFirstColumn)
{
    for (uint16_t fontId : kFonts) {
        const lxsim::RomFont* font = lxsim::FindRomFont(fontId);
        Graphics();
        Font(fontId);
        Clip(0, 0, 300, 199);
        Rule(8); // the whole cell: column 0 of the cell is painted, glyph or not
        FillScreen(true);
        Color(1);
        Text(300, 0, "\x01");
        std::string column;
        for (int r = 0; r < font->height; ++r)
            column += font->Pixel(0x01, 0, r) ? '#' : '.';
        std::string drawn;
        for (int r = 0; r < font->height; ++r)
            drawn += Pixel(300, r) ? '#' : '.';
        EXPECT_EQ(drawn, column) << fontId;
        EXPECT_EQ(Ink(301, 0, 639, 199), 339 * 200) << fontId;
        EXPECT_EQ(Ink(0, 0, 299, 199), 300 * 200) << fontId;
    }
}

} // namespace
