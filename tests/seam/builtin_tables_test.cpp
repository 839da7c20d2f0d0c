// What the seam answers with nothing of a machine installed: its built-in heap and its
// built-in DOS table, whose folder calls answer as a machine without a drive.
#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>

#include "seam/dos.h"
#include "seam/heap.h"

namespace
{

// The built-in heap (the C library's, which hands out a block for 0 bytes) refuses 0 bytes as
// the palmtop's does, and a reallocation to 0 gives the block back (a sanitizer build reports
// a block that stays; elsewhere the C library's own count of bytes in use shows it).
TEST(BuiltinHeap, ZeroBytesAnswerNullAndAReallocationToZeroFrees)
{
    vor::SetHeapOps({});
    EXPECT_EQ(vor::HeapAlloc(0), nullptr);
    const size_t before = mallinfo2().uordblks;
    void* block = vor::HeapAlloc(50000);
    ASSERT_NE(block, nullptr);
    const size_t holding = mallinfo2().uordblks;
    EXPECT_EQ(vor::HeapRealloc(block, 0), nullptr);
    // The C library's count, where it keeps one (a sanitizer's heap does not).
    const bool counted = holding > before;
    EXPECT_TRUE(!counted || mallinfo2().uordblks < before + 50000) << "the block is still held";
}

TEST(DosWithoutDrive, AFolderCallOfATableWithoutOneAnswersAsNoDrive)
{
    vor::SetDosOps({});
    vor::DosFindData found;
    EXPECT_EQ(vor::DosFindFirst("*.*", 0, &found), vor::DOS_NO_PATH);
    EXPECT_EQ(vor::DosFindNext(&found), vor::DOS_NO_PATH);
    EXPECT_EQ(vor::DosMakeFolder("C:\\X"), -1);
    EXPECT_EQ(vor::DosRemoveFolder("C:\\X"), -1);
}

} // namespace
