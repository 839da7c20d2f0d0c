// Seam: the graphics service on software interrupt 5Fh.
// Function in AH, value in AL, operands in CX, DX, SI, DI, BP and ES:DI; answers in AX and DX.
// With no handler installed the call changes nothing, as on a PC without the service.
#pragma once
#include "platform/regs.h"

namespace vor
{

void Int5F(Regs& regs);
InterruptHandler SetInt5F(InterruptHandler handler); // returns the handler installed before

} // namespace vor
