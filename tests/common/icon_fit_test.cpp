// A picture fitted into an icon, as convert and the web page both make it: the fitting's
// arithmetic (areas averaged, pixels repeated, centred on paper), the two colours kept or
// inked by the method named, and the icon file made of the ink.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "common/icon_fit.h"

namespace
{

// The fitting's arithmetic, which the page shares: a reduction averages the area each icon
// pixel covers, an enlargement repeats pixels, the picture sits centred on white paper.
TEST(IconFit, AReductionAveragesAreasAndAnEnlargementRepeatsPixels)
{
    // 88 x 64 in 2 x 2 blocks of one black and three white pixels: each icon pixel 3/4 white.
    std::vector<uint32_t> blocks(88 * 64, 0xFFFFFF);
    for (int y = 0; y < 64; y += 2)
        for (int x = 0; x < 88; x += 2)
            blocks[(size_t)y * 88 + x] = 0x000000;
    std::vector<uint32_t> reduced = common::FitIntoIcon(blocks, 88, 64);
    ASSERT_EQ(reduced.size(), 44u * 32u);
    for (uint32_t p : reduced)
        ASSERT_EQ(p, 0xBFBFBFu) << "191, three quarters of 255, rounded";
    // 3 x 3 of one red pixel in the middle: enlarged 10 times to 30 x 30, at (7, 1).
    std::vector<uint32_t> dot(9, 0xFFFFFF);
    dot[4] = 0xFF0000;
    std::vector<uint32_t> big = common::FitIntoIcon(dot, 3, 3);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 44; ++x)
            ASSERT_EQ(big[(size_t)y * 44 + x],
                      x >= 17 && x < 27 && y >= 11 && y < 21 ? 0xFF0000u : 0xFFFFFFu)
                << x << "," << y;
    // 3 x 1 enlarges by 14 (not 32, which would not fit across) to 42 x 14, at (1, 9).
    EXPECT_EQ(common::FitIntoIcon({0, 0, 0}, 3, 1)[(size_t)15 * 44 + 1], 0u);
    EXPECT_EQ(common::OnPaper(0, 0, 0, 0), 0xFFFFFFu) << "a transparent pixel is paper";
    EXPECT_EQ(common::OnPaper(0, 0, 0, 255), 0u);
}

TEST(IconFit, TwoColoursAreKeptAndAnyOtherPictureIsInkedByItsMethod)
{
    const int n = 44 * 32;
    // Two colours, neither black: the darker is ink, whatever the method and threshold.
    std::vector<uint32_t> two(n, 0xE6C828);
    for (int i = 0; i < n; i += 3)
        two[(size_t)i] = 0x1428A0;
    for (common::InkMethod method :
         {common::InkMethod::Threshold, common::InkMethod::Ordered, common::InkMethod::Diffusion}) {
        std::vector<uint8_t> ink = common::InkOf(two, 44, 32, method, 0);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(ink[(size_t)i], i % 3 == 0) << i;
    }
    // One colour: ink only when dark.
    EXPECT_EQ(
        common::InkOf(std::vector<uint32_t>(n, 0x7F7F7F), 44, 32, common::InkMethod::Ordered, 0)[0],
        1);
    EXPECT_EQ(
        common::InkOf(std::vector<uint32_t>(n, 0x808080), 44, 32, common::InkMethod::Ordered, 0)[0],
        0);
    // A flat mid grey among a few other pixels: ordered dithering inks half of each 8 x 8
    // cell, diffusion about half, the threshold all or none.
    std::vector<uint32_t> grey(n, 0x808080);
    grey[0] = 0x000000;
    grey[1] = 0xFFFFFF;
    auto count = [](const std::vector<uint8_t>& ink) {
        int c = 0;
        for (size_t i = 2; i < ink.size(); ++i)
            c += ink[i];
        return c;
    };
    // (of the two pixels left out, the matrix's 32 at (1, 0) is one that it inks)
    EXPECT_EQ(count(common::InkOf(grey, 44, 32, common::InkMethod::Ordered, 0)), n / 2 - 1);
    EXPECT_NEAR(count(common::InkOf(grey, 44, 32, common::InkMethod::Diffusion, 0)), n / 2, 30);
    EXPECT_EQ(count(common::InkOf(grey, 44, 32, common::InkMethod::Threshold, 129)), n - 2);
    EXPECT_EQ(count(common::InkOf(grey, 44, 32, common::InkMethod::Threshold, 128)), 0);
    EXPECT_EQ(common::InkMethodNamed("diffusion"), common::InkMethod::Diffusion);
    EXPECT_FALSE(common::InkMethodNamed("Floyd"));
    // The icon file: header, rows of 6 bytes, padding clear.
    std::vector<uint8_t> all(n, 1);
    std::vector<uint8_t> file = common::IconFileOf(all);
    ASSERT_EQ(file.size(), 200u);
    EXPECT_EQ(file[8 + 5], 0xF0);
    EXPECT_EQ(file[8 + 4], 0xFF);
}

} // namespace
