// The editor's recovery copy (glyfkeep/editor_recovery.h). The signal handler's side works on
// what PrepareEditorRecovery left in fixed buffers, with system calls only.
#include "glyfkeep/editor_recovery.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "appdata/bitmap.h"
#include "editor/editor.h"

namespace host
{

namespace
{

constexpr int kMostCopies = 100; // FILE.save, FILE.save.1 to FILE.save.99

char editedDos[vor::EDITOR_PATH_ROOM]; // the DOS path hostFile was mapped from
char hostFile[PATH_MAX];               // FILE on the host; empty until a wait has mapped it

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

void PrepareEditorRecovery(const lxsim::Machine& machine)
{
    if (vor::EditorLastRun.stage != vor::EDITOR_EDITING ||
        std::strcmp(editedDos, vor::EditorLastRun.path) == 0)
        return;
    auto file = machine.MapDos(vor::EditorLastRun.path);
    std::string path = file ? file->string() : "";
    if (path.size() >= sizeof hostFile)
        path.clear();
    // The handler may come in the middle: while the first byte is 0 it keeps nothing, never
    // under a name half written.
    hostFile[0] = 0;
    std::strcpy(editedDos, vor::EditorLastRun.path);
    if (path.empty())
        return;
    std::strcpy(hostFile + 1, path.c_str() + 1);
    hostFile[0] = path[0];
}

void KeepEditorRecovery(int signal)
{
    const uint8_t* icon = vor::EditorUnsavedIcon();
    if (!icon || !hostFile[0])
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
        bool written = WriteAll(fd, icon, vor::ICON_SIZE);
        close(fd);
        if (!written) {
            unlink(copy); // a cut copy would pass for the icon
            break;
        }
        Say("glyfkeep: ");
        Say(name);
        Say(" ended the editor; the unsaved icon is kept in ");
        Say(copy);
        Say(" (rename it over the icon file to use it)\n");
        return;
    }
    Say("glyfkeep: ");
    Say(name);
    Say(" ended the editor; the unsaved icon could not be kept beside ");
    Say(hostFile);
    Say("\n");
}

} // namespace host
