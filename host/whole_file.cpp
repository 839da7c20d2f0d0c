// Whole files for the workshop: a temporary made new and exclusively beside the target,
// written, flushed and synced, then renamed into place (without --force by a rename that
// never replaces), the folder synced once per writer; SIGINT, SIGTERM and SIGHUP remove
// the temporary that is being written before the process ends.
#include "host/whole_file.h"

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

namespace
{

// The temporary being written, for the signal handler: the path is set before the file is
// made and counts only once temporaryMade says the file is this process's own.
char temporaryPath[PATH_MAX];
volatile sig_atomic_t temporaryMade = 0;

void RemoveTemporaryAndDie(int signal)
{
    if (temporaryMade)
        ::unlink(temporaryPath);
    ::signal(signal, SIG_DFL);
    ::raise(signal);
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
        now.sa_handler = RemoveTemporaryAndDie;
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

// A new file of this process's own in the folder; -1 with errno when none can be made.
int MakeTemporary(const fs::path& folder, fs::path& temporary)
{
    for (int counter = 0; counter < 1000; ++counter) {
        temporary = folder / (".glyfkeep-" + std::to_string(getpid()) + "-" +
                              std::to_string(counter) + ".tmp");
        if (temporary.native().size() >= sizeof temporaryPath) {
            errno = ENAMETOOLONG;
            return -1;
        }
        std::memcpy(temporaryPath, temporary.c_str(), temporary.native().size() + 1);
        int fd =
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temporaryMade = 1;
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

void RemoveTemporary(const fs::path& temporary)
{
    ::unlink(temporary.c_str());
    temporaryMade = 0;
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
    error = TargetRefusal(file, replace, replacedMode);
    if (!error.empty())
        return false;
    CatchEndingSignals();
    fs::path folder = FolderOf(file), temporary;
    int fd = MakeTemporary(folder, temporary);
    if (fd < 0) {
        error = "cannot be written: no temporary file can be made in " + folder.string() + ": " +
                std::strerror(errno);
        return false;
    }
    if (replacedMode)
        fchmod(fd, replacedMode);
    FILE* out = fdopen(fd, "wb");
    errno = 0;
    bool written = out && write(out);
    int cause = errno;
    if (written && (std::fflush(out) != 0 || fsync(fd) != 0)) {
        written = false;
        cause = errno;
    }
    if ((out ? std::fclose(out) : ::close(fd)) != 0 && written) {
        written = false;
        cause = errno;
    }
    if (!written) {
        error = "cannot be written: " + Reason(cause, "the write failed");
        RemoveTemporary(temporary);
        return false;
    }
    if (int claimError = ClaimName(temporary, file, replace)) {
        error = claimError == EEXIST ? "it exists already (--force replaces it)"
                                     : "cannot take its name: " + Reason(claimError, "");
        RemoveTemporary(temporary);
        return false;
    }
    temporaryMade = 0;
    if (std::find(unsyncedFolders_.begin(), unsyncedFolders_.end(), folder) ==
        unsyncedFolders_.end())
        unsyncedFolders_.push_back(folder);
    return true;
}

bool WholeFileWriter::Finish(std::string& error)
{
    bool synced = true;
    for (const fs::path& folder : unsyncedFolders_) {
        int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        int cause = fd < 0 ? errno : fsync(fd) != 0 ? errno : 0;
        if (fd >= 0)
            ::close(fd);
        if (cause && synced) {
            error = folder.string() + ": the folder cannot be synced to the disk (" +
                    std::strerror(cause) +
                    "); the files written into it may not survive a power loss";
            synced = false;
        }
    }
    unsyncedFolders_.clear();
    return synced;
}

WholeFileWriter::~WholeFileWriter()
{
    std::string ignored;
    Finish(ignored);
}

std::string OutputName(const fs::path& file)
{
    return file == "-" ? "the standard output" : file.string();
}

bool WriteFileWhole(const fs::path& file, bool replace, std::string& error,
                    const std::function<bool(FILE*)>& write)
{
    WholeFileWriter writer;
    if (!writer.Write(file, replace, error, write))
        return false;
    return writer.Finish(error);
}

} // namespace host
