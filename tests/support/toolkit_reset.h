// The toolkit's global state put back to its load-time values, so that every test, benchmark
// and fuzz input starts from a freshly loaded program: each module resets what it owns.
// Header-only: the fuzz targets use it without the test library.
#pragma once
#include "picker/picker.h"
#include "apps/apps.h"
#include "dialog/dialog.h"
#include "dialog/dialogproc.h"
#include "dialog/edit.h"
#include "dialog/filedialog.h"
#include "dialog/msgbox.h"
#include "editor/editor.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/mem.h"
#include "platform/pointer.h"
#include "platform/vor.h"
#include "seam/leave.h"
#include "ui/fkeybar.h"
#include "ui/font.h"

namespace testsupport
{

inline void ResetToolkitGlobals()
{
    vor::GfxReset();
    vor::KeysReset();
    vor::PointerReset();
    vor::DialogPointerReset();
    vor::KeyLabelsReset();
    vor::VorReset();
    vor::LeaveReset();
    vor::MemReset();
    vor::FontReset();
    vor::DialogReset();
    vor::EditReset();
    vor::MessageBoxReset();
    vor::FileDialogReset();
    picker::PickerReset();
    editor::EditorReset();
    apps::AppsReset();
}

} // namespace testsupport
