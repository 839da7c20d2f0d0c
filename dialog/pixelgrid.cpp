// The pixel grid item: the layout of the cells, the whole grid drawn a row of runs at a
// time, and the repaint plan that lets a move, a toggle or a caller's change draw only the
// cells that differ from what the screen shows.
#include "dialog/pixelgrid.h"

#include <string.h>

#include "dialog/itemdefault.h"
#include "platform/gfx.h"
#include "platform/mem.h"

namespace vor
{

namespace
{

enum : int16_t {
    GRID_FRAME = 1,    // the frame's width on each side
    GRID_MIN_CELL = 2, // a gap line and a one-pixel square
    TICK_ROOM = 3,     // above and left of the frame: ticks of 2 pixels and a space
    TICK_EVERY = 4,    // a tick at every fourth column and row, to count pixels by
};

// Where the grid lies on the screen: the top-left of cell (0, 0)'s gap lines. A grid larger
// than its box is cut at the box's edges (and the screen's): only the cells that begin inside
// are drawn, so no coordinate passes 16 bits, and a clip keeps the cut cells and the frame
// inside the box.
struct GridPlace {
    int16_t cell;
    int16_t left, top;
    int16_t columns, rows;           // the bitmap's
    int16_t shownColumns, shownRows; // those whose cells begin inside the box
    bool cut;    // the grid runs past the box, or the box past the screen: drawing is clipped
    bool hidden; // no part of the box is on the screen: nothing is drawn
    int16_t clipLeft, clipTop, clipRight, clipBottom; // the box on the screen
};

int16_t FittingCell(const DialogItem* item, int16_t columns, int16_t rows)
{
    int16_t across = (int16_t)((item->w - TICK_ROOM - 2 * GRID_FRAME - 1) / columns);
    int16_t down = (int16_t)((item->h - TICK_ROOM - 2 * GRID_FRAME - 1) / rows);
    return across < down ? across : down;
}

int16_t CellFor(const DialogItem* item, const PixelGridState* state)
{
    if (!state->bitmap || BitmapWidth(state->bitmap) <= 0 || BitmapHeight(state->bitmap) <= 0)
        return GRID_MIN_CELL;
    int16_t cell = state->cellWanted;
    if (cell <= 0)
        cell = FittingCell(item, BitmapWidth(state->bitmap), BitmapHeight(state->bitmap));
    if (cell > GFX_SCREEN_WIDTH)
        cell = GFX_SCREEN_WIDTH; // a larger cell shows nothing more, and would pass 16 bits
    return cell < GRID_MIN_CELL ? (int16_t)GRID_MIN_CELL : cell;
}

long Smaller(long a, long b)
{
    return a < b ? a : b;
}
long Larger(long a, long b)
{
    return a > b ? a : b;
}

// How many of count cells of side cell, the first at first, begin at or before last.
int16_t CellsBeginningBy(long first, long cell, long last, int16_t count)
{
    return last < first ? (int16_t)0 : (int16_t)Smaller(count, (last - first) / cell + 1);
}

// Centred in the box like the picture item's bitmap; one larger than the box starts at its
// top-left and is cut at its edges. Wide arithmetic: the whole grid may pass 16 bits.
GridPlace PlaceOf(const Dialog* dialog, const DialogItem* item, const PixelGridState* state)
{
    GridPlace place;
    place.cell = CellFor(item, state);
    place.columns = state->bitmap ? BitmapWidth(state->bitmap) : (int16_t)0;
    place.rows = state->bitmap ? BitmapHeight(state->bitmap) : (int16_t)0;
    long width = TICK_ROOM + (long)place.columns * place.cell + 1 + 2 * GRID_FRAME;
    long height = TICK_ROOM + (long)place.rows * place.cell + 1 + 2 * GRID_FRAME;
    long boxLeft = (long)dialog->window->innerLeft + item->x;
    long boxTop = (long)dialog->window->innerTop + item->y;
    long left = boxLeft + Larger((item->w - width) / 2, 0) + TICK_ROOM + GRID_FRAME;
    long top = boxTop + Larger((item->h - height) / 2, 0) + TICK_ROOM + GRID_FRAME;
    long boxRight = boxLeft + item->w - 1, boxBottom = boxTop + item->h - 1;
    long clipLeft = Larger(boxLeft, 0), clipTop = Larger(boxTop, 0);
    long clipRight = Smaller(boxRight, GFX_SCREEN_WIDTH - 1);
    long clipBottom = Smaller(boxBottom, GFX_SCREEN_HEIGHT - 1);
    place.hidden = clipLeft > clipRight || clipTop > clipBottom;
    place.cut = width > item->w || height > item->h || clipLeft != boxLeft || clipTop != boxTop ||
                clipRight != boxRight || clipBottom != boxBottom;
    // Kept within 16 bits; a corner moved so lies far off the screen, where the clip holds.
    place.left = (int16_t)Larger(Smaller(left, GFX_SCREEN_WIDTH), -32768L);
    place.top = (int16_t)Larger(Smaller(top, GFX_SCREEN_HEIGHT), -32768L);
    place.shownColumns =
        place.hidden ? 0 : CellsBeginningBy(place.left, place.cell, clipRight, place.columns);
    place.shownRows =
        place.hidden ? 0 : CellsBeginningBy(place.top, place.cell, clipBottom, place.rows);
    place.clipLeft = (int16_t)clipLeft;
    place.clipTop = (int16_t)clipTop;
    place.clipRight = (int16_t)clipRight;
    place.clipBottom = (int16_t)clipBottom;
    return place;
}

bool CellShown(const GridPlace& place, int16_t column, int16_t row)
{
    return column < place.shownColumns && row < place.shownRows;
}

int16_t CellLeft(const GridPlace& place, int16_t column)
{
    return (int16_t)(place.left + column * place.cell);
}
int16_t CellTop(const GridPlace& place, int16_t row)
{
    return (int16_t)(place.top + row * place.cell);
}

// Colour and replace rule (and the solid line style that outlines use), each sent only when
// the service holds another.
void UseColor(uint16_t color)
{
    if (gfxState.rule != GFX_REPLACE)
        GfxSetRule(GFX_REPLACE);
    if (gfxState.lineStyle != GFX_LINE_SOLID)
        GfxSetLineStyle(GFX_LINE_SOLID);
    if (gfxState.color != color)
        GfxSetColor(color);
}

void DrawSquare(const GridPlace& place, int16_t column, int16_t row, int on)
{
    if (!CellShown(place, column, row))
        return;
    int16_t x = CellLeft(place, column), y = CellTop(place, row);
    UseColor(on ? GFX_INK : GFX_BACKGROUND);
    GfxBox((int16_t)(x + 1), (int16_t)(y + 1), (int16_t)(x + place.cell - 1),
           (int16_t)(y + place.cell - 1), GFX_SOLID);
}

// The cursor's look: its gap lines in ink, and a mark of the other colour in its square.
void DrawRing(const GridPlace& place, int16_t column, int16_t row, uint16_t color)
{
    if (!CellShown(place, column, row))
        return;
    int16_t x = CellLeft(place, column), y = CellTop(place, row);
    UseColor(color);
    GfxBox(x, y, (int16_t)(x + place.cell), (int16_t)(y + place.cell), GFX_OUTLINE);
}

void DrawMark(const GridPlace& place, int16_t column, int16_t row, int on)
{
    int16_t side = (int16_t)(place.cell - 1);
    int16_t inset = (int16_t)(side / 3);
    if (inset == 0 || !CellShown(place, column, row))
        return; // too small a square for a mark: the ring alone shows the cursor
    int16_t x = (int16_t)(CellLeft(place, column) + 1 + inset);
    int16_t y = (int16_t)(CellTop(place, row) + 1 + inset);
    int16_t last = (int16_t)(side - 2 * inset - 1);
    UseColor(on ? GFX_BACKGROUND : GFX_INK);
    GfxBox(x, y, (int16_t)(x + last), (int16_t)(y + last), GFX_SOLID);
}

// The cursor's ring and mark on its cell, and where they are drawn.
void ShowCursor(const GridPlace& place, PixelGridState* state)
{
    DrawRing(place, state->cursorX, state->cursorY, GFX_INK);
    DrawMark(place, state->cursorX, state->cursorY,
             BitmapPixel(state->bitmap, state->cursorX, state->cursorY));
    state->shownCursor = 1;
    state->ringX = state->cursorX;
    state->ringY = state->cursorY;
}

// The shown rows are packed as the bitmap's own rows are.
int ShownDiffers(const PixelGridState* state, int16_t column, int16_t row)
{
    int16_t rowBytes = BitmapRowBytes(state->bitmap);
    uint8_t shownByte = state->shown[(long)row * rowBytes + column / 8];
    int shownBit = (shownByte >> (7 - column % 8)) & 1;
    return shownBit != BitmapPixel(state->bitmap, column, row);
}

void RememberShown(PixelGridState* state, int16_t column, int16_t row)
{
    int16_t rowBytes = BitmapRowBytes(state->bitmap);
    uint8_t* byte = &state->shown[(long)row * rowBytes + column / 8];
    uint8_t bit = (uint8_t)(0x80 >> (column % 8));
    if (BitmapPixel(state->bitmap, column, row))
        *byte = (uint8_t)(*byte | bit);
    else
        *byte = (uint8_t)(*byte & ~bit);
}

// A column's gap line needs drawing again after the runs when a run crossed it in one of the
// rows shown.
bool RunCrosses(const Bitmap* bitmap, int16_t column, int16_t rows)
{
    for (int16_t row = 0; row < rows; row++)
        if (BitmapPixel(bitmap, (int16_t)(column - 1), row) && BitmapPixel(bitmap, column, row))
            return true;
    return false;
}

// The whole grid: the box cleared, the frame, each row's runs of set pixels as one box, the
// gap lines inside the runs cleared again, then the cursor.
void DrawWhole(Dialog* dialog, DialogItem* item, PixelGridState* state)
{
    int16_t X = ItemScreenLeft(dialog, item);
    int16_t Y = ItemScreenTop(dialog, item);
    GfxFillBox(X, Y, (int16_t)(X + item->w - 1), (int16_t)(Y + item->h - 1), GFX_BACKGROUND);
    state->shownCursor = 0;
    if (!state->bitmap)
        return;
    GridPlace place = PlaceOf(dialog, item, state);
    UseColor(GFX_INK);
    // Where cells go on past the box, the frame's side lies past it too, and the clip hides it.
    GfxBox((int16_t)(place.left - GRID_FRAME), (int16_t)(place.top - GRID_FRAME),
           (int16_t)(CellLeft(place, place.shownColumns) + GRID_FRAME),
           (int16_t)(CellTop(place, place.shownRows) + GRID_FRAME), GFX_OUTLINE);
    int16_t tickEnd = (int16_t)(GRID_FRAME + TICK_ROOM);
    for (int16_t column = TICK_EVERY; column < place.shownColumns;
         column = (int16_t)(column + TICK_EVERY))
        GfxLine(CellLeft(place, column), (int16_t)(place.top - tickEnd), CellLeft(place, column),
                (int16_t)(place.top - GRID_FRAME - 2));
    for (int16_t row = TICK_EVERY; row < place.shownRows; row = (int16_t)(row + TICK_EVERY))
        GfxLine((int16_t)(place.left - tickEnd), CellTop(place, row),
                (int16_t)(place.left - GRID_FRAME - 2), CellTop(place, row));
    for (int16_t row = 0; row < place.shownRows; row++) {
        int16_t column = 0;
        while (column < place.shownColumns) {
            if (!BitmapPixel(state->bitmap, column, row)) {
                column++;
                continue;
            }
            int16_t first = column;
            while (column < place.shownColumns && BitmapPixel(state->bitmap, column, row))
                column++;
            int16_t y = CellTop(place, row);
            GfxBox((int16_t)(CellLeft(place, first) + 1), (int16_t)(y + 1),
                   (int16_t)(CellLeft(place, column) - 1), (int16_t)(y + place.cell - 1),
                   GFX_SOLID);
        }
    }
    UseColor(GFX_BACKGROUND);
    for (int16_t column = 1; column < place.shownColumns; column++)
        if (RunCrosses(state->bitmap, column, place.shownRows))
            GfxLine(CellLeft(place, column), place.top, CellLeft(place, column),
                    CellTop(place, place.shownRows));
    if (state->shown)
        memcpy(state->shown, BitmapRows(state->bitmap), state->shownSize);
    if (state->focused)
        ShowCursor(place, state);
}

// The next column from column on in row whose pixel differs from the shown one, or the
// width: whole bytes that are the same are passed over at once.
int16_t NextChanged(const PixelGridState* state, int16_t row, int16_t column)
{
    int16_t width = BitmapWidth(state->bitmap);
    const uint8_t* rows = BitmapRows(state->bitmap);
    long rowStart = (long)row * BitmapRowBytes(state->bitmap);
    while (column < width)
        if (column % 8 == 0 && rows[rowStart + column / 8] == state->shown[rowStart + column / 8])
            column = (int16_t)(column + 8);
        else if (ShownDiffers(state, column, row))
            return column;
        else
            column++;
    return width;
}

long CountChanged(const PixelGridState* state)
{
    long changed = 0;
    for (int16_t row = 0; row < BitmapHeight(state->bitmap); row++)
        for (int16_t column = NextChanged(state, row, 0); column < BitmapWidth(state->bitmap);
             column = NextChanged(state, row, (int16_t)(column + 1)))
            changed++;
    return changed;
}

// What changed since the last drawing: the ring taken off a cell the cursor left, the cells
// whose pixel differs from the shown one, the ring put on the cursor's cell. Past a quarter
// of the cells, the whole grid is cheaper.
void DrawChanges(Dialog* dialog, DialogItem* item, PixelGridState* state)
{
    long cells = (long)BitmapWidth(state->bitmap) * BitmapHeight(state->bitmap);
    if (!state->shown || CountChanged(state) * 4 > cells) {
        DrawWhole(dialog, item, state);
        return;
    }
    GridPlace place = PlaceOf(dialog, item, state);
    bool ringStays = state->shownCursor && state->focused && state->ringX == state->cursorX &&
                     state->ringY == state->cursorY;
    if (state->shownCursor && !ringStays) {
        DrawRing(place, state->ringX, state->ringY, GFX_BACKGROUND);
        DrawSquare(place, state->ringX, state->ringY,
                   BitmapPixel(state->bitmap, state->ringX, state->ringY));
        RememberShown(state, state->ringX, state->ringY);
        state->shownCursor = 0;
    }
    for (int16_t row = 0; row < place.rows; row++)
        for (int16_t column = NextChanged(state, row, 0); column < place.columns;
             column = NextChanged(state, row, (int16_t)(column + 1))) {
            int on = BitmapPixel(state->bitmap, column, row);
            DrawSquare(place, column, row, on);
            RememberShown(state, column, row);
            if (ringStays && column == state->cursorX && row == state->cursorY)
                DrawMark(place, column, row, on);
        }
    if (state->focused && !state->shownCursor)
        ShowCursor(place, state);
}

// Draws through the item's own handler, as the protocol asks, with the plan set to carry out
// only the changes.
void RedrawChanges(Dialog* dialog, DialogItem* item, PixelGridState* state)
{
    if (!dialog->window)
        return;
    state->onlyChanges = 1;
    item->handler(IM_DRAW, 0, nullptr, dialog, item);
}

// True when the pen changed the picture's pixel under the cursor.
bool Paint(PixelGridState* state)
{
    if (state->pen == PIXELGRID_PEN_OFF)
        return false;
    bool ink = state->pen == PIXELGRID_PEN_INK;
    bool was = BitmapPixel(state->bitmap, state->cursorX, state->cursorY) != 0;
    BitmapSetPixel(state->bitmap, state->cursorX, state->cursorY, ink);
    return was != ink;
}

int16_t Clamp(int16_t value, int16_t limit)
{
    if (value >= limit)
        value = (int16_t)(limit - 1);
    return value < 0 ? (int16_t)0 : value;
}

// The cursor's moves: a key and its step.
const KeyStep kCursorSteps[] = {
    {KEY_LEFT, -1, 0},
    {KEY_RIGHT, 1, 0},
    {KEY_UP, 0, -1},
    {KEY_DOWN, 0, 1},
};

int16_t Key(Dialog* dialog, DialogItem* item, PixelGridState* state, KeyCode key)
{
    if (!state->focused || !state->bitmap)
        return IK_IGNORED;
    int16_t x = state->cursorX, y = state->cursorY;
    key = KeyReduce(key);
    if (key == KEY_SPACE) {
        BitmapSetPixel(state->bitmap, x, y, !BitmapPixel(state->bitmap, x, y));
        ItemMarkChanged(item);
        RedrawChanges(dialog, item, state);
        return IK_USED;
    }
    const KeyStep* step = KeyStepFor(kCursorSteps, key);
    if (!step)
        return IK_IGNORED;
    x = (int16_t)(x + step->dx);
    y = (int16_t)(y + step->dy);
    if (!BitmapHasPixel(state->bitmap, x, y))
        return IK_USED; // at the edge: the cursor stays, and the key is still the grid's
    state->cursorX = x;
    state->cursorY = y;
    if (Paint(state))
        ItemMarkChanged(item);
    RedrawChanges(dialog, item, state);
    return IK_USED;
}

// A new picture: the shown copy sized for it (none when the heap refuses: every drawing is
// then a whole one), the cursor kept inside it.
void SetBitmap(PixelGridState* state, Bitmap* bitmap)
{
    state->bitmap = bitmap;
    uint16_t size = bitmap ? (uint16_t)(BitmapSize(bitmap) - BITMAP_HEADER_SIZE) : 0;
    if (size != state->shownSize || !state->shown) {
        MemFree(state->shown);
        state->shown = size ? (uint8_t*)MemAlloc(size) : nullptr;
        state->shownSize = state->shown ? size : 0;
    }
    if (bitmap) {
        state->cursorX = Clamp(state->cursorX, BitmapWidth(bitmap));
        state->cursorY = Clamp(state->cursorY, BitmapHeight(bitmap));
    }
}

int16_t Set(Dialog* dialog, DialogItem* item, PixelGridState* state, int16_t kind, void* pointer)
{
    switch (kind) {
    case PIXELGRID_SET_BITMAP:
        SetBitmap(state, (Bitmap*)pointer);
        return ItemRedraw(dialog, item);
    case PIXELGRID_SET_CURSOR: {
        if (!pointer || !state->bitmap)
            return 0;
        const BitmapPoint* point = (const BitmapPoint*)pointer;
        state->cursorX = Clamp(point->x, BitmapWidth(state->bitmap));
        state->cursorY = Clamp(point->y, BitmapHeight(state->bitmap));
        break;
    }
    case PIXELGRID_SET_PEN: {
        int16_t pen = (int16_t)(intptr_t)pointer;
        if (pen != PIXELGRID_PEN_OFF && pen != PIXELGRID_PEN_INK && pen != PIXELGRID_PEN_ERASE)
            return 0;
        state->pen = pen;
        return 1; // nothing shows until the cursor moves
    }
    case PIXELGRID_SET_CHANGED:
        if (!state->bitmap)
            return 0;
        break;
    default:
        return 0;
    }
    RedrawChanges(dialog, item, state);
    return 1;
}

// Floor division: the cells left of and above the grid count -1, -2, ...
int16_t CellIndex(long offset, int16_t cell)
{
    return (int16_t)(offset >= 0 ? offset / cell : -((-offset + cell - 1) / cell));
}

// A pointer event on the grid: kept for the program, and the cursor to its cell.
int16_t Pointer(Dialog* dialog, DialogItem* item, PixelGridState* state, uint16_t message,
                int16_t button, const ItemPointer* at)
{
    if (!state->bitmap || !at || !dialog->window)
        return IK_IGNORED;
    GridPlace place = PlaceOf(dialog, item, state);
    long x = (long)dialog->window->innerLeft + item->x + at->x;
    long y = (long)dialog->window->innerTop + item->y + at->y;
    PixelGridPointer& kept = state->pointer;
    kept.message = message;
    kept.button = button;
    kept.x = CellIndex(x - place.left, place.cell);
    kept.y = CellIndex(y - place.top, place.cell);
    kept.onCell = kept.x >= 0 && kept.x < place.columns && kept.y >= 0 && kept.y < place.rows;
    kept.buttons = at->buttons;
    int16_t column = Clamp(kept.x, place.columns), row = Clamp(kept.y, place.rows);
    if (column != state->cursorX || row != state->cursorY) {
        state->cursorX = column;
        state->cursorY = row;
        RedrawChanges(dialog, item, state);
    }
    return IK_USED;
}

int16_t Get(PixelGridState* state, int16_t kind, void* pointer)
{
    if (!pointer)
        return 0;
    if (kind == PIXELGRID_GET_POINTER) {
        if (state->pointer.message == 0)
            return 0;
        *(PixelGridPointer*)pointer = state->pointer;
        state->pointer.message = 0;
        return 1;
    }
    if (kind == PIXELGRID_GET_CURSOR) {
        BitmapPoint* point = (BitmapPoint*)pointer;
        point->x = state->cursorX;
        point->y = state->cursorY;
        return 1;
    }
    if (kind == PIXELGRID_GET_PEN) {
        *(int16_t*)pointer = state->pen;
        return 1;
    }
    return 0;
}

} // namespace

int16_t PixelGridCell(const DialogItem* item)
{
    const PixelGridState* state = (const PixelGridState*)item->privateData;
    return state ? CellFor(item, state) : 0;
}

// Fields used: x, y, w, h, initData (null or a PixelGridSetup), privateSize, privateData.
// IM_SET kinds PIXELGRID_SET_*, IM_GET kinds PIXELGRID_GET_* (pixelgrid.h).
int16_t IhPixelGrid(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                    DialogItem* item)
{
    int16_t answer = 0;
    PixelGridState* state = ItemStart<PixelGridState>(message, argument, item, &answer);
    if (!state)
        return answer;
    if (ItemPointerMessage(message))
        return Pointer(dialog, item, state, message, argument, (const ItemPointer*)pointer);
    switch (message) {
    case IM_CREATE: {
        const PixelGridSetup* setup = (const PixelGridSetup*)item->initData;
        state->cellWanted = setup ? setup->cell : 0;
        return 1;
    }
    case IM_DRAW: {
        GfxBegin();
        // A grid larger than its box is cut there: nothing may land on other items, or
        // outside the window that puts the screen back.
        GridPlace place = PlaceOf(dialog, item, state);
        if (!place.hidden) { // else the whole box is off the screen
            if (place.cut)
                GfxSetClip(place.clipLeft, place.clipTop, place.clipRight, place.clipBottom);
            if (state->onlyChanges && state->bitmap)
                DrawChanges(dialog, item, state);
            else
                DrawWhole(dialog, item, state);
            if (place.cut)
                GfxSetClip(0, 0, GFX_SCREEN_WIDTH - 1, GFX_SCREEN_HEIGHT - 1);
        }
        state->onlyChanges = 0; // a draw from outside (the dialog shown again) is a whole one
        GfxEnd();
        return 1;
    }
    case IM_SET:
        return Set(dialog, item, state, argument, pointer);
    case IM_GET:
        return Get(state, argument, pointer);
    case IM_KEY:
        return Key(dialog, item, state, (KeyCode)argument);
    case IM_FOCUS:
        if (!state->bitmap)
            return 0; // nothing to edit
        state->focused = 1;
        RedrawChanges(dialog, item, state);
        return 1;
    case IM_BLUR:
        state->focused = 0;
        RedrawChanges(dialog, item, state);
        return 1;
    case IM_DESTROY:
        MemFree(state->shown);
        break; // the base releases the record
    default:   // messages beyond the protocol
        break;
    }
    return IhDefault(message, argument, pointer, dialog, item);
}

} // namespace vor
