// The file calls of the emulated DOS, which the machine's DOS table holds. Each takes first
// the context the table was installed with, the Machine, and keeps each failure in that
// machine's DosRecord with the system's reason.
#pragma once
#include <cstddef>
#include "seam/dos.h"

namespace lxsim::files
{

vor::DosFile* Open(void* machine, const char* dosPath, const char* mode);
vor::DosFile* CreateTemp(void* machine, const char* dosFolder, char* path, size_t room);
size_t Read(void* machine, void* buffer, size_t size, size_t count, vor::DosFile* file);
size_t Write(void* machine, const void* buffer, size_t size, size_t count, vor::DosFile* file);
int Seek(void* machine, vor::DosFile* file, long offset, int whence);
long Tell(void* machine, vor::DosFile* file);
int Flush(void* machine, vor::DosFile* file);
int Close(void* machine, vor::DosFile* file);
int Rename(void* machine, const char* fromDosPath, const char* toDosPath);
int Remove(void* machine, const char* dosPath);

} // namespace lxsim::files
