// The application's dialog of the list editor: its name with the launch letter, its program's
// path, its arguments and its icon, changed together on OK or not at all.
#pragma once
#include <stdint.h>
#include "appdata/applist.h"

namespace apps
{

// Runs the dialog on entry index of list; 1 when it was accepted and the entry changed as the
// fields say, 0 when it was left (the entry as it was). Its message boxes say why a field is
// refused.
int AppDialogRun(vor::AppList* list, int16_t index, const char* title);

// The open dialog's records back at their load-time values (for tests).
void AppDialogReset();

} // namespace apps
