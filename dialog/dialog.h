// Dialog and item records, the item and dialog message protocol, and the calls through
// which a program creates, fills, shows, runs, reads and closes a dialog.
#pragma once
#include <stdint.h>
#include "platform/keys.h"
#include "platform/pointer.h"
#include "ui/window.h"

namespace vor
{

struct Dialog;
struct DialogItem;

/// @brief An item's handler: answers the item messages (IM_...) for one kind of item.
///
/// message is the message, argument and pointer its data (see each message), dialog and
/// item the Dialog and the item's own record. A handler answers 0 to a message above
/// IM_POINTER_DOUBLE and hands the messages it does not take to IhDefault.
typedef int16_t (*ItemHandler)(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                               DialogItem* item);
/// A dialog function: answers the dialog messages (DM_...) for a dialog; DialogProc is
/// the standard one. The pointer argument is null in every call of the toolkit.
typedef int16_t (*DialogFunction)(uint16_t message, int16_t argument, void* pointer,
                                  Dialog* dialog);

/// Item messages, sent to an item's handler.
enum : uint16_t {
    /// Make the private record and read initData. Argument: 1 when the item starts
    /// focused. Answer nonzero when created, 0 when the memory calls gave up.
    IM_CREATE = 0,
    /// Draw the item at the window's inner area plus (x, y). Answer nonzero when drawn.
    IM_DRAW = 1,
    /// Take a value. Argument: the kind (each item names its kinds); pointer: the value.
    /// Answer nonzero when the kind was taken, 0 for a kind the item does not have.
    IM_SET = 2,
    /// A key for the focused item. Argument: the KeyCode as read. Answer IK_...
    IM_KEY = 3,
    /// The focus comes to the item: show it. Answer 0 to refuse it.
    IM_FOCUS = 4,
    /// The focus leaves the item. Answer 0 to keep it (which blocks every move away).
    IM_BLUR = 5,
    /// Store a value. Argument: the kind; pointer: where to store it. Answer nonzero
    /// when stored, 0 for a kind the item does not have.
    IM_GET = 6,
    /// Release what the item owns, the private record last. Answer nonzero when done.
    IM_DESTROY = 7,
    /// A button went down over the item (the item got the focus first, when it takes it).
    /// Argument: the button, 0 left, 1 right; pointer: the const ItemPointer. Answer IK_...
    /// as to IM_KEY. The item then has the pointer: the moves and the release that follow
    /// come to it, wherever the pointer goes.
    IM_POINTER_PRESS = 8,
    /// The pointer moved with a button held, after a press on the item. Argument and
    /// pointer as IM_POINTER_PRESS (the button the lowest one held). Answer IK_...
    IM_POINTER_MOVE = 9,
    /// The button went up, after a press on the item; ItemPointer::over tells whether it
    /// went up over the item. Argument and pointer as IM_POINTER_PRESS. Answer IK_...
    IM_POINTER_RELEASE = 10,
    /// The left button went down again soon after a press at that place: a double click
    /// (it comes in the press's stead). Argument and pointer as IM_POINTER_PRESS. Answer IK_...
    IM_POINTER_DOUBLE = 11,
};

/// @brief Where the pointer is, for the item messages IM_POINTER_...
///
/// Built by the dialog manager for one message; the item reads it during the call only.
struct ItemPointer {
    int16_t x;        ///< from the item's left edge (item->x), in pixels; may be outside it
    int16_t y;        ///< from the item's top edge (item->y)
    int16_t over;     ///< 1 when (x, y) lies on the item (inside w by h), else 0
    uint16_t buttons; ///< the buttons held after the event (POINTER_LEFT, POINTER_RIGHT)
};

/// Dialog messages, sent to a dialog's function.
enum : uint16_t {
    DM_CREATE = 0,  ///< IM_CREATE to every item; 1, or 0 at the first item that failed
    DM_DRAW = 1,    ///< IM_DRAW to every item, then IM_FOCUS to the current one
    DM_FOCUS = 2,   ///< move the focus to the item in the argument; its IM_FOCUS answer
    DM_KEY = 3,     ///< the KeyCode in the argument; a dialog result (DR_... or an index)
    DM_DESTROY = 4, ///< IM_DESTROY to every item, userData released; 1, or 0 on a failure
    /// A const PointerEvent in pointer (the screen's pixels); a dialog result, as DM_KEY.
    /// A dialog function that does not take it answers DR_IGNORED.
    DM_POINTER = 5,
};

/// Answers to IM_KEY.
enum : int16_t {
    IK_IGNORED = 0, ///< the key is not the item's: the dialog goes on with its own keys
    IK_USED = 1,    ///< used (as is any nonzero answer but 2 and 3); the dialog goes on
    IK_SELECT = 2,  ///< used, and the item's state changed: its exclusive group is brought in line
    IK_PRESS = 3,   ///< the item was pressed: DialogRun answers its index
};

/// Dialog results, the answers of DM_KEY and DialogRun; 0 or more is the index of the
/// item that was pressed. A result of DR_CANCEL or more ends the dialog.
enum : int16_t {
    DR_OK = -1,       ///< ended with OK (F10, or Enter without items)
    DR_CANCEL = -2,   ///< ended with Cancel (F9, or Esc without a cancel item)
    DR_CONTINUE = -3, ///< a key was used, or DLG_NOWAIT found none waiting: go on
    DR_IGNORED = -4,  ///< nothing used the key: go on
};

/// The IM_SET kind through which DialogGroupSelect turns a member of an exclusive group on
/// (pointer value 1) or off (0). An item that may stand in a group takes it that way.
enum : int16_t { ITEM_SET_GROUP_STATE = 1 };

/// Item flags (DialogItem::flags).
enum : uint32_t {
    DI_GROUP = 0x00000007,    ///< mask of the exclusive group number 1..7; 0 for none
    DI_CANCEL = 0x00010000,   ///< Esc presses this item
    DI_DEFAULT = 0x00020000,  ///< Enter presses this item; a push button shows a heavier frame
    DI_HOTPRESS = 0x00040000, ///< the hot key presses as well as focuses (set by the handler)
    /// The private record starts with an ItemBase that IhDefault keeps (set by ItemCreate,
    /// cleared when IhDefault releases the record); a program never sets it.
    DI_BASE_RECORD = 0x00080000,
    /// The item's value changed in the last DialogRun step (set by the item through
    /// ItemChanged, cleared on every item by DialogRun before each key); see DialogChanged.
    DI_CHANGED = 0x00100000,
};

/// Dialog flags (Dialog::flags).
enum : uint32_t {
    DLG_NOWAIT = 0x00000001, ///< DialogRun answers DR_CONTINUE at once when no key is waiting
};

/// @brief A dialog: a pop-up window of items, declared as data by the program.
///
/// The program owns the record and its items (usually static data); the toolkit writes
/// only window, userData and currentItem. The same records can be created and shown again
/// after DialogClose.
struct Dialog {
    int16_t width;       ///< the window spans x .. x + width: width + 1 pixels
    int16_t height;      ///< the window spans y .. y + height
    uint32_t flags;      ///< DLG_NOWAIT or 0
    int16_t initialItem; ///< the item focused at DialogCreate; -1 none
    int16_t itemCount;   ///< how many records items holds
    DialogItem* items;   ///< the items, a contiguous array in focus order
    DialogFunction proc; ///< the dialog function; DialogProc for the standard behaviour
    Window* window;      ///< the open window from DialogShow to DialogClose; else null
    void* userData;      ///< a MemAlloc block the dialog owns and DM_DESTROY releases; null none
    int16_t currentItem; ///< the item that has the focus; -1 none
};

/// @brief One item of a dialog: where it is, what it shows, and its handler.
struct DialogItem {
    int16_t x;            ///< left edge in pixels, from the window's inner left
    int16_t y;            ///< top edge in pixels, from the window's inner top
    int16_t w;            ///< width in pixels (the edit field reads a negative w as characters)
    int16_t h;            ///< height in pixels
    uint32_t flags;       ///< DI_... flags
    const char* label;    ///< the label, '&' before the hot-key character; null none; the caller's
    const void* initData; ///< settings read at IM_CREATE, of the handler's shape; null defaults
    ItemHandler handler;  ///< the item's handler
    uint16_t privateSize; ///< bytes of the handler's private record (at least its own size is made)
    void* privateData;    ///< the handler's record from IM_CREATE to IM_DESTROY; null otherwise
};

/// The window flags of every dialog: saved background, shadow, a frame 2 pixels thick.
enum : uint16_t { DIALOG_WINDOW_FLAGS = 0x52 };

/// A program's main dialog that fills the screen above the function-key bar, its shadow
/// included: its size, and the top to show it at (DialogShowCentred).
enum : int16_t {
    DIALOG_FULL_WIDTH = 626,  ///< Dialog::width
    DIALOG_FULL_HEIGHT = 182, ///< Dialog::height
    DIALOG_FULL_TOP = 2,      ///< the window's top row
};

/// Sends DM_CREATE: every item gets IM_CREATE (argument 1 for initialItem) and
/// currentItem becomes initialItem. 1, or 0 when an item failed (the items before it stay
/// created: close the dialog, do not show it).
int16_t DialogCreate(Dialog* dialog);
/// Sends IM_SET with kind and value to item index inside a drawing bracket, and answers
/// the handler's answer (0: the kind is not the item's). Before DialogShow the item stores
/// the value and draws nothing. Valid from DialogCreate to DialogClose.
int16_t DialogSetItem(Dialog* dialog, int16_t index, int16_t kind, const void* value);
/// Opens the dialog's window with its top-left at (x, y) and title (null: no title bar),
/// unless it is open already, and sends DM_DRAW. Answers the DM_DRAW result (1: every
/// item drawn), or 0 with nothing drawn when the memory calls gave up on the window's
/// record. The window saves the screen under it; without memory for that copy the program
/// ends, as WindowOpen says.
int16_t DialogShow(Dialog* dialog, int16_t x, int16_t y, const char* title);
/// DialogShow at y with the x that centres the dialog's window on the screen's width.
int16_t DialogShowCentred(Dialog* dialog, int16_t y, const char* title);
/// Moves the focus to item index (DM_FOCUS): the current item is blurred and index
/// focused. Answers index's IM_FOCUS answer; 0 when either refused, and then the focus
/// stays where it was. Only while shown.
int16_t DialogFocusItem(Dialog* dialog, int16_t index);
/// The item that has the focus; -1 none.
int16_t DialogCurrentItem(const Dialog* dialog);
/// Reads keys (queued ones first) and hands each to the dialog function as DM_KEY, and with
/// a mouse what the pointer does as DM_POINTER (ReadInput). With keyOut null it returns
/// only a result that ends the dialog (DR_CANCEL or more); with keyOut it returns after
/// every key and every pointer event, storing the key there (0 for a pointer event, and
/// when DLG_NOWAIT found nothing waiting). Only while shown.
int16_t DialogRun(Dialog* dialog, KeyCode* keyOut);
/// @brief The dialog whose DialogRun is under way, or null when none is.
///
/// While a dialog runs over another (a message box or the file dialog asked from a step of
/// the program's own), the answer is the one on top, which takes the keys; when its
/// DialogRun returns, the one under it again. Between two calls of DialogRun with keyOut
/// (a program's own loop) the answer is null: read it while a key is being waited for, as
/// whoever runs the program does.
const Dialog* DialogRunning();
/// @brief The hot-key characters of a dialog's items, the letters and digits after the '&'
/// of their labels, which Alt with the character reaches (DialogProc).
///
/// Writes them into letters in upper case, in item order, each once, and a terminating 0;
/// a label without '&', or with '&' before another character, gives none. room is the size
/// of letters in bytes (at least 1; characters past it are left out). Answers how many
/// were written. Reads only the items' labels: valid whenever the records are.
int16_t DialogHotKeys(const Dialog* dialog, char* letters, int16_t room);
/// No dialog running, as at load time (for tests, and after a run abandoned in a dialog).
void DialogReset();
/// @brief A program's dialog record and its items as at load time, for a program's reset
/// after a run abandoned in it (tests): no window, the focus on initialItem, no item record.
///
/// Forgets, releasing nothing: what the abandoned run held went with its heap.
void DialogForget(Dialog* dialog);
/// @brief The item whose value the last DialogRun step changed, or -1 when none did.
///
/// A step is one key that DialogRun handed to the dialog (with keyOut null, the last key of
/// the run). A value is what the item's IM_GET kinds read: a check box or radio button
/// turned on or off, a list's selection moved, an edit field's text changed (a paste counts
/// as a change), a pixel grid's picture changed; a focus move alone changes none, and
/// neither do the program's own DialogSetItem calls. When one step changes several items
/// (an exclusive group: one member turned on, another off), the answer is the focused
/// item if it changed, else the first that changed; each item's DI_CHANGED flag tells them
/// all apart. Answers -1 from DialogCreate to the first step and after a step that changed
/// nothing.
/// Reads only the items' flags: valid whenever the records are.
int16_t DialogChanged(const Dialog* dialog);
/// Sends IM_GET with kind and out to item index, without a drawing bracket, and answers
/// the handler's answer (0: nothing stored). Valid from DialogCreate to DialogClose.
int16_t DialogGetItem(Dialog* dialog, int16_t index, int16_t kind, void* out);
/// Sends DM_DESTROY (every item destroyed, userData released), closes the window if one
/// is open, which puts back the screen under it, and sets window to null. Answers the
/// DM_DESTROY result.
int16_t DialogClose(Dialog* dialog);

/// Sends message with argument and pointer to item index through its handler; no
/// drawing bracket and no check of index (0 <= index < itemCount is the caller's).
inline int16_t DialogSend(Dialog* dialog, int16_t index, uint16_t message, int16_t argument,
                          void* pointer)
{
    DialogItem* item = &dialog->items[index];
    return item->handler(message, argument, pointer, dialog, item);
}

} // namespace vor
