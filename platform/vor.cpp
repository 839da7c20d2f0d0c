// Start-up and shut-down: securing the graphics service through the display program
// named by CGAGRAPH, identifying the model, the mode switches with the drawing defaults,
// and the one fatal exit.
#include "platform/vor.h"

#include <stdio.h>
#include <string.h>

#include "seam/dos.h"
#include "platform/gfx.h"
#include "platform/pointer.h"
#include "seam/int15.h"

namespace vor
{

int16_t HandheldModel = 0;
int16_t DisplayProgramRan = 0;

void VorReset()
{
    HandheldModel = 0;
    DisplayProgramRan = 0;
}

namespace
{

const char* const DISPLAY_PROGRAM_VARIABLE = "CGAGRAPH";

} // namespace

int16_t DetectModel()
{
    Regs regs;
    memset(&regs, 0, sizeof regs);
    regs.ax = IDENTIFY_CALL;
    Int15(regs);
    if (regs.bx != IDENTIFY_HP)
        return 0;
    if (regs.cx == IDENTIFY_95LX)
        return 95;
    if (regs.cx == IDENTIFY_100LX_200LX)
        return RegsHigh(regs.dx) != 0 ? 200 : 100;
    return 0;
}

int VorInit(int flag)
{
    if (flag && !GfxPresent()) {
        // The display program installs the service; its own status tells nothing, the
        // mode switch below decides.
        const char* path = DosGetEnv(DISPLAY_PROGRAM_VARIABLE);
        if (path) {
            DosRun(path, "x");
            DisplayProgramRan = 1;
        }
    }
    HandheldModel = DetectModel();
    if (flag && !GfxEnterGraphics())
        return 0;
    PointerInit(); // without a mouse driver nothing changes
    GfxSetColor(GFX_INK);
    GfxSetRule(GFX_REPLACE);
    GfxSetLineStyle(GFX_LINE_SOLID);
    GfxSetFont(FONT_DEFAULT);
    GfxMoveTo(0, 0);
    return 1;
}

int VorShutdown(int flag)
{
    int result = 0;
    if (flag)
        result = (int16_t)GfxLeaveGraphics(); // the service's AX, bit for bit, as 16-bit int
    if (DisplayProgramRan == 1) {
        // Looked up again: the path is not kept from the start.
        const char* path = DosGetEnv(DISPLAY_PROGRAM_VARIABLE);
        if (!path)
            return 0;
        return DosRun(path, nullptr);
    }
    return result;
}

void FatalError(const char* message, int code)
{
    GfxLeaveGraphics();
    fprintf(stderr, "Fatal error: %s\n", message);
    DosExit(code);
}

} // namespace vor
