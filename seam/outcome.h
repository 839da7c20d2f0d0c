// Seam: the line a program hands whoever runs it on what came of its run ("saved 3 notes",
// "nothing to do"). The launcher installs a handler and prints the last line after the run;
// with nothing installed, as on the palmtop itself, the line goes nowhere.
#pragma once

namespace vor
{

/// Receives each outcome line a program reports, with the context it was installed with;
/// the line is the program's and lives only for the call, so a handler that keeps it copies it.
typedef void (*OutcomeHandler)(void* context, const char* line);

/// @brief An outcome handler as installed: the handler and the context it gets back (as with
/// the interrupts' InterruptBinding). An empty binding ({}) is no handler.
struct OutcomeBinding {
    OutcomeHandler handler; ///< receives the lines; null: none
    void* context;          ///< handed back to handler; the installer keeps it valid
};

/// Installs binding (empty: none) for the lines of Outcome; answers the binding installed
/// before, so that a caller can put it back.
OutcomeBinding SetOutcomeHandler(OutcomeBinding binding);
/// Hands line to the installed handler; a null line, or no handler, is ignored.
void Outcome(const char* line);

} // namespace vor
