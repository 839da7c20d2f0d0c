// glyfkeep export: the icons of an APPMGR.DAT as files, named from slot and name so that
// every file system takes them, always inside the folder, never over a file unless --force.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string>

#include "common/counted.h"
#include "common/dos_text.h"
#include "common/input_file.h"
#include "workshop/made_folders.h"
#include "workshop/workshop.h"
#include "workshop/workshop_outputs.h"
#include "workshop/workshop_table.h"

namespace workshop
{

namespace fs = std::filesystem;

namespace
{

bool Write(common::WholeFileWriter& writer, const BitmapBytes& icon, const fs::path& file,
           const ExportRequest& request)
{
    std::string error;
    if (!SaveBitmapFile(writer, icon, file, request.scale, false, request.force, error)) {
        WorkshopError("export", error);
        return false;
    }
    return true;
}

} // namespace

int RunExport(const ExportRequest& request)
{
    std::string error;
    std::optional<std::vector<WorkshopTable>> tables =
        LoadWorkshopInputs(request.table.files, request.table.drive, request.table.model, error);
    if (!tables) {
        WorkshopError("export", error);
        return WORKSHOP_REFUSED;
    }
    // Declared before the writer, so that its temporaries are gone when the folders go.
    MadeFolders folders;
    if (int status = MakeOutputFolder("export", request.folder, folders); status != WORKSHOP_DONE)
        return status;
    // Several APPMGR.DAT files share slots and names: each writes into a folder of its own,
    // numbered in the order given ("1-APPMGR.DAT", "2-APPMGR.ALT", "3-stdin" for "-").
    const long appTables = std::count_if(tables->begin(), tables->end(),
                                         [](const WorkshopTable& table) { return !table.loose; });
    int chosen = 0, number = 0;
    bool ok = true;
    common::WholeFileWriter writer;
    for (const WorkshopTable& table : *tables) {
        fs::path folder = request.folder;
        if (!table.loose && appTables > 1) {
            folder /=
                std::to_string(++number) + "-" +
                (common::IsStandardInput(table.file) ? "stdin" : table.file.filename().string());
            if (MakeOutputFolder("export", folder, folders) != WORKSHOP_DONE) {
                ok = false;
                continue;
            }
        }
        for (const WorkshopApp& app : table.apps) {
            if (request.slot && app.slot != *request.slot)
                continue;
            // A loose file's name is the host's own text; an application's is code page 437.
            const bool loose = !app.looseFile.empty();
            if (request.name && (loose ? app.rawName != *request.name
                                       : common::Utf8FromDos(app.Shown()) != *request.name &&
                                             common::Utf8FromDos(app.rawName) != *request.name))
                continue;
            ++chosen;
            if (app.icon.empty()) {
                WorkshopReport("export",
                               "skipped " + std::to_string(app.slot) + " " +
                                   (loose ? app.rawName : common::PrintedName(app.rawName)) + ": " +
                                   app.whyNone);
                continue;
            }
            ok = Write(writer, app.icon, folder / ExportName(app, request.format), request) && ok;
        }
    }
    if ((request.slot || request.name) && chosen == 0) {
        WorkshopError("export",
                      "no application " + (request.slot ? "in slot " + std::to_string(*request.slot)
                                                        : "named \"" + *request.name + "\""));
        return WORKSHOP_REFUSED;
    }
    if (request.builtin) {
        WorkshopReport("export", std::string("(") + kBuiltinNote + ")");
        for (int n = 0; n < 21; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "builtin-%02d.%s", n, request.format.c_str());
            ok = Write(writer, BuiltinIconBytes(n, request.table.model), request.folder / name,
                       request) &&
                 ok;
        }
    }
    // A refusal writes nothing: the temporaries and the folders made go with the writer and
    // the record of folders.
    if (!ok) {
        WorkshopError("export", "nothing was written into " + request.folder.string());
        return WORKSHOP_REFUSED;
    }
    // All the files synced at once, then named, then the folder synced once: a file is
    // written only when it has its name.
    std::vector<std::string> errors;
    ok = writer.Finish(errors);
    if (ok || !writer.Placed().empty())
        ok = folders.Keep(errors) && ok;
    for (const std::string& line : errors)
        WorkshopError("export", line);
    for (const fs::path& file : writer.Placed())
        WorkshopReport("export", "wrote " + file.string());
    WorkshopReport("export", common::Counted((long long)writer.Placed().size(), "file") + " in " +
                                 request.folder.string());
    return ok ? WORKSHOP_DONE : WORKSHOP_REFUSED;
}

} // namespace workshop
