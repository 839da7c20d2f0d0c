// A bitmap's bytes read by their header: its size, and whether it is an icon.
#include "appdata/bitmap.h"
#include "workshop/icon_files.h"

namespace workshop
{

int BitmapWidthOf(const BitmapBytes& bitmap)
{
    return bitmap.size() >= vor::BITMAP_HEADER_SIZE ? vor::BitmapWidth(AsBitmap(bitmap)) : 0;
}

int BitmapHeightOf(const BitmapBytes& bitmap)
{
    return bitmap.size() >= vor::BITMAP_HEADER_SIZE ? vor::BitmapHeight(AsBitmap(bitmap)) : 0;
}

bool IsIcon(const BitmapBytes& bitmap)
{
    return bitmap.size() >= vor::BITMAP_HEADER_SIZE && vor::IsIconBitmap(AsBitmap(bitmap));
}

} // namespace workshop
