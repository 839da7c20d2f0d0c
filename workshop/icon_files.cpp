// Icon files: .ICN through the toolkit's own loader and saver, PNG through libpng (any bit
// depth, palette, grey or colour, read as RGBA), PBM as binary P4 (and plain P1 when read).
// Every kind is written through the one writer of whole files.
#include "workshop/icon_files.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "appdata/bitmap.h"
#include "appdata/pixels.h"
#include "workshop/host_files.h"
#include "common/icon_fit.h"
#include "common/image_io.h"
#include "common/input_file.h"
#include "workshop/temporary_copy.h"
#include "platform/mem.h"
#include "platform/words.h"

namespace workshop
{

namespace fs = std::filesystem;

namespace
{

constexpr int kMaxSide = 32767;
constexpr int kMaxFitted = 4096; // the largest side of a picture fitted into an icon
// More than any picture of a bitmap's size needs, even as plain PBM or an uncompressed PNG.
constexpr size_t kMaxPictureFile = 64u << 20;

BitmapBytes EmptyBitmap(int width, int height)
{
    BitmapBytes bitmap((size_t)vor::BitmapBytes(width, height), 0);
    vor::BitmapSetHeader(AsBitmap(bitmap), (int16_t)width, (int16_t)height);
    return bitmap;
}

void SetInk(BitmapBytes& bitmap, int x, int y)
{
    vor::BitmapSetPixel(AsBitmap(bitmap), (int16_t)x, (int16_t)y, 1);
}

bool InkAt(const BitmapBytes& bitmap, int x, int y)
{
    return vor::BitmapPixel(AsBitmap(bitmap), (int16_t)x, (int16_t)y);
}

// A Bitmap's size as a file must be: anything else is not one the toolkit would take.
bool SizeFits(int width, int height, std::string& error)
{
    long bytes = vor::BitmapBytes(width, height);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        bytes > vor::BITMAP_MAX_SIZE) {
        error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is larger than a bitmap file holds (65,535 bytes)";
        return false;
    }
    return true;
}

// An .ICN through the toolkit's own loader, so that the workshop takes exactly the files the
// picker takes; bytes that come from the standard input pass through a temporary file.
std::optional<BitmapBytes> LoadIcn(const fs::path& file, const std::string& bytes,
                                   std::string& error)
{
    std::optional<TemporaryCopy> copy;
    if (common::IsStandardInput(file)) {
        copy.emplace(bytes, error);
        if (copy->path().empty())
            return std::nullopt;
    }
    vor::Bitmap* bitmap = nullptr;
    {
        HostFiles files;
        bitmap = vor::BitmapLoad(copy ? copy->path().c_str() : file.c_str());
    }
    if (!bitmap) {
        error = "not a bitmap file (" + std::to_string(bytes.size()) +
                " bytes; a bitmap file is an 8-byte header and the rows it claims)";
        return std::nullopt;
    }
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bitmap);
    BitmapBytes kept(data, data + vor::BitmapSize(bitmap));
    vor::MemFree(bitmap);
    return kept;
}

size_t CountColours(const std::vector<uint32_t>& pixels)
{
    return std::set<uint32_t>(pixels.begin(), pixels.end()).size();
}

// The picture's colours as a bitmap of its size, by the shared rule of two colours; a
// picture of more needs a threshold. Null with the reason.
std::optional<BitmapBytes> FromPixels(const std::vector<uint32_t>& pixels, int width, int height,
                                      std::optional<int> threshold, std::string& error)
{
    if (!SizeFits(width, height, error))
        return std::nullopt;
    if (!threshold && common::ColoursOf(pixels, 2) > 2) {
        error = "the picture has " + std::to_string(CountColours(pixels)) +
                " colours; an icon has two (--threshold N turns a grey picture into two)";
        return std::nullopt;
    }
    BitmapBytes bitmap = EmptyBitmap(width, height);
    std::vector<uint8_t> ink =
        common::InkOf(pixels, width, height, common::InkMethod::Threshold, threshold.value_or(128));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ink[(size_t)y * width + x])
                SetInk(bitmap, x, y);
    return bitmap;
}

// A PNG read from memory by libpng. libpng leaves by longjmp on an error, so the calls that
// may fail run in functions that own nothing a jump would skip; the buffers live outside
// them and this record releases libpng's own.
struct PngRead {
    const std::string& bytes;
    size_t at = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string error;    // libpng's reason, when it gave up
    std::string warnings; // what libpng noted on the way, told only with a refusal
    explicit PngRead(const std::string& data) : bytes(data) {}
    ~PngRead() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

void PngReadBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* read = (PngRead*)png_get_io_ptr(png);
    if (length > read->bytes.size() - read->at)
        png_error(png, "the file is cut short");
    std::memcpy(out, read->bytes.data() + read->at, length);
    read->at += length;
}

void PngError(png_structp png, png_const_charp message)
{
    ((PngRead*)png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}

void PngWarning(png_structp png, png_const_charp message)
{
    std::string& warnings = ((PngRead*)png_get_error_ptr(png))->warnings;
    warnings += (warnings.empty() ? "" : "; ") + std::string(message);
}

// The header, and libpng set to give any PNG as 8-bit RGBA rows, interlaced ones put
// together: palette and grey expanded, 16 bits cut to 8, transparency as alpha.
bool PngReadHeader(PngRead& read)
{
    if (setjmp(png_jmpbuf(read.png)))
        return false;
    png_set_read_fn(read.png, &read, PngReadBytes);
    png_read_info(read.png, read.info);
    png_set_expand(read.png);
    png_set_strip_16(read.png);
    png_set_gray_to_rgb(read.png);
    png_set_add_alpha(read.png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);
    return true;
}

bool PngReadRows(PngRead& read, png_bytep* rows)
{
    if (setjmp(png_jmpbuf(read.png)))
        return false;
    png_read_image(read.png, rows);
    return true;
}

// A PNG's pixels as they show on white paper, row by row; its size within the limit that
// fits (a check that words its refusal into error). False with the reason in error.
template <typename Fits>
bool DecodePng(const std::string& bytes, int& width, int& height, std::vector<uint32_t>& pixels,
               std::string& error, Fits fits)
{
    if (bytes.size() < 8 || png_sig_cmp((png_const_bytep)bytes.data(), 0, 8) != 0) {
        error = "not a PNG picture";
        return false;
    }
    PngRead read(bytes);
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, PngError, PngWarning);
    read.info = read.png ? png_create_info_struct(read.png) : nullptr;
    auto refuse = [&] {
        error = "not a PNG picture that can be read (" +
                (read.error.empty() ? std::string("out of memory") : read.error) +
                (read.warnings.empty() ? "" : "; " + read.warnings) + ")";
        return false;
    };
    if (!read.info || !PngReadHeader(read))
        return refuse();
    width = (int)png_get_image_width(read.png, read.info);
    height = (int)png_get_image_height(read.png, read.info);
    if (!fits(width, height, error))
        return false;
    const size_t rowBytes = png_get_rowbytes(read.png, read.info);
    std::vector<uint8_t> image(rowBytes * height);
    std::vector<png_bytep> rows((size_t)height);
    for (int y = 0; y < height; ++y)
        rows[(size_t)y] = image.data() + rowBytes * y;
    if (!PngReadRows(read, rows.data()))
        return refuse();
    // Each pixel as it shows on the paper: a transparent one is the paper itself, a partly
    // transparent one its colour blended into the paper's white.
    pixels.assign((size_t)width * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = rows[(size_t)y] + (size_t)x * 4;
            pixels[(size_t)y * width + x] = common::OnPaper(p[0], p[1], p[2], p[3]);
        }
    return true;
}

std::optional<BitmapBytes> LoadPng(const std::string& bytes, std::optional<int> threshold,
                                   std::string& error)
{
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    if (!DecodePng(bytes, width, height, pixels, error, SizeFits))
        return std::nullopt;
    return FromPixels(pixels, width, height, threshold, error);
}

std::optional<BitmapBytes> LoadPbm(const std::string& bytes, std::string& error)
{
    std::optional<common::OneBitPicture> picture = common::ParsePbmPicture(bytes, error);
    if (!picture || !SizeFits(picture->width, picture->height, error))
        return std::nullopt;
    BitmapBytes bitmap = EmptyBitmap(picture->width, picture->height);
    std::copy(picture->rows.begin(), picture->rows.end(), bitmap.begin() + 8);
    return bitmap;
}

// The standard input's format, from its first bytes: it has no name to tell it.
IconFormat FormatOfBytes(const std::string& bytes)
{
    if (bytes.size() >= 8 && png_sig_cmp((png_const_bytep)bytes.data(), 0, 8) == 0)
        return IconFormat::Png;
    if (bytes.size() >= 2 && bytes[0] == 'P' && (bytes[1] == '1' || bytes[1] == '4'))
        return IconFormat::Pbm;
    return IconFormat::Icn;
}

// Whether the bitmap scaled by a whole factor is still one a header can describe; false with
// the reason.
bool ScaledFits(const BitmapBytes& bitmap, int scale, std::string& error)
{
    const long width = (long)BitmapWidthOf(bitmap) * scale;
    const long height = (long)BitmapHeightOf(bitmap) * scale;
    if (width <= kMaxSide && height <= kMaxSide)
        return true;
    error = "--scale " + std::to_string(scale) + " makes a picture of " + std::to_string(width) +
            " x " + std::to_string(height) + " pixels, more than 32,767 a side";
    return false;
}

// The picture's bitmap scaled by a whole factor, rows padded to bytes.
BitmapBytes Scaled(const BitmapBytes& bitmap, int scale)
{
    int w = BitmapWidthOf(bitmap), h = BitmapHeightOf(bitmap);
    BitmapBytes out = EmptyBitmap(w * scale, h * scale);
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x)
            if (InkAt(bitmap, x / scale, y / scale))
                SetInk(out, x, y);
    return out;
}

} // namespace

std::optional<IconFormat> IconFormatOf(const fs::path& file)
{
    std::string extension = file.extension().string();
    for (char& c : extension)
        c = (char)std::tolower((unsigned char)c);
    if (extension == ".icn")
        return IconFormat::Icn;
    if (extension == ".png")
        return IconFormat::Png;
    if (extension == ".pbm")
        return IconFormat::Pbm;
    return std::nullopt;
}

std::optional<BitmapBytes> ParsePicture(const std::string& bytes, IconFormat format,
                                        std::optional<int> threshold, std::string& error)
{
    return format == IconFormat::Png ? LoadPng(bytes, threshold, error) : LoadPbm(bytes, error);
}

std::optional<BitmapBytes> LoadBitmapFile(const fs::path& file, std::optional<int> threshold,
                                          std::string& error)
{
    std::optional<IconFormat> format = IconFormatOf(file);
    std::optional<BitmapBytes> bitmap;
    std::optional<std::string> bytes;
    if (!format && !common::IsStandardInput(file))
        error = "not a .icn, .png or .pbm file";
    else
        bytes = common::ReadInputFile(file, kMaxPictureFile, error);
    if (bytes) {
        if (!format)
            format = FormatOfBytes(*bytes);
        bitmap = *format == IconFormat::Icn ? LoadIcn(file, *bytes, error)
                                            : ParsePicture(*bytes, *format, threshold, error);
    }
    if (!bitmap)
        error =
            (common::IsStandardInput(file) ? std::string("the standard input") : file.string()) +
            ": " + error;
    return bitmap;
}

std::optional<BitmapBytes> InkBitmap(const std::vector<uint8_t>& ink, int width, int height,
                                     std::string& error)
{
    if (!SizeFits(width, height, error))
        return std::nullopt;
    BitmapBytes bitmap = EmptyBitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ink[(size_t)y * width + x])
                SetInk(bitmap, x, y);
    return bitmap;
}

std::optional<ColourPicture> LoadColourPicture(const fs::path& file, std::string& error)
{
    std::optional<IconFormat> format = IconFormatOf(file);
    std::optional<std::string> bytes;
    ColourPicture picture;
    bool loaded = false;
    if (!format && !common::IsStandardInput(file))
        error = "not a .icn, .png or .pbm file";
    else
        bytes = common::ReadInputFile(file, kMaxPictureFile, error);
    if (bytes && !format)
        format = FormatOfBytes(*bytes);
    if (bytes && *format == IconFormat::Png) {
        loaded = DecodePng(
            *bytes, picture.width, picture.height, picture.rgb, error,
            [](int width, int height, std::string& why) {
                if (width <= kMaxFitted && height <= kMaxFitted)
                    return true;
                why = "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                      " pixels is larger than one fitted into an icon (4096 x "
                      "4096)";
                return false;
            });
    } else if (bytes) {
        picture.bitmap =
            *format == IconFormat::Icn ? LoadIcn(file, *bytes, error) : LoadPbm(*bytes, error);
        if (picture.bitmap && (vor::GetWord(&(*picture.bitmap)[0]) != 1 ||
                               vor::GetWord(&(*picture.bitmap)[2]) != 1)) {
            error = "a bitmap of more than one plane or bit (" + std::to_string(bytes->size()) +
                    " bytes); an icon has one of each";
            picture.bitmap.reset();
        }
        if (picture.bitmap) {
            const BitmapBytes& bitmap = *picture.bitmap;
            picture.width = BitmapWidthOf(bitmap);
            picture.height = BitmapHeightOf(bitmap);
            picture.rgb.resize((size_t)picture.width * picture.height);
            for (int y = 0; y < picture.height; ++y)
                for (int x = 0; x < picture.width; ++x)
                    picture.rgb[(size_t)y * picture.width + x] =
                        InkAt(bitmap, x, y) ? 0x000000 : 0xFFFFFF;
            loaded = true;
        }
    }
    if (!loaded) {
        error =
            (common::IsStandardInput(file) ? std::string("the standard input") : file.string()) +
            ": " + error;
        return std::nullopt;
    }
    return picture;
}

bool SaveBitmapFile(common::WholeFileWriter& writer, const BitmapBytes& bitmap,
                    const fs::path& file, int scale, bool mono, bool replace, std::string& error,
                    std::optional<IconFormat> format)
{
    if (!format)
        format = IconFormatOf(file);
    if (!format) {
        error = file.string() + ": not a .icn, .png or .pbm file";
        return false;
    }
    const bool scaled = scale > 1 && *format != IconFormat::Icn;
    if (scaled && !ScaledFits(bitmap, scale, error)) {
        error = file.string() + ": " + error;
        return false;
    }
    BitmapBytes picture = scaled ? Scaled(bitmap, scale) : bitmap;
    int w = BitmapWidthOf(picture), h = BitmapHeightOf(picture);
    return writer.Write(file, replace, error, [&](FILE* out) {
        if (*format == IconFormat::Icn)
            return std::fwrite(picture.data(), picture.size(), 1, out) == 1;
        if (*format == IconFormat::Png)
            return common::WriteOneBitPng(vor::BitmapRows(AsBitmap(picture)), w, h,
                                          vor::BitmapRowBytes(AsBitmap(picture)), out, mono);
        std::fprintf(out, "P4\n%d %d\n", w, h);
        return std::fwrite(picture.data() + 8, picture.size() - 8, 1, out) == 1;
    });
}

bool SaveBitmapFile(const BitmapBytes& bitmap, const fs::path& file, int scale, bool mono,
                    bool replace, std::string& error, std::optional<IconFormat> format)
{
    common::WholeFileWriter writer;
    return SaveBitmapFile(writer, bitmap, file, scale, mono, replace, error, format) &&
           writer.Finish(error);
}

} // namespace workshop
