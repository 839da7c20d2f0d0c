// The tools' pointer steps on a bitmap, the calls a press, a drag and a release on the grid's
// cells make: the pen draws the colour the pressed pixel is not (the right button paper), a
// shape's press and release are its two corners, the fill is a press.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/iconfile.h"
#include "editor/tools.h"

namespace
{

struct Canvas {
    uint8_t bytes[vor::ICON_SIZE];
    editor::Tools tools;
    Canvas()
    {
        editor::IconBlank(Icon());
        editor::ToolsReset(&tools);
    }
    vor::Bitmap* Icon() { return (vor::Bitmap*)bytes; }
    int At(int16_t x, int16_t y) { return vor::BitmapPixel(Icon(), x, y); }
    int Count()
    {
        int count = 0;
        for (int16_t y = 0; y < vor::ICON_HEIGHT; y++)
            for (int16_t x = 0; x < vor::ICON_WIDTH; x++)
                count += At(x, y);
        return count;
    }
};

TEST(ToolsPointer, ThePenDrawsTheOtherColourAlongTheDrag)
{
    Canvas canvas;
    EXPECT_EQ(editor::ToolPress(&canvas.tools, canvas.Icon(), {2, 2}, 0), editor::TOOL_DREW);
    EXPECT_EQ(editor::ToolDrag(&canvas.tools, canvas.Icon(), {2, 2}, {6, 2}), editor::TOOL_DREW);
    EXPECT_EQ(canvas.Count(), 5);
    // A press on ink draws paper along its drag.
    editor::ToolPress(&canvas.tools, canvas.Icon(), {6, 2}, 0);
    editor::ToolDrag(&canvas.tools, canvas.Icon(), {6, 2}, {4, 2});
    EXPECT_EQ(canvas.Count(), 2);
    EXPECT_TRUE(canvas.At(2, 2) && canvas.At(3, 2));
    // The right button always draws paper, on paper too.
    EXPECT_EQ(editor::ToolPress(&canvas.tools, canvas.Icon(), {10, 10}, 1), editor::TOOL_NOTHING);
    editor::ToolDrag(&canvas.tools, canvas.Icon(), {10, 10}, {2, 2});
    EXPECT_EQ(canvas.Count(), 1);
}

TEST(ToolsPointer, APressAndAReleaseAreAShapesCorners)
{
    Canvas canvas;
    editor::ToolChoose(&canvas.tools, editor::TOOL_FILLED_RECTANGLE);
    EXPECT_EQ(editor::ToolPress(&canvas.tools, canvas.Icon(), {1, 1}, 0), editor::TOOL_MOVED);
    EXPECT_EQ(editor::ToolDrag(&canvas.tools, canvas.Icon(), {1, 1}, {3, 2}), editor::TOOL_NOTHING);
    EXPECT_EQ(canvas.Count(), 0) << "a shape is drawn only at its release";
    EXPECT_EQ(editor::ToolRelease(&canvas.tools, canvas.Icon(), {3, 2}), editor::TOOL_DREW);
    EXPECT_EQ(canvas.Count(), 6);
    EXPECT_EQ(editor::ToolRelease(&canvas.tools, canvas.Icon(), {9, 9}), editor::TOOL_NOTHING);

    editor::ToolChoose(&canvas.tools, editor::TOOL_FILL);
    EXPECT_EQ(editor::ToolPress(&canvas.tools, canvas.Icon(), {20, 20}, 0), editor::TOOL_DREW);
    EXPECT_EQ(canvas.Count(), vor::ICON_WIDTH * vor::ICON_HEIGHT);
}

} // namespace
