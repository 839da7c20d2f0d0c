// The recovery copy of a program's unsaved work (glyfkeep/recovery_copy.h). Keep works on what
// Prepare left in fixed buffers, with system calls only.
#include "glyfkeep/recovery_copy.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <initializer_list>
#include <string>

namespace glyfkeep
{

namespace
{

constexpr int kMostCopies = 100; // FILE.save, FILE.save.1 to FILE.save.99

// Writes the parts to stderr one after the other: write(2) alone, as a signal handler may.
void Say(std::initializer_list<const char*> parts)
{
    for (const char* text : parts) {
        size_t left = std::strlen(text);
        while (left > 0) {
            ssize_t written = write(STDERR_FILENO, text, left);
            if (written <= 0)
                return;
            text += written;
            left -= (size_t)written;
        }
    }
}

bool WriteAll(int fd, const uint8_t* bytes, size_t size)
{
    while (size > 0) {
        ssize_t written = write(fd, bytes, size);
        if (written <= 0)
            return false;
        bytes += written;
        size -= (size_t)written;
    }
    return fsync(fd) == 0;
}

} // namespace

void RecoveryCopy::Prepare(const lxsim::Machine& machine, const char* dosPath)
{
    if (!dosPath || std::strlen(dosPath) >= sizeof editedDos_ ||
        std::strcmp(editedDos_, dosPath) == 0)
        return;
    auto file = machine.MapDos(dosPath);
    std::string path = file ? file->string() : "";
    if (path.size() >= sizeof hostFile_)
        path.clear();
    // The handler may come in the middle: while the first byte is 0 it keeps nothing, never
    // under a name half written.
    hostFile_[0] = 0;
    std::strcpy(editedDos_, dosPath);
    if (path.empty())
        return;
    std::strcpy(hostFile_ + 1, path.c_str() + 1);
    hostFile_[0] = path[0];
}

// name: the host file ".save", and for number > 0 "." and the number; false when too long.
bool RecoveryCopy::CopyName(char* name, size_t room, int number) const
{
    char suffix[16] = ".save";
    if (number > 0) {
        size_t at = std::strlen(suffix);
        suffix[at++] = '.';
        if (number >= 10)
            suffix[at++] = (char)('0' + number / 10);
        suffix[at++] = (char)('0' + number % 10);
        suffix[at] = 0;
    }
    size_t length = std::strlen(hostFile_);
    if (length + std::strlen(suffix) >= room)
        return false;
    std::memcpy(name, hostFile_, length);
    std::strcpy(name + length, suffix);
    return true;
}

void RecoveryCopy::Keep(int signal, const uint8_t* bytes, size_t size,
                        const RecoveryWords& words) const
{
    if (!bytes || !hostFile_[0])
        return;
    const char* name = signal == SIGHUP ? "SIGHUP" : signal == SIGTERM ? "SIGTERM" : "a signal";
    char copy[PATH_MAX];
    for (int number = 0; number < kMostCopies && CopyName(copy, sizeof copy, number); ++number) {
        // A new file only: a name that anything has is passed over, never replaced. Private,
        // as unsaved work is until its owner places it.
        int fd = open(copy, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        bool written = WriteAll(fd, bytes, size);
        close(fd);
        if (!written) {
            unlink(copy); // a cut copy would pass for the work
            break;
        }
        Say({"glyfkeep: ", name, " ended ", words.program, "; the unsaved ", words.work,
             " is kept in ", copy, " (rename it over ", words.file, " to use it)\n"});
        return;
    }
    Say({"glyfkeep: ", name, " ended ", words.program, "; the unsaved ", words.work,
         " could not be kept beside ", hostFile_, "\n"});
}

} // namespace glyfkeep
