// Whole files for the workshop: a temporary made new and exclusively beside the target,
// written and its writeback started; at the end all of them synced (the disk's journal then
// commits them together), and only then renamed into place (without --force by a rename
// that never replaces, with it by an exchange that keeps the old file until every name is
// given), under a lock on each folder, and each folder synced once. A name refused takes
// back the names given before it. SIGINT, SIGTERM and SIGHUP remove the temporaries not yet
// named before the process ends.
#include "common/whole_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdio_ext.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "lxsim/ending_signals.h"

namespace common
{

namespace fs = std::filesystem;

// The temporaries of this process, for the signal handler: a list that only grows, whose
// slots are reused through a list of free ones. A slot's name counts only while made says
// the file is this process's own: from just before an exchange gives the name until it is
// taken back, the temporary's name may hold the file replaced, which is not.
struct TemporarySlot {
    volatile sig_atomic_t made;
    volatile int folder; // the descriptor of the temporary's folder; -1 while it is closed
    char name[NAME_MAX + 1];
    char* path = nullptr; // the temporary's whole path, for while the folder is closed
    size_t room = 0;
    TemporarySlot* next;     // every slot, for the handler
    TemporarySlot* nextFree; // never read by the handler
};

namespace
{

TemporarySlot* volatile temporaries = nullptr;
TemporarySlot* freeSlots = nullptr;
unsigned long temporariesNamed = 0; // the next temporary's number: names in constant time

void RemoveTemporariesAndDie(int signal)
{
    for (TemporarySlot* slot = temporaries; slot; slot = slot->next)
        if (slot->made) {
            int folder = slot->folder;
            if (folder >= 0)
                ::unlinkat(folder, slot->name, 0);
            else
                ::unlink(slot->path);
        }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

TemporarySlot* TakeSlot()
{
    if (TemporarySlot* slot = freeSlots) {
        freeSlots = slot->nextFree;
        return slot;
    }
    auto* slot = new TemporarySlot{};
    slot->next = temporaries;
    temporaries = slot; // whole before it is linked in
    return slot;
}

void FreeSlot(TemporarySlot* slot)
{
    slot->made = 0;
    slot->nextFree = freeSlots;
    freeSlots = slot;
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

std::string ReplaceRefusal(const char* kind)
{
    return std::string("it is ") + kind + "; --force replaces only a regular file";
}

// Empty when the entry may be written, else why not. The permissions of a file that is to
// be replaced go to mode, so that a private file stays private.
std::string TargetRefusal(int folder, const std::string& leaf, bool replace, mode_t& mode)
{
    struct stat info;
    mode = 0;
    if (fstatat(folder, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? "" : std::strerror(errno);
    mode = info.st_mode & 07777;
    if (!replace)
        return "it exists already (--force replaces it)";
    if (const char* kind = KindOfEntry(info.st_mode))
        return ReplaceRefusal(kind);
    return "";
}

// An entry's change in the folder, 0 or the errno. One that the folder refuses for want of
// write permission (it was made read-only while the command ran) is tried once more with the
// owner's write permission lent to the folder for that call, so that the command's
// temporaries and names never outlive it.
template <typename Change> int InFolder(int folder, Change change)
{
    if (change() == 0)
        return 0;
    int cause = errno;
    struct stat info;
    if ((cause != EACCES && cause != EPERM) || fstat(folder, &info) != 0 ||
        (info.st_mode & S_IWUSR) || fchmod(folder, (info.st_mode & 07777) | S_IWUSR) != 0)
        return cause;
    int again = change() == 0 ? 0 : errno;
    fchmod(folder, info.st_mode & 07777);
    return again;
}

// A new file of this process's own in the folder, its name in the slot; -1 with errno when
// none can be made. Each name is new to this process, so only a leftover of a process of the
// same number that died can be in the way.
int MakeTemporary(int folder, const fs::path& folderPath, TemporarySlot& slot)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::snprintf(slot.name, sizeof slot.name, ".glyfkeep-%ld-%lu.tmp", (long)getpid(),
                      temporariesNamed++);
        slot.folder = folder;
        const std::string path = (folderPath / slot.name).string();
        if (path.size() >= slot.room) { // the slot is not made: the handler reads no path
            delete[] slot.path;
            slot.room = path.size() + 64;
            slot.path = new char[slot.room];
        }
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        int fd =
            ::openat(folder, slot.name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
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

// The name the entry has now is still the one given, the same file (not one put there since).
bool IsTheFile(int folder, const char* name, dev_t device, ino_t inode)
{
    struct stat info;
    return fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0 && info.st_dev == device &&
           info.st_ino == inode;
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
    if (!written) {
        error = "the standard output cannot be written: " + Reason(cause, "the write failed");
        // What stays in the stream's buffer would fail again when the stream is closed, a
        // second line for the one failure: it is dropped.
        __fpurge(stdout);
        std::clearerr(stdout);
    }
    return written;
}

// How many temporaries and folders a writer holds open at most: 64 and 32, fewer under a
// small limit of descriptors (an eighth and a sixteenth of it), leaving the most of them to
// the rest of the process.
struct OpenLimits {
    size_t temporaries, folders;
};
OpenLimits OpenAtMost()
{
    static const OpenLimits limits = [] {
        struct rlimit limit;
        size_t most = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                          ? (size_t)limit.rlim_cur
                          : 1024;
        return OpenLimits{std::clamp<size_t>(most / 8, 1, WholeFileWriter::kOpenAtMost),
                          std::clamp<size_t>(most / 16, 1, WholeFileWriter::kFoldersOpenAtMost)};
    }();
    return limits;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += (text.empty() ? "" : "; ") + line;
    return text;
}

// The contents written by write to the temporary fd, through a copy of the descriptor so
// that the file's own stays open for the sync; false with the cause (0 when write said
// nothing) when any step failed.
bool WriteThroughCopy(int fd, const std::function<bool(FILE*)>& write, int& cause)
{
    int streamFd = dup(fd);
    FILE* out = streamFd < 0 ? nullptr : fdopen(streamFd, "wb");
    cause = out ? 0 : errno;
    errno = 0;
    bool written = out && write(out);
    cause = out ? errno : cause;
    if (written && std::fflush(out) != 0) {
        written = false;
        cause = errno;
    }
    int closed = out ? std::fclose(out) : streamFd >= 0 ? ::close(streamFd) : 0;
    if (closed != 0 && written) {
        written = false;
        cause = errno;
    }
    return written;
}

} // namespace

int WholeFileWriter::FolderFd(size_t folder)
{
    Folder& f = folders_[folder];
    f.used = ++uses_;
    if (f.fd >= 0)
        return f.fd;
    // Descriptors stay bounded: the folder used least lately is closed, its temporaries
    // found by their paths meanwhile.
    size_t open = 0, oldest = folders_.size();
    for (size_t i = 0; i < folders_.size(); ++i)
        if (folders_[i].fd >= 0 &&
            (++open, oldest == folders_.size() || folders_[i].used < folders_[oldest].used))
            oldest = i;
    if (open >= OpenAtMost().folders && oldest < folders_.size()) {
        for (Pending& p : pending_)
            if (p.folder == oldest)
                p.slot->folder = -1;
        ::close(folders_[oldest].fd);
        folders_[oldest].fd = -1;
    }
    f.fd = ::open(f.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be written but not listed is held by its path alone (it then cannot
    // be locked or synced, which Finish says).
    if (f.fd < 0 && errno == EACCES)
        f.fd = ::open(f.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (f.fd >= 0)
        for (Pending& p : pending_)
            if (p.folder == folder)
                p.slot->folder = f.fd;
    return f.fd;
}

int WholeFileWriter::FolderOf(const fs::path& file, std::string& error)
{
    fs::path folder = file.parent_path();
    if (folder.empty())
        folder = ".";
    for (size_t i = 0; i < folders_.size(); ++i)
        if (folders_[i].path == folder)
            return (int)i;
    folders_.push_back({folder, -1, 0, 0, 0});
    int fd = FolderFd(folders_.size() - 1);
    struct stat info;
    if (fd < 0 || fstat(fd, &info) != 0) {
        error = file.string() + ": cannot be written: no temporary file can be made in " +
                folder.string() + ": " + std::strerror(errno);
        if (fd >= 0)
            ::close(fd);
        folders_.pop_back();
        return -1;
    }
    // One folder by two paths ("out", "./out") is one folder: locked once, synced once.
    for (size_t i = 0; i + 1 < folders_.size(); ++i)
        if (folders_[i].device == info.st_dev && folders_[i].inode == info.st_ino) {
            ::close(fd);
            folders_.pop_back();
            return (int)i;
        }
    folders_.back().device = info.st_dev;
    folders_.back().inode = info.st_ino;
    return (int)folders_.size() - 1;
}

int WholeFileWriter::OpenTemporary(const fs::path& file, const std::string& leaf, size_t folder,
                                   bool replace, std::string& error)
{
    const int folderFd = FolderFd(folder);
    mode_t replacedMode = 0;
    std::string refusal = TargetRefusal(folderFd, leaf, replace, replacedMode);
    if (!refusal.empty()) {
        error = file.string() + ": " + refusal;
        return -1;
    }
    lxsim::CatchEndingSignals(RemoveTemporariesAndDie);
    TemporarySlot* slot = TakeSlot();
    int fd = MakeTemporary(folderFd, folders_[folder].path, *slot);
    if (fd < 0) {
        error = file.string() + ": cannot be written: no temporary file can be made in " +
                folders_[folder].path.string() + ": " + std::strerror(errno);
        FreeSlot(slot);
        return -1;
    }
    if (replacedMode)
        fchmod(fd, replacedMode);
    struct stat made = {};
    fstat(fd, &made);
    pending_.push_back({file, leaf, folder, replace, fd, made.st_dev, made.st_ino, slot});
    ++open_;
    return fd;
}

void WholeFileWriter::CloseTemporariesIfMany()
{
    if (open_ < OpenAtMost().temporaries)
        return;
    for (Pending& p : pending_)
        if (p.fd >= 0) {
            ::close(p.fd);
            p.fd = -1;
            --open_;
        }
}

bool WholeFileWriter::Write(const fs::path& file, bool replace, std::string& error,
                            const std::function<bool(FILE*)>& write)
{
    if (file == "-")
        return WriteStandardOutput(error, write);
    std::string leaf = file.filename().string();
    if (leaf.empty() || leaf == "." || leaf == "..") {
        error = file.string() + ": names a folder, not a file";
        return false;
    }
    int folder = FolderOf(file, error);
    if (folder < 0)
        return false;
    int fd = OpenTemporary(file, leaf, (size_t)folder, replace, error);
    if (fd < 0)
        return false;
    int cause = 0;
    if (!WriteThroughCopy(fd, write, cause)) {
        error = file.string() + ": cannot be written: " + Reason(cause, "the write failed");
        Abandon();
        return false;
    }
    // On its way to the disk while the next file is written; the sync waits for it.
    sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    // Descriptors stay bounded: the temporaries open so far are closed, their writeback on
    // its way; Finish opens each again for its sync.
    CloseTemporariesIfMany();
    return true;
}

bool WholeFileWriter::SyncAll(std::vector<std::string>& errors)
{
    // One after the other: the first sync commits the disk's journal for all of them, the
    // others find their data written (a sync a batch would commit it once a batch).
    bool synced = true;
    for (Pending& p : pending_) {
        int fd = p.fd;
        if (fd < 0) { // closed to keep the descriptors few: the temporary opened again
            const int folder = FolderFd(p.folder);
            fd = ::openat(folder, p.slot->name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0 && errno == EACCES) // a replaced file's permissions that deny reading
                fd = ::openat(folder, p.slot->name, O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
            struct stat info;
            if (fd >= 0 &&
                (fstat(fd, &info) != 0 || info.st_dev != p.device || info.st_ino != p.inode)) {
                ::close(fd);
                fd = -1;
                errno = ESTALE; // not the temporary written: something replaced it
            }
        }
        if (fd < 0 || fsync(fd) != 0) {
            errors.push_back(p.file.string() + ": cannot be written: " + std::strerror(errno));
            synced = false;
        }
        if (fd >= 0)
            ::close(fd);
        p.fd = -1;
    }
    open_ = 0;
    return synced;
}

void WholeFileWriter::Abandon()
{
    for (Pending& p : pending_) {
        if (p.fd >= 0)
            ::close(p.fd);
        const int folder = FolderFd(p.folder);
        if (IsTheFile(folder, p.slot->name, p.device, p.inode))
            InFolder(folder, [&] { return ::unlinkat(folder, p.slot->name, 0); });
        FreeSlot(p.slot);
    }
    pending_.clear();
    open_ = 0;
}

bool WholeFileWriter::GiveName(Pending& p, Given& how, std::string& refused)
{
    const int folder = FolderFd(p.folder);
    const char* temporary = p.slot->name;
    const char* name = p.leaf.c_str();
    int cause = 0;
    how = Given::New;
    struct stat info;
    bool exists = fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) == 0;
    if (p.replace && exists) {
        // Checked again: what is there may have changed since the file was written.
        if (const char* kind = KindOfEntry(info.st_mode)) {
            refused = p.file.string() + ": " + ReplaceRefusal(kind);
            return false;
        }
        // The old file keeps the temporary's name until every name is given.
        how = Given::Exchanged;
        // An ending signal from here on leaves the old file under the temporary's name
        // rather than removing it.
        p.slot->made = 0;
        if (renameat2(folder, temporary, folder, name, RENAME_EXCHANGE) != 0) {
            cause = errno;
            if (cause == EINVAL || cause == ENOSYS) {
                how = Given::Replaced; // no exchange here: replaced for good
                cause = ::renameat(folder, temporary, folder, name) == 0 ? 0 : errno;
            }
        }
        if (cause)
            p.slot->made = 1; // nothing moved: the temporary is still the new file
    } else if (renameat2(folder, temporary, folder, name, RENAME_NOREPLACE) != 0) {
        cause = errno;
        // A file system without the rename that never replaces: a hard link, which never
        // replaces either, and the temporary's name removed.
        if (cause == EINVAL || cause == ENOSYS) {
            cause = ::linkat(folder, temporary, folder, name, 0) == 0 ? 0 : errno;
            if (cause == 0)
                ::unlinkat(folder, temporary, 0);
        }
    }
    if (cause) {
        refused = p.file.string() + ": " +
                  (cause == EEXIST ? "it exists already (--force replaces it)"
                                   : "cannot take its name: " + Reason(cause, ""));
        return false;
    }
    return true;
}

bool WholeFileWriter::TakeBack(const std::vector<Given>& given)
{
    // A replaced file comes back, a new one goes. Abandon then removes a temporary only
    // while it holds the new file.
    bool settled = true;
    for (size_t i = given.size(); i-- > 0;) {
        Pending& p = pending_[i];
        const int folder = FolderFd(p.folder);
        const char* name = p.leaf.c_str();
        if (given[i] == Given::Exchanged) {
            if (InFolder(folder, [&] {
                    return renameat2(folder, p.slot->name, folder, name, RENAME_EXCHANGE);
                }) != 0)
                settled = false;
            else
                p.slot->made = 1; // the new file is back under the temporary's name
        } else if (given[i] == Given::New) {
            if (IsTheFile(folder, name, p.device, p.inode) &&
                InFolder(folder, [&] { return ::unlinkat(folder, name, 0); }) != 0)
                settled = false;
        } else {
            settled = false; // the old file is gone: the new one stays in its place
        }
    }
    return settled;
}

bool WholeFileWriter::GiveNames(std::vector<std::string>& errors)
{
    std::vector<Given> given;
    for (Pending& p : pending_) {
        Given how;
        std::string refused;
        if (!GiveName(p, how, refused)) {
            // The names given are taken back, then every temporary goes.
            errors.push_back(refused);
            if (!TakeBack(given))
                errors.push_back("some of the files written before it could not be taken back");
            Abandon();
            return false;
        }
        given.push_back(how);
    }
    // Every name is given: the files replaced go, and no temporary is left.
    for (size_t i = 0; i < pending_.size(); ++i) {
        Pending& p = pending_[i];
        const int folder = FolderFd(p.folder);
        if (given[i] == Given::Exchanged)
            InFolder(folder, [&] { return ::unlinkat(folder, p.slot->name, 0); });
        FreeSlot(p.slot);
        placed_.push_back(p.file);
    }
    pending_.clear();
    return true;
}

bool WholeFileWriter::Finish(std::vector<std::string>& errors)
{
    size_t errorsBefore = errors.size();
    // Every file on the disk before any takes its name.
    if (!SyncAll(errors)) {
        Abandon();
        return false;
    }
    std::vector<size_t> used;
    for (const Pending& p : pending_)
        if (std::find(used.begin(), used.end(), p.folder) == used.end())
            used.push_back(p.folder);
    // The folders locked in one order (by device and inode), so that two writers wait for
    // each other instead of for ever.
    // (A command of more folders than it holds open names its files unlocked.)
    auto identity = [&](size_t folder) {
        return std::pair(folders_[folder].device, folders_[folder].inode);
    };
    std::sort(used.begin(), used.end(),
              [&](size_t a, size_t b) { return identity(a) < identity(b); });
    const bool locked = used.size() <= OpenAtMost().folders;
    for (size_t folder : used)
        while (locked && flock(FolderFd(folder), LOCK_EX) != 0 && errno == EINTR) {
        }
    bool named = GiveNames(errors);
    for (size_t folder : used)
        if (locked)
            flock(FolderFd(folder), LOCK_UN);
    if (!named)
        return false;
    for (size_t folder : used)
        if (fsync(FolderFd(folder)) != 0)
            errors.push_back(folders_[folder].path.string() +
                             ": the folder cannot be synced to the disk (" + std::strerror(errno) +
                             "); the files written into it may not survive a power loss");
    return errors.size() == errorsBefore;
}

bool WholeFileWriter::Finish(std::string& error)
{
    std::vector<std::string> errors;
    if (Finish(errors))
        return true;
    error = Joined(errors);
    return false;
}

WholeFileWriter::~WholeFileWriter()
{
    Abandon();
    for (const Folder& folder : folders_)
        if (folder.fd >= 0)
            ::close(folder.fd);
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

} // namespace common
