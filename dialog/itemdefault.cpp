// The default item handler: the answers every item gives to the messages it does not take.
#include "dialog/itemdefault.h"

namespace vor
{

int16_t IhDefault(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                  DialogItem* item)
{
    (void)argument;
    (void)pointer;
    (void)dialog;
    (void)item;
    switch (message) {
    case IM_CREATE:
    case IM_DRAW:
    case IM_FOCUS:
    case IM_BLUR:
    case IM_DESTROY:
        return 1;
    case IM_KEY:
        return IK_IGNORED;
    case IM_SET:
    case IM_GET:
    default:
        return 0;
    }
}

} // namespace vor
