// Images (0Dh get, 0Eh put), scrolling (12h) and text (0Fh) in both ROM fonts, with the
// rules that matter for each, clipping, and a golden screen of the fonts.
#include <cstring>
#include <vector>
#include "lxsim/fonts.h"
#include "tests/lxsim/graphics_fixture.h"
#include "tests/support/golden.h"

namespace testsupport
{
namespace
{

class GraphicsImageTest : public GraphicsTest
{
  protected:
    void SetUp() override { Graphics(); }

    // A screen with something irregular on it: every pixel whose (x * 7 + y * 13) % 5 < 2.
    void Scribble()
    {
        for (int y = 0; y < lxsim::Lcd::kHeight; ++y)
            for (int x = 0; x < lxsim::Lcd::kWidth; ++x)
                lcd.Set(x, y, (x * 7 + y * 13) % 5 < 2);
    }
};

uint16_t Word(const std::vector<uint8_t>& b, size_t at)
{
    return (uint16_t)(b[at] | b[at + 1] << 8);
}

TEST_F(GraphicsImageTest, GetImageWritesHeaderAndPaddedRows)
{
    // Ink at x = 3, 4 and 13 of row 1 and x = 5 of row 2; (14, 1) is ink but lies in the padding.
    for (int x : {3, 4, 13, 14})
        lcd.Set(x, 1, true);
    lcd.Set(5, 2, true);
    std::vector<uint8_t> b(8 + 2 * 2 + 4, 0xEE);
    GetImage(3, 1, 13, 2, b); // 11 x 2: rows of 2 bytes
    EXPECT_EQ(Word(b, 0), 1);
    EXPECT_EQ(Word(b, 2), 1);
    EXPECT_EQ(Word(b, 4), 11);
    EXPECT_EQ(Word(b, 6), 2);
    EXPECT_EQ(std::vector<uint8_t>(b.begin() + 8, b.begin() + 12),
              (std::vector<uint8_t>{0xC0, 0x20, 0x20, 0x00}));
    EXPECT_EQ(b[12], 0xEE); // nothing past the bitmap

    // Outside the screen reads as paper; the clip rectangle does not limit reading.
    FillScreen(true);
    Clip(0, 0, 10, 10);
    std::vector<uint8_t> edge(8 + 1 * 4, 0xEE);
    GetImage(636, 198, 643, 201, edge);
    EXPECT_EQ(Word(edge, 4), 8);
    EXPECT_EQ(Word(edge, 6), 4);
    EXPECT_EQ(std::vector<uint8_t>(edge.begin() + 8, edge.end()),
              (std::vector<uint8_t>{0xF0, 0xF0, 0x00, 0x00}));
    std::vector<uint8_t> left(8 + 1, 0);
    GetImage(-4, 0, 3, 0, left);
    EXPECT_EQ(left[8], 0x0F);
}

TEST_F(GraphicsImageTest, GetImageOfInvertedOrOversizedRectangleWritesNothing)
{
    FillScreen(true);
    const int rects[][4] = {{10, 0, 9, 5},
                            {0, 10, 5, 9},
                            {-32768, 0, 32767, 0},
                            {0, -32768, 7, 32767},
                            {0, 0, 1023, 511}};
    for (const auto& r : rects) {
        std::vector<uint8_t> b(64, 0xEE);
        GetImage(r[0], r[1], r[2], r[3], b);
        EXPECT_EQ(b, std::vector<uint8_t>(64, 0xEE))
            << r[0] << "," << r[1] << " " << r[2] << "," << r[3];
    }
    // The largest image a Bitmap holds, 65,535 bytes (77 bytes a row, 851 rows), is taken;
    // one more row is refused.
    std::vector<uint8_t> largest(65535 + 1, 0xEE);
    GetImage(0, 0, 615, 850, largest);
    EXPECT_EQ(Word(largest, 4), 616);
    EXPECT_EQ(Word(largest, 6), 851);
    EXPECT_EQ(largest[65535], 0xEE);
    std::vector<uint8_t> past(64, 0xEE);
    GetImage(0, 0, 615, 851, past);
    EXPECT_EQ(past, std::vector<uint8_t>(64, 0xEE));
    // The whole screen is 16008 bytes and fits.
    std::vector<uint8_t> whole(16008 + 1, 0xEE);
    GetImage(0, 0, 639, 199, whole);
    EXPECT_EQ(Word(whole, 4), 640);
    EXPECT_EQ(Word(whole, 6), 200);
    EXPECT_EQ(whole[16007], 0xFF);
    EXPECT_EQ(whole[16008], 0xEE);
}

TEST_F(GraphicsImageTest, GetThenPutAtTheSameCornerLeavesTheScreenUnchanged)
{
    Scribble();
    const auto screen = lcd.bits;
    const int rects[][4] = {
        {0, 0, 639, 199}, {3, 5, 47, 36}, {101, 7, 101, 7}, {630, 190, 639, 199}};
    for (const auto& r : rects) {
        std::vector<uint8_t> b(16008);
        GetImage(r[0], r[1], r[2], r[3], b);
        PutImage(0, r[0], r[1], b);
        EXPECT_EQ(lcd.bits, screen) << r[0] << "," << r[1];
    }
    // Put elsewhere, it copies the pixels.
    std::vector<uint8_t> b(200);
    GetImage(3, 5, 15, 9, b);
    PutImage(0, 300, 100, b);
    for (int y = 0; y <= 4; ++y)
        EXPECT_EQ(Row(100 + y, 300, 312), Row(5 + y, 3, 15)) << y;
}

TEST_F(GraphicsImageTest, PutImageRulesAndPaddingBits)
{
    // Image bits 1 0 1 0 over screen ink ink paper paper; the low four bits are padding.
    const auto image = MakeBitmap(4, 1, {0xAF});
    struct Case {
        int rule;
        const char* after;
    } cases[] = {{0, "#.#.."}, {1, "#...."}, {2, "###.."}, {3, ".##.."}, {8, "#.#.."}};
    for (const Case& c : cases) {
        Call(0x00, 0x06);
        lcd.Set(0, 0, true);
        lcd.Set(1, 0, true);
        PutImage(c.rule, 0, 0, image);
        EXPECT_EQ(Row(0, 0, 4), c.after) << "rule " << c.rule;
        EXPECT_EQ(Ink(0, 1, 639, 199) + Ink(5, 0, 639, 0), 0) << "rule " << c.rule;
    }
    // Padding is never drawn, not even as paper over ink.
    FillScreen(true);
    PutImage(0, 0, 10, MakeBitmap(3, 2, {0x00, 0x00}));
    EXPECT_EQ(Row(10, 0, 7), "...#####");
    EXPECT_EQ(Row(11, 0, 7), "...#####");
    EXPECT_EQ(Row(12, 0, 7), "########");
}

TEST_F(GraphicsImageTest, PutImageWithoutAreaOrOutsideTheClipDrawsNothing)
{
    const int sizes[][2] = {{0, 4}, {4, 0}, {-8, 4}, {4, -1}, {-32768, -32768}};
    for (const auto& s : sizes) {
        PutImage(0, 0, 0, MakeBitmap(s[0], s[1], std::vector<uint8_t>(64, 0xFF)));
        EXPECT_EQ(Ink(), 0) << s[0] << " x " << s[1];
    }
    // 4 x 4 of ink at (-2, -2) shows its bottom-right quarter; with a clip only what lies inside.
    const auto block = MakeBitmap(4, 4, {0xF0, 0xF0, 0xF0, 0xF0});
    PutImage(0, -2, -2, block);
    EXPECT_EQ(Ink(), 4);
    EXPECT_TRUE(Pixel(0, 0) && Pixel(1, 1));
    PutImage(0, 638, 198, block);
    EXPECT_EQ(Ink(630, 190, 639, 199), 4);
    PutImage(0, 32767, 32767, block);
    PutImage(0, -32768, -32768, block);
    EXPECT_EQ(Ink(), 8);
    Clip(101, 51, 101, 51);
    PutImage(0, 100, 50, block);
    EXPECT_EQ(Ink(90, 40, 110, 60), 1);
    EXPECT_TRUE(Pixel(101, 51));
}

TEST_F(GraphicsImageTest, ScrollMovesTheRectangleAndFillsTheUncoveredStrip)
{
    Scribble();
    auto before = lcd; // copy
    // Up by 3 inside (10, 10) .. (19, 19), corners given bottom-right first, paper fill.
    Scroll(2, 19, 19, 10, 10, 3, 0);
    for (int y = 10; y <= 16; ++y)
        for (int x = 10; x <= 19; ++x)
            ASSERT_EQ(Pixel(x, y), before.Get(x, y + 3)) << x << "," << y;
    EXPECT_EQ(Ink(10, 17, 19, 19), 0);
    // Nothing outside the rectangle moves.
    for (int y = 0; y < 200; ++y)
        for (int x : {9, 20})
            ASSERT_EQ(Pixel(x, y), before.Get(x, y)) << x << "," << y;
    for (int x = 0; x < 640; ++x)
        ASSERT_TRUE(Pixel(x, 9) == before.Get(x, 9) && Pixel(x, 20) == before.Get(x, 20)) << x;

    // Down by 2 with an ink fill, limited by a clip rectangle to rows 30..34.
    before = lcd;
    Clip(0, 30, 639, 34);
    Scroll(3, 100, 0, 107, 199, 2, 1);
    EXPECT_EQ(Ink(100, 30, 107, 31), 16);
    for (int y = 32; y <= 34; ++y)
        for (int x = 100; x <= 107; ++x)
            ASSERT_EQ(Pixel(x, y), before.Get(x, y - 2)) << x << "," << y;
    for (int y : {29, 35})
        for (int x = 100; x <= 107; ++x)
            ASSERT_EQ(Pixel(x, y), before.Get(x, y)) << x << "," << y;

    // A distance of the rectangle's height or more fills it whole.
    Clip(0, 0, 639, 199);
    Scroll(2, 200, 50, 209, 59, 10, 1);
    Scroll(3, 220, 50, 229, 59, 65535, 1);
    EXPECT_EQ(Ink(200, 50, 209, 59) + Ink(220, 50, 229, 59), 200);
}

// Rows move a byte at a time with the edge bytes masked: spans inside one byte, on byte
// boundaries, across them and the whole width, each checked over the whole screen.
TEST_F(GraphicsImageTest, ScrollKeepsThePixelsBesideTheRectangleInItsEdgeBytes)
{
    struct Span {
        int left, right;
    };
    for (Span span : {Span{3, 5}, Span{8, 15}, Span{7, 8}, Span{13, 50}, Span{0, 639}}) {
        for (int direction : {2, 3}) {
            for (int fill : {0, 1}) {
                Scribble();
                const lxsim::Lcd before = lcd;
                const int top = 40, bottom = 49, distance = 3;
                Scroll(direction, span.left, top, span.right, bottom, distance, fill);
                for (int y = 0; y < lxsim::Lcd::kHeight; ++y) {
                    for (int x = 0; x < lxsim::Lcd::kWidth; ++x) {
                        bool expected = before.Get(x, y);
                        if (x >= span.left && x <= span.right && y >= top && y <= bottom) {
                            const int source = direction == 2 ? y + distance : y - distance;
                            expected = source >= top && source <= bottom ? before.Get(x, source)
                                                                         : fill != 0;
                        }
                        ASSERT_EQ(Pixel(x, y), expected)
                            << "span " << span.left << ".." << span.right << " direction "
                            << direction << " fill " << fill << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST_F(GraphicsImageTest, TextRulesDrawGlyphsOrWholeCells)
{
    const lxsim::RomFont* big = lxsim::FindRomFont(0x0A0B);
    ASSERT_NE(big, nullptr);
    int glyphInk = 0;
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 10; ++x)
            glyphInk += big->Pixel('W', x, y);
    ASSERT_GT(glyphInk, 10);

    // Rules 0-3 touch glyph pixels only: over ink, colour 1 with rule 0 changes nothing.
    FillScreen(true);
    Text(0, 0, "W");
    EXPECT_EQ(Ink(0, 0, 9, 10), 110);
    // Exclusive or clears the glyph's pixels and leaves the rest of the cell.
    Rule(3);
    Text(0, 0, "W");
    EXPECT_EQ(Ink(0, 0, 9, 10), 110 - glyphInk);
    Text(0, 0, "W");
    EXPECT_EQ(Ink(), 640 * 200);
    // Rule 8 paints the cell: glyph in the colour, the rest in the other one, nothing beyond.
    Rule(8);
    Text(0, 0, "W");
    EXPECT_EQ(Ink(0, 0, 9, 10), glyphInk);
    EXPECT_EQ(Ink(), 640 * 200 - 110 + glyphInk);
    Color(0);
    Text(0, 0, "W");
    EXPECT_EQ(Ink(0, 0, 9, 10), 110 - glyphInk);
    for (int y = 0; y < 11; ++y)
        for (int x = 0; x < 10; ++x)
            ASSERT_NE(Pixel(x, y), big->Pixel('W', x, y)) << x << "," << y;
}

TEST_F(GraphicsImageTest, TextIsClippedAndStopsAtTheTerminator)
{
    Rule(8); // cells painted whole, so every cell's area shows on inked paper
    FillScreen(true);
    Font(0x0808);
    // Starting far to the left, the visible cells are the ones that reach x >= 0.
    std::vector<char> longText(4200, ' ');
    longText.back() = 0;
    Text(-32768, 0, longText.data()); // 4199 cells of 8 pixels end at x = 823
    EXPECT_EQ(Row(0, 0, 639), std::string(640, '.'));
    Text(636, 20, "  ");
    EXPECT_EQ(Row(20, 630, 639), "######....");
    EXPECT_EQ(Ink(0, 20, 639, 27), 640 * 8 - 4 * 8); // no wrap to the next row
    Text(0, 196, " ");
    EXPECT_EQ(Ink(0, 196, 7, 199), 0);
    // Cells after the terminator stay untouched; the bytes there are never drawn.
    const char withTail[] = {' ', 0, ' ', ' '};
    Text(100, 100, withTail);
    EXPECT_EQ(Row(100, 100, 116), "........#########");
    // Clip rectangle cuts through cells.
    Clip(203, 150, 205, 151);
    Text(200, 148, "   ");
    EXPECT_EQ(Ink(195, 145, 230, 160), 36 * 16 - 6);
}

TEST_F(GraphicsImageTest, TextInBothFontsMatchesGolden)
{
    auto line = [](int from, int to) {
        std::string s;
        for (int c = from; c <= to; ++c)
            s += (char)c;
        return s;
    };
    Font(0x0A0B);
    Text(0, 0, line(0x20, 0x3F).c_str());
    Text(0, 12, line(0x40, 0x5F).c_str());
    Text(0, 24, line(0x60, 0x7E).c_str());
    Text(0, 36, line(0xA0, 0xCF).c_str());
    Text(0, 48, line(0xD0, 0xFF).c_str());
    Text(0, 60, "Select icon to save  C:\\_DAT\\SAVED.ICN  gjpqy");
    Rule(8);
    Box(1, 0, 74, 639, 86);
    Text(4, 75, "Force text: whole cells ");
    Rule(3);
    Text(300, 75, "Xor over ink");

    Rule(0);
    Font(0x0808);
    for (int row = 0; row < 8; ++row)
        Text(0, 96 + row * 10, line(row * 32 == 0 ? 1 : row * 32, row * 32 + 31).c_str());
    Text(0, 180, "The quick brown fox jumps over the lazy dog. 0123456789 ~!@#$%^&*()");
    Rule(8);
    Color(0);
    Box(1, 0, 190, 639, 199);
    Text(4, 191, "Colour 0 force text on ink");
    EXPECT_TRUE(MatchesGolden(lcd, "lxsim_text"));
}

} // namespace
} // namespace testsupport
