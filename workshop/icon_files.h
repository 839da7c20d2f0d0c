// Icons as files of three kinds, chosen by the file's extension: the palmtop's own .ICN (a
// Bitmap as stored, through the toolkit's loader and saver), PNG and PBM pictures. A bitmap
// here is the bytes of a Bitmap: the 8-byte header (planes, bits, width, height) and its
// rows, padded to whole bytes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "appdata/bitmap.h"
#include "common/whole_file.h"

namespace workshop
{

using BitmapBytes = std::vector<uint8_t>;

// The bytes as the toolkit's Bitmap, for its header and pixel calls (appdata/bitmap.h,
// appdata/pixels.h); they must hold at least a header.
inline vor::Bitmap* AsBitmap(BitmapBytes& bitmap)
{
    return reinterpret_cast<vor::Bitmap*>(bitmap.data());
}
inline const vor::Bitmap* AsBitmap(const BitmapBytes& bitmap)
{
    return reinterpret_cast<const vor::Bitmap*>(bitmap.data());
}

enum class IconFormat { Icn, Png, Pbm };
// By extension, case-blind (.icn, .png, .pbm); null for any other.
std::optional<IconFormat> IconFormatOf(const std::filesystem::path& file);

// The bitmap a file holds. A picture must have exactly two colours (the darker is ink)
// unless threshold is given, which turns every pixel of a grey (luminance 0-255) below it
// into ink. Null with the reason (naming the size or the colours) in error.
std::optional<BitmapBytes> LoadBitmapFile(const std::filesystem::path& file,
                                          std::optional<int> threshold, std::string& error);

// The same for a picture's bytes (PNG or PBM) that are already read.
std::optional<BitmapBytes> ParsePicture(const std::string& bytes, IconFormat format,
                                        std::optional<int> threshold, std::string& error);

// Writes the bitmap: .ICN byte for byte (padding bits kept), a picture scaled by a whole
// factor in the LCD's colours or, with mono, black on white, through the writer (whole or
// not at all; an existing regular file replaced only with replace). The format is the
// file's extension's unless given (as it must be for "-", the standard output). False with
// the file and the reason in error.
bool SaveBitmapFile(common::WholeFileWriter& writer, const BitmapBytes& bitmap,
                    const std::filesystem::path& file, int scale, bool mono, bool replace,
                    std::string& error, std::optional<IconFormat> format = std::nullopt);
// The same through a writer of its own, its folder synced before it answers.
bool SaveBitmapFile(const BitmapBytes& bitmap, const std::filesystem::path& file, int scale,
                    bool mono, bool replace, std::string& error,
                    std::optional<IconFormat> format = std::nullopt);

// A file's picture as colours, for fitting into an icon: an .ICN's or a PBM's ink black on
// white (its own bits kept in bitmap), a PNG's pixels on white paper, of any size up to
// 4096 x 4096 pixels, larger than a bitmap holds.
struct ColourPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb; // 0xRRGGBB, row by row
    std::optional<BitmapBytes> bitmap;
};
// Null with "FILE: reason" in error.
std::optional<ColourPicture> LoadColourPicture(const std::filesystem::path& file,
                                               std::string& error);

// A one-plane bitmap of width x height ink pixels (1 = ink, row by row), its padding bits
// clear; null with the reason when a bitmap file cannot hold that size.
std::optional<BitmapBytes> InkBitmap(const std::vector<uint8_t>& ink, int width, int height,
                                     std::string& error);

int BitmapWidthOf(const BitmapBytes& bitmap);
int BitmapHeightOf(const BitmapBytes& bitmap);
bool IsIcon(const BitmapBytes& bitmap); // one plane, one bit, 44 x 32

} // namespace workshop
