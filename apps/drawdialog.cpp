// The drawing dialog: the pixel grid on a copy of the icon, its preview, the pen, drawing by
// pointer, and the keys that keep or leave the drawing.
#include "apps/drawdialog.h"

#include <stdint.h>
#include <string.h>

#include "dialog/dialogproc.h"
#include "dialog/iconitems.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "ui/window.h"

namespace apps
{

using namespace vor;

namespace
{

// The icon's grid and preview as the editor has them, the keys' lines under the preview.
enum : int16_t {
    DIALOG_WIDTH = 470,
    TEXT_X = 245,
    TEXT_Y = 48,
    TEXT_STEP = 11,
};

const char* const kLines[] = {
    "Arrows move, Space toggles",
    "F2 pen: off, draws, erases",
    "F10 or Enter keeps it",
    "Esc leaves it as it was",
};

uint8_t drawing[ICON_SIZE];
const Bitmap* initialPreview = nullptr;

DialogItem DrawItems[ICON_ITEM_COUNT] = {
    IconGridItem(),
    IconPreviewItem(ICON_PREVIEW_X, ICON_PREVIEW_Y, &initialPreview),
};

Dialog DrawDialog = IconDialog(DIALOG_WIDTH, DrawItems);

void DrawTexts()
{
    Window* window = DrawDialog.window;
    if (!window)
        return;
    GfxBegin();
    IconPreviewFrame(window, ICON_PREVIEW_X, ICON_PREVIEW_Y);
    GfxSetFont(FONT_SMALL);
    for (int16_t i = 0; i < (int16_t)(sizeof kLines / sizeof kLines[0]); i++)
        WindowText(window, TEXT_X, (int16_t)(TEXT_Y + i * TEXT_STEP), kLines[i]);
    GfxEnd();
}

// A press on the grid draws along its drag in one colour: ink from a paper cell, paper from an
// ink cell, paper always with the right button; -1 while no button is down on the grid.
int16_t strokeInk = -1;
BitmapPoint strokeAt = {0, 0}; // the last cell the stroke reached, maybe off the picture

// The stroke's colour on every cell of the straight line from strokeAt to to (a fast drag
// reports cells far apart: the cells between are drawn too); the cells off the picture are
// left out.
void StrokeTo(BitmapPoint to)
{
    // Drawn from its end back: where the line's error is even, the cells a stroke has taken
    // here (the step sideways last, going forward).
    BitmapDrawLine((Bitmap*)drawing, to, strokeAt, strokeInk);
    strokeAt = to;
}

// What the pointer did on the grid, drawn: a press (or a double click's second press) starts
// a stroke on its cell, a drag draws on to the cell under the pointer, the release ends it.
void DrawByPointer()
{
    PixelGridPointer event;
    while (DialogGetItem(&DrawDialog, ICON_ITEM_GRID, PIXELGRID_GET_POINTER, &event)) {
        BitmapPoint cell = {event.x, event.y};
        if (event.message == IM_POINTER_PRESS || event.message == IM_POINTER_DOUBLE) {
            if (!event.onCell) {
                strokeInk = -1;
                continue;
            }
            strokeInk = event.button == 1
                            ? (int16_t)0
                            : (int16_t)!BitmapPixel((const Bitmap*)drawing, cell.x, cell.y);
            strokeAt = cell;
            StrokeTo(cell);
        } else if (event.message == IM_POINTER_MOVE && strokeInk >= 0) {
            StrokeTo(cell);
        } else if (event.message == IM_POINTER_RELEASE) {
            if (strokeInk >= 0)
                StrokeTo(cell);
            if (event.buttons == 0)
                strokeInk = -1;
        }
    }
    DialogSetItem(&DrawDialog, ICON_ITEM_GRID, PIXELGRID_SET_CHANGED, nullptr);
}

} // namespace

void IconDrawReset()
{
    DialogForget(&DrawDialog);
    initialPreview = nullptr;
    strokeInk = -1;
}

int IconDrawRun(Bitmap* icon)
{
    if (!IsIconBitmap(icon))
        return 0;
    memcpy(drawing, icon, ICON_SIZE);
    initialPreview = (const Bitmap*)drawing;
    DrawDialog.currentItem = ICON_ITEM_GRID;
    if (!DialogCreate(&DrawDialog))
        return 0;
    DialogSetItem(&DrawDialog, ICON_ITEM_GRID, PIXELGRID_SET_BITMAP, drawing);
    DialogShowCentred(&DrawDialog, DIALOG_FULL_TOP, "Draw the icon");
    DrawTexts();
    int16_t pen = PIXELGRID_PEN_OFF;
    int kept = 0;
    strokeInk = -1;
    for (;;) {
        KeyCode key = 0;
        PointerEvent event;
        uint8_t input = ReadInput(&key, &event);
        KeyCode reduced = KeyReduce(key);
        uint8_t before[ICON_SIZE];
        memcpy(before, drawing, ICON_SIZE);
        if (input == INPUT_POINTER) {
            DrawDialog.proc(DM_POINTER, 0, &event, &DrawDialog);
            DrawByPointer();
            if (memcmp(before, drawing, ICON_SIZE) != 0)
                DialogSetItem(&DrawDialog, ICON_ITEM_PREVIEW, PICTURE_SET_BITMAP, drawing);
            continue;
        }
        // F9 as well as Esc: the function-key bar under this dialog labels it Cancel.
        if (reduced == KEY_ESC || reduced == KEY_F9)
            break;
        if (reduced == KEY_F10 || reduced == KEY_ENTER) {
            kept = 1;
            break;
        }
        if (reduced == KEY_F2) {
            pen = (int16_t)((pen + 1) % 3);
            DialogSetItem(&DrawDialog, ICON_ITEM_GRID, PIXELGRID_SET_PEN,
                          (const void*)(intptr_t)pen);
            continue;
        }
        DrawDialog.proc(DM_KEY, (int16_t)key, nullptr, &DrawDialog);
        if (memcmp(before, drawing, ICON_SIZE) != 0)
            DialogSetItem(&DrawDialog, ICON_ITEM_PREVIEW, PICTURE_SET_BITMAP, drawing);
    }
    DialogClose(&DrawDialog);
    if (kept)
        memcpy(icon, drawing, ICON_SIZE);
    return kept;
}

} // namespace apps
