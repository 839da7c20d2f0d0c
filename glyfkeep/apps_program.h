// The application list editor as a program of the launcher (glyfkeep apps): its entry, its
// help, FILE's folder made a drive, and the line that says what was saved where.
#pragma once
#include "host/launcher.h"

namespace glyfkeep
{

host::Program AppsProgram();

// glyfkeep apps's whole command line (argv[0] "apps"): FILE checked on the host first, so that
// a FILE that is no APPMGR.DAT is refused with its reason and status 1 before anything runs;
// then the launcher.
int AppsCommand(int argc, char** argv);

} // namespace glyfkeep
