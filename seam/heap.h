// Seam: the heap under the memory calls. The built-in heap is the C library's, except
// that, like the palmtop's, it hands out no block of 0 bytes. Tests and the launcher
// install their own (one that fails the Nth request, one that counts bytes in use).
#pragma once
#include <stddef.h>

namespace vor
{

/// @brief A heap behind the memory calls: three functions of the C library's shape, each
/// given first the context that the heap was installed with (HeapBinding).
///
/// A heap may refuse any request by answering null; the memory calls of platform/mem.h
/// then ask the failure hook what to do.
struct HeapOps {
    void* (*alloc)(void* context, size_t size); ///< a new block of size bytes, or null
    /// block resized (null: allocated); null keeps it
    void* (*realloc)(void* context, void* block, size_t size);
    void (*free)(void* context, void* block); ///< releases block; null is ignored
};

/// @brief A heap as installed: its functions and the context they get back (the emulated
/// palmtop's counting heap passes its own counters), as with the interrupts' InterruptBinding.
struct HeapBinding {
    const HeapOps* ops; ///< the functions (not copied: they must stay valid); null: built-in
    void* context;      ///< handed to every function of ops; the installer keeps it valid
};

/// Installs binding as the heap and answers the one installed before; a null table puts
/// back the built-in one. Blocks from one heap must go back to the same heap.
HeapBinding SetHeapOps(HeapBinding binding);
/// The heap installed now (the built-in one's table, with a null context, when none was).
HeapBinding GetHeapOps();

/// A block of size bytes from the installed heap; null when it refuses (the built-in heap
/// refuses a request of 0 bytes, as the palmtop's does).
void* HeapAlloc(size_t size);
/// block resized to size bytes (a null block is allocated); null when the heap refuses,
/// and the old block is then kept unchanged and still the caller's.
void* HeapRealloc(void* block, size_t size);
/// Gives block back to the installed heap; null is ignored.
void HeapFree(void* block);

} // namespace vor
