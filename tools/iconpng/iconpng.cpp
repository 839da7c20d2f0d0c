// iconpng: one of the built-in icons (our own drawings) as a square PNG for the desktop,
// scaled by the largest whole factor that fits and centred on LCD paper. Run by the build
// for the installed icons.
//   iconpng NUMBER SIZE OUT.png
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "appdata/apptable.h"
#include "appdata/bitmap.h"
#include "common/image_io.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: iconpng NUMBER SIZE OUT.png\n");
        return 2;
    }
    int number = std::atoi(argv[1]), size = std::atoi(argv[2]);
    const vor::Bitmap* icon = vor::BuiltinIcon((int16_t)number, 200);
    if (!icon || size < vor::ICON_WIDTH || size > 1024) {
        std::fprintf(stderr, "iconpng: no built-in icon %s, or a size under 44 or over 1024\n",
                     argv[1]);
        return 2;
    }
    int w = vor::BitmapWidth(icon), h = vor::BitmapHeight(icon), iconRow = (w + 7) / 8;
    int scale = size / w < size / h ? size / w : size / h;
    int left = (size - w * scale) / 2, top = (size - h * scale) / 2, rowBytes = (size + 7) / 8;
    std::vector<uint8_t> rows((size_t)rowBytes * size, 0);
    const uint8_t* bits = vor::BitmapRows(icon);
    for (int y = 0; y < h * scale; ++y)
        for (int x = 0; x < w * scale; ++x)
            if (bits[(y / scale) * iconRow + (x / scale) / 8] & (0x80 >> ((x / scale) % 8))) {
                int px = left + x, py = top + y;
                rows[(size_t)py * rowBytes + px / 8] |= (uint8_t)(0x80 >> (px % 8));
            }
    if (!common::WriteOneBitPng(rows.data(), size, size, rowBytes, argv[3])) {
        std::fprintf(stderr, "iconpng: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
