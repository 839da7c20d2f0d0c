// The pixel grid item: where each pixel's cell and the cursor land, the keys that move and
// toggle, the pen, the repaints that draw only what changed (and leave the screen exactly as
// a whole drawing would), and a heap that refuses the item's copy of the shown rows.
#include <gtest/gtest.h>

#include <random>

#include "dialog/picture.h"
#include "dialog/pixelgrid.h"
#include "lxsim/heap.h"
#include "seam/int5f.h"
#include "tests/dialog/items_support.h"
#include "tests/support/dialog_harness.h"
#include "tests/support/test_item.h"

using namespace vor;
using itemtest::MakeBitmap;

namespace
{

class PixelGridTest : public itemtest::ItemTest
{
  protected:
    // A 44 x 32 picture in a box that fits cells of 5 (the editor's), with a second item
    // that takes the focus, so that the grid can lose it.
    void ShowGrid(std::vector<uint8_t> pixels, const PixelGridSetup* setup = nullptr,
                  int16_t w = 227, int16_t h = 166)
    {
        bytes = std::move(pixels);
        items = {
            {4, 2, w, h, 0, nullptr, setup, IhPixelGrid, sizeof(PixelGridState), nullptr},
            testsupport::MakeTestItem(other, 250, 2, 20, 20),
        };
        dialog = testsupport::MakeDialog(items, 0, 400, 190);
        ASSERT_EQ(DialogCreate(&dialog), 1);
        ASSERT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_BITMAP, Picture()), 1);
        ShowCreated(dialog, 10, 2);
    }
    Bitmap* Picture() { return (Bitmap*)bytes.data(); }
    bool Bit(int x, int y) const
    {
        return BitmapPixel((const Bitmap*)bytes.data(), (int16_t)x, (int16_t)y);
    }
    void Flip(int x, int y) { BitmapSetPixel(Picture(), (int16_t)x, (int16_t)y, !Bit(x, y)); }
    // Screen position of the top-left of cell (x, y)'s gap lines, for cells of 5 with the
    // grid filling the 227 x 166 box: 3 pixels of ticks, then the frame.
    int CellX(int x) const { return ItemLeft(dialog, 0) + 3 + 1 + 5 * x; }
    int CellY(int y) const { return ItemTop(dialog, 0) + 3 + 1 + 5 * y; }
    int SquareInk(int x, int y) const
    {
        return InkCount(CellX(x) + 1, CellY(y) + 1, CellX(x) + 4, CellY(y) + 4);
    }
    PixelGridState* State() { return (PixelGridState*)items[0].privateData; }
    int16_t Key(KeyCode key)
    {
        return IhPixelGrid(IM_KEY, (int16_t)key, nullptr, &dialog, &items[0]);
    }
    // The screen as a whole drawing of the grid leaves it.
    lxsim::Lcd Redrawn()
    {
        lxsim::Lcd now = Snapshot();
        IhPixelGrid(IM_DRAW, 0, nullptr, &dialog, &items[0]);
        lxsim::Lcd whole = Snapshot();
        machine->lcd = now;
        return whole;
    }

    std::vector<uint8_t> bytes;
    testsupport::TestItem other;
};

std::vector<uint8_t> Pattern()
{
    std::vector<uint8_t> bytes = MakeBitmap(44, 32, false);
    std::mt19937 random(7);
    for (size_t i = 8; i < bytes.size(); ++i)
        bytes[i] = (uint8_t)random();
    return bytes;
}

TEST_F(PixelGridTest, EachPixelIsASquareAndTheCursorARingWithAMark)
{
    std::vector<uint8_t> pixels = MakeBitmap(44, 32, false);
    BitmapSetPixel((Bitmap*)pixels.data(), 1, 0, 1);
    BitmapSetPixel((Bitmap*)pixels.data(), 43, 31, 1);
    BitmapSetPixel((Bitmap*)pixels.data(), 0, 0, 1);
    BitmapSetPixel((Bitmap*)pixels.data(), 1, 1, 1);
    BitmapSetPixel((Bitmap*)pixels.data(), 2, 1, 1);
    ShowGrid(pixels);
    EXPECT_EQ(PixelGridCell(&items[0]), 5);
    EXPECT_EQ(SquareInk(1, 0), 16);
    EXPECT_EQ(SquareInk(43, 31), 16);
    EXPECT_EQ(SquareInk(2, 0), 0);
    EXPECT_FALSE(Pixel(CellX(2), CellY(1) + 2)) << "a gap line between two set squares";
    EXPECT_EQ(SquareInk(2, 1), 16);
    // The cursor on (0, 0), set: its gap lines in ink, a 2 x 2 clear mark in its square.
    EXPECT_EQ(InkCount(CellX(0), CellY(0), CellX(0) + 5, CellY(0)), 6);
    EXPECT_EQ(SquareInk(0, 0), 12);
    EXPECT_FALSE(Pixel(CellX(0) + 2, CellY(0) + 2));
    // The frame around all cells, and ticks at every fourth column above it.
    EXPECT_TRUE(Pixel(CellX(0) - 1, CellY(10)));
    EXPECT_TRUE(Pixel(CellX(44) + 1, CellY(10)));
    EXPECT_TRUE(Pixel(CellX(4), CellY(0) - 3));
    EXPECT_FALSE(Pixel(CellX(3), CellY(0) - 3));

    // Focus gone: the cursor is not shown; back: shown again.
    lxsim::Lcd focused = Snapshot();
    ASSERT_EQ(DialogFocusItem(&dialog, 1), 1);
    EXPECT_EQ(SquareInk(0, 0), 16);
    EXPECT_FALSE(Pixel(CellX(0) + 5, CellY(0) + 2));
    ASSERT_EQ(DialogFocusItem(&dialog, 0), 1);
    EXPECT_TRUE(Snapshot().bits == focused.bits);

    // The mark on a clear pixel is ink.
    Key(KEY_RIGHT);
    Key(KEY_RIGHT);
    EXPECT_EQ(SquareInk(2, 0), 4);
}

TEST_F(PixelGridTest, ArrowsStopAtTheEdgesAndSpaceTogglesTheCallersPixel)
{
    ShowGrid(MakeBitmap(44, 32, false));
    const struct {
        KeyCode key;
        int times;
        int16_t x, y;
    } moves[] = {
        {KEY_LEFT, 1, 0, 0},    {KEY_UP, 1, 0, 0},     {KEY_RIGHT, 60, 43, 0},
        {KEY_DOWN, 60, 43, 31}, {KEY_LEFT, 3, 40, 31}, {KEY_UP, 2, 40, 29},
    };
    for (const auto& m : moves)
        for (int i = 0; i < m.times; ++i)
            ASSERT_EQ(Key(m.key), IK_USED);
    BitmapPoint at{-1, -1};
    ASSERT_EQ(DialogGetItem(&dialog, 0, PIXELGRID_GET_CURSOR, &at), 1);
    EXPECT_EQ(at.x, 40);
    EXPECT_EQ(at.y, 29);
    EXPECT_EQ(Key(KEY_SPACE), IK_USED);
    EXPECT_TRUE(Bit(40, 29));
    EXPECT_EQ(SquareInk(40, 29), 12);
    EXPECT_EQ(Key(0x3920), IK_USED) << "Space as typed, both bytes";
    EXPECT_FALSE(Bit(40, 29));
    EXPECT_EQ(Key(KEY_ENTER), IK_IGNORED);
    EXPECT_EQ(Key(0x1E61), IK_IGNORED);

    ASSERT_EQ(DialogFocusItem(&dialog, 1), 1);
    EXPECT_EQ(Key(KEY_SPACE), IK_IGNORED) << "only while focused";
    EXPECT_FALSE(Bit(40, 29));
    BitmapPoint far{100, -5};
    ASSERT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_CURSOR, &far), 1);
    ASSERT_EQ(DialogGetItem(&dialog, 0, PIXELGRID_GET_CURSOR, &at), 1);
    EXPECT_EQ(at.x, 43) << "clamped to the picture";
    EXPECT_EQ(at.y, 0);
}

TEST_F(PixelGridTest, ThePenPaintsWhereTheCursorMoves)
{
    ShowGrid(MakeBitmap(44, 32, false));
    ASSERT_EQ(
        DialogSetItem(&dialog, 0, PIXELGRID_SET_PEN, (const void*)(intptr_t)PIXELGRID_PEN_INK), 1);
    EXPECT_FALSE(Bit(0, 0)) << "putting the pen down paints nothing";
    Key(KEY_RIGHT);
    Key(KEY_RIGHT);
    Key(KEY_DOWN);
    EXPECT_TRUE(Bit(1, 0) && Bit(2, 0) && Bit(2, 1));
    ASSERT_EQ(
        DialogSetItem(&dialog, 0, PIXELGRID_SET_PEN, (const void*)(intptr_t)PIXELGRID_PEN_ERASE),
        1);
    Key(KEY_UP);
    EXPECT_FALSE(Bit(2, 0));
    int16_t pen = -1;
    ASSERT_EQ(DialogGetItem(&dialog, 0, PIXELGRID_GET_PEN, &pen), 1);
    EXPECT_EQ(pen, PIXELGRID_PEN_ERASE);
    EXPECT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_PEN, (const void*)(intptr_t)3), 0);
    ASSERT_EQ(
        DialogSetItem(&dialog, 0, PIXELGRID_SET_PEN, (const void*)(intptr_t)PIXELGRID_PEN_OFF), 1);
    Key(KEY_LEFT);
    EXPECT_TRUE(Bit(1, 0));
    EXPECT_TRUE(Snapshot().bits == Redrawn().bits);
}

// The service calls of one key: a handful of boxes, none larger than a cell's ring, and the
// screen afterwards is the one a whole drawing gives.
TEST_F(PixelGridTest, AMoveOrAToggleDrawsOnlyTheCellsThatChange)
{
    ShowGrid(Pattern());
    for (KeyCode key : {KEY_RIGHT, KEY_SPACE, KEY_DOWN, KEY_SPACE, KEY_LEFT}) {
        SCOPED_TRACE(key);
        testsupport::CallRecorder& calls = Record();
        ASSERT_EQ(Key(key), IK_USED);
        size_t boxes = calls.Count(GFX_FN_BOX);
        EXPECT_GE(boxes, 1u);
        EXPECT_LE(boxes, key == KEY_SPACE ? 2u : 4u);
        for (const testsupport::GfxCall& call : calls.calls())
            EXPECT_NE(call.function, GFX_FN_LINE) << "no gap line redrawn";
        StopRecording();
        EXPECT_TRUE(Snapshot().bits == Redrawn().bits);
    }
}

TEST_F(PixelGridTest, ACallersChangeRedrawsTheCellsThatDifferOrAllWhenMostDo)
{
    ShowGrid(Pattern());
    const struct {
        const char* name;
        int pixels; // pixels the caller flips
        bool whole;
    } cases[] = {
        {"one pixel", 1, false}, {"a row", 44, false}, {"most", 1200, true}, {"none", 0, false}};
    std::mt19937 random(11);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < c.pixels; ++i)
            Flip(c.pixels == 44 ? i : (int)(random() % 44),
                 c.pixels == 44 ? 5 : (int)(random() % 32));
        testsupport::CallRecorder& calls = Record();
        ASSERT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_CHANGED, nullptr), 1);
        size_t boxes = calls.Count(GFX_FN_BOX);
        if (c.whole)
            EXPECT_GT(boxes, 100u);
        else
            EXPECT_LE(boxes, (size_t)c.pixels);
        StopRecording();
        EXPECT_TRUE(Snapshot().bits == Redrawn().bits);
    }
}

int GiveUp(uint16_t)
{
    return 0;
}

TEST_F(PixelGridTest, WithoutItsCopyOfTheRowsEveryDrawingIsWholeAndRight)
{
    bytes = Pattern();
    items = {{4, 2, 227, 166, 0, nullptr, nullptr, IhPixelGrid, sizeof(PixelGridState), nullptr}};
    dialog = testsupport::MakeDialog(items, 0, 400, 190);
    ASSERT_EQ(DialogCreate(&dialog), 1);
    SetMemFailHook(GiveUp);
    lxsim::Heap().failAt = (int64_t)lxsim::Heap().requests + 1; // the copy of the rows
    ASSERT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_BITMAP, Picture()), 1);
    lxsim::Heap().failAt = -1;
    EXPECT_EQ(State()->shown, nullptr);
    ShowCreated(dialog, 10, 2);
    bool first = Bit(0, 0);
    Key(KEY_SPACE);
    Key(KEY_RIGHT);
    EXPECT_NE(Bit(0, 0), first);
    EXPECT_TRUE(Snapshot().bits == Redrawn().bits);
}

TEST_F(PixelGridTest, WithoutAPictureItShowsAnEmptyBoxAndRefusesTheFocus)
{
    items = {{4, 2, 100, 80, 0, nullptr, nullptr, IhPixelGrid, sizeof(PixelGridState), nullptr}};
    dialog = testsupport::MakeDialog(items, -1);
    Show(dialog);
    EXPECT_EQ(InkCount(0, 0, 639, 199) > 0, true); // the window itself
    int left = ItemLeft(dialog, 0), top = ItemTop(dialog, 0);
    EXPECT_EQ(InkCount(left, top, left + 99, top + 79), 0);
    EXPECT_EQ(DialogFocusItem(&dialog, 0), 0);
    EXPECT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_CHANGED, nullptr), 0);
    EXPECT_EQ(DialogSetItem(&dialog, 0, 9, nullptr), 0);
}

// A smaller picture in the same box gets larger cells; a cell of 2 has no mark.
TEST_F(PixelGridTest, CellsFitTheBoxUnlessTheCallerSetsTheirSize)
{
    ShowGrid(MakeBitmap(10, 8, true));
    EXPECT_EQ(PixelGridCell(&items[0]), 20);
    Close(dialog);
    PixelGridSetup small{2};
    ShowGrid(MakeBitmap(44, 32, true), &small);
    EXPECT_EQ(PixelGridCell(&items[0]), 2);
    EXPECT_TRUE(Snapshot().bits == Redrawn().bits);
}

// The pixels of two screens that differ, inside the inclusive rectangle or outside it.
int Changed(const lxsim::Lcd& a, const lxsim::Lcd& b, int left, int top, int right, int bottom,
            bool inside)
{
    int changed = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x)
            if ((x >= left && x <= right && y >= top && y <= bottom) == inside &&
                a.Get(x, y) != b.Get(x, y))
                changed++;
    return changed;
}

// A grid larger than its box (a picture too large for the smallest cells, cells the caller
// made too large, a box too small for the ticks) is cut at the box: no drawing of it, whole
// or of what a key or the caller changed, touches a pixel outside the box.
TEST_F(PixelGridTest, AGridLargerThanItsBoxNeverDrawsOutsideIt)
{
    static const PixelGridSetup large{12}, huge{30000};
    const struct {
        const char* name;
        int w, h;
        const PixelGridSetup* setup;
        int16_t boxW, boxH;
    } cases[] = {
        {"a picture too large for cells of 2", 200, 100, nullptr, 100, 80},
        {"a picture wider than the box", 120, 8, nullptr, 227, 166},
        {"cells too large for the box", 44, 32, &large, 227, 166},
        {"a cell larger than the screen", 44, 32, &huge, 227, 166},
        {"a box smaller than the ticks", 16, 16, nullptr, 3, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> pixels = MakeBitmap(c.w, c.h, false);
        std::mt19937 random(5);
        for (size_t i = 8; i < pixels.size(); ++i)
            pixels[i] = (uint8_t)random();
        ShowGrid(pixels, c.setup, c.boxW, c.boxH);
        int left = ItemLeft(dialog, 0), top = ItemTop(dialog, 0);
        int right = left + c.boxW - 1, bottom = top + c.boxH - 1;
        // Dots everywhere, so that a pixel drawn outside the box, ink or clear, shows.
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 640; ++x)
                lcd().Set(x, y, (x + y) % 3 == 0);
        lxsim::Lcd last = Snapshot();
        auto check = [&](const char* step) {
            lxsim::Lcd now = Snapshot();
            EXPECT_EQ(Changed(last, now, left, top, right, bottom, false), 0) << step;
            last = now;
        };
        IhPixelGrid(IM_DRAW, 0, nullptr, &dialog, &items[0]);
        EXPECT_GT(Changed(last, Snapshot(), left, top, right, bottom, true), 0) << "drawn inside";
        check("whole");
        for (int i = 0; i < c.w + 1; ++i)
            Key(KEY_RIGHT);
        check("right to the edge");
        ASSERT_EQ(
            DialogSetItem(&dialog, 0, PIXELGRID_SET_PEN, (const void*)(intptr_t)PIXELGRID_PEN_INK),
            1);
        for (int i = 0; i < c.h + 1; ++i)
            Key(KEY_DOWN);
        check("down with the pen");
        Key(KEY_SPACE);
        for (int i = 0; i < c.w + 1; ++i)
            Key(KEY_LEFT);
        check("back left");
        for (int i = 0; i < 5; ++i)
            Flip((int)(random() % c.w), (int)(random() % c.h));
        ASSERT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_CHANGED, nullptr), 1);
        check("a caller's change");
        ASSERT_EQ(IhPixelGrid(IM_BLUR, 0, nullptr, &dialog, &items[0]), 1); // the grid alone
        check("blurred");
        Close(dialog);
    }
}

// However the picture or the cursor is set, the cursor stays on a pixel of the picture, and
// Space toggles that pixel of the picture shown now.
TEST_F(PixelGridTest, TheCursorNeverLeavesItsPicture)
{
    ShowGrid(MakeBitmap(44, 32, false));
    BitmapPoint at{-1, -1};
    const struct {
        BitmapPoint set, got;
    } cursors[] = {{{44, 32}, {43, 31}},
                   {{43, 31}, {43, 31}},
                   {{-1, -1}, {0, 0}},
                   {{44, 0}, {43, 0}},
                   {{0, 32}, {0, 31}}};
    for (const auto& c : cursors) {
        SCOPED_TRACE(::testing::Message() << c.set.x << "," << c.set.y);
        ASSERT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_CURSOR, &c.set), 1);
        ASSERT_EQ(DialogGetItem(&dialog, 0, PIXELGRID_GET_CURSOR, &at), 1);
        EXPECT_EQ(at.x, c.got.x);
        EXPECT_EQ(at.y, c.got.y);
    }

    // From the large picture's last pixel to a smaller picture: its last pixel.
    const BitmapPoint corner{43, 31};
    ASSERT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_CURSOR, &corner), 1);
    std::vector<uint8_t> smaller = MakeBitmap(10, 8, false);
    ASSERT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_BITMAP, smaller.data()), 1);
    ASSERT_EQ(DialogGetItem(&dialog, 0, PIXELGRID_GET_CURSOR, &at), 1);
    EXPECT_EQ(at.x, 9);
    EXPECT_EQ(at.y, 7);
    EXPECT_EQ(Key(KEY_SPACE), IK_USED);
    EXPECT_TRUE(BitmapPixel((const Bitmap*)smaller.data(), 9, 7));
    EXPECT_EQ(bytes, MakeBitmap(44, 32, false)) << "the picture shown before is not touched";
    EXPECT_EQ(Key(KEY_RIGHT), IK_USED);
    EXPECT_EQ(Key(KEY_DOWN), IK_USED);
    ASSERT_EQ(DialogGetItem(&dialog, 0, PIXELGRID_GET_CURSOR, &at), 1);
    EXPECT_EQ(at.x, 9);
    EXPECT_EQ(at.y, 7);
    EXPECT_TRUE(Snapshot().bits == Redrawn().bits);
}

// The item's copy of the rows it shows is sized for each picture: a new size gives back the
// old block and takes one of the new size, so that changing pictures keeps no memory and a
// caller's change is still drawn right.
TEST_F(PixelGridTest, ItsCopyOfTheRowsFollowsThePicturesSize)
{
    ShowGrid(Pattern());
    const size_t withIcon = HeapInUse();
    ASSERT_EQ(State()->shownSize, 192u);
    const struct {
        int w, h;
        uint16_t rows; // bytes of the rows
    } pictures[] = {{10, 8, 16}, {16, 8, 16}, {48, 40, 240}, {8, 1, 1}, {44, 32, 192}};
    std::vector<std::vector<uint8_t>> kept; // each picture stays valid while the grid shows it
    for (const auto& p : pictures) {
        SCOPED_TRACE(::testing::Message() << p.w << " x " << p.h);
        kept.push_back(MakeBitmap(p.w, p.h, false));
        Bitmap* picture = (Bitmap*)kept.back().data();
        ASSERT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_BITMAP, picture), 1);
        ASSERT_NE(State()->shown, nullptr);
        EXPECT_EQ(State()->shownSize, p.rows);
        EXPECT_EQ(HeapInUse(), withIcon - 192 + p.rows);
        BitmapSetPixel(picture, (int16_t)(p.w - 1), (int16_t)(p.h - 1), 1);
        ASSERT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_CHANGED, nullptr), 1);
        EXPECT_TRUE(Snapshot().bits == Redrawn().bits);
    }
    ASSERT_EQ(DialogSetItem(&dialog, 0, PIXELGRID_SET_BITMAP, nullptr), 1);
    EXPECT_EQ(State()->shown, nullptr);
    EXPECT_EQ(HeapInUse(), withIcon - 192);
    Close(dialog);
    EXPECT_EQ(HeapInUse(), heapBaseline);
}

// The cursor's mark at the smallest cells: none in squares of 1 and 2 pixels (the ring alone
// shows the cursor there), a pixel in one of 3, then a third of the square each way.
TEST_F(PixelGridTest, TheCursorsMarkAtTheSmallestCells)
{
    const struct {
        int16_t cell;
        int mark; // pixels of the mark
    } cases[] = {{2, 0}, {3, 0}, {4, 1}, {5, 4}, {7, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        for (bool ink : {true, false}) {
            SCOPED_TRACE(ink);
            const PixelGridSetup setup{c.cell};
            // A box the grid fills exactly: the cells start 4 pixels in.
            const int16_t side = (int16_t)(8 * c.cell + 6);
            ShowGrid(MakeBitmap(8, 8, ink), &setup, side, side);
            int x = ItemLeft(dialog, 0) + 4, y = ItemTop(dialog, 0) + 4;
            int square = (c.cell - 1) * (c.cell - 1);
            EXPECT_EQ(InkCount(x + 1, y + 1, x + c.cell - 1, y + c.cell - 1),
                      ink ? square - c.mark : c.mark);
            EXPECT_EQ(InkCount(x, y, x + c.cell, y), c.cell + 1) << "the ring's top";
            Close(dialog);
        }
    }
}

} // namespace
