// The icon editor as a program of the launcher (glyfkeep edit): its entry, its help, FILE's
// folder made a drive, and the line that says what was saved where.
#pragma once
#include <string>
#include <vector>

#include "host/launcher.h"

namespace glyfkeep
{

host::Program EditorProgram();

// glyfkeep edit's whole command line (argv[0] "edit"): FILE checked on the host first, so that
// a FILE that is no icon file is refused with its reason and status 1 before anything runs;
// then the launcher.
int EditorCommand(int argc, char** argv);

} // namespace glyfkeep
