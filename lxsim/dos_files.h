// The file calls of the emulated DOS, which the machine's DOS table holds. Each failure is
// kept in the machine's DosRecord with the system's reason.
#pragma once
#include <cstddef>
#include "seam/dos.h"

namespace lxsim::files
{

vor::DosFile* Open(const char* dosPath, const char* mode);
vor::DosFile* CreateTemp(const char* dosFolder, char* path, size_t room);
size_t Read(void* buffer, size_t size, size_t count, vor::DosFile* file);
size_t Write(const void* buffer, size_t size, size_t count, vor::DosFile* file);
int Seek(vor::DosFile* file, long offset, int whence);
long Tell(vor::DosFile* file);
int Flush(vor::DosFile* file);
int Close(vor::DosFile* file);
int Rename(const char* fromDosPath, const char* toDosPath);
int Remove(const char* dosPath);

} // namespace lxsim::files
