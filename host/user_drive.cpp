// The default drive C:: finds the user's data folder and copies the sample drive into it
// the first time, through a temporary folder so that an interrupted copy is never used.
#include "host/user_drive.h"

#include <cstdlib>
#include <unistd.h>

namespace host
{

namespace fs = std::filesystem;

std::optional<fs::path> UserDriveFolder()
{
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && *dataHome)
        return fs::path(dataHome) / "glyfkeep" / "drive-c";
    const char* home = std::getenv("HOME");
    if (home && *home)
        return fs::path(home) / ".local" / "share" / "glyfkeep" / "drive-c";
    return std::nullopt;
}

DriveResult PrepareUserDrive(const fs::path& sample)
{
    DriveResult result;
    std::optional<fs::path> folder = UserDriveFolder();
    if (!folder) {
        result.error = "neither XDG_DATA_HOME nor HOME is set; use --drive-c DIR";
        return result;
    }
    std::error_code ec;
    if (fs::is_directory(*folder, ec)) {
        result.folder = folder;
        return result;
    }
    if (!fs::is_directory(sample, ec)) {
        result.error = "the sample drive " + sample.string() + " is missing; use --drive-c DIR";
        return result;
    }
    fs::create_directories(folder->parent_path(), ec);
    fs::path partial = folder->string() + ".partial-" + std::to_string(getpid());
    fs::remove_all(partial, ec);
    fs::copy(sample, partial, fs::copy_options::recursive, ec);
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
        result.error = "cannot copy the sample drive to " + folder->string() + ": " + ec.message();
        return result;
    }
    result.folder = folder;
    return result;
}

} // namespace host
