// Memory calls under the failure hook, over a heap that can be told to refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <cstring>
#include <vector>

#include "seam/heap.h"
#include "seam/int5f.h"
#include "platform/mem.h"

namespace
{

// A heap that refuses the next `refusals` requests and logs every request's size.
struct RefusingHeap {
    // A positive count runs down to 0 and then requests are served. A negative one is not
    // decremented, so the heap refuses until a test changes it.
    static inline int refusals = 0;
    static inline std::vector<size_t> requests;
    static inline std::vector<void*> freed;

    static void* Alloc(void*, size_t size)
    {
        requests.push_back(size);
        if (refusals != 0) {
            if (refusals > 0)
                --refusals;
            return nullptr;
        }
        return std::malloc(size);
    }
    static void* Realloc(void*, void* block, size_t size)
    {
        requests.push_back(size);
        if (refusals != 0) {
            if (refusals > 0)
                --refusals;
            return nullptr;
        }
        return std::realloc(block, size);
    }
    static void Free(void*, void* block)
    {
        freed.push_back(block);
        std::free(block);
    }
    static constexpr vor::HeapOps ops = {Alloc, Realloc, Free};
};

// A hook that asks for a retry a chosen number of times, then gives up.
struct CountingHook {
    static inline int retries = 0;
    static inline std::vector<uint16_t> sizes;
    // The answer 1 asks for another attempt and 0 gives up. The size is logged either way, so with
    // retries at 2 a heap that keeps refusing leaves three entries.
    static int Hook(uint16_t size)
    {
        sizes.push_back(size);
        if (retries > 0) {
            --retries;
            return 1;
        }
        return 0;
    }
};

class MemTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        RefusingHeap::refusals = 0;
        RefusingHeap::requests.clear();
        RefusingHeap::freed.clear();
        CountingHook::retries = 0;
        CountingHook::sizes.clear();
        previousHeap = vor::SetHeapOps({&RefusingHeap::ops, nullptr});
        previousHook = vor::SetMemFailHook(CountingHook::Hook);
    }
    void TearDown() override
    {
        vor::SetMemFailHook(previousHook);
        vor::SetHeapOps(previousHeap);
    }
    vor::HeapBinding previousHeap = {};
    vor::MemFailHook previousHook = nullptr;
};

TEST_F(MemTest, HookIsAskedOnEveryFailureUntilItGivesUp)
{
    RefusingHeap::refusals = -1; // refuse for good
    CountingHook::retries = 2;
    EXPECT_EQ(vor::MemAlloc(300), nullptr);
    // Three attempts and three questions: the hook answers 1, 1 and then 0, and the last answer
    // ends the loop with null.
    EXPECT_EQ(RefusingHeap::requests, (std::vector<size_t>{300, 300, 300}));
    EXPECT_EQ(CountingHook::sizes, (std::vector<uint16_t>{300, 300, 300}));
}

TEST_F(MemTest, RetryThatSucceedsReturnsTheBlock)
{
    RefusingHeap::refusals = 2;
    CountingHook::retries = 5;
    void* block = vor::MemAlloc(16);
    ASSERT_NE(block, nullptr);
    // Two refusals, each followed by a question to the hook, and a third attempt that succeeds.
    // The hook's three remaining retries stay unused.
    EXPECT_EQ(RefusingHeap::requests.size(), 3u);
    EXPECT_EQ(CountingHook::sizes.size(), 2u);
    vor::MemFree(block);
}

TEST_F(MemTest, StrdupAsksForTheTerminatorToo)
{
    RefusingHeap::refusals = -1;
    EXPECT_EQ(vor::MemStrdup(""), nullptr);
    // Even an empty string needs one byte. There is one request only, because the hook has no
    // retries and gives up at once.
    EXPECT_EQ(RefusingHeap::requests, (std::vector<size_t>{1}));
    EXPECT_EQ(CountingHook::sizes, (std::vector<uint16_t>{1}));

    RefusingHeap::refusals = 0;
    char* copy = vor::MemStrdup("Select");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "Select");
    // Six letters and the terminator.
    EXPECT_EQ(RefusingHeap::requests.back(), 7u);
    vor::MemFree(copy);
}

TEST_F(MemTest, FailedReallocKeepsTheOldBlock)
{
    char* block = static_cast<char*>(vor::MemAlloc(4));
    ASSERT_NE(block, nullptr);
    // Four bytes take in the terminator and fill the block exactly.
    std::memcpy(block, "abc", 4);
    RefusingHeap::refusals = -1;
    EXPECT_EQ(vor::MemRealloc(block, 4000), nullptr);
    EXPECT_EQ(CountingHook::sizes, (std::vector<uint16_t>{4000}));
    // After a failed reallocation the old block still belongs to the caller, so it can be read
    // here and passed in again below.
    EXPECT_STREQ(block, "abc");
    EXPECT_TRUE(RefusingHeap::freed.empty());

    RefusingHeap::refusals = 0;
    char* grown = static_cast<char*>(vor::MemRealloc(block, 4000));
    ASSERT_NE(grown, nullptr);
    EXPECT_STREQ(grown, "abc");
    // Only the new pointer may be freed, since a successful reallocation may have moved the block.
    vor::MemFree(grown);
}

TEST_F(MemTest, ReallocOfNullAllocatesAndFreeOfNullDoesNothing)
{
    void* block = vor::MemRealloc(nullptr, 10);
    ASSERT_NE(block, nullptr);
    vor::MemFree(nullptr);
    // A null pointer is filtered out before it reaches the heap's Free, which would have logged
    // it.
    EXPECT_TRUE(RefusingHeap::freed.empty());
    vor::MemFree(block);
    EXPECT_EQ(RefusingHeap::freed, (std::vector<void*>{block}));
}

// A hook that hands the next failure to another hook before asking for a retry.
int SecondHook(uint16_t size)
{
    return CountingHook::Hook(size);
}
// Replaces itself while the failure is still being handled, so the retry it asks for meets a
// different hook.
int FirstHook(uint16_t)
{
    vor::SetMemFailHook(SecondHook);
    return 1;
}

TEST_F(MemTest, ReallocToZeroFreesOnceAndNeverAsksTheHook)
{
    // The heap answers a zero-size reallocation with null after releasing the block; a
    // retry would release it a second time.
    CountingHook::retries = 5;
    vor::SetMemFailHook(CountingHook::Hook);
    void* block = vor::MemAlloc(16);
    ASSERT_NE(block, nullptr);
    RefusingHeap::freed.clear();
    EXPECT_EQ(vor::MemRealloc(block, 0), nullptr);
    // The exact list shows that the block went through the heap's Free once, so the test must not
    // free it again.
    EXPECT_EQ(RefusingHeap::freed, (std::vector<void*>{block}));
    EXPECT_TRUE(CountingHook::sizes.empty());
}

TEST_F(MemTest, HookIsLookedUpAfreshOnEachFailure)
{
    vor::SetMemFailHook(FirstHook);
    RefusingHeap::refusals = -1;
    EXPECT_EQ(vor::MemAlloc(8), nullptr);
    // The first failure runs FirstHook, which installs SecondHook and asks for a retry. The second
    // runs SecondHook, which passes the size to CountingHook; that has no retries, so the loop
    // ends after two requests.
    EXPECT_EQ(RefusingHeap::requests.size(), 2u);
    EXPECT_EQ(CountingHook::sizes, (std::vector<uint16_t>{8}));
}

// A program's routine as a test of its own would drive it: three requests, each with an
// out-of-memory path of its own; answers which of them got a block.
std::string ThreeBlocks()
{
    std::string got;
    void* a = vor::MemAlloc(10);
    char* b = vor::MemStrdup("note");
    void* c = a ? vor::MemRealloc(a, 20) : nullptr;
    got += a ? 'a' : '-';
    got += b ? 'b' : '-';
    got += c ? 'c' : '-';
    vor::MemFree(c ? c : a);
    vor::MemFree(b);
    return got;
}

TEST_F(MemTest, ATestRefusesTheNthRequestOrEveryOneFromIt)
{
    vor::MemRefuseRequests(0, 0);
    EXPECT_EQ(ThreeBlocks(), "abc");
    ASSERT_EQ(vor::MemRequestCount(), 3u);
    struct Case {
        uint32_t first;
        int everyLater;
        const char* got; // c is not asked for without a
        size_t hookCalls;
    };
    for (Case c : {Case{1, 0, "-b-", 1}, Case{2, 0, "a-c", 1}, Case{3, 0, "ab-", 1},
                   Case{2, 1, "a--", 2}, Case{1, 1, "---", 2}, Case{4, 0, "abc", 0}}) {
        CountingHook::sizes.clear();
        vor::MemRefuseRequests(c.first, c.everyLater);
        EXPECT_EQ(ThreeBlocks(), c.got) << c.first << " " << c.everyLater;
        // Each refusal went to the hook with the size asked for; the heap never saw it.
        EXPECT_EQ(CountingHook::sizes.size(), c.hookCalls) << c.first;
    }
    // A hook that asks again is answered by the next request, which the test may let through.
    RefusingHeap::requests.clear();
    CountingHook::retries = 1;
    vor::MemRefuseRequests(1, 0);
    void* block = vor::MemAlloc(30);
    EXPECT_NE(block, nullptr);
    EXPECT_EQ(vor::MemRequestCount(), 2u);
    EXPECT_EQ(RefusingHeap::requests, std::vector<size_t>{30});
    vor::MemFree(block);
    vor::MemReset(); // refuses nothing again
    vor::SetMemFailHook(CountingHook::Hook);
    EXPECT_EQ(ThreeBlocks(), "abc");
}

TEST_F(MemTest, NullHookIsRefused)
{
    // The call still returns the current hook, but leaves it installed. The failing allocation
    // below shows this by reaching CountingHook.
    EXPECT_EQ(vor::SetMemFailHook(nullptr), CountingHook::Hook);
    RefusingHeap::refusals = -1;
    EXPECT_EQ(vor::MemAlloc(2), nullptr); // would crash on a null hook
    EXPECT_EQ(CountingHook::sizes.size(), 1u);
}

// Every other test puts its hook back, so this still sees the start-up hook.
TEST(MemDefaultHook, IsVorMemFail)
{
    // Installing a hook is how the test learns the current one, so the value returned has to be
    // put back afterwards.
    vor::MemFailHook first = vor::SetMemFailHook(CountingHook::Hook);
    EXPECT_EQ(first, vor::VorMemFail);
    vor::SetMemFailHook(first);
}

TEST(MemDefaultHookDeathTest, ExhaustedHeapEndsWithStatus99AndOnlyTheFatalLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            vor::SetHeapOps({&RefusingHeap::ops, nullptr});
            RefusingHeap::refusals = -1;
            vor::MemAlloc(100);
        },
        ::testing::ExitedWithCode(99),
        ::testing::Eq(std::string("Fatal error: VorMemFail: Out of memory !\n")));
}

} // namespace
