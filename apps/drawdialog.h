// Drawing an application's icon on the spot: the icon large on the pixel grid, beside it at
// its own size, kept on F10 or Enter, left with Esc.
#pragma once
#include "appdata/bitmap.h"

namespace apps
{

// Runs the drawing dialog on icon (ICON_SIZE writable bytes, an icon Bitmap); 1 when it was
// kept, icon holding the drawing, 0 when it was left, icon as it was.
int IconDrawRun(vor::Bitmap* icon);

// The dialog's records back at their load-time values (for tests).
void IconDrawReset();

} // namespace apps
