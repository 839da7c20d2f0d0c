// Seam: the system services on software interrupt 7Eh, reached through the far-callable
// gateway with the arguments on the stack, and the interrupt vector table entries that tell
// whether the services are installed.
// On the palmtop an argument is a 16-bit word or a 32-bit segment:offset pointer; here a
// pointer argument or answer is a host pointer.
#pragma once
#include <stdint.h>

namespace vor
{

struct SysArg {
    enum Kind : uint8_t { NONE, WORD, POINTER };
    Kind kind;
    uint16_t word;
    void* ptr;

    SysArg() : kind(NONE), word(0), ptr(nullptr) {}
    SysArg(int value) : kind(WORD), word((uint16_t)value), ptr(nullptr) {}
    SysArg(const void* pointer) : kind(POINTER), word(0), ptr(const_cast<void*>(pointer)) {}
};

struct SysAnswer {
    uint16_t ax;
    uint16_t dx;
    void* ptr; // the answer of a service that hands back a pointer; null otherwise
};

enum { SYS_MAX_ARGS = 4 };

typedef SysAnswer (*SysGatewayHandler)(uint16_t service, const SysArg* args, int count);

// One far call of the gateway. With no handler installed it answers AX = service, DX = 0,
// ptr = null: the gateway leaves AX holding the service number when nothing answers.
SysAnswer SysGateway(uint16_t service, const SysArg* args, int count);
SysGatewayHandler SetSysGateway(SysGatewayHandler handler);

// One entry of the interrupt vector table and the first code byte it points at.
struct IntVector {
    uint16_t offset;
    uint16_t segment;
    uint8_t firstByte; // only meaningful when the vector is not 0000:0000
};

typedef IntVector (*VectorReader)(uint8_t vector);

IntVector ReadIntVector(uint8_t vector); // 0000:0000 with no reader installed
VectorReader SetVectorReader(VectorReader reader);

} // namespace vor
