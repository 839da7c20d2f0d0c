// glyfkeep sheet: a contact sheet of an APPMGR.DAT, every application's icon with its slot
// and name under it, in the LCD's colours (or black on white), as one PNG. Built-in icons
// and missing ones are marked as such.
#include <cstdio>
#include <string>

#include "common/counted.h"
#include "common/image_io.h"
#include "workshop/workshop.h"
#include "workshop/workshop_outputs.h"

namespace workshop
{

int RunSheet(const SheetRequest& request)
{
    std::string error;
    std::optional<std::vector<WorkshopTable>> tables =
        LoadWorkshopInputs(request.table.files, request.table.drive, request.table.model, error);
    if (!tables) {
        WorkshopError("sheet", error);
        return WORKSHOP_REFUSED;
    }
    common::OneBitPicture sheet = SheetPicture(*tables, request.scale);
    int icons = 0;
    for (const WorkshopTable& table : *tables)
        icons += (int)table.apps.size();
    if (!common::WriteFileWhole(request.out, request.force, error, [&](FILE* out) {
            return common::WriteOneBitPng(sheet.rows.data(), sheet.width, sheet.height,
                                          (sheet.width + 7) / 8, out, request.mono);
        })) {
        WorkshopError("sheet", error);
        return WORKSHOP_REFUSED;
    }
    WorkshopReport("sheet", "wrote " + common::OutputName(request.out) + " (" +
                                common::Counted(icons, "icon") + ")");
    return WORKSHOP_DONE;
}

} // namespace workshop
