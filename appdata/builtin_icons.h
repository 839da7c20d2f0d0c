// The 21 built-in icons in their fixed order and the model-100 remap table.
#pragma once
#include <stdint.h>
#include "appdata/bitmap.h"

namespace vor
{

enum { BUILTIN_ICON_COUNT = 21, BUILTIN_EMPTY_FRAME = 18 };

// The stored icons, each a whole 200-byte icon bitmap (packed at compile time).
extern const uint8_t (&BuiltinIconData)[BUILTIN_ICON_COUNT][ICON_SIZE];
// Built-in icon number -> stored icon, on model 100 only.
extern const int8_t Model100IconRemap[BUILTIN_ICON_COUNT];

} // namespace vor
