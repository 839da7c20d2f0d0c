// Loading an APPMGR.DAT for the workshop through the toolkit (AppTableLoad, AppEntryInfo,
// AppIcon), and describing where each application's icon comes from.
#include "workshop/workshop_table.h"

#include "appdata/apptable.h"
#include "appdata/builtin_icons.h"
#include "common/dos_text.h"
#include "workshop/host_dos.h"
#include "common/appmgr_problem.h"
#include "common/user_drive.h"
#include "common/input_file.h"
#include "workshop/temporary_copy.h"
#include "lxsim/drive.h"
#include "platform/mem.h"
#include "platform/words.h"

namespace host
{

namespace fs = std::filesystem;

namespace
{

int workshopModel = 200;

// More than any APPMGR.DAT the loader takes: the rest of a longer one is not read.
constexpr size_t kMaxPipedTable = 1 << 20;

// AppIcon's source of built-in icons, for the model the workshop was asked for.
const vor::Bitmap* BuiltinForModel(int16_t number, int16_t)
{
    return vor::BuiltinIcon(number, (int16_t)workshopModel);
}

std::optional<fs::path> DefaultFile(const std::optional<fs::path>& drive, std::string& error)
{
    fs::path root;
    if (drive) {
        root = *drive;
    } else {
        DriveResult user = PrepareUserDrive(SampleDrive());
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

} // namespace

std::string WorkshopApp::Shown() const
{
    if (!looseFile.empty())
        return rawName;
    return ShownName(rawName);
}

std::string WorkshopApp::HotLetter() const
{
    if (!looseFile.empty())
        return "";
    size_t at = rawName.find('&');
    return at == std::string::npos || at + 1 >= rawName.size() ? "" : rawName.substr(at + 1, 1);
}

BitmapBytes BuiltinIconBytes(int number, int model)
{
    const vor::Bitmap* icon = vor::BuiltinIcon((int16_t)number, (int16_t)model);
    if (!icon)
        return {};
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(icon);
    return BitmapBytes(bytes, bytes + vor::ICON_SIZE);
}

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
    if (IsStandardInput(file)) {
        piped = ReadInputFile(file, kMaxPipedTable, error);
        if (piped)
            copy.emplace(*piped, error);
        if (!piped || copy->path().empty()) {
            error = InputName(file) + ": " + error;
            return std::nullopt;
        }
    }
    vor::AppTable* table = nullptr;
    {
        HostPathDos dos;
        table = vor::AppTableLoad(copy ? copy->path().c_str() : file.c_str());
    }
    if (!table) {
        std::string length = piped ? AppmgrLengthProblem(piped->size()) : "";
        error = !piped           ? AppmgrProblemAt(file)
                : length.empty() ? InputName(file) + ": it cannot be loaded"
                                 : InputName(file) + ": " + length;
        return std::nullopt;
    }
    workshopModel = model;
    WorkshopTable out;
    out.file = file;
    out.records = table->iconCount;
    out.count = vor::AppCount(table);
    out.head = vor::GetWord(table->bytes);
    for (int16_t i = 0; i < vor::AppCount(table) && i < vor::APP_SLOT_COUNT; ++i) {
        char name[vor::APP_NAME_SIZE], text25[vor::APP_TEXT25_SIZE], text89[vor::APP_TEXT89_SIZE];
        int16_t word6 = 0, word2 = 0, iconNumber = 0;
        if (!vor::AppEntryInfo(table, i, name, text25, text89, &word6, &word2, &iconNumber))
            break;
        WorkshopApp app;
        app.slot = i;
        app.rawName = name;
        app.text25 = text25;
        app.text89 = text89;
        app.word2 = word2;
        app.word6 = word6;
        const uint8_t* slot = table->bytes + vor::APP_SLOTS_OFFSET + vor::APP_SLOT_SIZE * i;
        app.iconRef = vor::GetWord(slot);
        app.altRef = vor::GetWord(slot + 8);
        app.word4 = vor::GetWord(slot + 4);
        const vor::Bitmap* icon = vor::AppIcon(table, iconNumber, BuiltinForModel);
        if (iconNumber < 0) {
            app.number = -1 - iconNumber;
            if (model == 100 && app.number < vor::BUILTIN_ICON_COUNT &&
                vor::Model100IconRemap[app.number] != app.number)
                app.shownAs = vor::Model100IconRemap[app.number];
        } else {
            app.number = iconNumber;
        }
        if (icon) {
            app.source = iconNumber < 0 ? IconSource::Builtin : IconSource::Record;
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(icon);
            app.icon.assign(bytes, bytes + vor::ICON_SIZE);
        } else if (iconNumber < 0) {
            app.whyNone = "no built-in icon " + std::to_string(app.number);
        } else if (iconNumber >= table->iconCount) {
            app.whyNone = "no record " + std::to_string(iconNumber) + " (the file has " +
                          std::to_string(table->iconCount) + ")";
        } else {
            app.whyNone = "record " + std::to_string(iconNumber) + " is not an icon";
        }
        out.apps.push_back(app);
    }
    vor::MemFree(table);
    return out;
}

std::optional<std::vector<WorkshopTable>> LoadWorkshopInputs(const std::vector<fs::path>& files,
                                                             const std::optional<fs::path>& drive,
                                                             int model, std::string& error)
{
    std::vector<WorkshopTable> tables;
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
        std::string problem = InputProblem(file);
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

} // namespace host
