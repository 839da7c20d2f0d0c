// The editor's FILE on the host, its drive, and the words of its outcome line.
#include "glyfkeep/editor_launch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "appdata/bitmap.h"
#include "editor/editor.h"
#include "glyfkeep/run_report.h"
#include "lxsim/dos.h"

namespace glyfkeep
{

namespace fs = std::filesystem;

namespace
{

// Four little-endian 16-bit words: 1, 1, 44 and 32. The zero bytes inside mean that it has to be
// compared with an explicit length of 8, not as a C string.
const char kIconHeader[] = "\x01\x00\x01\x00\x2C\x00\x20\x00";

// Why the existing file is not one the editor may open; empty when it is an icon file.
std::string NotAnIcon(const fs::path& file, const struct stat& info)
{
    std::ifstream in;
    if (std::string why = NotAReadableFile(file, info, in); !why.empty())
        return why;
    std::string bytes(vor::ICON_SIZE + 1, '\0');
    in.read(bytes.data(), (std::streamsize)bytes.size());
    bytes.resize((size_t)in.gcount());
    if (bytes.size() != vor::ICON_SIZE)
        return "it is " + std::to_string(info.st_size) + " bytes, and an icon file is " +
               std::to_string(vor::ICON_SIZE);
    if (bytes.compare(0, 8, std::string(kIconHeader, 8)) != 0)
        return "its 200 bytes do not begin as an icon's (01 00 01 00 2C 00 20 00: 44 x 32)";
    return "";
}

std::string EditedHostPath(const lxsim::Machine& machine)
{
    return HostPathOf(machine, EditorRunOf(machine).path);
}

std::string SavedLine(const lxsim::Machine& machine)
{
    std::string path = EditedHostPath(machine);
    std::error_code ec;
    uintmax_t size = fs::file_size(path, ec);
    std::string line = "saved the icon to " + path;
    if (!ec)
        line += " (" + std::to_string(size) + " bytes)";
    line += UnsyncedClause(machine);
    if (EditorRunOf(machine).changedAtEnd)
        line += "; the changes made after the last save were not saved";
    return line;
}

// Why the save failed, naming what failed: the file, or its folder when no new file could be
// made there or the folder refused the rename.
std::string FailedLine(const lxsim::Machine& machine)
{
    const auto& failure = machine.dosRecord.lastFailure;
    std::string path = EditedHostPath(machine);
    std::string reason = failure ? std::strerror(failure->error) : "the file could not be written";
    std::string folder = fs::path(path).parent_path().string();
    std::error_code ec;
    bool exists = fs::exists(fs::symlink_status(path, ec));
    int lastSave = EditorRunOf(machine).lastSave;
    if (lastSave == vor::BITMAP_SAVE_NO_FILE)
        reason = "no new file can be made in its folder " + folder + ": " + reason;
    else if (failure && failure->error == EACCES && lastSave == vor::BITMAP_SAVE_REPLACE) {
        bool readOnly = exists && ((fs::status(path, ec).permissions() & fs::perms::owner_write) ==
                                       fs::perms::none ||
                                   access(path.c_str(), W_OK) != 0);
        reason = readOnly ? "the file is read-only"
                          : "its folder " + folder + " does not let it be replaced: " + reason;
    }
    return "the save failed: " + path + ": " + reason;
}

// Why the file (absolute, no link) and its folder cannot be edited: not an icon, not
// readable, or in a folder that is missing or cannot be listed; empty when they can.
std::string WhyNotEditable(const fs::path& file, const fs::path& absolute)
{
    std::error_code ec;
    struct stat info;
    if (stat(absolute.c_str(), &info) == 0) {
        std::string why = NotAnIcon(absolute, info);
        if (!why.empty())
            return file.string() + ": not an icon file: " + why;
    } else if (errno != ENOENT) {
        return file.string() + ": " + std::strerror(errno);
    } else if (!fs::is_directory(absolute.parent_path(), ec)) {
        return file.string() + ": its folder " + absolute.parent_path().string() +
               " does not exist";
    }
    // The drive matches names by listing the folder; one that cannot be listed would make
    // every name look new.
    fs::directory_iterator listing(absolute.parent_path(), ec);
    if (ec)
        return file.string() + ": its folder " + absolute.parent_path().string() +
               " cannot be listed: " + ec.message();
    return {};
}

} // namespace

std::vector<std::string> DropCommandFor(const fs::path& file)
{
    std::string extension = file.extension().string();
    for (char& ch : extension)
        ch = (char)std::tolower((unsigned char)ch);
    return extension == ".icn" ? std::vector<std::string>{"edit"} : std::vector<std::string>{};
}

std::optional<FileOnDrive> CheckEditorFile(const fs::path& file, std::string& error)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec || absolute.filename().empty()) {
        error = file.string() + ": names no file";
        return std::nullopt;
    }
    // The palmtop's paths part at '\' and name a drive with ':': such a name could never be
    // saved, so it is refused before any work is done in it.
    if (std::string why = DosNameProblem(file, absolute); !why.empty()) {
        error = why;
        return std::nullopt;
    }
    // Through a symbolic link the file it names is edited and saved, the link kept: that
    // file's folder becomes the drive, so the save's temporary is made beside it.
    struct stat link;
    if (lstat(absolute.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        fs::path target = fs::read_symlink(absolute, ec);
        fs::path resolved = fs::canonical(absolute, ec);
        if (ec) {
            error = file.string() + ": it is a symbolic link to " + target.string() +
                    ", which names " +
                    (ec == std::errc::no_such_file_or_directory ? "nothing" : ec.message());
            return std::nullopt;
        }
        return CheckEditorFile(resolved, error);
    }
    if (std::string why = WhyNotEditable(file, absolute); !why.empty()) {
        error = why;
        return std::nullopt;
    }
    return PlaceOnFileDrive(file, absolute, editor::EDITOR_PATH_ROOM, error);
}

std::vector<std::string> EditorNotes(const lxsim::Machine& machine)
{
    std::string dosFolder = EditorRunOf(machine).path;
    auto file = machine.MapDos(dosFolder);
    if (!file)
        return {};
    dosFolder.resize(dosFolder.find_last_of("\\:") + 1);
    return LeftTemporaryNotes(dosFolder, file->parent_path());
}

EditorRun EditorRunOf(const lxsim::Machine& machine)
{
    EditorRun run;
    ReadFileRun(machine, run);
    run.unreadable = machine.record.Number("unreadable") != 0;
    return run;
}

bool EditorSaveFailed(const lxsim::Machine& machine)
{
    return EditorRunOf(machine).SaveFailed();
}

std::string EditorOutcome(const lxsim::Machine& machine, host::RunEnd end,
                          const std::optional<fs::path>& screenshot)
{
    EditorRun run = EditorRunOf(machine);
    FileRunWords words = FileWordsOf(
        run, "the icon", [&] { return FailedLine(machine); }, [&] { return SavedLine(machine); });
    // The fatal line has said what; for a file that is there and cannot be read, the
    // launcher says why, as only the host knows it.
    if (run.unreadable && machine.dosRecord.lastFailure)
        words.fatal = "cannot read " + EditedHostPath(machine) + ": " +
                      std::strerror(machine.dosRecord.lastFailure->error) +
                      "; the file is left as it was";
    return FileRunOutcome(end, screenshot, words);
}

} // namespace glyfkeep
