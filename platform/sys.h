// The system services gateway: presence, the task table and the clipboard's "TEXT".
#pragma once
#include <stdint.h>
#include "platform/sysgate.h"

namespace vor
{

enum : uint16_t {
    SYS_TASK_TABLE = 0x490D,
    SYS_TASK_COUNT = 0x4F14,
    SYS_CLIP_OPEN = 0x4701,
    SYS_CLIP_CLOSE = 0x4702,
    SYS_CLIP_NEW = 0x4703,
    SYS_CLIP_BEGIN_REP = 0x4705,
    SYS_CLIP_END_REP = 0x4706,
    SYS_CLIP_FIND_REP = 0x4708,
    SYS_CLIP_WRITE = 0x4709,
    SYS_CLIP_READ = 0x470A,
};

enum { TASK_RECORD_SIZE = 62, TASK_HOTKEY_OFFSET = 12, TASK_STATE_OFFSET = 28 };

int SysServicesPresent();
SysAnswer SysCall(uint16_t service, SysArg a = SysArg(), SysArg b = SysArg(), SysArg c = SysArg(),
                  SysArg d = SysArg());
int TaskActive(uint16_t hotKey);
void ClipPutText(const char* text);
// Stores at most max bytes of the clipboard's "TEXT" (no terminator) and answers how many
// it stored: 0 when nothing was stored.
int16_t ClipGetText(char* buffer, int16_t max);

} // namespace vor
