// Dialog and item records, the item and dialog message protocol, and the calls through
// which a program creates, fills, shows, runs, reads and closes a dialog.
#pragma once
#include <stdint.h>
#include "platform/keys.h"
#include "ui/window.h"

namespace vor
{

struct Dialog;
struct DialogItem;

typedef int16_t (*ItemHandler)(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                               DialogItem* item);
typedef int16_t (*DialogFunction)(uint16_t message, int16_t argument, void* pointer,
                                  Dialog* dialog);

// Item messages.
enum : uint16_t {
    IM_CREATE = 0, // argument: 1 when the item starts focused
    IM_DRAW = 1,
    IM_SET = 2,   // argument: kind; pointer: the value
    IM_KEY = 3,   // argument: the KeyCode as read
    IM_FOCUS = 4, // answer 0 refuses the focus
    IM_BLUR = 5,  // answer 0 keeps the focus
    IM_GET = 6,   // argument: kind; pointer: where to store
    IM_DESTROY = 7,
};

// Dialog messages.
enum : uint16_t {
    DM_CREATE = 0,
    DM_DRAW = 1,
    DM_FOCUS = 2, // argument: the item to focus
    DM_KEY = 3,   // argument: the KeyCode
    DM_DESTROY = 4,
};

// IM_KEY results.
enum : int16_t { IK_IGNORED = 0, IK_USED = 1, IK_SELECT = 2, IK_PRESS = 3 };

// Dialog results; 0 or more is the index of the item that was pressed.
enum : int16_t { DR_OK = -1, DR_CANCEL = -2, DR_CONTINUE = -3, DR_IGNORED = -4 };

// The IM_SET kind through which DialogGroupSelect turns a member of an exclusive group on
// (pointer value 1) or off (0). An item that may stand in a group takes it that way.
enum : int16_t { ITEM_SET_GROUP_STATE = 1 };

// Item flags.
enum : uint32_t {
    DI_GROUP = 0x00000007,    // exclusive group 1..7; 0 none
    DI_CANCEL = 0x00010000,   // Esc presses this item
    DI_DEFAULT = 0x00020000,  // Enter presses this item
    DI_HOTPRESS = 0x00040000, // the hot key presses as well as focuses
};

// Dialog flags.
enum : uint32_t { DLG_NOWAIT = 0x00000001 };

struct Dialog {
    int16_t width;  // the window spans x .. x + width
    int16_t height; // and y .. y + height
    uint32_t flags;
    int16_t initialItem; // -1 none
    int16_t itemCount;
    DialogItem* items;
    DialogFunction proc;
    Window* window;      // null while not shown
    void* userData;      // released at DM_DESTROY
    int16_t currentItem; // -1 none
};

struct DialogItem {
    int16_t x, y; // relative to the window's inner area
    int16_t w, h;
    uint32_t flags;
    const char* label; // '&' before the hot key; null none
    const void* initData;
    ItemHandler handler;
    uint16_t privateSize;
    void* privateData;
};

enum : uint16_t { DIALOG_WINDOW_FLAGS = 0x52 }; // saved background, shadow, frame 2

int16_t DialogCreate(Dialog* dialog);
int16_t DialogSetItem(Dialog* dialog, int16_t index, int16_t kind, const void* value);
int16_t DialogShow(Dialog* dialog, int16_t x, int16_t y, const char* title);
int16_t DialogFocusItem(Dialog* dialog, int16_t index);
int16_t DialogCurrentItem(const Dialog* dialog);
int16_t DialogRun(Dialog* dialog, KeyCode* keyOut);
int16_t DialogGetItem(Dialog* dialog, int16_t index, int16_t kind, void* out);
int16_t DialogClose(Dialog* dialog);

// Sends a message to item index of the dialog through its handler.
inline int16_t DialogSend(Dialog* dialog, int16_t index, uint16_t message, int16_t argument,
                          void* pointer)
{
    DialogItem* item = &dialog->items[index];
    return item->handler(message, argument, pointer, dialog, item);
}

} // namespace vor
