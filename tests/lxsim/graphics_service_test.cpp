// The graphics service's call contract: the mode switch and its defaults, the font
// directory (10h/11h), which registers a call may write, unknown functions, and counters.
#include <cstdint>
#include "lxsim/fonts.h"
#include "tests/lxsim/graphics_fixture.h"

namespace testsupport
{
namespace
{

using GraphicsServiceTest = GraphicsTest;

TEST_F(GraphicsServiceTest, ModeSwitchClearsScreenAnswersZeroAndRestoresDefaults)
{
    // Leave every setting far from its default and ink on the screen.
    FillScreen(true);
    Clip(5, 5, 6, 6);
    Color(0);
    Rule(3);
    Style(0x0001);
    Pattern({0, 0, 0, 0, 0, 0, 0, 0});
    Font(0x0808);
    MoveTo(300, 100);

    vor::Regs r = Call(0x00, 0x06, {.cx = 0x1234});
    EXPECT_EQ(r.ax, 0);
    EXPECT_EQ(r.cx, 0x1234);
    EXPECT_TRUE(lcd.graphicsMode);
    EXPECT_EQ(Ink(), 0);

    // Pattern box from the pen to (639, 199): pen (0, 0), clip whole screen, colour 1,
    // rule 0 and the all-ones pattern ink every pixel.
    Call(0x05, 2, {.cx = 639, .dx = 199});
    EXPECT_EQ(Ink(), 640 * 200);
    // Rule 0 (not xor) with a solid line style: a line over ink leaves it ink, and one over
    // paper is unbroken.
    Line(0, 0, 639, 0);
    EXPECT_EQ(Ink(0, 0, 639, 0), 640);
    Call(0x00, 0x06);
    Line(0, 0, 31, 0);
    EXPECT_EQ(Row(0, 0, 32), std::string(32, '#') + ".");
    // Font 0A0Bh: force text paints one blank 10 x 11 cell.
    Call(0x00, 0x06);
    FillScreen(true);
    Rule(8);
    Text(0, 20, " ");
    EXPECT_EQ(Ink(0, 20, 10, 31), 11 * 12 - 10 * 11);
    EXPECT_FALSE(Pixel(9, 30));
    EXPECT_TRUE(Pixel(10, 30));
    EXPECT_TRUE(Pixel(9, 31));

    FillScreen(true);
    r = Call(0x00, 0x03);
    EXPECT_EQ(r.ax, 0);
    EXPECT_FALSE(lcd.graphicsMode);
    EXPECT_EQ(Ink(), 0);
}

TEST_F(GraphicsServiceTest, OtherModesDoNothing)
{
    Graphics();
    Box(1, 0, 0, 9, 9);
    for (uint8_t mode : {0x00, 0x02, 0x04, 0x07, 0xFF}) {
        vor::Regs r = Call(0x00, mode);
        EXPECT_EQ(r.ax, vor::RegsAx(0x00, mode)) << (int)mode;
        EXPECT_TRUE(lcd.graphicsMode) << (int)mode;
        EXPECT_EQ(Ink(), 100) << (int)mode;
    }
}

TEST_F(GraphicsServiceTest, FontQueryAnswersReferenceAndSegment)
{
    struct Case {
        uint16_t id, ax, dx;
    } cases[] = {
        {0x0A0B, 8, lxsim::GraphicsService::kFontSegment},
        {0x0808, 4, lxsim::GraphicsService::kFontSegment},
        {0x0610, 0, 0},
        {0x100C, 0, 0},
        {0x0000, 0, 0},
    };
    for (const Case& c : cases) {
        vor::Regs r = Call(0x10, 0, {.cx = c.id, .si = 0x5555, .di = 0x6666, .bp = 0x7777});
        EXPECT_EQ(r.ax, c.ax) << std::hex << c.id;
        EXPECT_EQ(r.dx, c.dx) << std::hex << c.id;
        EXPECT_EQ(r.cx, c.id);
        EXPECT_EQ(r.si, 0x5555);
        EXPECT_EQ(r.di, 0x6666);
        EXPECT_EQ(r.bp, 0x7777);
    }
}

TEST_F(GraphicsServiceTest, FontSelectionByReferenceSetsTheCellWidth)
{
    Graphics();
    Font(0x0808);
    Rule(8); // force text paints whole cells, so the cell size shows on inked paper
    FillScreen(true);
    Text(0, 0, "  ");
    EXPECT_EQ(Ink(0, 0, 20, 12), 21 * 13 - 16 * 8);

    // An unknown reference leaves the font selected.
    Call(0x11, 0, {.di = 0x1234});
    FillScreen(true);
    Text(0, 0, " ");
    EXPECT_EQ(Ink(0, 0, 20, 12), 21 * 13 - 8 * 8);

    Font(0x0A0B);
    FillScreen(true);
    Text(0, 0, " ");
    EXPECT_EQ(Ink(0, 0, 20, 12), 21 * 13 - 10 * 11);
}

TEST_F(GraphicsServiceTest, CallsOtherThanModeAndFontQueryWriteNoRegister)
{
    Graphics();
    const char text[] = "Ab";
    std::vector<uint8_t> pattern(8, 0x55);
    std::vector<uint8_t> image(8 + 2 * 4, 0);
    struct Case {
        uint8_t ah, al;
        Operands o;
    } cases[] = {
        {0x01, 0, {.esdi = pattern.data()}},
        {0x04, 0, {.cx = 1, .dx = 2, .si = 600, .di = 190}},
        {0x05, 1, {.cx = 50, .dx = 50}},
        {0x06, 0, {.cx = 70, .dx = 20}},
        {0x07, 0, {.cx = 3, .dx = 3}},
        {0x08, 0, {.cx = 9, .dx = 9}},
        {0x09, 1, {}},
        {0x0A, 3, {}},
        {0x0B, 0, {.cx = 0xF0F0}},
        {0x0D, 0, {.cx = 0, .dx = 0, .si = 9, .bp = 3, .esdi = image.data()}},
        {0x0E, 0, {.cx = 20, .dx = 20, .esdi = image.data()}},
        {0x0F, 0, {.cx = 0, .dx = 100, .esdi = text}},
        {0x11, 0, {.di = 4}},
        {0x12, 2, {.cx = 60, .dx = 60, .si = 0, .di = 3}},
        {0x02, 0x11, {.cx = 1, .dx = 2, .si = 3, .di = 4, .bp = 5}},
        {0x0C, 0x22, {.cx = 1, .dx = 2, .si = 3, .di = 4, .bp = 5}},
        {0x13, 0x33, {.cx = 1, .dx = 2, .si = 3, .di = 4, .bp = 5}},
        {0xFF, 0x44, {.cx = 1, .dx = 2, .si = 3, .di = 4, .bp = 5}},
    };
    for (const Case& c : cases) {
        vor::Regs before{};
        before.ax = vor::RegsAx(c.ah, c.al);
        before.bx = 0xB0B0;
        before.cx = (uint16_t)c.o.cx;
        before.dx = (uint16_t)c.o.dx;
        before.si = (uint16_t)c.o.si;
        before.di = (uint16_t)c.o.di;
        before.bp = (uint16_t)c.o.bp;
        before.es = 0xE5E5;
        before.esdi = const_cast<void*>(c.o.esdi);
        before.flags = 0x0202;
        vor::Regs after = before;
        gfx.Call(after);
        auto fields = [](const vor::Regs& r) {
            return std::vector<uint64_t>{
                r.ax,   r.bx, r.cx, r.dx, r.si, r.di, r.bp, r.es, (uint64_t)(uintptr_t)r.esdi,
                r.flags};
        };
        EXPECT_EQ(fields(after), fields(before)) << "function " << std::hex << (int)c.ah;
    }
}

TEST_F(GraphicsServiceTest, UnknownFunctionsChangeNeitherScreenNorState)
{
    Graphics();
    Box(1, 10, 10, 20, 20);
    const auto screen = lcd.bits;
    MoveTo(0, 0);
    for (uint8_t ah : {0x02, 0x03, 0x0C, 0x13, 0x20, 0x80, 0xFF})
        Call(ah, 0x01, {.cx = 100, .dx = 100, .si = 200, .di = 150, .bp = 7});
    EXPECT_EQ(lcd.bits, screen);
    // The pen is still at (0, 0): a box from it reaches the origin.
    Call(0x05, 1, {.cx = 1, .dx = 1});
    EXPECT_TRUE(Pixel(0, 0));
    EXPECT_EQ(gfx.callsByFunction[0x0C], 1u);
}

TEST_F(GraphicsServiceTest, CountersCountCallsScrollsAndStoredPixels)
{
    Graphics();
    EXPECT_EQ(gfx.calls, 1u);
    EXPECT_EQ(gfx.pixelsWritten, 0u);

    Box(1, 0, 0, 9, 9); // 100 pixels
    EXPECT_EQ(gfx.pixelsWritten, 100u);
    Box(1, 0, 0, 9, 9); // stored again although nothing changes
    EXPECT_EQ(gfx.pixelsWritten, 200u);
    Style(0xAAAA);
    Line(0, 50, 15, 50); // every other pixel of 16
    EXPECT_EQ(gfx.pixelsWritten, 208u);
    Point(700, 5); // off the screen: nothing stored
    EXPECT_EQ(gfx.pixelsWritten, 208u);
    Scroll(2, 0, 0, 9, 9, 1); // 100 pixels moved or filled
    Scroll(3, 0, 0, 9, 9, 1);
    Scroll(7, 0, 0, 9, 9, 1); // no such direction
    EXPECT_EQ(gfx.scrolls, 2u);
    EXPECT_EQ(gfx.pixelsWritten, 408u);

    EXPECT_EQ(gfx.callsByFunction[0x08], 6u);
    EXPECT_EQ(gfx.callsByFunction[0x05], 2u);
    EXPECT_EQ(gfx.callsByFunction[0x12], 3u);
    EXPECT_EQ(gfx.calls, 1u + 4 + 1 + 2 + 1 + 6);
}

} // namespace
} // namespace testsupport

namespace
{

// The glyph of a code in either ROM font, as its ink rows, and whether it has any ink.
bool HasInk(uint16_t font, int code)
{
    if (font == 0x0808) {
        for (int row = 0; row < 8; ++row)
            if (lxsim::kRomFont0808Glyphs[code * 8 + row])
                return true;
        return false;
    }
    for (int byte = 0; byte < 22; ++byte)
        if (lxsim::kRomFont0A0BGlyphs[code * 22 + byte])
            return true;
    return false;
}

} // namespace

// DOS texts are code page 437 bytes: both fonts draw a letter for the upper half's letters
// (84h is a-umlaut, 81h u-umlaut, A4h n-tilde, E1h sharp s), where ISO 8859-1 would have a
// control code or another letter, and both leave the same codes blank only where the small
// font's source has no glyph.
TEST(RomFonts, BothTakeCodePage437ForTheUpperHalf)
{
    for (int code : {0x80, 0x81, 0x84, 0x8E, 0x99, 0x9A, 0xA4, 0xA5, 0xB3, 0xC4, 0xDB, 0xE1})
        for (uint16_t font : {0x0808, 0x0A0B})
            EXPECT_TRUE(HasInk(font, code)) << std::hex << font << " " << code;
    int sameInk = 0;
    for (int code = 0x80; code <= 0xFF; ++code)
        sameInk += HasInk(0x0808, code) == HasInk(0x0A0B, code);
    EXPECT_GE(sameInk, 128 - 5) << "only the five codes the 8 x 8 source lacks may differ";
}
