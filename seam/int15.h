// Seam: the identification call, software interrupt 15h with AX = 4DD4h.
// The platform answers in BX, CX and DX; a PC without the call leaves them as they were.
#pragma once
#include "seam/regs.h"

namespace vor
{

enum : uint16_t {
    IDENTIFY_CALL = 0x4DD4,       // in AX
    IDENTIFY_HP = 0x4850,         // BX of an HP palmtop: 'HP'
    IDENTIFY_95LX = 0x0101,       // CX
    IDENTIFY_100LX_200LX = 0x0102 // CX; DH then 0 on the 100LX, 2 on the 200LX
};

void Int15(Regs& regs);
InterruptHandler SetInt15(InterruptHandler handler); // returns the handler installed before

} // namespace vor
