// The application manager's list editor: the applications of an APPMGR.DAT in slot order with
// their launch letters, programs and icons, edited by keys and the pointer (add, edit, remove,
// move) and saved safely in place, the old file kept once beside it.
#pragma once
#include <stdint.h>

namespace vor
{
struct AppList; // appdata/applist.h
}

namespace apps
{

enum { APPS_PATH_ROOM = 128 }; // a DOS path and its terminator

// The facts of its run that the list editor reports as it goes (platform/program.h's
// VorReportFact and VorReportText), from which a front end says what was saved where:
//   "stage"         APPS_STARTING, then APPS_EDITING, then APPS_DONE
//   "saves"         the saves that succeeded
//   "lastSave"      AppListSave's answer to the last save, -1 while none was made
//   "changedAtEnd"  1 when the list differed from the file at the end
//   "count"         applications in the file as last saved or read
//   "records"       and its icon records
//   "boxes"         dialogs and message boxes open over the list now
//   "path"          the DOS path edited
//   "backup"        the backup's DOS path, once made ("" before)
enum AppsStage : int16_t {
    APPS_STARTING, // until the graphics mode is on and the file is read
    APPS_EDITING,
    APPS_DONE,
};

// 1 while the list is edited and, as last drawn, differs from the file as last read or saved:
// *bytes and *length are then the file as the list would save it. It only reads memory, so
// that a signal handler may keep the unsaved list before the process ends.
int AppsUnsavedFile(const uint8_t** bytes, uint16_t* length);

// The application selected in the list while the list is edited, -1 before and after; its
// name, program and icon are AppListTexts' and AppListIcon's of the list AppsEditedList gives.
int16_t AppsSelection();
// The list being edited, null before and after the run.
const vor::AppList* AppsEditedList();

// The status of a run whose last save failed.
enum { APPS_SAVE_FAILED_STATUS = 5 };

// The program's records back at their load-time values, as before any run (for tests).
void AppsReset();

// The entry routine. argv[1], when given, is the DOS path of the APPMGR.DAT to edit (else
// C:\_DAT\APPMGR.DAT); one that cannot be read or has a length the application manager never
// writes ends the run with FatalError, status 1. The result is the exit status: 0, or
// APPS_SAVE_FAILED_STATUS when the last save failed.
int AppsMain(int argc, char** argv);

} // namespace apps
