// Seam: the identification call, software interrupt 15h with AX = 4DD4h.
// The platform answers in BX, CX and DX; a PC without the call leaves them as they were.
#pragma once
#include "seam/regs.h"

namespace vor
{

/// Words of the identification call.
enum : uint16_t {
    IDENTIFY_CALL = 0x4DD4,       ///< AX for the call
    IDENTIFY_HP = 0x4850,         ///< BX answered by an HP palmtop ('HP')
    IDENTIFY_95LX = 0x0101,       ///< CX answered by the 95LX
    IDENTIFY_100LX_200LX = 0x0102 ///< CX of the 100LX and 200LX; DH 0 (100LX) or 2 (200LX)
};

/// Issues the identification call with regs; without an installed handler nothing changes.
void Int15(Regs& regs);
/// Installs binding (empty: none) and answers the one installed before.
InterruptBinding SetInt15(InterruptBinding binding);

} // namespace vor
