// The drawing dialog: the pixel grid on a copy of the icon, its preview, the pen, drawing by
// pointer, and the keys that keep or leave the drawing.
#include "apps/drawdialog.h"

#include <stdint.h>
#include <string.h>

#include "dialog/dialogproc.h"
#include "dialog/picture.h"
#include "dialog/pixelgrid.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/pointer.h"
#include "ui/font.h"
#include "ui/window.h"

namespace vor
{

namespace
{

enum : int16_t { ITEM_GRID = 0, ITEM_PREVIEW = 1, ITEM_COUNT = 2 };

enum : int16_t {
    DIALOG_WIDTH = 470,
    DIALOG_HEIGHT = 182,
    PREVIEW_X = 245,
    PREVIEW_Y = 3,
    PREVIEW_W = 46,
    PREVIEW_H = 34,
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

// clang-format off
DialogItem DrawItems[ITEM_COUNT] = {
    // x          y          w          h          flags  label    initData         handler      privateSize
    {  4,         2,         227,       166,       0,     nullptr, nullptr,         IhPixelGrid, sizeof(PixelGridState), nullptr},
    {PREVIEW_X, PREVIEW_Y, PREVIEW_W, PREVIEW_H, 0,     nullptr, &initialPreview, IhPicture,   sizeof(PictureState),   nullptr},
};
// clang-format on

Dialog DrawDialog = {
    DIALOG_WIDTH, DIALOG_HEIGHT, 0,       ITEM_GRID, ITEM_COUNT,
    DrawItems,    DialogProc,    nullptr, nullptr,   ITEM_GRID,
};

void DrawTexts()
{
    Window* window = DrawDialog.window;
    if (!window)
        return;
    GfxBegin();
    GfxSetRule(GFX_REPLACE);
    GfxSetColor(GFX_INK);
    GfxSetLineStyle(GFX_LINE_SOLID);
    int16_t x = (int16_t)(window->innerLeft + PREVIEW_X);
    int16_t y = (int16_t)(window->innerTop + PREVIEW_Y);
    GfxBox((int16_t)(x - 1), (int16_t)(y - 1), (int16_t)(x + PREVIEW_W), (int16_t)(y + PREVIEW_H),
           GFX_OUTLINE);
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
    Bitmap* picture = (Bitmap*)drawing;
    int16_t dx = (int16_t)(to.x > strokeAt.x ? to.x - strokeAt.x : strokeAt.x - to.x);
    int16_t dy = (int16_t)(to.y > strokeAt.y ? to.y - strokeAt.y : strokeAt.y - to.y);
    int16_t stepX = to.x > strokeAt.x ? 1 : -1, stepY = to.y > strokeAt.y ? 1 : -1;
    int16_t x = strokeAt.x, y = strokeAt.y;
    int32_t error = (int32_t)dx - dy;
    for (;;) {
        BitmapSetPixel(picture, x, y, strokeInk);
        if (x == to.x && y == to.y)
            break;
        int32_t twice = 2 * error;
        if (twice > -(int32_t)dy) {
            error -= dy;
            x = (int16_t)(x + stepX);
        }
        if (twice < (int32_t)dx) {
            error += dx;
            y = (int16_t)(y + stepY);
        }
    }
    strokeAt = to;
}

// What the pointer did on the grid, drawn: a press (or a double click's second press) starts
// a stroke on its cell, a drag draws on to the cell under the pointer, the release ends it.
void DrawByPointer()
{
    PixelGridPointer event;
    while (DialogGetItem(&DrawDialog, ITEM_GRID, PIXELGRID_GET_POINTER, &event)) {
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
    DialogSetItem(&DrawDialog, ITEM_GRID, PIXELGRID_SET_CHANGED, nullptr);
}

} // namespace

void IconDrawReset()
{
    DrawDialog.window = nullptr;
    DrawDialog.currentItem = ITEM_GRID;
    for (DialogItem& item : DrawItems)
        item.privateData = nullptr;
    initialPreview = nullptr;
    strokeInk = -1;
}

int IconDrawRun(Bitmap* icon)
{
    if (!IsIconBitmap(icon))
        return 0;
    memcpy(drawing, icon, ICON_SIZE);
    initialPreview = (const Bitmap*)drawing;
    DrawDialog.currentItem = ITEM_GRID;
    if (!DialogCreate(&DrawDialog))
        return 0;
    DialogSetItem(&DrawDialog, ITEM_GRID, PIXELGRID_SET_BITMAP, drawing);
    int16_t x = (int16_t)(((int16_t)GFX_SCREEN_WIDTH - DIALOG_WIDTH) / 2);
    DialogShow(&DrawDialog, x, 2, "Draw the icon");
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
                DialogSetItem(&DrawDialog, ITEM_PREVIEW, PICTURE_SET_BITMAP, drawing);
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
            DialogSetItem(&DrawDialog, ITEM_GRID, PIXELGRID_SET_PEN, (const void*)(intptr_t)pen);
            continue;
        }
        DrawDialog.proc(DM_KEY, (int16_t)key, nullptr, &DrawDialog);
        if (memcmp(before, drawing, ICON_SIZE) != 0)
            DialogSetItem(&DrawDialog, ITEM_PREVIEW, PICTURE_SET_BITMAP, drawing);
    }
    DialogClose(&DrawDialog);
    if (kept)
        memcpy(icon, drawing, ICON_SIZE);
    return kept;
}

} // namespace vor
