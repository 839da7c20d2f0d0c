// Register record of one interrupt service call, shared by every seam header.
// The toolkit loads it as the real code would load the processor's registers;
// the emulated palmtop (or a test) answers by writing AX, DX and the flags back.
#pragma once
#include <stdint.h>

namespace vor
{

struct Regs {
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
    uint16_t si;
    uint16_t di;
    uint16_t bp;
    uint16_t es;
    void* esdi; // the ES:DI operand as a pointer (pattern, buffer, text, bitmap); null when unused
    uint16_t flags; // flags word after the call; FLAG_ZERO is the one the toolkit reads
};

enum : uint16_t { FLAG_ZERO = 0x0040 };

// An installed service: reads its operands from regs and writes its answer back.
typedef void (*InterruptHandler)(Regs& regs);

inline uint16_t RegsAx(uint8_t ah, uint8_t al)
{
    return (uint16_t)((ah << 8) | al);
}
inline uint8_t RegsHigh(uint16_t reg)
{
    return (uint8_t)(reg >> 8);
}
inline uint8_t RegsLow(uint16_t reg)
{
    return (uint8_t)(reg & 0xFF);
}

} // namespace vor
