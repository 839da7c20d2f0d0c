// The editor's unsaved icon kept when a signal ends it without a question (SIGTERM, SIGHUP):
// a recovery copy beside FILE under a name nothing has (FILE.save, else FILE.save.1, ...), as
// nano keeps its .save files, and a line on the standard error stream that says where.
#pragma once
#include "lxsim/machine.h"

namespace glyfkeep
{

// At a wait for a key: the host path of the file the editor edits, made ready for the signal
// handler, which cannot map a DOS path itself.
void PrepareEditorRecovery(const lxsim::Machine& machine);

// From the signal handler: writes the unsaved icon, when there is one, to a new file beside
// FILE and says where (or that it could not). Only async-signal-safe calls; never replaces a
// file.
void KeepEditorRecovery(int signal);

} // namespace glyfkeep
