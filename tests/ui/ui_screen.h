// Pixel fixture for the window, label and key-bar tests: a booted emulated palmtop with the
// drawing defaults, a patterned background that shows what was touched, and checks of text
// cells against the ROM font's glyphs.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "lxsim/fonts.h"
#include "lxsim/lcd.h"
#include "platform/gfx.h"
#include "platform/vor.h"
#include "tests/support/palmtop.h"

namespace uitest
{

class UiScreenTest : public testsupport::PalmtopTest
{
  protected:
    void SetUp() override
    {
        PalmtopTest::SetUp();
        ASSERT_EQ(vor::VorInit(1), 1);
    }
    void TearDown() override
    {
        EXPECT_EQ(vor::gfxDepth, 0) << "a drawing bracket was left open";
        PalmtopTest::TearDown();
    }

    // Diagonal bands, coarse enough to tell from the shadow's checkerboard by eye and not
    // periodic along a row or column within a window's width, so a shifted restore shows.
    void PaintBackground()
    {
        for (int y = 0; y < lxsim::Lcd::kHeight; ++y)
            for (int x = 0; x < lxsim::Lcd::kWidth; ++x)
                lcd().Set(x, y, (x + 2 * y) / 5 % 3 == 0);
    }

    // Pixels that differ from before outside the inclusive rectangle.
    int ChangedOutside(const lxsim::Lcd& before, int x1, int y1, int x2, int y2) const
    {
        int changed = 0;
        for (int y = 0; y < lxsim::Lcd::kHeight; ++y)
            for (int x = 0; x < lxsim::Lcd::kWidth; ++x)
                if ((x < x1 || x > x2 || y < y1 || y > y2) && Pixel(x, y) != before.Get(x, y))
                    ++changed;
        return changed;
    }

    int ChangedInside(const lxsim::Lcd& before, int x1, int y1, int x2, int y2) const
    {
        int changed = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                changed += Pixel(x, y) != before.Get(x, y);
        return changed;
    }

    int Area(int x1, int y1, int x2, int y2) const { return (x2 - x1 + 1) * (y2 - y1 + 1); }

    // The shadow pattern: ink where x + y is odd.
    ::testing::AssertionResult Checkerboard(int x1, int y1, int x2, int y2) const
    {
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x)
                if (Pixel(x, y) != (((x + y) & 1) == 1))
                    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        return ::testing::AssertionSuccess();
    }

    // Every pixel of the text's cells at (x, y) equals its glyph bit, inverted when the text
    // was drawn with exclusive or over ink. Only columns clipX1..clipX2 are looked at.
    ::testing::AssertionResult TextCells(int x, int y, const std::string& text, vor::FontId font,
                                         bool overInk, int clipX1 = 0,
                                         int clipX2 = lxsim::Lcd::kWidth - 1) const
    {
        const lxsim::RomFont* rom = lxsim::FindRomFont(font);
        if (!rom)
            return ::testing::AssertionFailure() << "no ROM font " << std::hex << font;
        for (size_t i = 0; i < text.size(); ++i)
            for (int r = 0; r < rom->height; ++r)
                for (int c = 0; c < rom->width; ++c) {
                    int px = x + (int)i * rom->width + c, py = y + r;
                    if (px < clipX1 || px > clipX2)
                        continue;
                    bool expected = rom->Pixel((uint8_t)text[i], c, r) != overInk;
                    if (Pixel(px, py) != expected)
                        return ::testing::AssertionFailure()
                               << "character " << i << " '" << text[i] << "' at pixel (" << px
                               << ", " << py << ")";
                }
        return ::testing::AssertionSuccess();
    }
};

} // namespace uitest
