// Register record of one interrupt service call, shared by every seam header.
// The toolkit loads it as the real code would load the processor's registers;
// the emulated palmtop (or a test) answers by writing AX, DX and the flags back.
#pragma once
#include <stdint.h>

namespace vor
{

/// @brief The processor's registers as one interrupt service call sees them.
///
/// The caller fills the operands the service's function needs and zeroes the rest; the
/// service writes its answer into the same record. Each seam header says which registers
/// its functions read and write.
struct Regs {
    uint16_t ax; ///< function in the high byte (AH), value in the low (AL); the main answer
    uint16_t bx; ///< operand or answer, as the function defines
    uint16_t cx; ///< operand (an x coordinate for the graphics service) or answer
    uint16_t dx; ///< operand (a y coordinate for the graphics service) or second answer word
    uint16_t si; ///< operand, as the function defines
    uint16_t di; ///< operand, as the function defines
    uint16_t bp; ///< operand, as the function defines
    uint16_t es; ///< segment of the ES:DI operand; unused on the host, where esdi carries it
    /// The ES:DI operand as a pointer (a pattern, buffer, text or bitmap), owned by the
    /// caller and read or written only during the call; null when the function takes none.
    void* esdi;
    uint16_t flags; ///< the flags word after the call; only FLAG_ZERO is read by the toolkit
};

/// The zero flag's bit in Regs::flags (the keyboard test sets it when no key is waiting).
enum : uint16_t { FLAG_ZERO = 0x0040 };

/// An installed service: reads its operands from regs and writes its answer back into it.
/// context is the one it was installed with (the emulated palmtop installs its own parts), so
/// that one process can hold several services of one kind, each with its own state.
typedef void (*InterruptHandler)(void* context, Regs& regs);

/// @brief A service as installed behind an interrupt: the handler and the context that it
/// gets back as its first argument on every call.
///
/// Every seam table is installed in this form, a function (or table of functions) and a
/// context, and each Set... call answers the one installed before, so that a caller can put
/// it back. An empty binding ({}) is no service.
struct InterruptBinding {
    InterruptHandler handler; ///< the service; null: none
    void* context;            ///< handed back to handler; the installer keeps it valid
};

/// Hands regs to binding's handler with its context; an empty binding changes nothing. A
/// handler that passes calls on to the one installed before it calls this.
inline void CallBinding(const InterruptBinding& binding, Regs& regs)
{
    if (binding.handler)
        binding.handler(binding.context, regs);
}

/// The AX word made of a function number (high byte) and a value (low byte).
inline uint16_t RegsAx(uint8_t ah, uint8_t al)
{
    return (uint16_t)((ah << 8) | al);
}
/// The high byte of a register (AH of AX, CH of CX, ...).
inline uint8_t RegsHigh(uint16_t reg)
{
    return (uint8_t)(reg >> 8);
}
/// The low byte of a register (AL of AX, CL of CX, ...).
inline uint8_t RegsLow(uint16_t reg)
{
    return (uint8_t)(reg & 0xFF);
}

} // namespace vor
