// The table of glyfkeep's commands: the programs on the launcher of their own, and the
// workshop's commands from the workshop's table, every one run by the same words it was
// given.
#include "glyfkeep/commands.h"

#include "glyfkeep/apps_program.h"
#include "glyfkeep/editor_program.h"
#include "workshop/workshop.h"

namespace glyfkeep
{

namespace
{

// A program on the launcher, with its line in glyfkeep --help.
struct ProgramCommand {
    const char* name;
    const char* usage;
    const char* summary;
    int (*run)(int argc, char** argv);
};

const ProgramCommand kPrograms[] = {
    {"edit", "[FILE]", "an icon drawn large, edited and saved", EditorCommand},
    {"apps", "[FILE]", "APPMGR.DAT's applications edited and saved", AppsCommand},
};

int RunWorkshopWords(int argc, char** argv)
{
    return workshop::RunWorkshop(std::vector<std::string>(argv, argv + argc));
}

} // namespace

std::vector<Command> Commands()
{
    std::vector<Command> commands;
    for (const ProgramCommand& program : kPrograms)
        commands.push_back({program.name, program.run});
    for (const workshop::WorkshopCommand& command : workshop::WorkshopCommands())
        commands.push_back({command.name, RunWorkshopWords});
    return commands;
}

std::optional<Command> FindCommand(const std::string& word)
{
    for (const Command& command : Commands())
        if (word == command.name)
            return command;
    return std::nullopt;
}

std::string ProgramCommandLines()
{
    std::string lines;
    for (const ProgramCommand& program : kPrograms)
        lines += workshop::CommandHelpLine(program.name, program.usage, program.summary);
    return lines;
}

} // namespace glyfkeep
