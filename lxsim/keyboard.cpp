// The emulated keyboard buffer behind interrupt 16h: reads that wait, tests that peek,
// stores at the end, and script keys typed one at a time into an empty buffer.
#include "lxsim/keyboard.h"

#include <cstdio>

#include "seam/dos.h"
#include "seam/int16.h"

namespace lxsim
{

bool IsApplicationKey(uint16_t code)
{
    return (code & 0x00FF) == 0 && (code >> 8) > 0x84;
}

bool Keyboard::Store(uint16_t code)
{
    if ((int)buffer_.size() >= kBufferSize)
        return false;
    buffer_.push_back(code);
    return true;
}

void Keyboard::Script(const std::vector<uint16_t>& keys)
{
    script_.insert(script_.end(), keys.begin(), keys.end());
}

bool Keyboard::TakeScriptKey()
{
    if (script_.empty() || (int)buffer_.size() >= kBufferSize)
        return false;
    buffer_.push_back(script_.front());
    script_.pop_front();
    return true;
}

bool Keyboard::Peek(bool extended, uint16_t& code)
{
    for (;;) {
        if (buffer_.empty() && !TakeScriptKey())
            return false;
        // The classic functions skip the palmtop's own keys: they are dropped, not kept
        // for a later extended read, as the BIOS does.
        if (!extended && IsApplicationKey(buffer_.front())) {
            buffer_.pop_front();
            continue;
        }
        code = buffer_.front();
        return true;
    }
}

uint16_t Keyboard::WaitForKey(bool extended)
{
    if (onWait)
        onWait();
    uint16_t code = 0;
    while (!Peek(extended, code)) {
        if (!onEmpty) {
            std::fputs("lxsim: the program waits for a key and none is left\n", stderr);
            vor::DosExit(3);
        }
        onEmpty();
    }
    buffer_.pop_front();
    return code;
}

void Keyboard::Call(vor::Regs& regs)
{
    switch (vor::RegsHigh(regs.ax)) {
    case vor::KEYBOARD_READ:
    case vor::KEYBOARD_READ_EXTENDED: {
        uint16_t code = WaitForKey(vor::RegsHigh(regs.ax) == vor::KEYBOARD_READ_EXTENDED);
        regs.ax = code;
        if (onKey)
            onKey(code);
        break;
    }
    case vor::KEYBOARD_TEST:
    case vor::KEYBOARD_TEST_EXTENDED: {
        uint16_t code = 0;
        if (Peek(vor::RegsHigh(regs.ax) == vor::KEYBOARD_TEST_EXTENDED, code)) {
            regs.flags &= (uint16_t)~vor::FLAG_ZERO;
            regs.ax = code;
        } else {
            regs.flags |= vor::FLAG_ZERO;
        }
        break;
    }
    case vor::KEYBOARD_STORE:
        regs.ax = (uint16_t)((regs.ax & 0xFF00) | (Store(regs.cx) ? 0 : 1));
        break;
    default:
        break; // other BIOS keyboard functions are not used
    }
}

} // namespace lxsim
