// The system services gateway: the presence test on the two interrupt vectors, SysCall,
// the task table look-up and the clipboard's "TEXT" representation.
#include "platform/sys.h"

#include <string.h>

#include "platform/words.h"

namespace vor
{

namespace
{

const uint8_t INTERRUPT_RETURN = 0xCF;
const char* const CLIP_OWNER = "IhEdit";
const char* const CLIP_TEXT = "TEXT";

int VectorInstalled(uint8_t vector)
{
    IntVector entry = ReadIntVector(vector);
    if (entry.offset == 0 && entry.segment == 0)
        return 0;
    // A bare interrupt return is what a system without the services leaves there.
    return entry.firstByte != INTERRUPT_RETURN;
}

} // namespace

int SysServicesPresent()
{
    return VectorInstalled(0x7E) && VectorInstalled(0x7F);
}

SysAnswer SysCall(uint16_t service, SysArg a, SysArg b, SysArg c, SysArg d)
{
    const SysArg given[SYS_MAX_ARGS] = {a, b, c, d};
    SysArg args[SYS_MAX_ARGS];
    int count = 0;
    for (const SysArg& arg : given)
        if (arg.kind != SysArg::NONE)
            args[count++] = arg;
    return SysGateway(service, args, count);
}

int TaskActive(uint16_t hotKey)
{
    if (!SysServicesPresent())
        return 0;
    const uint8_t* table = (const uint8_t*)SysCall(SYS_TASK_TABLE).ptr;
    uint16_t count = SysCall(SYS_TASK_COUNT).ax;
    if (!table)
        return 0;
    for (uint16_t i = 0; i < count; ++i) {
        const uint8_t* record = table + (size_t)i * TASK_RECORD_SIZE;
        if ((uint16_t)GetWord(record + TASK_HOTKEY_OFFSET) == hotKey &&
            record[TASK_STATE_OFFSET] != 0)
            return 1;
    }
    return 0;
}

void ClipPutText(const char* text)
{
    if (!SysServicesPresent())
        return;
    if (SysCall(SYS_CLIP_OPEN).ax != 0)
        return; // not ours to close
    if (SysCall(SYS_CLIP_NEW, CLIP_OWNER).ax == 0) {
        SysCall(SYS_CLIP_BEGIN_REP, CLIP_TEXT);
        SysCall(SYS_CLIP_WRITE, text, (int)(uint16_t)strlen(text));
        SysCall(SYS_CLIP_END_REP);
    }
    SysCall(SYS_CLIP_CLOSE);
}

int16_t ClipGetText(char* buffer, int16_t max)
{
    if (!SysServicesPresent())
        return 0;
    if (SysCall(SYS_CLIP_OPEN).ax != 0)
        return 0;
    int16_t stored = 0;
    uint16_t index = 0;
    uint16_t size = 0;
    if (SysCall(SYS_CLIP_FIND_REP, CLIP_TEXT, &index, &size).ax == 0) {
        // The size is a word: a text of 32 KB or more is as long, not negative. One read
        // moves at most CLIP_READ_MAX bytes, so no more are asked for or reported: the
        // count answered is always what the buffer received.
        long n = max < (long)size ? max : (long)size;
        if (n > CLIP_READ_MAX)
            n = CLIP_READ_MAX;
        stored = n < 0 ? (int16_t)0 : (int16_t)n; // a negative max stores nothing
        SysCall(SYS_CLIP_READ, index, 0, buffer, stored);
    }
    SysCall(SYS_CLIP_CLOSE);
    return stored;
}

} // namespace vor
