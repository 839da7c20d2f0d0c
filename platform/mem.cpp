// Memory calls over the heap with the process-wide failure hook: when the heap refuses,
// the hook decides whether to try again or to give up with null.
#include "platform/mem.h"

#include <string.h>

#include "platform/heap.h"
#include "platform/vor.h"

namespace vor
{

namespace
{

MemFailHook memFailHook = VorMemFail;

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

// The hook is looked up afresh on every failure: a hook may install another before it
// asks for a retry.
void* MemAlloc(uint16_t size)
{
    for (;;) {
        void* block = HeapAlloc(size);
        if (block)
            return block;
        if (!memFailHook(size))
            return nullptr;
    }
}

void* MemRealloc(void* block, uint16_t size)
{
    for (;;) {
        void* resized = block ? HeapRealloc(block, size) : HeapAlloc(size);
        if (resized)
            return resized;
        if (!memFailHook(size))
            return nullptr;
    }
}

char* MemStrdup(const char* text)
{
    size_t length = strlen(text) + 1;
    for (;;) {
        char* copy = (char*)HeapAlloc(length);
        if (copy) {
            memcpy(copy, text, length);
            return copy;
        }
        if (!memFailHook((uint16_t)length))
            return nullptr;
    }
}

void MemFree(void* block)
{
    if (block)
        HeapFree(block);
}

} // namespace vor
