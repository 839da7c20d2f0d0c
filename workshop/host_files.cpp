// A DOS table on host paths, for the workshop's reads: a path is a host path as given ("" the
// current folder), opened to read only, and only when it is a regular file (a FIFO would wait
// for ever, a folder is no file). Nothing is written, renamed or removed through it; it has
// no environment and runs no program. It needs no context: the host's files are the process's.
#include "workshop/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace workshop
{

namespace
{

using vor::DosFile;

// The opaque file of the seam is the C library's FILE itself (the emulated palmtop's table
// has a record of its own behind the same name, which this one never sees).
DosFile* AsDos(FILE* file)
{
    return reinterpret_cast<DosFile*>(file);
}
FILE* AsFile(DosFile* file)
{
    return reinterpret_cast<FILE*>(file);
}

// Opens without blocking, then refuses anything that is not a regular file before a byte
// is read; the reason stays in errno.
DosFile* Open(void*, const char* path, const char* mode)
{
    if (!path || !mode || mode[0] != 'r')
        return nullptr;
    int fd = ::open(*path ? path : ".", O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return nullptr;
    struct stat info;
    int error = fstat(fd, &info) != 0    ? errno
                : S_ISDIR(info.st_mode)  ? EISDIR
                : !S_ISREG(info.st_mode) ? EINVAL
                                         : 0;
    FILE* file = error ? nullptr : fdopen(fd, "rb");
    if (!file) {
        error = error ? error : errno;
        ::close(fd);
        errno = error;
        return nullptr;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return AsDos(file);
}

DosFile* CreateTemp(void*, const char*, char*, size_t)
{
    return nullptr;
}

size_t Read(void*, void* buffer, size_t size, size_t count, DosFile* file)
{
    return file ? std::fread(buffer, size, count, AsFile(file)) : 0;
}

size_t Write(void*, const void*, size_t, size_t, DosFile*)
{
    return 0;
}

int Seek(void*, DosFile* file, long offset, int whence)
{
    int origin = whence == vor::DOS_SEEK_SET   ? SEEK_SET
                 : whence == vor::DOS_SEEK_CUR ? SEEK_CUR
                 : whence == vor::DOS_SEEK_END ? SEEK_END
                                               : -1;
    if (!file || origin < 0)
        return -1;
    return std::fseek(AsFile(file), offset, origin) == 0 ? 0 : -1;
}

long Tell(void*, DosFile* file)
{
    return file ? std::ftell(AsFile(file)) : -1;
}

int Flush(void*, DosFile* file)
{
    return file && std::fflush(AsFile(file)) == 0 ? 0 : -1;
}

int Close(void*, DosFile* file)
{
    return file && std::fclose(AsFile(file)) == 0 ? 0 : -1;
}

int Rename(void*, const char*, const char*)
{
    return -1;
}

int Remove(void*, const char*)
{
    return -1;
}

const char* GetEnv(void*, const char*)
{
    return nullptr;
}

int Run(void*, const char*, const char*)
{
    return -1;
}

void Exit(void*, int status)
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::exit(status);
}

const vor::DosOps hostFiles = {Open,  CreateTemp, Read,    Write,   Seek,   Tell,
                               Flush, Close,      Rename,  Remove,  GetEnv, Run,
                               Exit,  nullptr,    nullptr, nullptr, nullptr};

} // namespace

HostFiles::HostFiles() : previous_(vor::SetDosOps({&hostFiles, nullptr})) {}

HostFiles::~HostFiles()
{
    vor::SetDosOps(previous_);
}

} // namespace workshop
