// The item base: what every item handler shares. IhDefault answers the messages a handler
// does not take as the dialog manager expects, and for an item whose record starts with an
// ItemBase it also shows the focus and releases the record; the helpers beside it start a
// handler on that record, read the font its settings name, tell the pointer's messages, and
// redraw or mark an item whose value changed.
#pragma once
#include "dialog/dialog.h"

namespace vor
{

/// @brief The head of an item's private record that the item base keeps.
///
/// A handler's record derives from it (`struct RadioState : ItemBase { ... };`) and is made
/// with ItemCreate; IhDefault then keeps focused in step with IM_FOCUS and IM_BLUR and
/// releases the record at IM_DESTROY.
struct ItemBase {
    int16_t focused; ///< nonzero while the item has the focus; set at creation from its argument
};

/// @brief The answers of an item that has nothing of its own to say to a message, and the
/// work every item with an ItemBase record shares.
///
/// An item handler answers the messages it takes itself and hands every other one, with
/// all five arguments unchanged, to IhDefault (the `default:` of its switch, or a `break`
/// out of it), so that a new item keeps the dialog manager working without restating its
/// expectations:
///
/// | Message    | Answer | Why |
/// |------------|--------|-----|
/// | IM_CREATE  | 1      | nothing to create; the item counts as created |
/// | IM_DRAW    | 1      | nothing to draw; DM_DRAW goes on to the next item |
/// | IM_SET     | 0      | no kind taken |
/// | IM_KEY     | IK_IGNORED | the dialog goes on with its own keys |
/// | IM_FOCUS   | 1      | the focus may come (an item that never takes it answers 0 itself) |
/// | IM_BLUR    | 1      | the focus may leave; 0 would keep it on the item for ever |
/// | IM_GET     | 0      | no kind stored |
/// | IM_DESTROY | 1      | nothing owned, or the ItemBase record released |
/// | IM_POINTER_PRESS | IK_USED, IK_IGNORED for the right button | the press took the focus |
/// | IM_POINTER_MOVE | IK_IGNORED | nothing to drag |
/// | IM_POINTER_RELEASE | see below | a click is the item's Space |
/// | IM_POINTER_DOUBLE | the handler's answer to IM_POINTER_PRESS | a second press |
/// | above 11   | 0      | not a message |
///
/// IM_POINTER_RELEASE of the left button over the item (ItemPointer::over) answers what
/// the item's own handler answers to IM_KEY with Space (3920h): a push button presses, a
/// check box toggles; a release elsewhere, or of the right button, answers IK_IGNORED, so
/// that a button left before the release is not pressed. An item that makes more of the
/// pointer (a list, an edit field, a grid) answers the IM_POINTER_... messages itself.
///
/// When the item's flags hold DI_BASE_RECORD (its record was made by ItemCreate), IM_FOCUS
/// and IM_BLUR also set the record's focused to 1 or 0 and draw the item again through its
/// handler while the dialog is shown, and IM_DESTROY releases the record (MemFree), sets
/// privateData to null and clears DI_BASE_RECORD. A handler releases what its record owns
/// before it hands IM_DESTROY on. Apart from those and the two pointer messages that it
/// hands back to item->handler, it reads and changes nothing (no field of the dialog or the
/// item, no record, no drawing), so it may also serve alone as the handler of a place-holder
/// item, and a handler with a record of its own keeps it.
/// @param message an item message (IM_CREATE ... IM_DESTROY) or any other value
/// @param argument, pointer as the dialog manager sent them; read by the pointer messages
/// @param dialog, item as the dialog manager sent them; read only with DI_BASE_RECORD and
/// by the pointer messages
/// @return the answer of the table above
int16_t IhDefault(uint16_t message, int16_t argument, void* pointer, Dialog* dialog,
                  DialogItem* item);

/// @brief Makes item's private record at IM_CREATE: a zeroed MemAlloc block of the larger of
/// the item's privateSize and recordSize (the handler's own record, which derives from
/// ItemBase), with focused set from focused (IM_CREATE's argument), stored in privateData,
/// and DI_BASE_RECORD set so that IhDefault keeps it.
/// @return the record, or null with nothing changed when the memory calls give up (the
/// handler then answers 0 to IM_CREATE). A handler whose creation fails after this call
/// hands IM_DESTROY to IhDefault to release the record again.
ItemBase* ItemCreate(DialogItem* item, uint16_t recordSize, int16_t focused);

/// @brief The start every handler with an ItemBase record shares: the record it works on for
/// message, made at IM_CREATE.
///
/// At IM_CREATE the record is made by ItemCreate(item, recordSize, focused), where focused is
/// IM_CREATE's argument (0 for an item that never takes the focus); at any other message it
/// is item's record. Null, with *answer set to what the handler answers, when the message is
/// answered already: 0 to an IM_CREATE whose record the memory calls refused, and to any
/// message to an item whose creation failed what ItemWithoutRecord says (1 to IM_DESTROY, 0
/// to the rest). A handler begins
/// @code
/// int16_t answer = 0;
/// RadioState* state = ItemStart<RadioState>(message, argument, item, &answer);
/// if (!state)
///     return answer;
/// @endcode
/// and its IM_CREATE only fills the zeroed record.
ItemBase* ItemStart(uint16_t message, int16_t focused, DialogItem* item, uint16_t recordSize,
                    int16_t* answer);

/// ItemStart for the handler's own record type Record, which derives from ItemBase.
template <typename Record>
Record* ItemStart(uint16_t message, int16_t focused, DialogItem* item, int16_t* answer)
{
    return static_cast<Record*>(
        ItemStart(message, focused, item, (uint16_t)sizeof(Record), answer));
}

/// The font of an item whose initData is null or the address of a FontId (a push button, a
/// check box, a list): that font, else FONT_DEFAULT.
FontId ItemInitFont(const DialogItem* item);

/// The IM_CREATE of an item that its label's hot key presses (a push button, a check box):
/// *font from initData (ItemInitFont), and DI_HOTPRESS set on item. Answers 1.
int16_t ItemCreatePressed(DialogItem* item, FontId* font);

/// The IM_GET of an item whose one kind reads one 16-bit value (a check box's state, a radio
/// group's selection): value stored at pointer, answer 1, when argument is kind and pointer
/// is not null; else nothing stored, answer 0, as IhDefault answers a kind it does not know.
int16_t ItemGetValue(int16_t argument, void* pointer, int16_t kind, int16_t value);

/// True for the four pointer messages (IM_POINTER_PRESS, _MOVE, _RELEASE, _DOUBLE), which an
/// item that makes more of the pointer hands to one function of its own.
bool ItemPointerMessage(uint16_t message);

/// The screen column of item's left edge in the shown dialog: the window's inner left plus
/// item->x. Only while the dialog is shown.
inline int16_t ItemScreenLeft(const Dialog* dialog, const DialogItem* item)
{
    return (int16_t)(dialog->window->innerLeft + item->x);
}
/// The screen row of item's top edge in the shown dialog: the window's inner top plus
/// item->y. Only while the dialog is shown.
inline int16_t ItemScreenTop(const Dialog* dialog, const DialogItem* item)
{
    return (int16_t)(dialog->window->innerTop + item->y);
}

/// Draws item again through its handler (IM_DRAW) while dialog is shown; nothing before
/// DialogShow. Answers 1, the answer of an IM_SET that was taken.
int16_t ItemRedraw(Dialog* dialog, DialogItem* item);

/// Tells the dialog that item's value changed in this step: sets DI_CHANGED, which
/// DialogChanged reads. For an item that draws its change itself.
void ItemMarkChanged(DialogItem* item);
/// ItemMarkChanged, then draws the item again as ItemRedraw does. Answers 1.
int16_t ItemChanged(Dialog* dialog, DialogItem* item);

} // namespace vor
