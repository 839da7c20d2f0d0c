// greeter: a small program of its own on the Glyfkeep toolkit. It asks for a name in a
// message box with an input line, greets it, and tells the launcher what came of the run.
// Its first argument, when given, is who greets. Status 0 after a greeting, 10 when the
// user quit without one.
#include <stdio.h>

#include "dialog/dialog.h"
#include "dialog/msgbox.h"
#include "platform/program.h"
#include "platform/vor.h"

namespace
{

enum { NAME_SIZE = 81 }; // an input line holds at most 80 characters
enum { STATUS_GREETED = 0, STATUS_QUIT = 10 };

} // namespace

int PalmtopMain(int argc, char** argv)
{
    if (!vor::VorInit(1))
        vor::FatalError("VorInit failed", 1);
    const char* greeter = argc > 1 ? argv[1] : "the palmtop";
    char name[NAME_SIZE] = "";
    // The box counts its items input line first: Enter there answers 0, the buttons 1
    // (Greet) and 2 (Quit), Esc DR_CANCEL.
    int16_t answer =
        vor::MessageBox("Greeter", "Hello from %s.|Your name:| ", name, "!&Greet|&Quit", greeter);
    bool greeted = (answer == 0 || answer == 1 || answer == vor::DR_OK) && name[0] != 0;
    char line[NAME_SIZE + 16];
    if (greeted) {
        vor::MessageBox("Greeter", "|Hello, %s!|", nullptr, "  OK  ", name);
        snprintf(line, sizeof line, "greeted %s", name);
    } else {
        snprintf(line, sizeof line, "no greeting from %s", greeter);
    }
    vor::VorReportOutcome(line);
    vor::VorShutdown(1);
    return greeted ? STATUS_GREETED : STATUS_QUIT;
}
