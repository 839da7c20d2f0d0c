// glyfkeep: the icon workshop's commands, the icon editor (edit), the application list
// (apps), else the icon picker on the launcher, in a window or headless; a first word that is
// no file but a command mistyped is answered with the command it looks like.
#include <cstdio>
#include <string>
#include <vector>

#include "glyfkeep/apps_program.h"
#include "glyfkeep/command_words.h"
#include "glyfkeep/editor_program.h"
#include "glyfkeep/picker_program.h"
#include "workshop/workshop.h"

int main(int argc, char** argv)
{
    if (argc > 1 && std::string(argv[1]) == "edit")
        return glyfkeep::EditorCommand(argc - 1, argv + 1);
    if (argc > 1 && std::string(argv[1]) == "apps")
        return glyfkeep::AppsCommand(argc - 1, argv + 1);
    if (argc > 1 && workshop::IsWorkshopCommand(argv[1]))
        return workshop::RunWorkshop(std::vector<std::string>(argv + 1, argv + argc));
    // The picker's FILE, unless it is no file and looks like a command mistyped.
    if (argc > 1) {
        if (std::string error = glyfkeep::MistypedCommandError(argv[1]); !error.empty()) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return host::EXIT_USAGE;
        }
    }
    return host::LauncherMain(argc, argv, glyfkeep::PickerProgram());
}
