// The list box item: a scrolling single-selection list of own strings or of lines from a
// text source, repainted by plan (two rows for a one-line move, one scroll for a step of
// the view) rather than whole.
#pragma once
#include "dialog/dialog.h"

namespace vor
{

typedef const char* (*ListSource)(int16_t line);

struct ListLine {
    int16_t index;
    const char* text;
};

// A line is an index into the list (0 the first); a row a place in the view (0 the top
// row), showing line firstLine + row. The plan fields (fullRedraw to scrollDir) say what
// the next IM_DRAW does and are written only through listplan.h.
struct ListViewState {
    const char* labelOverride; // drawn instead of the item's label; null: the label
    FontId font;               // of the label and of the lines
    int16_t focused;           // nonzero while the item has the focus
    int16_t selection;         // the selected line; -1 exactly when there are no lines
    int16_t firstLine;         // the line in the top row
    int16_t visibleLines;      // V, the whole rows of the list area, fixed at creation
    int16_t lineCount;         // 0 or more
    int16_t capacity;          // own strings: entries allocated in lines; 0 for a source
    int16_t fullRedraw;        // plan: 1 also draws the label strip and the frame
    int16_t dirtyFirst;        // plan: the first row repainted
    int16_t dirtyLast;         // plan: the last row repainted (below dirtyFirst: none)
    int16_t dirtyExtra;        // plan: one more row repainted after them; -1 none
    int16_t scrollFirst;       // plan: the first row of the band scrolled
    int16_t scrollLast;        // plan: the last row of that band
    int16_t scrollDir;         // plan: GFX_SCROLL_UP or GFX_SCROLL_DOWN by a row; -1 none
    int16_t redrawOn;          // the redraw switch; 0: IM_DRAW draws nothing
    char** lines;              // own strings: the list's copies; null when none allocated
    ListSource source;         // the text source; null for own strings
};

// IM_SET kinds and IM_GET kinds of the list.
enum : int16_t {
    LIST_SET_REPLACE = 0,
    LIST_SET_INSERT = 1,
    LIST_SET_DELETE = 2,
    LIST_SET_CLEAR = 3,
    LIST_SET_SOURCE = 4,
    LIST_SET_COUNT = 5,
    LIST_SET_SELECT = 6,
    LIST_SET_REDRAW = 7,
};
enum : int16_t { LIST_GET_TEXT = 0, LIST_GET_SELECTION = 1, LIST_GET_COUNT = 2 };
enum : int16_t { LIST_AFTER_LAST = -1, LIST_SORTED = -2 };
enum { LIST_GROW_STEP = 50 };

int16_t IhListView(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                   DialogItem* item);
// After a selection change: the selection brought into range and into view, and, with plan,
// every row planned, or the two rows (and one scroll) of a move of exactly one line.
// Without plan the view follows but the plan is left alone (a list whose dialog is not
// shown keeps the full plan for its first drawing).
void ListFollowSelection(ListViewState* state, int16_t oldFirst, int16_t oldSelection,
                         bool plan = true);

int16_t ListReplace(Dialog* dialog, int16_t item, int16_t line, const char* text);
int16_t ListInsert(Dialog* dialog, int16_t item, int16_t line, const char* text);
int16_t ListDelete(Dialog* dialog, int16_t item, int16_t line);
int16_t ListClear(Dialog* dialog, int16_t item);
int16_t ListSetSource(Dialog* dialog, int16_t item, ListSource source);
int16_t ListSetCount(Dialog* dialog, int16_t item, int16_t count);
int16_t ListSelect(Dialog* dialog, int16_t item, int16_t line);
int16_t ListSetRedraw(Dialog* dialog, int16_t item, int16_t flag);
const char* ListText(Dialog* dialog, int16_t item, int16_t line);
int16_t ListSelection(Dialog* dialog, int16_t item);
int16_t ListCount(Dialog* dialog, int16_t item);

} // namespace vor
