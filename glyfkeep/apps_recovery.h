// The list editor's way out when the window is closed or a signal ends it: the close button
// asks as Esc does, and SIGTERM or SIGHUP keep the unsaved list beside FILE under a name
// nothing has (FILE.save, else FILE.save.1, ...), with a line on the standard error stream
// that says where.
#pragma once
#include <cstdint>
#include <vector>

#include "lxsim/machine.h"

namespace glyfkeep
{

// The keys by which the window's close button asks the program to leave: an Esc for each
// dialog or message box open over the list, then the Esc that asks about unsaved changes;
// none (the run ends at once) when the list is as saved and nothing is open over it.
std::vector<uint16_t> AppsCloseKeys(const lxsim::Machine& machine);

// At a wait for a key: the host path of the edited file made ready for the signal handler,
// and the backup's permissions made the file's (KeepBackupPermissions).
void PrepareAppsRecovery(const lxsim::Machine& machine);

// From the signal handler: writes the unsaved list, when there is one, to a new file beside
// FILE and says where (or that it could not). Only async-signal-safe calls; never replaces a
// file.
void KeepAppsRecovery(int signal);

} // namespace glyfkeep
