// Seam: the line a program hands whoever runs it on what came of its run ("saved 3 notes",
// "nothing to do"), and beside it the named facts of the run ("saves" 2, the "path" edited)
// from which a front end words lines and states of its own. The emulated palmtop installs
// handlers and keeps the last line and each fact's last value for the launcher and the page;
// with nothing installed, as on the palmtop itself, they go nowhere.
#pragma once
#include <stdint.h>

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

/// Receives each fact a program reports of its run, with the context it was installed with:
/// its name and a number (text null), or its name and a text. Both strings are the program's
/// and live only for the call.
typedef void (*FactHandler)(void* context, const char* name, int16_t number, const char* text);

/// @brief A fact handler as installed: the handler and the context it gets back. An empty
/// binding ({}) is no handler.
struct FactBinding {
    FactHandler handler; ///< receives the facts; null: none
    void* context;       ///< handed back to handler; the installer keeps it valid
};

/// Installs binding (empty: none) for the facts of Fact; answers the binding installed before.
FactBinding SetFactHandler(FactBinding binding);
/// Hands a fact to the installed handler; a null name, or no handler, is ignored.
void Fact(const char* name, int16_t number, const char* text);

} // namespace vor
