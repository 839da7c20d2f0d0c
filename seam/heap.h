// Seam: the heap under the memory calls. The built-in heap is the C library's, except
// that, like the palmtop's, it hands out no block of 0 bytes. Tests and the launcher
// install their own (one that fails the Nth request, one that counts bytes in use).
#pragma once
#include <stddef.h>

namespace vor
{

/// @brief A heap behind the memory calls: three functions of the C library's shape.
///
/// A heap may refuse any request by answering null; the memory calls of platform/mem.h
/// then ask the failure hook what to do.
struct HeapOps {
    void* (*alloc)(size_t size);                ///< a new block of size bytes, or null
    void* (*realloc)(void* block, size_t size); ///< block resized (null: allocated); null keeps it
    void (*free)(void* block);                  ///< releases block; null is ignored
};

/// Installs ops as the heap; null puts back the built-in one. The record is not copied:
/// it must stay valid, and blocks from one heap must go back to the same heap.
void SetHeapOps(const HeapOps* ops);
/// The heap installed now (the built-in one's record when none was installed).
const HeapOps* GetHeapOps();

/// A block of size bytes from the installed heap; null when it refuses (the built-in heap
/// refuses a request of 0 bytes, as the palmtop's does).
void* HeapAlloc(size_t size);
/// block resized to size bytes (a null block is allocated); null when the heap refuses,
/// and the old block is then kept unchanged and still the caller's.
void* HeapRealloc(void* block, size_t size);
/// Gives block back to the installed heap; null is ignored.
void HeapFree(void* block);

} // namespace vor
