// Start-up and shut-down of a program on the toolkit: securing the graphics service
// (through the display program named by CGAGRAPH), identifying the model, the mode
// switches, and the one fatal exit.
#pragma once
#include <stdint.h>

namespace vor
{

extern int16_t HandheldModel;     // 95, 100, 200, or 0; set by every VorInit
extern int16_t DisplayProgramRan; // 1 once VorInit started the display program; never cleared
void VorReset();                  // both back to 0, as at load (for tests)

int16_t DetectModel();
int VorInit(int flag);
int VorShutdown(int flag);
[[noreturn]] void FatalError(const char* message, int code);

} // namespace vor
