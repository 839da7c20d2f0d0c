// The one-line edit field: its text buffer and view, drawing with the block cursor, the
// editing keys with select-all on focus and Esc undo, the shared insert mode, and clipboard
// cut, copy and paste of the whole text.
#include "dialog/edit.h"
#include "dialog/itemdefault.h"
#include "dialog/itempointer.h"
#include <string.h>
#include "platform/mem.h"
#include "platform/sys.h"
#include "ui/font.h"

namespace vor
{

int16_t EditInsertMode = 1;

void EditReset()
{
    EditInsertMode = 1;
}

namespace
{

int16_t EditLength(const EditState* state)
{
    return (int16_t)strlen(state->buffer);
}

// The first character shown that still leaves the cursor after the text in the last column.
int16_t EditEndView(const EditState* state)
{
    int16_t first = (int16_t)(state->cursor - state->visibleChars + 1);
    return first > 0 ? first : 0;
}

} // namespace

void EditSetText(EditState* state, const char* text)
{
    // The text may be the field's own buffer (Esc without a saved copy, paste), so move.
    int16_t n = 0;
    while (n < state->maxLength && text[n])
        n++;
    memmove(state->buffer, text, (size_t)n);
    state->buffer[n] = 0;
    state->cursor = n;
    state->firstChar = EditEndView(state);
}

namespace
{

// Width of the text from index from up to (not including) index to, measured in place.
int16_t EditSpanWidth(EditState* state, int16_t from, int16_t to)
{
    char kept = state->buffer[to];
    state->buffer[to] = 0;
    int16_t width = fontOps.width(state->font, state->buffer + from);
    state->buffer[to] = kept;
    return width;
}

void EditDraw(Dialog* dialog, DialogItem* item, EditState* state)
{
    int16_t X = ItemScreenLeft(dialog, item);
    int16_t Y = ItemScreenTop(dialog, item);
    int16_t fh = fontOps.height(state->font);
    int16_t TX = (int16_t)(X + state->labelWidth);
    int16_t P = state->textWidth;
    int16_t length = EditLength(state);

    GfxSetColor(GFX_INK);
    if (item->label)
        DrawLabel(X, Y, GFX_FORCE_TEXT, state->font, item->label);
    GfxSetLineStyle(GFX_LINE_DOTS_ODD);
    GfxSetColor(GFX_INK);
    GfxBox((int16_t)(TX - 2), (int16_t)(Y - 2), (int16_t)(TX + P + 1), (int16_t)(Y + fh + 1),
           GFX_OUTLINE);
    GfxSetLineStyle(GFX_LINE_SOLID);
    GfxSetRule(GFX_FORCE_TEXT);

    // Rule 8 paints whole cells, so the text overwrites what stood there without a clear.
    int16_t visibleEnd = (int16_t)(state->firstChar + state->visibleChars);
    if (visibleEnd > length)
        visibleEnd = length;
    char kept = state->buffer[visibleEnd];
    state->buffer[visibleEnd] = 0;
    const char* visible = state->buffer + state->firstChar;
    fontOps.draw(TX, Y, GFX_FORCE_TEXT, state->font, visible);
    if (state->allSelected) {
        int16_t w = fontOps.width(state->font, visible);
        GfxSetRule(GFX_XOR);
        GfxBox(TX, Y, (int16_t)(TX + w), (int16_t)(Y + fh - 1), GFX_SOLID);
        GfxSetRule(GFX_FORCE_TEXT);
    }
    state->buffer[visibleEnd] = kept;

    int16_t w2 = fontOps.width(state->font, state->buffer + state->firstChar);
    if (w2 < P) {
        GfxSetColor(GFX_BACKGROUND);
        GfxBox((int16_t)(TX + w2), Y, (int16_t)(TX + P - 1), (int16_t)(Y + fh - 1), GFX_SOLID);
        GfxSetColor(GFX_INK);
    }

    if (state->focused) {
        int16_t xc = (int16_t)(TX + EditSpanWidth(state, state->firstChar, state->cursor));
        char under[2] = {state->buffer[state->cursor], 0};
        if (!under[0])
            under[0] = ' ';
        int16_t cw = fontOps.width(state->font, under);
        // The cursor's height tells the mode: a full cell inserts, the lower half overwrites.
        int16_t top = EditInsertMode ? Y : (int16_t)(Y + fh / 2);
        GfxInvertBox(xc, top, (int16_t)(xc + cw - 1), (int16_t)(Y + fh - 1));
    }
}

int16_t EditCreate(EditState* state, DialogItem* item)
{
    const EditInit* init = (const EditInit*)item->initData;
    state->font = init ? init->font : (FontId)FONT_DEFAULT;
    state->labelWidth = item->label ? LabelWidth(state->font, item->label) : 0;
    int16_t cw = fontOps.width(state->font, "M");
    if (item->w > 0) {
        state->textWidth = (int16_t)(item->w - state->labelWidth);
        state->visibleChars = cw > 0 ? (int16_t)(state->textWidth / cw) : 0;
    } else {
        state->visibleChars = (int16_t)-item->w;
        state->textWidth = (int16_t)(state->visibleChars * cw);
    }
    // The view must hold at least the cursor's column, or the cursor would leave it.
    if (state->visibleChars < 1)
        state->visibleChars = 1;
    state->maxLength = init ? init->maxLength : (int16_t)(state->visibleChars - 1);
    if (state->maxLength < 0)
        state->maxLength = 0;
    state->buffer = (char*)MemAlloc((uint16_t)(state->maxLength + 1));
    if (!state->buffer) {
        IhDefault(IM_DESTROY, 0, nullptr, nullptr, item); // the record goes again
        return 0;
    }
    state->buffer[0] = 0;
    EditSetText(state, init && init->text ? init->text : "");
    return 1;
}

// Read as atol reads it, kept to the low 16 bits by 16-bit arithmetic on purpose.
int16_t EditNumber(const char* text)
{
    while (*text == ' ' || (*text >= 0x09 && *text <= 0x0D))
        text++;
    int negative = 0;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    uint16_t value = 0;
    while (*text >= '0' && *text <= '9')
        value = (uint16_t)(value * 10u + (uint16_t)(*text++ - '0'));
    return (int16_t)(negative ? (uint16_t)(0u - value) : value);
}

void EditPaste(EditState* state)
{
    // Room for the terminator is left by asking one byte less than the field holds.
    int16_t max = (int16_t)(state->maxLength - 1);
    if (max > 0) {
        int16_t stored = ClipGetText(state->buffer, max);
        if (stored > max)
            stored = max;
        if (stored > 0)
            state->buffer[stored] = 0;
    }
    EditSetText(state, state->buffer);
}

// The cursor one place right, the view following it.
void CursorOn(EditState* state)
{
    state->cursor++;
    if (state->cursor >= state->firstChar + state->visibleChars)
        state->firstChar++;
}

// The cursor one place left, the view following it.
void CursorBack(EditState* state)
{
    state->cursor--;
    if (state->cursor < state->firstChar)
        state->firstChar = state->cursor;
}

// False when the field is full, which drops the character in either mode.
bool EditInsertChar(EditState* state, char ch, int16_t length)
{
    if (length >= state->maxLength)
        return false;
    int16_t at = state->cursor;
    if (EditInsertMode) {
        memmove(state->buffer + at + 1, state->buffer + at, (size_t)(length - at + 1));
        state->buffer[at] = ch;
    } else {
        if (at == length)
            state->buffer[at + 1] = 0;
        state->buffer[at] = ch;
    }
    CursorOn(state);
    return true;
}

// Typing over a fresh focus replaces the whole text, so the selection goes first; true when
// that emptied a text.
bool ClearSelection(EditState* state, int16_t* length)
{
    if (!state->allSelected)
        return false;
    bool emptied = *length > 0;
    EditSetText(state, "");
    *length = 0;
    state->allSelected = 0;
    return emptied;
}

// Backspace: the character before the cursor taken out; true when there was one.
bool EraseBefore(EditState* state, int16_t length)
{
    if (state->cursor <= 0)
        return false;
    memmove(state->buffer + state->cursor - 1, state->buffer + state->cursor,
            (size_t)(length - state->cursor + 1));
    CursorBack(state);
    return true;
}

// Del: the character under the cursor taken out; true when there was one.
bool EraseAt(EditState* state, int16_t length)
{
    if (state->cursor >= length)
        return false;
    memmove(state->buffer + state->cursor, state->buffer + state->cursor + 1,
            (size_t)(length - state->cursor));
    return true;
}

// The first Esc undoes the edits: the text the focus found, all selected again; true when
// that changed the text.
bool Restore(EditState* state)
{
    bool changed = state->savedText && strcmp(state->savedText, state->buffer) != 0;
    EditSetText(state, state->savedText ? state->savedText : state->buffer);
    state->allSelected = 1;
    return changed;
}

// Home, Left, Right and End: the cursor moved, the view following it.
void CursorKey(EditState* state, KeyCode key, int16_t length)
{
    if (key == KEY_HOME) {
        state->cursor = 0;
        state->firstChar = 0;
    } else if (key == KEY_END) {
        state->cursor = length;
        state->firstChar = EditEndView(state);
    } else if (key == KEY_LEFT && state->cursor > 0) {
        CursorBack(state);
    } else if (key == KEY_RIGHT && state->cursor < length) {
        CursorOn(state);
    }
}

// The palmtop's Cut, Copy and Paste of the whole text through the clipboard's "TEXT"; true
// when the text changed (a paste always counts). Copy keeps the selection.
bool ClipboardKey(EditState* state, KeyCode key, int16_t length, int* keepSelection)
{
    if (key == KEY_PASTE) {
        EditPaste(state);
        return true;
    }
    ClipPutText(state->buffer);
    if (key == KEY_COPY) {
        *keepSelection = 1;
        return false;
    }
    EditSetText(state, "");
    return length > 0;
}

// The editing keys; answers IK_IGNORED for the keys the dialog handles itself.
int16_t EditKey(Dialog* dialog, DialogItem* item, EditState* state, KeyCode typed)
{
    KeyCode key = KeyReduce(typed);
    int16_t length = EditLength(state);
    int keepSelection = 0;
    bool changed = false; // the text, which DialogChanged reports

    switch (key) {
    case KEY_BACKSPACE:
        changed = ClearSelection(state, &length);
        changed = EraseBefore(state, length) || changed;
        break;
    case KEY_ESC:
        if (state->allSelected)
            return IK_IGNORED; // a second Esc is the dialog's, to cancel it
        changed = Restore(state);
        keepSelection = 1;
        break;
    case KEY_HOME:
    case KEY_LEFT:
    case KEY_RIGHT:
    case KEY_END:
        CursorKey(state, key, length);
        break;
    case KEY_INS:
        EditInsertMode = (int16_t)(1 - EditInsertMode);
        break;
    case KEY_DEL:
        changed = ClearSelection(state, &length);
        changed = EraseAt(state, length) || changed;
        break;
    case KEY_CUT:
    case KEY_COPY:
    case KEY_PASTE:
        changed = ClipboardKey(state, key, length, &keepSelection);
        break;
    default:
        if (key < 0x0020 || key > 0x00FF)
            return IK_IGNORED;
        changed = ClearSelection(state, &length);
        changed = EditInsertChar(state, (char)key, length) || changed;
        break;
    }

    if (!keepSelection)
        state->allSelected = 0;
    if (changed)
        ItemChanged(dialog, item);
    else
        item->handler(IM_DRAW, 0, nullptr, dialog, item);
    return IK_USED;
}

} // namespace

int16_t EditDigits(const char* text)
{
    if (!*text)
        return -1;
    int16_t value = 0;
    for (; *text; text++) {
        if (*text < '0' || *text > '9' || value > 999)
            return -1;
        value = (int16_t)(value * 10 + (*text - '0'));
    }
    return value;
}

// Fields used: x, y, w (pixels when > 0, else minus the characters shown), label, initData
// (null or an EditInit), privateSize, privateData. IM_SET kind 0: the text. IM_GET kind 0: a
// copy of the text, 1: the buffer's address, 2: the text's 16-bit number.
int16_t IhEdit(uint16_t message, int16_t argument, void* pointer, Dialog* dialog, DialogItem* item)
{
    int16_t answer = 0;
    EditState* state = ItemStart<EditState>(message, argument, item, &answer);
    if (!state)
        return answer;
    if (ItemPointerMessage(message))
        return EditPointer(state, dialog, item, message, argument, (const ItemPointer*)pointer);
    switch (message) {
    case IM_CREATE:
        return EditCreate(state, item);
    case IM_DRAW:
        EditDraw(dialog, item, state);
        return 1;
    case IM_SET:
        if (argument != EDIT_SET_TEXT || !pointer)
            return 0;
        EditSetText(state, (const char*)pointer);
        return ItemRedraw(dialog, item);
    case IM_KEY:
        return EditKey(dialog, item, state, (KeyCode)argument);
    case IM_FOCUS:
        state->allSelected = 1;
        state->cursor = EditLength(state);
        MemFree(state->savedText);
        state->savedText = MemStrdup(state->buffer);
        state->firstChar = EditEndView(state);
        break; // the base marks the focus and draws the field
    case IM_BLUR:
        state->allSelected = 0;
        MemFree(state->savedText);
        state->savedText = nullptr;
        break;
    case IM_GET:
        if (!pointer)
            return 0;
        switch (argument) {
        case EDIT_GET_COPY:
            strcpy((char*)pointer, state->buffer);
            return 1;
        case EDIT_GET_BUFFER:
            *(char**)pointer = state->buffer;
            return 1;
        case EDIT_GET_NUMBER:
            *(int16_t*)pointer = EditNumber(state->buffer);
            return 1;
        default:
            return 0;
        }
    case IM_DESTROY:
        MemFree(state->savedText);
        MemFree(state->buffer);
        break; // the base releases the record
    default:
        break;
    }
    return IhDefault(message, argument, pointer, dialog, item);
}

} // namespace vor
