// Capturing and drawing screen rectangles: the registers of the two image calls, the
// buffer that a capture allocates, the rectangles it refuses, and a capture drawn back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "appdata/bitmap.h"
#include "platform/gfx.h"
#include "seam/heap.h"
#include "seam/int5f.h"
#include "platform/mem.h"
#include "tests/support/palmtop.h"

namespace
{

// Filled by Record with a copy of the registers at each call, so a test can check both the
// operands and how many calls were made. SetUp empties it, and a test that looks at one call at a
// time empties it again itself.
std::vector<vor::Regs> sent;
void Record(void*, vor::Regs& regs)
{
    sent.push_back(regs);
}

// The sizes asked of the recording heap, logged before the allocation is tried, so a refused
// request would show here too.
std::vector<size_t> requests;
void* RecordingAlloc(void*, size_t size)
{
    requests.push_back(size);
    // What malloc(0) returns is up to the library, so a size of zero is pinned to null here.
    return size ? malloc(size) : nullptr;
}
void* RecordingRealloc(void*, void* block, size_t size)
{
    requests.push_back(size);
    return realloc(block, size);
}
void LibraryFree(void*, void* block)
{
    free(block);
}
const vor::HeapOps recordingHeap = {RecordingAlloc, RecordingRealloc, LibraryFree};

// The image calls over a recording service and heap, with the drawing state set to
// something the calls must leave alone.
class ImageCallTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        sent.clear();
        requests.clear();
        previous = vor::SetInt5F({Record, nullptr});
        vor::SetHeapOps({&recordingHeap, nullptr});
        vor::gfxState = {3, 4, 0x0808, 3, 1, 0x5555, {1, 2, 3, 4, 5, 6, 7, 8}};
        stateBefore = vor::gfxState;
    }
    void TearDown() override
    {
        // Checked before the state is reset below, so every test on this fixture also proves that
        // its image calls left the drawing state alone.
        EXPECT_EQ(memcmp(&vor::gfxState, &stateBefore, sizeof stateBefore), 0);
        vor::SetHeapOps({});
        vor::SetInt5F(previous);
        vor::gfxState = {};
    }
    vor::InterruptBinding previous;
    vor::GfxState stateBefore;
};

TEST_F(ImageCallTest, GetImageLoadsEveryOperandAndReturnsTheCallersBuffer)
{
    // Columns -3 to 50 are 54 pixels, or 7 bytes a row, and rows 20 to 51 are 32, so the capture
    // needs 7 * 32 + 8 = 232 bytes.
    uint8_t buffer[300];
    vor::Bitmap* got = vor::GfxGetImage(-3, 20, 50, 51, (vor::Bitmap*)buffer);
    EXPECT_EQ(got, (vor::Bitmap*)buffer);
    EXPECT_TRUE(requests.empty());
    ASSERT_EQ(sent.size(), 1u);
    const vor::Regs& r = sent[0];
    EXPECT_EQ(r.ax >> 8, 0x0D);
    // The registers are 16 bits wide, so -3 arrives as 65536 - 3 = FFFDh.
    EXPECT_EQ(r.cx, 0xFFFD);
    EXPECT_EQ(r.dx, 20);
    EXPECT_EQ(r.si, 50);
    EXPECT_EQ(r.bp, 51);
    EXPECT_EQ(r.esdi, (void*)buffer);
}

TEST_F(ImageCallTest, PutImageSendsRuleCornerAndBitmap)
{
    uint8_t icon[200] = {1, 0, 1, 0, 44, 0, 32, 0};
    vor::GfxPutImage(600, -5, 3, (const vor::Bitmap*)icon);
    ASSERT_EQ(sent.size(), 1u);
    // One word holds both the function, 0Eh in the high byte, and the rule, 3 in the low byte.
    EXPECT_EQ(sent[0].ax, 0x0E03);
    EXPECT_EQ(sent[0].cx, 600);
    EXPECT_EQ(sent[0].dx, 0xFFFB);
    EXPECT_EQ(sent[0].esdi, (void*)icon);
}

TEST_F(ImageCallTest, GetImageWithoutBufferAllocatesTheHeaderAndRows)
{
    // Both corners belong to the rectangle: 5,7 to 13,8 is 9 pixels by 2 rows, so 2 bytes a row
    // and 2 * 2 + 8 = 12. Columns 100 to 107 fill one byte, and column 108 starts a second.
    struct Case {
        int x1, y1, x2, y2;
        size_t bytes;
    } cases[] = {
        {0, 0, 0, 0, 9},     {5, 7, 13, 8, 12},    {0, 0, 639, 199, 16008}, {-10, -10, -10, -10, 9},
        {100, 3, 107, 3, 9}, {100, 3, 108, 3, 10}, {0, 0, 43, 31, 200},
    };
    for (const Case& c : cases) {
        requests.clear();
        sent.clear();
        vor::Bitmap* got = vor::GfxGetImage(c.x1, c.y1, c.x2, c.y2, nullptr);
        ASSERT_NE(got, nullptr);
        // Comparing the whole list also proves that there was exactly one request.
        EXPECT_EQ(requests, std::vector<size_t>{c.bytes})
            << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].esdi, (void*)got);
        vor::MemFree(got);
    }
}

TEST_F(ImageCallTest, RectanglesTheFormulaCannotSizeAreRefusedBeforeAnythingIsSent)
{
    struct Case {
        int x1, y1, x2, y2;
    } cases[] = {
        {10, 0, 9, 0},         // right of left
        {0, 10, 0, 9},         // bottom above top
        {-32768, 0, 32767, 0}, // 65536 pixels wide
        {0, 0, 32767, 0},      // 32768 wide: beyond the header's width word
        {0, 0, 639, 819},      // 80 * 820 + 8 bytes: beyond 16 bits
    };
    uint8_t buffer[16];
    for (const Case& c : cases) {
        EXPECT_EQ(vor::GfxGetImage(c.x1, c.y1, c.x2, c.y2, nullptr), nullptr)
            << c.x1 << "," << c.x2;
        // A caller's own buffer does not get round the size check.
        EXPECT_EQ(vor::GfxGetImage(c.x1, c.y1, c.x2, c.y2, (vor::Bitmap*)buffer), nullptr);
    }
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(requests.empty());
    // The largest rectangles that do fit: 65,535 bytes and a width of 32,767.
    vor::MemFree(vor::GfxGetImage(0, 0, 639, 818, nullptr));
    // The row is (32767 + 7) / 8 = 4096 bytes.
    vor::MemFree(vor::GfxGetImage(0, 0, 32766, 0, nullptr));
    EXPECT_EQ(requests, (std::vector<size_t>{80 * 819 + 8, 4096 + 8}));
}

int GiveUp(uint16_t)
{
    return 0;
}
void* NoBlocks(void*, size_t)
{
    return nullptr;
}
void* NoResize(void*, void*, size_t)
{
    return nullptr;
}
const vor::HeapOps emptyHeap = {NoBlocks, NoResize, LibraryFree};

TEST_F(ImageCallTest, NoMemoryCapturesNothing)
{
    vor::SetHeapOps({&emptyHeap, nullptr});
    vor::SetMemFailHook(GiveUp);
    EXPECT_EQ(vor::GfxGetImage(0, 0, 9, 9, nullptr), nullptr);
    // TearDown does not touch the hook, so it is put back here.
    vor::SetMemFailHook(vor::VorMemFail);
    // The block is obtained before the interrupt is sent, so a failed allocation sends nothing.
    EXPECT_TRUE(sent.empty());
}

// On the emulated palmtop: a rectangle captured and drawn back is the same picture.
class ImageScreenTest : public testsupport::PalmtopTest
{
};

TEST_F(ImageScreenTest, CaptureDrawnBackRestoresExactlyThatRectangle)
{
    machine->lcd.graphicsMode = true;
    // The pattern repeats every 5 pixels, not every 8, and moves from row to row: row 0 sets
    // columns 0 and 3, row 1 columns 1 and 4. A capture shifted by a bit, a byte or a row
    // therefore shows.
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 640; x++)
            machine->lcd.Set(x, y, (x * 7 + y * 3) % 5 < 2);
    const auto screen = machine->lcd.bits;

    // Unaligned corners, so the rows of the capture do not line up with the screen bytes.
    const int x1 = 13, y1 = 7, x2 = 70, y2 = 40;
    // 58 pixels by 34 rows: 8 bytes a row, the last 6 bits of each being padding.
    vor::Bitmap* capture = vor::GfxGetImage(x1, y1, x2, y2, nullptr);
    ASSERT_NE(capture, nullptr);
    EXPECT_EQ(vor::BitmapWidth(capture), x2 - x1 + 1);
    EXPECT_EQ(vor::BitmapHeight(capture), y2 - y1 + 1);

    // Drawing over the same pixels shows that nothing around them is disturbed, but would also
    // pass if nothing were drawn; the cleared screen below rules that out.
    vor::GfxPutImage(x1, y1, 0, capture);
    EXPECT_TRUE(machine->lcd.bits == screen);

    machine->lcd.Clear();
    machine->lcd.graphicsMode = true;
    vor::GfxPutImage(x1, y1, 0, capture);
    int wrong = 0;
    for (int y = 0; y < 200; y++)
        for (int x = 0; x < 640; x++) {
            bool inside = x >= x1 && x <= x2 && y >= y1 && y <= y2;
            // A screen row is 80 bytes with the leftmost pixel in the top bit: 13,7 is byte 7 * 80
            // + 1 = 561, mask 04h.
            bool original = screen[y * 80 + x / 8] & (0x80 >> (x % 8));
            // Pixels outside the rectangle must be clear, so padding bits drawn by mistake count
            // as wrong too.
            wrong += Pixel(x, y) != (inside && original);
        }
    EXPECT_EQ(wrong, 0);
    vor::MemFree(capture);
}

} // namespace
