// Seam: the BIOS clock, software interrupt 1Ah, function AH = 00h: the ticks since
// midnight in CX (high word) and DX (low word), about 18.2 a second. The toolkit reads it
// to tell a double click from two clicks. Without a handler nothing changes (CX, DX as
// loaded), a clock that stands still.
#pragma once
#include "seam/regs.h"

namespace vor
{

/// The clock's function, in AH, and the ticks in one second (18.2, rounded).
enum : uint8_t { CLOCK_READ_TICKS = 0x00, CLOCK_TICKS_PER_SECOND = 18 };

/// Issues a clock call with regs; without an installed handler nothing changes.
void Int1A(Regs& regs);
/// Installs binding (empty: none) and answers the one installed before.
InterruptBinding SetInt1A(InterruptBinding binding);

} // namespace vor
