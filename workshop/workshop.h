// The icon workshop: glyfkeep's subcommands around the application manager's files (list,
// export, sheet, convert, pack, unpack), on the same loaders as the picker.
#pragma once
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace CLI
{
class App;
}

namespace workshop
{

// Exit statuses of the workshop.
enum : int { WORKSHOP_DONE = 0, WORKSHOP_REFUSED = 1, WORKSHOP_USAGE = 2 };

// What a command's run is given beside its own request: its word, which begins its lines,
// and --quiet.
struct CommandContext {
    const char* command = "";
    bool quiet = false; // no reports, only errors

    // "glyfkeep COMMAND: TEXT" on stderr.
    void Error(const std::string& text) const;
    // The same for what the command did (the files it wrote), which --quiet leaves out. Data,
    // such as list's, goes to stdout; reports and errors to stderr.
    void Report(const std::string& text) const;
};

// A command's run of the request its options were bound to, once the line is parsed.
using CommandRun = std::function<int(const CommandContext& context)>;

// One of the workshop's commands: its word, what follows the word in its usage, and what it
// makes, as glyfkeep --help lists it; and the command's own part, in its own file
// (workshop/workshop_NAME.cpp): its description and options declared on its subcommand,
// bound to a request of its own, and the run of that request.
struct WorkshopCommand {
    const char* name;
    const char* usage;
    const char* summary;
    CommandRun (*declare)(CLI::App& command);
};

// Every command of the workshop, in the order the help lists them.
std::span<const WorkshopCommand> WorkshopCommands();

// A command's line in glyfkeep --help: "  glyfkeep NAME USAGE  SUMMARY" and a new line, the
// summaries of every command in one column.
std::string CommandHelpLine(const char* name, const char* usage, const char* summary);

// The lines of glyfkeep --help that list the workshop's commands, one a command.
std::string WorkshopCommandLines();

int RunWorkshop(const std::vector<std::string>& args); // args[0] is the command

// A file name from a slot and an application's name as shown, safe on every file system:
// "NN-Name.ext" of letters, digits, '-' and '_'.
std::string SafeFileName(int slot, const std::string& shownName, const std::string& extension);

} // namespace workshop
