// WindowOpen, WindowClose and WindowText at the level of the graphics-service calls and
// heap requests: capture before drawing, the shadow, body, frame and title bar in order,
// the inner area, the settings left behind, and both out-of-memory paths.
#include <array>

#include "platform/vor.h"
#include "tests/ui/ui_calls.h"
#include "ui/window.h"

namespace
{

using uitest::Call;
using uitest::UiCallTest;
using namespace vor;

using WindowCalls = UiCallTest;

// Neighbouring rows are complements of each other, so ink and clear pixels alternate both across
// and down.
const std::vector<uint8_t> kCheckerboard = {0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA};

// A window's inner area as {left, top, width, height}.
using Area = std::array<int16_t, 4>;
Area InnerArea(const Window* w)
{
    return {w->innerLeft, w->innerTop, w->innerWidth, w->innerHeight};
}

// The picker's window, WindowOpen(0x0052, 175, 11, 465, 188, "Select icon to save"): every
// call with its operands.
const std::vector<Call> kPickerWindowCalls = {
    {0x0D, 0, 175, 11}, // capture first, before anything is drawn
    {0x01, 0, 0, 0},
    {0x0A, 0, 0, 0},
    // shadow strips cleared, then patterned; the bottom pattern starts at left + 6
    {0x09, 0, 0, 0},
    {0x08, 0, 466, 15},
    {0x05, 1, 471, 192},
    {0x08, 0, 180, 189},
    {0x05, 1, 471, 192},
    {0x09, 1, 0, 0},
    {0x08, 0, 466, 15},
    {0x05, 2, 471, 192},
    {0x08, 0, 181, 189},
    {0x05, 2, 471, 192},
    // body cleared, then the two frame outlines, innermost first
    {0x09, 0, 0, 0},
    {0x08, 0, 175, 11},
    {0x05, 1, 465, 188},
    {0x09, 1, 0, 0},
    {0x08, 0, 176, 12},
    {0x05, 0, 464, 187},
    {0x08, 0, 175, 11},
    {0x05, 0, 465, 188},
    // title: font, 12-pixel bar, inverted text
    {0x10, 0, 0x0A0B, 0},
    {0x11, 0, 0, 0},
    {0x08, 0, 175, 11},
    {0x05, 1, 465, 22},
    {0x0A, 3, 0, 0},
    {0x0F, 0, 225, 12},
    // the outermost bracket closes: the whole state again
    {0x08, 0, 175, 11},
    {0x10, 0, 0x0A0B, 0},
    {0x11, 0, 0, 0},
    {0x0B, 0, 0xFFFF, 0},
    {0x09, 1, 0, 0},
    {0x01, 0, 0, 0},
    {0x0A, 3, 0, 0},
};

// The picker's window, step by step: every call with its operands.
TEST_F(WindowCalls, PickerWindowIssuesTheExactSequence)
{
    Window* w = WindowOpen(0x0052, 175, 11, 465, 188, "Select icon to save");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(uitest::Brief(recorder.calls()), kPickerWindowCalls);

    const auto& capture = recorder.calls().front();
    EXPECT_EQ(capture.si, 471);
    EXPECT_EQ(capture.bp, 192);
    EXPECT_EQ(CallsOf(0x01).front().pattern, kCheckerboard);
    EXPECT_EQ(CallsOf(0x0F).front().text, "Select icon to save");

    // the Window record, then the 6,924-byte background
    ASSERT_EQ(uitest::Log().requests.size(), 2u);
    EXPECT_EQ(uitest::Log().requests[0], sizeof(Window));
    EXPECT_EQ(uitest::Log().requests[1], 6924u);
    EXPECT_EQ((void*)w->background, uitest::Log().blocks[1]);

    EXPECT_EQ(w->flags, 0x0052);
    EXPECT_EQ(w->titleFont, FONT_DEFAULT);
    EXPECT_EQ(w->left, 175);
    EXPECT_EQ(w->top, 11);
    EXPECT_EQ(w->right, 465);
    EXPECT_EQ(w->bottom, 188);
    EXPECT_EQ(InnerArea(w), (Area{177, 23, 287, 164}));
    WindowClose(w);
}

// Geometry of the inner area and the title for frame thickness, font and title variations.
TEST_F(WindowCalls, InnerAreaAndTitlePlacement)
{
    struct Case {
        const char* name;
        uint16_t flags;
        int16_t left, top, right, bottom;
        const char* title;
        int16_t innerLeft, innerTop, innerWidth, innerHeight;
        int16_t barBottom; // -1: no bar
        int16_t tx, ty;
    } cases[] = {
        {"frame 0, title", 0x0000, 100, 50, 299, 149, "Hi", 100, 62, 200, 88, 61, 189, 51},
        {"frame 0, no title", 0x0000, 100, 50, 299, 149, nullptr, 100, 50, 200, 100, -1, 0, 0},
        {"frame 3, no title", 0x0003, 100, 50, 299, 149, nullptr, 103, 53, 194, 94, -1, 0, 0},
        // the frame is thicker than the small font's bar of 9: the bar takes the frame's 14
        {"frame 14, small", 0x002E, 100, 50, 299, 149, "Hi", 114, 64, 172, 72, 63, 191, 54},
        {"frame 2, small", 0x0022, 100, 50, 299, 149, "Hi", 102, 59, 196, 89, 58, 191, 51},
        {"empty title", 0x0002, 100, 50, 299, 149, "", 102, 62, 196, 86, 61, 199, 51},
        // wider than the window: signed halving centres it over the window, (99 - 200) / 2
        {"wide title", 0x0001, 100, 50, 199, 149, "abcdefghijklmnopqrst", 101, 62, 98, 87, 61, 50,
         51},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.Clear();
        Window* w = WindowOpen(c.flags, c.left, c.top, c.right, c.bottom, c.title);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->titleFont, (c.flags & WIN_SMALLFONT) ? FONT_SMALL : FONT_DEFAULT);
        EXPECT_EQ(InnerArea(w), (Area{c.innerLeft, c.innerTop, c.innerWidth, c.innerHeight}));

        auto texts = CallsOf(0x0F);
        auto boxes = CallsOf(0x05);
        int outlines = 0;
        for (const auto& b : boxes)
            outlines += b.al == GFX_OUTLINE;
        EXPECT_EQ(outlines, c.flags & WIN_FRAME);
        if (c.barBottom < 0) {
            EXPECT_TRUE(texts.empty());
            EXPECT_EQ(boxes.size(), 1u + outlines); // the body and the outlines only
        } else {
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0].text, c.title);
            EXPECT_EQ((int16_t)texts[0].cx, c.tx);
            EXPECT_EQ((int16_t)texts[0].dx, c.ty);
            const auto& bar = boxes.back();
            EXPECT_EQ(bar.al, GFX_SOLID);
            EXPECT_EQ(bar.cx, c.right);
            EXPECT_EQ((int16_t)bar.dx, c.barBottom);
        }
        EXPECT_TRUE(CallsOf(0x0D).empty()) << "captured without WIN_SAVEBACK";
        WindowClose(w);
    }
}

TEST_F(WindowCalls, SettingsLeftBehind)
{
    // This is neither of the two title fonts, so finding it unchanged shows that no font was
    // selected.
    gfxState.font = 0x0610;
    Window* plain = WindowOpen(0x0002, 10, 20, 109, 79, nullptr);
    EXPECT_EQ(gfxState.rule, GFX_REPLACE);
    EXPECT_EQ(gfxState.font, 0x0610); // no title: the font stays
    EXPECT_EQ(gfxState.color, GFX_INK);
    // The position left behind is the window's top left corner, with or without a title.
    EXPECT_EQ(gfxState.x, 10);
    EXPECT_EQ(gfxState.y, 20);
    // The pattern is set even though this window has no shadow to fill with it.
    EXPECT_EQ(std::vector<uint8_t>(gfxState.fillPattern, gfxState.fillPattern + 8), kCheckerboard);
    WindowClose(plain);

    Window* titled = WindowOpen(0x0022, 10, 20, 109, 79, "T");
    // The title's exclusive or stays in force, so a caller that draws next must set its own rule
    // if it wants another.
    EXPECT_EQ(gfxState.rule, GFX_XOR);
    EXPECT_EQ(gfxState.font, FONT_SMALL);
    EXPECT_EQ(gfxState.color, GFX_INK);
    EXPECT_EQ(gfxState.x, 10);
    EXPECT_EQ(gfxState.y, 20);
    WindowClose(titled);
}

TEST_F(WindowCalls, CaptureAtTheScreenCornerIsClampedButSizedForTheShadow)
{
    Window* w = WindowOpen(0x0052, 500, 150, 639, 199, nullptr);
    ASSERT_NE(w, nullptr);
    auto captures = CallsOf(0x0D);
    ASSERT_EQ(captures.size(), 1u);
    EXPECT_EQ(uitest::Brief(captures), (std::vector<Call>{{0x0D, 0, 500, 150}}));
    // The capture stops at the last column and row of the screen, but the block is sized for the
    // unclamped area. Columns 500 to 645 need 19 bytes a row, and with 54 rows and the 8 extra
    // bytes that makes 1,034; the clamped area would need only 908.
    EXPECT_EQ(captures[0].si, 639);
    EXPECT_EQ(captures[0].bp, 199);
    EXPECT_EQ(uitest::Log().requests.back(), 1034u);
    WindowClose(w);
}

TEST_F(WindowCalls, CloseRestoresTheSavedAreaAndReleasesBothBlocks)
{
    Window* w = WindowOpen(0x0052, 175, 11, 465, 188, "Select icon to save");
    // Read before closing, because WindowClose frees the record that holds this pointer.
    void* background = w->background;
    recorder.Clear();
    WindowClose(w);
    ASSERT_EQ(recorder.calls().size(), 1u); // one image call, no bracket re-send
    const auto& put = recorder.calls()[0];
    EXPECT_EQ(put.function, 0x0E);
    EXPECT_EQ(put.al, GFX_REPLACE);
    EXPECT_EQ(put.cx, 175);
    EXPECT_EQ(put.dx, 11);
    // The background goes first, since its pointer is kept in the record.
    EXPECT_EQ(uitest::Log().freed, (std::vector<void*>{background, (void*)w}));
}

TEST_F(WindowCalls, CloseWithoutSavedBackgroundDrawsNothing)
{
    // 0x0012 is 0x0052 without WIN_SAVEBACK, so no background block is requested.
    Window* w = WindowOpen(0x0012, 10, 10, 100, 100, "x");
    EXPECT_EQ(w->background, nullptr);
    EXPECT_EQ(uitest::Log().requests.size(), 1u); // the record only
    recorder.Clear();
    WindowClose(w);
    EXPECT_TRUE(recorder.calls().empty());
    EXPECT_EQ(uitest::Log().freed, (std::vector<void*>{(void*)w}));
}

TEST_F(WindowCalls, TextIsPlacedInTheInnerAreaWithTheSettingsInForce)
{
    Window* w = WindowOpen(0x0002, 175, 11, 465, 188, "Title");
    recorder.Clear();
    WindowText(w, 5, 7, "line");
    EXPECT_EQ(uitest::Brief(recorder.calls()), (std::vector<Call>{{0x0F, 0, 182, 30}}));
    EXPECT_EQ(recorder.calls()[0].text, "line");
    WindowInset(w, 3);
    EXPECT_EQ(InnerArea(w), (Area{180, 26, 281, 158}));
    WindowClose(w);
}

TEST_F(WindowCalls, NoMemoryForTheRecordDrawsNothingAndClosesTheBracket)
{
    // The hook answers 0, so the refused request is not tried again, and the log ends with a
    // single entry. TearDown puts the usual hook back.
    SetMemFailHook(uitest::GiveUp);
    uitest::Log().refuseRequest = 1;
    EXPECT_EQ(WindowOpen(0x0052, 175, 11, 465, 188, "Select icon to save"), nullptr);
    // The early return has to close the drawing bracket too; a depth left above 0 would hold back
    // the closing re-send in later drawing.
    EXPECT_EQ(gfxDepth, 0);
    for (uint8_t drawing : {0x05, 0x06, 0x0D, 0x0F})
        EXPECT_EQ(recorder.Count(drawing), 0u) << int(drawing);
    EXPECT_EQ(uitest::Log().requests.size(), 1u);
}

using WindowCallsDeathTest = UiCallTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has this second alias.
TEST_F(WindowCallsDeathTest, NoMemoryForTheBackgroundIsFatal)
{
    // The statement runs in a child process, so the hook and the refusal set inside it do not
    // reach this one. Request 2 is the background: unlike a refused record, which makes WindowOpen
    // return null, it ends the program with exit code 1 and the message on stderr.
    EXPECT_EXIT(
        {
            SetMemFailHook(uitest::GiveUp);
            uitest::Log().refuseRequest = 2;
            WindowOpen(0x0052, 175, 11, 465, 188, "Select icon to save");
        },
        ::testing::ExitedWithCode(1), "^Fatal error: Out of memory\n$");
}

} // namespace
