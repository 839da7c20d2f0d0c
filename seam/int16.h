// Seam: the keyboard service, software interrupt 16h.
// AH 00h/10h read a key (waiting) into AX; 01h/11h test for one and answer in the flags
// word (FLAG_ZERO set: no key waiting; AX holds the waiting key otherwise);
// 05h stores the key in CX at the end of the buffer (AL 0 stored, 1 buffer full).
#pragma once
#include "seam/regs.h"

namespace vor
{

/// The service's functions, in AH. The extended ones (10h, 11h) are the identified models'
/// own: only they deliver the application keys (A400h and the like).
enum : uint8_t {
    KEYBOARD_READ = 0x00,          ///< waits for a key and answers it in AX
    KEYBOARD_TEST = 0x01,          ///< FLAG_ZERO clear and the key in AX when one is waiting
    KEYBOARD_STORE = 0x05,         ///< stores CX at the buffer's end; AL 0 stored, 1 full
    KEYBOARD_READ_EXTENDED = 0x10, ///< as KEYBOARD_READ, application keys included
    KEYBOARD_TEST_EXTENDED = 0x11, ///< as KEYBOARD_TEST, application keys included
};

/// Issues a keyboard service call with regs; without an installed handler nothing changes
/// (so a test finds FLAG_ZERO as the caller set it).
void Int16(Regs& regs);
/// Installs binding (empty: none) and answers the one installed before.
InterruptBinding SetInt16(InterruptBinding binding);

} // namespace vor
