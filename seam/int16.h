// Seam: the keyboard service, software interrupt 16h.
// AH 00h/10h read a key (waiting) into AX; 01h/11h test for one and answer in the flags
// word (FLAG_ZERO set: no key waiting; AX holds the waiting key otherwise);
// 05h stores the key in CX at the end of the buffer (AL 0 stored, 1 buffer full).
#pragma once
#include "seam/regs.h"

namespace vor
{

// The service's functions, in AH. The extended ones (10h, 11h) are the identified models'
// own: only they deliver the application keys (A400h and the like).
enum : uint8_t {
    KEYBOARD_READ = 0x00,
    KEYBOARD_TEST = 0x01,
    KEYBOARD_STORE = 0x05,
    KEYBOARD_READ_EXTENDED = 0x10,
    KEYBOARD_TEST_EXTENDED = 0x11,
};

void Int16(Regs& regs);
InterruptHandler SetInt16(InterruptHandler handler); // returns the handler installed before

} // namespace vor
