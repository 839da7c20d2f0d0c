// The system services gateway: presence, the task table and the clipboard's "TEXT".
#pragma once
#include <stdint.h>
#include "seam/sysgate.h"

namespace vor
{

/// 1 when the system services are installed: vectors 7Eh and 7Fh are both set and neither
/// points at a bare interrupt return; else 0. The task and clipboard calls ask it first.
int SysServicesPresent();
/// One system service call with up to four arguments; unused ones are left out, so the
/// service sees only those given. Answers what the service answered (AX = service when
/// nothing is installed). It does not ask SysServicesPresent.
SysAnswer SysCall(uint16_t service, SysArg a = SysArg(), SysArg b = SysArg(), SysArg c = SysArg(),
                  SysArg d = SysArg());
/// 1 when a task record of the task table has this hot key (a KeyCode such as A400h) and
/// a state other than closed; 0 otherwise, and without the services.
int TaskActive(uint16_t hotKey);
/// Puts text (zero-terminated, at most 65535 bytes) on the clipboard as a new clip owned
/// by "IhEdit" with the one representation "TEXT" (line ends CR as the text has them).
/// Does nothing without the services or when the clipboard cannot be opened; a failure
/// part way leaves whatever the clipboard made of it, and the clipboard is closed again.
void ClipPutText(const char* text);
/// Copies at most max bytes of the clipboard's "TEXT" into buffer, with no terminator,
/// and answers how many it stored (never more than CLIP_READ_MAX); 0 when nothing was
/// stored: no services, no clipboard, no "TEXT", or a failed read.
int16_t ClipGetText(char* buffer, int16_t max);

} // namespace vor
