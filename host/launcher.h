// The launcher's run: builds the emulated palmtop from the options, wires a front end
// (window or headless key script) and the screenshots to it, and runs the picker.
#pragma once
#include "host/options.h"

namespace host
{

// Exit statuses of the launcher itself; any other status is the program's own.
enum : int {
    EXIT_USAGE = 2,         // bad command line, no display for the window, no drive
    EXIT_SCRIPT_ENDED = 3,  // the key script ran out while the program waits for a key
    EXIT_WINDOW_CLOSED = 4, // the window was closed: the run ends without saving
};

int RunLauncher(const LaunchOptions& options);

} // namespace host
