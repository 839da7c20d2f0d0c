// glyfkeep export: the icons of an APPMGR.DAT as files, named from slot and name so that
// every file system takes them, always inside the folder, never over a file unless --force.
#include <cctype>
#include <cstdio>
#include <string>

#include "host/dos_text.h"
#include "host/workshop.h"
#include "host/workshop_table.h"

namespace host
{

namespace fs = std::filesystem;

// A file name from a slot and an application's name: letters, digits, '-' and '_' only (a
// blank as '_', the '&' marker dropped, anything else left out), never a name that DOS or
// Windows keep for a device, never empty.
std::string SafeFileName(int slot, const std::string& shownName, const std::string& extension)
{
    std::string base;
    for (unsigned char c : shownName)
        if (std::isalnum(c) || c == '-' || c == '_')
            base += (char)c;
        else if (c == ' ' && !base.empty() && base.back() != '_')
            base += '_';
    while (!base.empty() && base.back() == '_')
        base.pop_back();
    if (base.empty())
        base = "app";
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "%02d-", slot);
    return prefix + base + "." + extension;
}

namespace
{

bool Write(WholeFileWriter& writer, const BitmapBytes& icon, const fs::path& file,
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
    std::optional<WorkshopTable> table =
        LoadWorkshopTable(request.table.file, request.table.drive, request.table.model, error);
    if (!table) {
        WorkshopError("export", error);
        return WORKSHOP_REFUSED;
    }
    if (request.folder == "-") {
        WorkshopError("export", "-o names a folder for the files; the standard output holds one "
                                "file (sheet and pack write one to -o -)");
        return WORKSHOP_USAGE;
    }
    std::error_code ec;
    fs::create_directories(request.folder, ec);
    if (!fs::is_directory(request.folder, ec)) {
        WorkshopError("export", request.folder.string() + " is not a folder that can be made");
        return WORKSHOP_REFUSED;
    }
    int chosen = 0;
    bool ok = true;
    WholeFileWriter writer;
    for (const WorkshopApp& app : table->apps) {
        if (request.slot && app.slot != *request.slot)
            continue;
        if (request.name && Utf8FromDos(app.Shown()) != *request.name &&
            Utf8FromDos(app.rawName) != *request.name)
            continue;
        ++chosen;
        if (app.icon.empty()) {
            std::printf("skipped %d %s: %s\n", app.slot, PrintedName(app.rawName).c_str(),
                        app.whyNone.c_str());
            continue;
        }
        fs::path file = request.folder / SafeFileName(app.slot, app.Shown(), request.format);
        ok = Write(writer, app.icon, file, request) && ok;
    }
    if ((request.slot || request.name) && chosen == 0) {
        WorkshopError("export",
                      "no application " + (request.slot ? "in slot " + std::to_string(*request.slot)
                                                        : "named \"" + *request.name + "\""));
        return WORKSHOP_REFUSED;
    }
    if (request.builtin) {
        std::printf("(%s)\n", kBuiltinNote);
        for (int n = 0; n < 21; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, "builtin-%02d.%s", n, request.format.c_str());
            ok = Write(writer, BuiltinIconBytes(n, request.table.model), request.folder / name,
                       request) &&
                 ok;
        }
    }
    // All the files synced at once, then named, then the folder synced once: a file is
    // written only when it has its name.
    std::vector<std::string> errors;
    if (!writer.Finish(errors))
        ok = false;
    for (const std::string& line : errors)
        WorkshopError("export", line);
    for (const fs::path& file : writer.Placed())
        std::printf("wrote %s\n", file.c_str());
    std::printf("%zu files in %s\n", writer.Placed().size(), request.folder.c_str());
    return ok ? WORKSHOP_DONE : WORKSHOP_REFUSED;
}

} // namespace host
