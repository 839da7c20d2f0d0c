// Screenshots of the LCD: binary PBM (P4, 1 = ink, exactly the framebuffer's bit layout) and
// one-bit palette PNG in the LCD's paper and ink colours; PBM reading for golden screens.
#include "common/image_io.h"
#include "common/lcd_colors.h"
#include "common/input_file.h"

#include <png.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

namespace common
{

namespace
{

constexpr long long kMaxPbmRaster = 1 << 20;
// The largest raster written as plain P1: two characters a pixel, and room for comments.
constexpr size_t kMaxPbmFile = kMaxPbmRaster * 8 * 2 + (1 << 20);

constexpr png_color kPaper = {kLcdPaper.red, kLcdPaper.green, kLcdPaper.blue};
constexpr png_color kInk = {kLcdInk.red, kLcdInk.green, kLcdInk.blue};

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

File Open(const std::filesystem::path& file, const char* mode)
{
    return File(std::fopen(file.c_str(), mode));
}

// Skips whitespace and '#' comments between the fields of a PBM header.
void SkipSeparators(FILE* f)
{
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        if (c == '#') {
            while ((c = std::fgetc(f)) != EOF && c != '\n')
                ;
        } else if (!std::isspace(c)) {
            std::ungetc(c, f);
            return;
        }
    }
}

bool ReadNumber(FILE* f, int& value)
{
    SkipSeparators(f);
    int c = std::fgetc(f);
    if (c == EOF || !std::isdigit(c))
        return false;
    long n = 0;
    while (c != EOF && std::isdigit(c)) {
        n = n * 10 + (c - '0');
        if (n > 1000000)
            return false;
        c = std::fgetc(f);
    }
    if (c != EOF)
        std::ungetc(c, f);
    value = (int)n;
    return true;
}

} // namespace

bool WritePbm(const lxsim::Lcd& lcd, const std::filesystem::path& file)
{
    File f = Open(file, "wb");
    if (!f)
        return false;
    std::fprintf(f.get(), "P4\n%d %d\n", lxsim::Lcd::kWidth, lxsim::Lcd::kHeight);
    const bool written = std::fwrite(lcd.bits.data(), lcd.bits.size(), 1, f.get()) == 1;
    return std::fclose(f.release()) == 0 && written;
}

bool WritePng(const lxsim::Lcd& lcd, const std::filesystem::path& file)
{
    return WriteOneBitPng(lcd.bits.data(), lxsim::Lcd::kWidth, lxsim::Lcd::kHeight,
                          lxsim::Lcd::kRowBytes, file);
}

bool WriteOneBitPng(const uint8_t* rows, int width, int height, int rowBytes,
                    const std::filesystem::path& file, bool mono)
{
    File f = Open(file, "wb");
    if (!f)
        return false;
    bool written = WriteOneBitPng(rows, width, height, rowBytes, f.get(), mono);
    return std::fclose(f.release()) == 0 && written;
}

bool WriteOneBitPng(const uint8_t* rows, int width, int height, int rowBytes, std::FILE* out,
                    bool mono)
{
    // libpng's failures (a write that failed) come back as false, whose caller words them:
    // libpng prints nothing of its own.
    png_structp png = png_create_write_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
        [](png_structp, png_const_charp) {});
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, out);
    // An icon's few hundred bytes need no 32 KB window or the full hash tables: zlib's state
    // would be most of the cost of writing one.
    // Larger ones (a screen, a contact sheet) compress nearly as well at zlib's fastest.
    if ((long)rowBytes * height <= 4096) {
        png_set_compression_window_bits(png, 9);
        png_set_compression_mem_level(png, 1);
    } else {
        png_set_compression_level(png, 1);
    }
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 1, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Palette index = the framebuffer bit, so the rows go out unchanged.
    png_color palette[2] = {kPaper, kInk};
    if (mono) {
        palette[0] = png_color{0xFF, 0xFF, 0xFF};
        palette[1] = png_color{0x00, 0x00, 0x00};
    }
    png_set_PLTE(png, info, palette, 2);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, rows + (size_t)y * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return std::ferror(out) == 0;
}

bool WriteScreenshot(const lxsim::Lcd& lcd, const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = (char)std::tolower((unsigned char)c);
    return extension == ".pbm" ? WritePbm(lcd, file) : WritePng(lcd, file);
}

std::optional<OneBitPicture> ReadPbmPicture(const std::filesystem::path& file, std::string& error)
{
    std::optional<std::string> bytes = ReadInputFile(file, kMaxPbmFile, error);
    if (!bytes)
        return std::nullopt;
    return ParsePbmPicture(*bytes, error);
}

std::optional<OneBitPicture> ParsePbmPicture(const std::string& bytes, std::string& error)
{
    // The header's fields and the plain raster are read as a stream, from memory.
    File f(bytes.empty() ? nullptr : fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb"));
    char magic[2];
    if (!f || std::fread(magic, 1, 2, f.get()) != 2 || magic[0] != 'P' ||
        (magic[1] != '4' && magic[1] != '1')) {
        error = "not a PBM picture (P1 or P4)";
        return std::nullopt;
    }
    OneBitPicture picture;
    if (!ReadNumber(f.get(), picture.width) || !ReadNumber(f.get(), picture.height) ||
        picture.width < 1 || picture.height < 1) {
        error = "not a PBM picture (P1 or P4)";
        return std::nullopt;
    }
    const int rowBytes = (picture.width + 7) / 8;
    // Sized before anything is allocated: no picture of ours comes near a megabyte.
    if ((long long)rowBytes * picture.height > kMaxPbmRaster) {
        error = "a picture of " + std::to_string(picture.width) + " x " +
                std::to_string(picture.height) + " pixels is larger than any this program takes";
        return std::nullopt;
    }
    picture.rows.assign((size_t)rowBytes * picture.height, 0);
    if (magic[1] == '4') {
        // Exactly one whitespace character separates the header from the raster.
        if (!std::isspace(std::fgetc(f.get())) ||
            std::fread(picture.rows.data(), picture.rows.size(), 1, f.get()) != 1) {
            error = "the PBM picture is cut short";
            return std::nullopt;
        }
        if (picture.width % 8) // a picture's padding bits are no pixels
            for (int y = 0; y < picture.height; ++y)
                picture.rows[(size_t)y * rowBytes + rowBytes - 1] &=
                    (uint8_t)(0xFF << (8 - picture.width % 8));
        return picture;
    }
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            SkipSeparators(f.get());
            int c = std::fgetc(f.get());
            if (c != '0' && c != '1') {
                error = "the PBM picture is cut short";
                return std::nullopt;
            }
            if (c == '1')
                picture.rows[(size_t)y * rowBytes + x / 8] |= (uint8_t)(0x80 >> (x % 8));
        }
    return picture;
}

std::optional<lxsim::Lcd> ReadPbm(const std::filesystem::path& file)
{
    std::string error;
    std::optional<OneBitPicture> picture = ReadPbmPicture(file, error);
    if (!picture || picture->width != lxsim::Lcd::kWidth || picture->height != lxsim::Lcd::kHeight)
        return std::nullopt;
    lxsim::Lcd lcd;
    std::copy(picture->rows.begin(), picture->rows.end(), lcd.bits.begin());
    lcd.graphicsMode = true;
    return lcd;
}

} // namespace common
