// What the dialogs over the list tell the list editor's account of its run (apps/apps.cpp
// keeps it and reports it after each change as the run's facts, which apps/apps.h names).
#pragma once
#include <stdint.h>

namespace apps
{

// A dialog or message box over the list opened (delta 1) or closed (-1).
void AppsBoxOpened(int16_t delta);

} // namespace apps
