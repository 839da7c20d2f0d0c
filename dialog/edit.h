// The one-line edit field: label, dotted frame, block cursor, sideways scrolling, the
// whole text selected on focus, Esc undo, insert and overwrite modes, and clipboard cut,
// copy and paste.
#pragma once
#include "dialog/itemdefault.h"

namespace vor
{

/// The edit field's private record, made at IM_CREATE and released at IM_DESTROY.
/// The focus is the base's (ItemBase::focused): while focused the cursor is shown.
struct EditState : ItemBase {
    char* buffer;         ///< the text, maxLength + 1 bytes, always terminated; the field's own
    int16_t maxLength;    ///< the most characters the text holds
    int16_t cursor;       ///< the cursor's character index, 0..the text's length
    int16_t visibleChars; ///< characters the text area shows, at least 1
    int16_t firstChar;    ///< the character in the text area's first column
    int16_t labelWidth;   ///< pixels of the label before the text area
    int16_t textWidth;    ///< pixels of the text area
    FontId font;          ///< font of the label and the text
    int16_t allSelected;  ///< nonzero while the whole text is selected (after the focus came)
    char* savedText;      ///< the text as the focus found it, for Esc; null while unfocused
};

/// What an edit item's initData points at (null: an empty text, FONT_DEFAULT, and room for
/// one character less than the field shows).
struct EditInit {
    const char* text;  ///< the initial text, copied (cut at maxLength); null: empty
    int16_t maxLength; ///< the most characters the field holds; negative counts as 0
    FontId font;       ///< font of the label and the text
};

/// IM_SET kinds of the edit field.
enum : int16_t {
    EDIT_SET_TEXT = 0, ///< pointer: a text, copied and cut at maxLength; the cursor at its end
};
/// IM_GET kinds of the edit field.
enum : int16_t {
    EDIT_GET_COPY = 0, ///< pointer: a buffer of maxLength + 1 bytes for a copy of the text
    EDIT_GET_BUFFER =
        1, ///< pointer: a char* that receives the field's own buffer (valid until closed)
    EDIT_GET_NUMBER =
        2, ///< pointer: an int16_t that receives the text read as a number (atol's way, 16 bits)
};

/// The typing mode of every edit field: 1 insert (at load), 0 overwrite; Ins switches it.
extern int16_t EditInsertMode;
/// Insert mode again (for tests).
void EditReset();

/// @brief The edit field's item handler: a one-line text field with its label.
///
/// Fields used: x, y, w (pixels of label and text area when > 0, else minus the characters
/// shown), label, initData (null or an EditInit), privateSize, privateData, handler.
///
/// The focus selects the whole text: typing replaces it, Esc puts back the text the focus
/// found (a second Esc is the dialog's). Keys taken: printable characters (inserted or
/// overwritten; a full field drops them), Backspace, Del, Left, Right, Home, End, Ins, and
/// the palmtop's Cut, Copy and Paste of the whole text through the clipboard's "TEXT".
/// Every other key is IK_IGNORED, so Tab, Enter and the hot keys reach the dialog. A key
/// that changes the text marks the item changed (DialogChanged); a paste always does.
///
/// @return IM_CREATE 0 only when the memory calls give up; IM_SET EDIT_SET_TEXT and the
/// IM_GET kinds answer 1 with a pointer, 0 without one; the pointer messages as EditPointer
/// (dialog/itempointer.h) says; every other message as IhDefault.
int16_t IhEdit(uint16_t message, int16_t argument, void* pointer, Dialog* dialog, DialogItem* item);
/// The number that text of decimal digits alone says (a field's or a message box's input:
/// an icon's number, say), 0 to 9999; -1 for an empty text, any other character (a blank or a
/// sign too) or a fifth digit.
int16_t EditDigits(const char* text);
/// Replaces the text of state with text (cut at maxLength; text may be the buffer itself),
/// puts the cursor at its end and the view so that the end shows. Draws nothing.
void EditSetText(EditState* state, const char* text);

} // namespace vor
