// What a program said about ending its run from outside, kept for whoever runs it to read.
#include "seam/leave.h"

namespace vor
{

namespace
{

uint16_t closeKeys[CLOSE_KEYS_MAX];
int16_t closeKeyCount = 0;
int16_t unsavedWork = 0;

} // namespace

void SetCloseKeys(const uint16_t* keys, int16_t count)
{
    if (!keys || count < 0)
        count = 0;
    if (count > CLOSE_KEYS_MAX)
        count = CLOSE_KEYS_MAX;
    for (int16_t i = 0; i < count; ++i)
        closeKeys[i] = keys[i];
    closeKeyCount = count;
}

int16_t GetCloseKeys(uint16_t* out)
{
    for (int16_t i = 0; i < closeKeyCount; ++i)
        out[i] = closeKeys[i];
    return closeKeyCount;
}

void SetUnsavedWork(int16_t unsaved)
{
    unsavedWork = unsaved ? 1 : 0;
}

int16_t HoldsUnsavedWork()
{
    return unsavedWork;
}

void LeaveReset()
{
    closeKeyCount = 0;
    unsavedWork = 0;
}

} // namespace vor
