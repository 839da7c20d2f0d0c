// Points, lines, line styles, rectangles in their three modes, the replace rules and the
// fill pattern, and clipping at the screen's edges and at a clip rectangle, also for
// coordinates at the ends of the 16-bit range.
#include <array>
#include <chrono>
#include <utility>
#include "tests/lxsim/graphics_fixture.h"

namespace testsupport
{
namespace
{

class GraphicsPrimitivesTest : public GraphicsTest
{
  protected:
    void SetUp() override { Graphics(); }
};

TEST_F(GraphicsPrimitivesTest, PointCombinesColourWithEveryRule)
{
    struct Case {
        int rule, colour;
        bool before, after;
    } cases[] = {
        {0, 1, false, true},  {0, 1, true, true},  {0, 0, false, false}, {0, 0, true, false},
        {1, 1, false, false}, {1, 1, true, true},  {1, 0, false, false}, {1, 0, true, false},
        {2, 1, false, true},  {2, 1, true, true},  {2, 0, false, false}, {2, 0, true, true},
        {3, 1, false, true},  {3, 1, true, false}, {3, 0, false, false}, {3, 0, true, true},
        {8, 1, false, true},  {8, 1, true, true},  {8, 0, false, false}, {8, 0, true, false},
    };
    for (const Case& c : cases) {
        lcd.Set(100, 50, c.before);
        Rule(c.rule);
        Color(c.colour);
        Point(100, 50);
        EXPECT_EQ(Pixel(100, 50), c.after)
            << "rule " << c.rule << " colour " << c.colour << " on " << c.before;
        EXPECT_EQ(Ink(99, 49, 101, 51), (int)c.after); // neighbours untouched
    }
}

TEST_F(GraphicsPrimitivesTest, LinesIncludeBothEndsInEveryDirection)
{
    Line(10, 5, 14, 5);
    EXPECT_EQ(Row(5, 9, 15), ".#####.");
    Line(20, 9, 20, 5);
    EXPECT_EQ(Ink(20, 5, 20, 9), 5);
    EXPECT_EQ(Ink(20, 4, 20, 4) + Ink(20, 10, 20, 10), 0);
    Line(30, 3, 30, 3); // a single point
    EXPECT_TRUE(Pixel(30, 3));
    // A diagonal drawn from its lower end: (44, 14) .. (40, 10).
    Line(44, 14, 40, 10);
    for (int i = 0; i <= 4; ++i)
        EXPECT_TRUE(Pixel(40 + i, 10 + i)) << i;
    EXPECT_EQ(Ink(40, 10, 44, 14), 5);
    // Shallow Bresenham line (0, 20) .. (8, 22): one pixel per column, rising by 2 in 8.
    Line(0, 20, 8, 22);
    EXPECT_EQ(Row(20, 0, 8), "##.......");
    EXPECT_EQ(Row(21, 0, 8), "..####...");
    EXPECT_EQ(Row(22, 0, 8), "......###");
}

TEST_F(GraphicsPrimitivesTest, LineCoversTheSamePixelsInBothDirections)
{
    // Drawn there and back with exclusive or, a line that covered other pixels on the way
    // back would leave them inked. Slopes with exact half-way points included.
    Rule(3);
    const int ends[][4] = {{0, 0, 4, 2},     {3, 7, 50, 20}, {100, 10, 90, 60},
                           {5, 190, 630, 0}, {7, 7, 8, 10},  {200, 100, 201, 99}};
    for (const auto& e : ends) {
        Line(e[0], e[1], e[2], e[3]);
        EXPECT_GT(Ink(), 0);
        Line(e[2], e[3], e[0], e[1]);
        EXPECT_EQ(Ink(), 0) << e[0] << "," << e[1] << " - " << e[2] << "," << e[3];
    }
}

TEST_F(GraphicsPrimitivesTest, LineStyleRunsFromTheFirstPointAndLeavesZeroBitsAlone)
{
    Style(0xF0F0);
    Line(0, 0, 19, 0);
    EXPECT_EQ(Row(0, 0, 19), "####....####....####");
    Line(19, 1, 0, 1); // from the right end
    EXPECT_EQ(Row(1, 0, 19), "####....####....####");
    Style(0x8001);
    Line(0, 2, 33, 2); // bits 15 and 0: pixels 0, 15, 16, 31, 32
    EXPECT_EQ(Row(2, 0, 33), "#..............##..............##.");

    // 0 bits leave the pixel as it was, whether ink or paper.
    FillScreen(true);
    Color(0);
    Style(0xAAAA);
    Line(0, 5, 7, 5);
    EXPECT_EQ(Row(5, 0, 7), ".#.#.#.#");

    // Dotted lines keep their phase where the start lies off the screen or outside the clip.
    Call(0x00, 0x06);
    Style(0xAAAA);
    Line(-1, 10, 6, 10); // point 0 is at x = -1
    EXPECT_EQ(Row(10, 0, 6), ".#.#.#.");
    Style(0xFF00);
    Line(-32768, 12, 32767, 12); // x = 0 is point 32768, a multiple of 16
    EXPECT_EQ(Row(12, 0, 31), "########........########........");
    EXPECT_EQ(Row(12, 624, 639), "########........");
    Clip(3, 0, 639, 199);
    Style(0xAAAA);
    Line(0, 14, 8, 14);
    EXPECT_EQ(Row(14, 0, 8), "....#.#.#");
}

TEST_F(GraphicsPrimitivesTest, BoxesCoverTheirCornersInAnyOrder)
{
    const int corners[][4] = {{2, 3, 5, 6}, {5, 6, 2, 3}, {5, 3, 2, 6}, {2, 6, 5, 3}};
    for (const auto& c : corners) {
        Call(0x00, 0x06);
        Box(1, c[0], c[1], c[2], c[3]);
        EXPECT_EQ(Ink(2, 3, 5, 6), 16);
        EXPECT_EQ(Ink(), 16);

        Call(0x00, 0x06);
        Box(0, c[0], c[1], c[2], c[3]);
        EXPECT_EQ(Row(3, 1, 6), ".####.");
        EXPECT_EQ(Row(4, 1, 6), ".#..#.");
        EXPECT_EQ(Row(5, 1, 6), ".#..#.");
        EXPECT_EQ(Row(6, 1, 6), ".####.");
        EXPECT_EQ(Ink(), 12);
    }
}

TEST_F(GraphicsPrimitivesTest, OutlineStyleRunsClockwiseFromTopLeftOncePerPixel)
{
    // (0,0)..(3,2): the outline's ten pixels in order are the top row left to right, (3,1),
    // the bottom row right to left, then (0,1); 0xAAAA plots every other one.
    Style(0xAAAA);
    for (const auto& c : {std::array{0, 0, 3, 2}, std::array{3, 2, 0, 0}}) {
        Call(0x00, 0x06);
        Style(0xAAAA);
        Box(0, c[0], c[1], c[2], c[3]);
        EXPECT_EQ(Row(0, 0, 3), "#.#.");
        EXPECT_EQ(Row(1, 0, 3), "...#");
        EXPECT_EQ(Row(2, 0, 3), "#.#.");
    }
    // With exclusive or every outline pixel is inverted exactly once, corners too, also for
    // boxes one pixel wide or high.
    Call(0x00, 0x06);
    Rule(3);
    Box(0, 10, 10, 11, 11);
    EXPECT_EQ(Ink(10, 10, 11, 11), 4);
    Box(0, 20, 10, 20, 15);
    EXPECT_EQ(Ink(20, 10, 20, 15), 6);
    Box(0, 30, 10, 35, 10);
    EXPECT_EQ(Ink(30, 10, 35, 10), 6);
    Box(0, 40, 10, 40, 10);
    EXPECT_TRUE(Pixel(40, 10));
    Box(0, 50, 10, 59, 19);
    EXPECT_EQ(Ink(50, 10, 59, 19), 36);
    EXPECT_EQ(Ink(), 4 + 6 + 6 + 1 + 36);
}

TEST_F(GraphicsPrimitivesTest, SolidBoxWithRules)
{
    // Rule 3 inverts; twice restores. Colour 0 with rule 0 clears; rules 1 and 2 combine.
    Box(1, 0, 0, 15, 0);
    Rule(3);
    Box(1, 8, 0, 23, 0);
    EXPECT_EQ(Row(0, 0, 24), "########........########.");
    Box(1, 8, 0, 23, 0);
    EXPECT_EQ(Row(0, 0, 24), "################.........");
    Color(0);
    Box(1, 0, 0, 23, 0); // xor with paper colour changes nothing
    EXPECT_EQ(Row(0, 0, 24), "################.........");
    Rule(0);
    Box(1, 4, 0, 7, 0);
    EXPECT_EQ(Row(0, 0, 24), "####....########.........");
    Rule(1);
    Box(1, 12, 0, 13, 0);
    EXPECT_EQ(Row(0, 0, 24), "####....####..##.........");
    Color(1);
    Rule(2);
    Box(1, 14, 0, 17, 0);
    EXPECT_EQ(Row(0, 0, 24), "####....####..####.......");
    Box(0, 50, 50, 60, 60);
    Box(9, 0, 100, 639, 199); // no such mode
    EXPECT_EQ(Ink(0, 100, 639, 199), 0);
}

TEST_F(GraphicsPrimitivesTest, PatternIsAlignedToTheScreenAndZeroBitsAreLeftAlone)
{
    Pattern({0x80, 0, 0, 0, 0, 0, 0, 0});
    Box(2, 3, 3, 20, 20);
    EXPECT_EQ(Ink(), 4);
    for (auto [x, y] : {std::pair{8, 8}, {16, 8}, {8, 16}, {16, 16}})
        EXPECT_TRUE(Pixel(x, y)) << x << "," << y;

    // Row bytes pick by y % 8, bits by x % 8, whatever the box's own origin.
    Call(0x00, 0x06);
    Pattern({0xC0, 0x01, 0, 0, 0, 0, 0, 0});
    Box(2, 5, 8, 17, 10);
    EXPECT_EQ(Row(8, 0, 17), "........##......##");
    EXPECT_EQ(Row(9, 0, 17), ".......#.......#..");
    EXPECT_EQ(Row(10, 0, 17), "..................");

    // Colour 0 through the pattern onto ink: 1 bits clear, 0 bits stay ink.
    FillScreen(true);
    Color(0);
    Pattern({0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA});
    Box(2, 0, 0, 7, 1);
    EXPECT_EQ(Row(0, 0, 8), "#.#.#.#.#");
    EXPECT_EQ(Row(1, 0, 8), ".#.#.#.##");

    // Exclusive or through the pattern inverts only under its 1 bits.
    Call(0x00, 0x06);
    Rule(3);
    Pattern({0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0, 0xF0});
    Box(1, 0, 30, 7, 30);
    Box(2, 0, 30, 7, 30);
    EXPECT_EQ(Row(30, 0, 7), "....####");
}

TEST_F(GraphicsPrimitivesTest, ClipRectangleLimitsEveryPrimitive)
{
    Clip(10, 10, 20, 20);
    Box(1, 0, 0, 639, 199);
    EXPECT_EQ(Ink(), 11 * 11);
    EXPECT_TRUE(Pixel(10, 10));
    EXPECT_TRUE(Pixel(20, 20));
    Call(0x00, 0x06);
    Clip(10, 10, 20, 20);
    Line(0, 15, 639, 15);
    Line(0, 0, 100, 100);
    Point(9, 9);
    Point(21, 21);
    Box(0, 5, 5, 15, 15);
    EXPECT_EQ(Ink(0, 0, 639, 199), Ink(10, 10, 20, 20));
    EXPECT_EQ(Row(15, 9, 21), ".###########.");
    EXPECT_TRUE(Pixel(15, 15) && Pixel(12, 12) && Pixel(15, 10));

    // Text reaches the clip's right edge: the last column inside is drawn as without a clip.
    Call(0x00, 0x06);
    Text(0, 0, "MMMM");
    const int edgeInk = Ink(12, 0, 12, 20);
    ASSERT_GT(edgeInk, 0) << "the text has ink in column 12";
    Call(0x00, 0x06);
    Clip(0, 0, 12, 199);
    Text(0, 0, "MMMM");
    EXPECT_EQ(Ink(12, 0, 12, 20), edgeInk) << "column 12, the clip's edge";
    EXPECT_EQ(Ink(13, 0, 639, 199), 0);

    // Inverted corners give an empty clip: nothing at all is drawn.
    for (auto c : {std::array{20, 10, 10, 20}, std::array{10, 20, 20, 10},
                   std::array{700, 0, 800, 199}, std::array{-50, -50, -1, 199}}) {
        Call(0x00, 0x06);
        Clip(c[0], c[1], c[2], c[3]);
        const uint64_t written = gfx.pixelsWritten;
        Box(1, 0, 0, 639, 199);
        Box(0, 0, 0, 639, 199);
        Line(0, 0, 639, 199);
        Point(15, 15);
        Text(0, 0, "Text");
        PutImage(0, 0, 0, MakeBitmap(8, 1, {0xFF}));
        EXPECT_EQ(Ink(), 0) << c[0] << "," << c[1] << " " << c[2] << "," << c[3];
        EXPECT_EQ(gfx.pixelsWritten, written);
    }
}

TEST_F(GraphicsPrimitivesTest, FarCoordinatesAreClippedToTheScreenAndCostOnlyTheVisiblePart)
{
    const auto start = std::chrono::steady_clock::now();
    Clip(-32768, -32768, 32767, 32767);
    Box(1, -32768, -32768, 32767, 32767);
    EXPECT_EQ(Ink(), 640 * 200);
    EXPECT_EQ(gfx.pixelsWritten, 640u * 200);

    Call(0x00, 0x06);
    Box(0, -32768, -32768, 32767, 32767); // outline entirely off the screen
    EXPECT_EQ(Ink(), 0);
    Box(0, -32768, 5, 32767, 150); // only its top and bottom edges cross the screen
    EXPECT_EQ(Ink(), 2 * 640);
    EXPECT_EQ(Row(5, 0, 639), std::string(640, '#'));

    Call(0x00, 0x06);
    Line(-32768, -32768, 32767, 32767); // the diagonal through (0, 0) .. (199, 199)
    EXPECT_EQ(Ink(), 200);
    EXPECT_TRUE(Pixel(0, 0) && Pixel(199, 199));
    Call(0x00, 0x06);
    Line(0, 100, 32767, 100);
    EXPECT_EQ(Ink(), 640);
    Call(0x00, 0x06);
    Line(639, -32768, 639, 32767);
    EXPECT_EQ(Ink(), 200);

    // Points and boxes just past each edge draw nothing.
    Call(0x00, 0x06);
    const uint64_t written = gfx.pixelsWritten;
    for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 200}, {32767, 32767}})
        Point(x, y);
    Box(1, 640, 0, 32767, 199);
    Box(1, -32768, 200, 639, 32767);
    EXPECT_EQ(gfx.pixelsWritten, written);
    Point(639, 199);
    Point(0, 0);
    EXPECT_EQ(Ink(), 2);

    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 500);
}

} // namespace
} // namespace testsupport
