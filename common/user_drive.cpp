// The default drive C:: finds the user's data folder and copies the sample drive into it
// the first time, through a temporary folder so that an interrupted copy is never used
// (and is removed by a later start).
#include "common/user_drive.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "common/appmgr_problem.h"
#include "common/whole_file.h"

namespace common
{

namespace fs = std::filesystem;

namespace
{

// A first run that was killed while it copied left "drive-c.partial-PID"; a copy whose
// process is gone is removed, one of a run that is still copying is left alone.
void RemoveStalePartialCopies(const fs::path& folder)
{
    // For a folder ending in drive-c the prefix is "drive-c.partial-", the same text
    // PrepareUserDrive puts before its process id; the two must stay alike or leftovers are no
    // longer found.
    std::string prefix = folder.filename().string() + ".partial-";
    std::error_code ec;
    for (fs::directory_iterator it(folder.parent_path(), ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.rfind(prefix, 0) != 0)
            continue;
        std::string digits = name.substr(prefix.size());
        // Only a pure number of one to nine digits passes, so std::stol cannot throw and the
        // value, 999999999 at most, fits a 32-bit pid_t. Names such as "drive-c.partial-old" are
        // left alone.
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        pid_t pid = (pid_t)std::stol(digits);
        // Signal 0 delivers nothing and only asks whether the process exists. ESRCH alone counts
        // as gone: EPERM means a live process of another user, whose copy stays.
        if (pid > 0 && pid != getpid() && kill(pid, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove_all(it->path(), ignored);
        }
    }
}

} // namespace

// Looks beside the running program first, through Linux's link to its executable, and falls back
// to the path fixed at build time. That fallback is returned unchecked; PrepareUserDrive tests
// that it is a folder.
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

// Only works out the path: the folder itself may not exist yet, and callers create it when they
// need it.
DriveResult DataFolder(const std::string& program)
{
    DriveResult result;
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    // An empty XDG_DATA_HOME is not absolute either, so it falls through to HOME like an unset
    // one.
    if (dataHome && fs::path(dataHome).is_absolute()) {
        result.folder = fs::path(dataHome) / program;
        return result;
    }
    const char* home = std::getenv("HOME");
    std::error_code ec;
    if (!home || !*home)
        result.error = "HOME is not set (nor an absolute XDG_DATA_HOME)";
    else if (!fs::path(home).is_absolute())
        result.error = std::string("HOME is not an absolute path: ") + home;
    else if (!fs::is_directory(home, ec))
        result.error = std::string("HOME is not a folder: ") + home;
    else
        result.folder = fs::path(home) / ".local" / "share" / program;
    return result;
}

// Returns an existing drive at once; otherwise fills a temporary folder beside the final name and
// renames it into place, so drive-c appears only when complete.
DriveResult PrepareUserDrive(const std::optional<fs::path>& sample, const std::string& program)
{
    DriveResult result = DataFolder(program);
    if (!result.folder) {
        result.error += "; use --drive-c DIR";
        return result;
    }
    std::optional<fs::path> folder = *result.folder / "drive-c";
    // Until here the result held the data folder, not the drive. Cleared, so that each error
    // return below leaves folder null.
    result.folder.reset();
    std::error_code ec;
    // Tested before the sample, so a missing sample matters only while the user has no drive yet.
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
    // Process 4321 fills "drive-c.partial-4321". Being in the same parent folder, it can be
    // renamed without another copy.
    fs::path partial = folder->string() + ".partial-" + std::to_string(getpid());
    // A dead run may have had this same process id, and RemoveStalePartialCopies skips our own.
    fs::remove_all(partial, ec);
    if (sample)
        fs::copy(*sample, partial, fs::copy_options::recursive, ec);
    else
        fs::create_directory(partial, ec);
    if (!ec)
        fs::rename(partial, *folder, ec);
    if (ec) {
        std::error_code ignored;
        // A separate error code, so that ec still holds the reason for the message below.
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

namespace
{

// Compares without regard to case by raising the file's name, so upperName must already be in
// capitals: "_dat" matches "_DAT".
bool IsNamed(const fs::path& path, const char* upperName)
{
    std::string name = path.filename().string();
    for (char& c : name)
        c = (char)std::toupper((unsigned char)c);
    return name == upperName;
}

// The file's bytes into folder/APPMGR.DAT, through the workshop's writer, so that an
// interrupted copy never stands as the drive's list.
std::string CopyAppmgr(const fs::path& file, const fs::path& folder)
{
    std::error_code ec;
    uintmax_t length = fs::file_size(file, ec);
    if (ec || !AppmgrLengthProblem(length).empty())
        return AppmgrProblemAt(file);
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::istreambuf_iterator<char>(in), {});
    // A file that grew or shrank after its length was checked gives a different count and is not
    // copied.
    if (bytes.size() != length)
        return file.string() + ": it changed while it was read";
    fs::create_directories(folder, ec);
    if (ec)
        return "cannot make " + folder.string() + ": " + ec.message();
    std::string error;
    WriteFileWhole(folder / "APPMGR.DAT", true, error, [&](std::FILE* out) {
        return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    });
    return error;
}

} // namespace

DriveResult DriveForFile(const fs::path& file)
{
    DriveResult result;
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (fs::is_directory(absolute, ec)) {
        result.folder = absolute;
        return result;
    }
    if (!fs::is_regular_file(absolute, ec)) {
        result.error = AppmgrProblemAt(absolute);
        return result;
    }
    fs::path folder = absolute.parent_path();
    if (IsNamed(absolute, "APPMGR.DAT") && IsNamed(folder, "_DAT")) {
        result.folder = folder.parent_path();
        return result;
    }
    DriveResult data = DataFolder();
    if (!data.folder)
        return data;
    // The file is checked before a folder is made for it: a refusal leaves nothing behind.
    uintmax_t length = fs::file_size(absolute, ec);
    if (ec || !AppmgrLengthProblem(length).empty()) {
        result.error = AppmgrProblemAt(absolute);
        return result;
    }
    fs::path opened = *data.folder / "opened";
    fs::create_directories(opened, ec);
    // A folder of this run's own, named after the file so that a user finds the icon.
    std::string pattern = (opened / (absolute.filename().string() + "-XXXXXX")).string();
    if (ec || !mkdtemp(pattern.data())) {
        result.error = "cannot make a folder in " + opened.string() + ": " +
                       (ec ? ec.message() : std::strerror(errno));
        return result;
    }
    DriveResult made;
    made.folder = fs::path(pattern);
    made.copied = true;
    result.error = CopyAppmgr(absolute, *made.folder / "_DAT");
    if (!result.error.empty()) {
        RemoveOpenedCopy(made);
        return result;
    }
    return made;
}

void RemoveOpenedCopy(const DriveResult& drive)
{
    if (!drive.copied || !drive.folder)
        return;
    fs::path dat = *drive.folder / "_DAT";
    std::error_code ec;
    for (fs::directory_iterator it(dat, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename() != "APPMGR.DAT")
            return; // a saved icon, or anything else: the copy stays with it
    ::unlink((dat / "APPMGR.DAT").c_str());
    ::rmdir(dat.c_str());
    ::rmdir(drive.folder->c_str());
}

} // namespace common
