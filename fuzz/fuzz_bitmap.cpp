// Fuzz target: a bitmap file of any contents, drawn at any 16-bit position with any rule
// and clip rectangle, and a screen rectangle of any 16-bit corners captured and drawn
// back. The loaded bitmap and the capture are exactly sized heap blocks (AddressSanitizer
// sees a read or write past them); the framebuffer is checked pixel by pixel: nothing
// changes outside the clipped image, and what changes inside is what the rule gives.
#include <cstdlib>
#include <cstring>

#include "appdata/bitmap.h"
#include "fuzz/fuzz_palmtop.h"
#include "platform/gfx.h"
#include "platform/mem.h"
#include "platform/vor.h"

namespace
{

using namespace vor;

struct Input {
    int16_t putX, putY;
    uint8_t rule, flags;
    int16_t clip[4];
    int16_t get[4];
};
enum { HEADER_BYTES = 22, FLAG_CLIP = 1, FLAG_BEYOND_64K = 2 };

int16_t Word(const uint8_t* p)
{
    return (int16_t)(p[0] | (p[1] << 8));
}

struct Rect {
    long x1, y1, x2, y2;
    bool Contains(long x, long y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
};

bool Bit(const uint8_t* rows, long rowBytes, long x, long y)
{
    return (rows[y * rowBytes + (x >> 3)] >> (7 - (x & 7))) & 1;
}

void CheckPut(const lxsim::Lcd& before, const lxsim::Lcd& after, const Bitmap* bitmap,
              const Input& in, const Rect& clip)
{
    // The screen expected: as before, except inside the image clipped to the clip rectangle.
    lxsim::Lcd expected = before;
    long width = BitmapWidth(bitmap), height = BitmapHeight(bitmap);
    long rowBytes = (width + 7) / 8;
    long x1 = std::max<long>(in.putX, clip.x1), x2 = std::min<long>(in.putX + width - 1, clip.x2);
    long y1 = std::max<long>(in.putY, clip.y1), y2 = std::min<long>(in.putY + height - 1, clip.y2);
    for (long y = y1; y <= y2; ++y) {
        for (long x = x1; x <= x2; ++x) {
            bool old = before.Get((int)x, (int)y);
            bool bit = Bit(BitmapRows(bitmap), rowBytes, x - in.putX, y - in.putY);
            bool pixel = in.rule == 1   ? (old && bit)
                         : in.rule == 2 ? (old || bit)
                         : in.rule == 3 ? (old != bit)
                                        : bit;
            expected.Set((int)x, (int)y, pixel);
        }
    }
    if (expected.bits == after.bits)
        return;
    for (int y = 0; y < lxsim::Lcd::kHeight; ++y)
        for (int x = 0; x < lxsim::Lcd::kWidth; ++x)
            if (expected.Get(x, y) != after.Get(x, y))
                fuzz::Finding("pixel (%d, %d) after drawing %ld x %ld at (%d, %d) rule %u: %d, "
                              "expected %d\n",
                              x, y, width, height, in.putX, in.putY, in.rule, after.Get(x, y),
                              expected.Get(x, y));
}

void CheckCapture(const lxsim::Lcd& lcd, const Bitmap* capture, const Input& in)
{
    long width = (long)in.get[2] - in.get[0] + 1, height = (long)in.get[3] - in.get[1] + 1;
    long rowBytes = (width + 7) / 8;
    FUZZ_CHECK(BitmapWidth(capture) == width && BitmapHeight(capture) == height);
    FUZZ_CHECK(capture->header[0] == 1 && capture->header[1] == 0 && capture->header[2] == 1 &&
               capture->header[3] == 0);
    fuzz::TouchAll(capture, (size_t)(rowBytes * height + 8));
    const uint8_t* rows = BitmapRows(capture);
    for (long row = 0; row < height; ++row) {
        for (long bit = 0; bit < rowBytes * 8; ++bit) {
            long x = in.get[0] + bit, y = in.get[1] + row;
            // Padding bits are 0; so is every pixel off the screen.
            bool expected = bit < width && lcd.Get((int)x, (int)y);
            FUZZ_CHECK(Bit(rows, rowBytes, bit, row) == expected, "capture bit %ld of row %ld\n",
                       bit, row);
        }
    }
}

// Whether the first bytes of a file make a header whose rows the file holds.
bool HoldsItsRows(const fuzz::Bytes& file, size_t length)
{
    if (length < 8)
        return false;
    long width = Word(file.data() + 4), height = Word(file.data() + 6);
    return width >= 0 && height >= 0 && (width + 7) / 8 * height + 8 <= (long)length;
}

// The input's first HEADER_BYTES (zero past its end): where and how to draw, the clip,
// the rectangle to capture.
Input ReadHeader(const uint8_t* data, size_t size)
{
    uint8_t head[HEADER_BYTES] = {};
    std::memcpy(head, data, size < HEADER_BYTES ? size : HEADER_BYTES);
    Input in;
    in.putX = Word(head);
    in.putY = Word(head + 2);
    in.rule = head[4];
    in.flags = head[5];
    for (int i = 0; i < 4; ++i) {
        in.clip[i] = Word(head + 6 + 2 * i);
        in.get[i] = Word(head + 14 + 2 * i);
    }
    return in;
}

// A loaded bitmap is the file's bytes; drawn, it changes only its clipped pixels, and saved,
// it makes exactly its bytes.
void CheckLoaded(lxsim::Machine& machine, Bitmap* bitmap, const fuzz::Bytes& file, size_t loadable,
                 const Input& in)
{
    Rect clip{0, 0, 639, 199};
    FUZZ_CHECK(loadable >= 8 && std::memcmp(bitmap, file.data(), loadable) == 0);
    // Whatever was accepted is drawn and saved from the loaded block alone.
    long width = BitmapWidth(bitmap), height = BitmapHeight(bitmap);
    long claimed = (width + 7) / 8 * height + 8;
    FUZZ_CHECK(width >= 0 && height >= 0 && claimed <= (long)loadable);
    if (in.flags & FLAG_CLIP) {
        GfxSetClip(in.clip[0], in.clip[1], in.clip[2], in.clip[3]);
        clip = Rect{std::max<long>(in.clip[0], 0), std::max<long>(in.clip[1], 0),
                    std::min<long>(in.clip[2], 639), std::min<long>(in.clip[3], 199)};
    }
    // The header's own size, in a block of exactly that size: drawing and saving may not
    // touch a byte past the rows, even where the file had more.
    Bitmap* exact = (Bitmap*)std::malloc((size_t)claimed);
    std::memcpy(exact, bitmap, (size_t)claimed);
    MemFree(bitmap);
    lxsim::Lcd before = machine.lcd;
    GfxPutImage(in.putX, in.putY, in.rule, exact);
    CheckPut(before, machine.lcd, exact, in, clip);

    FUZZ_CHECK(BitmapSave(exact, "C:\\SAVED.ICN") == 1);
    std::optional<fuzz::Bytes> saved = fuzz::GetFile("C:\\SAVED.ICN");
    FUZZ_CHECK(saved && (long)saved->size() == claimed &&
               std::memcmp(saved->data(), exact, (size_t)claimed) == 0);
    FUZZ_CHECK(fuzz::FileCount() == 2, "the save left a file behind\n");
    std::free(exact);
}

// A capture is made exactly when its size fits a bitmap; it holds the screen's pixels, and
// drawn back where it came from it changes nothing.
void CheckCaptureDrawnBack(lxsim::Machine& machine, const Input& in)
{
    Bitmap* capture = GfxGetImage(in.get[0], in.get[1], in.get[2], in.get[3], nullptr);
    long width = (long)in.get[2] - in.get[0] + 1, height = (long)in.get[3] - in.get[1] + 1;
    bool sizable = width >= 1 && height >= 1 && width <= 0x7FFF && height <= 0x7FFF &&
                   (width + 7) / 8 * height + 8 <= 0xFFFF;
    FUZZ_CHECK((capture != nullptr) == sizable, "capture %ld x %ld\n", width, height);
    if (!capture)
        return;
    CheckCapture(machine.lcd, capture, in);
    GfxSetClip(0, 0, 639, 199);
    lxsim::Lcd before = machine.lcd;
    GfxPutImage(in.get[0], in.get[1], 0, capture);
    FUZZ_CHECK(before.bits == machine.lcd.bits, "a capture drawn back changed the screen\n");
    MemFree(capture);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input in = ReadHeader(data, size);
    fuzz::Bytes file;
    if (size > HEADER_BYTES)
        file.assign(data + HEADER_BYTES, data + size);
    // Only the low 16 bits of a file's length count: a file 64 KB longer loads the same
    // bytes, or nothing.
    size_t loadable = file.size();
    if (in.flags & FLAG_BEYOND_64K)
        file.resize(file.size() + 0x10000, 0xEE);

    lxsim::Machine& machine = fuzz::Boot(200);
    if (!VorInit(1))
        fuzz::Finding("VorInit failed\n");
    for (size_t i = 0; i < machine.lcd.bits.size(); ++i)
        machine.lcd.bits[i] = (uint8_t)(i * 37 + in.rule);
    fuzz::SetFile("C:\\PICTURE.BMP", file.data(), file.size());

    Bitmap* bitmap = BitmapLoad("C:\\PICTURE.BMP");
    if (bitmap) {
        CheckLoaded(machine, bitmap, file, loadable, in);
    } else if (!(in.flags & FLAG_BEYOND_64K)) {
        // A file past 64 KB may be refused as no bitmap at all; any other refusal needs
        // a reason in the file itself.
        FUZZ_CHECK(!HoldsItsRows(file, loadable),
                   "a bitmap of %zu bytes that holds its rows "
                   "was refused\n",
                   loadable);
    }
    CheckCaptureDrawnBack(machine, in);
    return 0;
}
