// A program that keeps a file of its own on drive C:, built by the install test against the
// installed package alone: it makes C:\NOTES (once), writes its argument to C:\NOTES\NOTE.TXT
// through a temporary and a rename, then lists C:\NOTES\*.TXT and reports each entry as
// "NAME SIZE"; a call that fails ends the run with status 1 and says which.
#include <stdio.h>
#include <string.h>

#include "platform/program.h"
#include "platform/vor.h"
#include "seam/dos_files.h"

namespace
{

int Failed(const char* what)
{
    vor::VorReportOutcome(what);
    vor::VorShutdown(1);
    return 1;
}

} // namespace

int PalmtopMain(int argc, char** argv)
{
    if (!vor::VorInit(1))
        vor::FatalError("VorInit failed", 1);
    const char* text = argc > 1 ? argv[1] : "";
    vor::DosFindData found;
    if (vor::DosFindFirst("C:\\NOTES", vor::DOS_ATTR_FOLDER, &found) != vor::DOS_FOUND &&
        vor::DosMakeFolder("C:\\NOTES") != 0)
        return Failed("cannot make C:\\NOTES");
    char temporary[80];
    vor::DosFile* file = vor::DosCreateTemp("C:\\NOTES", temporary, sizeof temporary);
    if (!file)
        return Failed("cannot make a temporary");
    size_t length = strlen(text);
    bool written = vor::DosWrite(text, 1, length, file) == length && vor::DosFlush(file) == 0;
    if (vor::DosClose(file) != 0 || !written ||
        vor::DosRename(temporary, "c:\\notes\\note.txt") != 0) {
        vor::DosRemove(temporary);
        return Failed("cannot write C:\\NOTES\\NOTE.TXT");
    }
    char line[200] = "";
    for (int answer = vor::DosFindFirst("C:\\NOTES\\*.TXT", 0, &found); answer == vor::DOS_FOUND;
         answer = vor::DosFindNext(&found)) {
        char entry[40];
        snprintf(entry, sizeof entry, "%s%s %lu", line[0] ? ", " : "", found.name,
                 (unsigned long)found.size);
        strncat(line, entry, sizeof line - strlen(line) - 1);
    }
    vor::VorReportOutcome(line);
    vor::VorShutdown(1);
    return 0;
}
