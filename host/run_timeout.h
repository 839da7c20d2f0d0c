// --timeout: a run that goes on past its time is ended by the launcher with status 6 and a
// line that says so, whatever the program is doing (a loop that never waits for a key, a
// program it started that hangs), so that a headless run in a test or CI always ends.
#pragma once
#include <string>

namespace host
{

// Starts the clock: after seconds the process writes "NAME: LINE" to the standard error
// stream and ends with status 6 (EXIT_TIMED_OUT) at once; what the run would have written
// after it (screenshots, statistics) is not written.
void ArmRunTimeout(const std::string& programName, double seconds);
// Stops the clock (the run ended in time).
void DisarmRunTimeout();

} // namespace host
