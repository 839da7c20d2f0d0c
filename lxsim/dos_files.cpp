// Files of the emulated DOS on the host folder that stands for drive C:. Only regular files
// open (a FIFO or a device would block or never end); a new file of a save is made new and
// exclusively under a name of its own; a rename never replaces a read-only file; a flush
// and a rename reach the disk before they answer, so a power loss leaves one whole file (a
// folder that will not sync after a rename is recorded for the report). A rename onto a
// symbolic link replaces the file the link names and keeps the link, and the file that takes
// a replaced file's place gets its permissions. Nothing is removed but what the program asks
// to remove and this process's own temporaries when SIGINT, SIGTERM or SIGHUP ends it: a
// temporary a killed run left is only named.
#include "lxsim/dos_files.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "lxsim/ascii.h"
#include "lxsim/dos.h"
#include "lxsim/ending_signals.h"
#include "lxsim/machine.h"

namespace vor
{
struct DosFile {
    FILE* file;
    std::filesystem::path hostPath;
};
} // namespace vor

namespace lxsim
{

namespace fs = std::filesystem;
using vor::DosFile;

namespace
{

// Records the failure for the report and leaves its reason in errno, as the C library's file
// calls do, so that a program tells a missing file (ENOENT) from one it cannot read.
void Fail(Machine& machine, const fs::path& hostPath, int error)
{
    machine.dosRecord.lastFailure = DosFailure{hostPath, error};
    errno = error;
}

std::optional<fs::path> MapPath(Machine& machine, const char* dosPath)
{
    if (!dosPath)
        return std::nullopt;
    auto host = machine.MapDos(dosPath);
    // A path the drive refuses (another drive, above the root, a link that leads out of the
    // drive or to nothing) is not a missing file: a name that a link holds is taken.
    if (!host)
        Fail(machine, {}, EACCES);
    return host;
}

// Opens without blocking (a FIFO with no writer would wait for ever), then refuses
// anything that is not a regular file before it is read, truncated or written.
int OpenRegular(Machine& machine, const fs::path& host, int flags)
{
    int fd = ::open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        Fail(machine, host, errno);
        return -1;
    }
    struct stat info;
    int error = fstat(fd, &info) != 0    ? errno
                : S_ISDIR(info.st_mode)  ? EISDIR
                : !S_ISREG(info.st_mode) ? EINVAL
                                         : 0;
    if (error) {
        Fail(machine, host, error);
        ::close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

DosFile* Wrap(Machine& machine, int fd, const char* mode, const fs::path& host)
{
    FILE* file = fdopen(fd, mode);
    if (!file) {
        Fail(machine, host, errno);
        ::close(fd);
        return nullptr;
    }
    return new DosFile{file, host};
}

// Syncs the folder that holds path, so that a rename or a new name in it is on the disk;
// 0, or the errno.
int SyncFolder(const fs::path& path)
{
    fs::path folder = path.parent_path();
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    return error;
}

enum { TEMP_COUNTERS = 36 * 36 };
constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The process id in a temporary's name, or -1 when the name is not one of ours.
long TempOwner(const std::string& name)
{
    if (name.size() != 12 || name[0] != '~' || !EqualNoCase(name.substr(8), ".$$$"))
        return -1;
    long pid = 0;
    for (int i = 1; i <= 7; ++i) {
        const char* digit = std::strchr(kDigits, std::toupper((unsigned char)name[i]));
        if (!digit || !*digit)
            return -1;
        if (i <= 5)
            pid = pid * 36 + (digit - kDigits);
    }
    return pid;
}

// This process's temporaries, for the handler of the ending signals: fixed slots, so that the
// handler only reads memory and unlinks. A slot's path counts while made is set.
struct TemporarySlot {
    char path[PATH_MAX];
    volatile sig_atomic_t made;
};
TemporarySlot temporaries[8];

void RemoveTemporariesAndDie(int signal)
{
    RemoveSaveTemporaries();
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

void Remember(const fs::path& temporary)
{
    lxsim::CatchEndingSignals(RemoveTemporariesAndDie);
    if (temporary.native().size() >= PATH_MAX)
        return;
    for (TemporarySlot& slot : temporaries)
        if (!slot.made) {
            std::memcpy(slot.path, temporary.c_str(), temporary.native().size() + 1);
            slot.made = 1;
            return;
        }
}

void Forget(const fs::path& temporary)
{
    for (TemporarySlot& slot : temporaries)
        if (slot.made && temporary.native() == slot.path)
            slot.made = 0;
}

// Removes a file no longer wanted (a copy given up on, or the original of one that took
// its place) and, when it is one of this process's temporaries, stops remembering it.
void Discard(const fs::path& file)
{
    ::unlink(file.c_str());
    Forget(file);
}

// A new file of this process's own in the host folder, made exclusively (never an existing
// entry, never through a link); its descriptor, or -1 with the failure recorded.
int MakeTemporary(Machine& machine, const fs::path& folder, fs::path& temporary)
{
    for (int counter = 0; counter < TEMP_COUNTERS; ++counter) {
        temporary = folder / TemporaryName((long)getpid(), counter);
        int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            Remember(temporary);
            return fd;
        }
        if (errno != EEXIST) {
            Fail(machine, temporary, errno);
            return -1;
        }
    }
    Fail(machine, folder, EEXIST);
    return -1;
}

// The temporary's bytes into a new temporary beside target (a rename cannot cross folders
// or file systems), synced; the new one's path, or empty with the failure recorded. The first
// stays until the new one has taken the target's place, so that a failed save removes it as
// it made it.
fs::path MoveBeside(Machine& machine, const fs::path& temporary, const fs::path& target)
{
    fs::path moved;
    int out = MakeTemporary(machine, target.parent_path(), moved);
    FILE* in = out < 0 ? nullptr : std::fopen(temporary.c_str(), "rb");
    bool ok = in != nullptr;
    if (out >= 0 && !in)
        Fail(machine, temporary, errno);
    char buffer[4096];
    while (ok) {
        size_t got = std::fread(buffer, 1, sizeof buffer, in);
        if (got == 0) {
            if (std::ferror(in))
                ok = false, Fail(machine, temporary, errno);
            break;
        }
        for (size_t done = 0; ok && done < got;) {
            ssize_t put = ::write(out, buffer + done, got - done);
            if (put < 0 && errno != EINTR)
                ok = false, Fail(machine, moved, errno);
            done += put > 0 ? (size_t)put : 0;
        }
    }
    if (in)
        std::fclose(in);
    if (ok && fsync(out) != 0)
        ok = false, Fail(machine, moved, errno);
    if (out >= 0 && ::close(out) != 0 && ok)
        ok = false, Fail(machine, moved, errno);
    if (!ok && out >= 0)
        Discard(moved);
    return ok ? moved : fs::path();
}

// True when the program opened this file (any of its names) to read during the run.
bool WasRead(const Machine& machine, const fs::path& file)
{
    struct stat info;
    if (stat(file.c_str(), &info) != 0)
        return false;
    auto id = std::make_pair((unsigned long)info.st_dev, (unsigned long)info.st_ino);
    const auto& read = machine.dosRecord.filesRead;
    return std::find(read.begin(), read.end(), id) != read.end();
}

} // namespace

void RemoveSaveTemporaries()
{
    for (TemporarySlot& slot : temporaries)
        if (slot.made)
            ::unlink(slot.path);
}

std::string TemporaryName(long pid, int counter)
{
    char name[13] = "~PPPPPNN.$$$";
    for (int i = 5; i >= 1; --i, pid /= 36)
        name[i] = kDigits[pid % 36];
    name[6] = kDigits[counter / 36];
    name[7] = kDigits[counter % 36];
    return name;
}

std::vector<fs::path> LeftTemporaries(const fs::path& folder)
{
    std::vector<fs::path> left;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        long owner = TempOwner(it->path().filename().string());
        if (owner < 0)
            continue;
        // A save that is running now (this user's or, kill answering EPERM, another's).
        bool runningElsewhere =
            owner != (long)getpid() && owner > 0 && (kill((pid_t)owner, 0) == 0 || errno != ESRCH);
        if (runningElsewhere)
            continue;
        struct stat info;
        if (lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode))
            left.push_back(it->path());
    }
    std::sort(left.begin(), left.end());
    return left;
}

namespace files
{

DosFile* Open(void* context, const char* dosPath, const char* mode)
{
    Machine& machine = MachineOf(context);
    auto host = MapPath(machine, dosPath);
    if (!host || !mode)
        return nullptr;
    bool reading = mode[0] == 'r';
    if (!reading && mode[0] != 'w')
        return nullptr;
    int fd = OpenRegular(machine, *host, reading ? O_RDONLY : O_WRONLY | O_CREAT);
    if (fd < 0)
        return nullptr;
    if (!reading && ftruncate(fd, 0) != 0) {
        Fail(machine, *host, errno);
        ::close(fd);
        return nullptr;
    }
    struct stat info;
    if (reading && fstat(fd, &info) == 0)
        machine.dosRecord.filesRead.emplace_back((unsigned long)info.st_dev,
                                                 (unsigned long)info.st_ino);
    return Wrap(machine, fd, reading ? "rb" : "wb", *host);
}

DosFile* CreateTemp(void* context, const char* dosFolder, char* path, size_t room)
{
    if (!dosFolder || !path)
        return nullptr;
    Machine& machine = MachineOf(context);
    // "" is the current folder: the root of the drive.
    auto folder = MapPath(machine, *dosFolder ? dosFolder : "\\");
    if (!folder)
        return nullptr;
    std::string prefix = dosFolder;
    if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/' && prefix.back() != ':')
        prefix += '\\';
    if (prefix.size() + 12 >= room) {
        Fail(machine, *folder, ENAMETOOLONG);
        return nullptr;
    }
    // Exclusive creation never opens an existing entry and fails on any link, dangling or
    // not; a name taken (by the user, or by another run) moves on to the next counter.
    fs::path host;
    int fd = MakeTemporary(machine, *folder, host);
    if (fd < 0)
        return nullptr;
    std::string name = host.filename().string();
    std::memcpy(path, prefix.data(), prefix.size());
    std::memcpy(path + prefix.size(), name.c_str(), name.size() + 1);
    return Wrap(machine, fd, "wb", host);
}

size_t Read(void* context, void* buffer, size_t size, size_t count, DosFile* file)
{
    if (!file)
        return 0;
    size_t items = std::fread(buffer, size, count, file->file);
    if (items < count && std::ferror(file->file))
        Fail(MachineOf(context), file->hostPath, errno);
    return items;
}

size_t Write(void* context, const void* buffer, size_t size, size_t count, DosFile* file)
{
    if (!file)
        return 0;
    size_t items = std::fwrite(buffer, size, count, file->file);
    if (items < count)
        Fail(MachineOf(context), file->hostPath, errno);
    return items;
}

int Seek(void*, DosFile* file, long offset, int whence)
{
    if (!file)
        return -1;
    int origin = whence == vor::DOS_SEEK_SET   ? SEEK_SET
                 : whence == vor::DOS_SEEK_CUR ? SEEK_CUR
                 : whence == vor::DOS_SEEK_END ? SEEK_END
                                               : -1;
    if (origin < 0)
        return -1;
    return std::fseek(file->file, offset, origin) == 0 ? 0 : -1;
}

long Tell(void*, DosFile* file)
{
    return file ? std::ftell(file->file) : -1;
}

int Flush(void* context, DosFile* file)
{
    if (!file)
        return -1;
    if (std::fflush(file->file) != 0 || fsync(fileno(file->file)) != 0) {
        Fail(MachineOf(context), file->hostPath, errno);
        return -1;
    }
    return 0;
}

int Close(void* context, DosFile* file)
{
    if (!file)
        return -1;
    int result = std::fclose(file->file) == 0 ? 0 : -1;
    if (result != 0)
        Fail(MachineOf(context), file->hostPath, errno);
    delete file;
    return result;
}

namespace
{

// Where a rename onto to lands: to itself, or through a symbolic link the file it names,
// which is replaced while the link is kept (the drive has checked that the link leads to a
// place inside it). Empty, the cause in errno, when it may not be replaced.
fs::path RenameTarget(Machine& machine, const fs::path& to)
{
    struct stat entry;
    if (lstat(to.c_str(), &entry) != 0 || !S_ISLNK(entry.st_mode))
        return to;
    std::error_code ec;
    fs::path target = fs::canonical(to, ec);
    if (ec) {
        Fail(machine, to, ec.value());
        return {};
    }
    if (WasRead(machine, target)) {
        Fail(machine, to, EACCES);
        return {};
    }
    return target;
}

// The rename is done and cannot be undone; a folder that will not sync is recorded for the
// report, which must not call the save durable.
void RecordRename(Machine& machine, const fs::path& to, const fs::path& target)
{
    int syncError = SyncFolder(target);
    machine.dosRecord.lastReplaced = to;
    machine.dosRecord.unsyncedRename.reset();
    if (syncError)
        machine.dosRecord.unsyncedRename = DosFailure{target.parent_path(), syncError};
}

} // namespace

int Rename(void* context, const char* fromDosPath, const char* toDosPath)
{
    Machine& machine = MachineOf(context);
    auto from = MapPath(machine, fromDosPath);
    auto to = MapPath(machine, toDosPath);
    if (!from || !to)
        return -1;
    fs::path target = RenameTarget(machine, *to);
    if (target.empty())
        return -1;
    // The read-only attribute is how a palmtop user protects a file; a rename would go
    // round it, so it is checked here (root's rights included).
    struct stat replaced;
    bool replacing = lstat(target.c_str(), &replaced) == 0 && S_ISREG(replaced.st_mode);
    if (replacing && ((replaced.st_mode & S_IWUSR) == 0 || access(target.c_str(), W_OK) != 0)) {
        Fail(machine, target, EACCES);
        return -1;
    }
    fs::path source = *from;
    std::error_code ec;
    fs::path fromFolder = source.parent_path(), toFolder = target.parent_path();
    bool besideTarget =
        fromFolder == toFolder || fs::equivalent(fromFolder.empty() ? "." : fromFolder,
                                                 toFolder.empty() ? "." : toFolder, ec);
    if (!besideTarget) {
        source = MoveBeside(machine, *from, target);
        if (source.empty())
            return -1;
    }
    // A private file stays private: the new file takes the permissions of the one it replaces
    // (a new one keeps 0666 less the umask, as it was made).
    if (replacing && ::chmod(source.c_str(), replaced.st_mode & 07777) != 0) {
        Fail(machine, source, errno);
        if (source != *from)
            Discard(source);
        return -1;
    }
    if (std::rename(source.c_str(), target.c_str()) != 0) {
        Fail(machine, *to, errno);
        if (source != *from)
            Discard(source);
        return -1;
    }
    Forget(source);
    if (source != *from)
        Discard(*from);
    RecordRename(machine, *to, target);
    return 0;
}

int Remove(void* context, const char* dosPath)
{
    Machine& machine = MachineOf(context);
    auto host = MapPath(machine, dosPath);
    if (!host)
        return -1;
    if (::unlink(host->c_str()) != 0) { // files only, as DOS deletes them
        Fail(machine, *host, errno);
        return -1;
    }
    Forget(*host);
    return 0;
}

} // namespace files

} // namespace lxsim
