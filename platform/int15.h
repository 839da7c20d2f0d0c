// Seam: the identification call, software interrupt 15h with AX = 4DD4h.
// The platform answers in BX, CX and DX; a PC without the call leaves them as they were.
#pragma once
#include "platform/regs.h"

namespace vor
{

void Int15(Regs& regs);
InterruptHandler SetInt15(InterruptHandler handler); // returns the handler installed before

} // namespace vor
