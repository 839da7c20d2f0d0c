// Memory calls over the heap with the process-wide failure hook: when the heap refuses,
// the hook decides whether to try again or to give up with null.
#include "platform/mem.h"

#include <string.h>

#include "seam/heap.h"
#include "platform/vor.h"

namespace vor
{

namespace
{

MemFailHook memFailHook = VorMemFail;

// A test's refusals (MemRefuseRequests): the requests counted since it was called.
uint32_t requestCount = 0;
uint32_t refuseFirst = 0; // 0: none refused
bool refuseLater = false;

// Counts the request and says whether the test wants this one refused.
bool TestRefuses()
{
    if (requestCount != 0xFFFFFFFFu)
        ++requestCount;
    return refuseFirst != 0 &&
           (requestCount == refuseFirst || (refuseLater && requestCount > refuseFirst));
}

// The one retry loop of the three allocating calls: ask the heap (a null block is a new
// allocation), and on a refusal let the hook decide with the size the caller asked for.
// The hook is looked up afresh on every failure: a hook may install another before it
// asks for a retry.
void* Obtain(void* block, size_t size, uint16_t hookSize)
{
    for (;;) {
        void* got = TestRefuses() ? nullptr : block ? HeapRealloc(block, size) : HeapAlloc(size);
        if (got)
            return got;
        if (!memFailHook(hookSize))
            return nullptr;
    }
}

} // namespace

int VorMemFail(uint16_t)
{
    FatalError("VorMemFail: Out of memory !", 99);
}

MemFailHook SetMemFailHook(MemFailHook hook)
{
    // The allocation calls invoke the hook without testing it, so null is never taken.
    if (!hook)
        return memFailHook;
    MemFailHook previous = memFailHook;
    memFailHook = hook;
    return previous;
}

void MemReset()
{
    memFailHook = VorMemFail;
    MemRefuseRequests(0, 0);
}

void MemRefuseRequests(uint32_t first, int everyLater)
{
    requestCount = 0;
    refuseFirst = first;
    refuseLater = everyLater != 0;
}

uint32_t MemRequestCount()
{
    return requestCount;
}

void* MemAlloc(uint16_t size)
{
    return Obtain(nullptr, size, size);
}

void* MemRealloc(void* block, uint16_t size)
{
    // A size of 0 is no request the heap can refuse: the heap releases the block, and a
    // retry would release it again. It is freed here once, and the answer is null.
    if (size == 0) {
        MemFree(block);
        return nullptr;
    }
    return Obtain(block, size, size);
}

char* MemStrdup(const char* text)
{
    size_t length = strlen(text) + 1;
    char* copy = (char*)Obtain(nullptr, length, (uint16_t)length);
    if (copy)
        memcpy(copy, text, length);
    return copy;
}

void MemFree(void* block)
{
    if (block)
        HeapFree(block);
}

} // namespace vor
