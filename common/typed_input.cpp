// The host's typed input into the palmtop's keyboard buffer and mouse (common/typed_input.h).
#include "common/typed_input.h"

namespace common
{

void FeedTyped(std::deque<lxsim::ScriptEvent>& typed, lxsim::Machine& machine)
{
    bool keyStored = false;
    while (!typed.empty()) {
        const lxsim::ScriptEvent& next = typed.front();
        if (!next.isPointer) {
            if (!machine.keyboard.Store(next.key))
                return;
            keyStored = true;
            typed.pop_front();
            continue;
        }
        if (keyStored || machine.keyboard.Buffered() > 0)
            return; // the keys typed before it are read first
        lxsim::PointerEvent event = next.pointer;
        typed.pop_front();
        machine.mouse.Apply(event);
        if (event.kind != lxsim::PointerEvent::Kind::Move || machine.mouse.buttons() != 0)
            return;
    }
}

} // namespace common
