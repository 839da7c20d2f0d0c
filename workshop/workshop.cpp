// The workshop's command line (CLI11): one subcommand each, its options and its help, then
// the command itself.
#include "workshop/workshop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <CLI/CLI.hpp>

#include "common/dos_text.h"
#include "common/help_text.h"

namespace workshop
{

namespace
{

const WorkshopCommand kCommands[] = {
    {"list", "[FILE...]", "the applications and their icons"},
    {"export", "[FILE...] -o DIR", "the icons as ICN, PNG or PBM files"},
    {"sheet", "[FILE...] -o SHEET.png", "a contact sheet of all icons"},
    {"convert", "IN OUT", "between ICN, PNG and PBM (or -o DIR)"},
    {"pack", "-o APPMGR.DAT MANIFEST", "an APPMGR.DAT from a manifest"},
    {"unpack", "[FILE] -o DIR", "the manifest and icons pack takes"},
};

constexpr size_t kUsageColumn = 29; // of the help's lines, after "  glyfkeep "

bool quiet = false; // --quiet: no reports, only errors

// The help's usage line as the command table has it, with what is required ("glyfkeep
// export [OPTIONS] [FILE...] -o DIR"), and the values in the options' column as the
// launcher's help shows them ("--format icn|png|pbm").
class CommandUsage : public CLI::Formatter
{
  public:
    std::string make_usage(const CLI::App* command, std::string name) const override
    {
        for (const WorkshopCommand& known : kCommands)
            if (command->get_name() == known.name)
                return "Usage: glyfkeep " + command->get_name() + " [OPTIONS] " + known.usage +
                       "\n";
        return CLI::Formatter::make_usage(command, name);
    }
};

void TableOptions(CLI::App& command, TableChoice& table)
{
    command
        .add_option("FILE", table.files,
                    "APPMGR.DAT files (or backups such as APPMGR.ALT), loose icon files "
                    "(.icn, .png, .pbm) and folders of them, any number; default: the drive's "
                    "C:\\_DAT\\APPMGR.DAT")
        ->type_name("");
    command.add_option("--drive-c", table.drive, "the host folder that stands for drive C:")
        ->check(CLI::ExistingDirectory)
        ->option_text("DIR");
    command.add_option("--model", table.model, "which built-in icons: the model's (default 200)")
        ->check(CLI::IsMember({95, 100, 200}))
        ->option_text("95|100|200");
}

// What was printed must have reached its place: a full disk or a closed pipe under list's
// data is a failure like any other, found when stdout is flushed and closed.
int OutputChecked(const char* command, int status)
{
    int flushed = std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : errno;
    if (std::fclose(stdout) != 0 && flushed == 0)
        flushed = errno;
    if (flushed != 0) {
        WorkshopError(command,
                      std::string("cannot write the standard output: ") + std::strerror(flushed));
        status = status == WORKSHOP_DONE ? WORKSHOP_REFUSED : status;
    }
    if (std::fflush(stderr) != 0 || std::ferror(stderr))
        status = status == WORKSHOP_DONE ? WORKSHOP_REFUSED : status;
    return status;
}

// glyfkeep list [FILE...] and its options.
CLI::App* AddListCommand(CLI::App& app, ListRequest& request)
{
    CLI::App* command = app.add_subcommand("list", "the applications of an APPMGR.DAT, one "
                                                   "per line, and where each icon comes from");
    TableOptions(*command, request.table);
    command->add_flag(
        "--json", request.json,
        "a JSON array: one document with every field for each file (one for the loose icon files)");
    return command;
}

// glyfkeep export [FILE...] -o DIR and its options.
CLI::App* AddExportCommand(CLI::App& app, ExportRequest& request)
{
    CLI::App* command = app.add_subcommand("export", "the icons of an APPMGR.DAT as files");
    TableOptions(*command, request.table);
    command->add_option("-o,--output", request.folder, "the folder to write into")
        ->required()
        ->option_text("DIR");
    command->add_option("--slot", request.slot, "only the application in this slot")
        ->option_text("N");
    command->add_option("--name", request.name, "only the application of this name")
        ->option_text("NAME");
    command
        ->add_option("--format", request.format,
                     "icn (the 200 bytes as stored), png or pbm (default png)")
        ->check(CLI::IsMember({"icn", "png", "pbm"}))
        ->option_text("icn|png|pbm");
    command->add_option("--scale", request.scale, "whole pixels per icon pixel (PNG)")
        ->check(CLI::Range(1, 16))
        ->option_text("N");
    command->add_flag("--builtin", request.builtin,
                      "the built-in icons too (this project's own drawings)");
    command->add_flag("--force", request.force, "replace files that exist");
    return command;
}

// glyfkeep sheet [FILE...] -o SHEET.png and its options.
CLI::App* AddSheetCommand(CLI::App& app, SheetRequest& request)
{
    CLI::App* command =
        app.add_subcommand("sheet", "a contact sheet: every icon with its slot and name");
    TableOptions(*command, request.table);
    command->add_option("-o,--output", request.out, "the PNG to write ('-' the standard output)")
        ->required()
        ->option_text("SHEET.png");
    command->add_flag("--mono", request.mono, "black on white instead of the LCD's colours");
    command->add_option("--scale", request.scale, "whole pixels per icon pixel (default 2)")
        ->check(CLI::Range(1, 8))
        ->option_text("N");
    command->add_flag("--force", request.force, "replace the file if it exists");
    return command;
}

// glyfkeep convert IN OUT (or IN... -o DIR) and its options.
CLI::App* AddConvertCommand(CLI::App& app, ConvertRequest& request)
{
    CLI::App* command = app.add_subcommand(
        "convert", "an icon file between .ICN, PNG and PBM, by extension. A picture holds no "
                   "padding bits: ICN to PNG to ICN gives the same bytes but for them");
    command
        ->add_option("FILES", request.files,
                     "IN OUT: the file to read ('-' the standard input) and the file to write ('-' "
                     "the standard output); "
                     "with -o, every one a file to read")
        ->required()
        ->type_name("");
    command
        ->add_option("-o,--output", request.folder,
                     "the folder to write into, each file named from its input")
        ->option_text("DIR");
    command
        ->add_option("--format", request.format,
                     "of the files written with -o, or of OUT '-' (the standard output): icn, png "
                     "or pbm (default png)")
        ->check(CLI::IsMember({"icn", "png", "pbm"}))
        ->option_text("icn|png|pbm");
    command
        ->add_option("--threshold", request.threshold,
                     "turn a picture of more than two colours into two: darker than N (0-256) "
                     "is ink")
        ->check(CLI::Range(0, 256))
        ->option_text("N");
    command
        ->add_option("--method", request.method,
                     "how a picture of more than two colours is made two, as the web page "
                     "does: threshold (by --threshold, default 128), ordered (dithering) or "
                     "diffusion (Floyd-Steinberg). An .ICN is always a 44 x 32 icon: a picture "
                     "of another size is fitted into it, its shape kept and centred")
        ->check(CLI::IsMember({"threshold", "ordered", "diffusion"}))
        ->option_text("threshold|ordered|diffusion");
    command->add_option("--scale", request.scale, "whole pixels per icon pixel (PNG, PBM)")
        ->check(CLI::Range(1, 16))
        ->option_text("N");
    command->add_flag("--force", request.force, "replace OUT if it exists");
    return command;
}

// glyfkeep pack MANIFEST -o APPMGR.DAT and its options.
CLI::App* AddPackCommand(CLI::App& app, PackRequest& request)
{
    CLI::App* command = app.add_subcommand(
        "pack", "an APPMGR.DAT from a UTF-8 manifest: one line per application, NAME | "
                "PROGRAM | ICON [| ARGUMENTS [| WORDS]], the name with its '&' marker, the "
                "icon an .ICN, PNG or PBM file (beside the manifest) or a built-in number "
                "(0-20); '#' begins a comment; head, count, record and bytes lines as unpack "
                "writes them");
    command
        ->add_option("MANIFEST", request.manifest, "the manifest to read ('-' the standard input)")
        ->required()
        ->type_name("");
    command
        ->add_option("-o,--output", request.out,
                     "the APPMGR.DAT to write ('-' the standard output)")
        ->required()
        ->option_text("APPMGR.DAT");
    command->add_flag("--force", request.force, "replace the file if it exists");
    return command;
}

// glyfkeep unpack [FILE] -o DIR and its options.
CLI::App* AddUnpackCommand(CLI::App& app, UnpackRequest& request)
{
    CLI::App* command = app.add_subcommand(
        "unpack", "an APPMGR.DAT as a manifest (DIR/apps.manifest) and its icon records as "
                  "files (DIR/icons/), from which pack makes the same bytes again");
    TableOptions(*command, request.table);
    command->add_option("-o,--output", request.folder, "the folder to write into")
        ->required()
        ->option_text("DIR");
    command->add_flag("--force", request.force, "replace files that exist");
    return command;
}

// What every command takes beside its own options, in the launcher's help layout.
void CommonOptions(CLI::App& command)
{
    command.add_flag("--quiet", quiet, "no lines on what was done: only errors");
    command.set_version_flag("--version", std::string("glyfkeep ") + GLYFKEEP_VERSION,
                             "print the version and exit");
    // The launcher's layout: within 80 columns, the descriptions in a column of their own.
    command.set_help_flag("-h,--help", "print this help and exit");
    command.description(common::WrappedText(command.get_description(), common::kHelpWidth));
    for (CLI::Option* option : command.get_options())
        option->description(common::OptionHelp(option->get_description()));
}

int Dispatch(const std::vector<std::string>& args)
{
    CLI::App app("The icon workshop of Glyfkeep.", "glyfkeep");
    app.formatter(std::make_shared<CommandUsage>()); // shared by the commands made below
    app.get_formatter()->column_width(common::kHelpColumn);
    app.require_subcommand(1);
    ListRequest list;
    ExportRequest exporting;
    SheetRequest sheet;
    ConvertRequest convert;
    PackRequest pack;
    UnpackRequest unpack;

    CLI::App* listCommand = AddListCommand(app, list);
    CLI::App* exportCommand = AddExportCommand(app, exporting);
    CLI::App* sheetCommand = AddSheetCommand(app, sheet);
    CLI::App* convertCommand = AddConvertCommand(app, convert);
    CLI::App* packCommand = AddPackCommand(app, pack);
    CLI::App* unpackCommand = AddUnpackCommand(app, unpack);
    for (CLI::App* command :
         {listCommand, exportCommand, sheetCommand, convertCommand, packCommand, unpackCommand})
        CommonOptions(*command);

    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        // The command's own help when one was given, its usage line "glyfkeep NAME ...".
        std::fputs(app.help().c_str(), stdout);
        return WORKSHOP_DONE;
    } catch (const CLI::CallForVersion& version) {
        // As the picker's and the editor's --version: whatever else the line holds.
        std::printf("%s\n", version.what());
        return WORKSHOP_DONE;
    } catch (const CLI::ParseError& error) {
        std::string text = error.what();
        std::fprintf(stderr, "glyfkeep %s: %s (see glyfkeep %s --help)\n", args[0].c_str(),
                     text.c_str(), args[0].c_str());
        return WORKSHOP_USAGE;
    }
    if (listCommand->parsed())
        return RunList(list);
    if (exportCommand->parsed())
        return RunExport(exporting);
    if (sheetCommand->parsed())
        return RunSheet(sheet);
    if (convertCommand->parsed())
        return RunConvert(convert);
    if (unpackCommand->parsed())
        return RunUnpack(unpack);
    return RunPack(pack);
}

} // namespace

std::span<const WorkshopCommand> WorkshopCommands()
{
    return kCommands;
}

std::string WorkshopCommandLines()
{
    std::string lines;
    for (const WorkshopCommand& command : kCommands) {
        std::string usage = std::string(command.name) + " " + command.usage;
        usage.resize(std::max(usage.size() + 1, kUsageColumn), ' ');
        lines += "  glyfkeep " + usage + command.summary + "\n";
    }
    return lines;
}

bool IsWorkshopCommand(const std::string& word)
{
    for (const WorkshopCommand& command : kCommands)
        if (word == command.name)
            return true;
    return false;
}

void WorkshopError(const char* command, const std::string& text)
{
    // Paths and names from files reach the terminal escaped, whatever the message is.
    std::fprintf(stderr, "glyfkeep %s: %s\n", command, common::TerminalUtf8(text).c_str());
}

void WorkshopReport(const char* command, const std::string& text)
{
    if (!quiet)
        WorkshopError(command, text);
}

int RunWorkshop(const std::vector<std::string>& args)
{
    return OutputChecked(args[0].c_str(), Dispatch(args));
}

} // namespace workshop
