// A program on the toolkit: the entry routine it defines, which is what main is on the
// palmtop (argv[0] its name, then its own arguments), the line and the named facts it may
// hand whoever runs it on what came of the run, and what it asks of an end from outside (a window's
// close button, a page left) while it holds the user's work.
#pragma once
#include <stdint.h>

#include "platform/keys.h"

/// The program's whole run on the palmtop, defined by the program: argv[0] is its name and
/// argv[1] to argv[argc - 1] its own arguments; its result is the exit status.
int PalmtopMain(int argc, char** argv);

namespace vor
{

/// Says in one line what came of the run ("saved the note to C:\\NOTES\\A.TXT"). The last
/// line reported before the run ends is what the launcher prints after it, as
/// "NAME: LINE"; on the palmtop itself the call does nothing. The line is copied.
void VorReportOutcome(const char* line);

/// @brief Records one named fact of the run for whoever runs the program: a number.
///
/// Beside its line a program may keep a few facts of its run up to date ("saves" 2, "stage"
/// 1), from which the launcher, the page and the tests word lines and states of their own (the
/// line after the run, the window's title, whether the page asks before it is left). Each
/// fact is kept as last reported: a name reported again replaces its value, a number or a
/// text. A fact never reported reads as 0 (a number) or "" (a text). Report a fact as it
/// changes and before the next wait for a key, where a front end reads them. On the palmtop
/// itself the call does nothing. The name is copied.
void VorReportFact(const char* name, int16_t value);
/// Records one named fact of the run as a text ("path" "D:\\DICE.ICN"), as VorReportFact
/// does a number; a null text is "". Name and text are copied.
void VorReportText(const char* name, const char* text);

/// @brief Says which keys the window's close button types while the program runs.
///
/// Without this call (or with count 0) the close button ends the run at once, where the
/// program stands (the launcher's status 4). A program that holds the user's work names the
/// key by which it leaves in its own way, usually its Esc, so that its leave question comes
/// ("save the changes?") and its own answer ends the run. The keys go after any typed before
/// the close; a dialog open over the program's own (a message box, the file dialog) takes
/// them first, so the close then closes that dialog, and a second close asks. At most
/// CLOSE_KEYS_MAX (4) keys are kept; the keys are copied, and a later call replaces them.
/// On the palmtop itself, which has no such button, the call does nothing.
void VorSetCloseKeys(const KeyCode* keys, int16_t count);

/// @brief Says whether the program holds work that is not saved (nonzero) or not (0).
///
/// The page of a program in a browser asks before it is left or reloaded while this is
/// nonzero (the browser's own question; the program cannot ask there), and not otherwise.
/// Call it whenever the work changes or is saved; it starts at 0. The launcher does not
/// read it: its window's close types the keys of VorSetCloseKeys, and the program asks.
void VorSetUnsavedWork(int16_t unsaved);

} // namespace vor
