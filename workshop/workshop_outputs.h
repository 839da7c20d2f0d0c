// What list, export and sheet make of a table apart from where it goes: list's lines,
// export's file names and the sheet's picture. The commands write them to files; the web
// page offers the same lines, names and pixels.
#pragma once
#include <string>
#include <vector>

#include "common/image_io.h"
#include "workshop/workshop_table.h"

namespace workshop
{

// The table as `glyfkeep list` prints it: its header line, then a line per entry.
std::string ListingText(const WorkshopTable& table);

// The name export gives the entry's icon as a file of this extension ("03-Memo.png").
std::string ExportName(const WorkshopApp& app, const std::string& extension);

// The contact sheet of the tables, the icons scale times their size (1 = ink).
common::OneBitPicture SheetPicture(const std::vector<WorkshopTable>& tables, int scale);

} // namespace workshop
