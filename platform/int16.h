// Seam: the keyboard service, software interrupt 16h.
// AH 00h/10h read a key (waiting) into AX; 01h/11h test for one and answer in the flags
// word (FLAG_ZERO set: no key waiting; AX holds the waiting key otherwise);
// 05h stores the key in CX at the end of the buffer (AL 0 stored, 1 buffer full).
#pragma once
#include "platform/regs.h"

namespace vor
{

void Int16(Regs& regs);
InterruptHandler SetInt16(InterruptHandler handler); // returns the handler installed before

} // namespace vor
