// Memory calls with the process-wide failure hook. Every heap block of the toolkit comes
// from here; when the heap refuses a request the hook decides: try again or give up.
#pragma once
#include <stdint.h>

namespace vor
{

/// @brief What a memory call does when the heap refuses a request of size bytes.
///
/// Nonzero asks the call to try the heap again (after the hook made room); zero makes it
/// give up and answer null. The hook may also end the program, as VorMemFail does.
typedef int (*MemFailHook)(uint16_t size);

/// Installs hook for every later memory call and answers the one installed before; a null
/// hook is not taken (the one in place stays, and is answered).
MemFailHook SetMemFailHook(MemFailHook hook);
/// VorMemFail installed again and no request refused, as at load (for tests).
void MemReset();

/// @brief For a program's tests: the heap refuses the first'th request of the memory calls
/// from now on (1: the next one), and with everyLater nonzero every request after it too,
/// whatever heap is installed; first 0 refuses none again. Each refusal goes to the failure
/// hook as the heap's own would, so a test reaches every out-of-memory path of its program
/// (and, under VorMemFail, the fatal end with status 99). The count starts afresh here.
///
/// A request is each time a memory call asks the heap for a block: MemAlloc, MemStrdup, a
/// MemRealloc to a size above 0, and each retry a hook asks for. The launcher's
/// --fail-alloc N and --fail-alloc-once N count in the same way from the program's start.
void MemRefuseRequests(uint32_t first, int everyLater);
/// The requests the memory calls made since the last MemRefuseRequests (or the load): a
/// test runs its code once to learn how many there are, then refuses each in turn.
uint32_t MemRequestCount();
/// A block of size bytes (not cleared), the caller's until MemFree; on a refusal the hook
/// decides, and null comes back only when it gives up. Under VorMemFail never null. The
/// built-in heap refuses a size of 0, as the palmtop's does.
void* MemAlloc(uint16_t size);
/// block resized to size bytes, its contents kept up to the smaller size; a null block is
/// allocated. On null (the hook gave up) the old block stays as it was, still the caller's.
/// A size of 0 releases the block and answers null.
void* MemRealloc(void* block, uint16_t size);
/// A copy of text (not null), terminator included, the caller's until MemFree; null only
/// when the hook gives up, as for MemAlloc.
char* MemStrdup(const char* text);
/// Gives block back to the heap; null is ignored.
void MemFree(void* block);

/// The hook installed at start: FatalError("VorMemFail: Out of memory !", 99).
int VorMemFail(uint16_t size);

} // namespace vor
