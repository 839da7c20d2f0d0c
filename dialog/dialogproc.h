// The standard dialog function: item creation, drawing and destruction, focus moves,
// and the keys every dialog shares (Tab and arrows, Enter and Esc, F9, F10, hot keys).
#pragma once
#include "dialog/dialog.h"

namespace vor
{

int16_t DialogProc(uint16_t message, int16_t argument, void* pointer, Dialog* dialog);

} // namespace vor
