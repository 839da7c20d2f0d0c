// The emulated palmtop's heap under the toolkit's memory calls: counts the bytes in use
// and their peak, and can be told to fail the Nth request (for failure-path tests).
#pragma once
#include <cstddef>
#include <cstdint>

namespace lxsim
{

struct HeapCounters {
    uint64_t requests = 0;  // alloc and realloc calls so far
    int64_t failAt = -1;    // the request number (1-based) that fails; -1 never
    bool failAfter = false; // true: every request from failAt on fails
    size_t inUse = 0;
    size_t peak = 0;
    uint64_t failures = 0;
};

// Requests of 0 bytes fail as with the built-in heap (a resize to 0 releases the old block
// and fails); they count as requests and as failures. inUse and peak are the bytes the
// callers asked for. Blocks are plain malloc blocks (sizes are kept aside), so any heap
// may free them, before or after the counting heap is uninstalled.
HeapCounters& Heap(); // the counters of the installed heap
void InstallHeap();   // puts the counting heap under the memory calls, counters at zero
void UninstallHeap(); // back to the built-in heap (blocks still held stay valid)

} // namespace lxsim
