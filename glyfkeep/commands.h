// glyfkeep's commands in one table: the programs on the launcher (edit, apps), then the
// workshop's commands in the workshop's table's order. The first word of the command line
// picks one; a word that names none goes on to the picker, whose FILE it is.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace glyfkeep
{

struct Command {
    const char* name;
    int (*run)(int argc, char** argv); // the command line from the command's word on
};

// edit, apps, then the workshop's commands.
std::vector<Command> Commands();

// The command the word names, exactly; null: none, the word is the picker's.
std::optional<Command> FindCommand(const std::string& word);

// The lines of glyfkeep --help that list the programs on the launcher (edit, apps), as the
// workshop's list its commands.
std::string ProgramCommandLines();

} // namespace glyfkeep
