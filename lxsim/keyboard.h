// The emulated keyboard (interrupt 16h): a BIOS buffer of 16-bit key codes fed by the
// window, a key script or a test. Script keys are typed one at a time, only when the
// program reads or tests the keyboard and the buffer is empty. The script's pointer
// events go to the mouse in their turn: at the program's idle call (interrupt 2Fh) when
// it polls, or on the way to the next key when it only reads keys.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>
#include "lxsim/keyscript.h"
#include "seam/regs.h"

namespace lxsim
{

class Clock;
class Mouse;

class Keyboard
{
  public:
    static constexpr int kBufferSize = 15; // what a PC BIOS buffer holds

    void Call(vor::Regs& regs); // functions 00h, 01h, 05h, 10h, 11h

    bool Store(uint16_t code);                      // at the end of the buffer; false when full
    void Script(const std::vector<uint16_t>& keys); // appended to the keys still to be typed
    void ScriptEvents(const std::vector<ScriptEvent>& events); // keys and pointer events
    // Where the script's pointer events go (null: nowhere, no mouse), and the clock that
    // each of them moves on by a second, unless it comes at once after the one before.
    void Connect(Mouse* mouse, Clock* clock);
    // The idle call of a program that polls the keyboard and the mouse (interrupt 2Fh,
    // AX 1680h): the first idle since the program last took a key or saw the mouse is
    // a wait (onWait); then the next script event is typed, or onEmpty asked for one.
    void Idle();
    // The program has seen what the mouse did: its next idle is a new wait.
    void PointerSeen() { waitAnnounced_ = false; }
    bool ScriptEmpty() const { return script_.empty(); }
    size_t Buffered() const { return buffer_.size(); }

    // Called each time the program waits for a typed key (every read, 00h or 10h),
    // before the key is taken: the moment a screenshot shows what the user sees.
    std::function<void()> onWait;
    // Called when a waiting read finds neither a buffered nor a scripted key: the front end
    // supplies keys (Store or Script) and returns, or ends the run and does not return.
    // Without it the run ends with status 3 through the DOS exit (a message on stderr).
    std::function<void()> onEmpty;
    // Called with every key a read delivered.
    std::function<void(uint16_t)> onKey;

  private:
    // Moves one script event on: a key into the buffer, a pointer event to the mouse.
    bool TakeScriptEvent();
    // Nothing is buffered or scripted: onEmpty supplies more, or the run ends (status 3).
    void AskForMore();
    // The first key a read of this kind would deliver, typing a script key into an empty
    // buffer; false when there is none. Classic reads drop application keys on the way.
    // A pointer event next in the script stops a test (the program's idle hands it to the
    // mouse); a read (forRead) hands it on itself and goes on to the key after it.
    bool Peek(bool extended, uint16_t& code, bool forRead);
    uint16_t WaitForKey(bool extended);
    std::deque<uint16_t> buffer_;
    std::deque<ScriptEvent> script_;
    Mouse* mouse_ = nullptr;
    Clock* clock_ = nullptr;
    bool waitAnnounced_ = false; // onWait was called for the wait now going on
};

// The palmtop's application keys (high byte above 84h, low byte 0) that only the extended
// functions 10h/11h deliver.
bool IsApplicationKey(uint16_t code);

} // namespace lxsim
