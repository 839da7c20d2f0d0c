// The list editor's FILE on the host, its drive, and the words of its outcome line.
#include "glyfkeep/apps_launch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "appdata/applist.h"
#include "appdata/apptable.h"
#include "apps/apps.h"
#include "lxsim/drive.h"

namespace glyfkeep
{

namespace fs = std::filesystem;

namespace
{

// Why the existing file is not one to edit; empty when it is an APPMGR.DAT.
std::string NotAnAppmgr(const fs::path& file, const struct stat& info)
{
    // The stream serves only the NotAReadableFile check; after it the length alone decides, and no
    // content is looked at here.
    std::ifstream in;
    if (std::string why = NotAReadableFile(file, info, in); !why.empty())
        return why;
    long long size = (long long)info.st_size;
    // With 4974 bytes, the 600 past the fixed part make 3 records; 4375 leaves a remainder of 1
    // and 8974 would make 23, so both are refused. The test for a size below the offset is needed
    // too: 4174 bytes give -1 records with no remainder, which the other two tests would let
    // through.
    long long records = (size - vor::APP_ICONS_OFFSET) / vor::ICON_SIZE;
    if (size < vor::APP_ICONS_OFFSET || (size - vor::APP_ICONS_OFFSET) % vor::ICON_SIZE != 0 ||
        records > vor::APPLIST_MAX_RECORDS)
        return "it is " + std::to_string(size) +
               " bytes, and the application manager writes 4374 bytes and 200 more for each "
               "icon record, 0 to 22 of them (4374 to 8774 bytes)";
    return "";
}

std::string Plural(long long n, const char* one, const char* many)
{
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Built from the machine's record as it stands at the call, with DOS paths turned into host paths,
// so that the user can find the file and its backup outside the emulated palmtop.
std::string SavedLine(const lxsim::Machine& machine)
{
    AppsRun run = AppsRunOf(machine);
    std::string line = "saved " + Plural(run.count, "application", "applications") + " and " +
                       Plural(run.records, "icon record", "icon records") + " to " +
                       HostPathOf(machine, run.path);
    // The size is read from the disk, not from the record; when that fails only the parenthesis is
    // left out, since this overload reports through ec and does not throw.
    std::error_code ec;
    uintmax_t size = fs::file_size(HostPathOf(machine, run.path), ec);
    if (!ec)
        line += " (" + std::to_string(size) + " bytes)";
    if (!run.backup.empty())
        line += "; the file as it was is kept as " + HostPathOf(machine, run.backup);
    line += UnsyncedClause(machine);
    if (run.changedAtEnd)
        line += "; the changes made after the last save were not saved";
    return line;
}

// Starts from the last DOS failure in the machine's record and lets the save's own result code
// choose the words around it. A code other than the three tested keeps the bare reason.
std::string FailedLine(const lxsim::Machine& machine)
{
    AppsRun run = AppsRunOf(machine);
    const auto& failure = machine.dosRecord.lastFailure;
    std::string path = HostPathOf(machine, run.path);
    std::string reason = failure ? std::strerror(failure->error) : "the file could not be written";
    std::string folder = fs::path(path).parent_path().string();
    if (run.lastSave == vor::APPLIST_SAVE_BACKUP)
        reason = "the file as it was could not be kept beside it first (" + reason +
                 "); nothing was written";
    else if (run.lastSave == vor::BITMAP_SAVE_NO_FILE)
        reason = "no new file can be made in its folder " + folder + ": " + reason;
    else if (run.lastSave == vor::BITMAP_SAVE_REPLACE) {
        std::error_code ec;
        // Either test is enough. The mode bit catches a file of mode 0444 when root runs the
        // program, for whom access succeeds; access catches a file of mode 0644 that belongs to
        // another user.
        bool readOnly =
            (fs::status(path, ec).permissions() & fs::perms::owner_write) == fs::perms::none ||
            access(path.c_str(), W_OK) != 0;
        reason = readOnly ? "the file is read-only"
                          : "its folder " + folder + " does not let it be replaced: " + reason;
    }
    return "the save failed: " + path + ": " + reason + "; the file is as it was";
}

} // namespace

std::optional<FileOnDrive> CheckAppsFile(const fs::path& file, std::string& error)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec || absolute.empty()) {
        error = file.string() + ": names no file";
        return std::nullopt;
    }
    // stat follows links, so info already describes the target that canonical names further down,
    // and a dangling link ends here with its errno text.
    struct stat info;
    if (stat(absolute.c_str(), &info) != 0) {
        error = file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // A drive folder: its own _DAT\APPMGR.DAT, found as the palmtop finds names.
    if (S_ISDIR(info.st_mode)) {
        auto mapped = lxsim::Drive(absolute, 'C').Map("C:\\_DAT\\APPMGR.DAT");
        if (!mapped || !fs::exists(*mapped, ec)) {
            error = file.string() + ": a folder without _DAT\\APPMGR.DAT";
            return std::nullopt;
        }
        // The file inside goes through the same checks by recursion, so its reason names the path
        // within the folder rather than the folder.
        std::string inner;
        auto found = CheckAppsFile(*mapped, inner);
        if (!found)
            error = inner;
        return found;
    }
    // Through a link the file it names is edited, the link kept.
    fs::path resolved = fs::canonical(absolute, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        return std::nullopt;
    }
    std::string why = NotAnAppmgr(resolved, info);
    if (!why.empty()) {
        error = file.string() + ": not an APPMGR.DAT: " + why;
        return std::nullopt;
    }
    if (std::string why = DosNameProblem(file, resolved); !why.empty()) {
        error = why;
        return std::nullopt;
    }
    // Room for the backup's name beside it, which may add an extension (".BAK").
    return PlaceOnFileDrive(file, resolved, apps::APPS_PATH_ROOM - 4, error);
}

void KeepBackupPermissions(const lxsim::Machine& machine)
{
    static std::string done; // the backup's host path once its permissions are the file's
    AppsRun run = AppsRunOf(machine);
    if (run.backup.empty())
        return;
    auto backup = machine.MapDos(run.backup);
    auto file = machine.MapDos(run.path);
    if (!backup || !file || backup->string() == done)
        return;
    // The mask drops the file type bits from st_mode: 0100600 becomes 0600. The path is remembered
    // only when both calls succeed, so a failure is tried again at the next call.
    struct stat info;
    if (stat(file->c_str(), &info) == 0 && chmod(backup->c_str(), info.st_mode & 07777) == 0)
        done = backup->string();
}

// Makes a fresh snapshot at each call: ReadFileRun fills the FileRun part, then the list editor's
// own four facts are added. A copy kept across a key wait would miss later saves.
AppsRun AppsRunOf(const lxsim::Machine& machine)
{
    const lxsim::RunRecord& record = machine.record;
    AppsRun run;
    ReadFileRun(machine, run);
    run.count = record.Number("count");
    run.records = record.Number("records");
    run.boxes = record.Number("boxes");
    run.backup = record.Text("backup");
    return run;
}

bool AppsSaveFailed(const lxsim::Machine& machine)
{
    return AppsRunOf(machine).SaveFailed();
}

std::string AppsOutcome(const lxsim::Machine& machine, host::RunEnd end,
                        const std::optional<fs::path>& screenshot)
{
    FileRunWords words = FileWordsOf(
        AppsRunOf(machine), "the list", [&] { return FailedLine(machine); },
        [&] { return SavedLine(machine); });
    return FileRunOutcome(end, screenshot, words);
}

} // namespace glyfkeep
