// The icon picker: lists the applications of the application manager, previews the
// selected one's icon, and on OK writes it to c:\_dat\saved.icn.
#pragma once
#include "appdata/apptable.h"
#include "dialog/dialog.h"

namespace vor
{

// How the run is going, kept as it goes so that a front end can tell its user what came of
// it, at the end or at any key wait (the program itself shows nothing when a save fails).
enum PickerStage : int16_t {
    PICKER_STARTING, // until the graphics mode is on
    PICKER_LOADING,  // loading APPMGR.DAT
    PICKER_CHOOSING, // the dialog runs
    PICKER_CLOSING,  // the dialog has ended: the save, the message box
    PICKER_DONE,
};
struct PickerReport {
    int16_t stage;
    int16_t appCount;         // the applications listed
    int16_t accepted;         // 1 when the dialog ended with OK
    int16_t saveResult;       // BitmapSave's answer, or -1 when no save was made
    char name[APP_NAME_SIZE]; // the selected application when the dialog ended
};
extern PickerReport PickerLastRun;
// The picker's records back at their load-time values, as before any run (for tests).
void PickerReset();
extern const char PickerIconPath[]; // where the icon is saved
void PickerReportReset();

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
