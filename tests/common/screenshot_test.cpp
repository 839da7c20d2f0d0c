// Screenshots of the LCD (PBM and PNG files) and the golden-screen comparison built on them:
// what the files hold, what a mismatch reports and writes, and when references change.
#include <png.h>

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "common/image_io.h"
#include "tests/support/golden.h"

namespace testsupport
{
namespace
{

namespace fs = std::filesystem;

class GraphicsScreenshotTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() /
              ("lxgfx-shots-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // Some ink in every corner and an irregular patch.
        for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 199}, {639, 199}})
            lcd.Set(x, y, true);
        for (int i = 0; i < 50; ++i)
            lcd.Set(100 + i * 3 % 17, 40 + i % 9, true);
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Bytes(const fs::path& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
    lxsim::Lcd lcd;
};

TEST_F(GraphicsScreenshotTest, PbmIsBinaryP4AndReadsBack)
{
    ASSERT_TRUE(common::WritePbm(lcd, dir / "shot.pbm"));
    const std::string bytes = Bytes(dir / "shot.pbm");
    const std::string header = "P4\n640 200\n";
    ASSERT_EQ(bytes.size(), header.size() + 16000);
    EXPECT_EQ(bytes.substr(0, header.size()), header);
    EXPECT_EQ((uint8_t)bytes[header.size()], 0x80);      // (0, 0)
    EXPECT_EQ((uint8_t)bytes[header.size() + 79], 0x01); // (639, 0)
    EXPECT_EQ((uint8_t)bytes.back(), 0x01);              // (639, 199)

    std::optional<lxsim::Lcd> back = common::ReadPbm(dir / "shot.pbm");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->bits, lcd.bits);

    // A header with comments and other spacing is read too.
    {
        std::ofstream out(dir / "commented.pbm", std::ios::binary);
        out << "P4 # made by hand\n# another comment\n640\t200\n" << bytes.substr(header.size());
    }
    back = common::ReadPbm(dir / "commented.pbm");
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->bits, lcd.bits);
}

TEST_F(GraphicsScreenshotTest, ReadPbmRefusesWhatIsNotAWholeScreen)
{
    const std::string raster(16000, '\x55');
    struct Case {
        const char* name;
        std::string contents;
    } cases[] = {
        {"ascii.pbm", "P1\n640 200\n" + raster},
        {"small.pbm", "P4\n320 200\n" + raster},
        {"short.pbm", "P4\n640 200\n" + raster.substr(0, 15999)},
        {"empty.pbm", ""},
        {"nonumber.pbm", "P4\nwide 200\n" + raster},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.name, std::ios::binary) << c.contents;
        EXPECT_FALSE(common::ReadPbm(dir / c.name).has_value()) << c.name;
    }
    EXPECT_FALSE(common::ReadPbm(dir / "missing.pbm").has_value());
    EXPECT_FALSE(common::WritePbm(lcd, dir / "no-such-dir" / "x.pbm"));
    EXPECT_FALSE(common::WritePng(lcd, dir / "no-such-dir" / "x.png"));
}

TEST_F(GraphicsScreenshotTest, PngIsOneBitInLcdColours)
{
    ASSERT_TRUE(common::WriteScreenshot(lcd, dir / "shot.png"));
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, (dir / "shot.png").c_str()));
    EXPECT_EQ(image.width, 640u);
    EXPECT_EQ(image.height, 200u);
    EXPECT_TRUE(image.format & PNG_FORMAT_FLAG_COLORMAP);
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr));
    auto at = [&](int x, int y) {
        const png_byte* p = &rgb[(y * 640 + x) * 3];
        return std::vector<int>{p[0], p[1], p[2]};
    };
    const std::vector<int> ink = at(0, 0), paper = at(1, 0);
    EXPECT_LT(ink[0] + ink[1] + ink[2], 3 * 0x40);       // dark ink
    EXPECT_GT(paper[0] + paper[1] + paper[2], 3 * 0xA0); // light paper
    EXPECT_GT(paper[1], paper[2]);                       // with a green cast
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x)
            ASSERT_EQ(at(x, y), lcd.Get(x, y) ? ink : paper) << x << "," << y;

    // The extension picks the format.
    ASSERT_TRUE(common::WriteScreenshot(lcd, dir / "shot.PBM"));
    EXPECT_EQ(Bytes(dir / "shot.PBM").substr(0, 2), "P4");
    ASSERT_TRUE(common::WriteScreenshot(lcd, dir / "shot.screen"));
    EXPECT_EQ(Bytes(dir / "shot.screen").substr(1, 3), "PNG");
}

// Runs the comparison with the update switch forced off (or on) and puts it back.
class UpdateSwitch
{
  public:
    explicit UpdateSwitch(const char* value)
    {
        if (const char* old = std::getenv("GLYFKEEP_UPDATE_GOLDEN"))
            saved_ = old;
        setenv("GLYFKEEP_UPDATE_GOLDEN", value, 1);
    }
    ~UpdateSwitch()
    {
        if (saved_)
            setenv("GLYFKEEP_UPDATE_GOLDEN", saved_->c_str(), 1);
        else
            unsetenv("GLYFKEEP_UPDATE_GOLDEN");
    }

  private:
    std::optional<std::string> saved_;
};

TEST_F(GraphicsScreenshotTest, GoldenMismatchReportsFirstPixelAndCountAndWritesImages)
{
    // The fonts' golden in a folder of this test's own, and its images in another: a test that
    // matches the tree's lxsim_text meanwhile clears the tree's golden-out of them.
    const fs::path golden = dir / "golden", out = dir / "golden-out";
    fs::create_directories(golden);
    fs::copy_file(fs::path(GLYFKEEP_SOURCE_DIR) / "tests/golden/lxsim_text.pbm",
                  golden / "lxsim_text.pbm");
    // A blank screen against the fonts' golden: every one of its ink pixels differs.
    const std::optional<lxsim::Lcd> reference = common::ReadPbm(golden / "lxsim_text.pbm");
    ASSERT_TRUE(reference.has_value());
    int inkCount = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 640; ++x)
            if (reference->Get(x, y) && inkCount++ == 0)
                firstX = x, firstY = y;
    ASSERT_GT(inkCount, 0);
    lxsim::Lcd blank;
    blank.Set(639, 199, !reference->Get(639, 199)); // and one more difference at the end

    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    {
        UpdateSwitch off("0");
        result = MatchesGoldenIn(golden, out, blank, "lxsim_text");
    }
    ASSERT_FALSE(result);
    const std::string message = result.message();
    EXPECT_NE(message.find(std::to_string(inkCount + 1) + " pixel"), std::string::npos) << message;
    EXPECT_NE(message.find("(" + std::to_string(firstX) + ", " + std::to_string(firstY) + ")"),
              std::string::npos)
        << message;
    std::optional<lxsim::Lcd> actual = common::ReadPbm(out / "lxsim_text.actual.pbm");
    ASSERT_TRUE(actual.has_value());
    EXPECT_EQ(actual->bits, blank.bits);
    EXPECT_EQ(Bytes(out / "lxsim_text.actual.png").substr(1, 3), "PNG");
    EXPECT_EQ(Bytes(out / "lxsim_text.diff.png").substr(1, 3), "PNG");
    // The reference itself is left alone and still matches its own screen.
    UpdateSwitch off("0");
    // A match clears the images of the failed comparison, which would only mislead.
    EXPECT_TRUE(MatchesGoldenIn(golden, out, *reference, "lxsim_text"));
    EXPECT_FALSE(fs::exists(out / "lxsim_text.diff.png"));
}

TEST_F(GraphicsScreenshotTest, MissingGoldenFailsAndIsOnlyCreatedOnRequest)
{
    const std::string name = "lxsim_selftest_" + std::to_string(getpid());
    const fs::path reference = fs::path(GLYFKEEP_SOURCE_DIR) / "tests/golden" / (name + ".pbm");
    {
        UpdateSwitch off("0");
        ::testing::AssertionResult result = MatchesGolden(lcd, name);
        EXPECT_FALSE(result);
        EXPECT_NE(std::string(result.message()).find("GLYFKEEP_UPDATE_GOLDEN=1"), std::string::npos)
            << result.message();
        EXPECT_FALSE(fs::exists(reference));
    }
    {
        UpdateSwitch on("1");
        EXPECT_TRUE(MatchesGolden(lcd, name));
    }
    std::optional<lxsim::Lcd> written = common::ReadPbm(reference);
    fs::remove(reference);
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->bits, lcd.bits);
}

} // namespace
} // namespace testsupport
