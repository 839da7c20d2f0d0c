// The launcher's main for a program of its own: a program that defines PalmtopMain and
// links the launcher (Glyfkeep::launcher, glyfkeep-launcher.pc) gets this main, which runs it
// with every option of the launcher, under the name it was started by.
// The link asks for this file's anchor (-u GlyfkeepLauncherMain, in the CMake target and the
// pkg-config flags), so that its main is linked even when the program defines a main of its
// own: a program that defines main instead of PalmtopMain then fails to link, the linker
// naming the PalmtopMain it lacks, instead of starting without the emulated palmtop.
#include "host/launcher.h"
#include "platform/program.h"

extern "C" {
extern const int GlyfkeepLauncherMain;
const int GlyfkeepLauncherMain = 1;
}

int main(int argc, char** argv)
{
    host::Program program;
    program.name = host::ProgramNameOf(argc > 0 ? argv[0] : nullptr);
    program.entry = PalmtopMain;
    return host::LauncherMain(argc, argv, program);
}
