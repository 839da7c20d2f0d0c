// glyfkeep export: the icons of an APPMGR.DAT as files, named from slot and name so that
// every file system takes them, always inside the folder, never over a file unless --force.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "common/counted.h"
#include "common/dos_text.h"
#include "common/input_file.h"
#include "workshop/command_options.h"
#include "workshop/made_folders.h"
#include "workshop/workshop_commands.h"
#include "workshop/workshop_outputs.h"
#include "workshop/workshop_table.h"

namespace workshop
{

namespace fs = std::filesystem;

namespace
{

struct ExportRequest {
    TableChoice table;
    fs::path folder;
    std::optional<int> slot;
    std::optional<std::string> name;
    std::string format = "png";
    int scale = 1;
    bool builtin = false;
    bool force = false;
};

// One export as it goes: the folders it made and the files it wrote, all kept or none.
struct ExportRun {
    const ExportRequest& request;
    const CommandContext& context;
    MadeFolders& folders;
    common::WholeFileWriter& writer;
    int chosen = 0; // the applications --slot or --name picked
    bool ok = true;

    void Write(const BitmapBytes& icon, const fs::path& file)
    {
        std::string error;
        if (!SaveBitmapFile(writer, icon, file, request.scale, false, request.force, error)) {
            context.Error(error);
            ok = false;
        }
    }
};

// Whether --slot and --name let the application through. A loose file's name is the host's
// own text; an application's is code page 437.
bool Picked(const ExportRequest& request, const WorkshopApp& app)
{
    if (request.slot && app.slot != *request.slot)
        return false;
    if (!request.name)
        return true;
    if (!app.looseFile.empty())
        return app.rawName == *request.name;
    return common::Utf8FromDos(app.Shown()) == *request.name ||
           common::Utf8FromDos(app.rawName) == *request.name;
}

// Each picked application's icon into folder; one without an icon is told and skipped.
void ExportApps(ExportRun& run, const WorkshopTable& table, const fs::path& folder)
{
    for (const WorkshopApp& app : table.apps) {
        if (!Picked(run.request, app))
            continue;
        ++run.chosen;
        if (app.icon.empty()) {
            const bool loose = !app.looseFile.empty();
            run.context.Report("skipped " + std::to_string(app.slot) + " " +
                               (loose ? app.rawName : common::PrintedName(app.rawName)) + ": " +
                               app.whyNone);
            continue;
        }
        run.Write(app.icon, folder / ExportName(app, run.request.format));
    }
}

// Several APPMGR.DAT files share slots and names: each writes into a folder of its own,
// numbered in the order given ("1-APPMGR.DAT", "2-APPMGR.ALT", "3-stdin" for "-").
void ExportTables(ExportRun& run, const std::vector<WorkshopTable>& tables)
{
    const long appTables = std::count_if(tables.begin(), tables.end(),
                                         [](const WorkshopTable& table) { return !table.loose; });
    int number = 0;
    for (const WorkshopTable& table : tables) {
        fs::path folder = run.request.folder;
        if (!table.loose && appTables > 1) {
            folder /=
                std::to_string(++number) + "-" +
                (common::IsStandardInput(table.file) ? "stdin" : table.file.filename().string());
            if (MakeOutputFolder(run.context, folder, run.folders) != WORKSHOP_DONE) {
                run.ok = false;
                continue;
            }
        }
        ExportApps(run, table, folder);
    }
}

void ExportBuiltins(ExportRun& run)
{
    run.context.Report(std::string("(") + kBuiltinNote + ")");
    for (int n = 0; n < 21; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "builtin-%02d.%s", n, run.request.format.c_str());
        run.Write(BuiltinIconBytes(n, run.request.table.model), run.request.folder / name);
    }
}

// All the files synced at once, then named, then the folder synced once: a file is
// written only when it has its name.
int PlaceFiles(ExportRun& run)
{
    bool ok = PlaceFilesAndFolders(run.writer, run.folders, run.context);
    for (const fs::path& file : run.writer.Placed())
        run.context.Report("wrote " + file.string());
    run.context.Report(common::Counted((long long)run.writer.Placed().size(), "file") + " in " +
                       run.request.folder.string());
    return ok ? WORKSHOP_DONE : WORKSHOP_REFUSED;
}

int RunExport(const ExportRequest& request, const CommandContext& context)
{
    std::optional<std::vector<WorkshopTable>> tables = LoadChosenTables(request.table, context);
    if (!tables)
        return WORKSHOP_REFUSED;
    // Declared before the writer, so that its temporaries are gone when the folders go.
    MadeFolders folders;
    if (int status = MakeOutputFolder(context, request.folder, folders); status != WORKSHOP_DONE)
        return status;
    common::WholeFileWriter writer;
    ExportRun run{request, context, folders, writer};
    ExportTables(run, *tables);
    if ((request.slot || request.name) && run.chosen == 0) {
        context.Error("no application " + (request.slot ? "in slot " + std::to_string(*request.slot)
                                                        : "named \"" + *request.name + "\""));
        return WORKSHOP_REFUSED;
    }
    if (request.builtin)
        ExportBuiltins(run);
    // A refusal writes nothing: the temporaries and the folders made go with the writer and
    // the record of folders.
    if (!run.ok) {
        context.Error("nothing was written into " + request.folder.string());
        return WORKSHOP_REFUSED;
    }
    return PlaceFiles(run);
}

} // namespace

CommandRun ExportCommand(CLI::App& command)
{
    auto request = std::make_shared<ExportRequest>();
    command.description("the icons of an APPMGR.DAT as files");
    TableOptions(command, request->table);
    RequiredOutput(command, request->folder, "the folder to write into", "DIR");
    command.add_option("--slot", request->slot, "only the application in this slot")
        ->option_text("N");
    command.add_option("--name", request->name, "only the application of this name")
        ->option_text("NAME");
    FormatOption(command, request->format,
                 "icn (the 200 bytes as stored), png or pbm (default png)");
    ScaleOption(command, request->scale, 16, "whole pixels per icon pixel (PNG)");
    command.add_flag("--builtin", request->builtin,
                     "the built-in icons too (this project's own drawings)");
    command.add_flag("--force", request->force, "replace files that exist");
    return RunOf(request, RunExport);
}

} // namespace workshop
