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

// The entry routine's three stages, for callers that drive its key loop one pass at a time
// (benchmarks). PickerOpen starts up, loads the table and shows the dialog with Home queued;
// PickerPass reads one key and refreshes the preview while the list has the focus, answering
// the pass's result; PickerClose closes the dialog, saves on OK, and shuts down.
void PickerOpen();
int16_t PickerPass(const Bitmap** preview);
int PickerClose(int16_t result, const Bitmap* preview);

} // namespace vor
