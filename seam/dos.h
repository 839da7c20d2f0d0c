// Seam: what the toolkit asks of DOS and its C library: files by DOS path, the
// environment, running a program and waiting for it, and ending the program.
// The emulated palmtop maps DOS paths into the host folder that stands for drive C:;
// tests may install their own table, for example a file layer whose writes fail.
#pragma once
#include <stddef.h>

namespace vor
{

struct DosFile; // an open file; opaque to the toolkit

enum { DOS_SEEK_SET = 0, DOS_SEEK_CUR = 1, DOS_SEEK_END = 2 };

struct DosOps {
    DosFile* (*open)(const char* dosPath, const char* mode); // "rb" or "wb"; null on failure
    // A new file for writing in a folder ("" or "C:\\" the root), under a name that no entry
    // there has, as DOS's "create unique file" makes one: it never opens an existing entry
    // and never passes a link. Its DOS path goes to path (room bytes with the terminator).
    // Null when the file cannot be made or its path does not fit.
    DosFile* (*createTemp)(const char* dosFolder, char* path, size_t room);
    size_t (*read)(void* buffer, size_t size, size_t count, DosFile* file);
    size_t (*write)(const void* buffer, size_t size, size_t count, DosFile* file);
    int (*seek)(DosFile* file, long offset, int whence); // 0 on success
    long (*tell)(DosFile* file);                         // -1 on failure
    int (*flush)(DosFile* file); // to the disk, as DOS's commit does; 0 on success
    int (*close)(DosFile* file); // 0 on success
    // Replaces the target, unless it is read-only; 0 on success.
    int (*rename)(const char* fromDosPath, const char* toDosPath);
    int (*remove)(const char* dosPath);            // 0 on success
    const char* (*getenv)(const char* name);       // null when unset
    int (*run)(const char* path, const char* arg); // arg null: none; exit status, -1 when not run
    void (*exit)(int status);                      // ends the program; never returns
};

// Installs a table; null puts back the built-in one (no files, no environment, no
// programs, exit through the C library).
void SetDosOps(const DosOps* ops);
const DosOps* GetDosOps();

DosFile* DosOpen(const char* dosPath, const char* mode);
DosFile* DosCreateTemp(const char* dosFolder, char* path, size_t room);
size_t DosRead(void* buffer, size_t size, size_t count, DosFile* file);
size_t DosWrite(const void* buffer, size_t size, size_t count, DosFile* file);
int DosSeek(DosFile* file, long offset, int whence);
long DosTell(DosFile* file);
int DosFlush(DosFile* file);
int DosClose(DosFile* file);
int DosRename(const char* fromDosPath, const char* toDosPath);
int DosRemove(const char* dosPath);
const char* DosGetEnv(const char* name);
int DosRun(const char* path, const char* arg);
[[noreturn]] void DosExit(int status);

} // namespace vor
