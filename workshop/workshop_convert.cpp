// glyfkeep convert: icon files between .ICN, PNG and PBM, chosen by the extensions: one IN
// to one OUT, or any number of inputs into a folder in one format.
#include <cstdio>

#include "workshop/icon_files.h"
#include "workshop/made_folders.h"
#include "workshop/workshop.h"
#include "common/input_file.h"

namespace host
{

namespace fs = std::filesystem;

namespace
{

bool ConvertOne(const ConvertRequest& request, const fs::path& in, const fs::path& out,
                std::optional<IconFormat> format = std::nullopt)
{
    std::string error;
    std::optional<BitmapBytes> bitmap = LoadBitmapFile(in, request.threshold, error);
    if (!bitmap ||
        !SaveBitmapFile(*bitmap, out, request.scale, false, request.force, error, format)) {
        WorkshopError("convert", error);
        return false;
    }
    WorkshopReport("convert", "wrote " + OutputName(out) + " (" +
                                  std::to_string(BitmapWidthOf(*bitmap)) + " x " +
                                  std::to_string(BitmapHeightOf(*bitmap)) +
                                  (IsIcon(*bitmap) ? ", an icon)" : ")"));
    return true;
}

} // namespace

int RunConvert(const ConvertRequest& request)
{
    if (!request.folder) {
        if (request.files.size() != 2) {
            WorkshopError("convert", "IN OUT, or several inputs with -o FOLDER (see glyfkeep "
                                     "convert --help)");
            return WORKSHOP_USAGE;
        }
        // "-" is the standard output, in the format --format names, as a pipe has no
        // extension to go by.
        std::optional<IconFormat> format = request.files[1] == "-"
                                               ? IconFormatOf("-." + request.format)
                                               : IconFormatOf(request.files[1]);
        if (!format) {
            WorkshopError("convert", request.files[1].string() + ": not a .icn, .png or .pbm file");
            return WORKSHOP_USAGE;
        }
        return ConvertOne(request, request.files[0], request.files[1], format) ? WORKSHOP_DONE
                                                                               : WORKSHOP_REFUSED;
    }
    MadeFolders folders;
    if (int status = MakeOutputFolder("convert", *request.folder, folders); status != WORKSHOP_DONE)
        return status;
    // Each input on its own: the folder stays when any of them is written into it.
    int written = 0;
    for (const fs::path& in : request.files) {
        std::string stem = IsStandardInput(in) ? "stdin" : in.stem().string();
        written += ConvertOne(request, in, *request.folder / (stem + "." + request.format));
    }
    if (written > 0)
        folders.Keep();
    return written == (int)request.files.size() ? WORKSHOP_DONE : WORKSHOP_REFUSED;
}

} // namespace host
