// Whole files for the workshop: a temporary made new and exclusively beside the target,
// written and its writeback started; at the end all of them synced (the disk's journal then
// commits them together), renamed into place (without --force by a rename that never
// replaces), and each folder synced once. SIGINT, SIGTERM and SIGHUP remove the temporaries
// not yet named before the process ends.
#include "common/whole_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace host
{

namespace fs = std::filesystem;

// The temporaries of this process, for the signal handler: a list that only grows, whose
// slots are reused. A slot's path counts only while made says the file is this process's
// own; taken (never read by the handler) keeps a slot for one pending file.
struct TemporarySlot {
    char path[PATH_MAX];
    volatile sig_atomic_t made;
    bool taken;
    TemporarySlot* next;
};

namespace
{

TemporarySlot* volatile temporaries = nullptr;

void RemoveTemporariesAndDie(int signal)
{
    for (TemporarySlot* slot = temporaries; slot; slot = slot->next)
        if (slot->made)
            ::unlink(slot->path);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

TemporarySlot* TakeSlot()
{
    for (TemporarySlot* slot = temporaries; slot; slot = slot->next)
        if (!slot->taken) {
            slot->taken = true;
            return slot;
        }
    auto* slot = new TemporarySlot{};
    slot->taken = true;
    slot->next = temporaries;
    temporaries = slot; // whole before it is linked in
    return slot;
}

// Installed once, and only over the default: a caller that ignores a signal keeps it so.
void CatchEndingSignals()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction now = {}, before = {};
        now.sa_handler = RemoveTemporariesAndDie;
        sigemptyset(&now.sa_mask);
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_DFL)
            sigaction(signal, &now, nullptr);
    }
}

std::string Reason(int error, const char* otherwise)
{
    return error ? std::strerror(error) : otherwise;
}

// What an entry is, for a refusal to replace it; null for a regular file.
const char* KindOfEntry(mode_t mode)
{
    return S_ISREG(mode)    ? nullptr
           : S_ISLNK(mode)  ? "a symbolic link"
           : S_ISDIR(mode)  ? "a folder"
           : S_ISFIFO(mode) ? "a FIFO"
           : S_ISCHR(mode)  ? "a character device"
           : S_ISBLK(mode)  ? "a block device"
           : S_ISSOCK(mode) ? "a socket"
                            : "not a regular file";
}

// Empty when the target may be written, else why not. The permissions of a file that is
// to be replaced go to mode, so that a private file stays private.
std::string TargetRefusal(const fs::path& file, bool replace, mode_t& mode)
{
    struct stat info;
    mode = 0;
    if (lstat(file.c_str(), &info) != 0)
        return errno == ENOENT ? "" : std::strerror(errno);
    mode = info.st_mode & 07777;
    if (!replace)
        return "it exists already (--force replaces it)";
    if (const char* kind = KindOfEntry(info.st_mode))
        return std::string("it is ") + kind + "; --force replaces only a regular file";
    return "";
}

fs::path FolderOf(const fs::path& file)
{
    fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// A new file of this process's own in the folder, its path in the slot; -1 with errno when
// none can be made.
int MakeTemporary(const fs::path& folder, TemporarySlot& slot, fs::path& temporary)
{
    for (int counter = 0; counter < 1000; ++counter) {
        temporary = folder / (".glyfkeep-" + std::to_string(getpid()) + "-" +
                              std::to_string(counter) + ".tmp");
        if (temporary.native().size() >= sizeof slot.path) {
            errno = ENAMETOOLONG;
            return -1;
        }
        std::memcpy(slot.path, temporary.c_str(), temporary.native().size() + 1);
        int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            slot.made = 1;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// The temporary closed (unless fd is -1) and removed, its slot free again.
void Discard(int fd, const fs::path& temporary, TemporarySlot* slot)
{
    if (fd >= 0)
        ::close(fd);
    ::unlink(temporary.c_str());
    slot->made = 0;
    slot->taken = false;
}

// The temporary takes the file's name: with replace over a regular file, else only where no
// entry is (a file system without RENAME_NOREPLACE gets a hard link, which never replaces
// either, and the temporary's name removed). 0, or the errno.
int ClaimName(const fs::path& temporary, const fs::path& file, bool replace)
{
    if (replace)
        return std::rename(temporary.c_str(), file.c_str()) == 0 ? 0 : errno;
    if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    if (::link(temporary.c_str(), file.c_str()) != 0)
        return errno;
    ::unlink(temporary.c_str());
    return 0;
}

bool WriteStandardOutput(std::string& error, const std::function<bool(FILE*)>& write)
{
    errno = 0;
    bool written = write(stdout);
    int cause = errno;
    if (std::fflush(stdout) != 0 && written) {
        written = false;
        cause = errno;
    }
    if (!written)
        error = "the standard output cannot be written: " + Reason(cause, "the write failed");
    return written;
}

} // namespace

bool WholeFileWriter::Write(const fs::path& file, bool replace, std::string& error,
                            const std::function<bool(FILE*)>& write)
{
    if (file == "-")
        return WriteStandardOutput(error, write);
    mode_t replacedMode = 0;
    std::string refusal = TargetRefusal(file, replace, replacedMode);
    if (!refusal.empty()) {
        error = file.string() + ": " + refusal;
        return false;
    }
    CatchEndingSignals();
    fs::path folder = FolderOf(file), temporary;
    TemporarySlot* slot = TakeSlot();
    int fd = MakeTemporary(folder, *slot, temporary);
    if (fd < 0) {
        error = file.string() + ": cannot be written: no temporary file can be made in " +
                folder.string() + ": " + std::strerror(errno);
        slot->taken = false;
        return false;
    }
    if (replacedMode)
        fchmod(fd, replacedMode);
    // The stream writes through a copy of the descriptor; the file's own stays for the sync.
    int streamFd = dup(fd);
    FILE* out = streamFd < 0 ? nullptr : fdopen(streamFd, "wb");
    errno = 0;
    bool written = out && write(out);
    int cause = errno;
    if (written && std::fflush(out) != 0) {
        written = false;
        cause = errno;
    }
    int closed = out ? std::fclose(out) : streamFd >= 0 ? ::close(streamFd) : 0;
    if (closed != 0 && written) {
        written = false;
        cause = errno;
    }
    if (!written) {
        error = file.string() + ": cannot be written: " + Reason(cause, "the write failed");
        Discard(fd, temporary, slot);
        return false;
    }
    // On its way to the disk while the next file is written; Finish waits for it.
    sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    pending_.push_back({file, temporary, folder, replace, fd, slot});
    return true;
}

bool WholeFileWriter::Finish(std::vector<std::string>& errors)
{
    size_t errorsBefore = errors.size();
    std::vector<fs::path> folders;
    for (Pending& p : pending_) {
        if (fsync(p.fd) != 0) {
            errors.push_back(p.file.string() + ": cannot be written: " + std::strerror(errno));
            Discard(p.fd, p.temporary, p.slot);
            continue;
        }
        ::close(p.fd);
        if (int claimError = ClaimName(p.temporary, p.file, p.replace)) {
            errors.push_back(p.file.string() + ": " +
                             (claimError == EEXIST
                                  ? "it exists already (--force replaces it)"
                                  : "cannot take its name: " + Reason(claimError, "")));
            Discard(-1, p.temporary, p.slot);
            continue;
        }
        p.slot->made = 0;
        p.slot->taken = false;
        placed_.push_back(p.file);
        if (std::find(folders.begin(), folders.end(), p.folder) == folders.end())
            folders.push_back(p.folder);
    }
    pending_.clear();
    for (const fs::path& folder : folders) {
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int cause = fd < 0 ? errno : fsync(fd) != 0 ? errno : 0;
        if (fd >= 0)
            ::close(fd);
        if (cause)
            errors.push_back(folder.string() + ": the folder cannot be synced to the disk (" +
                             std::strerror(cause) +
                             "); the files written into it may not survive a power loss");
    }
    return errors.size() == errorsBefore;
}

bool WholeFileWriter::Finish(std::string& error)
{
    std::vector<std::string> errors;
    if (Finish(errors))
        return true;
    error.clear();
    for (const std::string& line : errors)
        error += (error.empty() ? "" : "; ") + line;
    return false;
}

WholeFileWriter::~WholeFileWriter()
{
    for (Pending& p : pending_)
        Discard(p.fd, p.temporary, p.slot);
}

std::string OutputName(const fs::path& file)
{
    return file == "-" ? "the standard output" : file.string();
}

bool WriteFileWhole(const fs::path& file, bool replace, std::string& error,
                    const std::function<bool(FILE*)>& write)
{
    WholeFileWriter writer;
    return writer.Write(file, replace, error, write) && writer.Finish(error);
}

} // namespace host
