// Looking up a built-in icon by its number, through the model-100 remap on that model.
#include "appdata/apptable.h"
#include "appdata/builtin_icons.h"

namespace vor
{

const Bitmap* BuiltinIcon(int16_t number, int16_t model)
{
    if (number < 0 || number >= BUILTIN_ICON_COUNT)
        return nullptr;
    if (model == 100)
        number = Model100IconRemap[number];
    return (const Bitmap*)BuiltinIconData[number];
}

} // namespace vor
