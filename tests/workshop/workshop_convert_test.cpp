// convert's .ICN is always an icon: a picture of another size is fitted into 44 x 32 (its
// shape kept, centred, enlarged by a whole factor or reduced by areas) by the code the web
// page uses, made two colours by the method named as the page names it, or refused with its
// size; other formats keep the picture's size. (The fitting's own arithmetic:
// tests/common/icon_fit_test.cpp.)
#include <gtest/gtest.h>
#include <png.h>

#include <fstream>
#include <functional>

#include "tests/support/child_process.h"
#include "tests/support/command_fixture.h"
#include "workshop/icon_files.h"

namespace
{

namespace fs = std::filesystem;
using testsupport::ChildResult;

const std::string& kGlyfkeep = testsupport::kGlyfkeepBinary;

// A picture of w x h greys (0-255, a function of x and y) as an 8-bit grey PNG.
void WriteGreyPng(const fs::path& file, int w, int h, const std::function<int(int, int)>& grey)
{
    std::vector<png_byte> pixels((size_t)w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels[(size_t)y * w + x] = (png_byte)grey(x, y);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = (png_uint_32)w;
    image.height = (png_uint_32)h;
    image.format = PNG_FORMAT_GRAY;
    ASSERT_TRUE(png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), 0, nullptr));
}

// A plain PBM of w x h, ink where ink(x, y).
void WritePbm(const fs::path& file, int w, int h, const std::function<bool(int, int)>& ink)
{
    std::ofstream out(file);
    out << "P1\n" << w << " " << h << "\n";
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            out << (ink(x, y) ? '1' : '0');
        out << "\n";
    }
}

bool InkAt(const std::string& icon, int x, int y)
{
    return (uint8_t)icon[8 + (size_t)y * 6 + x / 8] & (0x80 >> (x % 8));
}

class WorkshopConvert : public testsupport::CommandTest
{
  protected:
    WorkshopConvert() : CommandTest("glyfkeep-convert") {}
    ChildResult Convert(std::vector<std::string> args)
    {
        args.insert(args.begin(), "convert");
        return testsupport::RunProgram(kGlyfkeep, args);
    }
};

TEST_F(WorkshopConvert, AnIcnIsAlwaysA44By32IconFittedAsThePageFitsIt)
{
    const auto black = [](int, int) { return true; };
    WritePbm(root / "square.pbm", 64, 64, black);
    WritePbm(root / "wide.pbm", 88, 32, black);
    WritePbm(root / "small.pbm", 10, 8, [](int x, int y) { return (x + y) % 2 == 0; });
    WritePbm(root / "icon.pbm", 44, 32, [](int x, int y) { return x == y; });
    WriteGreyPng(root / "square.png", 64, 64, [](int, int) { return 0; });
    struct Case {
        const char* in;
        std::vector<std::string> options;
        std::function<bool(int, int)> ink; // the icon's pixels expected
        const char* says;
    };
    const Case cases[] = {
        // Reduced to 32 x 32, centred across: a picture larger than an icon is fitted, not refused.
        {"square.pbm", {}, [](int x, int) { return x >= 6 && x < 38; }, "fitted from 64 x 64"},
        {"square.png",
         {"--threshold", "128"},
         [](int x, int) { return x >= 6 && x < 38; },
         "fitted from 64 x 64"},
        // Halved to 44 x 16, centred down.
        {"wide.pbm", {}, [](int, int y) { return y >= 8 && y < 24; }, "fitted from 88 x 32"},
        // Enlarged by the largest whole factor, 4: 40 x 32, each pixel a 4 x 4 block.
        {"small.pbm",
         {},
         [](int x, int y) { return x >= 2 && x < 42 && ((x - 2) / 4 + y / 4) % 2 == 0; },
         "fitted from 10 x 8"},
        {"icon.pbm", {}, [](int x, int y) { return x == y; }, "(44 x 32, an icon)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        fs::path out = root / "OUT.ICN";
        fs::remove(out);
        std::vector<std::string> args{(root / c.in).string(), out.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ChildResult run = Convert(args);
        ASSERT_EQ(run.status, 0) << run.stdErr;
        EXPECT_NE(run.stdErr.find(c.says), std::string::npos) << run.stdErr;
        std::string icon = testsupport::ReadFileBytes(out);
        ASSERT_EQ(icon.size(), 200u);
        EXPECT_EQ(icon.substr(0, 8), std::string("\1\0\1\0\x2c\0\x20\0", 8));
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 44; ++x)
                ASSERT_EQ(InkAt(icon, x, y), c.ink(x, y)) << x << "," << y;
        for (int y = 0; y < 32; ++y)
            EXPECT_EQ(icon[8 + (size_t)y * 6 + 5] & 0x0F, 0) << "padding bits clear";
    }
    // The other formats keep the picture's size.
    ChildResult png = Convert({(root / "square.pbm").string(), (root / "big.pbm").string()});
    ASSERT_EQ(png.status, 0) << png.stdErr;
    EXPECT_NE(png.stdErr.find("(64 x 64)"), std::string::npos) << png.stdErr;
}

TEST_F(WorkshopConvert, APictureOfManyColoursNeedsAMethodAndIsRefusedWithItsSize)
{
    // A ramp across: 64 greys, reduced to 44 x 32 still many.
    WriteGreyPng(root / "ramp.png", 88, 64, [](int x, int) { return x * 255 / 87; });
    fs::path out = root / "RAMP.ICN";
    ChildResult refused = Convert({(root / "ramp.png").string(), out.string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.stdErr.find("ramp.png: a picture of 88 x 64 pixels has"), std::string::npos)
        << refused.stdErr;
    EXPECT_NE(refused.stdErr.find("--method ordered or diffusion"), std::string::npos);
    EXPECT_FALSE(fs::exists(out));
    std::map<std::string, std::string> icons;
    for (const char* method : {"threshold", "ordered", "diffusion"}) {
        SCOPED_TRACE(method);
        fs::remove(out);
        ChildResult run = Convert({(root / "ramp.png").string(), out.string(), "--method", method});
        ASSERT_EQ(run.status, 0) << run.stdErr;
        icons[method] = testsupport::ReadFileBytes(out);
        ASSERT_EQ(icons[method].size(), 200u);
        int left = 0, right = 0;
        for (int y = 0; y < 32; ++y)
            for (int x : {0, 1, 2, 3}) {
                left += InkAt(icons[method], x, y);
                right += InkAt(icons[method], 43 - x, y);
            }
        EXPECT_GT(left, 100) << "dark on the left";
        EXPECT_LT(right, 28) << "light on the right";
    }
    EXPECT_NE(icons["threshold"], icons["ordered"]);
    EXPECT_NE(icons["ordered"], icons["diffusion"]);
    // --threshold alone is the threshold method at that cut.
    fs::remove(out);
    ASSERT_EQ(Convert({(root / "ramp.png").string(), out.string(), "--threshold", "128"}).status,
              0);
    EXPECT_EQ(testsupport::ReadFileBytes(out), icons["threshold"]);
    // No method named wrongly, no picture larger than one fitted.
    EXPECT_EQ(Convert({(root / "ramp.png").string(), out.string(), "--method", "dots"}).status, 2);
    WriteGreyPng(root / "huge.png", 4097, 1, [](int, int) { return 0; });
    ChildResult huge = Convert({(root / "huge.png").string(), (root / "HUGE.ICN").string()});
    EXPECT_EQ(huge.status, 1);
    EXPECT_NE(huge.stdErr.find("4097 x 1 pixels is larger than one fitted"), std::string::npos)
        << huge.stdErr;
    EXPECT_FALSE(fs::exists(root / "HUGE.ICN"));
}

// --scale that would make a side longer than a bitmap's header holds (32,767 pixels) is
// refused with the size it would make, and with -o nothing of the batch is written; one
// step below it is written in full. (It once wrote past the picture.)
TEST_F(WorkshopConvert, AScaleBeyondWhatABitmapHoldsIsRefusedAndWritesNothing)
{
    WritePbm(root / "wide.pbm", 2100, 2, [](int x, int) { return x % 2 == 0; });
    WritePbm(root / "tall.pbm", 2, 2100, [](int, int y) { return y % 3 == 0; });
    for (const char* name : {"wide", "tall"}) {
        SCOPED_TRACE(name);
        const std::string in = (root / (std::string(name) + ".pbm")).string();
        ChildResult refused = Convert({in, (root / "big.png").string(), "--scale", "16"});
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.stdErr.find("--scale 16 makes a picture of"), std::string::npos)
            << refused.stdErr;
        EXPECT_FALSE(fs::exists(root / "big.png"));
        ChildResult fits = Convert({in, (root / "big.pbm").string(), "--scale", "15", "--force"});
        ASSERT_EQ(fits.status, 0) << fits.stdErr;
        // Larger than a bitmap file holds, so read as the PBM it is: its size, its rows.
        const bool wide = name[0] == 'w';
        const std::string head = wide ? "P4\n31500 30\n" : "P4\n30 31500\n";
        const std::string big = testsupport::ReadFileBytes(root / "big.pbm");
        EXPECT_EQ(big.substr(0, head.size()), head);
        const size_t rowBytes = wide ? (31500 + 7) / 8 : (30 + 7) / 8;
        ASSERT_EQ(big.size(), head.size() + rowBytes * (wide ? 30 : 31500));
        // The first row: wide, 15 ink pixels then 15 clear; tall, ink all across.
        const std::string first = big.substr(head.size(), 4);
        EXPECT_EQ(first,
                  wide ? std::string("\xFF\xFE\x00\x03", 4) : std::string("\xFF\xFF\xFF\xFC"));
    }
    fs::create_directory(root / "out");
    ChildResult batch = Convert({(root / "tall.pbm").string(), (root / "wide.pbm").string(), "-o",
                                 (root / "out").string(), "--scale", "16"});
    EXPECT_EQ(batch.status, 1);
    EXPECT_TRUE(fs::is_empty(root / "out"));
}

} // namespace
