// Icons as files of three kinds, chosen by the file's extension: the palmtop's own .ICN (a
// Bitmap as stored, through the toolkit's loader and saver), PNG and PBM pictures. A bitmap
// here is the bytes of a Bitmap: the 8-byte header (planes, bits, width, height) and its
// rows, padded to whole bytes.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace host
{

using BitmapBytes = std::vector<uint8_t>;

enum class IconFormat { Icn, Png, Pbm };
// By extension, case-blind (.icn, .png, .pbm); null for any other.
std::optional<IconFormat> IconFormatOf(const std::filesystem::path& file);

// The bitmap a file holds. A picture must have exactly two colours (the darker is ink)
// unless threshold is given, which turns every pixel of a grey (luminance 0-255) below it
// into ink. Null with the reason (naming the size or the colours) in error.
std::optional<BitmapBytes> LoadBitmapFile(const std::filesystem::path& file,
                                          std::optional<int> threshold, std::string& error);

// Writes the bitmap: .ICN byte for byte (padding bits kept), a picture scaled by a whole
// factor in the LCD's colours or, with mono, black on white. A file is written whole or not
// at all; an existing one is replaced only with replace. False with the reason in error.
bool SaveBitmapFile(const BitmapBytes& bitmap, const std::filesystem::path& file, int scale,
                    bool mono, bool replace, std::string& error);

// Writes a file through write: a new one under a name claimed exclusively (an existing file
// or link is never written through), or with replace one that takes the old one's place only
// when whole (a temporary beside it, then a rename). What a failed write made is removed.
// False with the reason in error.
bool WriteFileWhole(const std::filesystem::path& file, bool replace, std::string& error,
                    const std::function<bool(std::FILE*)>& write);

int BitmapWidthOf(const BitmapBytes& bitmap);
int BitmapHeightOf(const BitmapBytes& bitmap);
bool IsIcon(const BitmapBytes& bitmap); // one plane, one bit, 44 x 32

} // namespace host
