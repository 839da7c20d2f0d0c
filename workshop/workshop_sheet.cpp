// glyfkeep sheet: a contact sheet of an APPMGR.DAT, every application's icon with its slot
// and name under it, in the LCD's colours (or black on white), as one PNG. Built-in icons
// and missing ones are marked as such.
#include <cstdio>
#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "common/counted.h"
#include "common/image_io.h"
#include "workshop/command_options.h"
#include "workshop/workshop_commands.h"
#include "workshop/workshop_outputs.h"

namespace workshop
{

namespace
{

struct SheetRequest {
    TableChoice table;
    std::filesystem::path out;
    bool mono = false;
    int scale = 2;
    bool force = false;
};

int RunSheet(const SheetRequest& request, const CommandContext& context)
{
    std::optional<std::vector<WorkshopTable>> tables = LoadChosenTables(request.table, context);
    if (!tables)
        return WORKSHOP_REFUSED;
    std::string error;
    common::OneBitPicture sheet = SheetPicture(*tables, request.scale);
    int icons = 0;
    for (const WorkshopTable& table : *tables)
        icons += (int)table.apps.size();
    if (!common::WriteFileWhole(request.out, request.force, error, [&](FILE* out) {
            return common::WriteOneBitPng(sheet.rows.data(), sheet.width, sheet.height,
                                          (sheet.width + 7) / 8, out, request.mono);
        })) {
        context.Error(error);
        return WORKSHOP_REFUSED;
    }
    context.Report("wrote " + common::OutputName(request.out) + " (" +
                   common::Counted(icons, "icon") + ")");
    return WORKSHOP_DONE;
}

} // namespace

CommandRun SheetCommand(CLI::App& command)
{
    auto request = std::make_shared<SheetRequest>();
    command.description("a contact sheet: every icon with its slot and name");
    TableOptions(command, request->table);
    RequiredOutput(command, request->out, "the PNG to write ('-' the standard output)",
                   "SHEET.png");
    command.add_flag("--mono", request->mono, "black on white instead of the LCD's colours");
    ScaleOption(command, request->scale, 8, "whole pixels per icon pixel (default 2)");
    command.add_flag("--force", request->force, "replace the file if it exists");
    return RunOf(request, RunSheet);
}

} // namespace workshop
