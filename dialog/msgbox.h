// The message box: a centred modal dialog built from a printf-style text cut into lines
// at '|', an optional input line and up to five buttons with a small mark-up ('!' for the
// default, "[Fn:label]" to bind a function key shown on the function-key bar).
#pragma once
#include "dialog/dialog.h"

namespace vor
{

enum { MSG_TEXT_SIZE = 1024, MSG_MAX_LINES = 10, MSG_MAX_BUTTONS = 5 };

extern Dialog MessageDialog;
extern DialogItem MessageItems[1 + MSG_MAX_BUTTONS];
extern const KeyCode FKeyCodes[10];
// The static records back at their load-time values, as no box had run (for tests).
void MessageBoxReset();

int16_t SplitFields(char** fields, char* string, int16_t max);
int16_t MessageBox(const char* title, const char* format, char* input, const char* buttons, ...);

} // namespace vor
