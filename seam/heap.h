// Seam: the heap under the memory calls. The built-in heap is the C library's, except
// that, like the palmtop's, it hands out no block of 0 bytes. Tests and the launcher
// install their own (one that fails the Nth request, one that counts bytes in use).
#pragma once
#include <stddef.h>

namespace vor
{

struct HeapOps {
    void* (*alloc)(size_t size);
    void* (*realloc)(void* block, size_t size);
    void (*free)(void* block);
};

void SetHeapOps(const HeapOps* ops); // null puts back the built-in heap
const HeapOps* GetHeapOps();

void* HeapAlloc(size_t size);
void* HeapRealloc(void* block, size_t size);
void HeapFree(void* block);

} // namespace vor
