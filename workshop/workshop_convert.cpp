// glyfkeep convert: an icon file between .ICN, PNG and PBM, chosen by the extensions.
#include <cstdio>

#include "workshop/icon_files.h"
#include "workshop/workshop.h"

namespace host
{

int RunConvert(const ConvertRequest& request)
{
    std::string error;
    std::optional<BitmapBytes> bitmap = LoadBitmapFile(request.in, request.threshold, error);
    if (!bitmap) {
        WorkshopError("convert", error);
        return WORKSHOP_REFUSED;
    }
    if (!IconFormatOf(request.out)) {
        WorkshopError("convert", request.out.string() + ": not a .icn, .png or .pbm file");
        return WORKSHOP_USAGE;
    }
    if (!SaveBitmapFile(*bitmap, request.out, request.scale, false, request.force, error)) {
        WorkshopError("convert", error);
        return WORKSHOP_REFUSED;
    }
    std::printf("wrote %s (%d x %d%s)\n", request.out.c_str(), BitmapWidthOf(*bitmap),
                BitmapHeightOf(*bitmap), IsIcon(*bitmap) ? ", an icon" : "");
    return WORKSHOP_DONE;
}

} // namespace host
