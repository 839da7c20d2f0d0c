// The items' private records: the sizes, the zeroing and the answers without a record.
#include "dialog/itemrecord.h"

#include <string.h>

#include "platform/mem.h"

namespace vor
{

void* ItemRecordNew(uint16_t declared, uint16_t recordSize)
{
    // Never less than the record itself, whatever the declaration says.
    uint16_t size = declared > recordSize ? declared : recordSize;
    void* record = MemAlloc(size);
    if (record)
        memset(record, 0, size);
    return record;
}

void ItemRecordFree(DialogItem* item)
{
    MemFree(item->privateData);
    item->privateData = nullptr;
}

bool ItemWithoutRecord(uint16_t message, const DialogItem* item, int16_t* answer)
{
    if (item->privateData || message == IM_CREATE)
        return false;
    *answer = message == IM_DESTROY ? 1 : 0;
    return true;
}

} // namespace vor
