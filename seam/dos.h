// Seam: what the toolkit asks of DOS and its C library: files by DOS path (the calls of
// seam/dos_files.h, which programs use), the environment, running a program and waiting for
// it, and ending the program.
// The emulated palmtop maps DOS paths into the host folder that stands for drive C:;
// tests may install their own table, for example a file layer whose writes fail.
#pragma once
#include <stddef.h>
#include <stdint.h>

#include "seam/dos_files.h"

namespace vor
{

/// @brief What DOS does for the toolkit, one function per call below.
///
/// Paths are DOS paths ("C:\_DAT\APPMGR.DAT"); the table installed by the emulated
/// palmtop maps them into the host folder that stands for drive C:, case-blind and never
/// above it. Each Dos... call below hands its arguments to the function of the same name.
struct DosOps {
    /// Opens dosPath with mode "rb" or "wb" (no text translation); null on failure.
    DosFile* (*open)(const char* dosPath, const char* mode);
    /// A new file for writing in a folder ("" or "C:\\" the root), under a name that no entry
    /// there has, as DOS's "create unique file" makes one: it never opens an existing entry
    /// and never passes a link. Its DOS path goes to path (room bytes with the terminator).
    /// Null when the file cannot be made or its path does not fit.
    DosFile* (*createTemp)(const char* dosFolder, char* path, size_t room);
    /// Reads up to count items of size bytes into buffer; answers the whole items read.
    size_t (*read)(void* buffer, size_t size, size_t count, DosFile* file);
    /// Writes count items of size bytes; answers the whole items written (fewer: failed).
    size_t (*write)(const void* buffer, size_t size, size_t count, DosFile* file);
    /// Moves to offset bytes from whence (DOS_SEEK_...); 0 on success.
    int (*seek)(DosFile* file, long offset, int whence);
    /// The position in bytes from the start; -1 on failure.
    long (*tell)(DosFile* file);
    /// Puts what was written on the disk, as DOS's commit does; 0 on success.
    int (*flush)(DosFile* file);
    /// Closes the file and releases it, also on failure; 0 on success.
    int (*close)(DosFile* file);
    /// Renames, replacing the target unless it is read-only; 0 on success.
    int (*rename)(const char* fromDosPath, const char* toDosPath);
    /// Removes the file; 0 on success.
    int (*remove)(const char* dosPath);
    /// The variable's value, owned by the table; null when unset.
    const char* (*getenv)(const char* name);
    /// Runs the program at path with one argument (null: none) and waits; its exit
    /// status, or -1 when it could not be run.
    int (*run)(const char* path, const char* arg);
    /// Ends the program with status; never returns.
    void (*exit)(int status);
    // The folder calls come last, so that a table written before them still compiles; a
    // null entry answers as a drive without them (DOS_NO_PATH, -1).
    /// The first entry matching pattern (see DosFindFirst).
    int (*findFirst)(const char* pattern, uint8_t attributes, DosFindData* found);
    /// The next entry of that search (see DosFindNext).
    int (*findNext)(DosFindData* found);
    /// Makes a folder; 0 on success.
    int (*makeFolder)(const char* dosPath);
    /// Removes an empty folder; 0 on success.
    int (*removeFolder)(const char* dosPath);
};

/// Installs ops (not copied: it must stay valid); null puts back the built-in table, which
/// has no files, no environment and no programs, and exits through the C library.
void SetDosOps(const DosOps* ops);
/// The table installed now.
const DosOps* GetDosOps();

/// DosOps::getenv of the installed table.
const char* DosGetEnv(const char* name);
/// DosOps::run of the installed table.
int DosRun(const char* path, const char* arg);
/// DosOps::exit of the installed table; does not return even if the table's exit does.
[[noreturn]] void DosExit(int status);

} // namespace vor
