// The counting heap: requests counted, the Nth refused, bytes in use and their peak,
// 0-byte requests, and blocks that outlive the machine.
#include <gtest/gtest.h>

#include <cstring>

#include "lxsim/heap.h"
#include "seam/heap.h"
#include "platform/mem.h"
#include "tests/support/palmtop.h"

namespace
{

using HeapTest = testsupport::PalmtopTest;

int GiveUp(uint16_t)
{
    return 0;
}

TEST_F(HeapTest, TheChosenRequestFailsAndOnlyIt)
{
    vor::SetMemFailHook(GiveUp);
    lxsim::Heap().failAt = 3;
    void* a = vor::MemAlloc(10);
    void* b = vor::MemRealloc(a, 20); // request 2
    ASSERT_NE(b, nullptr);
    std::memset(b, 'b', 20);
    EXPECT_EQ(vor::MemRealloc(b, 40), nullptr); // request 3: refused, b untouched
    EXPECT_EQ(static_cast<char*>(b)[19], 'b');
    void* c = vor::MemAlloc(5); // request 4 succeeds again
    EXPECT_NE(c, nullptr);
    EXPECT_EQ(lxsim::Heap().requests, 4u);
    EXPECT_EQ(lxsim::Heap().failures, 1u);
    EXPECT_EQ(lxsim::Heap().inUse, 25u);
    vor::MemFree(b);
    vor::MemFree(c);
    EXPECT_EQ(lxsim::Heap().inUse, 0u);
    EXPECT_EQ(lxsim::Heap().peak, 25u);
}

TEST_F(HeapTest, FailAfterRefusesEveryLaterRequest)
{
    vor::SetMemFailHook(GiveUp);
    lxsim::Heap().failAt = 2;
    lxsim::Heap().failAfter = true;
    void* a = vor::MemAlloc(8);
    EXPECT_NE(a, nullptr);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vor::MemAlloc(8), nullptr) << i;
    EXPECT_EQ(vor::MemStrdup("x"), nullptr);
    EXPECT_EQ(lxsim::Heap().failures, 4u);
    vor::MemFree(a);
}

TEST_F(HeapTest, ARequestThatWouldPassTheHeapsSizeIsRefused)
{
    lxsim::MachineConfig config;
    config.heapLimit = 100;
    Boot(config);
    vor::SetMemFailHook(GiveUp);
    void* a = vor::MemAlloc(60);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(vor::MemAlloc(41), nullptr); // 101 bytes in use
    void* b = vor::MemAlloc(40);           // exactly the size
    ASSERT_NE(b, nullptr);
    vor::MemFree(b);
    std::memset(a, 'a', 60);
    EXPECT_EQ(vor::MemRealloc(a, 101), nullptr); // the block's own bytes count once
    EXPECT_EQ(static_cast<char*>(a)[59], 'a');
    void* grown = vor::MemRealloc(a, 100);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(lxsim::Heap().overLimit, 2u);
    EXPECT_EQ(lxsim::Heap().peak, 100u);
    vor::MemFree(grown);
}

TEST_F(HeapTest, TheMachinesHeapIsThePalmtops640KiBUnlessConfigured)
{
    EXPECT_EQ(lxsim::Heap().limit, 640u * 1024);
    // Without a hook that gives up, a runaway program meets the toolkit's own end.
    EXPECT_EXIT(
        {
            static void* kept[64]; // reachable: the leak checker sees nothing lost
            for (void*& block : kept)
                block = vor::MemAlloc(60000);
        },
        ::testing::ExitedWithCode(99), "VorMemFail: Out of memory");
}

TEST_F(HeapTest, ZeroByteRequestsFailAndARealloctoZeroReleases)
{
    vor::SetMemFailHook(GiveUp);
    EXPECT_EQ(vor::HeapAlloc(0), nullptr);
    void* block = vor::HeapAlloc(16);
    EXPECT_EQ(lxsim::Heap().inUse, 16u);
    EXPECT_EQ(vor::HeapRealloc(block, 0), nullptr);
    EXPECT_EQ(lxsim::Heap().inUse, 0u) << "the old block was released";
    EXPECT_EQ(lxsim::Heap().requests, 3u);
    EXPECT_EQ(lxsim::Heap().failures, 2u);
}

TEST_F(HeapTest, BlocksOutliveTheCountingHeap)
{
    // Allocated under the machine, freed or resized after it is gone (static records, a
    // failing test's leaks); and the other way round. Under ASan any mismatch shows.
    void* kept = vor::MemAlloc(32);
    void* resized = vor::MemAlloc(8);
    machine.reset();
    vor::MemFree(kept);
    void* grown = vor::MemRealloc(resized, 64);
    ASSERT_NE(grown, nullptr);
    void* before = vor::MemAlloc(12);
    Boot();
    vor::MemFree(before);
    vor::MemFree(grown);
    EXPECT_EQ(lxsim::Heap().inUse, 0u) << "blocks of the built-in heap are not counted";
    EXPECT_EQ(lxsim::Heap().requests, 0u) << "a new machine starts its counters at zero";
}

} // namespace
