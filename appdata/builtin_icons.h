// The 21 built-in icons in their fixed order and the model-100 remap table.
#pragma once
#include <stdint.h>
#include "appdata/bitmap.h"

namespace vor
{

/// The built-in icons.
enum {
    BUILTIN_ICON_COUNT = 21,  ///< built-in icon numbers run 0..20
    BUILTIN_EMPTY_FRAME = 18, ///< the stored icon that is an empty frame
};

/// The stored icons, each a whole 200-byte icon Bitmap, header included.
extern const uint8_t (&BuiltinIconData)[BUILTIN_ICON_COUNT][ICON_SIZE];
/// The stored icon that stands for each built-in icon number on the 100LX only.
extern const int8_t Model100IconRemap[BUILTIN_ICON_COUNT];

} // namespace vor
