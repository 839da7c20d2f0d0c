// A program for the launcher's tests, on the launcher's own main: it does the steps its
// arguments name, in order, so that a test can end a run every way a program can.
//   report TEXT   hand the launcher TEXT as the run's outcome
//   args          report its argv, joined by '|'
//   key           wait for a key
//   fatal N       end through the fatal exit with status N
//   return N      return N from the entry routine
//   exit N        end through DOS's exit with status N
//   allocs N      ask for N blocks of 16 bytes (kept), a refusal not ending the run; report
//                 the number of the first request and "+" or "-" for each ("7:++-+")
//   fill SIZE     ask for blocks of SIZE bytes until one is refused; report how many were had
//   runaway       ask for blocks until the heap is exhausted, under the toolkit's own hook
//   (the blocks of these three steps are kept to the run's end)
//   busy          loop for ever without waiting for a key
//   fopen NAME    open the host file NAME for reading with the C library, by fopen then open
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "platform/keys.h"
#include "platform/mem.h"
#include "seam/dos.h"
#include "platform/program.h"
#include "platform/vor.h"

namespace
{

int GiveUp(uint16_t)
{
    return 0;
}

// The blocks the heap steps were given stay reachable to the end, as a program's data would
// be, so that a leak checker sees none lost. Answers whether block is one.
void* kept[4096];
int keptCount = 0;
bool Keep(void* block)
{
    if (block && keptCount < (int)(sizeof kept / sizeof kept[0]))
        kept[keptCount++] = block;
    return block != nullptr;
}

// args: the whole argv, joined by '|', as the outcome.
void ReportArgs(int argc, char** argv)
{
    char line[256] = "";
    for (int k = 0; k < argc; ++k) {
        if (k > 0)
            strncat(line, "|", sizeof line - strlen(line) - 1);
        strncat(line, argv[k], sizeof line - strlen(line) - 1);
    }
    vor::VorReportOutcome(line);
}

// allocs N: the first request's number, then '+' or '-' for each of N blocks of 16 bytes.
void ReportAllocs(int count)
{
    vor::MemFailHook previous = vor::SetMemFailHook(GiveUp);
    char line[80];
    int at = snprintf(line, sizeof line, "%lu:", (unsigned long)vor::MemRequestCount() + 1);
    for (int k = 0; k < count && at < (int)sizeof line - 1; ++k) {
        void* block = vor::MemAlloc(16);
        line[at++] = block ? '+' : '-';
        Keep(block);
    }
    line[at] = '\0';
    vor::SetMemFailHook(previous);
    vor::VorReportOutcome(line);
}

// fill SIZE: how many blocks of SIZE bytes the heap gave before its first refusal.
void ReportFill(uint16_t size)
{
    vor::MemFailHook previous = vor::SetMemFailHook(GiveUp);
    long blocks = 0;
    while (Keep(vor::MemAlloc(size)))
        ++blocks;
    vor::SetMemFailHook(previous);
    char line[40];
    snprintf(line, sizeof line, "%ld blocks", blocks);
    vor::VorReportOutcome(line);
}

} // namespace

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
            ReportArgs(argc, argv);
        } else if (strcmp(step, "key") == 0) {
            vor::ReadKey();
        } else if (strcmp(step, "fatal") == 0) {
            vor::FatalError("probe", atoi(value));
        } else if (strcmp(step, "exit") == 0) {
            vor::DosExit(atoi(value));
        } else if (strcmp(step, "allocs") == 0) {
            ReportAllocs(atoi(value));
            ++i;
        } else if (strcmp(step, "fill") == 0) {
            ReportFill((uint16_t)atoi(value));
            ++i;
        } else if (strcmp(step, "runaway") == 0) {
            while (Keep(vor::MemAlloc(4096))) {
            }
        } else if (strcmp(step, "busy") == 0) {
            volatile unsigned long spin = 0;
            for (;;)
                spin = spin + 1;
        } else if (strcmp(step, "fopen") == 0) {
            if (FILE* file = fopen(value, "rb"))
                fclose(file);
            int fd = open(value, O_RDONLY);
            if (fd >= 0)
                close(fd);
            ++i;
        } else if (strcmp(step, "return") == 0) {
            vor::VorShutdown(1);
            return atoi(value);
        }
    }
    vor::VorShutdown(1);
    return 0;
}
