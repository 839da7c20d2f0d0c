// The workshop's command line (CLI11): the table of commands, each one a subcommand with its
// own options and the ones every command takes, the line parsed and the command it names run.
#include "workshop/workshop.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <CLI/CLI.hpp>

#include "common/dos_text.h"
#include "common/help_text.h"
#include "workshop/workshop_commands.h"

namespace workshop
{

namespace
{

// Each command's own part is in its file, workshop/workshop_NAME.cpp.
const WorkshopCommand kCommands[] = {
    {"list", "[FILE...]", "the applications and their icons", ListCommand},
    {"export", "[FILE...] -o DIR", "the icons as ICN, PNG or PBM files", ExportCommand},
    {"sheet", "[FILE...] -o SHEET.png", "a contact sheet of all icons", SheetCommand},
    {"convert", "IN OUT", "between ICN, PNG and PBM (or -o DIR)", ConvertCommand},
    {"pack", "-o APPMGR.DAT MANIFEST", "an APPMGR.DAT from a manifest", PackCommand},
    {"unpack", "[FILE] -o DIR", "the manifest and icons pack takes", UnpackCommand},
};

// A line on stderr, "glyfkeep COMMAND: TEXT": a command's error or report.
void CommandLine(const char* command, const std::string& text)
{
    // Paths and names from files reach the terminal escaped, whatever the message is.
    std::fprintf(stderr, "glyfkeep %s: %s\n", command, common::TerminalUtf8(text).c_str());
}

// One more than the longest usage, "sheet [FILE...] -o SHEET.png" with 28 characters, so that the
// summaries line up with at least one blank before them.
constexpr size_t kUsageColumn = 29; // of the help's lines, after "  glyfkeep "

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

// What was printed must have reached its place: a full disk or a closed pipe under list's
// data is a failure like any other, found when stdout is flushed and closed.
int OutputChecked(const char* command, int status)
{
    int flushed = std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : errno;
    if (std::fclose(stdout) != 0 && flushed == 0)
        flushed = errno;
    if (flushed != 0) {
        CommandLine(command,
                    std::string("cannot write the standard output: ") + std::strerror(flushed));
        status = status == WORKSHOP_DONE ? WORKSHOP_REFUSED : status;
    }
    if (std::fflush(stderr) != 0 || std::ferror(stderr))
        status = status == WORKSHOP_DONE ? WORKSHOP_REFUSED : status;
    return status;
}

// What every command takes beside its own options, in the launcher's help layout.
void CommonOptions(CLI::App& command, bool& quiet)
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

// The command line parsed; false when it was all there is to do (help, version, a usage
// error), with the status to answer in status.
bool Parsed(CLI::App& app, const std::vector<std::string>& args, int& status)
{
    try {
        std::vector<std::string> reversed(args.rbegin(), args.rend());
        app.parse(reversed);
        return true;
    } catch (const CLI::CallForHelp&) {
        // The command's own help when one was given, its usage line "glyfkeep NAME ...".
        std::fputs(app.help().c_str(), stdout);
        status = WORKSHOP_DONE;
    } catch (const CLI::CallForVersion& version) {
        // As the picker's and the editor's --version: whatever else the line holds.
        std::printf("%s\n", version.what());
        status = WORKSHOP_DONE;
    } catch (const CLI::ParseError& error) {
        std::string text = error.what();
        std::fprintf(stderr, "glyfkeep %s: %s (see glyfkeep %s --help)\n", args[0].c_str(),
                     text.c_str(), args[0].c_str());
        status = WORKSHOP_USAGE;
    }
    return false;
}

// Every command of the table a subcommand with its own options, the line parsed, and the
// command it names run.
int Dispatch(const std::vector<std::string>& args)
{
    CLI::App app("The icon workshop of Glyfkeep.", "glyfkeep");
    app.formatter(std::make_shared<CommandUsage>()); // shared by the commands made below
    app.get_formatter()->column_width(common::kHelpColumn);
    app.require_subcommand(1);
    bool quiet = false;
    std::vector<std::pair<CLI::App*, CommandRun>> commands;
    for (const WorkshopCommand& known : kCommands) {
        CLI::App* command = app.add_subcommand(known.name);
        commands.emplace_back(command, known.declare(*command));
        CommonOptions(*command, quiet);
    }
    if (int status = WORKSHOP_USAGE; !Parsed(app, args, status))
        return status;
    for (const auto& [command, run] : commands)
        if (command->parsed())
            return run(CommandContext{command->get_name().c_str(), quiet});
    return WORKSHOP_USAGE; // require_subcommand(1) lets no line through without one
}

} // namespace

std::span<const WorkshopCommand> WorkshopCommands()
{
    return kCommands;
}

std::string CommandHelpLine(const char* name, const char* usage, const char* summary)
{
    std::string words = std::string(name) + " " + usage;
    words.resize(std::max(words.size() + 1, kUsageColumn), ' ');
    return "  glyfkeep " + words + summary + "\n";
}

std::string WorkshopCommandLines()
{
    std::string lines;
    for (const WorkshopCommand& command : kCommands)
        lines += CommandHelpLine(command.name, command.usage, command.summary);
    return lines;
}

void CommandContext::Error(const std::string& text) const
{
    CommandLine(command, text);
}

void CommandContext::Report(const std::string& text) const
{
    if (!quiet)
        CommandLine(command, text);
}

// args must not be empty, since its first word is read here and in Dispatch's error message.
// Dispatch finishes before OutputChecked begins, and stdout is closed on return, so this can run
// once in a process and nothing may print to stdout after it.
int RunWorkshop(const std::vector<std::string>& args)
{
    return OutputChecked(args[0].c_str(), Dispatch(args));
}

} // namespace workshop
