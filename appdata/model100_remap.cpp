// The model-100 remap of built-in icon numbers to stored icons: that model never shows
// stored icons 8 and 15, and shows the empty frame for numbers 16, 19 and 20.
#include "appdata/builtin_icons.h"

namespace vor
{

const int8_t Model100IconRemap[BUILTIN_ICON_COUNT] = {
    0, 1, 2, 3, 4, 5, 6, 7, 16, 9, 10, 11, 12, 13, 14, 17, 18, 20, 19, 18, 18,
};

} // namespace vor
