// The editor's whole-picture commands. Each works on the pixels alone, so the padding bits
// beyond the width stay as the file had them and a command undone by its opposite gives the
// same bytes back.
#pragma once
#include <stdint.h>
#include "appdata/bitmap.h"

namespace editor
{

void PictureInvert(vor::Bitmap* bitmap);
void PictureClear(vor::Bitmap* bitmap);
void PictureMirror(vor::Bitmap* bitmap); // left and right swapped
void PictureFlip(vor::Bitmap* bitmap);   // top and bottom swapped
// Every pixel moved by (dx, dy), each -1, 0 or 1; what leaves one edge comes in at the other.
void PictureShift(vor::Bitmap* bitmap, int16_t dx, int16_t dy);

} // namespace editor
