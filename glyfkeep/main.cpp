// glyfkeep: the command its first word names in glyfkeep's table of commands (the icon
// editor, the application list, the icon workshop's), else the icon picker on the launcher,
// in a window or headless; a first word that is no file but a command mistyped is answered
// with the command it looks like.
#include <cstdio>
#include <optional>
#include <string>

#include "glyfkeep/command_words.h"
#include "glyfkeep/commands.h"
#include "glyfkeep/picker_program.h"

int main(int argc, char** argv)
{
    if (argc > 1) {
        if (std::optional<glyfkeep::Command> command = glyfkeep::FindCommand(argv[1]))
            return command->run(argc - 1, argv + 1);
        // The picker's FILE, unless it is no file and looks like a command mistyped.
        if (std::string error = glyfkeep::MistypedCommandError(argv[1]); !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return host::EXIT_USAGE;
        }
    }
    return host::LauncherMain(argc, argv, glyfkeep::PickerProgram());
}
