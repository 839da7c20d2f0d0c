// The icon picker as a program of the launcher: its entry, its help, its sample drive, and
// the report that words what came of a run from the picker's own account of it.
#pragma once
#include "host/launcher.h"

namespace glyfkeep
{

host::Program PickerProgram();

} // namespace glyfkeep
