// The options that several of the workshop's commands share, bound to their requests' fields.
#include "workshop/command_options.h"

#include <CLI/CLI.hpp>

namespace workshop
{

// Registers command-line options that write straight into variables the caller owns. CLI11 keeps
// references to them and fills them while parsing, so they must outlive the command's parse.
// LoadChosenTables belongs after parsing, when the TableChoice holds its final values.
void TableOptions(CLI::App& command, TableChoice& table)
{
    // A name without dashes makes this positional; with none given, the vector stays empty.
    command
        .add_option("FILE", table.files,
                    "APPMGR.DAT files (or backups such as APPMGR.ALT), loose icon files "
                    "(.icn, .png, .pbm) and folders of them, any number; default: the drive's "
                    "C:\\_DAT\\APPMGR.DAT")
        ->type_name("");
    command.add_option("--drive-c", table.drive, "the host folder that stands for drive C:")
        ->check(CLI::ExistingDirectory)
        ->option_text("DIR");
    // The default comes from TableChoice's initializer, so the help text must change with it.
    command.add_option("--model", table.model, "which built-in icons: the model's (default 200)")
        ->check(CLI::IsMember({95, 100, 200}))
        ->option_text("95|100|200");
}

std::optional<std::vector<WorkshopTable>> LoadChosenTables(const TableChoice& table,
                                                           const CommandContext& context)
{
    std::string error;
    std::optional<std::vector<WorkshopTable>> tables =
        LoadWorkshopInputs(table.files, table.drive, table.model, error);
    // The reason is reported here, so a caller need only stop on null.
    if (!tables)
        context.Error(error);
    return tables;
}

void RequiredOutput(CLI::App& command, std::filesystem::path& out, const std::string& help,
                    const std::string& valueText)
{
    command.add_option("-o,--output", out, help)->required()->option_text(valueText);
}

void FormatOption(CLI::App& command, std::string& format, const std::string& help)
{
    // Without the option, format keeps the caller's initial value, which this check does not test.
    command.add_option("--format", format, help)
        ->check(CLI::IsMember({"icn", "png", "pbm"}))
        ->option_text("icn|png|pbm");
}

void ScaleOption(CLI::App& command, int& scale, int largest, const std::string& help)
{
    // Both ends are included: with largest 8, 1 and 8 pass while 0 and 9 fail parsing.
    command.add_option("--scale", scale, help)->check(CLI::Range(1, largest))->option_text("N");
}

} // namespace workshop
