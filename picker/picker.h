// The icon picker: lists the applications of the application manager, previews the
// selected one's icon, and on OK writes it to c:\_dat\saved.icn.
#pragma once
#include "appdata/apptable.h"
#include "dialog/dialog.h"

namespace picker
{

// The facts of its run that the picker reports as it goes (platform/program.h's
// VorReportFact and VorReportText), from which a front end tells its user what came of it,
// at the end or at any key wait (the program itself shows nothing when a save fails):
//   "stage"       a PickerStage
//   "appCount"    the applications listed
//   "accepted"    1 when the dialog ended with OK
//   "saveResult"  BitmapSave's answer, or -1 while no save was made
//   "name"        the selected application when the dialog ended
enum PickerStage : int16_t {
    PICKER_STARTING, // until the graphics mode is on
    PICKER_LOADING,  // loading APPMGR.DAT
    PICKER_CHOOSING, // the dialog runs
    PICKER_CLOSING,  // the dialog has ended: the save, the message box
    PICKER_DONE,
};
// The picker's records back at their load-time values, as before any run (for tests).
void PickerReset();
extern const char PickerIconPath[]; // where the icon is saved
void PickerReportReset();

extern const vor::KeyCode StartKeys[2];
extern vor::AppTable* PickerTable;
extern vor::Dialog PickerDialog;
extern vor::DialogItem PickerItems[4];

// What the picker's screen shows at a wait for a key, for a host that puts it in words (a
// screen reader's text): the list's selection, whether it has an icon, the focused item.
struct PickerScreen {
    int16_t count;                 // the applications listed
    int16_t selected;              // the list's selected line, 0-based (-1 when the list is empty)
    char name[vor::APP_NAME_SIZE]; // the selected application's name ("" when the list is empty)
    int16_t hasIcon;               // 1 when it has an icon to preview and save
    const char* focusLabel;        // the focused item's label ("&Applications"; "" the preview)
};
// Fills screen and answers 1 while the picker's dialog runs; 0 before it is up and after
// it has ended.
int16_t PickerScreenNow(PickerScreen* screen);

const char* ListLineText(int16_t line);
void StuffTaskKeys();
int PickerMain(); // the entry routine; its result is the exit status

// The entry routine's three stages, for callers that drive its key loop one pass at a time
// (benchmarks). PickerOpen starts up, loads the table and shows the dialog with Home queued;
// PickerPass reads one key and refreshes the preview while the list has the focus, answering
// the pass's result; PickerClose closes the dialog, saves on OK, and shuts down.
void PickerOpen();
int16_t PickerPass(const vor::Bitmap** preview);
int PickerClose(int16_t result, const vor::Bitmap* preview);

} // namespace picker
