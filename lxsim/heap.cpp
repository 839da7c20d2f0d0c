// The counting heap under the toolkit's memory calls: counts requests, bytes in use and
// their peak, refuses what would pass its size, and refuses the Nth request (or every one
// from it on) when told to.
//
// Every block is a plain malloc block; the sizes live in a side table keyed by address
// rather than in a header. So a block may be freed through any heap: the built-in one
// after this heap was uninstalled (static toolkit records, leaks of a failing test), or
// this one for a block that the built-in heap handed out before it was installed.
#include "lxsim/heap.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "seam/heap.h"

namespace lxsim
{

namespace
{

HeapCounters counters;
std::unordered_map<void*, size_t> blockSizes;

// Counts the request and says whether this one is to be refused.
bool RefuseRequest()
{
    ++counters.requests;
    if (counters.failAt < 0)
        return false;
    uint64_t failAt = (uint64_t)counters.failAt;
    return counters.requests == failAt || (counters.failAfter && counters.requests > failAt);
}

// Whether a block of size bytes in place of one of released bytes passes the limit.
bool PassesLimit(size_t size, size_t released)
{
    if (counters.limit == 0 || counters.inUse - released + size <= counters.limit)
        return false;
    ++counters.overLimit;
    return true;
}

void Track(void* block, size_t size)
{
    blockSizes[block] = size;
    counters.inUse += size;
    counters.peak = std::max(counters.peak, counters.inUse);
}

void Untrack(void* block)
{
    auto it = blockSizes.find(block);
    if (it == blockSizes.end())
        return; // not handed out by this heap: nothing was counted for it
    counters.inUse -= it->second;
    blockSizes.erase(it);
}

void* CountingAlloc(size_t size)
{
    // Like the palmtop's heap, no block of 0 bytes.
    if (RefuseRequest() || size == 0 || PassesLimit(size, 0)) {
        ++counters.failures;
        return nullptr;
    }
    void* block = std::malloc(size);
    if (!block) {
        ++counters.failures;
        return nullptr;
    }
    Track(block, size);
    return block;
}

void* CountingRealloc(void* block, size_t size)
{
    // A resize to 0 releases the old block and fails, as the built-in heap does, whether
    // or not this request was also chosen to fail.
    if (size == 0) {
        ++counters.requests;
        if (block) {
            Untrack(block);
            std::free(block);
        }
        ++counters.failures;
        return nullptr;
    }
    // Find the old entry first: after a successful realloc the old address is dead.
    auto old = block ? blockSizes.find(block) : blockSizes.end();
    if (RefuseRequest() || PassesLimit(size, old != blockSizes.end() ? old->second : 0)) {
        ++counters.failures;
        return nullptr; // the old block stays the caller's, untouched
    }
    void* resized = std::realloc(block, size);
    if (!resized) {
        ++counters.failures;
        return nullptr;
    }
    if (old != blockSizes.end()) {
        counters.inUse -= old->second;
        blockSizes.erase(old);
    }
    Track(resized, size);
    return resized;
}

void CountingFree(void* block)
{
    if (!block)
        return;
    Untrack(block);
    std::free(block);
}

const vor::HeapOps countingHeap = {CountingAlloc, CountingRealloc, CountingFree};

} // namespace

HeapCounters& Heap()
{
    return counters;
}

void InstallHeap(size_t limit, int64_t failAt, bool failAfter)
{
    counters = HeapCounters{};
    counters.limit = limit;
    counters.failAt = failAt;
    counters.failAfter = failAfter;
    blockSizes.clear();
    vor::SetHeapOps(&countingHeap);
}

void UninstallHeap()
{
    if (vor::GetHeapOps() == &countingHeap)
        vor::SetHeapOps(nullptr);
    blockSizes.clear(); // blocks still held are plain malloc blocks: the built-in free takes them
}

} // namespace lxsim
