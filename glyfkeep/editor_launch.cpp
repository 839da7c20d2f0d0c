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
#include "lxsim/dos.h"

namespace glyfkeep
{

namespace fs = std::filesystem;

namespace
{

const char kIconHeader[] = "\x01\x00\x01\x00\x2C\x00\x20\x00";

// Why the existing file is not one the editor may open; empty when it is an icon file.
std::string NotAnIcon(const fs::path& file, const struct stat& info)
{
    if (S_ISDIR(info.st_mode))
        return "it is a folder";
    if (!S_ISREG(info.st_mode))
        return "it is not a regular file";
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::string("it cannot be read: ") + std::strerror(errno);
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

std::string HostPathOf(const lxsim::Machine& machine)
{
    auto host = machine.MapDos(vor::EditorLastRun.path);
    return host ? host->string() : std::string(vor::EditorLastRun.path);
}

std::string SavedLine(const lxsim::Machine& machine)
{
    std::string path = HostPathOf(machine);
    std::error_code ec;
    uintmax_t size = fs::file_size(path, ec);
    std::string line = "saved the icon to " + path;
    if (!ec)
        line += " (" + std::to_string(size) + " bytes)";
    line += UnsyncedClause(machine);
    if (vor::EditorLastRun.changedAtEnd)
        line += "; the changes made after the last save were not saved";
    return line;
}

// Why the save failed, naming what failed: the file, or its folder when no new file could be
// made there or the folder refused the rename.
std::string FailedLine(const lxsim::Machine& machine)
{
    const auto& failure = machine.dosRecord.lastFailure;
    std::string path = HostPathOf(machine);
    std::string reason = failure ? std::strerror(failure->error) : "the file could not be written";
    std::string folder = fs::path(path).parent_path().string();
    std::error_code ec;
    bool exists = fs::exists(fs::symlink_status(path, ec));
    if (vor::EditorLastRun.lastSave == vor::BITMAP_SAVE_NO_FILE)
        reason = "no new file can be made in its folder " + folder + ": " + reason;
    else if (failure && failure->error == EACCES &&
             vor::EditorLastRun.lastSave == vor::BITMAP_SAVE_REPLACE) {
        bool readOnly = exists && ((fs::status(path, ec).permissions() & fs::perms::owner_write) ==
                                       fs::perms::none ||
                                   access(path.c_str(), W_OK) != 0);
        reason = readOnly ? "the file is read-only"
                          : "its folder " + folder + " does not let it be replaced: " + reason;
    }
    return "the save failed: " + path + ": " + reason;
}

std::string NothingLine()
{
    if (vor::EditorLastRun.changedAtEnd)
        return "nothing saved: left without saving the changes";
    return "nothing saved: the icon was not changed";
}

// What was saved by a run that did not come to its end (the window closed, the script ran out).
std::string SoFar(const lxsim::Machine& machine)
{
    if (EditorSaveFailed())
        return FailedLine(machine);
    return vor::EditorLastRun.saves > 0 ? SavedLine(machine) : "nothing was saved";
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

std::optional<EditorFile> CheckEditorFile(const fs::path& file, std::string& error)
{
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec || absolute.filename().empty()) {
        error = file.string() + ": names no file";
        return std::nullopt;
    }
    // The palmtop's paths part at '\' and name a drive with ':': such a name could never be
    // saved, so it is refused before any work is done in it.
    if (absolute.filename().string().find_first_of("\\:") != std::string::npos) {
        error = file.string() + ": the name holds a \\ or a :, which a palmtop file name cannot";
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
    EditorFile edited{absolute.parent_path(),
                      std::string(1, kEditorFileDrive) + ":\\" + absolute.filename().string()};
    // The drive matches names whatever their case and prefers the upper-case spelling: with
    // two spellings in the folder, FILE must be the one the editor would open. A new FILE is
    // made as DOS names it, in upper case.
    auto mapped = lxsim::Drive(edited.folder, kEditorFileDrive).Map(edited.dosPath);
    bool exists = fs::exists(absolute, ec);
    if (!mapped || (exists && *mapped != absolute)) {
        error = file.string() + ": another file in its folder has the same name in another case (" +
                (mapped ? mapped->filename().string() : std::string("?")) +
                "); the palmtop's names ignore case";
        return std::nullopt;
    }
    if (edited.dosPath.size() >= vor::EDITOR_PATH_ROOM) {
        error = file.string() + ": the name is too long for the palmtop";
        return std::nullopt;
    }
    return edited;
}

std::vector<std::string> EditorNotes(const lxsim::Machine& machine)
{
    std::vector<std::string> notes;
    auto file = machine.MapDos(vor::EditorLastRun.path);
    if (!file)
        return notes;
    std::string dosFolder(vor::EditorLastRun.path);
    dosFolder.resize(dosFolder.find_last_of("\\:") + 1);
    for (const fs::path& left : lxsim::LeftTemporaries(file->parent_path()))
        notes.push_back("note: " + dosFolder + left.filename().string() + " (" + left.string() +
                        ") looks left by an interrupted save; remove it unless it is yours");
    return notes;
}

bool EditorSaveFailed()
{
    return vor::EditorLastRun.lastSave > vor::BITMAP_SAVED;
}

std::string EditorOutcome(const lxsim::Machine& machine, host::RunEnd end,
                          const std::optional<fs::path>& screenshot)
{
    switch (end) {
    case host::RunEnd::WindowClosed:
        return "the window was closed; " + SoFar(machine);
    case host::RunEnd::ScriptEnded:
        if (screenshot)
            return "the key script ended at a key wait, whose screen is in " +
                   screenshot->string() + "; " + SoFar(machine);
        return "the key script ended while the program waits for a key; " + SoFar(machine);
    case host::RunEnd::Exited:
        // The fatal line has said what; for a file that is there and cannot be read, the
        // launcher says why, as only the host knows it.
        if (vor::EditorLastRun.unreadable && machine.dosRecord.lastFailure)
            return "cannot read " + HostPathOf(machine) + ": " +
                   std::strerror(machine.dosRecord.lastFailure->error) +
                   "; the file is left as it was";
        return "";
    case host::RunEnd::Returned:
        break;
    }
    if (EditorSaveFailed())
        return FailedLine(machine);
    if (vor::EditorLastRun.saves > 0)
        return SavedLine(machine);
    return NothingLine();
}

} // namespace glyfkeep
