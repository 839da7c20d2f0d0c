// Golden screens: compares the LCD with tests/golden/NAME.pbm, and on a mismatch writes the
// actual screen (PBM and PNG) and a diff PNG to the build's golden-out folder for review.
#include "tests/support/golden.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>
#include "common/image_io.h"

namespace testsupport
{

namespace
{

namespace fs = std::filesystem;
using lxsim::Lcd;

// Only the exact value 1 counts; an unset variable, an empty one or a word such as true leaves the
// references alone.
bool UpdateRequested()
{
    const char* value = std::getenv("GLYFKEEP_UPDATE_GOLDEN");
    return value && std::strcmp(value, "1") == 0;
}

// The diff as RGB: matching pixels faded (ink grey, paper white), ink only in the actual
// screen red, ink only in the reference blue.
bool WriteDiffPng(const Lcd& actual, const Lcd& reference, const fs::path& file)
{
    FILE* f = std::fopen(file.c_str(), "wb");
    if (!f)
        return false;
    // One row of three bytes per pixel, refilled for each y, so the whole image is never held in
    // memory.
    std::vector<png_byte> row(Lcd::kWidth * 3); // made before setjmp: longjmp skips no destructor
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to this setjmp, which then returns nonzero, so every
    // later png_ call fails through this one cleanup. When png is null, info is null too, and the
    // short circuit keeps png_jmpbuf away from the null pointer.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, Lcd::kWidth, Lcd::kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < Lcd::kHeight; ++y) {
        for (int x = 0; x < Lcd::kWidth; ++x) {
            const bool a = actual.Get(x, y), r = reference.Get(x, y);
            png_byte rgb[3];
            // Two pixels differ in exactly one of two ways, which take the first two branches; by
            // the third branch both agree, so testing a alone tells shared ink from shared paper.
            if (a && !r)
                rgb[0] = 0xFF, rgb[1] = 0x00, rgb[2] = 0x00;
            else if (!a && r)
                rgb[0] = 0x00, rgb[1] = 0x40, rgb[2] = 0xFF;
            else if (a)
                rgb[0] = rgb[1] = rgb[2] = 0x90;
            else
                rgb[0] = rgb[1] = rgb[2] = 0xFF;
            std::memcpy(&row[x * 3], rgb, 3);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    // Closing flushes what stdio still buffers, so a full disk may show only here and has to count
    // as a failed write.
    return std::fclose(f) == 0;
}

} // namespace

::testing::AssertionResult MatchesGolden(const Lcd& lcd, const std::string& name)
{
    return MatchesGoldenIn(fs::path(GLYFKEEP_SOURCE_DIR) / "tests" / "golden",
                           fs::path(GLYFKEEP_BINARY_DIR) / "golden-out", lcd, name);
}

::testing::AssertionResult MatchesGoldenIn(const fs::path& goldenFolder, const fs::path& outDir,
                                           const Lcd& lcd, const std::string& name)
{
    const fs::path reference = goldenFolder / (name + ".pbm");
    // This comes before the check that the reference exists, so an update run can create a missing
    // one. Nothing is compared in such a run: the screen becomes the reference as it is.
    if (UpdateRequested()) {
        if (!common::WritePbm(lcd, reference))
            return ::testing::AssertionFailure() << "cannot write golden " << reference;
        return ::testing::AssertionSuccess() << "golden " << reference << " updated";
    }
    if (!fs::exists(reference))
        return ::testing::AssertionFailure()
               << "golden " << reference << " does not exist; create it by running the test with "
               << "GLYFKEEP_UPDATE_GOLDEN=1 in the environment, then look at it before committing";
    const std::optional<Lcd> expected = common::ReadPbm(reference);
    if (!expected)
        return ::testing::AssertionFailure()
               << "golden " << reference << " is not a 640 x 200 binary PBM";

    long differing = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < Lcd::kHeight; ++y) {
        for (int x = 0; x < Lcd::kWidth; ++x) {
            if (lcd.Get(x, y) == expected->Get(x, y))
                continue;
            // The scan goes row by row, so the first pixel kept is the topmost, and the leftmost
            // within its row. With differences at (5, 3) and (2, 7) it reports (5, 3) and a count
            // of 2.
            if (differing++ == 0)
                firstX = x, firstY = y;
        }
    }
    const fs::path actualPbm = outDir / (name + ".actual.pbm");
    const fs::path actualPng = outDir / (name + ".actual.png");
    const fs::path diffPng = outDir / (name + ".diff.png");
    if (differing == 0) {
        // Images left by an earlier failing run would only mislead now.
        std::error_code ignored;
        // The error_code overload keeps a failed removal from throwing, so leftover images cannot
        // turn a matching screen into a failure.
        for (const fs::path& stale : {actualPbm, actualPng, diffPng})
            fs::remove(stale, ignored);
        return ::testing::AssertionSuccess();
    }
    std::error_code error;
    // The error is not looked at here: without the folder the writes below fail, and the message
    // then says so.
    fs::create_directories(outDir, error);
    // The chain stops at the first write that fails, so the message names the images only when all
    // three were written.
    const bool written = common::WritePbm(lcd, actualPbm) && common::WritePng(lcd, actualPng) &&
                         WriteDiffPng(lcd, *expected, diffPng);
    auto failure = ::testing::AssertionFailure();
    // At least one pixel differs by now, so firstX and firstY are real coordinates and not the
    // initial -1.
    failure << "screen differs from golden " << reference << ": " << differing
            << " pixel(s), the first at (" << firstX << ", " << firstY << "), actual "
            << (lcd.Get(firstX, firstY) ? "ink" : "paper") << ". ";
    if (written)
        failure << "See " << actualPng << " and " << diffPng
                << " (red: ink only in the actual screen, blue: only in the golden).";
    else
        failure << "Could not write the actual and diff images to " << outDir << ".";
    return failure;
}

} // namespace testsupport
