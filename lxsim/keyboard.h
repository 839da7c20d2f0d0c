// The emulated keyboard (interrupt 16h): a BIOS buffer of 16-bit key codes fed by the
// window, a key script or a test. Script keys are typed one at a time, only when the
// program reads or tests the keyboard and the buffer is empty.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>
#include "seam/regs.h"

namespace lxsim
{

class Keyboard
{
  public:
    static constexpr int kBufferSize = 15; // what a PC BIOS buffer holds

    void Call(vor::Regs& regs); // functions 00h, 01h, 05h, 10h, 11h

    bool Store(uint16_t code);                      // at the end of the buffer; false when full
    void Script(const std::vector<uint16_t>& keys); // appended to the keys still to be typed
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
    bool TakeScriptKey(); // moves one script key into the buffer
    // The first key a read of this kind would deliver, typing a script key into an empty
    // buffer; false when there is none. Classic reads drop application keys on the way.
    bool Peek(bool extended, uint16_t& code);
    uint16_t WaitForKey(bool extended);
    std::deque<uint16_t> buffer_;
    std::deque<uint16_t> script_;
};

// The palmtop's application keys (high byte above 84h, low byte 0) that only the extended
// functions 10h/11h deliver.
bool IsApplicationKey(uint16_t code);

} // namespace lxsim
