// A program for the launcher's tests, on the launcher's own main: it does the steps its
// arguments name, in order, so that a test can end a run every way a program can.
//   report TEXT   hand the launcher TEXT as the run's outcome
//   args          report its argv, joined by '|'
//   key           wait for a key
//   fatal N       end through the fatal exit with status N
//   return N      return N from the entry routine
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/keys.h"
#include "platform/program.h"
#include "platform/vor.h"

int PalmtopMain(int argc, char** argv)
{
    if (!vor::VorInit(1))
        vor::FatalError("VorInit failed", 1);
    for (int i = 1; i < argc; ++i) {
        const char* step = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : "0";
        if (strcmp(step, "report") == 0) {
            vor::VorReportOutcome(value);
            ++i;
        } else if (strcmp(step, "args") == 0) {
            char line[256] = "";
            for (int k = 0; k < argc; ++k) {
                if (k > 0)
                    strncat(line, "|", sizeof line - strlen(line) - 1);
                strncat(line, argv[k], sizeof line - strlen(line) - 1);
            }
            vor::VorReportOutcome(line);
        } else if (strcmp(step, "key") == 0) {
            vor::ReadKey();
        } else if (strcmp(step, "fatal") == 0) {
            vor::FatalError("probe", atoi(value));
        } else if (strcmp(step, "return") == 0) {
            vor::VorShutdown(1);
            return atoi(value);
        }
    }
    vor::VorShutdown(1);
    return 0;
}
