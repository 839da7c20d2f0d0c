// The item base: the default answers, the focus and release of an ItemBase record, the start
// of a handler on that record, and the redraw and change mark of an item whose value changed.
#include "dialog/itemdefault.h"
#include "dialog/itemrecord.h"

namespace vor
{

int16_t IhDefault(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                  DialogItem* item)
{
    // Only a record the base made is the base's: any other belongs to its handler alone.
    ItemBase* base = nullptr;
    if (item && (item->flags & DI_BASE_RECORD))
        base = (ItemBase*)item->privateData;
    switch (message) {
    case IM_POINTER_PRESS:
        return argument == 0 ? IK_USED : IK_IGNORED;
    case IM_POINTER_RELEASE: {
        const ItemPointer* at = static_cast<const ItemPointer*>(pointer);
        if (argument != 0 || at == nullptr || !at->over || item == nullptr)
            return IK_IGNORED;
        // A click stands for the space bar, as the keyboard delivers it.
        return item->handler(IM_KEY, (int16_t)KEY_SPACE_WHOLE, nullptr, dialog, item);
    }
    case IM_POINTER_DOUBLE:
        if (item == nullptr)
            return IK_IGNORED;
        return item->handler(IM_POINTER_PRESS, argument, pointer, dialog, item);
    case IM_POINTER_MOVE:
        return IK_IGNORED;
    case IM_FOCUS:
    case IM_BLUR:
        if (base) {
            base->focused = message == IM_FOCUS ? 1 : 0;
            ItemRedraw(dialog, item);
        }
        return 1;
    case IM_DESTROY:
        if (base) {
            ItemRecordFree(item);
            item->flags &= ~DI_BASE_RECORD;
        }
        return 1;
    case IM_CREATE:
    case IM_DRAW:
        return 1;
    case IM_KEY:
        return IK_IGNORED;
    case IM_SET:
    case IM_GET:
    default:
        return 0;
    }
}

ItemBase* ItemCreate(DialogItem* item, uint16_t recordSize, int16_t focused)
{
    ItemBase* base = (ItemBase*)ItemRecordNew(item->privateSize, recordSize);
    if (!base)
        return nullptr;
    base->focused = focused ? 1 : 0;
    item->privateData = base;
    item->flags |= DI_BASE_RECORD;
    return base;
}

ItemBase* ItemStart(uint16_t message, int16_t focused, DialogItem* item, uint16_t recordSize,
                    int16_t* answer)
{
    if (ItemWithoutRecord(message, item, answer))
        return nullptr;
    if (message != IM_CREATE)
        return (ItemBase*)item->privateData;
    ItemBase* base = ItemCreate(item, recordSize, focused);
    if (!base)
        *answer = 0;
    return base;
}

FontId ItemInitFont(const DialogItem* item)
{
    return item->initData ? *(const FontId*)item->initData : (FontId)FONT_DEFAULT;
}

int16_t ItemCreatePressed(DialogItem* item, FontId* font)
{
    *font = ItemInitFont(item);
    item->flags |= DI_HOTPRESS;
    return 1;
}

int16_t ItemGetValue(int16_t argument, void* pointer, int16_t kind, int16_t value)
{
    if (argument != kind || !pointer)
        return 0;
    *(int16_t*)pointer = value;
    return 1;
}

bool ItemPointerMessage(uint16_t message)
{
    return message >= IM_POINTER_PRESS && message <= IM_POINTER_DOUBLE;
}

int16_t ItemRedraw(Dialog* dialog, DialogItem* item)
{
    if (dialog && dialog->window)
        item->handler(IM_DRAW, 0, nullptr, dialog, item);
    return 1;
}

void ItemMarkChanged(DialogItem* item)
{
    item->flags |= DI_CHANGED;
}

int16_t ItemChanged(Dialog* dialog, DialogItem* item)
{
    ItemMarkChanged(item);
    return ItemRedraw(dialog, item);
}

} // namespace vor
