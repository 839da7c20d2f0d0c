// Files of the emulated DOS on the host folder that stands for drive C:. Only regular files
// open (a FIFO or a device would block or never end); a new file of a save is made new and
// exclusively under a name of its own; a rename never replaces a read-only file; a flush
// and a rename reach the disk before they answer, so a power loss leaves one whole file (a
// folder that will not sync after a rename is recorded for the report). Nothing is removed
// but what the program asks to remove: a temporary a killed run left is only named.
#include "lxsim/dos_files.h"

#include <fcntl.h>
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

void Fail(const fs::path& hostPath, int error)
{
    if (Machine* machine = Machine::Current())
        machine->dosRecord.lastFailure = DosFailure{hostPath, error};
}

bool hostPaths = false;

std::optional<fs::path> MapPath(const char* dosPath)
{
    if (hostPaths && dosPath)
        return *dosPath ? fs::path(dosPath) : fs::path(".");
    Machine* machine = Machine::Current();
    if (!machine || !dosPath)
        return std::nullopt;
    auto host = machine->MapDos(dosPath);
    if (!host)
        Fail({}, ENOENT);
    return host;
}

// Opens without blocking (a FIFO with no writer would wait for ever), then refuses
// anything that is not a regular file before it is read, truncated or written.
int OpenRegular(const fs::path& host, int flags)
{
    int fd = ::open(host.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        Fail(host, errno);
        return -1;
    }
    struct stat info;
    int error = fstat(fd, &info) != 0    ? errno
                : S_ISDIR(info.st_mode)  ? EISDIR
                : !S_ISREG(info.st_mode) ? EINVAL
                                         : 0;
    if (error) {
        Fail(host, error);
        ::close(fd);
        return -1;
    }
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

DosFile* Wrap(int fd, const char* mode, const fs::path& host)
{
    FILE* file = fdopen(fd, mode);
    if (!file) {
        Fail(host, errno);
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

} // namespace

std::string TemporaryName(long pid, int counter)
{
    char name[13] = "~PPPPPNN.$$$";
    for (int i = 5; i >= 1; --i, pid /= 36)
        name[i] = kDigits[pid % 36];
    name[6] = kDigits[counter / 36];
    name[7] = kDigits[counter % 36];
    return name;
}

void UseHostPaths(bool on)
{
    hostPaths = on;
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

DosFile* Open(const char* dosPath, const char* mode)
{
    auto host = MapPath(dosPath);
    if (!host || !mode)
        return nullptr;
    bool reading = mode[0] == 'r';
    if (!reading && mode[0] != 'w')
        return nullptr;
    int fd = OpenRegular(*host, reading ? O_RDONLY : O_WRONLY | O_CREAT);
    if (fd < 0)
        return nullptr;
    if (!reading && ftruncate(fd, 0) != 0) {
        Fail(*host, errno);
        ::close(fd);
        return nullptr;
    }
    return Wrap(fd, reading ? "rb" : "wb", *host);
}

DosFile* CreateTemp(const char* dosFolder, char* path, size_t room)
{
    if (!dosFolder || !path)
        return nullptr;
    // "" is the current folder: the root of the drive, or with host paths the host's own.
    auto folder = MapPath(*dosFolder || hostPaths ? dosFolder : "\\");
    if (!folder)
        return nullptr;
    std::string prefix = dosFolder;
    if (!prefix.empty() && prefix.back() != '\\' && prefix.back() != '/' && prefix.back() != ':')
        prefix += '\\';
    if (prefix.size() + 12 >= room) {
        Fail(*folder, ENAMETOOLONG);
        return nullptr;
    }
    // Exclusive creation never opens an existing entry and fails on any link, dangling or
    // not; a name taken (by the user, or by another run) moves on to the next counter.
    for (int counter = 0; counter < TEMP_COUNTERS; ++counter) {
        std::string name = TemporaryName((long)getpid(), counter);
        fs::path host = *folder / name;
        int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            Fail(host, errno);
            return nullptr;
        }
        std::memcpy(path, prefix.data(), prefix.size());
        std::memcpy(path + prefix.size(), name.c_str(), name.size() + 1);
        return Wrap(fd, "wb", host);
    }
    Fail(*folder, EEXIST);
    return nullptr;
}

size_t Read(void* buffer, size_t size, size_t count, DosFile* file)
{
    if (!file)
        return 0;
    size_t items = std::fread(buffer, size, count, file->file);
    if (items < count && std::ferror(file->file))
        Fail(file->hostPath, errno);
    return items;
}

size_t Write(const void* buffer, size_t size, size_t count, DosFile* file)
{
    if (!file)
        return 0;
    size_t items = std::fwrite(buffer, size, count, file->file);
    if (items < count)
        Fail(file->hostPath, errno);
    return items;
}

int Seek(DosFile* file, long offset, int whence)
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

long Tell(DosFile* file)
{
    return file ? std::ftell(file->file) : -1;
}

int Flush(DosFile* file)
{
    if (!file)
        return -1;
    if (std::fflush(file->file) != 0 || fsync(fileno(file->file)) != 0) {
        Fail(file->hostPath, errno);
        return -1;
    }
    return 0;
}

int Close(DosFile* file)
{
    if (!file)
        return -1;
    int result = std::fclose(file->file) == 0 ? 0 : -1;
    if (result != 0)
        Fail(file->hostPath, errno);
    delete file;
    return result;
}

int Rename(const char* fromDosPath, const char* toDosPath)
{
    auto from = MapPath(fromDosPath);
    auto to = MapPath(toDosPath);
    if (!from || !to)
        return -1;
    // The read-only attribute is how a palmtop user protects a file; a rename would go
    // round it, so it is checked here (root's rights included).
    struct stat target;
    if (lstat(to->c_str(), &target) == 0 && S_ISREG(target.st_mode) &&
        ((target.st_mode & S_IWUSR) == 0 || access(to->c_str(), W_OK) != 0)) {
        Fail(*to, EACCES);
        return -1;
    }
    if (std::rename(from->c_str(), to->c_str()) != 0) {
        Fail(*to, errno);
        return -1;
    }
    // The rename is done and cannot be undone; a folder that will not sync is recorded for
    // the report, which must not call the save durable.
    int syncError = SyncFolder(*to);
    if (Machine* machine = Machine::Current()) {
        machine->dosRecord.lastReplaced = *to;
        machine->dosRecord.unsyncedRename.reset();
        if (syncError)
            machine->dosRecord.unsyncedRename = DosFailure{to->parent_path(), syncError};
    }
    return 0;
}

int Remove(const char* dosPath)
{
    auto host = MapPath(dosPath);
    if (!host)
        return -1;
    if (::unlink(host->c_str()) != 0) { // files only, as DOS deletes them
        Fail(*host, errno);
        return -1;
    }
    return 0;
}

} // namespace files

} // namespace lxsim
