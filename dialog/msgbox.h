// The message box: a centred modal dialog built from a printf-style text cut into lines
// at '|', an optional input line and up to five buttons with a small mark-up ('!' for the
// default, "[Fn:label]" to bind a function key shown on the function-key bar).
#pragma once
#include "dialog/dialog.h"

namespace vor
{

/// Limits of the message box.
enum {
    MSG_TEXT_SIZE = 1024, ///< bytes of the formatted text, terminator included; more is cut
    MSG_MAX_LINES = 10,   ///< lines of text shown (input prompt and text included)
    MSG_MAX_BUTTONS = 5,  ///< buttons; further fields of the buttons string are dropped
    /// characters of a DOS path that one line of a box holds in the default font: a longer
    /// one would make the box wider than the screen (PathTail of ui/pathtail.h cuts it)
    MSG_PATH_CHARS = 44,
};

/// The message box's own dialog record, rewritten before every box; not for programs.
extern Dialog MessageDialog;
/// The message box's items: the input line, then the buttons; rewritten before every box.
extern DialogItem MessageItems[1 + MSG_MAX_BUTTONS];
/// The key codes of F1 to F10, index 0 for F1.
extern const KeyCode FKeyCodes[10];
/// The static records back at their load-time values, as no box had run (for tests).
void MessageBoxReset();

/// Cuts string in place at every '|' and stores pointers to the first max pieces in
/// fields (which holds max pointers). Answers how many it stored: 0 for a null or empty
/// string. Every '|' is cut, also past the pieces kept, so none shows in the last one.
int16_t SplitFields(char** fields, char* string, int16_t max);
/// @brief A modal box of text lines and buttons, centred on the screen, run to its end.
///
/// format and the arguments after buttons are expanded as printf does (at most
/// MSG_TEXT_SIZE - 1 bytes) and cut into lines at '|'. With input not null the last two
/// lines are the input line's prompt and initial text (trailing blanks dropped), shown
/// as an edit field that starts with the focus; its final text is copied into input,
/// which needs 64 bytes. The line holds one character less than it shows, so on a box cut
/// to the screen's width a longer initial text is cut to what it holds.
///
/// buttons is a '|'-separated list of at most MSG_MAX_BUTTONS faces, each
/// `[!]face[[Fn[:bar label]]]`: '!' makes the button the default (else the first is), an
/// '&' in the face marks its hot key, and "[Fn]" or "[Fn:label]" binds function key n
/// (1..10) to the button and shows the function-key bar (F9 "Cancel" and F10 "OK" unless
/// bound) under the box while it runs (left out when the memory calls give up on the band
/// it covers; the keys still work). A bound key presses its button whatever the dialog
/// made of it. null or "" gives a box without buttons, ended by Enter, Esc, F9 or F10.
/// title null gives no title bar. A box larger than the screen is cut to it.
///
/// Every screen pixel the box and the bar covered is put back, and nothing it allocated
/// stays held.
/// @return the index of the button pressed (0 the first), DR_OK or DR_CANCEL
int16_t MessageBox(const char* title, const char* format, char* input, const char* buttons, ...);

} // namespace vor
