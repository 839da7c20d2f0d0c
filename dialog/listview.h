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

struct ListViewState {
    const char* labelOverride;
    FontId font;
    int16_t focused;
    int16_t selection;
    int16_t firstLine;
    int16_t visibleLines;
    int16_t lineCount;
    int16_t capacity;
    int16_t fullRedraw;
    int16_t dirtyFirst;
    int16_t dirtyLast;
    int16_t dirtyExtra;
    int16_t scrollFirst;
    int16_t scrollLast;
    int16_t scrollDir;
    int16_t redrawOn;
    char** lines;
    ListSource source;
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
void ListFollowSelection(ListViewState* state, int16_t oldFirst, int16_t oldSelection);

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
