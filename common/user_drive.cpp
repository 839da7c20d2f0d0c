// The default drive C:: finds the user's data folder and copies the sample drive into it
// the first time, through a temporary folder so that an interrupted copy is never used
// (and is removed by a later start).
#include "common/user_drive.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace host
{

namespace fs = std::filesystem;

namespace
{

// A first run that was killed while it copied left "drive-c.partial-PID"; a copy whose
// process is gone is removed, one of a run that is still copying is left alone.
void RemoveStalePartialCopies(const fs::path& folder)
{
    std::string prefix = folder.filename().string() + ".partial-";
    std::error_code ec;
    for (fs::directory_iterator it(folder.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        std::string digits = name.substr(prefix.size());
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t pid = (pid_t)std::stol(digits);
        if (pid > 0 && pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

} // namespace

fs::path SampleDrive()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = exe.parent_path() / ".." / GLYFKEEP_PKGDATADIR_FROM_BINDIR / "drive-c";
        if (fs::is_directory(installed, ec))
            return installed.lexically_normal();
    }
    return GLYFKEEP_SAMPLE_DRIVE;
}

std::optional<fs::path> UserDriveFolder(const std::string& program)
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome)
        return fs::path(dataHome) / program / "drive-c";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".local" / "share" / program / "drive-c";
    return std::nullopt;
}

DriveResult PrepareUserDrive(const std::optional<fs::path>& sample, const std::string& program)
{
    DriveResult result;
    std::optional<fs::path> folder = UserDriveFolder(program);
    if (!folder) {
        result.error = "neither XDG_DATA_HOME nor HOME is set; use --drive-c DIR";
        return result;
    }
    std::error_code ec;
    if (fs::is_directory(*folder, ec)) {
        result.folder = folder;
        return result;
    }
    if (sample && !fs::is_directory(*sample, ec)) {
        result.error = "the sample drive " + sample->string() + " is missing; use --drive-c DIR";
        return result;
    }
    fs::create_directories(folder->parent_path(), ec);
    if (ec) {
        result.error = "cannot make the data folder " + folder->parent_path().string() + ": " +
                       ec.message() + "; use --drive-c DIR";
        return result;
    }
    RemoveStalePartialCopies(*folder);
    fs::path partial = folder->string() + ".partial-" + std::to_string(getpid());
    fs::remove_all(partial, ec);
    if (sample)
        fs::copy(*sample, partial, fs::copy_options::recursive, ec);
    else
        fs::create_directory(partial, ec);
    if (!ec)
        fs::rename(partial, *folder, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove_all(partial, ignored);
        // Another run may have made the copy at the same moment.
        if (fs::is_directory(*folder)) {
            result.folder = folder;
            return result;
        }
        result.error = (sample ? "cannot copy the sample drive to " : "cannot make the drive ") +
                       folder->string() + ": " + ec.message();
        return result;
    }
    result.folder = folder;
    return result;
}

} // namespace host
