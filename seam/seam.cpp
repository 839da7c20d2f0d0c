// The toolkit's side of the seam: each platform interface is one call that goes to the
// handler installed behind it, with the context it was installed with. With nothing
// installed a call behaves as on a machine without that service: registers stay as loaded,
// no files open, no heap blocks of 0 bytes.
#include <stdio.h>
#include <stdlib.h>

#include "seam/dos.h"
#include "seam/heap.h"
#include "seam/int15.h"
#include "seam/int16.h"
#include "seam/int1a.h"
#include "seam/int2f.h"
#include "seam/int33.h"
#include "seam/int5f.h"
#include "seam/outcome.h"
#include "seam/sysgate.h"

namespace vor
{

namespace
{

// One slot for each platform interface, shared by the whole process and read anew on every call,
// so installing a binding takes effect from the next call on. Nothing here locks them: installing
// on one thread while another calls needs outside ordering. The constant initial values mean that
// even a call made during static initialization finds an empty slot and not garbage.
InterruptBinding int5f = {nullptr, nullptr};
InterruptBinding int15 = {nullptr, nullptr};
InterruptBinding int16 = {nullptr, nullptr};
InterruptBinding int1a = {nullptr, nullptr};
InterruptBinding int2f = {nullptr, nullptr};
InterruptBinding int33 = {nullptr, nullptr};
SysGatewayBinding sysGateway = {nullptr, nullptr};
VectorReaderBinding vectorReader = {nullptr, nullptr};
OutcomeBinding outcome = {nullptr, nullptr};
FactBinding fact = {nullptr, nullptr};

// Puts binding in slot and answers what was there.
template <typename Binding> Binding Swap(Binding& slot, Binding binding)
{
    // The old value must be copied out before the slot is overwritten. Installing B over A answers
    // A, and passing A back in later restores it, context included, so nested installers undo
    // themselves in reverse order.
    Binding previous = slot;
    slot = binding;
    return previous;
}

// As Swap, for a table: a binding without one installs the built-in table.
template <typename Binding, typename Ops>
Binding SwapTable(Binding& slot, Binding binding, const Ops* builtin)
{
    // Only ops decides: a context that comes without a table is dropped. This keeps slot.ops
    // non-null at all times, which is why the Dos... and Heap... calls below follow it without a
    // test. The table is kept by pointer, so an installed one must outlive its stay in the slot.
    if (!binding.ops) {
        binding.ops = builtin;
        binding.context = nullptr;
    }
    return Swap(slot, binding);
}

// Built-in DOS table: no drive, no environment, no programs; exit through the C library.
// Its folder calls are left null: a null entry of any table answers as no drive.
DosFile* NoOpen(void*, const char*, const char*)
{
    return nullptr;
}
DosFile* NoCreateTemp(void*, const char*, char*, size_t)
{
    return nullptr;
}
size_t NoRead(void*, void*, size_t, size_t, DosFile*)
{
    return 0;
}
size_t NoWrite(void*, const void*, size_t, size_t, DosFile*)
{
    return 0;
}
int NoSeek(void*, DosFile*, long, int)
{
    return -1;
}
long NoTell(void*, DosFile*)
{
    return -1;
}
int NoFlush(void*, DosFile*)
{
    return -1;
}
int NoClose(void*, DosFile*)
{
    return -1;
}
int NoRename(void*, const char*, const char*)
{
    return -1;
}
int NoRemove(void*, const char*)
{
    return -1;
}
const char* NoGetEnv(void*, const char*)
{
    return nullptr;
}
int NoRun(void*, const char*, const char*)
{
    return -1;
}
[[noreturn]] void LibraryExit(int status)
{
    fflush(stderr);
    exit(status);
}
void NoExit(void*, int status)
{
    LibraryExit(status);
}

// Entries match DosOps by position, so a new member there needs its entry here at the same place.
// The four nulls at the end are the folder calls, whose wrappers test for null; the other thirteen
// are called untested, so every installed table must fill them.
const DosOps builtinDos = {NoOpen,  NoCreateTemp, NoRead,   NoWrite,  NoSeek,   NoTell,
                           NoFlush, NoClose,      NoRename, NoRemove, NoGetEnv, NoRun,
                           NoExit,  nullptr,      nullptr,  nullptr,  nullptr};
DosBinding dos = {&builtinDos, nullptr};

// Built-in heap: the C library's, refusing blocks of 0 bytes as the palmtop's heap does.
void* LibraryAlloc(void*, size_t size)
{
    // malloc(0) may answer a non-null pointer, depending on the library; here 0 bytes gives null
    // everywhere. Null therefore means either a size of 0 or no memory left.
    return size ? malloc(size) : nullptr;
}
void* LibraryRealloc(void*, void* block, size_t size)
{
    // What realloc does with size 0 differs between C libraries, so the block is freed explicitly.
    // A null block is fine here, as free ignores it.
    if (size == 0) {
        free(block);
        return nullptr;
    }
    // A null block makes this a plain allocation. On failure the answer is null and the old block
    // stays allocated, so a caller must keep its old pointer until it has seen the result.
    return realloc(block, size);
}
void LibraryFree(void*, void* block)
{
    free(block);
}

const HeapOps builtinHeap = {LibraryAlloc, LibraryRealloc, LibraryFree};
HeapBinding heap = {&builtinHeap, nullptr};

} // namespace

void Int5F(Regs& regs)
{
    CallBinding(int5f, regs);
}
InterruptBinding SetInt5F(InterruptBinding binding)
{
    return Swap(int5f, binding);
}

void Int15(Regs& regs)
{
    CallBinding(int15, regs);
}
InterruptBinding SetInt15(InterruptBinding binding)
{
    return Swap(int15, binding);
}

// A caller that tests for a key must load FLAG_ZERO set beforehand: with no handler, flags loaded
// as 0 would read as a key waiting, and AX would still hold the function number.
void Int16(Regs& regs)
{
    CallBinding(int16, regs);
}
InterruptBinding SetInt16(InterruptBinding binding)
{
    return Swap(int16, binding);
}

void Int1A(Regs& regs)
{
    CallBinding(int1a, regs);
}
InterruptBinding SetInt1A(InterruptBinding binding)
{
    return Swap(int1a, binding);
}

void Int2F(Regs& regs)
{
    CallBinding(int2f, regs);
}
InterruptBinding SetInt2F(InterruptBinding binding)
{
    return Swap(int2f, binding);
}

void Int33(Regs& regs)
{
    CallBinding(int33, regs);
}
InterruptBinding SetInt33(InterruptBinding binding)
{
    return Swap(int33, binding);
}

SysAnswer SysGateway(uint16_t service, const SysArg* args, int count)
{
    if (sysGateway.handler)
        return sysGateway.handler(sysGateway.context, service, args, count);
    // Echoing the service number keeps a missing gateway apart from success: SYS_CLIP_OPEN answers
    // 4701h here, not the 0 that means the clipboard is open.
    SysAnswer answer = {service, 0, nullptr};
    return answer;
}
SysGatewayBinding SetSysGateway(SysGatewayBinding binding)
{
    return Swap(sysGateway, binding);
}

IntVector ReadIntVector(uint8_t vector)
{
    if (vectorReader.reader)
        return vectorReader.reader(vectorReader.context, vector);
    IntVector none = {0, 0, 0};
    return none;
}
VectorReaderBinding SetVectorReader(VectorReaderBinding binding)
{
    return Swap(vectorReader, binding);
}

OutcomeBinding SetOutcomeHandler(OutcomeBinding binding)
{
    return Swap(outcome, binding);
}
void Outcome(const char* line)
{
    if (outcome.handler && line)
        outcome.handler(outcome.context, line);
}
FactBinding SetFactHandler(FactBinding binding)
{
    return Swap(fact, binding);
}
void Fact(const char* name, int16_t number, const char* text)
{
    // A null text is passed on, since it marks the fact as a number; only the name is required.
    if (fact.handler && name)
        fact.handler(fact.context, name, number, text);
}

DosBinding SetDosOps(DosBinding binding)
{
    return SwapTable(dos, binding, &builtinDos);
}
DosBinding GetDosOps()
{
    return dos;
}

DosFile* DosOpen(const char* dosPath, const char* mode)
{
    // The DosFile belongs to the table that opened it, but later calls go to whichever table is
    // installed then. Files should be closed before the table is changed.
    return dos.ops->open(dos.context, dosPath, mode);
}
DosFile* DosCreateTemp(const char* dosFolder, char* path, size_t room)
{
    return dos.ops->createTemp(dos.context, dosFolder, path, room);
}
size_t DosRead(void* buffer, size_t size, size_t count, DosFile* file)
{
    return dos.ops->read(dos.context, buffer, size, count, file);
}
size_t DosWrite(const void* buffer, size_t size, size_t count, DosFile* file)
{
    return dos.ops->write(dos.context, buffer, size, count, file);
}
int DosSeek(DosFile* file, long offset, int whence)
{
    return dos.ops->seek(dos.context, file, offset, whence);
}
long DosTell(DosFile* file)
{
    return dos.ops->tell(dos.context, file);
}
int DosFlush(DosFile* file)
{
    return dos.ops->flush(dos.context, file);
}
int DosClose(DosFile* file)
{
    return dos.ops->close(dos.context, file);
}
int DosRename(const char* fromDosPath, const char* toDosPath)
{
    return dos.ops->rename(dos.context, fromDosPath, toDosPath);
}
int DosRemove(const char* dosPath)
{
    return dos.ops->remove(dos.context, dosPath);
}
int DosFindFirst(const char* pattern, uint8_t attributes, DosFindData* found)
{
    // DOS_NO_PATH, not -1, stands for a missing entry in the two find calls; the two folder calls
    // below answer -1.
    return dos.ops->findFirst ? dos.ops->findFirst(dos.context, pattern, attributes, found)
                              : DOS_NO_PATH;
}
int DosFindNext(DosFindData* found)
{
    return dos.ops->findNext ? dos.ops->findNext(dos.context, found) : DOS_NO_PATH;
}
int DosMakeFolder(const char* dosPath)
{
    return dos.ops->makeFolder ? dos.ops->makeFolder(dos.context, dosPath) : -1;
}
int DosRemoveFolder(const char* dosPath)
{
    return dos.ops->removeFolder ? dos.ops->removeFolder(dos.context, dosPath) : -1;
}
const char* DosGetEnv(const char* name)
{
    return dos.ops->getenv(dos.context, name);
}
int DosRun(const char* path, const char* arg)
{
    return dos.ops->run(dos.context, path, arg);
}
void DosExit(int status)
{
    // The built-in exit ends the process inside this call; the line after it is reached only when
    // an installed table's exit returns.
    dos.ops->exit(dos.context, status);
    LibraryExit(status); // a table whose exit returned still ends the program
}

// A block must go back to the heap that gave it, so change tables only when no block of the old
// one will still be resized or freed through these calls.
HeapBinding SetHeapOps(HeapBinding binding)
{
    return SwapTable(heap, binding, &builtinHeap);
}
HeapBinding GetHeapOps()
{
    return heap;
}
void* HeapAlloc(size_t size)
{
    return heap.ops->alloc(heap.context, size);
}
void* HeapRealloc(void* block, size_t size)
{
    return heap.ops->realloc(heap.context, block, size);
}
void HeapFree(void* block)
{
    heap.ops->free(heap.context, block);
}

} // namespace vor
