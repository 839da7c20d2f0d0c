// The options that several of the workshop's commands take alike: the tables they read
// (FILE, --drive-c, --model), -o, --format and --scale, each worded once for every command's
// help.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "workshop/workshop.h"
#include "workshop/workshop_table.h"

namespace workshop
{

struct TableChoice {
    // APPMGR.DAT files and loose icon files (.icn, .png, .pbm) in the order given; none: the
    // drive's C:\_DAT\APPMGR.DAT
    std::vector<std::filesystem::path> files;
    std::optional<std::filesystem::path> drive;
    int model = 200;
};

// FILE..., --drive-c DIR and --model 95|100|200.
void TableOptions(CLI::App& command, TableChoice& table);

// The tables chosen, as LoadWorkshopInputs reads them; null once the reason is told.
std::optional<std::vector<WorkshopTable>> LoadChosenTables(const TableChoice& table,
                                                           const CommandContext& context);

// -o,--output, required, shown with valueText ("DIR", "SHEET.png").
void RequiredOutput(CLI::App& command, std::filesystem::path& out, const std::string& help,
                    const std::string& valueText);

// --format icn|png|pbm.
void FormatOption(CLI::App& command, std::string& format, const std::string& help);

// --scale N, from 1 to largest.
void ScaleOption(CLI::App& command, int& scale, int largest, const std::string& help);

} // namespace workshop
