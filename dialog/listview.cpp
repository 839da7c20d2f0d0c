// The list box item handler IhListView and the eleven list calls. The list holds its
// lines as own copies (an array grown and shrunk 50 entries at a time) or asks a text
// source for them; every change plans the cheapest repaint that the next IM_DRAW does.
#include "dialog/listview.h"
#include "dialog/itempointer.h"
#include <string.h>
#include "dialog/listplan.h"
#include "platform/mem.h"
#include "ui/font.h"

namespace vor
{

namespace
{

bool Shown(const Dialog* dialog)
{
    return dialog->window != nullptr;
}

const char* LineText(const ListViewState* state, int16_t line)
{
    return state->source != nullptr ? state->source(line) : state->lines[line];
}

// The array of line pointers in bytes; the memory calls take 16-bit sizes, so a capacity
// whose array would not fit in one block is refused like a failed allocation.
bool ArrayBytes(int16_t capacity, uint16_t* bytes)
{
    unsigned long size = (unsigned long)capacity * sizeof(char*);
    if (capacity <= 0 || size > 0xFFFFul)
        return false;
    *bytes = (uint16_t)size;
    return true;
}

int16_t SortedPlace(const ListViewState* state, const char* text)
{
    int16_t lo = 0, hi = (int16_t)(state->lineCount - 1), mid = 0;
    int c = -1;
    while (lo <= hi) {
        mid = (int16_t)((lo + hi) / 2);
        c = strcmp(text, state->lines[mid]); // compares bytes as unsigned char
        if (c < 0)
            hi = (int16_t)(mid - 1);
        else
            lo = (int16_t)(mid + 1);
    }
    // An equal text goes after the lines it equals.
    return (int16_t)(mid + (c >= 0 ? 1 : 0));
}

struct Geometry {
    int16_t x, x2, top; // list area's left and right edge, frame top
    int16_t fh;
};

int16_t RowTop(const Geometry& g, int16_t row)
{
    return (int16_t)(g.top + 1 + row * g.fh);
}

int16_t RowBottom(const Geometry& g, int16_t row)
{
    return (int16_t)(g.top + row * g.fh + g.fh);
}

void DrawRow(const ListViewState* state, const Geometry& g, int16_t row)
{
    int16_t line = (int16_t)(state->firstLine + row);
    int16_t x1 = (int16_t)(g.x + 1), x2 = (int16_t)(g.x2 - 1);
    int16_t y1 = RowTop(g, row), y2 = RowBottom(g, row);
    GfxSetRule(GFX_REPLACE);
    if (state->focused) {
        GfxFillBox(x1, y1, x2, y2, line == state->selection ? GFX_INK : GFX_BACKGROUND);
    } else {
        GfxSetColor(GFX_BACKGROUND);
        GfxFillBox(x1, y1, x2, y2, GFX_BACKGROUND);
        if (line == state->selection && line >= 0) {
            GfxSetColor(GFX_INK);
            GfxSetLineStyle(GFX_LINE_DOTS);
            GfxBox(x1, y1, x2, y2, GFX_OUTLINE);
            GfxSetLineStyle(GFX_LINE_SOLID);
        }
    }
    GfxSetColor(GFX_INK);
    if (line >= 0 && line < state->lineCount) {
        // Exclusive or: ink on a cleared row, background on the solid selected row.
        fontOps.draw(x1, y1, GFX_XOR, state->font, LineText(state, line));
    }
}

// Rows first..last of the plan, those of them that are rows of the view: a plan may name
// a row outside 0..V-1 (the row above a one-row view, the one below it), and under the
// last row there may be spare pixel rows inside the clip that must stay unpainted.
void DrawRows(const ListViewState* state, const Geometry& g, int16_t first, int16_t last)
{
    if (first < 0)
        first = 0;
    if (last > state->visibleLines - 1)
        last = (int16_t)(state->visibleLines - 1);
    for (int16_t row = first; row <= last; row++)
        DrawRow(state, g, row);
}

// The label strip: cleared over the item's width, and the label drawn with exclusive or
// into it; a label wider than the item is cut at the item's edge, since a part drawn
// outside the cleared strip would flip with each drawing.
void DrawLabelStrip(const ListViewState* state, int16_t x, int16_t y, int16_t x2, int16_t fh,
                    const char* label)
{
    GfxFillBox(x, y, x2, (int16_t)(y + fh + 1), GFX_BACKGROUND);
    if (label == nullptr)
        return;
    bool wider = LabelWidth(state->font, label) > x2 - x + 1;
    if (wider)
        GfxSetClip(x, y, x2, (int16_t)(y + fh + 1));
    DrawLabel(x, y, GFX_XOR, state->font, label);
    if (wider)
        GfxSetClip(0, 0, GFX_SCREEN_WIDTH - 1, GFX_SCREEN_HEIGHT - 1);
}

int16_t Draw(ListViewState* state, Dialog* dialog, DialogItem* item)
{
    if (!Shown(dialog) || !state->redrawOn)
        return 0;
    // One bracket for the whole item: the boxes' own brackets then send the drawing
    // state once at the end instead of after every box.
    GfxBegin();
    Window* window = dialog->window;
    int16_t x = (int16_t)(window->innerLeft + item->x);
    int16_t y = (int16_t)(window->innerTop + item->y);
    int16_t x2 = (int16_t)(x + item->w - 1);
    int16_t y2 = (int16_t)(y + item->h - 1);
    int16_t fh = fontOps.height(state->font);
    const char* label = state->labelOverride != nullptr ? state->labelOverride : item->label;

    GfxSetRule(GFX_REPLACE);
    GfxSetColor(GFX_INK);
    if (state->fullRedraw)
        DrawLabelStrip(state, x, y, x2, fh, label);
    Geometry g = {x, x2, (int16_t)(y + fh + 2), fh};
    if (state->fullRedraw) {
        GfxSetRule(GFX_REPLACE);
        GfxBox(x, g.top, x2, y2, GFX_OUTLINE);
    }
    GfxSetClip((int16_t)(x + 1), (int16_t)(g.top + 1), (int16_t)(x2 - 1), (int16_t)(y2 - 1));
    // A band of one row has nothing to move: its row is repainted anyway.
    if (state->scrollDir >= 0 && state->scrollFirst < state->scrollLast) {
        GfxScroll((uint16_t)state->scrollDir, fh, 0, (int16_t)(x + 1),
                  RowTop(g, state->scrollFirst), (int16_t)(x2 - 1),
                  RowBottom(g, state->scrollLast));
    }
    DrawRows(state, g, state->dirtyFirst, state->dirtyLast);
    if (state->dirtyExtra >= 0)
        DrawRows(state, g, state->dirtyExtra, state->dirtyExtra);
    ListPlanFull(state); // which also drops the extra row and the scroll request
    GfxSetClip(0, 0, GFX_SCREEN_WIDTH - 1, GFX_SCREEN_HEIGHT - 1);
    GfxEnd();
    return 1;
}

// Each change answers whether the list must be drawn again; the dispatch draws only
// while the dialog is shown. Planning happens only while shown, so a list filled before
// DialogShow is drawn whole the first time.

bool Replace(ListViewState* state, bool shown, const ListLine* change)
{
    int16_t i = change->index;
    if (i < 0 || i >= state->lineCount)
        return false;
    if (state->source == nullptr) {
        // No text to copy: the line keeps its own, as when the copy finds no memory.
        if (change->text == nullptr)
            return false;
        // A fresh copy rather than a resize in place: the new text may be the old one.
        char* copy = MemStrdup(change->text);
        if (copy == nullptr)
            return false; // the line keeps its old text
        MemFree(state->lines[i]);
        state->lines[i] = copy;
    }
    int16_t row = (int16_t)(i - state->firstLine);
    if (shown && row >= 0 && row < state->visibleLines) {
        ListPlanRows(state, row, row);
        return true;
    }
    return false;
}

bool Insert(ListViewState* state, bool shown, const ListLine* change)
{
    int16_t n = state->lineCount;
    int16_t i = change->index;
    bool own = state->source == nullptr;
    if (own && change->text == nullptr)
        return false; // nothing to insert, as when the copy finds no memory
    if (i == LIST_AFTER_LAST)
        i = n;
    else if (i == LIST_SORTED && own)
        i = SortedPlace(state, change->text);
    if (i < 0 || i > n || n == 0x7FFF)
        return false;
    if (own) {
        // Everything that can fail comes first, so a failure leaves the list as it was.
        char* copy = MemStrdup(change->text);
        if (copy == nullptr)
            return false;
        if (n + 1 > state->capacity) {
            int16_t capacity = (int16_t)(state->capacity + LIST_GROW_STEP);
            uint16_t bytes;
            char** grown = nullptr;
            if (ArrayBytes(capacity, &bytes))
                grown = (char**)MemRealloc(state->lines, bytes);
            if (grown == nullptr) {
                MemFree(copy);
                return false;
            }
            state->lines = grown;
            state->capacity = capacity;
        }
        memmove(&state->lines[i + 1], &state->lines[i], (size_t)(n - i) * sizeof(char*));
        state->lines[i] = copy;
    }
    state->lineCount = (int16_t)(n + 1);
    // A line inserted at or above the top row leaves the rows showing the same lines.
    if (state->firstLine >= i && n > 0)
        state->firstLine++;
    // The selection stays on its line; in an empty list the new line becomes selected.
    if (state->selection >= i || state->selection < 0)
        state->selection++;
    int16_t v = state->visibleLines;
    if (state->selection >= state->firstLine + v) {
        // The selected line was pushed off the bottom: the rows above the new line move up.
        state->firstLine++;
        if (shown) {
            int16_t row = (int16_t)(i - state->firstLine);
            ListPlanRows(state, row, row, -1, GFX_SCROLL_UP, 0, row);
        }
        return true;
    }
    if (shown && state->firstLine <= i && i < state->firstLine + v) {
        int16_t row = (int16_t)(i - state->firstLine);
        ListPlanRows(state, row, row, -1, GFX_SCROLL_DOWN, row, (int16_t)(v - 1));
        return true;
    }
    return false;
}

void ShrinkArray(ListViewState* state)
{
    if (state->capacity - state->lineCount < LIST_GROW_STEP)
        return;
    state->capacity = (int16_t)(state->capacity - LIST_GROW_STEP);
    if (state->capacity == 0) {
        MemFree(state->lines);
        state->lines = nullptr;
        return;
    }
    uint16_t bytes = 0;
    ArrayBytes(state->capacity, &bytes); // smaller than an array that already fits
    char** shrunk = (char**)MemRealloc(state->lines, bytes);
    // A refused shrink keeps the larger block, which still holds every entry.
    if (shrunk != nullptr)
        state->lines = shrunk;
}

bool Delete(ListViewState* state, bool shown, int16_t b)
{
    if (b == -1)
        b = (int16_t)(state->lineCount - 1);
    if (b < 0 || b >= state->lineCount)
        return false;
    // The view as it was decides what the screen shows of the change.
    int16_t oldFirst = state->firstLine;
    state->lineCount--;
    if (state->source == nullptr) {
        MemFree(state->lines[b]);
        memmove(&state->lines[b], &state->lines[b + 1],
                (size_t)(state->lineCount - b) * sizeof(char*));
        ShrinkArray(state);
    }
    if (state->firstLine > b)
        state->firstLine--;
    if (state->selection > b)
        state->selection--;
    if (state->selection >= state->lineCount)
        state->selection = (int16_t)(state->lineCount - 1);
    if (state->firstLine >= state->lineCount)
        state->firstLine = (int16_t)(state->lineCount - 1);
    if (state->lineCount == 0) {
        state->selection = -1;
        state->firstLine = 0;
        if (shown)
            ListPlanRows(state, 0, 0);
        return true;
    }
    int16_t v = state->visibleLines;
    // A line above the view leaves every row showing the line it showed (the view moved
    // with them); one below it changes no row.
    if (b < oldFirst || b >= oldFirst + v)
        return false;
    if (shown) {
        int16_t row = (int16_t)(b - state->firstLine);
        if (state->firstLine != oldFirst) {
            // The last line went from the top row: the view moved up to the line before.
            ListPlanRows(state, 0, (int16_t)(v - 1));
        } else {
            ListPlanRows(state, row > 0 ? (int16_t)(row - 1) : (int16_t)0, row, (int16_t)(v - 1),
                         GFX_SCROLL_UP, row, (int16_t)(v - 1));
        }
    }
    return true;
}

void FreeLines(ListViewState* state)
{
    if (state->lines != nullptr)
        for (int16_t i = 0; i < state->lineCount; i++)
            MemFree(state->lines[i]);
    MemFree(state->lines);
    state->lines = nullptr;
    state->capacity = 0;
}

void Clear(ListViewState* state)
{
    FreeLines(state);
    state->selection = -1;
    state->firstLine = 0;
    state->lineCount = 0;
    ListPlanRowsOnly(state);
}

// LIST_SET_COUNT: the count of a source's lines; 0 without a source.
int16_t SetCount(ListViewState* state, bool shown, const int16_t* count, bool* redraw)
{
    if (state->source == nullptr || count == nullptr)
        return 0;
    state->lineCount = *count < 0 ? (int16_t)0 : *count;
    // New lines came or old ones went under the rows: no row can be kept or moved.
    ListFollowSelection(state, state->firstLine, state->selection, false);
    if (shown)
        ListPlanAllRows(state);
    *redraw = true;
    return 1;
}

// LIST_SET_SELECT: the selection to a line (-1 the last), the view following it.
int16_t Select(ListViewState* state, bool shown, const int16_t* line, bool* redraw)
{
    if (line == nullptr)
        return 0;
    if (state->lineCount == 0)
        return 1;
    int16_t oldFirst = state->firstLine, oldSelection = state->selection;
    state->selection = *line == -1 ? (int16_t)(state->lineCount - 1) : *line;
    ListFollowSelection(state, oldFirst, oldSelection, shown);
    *redraw = true;
    return 1;
}

// LIST_SET_REDRAW: the redraw switch; turned on, the list is drawn whole.
int16_t SetRedraw(ListViewState* state, const int16_t* on, bool* redraw)
{
    if (on == nullptr)
        return 0;
    state->redrawOn = *on;
    if (state->redrawOn) {
        // The changes made while it was off may have planned anything: all of it again.
        ListFollowSelection(state, state->firstLine, state->selection, false);
        ListPlanFull(state);
        *redraw = true;
    }
    return 1;
}

// Answers 1 when taken, 0 when refused; *redraw tells whether to draw.
int16_t Set(ListViewState* state, bool shown, int16_t kind, void* pointer, bool* redraw)
{
    switch (kind) {
    case LIST_SET_REPLACE:
    case LIST_SET_INSERT:
        if (pointer == nullptr)
            return 0;
        // A line out of range, a null text for own strings or a copy without memory change
        // nothing and are still taken: only the refusals of the kinds answer 0.
        *redraw = kind == LIST_SET_REPLACE ? Replace(state, shown, (const ListLine*)pointer)
                                           : Insert(state, shown, (const ListLine*)pointer);
        return 1;
    case LIST_SET_DELETE:
        if (pointer == nullptr)
            return 0;
        *redraw = Delete(state, shown, *(const int16_t*)pointer);
        return 1;
    case LIST_SET_CLEAR:
        Clear(state);
        *redraw = true;
        return 1;
    case LIST_SET_SOURCE:
        if (state->lineCount != 0)
            return 0;
        // An empty list of own strings holds no array, so there is nothing to release.
        state->source = (ListSource)pointer;
        return 1;
    case LIST_SET_COUNT:
        return SetCount(state, shown, (const int16_t*)pointer, redraw);
    case LIST_SET_SELECT:
        return Select(state, shown, (const int16_t*)pointer, redraw);
    case LIST_SET_REDRAW:
        return SetRedraw(state, (const int16_t*)pointer, redraw);
    default:
        return 0;
    }
}

char AsciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? (char)(c - 'a' + 'A') : c;
}

// Letter search: the next line after the selection, wrapping, whose first character is
// the key's letter or digit in either case. 0 = the key is no letter or digit.
int16_t Search(ListViewState* state, KeyCode key)
{
    bool alnum =
        (key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z') || (key >= 'a' && key <= 'z');
    if (!alnum)
        return 0;
    if (state->lineCount <= 1 || state->selection < 0)
        return 0;
    char want = AsciiUpper((char)key);
    int16_t line = state->selection;
    for (;;) {
        line = (int16_t)(line + 1 == state->lineCount ? 0 : line + 1);
        if (line == state->selection)
            return 1; // used, even with nothing found
        if (AsciiUpper(LineText(state, line)[0]) == want) {
            state->selection = line;
            return 1;
        }
    }
}

int16_t ClampToLines(const ListViewState* state, long line)
{
    if (line < 0)
        return 0;
    return line >= state->lineCount ? (int16_t)(state->lineCount - 1) : (int16_t)line;
}

int16_t Key(ListViewState* state, Dialog* dialog, DialogItem* item, KeyCode key)
{
    if (!state->focused || state->lineCount == 0)
        return IK_IGNORED;
    key = KeyReduce(key);
    int16_t oldFirst = state->firstLine, oldSelection = state->selection;
    // A page from near either end of a long list would pass the 16-bit range; the sum is
    // taken wide and stopped at the ends, where ListFollowSelection would bring it anyway.
    long page = state->visibleLines - 1;
    switch (key) {
    case KEY_ENTER:
        return IK_PRESS;
    case KEY_HOME:
        state->selection = 0;
        state->firstLine = 0;
        break;
    case KEY_UP:
        state->selection--;
        break;
    case KEY_PGUP:
        state->selection = ClampToLines(state, state->selection - page);
        break;
    case KEY_END:
        state->selection = (int16_t)(state->lineCount - 1);
        break;
    case KEY_DOWN:
        state->selection++;
        break;
    case KEY_PGDN:
        state->selection = ClampToLines(state, state->selection + page);
        break;
    default:
        if (Search(state, key) == 0)
            return IK_IGNORED;
        break;
    }
    // A move past either end is brought back here and still counts as used, so the
    // dialog's focus steps never see Up on the first line or Down on the last.
    ListFollowSelection(state, oldFirst, oldSelection);
    if (state->selection != oldSelection)
        ItemChanged(dialog, item);
    else
        item->handler(IM_DRAW, 0, nullptr, dialog, item);
    return IK_USED;
}

int16_t Focus(ListViewState* state, Dialog* dialog, DialogItem* item, int16_t focused)
{
    if (focused && state->lineCount == 0)
        return 0;
    if ((state->focused != 0) == (focused != 0))
        return 1;
    state->focused = focused;
    if (Shown(dialog)) {
        ListPlanSelectionRow(state);
        item->handler(IM_DRAW, 0, nullptr, dialog, item);
    }
    return 1;
}

int16_t Get(const ListViewState* state, int16_t kind, void* pointer)
{
    if (pointer == nullptr)
        return 0;
    switch (kind) {
    case LIST_GET_TEXT: {
        ListLine* line = (ListLine*)pointer;
        line->text = nullptr;
        if (line->index >= 0 && line->index < state->lineCount)
            line->text = LineText(state, line->index);
        return 1;
    }
    case LIST_GET_SELECTION:
        *(int16_t*)pointer = state->selection;
        return 1;
    case LIST_GET_COUNT:
        *(int16_t*)pointer = state->lineCount;
        return 1;
    default:
        return 0;
    }
}

// The record ItemStart made, filled; zero leaves no label override, no lines and no source,
// the view at line 0.
int16_t Create(ListViewState* state, DialogItem* item)
{
    state->font = ItemInitFont(item);
    int16_t fh = fontOps.height(state->font);
    state->selection = -1;
    state->visibleLines = fh > 0 ? (int16_t)((item->h - fh - 4) / fh) : (int16_t)0;
    state->redrawOn = 1;
    ListPlanFull(state);
    return 1;
}

} // namespace

// Fields used: x, y, w, h, label, initData (null or a FontId), privateSize, privateData,
// handler (to redraw itself). IM_SET kinds 0 replace, 1 insert, 2 delete, 3 clear,
// 4 source, 5 count, 6 select, 7 redraw switch; IM_GET kinds 0 text, 1 selection, 2 count.
int16_t IhListView(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                   DialogItem* item)
{
    int16_t answer = 0;
    ListViewState* state = ItemStart<ListViewState>(message, argument, item, &answer);
    if (!state)
        return answer;
    if (ItemPointerMessage(message))
        return ListPointer(state, dialog, item, message, argument, (const ItemPointer*)pointer);
    switch (message) {
    case IM_CREATE:
        return Create(state, item);
    case IM_DRAW:
        return Draw(state, dialog, item);
    case IM_SET: {
        bool redraw = false;
        int16_t result = Set(state, Shown(dialog), argument, pointer, &redraw);
        if (redraw && Shown(dialog))
            item->handler(IM_DRAW, 0, nullptr, dialog, item);
        return result;
    }
    case IM_KEY:
        return Key(state, dialog, item, (KeyCode)argument);
    case IM_FOCUS:
        return Focus(state, dialog, item, 1);
    case IM_BLUR:
        return Focus(state, dialog, item, 0);
    case IM_GET:
        return Get(state, argument, pointer);
    case IM_DESTROY:
        FreeLines(state);
        break; // the base releases the record
    default:
        break;
    }
    return IhDefault(message, argument, pointer, dialog, item);
}

int16_t ListReplace(Dialog* dialog, int16_t item, int16_t line, const char* text)
{
    ListLine change = {line, text};
    return DialogSetItem(dialog, item, LIST_SET_REPLACE, &change);
}

int16_t ListInsert(Dialog* dialog, int16_t item, int16_t line, const char* text)
{
    ListLine change = {line, text};
    return DialogSetItem(dialog, item, LIST_SET_INSERT, &change);
}

int16_t ListDelete(Dialog* dialog, int16_t item, int16_t line)
{
    return DialogSetItem(dialog, item, LIST_SET_DELETE, &line);
}

int16_t ListClear(Dialog* dialog, int16_t item)
{
    return DialogSetItem(dialog, item, LIST_SET_CLEAR, nullptr);
}

int16_t ListSetSource(Dialog* dialog, int16_t item, ListSource source)
{
    return DialogSetItem(dialog, item, LIST_SET_SOURCE, (const void*)source);
}

int16_t ListSetCount(Dialog* dialog, int16_t item, int16_t count)
{
    return DialogSetItem(dialog, item, LIST_SET_COUNT, &count);
}

int16_t ListSelect(Dialog* dialog, int16_t item, int16_t line)
{
    return DialogSetItem(dialog, item, LIST_SET_SELECT, &line);
}

int16_t ListSetRedraw(Dialog* dialog, int16_t item, int16_t flag)
{
    return DialogSetItem(dialog, item, LIST_SET_REDRAW, &flag);
}

const char* ListText(Dialog* dialog, int16_t item, int16_t line)
{
    ListLine query = {line, nullptr};
    DialogGetItem(dialog, item, LIST_GET_TEXT, &query);
    return query.text;
}

int16_t ListSelection(Dialog* dialog, int16_t item)
{
    int16_t value = -1;
    DialogGetItem(dialog, item, LIST_GET_SELECTION, &value);
    return value;
}

int16_t ListCount(Dialog* dialog, int16_t item)
{
    int16_t value = -1;
    DialogGetItem(dialog, item, LIST_GET_COUNT, &value);
    return value;
}

} // namespace vor
