// Helpers of the item tests: the fixture with the test's dialog, bitmaps built in memory,
// screen blocks copied for comparison, the bounding box of the ink in a rectangle, and a heap
// spy under the memory calls that logs every release and guards blocks of one chosen size
// against writes past their end.
#pragma once
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>
#include "dialog/dialog.h"
#include "lxsim/lcd.h"
#include "seam/heap.h"
#include "tests/support/dialog_harness.h"

namespace itemtest
{

// One dialog of the test's items. The harness closes no dialog, so one that a test leaves
// shown is closed here, before the harness checks the drawing brackets.
class ItemTest : public testsupport::DialogTest
{
  protected:
    void TearDown() override;

    std::vector<vor::DialogItem> items;
    vor::Dialog dialog{};
};

// A bitmap of w x h pixels, every pixel ink (or none), as the bytes of a file or block.
std::vector<uint8_t> MakeBitmap(int w, int h, bool ink = true);
inline std::string AsString(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// A rectangle of the screen, row by row; == compares two blocks pixel for pixel.
struct Block {
    int w = 0, h = 0;
    std::vector<bool> bits;
    bool operator==(const Block&) const = default;
    bool At(int x, int y) const { return bits[(size_t)y * w + x]; }
    int Ink() const;
    Block Inverted() const;
    Block Rows(int from, int to) const; // rows from..to inclusive
};
Block CopyBlock(const lxsim::Lcd& lcd, int x, int y, int w, int h);
void PrintTo(const Block& block, std::ostream* out); // rows of '#' and '.'

struct Bounds {
    int left = 0, top = 0, right = -1, bottom = -1;
    int count = 0; // 0: no ink at all
};
Bounds InkBounds(const lxsim::Lcd& lcd, int x1, int y1, int x2, int y2);

// Installed over whatever heap is in place, removed by the destructor. Every block
// released is counted; blocks of guardSize bytes get a canary after their end, checked and
// their contents kept when they are released.
class HeapSpy
{
  public:
    explicit HeapSpy(size_t guardSize = 0);
    ~HeapSpy();
    HeapSpy(const HeapSpy&) = delete;
    HeapSpy& operator=(const HeapSpy&) = delete;

    int Released(const void* block) const;    // how often this block was released
    std::vector<std::string> guardedContents; // the bytes of each guarded block at release
    int overruns = 0;                         // guarded blocks whose canary was touched

  private:
    static void* Alloc(void* context, size_t size);
    static void* Realloc(void* context, void* block, size_t size);
    static void Free(void* context, void* block);
    static const vor::HeapOps ops_;

    vor::HeapBinding previous_;
    size_t guardSize_;
    std::map<const void*, int> released_;
    std::map<void*, size_t> guarded_;
};

} // namespace itemtest
