// The built-in icons as stored, and looking them up by number and model.
#include <gtest/gtest.h>

#include <cstring>

#include "appdata/apptable.h"
#include "appdata/builtin_icons.h"

namespace
{

// The icon data is raw bytes laid out like a bitmap, header first, so a cast is enough to compare
// it with what the lookup returns.
const vor::Bitmap* Stored(int i)
{
    return (const vor::Bitmap*)vor::BuiltinIconData[i];
}

TEST(BuiltinIcons, TwentyOneDifferentIconsWithClearPadding)
{
    for (int i = 0; i < vor::BUILTIN_ICON_COUNT; i++) {
        // Little-endian words: 0x2C is a width of 44 and 0x20 a height of 32. A row takes 6 bytes,
        // so an icon is 8 + 6 * 32 = 200 bytes.
        EXPECT_EQ(memcmp(vor::BuiltinIconData[i], "\1\0\1\0\x2C\0\x20\0", 8), 0) << i;
        const uint8_t* rows = vor::BitmapRows(Stored(i));
        int ink = 0;
        for (int y = 0; y < 32; y++) {
            // 44 pixels fill five bytes and the high half of the sixth, which leaves the low four
            // bits as padding.
            EXPECT_EQ(rows[y * 6 + 5] & 0x0F, 0) << "icon " << i << " row " << y;
            for (int b = 0; b < 6; b++)
                ink += __builtin_popcount(rows[y * 6 + b]);
        }
        EXPECT_GT(ink, 100) << "icon " << i << " is nearly blank";
        for (int j = 0; j < i; j++)
            EXPECT_NE(memcmp(vor::BuiltinIconData[i], vor::BuiltinIconData[j], 200), 0)
                << i << " and " << j;
    }
}

TEST(BuiltinIcons, StoredIcon18IsTheEmptyFrame)
{
    const uint8_t* rows = vor::BitmapRows(Stored(vor::BUILTIN_EMPTY_FRAME));
    // In the last byte 0xF0 covers pixels 40 to 43, and 0x10 is pixel 43 alone, the right edge.
    const uint8_t full[6] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0};
    const uint8_t sides[6] = {0x80, 0, 0, 0, 0, 0x10};
    for (int y = 0; y < 32; y++)
        EXPECT_EQ(memcmp(rows + y * 6, y == 0 || y == 31 ? full : sides, 6), 0) << "row " << y;
}

TEST(BuiltinIcons, LookupByNumberAndModel)
{
    struct Case {
        int number, model, stored; // stored -1: none
    } cases[] = {
        {-1, 200, -1}, {21, 200, -1}, {-1, 100, -1}, {21, 100, -1}, {-32768, 95, -1},
        {0, 100, 0},   {7, 100, 7},   {8, 100, 16},  {8, 95, 8},    {8, 200, 8},
        {8, 0, 8},     {15, 100, 17}, {16, 100, 18}, {17, 100, 20}, {18, 100, 19},
        {19, 100, 18}, {20, 100, 18}, {19, 200, 19}, {20, 95, 20},  {16, 200, 16},
    };
    // Pointers are compared, so the lookup must return the stored icon itself and not an equal
    // copy.
    for (const Case& c : cases)
        EXPECT_EQ(vor::BuiltinIcon(c.number, c.model), c.stored < 0 ? nullptr : Stored(c.stored))
            << "number " << c.number << " model " << c.model;
}

TEST(BuiltinIcons, Model100NeverShowsStored8Or15)
{
    for (int n = 0; n < vor::BUILTIN_ICON_COUNT; n++) {
        const vor::Bitmap* icon = vor::BuiltinIcon(n, 100);
        // The lookup may answer null, and a null would pass both checks below.
        ASSERT_NE(icon, nullptr) << n;
        EXPECT_NE(icon, Stored(8)) << n;
        EXPECT_NE(icon, Stored(15)) << n;
    }
}

} // namespace
