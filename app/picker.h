// The icon picker: lists the applications of the application manager, previews the
// selected one's icon, and on OK writes it to c:\_dat\saved.icn.
#pragma once
#include "appdata/apptable.h"
#include "dialog/dialog.h"

namespace vor
{

extern const KeyCode StartKeys[2];
extern AppTable* PickerTable;
extern Dialog PickerDialog;
extern DialogItem PickerItems[4];

const char* ListLineText(int16_t line);
void StuffTaskKeys();
int PickerMain(); // the entry routine; its result is the exit status

} // namespace vor
