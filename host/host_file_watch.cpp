// The C library's file opens, interposed for the program the launcher runs: the launcher's
// libraries are linked into the program itself, so these definitions come before the C
// library's for every caller in the process; each hands its call on to the C library's own
// (the next definition, found by dlsym) after a look at the name.
// The C library's headers declare these functions as this file defines them: with no
// fortified inline forms, and with fopen not renamed to fopen64.
#undef _FORTIFY_SOURCE
#undef _FILE_OFFSET_BITS
#include "host/host_file_watch.h"

#include <dlfcn.h>
#include <fcntl.h>

#include <atomic>
#include <cctype>
#include <cstdarg>
#include <cstdio>

namespace host
{

namespace
{

std::atomic<bool> watching{false};
std::atomic<bool> warned{false};
char programName[128] = "program";

void Look(const char* name)
{
    if (!watching.load(std::memory_order_relaxed) || !name ||
        !std::isalpha((unsigned char)name[0]) || name[1] != ':')
        return;
    if (warned.exchange(true))
        return;
    std::fprintf(stderr,
                 "%s: warning: the program opened the host file \"%s\" with the C library, "
                 "in the current folder; a file on the palmtop's drive is opened with DosOpen "
                 "(seam/dos_files.h)\n",
                 programName, name);
}

template <typename Function> Function Next(const char* symbol)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, symbol));
}

// open's mode argument is there only when the flags may create a file.
bool TakesMode(int flags)
{
    return (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
}

} // namespace

void WatchHostFileNames(bool on, const std::string& name)
{
    if (on && !name.empty())
        std::snprintf(programName, sizeof programName, "%s", name.c_str());
    watching = on;
}

} // namespace host

extern "C" {

FILE* fopen(const char* name, const char* mode)
{
    static auto next = host::Next<FILE* (*)(const char*, const char*)>("fopen");
    host::Look(name);
    return next(name, mode);
}

FILE* fopen64(const char* name, const char* mode)
{
    static auto next = host::Next<FILE* (*)(const char*, const char*)>("fopen64");
    host::Look(name);
    return next(name, mode);
}

int open(const char* name, int flags, ...)
{
    static auto next = host::Next<int (*)(const char*, int, ...)>("open");
    host::Look(name);
    mode_t mode = 0;
    if (host::TakesMode(flags)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    return next(name, flags, mode);
}

int open64(const char* name, int flags, ...)
{
    static auto next = host::Next<int (*)(const char*, int, ...)>("open64");
    host::Look(name);
    mode_t mode = 0;
    if (host::TakesMode(flags)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    return next(name, flags, mode);
}

} // extern "C"
