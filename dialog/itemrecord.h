// The private record every item handler keeps in its item's privateData: made at IM_CREATE,
// released at IM_DESTROY, and absent while the creation failed. The guard every handler
// starts with, and the block calls under the item base's ItemCreate and its release.
#pragma once
#include "dialog/dialog.h"

namespace vor
{

/// A zeroed MemAlloc block of the larger of declared (the item's privateSize; 0 for a
/// handler that sizes its record itself) and recordSize, the handler's own record; null
/// when the memory calls give up. The caller stores it in privateData once it is complete.
void* ItemRecordNew(uint16_t declared, uint16_t recordSize);
/// Releases item's private record (MemFree) and sets privateData to null.
void ItemRecordFree(DialogItem* item);
/// True when the item has no record (its creation failed under a memory hook that gives
/// up) and the message is not IM_CREATE. *answer is then what such an item answers: 1 to
/// IM_DESTROY, having nothing to destroy, and 0 to everything else until it is created.
/// A handler calls it first, before it reads its record.
bool ItemWithoutRecord(uint16_t message, const DialogItem* item, int16_t* answer);

} // namespace vor
