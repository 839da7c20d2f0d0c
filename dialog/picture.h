// The picture item: one bitmap centred in the item's box, either the caller's (kind 0)
// or loaded by the item from a file and owned by it (kind 1).
#pragma once
#include "appdata/bitmap.h"
#include "appdata/pixels.h"
#include "dialog/itemdefault.h"

namespace vor
{

/// The picture's private record, made at IM_CREATE and released at IM_DESTROY.
/// A picture never takes the focus, so its ItemBase::focused stays 0.
struct PictureState : ItemBase {
    const Bitmap* bitmap; ///< the picture shown; null: the box stays clear
    int16_t owned;        ///< 1 when the item loaded bitmap itself and releases it
};

/// IM_SET kinds of the picture.
enum : int16_t {
    PICTURE_SET_BITMAP =
        0, ///< pointer: a Bitmap that stays the caller's and must outlive its showing; null clears
    PICTURE_SET_FILE =
        1, ///< pointer: a DOS path to load with BitmapLoad; the item owns what it loads
    PICTURE_REDRAW_PIXEL =
        3, ///< pointer: a BitmapPoint of the bitmap shown, whose owner changed that pixel: only
           ///< it is drawn again; answers 0 for a point outside the bitmap
};

/// @brief The picture's item handler: one bitmap centred in the item's box.
///
/// Fields used: x, y, w, h, initData (null, or the address of a Bitmap pointer shown from
/// the start), privateSize, privateData, handler. Drawing clears the box and puts the
/// bitmap centred in it; a bitmap larger than the box starts at the box's edge and is not
/// clipped. A file that does not load leaves the box clear.
///
/// A picture never takes the focus (IM_FOCUS answers 0) and ignores every key.
/// @return IM_CREATE 0 only when the memory calls give up; the IM_SET kinds answer 1
/// (PICTURE_REDRAW_PIXEL 0 for a point outside the bitmap); every other message as
/// IhDefault (no IM_GET kinds).
int16_t IhPicture(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                  DialogItem* item);

} // namespace vor
