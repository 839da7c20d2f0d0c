// The workshop in the page: the APPMGR.DAT that the page wrote to /drive loaded as
// `glyfkeep list`, `export` and `sheet` load it, and what they make of it (the list's lines,
// each icon's bytes and file names, the contact sheet's one-bit picture) handed to the page,
// which offers them as downloads. The same code as the commands, not a copy of it.
#include <emscripten.h>

#include <cstdint>
#include <optional>
#include <string>

#include "workshop/workshop_outputs.h"
#include "workshop/workshop_table.h"

namespace
{

std::optional<workshop::WorkshopTable> opened;

const workshop::WorkshopApp* AppAt(int index)
{
    if (!opened || index < 0 || index >= (int)opened->apps.size())
        return nullptr;
    return &opened->apps[(size_t)index];
}

} // namespace

// Loads /drive/_DAT/APPMGR.DAT for the model, called name (the file's name as the page
// shows it, which list and sheet print in their headers): the number of its entries, or -1
// when the loader refuses it.
extern "C" EMSCRIPTEN_KEEPALIVE int glyfkeep_workshop_open(const char* name, int model)
{
    opened = workshop::ReadWorkshopTable(name, "/drive/_DAT/APPMGR.DAT", model);
    return opened ? (int)opened->apps.size() : -1;
}

// The list's lines, as `glyfkeep list NAME` prints them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glyfkeep_workshop_listing()
{
    static std::string text;
    text = opened ? workshop::ListingText(*opened) : "";
    return text.c_str();
}

// The name export gives the entry's icon as a file of the extension ("icn", "png").
extern "C" EMSCRIPTEN_KEEPALIVE const char* glyfkeep_workshop_file_name(int index,
                                                                        const char* extension)
{
    static std::string name;
    const workshop::WorkshopApp* app = AppAt(index);
    name = app ? workshop::ExportName(*app, extension) : "";
    return name.c_str();
}

// The entry's icon, its 200 bytes as export writes them; null for an entry without one.
extern "C" EMSCRIPTEN_KEEPALIVE const uint8_t* glyfkeep_workshop_icon(int index)
{
    const workshop::WorkshopApp* app = AppAt(index);
    return app && !app->icon.empty() ? app->icon.data() : nullptr;
}

// The contact sheet of the table with icons at scale: its width, its height and where its
// rows are (padded to whole bytes, 1 = ink), three words for the page to read.
extern "C" EMSCRIPTEN_KEEPALIVE const int32_t* glyfkeep_workshop_sheet(int scale)
{
    static common::OneBitPicture sheet;
    static int32_t described[3];
    if (!opened)
        return nullptr;
    sheet = workshop::SheetPicture({*opened}, scale);
    described[0] = sheet.width;
    described[1] = sheet.height;
    described[2] = (int32_t)(intptr_t)sheet.rows.data();
    return described;
}
