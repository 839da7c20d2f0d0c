// The picture item: one bitmap centred in the item's box, either the caller's (kind 0)
// or loaded by the item from a file and owned by it (kind 1).
#pragma once
#include "appdata/bitmap.h"
#include "appdata/pixels.h"
#include "dialog/dialog.h"

namespace vor
{

struct PictureState {
    const Bitmap* bitmap;
    int16_t owned;
};

// IM_SET kinds. PICTURE_REDRAW_PIXEL takes a BitmapPoint of the bitmap shown: its owner
// changed that one pixel, and only it is drawn again (0 when it lies outside the bitmap).
enum : int16_t { PICTURE_SET_BITMAP = 0, PICTURE_SET_FILE = 1, PICTURE_REDRAW_PIXEL = 3 };

int16_t IhPicture(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                  DialogItem* item);

} // namespace vor
