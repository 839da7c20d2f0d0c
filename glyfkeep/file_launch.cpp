// FILE's drive and the shared words of the line after the run (glyfkeep/file_launch.h).
#include "glyfkeep/file_launch.h"

#include <cerrno>
#include <cstring>

#include "appdata/bitmap.h"
#include "lxsim/drive.h"

namespace glyfkeep
{

namespace fs = std::filesystem;

std::string NotAReadableFile(const fs::path& file, const struct stat& info, std::ifstream& in)
{
    // The type is settled from info before anything is opened: opening a FIFO, for one, could
    // block. A folder comes first only to get words of its own.
    if (S_ISDIR(info.st_mode))
        return "it is a folder";
    if (!S_ISREG(info.st_mode))
        return "it is not a regular file";
    in.open(file, std::ios::binary);
    if (!in)
        return std::string("it cannot be read: ") + std::strerror(errno);
    return "";
}

std::string DosNameProblem(const fs::path& file, const fs::path& resolved)
{
    // Only the last component is tested, as only it enters the DOS path; a ':' in a folder's name
    // passes.
    if (resolved.filename().string().find_first_of("\\:") == std::string::npos)
        return "";
    return file.string() + ": the name holds a \\ or a :, which a palmtop file name cannot";
}

std::optional<FileOnDrive> PlaceOnFileDrive(const fs::path& file, const fs::path& resolved,
                                            size_t room, std::string& error)
{
    FileOnDrive placed{resolved.parent_path(),
                       std::string(1, kFileDrive) + ":\\" + resolved.filename().string()};
    // With two spellings in the folder, FILE must be the one the program would open. A new
    // FILE is made as DOS names it, in upper case.
    auto mapped = lxsim::Drive(placed.folder, kFileDrive).Map(placed.dosPath);
    std::error_code ec;
    bool exists = fs::exists(resolved, ec);
    // With dice.icn and DICE.ICN in one folder, FILE dice.icn maps to DICE.ICN, differs from
    // resolved and is refused. For a FILE not there yet a difference in case is accepted, since
    // nothing else would be opened by mistake.
    if (!mapped || (exists && *mapped != resolved)) {
        error = file.string() + ": another file in its folder has the same name in another case (" +
                (mapped ? mapped->filename().string() : std::string("?")) +
                "); the palmtop's names ignore case";
        return std::nullopt;
    }
    // Equality is refused too, to keep a place for the terminator: D:\DICE.ICN has 11 characters
    // and needs a room of at least 12.
    if (placed.dosPath.size() >= room) {
        error = file.string() + ": the name is too long for the palmtop";
        return std::nullopt;
    }
    return placed;
}

std::string HostPathOf(const lxsim::Machine& machine, const std::string& dosPath)
{
    auto host = machine.MapDos(dosPath);
    return host ? host->string() : dosPath;
}

bool FileRun::SaveFailed() const
{
    // Greater than, not unequal: the -1 of a run without a save must not count as a failure.
    return lastSave > vor::BITMAP_SAVED;
}

void ReadFileRun(const lxsim::Machine& machine, FileRun& run)
{
    const lxsim::RunRecord& record = machine.record;
    run.stage = record.Number("stage");
    run.saves = record.Number("saves");
    run.lastSave = record.Number("lastSave", -1);
    run.changedAtEnd = record.Number("changedAtEnd") != 0;
    run.path = record.Text("path");
}

FileRunWords FileWordsOf(const FileRun& run, const std::string& what,
                         const std::function<std::string()>& failedLine,
                         const std::function<std::string()>& savedLine)
{
    FileRunWords words;
    // A failed last save hides earlier good ones: with saves 2 and a failure after them, only
    // failedLine is called. Each callback runs only when its line is needed; fatal stays empty for
    // the caller to fill.
    words.saves = run.SaveFailed() ? failedLine() : run.saves > 0 ? savedLine() : "";
    words.nothing = run.changedAtEnd ? "nothing saved: left without saving the changes"
                                     : "nothing saved: " + what + " was not changed";
    return words;
}

std::string FileRunOutcome(host::RunEnd end, const std::optional<fs::path>& screenshot,
                           const FileRunWords& words)
{
    std::string soFar = words.saves.empty() ? "nothing was saved" : words.saves;
    switch (end) {
    case host::RunEnd::WindowClosed:
        return "the window was closed; " + soFar;
    case host::RunEnd::ScriptEnded:
        if (screenshot)
            return "the key script ended at a key wait, whose screen is in " +
                   screenshot->string() + "; " + soFar;
        return "the key script ended while the program waits for a key; " + soFar;
    // A fatal end gives the fatal words alone, even when empty, and leaves saves out.
    case host::RunEnd::Exited:
        return words.fatal;
    // Only a normal return goes on to the program's own words below, where nothing stands in for
    // an empty saves.
    case host::RunEnd::Returned:
        break;
    }
    return words.saves.empty() ? words.nothing : words.saves;
}

} // namespace glyfkeep
