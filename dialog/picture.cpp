// The picture item: clears its box and draws one bitmap centred in it; a bitmap it loaded
// from a file is its own and released by it, a caller's bitmap never is.
#include "dialog/picture.h"
#include "platform/gfx.h"
#include "platform/mem.h"

namespace vor
{

namespace
{

// The screen position of the bitmap's top-left pixel: centred in the box; a bitmap larger
// than the box starts at its edge and runs past it unclipped.
BitmapPoint PictureOrigin(const Dialog* dialog, const DialogItem* item, const Bitmap* bitmap)
{
    int16_t dx = (int16_t)(item->w - BitmapWidth(bitmap)) / 2;
    int16_t dy = (int16_t)(item->h - BitmapHeight(bitmap)) / 2;
    BitmapPoint origin;
    origin.x = (int16_t)(dialog->window->innerLeft + item->x + (dx < 0 ? 0 : dx));
    origin.y = (int16_t)(dialog->window->innerTop + item->y + (dy < 0 ? 0 : dy));
    return origin;
}

void PictureDraw(Dialog* dialog, DialogItem* item, const PictureState* state)
{
    int16_t X = ItemScreenLeft(dialog, item);
    int16_t Y = ItemScreenTop(dialog, item);
    GfxFillBox(X, Y, (int16_t)(X + item->w - 1), (int16_t)(Y + item->h - 1), GFX_BACKGROUND);
    if (!state->bitmap)
        return;
    BitmapPoint origin = PictureOrigin(dialog, item, state->bitmap);
    GfxPutImage(origin.x, origin.y, GFX_REPLACE, state->bitmap);
}

// One pixel in its colour, where the whole bitmap would draw it.
int16_t PictureRedrawPixel(Dialog* dialog, DialogItem* item, const PictureState* state,
                           const BitmapPoint* point)
{
    if (!point || !BitmapHasPixel(state->bitmap, point->x, point->y))
        return 0;
    if (!dialog->window)
        return 1;
    BitmapPoint origin = PictureOrigin(dialog, item, state->bitmap);
    int16_t x = (int16_t)(origin.x + point->x), y = (int16_t)(origin.y + point->y);
    GfxFillBox(x, y, x, y,
               BitmapPixel(state->bitmap, point->x, point->y) ? GFX_INK : GFX_BACKGROUND);
    return 1;
}

void PictureRelease(PictureState* state)
{
    if (state->owned)
        MemFree(const_cast<Bitmap*>(state->bitmap));
    state->bitmap = nullptr;
    state->owned = 0;
}

} // namespace

// Fields used: x, y, w, h, initData (null, or the address of a Bitmap pointer), privateSize,
// privateData. IM_SET kind 0: a caller's Bitmap (or null); kind 1: a file path to load and
// own; kind 3: one pixel of the bitmap drawn again. No IM_GET; refuses the focus.
int16_t IhPicture(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                  DialogItem* item)
{
    int16_t answer = 0;
    // A picture never takes the focus: its record is made unfocused whatever IM_CREATE says.
    PictureState* state = ItemStart<PictureState>(message, 0, item, &answer);
    if (!state)
        return answer;
    switch (message) {
    case IM_CREATE:
        state->bitmap = item->initData ? *(const Bitmap* const*)item->initData : nullptr;
        return 1;
    case IM_DRAW:
        PictureDraw(dialog, item, state);
        return 1;
    case IM_SET:
        if (argument == PICTURE_SET_BITMAP) {
            PictureRelease(state);
            state->bitmap = (const Bitmap*)pointer;
        } else if (argument == PICTURE_REDRAW_PIXEL) {
            return PictureRedrawPixel(dialog, item, state, (const BitmapPoint*)pointer);
        } else if (argument == PICTURE_SET_FILE) {
            PictureRelease(state);
            Bitmap* loaded = pointer ? BitmapLoad((const char*)pointer) : nullptr;
            state->bitmap = loaded;
            state->owned = loaded ? 1 : 0;
        } else {
            return 0;
        }
        return ItemRedraw(dialog, item);
    case IM_FOCUS:
        return 0; // a picture is only looked at
    case IM_BLUR:
        return 1; // never focused: nothing to show again
    case IM_DESTROY:
        PictureRelease(state);
        break; // the base releases the record
    default:   // IM_KEY ignored, IM_GET has nothing to read
        break;
    }
    return IhDefault(message, argument, pointer, dialog, item);
}

} // namespace vor
