// Seam: the line a program hands whoever runs it on what came of its run ("saved 3 notes",
// "nothing to do"). The launcher installs a handler and prints the last line after the run;
// with nothing installed, as on the palmtop itself, the line goes nowhere.
#pragma once

namespace vor
{

/// Receives each outcome line a program reports; the line is the program's and lives only
/// for the call, so a handler that keeps it copies it.
typedef void (*OutcomeHandler)(const char* line);

/// Installs handler (null: none) for the lines of Outcome; answers the handler installed
/// before, so that a caller can put it back.
OutcomeHandler SetOutcomeHandler(OutcomeHandler handler);
/// Hands line to the installed handler; a null line, or no handler, is ignored.
void Outcome(const char* line);

} // namespace vor
