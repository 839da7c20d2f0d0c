// Start-up and shut-down of a program on the toolkit: securing the graphics service
// (through the display program named by CGAGRAPH), identifying the model, the mode
// switches, and the one fatal exit.
#pragma once
#include <stdint.h>

namespace vor
{

/// The model found by the last VorInit: 95, 100, 200, or 0 for a PC or an unknown model.
/// 0 until VorInit runs.
extern int16_t HandheldModel;
/// 1 once VorInit started the display program named by CGAGRAPH; never cleared, so
/// VorShutdown knows to start it again to restore the display.
extern int16_t DisplayProgramRan;
/// Both back to 0, as at load (for tests).
void VorReset();

/// Asks the identification call: 95 for a 95LX, 100 or 200 for a 100LX or 200LX (by DH),
/// 0 for anything else, including a PC that does not answer the call.
int16_t DetectModel();
/// Starts a program on the toolkit. With flag nonzero: when the graphics service is
/// missing, runs the display program named by CGAGRAPH with the argument "x" (if the
/// variable is set); sets HandheldModel; switches to graphics mode and sends the drawing
/// defaults (ink, replace, solid lines, FONT_DEFAULT, the pen at 0, 0), and looks for a
/// mouse (PointerInit: reset and its pointer shown). With flag 0 only the model is
/// identified. Answers 1, or 0 when graphics mode could not be entered.
int VorInit(int flag);
/// Ends a program on the toolkit. With flag nonzero the screen goes back to text mode.
/// When VorInit ran the display program, it is run again without an argument and its
/// exit status is the answer (0 when CGAGRAPH is no longer set); otherwise the answer is
/// the mode switch's AX (0 with flag 0 or without the service). A program returns it as
/// its exit status.
int VorShutdown(int flag);
/// Ends the program at once: back to text mode, the line "Fatal error: MESSAGE" on the
/// standard error stream, and exit status code. Never returns; nothing is released.
[[noreturn]] void FatalError(const char* message, int code);

} // namespace vor
