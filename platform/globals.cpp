// The platform layer's global state, at its load-time values.
#include "platform/gfx.h"
#include "platform/keys.h"
#include "platform/vor.h"

namespace vor
{

GfxState gfxState = {};
int16_t gfxDepth = 0;
KeyStack keyStack = {{}, -1};
int16_t HandheldModel = 0;
int16_t DisplayProgramRan = 0;

} // namespace vor
