// The emulated keyboard buffer behind interrupt 16h: reads that wait, tests that peek,
// stores at the end, and script keys typed one at a time into an empty buffer.
#include "lxsim/keyboard.h"

#include <cstdio>

#include "lxsim/clock.h"
#include "lxsim/mouse.h"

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
    for (uint16_t key : keys)
        script_.push_back(ScriptEvent{false, key, {}});
}

void Keyboard::ScriptEvents(const std::vector<ScriptEvent>& events)
{
    script_.insert(script_.end(), events.begin(), events.end());
}

void Keyboard::Connect(Mouse* mouse, Clock* clock)
{
    mouse_ = mouse;
    clock_ = clock;
}

bool Keyboard::TakeScriptEvent()
{
    if (script_.empty())
        return false;
    const ScriptEvent& event = script_.front();
    if (event.isPointer) {
        // A second of virtual time between the script's pointer words, none within one:
        // a DoubleClick is a double click, two Clicks are two clicks.
        if (clock_ && !event.pointer.atOnce)
            clock_->Advance(18);
        if (mouse_)
            mouse_->Apply(event.pointer);
    } else {
        if ((int)buffer_.size() >= kBufferSize)
            return false;
        buffer_.push_back(event.key);
    }
    script_.pop_front();
    return true;
}

void Keyboard::AskForMore()
{
    if (!onEmpty) {
        std::fputs("lxsim: the program waits for a key and none is left\n", stderr);
        vor::DosExit(3);
    }
    onEmpty();
}

void Keyboard::Idle()
{
    if (!waitAnnounced_) {
        waitAnnounced_ = true;
        if (onWait) {
            onWait();
            return; // the front end may have typed or moved meanwhile: the program polls
        }
    }
    if (!buffer_.empty() || TakeScriptEvent())
        return;
    AskForMore();
}

bool Keyboard::Peek(bool extended, uint16_t& code, bool forRead)
{
    for (;;) {
        if (buffer_.empty()) {
            if (script_.empty() || (script_.front().isPointer && !forRead))
                return false;
            if (!TakeScriptEvent())
                return false;
            continue;
        }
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
    // A program that polls announced this wait at its idle call already.
    if (onWait && !waitAnnounced_)
        onWait();
    waitAnnounced_ = false;
    uint16_t code = 0;
    while (!Peek(extended, code, true))
        AskForMore();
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
        if (Peek(vor::RegsHigh(regs.ax) == vor::KEYBOARD_TEST_EXTENDED, code, false)) {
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
