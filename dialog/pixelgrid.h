// The pixel grid item: a Bitmap drawn large, one square cell per pixel, with a cursor
// cell that the arrow keys move and Space toggles, and a pen that paints while it moves.
#pragma once
#include "appdata/bitmap.h"
#include "appdata/pixels.h"
#include "dialog/itemdefault.h"

namespace vor
{

/// @file
/// Layout of the grid, centred in the item's box like the picture item's bitmap: ticks above
/// and left of it at every fourth column and row (3 pixels of room), a one-pixel frame, then
/// the cells of `cell` pixels each way: a gap line (background) and a square of
/// `cell` - 1 pixels in the pixel's colour. The cursor cell, shown while the item has the
/// focus, has its gap lines drawn in ink around it and a small mark of the other colour in
/// the middle of its square (none in squares of 1 or 2 pixels), so that it shows on set and
/// clear pixels alike. A grid larger than the box (a picture too large for cells of 2, a
/// cell the caller set too large; a cell is at most GFX_SCREEN_WIDTH) starts at the box's
/// top-left and is cut at its edges: nothing is drawn outside the box, and the cells past
/// it are not shown, though the cursor may move onto them.

/// initData of a pixel grid item: null, or the address of one of these.
struct PixelGridSetup {
    int16_t cell; ///< pixels per cell side, the gap line included; 0: the largest that fits
};

/// Pen modes: what a cursor move does to the pixel it arrives on.
enum : int16_t {
    PIXELGRID_PEN_OFF = 0,   ///< nothing
    PIXELGRID_PEN_INK = 1,   ///< sets it
    PIXELGRID_PEN_ERASE = 2, ///< clears it
};

/// IM_SET kinds.
enum : int16_t {
    PIXELGRID_SET_BITMAP = 0,  ///< pointer: a writable Bitmap that stays the caller's, or null
    PIXELGRID_SET_CURSOR = 1,  ///< pointer: a BitmapPoint, clamped to the bitmap
    PIXELGRID_SET_PEN = 2,     ///< pointer: a pen mode as a small integer; the pen paints
                               ///< each pixel the cursor moves onto, not the one it is on
    PIXELGRID_SET_CHANGED = 3, ///< pointer unused: the caller changed the bitmap's pixels;
                               ///< the cells that differ from what is shown are drawn again
};

/// IM_GET kinds.
enum : int16_t {
    PIXELGRID_GET_CURSOR = 0,  ///< pointer: a BitmapPoint to fill
    PIXELGRID_GET_PEN = 1,     ///< pointer: an int16_t to fill with the pen mode
    PIXELGRID_GET_POINTER = 2, ///< pointer: a PixelGridPointer to fill, once for each event
};

/// @brief What the pointer last did on the grid, for its program (PIXELGRID_GET_POINTER).
///
/// The grid answers a press, a drag, a release and a double click (either button) by
/// moving its cursor to the cell under the pointer (held to the picture, without the pen)
/// and keeping the event here; it changes no pixel. The program asks after each pass of
/// its dialog (DialogRun with a key out-pointer answers after every pointer event) and
/// draws what its tool wants: IM_GET answers 1 and fills the record once for each event,
/// then 0 until the next one.
struct PixelGridPointer {
    uint16_t message; ///< IM_POINTER_PRESS, _MOVE, _RELEASE or _DOUBLE; 0: none since asked
    int16_t button;   ///< 0 the left button, 1 the right (a move: the lowest one held)
    int16_t x;        ///< the cell's column under the pointer; below 0 or past the picture
    int16_t y;        ///< and row, for a drag past the grid's edges (the cursor stays inside)
    int16_t onCell;   ///< 1 when (x, y) is a pixel of the picture
    uint16_t buttons; ///< the buttons held after the event (POINTER_LEFT, POINTER_RIGHT)
};

/// The private record of a pixel grid item.
/// While focused (ItemBase::focused) the cursor is shown.
struct PixelGridState : ItemBase {
    Bitmap* bitmap;     ///< the caller's picture, edited in place; null shows an empty frame
    uint8_t* shown;     ///< the rows as drawn on the screen (own block), to redraw only changes
    uint16_t shownSize; ///< bytes of shown
    int16_t cellWanted; ///< from PixelGridSetup; 0 fits the box
    int16_t cursorX;    ///< the cursor cell's column
    int16_t cursorY;    ///< and row
    int16_t pen;        ///< PIXELGRID_PEN_OFF, _INK or _ERASE
    // The repaint plan and what the screen shows of the cursor.
    int16_t onlyChanges;      ///< 1: the next IM_DRAW draws what changed; 0: the whole grid
    int16_t shownCursor;      ///< 1 while a cursor cell is drawn, at ringX, ringY
    int16_t ringX;            ///< the drawn cursor cell's column
    int16_t ringY;            ///< and row
    PixelGridPointer pointer; ///< the last pointer event, until its program asks
};

/// @brief The pixel grid's item handler.
///
/// Fields used: x, y, w, h, initData (null or a PixelGridSetup), privateSize, privateData.
/// IM_SET and IM_GET kinds as above. IM_KEY, while focused: Up, Down, Left and Right move the
/// cursor one pixel, stopping at the bitmap's edges (the key is used even there), and paint
/// with the pen; Space toggles the pixel under the cursor; both answer IK_USED, every other
/// key IK_IGNORED. The pointer messages move the cursor and are kept for the program (see
/// PixelGridPointer): IK_USED while it shows a bitmap, else IK_IGNORED. Takes the focus
/// when it shows a bitmap. A move or a toggle draws only the
/// cells it changes; IM_SET of kind PIXELGRID_SET_CHANGED draws only the cells that differ,
/// or the whole grid when most of them do.
/// @return IM_CREATE 0 only when the memory calls give up; IM_FOCUS 0 while there is no
/// bitmap; IM_SET and IM_GET 1 for their kinds (PIXELGRID_SET_CURSOR and _CHANGED 0 while
/// there is no bitmap, PIXELGRID_SET_PEN 0 for an unknown mode), 0 for any other kind; IM_KEY
/// IK_USED or IK_IGNORED; every other message as IhDefault.
int16_t IhPixelGrid(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                    DialogItem* item);

/// The cell side the item uses for its bitmap in its box (after IM_CREATE and a bitmap set).
int16_t PixelGridCell(const DialogItem* item);

} // namespace vor
