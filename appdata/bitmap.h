// The packed one-bit image shared by memory, files and the graphics service's image calls:
// four little-endian words (two header words, width, height), then the rows, top first,
// (width + 7) / 8 bytes each, most significant bit leftmost. An icon is 44 x 32, 200 bytes.
#pragma once
#include <stdint.h>

namespace vor
{

/// @brief A one-bit picture: this header, and its rows after it in the same block.
///
/// The header is four little-endian words: 1 and 1 (planes and bits per pixel), the width
/// and the height in pixels. The rows follow top first, (width + 7) / 8 bytes each, the
/// most significant bit leftmost, 1 ink; the padding bits of a row's last byte are never
/// shown. The same bytes are the file format and what the image calls move.
struct Bitmap {
    uint8_t header[8]; ///< the four header words; read with GetWord, never cast
};

/// Sizes in bytes and pixels.
enum {
    BITMAP_HEADER_SIZE = 8, ///< bytes before the rows
    ICON_WIDTH = 44,        ///< an icon's width
    ICON_HEIGHT = 32,       ///< an icon's height
    ICON_SIZE = 200,        ///< an icon's bytes: 8 + 6 * 32
};

/// What a Bitmap can describe: a side must fit the header's signed word, the whole block
/// must fit 16 bits.
enum {
    BITMAP_MAX_SIDE = 0x7FFF, ///< the widest and tallest, in pixels
    BITMAP_MAX_SIZE = 0xFFFF, ///< the largest block, in bytes, header included
};

/// The bytes of a width x height Bitmap, header included, in wide arithmetic so that a size
/// beyond 16 bits shows as such instead of wrapping to a small number.
inline long BitmapBytes(long width, long height)
{
    return (width + 7) / 8 * height + BITMAP_HEADER_SIZE;
}

/// Writes the header of a one-plane, one-bit width x height Bitmap (1, 1, width, height)
/// into bitmap's first BITMAP_HEADER_SIZE bytes; the rows after it are left as they are.
void BitmapSetHeader(Bitmap* bitmap, int16_t width, int16_t height);
/// The width in pixels, as the header says.
int16_t BitmapWidth(const Bitmap* bitmap);
/// The height in pixels, as the header says.
int16_t BitmapHeight(const Bitmap* bitmap);
/// (width + 7) / 8 * height + 8 in 16-bit arithmetic, as the palmtop computes it; use
/// BitmapBytes for a size that must not wrap.
uint16_t BitmapSize(const Bitmap* bitmap);
/// The first byte of the top row, right after the header.
const uint8_t* BitmapRows(const Bitmap* bitmap);

/// Loads the file at the DOS path whole into one MemAlloc block, the caller's until
/// MemFree. Null when the file is missing, shorter than a header, longer than
/// BITMAP_MAX_SIZE, holds fewer bytes than its header claims, or the memory calls give up.
Bitmap* BitmapLoad(const char* path);
/// Writes the header and rows of bitmap (as many bytes as its header claims) to the DOS
/// path, through a new temporary file in the same folder that is renamed over the target
/// only once complete. 1 when written whole; 0 when anything failed, with the target as it
/// was (a read-only target is not replaced) and no temporary left.
int BitmapSave(const Bitmap* bitmap, const char* path);

/// The steps of a save that BitmapSaveStep names, for a program that tells its user why.
enum : int16_t {
    BITMAP_SAVED = 0,        ///< written whole and in the target's place
    BITMAP_SAVE_REFUSED = 1, ///< no bitmap, a header no file can hold, or a path naming a
                             ///< folder or another entry that does not open as a file
    BITMAP_SAVE_NO_FILE = 2, ///< no new file could be made in the target's folder
    BITMAP_SAVE_WRITE = 3,   ///< the new file could not be written whole (a full disk)
    BITMAP_SAVE_REPLACE = 4, ///< the new file could not take the target's place (read-only)
};
/// Why a save failed, in the words of a line that tells the user ("the disk is full or failed
/// while writing"), for BITMAP_SAVE_NO_FILE, _WRITE and _REPLACE; "the path names no file"
/// for any other step.
const char* BitmapSaveFailureText(int16_t step);
/// BitmapSave, answering BITMAP_SAVED or the step that failed; on a failure the target is as
/// it was and no temporary is left, as with BitmapSave.
int16_t BitmapSaveStep(const Bitmap* bitmap, const char* path);
/// 1 when bitmap is not null and its header is that of an icon (1, 1, 44, 32), else 0.
int IsIconBitmap(const Bitmap* bitmap);

/// Copies the screen's inclusive rectangle (x1, y1) to (x2, y2) into buffer, or into a new
/// MemAlloc block (the caller's) when buffer is null; a given buffer must hold
/// BitmapBytes(x2 - x1 + 1, y2 - y1 + 1) bytes. Null, with nothing allocated or written,
/// for reversed corners, a side beyond BITMAP_MAX_SIDE or a block beyond BITMAP_MAX_SIZE,
/// or when the memory calls give up.
Bitmap* GfxGetImage(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Bitmap* buffer);
/// Draws bitmap with its top-left at (x, y) under rule (GFX_REPLACE, GFX_XOR, ...),
/// clipped by the service; a null bitmap draws nothing.
void GfxPutImage(int16_t x, int16_t y, uint16_t rule, const Bitmap* bitmap);

} // namespace vor
