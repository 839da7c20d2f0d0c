// The picture item: where a bitmap lands in its box, clearing on every change, drawing only
// while shown, and which bitmaps it releases (the ones it loaded, once) and which never.
#include <gtest/gtest.h>
#include "dialog/picture.h"
#include "dialog/push.h"
#include "seam/int5f.h"
#include "platform/mem.h"
#include "tests/dialog/items_support.h"
#include "tests/support/dialog_harness.h"

using namespace vor;
using itemtest::InkBounds;
using itemtest::MakeBitmap;

namespace
{

// Builds the item at (10, 10) with no flags and no label. Its private data starts null, so the
// record exists only once the dialog has been created.
DialogItem PictureItem(int16_t w, int16_t h, const void* initData = nullptr)
{
    return DialogItem{10, 10, w, h, 0, nullptr, initData, IhPicture, sizeof(PictureState), nullptr};
}

// The result points into the vector's own buffer, so the vector must outlive its use by the item
// and must not be resized meanwhile.
const Bitmap* AsBitmap(const std::vector<uint8_t>& bytes)
{
    return reinterpret_cast<const Bitmap*>(bytes.data());
}

class PictureTest : public itemtest::ItemTest
{
  protected:
    // X and Y are read only after Show, because the item's screen position depends on where the
    // window was placed.
    void ShowPicture(int16_t w, int16_t h, const void* initData = nullptr)
    {
        items = {PictureItem(w, h, initData)};
        dialog = testsupport::MakeDialog(items, -1);
        Show(dialog);
        X = ItemLeft(dialog, 0);
        Y = ItemTop(dialog, 0);
    }
    // The ink around the box, with room for a bitmap that runs past it.
    itemtest::Bounds Drawn() const
    {
        return InkBounds(machine->lcd, X - 5, Y - 5, X + 150, Y + 100);
    }
    // Usable only between creation and closing of the dialog, while the item has its record.
    PictureState* State() { return (PictureState*)items[0].privateData; }

    int X = 0, Y = 0;
};

TEST_F(PictureTest, BitmapIsCentredOrDrawnFromTheEdgeWhenLarger)
{
    // Each offset is half the spare room, rounded down and never below zero, with the axes
    // independent: (80 - 44) / 2 = 18, (50 - 32) / 2 = 9, 35 / 2 = 17. In the last case the width
    // has 56 to spare, giving 28, while the height has none, giving 0.
    const struct {
        int boxW, boxH, bitmapW, bitmapH, dx, dy;
    } cases[] = {
        {80, 50, 44, 32, 18, 9}, // the icon preview
        {80, 50, 80, 50, 0, 0},  // exactly the box
        {80, 50, 45, 50, 17, 0}, // 35 narrower
        {40, 20, 44, 32, 0, 0},  // larger both ways: from the corner, running past it
        {100, 20, 44, 32, 28, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.bitmapW << "x" << c.bitmapH << " in " << c.boxW << "x" << c.boxH);
        auto bitmap = MakeBitmap(c.bitmapW, c.bitmapH);
        ShowPicture((int16_t)c.boxW, (int16_t)c.boxH);
        ASSERT_EQ(DialogSetItem(&dialog, 0, PICTURE_SET_BITMAP, AsBitmap(bitmap)), 1);
        itemtest::Bounds b = Drawn();
        EXPECT_EQ(b.left, X + c.dx);
        EXPECT_EQ(b.top, Y + c.dy);
        EXPECT_EQ(b.right, X + c.dx + c.bitmapW - 1);
        EXPECT_EQ(b.bottom, Y + c.dy + c.bitmapH - 1);
        // The bitmap is all ink, so a full count inside matching bounds shows that nothing was cut
        // off, even where it runs past the box: 44 x 32 in 40 x 20 must still give 1408.
        EXPECT_EQ(b.count, c.bitmapW * c.bitmapH);
        Close(dialog);
    }
}

TEST_F(PictureTest, EverySetClearsTheBoxAndKindsBeyondOneChangeNothing)
{
    auto full = MakeBitmap(80, 50);
    auto icon = MakeBitmap(44, 32);
    ShowPicture(80, 50);
    ASSERT_EQ(DialogSetItem(&dialog, 0, PICTURE_SET_BITMAP, AsBitmap(full)), 1);
    // Fills the whole box first, so that any pixel left over after the smaller bitmap raises the
    // next count above 1408.
    ASSERT_EQ(InkCount(X, Y, X + 79, Y + 49), 80 * 50);

    ASSERT_EQ(DialogSetItem(&dialog, 0, PICTURE_SET_BITMAP, AsBitmap(icon)), 1);
    EXPECT_EQ(InkCount(X, Y, X + 79, Y + 49), 44 * 32) << "the larger picture was not cleared";

    lxsim::Lcd before = Snapshot();
    // A refused call must leave both the screen and the stored pointer alone, so both are compared
    // below.
    EXPECT_EQ(DialogSetItem(&dialog, 0, 2, AsBitmap(full)), 0);
    EXPECT_EQ(DialogGetItem(&dialog, 0, 0, nullptr), 0);
    EXPECT_TRUE(Snapshot().bits == before.bits);
    EXPECT_EQ(State()->bitmap, AsBitmap(icon));

    // Null is a valid bitmap here: the call answers 1 and leaves the box empty.
    ASSERT_EQ(DialogSetItem(&dialog, 0, PICTURE_SET_BITMAP, nullptr), 1);
    EXPECT_EQ(InkCount(X, Y, X + 79, Y + 49), 0);
}

TEST_F(PictureTest, DrawsOnlyOnceShownStartingFromItsInitData)
{
    auto icon = MakeBitmap(44, 32);
    auto other = MakeBitmap(20, 10);
    const Bitmap* initial = AsBitmap(icon);
    // The init data is the address of a Bitmap pointer, not of the bitmap itself, hence the local
    // variable.
    items = {PictureItem(80, 50, &initial)};
    dialog = testsupport::MakeDialog(items, -1);
    // Create and show are separate calls here, to reach the state where the item has its record
    // but is not on the screen.
    ASSERT_EQ(DialogCreate(&dialog), 1);
    EXPECT_EQ(State()->bitmap, initial);
    EXPECT_EQ(State()->owned, 0);

    lxsim::Lcd before = Snapshot();
    ASSERT_EQ(DialogSetItem(&dialog, 0, PICTURE_SET_BITMAP, AsBitmap(other)), 1);
    EXPECT_TRUE(Snapshot().bits == before.bits) << "drew while not shown";

    ASSERT_NE(DialogShow(&dialog, 100, 20, nullptr), 0);
    X = ItemLeft(dialog, 0);
    Y = ItemTop(dialog, 0);
    itemtest::Bounds b = Drawn();
    // The bitmap set before showing replaced the initial one: 20 x 10 is centred at (80 - 20) / 2
    // = 30 and (50 - 10) / 2 = 20, and the count is 200, not 1408.
    EXPECT_EQ(b.left, X + 30);
    EXPECT_EQ(b.top, Y + 20);
    EXPECT_EQ(b.count, 20 * 10);
    Close(dialog);
    EXPECT_EQ(HeapInUse(), heapBaseline);
}

TEST_F(PictureTest, ReleasesALoadedBitmapOnceAndABorrowedOneNever)
{
    WriteFile("_DAT/PIC.ICN", itemtest::AsString(MakeBitmap(44, 32)));
    // Taken from the same heap that the spy watches, so that a wrong release by the item would be
    // counted.
    auto* borrowed = (Bitmap*)MemAlloc(208);
    memcpy(borrowed, MakeBitmap(44, 32).data(), 200);
    itemtest::HeapSpy spy;

    ShowPicture(80, 50);
    ASSERT_EQ(DialogSetItem(&dialog, 0, PICTURE_SET_FILE, "C:\\_DAT\\PIC.ICN"), 1);
    // Kept for its address only; once the next load has released the bitmap, it must not be read
    // through.
    const Bitmap* first = State()->bitmap;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(State()->owned, 1);
    EXPECT_EQ(Drawn().left, X + 18);
    EXPECT_EQ(Drawn().count, 44 * 32);

    // A second load replaces the first, which goes at once.
    ASSERT_EQ(DialogSetItem(&dialog, 0, PICTURE_SET_FILE, "c:\\_dat\\pic.icn"), 1);
    const Bitmap* second = State()->bitmap;
    EXPECT_EQ(spy.Released(first), 1);

    // Switching to a borrowed bitmap must release the loaded one and also clear the owned mark, or
    // closing would release the caller's memory.
    ASSERT_EQ(DialogSetItem(&dialog, 0, PICTURE_SET_BITMAP, borrowed), 1);
    EXPECT_EQ(spy.Released(second), 1);
    EXPECT_EQ(State()->owned, 0);

    Close(dialog);
    // The counts must still be 1 after closing, which rules out a second release.
    EXPECT_EQ(spy.Released(first), 1);
    EXPECT_EQ(spy.Released(second), 1);
    EXPECT_EQ(spy.Released(borrowed), 0) << "the caller's bitmap was released";
    // The test frees its own bitmap before comparing the heap with the baseline, since the item
    // leaves it alone.
    MemFree(borrowed);
    EXPECT_EQ(HeapInUse(), heapBaseline);
}

TEST_F(PictureTest, LoadedBitmapGoesWithTheItemAndAFailedLoadLeavesItEmpty)
{
    WriteFile("_DAT/PIC.ICN", itemtest::AsString(MakeBitmap(44, 32)));
    itemtest::HeapSpy spy;
    ShowPicture(80, 50);
    ASSERT_EQ(DialogSetItem(&dialog, 0, PICTURE_SET_FILE, "C:\\_DAT\\PIC.ICN"), 1);
    const Bitmap* loaded = State()->bitmap;
    // Here the loaded bitmap is still owned at closing, so the close itself has to release it.
    Close(dialog);
    EXPECT_EQ(spy.Released(loaded), 1);

    ShowPicture(80, 50);
    ASSERT_EQ(DialogSetItem(&dialog, 0, PICTURE_SET_FILE, "C:\\_DAT\\PIC.ICN"), 1);
    // A failed load still answers 1, so the return value does not reveal it. The earlier bitmap is
    // gone, and the failure shows only as a null bitmap and an empty box.
    ASSERT_EQ(DialogSetItem(&dialog, 0, PICTURE_SET_FILE, "C:\\_DAT\\MISSING.ICN"), 1);
    EXPECT_EQ(State()->bitmap, nullptr);
    EXPECT_EQ(State()->owned, 0);
    EXPECT_EQ(InkCount(X, Y, X + 79, Y + 49), 0);
    Close(dialog);
    EXPECT_EQ(HeapInUse(), heapBaseline);
}

TEST_F(PictureTest, NeverTakesTheFocusNorUsesKeys)
{
    items = {PictureItem(80, 50),
             DialogItem{100, 10, 40, 19, 0, "&OK", nullptr, IhPush, sizeof(PushState), nullptr}};
    dialog = testsupport::MakeDialog(items, 1);
    Show(dialog);
    // Sent straight to the picture, without going through the focus, to show that the item itself
    // turns the key down.
    EXPECT_EQ(DialogSend(&dialog, 0, IM_KEY, 0x000D, nullptr), IK_IGNORED);
    EXPECT_EQ(DialogFocusItem(&dialog, 0), 0);
    EXPECT_EQ(DialogCurrentItem(&dialog), 1);
    Press(dialog, 0x0F09);
    EXPECT_EQ(DialogCurrentItem(&dialog), 1);
    Press(dialog, 0x4800);
    EXPECT_EQ(DialogCurrentItem(&dialog), 1);
}

// Its owner changed one pixel of the bitmap: that pixel alone is drawn again, where the whole
// bitmap would have drawn it, with one box; a point outside the bitmap is refused.
TEST_F(PictureTest, OnePixelIsDrawnAgainAlone)
{
    auto icon = MakeBitmap(44, 32, false);
    ShowPicture(80, 50);
    ASSERT_EQ(DialogSetItem(&dialog, 0, PICTURE_SET_BITMAP, AsBitmap(icon)), 1);
    Bitmap* bitmap = reinterpret_cast<Bitmap*>(icon.data());
    for (BitmapPoint point : {BitmapPoint{0, 0}, BitmapPoint{43, 31}, BitmapPoint{7, 3}}) {
        // The item holds the caller's pointer, so it sees the new value, but the screen follows
        // only after the redraw request.
        BitmapSetPixel(bitmap, point.x, point.y, 1);
        testsupport::CallRecorder& calls = Record();
        EXPECT_EQ(DialogSetItem(&dialog, 0, PICTURE_REDRAW_PIXEL, &point), 1);
        EXPECT_EQ(calls.Count(GFX_FN_BOX), 1u);
        StopRecording();
        // The centring offsets 18 and 9 apply to the single pixel too: (43, 31) lands at (X + 61,
        // Y + 40).
        EXPECT_TRUE(Pixel(X + 18 + point.x, Y + 9 + point.y));
    }
    EXPECT_EQ(InkCount(X, Y, X + 79, Y + 49), 3);
    // The redraw must also remove ink, so clearing one of the three pixels leaves two.
    BitmapSetPixel(bitmap, 7, 3, 0);
    BitmapPoint cleared{7, 3};
    EXPECT_EQ(DialogSetItem(&dialog, 0, PICTURE_REDRAW_PIXEL, &cleared), 1);
    EXPECT_EQ(InkCount(X, Y, X + 79, Y + 49), 2);

    lxsim::Lcd before = Snapshot();
    // The limits are the bitmap's, not the box's: x = 44 would land at X + 62, still within the
    // 80-wide box, yet it is refused.
    for (BitmapPoint outside : {BitmapPoint{44, 0}, BitmapPoint{0, 32}, BitmapPoint{-1, 5}})
        EXPECT_EQ(DialogSetItem(&dialog, 0, PICTURE_REDRAW_PIXEL, &outside), 0);
    EXPECT_EQ(DialogSetItem(&dialog, 0, PICTURE_REDRAW_PIXEL, nullptr), 0);
    EXPECT_TRUE(Snapshot().bits == before.bits);
}

} // namespace
