// The list editor's own account of its run, kept as it goes by the list and by the dialogs
// over it, and reported after each change as the run's facts (apps/apps.h names them).
#pragma once
#include <stdint.h>

#include "apps/apps.h"

namespace vor
{

struct AppsReport {
    int16_t stage;
    int16_t saves;
    int16_t lastSave;
    int16_t changedAtEnd;
    int16_t count;
    int16_t records;
    int16_t boxes;
    char path[APPS_PATH_ROOM];
    char backup[APPS_PATH_ROOM];
};
extern AppsReport AppsLastRun;

// The run's facts as they stand, for a front end that reads them at the next wait.
void AppsReportRun();
// A dialog or message box over the list opened (delta 1) or closed (-1).
void AppsBoxOpened(int16_t delta);

} // namespace vor
