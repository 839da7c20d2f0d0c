// A bitmap's bytes read by their header: its size, and whether it is an icon.
#include "appdata/bitmap.h"
#include "workshop/icon_files.h"
#include "platform/words.h"

namespace workshop
{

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
    return bitmap.size() >= 8 &&
           vor::IsIconBitmap(reinterpret_cast<const vor::Bitmap*>(bitmap.data()));
}

} // namespace workshop
