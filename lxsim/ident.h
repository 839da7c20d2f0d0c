// Identification of the emulated palmtop (interrupt 15h, AX = 4DD4h): the answer each
// model gives in BX, CX and DX.
#pragma once
#include "seam/regs.h"

namespace lxsim
{

// Answers the identification call for model 95, 100 or 200; model 0 (a plain PC) and any
// other AX leave the registers as they were.
void Identify(int model, vor::Regs& regs);

} // namespace lxsim
