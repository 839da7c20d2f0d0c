// What the workshop's commands are given to work on: an APPMGR.DAT by its path, '-' (the
// standard input) or none (the drive's), and loose icon files among them (a folder gives its
// own), each with the reason when it cannot be loaded.
#include <algorithm>

#include "common/input_file.h"
#include "common/appmgr_problem.h"
#include "workshop/temporary_copy.h"
#include "common/user_drive.h"
#include "workshop/workshop_table.h"
#include "lxsim/drive.h"

namespace workshop
{

namespace fs = std::filesystem;

namespace
{

// More than any APPMGR.DAT the loader takes: the rest of a longer one is not read.
constexpr size_t kMaxPipedTable = 1 << 20;

std::optional<fs::path> DefaultFile(const std::optional<fs::path>& drive, std::string& error)
{
    fs::path root;
    if (drive) {
        root = *drive;
    } else {
        common::DriveResult user = common::PrepareUserDrive(common::SampleDrive());
        if (!user.folder) {
            error = user.error;
            return std::nullopt;
        }
        root = *user.folder;
    }
    // Found as the palmtop finds it: DOS names are case-blind.
    std::optional<fs::path> file = lxsim::Drive(root).Map("C:\\_DAT\\APPMGR.DAT");
    if (!file)
        error = "C:\\_DAT\\APPMGR.DAT leads outside the drive " + root.string();
    return file;
}

// A loose icon file as an entry of the loose table: named by its file name.
WorkshopApp LooseIcon(int index, const fs::path& file)
{
    WorkshopApp app;
    app.slot = index;
    app.rawName = file.filename().string();
    app.looseFile = file;
    std::string error;
    std::optional<BitmapBytes> bitmap = LoadBitmapFile(file, std::nullopt, error);
    const std::string named = file.string() + ": ";
    if (!bitmap) {
        app.whyNone = error.rfind(named, 0) == 0 ? error.substr(named.size()) : error;
    } else if (!IsIcon(*bitmap)) {
        app.whyNone = "a bitmap of " + std::to_string(BitmapWidthOf(*bitmap)) + " x " +
                      std::to_string(BitmapHeightOf(*bitmap)) + ", not an icon (44 x 32)";
    } else {
        app.source = IconSource::Record;
        app.icon = *bitmap;
    }
    return app;
}

// A folder's icon files (.icn, .png, .pbm, any case; no hidden file, no folder) in the byte
// order of their names, as "ls" in the C locale lists them; null with the reason when it
// cannot be listed or holds none.
std::optional<std::vector<fs::path>> FolderIcons(const fs::path& folder, std::string& error)
{
    std::vector<fs::path> icons;
    std::error_code failed;
    for (fs::directory_iterator it(folder, failed), end; !failed && it != end;
         it.increment(failed)) {
        const fs::path& entry = it->path();
        std::error_code kind;
        if (entry.filename().string().rfind('.', 0) == 0 || !IconFormatOf(entry) ||
            it->is_directory(kind))
            continue;
        icons.push_back(entry);
    }
    if (failed) {
        error = folder.string() + ": it cannot be listed: " + failed.message();
        return std::nullopt;
    }
    if (icons.empty()) {
        error = folder.string() + ": the folder holds no .icn, .png or .pbm file";
        return std::nullopt;
    }
    std::sort(icons.begin(), icons.end(), [](const fs::path& a, const fs::path& b) {
        return a.filename().string() < b.filename().string();
    });
    return icons;
}

// The files given, each folder among them in the place of its icon files.
std::optional<std::vector<fs::path>> WithFoldersOpened(const std::vector<fs::path>& given,
                                                       std::string& error)
{
    std::vector<fs::path> files;
    for (const fs::path& file : given) {
        std::error_code failed;
        if (common::IsStandardInput(file) || !fs::is_directory(file, failed)) {
            files.push_back(file);
            continue;
        }
        std::optional<std::vector<fs::path>> icons = FolderIcons(file, error);
        if (!icons)
            return std::nullopt;
        files.insert(files.end(), icons->begin(), icons->end());
    }
    return files;
}

} // namespace

std::optional<WorkshopTable> LoadWorkshopTable(const fs::path& given,
                                               const std::optional<fs::path>& drive, int model,
                                               std::string& error)
{
    fs::path file = given;
    if (file.empty()) {
        std::optional<fs::path> found = DefaultFile(drive, error);
        if (!found)
            return std::nullopt;
        file = *found;
    }
    // The standard input through a file of its own: the toolkit's loader reads by name.
    std::optional<std::string> piped;
    std::optional<TemporaryCopy> copy;
    if (common::IsStandardInput(file)) {
        piped = common::ReadInputFile(file, kMaxPipedTable, error);
        if (piped)
            copy.emplace(*piped, error);
        if (!piped || copy->path().empty()) {
            error = common::InputName(file) + ": " + error;
            return std::nullopt;
        }
    }
    std::optional<WorkshopTable> table = ReadWorkshopTable(file, copy ? copy->path() : file, model);
    if (!table) {
        std::string length = piped ? common::AppmgrLengthProblem(piped->size()) : "";
        error = !piped           ? common::AppmgrProblemAt(file)
                : length.empty() ? common::InputName(file) + ": it cannot be loaded"
                                 : common::InputName(file) + ": " + length;
        return std::nullopt;
    }
    return table;
}

std::optional<std::vector<WorkshopTable>> LoadWorkshopInputs(const std::vector<fs::path>& given,
                                                             const std::optional<fs::path>& drive,
                                                             int model, std::string& error)
{
    std::vector<WorkshopTable> tables;
    std::optional<std::vector<fs::path>> opened = WithFoldersOpened(given, error);
    if (!opened)
        return std::nullopt;
    const std::vector<fs::path>& files = *opened;
    if (files.empty()) {
        std::optional<WorkshopTable> table = LoadWorkshopTable({}, drive, model, error);
        if (!table)
            return std::nullopt;
        tables.push_back(*table);
        return tables;
    }
    size_t looseAt = files.size(); // the loose table's place among the tables
    WorkshopTable loose;
    loose.loose = true;
    for (const fs::path& file : files) {
        if (!IconFormatOf(file)) {
            std::optional<WorkshopTable> table = LoadWorkshopTable(file, drive, model, error);
            if (!table)
                return std::nullopt;
            tables.push_back(*table);
            continue;
        }
        std::string problem = common::InputProblem(file);
        if (!problem.empty()) {
            error = file.string() + ": " + problem;
            return std::nullopt;
        }
        if (loose.apps.empty())
            looseAt = tables.size();
        loose.apps.push_back(LooseIcon((int)loose.apps.size(), file));
    }
    if (!loose.apps.empty()) {
        loose.count = loose.records = (int)loose.apps.size();
        tables.insert(tables.begin() + (long)looseAt, loose);
    }
    return tables;
}

} // namespace workshop
