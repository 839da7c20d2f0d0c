// glyfkeep: the icon picker on the emulated palmtop, in a window or headless.
#include <cstdio>
#include <string>
#include <vector>

#include "host/launcher.h"
#include "host/options.h"
#include "host/workshop.h"

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && host::IsWorkshopCommand(args[0]))
        return host::RunWorkshop(args);
    host::ParseResult parsed = host::ParseOptions(args);
    if (!parsed.ok) {
        std::fprintf(stderr, "glyfkeep: %s\n", parsed.error.c_str());
        return host::EXIT_USAGE;
    }
    if (parsed.options.help) {
        std::fputs(host::HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("glyfkeep %s\n", GLYFKEEP_VERSION);
        return 0;
    }
    return host::RunLauncher(parsed.options);
}
