// The launcher's main for a program of its own: a program that defines PalmtopMain and
// links the launcher (Glyfkeep::launcher, glyfkeep-launcher.pc) gets this main, which runs it
// with every option of the launcher, under the name it was started by.
#include "host/launcher.h"
#include "platform/program.h"

int main(int argc, char** argv)
{
    host::Program program;
    program.name = host::ProgramNameOf(argc > 0 ? argv[0] : nullptr);
    program.entry = PalmtopMain;
    return host::LauncherMain(argc, argv, program);
}
