// The list editor's close keys and recovery copy (glyfkeep/apps_recovery.h). The signal
// handler's side works on what PrepareAppsRecovery left in fixed buffers, with system calls
// only.
#include "glyfkeep/apps_recovery.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "apps/apps.h"
#include "glyfkeep/apps_launch.h"

namespace host
{

namespace
{

constexpr int kMostCopies = 100; // FILE.save, FILE.save.1 to FILE.save.99

char editedDos[vor::APPS_PATH_ROOM]; // the DOS path hostFile was mapped from
char hostFile[PATH_MAX];             // FILE on the host; empty until a wait has mapped it

void Say(const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        ssize_t written = write(STDERR_FILENO, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= (size_t)written;
    }
}

// name: hostFile ".save", and for number > 0 "." and the number; false when it is too long.
bool CopyName(char* name, size_t room, int number)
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
    size_t length = std::strlen(hostFile);
    if (length + std::strlen(suffix) >= room)
        return false;
    std::memcpy(name, hostFile, length);
    std::strcpy(name + length, suffix);
    return true;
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

std::vector<uint16_t> AppsCloseKeys(const lxsim::Machine&)
{
    constexpr uint16_t kEsc = 0x011B;
    const uint8_t* bytes = nullptr;
    uint16_t length = 0;
    bool changed = vor::AppsUnsavedFile(&bytes, &length);
    int boxes = vor::AppsLastRun.stage == vor::APPS_EDITING ? vor::AppsLastRun.boxes : 0;
    if (!changed && boxes == 0)
        return {};
    return std::vector<uint16_t>((size_t)boxes + 1, kEsc);
}

void PrepareAppsRecovery(const lxsim::Machine& machine)
{
    KeepBackupPermissions(machine);
    if (vor::AppsLastRun.stage != vor::APPS_EDITING ||
        std::strcmp(editedDos, vor::AppsLastRun.path) == 0)
        return;
    auto file = machine.MapDos(vor::AppsLastRun.path);
    std::string path = file ? file->string() : "";
    if (path.size() >= sizeof hostFile)
        path.clear();
    // The handler may come in the middle: while the first byte is 0 it keeps nothing, never
    // under a name half written.
    hostFile[0] = 0;
    std::strcpy(editedDos, vor::AppsLastRun.path);
    if (path.empty())
        return;
    std::strcpy(hostFile + 1, path.c_str() + 1);
    hostFile[0] = path[0];
}

void KeepAppsRecovery(int signal)
{
    const uint8_t* bytes = nullptr;
    uint16_t length = 0;
    if (!vor::AppsUnsavedFile(&bytes, &length) || !hostFile[0])
        return;
    const char* name = signal == SIGHUP ? "SIGHUP" : signal == SIGTERM ? "SIGTERM" : "a signal";
    char copy[PATH_MAX];
    for (int number = 0; number < kMostCopies && CopyName(copy, sizeof copy, number); ++number) {
        // A new file only: a name that anything has is passed over, never replaced.
        int fd = open(copy, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        bool written = WriteAll(fd, bytes, length);
        close(fd);
        if (!written) {
            unlink(copy); // a cut copy would pass for the list
            break;
        }
        Say("glyfkeep: ");
        Say(name);
        Say(" ended the application list; the unsaved list is kept in ");
        Say(copy);
        Say(" (rename it over the file to use it)\n");
        return;
    }
    Say("glyfkeep: ");
    Say(name);
    Say(" ended the application list; the unsaved list could not be kept beside ");
    Say(hostFile);
    Say("\n");
}

} // namespace host
