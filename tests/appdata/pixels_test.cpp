// Single pixels of bitmaps of every kind of width: a row that ends on a byte's edge (8, 16,
// 48 wide) has no padding, so a row length one byte off lands every pixel of the later rows
// in the wrong place; a width in the middle of a byte keeps its padding bits untouched.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "appdata/bitmap.h"
#include "appdata/pixels.h"

namespace
{

std::vector<uint8_t> Blank(int width, int height, uint8_t fill = 0)
{
    std::vector<uint8_t> bytes((size_t)((width + 7) / 8 * height + 8), fill);
    const int words[4] = {1, 1, width, height};
    for (int i = 0; i < 4; ++i) {
        bytes[2 * i] = (uint8_t)(words[i] & 0xFF);
        bytes[2 * i + 1] = (uint8_t)(words[i] >> 8);
    }
    return bytes;
}

vor::Bitmap* AsBitmap(std::vector<uint8_t>& bytes)
{
    return (vor::Bitmap*)bytes.data();
}

// Each pixel set alone lands on exactly its own bit (row y, byte x / 8, bit 7 - x % 8), and
// reads back; its neighbours, the bitmap's last pixel included, stay clear.
TEST(BitmapPixels, EachPixelIsItsOwnBitAtEveryWidth)
{
    for (int width : {1, 7, 8, 9, 16, 44, 48}) {
        SCOPED_TRACE(width);
        const int height = 3, rowBytes = (width + 7) / 8;
        std::vector<uint8_t> bytes = Blank(width, height);
        vor::Bitmap* bitmap = AsBitmap(bytes);
        EXPECT_EQ(vor::BitmapRowBytes(bitmap), rowBytes);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                vor::BitmapSetPixel(bitmap, (int16_t)x, (int16_t)y, 1);
                std::vector<uint8_t> expected = Blank(width, height);
                expected[(size_t)(8 + y * rowBytes + x / 8)] = (uint8_t)(0x80 >> (x % 8));
                ASSERT_EQ(bytes, expected) << x << "," << y;
                ASSERT_EQ(vor::BitmapPixel(bitmap, (int16_t)x, (int16_t)y), 1) << x << "," << y;
                ASSERT_EQ(
                    vor::BitmapPixel(bitmap, (int16_t)(width - 1 - x), (int16_t)(height - 1 - y)),
                    x == width - 1 - x && y == height - 1 - y);
                vor::BitmapSetPixel(bitmap, (int16_t)x, (int16_t)y, 0);
            }
        EXPECT_EQ(bytes, Blank(width, height));
    }
}

// The edges: (width - 1, height - 1) is the last pixel inside, the width and the height the
// first ones outside, where nothing is read or written (the bytes past the rows included).
TEST(BitmapPixels, OutsideTheWidthAndHeightNothingIsReadOrWritten)
{
    for (int width : {8, 16, 44}) {
        SCOPED_TRACE(width);
        const int height = 2;
        std::vector<uint8_t> bytes = Blank(width, height, 0xFF);
        bytes.push_back(0x00); // a byte past the rows, which no pixel may reach
        vor::Bitmap* bitmap = AsBitmap(bytes);
        const std::vector<uint8_t> before = bytes;
        const struct {
            int x, y, inside;
        } points[] = {{width - 1, height - 1, 1},
                      {width, 0, 0},
                      {0, height, 0},
                      {-1, 0, 0},
                      {0, -1, 0},
                      {width, height - 1, 0},
                      {width + 7, 0, 0},
                      {0, height + 1, 0}};
        for (const auto& p : points) {
            SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
            EXPECT_EQ(vor::BitmapHasPixel(bitmap, (int16_t)p.x, (int16_t)p.y), p.inside);
            EXPECT_EQ(vor::BitmapPixel(bitmap, (int16_t)p.x, (int16_t)p.y), p.inside);
            if (!p.inside) {
                vor::BitmapSetPixel(bitmap, (int16_t)p.x, (int16_t)p.y, 0);
                EXPECT_EQ(bytes, before);
            }
        }
        EXPECT_EQ(vor::BitmapHasPixel(nullptr, 0, 0), 0);
    }
}

// A width in the middle of a byte: setting and clearing every pixel keeps the padding bits
// as they were, set or clear.
TEST(BitmapPixels, PaddingBitsStayAsTheyWere)
{
    for (uint8_t fill : {0x00, 0xFF}) {
        std::vector<uint8_t> bytes = Blank(10, 2, fill);
        vor::Bitmap* bitmap = AsBitmap(bytes);
        for (int16_t y = 0; y < 2; ++y)
            for (int16_t x = 0; x < 10; ++x)
                vor::BitmapSetPixel(bitmap, x, y, fill == 0);
        for (int y = 0; y < 2; ++y) {
            EXPECT_EQ(bytes[(size_t)(8 + 2 * y)], fill == 0 ? 0xFF : 0x00);
            EXPECT_EQ(bytes[(size_t)(9 + 2 * y)] & 0x3F, fill & 0x3F) << "padding of row " << y;
            EXPECT_EQ(bytes[(size_t)(9 + 2 * y)] & 0xC0, fill == 0 ? 0xC0 : 0x00);
        }
    }
}

} // namespace

// The line's cells, its ends included, as pictures of "#" (ink) and "." rows; an even error
// steps sideways first, and the cells past the bitmap's edges are left out, the cells inside
// drawn as along the whole line.
TEST(BitmapPixels, ALineTakesBresenhamsCellsAndIsCutAtTheEdges)
{
    struct Case {
        vor::BitmapPoint from, to;
        std::vector<const char*> rows;
    } cases[] = {
        {{0, 0}, {0, 0}, {"#....", ".....", "....."}},
        {{0, 0}, {4, 2}, {"#....", ".##..", "...##"}},
        {{4, 2}, {0, 0}, {"##...", "..##.", "....#"}},
        {{2, 0}, {2, 2}, {"..#..", "..#..", "..#.."}},
        {{-2, -1}, {6, 3}, {"#....", ".##..", "...##"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.from.x << "," << c.from.y << " to " << c.to.x << "," << c.to.y);
        std::vector<uint8_t> bytes = Blank(5, 3);
        vor::BitmapDrawLine(AsBitmap(bytes), c.from, c.to, 1);
        for (int y = 0; y < 3; ++y) {
            std::string row;
            for (int x = 0; x < 5; ++x)
                row += vor::BitmapPixel(AsBitmap(bytes), (int16_t)x, (int16_t)y) ? '#' : '.';
            EXPECT_EQ(row, c.rows[(size_t)y]) << "row " << y;
        }
    }
}
