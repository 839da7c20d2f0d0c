// The emulated palmtop's heap under the toolkit's memory calls: counts the bytes in use
// and their peak, holds no more than its size (the palmtop's memory is small, and a runaway
// program should meet the toolkit's out-of-memory end, not the host's), and can be told to
// fail the Nth request (for failure-path tests). Each machine has its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include "seam/heap.h"

namespace lxsim
{

struct HeapCounters {
    uint64_t requests = 0;  // alloc and realloc calls so far
    int64_t failAt = -1;    // the request number (1-based) that fails; -1 never
    bool failAfter = false; // true: every request from failAt on fails
    size_t limit = 0;       // the most bytes in use at once; 0: no limit
    uint64_t overLimit = 0; // the requests refused because they would pass the limit
    size_t inUse = 0;
    size_t peak = 0;
    uint64_t failures = 0;
};

// A request that would bring the bytes in use above limit is refused (counted in failures
// and overLimit). Requests of 0 bytes fail as with the built-in heap (a resize to 0 releases the
// old block and fails); they count as requests and as failures. inUse and peak are the bytes the
// callers asked for. Blocks are plain malloc blocks (sizes are kept aside), so any heap
// may free them, before or after the counting heap is uninstalled.
class CountingHeap
{
  public:
    // Counters at zero, with this limit (0: none) and its first refused request (-1: none;
    // failAfter: and every later one).
    explicit CountingHeap(size_t limit = 0, int64_t failAt = -1, bool failAfter = false);
    ~CountingHeap(); // uninstalls itself if it is still installed
    CountingHeap(const CountingHeap&) = delete;
    CountingHeap& operator=(const CountingHeap&) = delete;

    void Install();   // under the memory calls; the counters go on from where they were
    void Uninstall(); // back to the built-in heap, if this one is installed (blocks stay valid)
    bool installed() const;
    static CountingHeap* Installed(); // the one under the memory calls now; null: none

    HeapCounters counters;

  private:
    static void* Alloc(void* context, size_t size);
    static void* Realloc(void* context, void* block, size_t size);
    static void Free(void* context, void* block);
    static const vor::HeapOps ops_;
    bool RefuseRequest();
    bool PassesLimit(size_t size, size_t released);
    void Track(void* block, size_t size);
    void Untrack(void* block);

    std::unordered_map<void*, size_t> blockSizes_;
};

// The counters of the counting heap installed under the memory calls now; with none
// installed, a record of zeros that no heap counts in.
HeapCounters& Heap();

} // namespace lxsim
