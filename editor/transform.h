// The editor's whole-picture commands. Each works on the pixels alone, so the padding bits
// beyond the width stay as the file had them and a command undone by its opposite gives the
// same bytes back.
#pragma once
#include <stdint.h>
#include "appdata/bitmap.h"

namespace vor
{

void PictureInvert(Bitmap* bitmap);
void PictureClear(Bitmap* bitmap);
void PictureMirror(Bitmap* bitmap); // left and right swapped
void PictureFlip(Bitmap* bitmap);   // top and bottom swapped
// Every pixel moved by (dx, dy), each -1, 0 or 1; what leaves one edge comes in at the other.
void PictureShift(Bitmap* bitmap, int16_t dx, int16_t dy);

} // namespace vor
