// The default item handler: the answers every item gives to the messages it does not take.
#include "dialog/itemdefault.h"

namespace vor
{

namespace
{

// The space bar as the keyboard delivers it (scan code 39h), which a click stands for.
const KeyCode SPACE_KEY_CODE = 0x3920;

} // namespace

int16_t IhDefault(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                  DialogItem* item)
{
    switch (message) {
    case IM_POINTER_PRESS:
        return argument == 0 ? IK_USED : IK_IGNORED;
    case IM_POINTER_RELEASE: {
        const ItemPointer* at = static_cast<const ItemPointer*>(pointer);
        if (argument != 0 || at == nullptr || !at->over)
            return IK_IGNORED;
        return item->handler(IM_KEY, (int16_t)SPACE_KEY_CODE, nullptr, dialog, item);
    }
    case IM_POINTER_DOUBLE:
        return item->handler(IM_POINTER_PRESS, argument, pointer, dialog, item);
    case IM_POINTER_MOVE:
        return IK_IGNORED;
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
