// The toolkit's global state put back to its load-time values, so that every test, benchmark
// and fuzz input starts from a freshly loaded program. Header-only: the fuzz targets use it
// without the test library.
#pragma once
#include "dialog/edit.h"
#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/mem.h"
#include "platform/vor.h"

namespace testsupport
{

// GfxState, bracket depth, key stack, model, display-program flag, memory hook, insert mode.
inline void ResetToolkitGlobals()
{
    vor::gfxState = {};
    vor::gfxDepth = 0;
    vor::keyStack.top = -1;
    vor::HandheldModel = 0;
    vor::DisplayProgramRan = 0;
    vor::SetMemFailHook(vor::VorMemFail);
    vor::EditInsertMode = 1;
}

} // namespace testsupport
