// drive_probe: a program that reads a file of drive C: and writes one, for the tests of a
// program's page against the same program on the launcher. On a screen with a line of its
// own across the middle, it shows the first line of C:\IN.TXT in a message box (Write,
// Cancel: hot keys Alt+W, Alt+C) and on Write saves it in upper case as C:\OUT.TXT; then it
// waits for a key on its own screen again, and its outcome line says what it did.
#include <ctype.h>
#include <stdio.h>
#include <string.h>

#include "dialog/msgbox.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/program.h"
#include "platform/vor.h"
#include "seam/dos_files.h"

int PalmtopMain(int, char**)
{
    if (!vor::VorInit(1))
        vor::FatalError("VorInit failed", 1);
    char text[64] = "";
    size_t length = 0;
    if (vor::DosFile* in = vor::DosOpen("C:\\IN.TXT", "rb")) {
        length = vor::DosRead(text, 1, sizeof text - 1, in);
        vor::DosClose(in);
    }
    text[length] = 0;
    text[strcspn(text, "\r\n")] = 0;
    length = strlen(text);
    // Wider than the box that covers it: the box's window takes it away and gives it back.
    vor::GfxText(0, 96, "The probe reads C:\\IN.TXT and writes C:\\OUT.TXT, in capitals.");
    int16_t answer = vor::MessageBox("Drive probe", "C:\\IN.TXT holds:|%s", nullptr,
                                     "&Write|&Cancel", length ? text : "(nothing)");
    char line[96];
    if (answer == 0 || answer == vor::DR_OK) {
        for (size_t i = 0; i < length; ++i)
            text[i] = (char)toupper((unsigned char)text[i]);
        vor::DosFile* out = vor::DosOpen("C:\\OUT.TXT", "wb");
        bool written = out && vor::DosWrite(text, 1, length, out) == length;
        if (out && vor::DosClose(out) != 0)
            written = false;
        snprintf(line, sizeof line,
                 written ? "wrote C:\\OUT.TXT (%u bytes)" : "could not write C:\\OUT.TXT",
                 (unsigned)length);
    } else {
        snprintf(line, sizeof line, "cancelled");
    }
    vor::GfxText(0, 180, "Press a key to end.");
    vor::ReadKey();
    vor::VorReportOutcome(line);
    vor::VorShutdown(1);
    return 0;
}
