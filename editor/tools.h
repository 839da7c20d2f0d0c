// The editor's drawing tools and what each does at a cell: the pen (Space toggles, a move
// with the pen down paints), the shapes of two corners (a line, a rectangle, a filled one,
// an ellipse), the fill, the selection with its copy, cut and paste, and the overlay that
// shows a shape, a selection or a paste in progress on the grid before it is made.
#pragma once
#include <stdint.h>
#include "appdata/bitmap.h"
#include "appdata/pixels.h"

namespace editor
{

enum EditorTool : int16_t {
    TOOL_PEN,
    TOOL_LINE,
    TOOL_RECTANGLE,
    TOOL_FILLED_RECTANGLE,
    TOOL_ELLIPSE,
    TOOL_FILL,
    TOOL_SELECT,
    TOOL_PASTE, // the clipboard follows the cursor until it is placed or dropped
    TOOL_COUNT,
};

// The pen's modes, as F2 steps through them: what a move does to the pixel it reaches.
enum PenMode : int16_t { PEN_OFF = 0, PEN_INK = 1, PEN_ERASE = 2 };

// What a tool's step did, for the undo ring and the screen.
enum ToolOutcome : int16_t {
    TOOL_NOTHING = 0, // nothing changed
    TOOL_MOVED = 1,   // the tool's own state changed (a first corner, a selection): no undo step
    TOOL_DREW = 2,    // the icon changed: one undo step
};

struct Tools {
    int16_t tool;
    int16_t toolBeforePaste; // where placing or dropping a paste goes back to
    int16_t pen;             // PEN_OFF, PEN_INK or PEN_ERASE, while the tool is the pen
    int16_t strokeColour;    // the colour a pointer's drag paints with the pen
    int16_t anchored;        // 1 once a shape's or a selection's first corner is set
    vor::BitmapPoint anchor;
    int16_t selected; // 1 while a selection is made: from its top-left to its bottom-right
    vor::BitmapPoint selectionFrom, selectionTo;
    int16_t clipWidth, clipHeight; // 0 while the clipboard is empty
    uint8_t clip[vor::ICON_SIZE];  // an icon-sized bitmap: the copied pixels at its top-left
};

void ToolsReset(Tools* tools); // the pen, off, nothing anchored, selected or copied

// A tool chosen: what was in progress (a first corner, a selection, a paste) is dropped and
// the pen lifted.
void ToolChoose(Tools* tools, int16_t tool);

// Space at the cursor: the pen toggles the pixel, the fill fills, a shape's first Space sets
// its first corner and the next draws it to the cursor, the selection's two Spaces make the
// selection, a paste is placed (its top-left at the cursor).
int16_t ToolApply(Tools* tools, vor::Bitmap* icon, vor::BitmapPoint cursor);

// The cursor moved from one cell to another: with the pen down, every pixel on the way is
// painted (TOOL_DREW when one changed); other tools only follow the cursor (TOOL_NOTHING).
int16_t ToolMove(Tools* tools, vor::Bitmap* icon, vor::BitmapPoint from, vor::BitmapPoint to);

// Esc while something is in progress (a first corner, a selection, a paste): dropped, 1;
// 0 when there was nothing to drop.
int ToolCancel(Tools* tools);

// Ctrl+C and Ctrl+X: the selection copied to the clipboard, and for a cut made paper
// (TOOL_DREW). TOOL_NOTHING without a selection.
int16_t ToolCopy(Tools* tools, vor::Bitmap* icon, int cut);
// Ctrl+V: the clipboard follows the cursor as TOOL_PASTE; 0 while it is empty.
int ToolPaste(Tools* tools);

// A pointer's press, drag and release on a cell, the same steps as the keys': a press is
// the pen's first pixel (the colour the pixel is not, or paper for the right button), a
// shape's or a selection's first corner, the fill; a drag paints with the pen along its
// way; a release is a shape's or a selection's second corner.
int16_t ToolPress(Tools* tools, vor::Bitmap* icon, vor::BitmapPoint cell, int rightButton);
int16_t ToolDrag(Tools* tools, vor::Bitmap* icon, vor::BitmapPoint from, vor::BitmapPoint to);
int16_t ToolRelease(Tools* tools, vor::Bitmap* icon, vor::BitmapPoint cell);

// What the grid shows: the icon with the shape in progress drawn to the cursor, the
// selection's outline inverted, or the paste at the cursor. shown is an icon-sized bitmap.
void ToolCompose(const Tools* tools, const vor::Bitmap* icon, vor::BitmapPoint cursor,
                 vor::Bitmap* shown);

} // namespace editor
