// The push button item: a bevelled box with cut corners and a shadow, its label centred;
// Enter or space presses it, and its hot key presses it as well as focusing it.
#pragma once
#include "dialog/dialog.h"

namespace vor
{

struct PushState {
    FontId font;
    char* labelOverride; // the button's own copy of a label set with IM_SET kind 0
    int16_t focused;
};

// IM_SET kinds of the push button.
enum : int16_t { PUSH_SET_LABEL = 0 };

int16_t IhPush(uint16_t message, int16_t argument, void* pointer, Dialog* dialog, DialogItem* item);

} // namespace vor
