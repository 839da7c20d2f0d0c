// The picture item: one bitmap centred in the item's box, either the caller's (kind 0)
// or loaded by the item from a file and owned by it (kind 1).
#pragma once
#include "appdata/bitmap.h"
#include "dialog/dialog.h"

namespace vor
{

struct PictureState {
    const Bitmap* bitmap;
    int16_t owned;
};

enum : int16_t { PICTURE_SET_BITMAP = 0, PICTURE_SET_FILE = 1 };

int16_t IhPicture(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                  DialogItem* item);

} // namespace vor
