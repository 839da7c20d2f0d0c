// The toolkit's side of the seam: each platform interface is one call that goes to the
// handler installed behind it. With nothing installed a call behaves as on a machine
// without that service: registers stay as loaded, no files open, no heap blocks of 0 bytes.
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

InterruptHandler int5fHandler = nullptr;
InterruptHandler int15Handler = nullptr;
InterruptHandler int16Handler = nullptr;
InterruptHandler int1aHandler = nullptr;
InterruptHandler int2fHandler = nullptr;
InterruptHandler int33Handler = nullptr;
SysGatewayHandler sysGatewayHandler = nullptr;
VectorReader vectorReader = nullptr;
OutcomeHandler outcomeHandler = nullptr;
FactHandler factHandler = nullptr;

InterruptHandler Swap(InterruptHandler& slot, InterruptHandler handler)
{
    InterruptHandler previous = slot;
    slot = handler;
    return previous;
}

// Built-in DOS table: no drive, no environment, no programs; exit through the C library.
// Its folder calls are left null: a null entry of any table answers as no drive.
DosFile* NoOpen(const char*, const char*)
{
    return nullptr;
}
DosFile* NoCreateTemp(const char*, char*, size_t)
{
    return nullptr;
}
size_t NoRead(void*, size_t, size_t, DosFile*)
{
    return 0;
}
size_t NoWrite(const void*, size_t, size_t, DosFile*)
{
    return 0;
}
int NoSeek(DosFile*, long, int)
{
    return -1;
}
long NoTell(DosFile*)
{
    return -1;
}
int NoFlush(DosFile*)
{
    return -1;
}
int NoClose(DosFile*)
{
    return -1;
}
int NoRename(const char*, const char*)
{
    return -1;
}
int NoRemove(const char*)
{
    return -1;
}
const char* NoGetEnv(const char*)
{
    return nullptr;
}
int NoRun(const char*, const char*)
{
    return -1;
}
[[noreturn]] void LibraryExit(int status)
{
    fflush(stderr);
    exit(status);
}

const DosOps builtinDos = {NoOpen,      NoCreateTemp, NoRead,   NoWrite,  NoSeek,   NoTell,
                           NoFlush,     NoClose,      NoRename, NoRemove, NoGetEnv, NoRun,
                           LibraryExit, nullptr,      nullptr,  nullptr,  nullptr};
const DosOps* dosOps = &builtinDos;

// Built-in heap: the C library's, refusing blocks of 0 bytes as the palmtop's heap does.
void* LibraryAlloc(size_t size)
{
    return size ? malloc(size) : nullptr;
}
void* LibraryRealloc(void* block, size_t size)
{
    if (size == 0) {
        free(block);
        return nullptr;
    }
    return realloc(block, size);
}
void LibraryFree(void* block)
{
    free(block);
}

const HeapOps builtinHeap = {LibraryAlloc, LibraryRealloc, LibraryFree};
const HeapOps* heapOps = &builtinHeap;

} // namespace

void Int5F(Regs& regs)
{
    if (int5fHandler)
        int5fHandler(regs);
}
InterruptHandler SetInt5F(InterruptHandler handler)
{
    return Swap(int5fHandler, handler);
}

void Int15(Regs& regs)
{
    if (int15Handler)
        int15Handler(regs);
}
InterruptHandler SetInt15(InterruptHandler handler)
{
    return Swap(int15Handler, handler);
}

void Int16(Regs& regs)
{
    if (int16Handler)
        int16Handler(regs);
}
InterruptHandler SetInt16(InterruptHandler handler)
{
    return Swap(int16Handler, handler);
}

void Int1A(Regs& regs)
{
    if (int1aHandler)
        int1aHandler(regs);
}
InterruptHandler SetInt1A(InterruptHandler handler)
{
    return Swap(int1aHandler, handler);
}

void Int2F(Regs& regs)
{
    if (int2fHandler)
        int2fHandler(regs);
}
InterruptHandler SetInt2F(InterruptHandler handler)
{
    return Swap(int2fHandler, handler);
}

void Int33(Regs& regs)
{
    if (int33Handler)
        int33Handler(regs);
}
InterruptHandler SetInt33(InterruptHandler handler)
{
    return Swap(int33Handler, handler);
}

SysAnswer SysGateway(uint16_t service, const SysArg* args, int count)
{
    if (sysGatewayHandler)
        return sysGatewayHandler(service, args, count);
    SysAnswer answer = {service, 0, nullptr};
    return answer;
}
SysGatewayHandler SetSysGateway(SysGatewayHandler handler)
{
    SysGatewayHandler previous = sysGatewayHandler;
    sysGatewayHandler = handler;
    return previous;
}

IntVector ReadIntVector(uint8_t vector)
{
    if (vectorReader)
        return vectorReader(vector);
    IntVector none = {0, 0, 0};
    return none;
}
VectorReader SetVectorReader(VectorReader reader)
{
    VectorReader previous = vectorReader;
    vectorReader = reader;
    return previous;
}

OutcomeHandler SetOutcomeHandler(OutcomeHandler handler)
{
    OutcomeHandler previous = outcomeHandler;
    outcomeHandler = handler;
    return previous;
}
void Outcome(const char* line)
{
    if (outcomeHandler && line)
        outcomeHandler(line);
}
FactHandler SetFactHandler(FactHandler handler)
{
    FactHandler previous = factHandler;
    factHandler = handler;
    return previous;
}
void Fact(const char* name, int16_t number, const char* text)
{
    if (factHandler && name)
        factHandler(name, number, text);
}

void SetDosOps(const DosOps* ops)
{
    dosOps = ops ? ops : &builtinDos;
}
const DosOps* GetDosOps()
{
    return dosOps;
}

DosFile* DosOpen(const char* dosPath, const char* mode)
{
    return dosOps->open(dosPath, mode);
}
DosFile* DosCreateTemp(const char* dosFolder, char* path, size_t room)
{
    return dosOps->createTemp(dosFolder, path, room);
}
size_t DosRead(void* buffer, size_t size, size_t count, DosFile* file)
{
    return dosOps->read(buffer, size, count, file);
}
size_t DosWrite(const void* buffer, size_t size, size_t count, DosFile* file)
{
    return dosOps->write(buffer, size, count, file);
}
int DosSeek(DosFile* file, long offset, int whence)
{
    return dosOps->seek(file, offset, whence);
}
long DosTell(DosFile* file)
{
    return dosOps->tell(file);
}
int DosFlush(DosFile* file)
{
    return dosOps->flush(file);
}
int DosClose(DosFile* file)
{
    return dosOps->close(file);
}
int DosRename(const char* fromDosPath, const char* toDosPath)
{
    return dosOps->rename(fromDosPath, toDosPath);
}
int DosRemove(const char* dosPath)
{
    return dosOps->remove(dosPath);
}
int DosFindFirst(const char* pattern, uint8_t attributes, DosFindData* found)
{
    return dosOps->findFirst ? dosOps->findFirst(pattern, attributes, found) : DOS_NO_PATH;
}
int DosFindNext(DosFindData* found)
{
    return dosOps->findNext ? dosOps->findNext(found) : DOS_NO_PATH;
}
int DosMakeFolder(const char* dosPath)
{
    return dosOps->makeFolder ? dosOps->makeFolder(dosPath) : -1;
}
int DosRemoveFolder(const char* dosPath)
{
    return dosOps->removeFolder ? dosOps->removeFolder(dosPath) : -1;
}
const char* DosGetEnv(const char* name)
{
    return dosOps->getenv(name);
}
int DosRun(const char* path, const char* arg)
{
    return dosOps->run(path, arg);
}
void DosExit(int status)
{
    dosOps->exit(status);
    LibraryExit(status); // a table whose exit returned still ends the program
}

void SetHeapOps(const HeapOps* ops)
{
    heapOps = ops ? ops : &builtinHeap;
}
const HeapOps* GetHeapOps()
{
    return heapOps;
}
void* HeapAlloc(size_t size)
{
    return heapOps->alloc(size);
}
void* HeapRealloc(void* block, size_t size)
{
    return heapOps->realloc(block, size);
}
void HeapFree(void* block)
{
    heapOps->free(block);
}

} // namespace vor
