// The counting heap under the toolkit's memory calls: counts requests, bytes in use and
// their peak, refuses what would pass its size, and refuses the Nth request (or every one
// from it on) when told to. It is installed with itself as the seam's context, so that each
// machine's heap counts only what was asked of it while it was installed.
//
// Every block is a plain malloc block; the sizes live in a side table keyed by address
// rather than in a header. So a block may be freed through any heap: the built-in one
// after this heap was uninstalled (static toolkit records, leaks of a failing test), or
// this one for a block that the built-in heap handed out before it was installed.
#include "lxsim/heap.h"

#include <algorithm>
#include <cstdlib>

namespace lxsim
{

const vor::HeapOps CountingHeap::ops_ = {CountingHeap::Alloc, CountingHeap::Realloc,
                                         CountingHeap::Free};

CountingHeap::CountingHeap(size_t limit, int64_t failAt, bool failAfter)
{
    counters.limit = limit;
    counters.failAt = failAt;
    counters.failAfter = failAfter;
}

CountingHeap::~CountingHeap()
{
    Uninstall(); // blocks still held are plain malloc blocks: the built-in free takes them
}

void CountingHeap::Install()
{
    vor::SetHeapOps({&ops_, this});
}

void CountingHeap::Uninstall()
{
    if (installed())
        vor::SetHeapOps({});
}

bool CountingHeap::installed() const
{
    return Installed() == this;
}

CountingHeap* CountingHeap::Installed()
{
    vor::HeapBinding now = vor::GetHeapOps();
    return now.ops == &ops_ ? static_cast<CountingHeap*>(now.context) : nullptr;
}

// Counts the request and says whether this one is to be refused.
bool CountingHeap::RefuseRequest()
{
    ++counters.requests;
    if (counters.failAt < 0)
        return false;
    uint64_t failAt = (uint64_t)counters.failAt;
    return counters.requests == failAt || (counters.failAfter && counters.requests > failAt);
}

// Whether a block of size bytes in place of one of released bytes passes the limit.
bool CountingHeap::PassesLimit(size_t size, size_t released)
{
    if (counters.limit == 0 || counters.inUse - released + size <= counters.limit)
        return false;
    ++counters.overLimit;
    return true;
}

void CountingHeap::Track(void* block, size_t size)
{
    blockSizes_[block] = size;
    counters.inUse += size;
    counters.peak = std::max(counters.peak, counters.inUse);
}

void CountingHeap::Untrack(void* block)
{
    auto it = blockSizes_.find(block);
    if (it == blockSizes_.end())
        return; // not handed out by this heap: nothing was counted for it
    counters.inUse -= it->second;
    blockSizes_.erase(it);
}

void* CountingHeap::Alloc(void* context, size_t size)
{
    CountingHeap& heap = *static_cast<CountingHeap*>(context);
    // Like the palmtop's heap, no block of 0 bytes.
    if (heap.RefuseRequest() || size == 0 || heap.PassesLimit(size, 0)) {
        ++heap.counters.failures;
        return nullptr;
    }
    void* block = std::malloc(size);
    if (!block) {
        ++heap.counters.failures;
        return nullptr;
    }
    heap.Track(block, size);
    return block;
}

void* CountingHeap::Realloc(void* context, void* block, size_t size)
{
    CountingHeap& heap = *static_cast<CountingHeap*>(context);
    // A resize to 0 releases the old block and fails, as the built-in heap does, whether
    // or not this request was also chosen to fail.
    if (size == 0) {
        ++heap.counters.requests;
        if (block) {
            heap.Untrack(block);
            std::free(block);
        }
        ++heap.counters.failures;
        return nullptr;
    }
    // Find the old entry first: after a successful realloc the old address is dead.
    auto old = block ? heap.blockSizes_.find(block) : heap.blockSizes_.end();
    size_t released = old != heap.blockSizes_.end() ? old->second : 0;
    if (heap.RefuseRequest() || heap.PassesLimit(size, released)) {
        ++heap.counters.failures;
        return nullptr; // the old block stays the caller's, untouched
    }
    void* resized = std::realloc(block, size);
    if (!resized) {
        ++heap.counters.failures;
        return nullptr;
    }
    if (old != heap.blockSizes_.end()) {
        heap.counters.inUse -= old->second;
        heap.blockSizes_.erase(old);
    }
    heap.Track(resized, size);
    return resized;
}

void CountingHeap::Free(void* context, void* block)
{
    if (!block)
        return;
    static_cast<CountingHeap*>(context)->Untrack(block);
    std::free(block);
}

HeapCounters& Heap()
{
    if (CountingHeap* installed = CountingHeap::Installed())
        return installed->counters;
    static HeapCounters none;
    none = HeapCounters{};
    return none;
}

} // namespace lxsim
