// The page's "Open a picture": the picture's pixels as the browser decoded them, made an icon
// by the code `glyfkeep convert` fits a picture with (common/icon_fit.h), so that the page
// and the command make the same icon of the same picture.
#include <emscripten.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/icon_fit.h"

namespace
{

int width = 0, height = 0;
std::vector<uint8_t> rgba; // the picture the page wrote, row by row
bool twoColours = false;   // of the last icon made

} // namespace

// Room for a picture of w x h RGBA pixels, where the page writes them; null for no size.
extern "C" EMSCRIPTEN_KEEPALIVE uint8_t* glyfkeep_picture_pixels(int w, int h)
{
    if (w < 1 || h < 1)
        return nullptr;
    width = w;
    height = h;
    rgba.assign((size_t)w * h * 4, 0);
    return rgba.data();
}

// The 200-byte icon file of the picture written last: fitted into 44 x 32, made two colours
// by method ("threshold", "ordered", "diffusion") when it has more; null before a picture.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* glyfkeep_picture_icon(const char* method,
                                                                     int threshold)
{
    static std::vector<uint8_t> icon;
    if (rgba.empty())
        return nullptr;
    std::vector<uint32_t> rgb((size_t)width * height);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = common::OnPaper(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]);
    std::vector<uint32_t> fitted = common::FitIntoIcon(rgb, width, height);
    twoColours = common::ColoursOf(fitted, 2) <= 2;
    icon = common::IconFileOf(common::InkOf(
        fitted, common::kIconWidth, common::kIconHeight,
        common::InkMethodNamed(method).value_or(common::InkMethod::Threshold), threshold));
    return icon.data();
}

// 1 when the last icon's picture had two colours once fitted (kept as they are), else 0.
extern "C" EMSCRIPTEN_KEEPALIVE int glyfkeep_picture_two_colours()
{
    return twoColours ? 1 : 0;
}
