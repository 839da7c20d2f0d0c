// The message box: lays out a centred dialog on the static MessageDialog records from a
// formatted text cut into lines, an optional input line and marked-up buttons, shows the
// function-key bar when a button binds a key, runs it and puts the screen back.
#include "dialog/msgbox.h"
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "dialog/dialogproc.h"
#include "dialog/edit.h"
#include "dialog/push.h"
#include "platform/mem.h"
#include "ui/fkeybar.h"
#include "ui/font.h"

namespace vor
{

// x, y, w, h, flags, label, initData, handler, privateSize, privateData
DialogItem MessageItems[1 + MSG_MAX_BUTTONS] = {
    {0, 0, 0, 0, 0, nullptr, nullptr, IhEdit, sizeof(EditState), nullptr},
    {0, 0, 0, 0, 0, nullptr, nullptr, IhPush, sizeof(PushState), nullptr},
    {0, 0, 0, 0, 0, nullptr, nullptr, IhPush, sizeof(PushState), nullptr},
    {0, 0, 0, 0, 0, nullptr, nullptr, IhPush, sizeof(PushState), nullptr},
    {0, 0, 0, 0, 0, nullptr, nullptr, IhPush, sizeof(PushState), nullptr},
    {0, 0, 0, 0, 0, nullptr, nullptr, IhPush, sizeof(PushState), nullptr},
};

// width, height, flags, initialItem, itemCount, items, proc, window, userData, currentItem
Dialog MessageDialog = {0, 0, 0, 0, 0, &MessageItems[1], DialogProc, nullptr, nullptr, 0};

void MessageBoxReset()
{
    for (DialogItem& item : MessageItems) {
        item.x = item.y = item.w = item.h = 0;
        item.flags = 0;
        item.label = nullptr;
        item.privateData = nullptr;
    }
    MessageDialog.width = MessageDialog.height = 0;
    MessageDialog.initialItem = MessageDialog.itemCount = MessageDialog.currentItem = 0;
    MessageDialog.items = &MessageItems[1];
    MessageDialog.window = nullptr;
    MessageDialog.userData = nullptr;
}

const KeyCode FKeyCodes[FKEY_COUNT] = {KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5,
                                       KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10};

namespace
{

// The band saved under the function-key bar spans the whole screen width: the boxes begin at
// x 31, but a label of eight or more characters is centred past the F1 box's left edge, and
// those pixels must come back when the box closes too.
enum { MSG_NO_BINDING = -1, MSG_BAR_LEFT = 0, MSG_MARGIN = 4 };

// The buttons string taken apart: faces, the default, key bindings and the bar's labels.
struct MessageButtons {
    char* copy; // the caller's string, cut in place
    int16_t count;
    const char* face[MSG_MAX_BUTTONS];
    int16_t faceWidth[MSG_MAX_BUTTONS];
    long sumWidth;         // every face plus 8 pixels of spacing
    int16_t defaultButton; // -1 without buttons
    int16_t barNeeded;
    int16_t binding[FKEY_COUNT]; // button index per function key, or MSG_NO_BINDING
    const char* barLabel[FKEY_COUNT];
    char* ownedLabel[FKEY_COUNT]; // the heap copies among barLabel
};

int16_t TextWidth(const char* text)
{
    return text ? fontOps.width(FONT_DEFAULT, text) : 0;
}

// The bar label of a binding: leading blanks skipped, '&' markers and trailing blanks gone.
void BindKey(MessageButtons* mb, int16_t key, int16_t button, const char* label)
{
    while (*label == ' ')
        label++;
    char* copy = (char*)MemAlloc((uint16_t)(strlen(label) + 1));
    if (copy)
        StripLabel(copy, label);
    MemFree(mb->ownedLabel[key]);
    mb->ownedLabel[key] = copy;
    mb->barLabel[key] = copy;
    mb->binding[key] = button;
}

// A field is "[!]face[[Fn[:bar label]]]"; a '[' not followed by 'F' belongs to the face.
void ParseButton(MessageButtons* mb, int16_t i, char* field)
{
    if (*field == '!') {
        field++;
        mb->defaultButton = i;
    }
    char* open = strchr(field, '[');
    if (open && open[1] == 'F') {
        mb->barNeeded = 1; // even when the key number turns out to be out of range
        *open = 0;
        char* after = open + 2;
        long n = strtol(after, nullptr, 10) - 1;
        if (n >= 0 && n < FKEY_COUNT) {
            const char* label = field;
            char* colon = strchr(after, ':');
            if (colon) {
                label = colon + 1;
                char* close = strchr(colon + 1, ']');
                if (close)
                    *close = 0;
            }
            BindKey(mb, (int16_t)n, i, label);
        }
    }
    // A face longer than any label the button can draw is cut there: the button would show
    // no label anyway, and its width would pass what the 16-bit layout and items can hold
    // (a button wider than 32,767 pixels wraps round and draws outside the window).
    if (strlen(field) > LABEL_MAX)
        field[LABEL_MAX] = 0;
    mb->face[i] = field;
    mb->faceWidth[i] = TextWidth(field);
    mb->sumWidth += mb->faceWidth[i] + 8;
}

void ParseButtons(MessageButtons* mb, const char* buttons)
{
    memset(mb, 0, sizeof(*mb));
    for (int16_t k = 0; k < FKEY_COUNT; k++)
        mb->binding[k] = MSG_NO_BINDING;
    mb->barLabel[8] = "Cancel";
    mb->barLabel[9] = "OK";
    mb->defaultButton = -1;
    if (!buttons)
        return;
    mb->copy = MemStrdup(buttons);
    char* fields[MSG_MAX_BUTTONS];
    mb->count = SplitFields(fields, mb->copy, MSG_MAX_BUTTONS);
    if (mb->count > 0)
        mb->defaultButton = 0;
    for (int16_t i = 0; i < mb->count; i++)
        ParseButton(mb, i, fields[i]);
}

void ReleaseButtons(MessageButtons* mb)
{
    for (int16_t k = 0; k < FKEY_COUNT; k++)
        MemFree(mb->ownedLabel[k]);
    MemFree(mb->copy);
}

// The formatted text cut into lines, and the input line's prompt and initial text taken
// from its last fields.
struct MessageText {
    char* text; // the expansion, cut in place; null without a format
    char* lines[MSG_MAX_LINES];
    int16_t lineCount;
    char* initial;
    const char* prompt;
};

void FormatText(MessageText* mt, const char* format, bool input, va_list args)
{
    memset(mt, 0, sizeof(*mt));
    if (format) {
        mt->text = (char*)MemAlloc(MSG_TEXT_SIZE);
        if (mt->text) {
            // A longer expansion is cut at the buffer's end.
            if (vsnprintf(mt->text, MSG_TEXT_SIZE, format, args) < 0)
                mt->text[0] = 0;
            mt->lineCount = SplitFields(mt->lines, mt->text, MSG_MAX_LINES);
        }
    }
    if (input) {
        if (mt->lineCount > 0)
            mt->initial = mt->lines[--mt->lineCount];
        if (mt->lineCount > 0)
            mt->prompt = mt->lines[--mt->lineCount];
    }
}

// The width of a text in wide arithmetic: the font's answer, or for a text too long for
// its 16-bit answer (a long line or title) the count of its fixed-width cells.
long WideWidth(const char* text)
{
    if (!text)
        return 0;
    long cells = (long)strlen(text) * FontCharWidth(FONT_DEFAULT);
    return cells <= 32767 ? TextWidth(text) : cells;
}

// One narrowing of a wide coordinate, after the layout has been clamped to the screen.
int16_t Narrow(long value)
{
    return (int16_t)(value < -32768 ? -32768 : value > 32767 ? 32767 : value);
}

// The dialog's size and its items' places. Every sum is wide; the box is cut once to the
// screen, where it then covers all of it, so whatever is drawn on the screen lies inside
// the window and comes back when it closes.
void Layout(const MessageText& mt, const MessageButtons& mb, const char* title, bool input)
{
    const long fh = fontOps.height(FONT_DEFAULT);
    const long lineStep = fh + 4;
    long maxLine = 0;
    for (int16_t k = 0; k < mt.lineCount; k++)
        if (WideWidth(mt.lines[k]) > maxLine)
            maxLine = WideWidth(mt.lines[k]);
    if (input && WideWidth(mt.initial) + WideWidth(mt.prompt) + 48 > maxLine)
        maxLine = WideWidth(mt.initial) + WideWidth(mt.prompt) + 48;

    long h = lineStep * mt.lineCount + 8 + (title ? fh + 4 : 0) + (input ? fh + 6 : 0) +
             (mb.count > 0 ? fh + 12 : 0);
    long w = WideWidth(title);
    if (mb.sumWidth > w)
        w = mb.sumWidth;
    if (maxLine + MSG_MARGIN > w)
        w = maxLine + MSG_MARGIN;
    w += 8;
    if (w > GFX_SCREEN_WIDTH - 1)
        w = GFX_SCREEN_WIDTH - 1;
    if (h > GFX_SCREEN_HEIGHT - 1)
        h = GFX_SCREEN_HEIGHT - 1;
    MessageDialog.width = Narrow(w);
    MessageDialog.height = Narrow(h);

    // The input item and the buttons are one array, so the buttons alone start one later.
    MessageDialog.initialItem = input ? 0 : mb.defaultButton;
    MessageDialog.items = input ? &MessageItems[0] : &MessageItems[1];
    MessageDialog.itemCount = (int16_t)(input ? mb.count + 1 : mb.count);
    long y = lineStep * mt.lineCount + 4;
    if (input) {
        DialogItem* line = &MessageItems[0];
        line->x = MSG_MARGIN;
        line->y = Narrow(y);
        line->w = Narrow(w - 12);
        line->h = Narrow(fh + 6);
        line->label = mt.prompt;
        y += fh + 6;
    }
    long bx = (w - mb.sumWidth) / 2;
    for (int16_t i = 0; i < mb.count; i++) {
        DialogItem* button = &MessageItems[1 + i];
        if (i == mb.defaultButton)
            button->flags |= DI_DEFAULT;
        else
            button->flags &= ~(uint32_t)DI_DEFAULT;
        button->x = Narrow(bx);
        button->y = Narrow(y);
        button->w = Narrow(mb.faceWidth[i] + 4);
        button->h = Narrow(fh + 8);
        button->label = mb.face[i];
        bx += button->w + 4;
    }
}

// The function-key bar, drawn over a saved band when a button binds a key; null otherwise.
// Without memory for the band the bar is left out, since nothing could put the band back;
// the bound keys work all the same.
Bitmap* ShowKeyBar(const MessageButtons& mb)
{
    if (!mb.barNeeded)
        return nullptr;
    Bitmap* band =
        GfxGetImage(MSG_BAR_LEFT, FKEY_BAR_TOP, GFX_SCREEN_WIDTH - 1, FKEY_BAR_BOTTOM, nullptr);
    if (band)
        DrawKeyLabels(mb.barLabel);
    return band;
}

void HideKeyBar(Bitmap* band)
{
    if (!band)
        return;
    GfxPutImage(MSG_BAR_LEFT, FKEY_BAR_TOP, GFX_REPLACE, band);
    MemFree(band);
}

// Shows the box and runs it to an ending key; a bound function key overrides whatever the
// dialog made of it, F9 and F10 included. The answer counts the items, input line first.
int16_t RunBox(const MessageText& mt, const MessageButtons& mb, const char* title, bool input)
{
    DialogCreate(&MessageDialog);
    if (mt.initial) {
        size_t n = strlen(mt.initial);
        while (n > 1 && mt.initial[n - 1] == ' ')
            mt.initial[--n] = 0;
        DialogSetItem(&MessageDialog, 0, EDIT_SET_TEXT, mt.initial);
    }
    int16_t w = MessageDialog.width, h = MessageDialog.height;
    DialogShow(&MessageDialog, (int16_t)((GFX_SCREEN_WIDTH - w) / 2),
               (int16_t)((GFX_SCREEN_HEIGHT - h) / 2), title);
    const int16_t lineStep = (int16_t)(fontOps.height(FONT_DEFAULT) + 4);
    if (MessageDialog.window)
        for (int16_t k = 0; k < mt.lineCount; k++)
            WindowText(MessageDialog.window, MSG_MARGIN, (int16_t)(lineStep * k + 4), mt.lines[k]);

    int16_t result;
    do {
        KeyCode key = 0;
        result = DialogRun(&MessageDialog, &key);
        for (int16_t k = 0; k < FKEY_COUNT; k++)
            if (mb.binding[k] != MSG_NO_BINDING && FKeyCodes[k] == key)
                result = (int16_t)(mb.binding[k] + (input ? 1 : 0));
    } while (result < 0 && result != DR_OK && result != DR_CANCEL);
    return result;
}

// The static records keep no pointer into the texts that the box is about to release.
void ForgetTexts()
{
    for (DialogItem& item : MessageItems)
        item.label = nullptr;
}

} // namespace

int16_t MessageBox(const char* title, const char* format, char* input, const char* buttons, ...)
{
    MessageText mt;
    va_list args;
    va_start(args, buttons);
    FormatText(&mt, format, input != nullptr, args);
    va_end(args);

    MessageButtons mb;
    ParseButtons(&mb, buttons);
    Layout(mt, mb, title, input != nullptr);
    int16_t barBefore = KeyLabelsShown(); // a program's own bar, which the band puts back
    Bitmap* band = ShowKeyBar(mb);
    int16_t result = RunBox(mt, mb, title, input != nullptr);

    if (input)
        DialogGetItem(&MessageDialog, 0, EDIT_GET_COPY, input);
    DialogClose(&MessageDialog);
    HideKeyBar(band);
    if (band && !barBefore)
        KeyLabelsRemoved(); // a click there is no key any more
    ForgetTexts();
    ReleaseButtons(&mb);
    MemFree(mt.text);
    return (int16_t)(input && result > 0 ? result - 1 : result);
}

} // namespace vor
