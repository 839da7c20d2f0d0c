// Icon files: .ICN through the toolkit's own loader and saver, PNG through libpng (any bit
// depth, palette, grey or colour, read as RGBA), PBM as binary P4 (and plain P1 when read).
// Every kind is written through the one writer of whole files.
#include "host/icon_files.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "appdata/bitmap.h"
#include "host/host_dos.h"
#include "host/image_io.h"
#include "platform/mem.h"
#include "platform/words.h"

namespace host
{

namespace fs = std::filesystem;

namespace
{

// Moves pictures between files and one form in memory: an 8-byte header, with the width in the
// word at 4 and the height at 6, then rows of one bit a pixel. LoadBitmapFile picks a loader by
// extension; PNG goes through RGBA pixels and FromPixels, while PBM rows are copied as they are.
// SaveBitmapFile scales if asked and hands a callback to the WholeFileWriter. A failure comes back
// as nullopt or false with the reason in error. kMaxSide is the largest side a signed 16-bit
// header word can hold.
constexpr int kMaxSide = 32767;

// Rounds up to whole bytes: 8 pixels take 1 byte, 9 pixels take (9 + 7) / 8 = 2.
int RowBytesOf(int width)
{
    return (width + 7) / 8;
}

BitmapBytes EmptyBitmap(int width, int height)
{
    // Zero bits are paper, so a new bitmap is blank and SetInk only has to turn bits on.
    BitmapBytes bitmap((size_t)vor::BitmapBytes(width, height), 0);
    vor::PutWord(&bitmap[0], 1);
    vor::PutWord(&bitmap[2], 1);
    vor::PutWord(&bitmap[4], (int16_t)width);
    vor::PutWord(&bitmap[6], (int16_t)height);
    return bitmap;
}

// The leftmost pixel is the high bit. In a picture 20 wide, with 3 bytes a row, pixel (10, 2) is
// in byte 8 + 2 * 3 + 1 = 15 under the mask 0x80 >> 2 = 0x20. x and y must lie inside the picture.
void SetInk(BitmapBytes& bitmap, int x, int y)
{
    bitmap[8 + (size_t)y * RowBytesOf(BitmapWidthOf(bitmap)) + x / 8] |= (uint8_t)(0x80 >> (x % 8));
}

bool InkAt(const BitmapBytes& bitmap, int x, int y)
{
    return bitmap[8 + (size_t)y * RowBytesOf(BitmapWidthOf(bitmap)) + x / 8] & (0x80 >> (x % 8));
}

// A Bitmap's size as a file must be: anything else is not one the toolkit would take.
bool SizeFits(int width, int height, std::string& error)
{
    // Header and padded rows count together: 720 x 720 needs 8 + 90 * 720 = 64,808 bytes and fits,
    // while 728 x 728 needs 66,256 and is refused although both sides are in range.
    long bytes = vor::BitmapBytes(width, height);
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        bytes > vor::BITMAP_MAX_SIZE) {
        error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is larger than a bitmap file holds (65,535 bytes)";
        return false;
    }
    return true;
}

std::optional<BitmapBytes> LoadIcn(const fs::path& file, std::string& error)
{
    HostPathDos dos;
    vor::Bitmap* bitmap = vor::BitmapLoad(file.c_str());
    if (!bitmap) {
        // The loader returns only null, so the file is looked at again to tell one that cannot be
        // reached, which gets the system's reason, from one that is no bitmap.
        std::error_code ec;
        uintmax_t size = fs::file_size(file, ec);
        error = ec ? ec.message()
                   : "not a bitmap file (" + std::to_string(size) +
                         " bytes; a bitmap file is an 8-byte header and the rows it claims)";
        return std::nullopt;
    }
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(bitmap);
    // Copies as many bytes as the bitmap itself accounts for, and must do so before MemFree, since
    // bytes points into the loaded block.
    BitmapBytes copy(bytes, bytes + vor::BitmapSize(bitmap));
    vor::MemFree(bitmap);
    return copy;
}

// Luminance 0-255 of an RGB colour.
int Luminance(uint32_t rgba)
{
    // Alpha, the low byte, is ignored. The weights below add up to 1000, so white gives 255, black
    // 0 and pure red 299 * 255 / 1000 = 76.
    int r = (int)(rgba >> 24), g = (int)(rgba >> 16 & 0xFF), b = (int)(rgba >> 8 & 0xFF);
    return (299 * r + 587 * g + 114 * b) / 1000;
}

// The picture's pixels as RGBA, or null with the reason.
std::optional<BitmapBytes> FromPixels(const std::vector<uint32_t>& pixels, int width, int height,
                                      std::optional<int> threshold, std::string& error)
{
    if (!SizeFits(width, height, error))
        return std::nullopt;
    std::map<uint32_t, int> colours;
    for (uint32_t p : pixels)
        colours[p | 0xFF]++; // alpha does not make a colour of its own
    BitmapBytes bitmap = EmptyBitmap(width, height);
    // With a threshold any number of colours is taken; without one, more than two are refused
    // rather than guessed at.
    if (!threshold && colours.size() > 2) {
        error = "the picture has " + std::to_string(colours.size()) +
                " colours; an icon has two (--threshold N turns a grey picture into two)";
        return std::nullopt;
    }
    // Two colours: the darker is ink. One colour: paper, unless it is dark.
    int cut = 128;
    // The cut itself counts as paper. For black and white the cut is 255, so black (0) becomes ink
    // and white stays paper; a picture all of luminance 100 falls below 128 and becomes all ink.
    if (threshold)
        cut = *threshold;
    else if (colours.size() == 2)
        cut = std::max(Luminance(colours.begin()->first), Luminance(colours.rbegin()->first));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (Luminance(pixels[(size_t)y * width + x] | 0xFF) < cut)
                SetInk(bitmap, x, y);
    return bitmap;
}

std::optional<BitmapBytes> LoadPng(const fs::path& file, std::optional<int> threshold,
                                   std::string& error)
{
    FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
    // libpng reports an error in a later call by jumping back to this setjmp, so this branch also
    // cleans up after a read that fails halfway. Testing info first keeps png_jmpbuf from being
    // used on a struct that was not made.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        std::fclose(f);
        error = "not a PNG picture that can be read";
        return std::nullopt;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    width = (int)png_get_image_width(png, info);
    height = (int)png_get_image_height(png, info);
    // Checked before the pixels are allocated, so a header claiming a huge picture is refused
    // without reserving memory for it.
    if (!SizeFits(width, height, error)) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return std::nullopt;
    }
    // Any PNG as 8-bit RGBA.
    png_set_expand(png);
    // Together these settings bring each pixel to four bytes, which the indexing by x * 4 below
    // relies on; the filler supplies an opaque alpha where the picture has none.
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    // Must come after the settings and before png_get_rowbytes, which then gives the size of a
    // converted row: 80 bytes for 20 pixels.
    png_read_update_info(png, info);
    std::vector<uint8_t> row(png_get_rowbytes(png, info));
    pixels.resize((size_t)width * height);
    for (int y = 0; y < height; ++y) {
        png_read_row(png, row.data(), nullptr);
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &row[(size_t)x * 4];
            // Red goes into the top byte and alpha into the lowest, the order Luminance takes
            // apart.
            pixels[(size_t)y * width + x] =
                (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | (uint32_t)p[2] << 8 | p[3];
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return FromPixels(pixels, width, height, threshold, error);
}

std::optional<BitmapBytes> LoadPbm(const fs::path& file, std::string& error)
{
    std::optional<OneBitPicture> picture = ReadPbmPicture(file, error);
    if (!picture || !SizeFits(picture->width, picture->height, error))
        return std::nullopt;
    BitmapBytes bitmap = EmptyBitmap(picture->width, picture->height);
    // PBM rows are also padded to bytes, with the leftmost pixel in the high bit and 1 as black,
    // so they fit behind the header unchanged.
    std::copy(picture->rows.begin(), picture->rows.end(), bitmap.begin() + 8);
    return bitmap;
}

// The picture's bitmap scaled by a whole factor, rows padded to bytes.
BitmapBytes Scaled(const BitmapBytes& bitmap, int scale)
{
    int w = BitmapWidthOf(bitmap), h = BitmapHeightOf(bitmap);
    BitmapBytes out = EmptyBitmap(w * scale, h * scale);
    // Each target pixel looks back at its source by whole division: at scale 3, columns 3, 4 and 5
    // all read source column 1.
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x)
            if (InkAt(bitmap, x / scale, y / scale))
                SetInk(out, x, y);
    return out;
}

} // namespace

// Gives 0 for bytes too short to hold a header, as BitmapHeightOf does, so an empty vector can be
// asked too.
int BitmapWidthOf(const BitmapBytes& bitmap)
{
    return bitmap.size() >= 8 ? vor::GetWord(&bitmap[4]) : 0;
}

int BitmapHeightOf(const BitmapBytes& bitmap)
{
    return bitmap.size() >= 8 ? vor::GetWord(&bitmap[6]) : 0;
}

bool IsIcon(const BitmapBytes& bitmap)
{
    // The length is tested first because IsIconBitmap is handed the bytes as a Bitmap with a
    // header.
    return bitmap.size() >= 8 &&
           vor::IsIconBitmap(reinterpret_cast<const vor::Bitmap*>(bitmap.data()));
}

// Goes by the extension alone, in either case, so SAVED.ICN is an Icn; the contents are not looked
// at.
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

std::optional<BitmapBytes> LoadBitmapFile(const fs::path& file, std::optional<int> threshold,
                                          std::string& error)
{
    std::optional<IconFormat> format = IconFormatOf(file);
    std::optional<BitmapBytes> bitmap;
    if (!format)
        error = "not a .icn, .png or .pbm file";
    else if (*format == IconFormat::Icn)
        bitmap = LoadIcn(file, error);
    else if (*format == IconFormat::Png)
        bitmap = LoadPng(file, threshold, error);
    else
        bitmap = LoadPbm(file, error);
    // The loaders give bare reasons; the file's name is put in front here, once for all of them.
    if (!bitmap)
        error = file.string() + ": " + error;
    return bitmap;
}

bool SaveBitmapFile(WholeFileWriter& writer, const BitmapBytes& bitmap, const fs::path& file,
                    int scale, bool mono, bool replace, std::string& error)
{
    std::optional<IconFormat> format = IconFormatOf(file);
    if (!format) {
        error = file.string() + ": not a .icn, .png or .pbm file";
        return false;
    }
    // A scale is ignored for .icn, which keeps the bitmap's own size, and a scale of 1 or less
    // changes nothing.
    BitmapBytes picture = scale > 1 && *format != IconFormat::Icn ? Scaled(bitmap, scale) : bitmap;
    int w = BitmapWidthOf(picture), h = BitmapHeightOf(picture);
    // The callback's result tells the writer whether the contents were written. Each fwrite passes
    // its data as a single item, so a return of 1 means that all of it was taken.
    return writer.Write(file, replace, error, [&](FILE* out) {
        if (*format == IconFormat::Icn)
            return std::fwrite(picture.data(), picture.size(), 1, out) == 1;
        if (*format == IconFormat::Png)
            return WriteOneBitPng(picture.data() + 8, w, h, RowBytesOf(w), out, mono);
        // P4 is this text header followed by the raw rows, so only the 8 header bytes are skipped:
        // a 20 x 16 picture writes 48 bytes of rows.
        std::fprintf(out, "P4\n%d %d\n", w, h);
        return std::fwrite(picture.data() + 8, picture.size() - 8, 1, out) == 1;
    });
}

bool SaveBitmapFile(const BitmapBytes& bitmap, const fs::path& file, int scale, bool mono,
                    bool replace, std::string& error)
{
    // For a single file the writer is made and finished here, with Finish reached only after a
    // good write; callers of the other overload bring their own writer and finish it themselves.
    WholeFileWriter writer;
    return SaveBitmapFile(writer, bitmap, file, scale, mono, replace, error) &&
           writer.Finish(error);
}

} // namespace host
