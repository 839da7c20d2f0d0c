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
    // A word that is already unsigned goes in as it is (through int, a 16-bit int would
    // read 8000h and above as negative).
    SysArg(uint16_t value) : kind(WORD), word(value), ptr(nullptr) {}
    SysArg(const void* pointer) : kind(POINTER), word(0), ptr(const_cast<void*>(pointer)) {}
};

struct SysAnswer {
    uint16_t ax;
    uint16_t dx;
    void* ptr; // the answer of a service that hands back a pointer; null otherwise
};

enum { SYS_MAX_ARGS = 4 };

// The services, by the number in AX.
enum : uint16_t {
    SYS_TASK_TABLE = 0x490D, // answers a pointer to the task table
    SYS_TASK_COUNT = 0x4F14, // answers the number of task records
    SYS_CLIP_OPEN = 0x4701,  // 0: opened
    SYS_CLIP_CLOSE = 0x4702,
    SYS_CLIP_NEW = 0x4703,       // owner name; starts a new clip
    SYS_CLIP_BEGIN_REP = 0x4705, // representation name
    SYS_CLIP_END_REP = 0x4706,
    SYS_CLIP_FIND_REP = 0x4708, // name, &index, &size; 0: found
    SYS_CLIP_WRITE = 0x4709,    // bytes, count
    SYS_CLIP_READ = 0x470A,     // index, 0, destination, count
};

enum { CLIP_READ_MAX = 1024 }; // the most bytes one clipboard read moves

// A task record, and the places of its hot key (a word) and its state byte (0 closed).
enum { TASK_RECORD_SIZE = 62, TASK_HOTKEY_OFFSET = 12, TASK_STATE_OFFSET = 28 };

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
