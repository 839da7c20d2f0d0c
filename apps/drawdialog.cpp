// The drawing dialog: the pixel grid on a copy of the icon, its preview, the pen, and the
// keys that keep or leave the drawing.
#include "apps/drawdialog.h"

#include <stdint.h>
#include <string.h>

#include "dialog/dialogproc.h"
#include "dialog/picture.h"
#include "dialog/pixelgrid.h"
#include "platform/gfx.h"
#include "platform/keys.h"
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

enum : KeyCode { KEY_F2 = 0x3C00 };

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

} // namespace

void IconDrawReset()
{
    DrawDialog.window = nullptr;
    DrawDialog.currentItem = ITEM_GRID;
    for (DialogItem& item : DrawItems)
        item.privateData = nullptr;
    initialPreview = nullptr;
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
    for (;;) {
        KeyCode key = ReadKey();
        KeyCode reduced = KeyReduce(key);
        if (reduced == KEY_ESC)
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
        uint8_t before[ICON_SIZE];
        memcpy(before, drawing, ICON_SIZE);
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
