// Seam: the multiplex interrupt 2Fh, for its one call that a polling program makes: AX =
// 1680h gives the rest of the time slice away while nothing has happened (AL 0 answers
// that someone took it). A program that waits for a key or the mouse at once polls both
// and idles between polls; the emulated palmtop supplies the next key or pointer event
// there. Without a handler nothing changes (AL stays 80h) and the poll simply spins.
#pragma once
#include "seam/regs.h"

namespace vor
{

/// AX of the idle call, and AL after it when the call was taken.
enum : uint16_t { MULTIPLEX_IDLE = 0x1680, MULTIPLEX_IDLE_TAKEN = 0x0000 };

/// Issues a multiplex call with regs; without an installed handler nothing changes.
void Int2F(Regs& regs);
/// Installs binding (empty: none) and answers the one installed before.
InterruptBinding SetInt2F(InterruptBinding binding);

} // namespace vor
