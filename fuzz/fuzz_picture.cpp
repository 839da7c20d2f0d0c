// Fuzz target: the workshop's picture readers, PNG through libpng and PBM (binary and
// plain), on bytes of any kind, with and without a threshold. A picture read must be a
// whole bitmap of the size it claims; AddressSanitizer sees a read past a buffer and, at the
// end, anything libpng's way out of a bad file left allocated.
#include <cstdlib>
#include <string>

#include "workshop/icon_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte: no threshold when 0, else the threshold.
    std::optional<int> threshold;
    if (data[0] != 0)
        threshold = data[0];
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    for (workshop::IconFormat format : {workshop::IconFormat::Png, workshop::IconFormat::Pbm}) {
        std::string error;
        std::optional<workshop::BitmapBytes> bitmap =
            workshop::ParsePicture(bytes, format, threshold, error);
        if (!bitmap) {
            if (error.empty())
                std::abort(); // a refusal always says why
            continue;
        }
        long width = workshop::BitmapWidthOf(*bitmap), height = workshop::BitmapHeightOf(*bitmap);
        if (width < 1 || height < 1 || (long)bitmap->size() != 8 + (width + 7) / 8 * height)
            std::abort();
    }
    return 0;
}
