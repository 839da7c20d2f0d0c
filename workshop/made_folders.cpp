// Making the workshop's output folders part by part, each one made recorded, and removing
// them again for a run that wrote nothing into them.
#include "workshop/made_folders.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "workshop/workshop.h"

namespace workshop
{

namespace fs = std::filesystem;

// Make records a parent before the folders in it, so walking the list backwards removes the
// deepest first. fs::remove refuses a folder that still holds something; the error in ec is
// ignored and the folder stays.
MadeFolders::~MadeFolders()
{
    std::error_code ec;
    for (auto folder = made_.rbegin(); !kept_ && folder != made_.rend(); ++folder)
        fs::remove(*folder, ec);
}

bool MadeFolders::Keep(std::vector<std::string>& errors)
{
    // Set before any sync is tried, so that a failed sync is reported but does not let the
    // destructor remove the folders.
    kept_ = true;
    size_t before = errors.size();
    std::vector<fs::path> parents;
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) {
        // A folder's name is stored in its parent, so the parent is synced. For a/b made from
        // nothing these are a and then "."; a relative path of one part has an empty parent, which
        // open would refuse.
        fs::path parent = folder->parent_path().empty() ? "." : folder->parent_path();
        if (std::find(parents.begin(), parents.end(), parent) != parents.end())
            continue;
        parents.push_back(parent);
        int fd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // errno is taken here because close may overwrite it.
        int cause = fd < 0 ? errno : fsync(fd) != 0 ? errno : 0;
        if (fd >= 0)
            ::close(fd);
        if (cause)
            errors.push_back(parent.string() + ": the folder cannot be synced to the disk (" +
                             std::strerror(cause) + "); the folder " + folder->string() +
                             " made in it may not survive a power loss");
    }
    return errors.size() == before;
}

bool MadeFolders::Make(const fs::path& folder, std::string& error)
{
    std::error_code ec;
    fs::path at;
    for (const fs::path& part : folder) {
        at /= part;
        // create_directory returns false without an error for a folder that exists, so only
        // folders made here are recorded.
        if (fs::create_directory(at, ec))
            made_.push_back(at);
        if (ec) {
            // A separate code, so that these checks do not overwrite the reason in ec.
            std::error_code kind;
            error = at.string() + ": " +
                    (fs::exists(at, kind) && !fs::is_directory(at, kind) ? "it is not a folder"
                                                                         : ec.message());
            return false;
        }
    }
    return true;
}

bool PlaceFilesAndFolders(common::WholeFileWriter& writer, MadeFolders& folders,
                          const CommandContext& context)
{
    std::vector<std::string> errors;
    bool placed = writer.Finish(errors);
    // Keep stands before placed so that it runs even when Finish failed after placing some files.
    if (placed || !writer.Placed().empty())
        placed = folders.Keep(errors) && placed;
    for (const std::string& line : errors)
        context.Error(line);
    return placed;
}

int MakeOutputFolder(const CommandContext& context, const fs::path& folder, MadeFolders& made)
{
    if (folder == "-") {
        context.Error("-o names a folder for the files; the standard output holds one file "
                      "(sheet and pack write one to -o -)");
        return WORKSHOP_USAGE;
    }
    std::string error;
    if (!made.Make(folder, error)) {
        context.Error(folder.string() + " is not a folder that can be made (" + error + ")");
        return WORKSHOP_REFUSED;
    }
    return WORKSHOP_DONE;
}

} // namespace workshop
