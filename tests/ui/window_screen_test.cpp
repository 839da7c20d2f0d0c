// Windows on the emulated screen: what WindowOpen paints over a background (shadow
// checkerboard, cleared body, frame, title bar), what it leaves alone, how much heap it
// holds, and that WindowClose puts every pixel back.
#include "lxsim/heap.h"
#include "tests/support/golden.h"
#include "tests/ui/ui_screen.h"
#include "ui/window.h"

namespace
{

using namespace vor;

class WindowScreen : public uitest::UiScreenTest
{
  protected:
    // The background painted, and it and the heap in use kept, before a window opens over it.
    void PaintAndKeep()
    {
        PaintBackground();
        keptScreen = lcd();
        keptHeap = lxsim::Heap().inUse;
    }
    size_t HeapTaken() const { return lxsim::Heap().inUse - keptHeap; }
    // The window closed: every pixel and every byte of the heap as they were.
    void CloseAndExpectRestored(Window* w)
    {
        WindowClose(w);
        EXPECT_TRUE(lcd().bits == keptScreen.bits) << "the background was not restored exactly";
        EXPECT_EQ(lxsim::Heap().inUse, keptHeap);
    }

    lxsim::Lcd keptScreen;
    size_t keptHeap = 0;
};

TEST_F(WindowScreen, PickerWindowOverAPatternAndItsRestore)
{
    PaintAndKeep();

    Window* w = WindowOpen(0x0052, 175, 11, 465, 188, "Select icon to save");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(HeapTaken(), sizeof(Window) + 6924);
    EXPECT_TRUE(testsupport::MatchesGolden(lcd(), "ui_window"));

    // nothing beyond the window and its shadow; the corners the shadow leaves out untouched
    EXPECT_EQ(ChangedOutside(keptScreen, 175, 11, 471, 192), 0);
    EXPECT_EQ(ChangedInside(keptScreen, 466, 11, 471, 14), 0);
    EXPECT_EQ(ChangedInside(keptScreen, 175, 189, 179, 192), 0);
    // the shadow strips, with the bottom strip's one background column at left + 5
    EXPECT_TRUE(Checkerboard(466, 15, 471, 192));
    EXPECT_TRUE(Checkerboard(181, 189, 471, 192));
    EXPECT_EQ(InkCount(180, 189, 180, 192), 0);

    // the 12-pixel bar with the title inverted from (225, 12)
    EXPECT_TRUE(TextCells(225, 12, "Select icon to save", FONT_DEFAULT, true));
    EXPECT_EQ(InkCount(175, 11, 465, 11), Area(175, 11, 465, 11));
    EXPECT_EQ(InkCount(175, 12, 224, 22), Area(175, 12, 224, 22));
    EXPECT_EQ(InkCount(415, 12, 465, 22), Area(415, 12, 465, 22));
    // a 2-pixel frame around a cleared inner area of 287 x 164 at (177, 23)
    EXPECT_EQ(InkCount(175, 23, 176, 188), Area(175, 23, 176, 188));
    EXPECT_EQ(InkCount(464, 23, 465, 188), Area(464, 23, 465, 188));
    EXPECT_EQ(InkCount(175, 187, 465, 188), Area(175, 187, 465, 188));
    EXPECT_EQ(InkCount(177, 23, 463, 186), 0);

    CloseAndExpectRestored(w);
}

TEST_F(WindowScreen, WindowAtTheScreenCornerClampsItsCapture)
{
    PaintAndKeep();

    Window* w = WindowOpen(0x0052, 500, 150, 639, 199, "Corner");
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(HeapTaken(), sizeof(Window) + 1034);
    EXPECT_EQ(ChangedOutside(keptScreen, 500, 150, 639, 199), 0); // the shadow lies off the screen
    EXPECT_EQ(InkCount(500, 198, 639, 199), Area(500, 198, 639, 199));
    EXPECT_EQ(InkCount(638, 162, 639, 199), Area(638, 162, 639, 199));
    EXPECT_EQ(InkCount(502, 162, 637, 197), 0);

    CloseAndExpectRestored(w);
}

// Bar, title cells, frame and inner area for frame thickness and title variations.
TEST_F(WindowScreen, BarTitleFrameAndInnerArea)
{
    struct Case {
        const char* name;
        uint16_t flags;
        const char* title;
        int barBottom;
        int tx, ty;
        FontId font;
        int innerLeft, innerTop, innerRight, innerBottom;
    } cases[] = {
        // the frame's 14 exceed the small font's 9: title cells at top + 4
        {"frame 14, small font", 0x002E, "Hi", 63, 191, 54, FONT_SMALL, 114, 64, 285, 135},
        {"frame 0", 0x0000, "Hi", 61, 189, 51, FONT_DEFAULT, 100, 62, 299, 149},
        {"empty title", 0x0002, "", 61, 0, 0, FONT_DEFAULT, 102, 62, 297, 147},
    };
    const int left = 100, top = 50, right = 299, bottom = 149;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lcd().Clear();
        Window* w = WindowOpen(c.flags, left, top, right, bottom, c.title);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->innerLeft, c.innerLeft);
        EXPECT_EQ(w->innerTop, c.innerTop);
        EXPECT_EQ(w->innerLeft + w->innerWidth - 1, c.innerRight);
        EXPECT_EQ(w->innerTop + w->innerHeight - 1, c.innerBottom);

        int n = (int)strlen(c.title), cw = c.font >> 8, ch = c.font & 0xFF;
        EXPECT_TRUE(TextCells(c.tx, c.ty, c.title, c.font, true));
        int barInk = InkCount(left, top, right, c.barBottom);
        int cellInk = n ? InkCount(c.tx, c.ty, c.tx + n * cw - 1, c.ty + ch - 1) : 0;
        int cellArea = n ? n * cw * ch : 0;
        EXPECT_EQ(barInk - cellInk, Area(left, top, right, c.barBottom) - cellArea)
            << "background in the bar outside the title cells";

        EXPECT_EQ(InkCount(c.innerLeft, c.innerTop, c.innerRight, c.innerBottom), 0);
        int t = c.flags & WIN_FRAME;
        EXPECT_EQ(InkCount(left, c.barBottom + 1, right, bottom),
                  Area(left, c.barBottom + 1, right, bottom) -
                      Area(c.innerLeft, c.innerTop, c.innerRight, c.innerBottom))
            << "frame of " << t;
        EXPECT_EQ(InkCount(0, 0, 639, 199), InkCount(left, top, right, bottom));
        WindowClose(w);
    }
}

// Windows whose area passes what a Bitmap can hold, or whose corners wrapped past each
// other, keep the part of the screen they cover and give back every pixel of it.
TEST_F(WindowScreen, WindowsBeyondWhatABitmapHoldsStillRestoreTheScreen)
{
    struct Case {
        const char* name;
        int16_t left, top, right, bottom;
    } cases[] = {
        {"40,001 pixels wide: 275,063 bytes", -20000, 50, 20000, 100},
        {"right corner wrapped below the left", 30000, 40, -25536, 120},
        // one byte a row fits 16 bits, but the capture's 32,968 rows pass the height word
        {"two columns, 32,923 rows", 300, -32768, 301, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintBackground();
        const lxsim::Lcd before = lcd();
        const size_t heapBefore = lxsim::Heap().inUse;
        Window* w = WindowOpen(0x0052, c.left, c.top, c.right, c.bottom, "Wide");
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(lcd().bits == before.bits) << "nothing of the window was drawn";
        WindowClose(w);
        EXPECT_TRUE(lcd().bits == before.bits) << "the screen under the window was not restored";
        EXPECT_EQ(lxsim::Heap().inUse, heapBefore);
    }
}

TEST_F(WindowScreen, CloseWithoutSavedBackgroundLeavesTheWindowShown)
{
    PaintBackground();
    const lxsim::Lcd before = lcd();
    Window* w = WindowOpen(0x0012, 100, 50, 299, 149, "Kept");
    const lxsim::Lcd shown = lcd();
    EXPECT_FALSE(shown.bits == before.bits);
    WindowClose(w);
    EXPECT_TRUE(lcd().bits == shown.bits);
}

// Windows closed in the reverse order of opening give back the screen as it was.
TEST_F(WindowScreen, OverlappingWindowsClosedInReverseOrder)
{
    PaintBackground();
    const lxsim::Lcd before = lcd();
    Window* outer = WindowOpen(0x0052, 100, 40, 400, 160, "Outer");
    const lxsim::Lcd withOuter = lcd();
    Window* inner = WindowOpen(0x0053, 250, 100, 500, 180, "Inner");
    WindowClose(inner);
    EXPECT_TRUE(lcd().bits == withOuter.bits);
    WindowClose(outer);
    EXPECT_TRUE(lcd().bits == before.bits);
}

} // namespace
