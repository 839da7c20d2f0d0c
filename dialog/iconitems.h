// The items of a dialog that edits an icon: the pixel grid that shows it at its largest cells
// in the window's left part, and the icon at its own size in a picture item, framed; and the
// dialog of the two, as tall as the screen above the function-key bar.
#pragma once
#include "dialog/dialogproc.h"
#include "dialog/picture.h"
#include "dialog/pixelgrid.h"
#include "ui/window.h"

namespace vor
{

/// The items of an icon's dialog (IconDialog), in focus order: the grid takes the keys.
enum : int16_t {
    ICON_ITEM_GRID = 0,    ///< the pixel grid (IconGridItem), focused first
    ICON_ITEM_PREVIEW = 1, ///< the preview (IconPreviewItem)
    ICON_ITEM_COUNT = 2,   ///< how many
};

/// Where the icon's items stand, in pixels from the window's inner top-left.
enum : int16_t {
    ICON_GRID_X = 4,      ///< the grid's left edge
    ICON_GRID_Y = 2,      ///< its top edge
    ICON_GRID_W = 227,    ///< its width, room for 44 cells of 5 pixels
    ICON_GRID_H = 166,    ///< its height, room for 32 cells of 5 pixels
    ICON_PREVIEW_X = 245, ///< the preview's left edge beside the grid
    ICON_PREVIEW_Y = 3,   ///< its top edge
    ICON_PREVIEW_W = 46,  ///< the preview's width: the icon's 44 pixels and a pixel each side
    ICON_PREVIEW_H = 34,  ///< its height: the icon's 32 pixels and a pixel above and below
};

/// The item of the pixel grid at ICON_GRID_X, ICON_GRID_Y, no label, no settings.
constexpr DialogItem IconGridItem()
{
    return {ICON_GRID_X, ICON_GRID_Y, ICON_GRID_W,
            ICON_GRID_H, 0,           nullptr,
            nullptr,     IhPixelGrid, sizeof(PixelGridState),
            nullptr};
}

/// The picture item of an icon's preview, ICON_PREVIEW_W x ICON_PREVIEW_H at (x, y), which
/// shows *initial at its creation (initial the address of the program's Bitmap pointer).
constexpr DialogItem IconPreviewItem(int16_t x, int16_t y, const Bitmap* const* initial)
{
    return {x,       y,       ICON_PREVIEW_W, ICON_PREVIEW_H,       0,
            nullptr, initial, IhPicture,      sizeof(PictureState), nullptr};
}

/// The dialog record of an icon's dialog width pixels wide and DIALOG_FULL_HEIGHT high, on
/// items, ICON_ITEM_COUNT of them (IconGridItem and IconPreviewItem), DialogProc its function
/// and the grid focused first.
constexpr Dialog IconDialog(int16_t width, DialogItem* items)
{
    return {width, DIALOG_FULL_HEIGHT, 0,       ICON_ITEM_GRID, ICON_ITEM_COUNT,
            items, DialogProc,         nullptr, nullptr,        ICON_ITEM_GRID};
}

/// The preview's frame, one pixel out from the item at (x, y) (WindowOutline): drawn by the
/// program, as no item draws outside its box. Inside the caller's drawing bracket.
inline void IconPreviewFrame(Window* window, int16_t x, int16_t y)
{
    WindowOutline(window, x, y, ICON_PREVIEW_W, ICON_PREVIEW_H);
}

} // namespace vor
