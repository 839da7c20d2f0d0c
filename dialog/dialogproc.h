// The standard dialog function: item creation, drawing and destruction, focus moves,
// and the keys every dialog shares (Tab and arrows, Enter and Esc, F9, F10, hot keys).
#pragma once
#include "dialog/dialog.h"

namespace vor
{

extern const KeyCode EnterKeys[2];
extern const KeyCode SpaceKeys[2];

int16_t DialogProc(uint16_t message, int16_t argument, void* pointer, Dialog* dialog);

int16_t DialogCreateItems(Dialog* dialog);
int16_t DialogDrawItems(Dialog* dialog);
int16_t DialogDestroyItems(Dialog* dialog);
int16_t DialogMoveFocus(Dialog* dialog, int16_t index);
void DialogStepFocus(Dialog* dialog, int16_t step);
int16_t DialogDefaultKey(Dialog* dialog, KeyCode key);
void DialogGroupSelect(Dialog* dialog, int16_t index);
int16_t DialogHotKey(Dialog* dialog, KeyCode key);
int16_t DialogKey(Dialog* dialog, KeyCode key);

} // namespace vor
