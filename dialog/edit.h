// The one-line edit field: label, dotted frame, block cursor, sideways scrolling, the
// whole text selected on focus, Esc undo, insert and overwrite modes, and clipboard cut,
// copy and paste.
#pragma once
#include "dialog/dialog.h"

namespace vor
{

struct EditState {
    char* buffer; // maxLength + 1 bytes
    int16_t maxLength;
    int16_t cursor;
    int16_t visibleChars;
    int16_t firstChar;
    int16_t labelWidth;
    int16_t textWidth;
    FontId font;
    int16_t focused;
    int16_t allSelected;
    char* savedText;
};

struct EditInit {
    const char* text;
    int16_t maxLength;
    FontId font;
};

enum : int16_t { EDIT_SET_TEXT = 0 };
enum : int16_t { EDIT_GET_COPY = 0, EDIT_GET_BUFFER = 1, EDIT_GET_NUMBER = 2 };

extern int16_t EditInsertMode; // 1 insert (at load), 0 overwrite; shared by every field
void EditReset();              // insert mode again (for tests)

int16_t IhEdit(uint16_t message, int16_t argument, void* pointer, Dialog* dialog, DialogItem* item);
void EditSetText(EditState* state, const char* text);

} // namespace vor
