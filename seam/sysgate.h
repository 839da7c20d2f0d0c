// Seam: the system services on software interrupt 7Eh, reached through the far-callable
// gateway with the arguments on the stack, and the interrupt vector table entries that tell
// whether the services are installed.
// On the palmtop an argument is a 16-bit word or a 32-bit segment:offset pointer; here a
// pointer argument or answer is a host pointer.
#pragma once
#include <stdint.h>

namespace vor
{

/// @brief One argument pushed for the gateway: a 16-bit word or a pointer.
///
/// Built implicitly from an int (a word) or a pointer, so a call reads
/// `SysArg args[] = {name, &index, &size};`. A pointer stays the caller's; the service
/// reads or writes through it only during the call.
struct SysArg {
    /// What the argument holds.
    enum Kind : uint8_t {
        NONE,    ///< nothing (an unused slot)
        WORD,    ///< the 16-bit word in word
        POINTER, ///< the pointer in ptr
    };
    Kind kind;     ///< which of word and ptr counts
    uint16_t word; ///< the word, for WORD; 0 otherwise
    void* ptr;     ///< the pointer, for POINTER; null otherwise

    /// An unused slot.
    SysArg() : kind(NONE), word(0), ptr(nullptr) {}
    /// A word: the low 16 bits of value.
    SysArg(int value) : kind(WORD), word((uint16_t)value), ptr(nullptr) {}
    /// A word that is already unsigned goes in as it is (through int, a 16-bit int would
    /// read 8000h and above as negative).
    SysArg(uint16_t value) : kind(WORD), word(value), ptr(nullptr) {}
    /// A pointer; a const one is only read by the services that take it.
    SysArg(const void* pointer) : kind(POINTER), word(0), ptr(const_cast<void*>(pointer)) {}
};

/// What a service answers: AX, DX, and for a service that hands back a pointer, that one.
struct SysAnswer {
    uint16_t ax; ///< the status or value; clipboard services answer 0 for success, down to -8
    uint16_t dx; ///< the high word of a far answer; 0 otherwise
    void* ptr;   ///< the pointer a service hands back (the task table); null otherwise
};

/// The most arguments one gateway call carries.
enum { SYS_MAX_ARGS = 4 };

/// The services, by the number in AX, with the arguments each takes in order.
enum : uint16_t {
    SYS_TASK_TABLE = 0x490D,     ///< no arguments; answers a pointer to the task table
    SYS_TASK_COUNT = 0x4F14,     ///< no arguments; answers the number of task records
    SYS_CLIP_OPEN = 0x4701,      ///< no arguments; 0: the clipboard is open
    SYS_CLIP_CLOSE = 0x4702,     ///< no arguments; closes it again
    SYS_CLIP_NEW = 0x4703,       ///< owner name; starts a new clip, dropping the old one
    SYS_CLIP_BEGIN_REP = 0x4705, ///< representation name ("TEXT"); writes go to it
    SYS_CLIP_END_REP = 0x4706,   ///< no arguments; ends that representation
    SYS_CLIP_FIND_REP = 0x4708,  ///< name, &index, &size (words); 0: found
    SYS_CLIP_WRITE = 0x4709,     ///< bytes, count: appended to the open representation
    SYS_CLIP_READ = 0x470A,      ///< index, 0, destination, count (at most CLIP_READ_MAX)
};

/// The most bytes one clipboard read moves.
enum { CLIP_READ_MAX = 1024 };

/// A task record's size in bytes, and the offsets of its hot key (a little-endian word)
/// and its state byte (0 closed, 1 active, 2 suspended, 4 exiting, 8 yielding).
enum { TASK_RECORD_SIZE = 62, TASK_HOTKEY_OFFSET = 12, TASK_STATE_OFFSET = 28 };

/// An installed gateway: answers service with count arguments (at most SYS_MAX_ARGS);
/// context is the one it was installed with.
typedef SysAnswer (*SysGatewayHandler)(void* context, uint16_t service, const SysArg* args,
                                       int count);

/// @brief A gateway as installed: the handler and the context it gets back (as with
/// InterruptBinding). An empty binding ({}) is no gateway.
struct SysGatewayBinding {
    SysGatewayHandler handler; ///< the gateway; null: none
    void* context;             ///< handed back to handler; the installer keeps it valid
};

/// One far call of the gateway. With no handler installed it answers AX = service, DX = 0,
/// ptr = null: the gateway leaves AX holding the service number when nothing answers.
SysAnswer SysGateway(uint16_t service, const SysArg* args, int count);
/// Installs binding (empty: none) and answers the one installed before.
SysGatewayBinding SetSysGateway(SysGatewayBinding binding);

/// One entry of the interrupt vector table and the first code byte it points at.
struct IntVector {
    uint16_t offset;   ///< the handler's offset
    uint16_t segment;  ///< the handler's segment; 0000:0000 means no handler
    uint8_t firstByte; ///< the handler's first code byte; meaningful only for a set vector
};

/// An installed reader of the vector table; context is the one it was installed with.
typedef IntVector (*VectorReader)(void* context, uint8_t vector);

/// @brief A vector reader as installed: the reader and the context it gets back (as with
/// InterruptBinding). An empty binding ({}) is no reader.
struct VectorReaderBinding {
    VectorReader reader; ///< the reader; null: none
    void* context;       ///< handed back to reader; the installer keeps it valid
};

/// The entry of vector (0 to FFh); 0000:0000 with no reader installed.
IntVector ReadIntVector(uint8_t vector);
/// Installs binding (empty: none) and answers the one installed before.
VectorReaderBinding SetVectorReader(VectorReaderBinding binding);

} // namespace vor
