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
/// above it. Each Dos... call below hands its arguments to the function of the same name,
/// after the context that the table was installed with (DosBinding): the emulated palmtop
/// installs its table with its own machine, so that each machine's files are its own.
struct DosOps {
    /// Opens dosPath with mode "rb" or "wb" (no text translation); null on failure.
    DosFile* (*open)(void* context, const char* dosPath, const char* mode);
    /// A new file for writing in a folder ("" or "C:\\" the root), under a name that no entry
    /// there has, as DOS's "create unique file" makes one: it never opens an existing entry
    /// and never passes a link. Its DOS path goes to path (room bytes with the terminator).
    /// Null when the file cannot be made or its path does not fit.
    DosFile* (*createTemp)(void* context, const char* dosFolder, char* path, size_t room);
    /// Reads up to count items of size bytes into buffer; answers the whole items read.
    size_t (*read)(void* context, void* buffer, size_t size, size_t count, DosFile* file);
    /// Writes count items of size bytes; answers the whole items written (fewer: failed).
    size_t (*write)(void* context, const void* buffer, size_t size, size_t count, DosFile* file);
    /// Moves to offset bytes from whence (DOS_SEEK_...); 0 on success.
    int (*seek)(void* context, DosFile* file, long offset, int whence);
    /// The position in bytes from the start; -1 on failure.
    long (*tell)(void* context, DosFile* file);
    /// Puts what was written on the disk, as DOS's commit does; 0 on success.
    int (*flush)(void* context, DosFile* file);
    /// Closes the file and releases it, also on failure; 0 on success.
    int (*close)(void* context, DosFile* file);
    /// Renames, replacing the target unless it is read-only; 0 on success.
    int (*rename)(void* context, const char* fromDosPath, const char* toDosPath);
    /// Removes the file; 0 on success.
    int (*remove)(void* context, const char* dosPath);
    /// The variable's value, owned by the table; null when unset.
    const char* (*getenv)(void* context, const char* name);
    /// Runs the program at path with one argument (null: none) and waits; its exit
    /// status, or -1 when it could not be run.
    int (*run)(void* context, const char* path, const char* arg);
    /// Ends the program with status; never returns.
    void (*exit)(void* context, int status);
    // The folder calls come last, so that a table written before them still compiles; a
    // null entry answers as a drive without them (DOS_NO_PATH, -1).
    /// The first entry matching pattern (see DosFindFirst).
    int (*findFirst)(void* context, const char* pattern, uint8_t attributes, DosFindData* found);
    /// The next entry of that search (see DosFindNext).
    int (*findNext)(void* context, DosFindData* found);
    /// Makes a folder; 0 on success.
    int (*makeFolder)(void* context, const char* dosPath);
    /// Removes an empty folder; 0 on success.
    int (*removeFolder)(void* context, const char* dosPath);
};

/// @brief A DOS table as installed: the table and the context its functions get back as
/// their first argument (as with the interrupts' InterruptBinding).
struct DosBinding {
    const DosOps* ops; ///< the table (not copied: it must stay valid); null: the built-in one
    void* context;     ///< handed to every function of ops; the installer keeps it valid
};

/// Installs binding and answers the one installed before, so that a caller can put it back.
/// A null table puts back the built-in one, which has no files, no environment and no
/// programs, and exits through the C library.
DosBinding SetDosOps(DosBinding binding);
/// The binding installed now (the built-in table with a null context when none was).
DosBinding GetDosOps();

/// DosOps::getenv of the installed table.
const char* DosGetEnv(const char* name);
/// DosOps::run of the installed table.
int DosRun(const char* path, const char* arg);
/// DosOps::exit of the installed table; does not return even if the table's exit does.
[[noreturn]] void DosExit(int status);

} // namespace vor
