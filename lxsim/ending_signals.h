// The signals that end a process from outside (Ctrl+C, kill, a closed terminal), taken over
// by a handler that removes a save's temporaries before the process ends as the signal says.
#pragma once

namespace lxsim
{

// Installs handler for SIGINT, SIGTERM and SIGHUP wherever the signal still has its default:
// a front end that handles a signal itself (the window's) or ignores it keeps it so. Done once
// for each handler, however often it is called (it is called at each temporary made).
void CatchEndingSignals(void (*handler)(int signal));

} // namespace lxsim
