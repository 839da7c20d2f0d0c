// Helpers of the item tests: the fixture's closing of a dialog left shown, bitmaps, screen
// blocks, ink bounds and the heap spy.
#include "tests/dialog/items_support.h"
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace itemtest
{

// Gives the item tests their clean-up, sample bitmaps, ways to compare pieces of the screen, and a
// heap that watches its blocks. Blocks are copied out of the Lcd pixel by pixel, so they stay as
// they were when the screen is drawn on again. HeapSpy stands in front of the heap installed
// before it: each call does its bookkeeping and goes on to that heap, and the maps filled in Alloc
// are what Free checks against.
void ItemTest::TearDown()
{
    if (dialog.window)
        vor::DialogClose(&dialog);
    DialogTest::TearDown();
}

std::vector<uint8_t> MakeBitmap(int w, int h, bool ink)
{
    // Rows are padded to whole bytes: a width of 44 takes (44 + 7) / 8 = 6 bytes, so 44 x 32 gives
    // 8 + 6 * 32 = 200 bytes.
    int rowBytes = (w + 7) / 8;
    std::vector<uint8_t> bytes = {
        1, 0, 1, 0, (uint8_t)(w & 0xFF), (uint8_t)(w >> 8), (uint8_t)(h & 0xFF), (uint8_t)(h >> 8)};
    bytes.resize(8 + (size_t)rowBytes * h, ink ? 0xFF : 0x00);
    return bytes;
}

int Block::Ink() const
{
    return (int)std::count(bits.begin(), bits.end(), true);
}

Block Block::Inverted() const
{
    Block out = *this;
    out.bits.flip();
    return out;
}

// Both ends count, so rows 2 to 4 are three rows, copied from bit 2 * w up to but not including 5
// * w.
Block Block::Rows(int from, int to) const
{
    Block out;
    out.w = w;
    out.h = to - from + 1;
    out.bits.assign(bits.begin() + (ptrdiff_t)from * w, bits.begin() + (ptrdiff_t)(to + 1) * w);
    return out;
}

Block CopyBlock(const lxsim::Lcd& lcd, int x, int y, int w, int h)
{
    Block block;
    block.w = w;
    block.h = h;
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            block.bits.push_back(lcd.Get(x + col, y + row));
    return block;
}

void PrintTo(const Block& block, std::ostream* out)
{
    *out << block.w << "x" << block.h;
    for (int y = 0; y < block.h; ++y) {
        *out << "\n";
        for (int x = 0; x < block.w; ++x)
            *out << (block.At(x, y) ? '#' : '.');
    }
}

Bounds InkBounds(const lxsim::Lcd& lcd, int x1, int y1, int x2, int y2)
{
    Bounds b;
    // Left and top start just past the rectangle and right and bottom at -1, so the first ink
    // pixel sets all four.
    b.left = x2 + 1;
    b.top = y2 + 1;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if (lcd.Get(x, y)) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x);
                b.bottom = std::max(b.bottom, y);
                ++b.count;
            }
    return b;
}

namespace
{
constexpr size_t kCanary = 1024; // wide enough that a runaway write lands in it, not in the heap
constexpr uint8_t kCanaryByte = 0xA5;
} // namespace

const vor::HeapOps HeapSpy::ops_ = {HeapSpy::Alloc, HeapSpy::Realloc, HeapSpy::Free};

// The spy is installed with itself as the context, over the heap installed before.
HeapSpy::HeapSpy(size_t guardSize) : guardSize_(guardSize)
{
    previous_ = vor::SetHeapOps({&ops_, this});
}

HeapSpy::~HeapSpy()
{
    // Puts back the binding saved at construction, so nested spies must go in the reverse order of
    // their making.
    vor::SetHeapOps(previous_);
}

int HeapSpy::Released(const void* block) const
{
    auto it = released_.find(block);
    return it == released_.end() ? 0 : it->second;
}

void* HeapSpy::Alloc(void* context, size_t size)
{
    HeapSpy* spy = static_cast<HeapSpy*>(context);
    const vor::HeapBinding& below = spy->previous_;
    // A guardSize of 0 turns guarding off. Otherwise only requests of exactly that size get the
    // canary: 100 bytes become 1124, with the canary in bytes 100 to 1123.
    if (spy->guardSize_ == 0 || size != spy->guardSize_)
        return below.ops->alloc(below.context, size);
    auto* block = (uint8_t*)below.ops->alloc(below.context, size + kCanary);
    if (block) {
        std::memset(block + size, kCanaryByte, kCanary);
        spy->guarded_[block] = size;
    }
    return block;
}

void* HeapSpy::Realloc(void* context, void* block, size_t size)
{
    HeapSpy* spy = static_cast<HeapSpy*>(context);
    if (block && spy->guarded_.count(block)) // guarded blocks are never resized by the toolkit
        ADD_FAILURE_AT(__FILE__, __LINE__);
    return spy->previous_.ops->realloc(spy->previous_.context, block, size);
}

void HeapSpy::Free(void* context, void* block)
{
    HeapSpy* spy = static_cast<HeapSpy*>(context);
    if (block) {
        // Counted by address, so the count runs on if the heap hands the same address out again.
        spy->released_[block]++;
        auto it = spy->guarded_.find(block);
        if (it != spy->guarded_.end()) {
            auto* bytes = (const uint8_t*)block;
            // Contents and canary are read here because the block is gone once the heap below has
            // freed it.
            spy->guardedContents.emplace_back((const char*)bytes, it->second);
            for (size_t i = 0; i < kCanary; ++i)
                if (bytes[it->second + i] != kCanaryByte) {
                    ++spy->overruns;
                    break;
                }
            // Forgotten now, since the same address may come back as an unguarded block.
            spy->guarded_.erase(it);
        }
    }
    spy->previous_.ops->free(spy->previous_.context, block);
}

} // namespace itemtest
