// Seam: the line a program hands whoever runs it on what came of its run ("saved 3 notes",
// "nothing to do"). The launcher installs a handler and prints the last line after the run;
// with nothing installed, as on the palmtop itself, the line goes nowhere.
#pragma once

namespace vor
{

typedef void (*OutcomeHandler)(const char* line);

OutcomeHandler SetOutcomeHandler(OutcomeHandler handler); // returns the handler installed before
void Outcome(const char* line);                           // null or nothing installed: ignored

} // namespace vor
