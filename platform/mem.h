// Memory calls with the process-wide failure hook. Every heap block of the toolkit comes
// from here; when the heap refuses a request the hook decides: try again or give up.
#pragma once
#include <stdint.h>

namespace vor
{

// Nonzero asks the allocating call to try the heap again; zero makes it give up (null).
typedef int (*MemFailHook)(uint16_t size);

MemFailHook SetMemFailHook(MemFailHook hook); // hook not null; returns the one before
void MemReset();                              // VorMemFail installed again, as at load (for tests)
void* MemAlloc(uint16_t size);
void* MemRealloc(void* block,
                 uint16_t size); // null block: an allocation; on null the old block stays
char* MemStrdup(const char* text);
void MemFree(void* block); // null is ignored

// The hook installed at start: FatalError("VorMemFail: Out of memory !", 99).
int VorMemFail(uint16_t size);

} // namespace vor
