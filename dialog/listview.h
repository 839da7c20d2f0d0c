// The list box item: a scrolling single-selection list of own strings or of lines from a
// text source, repainted by plan (two rows for a one-line move, one scroll for a step of
// the view) rather than whole.
#pragma once
#include "dialog/itemdefault.h"

namespace vor
{

/// A text source: the text of line (0 <= line < the count set with ListSetCount). The
/// list reads it at once and keeps no pointer to it, so a source may answer the same
/// static buffer every time.
typedef const char* (*ListSource)(int16_t line);

/// A line and its text: the value of LIST_SET_REPLACE, LIST_SET_INSERT and LIST_GET_TEXT.
struct ListLine {
    int16_t index;    ///< the line, 0 the first (LIST_AFTER_LAST and LIST_SORTED where allowed)
    const char* text; ///< the text: copied by the list for own strings; set by LIST_GET_TEXT
};

/// @brief The list box's private record, made at IM_CREATE and released at IM_DESTROY.
///
/// A line is an index into the list (0 the first); a row a place in the view (0 the top
/// row), showing line firstLine + row. The plan fields (fullRedraw to scrollDir) say what
/// the next IM_DRAW does and are written only through listplan.h.
/// The focus is the base's (ItemBase::focused), which the list keeps itself: it refuses
/// the focus while empty and redraws only the selection's row.
struct ListViewState : ItemBase {
    const char* labelOverride; ///< drawn instead of the item's label; null: the label
    FontId font;               ///< of the label and of the lines
    int16_t selection;         ///< the selected line; -1 exactly when there are no lines
    int16_t firstLine;         ///< the line in the top row
    int16_t visibleLines;      ///< V, the whole rows of the list area, fixed at creation
    int16_t lineCount;         ///< 0 or more
    int16_t capacity;          ///< own strings: entries allocated in lines; 0 for a source
    int16_t fullRedraw;        ///< plan: 1 also draws the label strip and the frame
    int16_t dirtyFirst;        ///< plan: the first row repainted
    int16_t dirtyLast;         ///< plan: the last row repainted (below dirtyFirst: none)
    int16_t dirtyExtra;        ///< plan: one more row repainted after them; -1 none
    int16_t scrollFirst;       ///< plan: the first row of the band scrolled
    int16_t scrollLast;        ///< plan: the last row of that band
    int16_t scrollDir;         ///< plan: GFX_SCROLL_UP or GFX_SCROLL_DOWN by a row; -1 none
    int16_t redrawOn;          ///< the redraw switch; 0: IM_DRAW draws nothing
    char** lines;              ///< own strings: the list's copies; null when none allocated
    ListSource source;         ///< the text source; null for own strings
};

/// IM_SET kinds of the list; the List... calls below send them.
enum : int16_t {
    LIST_SET_REPLACE = 0, ///< a ListLine: that line's text replaced
    LIST_SET_INSERT = 1,  ///< a ListLine: a new line at index (LIST_AFTER_LAST, LIST_SORTED)
    LIST_SET_DELETE = 2,  ///< an int16_t line (LIST_AFTER_LAST: the last) removed
    LIST_SET_CLEAR = 3,   ///< null: every line removed
    LIST_SET_SOURCE = 4,  ///< the ListSource itself (not its address); only while empty
    LIST_SET_COUNT = 5,   ///< an int16_t count of the source's lines; only with a source
    LIST_SET_SELECT = 6,  ///< an int16_t line selected (LIST_AFTER_LAST: the last)
    LIST_SET_REDRAW = 7,  ///< an int16_t switch: 0 draws nothing, nonzero repaints all
};
/// IM_GET kinds of the list.
enum : int16_t {
    LIST_GET_TEXT = 0,      ///< a ListLine with index given: text set, null out of range
    LIST_GET_SELECTION = 1, ///< an int16_t: the selected line, -1 none
    LIST_GET_COUNT = 2,     ///< an int16_t: the number of lines
};
/// Special line indexes.
enum : int16_t {
    LIST_AFTER_LAST = -1, ///< insert after the last line; delete or select the last line
    LIST_SORTED = -2,     ///< insert at the text's place in byte order (own strings only)
};
/// Own strings: the array of lines grows and shrinks by this many entries.
enum { LIST_GROW_STEP = 50 };

/// @brief The list box's item handler: a scrolling list with one selected line.
///
/// Fields used: x, y, w, h, label, initData (null or the address of a FontId), privateSize,
/// privateData, handler. The label is drawn over a framed area whose whole rows, (h -
/// font height - 4) / font height of them, show the lines; the selected line is shown
/// reversed while the list has the focus, in a dotted frame while it has not. The lines are the
/// list's own copies, or, after LIST_SET_SOURCE, a ListSource's with a count.
///
/// Keys while focused and not empty: Up, Down, PgUp, PgDn, Home and End move the
/// selection (IK_USED, also at either end); a letter or digit selects the next line that
/// starts with it in either case (IK_USED); Enter answers IK_PRESS. Every other key, and
/// every key while unfocused or empty, is IK_IGNORED. It refuses the focus while empty.
///
/// @return IM_CREATE 0 only when the memory calls give up. IM_SET answers 1, also when a
/// line was out of range, its text null or its copy without memory, each changing nothing;
/// 0 only for LIST_SET_SOURCE on a list with lines, LIST_SET_COUNT without a source, a kind
/// above 7, or a null pointer where a kind needs one. IM_GET answers 1 for its kinds with
/// a pointer. The pointer messages as ListPointer (dialog/itempointer.h) says; every other
/// message as IhDefault.
int16_t IhListView(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                   DialogItem* item);
/// After a selection change: the selection brought into range and into view, and, with plan,
/// every row planned, or the two rows (and one scroll) of a move of exactly one line.
/// Without plan the view follows but the plan is left alone (a list whose dialog is not
/// shown keeps the full plan for its first drawing).
void ListFollowSelection(ListViewState* state, int16_t oldFirst, int16_t oldSelection,
                         bool plan = true);

/// Replaces line's text with a copy of text (own strings) or repaints the line (a source,
/// whose text is not read). Answers IM_SET's answer (see IhListView).
int16_t ListReplace(Dialog* dialog, int16_t item, int16_t line, const char* text);
/// Inserts a line with a copy of text at line (LIST_AFTER_LAST, LIST_SORTED); the selection
/// stays on its line, and an empty list selects the new one. Answers IM_SET's answer.
int16_t ListInsert(Dialog* dialog, int16_t item, int16_t line, const char* text);
/// Removes line (LIST_AFTER_LAST: the last); the selection stays on its line, or moves to
/// the one before when it was the last. Answers IM_SET's answer.
int16_t ListDelete(Dialog* dialog, int16_t item, int16_t line);
/// Removes every line and releases their copies. Answers IM_SET's answer.
int16_t ListClear(Dialog* dialog, int16_t item);
/// Makes source give the lines instead of own strings (null: own strings again). 1 when
/// taken, 0 when the list has lines.
int16_t ListSetSource(Dialog* dialog, int16_t item, ListSource source);
/// The number of lines source gives (negative counts as 0); the selection kept in range.
/// 1, or 0 without a source.
int16_t ListSetCount(Dialog* dialog, int16_t item, int16_t count);
/// Selects line (LIST_AFTER_LAST: the last; any other index brought into range) and
/// scrolls it into view. Answers IM_SET's answer.
int16_t ListSelect(Dialog* dialog, int16_t item, int16_t line);
/// The redraw switch: with flag 0 the list draws nothing (and its IM_DRAW answers 0) until
/// it is switched on again, which repaints it whole. For many changes in a row.
int16_t ListSetRedraw(Dialog* dialog, int16_t item, int16_t flag);
/// The text of line: the list's own copy (valid until that line is replaced or deleted or
/// the list cleared or closed) or what the source answers; null when line is out of range.
const char* ListText(Dialog* dialog, int16_t item, int16_t line);
/// The selected line; -1 when the list is empty (or the item stores nothing).
int16_t ListSelection(Dialog* dialog, int16_t item);
/// The number of lines; -1 when the item stores nothing.
int16_t ListCount(Dialog* dialog, int16_t item);

} // namespace vor
