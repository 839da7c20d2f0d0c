// The tools' steps on the icon and the overlay of what is in progress. Shapes draw in ink;
// the fill gives its region the other colour, so that it erases as well as it paints.
#include "editor/tools.h"

#include <string.h>

#include "editor/iconfile.h"
#include "editor/shapes.h"

namespace editor
{

using namespace vor;

namespace
{

// Answers -1 for the tools that aren't drawn between two corners; ToolApply and ToolCompose test
// for a negative shape before they call DrawShape.
int16_t ShapeOf(int16_t tool)
{
    switch (tool) {
    case TOOL_LINE:
        return SHAPE_LINE;
    case TOOL_RECTANGLE:
        return SHAPE_RECTANGLE;
    case TOOL_FILLED_RECTANGLE:
        return SHAPE_FILLED_RECTANGLE;
    case TOOL_ELLIPSE:
        return SHAPE_ELLIPSE;
    default:
        return -1;
    }
}

// The bitmap is viewed in place over the clip bytes, so what is written through this pointer is
// the clipboard itself.
Bitmap* Clip(Tools* tools)
{
    return (Bitmap*)tools->clip;
}
const Bitmap* Clip(const Tools* tools)
{
    return (const Bitmap*)tools->clip;
}

// The clipboard's pixels with their top-left at (left, top); those past the edges are cut.
void PutClip(const Tools* tools, Bitmap* icon, BitmapPoint at)
{
    // Paper pixels are copied as well as ink, so a paste replaces the whole rectangle under it.
    for (int16_t y = 0; y < tools->clipHeight; y++)
        for (int16_t x = 0; x < tools->clipWidth; x++)
            BitmapSetPixel(icon, (int16_t)(at.x + x), (int16_t)(at.y + y),
                           BitmapPixel(Clip(tools), x, y));
}

void Select(Tools* tools, BitmapPoint a, BitmapPoint b)
{
    // Puts any two opposite corners in order: (9, 2) and (4, 7) become from (4, 2) to (9, 7).
    // ToolCopy takes its sizes from to minus from and relies on this.
    tools->selectionFrom.x = a.x < b.x ? a.x : b.x;
    tools->selectionFrom.y = a.y < b.y ? a.y : b.y;
    tools->selectionTo.x = a.x < b.x ? b.x : a.x;
    tools->selectionTo.y = a.y < b.y ? b.y : a.y;
    tools->selected = 1;
}

// The outline of the rectangle inverted, so that it shows on ink and on paper.
void InvertOutline(Bitmap* shown, BitmapPoint from, BitmapPoint to)
{
    int16_t left = from.x < to.x ? from.x : to.x, right = from.x < to.x ? to.x : from.x;
    int16_t top = from.y < to.y ? from.y : to.y, bottom = from.y < to.y ? to.y : from.y;
    // Each outline pixel is visited once. Inverting the four sides one after another would invert
    // the corners twice and leave them as they were.
    for (int16_t y = top; y <= bottom; y++)
        for (int16_t x = left; x <= right; x++)
            if (y == top || y == bottom || x == left || x == right)
                BitmapSetPixel(shown, x, y, !BitmapPixel(shown, x, y));
}

// Compares the whole icon with a copy the caller took before its first change, so painting a pixel
// in the colour it already has counts as nothing.
int16_t Drew(const uint8_t* before, const Bitmap* icon)
{
    return memcmp(before, icon, ICON_SIZE) != 0 ? (int16_t)TOOL_DREW : (int16_t)TOOL_NOTHING;
}

} // namespace

void ToolsReset(Tools* tools)
{
    memset(tools, 0, sizeof *tools);
    tools->tool = TOOL_PEN;
    tools->toolBeforePaste = TOOL_PEN;
    tools->pen = PEN_OFF;
    // Must follow the memset, which would wipe the blank bitmap again.
    IconBlank(Clip(tools));
}

void ToolChoose(Tools* tools, int16_t tool)
{
    // A number out of range is ignored, and what is in progress stays.
    if (tool < 0 || tool >= TOOL_COUNT)
        return;
    tools->tool = tool;
    tools->pen = PEN_OFF;
    tools->anchored = 0;
    tools->selected = 0;
}

int16_t ToolApply(Tools* tools, Bitmap* icon, BitmapPoint cursor)
{
    uint8_t before[ICON_SIZE];
    memcpy(before, icon, ICON_SIZE);
    int16_t shape = ShapeOf(tools->tool);
    switch (tools->tool) {
    case TOOL_PEN:
        BitmapSetPixel(icon, cursor.x, cursor.y, !BitmapPixel(icon, cursor.x, cursor.y));
        break;
    case TOOL_FILL:
        FillRegion(icon, cursor);
        break;
    case TOOL_PASTE:
        PutClip(tools, icon, cursor);
        // The tool goes back at once, so a paste is placed one time; the clipboard is kept for
        // another ToolPaste.
        tools->tool = tools->toolBeforePaste;
        return Drew(before, icon);
    case TOOL_SELECT:
        if (!tools->anchored) {
            tools->anchored = 1;
            tools->anchor = cursor;
            tools->selected = 0;
            return TOOL_MOVED;
        }
        // Both corners may be the same cell, which selects that one pixel.
        Select(tools, tools->anchor, cursor);
        tools->anchored = 0;
        return TOOL_MOVED;
    default:
        if (shape < 0)
            return TOOL_NOTHING;
        if (!tools->anchored) {
            tools->anchored = 1;
            tools->anchor = cursor;
            return TOOL_MOVED;
        }
        DrawShape(icon, shape, tools->anchor, cursor, 1);
        tools->anchored = 0;
        // A shape that changes nothing (drawn over ink) still ends: its corner is used.
        return Drew(before, icon) == TOOL_DREW ? (int16_t)TOOL_DREW : (int16_t)TOOL_MOVED;
    }
    return Drew(before, icon);
}

int16_t ToolMove(Tools* tools, Bitmap* icon, BitmapPoint from, BitmapPoint to)
{
    if (tools->tool != TOOL_PEN || tools->pen == PEN_OFF)
        return TOOL_NOTHING;
    uint8_t before[ICON_SIZE];
    memcpy(before, icon, ICON_SIZE);
    // The pixels the cursor moves onto, not the one it leaves (painted when it came there).
    int left = BitmapPixel(icon, from.x, from.y);
    DrawShape(icon, SHAPE_LINE, from, to, tools->pen == PEN_INK);
    // The line covers its starting cell too, so that pixel gets its old colour back. A move from a
    // cell to itself therefore changes nothing.
    BitmapSetPixel(icon, from.x, from.y, left);
    return Drew(before, icon);
}

int ToolCancel(Tools* tools)
{
    // ToolPaste has already dropped any corner or selection, so only the tool has to go back.
    if (tools->tool == TOOL_PASTE) {
        tools->tool = tools->toolBeforePaste;
        return 1;
    }
    if (!tools->anchored && !tools->selected)
        return 0;
    tools->anchored = 0;
    tools->selected = 0;
    return 1;
}

int16_t ToolCopy(Tools* tools, Bitmap* icon, int cut)
{
    if (!tools->selected || tools->tool == TOOL_PASTE)
        return TOOL_NOTHING;
    // Clears the earlier copy first, or its pixels would remain beyond a smaller new one.
    IconBlank(Clip(tools));
    BitmapPoint from = tools->selectionFrom, to = tools->selectionTo;
    // Both corners belong to the selection, hence the 1: columns 4 to 9 are 6 wide. A single cell
    // gives 1, so 0 is left to mean an empty clipboard.
    tools->clipWidth = (int16_t)(to.x - from.x + 1);
    tools->clipHeight = (int16_t)(to.y - from.y + 1);
    for (int16_t y = 0; y < tools->clipHeight; y++)
        for (int16_t x = 0; x < tools->clipWidth; x++)
            BitmapSetPixel(Clip(tools), x, y,
                           BitmapPixel(icon, (int16_t)(from.x + x), (int16_t)(from.y + y)));
    if (!cut)
        return TOOL_MOVED;
    uint8_t before[ICON_SIZE];
    memcpy(before, icon, ICON_SIZE);
    // Runs after the copying loop, which still needs the pixels that are erased here.
    DrawShape(icon, SHAPE_FILLED_RECTANGLE, from, to, 0);
    tools->selected = 0; // what was selected is gone
    // Cutting a region that was already paper leaves the icon alone but has changed the clipboard
    // and the selection, so it answers TOOL_MOVED.
    return Drew(before, icon) == TOOL_DREW ? (int16_t)TOOL_DREW : (int16_t)TOOL_MOVED;
}

int ToolPaste(Tools* tools)
{
    if (tools->clipWidth == 0)
        return 0;
    // A second paste command during a paste keeps the tool remembered first. Otherwise TOOL_PASTE
    // would be its own way back, and placing or cancelling would never leave it.
    if (tools->tool != TOOL_PASTE)
        tools->toolBeforePaste = tools->tool;
    tools->tool = TOOL_PASTE;
    tools->anchored = 0;
    tools->selected = 0;
    return 1;
}

int16_t ToolPress(Tools* tools, Bitmap* icon, BitmapPoint cell, int rightButton)
{
    switch (tools->tool) {
    case TOOL_PEN: {
        uint8_t before[ICON_SIZE];
        memcpy(before, icon, ICON_SIZE);
        // The colour is chosen once at the press and ToolDrag keeps to it. A left press on ink
        // gives 0, so the whole stroke erases; on paper it gives 1 and the stroke draws, whatever
        // it crosses.
        tools->strokeColour = (int16_t)(rightButton ? 0 : !BitmapPixel(icon, cell.x, cell.y));
        BitmapSetPixel(icon, cell.x, cell.y, tools->strokeColour);
        return Drew(before, icon);
    }
    case TOOL_PASTE:
        return TOOL_NOTHING; // the drag moves it; Space or Enter places it
    default:
        // With no corner set, ToolApply takes this cell as the first one and ToolRelease supplies
        // the second. The fill sets no corner, so its release does nothing.
        tools->anchored = 0; // a press always starts the shape anew
        return ToolApply(tools, icon, cell);
    }
}

int16_t ToolDrag(Tools* tools, Bitmap* icon, BitmapPoint from, BitmapPoint to)
{
    // The pen mode in tools->pen plays no part here; it governs ToolMove alone.
    if (tools->tool != TOOL_PEN)
        return TOOL_NOTHING;
    uint8_t before[ICON_SIZE];
    memcpy(before, icon, ICON_SIZE);
    DrawShape(icon, SHAPE_LINE, from, to, tools->strokeColour);
    return Drew(before, icon);
}

int16_t ToolRelease(Tools* tools, Bitmap* icon, BitmapPoint cell)
{
    // ToolApply clears the corner when it finishes, so a second release has no effect.
    if (!tools->anchored)
        return TOOL_NOTHING;
    return ToolApply(tools, icon, cell);
}

void ToolCompose(const Tools* tools, const Bitmap* icon, BitmapPoint cursor, Bitmap* shown)
{
    // Starts from a fresh copy each time, so the previous overlay vanishes and the icon is never
    // touched. The order of the tests matters: a corner set without a shape belongs to the
    // selection tool, and a finished selection shows only when no corner is set.
    memcpy(shown, icon, ICON_SIZE);
    int16_t shape = ShapeOf(tools->tool);
    if (tools->tool == TOOL_PASTE)
        PutClip(tools, shown, cursor);
    else if (tools->anchored && shape >= 0)
        DrawShape(shown, shape, tools->anchor, cursor, 1);
    else if (tools->anchored)
        InvertOutline(shown, tools->anchor, cursor);
    else if (tools->selected)
        InvertOutline(shown, tools->selectionFrom, tools->selectionTo);
}

} // namespace editor
