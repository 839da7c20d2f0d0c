// The system services gateway: presence, the task table and the clipboard's "TEXT".
#pragma once
#include <stdint.h>
#include "seam/sysgate.h"

namespace vor
{

int SysServicesPresent();
SysAnswer SysCall(uint16_t service, SysArg a = SysArg(), SysArg b = SysArg(), SysArg c = SysArg(),
                  SysArg d = SysArg());
int TaskActive(uint16_t hotKey);
void ClipPutText(const char* text);
// Stores at most max bytes of the clipboard's "TEXT" (no terminator) and answers how many
// it stored: 0 when nothing was stored.
int16_t ClipGetText(char* buffer, int16_t max);

} // namespace vor
