// The emulated palmtop's heap under the toolkit's memory calls: counts the bytes in use
// and their peak, and can be told to fail the Nth request (for failure-path tests).
#pragma once
#include <cstddef>
#include <cstdint>

namespace lxsim {

struct HeapCounters {
    uint64_t requests = 0;  // alloc and realloc calls so far
    int64_t failAt = -1;    // the request number (1-based) that fails; -1 never
    bool failAfter = false; // true: every request from failAt on fails
    size_t inUse = 0;
    size_t peak = 0;
    uint64_t failures = 0;
};

HeapCounters& Heap();   // the counters of the installed heap
void InstallHeap();     // puts the counting heap under the memory calls
void UninstallHeap();   // back to the built-in heap (blocks still held stay valid)

} // namespace lxsim
